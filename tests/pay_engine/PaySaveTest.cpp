// Saving a pay record with its lines in one transaction, the line operations and the
// previous-month copy, on the model.
#include "TestEnv.h"
#include "builders/AccountBuilders.h"
#include "builders/PayBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"
#include "pay/PayRecord.h"
#include "platform/db/Connection.h"
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kw::pay;

namespace {

long addMonthly(const QString& name, double pay, int goyong = 7, const QString& staffIn = QStringLiteral("2020-01-01"),
                const QString& suendday = QString())
{
    EXPECT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, gugnum, goyong, staff_in, suendday)"
                                        " VALUES ('S%1', '%1', 1, '월급', %2, %2, %3, '%4', '%5')")
                             .arg(name).arg(pay, 0, 'f', 0).arg(goyong).arg(staffIn, suendday)),
              1);
    return GetIdentity();
}

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }
long count(const QString& table, const QString& where) { return GetRecordCount(table, where); }

// Makes every insert of a pay line fail (straight on the database: the SQL layer takes one plain
// statement per call), or lifts that again.
bool refuseLines(bool on)
{
    const char* sql = on ? "CREATE TRIGGER refuse_lines BEFORE INSERT ON gejunglist BEGIN SELECT RAISE(ABORT, 'refused'); END"
                         : "DROP TRIGGER refuse_lines";
    return sqlite3_exec(g_cnMain->handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

class PaySave : public ::testing::Test {
protected:
    void SetUp() override
    {
        Seed::exampleRates();
        ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, isection, freetax) VALUES (20, '직책수당', 0, 0)")), 1);
        ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, isection, freetax) VALUES (21, '식대', 0, 1)")), 1);
        ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, isection, freetax) VALUES (30, '가불금', 1, 0)")), 1);
        env.setToday(QDate(2024, 5, 20));
    }

    std::unique_ptr<PayRecord> open(long staff, const QString& ym = QStringLiteral("2024-05"), bool defaults = true)
    {
        PayOptions o;
        o.insuranceAuto = true;
        o.incomeTaxAuto = false;
        auto r = std::make_unique<PayRecord>(o);
        r->setPrompts({[this](const QString& text, const QString&, bool yesDefault) {
                           asked << text;
                           if (answers.empty()) return yesDefault;
                           const bool a = answers.front();
                           answers.pop_front();
                           return a;
                       },
                       [this](const QString& text, const QString&) { infos << text; }});
        r->year = ym.left(4);
        r->month = ym.mid(5, 2);
        r->LoadStaffPaySettings(staff);
        r->LoadPayMonth(0, 0);
        if (defaults && r->m_FormMode == 1) r->SetDefaultWorkdayAndPayDate(r->year, r->month, true);
        return r;
    }

    static void typeLine(PayRecord& r, int g, long account, int taxType, double amount)
    {
        PayLine& l = r.line(g, r.rowCount(g));
        l = PayLine{QStringLiteral("line"), amount, taxType, account};
        r.AddEmptyGridRow(g);
        r.SumGridToFields(g);
        r.CalcPayFields(2);
    }

    TestEnv env{true};
    QStringList asked, infos;
    std::deque<bool> answers;
};

} // namespace

