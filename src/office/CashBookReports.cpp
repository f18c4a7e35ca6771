#include "office/CashBookReports.h"
#include "office/OfficeDb.h"

namespace kw::office {

QVector<AccountListRow> ListByAccount(kw::db::Connection& cn, const AccountListFilter& f)
{
    // The text is built from fixed pieces only; every value is bound, a typed word up to a NUL.
    QString sql = QStringLiteral(R"(SELECT c.AcntName, c.sDate, c.detail, c.income, c.outlay, s.name
                                    FROM cashbook AS c INNER JOIN stltypes AS s ON c.ctype = s.code
                                    WHERE c.sDate BETWEEN ? AND ?)");
    QVariantList values{f.from, f.to};
    if (!f.account.isEmpty()) {
        sql += QStringLiteral(" AND c.AcntName LIKE ?");
        values << LikeAnywhere(f.account);
    }
    if (!f.detailWord.isEmpty()) {
        sql += QStringLiteral(" AND c.detail LIKE ?");
        values << LikeAnywhere(f.detailWord);
    }
    if (f.side == 0) sql += QStringLiteral(" AND c.income <> 0");
    else if (f.side == 1) sql += QStringLiteral(" AND c.outlay <> 0");
    if (f.ctype > 0) {
        sql += QStringLiteral(" AND c.ctype = ?");
        values << qlonglong(f.ctype);
    } else if (f.section > 0) {
        sql += QStringLiteral(" AND s.`section` = ?");
        values << qlonglong(f.section);
    }
    sql += QStringLiteral(" ORDER BY c.AcntName, c.sDate, c.code");
    const auto rs = Query(cn, sql, values);
    QVector<AccountListRow> out;
    out.reserve(int(rs->recordCount()));
    for (; !rs->eof(); rs->moveNext())
        out.append({rs->value(0).toString(), rs->value(1).toString(), rs->value(5).toString(), rs->value(2).toString(),
                    rs->value(3).toDouble(), rs->value(4).toDouble()});
    return out;
}

QStringList AccountTitlesInUse(kw::db::Connection& cn)
{
    const auto rs = Query(cn, QStringLiteral("SELECT AcntName FROM cashbook GROUP BY AcntName ORDER BY AcntName"));
    QStringList out;
    for (; !rs->eof(); rs->moveNext()) out << rs->value(0).toString();
    return out;
}

QVector<MonthSum> MonthlySums(kw::db::Connection& cn, const QString& year)
{
    QVector<MonthSum> out;
    for (int m = 1; m <= 12; ++m) out.append({year + QLatin1Char('-') + QString::number(m).rightJustified(2, QLatin1Char('0'))});
    const auto rs = Query(cn, QStringLiteral(R"(SELECT LEFT(a.sDate, 7) AS sdate, SUM(a.income) AS income,
                                                      SUM(a.outlay) AS outlay, SUM(a.income) - SUM(a.outlay) AS balance
                                               FROM cashbook AS a
                                               WHERE LEFT(a.sDate, 4) = ?
                                               GROUP BY LEFT(a.sDate, 7)
                                               ORDER BY LEFT(a.sDate, 7))"),
                          {year});
    for (; !rs->eof(); rs->moveNext()) {
        const QString month = rs->value(0).toString();
        for (MonthSum& s : out) {
            if (s.month != month) continue;
            s.income = rs->value(1).toDouble();
            s.outlay = rs->value(2).toDouble();
            s.balance = rs->value(3).toDouble();
            break;
        }
    }
    return out;
}

QStringList CashBookYears(kw::db::Connection& cn)
{
    const auto rs = Query(cn, QStringLiteral(R"(SELECT LEFT(a.sDate, 4) AS smonth
                                               FROM cashbook AS a
                                               GROUP BY LEFT(a.sDate, 4)
                                               ORDER BY LEFT(a.sDate, 4))"));
    QStringList out;
    for (; !rs->eof(); rs->moveNext()) out << rs->value(0).toString();
    return out;
}

} // namespace kw::office
