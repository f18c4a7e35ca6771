/*
 * Seeds the cash book tables with plain SQL on the main database and reads the month-end balances
 * back as text. Every insert goes through insert, which throws when the statement reports no
 * affected row, so a failed seed stops the test instead of leaving it on missing data. Amounts are
 * written with the shortest digits that read back as the same double.
 */
#include "builders/CashBookBuilders.h"
#include "core/db/modMDB_Func.h"
#include <QLocale>
#include <QStringList>
#include <stdexcept>

namespace Seed {

namespace {
long insert(const QString& sql)
{
    // A result of 0 or below counts as failure; on success the connection's last insert id is the
    // new code.
    if (ExecuteSQL(sql, true) <= 0) throw std::runtime_error("seeding failed: " + sql.toStdString());
    return long(g_cnMain->lastInsertId());
}
// Every digit the amount has, in fixed notation: 555555555.5555 stays as it is.
QString num(double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); }
} // namespace

long account(const QString& name, int section)
{
    return insert(QStringLiteral("INSERT INTO accounts (name, `section`) VALUES ('%1', %2)").arg(SQLQuote(name)).arg(section));
}

long stlType(const QString& name, int section)
{
    return insert(QStringLiteral("INSERT INTO stltypes (name, `section`) VALUES ('%1', %2)").arg(SQLQuote(name)).arg(section));
}

long cashEntry(const QString& date, const QString& title, double income, double outlay, long ctype, const QString& detail)
{
    return insert(QStringLiteral("INSERT INTO cashbook (sDate, AcntName, ctype, detail, income, outlay)"
                                 " VALUES ('%1', '%2', %3, '%4', %5, %6)")
                      .arg(date, SQLQuote(title)).arg(ctype).arg(SQLQuote(detail), num(income), num(outlay)));
}

void transferRow(const QString& month, double amount)
{
    insert(QStringLiteral("INSERT INTO transfer (sMonth, amount) VALUES ('%1', %2)").arg(month, num(amount)));
}

QStringList transferRows()
{
    RecordsetPtr rs;
    QStringList out;
    // A query that can't be opened, such as one on a missing table, gives an empty list.
    if (OpenRecordset(rs, QStringLiteral("SELECT sMonth, amount FROM transfer ORDER BY sMonth")) < 0) return out;
    for (; !rs->eof(); rs->moveNext())
        out << rs->value(0).toString() + QLatin1Char('=') + QString::number(rs->value(1).toDouble(), 'f', 0);
    return out;
}

QString allDigits(double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); }

QString transferAmounts()
{
    RecordsetPtr rs;
    QStringList out;
    // "(no table)" rather than an empty text, so a test can tell a failed query from a table
    // without rows.
    if (OpenRecordset(rs, QStringLiteral("SELECT amount FROM transfer ORDER BY sMonth")) < 0) return QStringLiteral("(no table)");
    for (; !rs->eof(); rs->moveNext()) out << allDigits(rs->value(0).toDouble());
    return out.join(QLatin1Char(' '));
}

} // namespace Seed
