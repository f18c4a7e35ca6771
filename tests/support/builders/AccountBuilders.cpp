/*
 * Seeds pay accounts (gejung) and pay lines (gejunglist) through SQL on the main database,
 * returning the code of each inserted row. allowance and deduction fill an AccountSpec with
 * section 0 or 1 and go through account, while statutoryRates and exampleRates update the system
 * rows (isystem = 1), matched by code or by name. Texts pass through SQLQuote, and rates are
 * printed with 15 significant digits.
 */
#include "builders/AccountBuilders.h"
#include "core/db/modMDB_Func.h"

namespace Seed {

long account(const AccountSpec& s)
{
    // 'g' with 15 digits writes 3.43 as "3.43", without the binary tail that more digits would
    // show.
    ExecuteSQL(QStringLiteral("INSERT INTO gejung (slist, bigo, isection, freetax, ipercent, isystem, regularpay, "
                              "specificationhidden) VALUES ('%1', '%2', %3, %4, %5, %6, %7, %8)")
                   .arg(SQLQuote(s.name), SQLQuote(s.remark), QString::number(s.section), QString::number(s.freetax),
                        QString::number(s.rate, 'g', 15), QString::number(s.isystem), QString::number(s.regularpay),
                        QString::number(s.specificationhidden)),
               false, true);
    return GetIdentity();
}

void statutoryRates(double pension, double health, double care, double employment)
{
    const auto set = [](const QString& where, double rate) {
        // Each call touches only system accounts, so an account seeded with the same name or code
        // by a test is left alone.
        ExecuteSQL(QStringLiteral("UPDATE gejung SET ipercent = %1 WHERE isystem = 1 AND %2")
                       .arg(QString::number(rate, 'g', 15), where),
                   false, true);
    };
    set(QStringLiteral("code = 2"), pension);
    set(QStringLiteral("code = 3"), health);
    set(QStringLiteral("slist = '요양보험'"), care);
    set(QStringLiteral("code = 4"), employment);
}

void exampleRates()
{
    statutoryRates(4.5, 3.43, 11.52, 0.8);
    // The remarks state the same percentages that statutoryRates set just above.
    for (const auto& [where, remark] : {std::pair{"code = 2", "기준소득월액*4.5%"}, std::pair{"code = 3", "과세임금*3.43%"},
                                        std::pair{"code = 4", "과세임금*0.8%"}, std::pair{"slist = '요양보험'", "건강보험*11.52%"}})
        ExecuteSQL(QStringLiteral("UPDATE gejung SET bigo = '%1' WHERE isystem = 1 AND %2")
                       .arg(QString::fromUtf8(remark), QString::fromUtf8(where)),
                   false, true);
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
    // INSERT … SELECT copies the account's section into the line; when no account has code gcode,
    // no line is inserted.
    ExecuteSQL(QStringLiteral("INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost, isection) "
                              "SELECT %1, 1, '%2', code, %3, isection FROM gejung WHERE code = %4")
                   .arg(QString::number(paycode), SQLQuote(month), QString::number(amount, 'g', 15),
                        QString::number(gcode)),
               false, true);
    return GetIdentity();
}

} // namespace Seed
