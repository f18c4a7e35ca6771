// An employee without insurances whose probation has ended is asked about, once each time one of
// their months is opened: the calculation runs more than once while a month is prepared (an hourly
// month prices its hours, then calculates the whole record), and every pass and the save keep the
// answer of the month. The pay panel "4대보험 계산" and the income tax follow this month's answer,
// not one given for another month.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/AccountBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/SSPanel.h"
#include "pay/ui/frmPay.h"
#include "platform/ui/MsgBox.h"
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

const QString kCalcQuestion = QStringLiteral("수습만료일이 지났습니다.");
const QString kSaveQuestion = QStringLiteral("수습만료일이거나 지났습니다.");

class ProbationQuestion : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2026, 12, 16));
        g_bIncomeTaxAuto = true;
        Seed::exampleRates();
        Seed::monthlyEmployee(QStringLiteral("가나"), 2'000'000);
        // Paid by the hour, no insurances, no income tax; the probation ended in November.
        saa = Seed::employee({.name = QStringLiteral("사아"), .paynum = 2, .basictime = 10'000, .paytime = 160,
                              .gugnum = 1'600'000, .suendday = QStringLiteral("2026-11-20")});
    }

    int asked(const QString& question)
    {
        int n = 0;
        for (const ShownBox& b : env.boxes().shown())
            if (b.text.startsWith(question)) ++n;
        return n;
    }
    // The premium or tax stored on an account's line of the employee's month.
    double line(const QString& month, int account)
    {
        return value(QStringLiteral("SELECT gcost FROM gejunglist WHERE scode = %1 AND sdate = '%2' AND gcode = %3")
                         .arg(saa)
                         .arg(month)
                         .arg(account));
    }
    void saveWithF2(frmPay* w)
    {
        w->htField[11]->SetFocus();
        paywindow::pump();
        paywindow::key(Qt::Key_F2);
    }

    TestEnv env{true};
    kwtest::PayWindowOptions options;
    long saa = 0;
};

} // namespace

TEST_F(ProbationQuestion, ComesOnceEachTimeAMonthIsOpenedAndThePanelShowsThisMonthsAnswer)
{
    frmPay* w = kwtest::openActivePayWindow();
    ASSERT_EQ(w->pnlName[0]->Caption(), QStringLiteral("가나"));
    ASSERT_EQ(asked(kCalcQuestion), 0);

    // December: 예. The premiums and the income tax are computed; the save asks its own question
    // (it changes the employee's record), answered 아니요.
    env.boxes().queue(kw::ui::vbYes);
    paywindow::clickCell(w->spList[2], 2, 2);
    ASSERT_EQ(w->pnlName[0]->Caption(), QStringLiteral("사아"));
    EXPECT_EQ(asked(kCalcQuestion), 1);
    EXPECT_EQ(w->pnlName[16]->Caption(), QStringLiteral("수습만료일 대상자"));
    env.boxes().queue(kw::ui::vbNo);
    saveWithF2(w);
    EXPECT_EQ(asked(kCalcQuestion), 1);
    EXPECT_EQ(asked(kSaveQuestion), 1);
    EXPECT_EQ(line(QStringLiteral("2026-12"), 2), 72'000);
    EXPECT_GT(line(QStringLiteral("2026-12"), 5), 0);

    // December of 2027, opened by the year list: asked once more, 아니요. Nothing of December's
    // 예 is left: the panel shows the employee's own insurances (none), no premium and no income
    // tax are computed, and the save does not ask again.
    env.boxes().queue(kw::ui::vbNo);
    w->hcmbDay[0]->SetFocus();
    paywindow::pump();
    paywindow::key(Qt::Key_Down);
    paywindow::key(Qt::Key_Return);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    paywindow::pump();
    ASSERT_EQ(w->hcmbDay[0]->Text(), QStringLiteral("2027"));
    EXPECT_EQ(asked(kCalcQuestion), 2);
    EXPECT_EQ(w->pnlName[16]->Caption(), QString());
    saveWithF2(w);
    EXPECT_EQ(asked(kCalcQuestion), 2);
    EXPECT_EQ(asked(kSaveQuestion), 1);
    ASSERT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("scode = %1 AND sdate = '2027-12'").arg(saa)), 1);
    for (const int account : {2, 3, 4, 5, 6}) EXPECT_EQ(line(QStringLiteral("2027-12"), account), 0) << account;
    EXPECT_EQ(value(QStringLiteral("SELECT goyong FROM staff WHERE code = %1").arg(saa)), 0);

    // A change in the month opened calculates again without a question.
    w->htField[4]->SetFocus();
    paywindow::pump();
    paywindow::type(QStringLiteral("10000"));
    w->htField[11]->SetFocus();
    paywindow::pump();
    EXPECT_EQ(asked(kCalcQuestion), 2);
    EXPECT_EQ(w->htField[6]->Text(), QStringLiteral("1610000"));
    delete w;
}
