// What the staff record editor counts as the clerk's unsaved work: values it fills in by itself do not
// make it ask; typed entries make Esc, the close box, 닫기 and the previous/next employee ask, No keeping
// them. Enter walks on from check boxes, options and the solar/lunar toggles as it does from a box.
#include "StaffEditorFocus.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/StaffBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/DialogService.h"
#include "staff/ui/frmCodeRegister.h"
#include "staff/ui/frmStaff.h"
#include "staff/ui/frmStaff_sub.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using staffeditor::pump;

namespace {

// The editor's control holding the focus; an option button is named with its index.
QString focusedControl() { return staffeditor::focusedControl(staffeditor::Option::Button); }

const QString kDropQuestion = QStringLiteral("저장하지 않은 입력 내용은 없어집니다.");

class StaffEditorEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2026, 12, 14));
        kim = Seed::employee({.name = QStringLiteral("Kim")});
        lee = Seed::employee({.name = QStringLiteral("Lee")});
        list = new frmStaff;
        list->show();
        pump();
    }
    void TearDown() override
    {
        delete ed.data();
        delete list;
    }
    // mode 1: a new record; mode 2: the employee on the staff list's row `row`.
    void open(long mode, int row = 0)
    {
        ed = new frmStaff_sub;
        if (mode == 2) list->staffGrid()->setActiveCell(1, row);
        ed->SetFormMode(mode, list, mode == 2 ? list->CodeFind(row) : 0);
        ed->show();
        QApplication::setActiveWindow(ed);
        ed->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(ed));
        pump();
    }
    int rowOf(long code)
    {
        for (int r = 1; r <= list->staffGrid()->maxRows(); ++r)
            if (list->CodeFind(r) == code) return r;
        return 0;
    }
    int questions()
    {
        int n = 0;
        for (const ShownBox& b : env.boxes().shown())
            if (b.text.startsWith(kDropQuestion)) ++n;
        return n;
    }
    // The close box or Alt+F4: the desktop asks the window to close.
    void closeBox()
    {
        QCloseEvent ev;
        QCoreApplication::sendEvent(ed->windowHandle(), &ev);
        pump();
    }

    TestEnv env{true};
    long kim = 0, lee = 0;
    frmStaff* list = nullptr;
    QPointer<frmStaff_sub> ed;
};

} // namespace

// Enter from the leaving date on: the check box, the dates and their toggles, the lists (which drop
// down on arrival and let Enter take their row), the code lists' chain; and in the pay block the
// insurance boxes and the options. Nothing is ticked or switched on the way.
TEST_F(StaffEditorEntries, EnterMovesOnFromCheckBoxesOptionsAndToggles)
{
    open(1);
    struct Walk {
        QWidget* from;
        QStringList stops;
    };
    const Walk walks[] = {
        {ed->hdDay[1],
         {"chkQuitJob", "hdDay_2", "hdDay_3", "btnOX_0", "hdDay_5", "btnOX_1", "hdDay_4", "btnOX_2", "cmbStyle",
          "cmbGubun", "cmbStation", "cmbPromotion", "cmbMarry", "optPay_0"}},
        {ed->htField[20],
         {"chk4Bohum_0", "chk4Bohum_1", "chk4Bohum_2", "optPopTax_0", "htField_17", "htField_18", "optWife_0",
          "htField_16"}},
    };
    for (const Walk& w : walks) {
        w.from->setFocus();
        pump();
        QStringList seen;
        for (int i = 0; i < w.stops.size(); ++i) {
            kwtest::pressKey(Qt::Key_Return);
            pump();
            seen << focusedControl();
        }
        EXPECT_EQ(seen.join(u' '), w.stops.join(u' '));
    }
    EXPECT_FALSE(ed->chkQuitJob->isChecked());
    for (auto* b : ed->btnOX) EXPECT_FALSE(b->isChecked());
    for (auto* c : ed->chk4Bohum) EXPECT_FALSE(c->isChecked());
    EXPECT_TRUE(ed->optPopTax[0]->isChecked());
    EXPECT_TRUE(ed->optWife[0]->isChecked());
    EXPECT_EQ(ed->cmbStyle->Text(), QStringLiteral(" "));
}

