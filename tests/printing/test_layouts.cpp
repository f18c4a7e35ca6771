// The statement rows and the three layouts, printed on a recording printer.
#include "RecordingDevice.h"
#include "TestEnv.h"
#include "builders/StatementBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "platform/settings/Registry.h"
#include "printing/PayStatements.h"
#include "printing/modPrn.h"
#include <QSet>
#include <gtest/gtest.h>

using namespace kw::printing;
namespace Seed = StatementSeed;

namespace {

// Each test starts from a fresh TestEnv with a fixed date and has a recording printer installed as
// the print device. It also gets a seeded company, department and position, plus the accounts that
// the records use.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests check this date where a statement prints 출력일자 and where the return prints the year
        // and month it was declared.
        env.setToday(QDate(2024, 6, 10));
        dev = std::make_shared<RecordingDevice>();
        // Installed before anything prints, so every printing call draws on dev; TearDown clears
        // it so no later test prints into this device.
        SetPrnDevice(dev);
        Seed::company();
        sales = Seed::department(QStringLiteral("영업부"));
        manager = Seed::position(QStringLiteral("과장"));
        // These four deduction codes are used as given, not seeded here.
        pension = 2;
        health = 3;
        incomeTax = 5;
        localTax = 6;
        meal = Seed::account(QStringLiteral("식대"), QStringLiteral("월 20만원 한도"), 0, false, true, 1);
        car = Seed::account(QStringLiteral("차량유지비"), QStringLiteral("자가운전보조금"), 0, false, true, 1);
        // The fourth argument true gives an account that the classic statement leaves out.
        secret = Seed::account(QStringLiteral("특별수당"), QStringLiteral("비공개"), 0, true);
    }
    void TearDown() override { SetPrnDevice(nullptr); }

    // staffNo is built from the name, so each name used in one test must be different. In these
    // tests payNum 2 gives an employee whose work shows as hours.
    long employee(const QString& name, int payNum = 1, double basicMon = 2000000, bool regular = false)
    {
        Seed::Staff s;
        s.name = name;
        s.staffNo = QStringLiteral("S-") + name;
        s.department = sales;
        s.position = manager;
        s.payNum = payNum;
        s.basicMon = basicMon;
        s.regularPay = regular;
        return Seed::staff(s);
    }
    // Every record gets 22 work days and a memo that ends in the staff code, which lets a test
    // search for the memo text.
    long record(long staff, const QString& month, double basic, QList<Seed::Line> lines, double bonus = 0)
    {
        Seed::PayRecord p;
        p.staff = staff;
        p.month = month;
        p.basic = basic;
        p.bonus = bonus;
        p.workDay = 22;
        p.lines = lines;
        p.memo = QStringLiteral("메모-") + QString::number(staff);
        return Seed::payRecord(p);
    }
    HandedCodes handed(const QList<long>& codes)
    {
        HandedCodes h;
        // Slot 0 is left at 0 and the codes follow from index 1. For example {a, b} becomes [0, a,
        // b].
        h.payCodes = QVector<long>(codes.size() + 1, 0);
        for (int i = 0; i < codes.size(); ++i)
            h.payCodes[i + 1] = codes[i];
        h.given = true;
        return h;
    }
    // An empty month asks for every handed-in record. If the query fails, the test fails, but the
    // rows are still returned.
    QList<StatementRow> rowsOf(const QList<long>& codes, const QString& month = QString())
    {
        QList<StatementRow> rows;
        EXPECT_TRUE(QueryStatementRows(handed(codes), month, 0, &rows));
        return rows;
    }
    // In these tests layout 0 prints the classic statement, 1 the withholding return and 2 the
    // current statement.
    StatementOptions options(int layout, const QList<long>& codes = {})
    {
        StatementOptions o;
        o.layout = layout;
        o.companyName = QStringLiteral("테스트상사");
        o.codes = handed(codes);
        return o;
    }
    QList<Seed::Line> standardDeductions(double pensionAmt = 90000)
    {
        return {{pension, pensionAmt}, {health, 68000}, {incomeTax, 19520}, {localTax, 1950}};
    }

    TestEnv env{true};
    std::shared_ptr<RecordingDevice> dev;
    long sales = 0, manager = 0, pension = 0, health = 0, incomeTax = 0, localTax = 0, meal = 0, car = 0, secret = 0;
};

