// The pay record list's query, its amount modes and summaries, the shared routines and the
// deletion of records with their lines, over a small fixture of pay records.
#include "TestEnv.h"
#include "builders/PayListBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "platform/db/DbError.h"
#include "reports/PaylistQuery.h"
#include "reports/modPaylist.h"
#include "pay/modPayCalc.h"
#include "core/text/modRound.h"
#include <QFile>
#include <QSet>
#include <sqlite3.h>
#include <gtest/gtest.h>

using namespace kw::reports;

namespace {

// Two departments, two positions; one record of March for 김철수, 이영희 and 박민수 and one of
// February for 김철수; a hidden employee and one who left.
struct PayFixture {
    // Codes returned by the seeding helpers for the two departments, the two positions and the
    // five employees. Tests look up rows and filter values by these codes, not by name.
    long sales = 0, office = 0, staffPos = 0, chief = 0, kim = 0, lee = 0, park = 0, hidden = 0, left = 0;
    // Codes of the four pay records the tests check. The records of the hidden employee and the
    // one who left are seeded but not kept.
    long kimMar = 0, kimFeb = 0, leeMar = 0, parkMar = 0;
    // Seeds into the database that TestEnv opened, so a PayFixture must be built after its
    // TestEnv. Each new fixture adds new rows and new codes.
    PayFixture()
    {
        sales = PaySeed::department("영업부");
        office = PaySeed::department("관리부");
        staffPos = PaySeed::position("사원");
        chief = PaySeed::position("과장");
        PaySeed::Staff s;
        s.name = "김철수";
        s.station = sales;
        s.promotion = staffPos;
        s.sacode = "A001";
        s.bank = "국민";
        s.banknum = "123-45-678";
        s.bankself = "김철수";
        s.staffIn = "2020-03-02";
        kim = PaySeed::staff(s);
        // Resets the shared Staff so nothing carries over to the next employee. Without it, 이영희
        // would also get 김철수's bank, account and entry date, and the account-text and entry-date
        // cases would change.
        s = {};
        s.name = "이영희";
        s.station = office;
        s.promotion = chief;
        s.sacode = "B002";
        s.payselect = "연봉";
        s.paynum = 0;
        lee = PaySeed::staff(s);
        s = {};
        s.name = "박민수";
        s.station = sales;
        s.promotion = chief;
        // A leaving date but no quitjob flag. The "leaving dates" case finds 박민수 by this date, yet
        // "left staff excluded" keeps him. Only the quitjob flag of 퇴사자 removes a row there.
        s.staffOut = "2024-03-31";
        park = PaySeed::staff(s);
        s = {};
        s.name = "숨은사람";
        s.hidden = 1;
        hidden = PaySeed::staff(s);
        s = {};
        s.name = "퇴사자";
        s.quitjob = 1;
        left = PaySeed::staff(s);
        // Net pay is base plus the two allowance amounts minus the deduction: 2,000,000 + 100,000
        // + 200,000 − 150,000 = 2,150,000. The other records: Feb 2,060,000; 이영희 2,800,000; 박민수
        // 1,460,000.
        kimMar = PaySeed::simplePay(kim, "2024-03", 2000000, 100000, 200000, 150000);
        kimFeb = PaySeed::simplePay(kim, "2024-02", 2000000, 0, 200000, 140000);
        leeMar = PaySeed::simplePay(lee, "2024-03", 3000000, 0, 100000, 300000);
        parkMar = PaySeed::simplePay(park, "2024-03", 1500000, 50000, 0, 90000);
        // Only the base pay is given; these two records exist so the hidden and quitting flags
        // have rows to act on.
        PaySeed::simplePay(hidden, "2024-03", 1000000);
        PaySeed::simplePay(left, "2024-03", 1100000);
    }
};

// Covers January to March 2024, so every fixture record falls in range before a case narrows it.
// The other filter fields stay at their defaults, under which the hidden employee's row is left
// out.
PaylistFilter marchToMarch()
{
    PaylistFilter f;
    f.dateFrom = "2024-01-01";
    f.dateTo = "2024-03-31";
    return f;
}

// Uses EXPECT_TRUE, not ASSERT_TRUE, because gtest's ASSERT macros only work in functions
// returning void. A failed load still returns the rows read so far.
QStringList names(const PaylistFilter& f)
{
    QVector<PaylistRecord> rows;
    EXPECT_TRUE(LoadPaylist(BuildPaylistSql(f), rows));
    QStringList out;
    for (const auto& r : rows) out << r.hname + "/" + r.sdate;
    return out;
}

} // namespace

