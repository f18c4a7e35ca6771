#pragma once
// The statements of the cash book and the schedule: run on one connection, timed for the SQL log,
// and raised as kw::db::DbException when the database refuses them. The windows catch and report.
#include "platform/db/Connection.h"
#include <QDate>
#include <QString>
#include <QVariantList>

namespace kw::office {

// Runs a query and returns its rows (never null). Throws DbException.
kw::db::RecordsetPtr Query(kw::db::Connection& cn, const QString& sql);
// Runs an action statement; returns the rows it changed. Throws DbException.
long Execute(kw::db::Connection& cn, const QString& sql);
// The same with values bound to the statement's "?" placeholders, in order: each text is prepared
// once per connection and run again with new values. Throw DbException.
kw::db::RecordsetPtr Query(kw::db::Connection& cn, const QString& sql, const QVariantList& values);
long Execute(kw::db::Connection& cn, const QString& sql, const QVariantList& values);
// First column of the first row, values bound as Query binds them; an invalid QVariant for no row
// or Null. Throws DbException.
QVariant Scalar(kw::db::Connection& cn, const QString& sql, const QVariantList& values);

// The LIKE pattern of a typed search word found anywhere in a field: the word, up to a NUL, between
// two '%' (its own % and _ stay wildcards, as the search boxes always had them).
QString LikeAnywhere(const QString& word);

// A sum of two amounts held at the amount decimals: the binary remainder an addition leaves (at 2
// decimals 100,000.01 - 97,442.02 gives 2,557.9899999999907) is rounded away, so every balance and
// sum of the cash book, however it was made, is the decimal sum of the amounts as shown. A value that
// is no number (an infinity, a not-a-number) stays as it is.
double AddAmount(double sum, double value, int decimals);
// An amount as the lists show it: rounded half away from zero at the amount decimals. A value that
// is no number (an infinity, a not-a-number) stays as it is.
double ShownAmount(double value, int decimals);

// Today's month "YYYY-MM" by the program's clock.
QString CurrentMonth();
// The month "YYYY-MM" before the month of a date text "YYYY-MM-DD" (January gives December of
// the year before); "" when the text holds no month.
QString PreviousMonth(const QString& date);

} // namespace kw::office