TEST_F(LayoutTest, RowsCarryTheRecordsAndTheirEmployeesOfTheMonthAsked)
{
    const long kim = employee(QStringLiteral("김철수"));
    const long lee = employee(QStringLiteral("이영희"), 2, 0);
    Seed::Staff park;
    park.name = QStringLiteral("박민수");
    park.payNum = 3;
    park.goyong = 3;
    park.poptax = 0;
    const long parkCode = Seed::staff(park);
    // Record d belongs to April, so asking for 2024-05 leaves it out: four rows without a month,
    // three with one.
    const long a = record(kim, QStringLiteral("2024-05"), 2000000, {{meal, 100000}});
    const long b = record(lee, QStringLiteral("2024-05"), 1500000, {});
    const long c = record(parkCode, QStringLiteral("2024-05"), 1000000, {});
    const long d = record(kim, QStringLiteral("2024-04"), 2000000, {});

    QList<StatementRow> rows = rowsOf({a, b, c, d});
    ASSERT_EQ(rows.size(), 4);
    rows = rowsOf({a, b, c, d}, QStringLiteral("2024-05"));
    ASSERT_EQ(rows.size(), 3);
    QMap<QString, StatementRow> byName;
    for (const StatementRow& r : rows)
        byName[r.t(colName)] = r;
    const StatementRow& k = byName[QStringLiteral("김철수")];
    EXPECT_EQ(k.t(colDept), QStringLiteral("영업부"));
    EXPECT_EQ(k.t(colPosition), QStringLiteral("과장"));
    EXPECT_EQ(k.t(colWorkDay), QStringLiteral("22일"));
    // t() gives the raw value and d() the grouped one: 2,000,000 basic pay plus 100,000 for meal
    // gives 2,100,000.
    EXPECT_EQ(k.t(colGross), QStringLiteral("2100000"));
    EXPECT_EQ(k.d(colGross), QStringLiteral("2,100,000"));
    EXPECT_EQ(k.t(colAccount), QStringLiteral("123-456(국민은행,김철수)"));
    EXPECT_EQ(k.t(colEmploymentIns), QStringLiteral("대상자"));
    EXPECT_EQ(k.t(colFamily), QStringLiteral("1명"));
    EXPECT_EQ(k.t(colPayCode), QString::number(a));
    // lee was made with payNum 2, so the work days print as hours.
    EXPECT_EQ(byName[QStringLiteral("이영희")].t(colWorkDay), QStringLiteral("22시간"));
    // park has no department, no pay amount and no employment or local-tax settings other than the
    // ones set here.
    const StatementRow& p = byName[QStringLiteral("박민수")];
    EXPECT_EQ(p.t(colWorkDay), QString());
    EXPECT_EQ(p.t(colEmploymentIns), QStringLiteral("비대상자"));
    EXPECT_EQ(p.t(colLocalTax), QStringLiteral("비대상자"));

    HandedCodes none;
    // Every slot holds 0, so no record is handed in and the query gives no rows. Its return value
    // is not checked here.
    none.payCodes = QVector<long>(3, 0);
    QueryStatementRows(none, QString(), 0, &rows);
    EXPECT_TRUE(rows.isEmpty());
}

// Many handed-in records (more than any list of codes written into a statement's text held) come
// back whole, each once, also when a code is handed in twice.
TEST_F(LayoutTest, RowsOfManyRecordsComeBackWhole)
{
    const long kim = employee(QStringLiteral("김철수"));
    QList<long> codes;
    // This makes 1200 records with one month each, from 1950-01 to 2049-12, each with its own
    // basic pay. For example i = 602 gives 2000-03.
    for (int i = 0; i < 1200; ++i)
        codes << record(kim, QStringLiteral("%1-%2").arg(1950 + i / 12).arg(i % 12 + 1, 2, 10, QLatin1Char('0')), 1000 + i, {});
    // The first code is handed in a second time, yet it must still give only one row.
    codes << codes.first();
    const QList<StatementRow> rows = rowsOf(codes);
    ASSERT_EQ(rows.size(), 1200);
    QSet<QString> seen;
    for (const StatementRow& r : rows)
        seen.insert(r.t(colPayCode));
    EXPECT_EQ(seen.size(), 1200);
    EXPECT_EQ(rowsOf(codes, QStringLiteral("2000-03")).size(), 1);
}

