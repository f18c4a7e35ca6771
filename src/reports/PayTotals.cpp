/*
 * Builds one statement listing every pay record of the period as its date key, its group's key
 * columns and eleven amounts, then folds consecutive rows with equal keys into one PayTotalsRow of
 * sums. The select list's order is what LoadPayTotals reads by position: the date key at 0, the
 * keys at 1..keyCount, then the amounts. Both functions take the key columns from groupColumns, so
 * the count they read matches the count selected.
 */
#include "reports/PayTotals.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"
#include "reports/FieldValues.h"

namespace kw::reports {

namespace {

// The group's key columns by the breakdown; none for one group per month or year.
QStringList groupColumns(int breakdown)
{
    // With breakdown 3, key 1 (hname) becomes the row's name, key 2 (bname) its dept and key 3
    // (pname) its position. Breakdown 0 or any other value selects no key column, so rows group by
    // date alone.
    switch (breakdown) {
    case 1: return {QStringLiteral("b.bname")};
    case 2: return {QStringLiteral("m.pname")};
    case 3: return {QStringLiteral("s.hname"), QStringLiteral("b.bname"), QStringLiteral("m.pname")};
    default: return {};
    }
}

// The amounts of a record in the order they are read: base, bonus, incentive, taxable allowances,
// gross, base deductions, other deductions, deductions, non-taxable, outside-paid, net.
constexpr const char* kAmounts[] = {"basicost", "sacost", "bocost", "sucost", "tocost", "bagocost",
                                    "sugocost", "gocost", "freecost", "comcost", "recost"};
// There are 11 amounts, and the sums index follows this order, so sums[8] is freecost, sums[9]
// comcost and sums[10] recost.
constexpr int kAmountCount = int(std::size(kAmounts));

} // namespace

BoundSql BuildPayTotalsSql(const PayTotalsFilter& f)
{
    // By year the key keeps the first four characters of sdate, so "YYYY-MM" becomes "YYYY". The
    // period filter still compares the whole sdate.
    const QString dateKey = f.dateGroup == 1 ? QStringLiteral("LEFT(sdate,4)") : QStringLiteral("sdate");
    const QStringList keys = groupColumns(f.breakdown);
    QStringList amounts;
    for (const char* a : kAmounts) amounts << QString::fromLatin1(a);
    // %1 the date key, %2 the group's key columns, %3 the amounts; the first and the last month are bound.
    BoundSql q{QStringLiteral(R"(SELECT %1 AS sdate%2, %3
                                 FROM paylist AS p, staff AS s, promotion AS m, bstation AS b
                                 WHERE s.code <> 1 AND s.f_station = b.code AND s.f_promotion = m.code
                                   AND s.code = p.scode
                                   AND sdate BETWEEN ? AND ?)")
                   .arg(dateKey, keys.isEmpty() ? QString() : QStringLiteral(", ") + keys.join(QStringLiteral(", ")),
                        QStringLiteral("p.") + amounts.join(QStringLiteral(", p."))),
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
    // Ordering by the date key and then the group columns puts each group's rows next to each
    // other, which the fold relies on; without it, one group would come out as several rows.
    sql += QStringLiteral(" ORDER BY ") + (QStringList{dateKey} + keys).join(QStringLiteral(", "));
    return q;
}

bool LoadPayTotals(const PayTotalsFilter& f, QVector<PayTotalsRow>& out)
{
    out.clear();
    RecordsetPtr rs;
    const BoundSql q = BuildPayTotalsSql(f);
    // On failure out stays empty, because it was cleared above.
    if (OpenBoundRecordset(rs, q.sql, q.values) < 0) return false;
    const int keyCount = int(groupColumns(f.breakdown).size());
    const int firstAmount = 1 + keyCount;
    QVector<QVariant> groupKeys(1 + keyCount), keys(1 + keyCount);
    std::array<double, kAmountCount> sums{};
    double count = 0;
    // The sums of the group read so far become its row.
    const auto closeGroup = [&] {
        PayTotalsRow row;
        row.date = FieldText(groupKeys[0]);
        if (f.breakdown >= 1 && f.breakdown <= 3) row.name = FieldText(groupKeys[1]);
        if (f.breakdown == 3) {
            row.dept = FieldText(groupKeys[2]);
            row.position = FieldText(groupKeys[3]);
        }
        // The allowances column is bonus + incentive + taxable allowances (sums 1, 2, 3), each
        // addition passed through Round15. The rest follow the header's column order: non-taxable
        // is sums[8] and gross is sums[4].
        const auto add = [](double a, double b) { return kw::text::Round15(a + b); };
        row.values = {count,   sums[0], add(add(sums[1], sums[2]), sums[3]), sums[8], sums[4],
                      sums[5], sums[6], sums[7],                             sums[9], sums[10]};
        out.push_back(row);
    };
    bool open = false;
    for (; !rs->eof(); rs->moveNext()) {
        for (int k = 0; k <= keyCount; ++k) keys[k] = rs->value(k);
        // Before the first row open is false, so the first row always starts a group.
        bool same = open;
        for (int k = 0; same && k <= keyCount; ++k) same = SameGroupKey(keys[k], groupKeys[k]);
        if (!same) {
            if (open) closeGroup();
            groupKeys = keys;
            sums.fill(0);
            count = 0;
            open = true;
        }
        for (int a = 0; a < kAmountCount; ++a) {
            const QVariant v = rs->value(firstAmount + a);
            // Counted as the records whose net pay is not Null, as COUNT(recost) counts them.
            if (a == kAmountCount - 1 && !v.isNull()) ++count;
            // Each amount is first rounded to the filter's decimals by ShownAmount and then added,
            // so a group's sum equals the sum of the amounts as the list shows them.
            sums[size_t(a)] = kw::text::Round15(sums[size_t(a)] + ShownAmount(FieldNumber(v), f.amountDecimals));
        }
    }
    // The last group is closed after the loop; with no rows open stays false and out stays empty.
    if (open) closeGroup();
    CloseRecordset(rs);
    return true;
}

} // namespace kw::reports
