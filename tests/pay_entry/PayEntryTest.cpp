// The pay entry window driven by the keyboard: lines typed into the grids, totals on screen, save,
// reopen, line protection, bonus memo, manual deductions and the previous-month copy.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "builders/AccountBuilders.h"
#include "builders/PayBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/SSPanel.h"
#include "grid/InputBox.h"
#include "pay/ui/frmPay.h"
#include "platform/settings/Registry.h"
#include "platform/ui/MsgBox.h"
#include "platform/spread/fpSpread.h"
#include "WindowFit.h"
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <sqlite3.h>

using kw::pay::PayRecord;

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

class PayEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        Seed::exampleRates();
        env.setToday(QDate(2024, 5, 20));
        // Accounts found by a word of their rule text.
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (20, '직책수당', 'POS', 0, 0)"));
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (21, '식대', 'MEAL', 0, 1)"));
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (30, '가불금', 'ADV', 1, 0)"));
        ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, gugnum, goyong, staff_in)"
                                  " VALUES ('S1', '김철수', 1, '월급', 2000000, 2000000, 7, '2020-01-01')"));
        staff = GetIdentity();
    }

    static frmPay* openNew() { return kwtest::openActivePayWindow(); }

    static void key(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        QTest::qWait(5);
    }
    static void type(const QString& text)
    {
        for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // Types into a cell of a grid and ends the edit with Enter.
    static void typeCell(kw::spread::fpSpread* g, int col, int row, const QString& text)
    {
        g->setFocus();
        if (g->isEditing()) g->setEditMode(false);
        g->setActiveCell(col, row);
        QApplication::processEvents();
        type(text);
        key(Qt::Key_Return);
        QTest::qWait(10);
    }

    TestEnv env{true};
    kwtest::PayWindowOptions options;
    long staff = 0;
};

} // namespace

TEST_F(PayEntry, TypedLinesSavedAndReopened)
{
    frmPay* w = openNew();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("사원급여 - 『급여등록』"));
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("김철수"));
    EXPECT_EQ(w->htField[1]->Text(), QStringLiteral("31"));
    EXPECT_EQ(w->htField[2]->Text(), QStringLiteral("2000000"));

    typeCell(w->spList[0], 1, 1, QStringLiteral("POS"));
    EXPECT_EQ(w->spList[0]->cellText(1, 1), QStringLiteral("직책수당"));
    EXPECT_EQ(w->spList[0]->maxRows(), 2);
    typeCell(w->spList[0], 2, 1, QStringLiteral("300000"));
    typeCell(w->spList[0], 1, 2, QStringLiteral("MEAL"));
    typeCell(w->spList[0], 2, 2, QStringLiteral("100000"));
    typeCell(w->spList[1], 1, 7, QStringLiteral("ADV"));
    typeCell(w->spList[1], 2, 7, QStringLiteral("50000"));

    // The worked example's premiums with the base of 2,300,000 (non-taxable meals outside it).
    EXPECT_EQ(w->htField[5]->Text(), QStringLiteral("300000"));
    EXPECT_EQ(w->htField[7]->Text(), QStringLiteral("100000"));
    EXPECT_EQ(w->htField[6]->Text(), QStringLiteral("2400000"));
    EXPECT_EQ(w->spList[1]->cellText(2, 1), QStringLiteral("90000"));
    EXPECT_EQ(w->spList[1]->cellText(2, 2), QStringLiteral("78890"));
    EXPECT_EQ(w->htField[8]->Text(), QStringLiteral("246370"));
    EXPECT_EQ(w->htField[10]->Text(), QStringLiteral("2153630"));

    // A look at the window (KW_PAY_SHOT=<png path>), for a person to check the layout.
    if (qEnvironmentVariableIsSet("KW_PAY_SHOT")) w->grab().save(qEnvironmentVariable("KW_PAY_SHOT"));

    // F2 saves the record and its lines.
    w->htField[11]->setFocus();
    type(QStringLiteral("memo"));
    key(Qt::Key_F2);
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist")), 1);
    EXPECT_EQ(GetRecordCount(QStringLiteral("gejunglist")), 2 + 6 + 1);
    EXPECT_EQ(value(QStringLiteral("SELECT recost FROM paylist")), 2'153'630);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT bigo FROM paylist")).toString(), QStringLiteral("memo"));
    const long code = w->record().m_PayCode;
    delete w;

    auto* again = new frmPay;
    again->SetFormMode(2, nullptr, code);
    EXPECT_EQ(again->windowTitle(), QStringLiteral("사원급여 - 『급여수정』"));
    EXPECT_EQ(again->htField[10]->Text(), QStringLiteral("2153630"));
    EXPECT_EQ(again->spList[0]->maxRows(), 3);
    EXPECT_EQ(again->spList[1]->maxRows(), 8);
    delete again;
}