TEST_F(LayoutTest, ClassicStatementPrintsOnePagePerRecordWithTheRecordsLines)
{
    Seed::Company co;
    co.words = QStringLiteral("첫째줄\r\n둘째줄\r\n셋째줄\r\n넷째줄\r\n다섯째줄");
    Seed::company(co);
    const long kim = employee(QStringLiteral("김철수"));
    const long lee = employee(QStringLiteral("이영희"), 2, 0);
    const long choi = employee(QStringLiteral("최수진"));
    const long zero = Seed::account(QStringLiteral("영수당"), QString(), 0);
    // kim's gross pay of 2,150,000 includes the hidden 50,000, even though that line is not
    // printed. The net pay is 2,150,000 - 90,000 = 2,060,000.
    const QList<long> codes = {record(kim, QStringLiteral("2024-05"), 2000000, {{meal, 100000}, {secret, 50000}, {zero, 0}, {pension, 90000}}),
                               record(lee, QStringLiteral("2024-05"), 1500000, {{incomeTax, 10000}}),
                               record(choi, QStringLiteral("2024-05"), 1800000, {})};
    StatementOptions o = options(0, codes);
    PrintPayStatements(rowsOf(codes), o);

    // Three records give three pages: two page breaks and a single document end.
    EXPECT_EQ(dev->pageBreaks, 2);
    EXPECT_EQ(dev->endDocs, 1);
    // Any message box shown during printing counts as a failure.
    for (const ShownBox& b : env.boxes().shown())
        ADD_FAILURE() << b.text.toStdString();
    ASSERT_EQ(dev->pictures.size(), 3);
    EXPECT_EQ(dev->pictures[0].picture, FormPicture::ClassicStatement);
    const QStringList p1 = dev->pageTexts(1);
    EXPECT_TRUE(p1.contains(QStringLiteral("식대")));
    EXPECT_TRUE(p1.contains(QStringLiteral("100,000")));
    EXPECT_TRUE(p1.contains(QStringLiteral("영수당")));       // a zero line prints its name ...
    const PrintedText* zeroLine = dev->find(QStringLiteral("영수당"));
    // This relies on the amount being the very next print() after the line's name.
    EXPECT_TRUE((zeroLine + 1)->text.trimmed().isEmpty());   // ... and an empty amount
    EXPECT_FALSE(p1.contains(QStringLiteral("특별수당")));    // hidden on statements
    EXPECT_TRUE(p1.contains(QStringLiteral("근무일수")));
    EXPECT_TRUE(p1.contains(QStringLiteral("2,150,000")));   // gross total from the record itself
    EXPECT_TRUE(p1.contains(QStringLiteral("90,000")));      // deductions and net pay as the grid shows them
    EXPECT_TRUE(p1.contains(QStringLiteral("2,060,000")));
    EXPECT_TRUE(p1.contains(QStringLiteral("첫째줄")));
    EXPECT_TRUE(p1.contains(QStringLiteral("셋째줄")));
    EXPECT_FALSE(p1.contains(QStringLiteral("넷째줄")));
    EXPECT_FALSE(p1.contains(QStringLiteral("메모-") + QString::number(kim)));
    EXPECT_TRUE(p1.contains(QStringLiteral("출력일자: 2024-06-10")));
    EXPECT_TRUE(dev->pageTexts(2).contains(QStringLiteral("근무시간")));   // hourly pay
    const PrintedText* third = dev->find(QStringLiteral("셋째줄"));
    const PrintedText* first = dev->find(QStringLiteral("첫째줄"));
    // Each line of the company's words goes on its own row, so the first and third lines are two
    // rows apart; only the first three lines print.
    EXPECT_DOUBLE_EQ(third->row() - first->row(), 2);
    EXPECT_DOUBLE_EQ(third->size, 11);
    const PrintedText* total = dev->find(QStringLiteral("지급총액"));
    EXPECT_TRUE(total->bold);
    // The deduction column starts at the table's first row.
    EXPECT_NEAR(dev->findExact(QStringLiteral("국민연금"))->row(), 7 + 16, 1e-9);
    // The deduction names start at column 78, which means x = 5.2 inches.
    EXPECT_NEAR(dev->findExact(QStringLiteral("국민연금"))->col(), 78, 1e-9);
}

