// The whole-staff copy "전달급여로일괄변경" with its boxes shown as real dialogs and answered as a clerk
// answers them: each box is read for a moment, then answered with a key or a click that reaches it
// the way the window system delivers it (a window under a modal window gets neither). Every box of
// the run is the front modal window and takes the answer; each employee's boxes come in turn and
// the run goes on; 취소 writes nothing; a record another PC changed after it was read is named and
// kept, not overwritten.
#include "ActivePayWindow.h"
#include "ClerkAtBoxes.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/SSPanel.h"
#include "pay/ui/frmPay.h"
#include "platform/db/Connection.h"
#include "platform/msg/MsgBox.h"
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

using kwtest::Clerk;

class WholeStaffCopyBoxes : public ::testing::Test {
protected:
    void SetUp() override { env.setToday(QDate(2026, 1, 20)); }

    // A monthly-paid employee with all three insurances (or, with a probation end, none).
    static long employee(const QString& name, const QString& probationEnd = QString())
    {
        Seed::Employee e;
        e.name = name;
        e.basicmon = 2'000'000;
        e.gugnum = 2'000'000;
        e.goyong = probationEnd.isEmpty() ? 7 : 0;
        e.staffIn = QStringLiteral("2025-06-01");
        e.suendday = probationEnd;
        return Seed::employee(e);
    }
    // December saved with an allowance of 250,000; `cost` is the pay basis it was saved under.
    static void december(long staff, const QString& cost = QStringLiteral("월급 :2,000,000"))
    {
        ASSERT_GT(Seed::payMonth({.staff = staff, .month = QStringLiteral("2025-12"), .workday = 31, .basicost = 2'000'000,
                                  .cost = cost,
                                  .lines = QList<Seed::PayLineSeed>{Seed::allowance(8, 250'000)}
                                           + Seed::statutoryDeductions(95'000, 71'900, 9'440, 20'250, 0, 0)}),
                  0);
    }
    // January saved by hand.
    static void january(long staff)
    {
        ASSERT_GT(Seed::payMonth({.staff = staff, .month = QStringLiteral("2026-01"), .workday = 31, .basicost = 1'111'111,
                                  .cost = QStringLiteral("월급 :2,000,000"), .bigo = QStringLiteral("손으로 고친 1월")}),
                  0);
    }
    // The employee's January as stored ("" when there is none).
    static std::string januaryOf(long staff)
    {
        const long code = long(value(QStringLiteral("SELECT code FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(staff)));
        return code > 0 ? Seed::storedPayRecord(code).join(QLatin1Char('\n')).toStdString() : std::string();
    }
    static void runWholeStaffCopy(frmPay* w)
    {
        QTest::mouseClick(w->btnFrePaybach, Qt::LeftButton);
        kwtest::pump();
    }

    TestEnv env{true};
    kwtest::PayWindowOptions options;
};

} // namespace

TEST_F(WholeStaffCopyBoxes, EveryBoxIsInFrontTakesTheClerksAnswerAndTheRunGoesOn)
{
    const long gana = employee(QStringLiteral("가나")), dara = employee(QStringLiteral("다라")),
               maba = employee(QStringLiteral("마바")), saa = employee(QStringLiteral("사아"), QStringLiteral("2025-10-31")),
               jacha = employee(QStringLiteral("자차"));
    december(gana);
    december(maba, QStringLiteral("월급 :1,500,000"));   // saved before a raise
    december(saa);
    december(jacha);
    january(gana);
    january(jacha);
    const std::string jachaBefore = januaryOf(jacha);

    // Another PC on the same file.
    kw::db::Connection otherPc;
    ASSERT_TRUE(otherPc.open(g_cnMain->path(), false));
    otherPc.setBusyTimeout(0);

    frmPay* w = kwtest::openActivePayWindow();
    {
        Clerk clerk({
            {QStringLiteral("가나님은 급여계산이 된 자료 입니다."), Clerk::ClickYes},
            // While 다라's box is read, the other PC changes 가나's January, already answered.
            {QStringLiteral("[다라]님의 전달 급여내역이 없습니다."), Clerk::Enter,
             [&] {
                 ASSERT_TRUE(otherPc.execute(
                     QStringLiteral("UPDATE paylist SET basicost = 1333333 WHERE scode = %1 AND sdate = '2026-01'").arg(gana)));
             }},
            {QStringLiteral("[마바]님은"), Clerk::ClickOk},
            {QStringLiteral("수습만료일이 지났습니다."), Clerk::Enter},
            {QStringLiteral("자차님은 급여계산이 된 자료 입니다."), Clerk::ClickNo},
            {QStringLiteral("[가나]님의 2026년 01월 급여자료를"), Clerk::ClickOk},
            {QStringLiteral("수습만료일이거나 지났습니다."), Clerk::ClickYes},
        });
        runWholeStaffCopy(w);

        EXPECT_TRUE(clerk.notInFront.isEmpty()) << clerk.notInFront.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(clerk.notReached.isEmpty()) << clerk.notReached.join(QStringLiteral(" / ")).toStdString();
        // Each employee's boxes in turn (사아's new month asks about the insurances in 사아's turn),
        // each with a 취소 that would stop the run; then what the writes have to say.
        const QString all = clerk.seen.join(QStringLiteral(" / "));
        int previous = -1;
        for (const char* start : {"가나님은 급여계산이 된 자료 입니다.", "[다라]님의 전달 급여내역이 없습니다.",
                                  "[마바]님은\n급여인상분으로 인해 전달급여 가져오기를 할 수 없습니다.", "수습만료일이 지났습니다.",
                                  "수습만료일이거나 지났습니다.", "자차님은 급여계산이 된 자료 입니다.",
                                  "[가나]님의 2026년 01월 급여자료를"}) {
            const int at = clerk.shownAt(QString::fromUtf8(start));
            EXPECT_GT(at, previous) << start << " in " << all.toStdString();
            previous = std::max(previous, at);
        }
        const int writes = clerk.shownAt(QStringLiteral("[가나]님의 2026년 01월 급여자료를"));
        for (int i = 0; i < writes; ++i) EXPECT_TRUE(clerk.buttons[i].split(QLatin1Char('/')).contains(QStringLiteral("취소"))) << clerk.seen[i].toStdString();
    }

    // 가나's January keeps the other PC's change; 자차's is kept as the clerk chose.
    EXPECT_EQ(value(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(gana)), 1'333'333);
    EXPECT_EQ(januaryOf(jacha), jachaBefore);
    // 다라 and 마바 have January as a new month; 사아's is December's copy, and the answer in 사아's
    // turn put the insurances on with it.
    for (const long who : {dara, maba}) {
        EXPECT_EQ(value(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(who)), 2'000'000);
        EXPECT_EQ(value(QStringLiteral("SELECT sucost FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(who)), 0);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT sucost FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(saa)), 250'000);
    EXPECT_EQ(value(QStringLiteral("SELECT goyong FROM staff WHERE code = %1").arg(saa)), 7);
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("sdate = '2026-01'")), 5);
    EXPECT_FALSE(g_cnMain->inTransaction());
    delete w;
}

// The run stops at any of its boxes: 취소 beside the box's own buttons (a question's or a message's),
// Esc, or 취소 of the run's progress box clicked right after the clerk answered a box. No box comes
// after the stop and nothing is written.
TEST_F(WholeStaffCopyBoxes, AStoppedRunWritesNothing)
{
    const long gana = employee(QStringLiteral("가나")), dara = employee(QStringLiteral("다라")),
               jacha = employee(QStringLiteral("자차"));
    december(gana);   // 다라 has no December: the run tells so
    december(jacha);
    january(gana);
    january(jacha);
    const std::string ganaBefore = januaryOf(gana), jachaBefore = januaryOf(jacha);

    struct Stop {
        const char* at;
        Clerk::How how;
        bool progressCancel;
        int boxesSeen;
    };
    for (const Stop& stop : {Stop{"가나님은", Clerk::ClickYes, true, 1}, Stop{"자차님은", Clerk::ClickYes, true, 3},
                             Stop{"가나님은", Clerk::ClickCancel, false, 1}, Stop{"[다라]", Clerk::ClickCancel, false, 2},
                             Stop{"자차님은", Clerk::ClickCancel, false, 3}, Stop{"자차님은", Clerk::Escape, false, 3}}) {
        SCOPED_TRACE(std::string(stop.at) + " " + std::to_string(int(stop.how)));
        frmPay* w = kwtest::openActivePayWindow();
        Clerk clerk({{QString::fromUtf8(stop.at), stop.how, {}, stop.progressCancel}, {QString(), Clerk::Enter}});
        runWholeStaffCopy(w);
        EXPECT_TRUE(clerk.notInFront.isEmpty()) << clerk.notInFront.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(clerk.notReached.isEmpty()) << clerk.notReached.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(clerk.seen.size(), stop.boxesSeen) << clerk.seen.join(QStringLiteral(" / ")).toStdString();
        for (const QString& b : clerk.buttons) EXPECT_TRUE(b.split(QLatin1Char('/')).contains(QStringLiteral("취소"))) << b.toStdString();
        EXPECT_EQ(januaryOf(gana), ganaBefore);
        EXPECT_EQ(januaryOf(jacha), jachaBefore);
        EXPECT_EQ(januaryOf(dara), std::string());
        EXPECT_FALSE(g_cnMain->inTransaction());
        delete w;
    }
}

// A run stopped at the probation question of the last employee, whose month is not saved: the
// window then shows that employee's new month as after any run, and no box comes again (the
// question stopped at was answered for the run).
TEST_F(WholeStaffCopyBoxes, AStopAtTheLastEmployeesProbationQuestionAsksNothingMore)
{
    const long gana = employee(QStringLiteral("가나")), saa = employee(QStringLiteral("사아"), QStringLiteral("2025-10-31"));
    december(gana);
    december(saa, QStringLiteral("월급 :2,000,000"));
    for (const Clerk::How how : {Clerk::ClickCancel, Clerk::Escape}) {
        SCOPED_TRACE(int(how));
        frmPay* w = kwtest::openActivePayWindow();
        Clerk clerk({{QStringLiteral("수습만료일이 지났습니다.   \n\n사아"), how}, {QString(), Clerk::Enter}});
        runWholeStaffCopy(w);
        clerk.waitUntilAnswered();
        EXPECT_EQ(clerk.seen.size(), 1) << clerk.seen.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("sdate = '2026-01'")), 0);
        // The window shows the employee it stopped at, in the chosen month, not saved.
        EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("사아"));
        delete w;
    }
}

// Picked in the window, an employee past probation is asked whether to put the insurances on over
// their own figures, not over those of the employee shown before.
TEST_F(WholeStaffCopyBoxes, PickingAnEmployeePastProbationAsksOverTheirOwnFigures)
{
    employee(QStringLiteral("가나"));
    Seed::Employee e;
    e.name = QStringLiteral("사아");
    e.basicmon = 1'800'000;
    e.staffIn = QStringLiteral("2025-06-01");
    e.suendday = QStringLiteral("2025-10-31");
    Seed::employee(e);
    frmPay* w = kwtest::openActivePayWindow();
    ASSERT_EQ(w->pnlName[0]->Caption(), QStringLiteral("가나"));
    QString behind;
    const auto readWindow = [&] {
        behind = w->pnlName[0]->Caption() + QLatin1Char(' ') + w->htField[2]->Text() + QLatin1Char(' ') + w->pnlName[15]->Caption();
    };
    {
        Clerk clerk({{QStringLiteral("수습만료일이 지났습니다.   \n\n사아"), Clerk::ClickNo, readWindow}, {QString(), Clerk::Enter}});
        paywindow::clickCell(w->spList[2], 2, 2);
        kwtest::pump();
        clerk.waitUntilAnswered();
        EXPECT_EQ(clerk.seen.size(), 1) << clerk.seen.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(behind, QStringLiteral("사아 1800000 1,800,000"));
    delete w;
}

// An employee past probation without insurances is asked once in the run whether to put them on,
// over that employee's own figures; 아니요 holds for the rest of their turn (no insurance computed,
// nothing asked again in other words) and 예 for the next employee is asked afresh.
TEST_F(WholeStaffCopyBoxes, TheProbationQuestionComesOncePerEmployeeOverTheirOwnFigures)
{
    const long gana = employee(QStringLiteral("가나"));
    Seed::Employee e;
    e.name = QStringLiteral("사아");
    e.basicmon = 1'800'000;
    e.staffIn = QStringLiteral("2025-06-01");
    e.suendday = QStringLiteral("2025-10-31");
    const long saa = Seed::employee(e);
    e.name = QStringLiteral("자차");
    e.paynum = 2;
    e.basicmon = 0;
    e.basictime = 10'000;
    e.paytime = 150;
    const long jacha = Seed::employee(e);
    december(gana);
    december(saa, QStringLiteral("월급 :1,800,000"));   // 자차 has no December: a new month of 150 hours

    frmPay* w = kwtest::openActivePayWindow();
    QStringList behind;   // who the window shows, and their pay, while each question waits
    const auto readWindow = [&] {
        behind << w->pnlName[0]->Caption() + QLatin1Char(' ') + w->htField[2]->Text() + QLatin1Char(' ') + w->pnlName[15]->Caption();
        // Nothing is written while a question waits.
        EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("sdate = '2026-01'")), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT SUM(goyong) FROM staff WHERE code IN (%1, %2)").arg(saa).arg(jacha)), 0);
    };
    {
        Clerk clerk({{QStringLiteral("수습만료일이 지났습니다.   \n\n사아"), Clerk::ClickNo, readWindow},
                     {QStringLiteral("수습만료일이 지났습니다.   \n\n자차"), Clerk::ClickYes, readWindow},
                     {QStringLiteral("수습만료일이거나 지났습니다.\n\n자차"), Clerk::ClickNo, readWindow},
                     {QString(), Clerk::Enter}});
        runWholeStaffCopy(w);
        clerk.waitUntilAnswered();
        const QString all = clerk.seen.join(QStringLiteral(" / "));
        EXPECT_EQ(clerk.seen.filter(QStringLiteral("사아사원")).size(), 1) << all.toStdString();
        EXPECT_EQ(clerk.seen.filter(QStringLiteral("자차사원")).size(), 2) << all.toStdString();
        EXPECT_TRUE(clerk.notInFront.isEmpty()) << clerk.notInFront.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(clerk.notReached.isEmpty()) << clerk.notReached.join(QStringLiteral(" / ")).toStdString();
    }
    // The keys are back where the clerk was.
    EXPECT_EQ(QApplication::focusWidget(), w->btnFrePaybach);
    EXPECT_EQ(behind, (QStringList{QStringLiteral("사아 1800000 1,800,000"), QStringLiteral("자차 1500000 1,500,000"),
                                   QStringLiteral("자차 1500000 1,500,000")}));
    // 사아's January is December's copy; 자차's new month has the premiums of the 예 computed;
    // neither employee's insurances were put on.
    EXPECT_EQ(value(QStringLiteral("SELECT sucost FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(saa)), 250'000);
    EXPECT_GT(value(QStringLiteral("SELECT SUM(gcost) FROM gejunglist WHERE scode = %1 AND sdate = '2026-01' AND gcode IN (2, 3, 4)").arg(jacha)), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(jacha)), 1'500'000);
    for (const long who : {saa, jacha}) EXPECT_EQ(value(QStringLiteral("SELECT goyong FROM staff WHERE code = %1").arg(who)), 0);
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("sdate = '2026-01'")), 3);
    delete w;
}
