// The pay date (지급일) of a saved month, given a date the clerk copied elsewhere: a whole date dragged
// in from another program and dropped anywhere on the box, while the pay window is not the active
// window, or pasted in the middle of the box, replaces the pay date, and one click on 저장 F2 stores
// it; a text that is no date is refused whole and the month keeps its pay date. Today is never
// stored in place of what the clerk dropped.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCDate.h"
#include "core/db/modMDB_Func.h"
#include "pay/ui/frmPay.h"
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DroppedPayDate : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2026, 12, 17));
        const long staff = Seed::monthlyEmployee(QStringLiteral("김철수"), 3'000'000);
        ASSERT_GT(staff, 0);
        payCode = Seed::payMonth({.staff = staff, .month = QStringLiteral("2026-12"), .workday = 31, .basicost = 3'000'000,
                                  .spaydate = QStringLiteral("2026-12-31"), .paycheck = 1,
                                  .lines = Seed::statutoryDeductions(0, 0, 0, 0, 0, 0)});
        ASSERT_GT(payCode, 0);
    }
    void TearDown() override { kwtest::pump(); }

    std::string storedPayDate() const
    {
        return GetSQLValue(QStringLiteral("SELECT spaydate FROM paylist WHERE code = %1").arg(payCode)).toString().toStdString();
    }

    TestEnv env{true};
    kwtest::PayWindowOptions options;
    long payCode = 0;
};

} // namespace

TEST_F(DroppedPayDate, AWholeDateDroppedOrPastedMidBoxIsStoredAndAnythingElseIsRefused)
{
    enum How { DropFromAnotherProgram, CtrlV };
    const struct {
        How how;
        const char* given;
        const char* stored;   // what 저장 stores; the box shows it
    } cases[] = {
        {DropFromAnotherProgram, "2026-11-30", "2026-11-30"},
        {DropFromAnotherProgram, "11-30", "2026-12-31"},
        {CtrlV, "2026-11-30", "2026-11-30"},
        {CtrlV, "2026-11-31", "2026-12-31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.given) + (c.how == CtrlV ? " pasted" : " dropped"));
        ExecuteSQL(QStringLiteral("UPDATE paylist SET spaydate = '2026-12-31' WHERE code = %1").arg(payCode));
        env.boxes().clear();
        frmPay* w = kwtest::openActivePayWindow(2, payCode);
        HCDate* box = w->hPayDate;
        ASSERT_EQ(box->Text(), "2026-12-31");
        ASSERT_FALSE(box->meDate->hasFocus());
        if (c.how == DropFromAnotherProgram) {
            // Just after the date's first digit, while the other program's window is active.
            kwtest::dropFromAnotherProgram(box->meDate, QString::fromLatin1(c.given), kwtest::pointAt(box->meDate, 1));
            ASSERT_TRUE(kwtest::activate(w));
        } else {
            box->SetFocus();
            kwtest::settle();
            box->meDate->setCursorPosition(5);
            QApplication::clipboard()->setText(QString::fromLatin1(c.given));
            paywindow::key(Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(box->meDate->displayText().toStdString(), c.stored);
        QTest::mouseClick(w->btnSave, Qt::LeftButton);
        kwtest::settle();
        EXPECT_EQ(env.boxes().count(), 0) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
        EXPECT_EQ(storedPayDate(), c.stored);
        delete w;
    }
}

// 20261345 typed into 지급일 and the box not left, then the focus goes on while the pay window is not
// the active window: "50000" dragged in from another program and dropped on the empty 메모, or a click
// on a pay line that reaches the window before its activation. The box is left all the same, at the
// drop or at the activation: the date message, today in its place, which the click on 저장 stores.
// A click on 저장 that comes before the activation finds the date not left: the save refuses it with
// the date message and stores nothing. Never is a date that does not exist stored (the payslip
// prints the stored one).
TEST_F(DroppedPayDate, ADateTypedAndNotLeftIsCheckedWhenTheFocusGoesOnInAnInactiveWindow)
{
    enum How { DropOnTheMemo, ClickOnAPayLine };
    const struct {
        How how;
        bool activatedBeforeTheSave;
        const char* stored;
    } cases[] = {{DropOnTheMemo, true, "2026-12-17"}, {ClickOnAPayLine, true, "2026-12-17"}, {ClickOnAPayLine, false, "2026-12-31"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how == DropOnTheMemo ? "drop on 메모" : "click on a pay line")
                     + (c.activatedBeforeTheSave ? "" : ", 저장 before the activation"));
        ExecuteSQL(QStringLiteral("UPDATE paylist SET spaydate = '2026-12-31', bigo = '' WHERE code = %1").arg(payCode));
        env.boxes().clear();
        frmPay* w = kwtest::openActivePayWindow(2, payCode);
        HCDate* box = w->hPayDate;
        box->SetFocus();
        paywindow::pump();
        box->meDate->setCursorPosition(0);
        paywindow::type(QStringLiteral("20261345"));
        ASSERT_EQ(box->meDate->displayText(), "2026-13-45");
        QWidget other;
        other.show();
        ASSERT_TRUE(kwtest::activate(&other));
        if (c.how == DropOnTheMemo) {
            HCText* memo = w->htField[11];
            ASSERT_EQ(memo->Text(), "");
            kwtest::dropFromAnotherProgram(memo->txtBox, QStringLiteral("50000"), kwtest::pointAt(memo->txtBox, 0));
        } else {
            paywindow::clickCell(w->spList[0], 1, 1);
        }
        if (c.activatedBeforeTheSave) ASSERT_TRUE(kwtest::activate(w));
        QTest::mouseClick(w->btnSave, Qt::LeftButton);
        paywindow::pump();
        EXPECT_EQ(storedPayDate(), c.stored);
        ASSERT_EQ(env.boxes().count(), 1);
        EXPECT_EQ(env.boxes().last().text, QStringLiteral("날짜의 입력형식이 잘못 되었거나,          \r\n존재하지 않는 날짜입니다."));
        if (!c.activatedBeforeTheSave) {
            // The save refused the date and put the focus back into its box.
            ASSERT_TRUE(kwtest::activate(w));
            EXPECT_TRUE(box->meDate->hasFocus());
        }
        delete w;
    }
}
