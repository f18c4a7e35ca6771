#include "reports/PayDetail.h"
#include "core/db/modMDB_Func.h"
#include "core/text/modRound.h"
#include "reports/FieldValues.h"
#include "pay/modPayCalc.h"
#include "reports/modPaylist.h"

namespace kw::reports {

namespace {

// The pay records of a span of months with their employee and department; the first and the last
// month are bound. The sums of a record's type-3 and type-4 allowances take the lines the pay entry
// window reads for the record (its employee's lines of the record, of an account that exists); the
// pension base is the one the window takes for the employee, his grade's while he has none stored;
// last, how the month's statutory deductions were made.
const QString kDetailHead = QStringLiteral(R"(
    SELECT s.code, s.hname, b.bname, p.code, p.sdate, p.basicost,
           p.sacost, p.bocost, p.sucost, p.tocost, p.freecost, p.bagocost, p.sugocost, p.gocost, comcost, p.recost, p.bigo,
           p.sa_bigo, s.goyong, s.poptax,
           (SELECT TOTAL(l.gcost) FROM gejunglist AS l, gejung AS u
             WHERE u.code = l.gcode AND l.scode = p.scode AND l.paycode = p.code
               AND l.isection = 0 AND l.freetax = 3),
           (SELECT TOTAL(l.gcost) FROM gejunglist AS l, gejung AS u
             WHERE u.code = l.gcode AND l.scode = p.scode AND l.paycode = p.code
               AND l.isection = 0 AND l.freetax = 4),
           CASE WHEN s.gugnum = 0 AND s.gugmin <> 0
                THEN COALESCE((SELECT t.avgcost FROM taxlist AS t WHERE t.code = s.gugmin), 0)
                ELSE s.gugnum END,
           p.gocalcmode
    FROM staff AS s, bstation AS b, gubun AS g, paylist AS p
    WHERE s.code <> 1
      AND s.hidden <> 1
      AND s.f_station = b.code
      AND s.f_gubun = g.code
      AND s.code = p.scode
      AND p.sdate BETWEEN ? AND ?)");

} // namespace

BoundSql BuildPayRecordsSql(const QString& monthFrom, const QString& monthTo, const PayRecordConditions& f)
{
    BoundSql q{kDetailHead, {monthFrom, monthTo}};
    QString& sql = q.sql;
    if (!f.name.trimmed().isEmpty()) {
        sql += f.nameExclude ? QStringLiteral(" AND s.hname not like '%' || ? || '%'")
                             : QStringLiteral(" AND s.hname like '%' || ? || '%'");
        q.values << UpToNul(f.name);
    }
    if (f.deptCode != 0) {
        sql += f.deptExclude ? QStringLiteral(" AND s.f_station <> ?") : QStringLiteral(" AND s.f_station = ?");
        q.values << qint64(f.deptCode);
    }
    if (f.excludeLeftStaff) sql += QStringLiteral(" AND s.quitjob = 0");
    sql += f.sort == 1 ? QStringLiteral(" ORDER BY p.sdate, b.bname, s.hname")
                       : QStringLiteral(" ORDER BY b.bname, s.hname, p.sdate");
    return q;
}

BoundSql BuildPayDetailSql(const PayDetailFilter& f) { return BuildPayRecordsSql(f.dateFrom.left(7), f.dateTo.left(7), f); }

bool LoadPayDetailRecords(const BoundSql& query, QVector<PaylistRecord>& out)
{
    out.clear();
    RecordsetPtr rs;
    const long n = OpenBoundRecordset(rs, query.sql, query.values);
    if (n < 0) return false;
    out.reserve(int(n));
    for (; !rs->eof(); rs->moveNext()) {
        PaylistRecord r;
        r.staffCode = long(FieldNumber(*rs, 0));
        r.hname = FieldText(*rs, 1);
        r.bname = FieldText(*rs, 2);
        ReadPayColumns(*rs, 3, r);
        r.saBigo = FieldText(*rs, 17);
        r.goyong = int(FieldNumber(*rs, 18));
        r.poptax = int(FieldNumber(*rs, 19));
        r.partTaxed = FieldNumber(*rs, 20);
        r.noPension = FieldNumber(*rs, 21);
        r.pensionBase = FieldNumber(*rs, 22);
        r.deductionEntry = kw::pay::DeductionEntryOf(FieldNumber(*rs, 23));
        out.push_back(r);
    }
    CloseRecordset(rs);
    return true;
}

QHash<long, QVector<StatutoryLine>> LoadStatutoryLines(const QVector<PaylistRecord>& records, bool* read)
{
    QHash<long, QVector<StatutoryLine>> out;
    if (read) *read = true;
    QHash<long, QString> month;
    for (const PaylistRecord& r : records) month.insert(r.payCode, r.sdate);
    static const QString kSql = QStringLiteral(R"(SELECT l.paycode, l.code, l.gcost, g.slist, l.listper, l.sdate
                                                  FROM gejunglist AS l, gejung AS g
                                                  WHERE l.gcode = g.code
                                                    AND l.isection = 1 AND isystem = 1
                                                    AND l.paycode IN (SELECT value FROM json_each(?))
                                                  ORDER BY l.paycode, l.code)");
    if (records.isEmpty()) return out;
    QList<long> codes;
    codes.reserve(records.size());
    for (const PaylistRecord& r : records) codes.push_back(r.payCode);
    RecordsetPtr rs;
    if (OpenBoundRecordset(rs, kSql, {CodeSetValue(codes)}) < 0) {
        if (read) *read = false;
        return out;
    }
    for (; !rs->eof(); rs->moveNext()) {
        const long pay = long(FieldNumber(*rs, 0));
        // A line counts only in its record's own month.
        if (FieldText(*rs, 5) != month.value(pay)) continue;
        out[pay].push_back({long(FieldNumber(*rs, 1)), FieldNumber(*rs, 2), FieldText(*rs, 3), FieldNumber(*rs, 4)});
    }
    CloseRecordset(rs);
    return out;
}

int StatutoryColumn(const QString& slist)
{
    static const QStringList names = {QStringLiteral("국민연금"),   QStringLiteral("건강보험"),
                                      QStringLiteral("고용보험"),   QStringLiteral("소득세"),
                                      QStringLiteral("지방소득세"), QStringLiteral("요양보험")};
    const int i = int(names.indexOf(slist));
    return i < 0 ? 0 : 11 + i;
}

PayDetailRow ComputePayDetailRow(const PaylistRecord& r, const QVector<StatutoryLine>& lines, const PayDetailOptions& o,
                                 const IncomeTaxFn& incomeTax)
{
    PayDetailRow row;
    auto set = [&](int col, double v) { row.amounts[size_t(col - 4)] = v; };
    auto get = [&](int col) { return row.amounts[size_t(col - 4)].value_or(0.0); };
    row.month = r.sdate.right(2);
    row.dept = r.bname;
    row.name = r.hname;
    set(4, r.basicost);
    const double bonus = ShownAmount(r.sacost + r.bocost, o.amountDecimals);
    const bool leaveOut =
        o.excludeAllBonus || (o.excludeStarBonus && o.special && r.saBigo.startsWith(QLatin1Char('*')));
    const double leftOut = leaveOut ? bonus : 0.0;
    set(8, leaveOut ? 0.0 : bonus);
    set(7, r.sucost);
    set(5, r.freecost);
    set(6, r.basicost + r.freecost);

    const bool recompute = o.recomputeBonus && o.special && get(8) != 0;
    // The pay entry window's bases with the bonus in them: the insurances on the gross pay less the
    // non-taxable allowances, the income tax on that with the type-3 allowances put back, the
    // national pension on the stored standard income or, while it follows the pay, on the pay
    // without the type-4 allowances.
    const double base = r.tocost - r.freecost;
    const double taxable = kw::pay::IncomeTaxablePay(r.tocost, r.freecost, r.partTaxed);
    const auto pensionBase = [&] {
        return kw::pay::NationalPensionBase(o.pensionFollowsPay, base - r.noPension, r.pensionBase, r.sdate);
    };
    // A line is recomputed only where the pay entry window charges it to this employee; a line it
    // keeps shows as stored (the 0 of an employee without that insurance, or a typed amount), and
    // the income tax of an employee not subject to it shows 0, as the window sets it. A month the
    // window saved under 공제수동입력 keeps its amounts as typed and has only the long-term care and
    // the local income tax worked out from them, whatever the box shows today; a month the window
    // computed is computed, and one that does not say follows the box.
    using kw::pay::LineCharge;
    const kw::pay::StatutoryCharges charges = kw::pay::StatutoryChargesOf(
        o.insuranceAuto, o.incomeTaxAuto, r.goyong, r.poptax, kw::pay::DeductionsTyped(r.deductionEntry, o.manualDeductions));
    const auto chargeOf = [&charges](int col) {
        switch (col) {
        case 11: return charges.pension;
        case 12: case 16: return charges.health;
        case 13: return charges.employment;
        case 14: case 15: return charges.incomeTax;
        default: return LineCharge::Kept;
        }
    };
    double shownSum = 0, change = 0;
    for (const StatutoryLine& l : lines) {
        const int col = StatutoryColumn(l.slist);
        if (col == 0) continue;
        double amount = l.gcost;
        const LineCharge charge = recompute ? chargeOf(col) : LineCharge::Kept;
        const bool derived = col == 15 || col == 16;   // from the income-tax and health lines
        if (charge == LineCharge::Zero) amount = 0;
        if (charge == LineCharge::Computed || (charge == LineCharge::Typed && derived)) {
            const double rate = l.listper / 100.0;
            switch (col) {
            // Cut to 10 won as the window charges it; 급여단위 rounds only the net pay.
            case 11: amount = kw::pay::NationalPensionPremium(pensionBase(), rate); break;
            case 12:
            case 13: amount = RoundDown(base * rate, -1); break;
            case 16: amount = RoundDown(get(12) * rate, -1); break;
            case 14: {
                // The income-tax account's own rate, as the record keeps it, before the table.
                double flat = 0;
                if (kw::pay::FlatRateIncomeTax(taxable, l.listper, &flat))
                    amount = flat;
                else
                    amount = incomeTax ? incomeTax(taxable, r.staffCode) : l.gcost;
                break;
            }
            case 15: amount = RoundDown(get(14) * 0.1, -1); break;
            default: break;
            }
        }
        set(col, amount);
        shownSum = ShownAmount(shownSum + amount, o.amountDecimals);
        change = ShownAmount(change + (amount - l.gcost), o.amountDecimals);
    }
    set(17, r.gocost + change - shownSum);
    set(18, r.gocost + change);
    set(9, r.comcost);
    if (!o.excludeOutside) {
        set(10, r.tocost + r.comcost - leftOut);
        set(19, r.recost - change - leftOut);
    } else {
        set(10, r.tocost - leftOut);
        set(19, r.recost - r.comcost - change - leftOut);
    }
    row.memo = r.bigo;
    row.payCode = r.payCode;
    row.staffCode = r.staffCode;
    return row;
}

QString LineGroupLabel(int isection, int freetax)
{
    if (isection == 1) return QStringLiteral("공제");
    if (isection != 0) return QString();
    switch (freetax) {
    case 0: return QStringLiteral("수당");
    case 1: return QStringLiteral("비과세");
    case 2: return QStringLiteral("미공제");
    default: return QString();
    }
}

} // namespace kw::reports
