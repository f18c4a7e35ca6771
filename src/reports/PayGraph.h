#pragma once
// The pay analysis graph's query: one grouped sum per month, year or employee of the net pay, the
// base pay, or the lines of chosen allowance or deduction accounts.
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
};
BoundSql BuildPayGraphSql(const PayGraphQuery& q);

struct GraphPoint {
    QString label;
    double value = 0;
};
// False after the data-access box when the statement failed.
bool LoadPayGraph(const PayGraphQuery& q, QVector<GraphPoint>& out);

struct GraphAccount {
    long code = 0;
    QString name;
};
// The accounts of a section (0 allowances, 1 deductions) but the reserved one, in stored order.
QVector<GraphAccount> LoadGraphAccounts(int isection);

} // namespace kw::reports