// Enter from the name walks the whole form to its end and round to the top without stopping on a
// push button (사진등록, "?", 검색, 저장) and without pressing one; Enter on a push button reached by
// Tab moves on to the next field as well.
TEST_F(StaffEditorEntries, EnterWalksPastPushButtonsToTheEndOfTheForm)
{
    int fileDialogs = 0;
    kw::ui::setDialogHandler([&fileDialogs](const kw::ui::DialogRequest&) {
        ++fileDialogs;
        return kw::ui::DialogResult{};
    });
    open(1);
    ASSERT_EQ(focusedControl(), QStringLiteral("htField_2"));
    QStringList seen;
    for (int i = 0; i < 80 && (seen.isEmpty() || seen.last() != QLatin1String("htField_2")); ++i) {
        kwtest::pressKey(Qt::Key_Return);
        pump();
        seen << focusedControl();
    }
    EXPECT_EQ(seen.join(u' '),
              QStringLiteral("htField_3 htField_4 htField_5 htField_6 htField_7 htField_8 htField_12 htField_9 "
                             "htField_13 htField_14 hdDay_0 hdDay_1 chkQuitJob hdDay_2 hdDay_3 btnOX_0 hdDay_5 "
                             "btnOX_1 hdDay_4 btnOX_2 cmbStyle cmbGubun cmbStation cmbPromotion cmbMarry optPay_0 "
                             "htField_24 htField_25 htField_26 chkGugChange htField_15 htField_20 chk4Bohum_0 "
                             "chk4Bohum_1 chk4Bohum_2 optPopTax_0 htField_17 htField_18 optWife_0 htField_16 "
                             "htField_19 htField_21 htField_22 htField_23 chkCun chkRegularpay chkAuto htField_2"));
    for (const QString& stop : seen) {
        QWidget* w = ed->findChild<QWidget*>(stop);
        EXPECT_FALSE(qobject_cast<QPushButton*>(w) && !static_cast<QPushButton*>(w)->isCheckable()) << stop.toStdString();
    }
    EXPECT_EQ(fileDialogs, 0);

    // Tab onto 사진등록, then Enter: on to the next field, the photo dialog not opened.
    ed->cmbMarry->SetFocus();
    pump();
    kwtest::pressKey(Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), QStringLiteral("btnPic"));
    kwtest::pressKey(Qt::Key_Return);
    EXPECT_EQ(focusedControl(), QStringLiteral("optPay_0"));
    EXPECT_EQ(fileDialogs, 0);
    kw::ui::setDialogHandler({});
}

// A new form walked through by Tab, untouched: the entry date filled in with today, the rules run on
// leaving the pay boxes; Esc, the close box and 닫기 close it without a question. A typed entry makes
// the close box ask as Esc does: No keeps the window and the entry.
TEST_F(StaffEditorEntries, OnlyWhatTheClerkTypedMakesTheWindowAsk)
{
    enum class Close { Esc, CloseBox, Button };
    for (Close how : {Close::Esc, Close::CloseBox, Close::Button}) {
        SCOPED_TRACE(int(how));
        open(1);
        for (int i = 0; i < 45; ++i) kwtest::pressKey(Qt::Key_Tab);
        ASSERT_EQ(ed->hdDay[0]->Text(), QStringLiteral("2026-12-14"));   // filled in on the way
        if (how == Close::Esc) kwtest::pressKey(Qt::Key_Escape);
        else if (how == Close::CloseBox) closeBox();
        else QTest::mouseClick(ed->btnClose, Qt::LeftButton);
        pump();
        EXPECT_EQ(questions(), 0);
        EXPECT_TRUE(ed.isNull() || !ed->isVisible());
        delete ed.data();
    }

    open(1);
    kwtest::typeKeys(QStringLiteral("Park"));
    env.boxes().queue(kw::ui::vbNo);
    closeBox();
    ASSERT_EQ(questions(), 1);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("저장하지 않은 입력 내용은 없어집니다.\r\n창을 닫으시겠습니까?"));
    EXPECT_EQ(env.boxes().last().defaultButton, 2);
    ASSERT_FALSE(ed.isNull());
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(ed->htField[2]->Text(), QStringLiteral("Park"));
}