// With the pension base following the pay and the net pay cut to 10 won, a record with a type-4
// allowance is saved through the window, opened again from the list, given only a memo and saved:
// the stored record keeps its outside pay (with the pension difference) and its rounded net pay.
TEST_F(PayEntry, ReopenedRecordSavedWithANewMemoKeepsItsFigures)
{
    g_bPensionOnPayChange = true;
    g_lPayUnit = 2;
    ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (22, '현금지급', 'OUT', 0, 2)"));
    ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (24, '연금제외', 'NOPEN', 0, 4)"));
    frmPay* w = openNew();
    typeCell(w->spList[0], 1, 1, QStringLiteral("NOPEN"));
    typeCell(w->spList[0], 2, 1, QStringLiteral("300000"));
    typeCell(w->spList[0], 1, 2, QStringLiteral("OUT"));
    typeCell(w->spList[0], 2, 2, QStringLiteral("30005"));
    w->htField[11]->setFocus();
    type(QStringLiteral("first"));
    key(Qt::Key_F2);
    ASSERT_EQ(GetRecordCount(QStringLiteral("paylist")), 1);
    const long code = w->record().m_PayCode;
    delete w;
    const QString columns = QStringLiteral("sucost, tocost, freecost, bagocost, sugocost, gocost, comcost, recost");
    const auto stored = [&] {
        RecordsetPtr rs;
        QStringList v;
        if (OpenRecordset(rs, QStringLiteral("SELECT %1 FROM paylist WHERE code = %2").arg(columns).arg(code)) == 1)
            for (int c = 0; c < rs->fieldCount(); ++c) v << rs->value(c).toString();
        CloseRecordset(rs);
        return v.join(QStringLiteral(", "));
    };
    const QString first = stored();
    // 300,000 x 4.5 % of pension difference paid with the 30,005 outside pay; the net cut to 10 won.
    EXPECT_EQ(value(QStringLiteral("SELECT comcost FROM paylist")), 30'005 + 13'500);
    EXPECT_EQ(std::fmod(value(QStringLiteral("SELECT recost FROM paylist")), 10.0), 0.0);

    frmPay* again = kwtest::openActivePayWindow(2, code);
    again->htField[11]->setFocus();
    type(QStringLiteral("-2"));
    key(Qt::Key_F2);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT bigo FROM paylist")).toString(), QStringLiteral("-2"));
    EXPECT_EQ(stored(), first);
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist")), 1);
    delete again;
    g_bPensionOnPayChange = false;
}

TEST_F(PayEntry, StatutoryLinesAreProtected)
{
    frmPay* w = openNew();
    // Deleting the income-tax line is refused.
    w->spList[1]->setFocus();
    w->spList[1]->setActiveCell(1, 5);
    key(Qt::Key_F4);
    ASSERT_GE(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("삭제할수 없는 계정명입니다."));
    EXPECT_EQ(w->spList[1]->maxRows(), 7);

    // Its name can't be changed either.
    typeCell(w->spList[1], 1, 6, QStringLiteral("ADV"));
    EXPECT_EQ(env.boxes().last().text, QStringLiteral(" 4대보험 및 소득세 , 지방소득세는 금액만 수정 할 수 있습니다. "));
    EXPECT_EQ(w->spList[1]->cellText(1, 6), QStringLiteral("지방소득세"));

    // An amount typed into the entry row asks for the account first.
    typeCell(w->spList[0], 2, 1, QStringLiteral("5000"));
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("우선 수당명을 입력하셔야 합니다."));
    EXPECT_EQ(w->spList[0]->maxRows(), 1);
    EXPECT_EQ(w->htField[5]->Text(), QString());

    // A user line is removed after the question.
    typeCell(w->spList[1], 1, 7, QStringLiteral("ADV"));
    typeCell(w->spList[1], 2, 7, QStringLiteral("50000"));
    EXPECT_EQ(w->htField[8]->Text(), QStringLiteral("232500"));
    env.boxes().queue(kw::ui::vbYes);
    w->spList[1]->setFocus();
    w->spList[1]->setActiveCell(1, 7);
    key(Qt::Key_F4);
    EXPECT_EQ(w->spList[1]->maxRows(), 7);
    EXPECT_EQ(w->htField[8]->Text(), QStringLiteral("182500"));
    delete w;
}