TEST(PaylistQuery, FiltersAndOrder)
{
    TestEnv env(true);
    PayFixture fx;
    // Pay month descending, then department, position, name.
    EXPECT_EQ(names(marchToMarch()),
              QStringList({"이영희/2024-03", "퇴사자/2024-03", "박민수/2024-03", "김철수/2024-03", "김철수/2024-02"}));

    // Each case is a label for the failure message, an edit to a fresh filter, and the name/month
    // strings expected in query order.
    struct Case {
        const char* what;
        std::function<void(PaylistFilter&)> change;
        QStringList expected;
    };
    // Traces: "B00" matches 이영희's sacode B002 under the all-fields search, and that search ignores
    // the exclude box. "1,500,000" reads as 1, so "at most 1" matches nothing. An excluded empty
    // department text drops every row.
    const QList<Case> cases = {
        {"hidden staff shown", [](PaylistFilter& f) { f.showHiddenStaff = true; f.dateFrom = "2024-03-01"; },
         {"이영희/2024-03", "숨은사람/2024-03", "퇴사자/2024-03", "박민수/2024-03", "김철수/2024-03"}},
        {"left staff excluded", [](PaylistFilter& f) { f.excludeLeftStaff = true; f.dateFrom = "2024-03-01"; },
         {"이영희/2024-03", "박민수/2024-03", "김철수/2024-03"}},
        {"department", [&](PaylistFilter& f) { f.deptCode = fx.sales; f.dateFrom = "2024-03-01"; },
         {"박민수/2024-03", "김철수/2024-03"}},
        {"department excluded", [&](PaylistFilter& f) { f.deptCode = fx.sales; f.deptExclude = true; f.dateFrom = "2024-03-01"; },
         {"이영희/2024-03", "퇴사자/2024-03"}},
        {"all fields, text, exclude box ignored",
         [](PaylistFilter& f) { f.searchText = "B00"; f.searchExclude = true; }, {"이영희/2024-03"}},
        {"name", [](PaylistFilter& f) { f.searchField = SearchName; f.searchText = "철"; }, {"김철수/2024-03", "김철수/2024-02"}},
        {"name excluded", [](PaylistFilter& f) { f.searchField = SearchName; f.searchText = "철"; f.searchExclude = true; },
         {"이영희/2024-03", "퇴사자/2024-03", "박민수/2024-03"}},
        {"name field, empty text keeps all", [](PaylistFilter& f) { f.searchField = SearchName; f.dateFrom = "2024-03-01"; },
         {"이영희/2024-03", "퇴사자/2024-03", "박민수/2024-03", "김철수/2024-03"}},
        {"department field, empty text excluded keeps none",
         [](PaylistFilter& f) { f.searchField = SearchDept; f.searchExclude = true; }, {}},
        {"pay type", [](PaylistFilter& f) { f.searchField = SearchPayType; f.searchText = "연봉"; }, {"이영희/2024-03"}},
        {"net pay at least 2,000,000",
         [](PaylistFilter& f) { f.searchField = SearchNetPay; f.searchText = "2000000"; },
         {"이영희/2024-03", "김철수/2024-03", "김철수/2024-02"}},
        {"net pay at most, text '1,500,000' reads 1",
         [](PaylistFilter& f) { f.searchField = SearchNetPay; f.netPayCompare = 1; f.searchText = "1,500,000"; }, {}},
        {"apostrophe in the text is data", [](PaylistFilter& f) { f.searchField = SearchName; f.searchText = "o'k"; }, {}},
        {"pay months", [](PaylistFilter& f) { f.dateKind = DatePayMonth; f.dateFrom = "2024-02-15"; f.dateTo = "2024-02-15"; },
         {"김철수/2024-02"}},
        {"entry dates", [](PaylistFilter& f) { f.dateKind = DateEntry; f.dateFrom = "2020-01-01"; f.dateTo = "2020-12-31"; },
         {"김철수/2024-03", "김철수/2024-02"}},
        {"leaving dates", [](PaylistFilter& f) { f.dateKind = DateLeave; f.dateFrom = "2024-01-01"; f.dateTo = "2024-12-31"; },
         {"박민수/2024-03"}},
        {"sorted by name first",
         [](PaylistFilter& f) {
             // Name, then pay month, then the rest. 김철수's two months stay together, March before
             // February, because the month order is still descending.
             f.keyOrder = {PaylistKey::Name, PaylistKey::Date, PaylistKey::Dept, PaylistKey::Position};
         },
         {"김철수/2024-03", "김철수/2024-02", "박민수/2024-03", "이영희/2024-03", "퇴사자/2024-03"}},
    };
    for (const Case& c : cases) {
        // A new filter for each case, so one case's changes cannot leak into the next.
        PaylistFilter f = marchToMarch();
        c.change(f);
        EXPECT_EQ(names(f), c.expected) << c.what;
    }
    // No message box came up across all the queries, including the one whose search text holds an
    // apostrophe.
    EXPECT_EQ(env.boxes().count(), 0);
}

