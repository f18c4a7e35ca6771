#include "reports/modPaylist.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "platform/db/DbError.h"
#include <QDate>
#include <cmath>

namespace kw::reports {

QString SqlNumber(double value)
{
    const double v = kw::text::Round15(value);
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    QString text = QString::number(v, 'f', 10);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

QString FormatListAmount(double value, int decimals)
{
    const int used = value == std::trunc(value) ? 0 : decimals;
    QString pattern = QStringLiteral("#,##0");
    if (used > 0) pattern += QLatin1Char('.') + QString(used, QLatin1Char('#'));
    QString text = kw::text::FormatNumber(value, pattern);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

bool HasPrevMonthPay(long staffCode, const QString& payMonth, double amount)
{
    const QDate first = QDate::fromString(payMonth + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!first.isValid()) return false;
    const QDate prev = first.addMonths(-1);
    if (prev.month() == 12) return true;
    const QString sql = QStringLiteral(R"(SELECT s.code, p.sdate, p.tocost
                                          FROM staff AS s, paylist AS p
                                          WHERE s.CODE = p.sCode AND s.code = %1 AND p.sdate = '%2'
                                            AND (p.basicost + p.freecost) = %3)")
                            .arg(QString::number(staffCode), prev.toString(QStringLiteral("yyyy-MM")), SqlNumber(amount));
    RecordsetPtr rs;
    const long n = OpenRecordset(rs, sql);
    CloseRecordset(rs);
    return n > 0;
}

IncomeTaxBracket IncomeTaxBracketOf(double amount)
{
    IncomeTaxBracket b;
    b.byUpperBand = amount >= 10000000.0;
    if (amount <= 10000000.0) {
        b.key = RoundDown(amount / 1000.0, -1);
        return b;
    }
    b.key = 10000;
    // Each product is formed as the difference, times 0.98, times the rate, then cut to 10 won.
    if (amount <= 14000000.0)
        b.extra = RoundDown((amount - 10000000.0) * 0.98 * 0.35, -1);
    else if (amount <= 28000000.0)
        b.extra = RoundDown((amount - 14000000.0) * 0.98 * 0.38, -1) + 1372000.0;
    else if (amount <= 45000000.0)
        b.extra = RoundDown((amount - 28000000.0) * 0.98 * 0.40, -1) + 6585600.0;
    else
        b.extra = RoundDown((amount - 45000000.0) * 0.98 * 0.42, -1) + 13249600.0;
    return b;
}

QString IncomeTaxColumn(int wife, int family, int children)
{
    int n = 1 + wife + family + 2 * children;
    if (n > 11) n = 11;
    if (n < 1) n = 1;   // counts are never negative; a column "tax0" would not exist
    return n <= 2 ? QStringLiteral("tax%1").arg(n) : QStringLiteral("taxn%1").arg(n);
}

QString IncomeTaxTableSql(double amount, const QString& column)
{
    const IncomeTaxBracket b = IncomeTaxBracketOf(amount);
    return QStringLiteral(" SELECT TOP 1 %1 FROM incometax %2%3 ORDER BY code")
        .arg(column, b.byUpperBand ? QStringLiteral(" WHERE upcost = ") : QStringLiteral(" WHERE downcost > "),
             SqlNumber(b.key));
}

double RecalcBonusIncomeTax(double amount, long staffCode)
{
    RecordsetPtr rs;
    const QString sql =
        QStringLiteral("SELECT s.poptax, s.wife,s.children,  s.family FROM staff as s WHERE s.code =  %1").arg(staffCode);
    const long n = OpenRecordset(rs, sql);
    if (n < 0) throw kw::db::DbException(kw::db::errFail, QStringLiteral("직원 자료를 읽을 수 없습니다."));
    int poptax = 0, wife = 0, children = 0, family = 0;
    if (n > 0) {
        poptax = rs->value(QStringLiteral("poptax")).toInt();
        wife = rs->value(QStringLiteral("wife")).toInt();
        children = rs->value(QStringLiteral("children")).toInt();
        family = rs->value(QStringLiteral("family")).toInt();
    }
    CloseRecordset(rs);
    if (poptax == 0) return 0;
    const IncomeTaxBracket b = IncomeTaxBracketOf(amount);
    double table = 0;
    try {
        table = kw::text::Val(GetTaxSQLValue(IncomeTaxTableSql(amount, IncomeTaxColumn(wife, family, children))).toString());
    } catch (const kw::db::DbException&) {
        table = 0;   // no tax table: the table part counts as 0
    }
    return table + b.extra;
}

} // namespace kw::reports
