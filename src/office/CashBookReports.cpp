/*
 * Reads the cash book for its reports: the filtered entries by title, the titles and years in use,
 * and a year's sums by month. The listing appends fixed statement pieces and binds each value in
 * the same branch that adds its placeholder, so the text and the values stay in step. The monthly
 * sums add each entry in AmountSum at the amount decimals rather than in the statement.
 */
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
    // Any side other than 0 or 1 adds no condition, so both incomes and outlays are listed. These
    // conditions bind no value.
    if (f.side == 0) sql += QStringLiteral(" AND c.income <> 0");
    else if (f.side == 1) sql += QStringLiteral(" AND c.outlay <> 0");
    // A type, when given, wins over the section. The section filter reads the joined settlement
    // type.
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
    // The columns come back as title, date, detail, income, outlay and type name. The type name
    // (index 5) is placed third to match AccountListRow's field order.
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

QVector<MonthSum> MonthlySums(kw::db::Connection& cn, const QString& year, int amountDecimals, MonthSum* wholeYear)
{
    QVector<MonthSum> out;
    // Twelve labels "YYYY-MM", the month zero-padded: month 3 gives the year followed by "-03".
    for (int m = 1; m <= 12; ++m) out.append({year + QLatin1Char('-') + QString::number(m).rightJustified(2, QLatin1Char('0'))});
    QVector<AmountSum> income(12, AmountSum(amountDecimals)), outlay(12, AmountSum(amountDecimals));
    // The entries one by one, each amount read as the cash book reads it (a stored infinity or its
    // spelling as no number, not as the 0 or 1 a sum inside the statement makes of a text). An entry
    // counts in the month its date's first seven characters name.
    const auto rs = Query(cn, QStringLiteral(R"(SELECT a.sDate, a.income, a.outlay
                                               FROM cashbook AS a
                                               WHERE LEFT(a.sDate, 4) = ?)"),
                          {year});
    const QString prefix = year + QLatin1Char('-');
    for (; !rs->eof(); rs->moveNext()) {
        const QString date = rs->value(0).toString();
        // The statement matches only the year. The length check guards the two month characters
        // read below, and the prefix check requires the hyphen after the year.
        if (date.size() < 7 || !date.startsWith(prefix)) continue;
        const QStringView month = QStringView(date).left(7);
        // The characters at positions 5 and 6 give the month, e.g. "0" and "3" give 3. Non-digits
        // can still land in range (":" counts as 10, so "0:" gives 10), which is why the label
        // must also equal out[m - 1].month.
        const int m = (month[5].unicode() - u'0') * 10 + (month[6].unicode() - u'0');
        if (m < 1 || m > 12 || out[m - 1].month != month) continue;
        income[m - 1].add(rs->value(1).toDouble());
        outlay[m - 1].add(rs->value(2).toDouble());
    }
    AmountSum yearIncome(amountDecimals), yearOutlay(amountDecimals);
    for (int m = 0; m < 12; ++m) {
        out[m].income = income[m].value();
        out[m].outlay = outlay[m].value();
        // A copy takes the difference, so income[m] stays unchanged for the year total added next.
        // The year's balance is made the same way.
        out[m].balance = (AmountSum(income[m]) -= outlay[m]).value();
        yearIncome += income[m];
        yearOutlay += outlay[m];
    }
    if (wholeYear) *wholeYear = {year, yearIncome.value(), yearOutlay.value(), (AmountSum(yearIncome) -= yearOutlay).value()};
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
