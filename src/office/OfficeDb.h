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

// An amount as the cash book shows it, in units of its last shown decimal (60,000,000,000.0001 at
// four decimals is 600,000,000,000,001). A value that is no number counts 0; one past 10^18 units
// counts as 10^18.
qint64 ShownUnits(double amount, int decimals);
// Units of the last shown decimal written out: every decimal, the thousands separated when asked
// ("1,000,000,002,999.3750"; "1000000002999.375" without them).
QString UnitsText(__int128 units, int decimals, bool thousands = true);

// A sum of amounts, each as the cash book shows it (rounded to the amount decimals), kept exactly in
// units of the last shown decimal: it is their decimal sum however many there are and however large
// it grows, where a double carried from step to step keeps fifteen digits and loses the last
// decimals once the sum is past them. An amount that is no number makes the sum no number, as it
// makes a balance over it.
class AmountSum {
public:
    explicit AmountSum(int decimals) : m_decimals(decimals < 0 ? 0 : decimals) {}
    AmountSum& add(double amount);
    // A balance moved by one entry: its income added and its outlay taken away.
    AmountSum& move(double income, double outlay) { return add(income).add(-outlay); }
    AmountSum& operator+=(const AmountSum& other);
    AmountSum& operator-=(const AmountSum& other);
    // The double nearest to the sum (the sum itself while it has at most fifteen digits).
    double value() const;
    __int128 units() const { return m_units; }

private:
    int m_decimals;
    __int128 m_units = 0;
    double m_noNumber = 0;   // what the amounts that are no number add up to; 0 while there is none
};

// Today's month "YYYY-MM" by the program's clock.
QString CurrentMonth();
// The month "YYYY-MM" before the month of a date text "YYYY-MM-DD" (January gives December of
// the year before); "" when the text holds no month.
QString PreviousMonth(const QString& date);

} // namespace kw::office
