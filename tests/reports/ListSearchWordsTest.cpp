// The search words of the pay list, the pay totals and the detail view reach their statements as
// values: an apostrophe is an ordinary character, and a pasted word that carries a NUL is looked
// for up to the NUL, still anywhere in the field.
#include "TestEnv.h"
#include "builders/PayListBuilders.h"
#include "reports/PayDetail.h"
#include "reports/PayTotals.h"
#include "reports/PaylistQuery.h"
#include <gtest/gtest.h>

using namespace kw::reports;

namespace {

QStringList paylistNames(int field, const QString& word)
{
    PaylistFilter f;
    f.searchField = field;
    f.searchText = word;
    f.dateFrom = "2024-03-01";
    f.dateTo = "2024-03-31";
    f.keyOrder = {PaylistKey::Name, PaylistKey::Date, PaylistKey::Dept, PaylistKey::Position};
    QVector<PaylistRecord> rows;
    EXPECT_TRUE(LoadPaylist(BuildPaylistSql(f), rows));
    QStringList out;
    for (const auto& r : rows) out << r.hname;
    return out;
}

QStringList totalsNames(const QString& word)
{
    PayTotalsFilter f;
    f.dateFrom = "2024-03-01";
    f.dateTo = "2024-03-31";
    f.breakdown = 3;
    f.searchField = 3;
    f.searchText = word;
    QVector<PayTotalsRow> rows;
    EXPECT_TRUE(LoadPayTotals(f, rows));
    QStringList out;
    for (const auto& r : rows) out << r.name;
    out.sort();
    return out;
}

QStringList detailNames(const QString& word)
{
    PayDetailFilter f;
    f.dateFrom = "2024-03-01";
    f.dateTo = "2024-03-31";
    f.name = word;
    QVector<PaylistRecord> rows;
    EXPECT_TRUE(LoadPayDetailRecords(BuildPayDetailSql(f), rows));
    QStringList out;
    for (const auto& r : rows) out << r.hname;
    out.sort();
    return out;
}

} // namespace

TEST(ListSearchWords, ApostropheAndNulInTheWord)
{
    TestEnv env(true);
    for (const char* name : {"김철수", "O'Neil", "철수김"}) PaySeed::simplePay(PaySeed::staff(QString::fromUtf8(name)), "2024-03", 1000000);

    const QString withNul = QStringLiteral("철") + QChar(0) + QStringLiteral("x");
    struct Case {
        QString word;
        QStringList expected;   // sorted
    };
    const QList<Case> cases = {
        {"'N", {"O'Neil"}},
        {withNul, {"김철수", "철수김"}},   // the part before the NUL, anywhere in the name
        {"x'", {}},
    };
    for (const Case& c : cases) {
        const std::string what = c.word.toStdString();
        EXPECT_EQ(paylistNames(SearchName, c.word), c.expected) << "pay list, name: " << what;
        EXPECT_EQ(paylistNames(SearchAll, c.word), c.expected) << "pay list, all fields: " << what;
        EXPECT_EQ(totalsNames(c.word), c.expected) << "totals: " << what;
        EXPECT_EQ(detailNames(c.word), c.expected) << "detail: " << what;
    }
    EXPECT_EQ(env.boxes().count(), 0);
}