TEST(PaylistQuery, RecordFieldsAndAccountText)
{
    TestEnv env(true);
    PayFixture fx;
    PaylistFilter f = marchToMarch();
    f.searchField = SearchName;
    f.searchText = "김철수";
    // Moving the start to March 1 drops the February record, leaving exactly one row for 김철수.
    f.dateFrom = "2024-03-01";
    QVector<PaylistRecord> rows;
    ASSERT_TRUE(LoadPaylist(BuildPaylistSql(f), rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].payCode, fx.kimMar);
    EXPECT_EQ(rows[0].staffCode, fx.kim);
    EXPECT_EQ(rows[0].bname, "영업부");
    EXPECT_EQ(rows[0].pname, "사원");
    // 2,000,000 + 100,000 + 200,000 − 150,000, as seeded by the fixture.
    EXPECT_DOUBLE_EQ(rows[0].recost, 2150000);
    // Shaped as account number, then bank and holder in parentheses.
    EXPECT_EQ(PaylistAccountText(rows[0]), "123-45-678(국민,김철수)");
    PaylistRecord empty;
    // A record with no bank data still gives the brackets and the comma.
    EXPECT_EQ(PaylistAccountText(empty), "(,)");
}

TEST(PaylistQuery, AmountModes)
{
    // No TestEnv here: PaylistAmounts works on the record alone.
    PaylistRecord r;
    r.basicost = 1000;
    r.freecost = 100;
    r.sucost = 200;
    r.sacost = 300;
    r.bocost = 50;
    r.tocost = 1650;
    r.comcost = 70;
    r.bagocost = 40;
    r.sugocost = 30;
    r.gocost = 70;
    r.recost = 1650;
    using Cols = std::array<std::optional<double>, 10>;
    auto cols = [](std::initializer_list<std::optional<double>> v) {
        Cols c;
        std::copy(v.begin(), v.end(), c.begin());
        return c;
    };
    // Columns 5..14.
    EXPECT_EQ(PaylistAmounts(r, {}), cols({1000, 100, 1100, 550, 70, 1720, 40, 30, 70, 1650}));
    r.saBigo = "*특별상여";
    // With the second and third flags set and a leading star, sacost 300 leaves: 550 − 300 = 250,
    // 1720 − 300 = 1350, and net 1650 − 300 = 1350.
    EXPECT_EQ(PaylistAmounts(r, {false, true, true}), cols({1000, 100, 1100, 250, 70, 1350, 40, 30, 70, 1350}));
    // The star box needs the one company's features; without the star the normal amounts stay.
    EXPECT_EQ(PaylistAmounts(r, {false, true, false}), PaylistAmounts(r, {}));
    r.saBigo = "특별상여*";
    // The star must be the first character; a trailing star changes nothing.
    EXPECT_EQ(PaylistAmounts(r, {false, true, true}), PaylistAmounts(r, {}));
    // "수당,미공제 제외" wins over the star box.
    r.saBigo = "*";
    // The first flag blanks the allowance columns 8 and 9 and the sugocost deduction. The total
    // falls to 1100 and deductions to 40. Net pay becomes 1650 − 550 − 70 + 30 = 1060.
    EXPECT_EQ(PaylistAmounts(r, {true, true, true}),
              cols({1000, 100, 1100, std::nullopt, std::nullopt, 1100, 40, std::nullopt, 40, 1650 - 550 - 70 + 30}));
}