TEST_F(LayoutTest, ClassicOptionsMoveAndAddTexts)
{
    const long kim = employee(QStringLiteral("김철수"));
    const QList<long> codes = {record(kim, QStringLiteral("2024-03"), 2000000, {})};
    StatementOptions o = options(0, codes);
    // top is counted in rows and left in columns: the picture moves to 3 / 6 = 0.5 inch down and
    // 10 / 15 inch across. Every text shifts by the same amounts.
    o.top = 3;
    o.left = 10;
    o.printMemo = true;
    o.startOfMonth = true;
    PrintPayStatements(rowsOf(codes), o);
    EXPECT_EQ(dev->pageBreaks, 0);
    EXPECT_DOUBLE_EQ(dev->pictures[0].y, 0.5);
    EXPECT_NEAR(dev->pictures[0].x, 10 / 15.0, 1e-12);
    EXPECT_NE(dev->find(QStringLiteral("메모-")), nullptr);
    const PrintedText* year = dev->find(QStringLiteral("2024"));
    ASSERT_NE(year, nullptr);
    EXPECT_DOUBLE_EQ(year->row(), 3 + 7);
    EXPECT_DOUBLE_EQ(year->col(), 10 + 35);
    const qsizetype at = year - dev->texts.constData();
    // With startOfMonth set, the month printed after the year is 02 for a 2024-03 record.
    EXPECT_EQ(dev->texts[at + 1].text, QStringLiteral("02"));

    dev->texts.clear();
    // An unknown layout number prints nothing at all.
    o.layout = 7;   // no layout chosen
    PrintPayStatements(rowsOf(codes), o);
    EXPECT_TRUE(dev->texts.isEmpty());
}

TEST_F(LayoutTest, ClassicLinesBeyondTheTableContinueOnANextPage)
{
    const long kim = employee(QStringLiteral("김철수"));
    QList<Seed::Line> lines;
    // There are twenty allowances worth 1,000 to 20,000. The first 14 fit in the table above the
    // total row, and the other six go onto a second page marked (2/2).
    for (int i = 1; i <= 20; ++i)
        lines.push_back({Seed::account(QStringLiteral("수당%1").arg(i, 2, 10, QLatin1Char('0')), QString(), 0), 1000.0 * i});
    const QList<long> codes = {record(kim, QStringLiteral("2024-05"), 2000000, lines)};
    PrintPayStatements(rowsOf(codes), options(0, codes));
    EXPECT_EQ(dev->pageBreaks, 1);
    const double totalRow = dev->find(QStringLiteral("지급총액"))->row();
    for (int i = 1; i <= 20; ++i) {
        const PrintedText* t = dev->find(QStringLiteral("수당%1").arg(i, 2, 10, QLatin1Char('0')));
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(t->page, i <= 14 ? 1 : 2) << i;
        if (t->page == 1)
            EXPECT_LT(t->row(), totalRow) << i;
    }
    EXPECT_NE(dev->find(QStringLiteral("(2/2)"), 2), nullptr);
}

