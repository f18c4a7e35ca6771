// The staff record editor worked by keyboard alone: Tab walks the window in screen order, a date
// reached by Enter takes the digits typed over it, the lists drop down on arrival and let go of
// Tab and Esc, Esc asks before typed entries are dropped, and a good save shows no date message.
#include "StaffEditorFocus.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/StaffBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "platform/ui/MsgBox.h"
#include "staff/ui/frmStaff.h"
#include "staff/ui/frmStaff_sub.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using staffeditor::pump;

namespace {

// The editor's control that holds the focus; a radio button is named by its group ("optPay_2" as
// "optPay").
QString focusedControl() { return staffeditor::focusedControl(staffeditor::Option::Group); }

QString value(const QString& sql) { return GetSQLValue(sql).toString(); }

class StaffEditorKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2026, 12, 14));
        list = new frmStaff;
        list->show();
        ed = new frmStaff_sub;
        ed->SetFormMode(1, list, 0);
        ed->show();
        QApplication::setActiveWindow(ed);
        pump();
        ed->htField[2]->SetFocus();
        pump();
    }
    void TearDown() override
    {
        delete ed.data();
        delete list;
    }
    bool dateMessageShown()
    {
        for (const ShownBox& b : env.boxes().shown())
            if (b.title == QStringLiteral("날짜입력 확인")) return true;
        return false;
    }

    TestEnv env{true};
    frmStaff* list = nullptr;
    QPointer<frmStaff_sub> ed;
};

} // namespace

TEST_F(StaffEditorKeys, TabWalksEveryControlInScreenOrder)
{
    // New record with automatic numbering: the number box is locked and out of the walk; the
    // monthly and hourly boxes are hidden with their frames; the one-company extras are hidden.
    const QStringList screen = {
        // left column
        "htField_3", "htField_4", "htField_5", "htField_6", "htField_7", "htField_8", "htField_12", "htField_9",
        "btnCharge_4", "htField_10", "htField_11", "htField_13", "htField_14",
        // middle column: dates, lists, photo
        "hdDay_0", "hdDay_1", "chkQuitJob", "hdDay_2", "hdDay_3", "btnOX_0", "hdDay_5", "btnOX_1", "hdDay_4",
        "btnOX_2", "cmbStyle", "cmbGubun", "btnCharge_2", "cmbStation", "btnCharge_0", "cmbPromotion", "btnCharge_1",
        "cmbSex", "cmbBlood", "cmbMarry", "btnPic", "btnPicDel",
        // pay block
        "optPay", "bntHelpmark", "htField_24", "htField_25", "htField_26", "chkGugChange", "htField_15", "btnSelect",
        "htField_20", "chk4Bohum_0", "chk4Bohum_1", "chk4Bohum_2", "optPopTax", "htField_17", "htField_18", "optWife",
        "htField_16", "htField_19", "htField_21", "htField_22", "htField_23",
        // bottom strip, then round to the top
        "chkCun", "chkRegularpay", "btnSave", "btnClose", "chkAuto", "htField_2"};
    ASSERT_EQ(focusedControl(), QStringLiteral("htField_2"));
    QStringList walked;
    for (int i = 0; i < 2 * screen.size() && (walked.isEmpty() || walked.last() != QLatin1String("htField_2")); ++i) {
        kwtest::pressKey(Qt::Key_Tab);
        walked << focusedControl();   // every press one stop: an option group is one stop
    }
    EXPECT_EQ(walked.join(u' '), screen.join(u' '));

    // 부서명 is a few Tabs below 고용형태, and Shift+Tab walks back the same way.
    ed->cmbStyle->SetFocus();
    pump();
    for (int i = 0; i < 3; ++i) kwtest::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusedControl(), QStringLiteral("cmbStation"));
    kwtest::pressKey(Qt::Key_Backtab);
    EXPECT_EQ(focusedControl(), QStringLiteral("btnCharge_2"));
}

