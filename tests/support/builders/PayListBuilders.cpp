/*
 * Seeds departments, positions, staff classes, employees, pay accounts and pay records with
 * literal SQL, and reports no failed write. Code tables get MAX(code) + 1 chosen here, while
 * staff, gejung and paylist take their codes from GetIdentity after the insert. pay writes the
 * paylist row first and then one gejunglist row per line under that identity. simplePay works out
 * the totals itself before calling pay, and notice rewrites the statement text in local_user row
 * 1.
 */
#include "builders/PayListBuilders.h"
#include "core/db/modMDB_Func.h"
#include <stdexcept>

namespace PaySeed {

namespace {

// Wraps SQLQuote's result in single quotes for use inside the SQL text.
QString q(const QString& text) { return QLatin1Char('\'') + SQLQuote(text) + QLatin1Char('\''); }
// Every number prints with six decimals, so 1 becomes "1.000000".
QString n(double v) { return QString::number(v, 'f', 6); }

void exec(const QString& sql)
{
    // The return value is dropped, so a failed write goes unnoticed here and the caller still gets
    // the code it computed.
    ExecuteSQL(sql, true, true);
}

long nextCode(const QString& table)
{
    // Existing codes 1 and 3 give 4; gaps are never reused.
    return GetSQLValue(QStringLiteral("SELECT MAX(code) FROM %1").arg(table)).toLongLong() + 1;
}

long codeTable(const QString& table, const QString& column, const QString& name)
{
    const long code = nextCode(table);
    // The code is written explicitly, so it is known without asking the database afterwards.
    exec(QStringLiteral("INSERT INTO %1 (code, %2) VALUES (%3, %4)").arg(table, column).arg(code).arg(q(name)));
    return code;
}

} // namespace

long department(const QString& name) { return codeTable(QStringLiteral("bstation"), QStringLiteral("bname"), name); }
long position(const QString& name) { return codeTable(QStringLiteral("promotion"), QStringLiteral("pname"), name); }
long staffClass(const QString& name) { return codeTable(QStringLiteral("gubun"), QStringLiteral("gname"), name); }

long staff(const Staff& s)
{
    // Columns and values are parallel lists; a new column needs its value at the same position.
    exec(QStringLiteral("INSERT INTO staff (hname, f_station, f_promotion, f_gubun, sacode, payselect, paynum, payyear,"
                        " basicyear, basicmon, basictime, yeardiv, hidden, quitjob, staff_in, staff_out, birth, email,"
                        " bank, banknum, bankself, poptax, wife, children, family, regularpay, in_retire_pay, goyong) VALUES (") +
         QStringList{q(s.name), QString::number(s.station), QString::number(s.promotion), QString::number(s.gubun),
                     q(s.sacode), q(s.payselect), QString::number(s.paynum), n(s.payyear), n(s.basicyear),
                     n(s.basicmon), n(s.basictime), QString::number(s.yeardiv), QString::number(s.hidden),
                     QString::number(s.quitjob), q(s.staffIn), q(s.staffOut), q(s.birth), q(s.email), q(s.bank),
                     q(s.banknum), q(s.bankself), QString::number(s.poptax), QString::number(s.wife),
                     QString::number(s.children), QString::number(s.family), QString::number(s.regularpay),
                     QString::number(s.inRetirePay), QString::number(s.goyong)}
             .join(QStringLiteral(", ")) +
         QStringLiteral(")"));
    // The identity of this insert is the new employee's code.
    return GetIdentity();
}

long staff(const QString& name, long station, long promotion)
{
    Staff s;
    s.name = name;
    s.station = station;
    s.promotion = promotion;
    // All other fields keep the Staff defaults, including the monthly pay word and yeardiv 12.
    return staff(s);
}

long account(const QString& name, int isection, int freetax, const QString& rule, int regularpay)
{
    // isection, freetax and regularpay fill %3 to %5 in order; gejung assigns the code itself.
    exec(QStringLiteral("INSERT INTO gejung (slist, bigo, isection, freetax, regularpay) VALUES (%1, %2, %3, %4, %5)")
             .arg(q(name), q(rule))
             .arg(isection)
             .arg(freetax)
             .arg(regularpay));
    return GetIdentity();
}

long pay(const Pay& p)
{
    // As in staff, the column list and the value list must stay aligned position by position.
    exec(QStringLiteral("INSERT INTO paylist (scode, sdate, basicost, sacost, bocost, sucost, tocost, freecost, bagocost,"
                        " sugocost, gocost, comcost, recost, bigo, sa_bigo, spaydate, emaildate, working_days,"
                        " working_times, extension_times, night_times, holiday_times) VALUES (") +
         QStringList{QString::number(p.staffCode), q(p.sdate), n(p.basicost), n(p.sacost), n(p.bocost), n(p.sucost),
                     n(p.tocost), n(p.freecost), n(p.bagocost), n(p.sugocost), n(p.gocost), n(p.comcost), n(p.recost),
                     q(p.bigo), q(p.saBigo), q(p.spaydate), q(p.emaildate), n(p.workingDays), n(p.workingTimes),
                     n(p.extensionTimes), n(p.nightTimes), n(p.holidayTimes)}
             .join(QStringLiteral(", ")) +
         QStringLiteral(")"));
    // Read right after the paylist insert, before the line inserts run.
    const long code = GetIdentity();
    // Every line takes the record's staff code and month.
    for (const Line& l : p.lines)
        exec(QStringLiteral("INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost, isection, freetax, listper)"
                            " VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                 .arg(code)
                 .arg(p.staffCode)
                 .arg(q(p.sdate))
                 .arg(l.gcode)
                 .arg(n(l.gcost))
                 .arg(l.isection)
                 .arg(l.freetax)
                 .arg(n(l.listper)));
    return code;
}

long simplePay(long staffCode, const QString& sdate, double base, double allowance, double freePay, double deductions)
{
    Pay p;
    p.staffCode = staffCode;
    p.sdate = sdate;
    p.basicost = base;
    p.sucost = allowance;
    p.freecost = freePay;
    // Base 2,000,000, allowance 100,000, free 200,000 and deductions 150,000 give tocost 2,300,000
    // and recost 2,150,000.
    p.tocost = base + allowance + freePay;
    p.bagocost = deductions;
    p.gocost = deductions;
    p.recost = p.tocost - deductions;
    // All deductions go on one section-1 line of account 5; with zero deductions no line is
    // written.
    if (deductions != 0) p.lines.push_back({5, deductions, 1, 0, 0});
    return pay(p);
}

// Changes only the local_user row with code 1; no row is added if it is missing.
void notice(const QString& text) { exec(QStringLiteral("UPDATE local_user SET words = %1 WHERE code = 1").arg(q(text))); }

} // namespace PaySeed