TEST_F(LayoutTest, CurrentStatementPlacesFixedRowsLinesTotalsAndTheHourlyWage)
{
    const long kim = employee(QStringLiteral("김철수"), 1, 2000000, true);
    Seed::PayRecord p;
    p.staff = kim;
    p.month = QStringLiteral("2024-05");
    p.bonus = 300000;   // no base pay: the bonus takes row 0
    p.workingTimes = 209;
    p.workingDays = 22;
    p.extensionTimes = 10.5;
    p.lines = {{meal, 100000}, {secret, 20000}, {pension, 90000}, {health, 68000}};
    const long code = Seed::payRecord(p);
    PrintPayStatements(rowsOf({code}), options(2, {code}));

    // step is the float 1.63 widened to double. The expected rows use the same rounding, because
    // the float value is not exactly 1.63.
    const double Yt = 7 + 14.8, step = double(1.63f);
    ASSERT_EQ(dev->pictures.size(), 1);
    EXPECT_EQ(dev->pictures[0].picture, FormPicture::CurrentShort);
    // The bonus stands in the first row at 9 points, and since the record has no basic pay, no 기본급
    // text prints.
    const PrintedText* bonus = dev->find(QStringLiteral("상여금"));
    EXPECT_NEAR(bonus->row(), Yt, 1e-9);
    EXPECT_DOUBLE_EQ(bonus->size, 9);
    EXPECT_EQ(dev->find(QStringLiteral("기본급")), nullptr);
    EXPECT_NEAR(dev->find(QStringLiteral("식대"))->row(), Yt + 2 * step, 1e-9);   // row a + 3 - skipped
    // On the current layout the deduction names start at column 60, left of the classic layout's
    // 78.
    EXPECT_NEAR(dev->findExact(QStringLiteral("국민연금"))->col(), 60, 1e-9);
    // The hourly wage: (2,000,000 + 100,000 of regular-pay allowances) / 209 hours, to whole won.
    const PrintedText* wage = dev->find(QStringLiteral("통상시급:"));
    ASSERT_NE(wage, nullptr);
    // 2,100,000 / 209 is about 10,047.8, which prints as 10,048 after the padded label.
    EXPECT_EQ(wage->text, QStringLiteral("통상시급:   10,048"));
    EXPECT_TRUE(wage->bold);
    const PrintedText* hours = dev->find(QStringLiteral("209"));
    EXPECT_EQ(hours->text.trimmed(), QStringLiteral("209"));
    EXPECT_NE(dev->find(QStringLiteral("10.5")), nullptr);
    // The hours row lies 18.745 rows below the first pay row.
    EXPECT_NEAR(hours->row(), Yt + 18.745, 1e-9);
    // The calculation section leaves the hidden line out.
    int mealTexts = 0, secretTexts = 0;
    for (const PrintedText& t : dev->texts) {
        mealTexts += t.text.trimmed() == QStringLiteral("식대");
        secretTexts += t.text.trimmed() == QStringLiteral("특별수당");
    }
    // meal prints twice, once in the lines and once in the calculation, while the hidden account
    // prints only once.
    EXPECT_EQ(mealTexts, 2);
    EXPECT_EQ(secretTexts, 1);
    EXPECT_NE(dev->find(QStringLiteral("월 20만원 한도")), nullptr);
    EXPECT_NE(dev->find(QStringLiteral("(1/1)")), nullptr);
    // The total includes the hidden account's 20,000.
    const PrintedText* total = dev->find(QStringLiteral("420,000"));   // 300,000 + 120,000
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(total->row(), Yt + 8 * step, 1e-9);
    EXPECT_TRUE(total->bold);
}