TEST_F(StaffEditorKeys, EntryDateReachedByEnterTakesTheTypedDateAndTheSaveShowsNoDateMessage)
{
    kwtest::typeKeys(QStringLiteral("Park"));
    ed->htField[14]->SetFocus();
    pump();
    kwtest::pressKey(Qt::Key_Return);   // on to 입사일자, which fills in today, selected
    ASSERT_EQ(focusedControl(), QStringLiteral("hdDay_0"));
    EXPECT_EQ(ed->hdDay[0]->meDate->selectedText(), QStringLiteral("2026-12-14"));
    kwtest::typeKeys(QStringLiteral("20240315"));
    EXPECT_EQ(ed->hdDay[0]->Text(), QStringLiteral("2024-03-15"));
    kwtest::pressKey(Qt::Key_F2);
    pump();
    EXPECT_EQ(value(QStringLiteral("SELECT staff_in FROM staff WHERE hname = 'Park'")), QStringLiteral("2024-03-15"));
    // Cleared for the next employee: no false date message, the focus in the name box.
    EXPECT_FALSE(dateMessageShown());
    EXPECT_EQ(ed->hdDay[0]->Text(), QString());
    EXPECT_EQ(focusedControl(), QStringLiteral("htField_2"));

    // The next one, saved from the entry date reached by Tab.
    kwtest::typeKeys(QStringLiteral("Choi"));
    ed->htField[14]->SetFocus();
    pump();
    kwtest::pressKey(Qt::Key_Tab);
    kwtest::typeKeys(QStringLiteral("20250102"));
    kwtest::pressKey(Qt::Key_F2);
    pump();
    EXPECT_EQ(value(QStringLiteral("SELECT staff_in FROM staff WHERE hname = 'Choi'")), QStringLiteral("2025-01-02"));
    EXPECT_FALSE(dateMessageShown());
}

// A click into an empty date box, wherever in the box it lands, leaves the box ready for a whole
// date: the one filled in on arrival (the entry date) or the empty one (the birthday) takes the
// digits typed next from the first one on.
TEST_F(StaffEditorKeys, DateClickedIntoWhenEmptyTakesTheWholeTypedDate)
{
    kwtest::typeKeys(QStringLiteral("Park"));
    for (const auto& [box, typed] : {std::pair{0, "20200302"}, std::pair{3, "19900105"}}) {
        SCOPED_TRACE(box);
        QLineEdit* edit = ed->hdDay[box]->meDate;
        ASSERT_EQ(ed->hdDay[box]->Text(), QString());
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
        pump();
        ASSERT_EQ(focusedControl(), QStringLiteral("hdDay_%1").arg(box));
        kwtest::typeKeys(QString::fromLatin1(typed));
    }
    kwtest::pressKey(Qt::Key_F2);
    pump();
    EXPECT_EQ(value(QStringLiteral("SELECT staff_in || ' ' || birth FROM staff WHERE hname = 'Park'")),
              QStringLiteral("2020-03-02 1990-01-05"));
    EXPECT_FALSE(dateMessageShown());
}

TEST_F(StaffEditorKeys, ListsDropDownOnArrivalAndLetGoOfTabAndEsc)
{
    // Passing through: the list drops down, Tab keeps the row it shows and moves on.
    ed->hdDay[4]->setText(QStringLiteral("2010-05-05"));
    ed->btnOX[2]->setFocus();
    pump();
    kwtest::pressKey(Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), QStringLiteral("cmbStyle"));
    EXPECT_TRUE(ed->cmbStyle->cmbMain->view()->isVisible());
    kwtest::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusedControl(), QStringLiteral("cmbGubun"));
    EXPECT_FALSE(ed->cmbStyle->cmbMain->view()->isVisible());
    EXPECT_EQ(ed->cmbStyle->Text(), QStringLiteral(" "));

    // A row picked with Down in the dropped list: Tab takes it and moves on, and the next list drops.
    ed->cmbSex->SetFocus();
    pump();
    ASSERT_TRUE(ed->cmbSex->cmbMain->view()->isVisible());
    QTest::keyClick(ed->cmbSex->cmbMain->view(), Qt::Key_Down);
    QTest::keyClick(ed->cmbSex->cmbMain->view(), Qt::Key_Tab);
    pump();
    EXPECT_FALSE(ed->cmbSex->cmbMain->view()->isVisible());
    EXPECT_EQ(ed->cmbSex->Text(), QStringLiteral("남"));
    EXPECT_EQ(focusedControl(), QStringLiteral("cmbBlood"));
    EXPECT_TRUE(ed->cmbBlood->cmbMain->view()->isVisible());

    // Esc with the list open closes only the list: no question, the window and the focus stay, and
    // the list stays closed.
    QTest::keyClick(ed->cmbBlood->cmbMain->view(), Qt::Key_Escape);
    pump();
    EXPECT_FALSE(ed->cmbBlood->cmbMain->view()->isVisible());
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_EQ(focusedControl(), QStringLiteral("cmbBlood"));

    // A row picked with the mouse: the list closes and stays closed.
    ed->cmbMarry->SetFocus();
    pump();
    QAbstractItemView* view = ed->cmbMarry->cmbMain->view();
    ASSERT_TRUE(view->isVisible());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(view->model()->index(2, 0)).center());
    pump();
    EXPECT_EQ(ed->cmbMarry->Text(), QStringLiteral("기 혼"));
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(focusedControl(), QStringLiteral("cmbMarry"));
}

