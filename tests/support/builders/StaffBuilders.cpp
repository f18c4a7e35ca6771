/*
 * Seeds code tables, employees and family members with literal SQL and returns the new code, or -1
 * when a write does not touch exactly one row. Code tables take their next code from TBLNewSEQ
 * before the insert; staff and family rows take theirs from GetIdentity afterwards. employee turns
 * an Employee into one staff insert built from parallel column and value lists, and fills in an
 * sacode and the pay word when they are not given. The monthly, annual and hourly helpers set the
 * pay-basis fields before calling it.
 */
#include "builders/StaffBuilders.h"
#include "core/db/modMDB_Func.h"
#include <QRegularExpression>
#include <QStringList>

namespace {

QString q(const QString& text) { return QLatin1Char('\'') + SQLQuote(text) + QLatin1Char('\''); }
// Ten decimals, then trailing zeros and a bare point are cut: 4.5 gives "4.5", 7.0 gives "7", and
// 100 stays "100".
QString n(double v) { return QString::number(v, 'f', 10).remove(QRegularExpression(QStringLiteral("\\.?0+$"))); }

long insertCode(const QString& table, const QString& nameColumn, const QString& name, const QString& memo)
{
    // A negative code aborts before any insert.
    const long code = TBLNewSEQ(table, QStringLiteral("code"));
    if (code < 0) return -1;
    const QString sql = QStringLiteral("INSERT INTO %1 (code, %2, bigo) VALUES (%3, %4, %5)")
                            .arg(table, nameColumn, QString::number(code), q(name), q(memo));
    // Only exactly one affected row returns the code.
    return ExecuteSQL(sql, true) == 1 ? code : -1;
}

// paynum 0, 1 and 2 map to the pay words; any other value stores an empty payselect.
QString payWord(int paynum)
{
    switch (paynum) {
    case 0: return QStringLiteral("연봉");
    case 1: return QStringLiteral("월급");
    case 2: return QStringLiteral("시급");
    }
    return QString();
}

} // namespace

namespace Seed {

long department(const QString& name, const QString& memo)
{
    return insertCode(QStringLiteral("bstation"), QStringLiteral("bname"), name, memo);
}

long position(const QString& name, const QString& memo)
{
    return insertCode(QStringLiteral("promotion"), QStringLiteral("pname"), name, memo);
}

long staffClass(const QString& name, const QString& memo)
{
    return insertCode(QStringLiteral("gubun"), QStringLiteral("gname"), name, memo);
}

long employee(const Employee& e)
{
    QString sacode = e.sacode;
    if (sacode.isEmpty()) {
        // The counter is static, so default sacodes run S00001, S00002 and on across the whole
        // process, not per test or per database.
        static int counter = 0;
        sacode = QStringLiteral("S%1").arg(++counter, 5, 10, QLatin1Char('0'));
    }
    const QStringList cols = {
        QStringLiteral("sacode"), QStringLiteral("hname"), QStringLiteral("f_station"), QStringLiteral("f_promotion"),
        QStringLiteral("f_gubun"), QStringLiteral("paynum"), QStringLiteral("payselect"), QStringLiteral("payyear"),
        QStringLiteral("yeardiv"), QStringLiteral("basicyear"), QStringLiteral("basicmon"), QStringLiteral("basictime"),
        QStringLiteral("paytime"), QStringLiteral("gugmin"), QStringLiteral("gugnum"), QStringLiteral("goyong"),
        QStringLiteral("poptax"), QStringLiteral("wife"), QStringLiteral("children"), QStringLiteral("family"),
        QStringLiteral("staff_in"), QStringLiteral("staff_out"), QStringLiteral("birth"), QStringLiteral("staff_id"),
        QStringLiteral("style"), QStringLiteral("hp"), QStringLiteral("email"), QStringLiteral("bank"),
        QStringLiteral("banknum"), QStringLiteral("bankself"), QStringLiteral("suendday"), QStringLiteral("bigo"),
        QStringLiteral("hidden"), QStringLiteral("QuitJob"), QStringLiteral("regularpay"), QStringLiteral("notax1"),
        QStringLiteral("notax2"), QStringLiteral("notax3"), QStringLiteral("notax4"), QStringLiteral("thismonthyn"),
        QStringLiteral("thismonthtotal")};
    // Must follow the order of cols: numbers pass through n and texts through q. payselect comes
    // from paynum, not from a field of the Employee.
    const QStringList vals = {
        q(sacode), q(e.name), n(e.station), n(e.promotion), n(e.gubun), n(e.paynum), q(payWord(e.paynum)),
        n(e.payyear), n(e.yeardiv), n(e.basicyear), n(e.basicmon), n(e.basictime), n(e.paytime), n(e.gugmin),
        n(e.gugnum), n(e.goyong), n(e.poptax), n(e.wife), n(e.children), n(e.family), q(e.staffIn), q(e.staffOut),
        q(e.birth), q(e.staffId), q(e.style), q(e.hp), q(e.email), q(e.bank), q(e.banknum), q(e.bankself),
        q(e.suendday), q(e.bigo), n(e.hidden), n(e.quitjob), n(e.regularpay), n(e.notax[0]), n(e.notax[1]),
        n(e.notax[2]), n(e.notax[3]), n(e.thismonthyn), n(e.thismonthtotal)};
    const QString sql = QStringLiteral("INSERT INTO staff (%1) VALUES (%2)")
                            .arg(cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
    if (ExecuteSQL(sql, true) != 1) return -1;
    // The identity of the staff insert is the employee's code.
    return GetIdentity();
}

long monthlyEmployee(const QString& name, double monthlyPay, long station, long promotion)
{
    Employee e;
    e.name = name;
    e.station = station;
    e.promotion = promotion;
    e.paynum = 1;
    // gugnum equals the monthly pay; goyong 7 combines the marks 1, 2 and 4.
    e.basicmon = monthlyPay;
    e.gugnum = monthlyPay;
    e.goyong = 7;
    e.poptax = 1;
    return employee(e);
}

long annualEmployee(const QString& name, double annualPay, long station, long promotion)
{
    Employee e;
    e.name = name;
    e.station = station;
    e.promotion = promotion;
    e.paynum = 0;
    e.payyear = annualPay;
    e.yeardiv = 12;
    // basicyear is the monthly share, so 36,000,000 a year gives 3,000,000, which also becomes
    // gugnum.
    e.basicyear = annualPay / 12;
    e.gugnum = e.basicyear;
    e.goyong = 7;
    e.poptax = 1;
    return employee(e);
}

long hourlyEmployee(const QString& name, double hourlyWage, double hoursPerMonth, long station)
{
    Employee e;
    e.name = name;
    e.station = station;
    e.paynum = 2;
    e.basictime = hourlyWage;
    e.paytime = hoursPerMonth;
    // 10,000 an hour for 209 hours gives gugnum 2,090,000; goyong, poptax and promotion keep the
    // Employee defaults.
    e.gugnum = hourlyWage * hoursPerMonth;
    return employee(e);
}

long familyMember(long staffCode, const QString& name, const QString& relation)
{
    // Returns the identity of the family row, or -1 unless exactly one row was written.
    const QString sql = QStringLiteral("INSERT INTO family (scode, name, relation) VALUES (%1, %2, %3)")
                            .arg(QString::number(staffCode), q(name), q(relation));
    if (ExecuteSQL(sql, true) != 1) return -1;
    return GetIdentity();
}

} // namespace Seed
