#pragma once
// The pay totals: the pay records of a period of months summed per month or year and, within it,
// per department, position or employee.
#include "core/modGlobal.h"
#include "reports/BoundSql.h"
#include <QString>
#include <QVector>
#include <array>

namespace kw::reports {

struct PayTotalsFilter {
    QString dateFrom, dateTo;   // only the months count
    int dateGroup = 0;          // 0 by month, 1 by year
    int breakdown = 0;          // 0 all, 1 department, 2 position, 3 employee
    int searchField = 0;        // 0 all, 1 department, 2 position, 3 employee name
    QString searchText;
    bool showHiddenStaff = false;
    int amountDecimals = g_lAmountDecimals;   // each record's amounts are summed as shown at these
};
// The pay records of the filter, one row each: the group's date and keys, then the amounts, ordered
// by the group keys so that a group's records follow each other.
BoundSql BuildPayTotalsSql(const PayTotalsFilter& f);

struct PayTotalsRow {
    QString date, name, dept, position;
    // Columns 5..14: count, base, allowances (bonus + incentive + taxable), non-taxable, gross,
    // base deductions, other deductions, deductions, outside-paid, net.
    std::array<double, 10> values{};
};
// Each group's sums are the sums of its records' amounts as the pay lists show them: each amount
// rounded to the filter's decimals first, so a row adds up as the ledger's rows do. An amount stored
// as no number (an infinity, or another program's text spelling of one or of a not-a-number) makes
// its group's sums of that amount no number too, never 0 or 1.
// False after the data-access box when the statement failed.
bool LoadPayTotals(const PayTotalsFilter& f, QVector<PayTotalsRow>& out);

} // namespace kw::reports