TEST_F(StaffEditorKeys, EscAsksBeforeDroppingTypedEntries)
{
    // Nothing typed: Esc closes without a question.
    {
        auto* blank = new frmStaff_sub;
        QPointer<frmStaff_sub> guard(blank);
        blank->SetFormMode(1, list, 0);
        blank->show();
        QApplication::setActiveWindow(blank);
        pump();
        EXPECT_EQ(focusedControl(), QStringLiteral("htField_2"));   // a new record opens in the name box
        kwtest::pressKey(Qt::Key_Escape);
        EXPECT_TRUE(guard.isNull() || !guard->isVisible());
        EXPECT_EQ(env.boxes().count(), 0);
        delete guard.data();
    }
    QApplication::setActiveWindow(ed);
    ed->htField[2]->SetFocus();
    pump();

    // A typed name: Esc asks; No keeps the window and the name, Yes closes it and stores nothing.
    kwtest::typeKeys(QStringLiteral("Lee"));
    env.boxes().queue(kw::ui::vbNo);
    kwtest::pressKey(Qt::Key_Escape);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("저장하지 않은 입력 내용은 없어집니다.\r\n창을 닫으시겠습니까?"));
    ASSERT_FALSE(ed.isNull());
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(ed->htField[2]->Text(), QStringLiteral("Lee"));

    // Saved: nothing is left to drop, Esc closes at once.
    kwtest::pressKey(Qt::Key_F2);
    EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("hname = 'Lee'")), 1);
    kwtest::pressKey(Qt::Key_Escape);
    EXPECT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(ed.isNull() || !ed->isVisible());
}

TEST_F(StaffEditorKeys, EscOnAnEditedEmployeeAsksAndYesDropsTheChange)
{
    const long kim = Seed::employee({.name = QStringLiteral("Kim")});
    auto* edit = new frmStaff_sub;
    QPointer<frmStaff_sub> guard(edit);
    edit->SetFormMode(2, list, kim);
    edit->show();
    QApplication::setActiveWindow(edit);
    pump();
    edit->htField[13]->SetFocus();
    pump();
    kwtest::typeKeys(QStringLiteral("memo"));
    env.boxes().queue(kw::ui::vbYes);
    kwtest::pressKey(Qt::Key_Escape);
    EXPECT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    EXPECT_EQ(value(QStringLiteral("SELECT bigo FROM staff WHERE code = %1").arg(kim)), QString());
    delete guard.data();
}

// A row taken from a dropped-down list by Tab or Enter is the clerk's entry, as a row picked with the
// mouse is: Esc asks before it is dropped and 아니요 keeps it, where the editor closed at once and the
// choice was lost.
TEST_F(StaffEditorKeys, ARowTakenFromAnOpenListByKeyIsAskedAboutBeforeEscDropsIt)
{
    const long kim = Seed::employee({.name = QStringLiteral("Kim")});
    for (Qt::Key take : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(take == Qt::Key_Tab ? "Tab" : "Enter");
        const int asked = env.boxes().count();
        auto* edit = new frmStaff_sub;
        QPointer<frmStaff_sub> guard(edit);
        edit->SetFormMode(2, list, kim);
        edit->show();
        QApplication::setActiveWindow(edit);
        pump();
        edit->cmbSex->SetFocus();
        pump();
        ASSERT_TRUE(edit->cmbSex->cmbMain->view()->isVisible());
        kwtest::pressKey(Qt::Key_Down);
        kwtest::pressKey(take);
        ASSERT_EQ(edit->cmbSex->Text(), QStringLiteral("남"));
        ASSERT_TRUE(edit->cmbBlood->cmbMain->view()->isVisible());   // the next list dropped on arrival:
        kwtest::pressKey(Qt::Key_Escape);                             // Esc closes it alone
        ASSERT_EQ(env.boxes().count(), asked);
        env.boxes().queue(kw::ui::vbNo);
        kwtest::pressKey(Qt::Key_Escape);
        EXPECT_EQ(env.boxes().count(), asked + 1);
        ASSERT_FALSE(guard.isNull());
        EXPECT_TRUE(guard->isVisible());
        EXPECT_EQ(guard->cmbSex->Text(), QStringLiteral("남"));
        delete guard.data();
    }
}
