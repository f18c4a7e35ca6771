#pragma once
// Routines the pay-list windows share: the previous-month pay test of the pay record list, the income
// tax of a given amount from the simplified table (the detail view's bonus recompute), and the
// number and amount texts the lists write into SQL and onto paper.
#include <QString>

namespace kw::reports {

// A number as plain decimal text for SQL: no separators, no exponent, "." as the decimal point,
// never the locale's form. 1500000 gives "1500000", 0.5 gives "0.5".
QString SqlNumber(double value);

// The amount with separators and the decimals only when it has any (1234.5 -> "1,234.5",
// 1234 -> "1,234" with 2 decimals); zero is written as "0".
QString FormatListAmount(double value, int decimals);

// True when the employee has a pay record in the month before payMonth ("YYYY-MM") whose base pay
// plus non-taxable pay equals amount. A January pay month answers True without asking; a failed
// query answers False (after the data-access box).
bool HasPrevMonthPay(long staffCode, const QString& payMonth, double amount);

// The table key (thousand won) and the amount added above the table for a monthly taxable amount.
struct IncomeTaxBracket {
    double key = 0;        // RoundDown(amount / 1000, -1), 10000 from 10,000,000 won on
    double extra = 0;      // the bracket amount above 10,000,000 won
    bool byUpperBand = false;   // from 10,000,000 won on the row is found by its lower bound
};
IncomeTaxBracket IncomeTaxBracketOf(double amount);
// The tax column for the family counts: "tax1", "tax2", "taxn3".."taxn11"; 1 + spouse + dependants
// + 2 x children, at most 11 and at least 1.
QString IncomeTaxColumn(int wife, int family, int children);
// The SQL that reads the table part of the tax.
QString IncomeTaxTableSql(double amount, const QString& column);

// Monthly income tax of amount for one employee from the simplified table: 0 when the employee is
// not subject to income tax; a missing table row counts as 0. Throws kw::db::DbException when the
// employee row cannot be read.
double RecalcBonusIncomeTax(double amount, long staffCode);

} // namespace kw::reports
