/*
 * Writes test rows for pay statements into the main connection with literal SQL, throwing
 * std::runtime_error with the statement and the error text when a write fails or no main
 * connection is open. department and position pick their code as the table's largest code plus
 * one, while account, staff and payRecord return the id the connection last inserted. payRecord
 * reads each line's section and tax type from gejung, so the accounts must be written before any
 * record that uses them. gross, deductions and net read the stored sums back.
 */
#include "builders/StatementBuilders.h"
#include "core/db/modMDB_Func.h"
#include <stdexcept>

namespace StatementSeed {
namespace {

// q wraps the SQLQuote result in single quotes to form a string literal; n always writes fixed
// notation with four decimals, so 2500000 becomes "2500000.0000" rather than an exponent form.
QString q(const QString& s) { return QStringLiteral("'") + SQLQuote(s) + QStringLiteral("'"); }
QString n(double v) { return QString::number(v, 'f', 4); }

void run(const QString& sql)
{
    kw::db::DbError err;
    // With no main connection the check stops before execute, so the message carries an empty
    // error description.
    if (!g_cnMain || !g_cnMain->execute(sql, nullptr, &err))
        throw std::runtime_error(("seed failed: " + sql + " : " + err.description).toStdString());
}

long lastId() { return long(g_cnMain->lastInsertId()); }

double sum(const QString& sql) { return GetSQLValue(sql).toDouble(); }

} // namespace

void company(const Company& c)
{
    run(QStringLiteral("UPDATE local_user SET company = %1, name = %2, serial = %3, add1 = %4, add2 = %5, tel = %6, "
                       "fax = %7, words = %8 WHERE code = 1")
            .arg(q(c.name), q(c.representative), q(c.serial), q(c.add1), q(c.add2), q(c.tel), q(c.fax), q(c.words)));
}

long department(const QString& name)
{
    // COALESCE makes the first code 1 on an empty table; with codes 1 and 3 present the next is 4.
    const long code = GetSQLValue(QStringLiteral("SELECT COALESCE(MAX(code), 0) + 1 FROM bstation")).toLongLong();
    run(QStringLiteral("INSERT INTO bstation (code, bname) VALUES (%1, %2)").arg(code).arg(q(name)));
    return code;
}

long position(const QString& name)
{
    const long code = GetSQLValue(QStringLiteral("SELECT COALESCE(MAX(code), 0) + 1 FROM promotion")).toLongLong();
    run(QStringLiteral("INSERT INTO promotion (code, pname) VALUES (%1, %2)").arg(code).arg(q(name)));
    return code;
}

long account(const QString& name, const QString& rule, int section, bool hiddenOnStatement, bool regularPay, int freeTax)
{
    // Each chained arg fills the lowest placeholders still left, so the calls must follow the
    // column order: name and rule take %1 and %2, then section, freeTax, regularPay and
    // hiddenOnStatement take %3 to %6.
    run(QStringLiteral("INSERT INTO gejung (slist, bigo, isection, freetax, regularpay, specificationhidden) "
                       "VALUES (%1, %2, %3, %4, %5, %6)")
            .arg(q(name), q(rule))
            .arg(section)
            .arg(freeTax)
            .arg(regularPay ? 1 : 0)
            .arg(hiddenOnStatement ? 1 : 0));
    return lastId();
}

long staff(const Staff& s)
{
    QString payType = s.payType;
    // payNum 0 gives 연봉, 2 gives 시급, and any other value 월급.
    if (payType.isEmpty())
        payType = s.payNum == 0 ? QStringLiteral("연봉") : s.payNum == 2 ? QStringLiteral("시급") : QStringLiteral("월급");
    run(QStringLiteral("INSERT INTO staff (sacode, hname, f_station, f_promotion, paynum, payselect, basicyear, basicmon, "
                       "basictime, regularpay, goyong, poptax, email, hp, birth, staff_in, bank, banknum, bankself, payyear) "
                       "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, %17, %18, %19, %20)")
            .arg(q(s.staffNo), q(s.name))
            .arg(s.department)
            .arg(s.position)
            .arg(s.payNum)
            .arg(q(payType), n(s.basicYear), n(s.basicMon), n(s.basicTime))
            .arg(s.regularPay ? 1 : 0)
            .arg(s.goyong)
            .arg(s.poptax)
            .arg(q(s.email), q(s.hp), q(s.birth), q(s.entryDate), q(s.bank), q(s.bankNum),
                 q(s.bankSelf.isEmpty() ? s.name : s.bankSelf))
            .arg(n(s.payYear)));
    return lastId();
}

long payRecord(const PayRecord& p)
{
    double allowances = 0, outside = 0, deducted = 0, taxable = 0, nonTaxable = 0;
    QList<QPair<int, int>> kinds;
    for (const Line& l : p.lines) {
        const int section = GetSQLValue(QStringLiteral("SELECT isection FROM gejung WHERE code = %1").arg(l.account)).toInt();
        const int freeTax = GetSQLValue(QStringLiteral("SELECT freetax FROM gejung WHERE code = %1").arg(l.account)).toInt();
        // Each line's kind is kept at the line's index, so the gejunglist rows below get the same
        // values without reading gejung again.
        kinds.push_back({section, freeTax});
        (section == 1 ? deducted : freeTax == 2 ? outside : allowances) += l.amount;
        if (section == 0 && (freeTax == 0 || freeTax == 4)) taxable += l.amount;
        if (section == 0 && (freeTax == 1 || freeTax == 3)) nonTaxable += l.amount;
    }
    const double gross = p.basic + p.bonus + p.incentive + allowances;
    const double notDeducted = outside + p.companyCost;
    run(QStringLiteral("INSERT INTO paylist (scode, sdate, workday, basicost, sacost, bocost, tocost, gocost, comcost, "
                       "recost, bigo, spaydate, working_days, working_times, extension_times, night_times, holiday_times) "
                       "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, %17)")
            .arg(p.staff)
            .arg(q(p.month), n(p.workDay), n(p.basic), n(p.bonus), n(p.incentive), n(gross), n(deducted),
                 n(notDeducted))
            .arg(n(gross - deducted + notDeducted), q(p.memo), q(p.payDate), n(p.workingDays), n(p.workingTimes),
                 n(p.extensionTimes), n(p.nightTimes), n(p.holidayTimes)));
    const long code = lastId();
    // sucost and freecost go in by a second statement against the code just inserted.
    run(QStringLiteral("UPDATE paylist SET sucost = %1, freecost = %2 WHERE code = %3").arg(n(taxable), n(nonTaxable)).arg(code));
    for (int i = 0; i < p.lines.size(); ++i)
        run(QStringLiteral("INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost, isection, freetax) "
                           "VALUES (%1, %2, %3, %4, %5, %6, %7)")
                .arg(code)
                .arg(p.staff)
                .arg(q(p.month))
                .arg(p.lines[i].account)
                .arg(n(p.lines[i].amount))
                .arg(kinds[i].first)
                .arg(kinds[i].second));
    return code;
}

// These return what payRecord stored (tocost, gocost, recost), not sums worked out again from the
// lines.
double gross(long payCode) { return sum(QStringLiteral("SELECT tocost FROM paylist WHERE code = %1").arg(payCode)); }
double deductions(long payCode) { return sum(QStringLiteral("SELECT gocost FROM paylist WHERE code = %1").arg(payCode)); }
double net(long payCode) { return sum(QStringLiteral("SELECT recost FROM paylist WHERE code = %1").arg(payCode)); }

} // namespace StatementSeed
