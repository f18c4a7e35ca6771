// The period quick-pick: the period rules for a fixed today, the row steppers and the popup.
#include "ControlTestUtil.h"
#include "TestEnv.h"
#include "controls/ControlSupport.h"
#include "controls/EasyDateRules.h"
#include "controls/FrmEasyDate.h"
#include <QPushButton>
#include <gtest/gtest.h>

using kw::controls::EasyDatePeriod;
using kw::controls::EasyDateStep;

namespace {

// Formats the range of quick-pick button `index` for the given today as from..to in yyyy-MM-dd, so
// each expectation is one string comparison.
QString period(int index, const QDate& today)
{
    const auto p = EasyDatePeriod(index, today);
    return p.from.toString("yyyy-MM-dd") + ".." + p.to.toString("yyyy-MM-dd");
}

TEST(EasyDateRules, PeriodButtonsOnAWednesday)
{
    // 2024-05-15 is a Wednesday. The table reads by index: 0-3 are single days from two days back
    // to tomorrow, 4-7 Sunday-to-Saturday weeks from two back to next, 8-11 whole months and 12-15
    // whole years (both from two back to next), 16-19 the quarters, 20-21 the halves, and 22-26
    // spans ending today that start 30, 60, 90, 180 and 365 days before it.
    const QDate t(2024, 5, 15);
    const char* const expected[27] = {
        "2024-05-13..2024-05-13", "2024-05-14..2024-05-14", "2024-05-15..2024-05-15", "2024-05-16..2024-05-16",
        "2024-04-28..2024-05-04", "2024-05-05..2024-05-11", "2024-05-12..2024-05-18", "2024-05-19..2024-05-25",
        "2024-03-01..2024-03-31", "2024-04-01..2024-04-30", "2024-05-01..2024-05-31", "2024-06-01..2024-06-30",
        "2022-01-01..2022-12-31", "2023-01-01..2023-12-31", "2024-01-01..2024-12-31", "2025-01-01..2025-12-31",
        "2024-01-01..2024-03-31", "2024-04-01..2024-06-30", "2023-07-01..2023-09-30", "2023-10-01..2023-12-31",
        "2024-01-01..2024-06-30", "2023-07-01..2023-12-31",
        "2024-04-15..2024-05-15", "2024-03-16..2024-05-15", "2024-02-15..2024-05-15", "2023-11-17..2024-05-15",
        "2023-05-16..2024-05-15",
    };
    for (int i = 0; i < 27; ++i) EXPECT_EQ(period(i, t), expected[i]) << "button " << i;
}

TEST(EasyDateRules, QuarterAndHalfYearButtonsTakeLastYearUntilTheyBegin)
{
    struct Case { int index; QDate today; const char* expected; };
    // Quarters 17-19 and the second half 21 give last year's period until today reaches their
    // first day: on 2024-03-31 button 17 gives 2023's second quarter, and from 2024-04-01 it gives
    // this year's.
    const Case cases[] = {
        {17, QDate(2024, 3, 31), "2023-04-01..2023-06-30"}, {17, QDate(2024, 4, 1), "2024-04-01..2024-06-30"},
        {17, QDate(2024, 2, 10), "2023-04-01..2023-06-30"}, {18, QDate(2024, 6, 30), "2023-07-01..2023-09-30"},
        {18, QDate(2024, 11, 3), "2024-07-01..2024-09-30"}, {19, QDate(2024, 9, 30), "2023-10-01..2023-12-31"},
        {19, QDate(2024, 10, 1), "2024-10-01..2024-12-31"}, {21, QDate(2024, 6, 30), "2023-07-01..2023-12-31"},
        {21, QDate(2024, 11, 3), "2024-07-01..2024-12-31"},
        // the first quarter and the first half always this year's
        {16, QDate(2024, 12, 31), "2024-01-01..2024-03-31"}, {20, QDate(2024, 1, 1), "2024-01-01..2024-06-30"},
    };
    for (const Case& c : cases) EXPECT_EQ(period(c.index, c.today), c.expected) << c.index << " " << c.today.toString().toStdString();
}

TEST(EasyDateRules, WeeksMonthsAndRecentSpansAtTheEdges)
{
    EXPECT_EQ(period(6, QDate(2024, 11, 3)), "2024-11-03..2024-11-09");   // a Sunday
    // From a Sunday, last week (5) is the seven days just before it, ending on Saturday
    // 2024-11-02.
    EXPECT_EQ(period(5, QDate(2024, 11, 3)), "2024-10-27..2024-11-02");
    EXPECT_EQ(period(6, QDate(2024, 2, 10)), "2024-02-04..2024-02-10");   // a Saturday
    // February 2024 has 29 days, so the current month ends on the 29th.
    EXPECT_EQ(period(10, QDate(2024, 2, 10)), "2024-02-01..2024-02-29");
    // Two months back from February crosses into December of the year before.
    EXPECT_EQ(period(8, QDate(2024, 2, 10)), "2023-12-01..2023-12-31");
    // Button 22 counts days: 30 days before 2024-03-31 is 2024-03-01.
    EXPECT_EQ(period(22, QDate(2024, 3, 31)), "2024-03-01..2024-03-31");
    // Button 26 reaches back 365 days across 2024-02-29, so it starts on 2023-04-01, not on
    // 2023-03-31.
    EXPECT_EQ(period(26, QDate(2024, 3, 31)), "2023-04-01..2024-03-31");
}

TEST(EasyDateRules, RowSteppers)
{
    // Steppers come in back/forward pairs. 0-1, 2-3 and 6-7 move both ends by a day, a week and a
    // year. 4-5, 8-9 and 10-11 move by one, three and six months and widen the ends to whole
    // months, so 2024-05-13..06-20 stepped a month forward becomes 2024-06-01..07-31.
    const QDate from(2024, 5, 13), to(2024, 6, 20);
    const char* const expected[12] = {
        "2024-05-12..2024-06-19", "2024-05-14..2024-06-21", "2024-05-06..2024-06-13", "2024-05-20..2024-06-27",
        "2024-04-01..2024-05-31", "2024-06-01..2024-07-31", "2023-05-13..2023-06-20", "2025-05-13..2025-06-20",
        "2024-02-01..2024-03-31", "2024-08-01..2024-09-30", "2023-11-01..2023-12-31", "2024-11-01..2024-12-31",
    };
    for (int i = 0; i < 12; ++i) {
        const auto p = EasyDateStep(i, from, to);
        EXPECT_EQ(p.from.toString("yyyy-MM-dd") + ".." + p.to.toString("yyyy-MM-dd"), expected[i]) << "stepper " << i;
    }
    // Same formatting as the loop, for the single edge cases below.
    auto step = [](int i, QDate f, QDate t) {
        const auto p = EasyDateStep(i, f, t);
        return p.from.toString("yyyy-MM-dd") + ".." + p.to.toString("yyyy-MM-dd");
    };
    // A whole quarter stepped back three months lands on the quarter before.
    EXPECT_EQ(step(8, QDate(2024, 4, 1), QDate(2024, 6, 30)), "2024-01-01..2024-03-31");
    EXPECT_EQ(step(11, QDate(2024, 4, 1), QDate(2024, 6, 30)), "2024-10-01..2024-12-31");
    // A single day stepped back three months still widens to the whole month, here a leap
    // February.
    EXPECT_EQ(step(8, QDate(2024, 5, 15), QDate(2024, 5, 15)), "2024-02-01..2024-02-29");
    // 2024-01-31 stepped a month forward is not clamped to one day but widened to all of February.
    EXPECT_EQ(step(5, QDate(2024, 1, 31), QDate(2024, 1, 31)), "2024-02-01..2024-02-29");
    // A day back from 2024-03-01 gives the leap day.
    EXPECT_EQ(step(0, QDate(2024, 3, 1), QDate(2024, 3, 1)), "2024-02-29..2024-02-29");
    // 29 February stepped into a year without it stays a date.
    EXPECT_EQ(step(6, QDate(2024, 2, 29), QDate(2024, 3, 1)), "2023-02-28..2023-03-01");
}

// Each test sets today through the fixture's TestEnv before building the dialog, and counts the
// message boxes the dialog raises through env.boxes().
struct FrmEasyDateTest : ::testing::Test {
    TestEnv env;
};

TEST_F(FrmEasyDateTest, LoadMarksTheCurrentQuarterAndHalf)
{
    env.setToday(QDate(2024, 6, 10));
    {
        FrmEasyDate dlg;
        EXPECT_EQ(dlg.windowTitle(), "기간 간편설정");
        // On 2024-06-10 the current quarter's button (17) and the first half's button (20) are
        // bold.
        EXPECT_TRUE(dlg.cmdTermCng[17]->font().bold());
        EXPECT_TRUE(dlg.cmdTermCng[20]->font().bold());
        EXPECT_FALSE(dlg.cmdTermCng[18]->font().bold());
        EXPECT_EQ(dlg.meDate[0]->displayText(), "2024-06-10");
        EXPECT_EQ(dlg.meDate[1]->displayText(), "2024-06-10");
        // Loading alone leaves OK false; a period pick is what closes the dialog with it.
        EXPECT_FALSE(dlg.OK());
    }
    env.setToday(QDate(2024, 7, 1));
    FrmEasyDate dlg;
    // From 2024-07-01 the marks move to the third quarter (18) and the second half (21).
    EXPECT_TRUE(dlg.cmdTermCng[18]->font().bold());
    EXPECT_TRUE(dlg.cmdTermCng[21]->font().bold());
    EXPECT_FALSE(dlg.cmdTermCng[17]->font().bold());
}

TEST_F(FrmEasyDateTest, PeriodButtonClosesWithOk)
{
    // On 2024-03-31 the second quarter has not begun, so button 17 takes 2023's.
    env.setToday(QDate(2024, 3, 31));
    FrmEasyDate dlg;
    // The texts given in are overwritten by the pick.
    dlg.setText1("2020-01-01");
    dlg.setText2("2020-01-02");
    dlg.show();
    dlg.cmdTermCng[17]->click();
    // The click sets OK, writes both texts and hides the dialog.
    EXPECT_TRUE(dlg.OK());
    EXPECT_EQ(dlg.Text1(), "2023-04-01");
    EXPECT_EQ(dlg.Text2(), "2023-06-30");
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(FrmEasyDateTest, TextsThatHoldNoDateAreIgnored)
{
    env.setToday(QDate(2024, 5, 15));
    FrmEasyDate dlg;
    // The empty mask holds no date: the box keeps today and Text1 stays empty.
    dlg.setText1("____-__-__");
    EXPECT_EQ(dlg.meDate[0]->displayText(), "2024-05-15");
    EXPECT_EQ(dlg.Text1(), "");
    dlg.show();
    // Closing writes nothing back and leaves OK false.
    dlg.cmdClose->click();
    EXPECT_FALSE(dlg.OK());
    EXPECT_EQ(dlg.Text1(), "");
}

TEST_F(FrmEasyDateTest, RowStepperRefusesABoxWithoutADate)
{
    env.setToday(QDate(2024, 5, 15));
    FrmEasyDate dlg;
    dlg.show();
    // Activating the window lets the focus checks below report true.
    QApplication::setActiveWindow(&dlg);
    pump();
    dlg.meDate[0]->setText("2024-05-13");
    dlg.meDate[1]->setText("2024-05-");
    // Stepper 5 with a half-typed second box raises one date message, moves the focus into that
    // box and moves neither date.
    dlg.cmdMvDate_Click(5);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().title, "날짜입력 확인");
    EXPECT_TRUE(dlg.meDate[1]->hasFocus());
    EXPECT_EQ(dlg.meDate[0]->displayText(), "2024-05-13");   // not stepped

    dlg.meDate[1]->setText("2024-06-20");
    // Once both boxes hold dates, one month forward widens 05-13 to 06-01 and 06-20 to 07-31; a
    // stepper leaves the dialog open.
    dlg.cmdMvDate[5]->click();
    EXPECT_EQ(dlg.meDate[0]->displayText(), "2024-06-01");
    EXPECT_EQ(dlg.meDate[1]->displayText(), "2024-07-31");
    EXPECT_FALSE(dlg.OK());
}

TEST_F(FrmEasyDateTest, ABoxWithoutADateKeepsTheFocusAndStopsTheClick)
{
    env.setToday(QDate(2024, 5, 15));
    FrmEasyDate dlg;
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    pump();
    dlg.meDate[0]->setFocus(Qt::OtherFocusReason);
    pump();
    // 2023 has no 29 February, so this text is no date.
    dlg.meDate[0]->setText("2023-02-29");
    // A real mouse click, so the focused box is left as the clerk would leave it. Its refusal
    // stops the click: one message, OK false, the dialog still shown and the focus in the box.
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    pump();
    EXPECT_EQ(env.boxes().count(), 1);
    EXPECT_FALSE(dlg.OK());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.meDate[0]->hasFocus());
    EXPECT_EQ(dlg.meDate[0]->displayText(), "2023-02-29");   // kept for correction
    // The date typed next replaces it.
    kwtest::typeKeys("20230228");
    // The keys typed after the refusal replace the whole wrong date rather than editing it at the
    // caret.
    EXPECT_EQ(dlg.meDate[0]->displayText(), "2023-02-28");
}

} // namespace
