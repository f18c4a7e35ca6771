// The per-employee and per-month detail, the monthly ledger, the pay totals and the analysis graph
// query over a fixture year of pay records.
#include "TestEnv.h"
#include "builders/PayListBuilders.h"
#include "core/db/modMDB_Func.h"
#include "builders/StaffBuilders.h"
#include "core/modGlobal.h"
#include "pay/PayRecord.h"
#include "reports/PayDetail.h"
#include "reports/PayGraph.h"
#include "reports/PayLedger.h"
#include "reports/PayTotals.h"
#include "reports/modPaylist.h"
#include <gtest/gtest.h>
#include <tuple>

using namespace kw::reports;

namespace kw::reports {
void PrintTo(const BoundSql& q, std::ostream* os)
{
    QStringList values;
    for (const QVariant& v : q.values) values << v.toString();
    *os << q.sql.toStdString() << " [" << values.join(", ").toStdString() << "]";
}
} // namespace kw::reports

namespace {

// The records of one month as the ledger and the detail read them.
QVector<PaylistRecord> monthRecords(const QString& month)
{
    PayLedgerFilter f;
    f.month = month;
    QVector<PaylistRecord> records;
    EXPECT_TRUE(LoadPayDetailRecords(BuildPayLedgerSql(f), records));
    return records;
}

// Two employees in two departments, three months each (January to March 2024); 김철수 has a bonus
// in March and a taxable allowance every month; the statutory lines stand in the order saved.
struct YearFixture {
    long sales = 0, office = 0, kim = 0, lee = 0, duty = 0, family = 0, other = 0;
    QVector<long> kimCodes, leeCodes;
    YearFixture()
    {
        sales = PaySeed::department("영업부");
        office = PaySeed::department("관리부");
        const long pos = PaySeed::position("사원");
        PaySeed::Staff insured;
        insured.name = "김철수";
        insured.station = sales;
        insured.promotion = pos;
        insured.goyong = 7;
        kim = PaySeed::staff(insured);
        lee = PaySeed::staff("이영희", office, pos);
        duty = PaySeed::account("직책수당", 0, 0);
        family = PaySeed::account("가족수당", 0, 0);
        other = PaySeed::account("조합비", 1, 0);
        for (int m = 1; m <= 3; ++m) {
            const QString month = QString("2024-%1").arg(m, 2, 10, QChar('0'));
            PaySeed::Pay p;
            p.staffCode = kim;
            p.sdate = month;
            p.basicost = 2000000;
            p.sucost = 100000;
            p.freecost = 200000;
            p.sacost = m == 3 ? 1000000 : 0;
            p.saBigo = m == 3 ? "*설상여" : "";
            p.tocost = p.basicost + p.sucost + p.freecost + p.sacost;
            p.comcost = 25000;
            p.lines = {{duty, 100000, 0, 0},      {2, 94500, 1, 0, 4.5},   {3, 74970, 1, 0, 3.545},
                       {7, 9700, 1, 0, 12.95},    {4, 18900, 1, 0, 0.9},   {5, 40000, 1, 0},
                       {6, 4000, 1, 0, 10},       {other, 10000, 1, 0},     {9, 25000, 0, 2}};
            p.gocost = 94500 + 74970 + 9700 + 18900 + 40000 + 4000 + 10000;
            p.bagocost = p.gocost - 10000;
            p.sugocost = 10000;
            p.recost = p.tocost - p.gocost + p.comcost;
            kimCodes << PaySeed::pay(p);
            PaySeed::Pay q;
            q.staffCode = lee;
            q.sdate = month;
            q.basicost = 3000000;
            q.sucost = 50000;
            q.tocost = 3050000;
            q.lines = {{family, 50000, 0, 0}, {2, 135000, 1, 0, 4.5}, {5, 90000, 1, 0}};
            q.gocost = m == 2 ? 0 : 225000;
            if (m == 2) q.lines = {{family, 50000, 0, 0}};
            q.recost = q.tocost - q.gocost;
            leeCodes << PaySeed::pay(q);
        }
    }
};

PayDetailFilter year2024()
{
    PayDetailFilter f;
    f.dateFrom = "2024-01-01";
    f.dateTo = "2024-12-31";
    return f;
}

} // namespace

