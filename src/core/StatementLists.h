#pragma once
// Where an employee's text statements (the mailed one and the plain-text file) list an amount, so
// that every list adds up to its total, and how they write an amount and the deductions total.

#include "core/text/VbConv.h"
#include <QString>

namespace kw {

// The allowances listed under 수당내역, by their tax type: taxable (0), income tax and employment
// insurance only (3), all but the national pension (4). Non-taxable ones (1) and those paid outside
// tax and deductions (2) have lists of their own.
inline bool ListedUnderAllowances(int freeTax) { return freeTax == 0 || freeTax == 3 || freeTax == 4; }

// The line under 미공제내역 for the rest of the amount not deducted beyond the listed lines: the
// national pension the type-4 allowances would add, paid out with the pay instead of deducted.
inline QString PensionNotDeductedLabel() { return QStringLiteral("국민연금 미공제"); }

// An amount as both statements write it: with thousands separators at the amount decimals
// (금액소수점수), rounded half away from zero as every window shows it (a half won held from a time of
// more decimals is the next won at 0 decimals), so that the lines of a list add up to its total as
// written.
inline QString StatementAmountText(double value, int decimals)
{
    if (decimals <= 0) return kw::text::FormatNumber(value, QStringLiteral("#,##0"));
    return kw::text::FormatNumber(value, QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0')));
}

// The deductions total as both statements write it, signed as it acts on the pay: a minus in front
// of a total taken off the pay, a plus in front of a total below 0 (refunds larger than the month's
// deductions), which is given back with the pay, so the two never read alike; a month with nothing
// deducted reads 0 without a sign.
inline QString DeductionsTotalText(const QString& figure)
{
    const bool refund = figure.startsWith(QLatin1Char('-'));
    const QString digits = refund ? figure.mid(1) : figure;
    bool nothing = true;
    for (const QChar c : digits)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) nothing = false;
    if (nothing) return digits;
    return (refund ? QLatin1Char('+') : QLatin1Char('-')) + digits;
}

} // namespace kw
