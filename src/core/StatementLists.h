#pragma once
// Where an employee's text statements (the mailed one and the plain-text file) list an amount, so
// that every list adds up to its total, and how they write the deductions total.

#include <QString>

namespace kw {

// The allowances listed under 수당내역, by their tax type: taxable (0), income tax and employment
// insurance only (3), all but the national pension (4). Non-taxable ones (1) and those paid outside
// tax and deductions (2) have lists of their own.
inline bool ListedUnderAllowances(int freeTax) { return freeTax == 0 || freeTax == 3 || freeTax == 4; }

// The line under 미공제내역 for the rest of the amount not deducted beyond the listed lines: the
// national pension the type-4 allowances would add, paid out with the pay instead of deducted.
inline QString PensionNotDeductedLabel() { return QStringLiteral("국민연금 미공제"); }

// The deductions total as both statements write it: a minus in front of the formatted figure, which
// marks it as taken off the pay; a total below 0 (refunds larger than the month's deductions) is
// written with its own sign only, as one number.
inline QString DeductionsTotalText(const QString& figure)
{
    return figure.startsWith(QLatin1Char('-')) ? figure : QLatin1Char('-') + figure;
}

} // namespace kw