TEST(PayDetail, RowsAndBonusOptions)
{
    TestEnv env(true);
    YearFixture fx;
    QVector<PaylistRecord> records;
    ASSERT_TRUE(LoadPayDetailRecords(BuildPayDetailSql(year2024()), records));
    ASSERT_EQ(records.size(), 6);
    EXPECT_EQ(records[0].hname, "이영희");   // by department, name, month
    EXPECT_EQ(records[3].sdate, "2024-01");
    const auto lines = LoadStatutoryLines(records);
    const PaylistRecord& kimMarch = records[5];
    ASSERT_EQ(kimMarch.sdate, "2024-03");
    ASSERT_EQ(lines.value(kimMarch.payCode).size(), 6);   // the union dues are no statutory line

    IncomeTaxFn noTax;
    PayDetailRow row = ComputePayDetailRow(kimMarch, lines.value(kimMarch.payCode), {}, noTax);
    EXPECT_EQ(row.month, "03");
    EXPECT_EQ(*row.at(8), 1000000);
    EXPECT_EQ(*row.at(6), 2200000);
    EXPECT_EQ(*row.at(11), 94500);
    EXPECT_EQ(*row.at(16), 9700);
    EXPECT_EQ(*row.at(17), 10000);                      // other deductions: the dues
    EXPECT_EQ(*row.at(18), kimMarch.gocost);
    EXPECT_EQ(*row.at(10), kimMarch.tocost + 25000);
    EXPECT_EQ(*row.at(19), kimMarch.recost);

    // "미공제제외": total paid and net pay without the outside-paid amounts.
    PayDetailOptions vat;
    vat.excludeOutside = true;
    row = ComputePayDetailRow(kimMarch, lines.value(kimMarch.payCode), vat, noTax);
    EXPECT_EQ(*row.at(10), kimMarch.tocost);
    EXPECT_EQ(*row.at(19), kimMarch.recost - 25000);

    // "상여금제외" (the one company): the bonus shows 0 and leaves total paid and net pay.
    PayDetailOptions noBonus;
    noBonus.special = true;
    noBonus.excludeAllBonus = true;
    row = ComputePayDetailRow(kimMarch, lines.value(kimMarch.payCode), noBonus, noTax);
    EXPECT_EQ(*row.at(8), 0);
    EXPECT_EQ(*row.at(19), kimMarch.recost - 1000000);
    EXPECT_EQ(*row.at(18), kimMarch.gocost);
    // "상여금 *제외" needs the memo's star and the one company.
    PayDetailOptions star;
    star.excludeStarBonus = true;
    EXPECT_EQ(*ComputePayDetailRow(kimMarch, {}, star, noTax).at(8), 1000000);
    star.special = true;
    EXPECT_EQ(*ComputePayDetailRow(kimMarch, {}, star, noTax).at(8), 0);
}

