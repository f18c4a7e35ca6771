/*
 * Builds and runs the pay analysis graph's query, then folds its rows into one summed point per
 * group. BuildPayGraphSql chooses the group key and the amount column. It binds the month bounds
 * and, for line amounts, the section and the ticked accounts. LoadPayGraph depends on the query's
 * ORDER BY 1, which keeps each group's rows together, and opens a new point each time the key
 * changes. LoadGraphAccounts supplies the account list that the ticked codes come from.
 */
#include "reports/PayGraph.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"
#include "reports/FieldValues.h"

namespace kw::reports {

BoundSql BuildPayGraphSql(const PayGraphQuery& q)
{
    // The grouping is clamped to 0..2 before it indexes keys, so keys is never read out of range.
    static const char* const keys[3] = {"p.sdate", "LEFT(p.sdate,4)", "u.hname"};
    const QString key = QString::fromUtf8(keys[qBound(0, q.grouping, 2)]);
    QString value, source;
    // Values 2 and 3 both read gcost from the line table; the section filter added below separates
    // allowances from deductions.
    switch (q.value) {
    case 0: value = QStringLiteral("recost"); source = QStringLiteral(" FROM paylist AS p"); break;
    case 1: value = QStringLiteral("basicost"); source = QStringLiteral(" FROM paylist AS p"); break;
    default: value = QStringLiteral("gcost"); source = QStringLiteral(" FROM gejunglist AS p"); break;
    }
    BoundSql out{QStringLiteral("SELECT %1, p.%2 AS amount%3").arg(key, value, source), {}};
    QString& sql = out.sql;
    if (q.grouping == 2) sql += QStringLiteral(" INNER JOIN staff AS u ON p.scode=u.code");
    sql += QStringLiteral(" WHERE p.sdate BETWEEN ? AND ?");
    // Only the "YYYY-MM" prefix of each date is bound, so a from date in the middle of a month
    // still takes in that whole month.
    out.values << q.dateFrom.left(7) << q.dateTo.left(7);
    if (q.value == 2 || q.value == 3) {
        sql += QStringLiteral(" and p.isection = ?");
        // Value 2 binds section 0 (allowance lines) and value 3 binds section 1 (deduction lines).
        out.values << q.value - 2;
        if (!q.allAccounts) {
            sql += QStringLiteral(" and p.gcode IN (SELECT value FROM json_each(?))");
            out.values << CodeSetValue(q.accounts);
        }
    }
    if (q.grouping == 2 && q.excludeLeftStaff) sql += QStringLiteral(" AND u.quitjob=0");
    sql += QStringLiteral(" ORDER BY 1");
    return out;
}

bool LoadPayGraph(const PayGraphQuery& q, QVector<GraphPoint>& out)
{
    out.clear();
    RecordsetPtr rs;
    const BoundSql bound = BuildPayGraphSql(q);
    if (OpenBoundRecordset(rs, bound.sql, bound.values) < 0) return false;
    // The amounts of a group follow each other; each is added as the lists show it.
    QVariant key;
    bool open = false;
    for (; !rs->eof(); rs->moveNext()) {
        const QVariant k = rs->value(0);
        // A group closes only when the key changes, which is correct only because the rows arrive
        // ordered by that key.
        if (!open || !SameGroupKey(k, key)) {
            out.push_back({FieldText(k), 0});
            key = k;
            open = true;
        }
        double& sum = out.back().value;
        // Each amount is first cut by ShownAmount to what the lists show, so a point equals the
        // sum of the figures a user sees for that group.
        sum = kw::text::Round15(sum + ShownAmount(FieldNumber(rs->value(1)), q.amountDecimals));
    }
    CloseRecordset(rs);
    return true;
}

QVector<GraphAccount> LoadGraphAccounts(int isection)
{
    QVector<GraphAccount> out;
    RecordsetPtr rs;
    // Code 1 is left out; if the query fails, an empty list comes back with no separate error
    // flag.
    if (OpenBoundRecordset(rs, QStringLiteral("select code,slist from gejung where isection = ? AND code <> 1"), {isection}) < 0)
        return out;
    for (; !rs->eof(); rs->moveNext()) out.push_back({rs->value(0).toLongLong(), rs->value(1).toString()});
    CloseRecordset(rs);
    return out;
}

} // namespace kw::reports
