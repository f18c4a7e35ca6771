#pragma once
// The pay analysis graph's query: one grouped sum per month, year or employee of the net pay, the
// base pay, or the lines of chosen allowance or deduction accounts.
#include "core/modGlobal.h"
#include "reports/BoundSql.h"
#include <QString>
#include <QVector>

namespace kw::reports {

struct PayGraphQuery {
    QString dateFrom, dateTo;        // only the months count
    int grouping = 0;                // 0 by month, 1 by year, 2 by employee
    int value = 0;                   // 0 net pay, 1 base pay, 2 allowances, 3 deductions
    QVector<long> accounts;          // ticked accounts (values 2 and 3)
    bool allAccounts = false;        // every account of the list is ticked: no account filter
    bool excludeLeftStaff = true;    // by employee only
    int amountDecimals = g_lAmountDecimals;   // each amount is summed as the lists show it
};
// The amounts one by one with their group's label, ordered by the label.
BoundSql BuildPayGraphSql(const PayGraphQuery& q);

struct GraphPoint {
    QString label;
    double value = 0;
};
// Each group's value is the sum of its amounts as the lists show them (each rounded to the amount
// decimals first), in ascending order of the label. An amount stored as no number (an infinity, or
// another program's text spelling of one or of a not-a-number) makes its group's value no number.
// False after the data-access box when the statement failed.
bool LoadPayGraph(const PayGraphQuery& q, QVector<GraphPoint>& out);

struct GraphAccount {
    long code = 0;
    QString name;
};
// The accounts of a section (0 allowances, 1 deductions) but the reserved one, in stored order.
QVector<GraphAccount> LoadGraphAccounts(int isection);

} // namespace kw::reports