TEST(PaylistQuery, AllowanceSummaryAndNote)
{
    const QVector<PayLine> lines = {
        {1, 8, 150000, 0, 0, "연장수당"}, {2, 9, 20000, 0, 0, "가족수당"}, {3, 11, 100000, 0, 1, "식대"},
        {4, 12, 5000, 0, 3, "특수수당"},  {5, 13, 30000, 0, 2, "경조금"},   {6, 2, 90000, 1, 0, "국민연금"},
    };
    // Lines of tax type 3 keep the running category: here it follows the non-taxable line.
    QVector<PayLine> ordered = {lines[0], lines[1], lines[2], lines[3], lines[4], lines[5]};
    // The summary lists only the allowance lines of tax type 0, joined by a comma and a space.
    // With the last argument false, no note is built.
    const AllowanceSummary plain = BuildAllowanceSummary(ordered, 0, false);
    EXPECT_EQ(plain.summary, "* 연장수당 : 150,000, * 가족수당 : 20,000");
    EXPECT_TRUE(plain.note.isEmpty());
    // The note has one section per category, lines ending in CRLF. The deduction line 국민연금 goes
    // under [공제] and has no trailing CRLF.
    const AllowanceSummary special = BuildAllowanceSummary(ordered, 2, true);
    EXPECT_EQ(special.note, "----------------[수당]----------------\r\n* 연장수당 : 150,000\r\n* 가족수당 : 20,000\r\n"
                            "--------------[비과세]--------------\r\n* 식대 : 100,000\r\n* 특수수당 : 5,000\r\n"
                            "--------------[미공제]--------------\r\n* 경조금 : 30,000\r\n"
                            "----------------[공제]----------------\r\n* 국민연금 : 90,000");
    // With 2 as the second argument the half won survives, printed as ".5" with no trailing zero.
    EXPECT_EQ(BuildAllowanceSummary({{1, 8, 1234.5, 0, 0, "수당"}}, 2, false).summary, "* 수당 : 1,234.5");
    // A list holding only a deduction line gives an empty summary.
    EXPECT_TRUE(BuildAllowanceSummary({{1, 2, 90000, 1, 0, "국민연금"}}, 0, false).summary.isEmpty());
}

TEST(PaylistQuery, LinesOfManyRecordsAndBankTransfer)
{
    TestEnv env(true);
    PayFixture fx;
    const long bonus = PaySeed::account("직책수당", 0, 0);
    PaySeed::Pay p;
    p.staffCode = fx.kim;
    p.sdate = "2024-12";
    // Two deduction lines around one allowance line, in that order, to show that loading reorders
    // them.
    p.lines = {{5, 30000, 1}, {bonus, 70000, 0}, {2, 50000, 1}};
    const long code = PaySeed::pay(p);
    // 999999 has no pay record and so gets no entry in the returned map.
    const auto lines = LoadPayLines({code, fx.kimMar, 999999});
    ASSERT_EQ(lines.value(code).size(), 3);
    EXPECT_EQ(lines.value(code)[0].slist, "직책수당");   // allowances first, then deductions by line key
    EXPECT_EQ(lines.value(code)[1].gcode, 5);
    EXPECT_EQ(lines.value(code)[2].gcode, 2);
    // The fixture's simple record has a single line.
    EXPECT_EQ(lines.value(fx.kimMar).size(), 1);
    EXPECT_FALSE(lines.contains(999999));

    PaylistRecord r;
    r.bank = "국민";
    r.banknum = "123-45-678";
    r.recost = 2150000;
    r.bankself = "김철수";
    r.hname = "김철수";
    r.sdate = "2024-03";
    // The account keeps digits only. The receiver text is the month without its leading zero plus
    // a fixed suffix, and the amount is recost.
    BankTransferRow b = MakeBankTransferRow(r);
    EXPECT_EQ(b.account, "12345678");
    EXPECT_EQ(b.receiverText, "3월급여KWSOFT");
    EXPECT_EQ(b.senderText, "김철수");
    EXPECT_DOUBLE_EQ(b.amount, 2150000);
    r.sdate = "2024-12";
    r.banknum.clear();
    b = MakeBankTransferRow(r);
    EXPECT_EQ(b.receiverText, "12월급여KWSOFT");
    EXPECT_EQ(b.account, "");
    // With no pay month there is no month to name, so the receiver text is empty.
    r.sdate.clear();
    EXPECT_EQ(MakeBankTransferRow(r).receiverText, "");
}

