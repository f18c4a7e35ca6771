#pragma once
// Cash book entries and their balances.
//
// The running balance of a listing starts from the balance brought forward to the period's first
// day and adds each entry's income less its outlay. The month-end balances (table transfer) follow
// every change of an entry dated before the current month: the row of the month before an entry's
// month is created when missing, and a change of the cash book's balance by an entry of month M
// moves the rows of M and every later month. A change and its correction are one transaction, and
// the rebuild replaces the whole table in one transaction.
#include "core/modGlobal.h"
#include "platform/db/Connection.h"
#include <QString>
#include <QVariant>
#include <QVector>
#include <stdexcept>

namespace kw::office {

// The cash book counts every amount, balance and sum exactly while it has at most fifteen
// significant digits at the amount decimals, as a stored double gives them back: below
// 10^(15 - decimals) won, 1,000억 at four decimals, 1,000조 at none. The whole book's income and
// its whole outlay are kept below that limit, so every balance and sum of any period, filter or
// month (a part of the one less a part of the other) stays below it too.
//
// An amount change refused because it would take the book's income or outlay to the limit: why()
// is the clerk's message naming the amount, the total it would make and the limit. Nothing was
// stored.
class CashAmountRefused : public std::runtime_error {
public:
    explicit CashAmountRefused(const QString& why) : std::runtime_error(why.toStdString()), m_why(why) {}
    const QString& why() const { return m_why; }

private:
    QString m_why;
};

struct CashEntry {
    long code = 0;
    QString sDate;
    long ctype = 1;
    int section = 0;          // the settlement type's section
    QString typeName;         // the settlement type's name
    QString acntName;
    QString detail;
    double income = 0;
    double outlay = 0;
    // income - outlay as the cash book shows them, each rounded to the amount decimals.
    double shownNet(int amountDecimals) const;
};

// What `decimals` amount decimals would do to the cash book, in the clerk's words: "" while its whole
// income and its whole outlay stay below the limit above at those decimals; else the side past it,
// its total, the limit and what follows (balances and sums that can miss their last decimal, and no
// amount that raises a total is stored). Nothing is changed.
QString CashBookPastExactAt(kw::db::Connection& cn, int decimals);

// The entries dated from..to (both included, "YYYY-MM-DD"), of one type when ctype > 0, else of
// one section when section > 0; ordered by date, then code. Entries whose type is missing are left
// out, as the listing joins the types.
QVector<CashEntry> ListEntries(kw::db::Connection& cn, const QString& from, const QString& to, long section,
                               long ctype);

// The balance after each entry, starting from `broughtForward`: each entry's income and outlay
// count as the cash book shows them, rounded to the amount decimals, and are added exactly (AmountSum).
QVector<double> RunningBalances(double broughtForward, const QVector<CashEntry>& entries,
                                int amountDecimals = g_lAmountDecimals);

// The entry with that code; false when there is none.
bool ReadEntry(kw::db::Connection& cn, long code, CashEntry* entry);

// The cash book's columns a cell edit writes, by their column ids (compared without case).
enum class CashColumn { Date, Type, Account, Detail, Income, Outlay, Unknown };
CashColumn CashColumnFromId(const QString& id);

// Every month-end balance is the sum of the entries' amounts as the cash book shows them (each
// rounded to the amount decimals), made and moved here, never summed by a statement: so the balance
// stored for a month is the closing balance the cash book shows for it.
class CashBookStore {
public:
    explicit CashBookStore(kw::db::Connection& cn, int amountDecimals = g_lAmountDecimals)
        : m_cn(cn), m_decimals(amountDecimals) {}

    // Inserts an entry with date, title and type (amounts 0) and makes sure the month before its
    // month has its month-end balance. Returns the new code (the row just inserted).
    long InsertEntry(const QString& date, const QString& acntName, long ctype);

    // One write of one or more columns of an entry, with the month-end correction of a changed
    // date or amount. Returns false when no entry has that code (nothing written). Values: the date
    // as "YYYY-MM-DD", the type code, texts, amounts as numbers. Throws CashAmountRefused, with
    // nothing written, when the amounts would take the book's income or outlay to the limit above.
    bool EditColumns(long code, const QVector<QPair<CashColumn, QVariant>>& values);
    bool EditColumn(long code, CashColumn column, const QVariant& value) { return EditColumns(code, {{column, value}}); }

    // Deletes an entry and takes its amounts out of the month-end balances. Returns false when no
    // entry has that code; `deleted` receives the entry as it was.
    bool DeleteEntry(long code, CashEntry* deleted = nullptr);

    // Makes sure the month before the date's month has its transfer row, when that month is before
    // the current month. A second call for the same month does nothing.
    void CheckPrevBalance(const QString& date);
    // Adds `change` to the transfer rows from the date's month on, when the date is before the
    // current month (after CheckPrevBalance of the date).
    void CalcPrevBaln(const QString& date, double change);

    // Replaces the month-end balances by sums made afresh from the entries of every month before the
    // current month. Returns the number of months written. On failure the old rows stay.
    int RebuildBalances();

    // The month CheckPrevBalance examined last in this run ("" at first).
    static QString LastCheckedMonth();
    static void ResetLastCheckedMonth();

private:
    void checkPrevBalanceNoTx(const QString& date);
    // Throws CashAmountRefused when replacing the entry `old` by `now` takes the whole book's
    // income or outlay (a negative amount counts on the other side) to the limit or further past
    // it; a change that adds nothing to either side always passes.
    void refuseBeyondLimit(const CashEntry& old, const CashEntry& now);
    // Adds `change` to the existing transfer rows from the date's month on, when the date is before
    // the current month; creates no row.
    void moveMonthRows(const QString& date, double change);
    // Before an entry change moves the rows from `month` on: a row not held at the amount decimals
    // (written while 금액소수점수 was higher, or with a binary remainder by an older version) is made
    // again from the entries as the cash book shows them now, so that the move keeps it the sum of
    // the amounts as shown rather than mixing two roundings. Rows at the decimals are left as they are.
    void settleMonthRows(const QString& month);
    // The balance of every entry, of every settlement type, dated before `date` ("YYYY-MM-DD"), as shown.
    double balanceBefore(const QString& date);
    kw::db::Connection& m_cn;
    int m_decimals;
};

} // namespace kw::office