TEST_F(PayEntry, BonusMemoAndManualDeductions)
{
    frmPay* w = openNew();
    kw::grid::setInputBoxHandler([](const kw::grid::InputBoxRequest& r) {
        EXPECT_EQ(r.title, QStringLiteral("상여금 메모"));
        return QStringLiteral("*설날");
    });
    w->btnSaBigo->click();
    kw::grid::setInputBoxHandler({});
    EXPECT_EQ(w->pnlLabel[2]->Caption(), QStringLiteral(" 상 여 금*"));
    EXPECT_TRUE(w->pnlLabel[2]->font().bold());

    // Manual deductions: the setting is kept and a typed premium stays.
    w->chkGoManualCalYn->click();
    EXPECT_EQ(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("chkGoManualCalYn")),
              QStringLiteral("1"));
    typeCell(w->spList[1], 2, 2, QStringLiteral("100000"));
    EXPECT_EQ(w->spList[1]->cellText(2, 2), QStringLiteral("100000"));
    EXPECT_EQ(w->spList[1]->cellText(2, 3), QStringLiteral("11520"));
    w->chkGoManualCalYn->click();
    EXPECT_EQ(w->spList[1]->cellText(2, 2), QStringLiteral("68600"));
    delete w;
}

// Esc would drop a typed bonus: the window asks first. No keeps it with the bonus, Yes closes it
// and nothing is stored.
TEST_F(PayEntry, EscAsksBeforeDroppingTypedEntries)
{
    frmPay* w = openNew();
    w->htField[3]->SetFocus();
    QApplication::processEvents();
    type(QStringLiteral("500000"));
    env.boxes().queue(kw::ui::vbNo);
    key(Qt::Key_Escape);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("저장하지 않은 입력 내용은 없어집니다.\r\n창을 닫으시겠습니까?"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->htField[3]->Text(), QStringLiteral("500000"));

    env.boxes().queue(kw::ui::vbYes);
    key(Qt::Key_Escape);
    EXPECT_EQ(env.boxes().count(), 2);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist")), 0);
    delete w;
}

TEST_F(PayEntry, PreviousMonthCopy)
{
    ASSERT_GT(Seed::payMonth({.staff = staff, .month = QStringLiteral("2024-04"), .workday = 30, .basicost = 2'000'000,
                              .lines = QList<Seed::PayLineSeed>{Seed::allowance(20, 250'000)}
                                       + Seed::statutoryDeductions(90'000, 68'600, 7'900, 16'000, 0, 0)}),
              0);
    frmPay* w = openNew();
    w->btnFrePay->click();
    EXPECT_EQ(w->hcmbDay[1]->Text(), QStringLiteral("05"));
    EXPECT_EQ(w->htField[5]->Text(), QStringLiteral("250000"));
    EXPECT_EQ(w->htField[1]->Text(), QStringLiteral("31"));
    EXPECT_EQ(w->record().m_FormMode, 1);
    EXPECT_TRUE(w->SaveButton());
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("sdate = '2024-05'")), 1);
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist")), 2);
    delete w;
}

// The employee panels show the account and mobile numbers whole at the window's own size.
TEST_F(PayEntry, AccountAndMobilePanelsShowTheirNumbersWhole)
{
    ExecuteSQL(QStringLiteral("UPDATE staff SET bank = '국민은행', banknum = '123456-01-234567', bankself = '김철수',"
                              " hp = '010-1234-5678' WHERE code = %1").arg(staff));
    frmPay* w = openNew();
    for (int panel : {3, 6}) {
        kw::ui::SSPanel* p = w->pnlName[panel];
        SCOPED_TRACE(p->Caption().toStdString());
        ASSERT_FALSE(p->Caption().isEmpty());
        int needed = 0, room = 0;
        ASSERT_TRUE(kwtest::textRoom(p, &needed, &room));
        EXPECT_LE(needed, room);
    }
    delete w;
}
