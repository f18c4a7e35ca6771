// The pay record model: loading an employee's month, the calculation and the line sums, headless.
#include "TestEnv.h"
#include "builders/AccountBuilders.h"
#include "builders/PayBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "pay/PayRecord.h"
#include "platform/settings/Registry.h"
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <tuple>

using namespace kw::pay;

namespace {

struct Emp {
    QString name = QStringLiteral("김철수");
    int paynum = 1;
    double basicmon = 2'000'000, basicyear = 0, payyear = 0, basictime = 0, paytime = 0;
    int gugmin = 0;
    double gugnum = 2'000'000;
    int goyong = 7;
    int poptax = 0;
    int wife = 0, children = 0, family = 0;
    QString suendday;
    QString staffIn = QStringLiteral("2020-01-01");
};

const char* payselectOf(int paynum) { return paynum == 0 ? "연봉" : paynum == 2 ? "시급" : "월급"; }

long addEmployee(const Emp& e)
{
    static int number = 0;   // employee numbers are unique
    const QString sql = QStringLiteral(
        "INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, basicyear, payyear, basictime, paytime,"
        " gugmin, gugnum, goyong, poptax, wife, children, family, suendday, staff_in) VALUES ('S%18', '%1', %2, '%3',"
        " %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, '%16', '%17')")
        .arg(e.name).arg(e.paynum).arg(QString::fromUtf8(payselectOf(e.paynum)))
        .arg(e.basicmon, 0, 'f', 0).arg(e.basicyear, 0, 'f', 0).arg(e.payyear, 0, 'f', 0)
        .arg(e.basictime, 0, 'f', 2).arg(e.paytime, 0, 'f', 2).arg(e.gugmin).arg(e.gugnum, 0, 'f', 0)
        .arg(e.goyong).arg(e.poptax).arg(e.wife).arg(e.children).arg(e.family).arg(e.suendday).arg(e.staffIn).arg(++number);
    EXPECT_EQ(ExecuteSQL(sql), 1);
    return GetIdentity();
}

// Allowance accounts of every tax type: codes 20 + type.
void addAllowanceAccounts()
{
    for (int t = 0; t <= 5; ++t)
        ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, isection, freetax) VALUES (%1, '수당%2', 0, %2)")
                                 .arg(20 + t).arg(t)),
                  1);
}

double taxRow(int upcost, const QString& column)
{
    return kw::text::Val(GetTaxSQLValue(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM incometax WHERE upcost = ")
                                        + QString::number(upcost)).toString());
}

struct Asked {
    QString text, title;
    bool yesDefault;
};

class PayEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        addAllowanceAccounts();
        Seed::exampleRates();
    }

    PayOptions opts(bool insurance, bool incomeTax, bool followPay = false, int payUnit = 0)
    {
        PayOptions o;
        o.insuranceAuto = insurance;
        o.incomeTaxAuto = incomeTax;
        o.pensionFollowsPay = followPay;
        o.payUnit = payUnit;
        o.payDay = QStringLiteral("말일");
        return o;
    }

    // A record of the employee's new month, as the window prepares it.
    std::unique_ptr<PayRecord> open(long staff, const PayOptions& o, const QString& ym = QStringLiteral("2024-05"))
    {
        auto r = std::make_unique<PayRecord>(o);
        r->setPrompts({[this](const QString& text, const QString& title, bool yesDefault) {
            asked.append({text, title, yesDefault});
            if (answers.empty()) return yesDefault;
            const bool a = answers.front();
            answers.pop_front();
            return a;
        }});
        r->year = ym.left(4);
        r->month = ym.mid(5, 2);
        EXPECT_TRUE(r->LoadStaffPaySettings(staff));
        r->LoadPayMonth(0, 0);
        return r;
    }

    // A line typed into the entry row of a grid, then that grid summed and the record recomputed,
    // as the window's end-of-edit does.
    static void typeLine(PayRecord& r, int g, long account, double amount)
    {
        PayLine& l = r.line(g, r.rowCount(g));
        l = PayLine{};
        l.accountCode = account;
        l.name = QStringLiteral("수당");
        l.taxType = account >= 20 ? int(account - 20) : 0;
        l.amount = amount;
        r.AddEmptyGridRow(g);
        r.SumGridToFields(g);
        r.CalcPayFields(2);
    }

    static double amount(const PayRecord& r, int row) { return r.line(PayRecord::Deductions, row).amount; }

    TestEnv env{true};
    QList<Asked> asked;
    std::deque<bool> answers;
};

} // namespace

