#include "builders/AccountBuilders.h"
#include "core/db/modMDB_Func.h"

namespace Seed {

long account(const AccountSpec& s)
{
    ExecuteSQL(QStringLiteral("INSERT INTO gejung (slist, bigo, isection, freetax, ipercent, isystem, regularpay, "
                              "specificationhidden) VALUES ('%1', '%2', %3, %4, %5, %6, %7, %8)")
                   .arg(SQLQuote(s.name), SQLQuote(s.remark), QString::number(s.section), QString::number(s.freetax),
                        QString::number(s.rate, 'g', 15), QString::number(s.isystem), QString::number(s.regularpay),
                        QString::number(s.specificationhidden)),
               false, true);
    return GetIdentity();
}

long allowance(const QString& name, int freetax, const QString& remark)
{
    AccountSpec s;
    s.name = name;
    s.freetax = freetax;
    s.remark = remark;
    return account(s);
}

long deduction(const QString& name, const QString& remark)
{
    AccountSpec s;
    s.name = name;
    s.section = 1;
    s.remark = remark;
    return account(s);
}

long accountLine(long gcode, double amount, long paycode, const QString& month)
{
    ExecuteSQL(QStringLiteral("INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost, isection) "
                              "SELECT %1, 1, '%2', code, %3, isection FROM gejung WHERE code = %4")
                   .arg(QString::number(paycode), SQLQuote(month), QString::number(amount, 'g', 15),
                        QString::number(gcode)),
               false, true);
    return GetIdentity();
}

} // namespace Seed