TEST(PaylistQuery, DeleteRecordsWithTheirLines)
{
    TestEnv env(true);
    PayFixture fx;
    // Codes are split into deleted and missing, each kept in the order given.
    const PayDeleteResult res = DeletePayRecords({fx.kimMar, 987654, fx.leeMar});
    EXPECT_EQ(res.deleted, QVector<long>({fx.kimMar, fx.leeMar}));
    EXPECT_EQ(res.missing, QVector<long>({987654}));
    EXPECT_EQ(GetRecordCount("paylist", QString("code IN (%1, %2)").arg(fx.kimMar).arg(fx.leeMar)), 0);
    EXPECT_EQ(GetRecordCount("gejunglist", QString("paycode IN (%1, %2)").arg(fx.kimMar).arg(fx.leeMar)), 0);
    // Deletion reaches only the lines of the deleted records; February's line remains.
    EXPECT_EQ(GetRecordCount("gejunglist", QString("paycode = %1").arg(fx.kimFeb)), 1);
}

TEST(PaylistShared, PreviousMonthPay)
{
    TestEnv env(true);
    PayFixture fx;
    // For January no previous month is looked up, so any amount passes.
    EXPECT_TRUE(HasPrevMonthPay(fx.kim, "2024-01", 1));           // January: no question asked
    EXPECT_TRUE(HasPrevMonthPay(fx.kim, "2024-03", 2200000));     // February: 2,000,000 + 200,000
    // One won above the February figure fails, so the comparison is exact.
    EXPECT_FALSE(HasPrevMonthPay(fx.kim, "2024-03", 2200001));
    EXPECT_FALSE(HasPrevMonthPay(fx.lee, "2024-03", 3100000));    // no February record
    EXPECT_FALSE(HasPrevMonthPay(fx.kim, "2024-05", 2200000));   // no April record
}