TEST_F(LayoutTest, CurrentStatementSwitchesToTheLongFormAndContinuesItsCalculation)
{
    const long kim = employee(QStringLiteral("김철수"));
    QList<Seed::Line> lines;
    for (int i = 1; i <= 9; ++i)
        lines.push_back({Seed::account(QStringLiteral("공제%1").arg(i), QStringLiteral("규칙%1").arg(i), 1), 100.0 * i});
    lines.push_back({meal, 100000});
    const QList<long> codes = {record(kim, QStringLiteral("2024-05"), 2000000, lines),
                               record(kim, QStringLiteral("2024-06"), 2000000, {{meal, 1000}})};
    PrintPayStatements(rowsOf(codes), options(2, codes));

    const double Yt = 7 + 14.8, step = double(1.63f);
    EXPECT_EQ(dev->pictures[0].picture, FormPicture::CurrentLong);
    // The eighth line still sits at column 60, but the ninth moves to a second column at 87 and
    // starts again at the first row.
    EXPECT_NEAR(dev->find(QStringLiteral("공제8"))->col(), 60, 1e-9);
    const PrintedText* ninth = dev->find(QStringLiteral("공제9"));
    EXPECT_NEAR(ninth->col(), 87, 1e-9);
    EXPECT_NEAR(ninth->row(), Yt, 1e-9);
    // Ten shown lines: nine on page 1, the tenth in the first row of the continuation page.
    EXPECT_EQ(dev->pictures[1].picture, FormPicture::CurrentContinuation);
    EXPECT_NE(dev->find(QStringLiteral("(1/2)"), 1), nullptr);
    EXPECT_NE(dev->find(QStringLiteral("(2/2)"), 2), nullptr);
    const PrintedText* tenth = dev->find(QStringLiteral("규칙9"), 2);
    ASSERT_NE(tenth, nullptr);
    // On the continuation page the tenth line's rule prints one step above the first row, at 10
    // points.
    EXPECT_NEAR(tenth->row(), Yt - step, 1e-9);
    EXPECT_DOUBLE_EQ(tenth->size, 10);
    // The second record starts on its own sheet and ends without an empty sheet after it.
    EXPECT_EQ(dev->pictures[2].page, 3);
    EXPECT_EQ(dev->pageBreaks, 2);
    EXPECT_EQ(dev->endDocs, 1);
}

TEST_F(LayoutTest, CurrentStatementKeepsAllowancesAboveTheTotals)
{
    const long kim = employee(QStringLiteral("김철수"));
    QList<Seed::Line> lines;
    for (int i = 1; i <= 20; ++i)
        lines.push_back({Seed::account(QStringLiteral("수당%1").arg(i, 2, 10, QLatin1Char('0')), QString(), 0, i > 15), 1000.0 * i});
    const QList<long> codes = {record(kim, QStringLiteral("2024-05"), 2000000, lines, 100000)};
    PrintPayStatements(rowsOf(codes), options(2, codes));
    // totalsRow is 8 steps below the first row and calcRow is 15 steps below it. On page 1 an
    // allowance must lie more than half a row above the totals, or at or below the calculation
    // section.
    const double totalsRow = 7 + 14.8 + 8 * double(1.63f);
    const double calcRow = 7 + 14.8 + 15 * double(1.63f);
    for (int i = 1; i <= 20; ++i) {
        const QString name = QStringLiteral("수당%1").arg(i, 2, 10, QLatin1Char('0'));
        bool seen = false;
        for (const PrintedText& t : dev->texts)
            if (t.text.trimmed() == name) {
                seen = true;
                if (t.page == 1)
                    EXPECT_TRUE(t.row() < totalsRow - 0.5 || t.row() > calcRow - 1e-9) << i << " row " << t.row();
            }
        EXPECT_TRUE(seen) << i;   // every line is on the statement, the last ones on page 2
    }
    // The twenty allowances need exactly one extra page.
    EXPECT_EQ(dev->pageBreaks, 1);
}