TEST(PayDetail, BonusRecompute)
{
    TestEnv env(true);
    YearFixture fx;
    QVector<PaylistRecord> records;
    ASSERT_TRUE(LoadPayDetailRecords(BuildPayDetailSql(year2024()), records));
    const auto lines = LoadStatutoryLines(records);
    const PaylistRecord& kimMarch = records[5];
    PayDetailOptions o;
    o.special = true;
    o.recomputeBonus = true;
    o.insuranceAuto = true;
    o.pensionFollowsPay = true;
    IncomeTaxFn tax = [](double amount, long) { return amount == 3100000 ? 100000.0 : -1.0; };
    const PayDetailRow row = ComputePayDetailRow(kimMarch, lines.value(kimMarch.payCode), o, tax);
    // Base: gross 3,300,000 less non-taxable 200,000.
    EXPECT_EQ(*row.at(11), 139500);          // 3,100,000 x 4.5 %
    EXPECT_EQ(*row.at(12), 109890);          // cut to 10 won of 3,100,000 x 3.545 %
    EXPECT_EQ(*row.at(16), 14230);           // 109,890 x 12.95 %, from the recomputed health line
    EXPECT_EQ(*row.at(13), 27900);
    EXPECT_EQ(*row.at(14), 100000);
    EXPECT_EQ(*row.at(15), 10000);           // 10 % of the recomputed income tax
    const double change = (139500 - 94500) + (109890 - 74970) + (14230 - 9700) + (27900 - 18900) +
                          (100000 - 40000) + (10000 - 4000);
    EXPECT_EQ(*row.at(18), kimMarch.gocost + change);
    EXPECT_EQ(*row.at(17), 10000);           // other deductions stay
    EXPECT_EQ(*row.at(19), kimMarch.recost - change);
    // A month without a bonus keeps its stored amounts.
    const PayDetailRow jan = ComputePayDetailRow(records[3], lines.value(records[3].payCode), o, tax);
    EXPECT_EQ(*jan.at(11), 94500);
    EXPECT_EQ(*jan.at(18), records[3].gocost);
    // A base above the pension's upper bound is recomputed on the bound of the record's pay month.
    PaylistRecord big = kimMarch;
    big.tocost += 5000000;
    EXPECT_DOUBLE_EQ(*ComputePayDetailRow(big, lines.value(big.payCode), o, tax).at(11), 265500);   // 2024-03: 5,900,000 x 4.5 %
    big.sdate = QStringLiteral("2021-03");
    EXPECT_DOUBLE_EQ(*ComputePayDetailRow(big, lines.value(big.payCode), o, tax).at(11), 226350);   // 2021-03: 5,030,000 x 4.5 %
}

