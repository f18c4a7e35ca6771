#pragma once
// Routines the pay-list windows share: the previous-month pay test of the pay record list, the income
// tax of a given amount from the simplified table (the detail view's bonus recompute), and the
// amount texts the lists write onto paper.
#include <QString>

namespace kw::reports {

// The amount with separators and the decimals only when it has any (1234.5 -> "1,234.5",
// 1234 -> "1,234" with 2 decimals); zero is written as "0".
QString FormatListAmount(double value, int decimals);

// True when the employee has a pay record in the month before payMonth ("YYYY-MM") whose base pay
// plus non-taxable pay equals amount. A January pay month answers True without asking; a failed
// query answers False (after the data-access box).
bool HasPrevMonthPay(long staffCode, const QString& payMonth, double amount);

// Monthly income tax of amount for one employee from the simplified table, through the pay
// engine's own look-up (kw::pay::LookupTableIncomeTax): 0 when the employee is not subject to income
// tax. Throws kw::db::DbException when the employee row cannot be read, and, as the look-up does,
// when the tax table is not open or has no row for the amount (its words name the table, the amount
// and the file).
double RecalcBonusIncomeTax(double amount, long staffCode);

} // namespace kw::reports