TEST_F(LayoutTest, WithholdingReturnSumsTheMonthsHandedInRecords)
{
    Seed::Company co;
    // With the phone number cleared, the return shows the fax number instead.
    co.tel.clear();
    co.fax = QStringLiteral("02-999-8888");
    Seed::company(co);
    const long kim = employee(QStringLiteral("김철수"));
    const long lee = employee(QStringLiteral("이영희"));
    const long choi = employee(QStringLiteral("최수진"));
    // For May the gross pay is 1,000,000 + 200,000 + 34,567 = 1,234,567 and the income tax is
    // 10,000 + 20,000 = 30,000. The April record is filtered out by the month.
    const QList<long> codes = {record(kim, QStringLiteral("2024-05"), 1000000, {{incomeTax, 10000}, {localTax, 1000}}),
                               record(lee, QStringLiteral("2024-05"), 200000, {{incomeTax, 20000}, {localTax, 2000}}),
                               record(choi, QStringLiteral("2024-05"), 34567, {}),
                               record(kim, QStringLiteral("2024-04"), 5000000, {{incomeTax, 99000}})};
    StatementOptions o = options(1, codes);
    o.returnMonth = QStringLiteral("2024-05");
    PrintPayStatements(rowsOf(codes, o.returnMonth), o);
    ASSERT_EQ(dev->pictures.size(), 1);
    EXPECT_EQ(dev->pictures[0].picture, FormPicture::WithholdingReturn);
    QStringList texts = dev->pageTexts(1);
    EXPECT_EQ(texts.count(QStringLiteral("3")), 3);            // head count in A01, A10, A99
    EXPECT_EQ(texts.count(QStringLiteral("1,234,567")), 3);    // gross pay, no leading zeros
    EXPECT_EQ(texts.count(QStringLiteral("30,000")), 3);       // income tax only, not the local tax
    EXPECT_TRUE(texts.contains(QStringLiteral("02-999-8888")));
    EXPECT_TRUE(texts.contains(QStringLiteral("테스트상사")));
    EXPECT_TRUE(texts.contains(QStringLiteral("2024")));       // declared on the day of printing
    EXPECT_TRUE(texts.contains(QStringLiteral("06")));
    EXPECT_EQ(dev->endDocs, 1);
    EXPECT_EQ(env.boxes().count(), 0);

    // No row of the month: a message and no document.
    dev->texts.clear();
    // With no rows the run shows one message box and starts no document, so endDocs stays at 1.
    PrintPayStatements({}, o);
    EXPECT_TRUE(dev->texts.isEmpty());
    EXPECT_EQ(dev->endDocs, 1);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("인쇄할 자료가 없습니다."));
}

// Records saved at two amount decimals and printed after 금액소수점수 was lowered to 0: the return's
// gross pay and income tax are the sums of the amounts as the statements show them. A gross pay
// stored as no number makes the gross total no number, printed as 범위초과, never 0 or 1.
TEST_F(LayoutTest, WithholdingReturnSumsTheAmountsAsShownAndMarksOneOfNoNumber)
{
    // Amounts are now shown with no decimals, so each record counts as it is shown: 1,000,000.5
    // and 200,000.5 become 1,000,001 and 200,001, which adds up to 1,200,002. The taxes likewise
    // add up to 30,002.
    g_lAmountDecimals = 0;
    const long kim = employee(QStringLiteral("김철수"));
    const long lee = employee(QStringLiteral("이영희"));
    const QList<long> codes = {record(kim, QStringLiteral("2024-05"), 1000000.5, {{incomeTax, 10000.5}}),
                               record(lee, QStringLiteral("2024-05"), 200000.5, {{incomeTax, 20000.5}})};
    StatementOptions o = options(1, codes);
    o.returnMonth = QStringLiteral("2024-05");
    PrintPayStatements(rowsOf(codes, o.returnMonth), o);
    QStringList texts = dev->pageTexts(1);
    EXPECT_EQ(texts.count(QStringLiteral("1,200,002")), 3) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("30,002")), 3) << texts.join(u'|').toStdString();

    for (const char* stored : {"'Infinity'", "'1.#INF'", "'nan'", "9e999"}) {
        SCOPED_TRACE(stored);
        // Each stored value replaces kim's gross pay in exactly one row. The income tax total must
        // stay at 30,002.
        ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE paylist SET tocost = %1 WHERE code = %2").arg(QString::fromUtf8(stored)).arg(codes[0])), 1);
        dev->texts.clear();
        PrintPayStatements(rowsOf(codes, o.returnMonth), o);
        texts = dev->pageTexts(1);
        EXPECT_EQ(texts.count(QStringLiteral("범위초과")), 3) << texts.join(u'|').toStdString();
        EXPECT_EQ(texts.count(QStringLiteral("30,002")), 3);
    }
}

TEST_F(LayoutTest, StatementRunPrintsOnTheStoredPrinter)
{
    // The printer saved under this setting is made current before anything prints, so the device
    // ends up on Label Printer and not on its default.
    kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("A4일반_Printer"),
                              QStringLiteral("Label Printer"));
    const long kim = employee(QStringLiteral("김철수"));
    const QList<long> codes = {record(kim, QStringLiteral("2024-05"), 2000000, {})};
    PrintPayStatements(rowsOf(codes), options(2, codes));
    EXPECT_EQ(dev->current, QStringLiteral("Label Printer"));
}

} // namespace
