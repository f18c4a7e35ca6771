#pragma once
// The company options read from a connection, for rules code: the pay options as one value, and
// the reading of a number or switch option into what the options window takes.
#include "core/AppState.h"
#include "core/db/OptionNames.h"
#include "platform/db/Connection.h"

namespace kw::opt {

// The option's text; a missing option is stored with its default and the default returned.
// Throws kw::db::DbException.
QString ReadOption(kw::db::Connection& connection, const Option& option);
// Stores an option (updates or inserts). Throws kw::db::DbException.
void WriteOption(kw::db::Connection& connection, const Option& option, const QString& value);

// The seven pay options, each read into what the options window takes (OptionNumber, OptionFlag).
// Throws kw::db::DbException when an option cannot be read.
PayOptions LoadPayOptions(kw::db::Connection& connection);

// A number option's stored text as it is read, always a number the options window takes:
// a text that is no number (empty too) is the default; a number is rounded half to even, and one
// outside the range is the nearer end of it, or the default for a choice of buttons.
int OptionNumber(const NumberOption& option, const QString& stored);
// A switch's stored text as it is read: a number by the switch's rule, a text that is no number as
// the default.
bool OptionFlag(const FlagOption& option, const QString& stored);

} // namespace kw::opt
