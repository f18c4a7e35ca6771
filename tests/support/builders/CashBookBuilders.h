#pragma once
// One-line seeding of the cash book for tests: account titles, settlement types, entries and
// month-end balances, written with plain SQL on the open main database. Each returns the new code.
#include <QString>
#include <QStringList>

namespace Seed {

long account(const QString& name, int section);                 // section 0 income, 1 expense
long stlType(const QString& name, int section);                 // section 1 cash, 2 bank, 3 card
long cashEntry(const QString& date, const QString& title, double income, double outlay, long ctype = 1,
               const QString& detail = QString());
void transferRow(const QString& month, double amount);
// The month-end balances as "YYYY-MM=amount" texts in month order.
QStringList transferRows();
// The month-end balances' amounts as stored, in month order and separated by blanks, each with every
// digit its double holds in fixed notation ("2557.99", "-6004.9", "100000"; "2557.9899999999907" for a
// binary remainder).
QString transferAmounts();
// A number with every digit its double holds, in fixed notation.
QString allDigits(double v);

} // namespace Seed