// The recompute works out a line only where the pay entry window charges it to the employee: the
// insurances while 고용자동계산 is on and only those he is marked for (care with health), income
// tax while 소득세자동계산 is on, at 0 for an employee not subject to it. With 공제수동입력 on the
// amounts typed stand (care and local income tax follow them, as stored). Every other line shows as
// stored, and the totals follow the lines shown.
TEST(PayDetail, BonusRecomputeWorksOutOnlyTheLinesThePayWindowCharges)
{
    TestEnv env(true);
    YearFixture fx;
    QVector<PaylistRecord> records;
    ASSERT_TRUE(LoadPayDetailRecords(BuildPayDetailSql(year2024()), records));
    const auto lines = LoadStatutoryLines(records);
    const PaylistRecord& kimMarch = records[5];
    EXPECT_EQ(kimMarch.goyong, 7);
    EXPECT_EQ(kimMarch.poptax, 1);
    IncomeTaxFn tax = [](double amount, long) { return amount == 3100000 ? 100000.0 : -1.0; };
    // Columns 11 to 16: 국민연금, 건강보험, 고용보험, 소득세, 지방소득세, 장기요양.
    constexpr double stored[6] = {94500, 74970, 18900, 40000, 4000, 9700};
    constexpr double again[6] = {139500, 109890, 27900, 100000, 10000, 14230};
    constexpr double S = -1, R = -2;   // stored, recomputed
    struct Case {
        const char* what;
        bool insuranceAuto, incomeTaxAuto;
        int goyong, poptax;
        double shown[6];
        bool manual = false;   // 공제수동입력
    };
    const Case cases[] = {
        {"all charged", true, true, 7, 1, {R, R, R, R, R, R}},
        {"고용자동계산 off", false, true, 7, 1, {S, S, S, R, R, S}},
        {"no insurance", true, true, 0, 1, {S, S, S, R, R, S}},
        {"health only", true, true, 2, 1, {S, R, S, R, R, R}},
        {"pension and employment", true, true, 5, 1, {R, S, R, R, R, S}},
        {"not subject to income tax", true, true, 7, 0, {R, R, R, 0, 0, R}},
        {"소득세자동계산 off", true, false, 7, 1, {R, R, R, S, S, R}},
        {"nothing computed", false, false, 0, 0, {S, S, S, S, S, S}},
        {"공제수동입력", true, true, 7, 1, {S, S, S, S, S, S}, true},
        {"공제수동입력, not subject to income tax", true, true, 7, 0, {S, S, S, 0, 0, S}, true},
        {"공제수동입력, health only", true, true, 2, 1, {S, S, S, S, S, S}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaylistRecord rec = kimMarch;
        rec.goyong = c.goyong;
        rec.poptax = c.poptax;
        PayDetailOptions o;
        o.special = true;
        o.recomputeBonus = true;
        o.pensionFollowsPay = true;
        o.insuranceAuto = c.insuranceAuto;
        o.incomeTaxAuto = c.incomeTaxAuto;
        o.manualDeductions = c.manual;
        const PayDetailRow row = ComputePayDetailRow(rec, lines.value(rec.payCode), o, tax);
        double change = 0;
        for (int i = 0; i < 6; ++i) {
            const double want = c.shown[i] == S ? stored[i] : c.shown[i] == R ? again[i] : c.shown[i];
            EXPECT_EQ(*row.at(11 + i), want) << "column " << 11 + i;
            change += want - stored[i];
        }
        EXPECT_EQ(*row.at(17), 10000);
        EXPECT_EQ(*row.at(18), rec.gocost + change);
        EXPECT_EQ(*row.at(19), rec.recost - change);
    }
}

// The bonus recompute works out what the pay entry window works out for the same month with the
// bonus in its bases: each month is saved through the window's own model for the one company (the
// bonus left out), then the recompute's six statutory lines and deductions total are set against
// what the model computes when it takes the saved month up again without the one company's switch,
// under the same options and 공제수동입력. Typed amounts stand, an allowance of tax type 3 is in the
// income tax's pay, one of type 4 is out of the pension base that follows the pay, the pension is
// taken on the stored standard income while it does not follow the pay, and an income-tax account
// with a rate of its own takes that rate of the pay instead of the table. The pension is cut to
// 10 won whatever 급여단위 rounds the net pay by: a base of an odd number of thousands gives a
// premium in half tens of won at 4.75 %.
TEST(PayDetail, BonusRecomputeWorksOutWhatThePayWindowWorksOut)
{
    TestEnv env(true);
    g_lAmountDecimals = 2;
    const QString oneCompany = QStringLiteral("000-00-00000");
    const long research = PaySeed::account(QStringLiteral("연구활동비"), 0, 3);
    const long meals = PaySeed::account(QStringLiteral("식대보조"), 0, 4);
    struct Case {
        const char* what;
        bool insuranceAuto, incomeTaxAuto, manual;
        int goyong, poptax;
        double type3;   // the allowance of tax type 3, 0 for none
        double type4 = 0;             // the allowance of tax type 4, 0 for none
        bool followsPay = true;       // 급여변경국민연금반영
        double gugnum = 0;            // the stored standard monthly income
        double taxRate = 0;           // the income-tax account's rate, percent
        int payUnit = 2;              // 급여단위
        double basicmon = 2'400'000.40;
    };
    const Case cases[] = {
        {"computed", true, true, false, 7, 1, 0},
        {"type-3 allowance", true, true, false, 7, 1, 300'000},
        {"type-3 allowance, income tax only", false, true, false, 0, 1, 300'000},
        {"typed", true, true, true, 7, 1, 0},
        {"typed, type-3 allowance", true, true, true, 3, 1, 300'000},
        {"typed, not subject to income tax", true, true, true, 7, 0, 0},
        {"typed, nothing computed", false, false, true, 7, 1, 0},
        {"pension on the stored standard income", true, true, false, 7, 1, 0, 0, false, 1'870'000},
        {"stored standard income above the upper bound", true, true, false, 1, 1, 0, 0, false, 9'000'000},
        {"type-4 allowance", true, true, false, 7, 1, 0, 250'000},
        {"type-4 allowance, pension on the stored income", true, true, false, 7, 1, 0, 250'000, false, 1'870'000},
        {"flat income-tax rate", true, true, false, 7, 1, 0, 0, true, 0, 3.3},
        {"flat income-tax rate, type-3 allowance", false, true, false, 0, 1, 300'000, 0, true, 0, 3.3},
        {"flat income-tax rate, typed", true, true, true, 7, 1, 0, 0, true, 0, 3.3},
        // 1,873,000 x 4.75 % = 88,967.5 and 3,073,000 x 4.75 % = 145,967.5.
        {"stored income of odd thousands, 급여단위 0", true, true, false, 7, 1, 0, 0, false, 1'873'000, 0, 0},
        {"stored income of odd thousands, 급여단위 1", true, true, false, 7, 1, 0, 0, false, 1'873'000, 0, 1},
        {"stored income of odd thousands, 급여단위 2", true, true, false, 7, 1, 0, 0, false, 1'873'000, 0, 2},
        {"stored income of odd thousands, 급여단위 3", true, true, false, 7, 1, 0, 0, false, 1'873'000, 0, 3},
        {"pay of odd thousands, 급여단위 0", true, true, false, 7, 1, 0, 0, true, 0, 0, 0, 2'473'000},
        {"pay of odd thousands, 급여단위 1", true, true, false, 7, 1, 0, 0, true, 0, 0, 1, 2'473'000},
        {"pay of odd thousands, 급여단위 2", true, true, false, 7, 1, 0, 0, true, 0, 0, 2, 2'473'000},
        {"pay of odd thousands, 급여단위 3", true, true, false, 7, 1, 0, 0, true, 0, 0, 3, 2'473'000},
    };
    using kw::pay::PayRecord;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_iInsuranceAuto = c.insuranceAuto ? 1 : 0;
        g_bIncomeTaxAuto = c.incomeTaxAuto;
        g_bPensionOnPayChange = c.followsPay;
        g_lPayUnit = c.payUnit;
        ASSERT_GE(ExecuteBoundSQL(QStringLiteral("UPDATE gejung SET ipercent = ? WHERE slist = '소득세'"), {c.taxRate}), 1);
        const long staff = Seed::employee({.name = QStringLiteral("직원%1").arg(++n), .basicmon = c.basicmon,
                                           .gugnum = c.gugnum, .goyong = c.goyong, .poptax = c.poptax});
        const auto open = [&](PayRecord& r) {
            r.year = QStringLiteral("2025");
            r.month = QStringLiteral("02");
            r.manualDeductions = c.manual;
            EXPECT_TRUE(r.LoadStaffPaySettings(staff));
            r.LoadPayMonth(0, 0);
        };
        // Saved for the one company: the bonus typed, the allowance, the amounts the clerk typed.
        g_sBizNo = oneCompany;
        PayRecord saved;
        open(saved);
        saved.SetDefaultWorkdayAndPayDate(saved.year, saved.month, true);
        saved.setField(3, 600'000.40);
        saved.CalcPayFields(3);
        for (const auto& [name, account, taxType, amount] :
             {std::tuple{QStringLiteral("연구활동비"), research, 3, c.type3}, std::tuple{QStringLiteral("식대보조"), meals, 4, c.type4}}) {
            if (amount == 0) continue;
            kw::pay::PayLine& l = saved.line(PayRecord::Allowances, saved.rowCount(PayRecord::Allowances));
            l = kw::pay::PayLine{};
            l.name = name;
            l.accountCode = account;
            l.taxType = taxType;
            l.amount = amount;
            saved.AddEmptyGridRow(PayRecord::Allowances);
            saved.SumGridToFields(PayRecord::Allowances);
            saved.CalcPayFields(2);
        }
        if (c.manual) {
            for (const auto& [row, typed] : {std::pair{saved.m_RowPension, 77'777.70}, std::pair{saved.m_RowHealth, 50'000.50},
                                             std::pair{saved.m_RowEmployment, 12'345.60}, std::pair{saved.m_RowIncomeTax, -450'000.55}})
                saved.line(PayRecord::Deductions, row).amount = typed;
            saved.SumGridToFields(PayRecord::Deductions);
            saved.CalcPayFields(2);
        }
        ASSERT_EQ(saved.SavePayRecord().outcome, kw::pay::SaveResult::Saved);

        // The recompute of the detail view.
        QVector<PaylistRecord> records;
        PayDetailFilter f;
        f.dateFrom = QStringLiteral("2025-02-01");
        f.dateTo = QStringLiteral("2025-02-28");
        f.name = QStringLiteral("직원%1").arg(n);
        ASSERT_TRUE(LoadPayDetailRecords(BuildPayDetailSql(f), records));
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].partTaxed, c.type3);
        EXPECT_EQ(records[0].noPension, c.type4);
        PayDetailOptions o;
        o.special = true;
        o.recomputeBonus = true;
        o.amountDecimals = g_lAmountDecimals;
        o.insuranceAuto = c.insuranceAuto;
        o.incomeTaxAuto = c.incomeTaxAuto;
        o.manualDeductions = c.manual;
        o.pensionFollowsPay = c.followsPay;
        const PayDetailRow shown = ComputePayDetailRow(records[0], LoadStatutoryLines(records).value(records[0].payCode), o,
                                                       [](double amount, long code) { return RecalcBonusIncomeTax(amount, code); });

        // The pay entry window's model on the same month with the bonus in its bases.
        g_sBizNo.clear();
        PayRecord again;
        open(again);
        ASSERT_EQ(again.m_PayCode, saved.m_PayCode);
        again.CalcPayFields(2);
        for (const auto& [row, col] : {std::pair{again.m_RowPension, 11}, std::pair{again.m_RowHealth, 12},
                                       std::pair{again.m_RowEmployment, 13}, std::pair{again.m_RowIncomeTax, 14},
                                       std::pair{again.m_RowLocalTax, 15}, std::pair{again.m_RowCare, 16}})
            EXPECT_EQ(*shown.at(col), again.line(PayRecord::Deductions, row).amount) << "column " << col;
        EXPECT_EQ(*shown.at(18), again.V(8));
    }
}

TEST(PayDetail, FiltersAndSorts)
{
    TestEnv env(true);
    YearFixture fx;
    PayDetailFilter f = year2024();
    f.sort = 1;
    QVector<PaylistRecord> r;
    ASSERT_TRUE(LoadPayDetailRecords(BuildPayDetailSql(f), r));
    EXPECT_EQ(r[0].sdate + r[0].hname, "2024-01이영희");
    EXPECT_EQ(r[1].sdate + r[1].hname, "2024-01김철수");
    f = year2024();
    f.name = "철";
    f.nameExclude = true;
    ASSERT_TRUE(LoadPayDetailRecords(BuildPayDetailSql(f), r));
    EXPECT_EQ(r.size(), 3);
    f = year2024();
    f.name = "o'k";
    ASSERT_TRUE(LoadPayDetailRecords(BuildPayDetailSql(f), r));
    EXPECT_TRUE(r.isEmpty());
    f = year2024();
    f.deptCode = fx.sales;
    f.deptExclude = true;
    f.dateFrom = "2024-02-29";
    f.dateTo = "2024-03-01";
    ASSERT_TRUE(LoadPayDetailRecords(BuildPayDetailSql(f), r));
    EXPECT_EQ(r.size(), 2);
    EXPECT_EQ(env.boxes().count(), 0);
}

TEST(PayLedger, ColumnsAndAmounts)
{
    TestEnv env(true);
    YearFixture fx;
    PayLedgerFilter f;
    f.month = "2024-03";
    QVector<PaylistRecord> records;
    ASSERT_TRUE(LoadPayDetailRecords(BuildPayLedgerSql(f), records));
    ASSERT_EQ(records.size(), 2);
    const QVector<LedgerAccount> accounts = LoadLedgerAccounts(f.month, records);
    // The allowance accounts the month uses, by code; the outside-paid line of a statutory-free
    // account counts too, statutory accounts never.
    ASSERT_EQ(accounts.size(), 3);
    EXPECT_EQ(accounts[0].code, 9);
    EXPECT_EQ(accounts[1].name, "직책수당");
    EXPECT_EQ(accounts[2].name, "가족수당");
    const PayLedger ledger = BuildPayLedger(f.month, records, accounts, false);
    const int n = ledger.accountCount();
    // 김철수's 25,000 not deducted is his line of account 9, in its own column: no column "미공제".
    EXPECT_FALSE(ledger.hasNotDeducted);
    EXPECT_EQ(ledger.grossCol(), n + 5);
    const PayLedgerRow& lee = ledger.rows[0];
    const PayLedgerRow& kim = ledger.rows[1];
    ASSERT_EQ(kim.amounts.size(), n + 12);
    auto at = [](const PayLedgerRow& r, int col) { return r.amounts[col - 3]; };
    EXPECT_EQ(*at(kim, 3), 2000000);
    EXPECT_EQ(*at(kim, 4), 25000);
    EXPECT_EQ(*at(kim, 5), 100000);
    EXPECT_FALSE(at(kim, 6).has_value());             // no 가족수당 line
    EXPECT_EQ(*at(lee, 6), 50000);
    EXPECT_FALSE(at(lee, 4).has_value());
    EXPECT_EQ(*at(kim, n + 4), 1000000);              // bonus and incentive
    EXPECT_EQ(*at(kim, n + 5), 2000000 + 200000 + 25000 + 100000 + 1000000);
    EXPECT_EQ(*at(kim, n + 6), 94500);
    EXPECT_EQ(*at(kim, n + 11), 9700);                // 요양보험
    EXPECT_EQ(*at(kim, n + 12), 10000);               // 기타공제
    EXPECT_EQ(*at(kim, n + 13), records[1].gocost);
    EXPECT_EQ(*at(kim, n + 14), records[1].recost);
    EXPECT_FALSE(at(lee, n + 7).has_value());         // no health insurance line
    EXPECT_EQ(*at(lee, n + 12), 0);
    const PayLedger vat = BuildPayLedger(f.month, records, accounts, true);
    EXPECT_EQ(*vat.rows[1].amounts[n + 14 - 3], records[1].recost - 25000);
}

// At 금액소수점수 2 a month's amounts hold cents: 기타공제 is the deductions total less the
// statutory lines to the cent (no phantom other deduction of -0.06 beside lines that add up to
// the total), and 급여상세's bonus is the stored one (100,000.50, not 100,000).
TEST(PayStats, AmountsWithCentsAddUpInTheLedgerAndTheDetail)
{
    TestEnv env(true);
    const long dept = PaySeed::department("영업부");
    const long kim = PaySeed::staff("김철수", dept, PaySeed::position("사원"));
    PaySeed::Pay p;
    p.staffCode = kim;
    p.sdate = "2024-03";
    p.basicost = 2500000.51;
    p.sacost = 100000.5;
    p.tocost = 2600001.01;
    p.lines = {{2, 118750.25, 1, 0, 4.75}, {3, 89875.5, 1, 0, 3.595}, {7, 11809.6, 1, 0, 13.14},
               {4, 22500.45, 1, 0, 0.9},   {5, 84850.13, 1, 0},       {6, 8485.01, 1, 0, 10}};
    p.gocost = 336270.94;
    p.bagocost = p.gocost;
    p.recost = 2263730.07;
    PaySeed::pay(p);

    const QVector<PaylistRecord> records = monthRecords("2024-03");
    ASSERT_EQ(records.size(), 1);
    const PayLedger ledger = BuildPayLedger("2024-03", records, LoadLedgerAccounts("2024-03", records), false, 2);
    EXPECT_EQ(*ledger.rows[0].amounts[ledger.otherDeductionsCol() - 3], 0);

    const auto lines = LoadStatutoryLines(records);
    PayDetailOptions o;
    o.amountDecimals = 2;
    const PayDetailRow row = ComputePayDetailRow(records[0], lines.value(records[0].payCode), o, IncomeTaxFn());
    EXPECT_EQ(*row.at(8), 100000.5);
    EXPECT_EQ(*row.at(17), 0);
    EXPECT_EQ(*row.at(18), 336270.94);
}

// At 금액소수점수 0 a bonus held with half a won (saved at 1 decimal, the option lowered since) is
// the next won in 급여상세, as every window shows it.
TEST(PayStats, AHalfWonBonusHeldAtNoDecimalsIsTheNextWonInTheDetail)
{
    TestEnv env(true);
    PaySeed::Pay p;
    p.staffCode = PaySeed::staff("김철수");
    p.sdate = "2024-03";
    p.basicost = 2'000'000;
    p.sacost = 100'000.5;
    p.tocost = p.recost = 2'100'000.5;
    PaySeed::pay(p);
    const QVector<PaylistRecord> records = monthRecords("2024-03");
    ASSERT_EQ(records.size(), 1);
    PayDetailOptions o;
    o.amountDecimals = 0;
    const PayDetailRow row = ComputePayDetailRow(records[0], {}, o, IncomeTaxFn());
    EXPECT_EQ(*row.at(8), 100'001);
}

TEST(PayTotals, GroupsAndSums)
{
    TestEnv env(true);
    YearFixture fx;
    PayTotalsFilter f;
    f.dateFrom = "2024-01-31";
    f.dateTo = "2024-03-01";
    QVector<PayTotalsRow> rows;
    ASSERT_TRUE(LoadPayTotals(f, rows));
    ASSERT_EQ(rows.size(), 3);   // one row per month
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.date < b.date; });
    EXPECT_EQ(rows[2].date, "2024-03");
    EXPECT_EQ(rows[2].name, "");
    EXPECT_EQ(rows[2].values[0], 2);
    EXPECT_EQ(rows[2].values[1], 5000000);
    EXPECT_EQ(rows[2].values[2], 1000000 + 100000 + 50000);   // bonus + incentive + taxable
    EXPECT_EQ(rows[2].values[3], 200000);

    f.dateGroup = 1;
    f.breakdown = 3;
    ASSERT_TRUE(LoadPayTotals(f, rows));
    ASSERT_EQ(rows.size(), 2);
    for (const auto& r : rows) {
        EXPECT_EQ(r.date, "2024");
        EXPECT_EQ(r.values[0], 3);
        EXPECT_EQ(r.position, "사원");
    }
    f.breakdown = 1;
    f.searchField = 1;
    f.searchText = "영업";
    ASSERT_TRUE(LoadPayTotals(f, rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, "영업부");
    EXPECT_EQ(rows[0].values[1], 6000000);
    EXPECT_EQ(env.boxes().count(), 0);
}

TEST(PayGraph, SeriesByGroupingAndValue)
{
    TestEnv env(true);
    YearFixture fx;
    PayGraphQuery q;
    q.dateFrom = "2024-01-01";
    q.dateTo = "2024-06-30";
    QVector<GraphPoint> points;
    ASSERT_TRUE(LoadPayGraph(q, points));   // net pay per month
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[1].label, "2024-02");
    EXPECT_EQ(points[1].value, (2300000 - 252070 + 25000) + 3050000);
    q.value = 1;
    ASSERT_TRUE(LoadPayGraph(q, points));
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[0].label, "2024-01");
    EXPECT_EQ(points[0].value, 5000000);
    q.grouping = 1;
    ASSERT_TRUE(LoadPayGraph(q, points));
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0].label, "2024");
    EXPECT_EQ(points[0].value, 15000000);

    q.grouping = 2;
    q.value = 2;
    q.accounts = {7, 9};
    EXPECT_EQ(BuildPayGraphSql(q),
              (BoundSql{"SELECT u.hname, p.gcost AS amount FROM gejunglist AS p INNER JOIN staff AS u ON p.scode=u.code "
                        "WHERE p.sdate BETWEEN ? AND ? and p.isection = ? and p.gcode IN (SELECT value FROM json_each(?)) "
                        "AND u.quitjob=0 ORDER BY 1",
                        {"2024-01", "2024-06", 0, "[7,9]"}}));
    q.accounts = {fx.duty, fx.family};
    ASSERT_TRUE(LoadPayGraph(q, points));
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].label, "김철수");
    EXPECT_EQ(points[0].value, 300000);
    EXPECT_EQ(points[1].value, 150000);
    q.allAccounts = true;   // every line of the section
    ASSERT_TRUE(LoadPayGraph(q, points));
    EXPECT_EQ(points[0].value, 300000 + 75000);
    const auto accounts = LoadGraphAccounts(1);
    EXPECT_FALSE(accounts.isEmpty());
    EXPECT_TRUE(std::none_of(accounts.begin(), accounts.end(), [](auto& a) { return a.code == 1; }));
}
