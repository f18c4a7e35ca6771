#include "reports/PayTotals.h"
#include "core/db/modMDB_Func.h"
#include "reports/FieldValues.h"

namespace kw::reports {

namespace {

QString groupKey(int breakdown)
{
    switch (breakdown) {
    case 1: return QStringLiteral("b.bname");
    case 2: return QStringLiteral("m.pname");
    case 3: return QStringLiteral("s.hname , b.bname , m.pname");
    default: return QStringLiteral("'00'");   // one group per month or year
    }
}

} // namespace

BoundSql BuildPayTotalsSql(const PayTotalsFilter& f)
{
    const QString dateKey = f.dateGroup == 1 ? QStringLiteral("LEFT(sdate,4)") : QStringLiteral("sdate");
    const QString key = groupKey(f.breakdown);
    // %1 the date key, %2 the group key; the first and the last month are bound.
    BoundSql q{QStringLiteral(R"(SELECT %1 AS sdate, %2, COUNT(recost) AS icount,
                                        SUM(basicost) AS ibasic, SUM(sacost) AS isang, SUM(bocost) AS ibonus,
                                        SUM(sucost) AS isudang, SUM(tocost) AS itotal,
                                        SUM(bagocost) AS ibago, SUM(sugocost) AS isugo, SUM(gocost) AS igong,
                                        SUM(freecost) AS ifree, SUM(comcost) AS icom, SUM(recost) AS ireal
                                 FROM paylist AS p, staff AS s, promotion AS m, bstation AS b
                                 WHERE s.code <> 1 AND s.f_station = b.code AND s.f_promotion = m.code
                                   AND s.code = p.scode
                                   AND sdate BETWEEN ? AND ?)")
                   .arg(dateKey, key),
               {f.dateFrom.left(7), f.dateTo.left(7)}};
    QString& sql = q.sql;
    if (!f.showHiddenStaff) sql += QStringLiteral(" AND s.hidden <> 1");
    if (!f.searchText.isEmpty()) {
        QStringList columns;
        switch (f.searchField) {
        case 0: columns = {QStringLiteral("s.hname"), QStringLiteral("m.pname"), QStringLiteral("b.bname")}; break;
        case 1: columns = {QStringLiteral("b.bname")}; break;
        case 2: columns = {QStringLiteral("m.pname")}; break;
        case 3: columns = {QStringLiteral("s.hname")}; break;
        default: break;
        }
        AddContainsAny(q, columns, f.searchText);
    }
    sql += QStringLiteral(" GROUP BY %1, %2").arg(dateKey, key);
    return q;
}

bool LoadPayTotals(const PayTotalsFilter& f, QVector<PayTotalsRow>& out)
{
    out.clear();
    RecordsetPtr rs;
    const BoundSql q = BuildPayTotalsSql(f);
    if (OpenBoundRecordset(rs, q.sql, q.values) < 0) return false;
    for (; !rs->eof(); rs->moveNext()) {
        PayTotalsRow row;
        row.date = rs->value(QStringLiteral("sdate")).toString();
        switch (f.breakdown) {
        case 1: row.name = rs->value(QStringLiteral("bname")).toString(); break;
        case 2: row.name = rs->value(QStringLiteral("pname")).toString(); break;
        case 3:
            row.name = rs->value(QStringLiteral("hname")).toString();
            row.dept = rs->value(QStringLiteral("bname")).toString();
            row.position = rs->value(QStringLiteral("pname")).toString();
            break;
        default: break;
        }
        auto v = [&](const char* name) { return FieldNumber(rs->value(QString::fromUtf8(name))); };
        row.values = {v("icount"), v("ibasic"), v("isang") + v("ibonus") + v("isudang"), v("ifree"), v("itotal"),
                      v("ibago"),  v("isugo"),  v("igong"),  v("icom"),  v("ireal")};
        out.push_back(row);
    }
    CloseRecordset(rs);
    return true;
}

} // namespace kw::reports