// 닫기, clicked or by Alt+C, asks as Esc does before typed entries are dropped: No keeps the window,
// the entry and the box being typed in (F2 then stores it); Yes closes and stores nothing.
TEST_F(StaffEditorEntries, CloseButtonAsksBeforeDroppingTypedEntries)
{
    enum class Close { Click, AltC };
    for (Close how : {Close::AltC, Close::Click}) {
        SCOPED_TRACE(how == Close::Click ? "click" : "Alt+C");
        const int before = questions();
        const auto pressClose = [this, how] {
            if (how == Close::Click) QTest::mouseClick(ed->btnClose, Qt::LeftButton);
            else {
                kwtest::pressKey(Qt::Key_C, Qt::AltModifier);
                kwtest::waitForKeyClicks();   // the button's key clicks it a moment later, as it shows it pressed
            }
            pump();
        };
        // A new employee: No keeps the name being typed, Yes drops it.
        open(1);
        kwtest::typeKeys(QStringLiteral("Park"));
        env.boxes().queue(kw::ui::vbNo);
        pressClose();
        ASSERT_EQ(questions(), before + 1);
        EXPECT_EQ(env.boxes().last().text, QStringLiteral("저장하지 않은 입력 내용은 없어집니다.\r\n창을 닫으시겠습니까?"));
        EXPECT_EQ(env.boxes().last().defaultButton, 2);
        ASSERT_FALSE(ed.isNull());
        EXPECT_TRUE(ed->isVisible());
        EXPECT_EQ(ed->htField[2]->Text(), QStringLiteral("Park"));
        EXPECT_EQ(focusedControl(), QStringLiteral("htField_2"));
        env.boxes().queue(kw::ui::vbYes);
        pressClose();
        EXPECT_EQ(questions(), before + 2);
        EXPECT_TRUE(ed.isNull() || !ed->isVisible());
        EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("hname = 'Park'")), 0);
        delete ed.data();

        // A stored employee: the memo typed and kept by No is stored by F2.
        open(2, rowOf(kim));
        ed->htField[13]->SetFocus();
        pump();
        const QString memo = how == Close::Click ? QStringLiteral("click") : QStringLiteral("altc");
        kwtest::typeKeys(memo);
        env.boxes().queue(kw::ui::vbNo);
        pressClose();
        ASSERT_EQ(questions(), before + 3);
        ASSERT_FALSE(ed.isNull());
        EXPECT_EQ(focusedControl(), QStringLiteral("htField_13"));
        kwtest::pressKey(Qt::Key_F2);
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT bigo FROM staff WHERE code = %1").arg(kim)).toString(), memo);
        delete ed.data();
    }
}

// F12 (the next employee) with a typed memo asks first: No keeps the employee and the memo, which F2
// then stores for them; Yes shows the next employee. Without typed entries F12 asks nothing.
TEST_F(StaffEditorEntries, NextEmployeeAsksBeforeDroppingTypedEntries)
{
    const int kimRow = rowOf(kim);
    ASSERT_GT(kimRow, 0);
    const int leeRow = rowOf(lee);
    ASSERT_EQ(leeRow, kimRow + 1);
    open(2, kimRow);
    ASSERT_EQ(ed->htField[2]->Text(), QStringLiteral("Kim"));
    ed->htField[13]->SetFocus();
    pump();
    kwtest::typeKeys(QStringLiteral("memo"));

    env.boxes().queue(kw::ui::vbNo);
    kwtest::pressKey(Qt::Key_F12);
    ASSERT_EQ(questions(), 1);
    EXPECT_EQ(env.boxes().last().defaultButton, 2);
    EXPECT_EQ(ed->htField[2]->Text(), QStringLiteral("Kim"));
    EXPECT_EQ(ed->htField[13]->Text(), QStringLiteral("memo"));
    EXPECT_EQ(list->staffGrid()->activeRow(), kimRow);
    ed->chkClose->setChecked(false);
    kwtest::pressKey(Qt::Key_F2);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT bigo FROM staff WHERE code = %1").arg(kim)).toString(), QStringLiteral("memo"));

    // Saved: F12 moves on at once.
    kwtest::pressKey(Qt::Key_F12);
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(ed->htField[2]->Text(), QStringLiteral("Lee"));

    // Typed again and answered Yes: the previous employee is shown, the typing dropped.
    ed->htField[13]->SetFocus();
    pump();
    kwtest::typeKeys(QStringLiteral("x"));
    env.boxes().queue(kw::ui::vbYes);
    kwtest::pressKey(Qt::Key_F11);
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(ed->htField[2]->Text(), QStringLiteral("Kim"));
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT bigo FROM staff WHERE code = %1").arg(lee)).toString(), QString());
}

