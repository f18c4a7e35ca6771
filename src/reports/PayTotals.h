#pragma once
// The pay totals: the pay records of a period of months summed per month or year and, within it,
// per department, position or employee.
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
};
BoundSql BuildPayTotalsSql(const PayTotalsFilter& f);

struct PayTotalsRow {
    QString date, name, dept, position;
    // Columns 5..14: count, base, allowances (bonus + incentive + taxable), non-taxable, gross,
    // base deductions, other deductions, deductions, outside-paid, net.
    std::array<double, 10> values{};
};
// False after the data-access box when the statement failed.
bool LoadPayTotals(const PayTotalsFilter& f, QVector<PayTotalsRow>& out);

} // namespace kw::reports
