#pragma once
// A field of a list query read as the lists use it: a number is 0 when the field is missing or null
// and is read from its text where the driver hands over text; a text is "" when the field is missing.
#include "platform/db/Recordset.h"
#include <QString>
#include <QVariant>

namespace kw::reports {

double FieldNumber(const QVariant& v);
QString FieldText(const QVariant& v);

// Two values of a grouping key name one group as the database groups them: texts compare without
// the case of the Latin letters (the text columns' collation); a Null is a group of its own.
bool SameGroupKey(const QVariant& a, const QVariant& b);

// An amount as the lists show it and add it into their totals: rounded half away from zero at the
// amount decimals. A value that is no number (an infinity, a not-a-number) stays as it is, so a sum
// over it is no number either.
double ShownAmount(double value, int decimals);

// The field of the current row by its position or its name.
inline double FieldNumber(const kw::db::Recordset& rs, int index) { return FieldNumber(rs.value(index)); }
inline double FieldNumber(const kw::db::Recordset& rs, const char* name) { return FieldNumber(rs.value(QString::fromUtf8(name))); }
inline QString FieldText(const kw::db::Recordset& rs, int index) { return FieldText(rs.value(index)); }
inline QString FieldText(const kw::db::Recordset& rs, const char* name) { return FieldText(rs.value(QString::fromUtf8(name))); }

} // namespace kw::reports
