#pragma once
// The company options read from a connection, for rules code: the pay options as one value, and
// the strict number conversions the start-up applies to options.
#include "core/AppState.h"
#include "core/db/OptionNames.h"
#include "platform/db/Connection.h"
#include <exception>

namespace kw::opt {

// A stored option whose text does not convert as the start-up requires: 13 "Type mismatch" for a
// text that is no number, 6 "Overflow" for a number out of range. Not a database failure: the
// data were read, they are only unusable.
struct ConversionError : std::exception {
    int number;
    QString description;
    ConversionError(int n, const QString& d) : number(n), description(d) {}
    const char* what() const noexcept override { return "conversion error"; }
};

// The option's text; a missing option is stored with its default and the default returned.
// Throws kw::db::DbException.
QString ReadOption(kw::db::Connection& connection, const Option& option);
// Stores an option (updates or inserts). Throws kw::db::DbException.
void WriteOption(kw::db::Connection& connection, const Option& option, const QString& value);

// The seven pay options, converted as the start-up converts them. Throws kw::db::DbException when
// an option cannot be read, ConversionError when its text does not convert. The amount decimals
// are at most kMaxAmountDecimals.
PayOptions LoadPayOptions(kw::db::Connection& connection);

// Strict conversions: the whole text must read as a number (13 "Type mismatch" otherwise);
// whole numbers round half to even and must fit (6 "Overflow" otherwise). Throw ConversionError.
double StrictNumber(const QString& text);
short ToInt16(double value);
int ToInt32(double value);

} // namespace kw::opt