namespace {

// The code list's entries as the editor shows them.
QStringList entries(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
}

} // namespace

// The department, position and class registers opened from the editor's "…" and closed: each list
// shows what it showed before (the employee's own entry, or the one the clerk picked in it), with
// what the register added; F2 stores those, and the staff list shows them.
TEST_F(StaffEditorEntries, ACodeRegisterOpenedFromTheEditorKeepsTheListsChoice)
{
    const long sales = Seed::department(QStringLiteral("Sales"));
    const long dev = Seed::department(QStringLiteral("Dev"));
    const long manager = Seed::position(QStringLiteral("Manager"));
    Seed::staffClass(QStringLiteral("Regular"));
    ExecuteSQL(QStringLiteral("UPDATE staff SET f_station = %1, f_promotion = %2 WHERE code = %3").arg(sales).arg(manager).arg(kim));
    ExecuteSQL(QStringLiteral("UPDATE staff SET f_station = %1 WHERE code = %2").arg(sales).arg(lee));
    list->SearchStaff();
    const auto stored = [](const char* column, long code) {
        return GetSQLValue(QStringLiteral("SELECT %1 FROM staff WHERE code = %2").arg(QString::fromLatin1(column)).arg(code)).toLongLong();
    };
    // Opens the register with the button beside the list; the clerk does `work` in it and closes it
    // with Esc.
    using Register = kw::staff::frmCodeRegister;
    const auto throughRegister = [this](int button, std::function<void(Register*)> work = {}) {
        kwtest::onNextModal<Register>([work](Register* reg) {
            QApplication::setActiveWindow(reg);
            EXPECT_TRUE(QTest::qWaitForWindowActive(reg));
            reg->spList->setFocus();
            pump();
            if (work) work(reg);
            QPointer<Register> open(reg);
            kwtest::pressKey(Qt::Key_Escape);
            if (open && open->isVisible()) {
                ADD_FAILURE() << "Esc did not close the register";
                open->close();
            }
        });
        QTest::mouseClick(ed->btnCharge[size_t(button)], Qt::LeftButton);
        pump();
        ASSERT_EQ(QApplication::activeWindow(), ed.data());   // the register closed, the editor active again
    };
    const auto addPlan = [](Register* reg) {
        reg->spList->setActiveCell(1, reg->spList->maxRows());   // the entry row
        pump();
        kwtest::typeKeys(QStringLiteral("Plan"));
        kwtest::pressKey(Qt::Key_Return);
    };
    // The clerk picks the entry below the one shown: a click drops the list, Down and Enter take it.
    const auto pickNext = [this](QComboBox* list) {
        QTest::mouseClick(list, Qt::LeftButton);
        pump();
        ASSERT_TRUE(list->view()->isVisible());
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        pump();
    };

    // Kim of Sales, a manager of the reserved class: the three lists keep them, the department list
    // gains the department added in its register.
    open(2, rowOf(kim));
    ASSERT_EQ(ed->cmbStation->currentText(), QStringLiteral("Sales"));
    throughRegister(0, addPlan);
    EXPECT_EQ(ed->cmbStation->currentText(), QStringLiteral("Sales"));
    EXPECT_TRUE(entries(ed->cmbStation).contains(QStringLiteral("Plan")));
    throughRegister(1);
    EXPECT_EQ(ed->cmbPromotion->currentText(), QStringLiteral("Manager"));
    throughRegister(2);
    EXPECT_EQ(ed->cmbGubun->currentText(), QStringLiteral("미지정"));
    kwtest::pressKey(Qt::Key_F2);
    EXPECT_EQ(stored("f_station", kim), sales);
    EXPECT_EQ(stored("f_promotion", kim), manager);
    EXPECT_EQ(stored("f_gubun", kim), 1);
    delete ed.data();

    // Lee: Dev picked in the list before the register, and kept after it.
    open(2, rowOf(lee));
    pickNext(ed->cmbStation);
    ASSERT_EQ(ed->cmbStation->currentText(), QStringLiteral("Dev"));
    throughRegister(0);
    EXPECT_EQ(ed->cmbStation->currentText(), QStringLiteral("Dev"));
    ed->chkClose->setChecked(false);
    kwtest::pressKey(Qt::Key_F2);
    EXPECT_EQ(stored("f_station", lee), dev);

    // Plan picked, then deleted in the register: the list shows Lee's own department again.
    pickNext(ed->cmbStation);
    ASSERT_EQ(ed->cmbStation->currentText(), QStringLiteral("Plan"));
    throughRegister(0, [this](Register* reg) {
        for (int r = 1; r < reg->spList->maxRows(); ++r)
            if (reg->spList->cellText(1, r) == QLatin1String("Plan")) reg->spList->setActiveCell(1, r);
        env.boxes().queue(kw::ui::vbYes);
        kwtest::pressKey(Qt::Key_F4);
    });
    EXPECT_FALSE(entries(ed->cmbStation).contains(QStringLiteral("Plan")));
    EXPECT_EQ(ed->cmbStation->currentText(), QStringLiteral("Dev"));
    ed->close();
    pump();
    delete ed.data();

    // The staff list behind shows the departments as stored.
    EXPECT_EQ(list->staffGrid()->cellText(frmStaff::ColDept, rowOf(kim)), QStringLiteral("Sales"));
    EXPECT_EQ(list->staffGrid()->cellText(frmStaff::ColDept, rowOf(lee)), QStringLiteral("Dev"));
}

