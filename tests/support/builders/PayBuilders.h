#pragma once
// One-line seeding of pay records for tests: a pay month of an employee with its allowance and
// deduction lines, written as the pay entry window saves one (a paylist row and its gejunglist
// lines), with plain SQL on the open main database (TestEnv env(true)).
//
//   long rec = Seed::payMonth({.staff = kim, .month = u"2024-05"_s, .basicost = 2'000'000,
//                              .lines = {Seed::allowance(8, 300'000), Seed::deduction(2, 90'000, 4.5)}});
#include <QList>
#include <QString>
#include <QStringList>

namespace Seed {

struct PayLineSeed {
    long account = 0;        // gejung.code
    double amount = 0;
    int section = 0;         // 0 allowance, 1 deduction
    int freetax = 0;         // tax type of an allowance line
    double listper = 0;      // rate stored with a deduction line, in percent
};
PayLineSeed allowance(long account, double amount, int freetax = 0);
PayLineSeed deduction(long account, double amount, double listper = 0);

// A saved pay month. Totals left negative are worked out from the lines as the window sums them:
// taxable (types 0, 4), non-taxable (1, 3), outside pay (2), gross, deductions and net.
struct PayMonth {
    long staff = 0;
    QString month;                 // "YYYY-MM"
    double workday = 0;
    double basicost = 0;
    double sacost = 0;
    double bocost = 0;
    QString payselect = QStringLiteral("월급");
    QString cost;
    double sucost = -1, freecost = -1, comcost = -1, tocost = -1, gocost = -1, recost = -1;
    double bagocost = 0, sugocost = 0;
    QString bigo, saBigo, spaydate;
    int paycheck = 1;
    QList<PayLineSeed> lines;
};
// Returns the paylist code, or -1 when the rows could not be written.
long payMonth(const PayMonth& m);

// The statutory deduction lines of a new month with the accounts' current rates and the given
// amounts (pension, health, care, employment, income tax, local income tax).
QList<PayLineSeed> statutoryDeductions(double pension, double health, double care, double employment,
                                       double incomeTax, double localTax);

// A pay record as stored: the paylist row without its key and the lines without their keys, sorted,
// so that two saves can be compared column by column. Without the employee (to compare two
// employees' months) and, on request, without the pay date.
QStringList storedPayRecord(long payCode, bool withEmployee = true, bool withPayDate = true);

} // namespace Seed
