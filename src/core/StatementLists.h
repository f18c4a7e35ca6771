#pragma once
// Where an employee's text statements (the mailed one and the plain-text file) list an amount, so
// that every list adds up to its total.

#include <QString>

namespace kw {

// The allowances listed under 수당내역, by their tax type: taxable (0), income tax and employment
// insurance only (3), all but the national pension (4). Non-taxable ones (1) and those paid outside
// tax and deductions (2) have lists of their own.
inline bool ListedUnderAllowances(int freeTax) { return freeTax == 0 || freeTax == 3 || freeTax == 4; }

// The line under 미공제내역 for the rest of the amount not deducted beyond the listed lines: the
// national pension the type-4 allowances would add, paid out with the pay instead of deducted.
inline QString PensionNotDeductedLabel() { return QStringLiteral("국민연금 미공제"); }

} // namespace kw
