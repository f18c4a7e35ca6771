/*
 * Shared helpers of the pay lists: an amount-to-text formatter, a test for a matching pay record
 * in the previous month, and an income-tax recompute that reads the employee's tax fields and
 * passes them to the pay engine's table look-up. Each call stands alone, and the two database
 * routines work through the main connection.
 */
#include "reports/modPaylist.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "pay/modPayCalc.h"
#include "platform/db/DbError.h"
#include <QDate>
#include <cmath>

namespace kw::reports {

QString FormatListAmount(double value, int decimals)
{
    // A whole number gets no decimal part at all, and a decimals of 0 or less also leaves the
    // pattern at "#,##0".
    const int used = value == std::trunc(value) ? 0 : decimals;
    QString pattern = QStringLiteral("#,##0");
    if (used > 0) pattern += QLatin1Char('.') + QString(used, QLatin1Char('#'));
    QString text = kw::text::FormatNumber(value, pattern);
    // A fraction that rounds away at the given decimals can leave a bare point, as in "1,234.",
    // and that point is dropped.
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

bool HasPrevMonthPay(long staffCode, const QString& payMonth, double amount)
{
    const QDate first = QDate::fromString(payMonth + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    // A payMonth that does not parse as "yyyy-MM" answers false without querying.
    if (!first.isValid()) return false;
    const QDate prev = first.addMonths(-1);
    // A previous month of 12 means payMonth is January.
    if (prev.month() == 12) return true;
    static const QString kSql = QStringLiteral(R"(SELECT s.code, p.sdate, p.tocost
                                                  FROM staff AS s, paylist AS p
                                                  WHERE s.CODE = p.sCode AND s.code = ? AND p.sdate = ?
                                                    AND (p.basicost + p.freecost) = ?)");
    RecordsetPtr rs;
    // The amount is bound after Round15 and compared with the stored base plus non-taxable sum; n
    // is the number of rows found.
    const long n = OpenBoundRecordset(rs, kSql, {qint64(staffCode), prev.toString(QStringLiteral("yyyy-MM")), kw::text::Round15(amount)});
    CloseRecordset(rs);
    return n > 0;
}

double RecalcBonusIncomeTax(double amount, long staffCode)
{
    static const QString kStaffTaxSql = QStringLiteral("SELECT poptax, wife, children, family FROM staff WHERE code = ?");
    int poptax = 0, wife = 0, children = 0, family = 0;
    try {
        // A missing connection is thrown into the catch below, so it too surfaces as errFail.
        if (!g_cnMain) throw kw::db::DbException(kw::db::errObjectNotSet, QString());
        kw::db::Statement st = g_cnMain->prepare(kStaffTaxSql);
        st.bind(1, qint64(staffCode));
        const RecordsetPtr rs = st.query();
        if (!rs->eof()) {
            poptax = rs->value(0).toInt();
            wife = rs->value(1).toInt();
            children = rs->value(2).toInt();
            family = rs->value(3).toInt();
        }
    } catch (const kw::db::DbException&) {
        // Any database failure while reading the row is replaced by this single errFail, so the
        // original code and message are lost.
        throw kw::db::DbException(kw::db::errFail, QStringLiteral("직원 자료를 읽을 수 없습니다."));
    }
    // When no row is found, poptax stays 0, so an unknown employee also gets 0.
    if (poptax == 0) return 0;
    const int familyCount = kw::pay::IncomeTaxFamilyCount(wife, family, children);
    // A table without the row of the amount (cut short, emptied) is no tax of 0: the look-up's
    // failure, which names the table, the amount and the file, goes to the caller.
    return kw::pay::LookupTableIncomeTax(amount, familyCount);
}

} // namespace kw::reports
