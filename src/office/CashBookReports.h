#pragma once
// The cash book's reports: the entries of a period by account title, and the sums of each month of
// a year.
#include "core/modGlobal.h"
#include "platform/db/Connection.h"
#include <QString>
#include <QStringList>
#include <QVector>

namespace kw::office {

struct AccountListFilter {
    QString from, to;        // "YYYY-MM-DD", both included
    QString account;         // part of the title ("" for any); % and _ are wildcards
    QString detailWord;      // part of the description ("" for any)
    int side = 2;            // 0 entries with income, 1 entries with outlay, 2 both
    long section = 0;        // settlement section, 0 all
    long ctype = 0;          // settlement type, 0 all (a type makes the section unnecessary)
};

struct AccountListRow {
    QString acntName, sDate, typeName, detail;
    double income = 0, outlay = 0;
};

// The entries of the filter ordered by title, date and code.
QVector<AccountListRow> ListByAccount(kw::db::Connection& cn, const AccountListFilter& f);
// Every title that occurs in the cash book, in order.
QStringList AccountTitlesInUse(kw::db::Connection& cn);

struct MonthSum {
    QString month;           // "YYYY-MM"
    double income = 0, outlay = 0, balance = 0;
};
// Twelve rows, January first: each month's income, outlay and their difference (nothing carried over).
// Each entry counts as the cash book shows it, rounded to the amount decimals, and the sums are
// exact, so a month's sums are the cash book's totals of that month. `wholeYear` receives the
// year's sums, made the same way. An amount stored as no number (an infinity, or another program's
// text spelling of one or of a not-a-number) makes its month's sums over it no number too.
QVector<MonthSum> MonthlySums(kw::db::Connection& cn, const QString& year, int amountDecimals = g_lAmountDecimals,
                              MonthSum* wholeYear = nullptr);
// The years "YYYY" that have entries, oldest first.
QStringList CashBookYears(kw::db::Connection& cn);

} // namespace kw::office
