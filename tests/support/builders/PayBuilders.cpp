/*
 * Seeds one pay month as a paylist row plus one gejunglist row per line, written as literal SQL,
 * and reads a stored record back as text that can be compared. payMonth sorts the lines by section
 * and freetax into the totals that any negative PayMonth field leaves open. It then inserts the
 * header, takes its identity as the lines' paycode and inserts each line; the first failed insert
 * returns -1. statutoryDeductions reads rates and the care account's code from gejung when it is
 * called, so those accounts must exist first. storedPayRecord drops the keys and sorts the lines,
 * so two saves compare as plain lists.
 */
#include "builders/PayBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"

namespace Seed {

namespace {

// A whole value prints without decimals (2000000.0 gives "2000000"); any fraction prints with six
// places (4.5 gives "4.500000").
QString n(double v)
{
    if (v == double(qint64(v))) return QString::number(qint64(v));
    return QString::number(v, 'f', 6);
}
// Wraps SQLQuote's result in single quotes so the text can sit in a VALUES list.
QString t(const QString& s) { return QLatin1Char('\'') + SQLQuote(s) + QLatin1Char('\''); }

// The rate is read at seeding time and stored in listper, so later rate changes do not alter lines
// already seeded.
double currentRate(long account)
{
    return kw::text::Val(GetSQLValue(QStringLiteral("SELECT ipercent FROM gejung WHERE code = ") + QString::number(account))
                             .toString());
}

} // namespace

PayLineSeed allowance(long account, double amount, int freetax)
{
    return PayLineSeed{account, amount, 0, freetax, 0};
}

PayLineSeed deduction(long account, double amount, double listper)
{
    return PayLineSeed{account, amount, 1, 0, listper};
}

QList<PayLineSeed> statutoryDeductions(double pension, double health, double care, double employment,
                                       double incomeTax, double localTax)
{
    // The care account has no fixed code here: it is found by its name and isystem = 1, while the
    // other five use fixed codes.
    const long careCode = long(kw::text::Val(
        GetSQLValue(QStringLiteral("SELECT code FROM gejung WHERE slist = '요양보험' AND isystem = 1")).toString()));
    // The lines come back in parameter order: pension 2, health 3, care, employment 4, income tax
    // 5, local tax 6.
    return {deduction(2, pension, currentRate(2)),       deduction(3, health, currentRate(3)),
            deduction(careCode, care, currentRate(careCode)), deduction(4, employment, currentRate(4)),
            deduction(5, incomeTax, currentRate(5)),     deduction(6, localTax, currentRate(6))};
}

long payMonth(const PayMonth& m)
{
    // Running sums for taxable, non-taxable, outside-pay and deduction amounts.
    double su = 0, fr = 0, com = 0, go = 0;
    for (const PayLineSeed& l : m.lines) {
        // A deduction line counts only toward go, whatever its freetax is.
        if (l.section == 1) { go += l.amount; continue; }
        switch (l.freetax) {
        case 0: case 4: su += l.amount; break;
        case 1: case 3: fr += l.amount; break;
        case 2: com += l.amount; break;
        // A freetax outside 0 to 4 adds to no total.
        default: break;
        }
    }
    // Any value of zero or more is kept as given, so 0 forces a zero total; only negatives are
    // worked out from the lines.
    const double sucost = m.sucost >= 0 ? m.sucost : su;
    const double freecost = m.freecost >= 0 ? m.freecost : fr;
    const double comcost = m.comcost >= 0 ? m.comcost : com;
    const double gocost = m.gocost >= 0 ? m.gocost : go;
    // Outside pay stays out of gross: basicost 2,000,000 with one type-0 allowance of 300,000
    // gives sucost 300,000 and tocost 2,300,000.
    const double tocost = m.tocost >= 0 ? m.tocost : m.basicost + m.sacost + m.bocost + sucost + freecost;
    // Continuing that example, a 90,000 deduction and no type-2 lines give recost 2,210,000;
    // type-2 amounts are added back.
    const double recost = m.recost >= 0 ? m.recost : tocost - gocost + comcost;
    const QString cost = m.cost.isEmpty() ? QStringLiteral("월급 :") + kw::text::FormatNumber(m.basicost, QStringLiteral("0,000"))
                                          : m.cost;
    try {
        const QString sql = QStringLiteral(
            "INSERT INTO paylist (scode, sdate, cost, payselect, workday, basicost, sacost, bocost, sucost, tocost,"
            " freecost, bagocost, sugocost, gocost, comcost, recost, bigo, spaydate, paycheck, sa_bigo) VALUES (")
            + QString::number(m.staff) + u',' + t(m.month) + u',' + t(cost) + u',' + t(m.payselect) + u','
            + n(m.workday) + u',' + n(m.basicost) + u',' + n(m.sacost) + u',' + n(m.bocost) + u',' + n(sucost) + u','
            + n(tocost) + u',' + n(freecost) + u',' + n(m.bagocost) + u',' + n(m.sugocost) + u',' + n(gocost) + u','
            + n(comcost) + u',' + n(recost) + u',' + t(m.bigo) + u',' + t(m.spaydate) + u',' + QString::number(m.paycheck)
            + u',' + t(m.saBigo) + u')';
        // Anything but exactly one affected row counts as failure.
        if (ExecuteSQL(sql) != 1) return -1;
        // This identity becomes every line's paycode, so no other insert may run between the
        // header insert and this call.
        const long code = GetIdentity();
        for (const PayLineSeed& l : m.lines) {
            const QString line = QStringLiteral(
                "INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost, isection, freetax, listper) VALUES (")
                + QString::number(code) + u',' + QString::number(m.staff) + u',' + t(m.month) + u','
                + QString::number(l.account) + u',' + n(l.amount) + u',' + QString::number(l.section) + u','
                + QString::number(l.freetax) + u',' + n(l.listper) + u')';
            // Returns -1 with the header and any earlier lines already written.
            if (ExecuteSQL(line) != 1) return -1;
        }
        return code;
    } catch (const std::exception&) {
        return -1;
    }
}

QStringList storedPayRecord(long payCode, bool withEmployee, bool withPayDate)
{
    QStringList out;
    RecordsetPtr rs;
    // A missing record yields the single entry "no record", which never equals a real record's
    // list.
    if (OpenBoundRecordset(rs, QStringLiteral("SELECT * FROM paylist WHERE code = ?"), {qlonglong(payCode)}) != 1)
        return {QStringLiteral("no record")};
    for (int c = 0; c < rs->fieldCount(); ++c) {
        const QString name = rs->fieldName(c);
        // code is always dropped; scode and spaydate are dropped only on request, so months of two
        // employees or with two pay dates can compare equal.
        if (name == QLatin1String("code") || (!withEmployee && name == QLatin1String("scode")) ||
            (!withPayDate && name == QLatin1String("spaydate")))
            continue;
        out << name + QLatin1Char('=') + rs->value(c).toString();
    }
    CloseRecordset(rs);
    QStringList lines;
    RecordsetPtr ls;
    if (OpenBoundRecordset(ls, QStringLiteral("SELECT sdate, gcode, gcost, isection, freetax, listper, scode FROM gejunglist "
                                              "WHERE paycode = ?"),
                           {qlonglong(payCode)}) > 0)
        for (; !ls->eof(); ls->moveNext()) {
            QStringList l;
            // scode is the last selected column, so reading six columns leaves the employee out.
            for (int c = 0; c < (withEmployee ? 7 : 6); ++c) l << ls->value(c).toString();
            lines << l.join(QLatin1Char('|'));
        }
    CloseRecordset(ls);
    // Sorting the joined lines makes the comparison independent of insert order.
    lines.sort();
    return out + lines;
}

} // namespace Seed