// The pay details' bonus tax comes from the pay engine's own table look-up: the band of the
// amount's whole thousands of won (not of its ten-thousands), the family column counting each
// child twice, and the bracket amount above the table's top.
TEST(PaylistShared, RecalcBonusIncomeTax)
{
    TestEnv env(true);
    ASSERT_TRUE(env.openTaxDb());
    PaySeed::Staff s;
    s.name = "독신";
    const long single = PaySeed::staff(s);
    s.name = "과세";
    s.wife = 1;
    const long taxed = PaySeed::staff(s);
    s.name = "대가족";
    s.family = 2;
    s.children = 4;
    const long many = PaySeed::staff(s);
    s.name = "비과세";
    s.poptax = 0;
    const long free = PaySeed::staff(s);
    // Reads one table cell directly by band key (thousands of won). This gives the expected values
    // without going through the code under test.
    const auto rowTax = [](int upcost, const char* column) {
        return GetTaxSQLValue(QStringLiteral("SELECT %1 FROM incometax WHERE upcost = %2").arg(QLatin1String(column)).arg(upcost))
            .toDouble();
    };
    ASSERT_EQ(rowTax(1235, "tax1"), 3480);   // the bands the cases below name
    ASSERT_EQ(rowTax(1265, "tax1"), 4010);
    const double top2 = rowTax(10000, "tax2");
    EXPECT_GT(top2, 0);
    const struct { double amount; const long* staff; double tax; } cases[] = {
        {1'237'000, &single, 3480},   // band 1,235..1,240 thousand, not 1,230..1,235
        {1'267'000, &single, 4010},   // band 1,265..1,270 thousand, not 1,260..1,265
        {1'235'000, &single, 3480},   // a band's lower edge
        {1'234'999, &single, 3410},
        {3'000'000, &taxed, rowTax(3000, "tax2")},
        {3'019'999, &taxed, rowTax(3000, "tax2")},
        {3'000'000, &many, rowTax(3000, "taxn11")},   // 1 + 1 + 2 + 2 x 4 counted, at most 11
        {10'000'000, &taxed, top2},
        {10'090'000, &taxed, top2 + 30'870},   // 90,000 x 0.98 x 0.35 is 30,870 exactly
        {20'000'000, &taxed, top2 + 2'234'400 + 1'372'000},
        {50'000'000, &taxed, top2 + 13'249'600 + 2'058'000},
        {3'000'000, &free, 0},
    };
    // Each amount is computed twice, so a reused look-up must give the same figure the second
    // time.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RecalcBonusIncomeTax(c.amount, *c.staff), c.tax) << c.amount;
        EXPECT_DOUBLE_EQ(RecalcBonusIncomeTax(c.amount, *c.staff), c.tax) << "again: " << c.amount;
    }
    // A table cut short below the amount's band has no tax for it, never a tax of 0: the look-up's
    // words name the table, the amount and the file.
    DBTax_Close();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((env.dataFolder() + QStringLiteral("/dbTaxList.mdb")).toUtf8().constData(), &db), SQLITE_OK);
        // Opened straight through sqlite3 while the tax connection is closed. This removes every
        // band from 2,500 thousand up, so 3,000,000 and above find no row.
        ASSERT_EQ(sqlite3_exec(db, "DELETE FROM incometax WHERE upcost >= 2500", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_TRUE(env.openTaxDb());
    // 1,237,000 lies below the cut, so its band still answers.
    EXPECT_DOUBLE_EQ(RecalcBonusIncomeTax(1'237'000, single), 3480);
    for (const double amount : {3'000'000.0, 10'000'000.0, 20'000'000.0}) {
        try {
            const double tax = RecalcBonusIncomeTax(amount, taxed);
            // Reaching this line means no exception was thrown, which counts as a failure.
            ADD_FAILURE() << amount << " gave " << tax;
        } catch (const kw::db::DbException& e) {
            EXPECT_TRUE(e.error().description.contains(QStringLiteral("incometax"))) << e.error().description.toStdString();
        }
    }
    EXPECT_DOUBLE_EQ(RecalcBonusIncomeTax(3'000'000, free), 0);   // no income tax: no table read
    DBTax_Close();
    // Puts back a fresh copy of the template table with owner read and write permission. The later
    // look-ups then see the full table.
    QFile::remove(env.dataFolder() + QStringLiteral("/dbTaxList.mdb"));
    ASSERT_TRUE(QFile::copy(TestEnv::templateFolder() + QStringLiteral("/dbTaxList.mdb"), env.dataFolder() + QStringLiteral("/dbTaxList.mdb")));
    QFile(env.dataFolder() + QStringLiteral("/dbTaxList.mdb")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(env.openTaxDb());

    // The engine's look-up gives the same figure for the same family count.
    EXPECT_EQ(kw::pay::LookupTableIncomeTax(1'237'000, 1), 3480);
    EXPECT_EQ(kw::pay::LookupTableIncomeTax(1'267'000, 1), 4010);

    // Each form of the look-up is prepared once on the tax-table connection and run again with the
    // next key: a thousand more look-ups leave the connection with the statements it had.
    const auto statements = [] {
        int n = 0;
        // Walks every prepared statement still open on the tax-table connection.
        for (sqlite3_stmt* st = sqlite3_next_stmt(g_cnTax->handle(), nullptr); st; st = sqlite3_next_stmt(g_cnTax->handle(), st)) ++n;
        return n;
    };
    const auto thousand = [] {
        // Amounts from 1,000,000 to 10,990,000 in steps of 10,000, with family counts 1 and 2
        // alternating.
        for (int i = 0; i < 1000; ++i) kw::pay::LookupTableIncomeTax(1'000'000 + 10'000 * i, 1 + i % 2);
    };
    thousand();
    const int before = statements();
    EXPECT_GE(before, 2);   // kept for the next look-up: family counts 1 and 2 at least
    EXPECT_LE(before, 6);   // family counts 1, 2 and 11, below and from the table's top
    thousand();
    // A second thousand look-ups adds no statements, so the prepared ones are reused.
    EXPECT_EQ(statements(), before);
}

TEST(PaylistShared, NumberTexts)
{
    // Half to even: 209.5 goes up to 210, 208.5 goes down to 208, and −2.5 goes to −2.
    EXPECT_DOUBLE_EQ(RoundHalfEven(209.5), 210);
    EXPECT_DOUBLE_EQ(RoundHalfEven(208.5), 208);
    EXPECT_DOUBLE_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(FormatListAmount(0, 0), "0");
    // The minus sign stays in front of the grouped digits.
    EXPECT_EQ(FormatListAmount(-50000, 0), "-50,000");
}