// A new month saved, saved again and reopened: one record, its lines with fresh codes, the same
// amounts on screen.
TEST_F(PaySave, NewMonthSavedAndReopened)
{
    const long kim = addMonthly(QStringLiteral("김철수"), 2'000'000);
    auto r = open(kim);
    typeLine(*r, PayRecord::Allowances, 20, 0, 300'000);
    typeLine(*r, PayRecord::Allowances, 21, 1, 100'000);
    typeLine(*r, PayRecord::Deductions, 30, 0, 50'000);
    r->setField(11, QStringLiteral("it's a memo"));
    const double net = r->V(10);
    ASSERT_EQ(r->SavePayRecord().outcome, SaveResult::Saved);
    EXPECT_EQ(r->m_FormMode, 2);
    ASSERT_GT(r->m_PayCode, 0);
    EXPECT_EQ(count(QStringLiteral("paylist"), QString()), 1);
    EXPECT_EQ(count(QStringLiteral("gejunglist"), QStringLiteral("paycode = %1").arg(r->m_PayCode)), 2 + 6 + 1);
    for (int g : {0, 1})
        for (int row = 1; row < r->rowCount(g); ++row) EXPECT_GT(r->line(g, row).lineCode, 0) << g << ' ' << row;
    EXPECT_EQ(r->line(0, r->rowCount(0)).lineCode, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT recost FROM paylist")), net);
    EXPECT_EQ(value(QStringLiteral("SELECT bagocost FROM paylist")), r->m_BaseDeduction);

    // The second save updates the record and writes its lines anew.
    const long first = r->line(0, 1).lineCode;
    ExecuteSQL(QStringLiteral("UPDATE paylist SET emaildate = '2024-05-31'"));
    ASSERT_EQ(r->SavePayRecord().outcome, SaveResult::Saved);
    EXPECT_EQ(count(QStringLiteral("paylist"), QString()), 1);
    EXPECT_EQ(count(QStringLiteral("gejunglist"), QString()), 9);
    EXPECT_NE(r->line(0, 1).lineCode, first);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT emaildate FROM paylist")).toString(), QString());

    auto again = open(kim);
    EXPECT_EQ(again->m_FormMode, 2);
    EXPECT_EQ(again->V(10), net);
    EXPECT_EQ(again->V(5), 300'000);
    EXPECT_EQ(again->V(7), 100'000);
    EXPECT_EQ(again->field(11), QStringLiteral("it's a memo"));
    EXPECT_EQ(again->rowCount(PayRecord::Deductions), 8);

    // A line removed from the reopened record leaves the database with the next save.
    again->RemoveLine(PayRecord::Allowances, 1);
    EXPECT_TRUE(again->m_RewriteLines);
    ASSERT_EQ(again->SavePayRecord().outcome, SaveResult::Saved);
    EXPECT_EQ(count(QStringLiteral("gejunglist"), QStringLiteral("isection = 0")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT sucost FROM paylist")), 0);
}

// The pay month's boxes take typing: a place marker in the month text is stored as typed, and
// the values after it (account, amount) stay in their own columns.
TEST_F(PaySave, MonthTextWithPlaceMarkerIsStoredAsTyped)
{
    const long kim = addMonthly(QStringLiteral("김철수"), 2'000'000);
    auto r = open(kim, QStringLiteral("2024-%2"));
    typeLine(*r, PayRecord::Allowances, 20, 0, 300'000);
    ASSERT_EQ(r->SavePayRecord().outcome, SaveResult::Saved);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT sdate FROM paylist")).toString(), QStringLiteral("2024-%2"));
    const long lines = count(QStringLiteral("gejunglist"), QString());
    EXPECT_GT(lines, 1);
    EXPECT_EQ(count(QStringLiteral("gejunglist"), QStringLiteral("sdate = '2024-%2'")), lines);
    EXPECT_EQ(count(QStringLiteral("gejunglist"), QStringLiteral("gcode = 20 AND gcost = 300000 AND scode = %1").arg(kim)), 1);
}

// A save whose line insert fails writes nothing and leaves the model as it was.
TEST_F(PaySave, FailedSaveWritesNothing)
{
    const long kim = addMonthly(QStringLiteral("김철수"), 2'000'000);
    auto r = open(kim);
    typeLine(*r, PayRecord::Allowances, 20, 0, 300'000);
    ASSERT_TRUE(refuseLines(true));
    const SaveResult res = r->SavePayRecord();
    EXPECT_EQ(res.outcome, SaveResult::Failed);
    EXPECT_TRUE(res.message.startsWith(QStringLiteral("급여계산의 수정된 내용이 없거나, 자료저장을 실패하였습니다.")));
    EXPECT_EQ(count(QStringLiteral("paylist"), QString()), 0);
    EXPECT_EQ(r->m_FormMode, 1);
    EXPECT_EQ(r->m_PayCode, 0);
    EXPECT_EQ(r->line(0, 1).lineCode, 0);

    // The same for an update: the stored record keeps its amounts.
    ASSERT_TRUE(refuseLines(false));
    ASSERT_EQ(r->SavePayRecord().outcome, SaveResult::Saved);
    const double stored = value(QStringLiteral("SELECT basicost FROM paylist"));
    ASSERT_TRUE(refuseLines(true));
    r->setField(2, 1'000);
    r->CalcPayFields(2);
    EXPECT_EQ(r->SavePayRecord().outcome, SaveResult::Failed);
    EXPECT_EQ(value(QStringLiteral("SELECT basicost FROM paylist")), stored);
    EXPECT_EQ(count(QStringLiteral("gejunglist"), QString()), 7);

    // A record deleted meanwhile is not written again.
    ASSERT_TRUE(refuseLines(false));
    ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
    EXPECT_EQ(r->SavePayRecord().outcome, SaveResult::Failed);
    EXPECT_EQ(count(QStringLiteral("paylist"), QString()), 0);
}

// A save on a full disk names that cause, not "nothing changed", and writes nothing.
TEST_F(PaySave, FullDiskSaveNamesTheCause)
{
    const long kim = addMonthly(QStringLiteral("김철수"), 2'000'000);
    auto r = open(kim);
    typeLine(*r, PayRecord::Allowances, 20, 0, 300'000);
    // No page left, and the records' own pages (table and index, beside the employee's) filled to the
    // last row: large rows first, then the smallest.
    ASSERT_TRUE(env.fillDiskAfterPages(0));
    for (const char* cost : {"hex(randomblob(40))", "''"})
        for (int i = 0; i < 10000 && g_cnMain->execute(QStringLiteral("INSERT INTO paylist (scode, sdate, cost) VALUES "
                                                                          "(%1, substr(hex(randomblob(4)), 1, 7), %2)")
                                                               .arg(kim + 1)
                                                               .arg(QLatin1String(cost)));
             ++i) {
        }
    const SaveResult res = r->SavePayRecord();
    EXPECT_EQ(res.outcome, SaveResult::Failed);
    EXPECT_TRUE(res.message.contains(QStringLiteral("디스크 공간이 부족해 저장할 수 없습니다."))) << res.message.toStdString();
    EXPECT_FALSE(res.message.contains(QStringLiteral("수정된 내용이 없거나")));
    EXPECT_EQ(count(QStringLiteral("paylist"), QStringLiteral("scode = %1").arg(kim)), 0);
}

// A new month before the hire month is refused; a saved one is not compared. Probation ended:
// the save offers the insurances.
TEST_F(PaySave, HireMonthAndProbation)
{
    const long lee = addMonthly(QStringLiteral("이신입"), 2'000'000, 0, QStringLiteral("2024-06-03"), QStringLiteral("2024-04-30"));
    auto r = open(lee, QStringLiteral("2024-05"), false);
    const SaveResult refused = r->SavePayRecord();
    EXPECT_EQ(refused.outcome, SaveResult::BeforeHireMonth);
    EXPECT_EQ(refused.message, QStringLiteral("[이신입]님의 입사일보다 이전급여년월 입니다.   \r\n급여를 계산할 수 없습니다. "));
    EXPECT_EQ(count(QStringLiteral("paylist"), QString()), 0);

    auto june = open(lee, QStringLiteral("2024-06"));
    asked.clear();
    answers = {true};
    ASSERT_EQ(june->SavePayRecord().outcome, SaveResult::Saved);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("수습만료일이거나 지났습니다.\r\n\r\n이신입사원을 4대보험 대상자로 수정 하시겠습니까?"));
    EXPECT_EQ(value(QStringLiteral("SELECT goyong FROM staff WHERE code = %1").arg(lee)), 7);
    EXPECT_EQ(value(QStringLiteral("SELECT poptax FROM staff WHERE code = %1").arg(lee)), 1);
    EXPECT_EQ(june->m_Insure[0] + june->m_Insure[1] + june->m_Insure[2], 3);

    // A saved record of a month before the hire month (an old record) is updated without the check.
    ExecuteSQL(QStringLiteral("UPDATE paylist SET sdate = '2024-05'"));
    auto old = open(lee, QStringLiteral("2024-05"), false);
    ASSERT_EQ(old->m_FormMode, 2);
    EXPECT_EQ(old->SavePayRecord().outcome, SaveResult::Saved);
}

// Statutory lines can't be removed; resetting keeps them wherever they stand.
TEST_F(PaySave, LineRemovalAndResets)
{
    const long kim = addMonthly(QStringLiteral("김철수"), 2'000'000);
    auto r = open(kim);
    typeLine(*r, PayRecord::Deductions, 30, 0, 50'000);
    QString why;
    EXPECT_FALSE(r->CanRemoveLine(PayRecord::Deductions, r->m_RowIncomeTax, &why));
    EXPECT_EQ(why, QStringLiteral("삭제할수 없는 계정명입니다."));
    EXPECT_FALSE(r->CanRemoveLine(PayRecord::Deductions, r->rowCount(PayRecord::Deductions), &why));
    EXPECT_EQ(why, QStringLiteral("삭제할 자료를 선택하세요."));
    EXPECT_TRUE(r->CanRemoveLine(PayRecord::Deductions, 7, &why));
    EXPECT_EQ(r->V(8), 182'500 + 50'000);

    // A line ahead of the statutory ones: their rows follow when it goes.
    r->grid(PayRecord::Deductions).prepend(PayLine{QStringLiteral("가불금2"), 10'000, 0, 31});
    for (int* m : {&r->m_RowPension, &r->m_RowHealth, &r->m_RowCare, &r->m_RowEmployment, &r->m_RowIncomeTax, &r->m_RowLocalTax})
        ++*m;
    r->RemoveLine(PayRecord::Deductions, 1);
    EXPECT_EQ(r->m_RowPension, 1);
    EXPECT_EQ(r->m_RowLocalTax, 6);
    EXPECT_EQ(r->V(8), 232'500);

    EXPECT_TRUE(r->CanResetGrid(PayRecord::Deductions, &why));
    r->ResetGrid(PayRecord::Deductions);
    EXPECT_EQ(r->rowCount(PayRecord::Deductions), 7);
    EXPECT_EQ(r->V(8), 182'500);
    EXPECT_FALSE(r->CanResetGrid(PayRecord::Deductions, &why));
    EXPECT_EQ(why, QStringLiteral("4대보험 및 소득세, 갑근세는 초기화항목이 아닙니다.   "));
    EXPECT_FALSE(r->CanResetGrid(PayRecord::Allowances, &why));
    EXPECT_EQ(why, QStringLiteral("초기화할 내역이 없습니다.   "));
    typeLine(*r, PayRecord::Allowances, 20, 0, 1'000);
    r->ResetGrid(PayRecord::Allowances);
    EXPECT_EQ(r->rowCount(PayRecord::Allowances), 1);
    EXPECT_EQ(r->V(5), 0);
}

// The previous month's record copied into the month shown, across a year; refused after a pay
// rise; a month without a previous record keeps what it shows.
TEST_F(PaySave, PreviousMonthCopy)
{
    const long kim = addMonthly(QStringLiteral("김철수"), 2'000'000);
    auto dec = open(kim, QStringLiteral("2023-12"));
    typeLine(*dec, PayRecord::Allowances, 20, 0, 300'000);
    ASSERT_EQ(dec->SavePayRecord().outcome, SaveResult::Saved);
    const long decCode = dec->m_PayCode;

    auto jan = open(kim, QStringLiteral("2024-01"));
    EXPECT_EQ(jan->CopyPrevMonthPay(), CopyOutcome::Copied);
    EXPECT_EQ(jan->payMonth(), QStringLiteral("2024-01"));
    EXPECT_EQ(jan->m_FormMode, 1);
    EXPECT_EQ(jan->m_PayCode, 0);
    EXPECT_EQ(jan->V(5), 300'000);
    EXPECT_EQ(jan->field(1), QStringLiteral("31"));
    EXPECT_EQ(jan->payDate, QStringLiteral("2024-01-31"));
    ASSERT_EQ(jan->SavePayRecord().outcome, SaveResult::Saved);
    EXPECT_NE(jan->m_PayCode, decCode);
    EXPECT_EQ(count(QStringLiteral("gejunglist"), QStringLiteral("paycode = %1").arg(decCode)), 7);
    EXPECT_EQ(count(QStringLiteral("gejunglist"), QStringLiteral("paycode = %1").arg(jan->m_PayCode)), 7);

    // Copying over the saved January asks; Yes overwrites that record and replaces its lines.
    auto again = open(kim, QStringLiteral("2024-01"));
    answers = {true};
    EXPECT_EQ(again->CopyPrevMonthPay(), CopyOutcome::Copied);
    EXPECT_EQ(asked.last(), QStringLiteral("김철수님은 급여계산이 된 자료 입니다.   \r\n\r\n그래도 전달급여를 가져오시겠습니까 ?   "));
    EXPECT_EQ(again->m_PayCode, jan->m_PayCode);
    ASSERT_EQ(again->SavePayRecord().outcome, SaveResult::Saved);
    EXPECT_EQ(count(QStringLiteral("paylist"), QStringLiteral("sdate = '2024-01'")), 1);
    EXPECT_EQ(count(QStringLiteral("gejunglist"), QString()), 14);

    // A pay rise since: refused, the month shown stays.
    ExecuteSQL(QStringLiteral("UPDATE staff SET basicmon = 2100000 WHERE code = %1").arg(kim));
    auto feb = open(kim, QStringLiteral("2024-02"));
    EXPECT_EQ(feb->CopyPrevMonthPay(), CopyOutcome::Stopped);
    EXPECT_EQ(infos.last(), QStringLiteral("[김철수]님은\r\n급여인상분으로 인해 전달급여 가져오기를 할 수 없습니다.   "));
    EXPECT_EQ(feb->payMonth(), QStringLiteral("2024-02"));

    // No previous month.
    auto jul = open(kim, QStringLiteral("2024-07"));
    EXPECT_EQ(jul->CopyPrevMonthPay(), CopyOutcome::NoPreviousMonth);
    EXPECT_EQ(infos.last(), QStringLiteral("[김철수]님의 전달 급여내역이 없습니다.   "));
    EXPECT_EQ(jul->m_FormMode, 1);

    // Hired in the month shown: the hire month is offered instead.
    const long lee = addMonthly(QStringLiteral("이신입"), 2'000'000, 7, QStringLiteral("2024-07-15"));
    auto hired = open(lee, QStringLiteral("2024-07"));
    EXPECT_EQ(hired->CopyPrevMonthPay(), CopyOutcome::MovedToHireMonth);
    EXPECT_EQ(hired->payMonth(), QStringLiteral("2024-07"));
}

// Opened and saved again, a record stores exactly what was stored; the stored figures are the
// engine's; a copied month stores what a fresh save of that month stores. Over the options that
// shape the figures: the pension base following the pay (with its difference for type-4
// allowances), the net-pay unit, a bonus, the income tax, typed premiums.
TEST_F(PaySave, SavedOpenedAndCopiedRecordsStoreTheEngineFigures)
{
    ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, isection, freetax) VALUES (22, '미공제', 0, 2)")), 1);
    ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, isection, freetax) VALUES (24, '연금제외', 0, 4)")), 1);
    struct Case {
        const char* name;
        bool followPay;
        int payUnit;
        double bonus, type4;
        bool incomeTax, manual;
        double comcost, recost;   // expected figures where given (0: not checked)
    };
    const Case cases[] = {
        {"follow pay, unit 2, type 4", true, 2, 0, 300'000, false, false, 43'500, 0},
        {"stored base, unit 0", false, 0, 0, 300'000, false, false, 0, 0},
        {"follow pay, unit 1, bonus", true, 1, 500'000, 300'000, true, false, 0, 0},
        {"unit 3, income tax", false, 3, 0, 0, true, false, 0, 0},
        {"typed premiums", true, 2, 0, 300'000, true, true, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PayOptions o;
        o.insuranceAuto = true;
        o.incomeTaxAuto = c.incomeTax;
        o.pensionFollowsPay = c.followPay;
        o.payUnit = c.payUnit;
        o.payDay = QStringLiteral("말일");
        const auto openWith = [&](long staff, const QString& ym) {
            auto r = std::make_unique<PayRecord>(o);
            r->year = ym.left(4);
            r->month = ym.mid(5, 2);
            r->manualDeductions = c.manual;
            EXPECT_TRUE(r->LoadStaffPaySettings(staff));
            r->LoadPayMonth(0, 0);
            if (r->m_FormMode == 1) r->SetDefaultWorkdayAndPayDate(r->year, r->month, true);
            return r;
        };
        // The clerk's entries of a month.
        const auto enter = [&](PayRecord& r) {
            typeLine(r, PayRecord::Allowances, 22, 2, 30'000);
            if (c.type4 > 0) typeLine(r, PayRecord::Allowances, 24, 4, c.type4);
            typeLine(r, PayRecord::Allowances, 20, 0, 100'005);
            if (c.bonus > 0) {
                r.setField(3, c.bonus);
                r.CalcPayFields(3);
            }
            if (c.manual) {
                r.line(PayRecord::Deductions, r.m_RowPension).amount = 77'777;
                r.SumGridToFields(PayRecord::Deductions);
                r.CalcPayFields(2);
            }
        };
        ++n;
        const long kim = addMonthly(QStringLiteral("김%1").arg(n), 2'000'000);
        const long lee = addMonthly(QStringLiteral("이%1").arg(n), 2'000'000);

        auto r = openWith(kim, QStringLiteral("2024-05"));
        enter(*r);
        const double gross = r->V(6), deductions = r->V(8), outside = r->V(9), net = r->V(10), base = r->m_BaseDeduction;
        ASSERT_EQ(r->SavePayRecord().outcome, SaveResult::Saved);
        const long may = r->m_PayCode;
        EXPECT_EQ(value(QStringLiteral("SELECT tocost FROM paylist WHERE code = %1").arg(may)), gross);
        EXPECT_EQ(value(QStringLiteral("SELECT gocost FROM paylist WHERE code = %1").arg(may)), deductions);
        EXPECT_EQ(value(QStringLiteral("SELECT comcost FROM paylist WHERE code = %1").arg(may)), outside);
        EXPECT_EQ(value(QStringLiteral("SELECT recost FROM paylist WHERE code = %1").arg(may)), net);
        EXPECT_EQ(value(QStringLiteral("SELECT bagocost FROM paylist WHERE code = %1").arg(may)), base);
        if (c.comcost > 0) EXPECT_EQ(outside, c.comcost);
        if (c.recost > 0) EXPECT_EQ(net, c.recost);
        const QStringList saved = Seed::storedPayRecord(may);

        // Opened and saved without a change: the same rows; with a new memo: only the memo differs.
        auto opened = openWith(kim, QStringLiteral("2024-05"));
        ASSERT_EQ(opened->m_PayCode, may);
        ASSERT_EQ(opened->SavePayRecord().outcome, SaveResult::Saved);
        EXPECT_EQ(Seed::storedPayRecord(may), saved);
        auto memo = openWith(kim, QStringLiteral("2024-05"));
        memo->setField(11, QStringLiteral("메모만 바꿈"));
        ASSERT_EQ(memo->SavePayRecord().outcome, SaveResult::Saved);
        QStringList withMemo = saved;
        withMemo.replaceInStrings(QRegularExpression(QStringLiteral("^bigo=.*$")), QStringLiteral("bigo=메모만 바꿈"));
        EXPECT_EQ(Seed::storedPayRecord(may), withMemo);
        // A recalculation of the unchanged record computes what was stored.
        auto recalc = openWith(kim, QStringLiteral("2024-05"));
        recalc->CalcPayFields(2);
        EXPECT_EQ(recalc->V(9), outside);
        EXPECT_EQ(recalc->V(10), net);

        // The previous month copied into June equals a fresh save of June with the same entries.
        auto june = openWith(kim, QStringLiteral("2024-06"));
        ASSERT_EQ(june->CopyPrevMonthPay(), CopyOutcome::Copied);
        ASSERT_EQ(june->SavePayRecord().outcome, SaveResult::Saved);
        auto fresh = openWith(lee, QStringLiteral("2024-06"));
        enter(*fresh);
        fresh->setField(11, QStringLiteral("메모만 바꿈"));
        ASSERT_EQ(fresh->SavePayRecord().outcome, SaveResult::Saved);
        EXPECT_EQ(Seed::storedPayRecord(june->m_PayCode, false), Seed::storedPayRecord(fresh->m_PayCode, false));
    }
}

// Two windows (two PCs) that both prepared the same new month: the first save stores the record,
// the second is refused with a message that names the employee and the month, and nothing of it
// is written; an update that would move a record onto a month that has one is refused the same.
TEST_F(PaySave, TwoWindowsSavingTheSameNewMonth)
{
    const long kim = addMonthly(QStringLiteral("김철수"), 2'000'000);
    auto first = open(kim, QStringLiteral("2024-08"));
    auto second = open(kim, QStringLiteral("2024-08"));
    typeLine(*second, PayRecord::Allowances, 20, 0, 50'000);
    ASSERT_EQ(first->m_FormMode, 1);
    ASSERT_EQ(second->m_FormMode, 1);

    // The other PC's save runs on a connection of its own to the same file.
    {
        auto otherPc = std::make_shared<kw::db::Connection>();
        ASSERT_TRUE(otherPc->open(g_cnMain->path(), false));
        const ConnectionPtr mine = g_cnMain;
        g_cnMain = otherPc;
        EXPECT_EQ(first->SavePayRecord().outcome, SaveResult::Saved);
        g_cnMain = mine;
    }
    const long lines = count(QStringLiteral("gejunglist"), QString());
    const SaveResult res = second->SavePayRecord();
    EXPECT_EQ(res.outcome, SaveResult::MonthTaken);
    EXPECT_TRUE(res.message.startsWith(QStringLiteral("[김철수]님의 2024년 08월 급여자료가 이미 저장되어 있습니다."))) << res.message.toStdString();
    EXPECT_TRUE(res.message.endsWith(QStringLiteral("급여내역에서 그 자료를 열어 수정하세요."))) << res.message.toStdString();
    EXPECT_EQ(count(QStringLiteral("paylist"), QStringLiteral("scode = %1 AND sdate = '2024-08'").arg(kim)), 1);
    EXPECT_EQ(count(QStringLiteral("gejunglist"), QString()), lines);
    EXPECT_EQ(second->m_FormMode, 1);
    EXPECT_EQ(second->m_PayCode, 0);

    // A saved September moved onto August by its month boxes is refused too.
    auto sep = open(kim, QStringLiteral("2024-09"));
    ASSERT_EQ(sep->SavePayRecord().outcome, SaveResult::Saved);
    sep->month = QStringLiteral("08");
    EXPECT_EQ(sep->SavePayRecord().outcome, SaveResult::MonthTaken);
    EXPECT_EQ(count(QStringLiteral("paylist"), QStringLiteral("scode = %1 AND sdate = '2024-09'").arg(kim)), 1);
}

// Two windows (two PCs) that opened the same saved month: the first saves its change (and saves
// again); the second, whose record is no longer what it read, is refused with a message that names
// the employee and the month, and the first one's record stays.
TEST_F(PaySave, TwoWindowsSavingTheSameSavedMonth)
{
    const long kim = addMonthly(QStringLiteral("김철수"), 2'000'000);
    ASSERT_EQ(open(kim, QStringLiteral("2024-10"))->SavePayRecord().outcome, SaveResult::Saved);
    auto first = open(kim, QStringLiteral("2024-10"));
    auto second = open(kim, QStringLiteral("2024-10"));
    ASSERT_EQ(first->m_FormMode, 2);
    ASSERT_EQ(second->m_PayCode, first->m_PayCode);

    first->setField(2, 1'333'333);
    first->CalcPayFields(2);
    ASSERT_EQ(first->SavePayRecord().outcome, SaveResult::Saved);
    first->setField(11, QStringLiteral("두 번째 저장"));
    ASSERT_EQ(first->SavePayRecord().outcome, SaveResult::Saved);
    const QStringList stored = Seed::storedPayRecord(first->m_PayCode);

    typeLine(*second, PayRecord::Allowances, 20, 0, 50'000);
    const SaveResult res = second->SavePayRecord();
    EXPECT_EQ(res.outcome, SaveResult::Changed);
    EXPECT_TRUE(res.message.startsWith(QStringLiteral("[김철수]님의 2024년 10월 급여자료를 불러온 뒤에 다른 창이나 다른 PC에서 고치거나 지웠습니다.")))
        << res.message.toStdString();
    EXPECT_EQ(Seed::storedPayRecord(first->m_PayCode), stored);
}

// A saved record stays in its month: a save of a record whose month was changed after it was
// loaded writes nothing, neither the record nor lines of the other month.
TEST_F(PaySave, NoSaveMovesARecordToAnotherMonth)
{
    const long kim = addMonthly(QStringLiteral("김철수"), 2'000'000);
    auto r = open(kim);
    typeLine(*r, PayRecord::Allowances, 20, 0, 300'000);
    ASSERT_EQ(r->SavePayRecord().outcome, SaveResult::Saved);
    const long code = r->m_PayCode;
    r->year = QStringLiteral("2023");
    EXPECT_NE(r->SavePayRecord().outcome, SaveResult::Saved);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT sdate FROM paylist WHERE code = %1").arg(code)).toString(), QStringLiteral("2024-05"));
    EXPECT_EQ(count(QStringLiteral("paylist"), QString()), 1);
    EXPECT_EQ(count(QStringLiteral("gejunglist"), QStringLiteral("sdate <> '2024-05'")), 0);
}

// A staff and a pay row holding numbers no field holds (another program, a damaged file): shown as
// stored, in their digits (Infinity and NaN with the overflow mark), never as 0, wrapped into
// another number or written with an exponent; the save refuses the record naming the field or line
// with the figure in its digits, and writes nothing.
TEST_F(PaySave, NumbersNoFieldHoldsAreShownAsStoredAndRefused)
{
    const long kim = addMonthly(QStringLiteral("김철수"), 2'000'000);
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE staff SET family = 1e308, gugnum = -9223372036854775808 WHERE code = %1").arg(kim)), 1);
    const QString e308 = QStringLiteral("1") + QString(308, QLatin1Char('0'));   // 1E+308 in its digits
    EXPECT_EQ(open(kim)->pnlName[PayRecord::pnlFamilyCount], e308);
    EXPECT_EQ(open(kim)->pnlName[PayRecord::pnlPensionBase], QStringLiteral("-9,223,372,036,854,780,000"));
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE staff SET family = 0, gugnum = 2000000 WHERE code = %1").arg(kim)), 1);

    struct Case {
        const char* month;
        const char* damage;   // %1: the record's code
        const char* named;
        QString shown;
    };
    // 1e999 is stored as a real Infinity; another program may leave NaN as a text.
    for (const Case c : {Case{"2024-05", "UPDATE paylist SET basicost = 1e308 WHERE code = %1", "기본급", e308},
                         Case{"2024-04", "UPDATE gejunglist SET gcost = -9223372036854775808 WHERE paycode = %1 AND gcode = 20",
                              "직책수당", QStringLiteral("-9223372036854780000")},
                         Case{"2024-03", "UPDATE paylist SET basicost = -1e999 WHERE code = %1", "기본급", QStringLiteral("범위초과")},
                         Case{"2024-02", "UPDATE gejunglist SET gcost = 'NaN' WHERE paycode = %1 AND gcode = 20", "직책수당", QStringLiteral("범위초과")}}) {
        SCOPED_TRACE(c.named);
        const QString month = QString::fromLatin1(c.month);
        auto r = open(kim, month);
        typeLine(*r, PayRecord::Allowances, 20, 0, 300'000);
        ASSERT_EQ(r->SavePayRecord().outcome, SaveResult::Saved);
        const long code = r->m_PayCode;
        ASSERT_EQ(ExecuteSQL(QString::fromLatin1(c.damage).arg(code)), 1);
        const QStringList damaged = Seed::storedPayRecord(code);
        auto shown = open(kim, month);
        if (QByteArray(c.named) == "기본급") EXPECT_EQ(shown->field(2), c.shown);
        const SaveResult res = shown->SavePayRecord();
        EXPECT_EQ(res.outcome, SaveResult::ValueNotHeld);
        EXPECT_EQ(res.message, QStringLiteral("[%1]의 값 %2은(는) 저장할 수 없는 값입니다.\r\n값을 다시 입력하세요.")
                                   .arg(QString::fromUtf8(c.named), c.shown));
        EXPECT_EQ(Seed::storedPayRecord(code), damaged);
    }
}
