/*
 * Builds and runs the query that lists the income-tax table's bands, optionally narrowed by an
 * amount, and holds the text shown for pay beyond the table. TaxTableSql makes the SQL and its
 * bound values; ReadTaxTable prepares, binds and walks it in code order.
 */
#include "pay/AccountsTaxTable.h"
#include "core/text/VbConv.h"
#include <QStringList>

namespace kw::pay {
namespace {
// Decodes a UTF-8 literal so the Korean message lines reach QString intact.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kTaxTableSql = QStringLiteral(R"(
    SELECT code, upcost, downcost, tax1, tax2, taxn3, taxc3, taxn4, taxc4, taxn5, taxc5,
           taxn6, taxc6, taxn7, taxc7, taxn8, taxc8, taxn9, taxc9, taxn10, taxc10, taxn11, taxc11
    FROM incometax)");
} // namespace

kw::core::BoundQuery TaxTableSql(double amount, int filter)
{
    kw::core::BoundQuery q{kTaxTableSql, {}};
    // An amount of exactly 0 adds no WHERE and no bound value, so the whole table is listed; any
    // filter but TaxBandsBelow takes the upcost branch.
    if (amount != 0) {
        q.sql += filter == TaxBandsBelow ? QStringLiteral(" WHERE downcost < ?") : QStringLiteral(" WHERE upcost >= ?");
        // The amount is bound rounded to 15 significant digits.
        q.values << kw::text::Round15(amount);
    }
    q.sql += QStringLiteral(" ORDER BY code");
    return q;
}

QVector<TaxBandRow> ReadTaxTable(kw::db::Connection& taxConnection, double amount, int filter)
{
    const kw::core::BoundQuery q = TaxTableSql(amount, filter);
    kw::db::Statement st = taxConnection.prepare(q.sql);
    st.bind(q.values);
    kw::db::RecordsetPtr rs = st.query();
    QVector<TaxBandRow> rows;
    rows.reserve(int(rs->recordCount()));
    for (; !rs->eof(); rs->moveNext()) {
        TaxBandRow row{};
        // Column 0 (code) only orders the rows: result column i+1 fills slot i, so upcost lands in
        // row[0] and taxc11 in row[21].
        for (int i = 0; i < 22; ++i) row[size_t(i)] = rs->value(i + 1).toDouble();
        rows.append(row);
    }
    return rows;
}

QString TaxFormulaMessage()
{
    const char* lines[] = {
        "월 급여액이 1,000만원을 초과 ~ 1,400만원 이하 경우의 원천징수세액은 다음과 같습니다.",
        "",
        "-  다  음 -",
        "",
        "(1천만원인 경우의 해당 세액) + (1천만원을 초과하는 금액 중 98%를 곱한 금액의 35% 상당액)",
        "",
        "월 급여액이 1,400만원을 초과 ~ 2,800만원 이하 경우의 원천징수세액은 다음과 같습니다.",
        "",
        "-  다  음 -",
        "",
        "(1천만원인 경우의 해당 세액) + (1,372,000) + (14,000,000원을 초과하는 금액 중 98%를 곱한 금액의 38% 상당액)",
        "",
        "월 급여액이 2,800만원을 초과 ~ 4,500만원 이하 경우의 원천징수세액은 다음과 같습니다.",
        "",
        "-  다  음 -",
        "",
        "(1천만원인 경우의 해당 세액) + (6,585,600) + (28,000,000원을 초과하는 금액 중 98%를 곱한 금액의 40% 상당액)",
        "",
        "월 급여액이 4,500만원을 초과하는 경우의 원천징수세액은 다음과 같습니다.",
        "",
        "-  다  음 -",
        "",
        "(1천만원인 경우의 해당 세액) + (13,249,600) + (45,000,000원을 초과하는 금액 중 98%를 곱한 금액의 42% 상당액)",
    };
    QStringList out;
    for (const char* l : lines) out << U(l);
    // The empty entries become blank lines between paragraphs.
    return out.join(QStringLiteral("\r\n"));
}

} // namespace kw::pay