// A department changed in the editor and saved re-sorts the staff list: the edited row and the one
// below it now show one department as one merged cell, with the active row on it. The row's frame
// goes round the row, not through that cell, whose name stays whole on the screen.
TEST_F(StaffEditorEntries, TheStaffListShowsADepartmentMergedOverTheActiveRowWhole)
{
    const long sales = Seed::department(QStringLiteral("Sales"));
    Seed::employee({.name = QStringLiteral("Moon"), .station = sales});
    list->SearchStaff();
    open(2, rowOf(lee));
    pump();
    ed->cmbStation->setFocus();
    pump();
    QTest::keyClick(ed->cmbStation, Qt::Key_Down);   // the entry below 미지정
    pump();
    ASSERT_EQ(ed->cmbStation->currentText(), QStringLiteral("Sales"));
    kwtest::pressKey(Qt::Key_F2);   // saved; 저장후 닫기 closes the editor
    ASSERT_TRUE(ed.isNull() || !ed->isVisible());
    delete ed.data();

    kw::spread::fpSpread* g = list->staffGrid();
    const int row = rowOf(lee);
    ASSERT_EQ(row, 2);
    ASSERT_EQ(rowOf(lee) + 1, 3);
    ASSERT_EQ(g->displaySpan(frmStaff::ColDept, row).rows, 2);   // Lee and Moon of Sales
    // The clerk clicks Lee's name: the list has the focus, Lee's row is the active row.
    QApplication::setActiveWindow(list);
    const QRect name = g->cellRect(frmStaff::ColName, row);
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, Qt::NoModifier, g->view()->viewport()->mapFrom(g, name.center()));
    pump();
    ASSERT_EQ(g->activeRow(), row);
    ASSERT_TRUE(g->isAncestorOf(QApplication::focusWidget()));

    // No black line runs across the merged cell's inside (the frame is black, 2 pixels).
    const QImage shot = g->grab().toImage();
    const QRect cell = g->cellRect(frmStaff::ColDept, row);
    ASSERT_GT(cell.height(), 2 * g->cellRect(frmStaff::ColName, row).height() - 4);
    for (int y = cell.top() + 2; y <= cell.bottom() - 2; ++y) {
        int black = 0, all = 0;
        for (int x = cell.left() + 3; x <= cell.right() - 3; ++x, ++all) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++black;
        }
        EXPECT_LT(black, all * 9 / 10) << "a line across the merged department at y " << y;
    }
}