// The worked example of the engine: both insurances' shares on the base pay alone, the care line
// from the health line, the split of the deductions and the net pay.
TEST_F(PayEngine, WorkedExampleToTheWon)
{
    const long kim = addEmployee({});
    auto r = open(kim, opts(true, false));
    r->SetDefaultWorkdayAndPayDate(r->year, r->month, true);
    typeLine(*r, PayRecord::Allowances, 20, 300'000);

    EXPECT_EQ(r->V(2), 2'000'000);
    EXPECT_EQ(r->V(6), 2'300'000);
    EXPECT_EQ(amount(*r, r->m_RowPension), 90'000);
    EXPECT_EQ(amount(*r, r->m_RowEmployment), 18'400);
    EXPECT_EQ(amount(*r, r->m_RowHealth), 78'890);
    EXPECT_EQ(amount(*r, r->m_RowCare), 9'080);
    EXPECT_EQ(r->m_BaseDeduction, 182'500);
    EXPECT_EQ(r->V(8), 196'370);
    EXPECT_EQ(r->m_OtherDeduction, 13'870);
    EXPECT_EQ(r->V(10), 2'103'630);

    // The rows are those of the statutory accounts in their order.
    EXPECT_EQ(r->m_RowPension, 1);
    EXPECT_EQ(r->m_RowHealth, 2);
    EXPECT_EQ(r->m_RowCare, 3);
    EXPECT_EQ(r->m_RowEmployment, 4);
    EXPECT_EQ(r->m_RowIncomeTax, 5);
    EXPECT_EQ(r->m_RowLocalTax, 6);

    // Calculating again changes nothing.
    r->CalcPayFields(2);
    r->CalcPayFields(2);
    EXPECT_EQ(r->V(8), 196'370);
    EXPECT_EQ(r->V(10), 2'103'630);
    EXPECT_EQ(r->m_BaseDeduction, 182'500);
}

// The premium on the month's pay, kept in the base range and cut to 1,000 won before the rate.
TEST_F(PayEngine, PensionFollowingThePay)
{
    const long kim = addEmployee({.gugnum = 250'000, .goyong = 1});
    const struct { double pay, premium; const char* shown; } cases[] = {
        {250'000, 14'400, "320,000"}, {2'345'678, 105'520, "2,345,678"}, {6'000'000, 226'350, "5,030,000"},
    };
    // The worked examples hold for a pay month of their bounds (2020-07 to 2021-06).
    for (const auto& c : cases) {
        auto r = open(kim, opts(true, false, true), QStringLiteral("2021-03"));
        r->setField(2, c.pay);
        r->CalcPayFields(2);
        EXPECT_EQ(amount(*r, r->m_RowPension), c.premium) << c.pay;
        EXPECT_EQ(r->pnlName[PayRecord::pnlPensionBase], QString::fromUtf8(c.shown)) << c.pay;
    }
    // Option off: the stored standard monthly income as it is, no clamp, the panel untouched.
    auto r = open(kim, opts(true, false, false));
    r->setField(2, 6'000'000);
    r->CalcPayFields(2);
    EXPECT_EQ(amount(*r, r->m_RowPension), 11'250);
    EXPECT_EQ(r->pnlName[PayRecord::pnlPensionBase], QStringLiteral("250,000"));
}

// A stored standard monthly income above the upper bound (the staff editor stores the pay itself)
// pays the premium of the bound; the bound itself passes unchanged.
TEST_F(PayEngine, StoredPensionBaseAboveTheUpperBound)
{
    for (const double base : {6'500'000.0, 5'030'000.0}) {
        const long kim = addEmployee({.basicmon = base, .gugnum = base, .goyong = 1});
        auto r = open(kim, opts(true, false, false), QStringLiteral("2021-03"));
        r->setField(2, base);
        r->CalcPayFields(2);
        EXPECT_EQ(amount(*r, r->m_RowPension), 226'350) << base;
    }
}

// The bounds are those of the record's pay month: 6,500,000 won at 4.5 % lies below the bound of
// 2026-07 on (6,590,000) and above that of 2025-07 to 2026-06 (6,370,000), whether the base follows
// the pay or is the stored standard monthly income.
TEST_F(PayEngine, PensionBoundsOfThePayMonth)
{
    const long kim = addEmployee({.basicmon = 6'500'000, .gugnum = 6'500'000, .goyong = 1});
    const struct { const char* month; bool followPay; double premium; const char* shown; } cases[] = {
        {"2026-08", true, 292'500, "6,500,000"}, {"2026-05", true, 286'650, "6,370,000"},
        {"2026-08", false, 292'500, nullptr},    {"2026-05", false, 286'650, nullptr},
        {"2020-03", true, 218'700, "4,860,000"},   // 2019-07 to 2020-06
        {"2019-05", true, 210'600, "4,680,000"},   // 2018-07 to 2019-06
        {"2019-05", false, 210'600, nullptr},
        {"2009-03", true, 165'600, "3,680,000"},   // before the table: its first row (2010-07)
    };
    for (const auto& c : cases) {
        auto r = open(kim, opts(true, false, c.followPay), QString::fromUtf8(c.month));
        r->setField(2, 6'500'000);
        r->CalcPayFields(2);
        EXPECT_EQ(amount(*r, r->m_RowPension), c.premium) << c.month << " " << c.followPay;
        if (c.shown) EXPECT_EQ(r->pnlName[PayRecord::pnlPensionBase], QString::fromUtf8(c.shown)) << c.month;
    }
}

// A type-4 allowance stays out of the pension base; the premium it would add is paid with the
// pay once, however often the record is calculated.
TEST_F(PayEngine, PensionDifferenceIsPaidOnce)
{
    const long kim = addEmployee({.goyong = 1});
    auto r = open(kim, opts(true, false, true));
    r->setField(2, 2'000'000);
    typeLine(*r, PayRecord::Allowances, 22, 30'000);   // outside pay
    typeLine(*r, PayRecord::Allowances, 24, 500'000);  // all but national pension
    EXPECT_EQ(amount(*r, r->m_RowPension), 90'000);
    EXPECT_EQ(r->V(9), 30'000 + 22'500);
    EXPECT_EQ(r->V(10), 2'500'000 - 90'000 + 52'500);
    for (int i = 0; i < 3; ++i) r->CalcPayFields(2);
    EXPECT_EQ(r->V(9), 52'500);
    EXPECT_EQ(r->V(10), 2'462'500);
    // Once the allowance is gone the difference goes with it.
    r->line(PayRecord::Allowances, 2).amount = 0;
    r->SumGridToFields(PayRecord::Allowances);
    r->CalcPayFields(2);
    EXPECT_EQ(r->V(9), 30'000);
    EXPECT_EQ(r->V(10), 2'000'000 - 90'000 + 30'000);
}

// Line sums by tax type into the fields and their tags, the gross and the one-shot tag of field 9.
TEST_F(PayEngine, LineSumsByTaxType)
{
    const long kim = addEmployee({.goyong = 0});
    auto r = open(kim, opts(false, false));
    r->setField(2, 2'000'000);
    r->setField(9, 999);   // whatever field 9 held: the sum replaces it
    auto& g = r->grid(PayRecord::Allowances);
    g.clear();
    const double amounts[] = {100'000, 50'000, 30'000, 20'000, 10'000, 7'000};
    for (int t = 0; t <= 5; ++t) g.append(PayLine{QStringLiteral("x"), amounts[t], t, 20 + t});
    r->AddEmptyGridRow(PayRecord::Allowances);
    r->SumGridToFields(PayRecord::Allowances);
    EXPECT_EQ(r->V(5), 110'000);
    EXPECT_EQ(r->tag5, 10'000);
    EXPECT_EQ(r->V(7), 70'000);
    EXPECT_EQ(r->tag7, 20'000);
    EXPECT_EQ(r->V(9), 30'000);
    EXPECT_EQ(r->V(6), 2'180'000);

    r->tag9 = 1'000;
    r->CalcGrossAndNet();
    EXPECT_EQ(r->V(10), 2'180'000 + 30'000 + 1'000);
    EXPECT_EQ(r->tag9, 0);
    r->CalcGrossAndNet();
    EXPECT_EQ(r->V(10), 2'210'000);

    // A grid without rows leaves the fields alone.
    g.clear();
    r->SumGridToFields(PayRecord::Allowances);
    EXPECT_EQ(r->V(5), 110'000);
}

// The table path by family count, the bases of type-3 and type-4 allowances, the local income tax
// and the split of both taxes.
TEST_F(PayEngine, IncomeTaxFromTheTable)
{
    const long kim = addEmployee({.goyong = 0, .poptax = 1, .wife = 1, .children = 1});
    auto r = open(kim, opts(false, true));
    r->SetDefaultWorkdayAndPayDate(r->year, r->month, true);
    typeLine(*r, PayRecord::Allowances, 21, 200'000);   // non-taxable: out of the base
    typeLine(*r, PayRecord::Allowances, 23, 100'000);   // income tax and employment only: in it
    typeLine(*r, PayRecord::Allowances, 24, 50'000);    // all but pension: in it
    // Taxable 2,150,000 -> band 2,150; base pay alone 2,000,000 -> band 2,000; family 1+1+2 = 4.
    const double tax = taxRow(2150, QStringLiteral("taxn4"));
    const double baseTax = taxRow(2000, QStringLiteral("taxn4"));
    ASSERT_GT(tax, 0);
    EXPECT_EQ(amount(*r, r->m_RowIncomeTax), tax);
    EXPECT_EQ(amount(*r, r->m_RowLocalTax), RoundDown(tax * 0.1, -1));
    EXPECT_EQ(r->m_BaseDeduction, baseTax + RoundDown(baseTax * 0.1, -1));
    EXPECT_EQ(r->V(8), tax + RoundDown(tax * 0.1, -1));
    EXPECT_EQ(r->V(10), 2'350'000 - r->V(8));
    EXPECT_TRUE(asked.isEmpty());

    // Not subject to income tax: both lines 0, in manual mode too.
    r->m_IncomeTaxOn = 0;
    r->manualDeductions = true;
    r->CalcPayFields(2);
    EXPECT_EQ(amount(*r, r->m_RowIncomeTax), 0);
    EXPECT_EQ(amount(*r, r->m_RowLocalTax), 0);
    EXPECT_EQ(r->V(8), 0);
}

// A rate on the income-tax account taxes a flat share, with a notice shown once per window and
// never again once the clerk said so.
TEST_F(PayEngine, FlatRateIncomeTaxAndItsNotice)
{
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE gejung SET ipercent = 3.3 WHERE code = 5")), 1);
    const long kim = addEmployee({.basicmon = 1'234'567, .goyong = 0, .poptax = 1});
    auto r = open(kim, opts(false, true));
    answers = {false};
    r->SetDefaultWorkdayAndPayDate(r->year, r->month, true);
    EXPECT_EQ(amount(*r, r->m_RowIncomeTax), 40'740);
    EXPECT_EQ(amount(*r, r->m_RowLocalTax), 4'070);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, QStringLiteral("소득세 계산기준 알림"));
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("설정하신 소득세율(3.3%)로 계산이 됩니다.\r\n\r\n")));
    EXPECT_FALSE(asked[0].yesDefault);
    r->CalcPayFields(2);
    EXPECT_EQ(asked.size(), 1);

    // Another window asks again; Yes keeps it quiet for good.
    auto r2 = open(kim, opts(false, true));
    answers = {true};
    r2->SetDefaultWorkdayAndPayDate(r2->year, r2->month, true);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("Pay_소득세계산기준알림")),
              QStringLiteral("1"));
    auto r3 = open(kim, opts(false, true));
    r3->SetDefaultWorkdayAndPayDate(r3->year, r3->month, true);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(amount(*r3, r3->m_RowIncomeTax), 40'740);
}

// With no rows in the income-tax table only the table's tax stops: an account's own rate takes no
// table and computes as before, while the table's tax stops the pass and marks the month not
// calculated, so that no save stores a tax of 0.
TEST_F(PayEngine, AnEmptyIncomeTaxTableStopsOnlyTheTablesTax)
{
    DBTax_Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((env.dataFolder() + QStringLiteral("/dbTaxList.mdb")).toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM incometax", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(DBTax_Open());

    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE gejung SET ipercent = 3.3 WHERE code = 5")), 1);
    const long kim = addEmployee({.basicmon = 1'234'567, .goyong = 0, .poptax = 1});
    auto flat = open(kim, opts(false, true));
    answers = {false};
    flat->SetDefaultWorkdayAndPayDate(flat->year, flat->month, true);
    EXPECT_EQ(amount(*flat, flat->m_RowIncomeTax), 40'740);
    EXPECT_FALSE(flat->FiguresNotCalculated());

    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE gejung SET ipercent = 0 WHERE code = 5")), 1);
    auto table = open(kim, opts(false, true));
    EXPECT_THROW(table->SetDefaultWorkdayAndPayDate(table->year, table->month, true), kw::db::DbException);
    EXPECT_TRUE(table->FiguresNotCalculated());
}

// Which insurances are computed follows the employee's marks and the option; an employee with
// none is offered the insurances once the probation has ended.
TEST_F(PayEngine, InsuranceSwitchesAndProbation)
{
    // National pension only: the other lines keep what they hold.
    const long p = addEmployee({.goyong = 1});
    auto r = open(p, opts(true, false));
    r->line(PayRecord::Deductions, r->m_RowHealth).amount = 111;
    r->line(PayRecord::Deductions, r->m_RowEmployment).amount = 222;
    r->SetDefaultWorkdayAndPayDate(r->year, r->month, true);
    EXPECT_EQ(amount(*r, r->m_RowPension), 90'000);
    EXPECT_EQ(amount(*r, r->m_RowHealth), 111);
    EXPECT_EQ(amount(*r, r->m_RowEmployment), 222);
    EXPECT_EQ(amount(*r, r->m_RowCare), 0);

    // Insurance option off: nothing computed at all.
    auto off = open(p, opts(false, false));
    off->SetDefaultWorkdayAndPayDate(off->year, off->month, true);
    EXPECT_EQ(amount(*off, off->m_RowPension), 0);

    // Probation: ended before the pay month asks; ends in the pay month does not; an empty date never.
    const long q = addEmployee({.name = QStringLiteral("이수습"), .goyong = 0, .suendday = QStringLiteral("2024-04-20")});
    auto before = open(q, opts(true, false), QStringLiteral("2024-04"));
    before->SetDefaultWorkdayAndPayDate(before->year, before->month, true);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(before->V(8), 0);

    answers = {true};
    auto after = open(q, opts(true, false), QStringLiteral("2024-05"));
    after->SetDefaultWorkdayAndPayDate(after->year, after->month, true);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("수습만료일이 지났습니다.   \r\n\r\n이수습사원을 4대보험 대상자로 수정 하시겠습니까?   "));
    EXPECT_EQ(amount(*after, after->m_RowPension), 90'000);
    EXPECT_EQ(amount(*after, after->m_RowHealth), 68'600);
    EXPECT_EQ(amount(*after, after->m_RowEmployment), 16'000);
    EXPECT_EQ(after->m_IncomeTaxOn, 1);
    EXPECT_EQ(after->pnlName[PayRecord::pnlInsurances], QStringLiteral("수습만료일 대상자"));
    EXPECT_EQ(after->m_Insure[0] + after->m_Insure[1] + after->m_Insure[2], 0);

    // Every later pass of the month opened keeps the answer: nothing is asked again.
    after->CalcPayFields(2);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(amount(*after, after->m_RowPension), 90'000);
    // The month opened again asks again. No: no insurance, and the panel and the income tax are the
    // employee's own again.
    answers = {false};
    after->LoadPayMonth(0, 0);
    after->SetDefaultWorkdayAndPayDate(after->year, after->month, true);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(amount(*after, after->m_RowPension), 0);
    EXPECT_EQ(after->m_IncomeTaxOn, 0);
    EXPECT_EQ(after->pnlName[PayRecord::pnlInsurances], QString());

    // January compares against December of the year before.
    auto jan = open(q, opts(true, false), QStringLiteral("2024-01"));
    EXPECT_EQ(jan->GetPrevYearMonth(), QStringLiteral("2023-12"));
    const long none = addEmployee({.name = QStringLiteral("박무"), .goyong = 0});
    auto n = open(none, opts(true, false));
    n->setField(2, 2'000'000);
    n->CalcPayFields(2);
    EXPECT_EQ(asked.size(), 2);
}

// Typed premiums stay as typed in manual mode; care and local tax still follow them.
TEST_F(PayEngine, ManualDeductions)
{
    const long kim = addEmployee({.poptax = 1});
    auto r = open(kim, opts(true, true));
    r->SetDefaultWorkdayAndPayDate(r->year, r->month, true);
    r->manualDeductions = true;
    r->line(PayRecord::Deductions, r->m_RowHealth).amount = 100'000;
    r->line(PayRecord::Deductions, r->m_RowIncomeTax).amount = 50'000;
    r->line(PayRecord::Deductions, r->m_RowPension).amount = 1'000;
    r->CalcPayFields(2);
    EXPECT_EQ(amount(*r, r->m_RowHealth), 100'000);
    EXPECT_EQ(amount(*r, r->m_RowCare), 11'520);
    EXPECT_EQ(amount(*r, r->m_RowPension), 1'000);
    EXPECT_EQ(amount(*r, r->m_RowIncomeTax), 50'000);
    EXPECT_EQ(amount(*r, r->m_RowLocalTax), 5'000);
    EXPECT_EQ(amount(*r, r->m_RowEmployment), 16'000);   // left from the automatic pass
}

// A statutory account that is missing is skipped: its amount lands in no other line.
TEST_F(PayEngine, MissingStatutoryAccount)
{
    ASSERT_EQ(ExecuteSQL(QStringLiteral("DELETE FROM gejung WHERE code = 4")), 1);
    const long kim = addEmployee({.poptax = 1});
    auto r = open(kim, opts(true, true));
    EXPECT_EQ(r->m_RowEmployment, 0);
    EXPECT_EQ(r->m_RowIncomeTax, 4);
    r->SetDefaultWorkdayAndPayDate(r->year, r->month, true);
    EXPECT_EQ(amount(*r, r->m_RowPension), 90'000);
    EXPECT_EQ(amount(*r, r->m_RowHealth), 68'600);
    EXPECT_EQ(amount(*r, r->m_RowCare), 7'900);
    const double tax = taxRow(2000, QStringLiteral("tax1"));
    EXPECT_EQ(amount(*r, r->m_RowIncomeTax), tax);
    EXPECT_EQ(r->V(8), 90'000 + 68'600 + 7'900 + tax + RoundDown(tax * 0.1, -1));
    EXPECT_EQ(r->m_OtherDeduction, 0);

    // A saved record without its income-tax line (a refund month as the import writes it) gets
    // the statutory lines it lacks when it is recalculated, and withholds what a new month does.
    const long rec = Seed::payMonth({.staff = kim, .month = QStringLiteral("2024-06"), .basicost = 2'000'000,
                                     .lines = {Seed::deduction(2, 90'000, 4.5), Seed::deduction(6, 999, 10)}});
    ASSERT_GT(rec, 0);
    PayRecord saved(opts(true, true));
    saved.LoadStaffPaySettings(kim);
    saved.LoadPayMonth(1, rec);
    EXPECT_EQ(saved.m_RowIncomeTax, 0);
    saved.CalcPayFields(2);
    EXPECT_EQ(saved.line(PayRecord::Deductions, 1).amount, 90'000);
    ASSERT_GT(saved.m_RowIncomeTax, 0);
    EXPECT_EQ(amount(saved, saved.m_RowIncomeTax), tax);
    EXPECT_EQ(amount(saved, saved.m_RowLocalTax), RoundDown(tax * 0.1, -1));
    EXPECT_EQ(amount(saved, saved.m_RowHealth), 68'600);
    EXPECT_EQ(saved.m_RowEmployment, 0);   // its account is gone
    EXPECT_EQ(saved.V(8), 90'000 + 68'600 + 7'900 + tax + RoundDown(tax * 0.1, -1));
}

// A saved record comes back with its fields, lines and stored rates; a changed account rate is
// noticed but the stored one still computes.
TEST_F(PayEngine, LoadingASavedRecord)
{
    const long kim = addEmployee({});
    const long rec = Seed::payMonth(
        {.staff = kim, .month = QStringLiteral("2024-03"), .workday = 31, .basicost = 2'000'000, .bigo = QStringLiteral("메모"),
         .spaydate = QStringLiteral("2024-03-31"),
         .lines = QList<Seed::PayLineSeed>{Seed::allowance(20, 300'000), Seed::allowance(22, 10'000, 2)}
                  + Seed::statutoryDeductions(90'000, 78'890, 9'080, 18'400, 0, 0)});
    ASSERT_GT(rec, 0);
    PayRecord r(opts(true, false));
    r.LoadStaffPaySettings(kim);
    r.year = QStringLiteral("2024");
    r.month = QStringLiteral("03");
    r.LoadPayMonth(0, 0);
    EXPECT_EQ(r.m_FormMode, 2);
    EXPECT_EQ(r.m_PayCode, rec);
    EXPECT_FALSE(r.rateChanged);
    EXPECT_EQ(r.field(11), QStringLiteral("메모"));
    EXPECT_EQ(r.payDate, QStringLiteral("2024-03-31"));
    EXPECT_EQ(r.rowCount(PayRecord::Allowances), 3);   // two lines and the entry row
    EXPECT_EQ(r.rowCount(PayRecord::Deductions), 7);
    EXPECT_EQ(r.V(5), 300'000);
    EXPECT_EQ(r.V(9), 10'000);
    EXPECT_EQ(r.V(8), 196'370);
    EXPECT_EQ(r.V(10), 2'300'000 - 196'370 + 10'000);
    EXPECT_EQ(r.m_RowCare, 3);

    // The health rate rises in the register: the record notices, but keeps computing with 3.43 %.
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE gejung SET ipercent = 3.5 WHERE code = 3")), 1);
    r.LoadPayMonth(1, rec);
    EXPECT_TRUE(r.rateChanged);
    r.CalcPayFields(2);
    EXPECT_EQ(amount(r, r.m_RowHealth), 78'890);
    // The base pay of a saved record stays when the worked days are left.
    r.setField(2, 1'000'000);
    r.CalcPayFields(1);
    EXPECT_EQ(r.V(2), 1'000'000);

    // A code that no longer exists prepares a new month.
    r.LoadPayMonth(1, rec + 100);
    EXPECT_EQ(r.m_FormMode, 1);
    EXPECT_EQ(r.m_PayCode, 0);
    EXPECT_EQ(r.rowCount(PayRecord::Allowances), 1);
}

// A record opened by its code is its own employee's whoever was shown before (another employee of
// the same name): its panels, its employee's settings and the income tax they give.
TEST_F(PayEngine, ARecordOpenedByItsCodeIsCalculatedWithItsOwnEmployeesSettings)
{
    const long taxed = addEmployee({.goyong = 0, .poptax = 1, .wife = 1});
    const long untaxed = addEmployee({.goyong = 0, .poptax = 0});
    const auto record = [](long staff) {
        return Seed::payMonth({.staff = staff, .month = QStringLiteral("2024-05"), .workday = 31, .basicost = 1'500'000,
                               .lines = Seed::statutoryDeductions(0, 0, 0, 0, 0, 0)});
    };
    const long taxedPay = record(taxed), untaxedPay = record(untaxed);
    ASSERT_GT(taxedPay, 0);
    ASSERT_GT(untaxedPay, 0);
    const double tax = taxRow(1800, QStringLiteral("tax2"));
    ASSERT_GT(tax, 0);
    // From each employee's month shown, the other's record by its code.
    for (const auto& [shown, opened, expected] : {std::tuple{taxed, untaxedPay, 0.0}, std::tuple{untaxed, taxedPay, tax}}) {
        SCOPED_TRACE(opened == untaxedPay ? "the untaxed one's record" : "the taxed one's record");
        auto r = open(shown, opts(false, true));
        r->LoadPayMonth(1, opened);
        const long own = opened == untaxedPay ? untaxed : taxed;
        EXPECT_EQ(r->m_StaffCode, own);
        EXPECT_EQ(r->pnlName[PayRecord::pnlStaffNumber].toStdString(),
                  GetSQLValue(QStringLiteral("SELECT sacode FROM staff WHERE code = %1").arg(own)).toString().toStdString());
        EXPECT_EQ(r->pnlName[PayRecord::pnlFamilyCount].toStdString(), own == taxed ? "2" : "1");
        EXPECT_EQ(r->V(2), 1'500'000);
        r->setField(2, 1'800'000);
        r->CalcPayFields(2);
        EXPECT_EQ(amount(*r, r->m_RowIncomeTax), expected);
        EXPECT_EQ(amount(*r, r->m_RowLocalTax), RoundDown(expected * 0.1, -1));
    }
}

// Long-term care is deducted from July 2008 on: before it the line is listed but not computed.
TEST_F(PayEngine, CareLineFromJuly2008)
{
    const long kim = addEmployee({.goyong = 2});
    auto june = open(kim, opts(true, false), QStringLiteral("2008-06"));
    EXPECT_EQ(june->m_RowCare, 0);
    EXPECT_EQ(june->rowCount(PayRecord::Deductions), 7);
    june->SetDefaultWorkdayAndPayDate(june->year, june->month, true);
    EXPECT_EQ(june->line(PayRecord::Deductions, 3).amount, 0);
    auto july = open(kim, opts(true, false), QStringLiteral("2008-07"));
    EXPECT_EQ(july->m_RowCare, 3);
}

// The pay basis of each pay type and the default worked days and pay date.
TEST_F(PayEngine, PayTypesAndDefaultWorkdays)
{
    const long hourly = addEmployee({.paynum = 2, .basicmon = 0, .basictime = 9'860, .paytime = 160, .goyong = 0});
    auto h = open(hourly, opts(false, false), QStringLiteral("2024-04"));
    EXPECT_EQ(h->workdayCaption, QStringLiteral("총근무시간"));
    h->SetDefaultWorkdayAndPayDate(h->year, h->month, true);
    EXPECT_EQ(h->field(1), QStringLiteral("160"));
    EXPECT_EQ(h->payDate, QStringLiteral("2024-04-30"));
    EXPECT_EQ(h->V(2), 1'577'600);
    EXPECT_EQ(h->pnlName[PayRecord::pnlPayAmount], QStringLiteral("1,577,600"));
    EXPECT_EQ(h->pnlName[PayRecord::pnlPayForm], QStringLiteral("시급 :9,860 * 160"));
    EXPECT_EQ(h->V(10), 1'577'600);

    const long annual = addEmployee({.paynum = 0, .basicmon = 0, .basicyear = 2'500'000, .payyear = 30'000'000});
    PayOptions o = opts(false, false);
    o.payDay = QStringLiteral("10 일");
    auto a = open(annual, o, QStringLiteral("2024-01"));
    EXPECT_EQ(a->pnlName[PayRecord::pnlPayType], QStringLiteral("연봉(12)"));
    EXPECT_EQ(a->pnlName[PayRecord::pnlPayForm], QStringLiteral("연봉 :30,000,000/12"));
    EXPECT_EQ(a->workdayCaption, QStringLiteral(" 근무일수 "));
    a->SetDefaultWorkdayAndPayDate(a->year, a->month, true);
    EXPECT_EQ(a->field(1), QStringLiteral("31"));            // December's days
    EXPECT_EQ(a->payDate, QStringLiteral("2024-01-10"));
    EXPECT_EQ(a->V(2), 2'500'000);

    const long monthly = addEmployee({.basicmon = 500});
    o.payDay = QStringLiteral("말일");
    auto m = open(monthly, o, QStringLiteral("2024-02"));
    EXPECT_EQ(m->pnlName[PayRecord::pnlPayForm], QStringLiteral("월급 :0,500"));
    m->SetDefaultWorkdayAndPayDate(m->year, m->month, false);
    EXPECT_EQ(m->field(1), QStringLiteral("28"));            // also in a leap year
    EXPECT_EQ(m->payDate, QStringLiteral("2024-02-29"));   // the calendar's last day
    o.payDay = QStringLiteral(" ");
    auto blank = open(monthly, o);
    blank->SetDefaultWorkdayAndPayDate(blank->year, blank->month, true);
    EXPECT_EQ(blank->field(1), QString());
    EXPECT_EQ(blank->field(2), QString());
}

// Emptied fields and the memo recompute nothing; the net-pay fields recompute only the net.
TEST_F(PayEngine, WhatEachFieldRecomputes)
{
    const long kim = addEmployee({});
    PayOptions o = opts(true, false, false, 2);
    auto r = open(kim, o);
    r->SetDefaultWorkdayAndPayDate(r->year, r->month, true);
    const double net = r->V(10);
    r->setField(3, QString());
    r->setField(10, QStringLiteral("1"));
    r->CalcPayFields(3);
    EXPECT_EQ(r->V(10), 1);
    r->CalcPayFields(11);
    EXPECT_EQ(r->V(10), 1);
    r->setField(7, 5);   // typed non-taxable total: only the net follows, from the fields as they stand
    r->CalcPayFields(7);
    EXPECT_EQ(r->V(10), net);
    r->setField(2, 2'000'005);
    r->CalcPayFields(2);
    EXPECT_EQ(r->V(6), 2'000'010);
    EXPECT_EQ(r->V(10), RoundDown(2'000'010 - r->V(8), -1));
}

// A missing pension base is completed from the grade table and kept in the staff row.
TEST_F(PayEngine, PensionBaseFromGrade)
{
    const double avg = kw::text::Val(GetSQLValue(QStringLiteral("SELECT avgcost FROM taxlist WHERE code = 10")).toString());
    ASSERT_GT(avg, 0);
    const long kim = addEmployee({.gugmin = 10, .gugnum = 0});
    PayRecord r(opts(true, false));
    ASSERT_TRUE(r.LoadStaffPaySettings(kim));
    EXPECT_EQ(r.m_PensionBase, avg);
    EXPECT_EQ(kw::text::Val(GetSQLValue(QStringLiteral("SELECT gugnum FROM staff WHERE code = %1").arg(kim)).toString()), avg);
    EXPECT_EQ(r.pnlName[PayRecord::pnlInsurances], QStringLiteral("연금,건강,고용"));
    EXPECT_EQ(r.pnlName[PayRecord::pnlFamilyCount], QStringLiteral("1"));
}

// A grade whose standard income the grade table holds as no number (another program's text or bytes):
// the base is no number either, never 0, nothing is written to the staff row, and the month's pension
// line is marked so the save refuses it by name.
TEST_F(PayEngine, PensionBaseFromAGradeStoredAsNoNumberIsNoNumber)
{
    for (const char* stored : {"'Infinity'", "'Infinity' || char(10)", "X'496E66696E697479'", "'abc'"}) {
        SCOPED_TRACE(stored);
        ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE taxlist SET avgcost = %1 WHERE code = 10").arg(QString::fromUtf8(stored))), 1);
        const long kim = addEmployee({.gugmin = 10, .gugnum = 0, .goyong = 1});
        auto r = open(kim, opts(true, false));
        EXPECT_FALSE(kw::text::IsHeldNumber(r->m_PensionBase)) << r->m_PensionBase;
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT gugnum FROM staff WHERE code = %1").arg(kim)).toDouble(), 0);
        r->SetDefaultWorkdayAndPayDate(r->year, r->month, true);
        EXPECT_FALSE(kw::text::IsHeldNumber(amount(*r, r->m_RowPension))) << amount(*r, r->m_RowPension);
        EXPECT_TRUE(r->ValueNotHeldRefusal().startsWith(QStringLiteral("[국민연금]의 값 범위초과"))) << r->ValueNotHeldRefusal().toStdString();
    }
}
