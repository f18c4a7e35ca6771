// The pay entry window keeps typed work with the employee and the month it was typed for: the
// staff picker is one Tab stop, the Tab walk's stops, and the question before another employee, another
// month or the window's close box drops entries the clerk typed.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "DrawnText.h"
#include "WidgetTestUtil.h"
#include "builders/AccountBuilders.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/SSPanel.h"
#include "pay/ui/frmPay.h"
#include "platform/msg/MsgBox.h"
#include "platform/spread/fpSpread.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using kw::spread::fpSpread;

using namespace paywindow;

namespace {

// The control holding the focus, by the name the window gives it; a grid stop also names its cell.
QString stop(QWidget* window)
{
    for (QWidget* p = QApplication::focusWidget(); p && p != window; p = p->parentWidget()) {
        const QString n = p->objectName();
        if (auto* g = qobject_cast<fpSpread*>(p)) {
            if (n == QLatin1String("spList_2")) return n;   // a list: the cursor is a row, not a stop
            return QStringLiteral("%1(%2,%3)").arg(n).arg(g->activeCol()).arg(g->activeRow());
        }
        if (n.startsWith(QLatin1String("htField_")) || n.startsWith(QLatin1String("hcmb")) ||
            n.startsWith(QLatin1String("btn")) || n.startsWith(QLatin1String("chk")) || n == QLatin1String("hPayDate"))
            return n;
    }
    return QStringLiteral("?");
}

// Each stop of `count` presses of the key, one entry per press.
QStringList walk(QWidget* window, int count, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QStringList seen;
    for (int i = 0; i < count; ++i) {
        key(m & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, m);
        seen << stop(window);
    }
    return seen;
}

const QString kDropQuestion = QStringLiteral("저장하지 않은 입력 내용은 없어집니다.");

class PayWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2024, 5, 20));
        g_iInsuranceAuto = 0;
        g_bIncomeTaxAuto = false;
        g_sPayDay = QStringLiteral("말일");
        kim = Seed::employee({.name = QStringLiteral("김철수"), .basicmon = 2'000'000});
        // Hired in December: any earlier month is refused and moves the combos to December.
        lee = Seed::employee({.name = QStringLiteral("이영희"), .basicmon = 2'500'000, .staffIn = QStringLiteral("2024-12-01")});
    }
    void TearDown() override
    {
        delete w.data();
        g_bIncomeTaxAuto = true;
        kwtest::pump();
    }

    void open()
    {
        kwtest::openActivePayWindow(w);
        if (HasFatalFailure()) return;
        ASSERT_EQ(w->spList[2]->maxRows(), 2);
        ASSERT_EQ(w->pnlName[0]->Caption(), QStringLiteral("김철수"));
    }
    // 50,000 typed as the incentive, the box left so that the pay is computed.
    void typeIncentive()
    {
        w->htField[4]->SetFocus();
        pump();
        kwtest::typeKeys(QStringLiteral("50000"));
        w->htField[11]->SetFocus();
        pump();
    }
    // The close box or Alt+F4: the desktop asks the window to close.
    void closeBox()
    {
        QCloseEvent ev;
        QCoreApplication::sendEvent(w->windowHandle(), &ev);
    }
    bool refusalShown()
    {
        for (const ShownBox& b : env.boxes().shown())
            if (b.text.contains(QStringLiteral("님의 입사일보다 이전급여년월 입니다."))) return true;
        return false;
    }
    int questions()
    {
        int n = 0;
        for (const ShownBox& b : env.boxes().shown())
            if (b.text.startsWith(kDropQuestion)) ++n;
        return n;
    }
    double stored(const char* column, long staff)
    {
        return kw::text::Val(GetSQLValue(QStringLiteral("SELECT %1 FROM paylist WHERE scode = %2").arg(QLatin1String(column)).arg(staff))
                                 .toString());
    }

    TestEnv env{true};
    QPointer<frmPay> w;
    long kim = 0, lee = 0;
};

} // namespace

// Every Tab stop of the window in order, each press one entry: the picker takes one stop whatever
// its row count; the entry grids walk their shown cells (name and amount; the deduction grid also
// the rate) and leave after the last.
TEST_F(PayWindow, TabWalkListsEveryStop)
{
    open();
    ASSERT_EQ(stop(w), QStringLiteral("htField_0"));
    QStringList expected = {"btnQuery", "hcmbDay_0", "hcmbDay_1", "spList_2", "spList_0(1,1)", "spList_0(2,1)",
                            "btnRecDel_0", "btnGeDel_0"};
    for (int row = 1; row <= 7; ++row)
        for (int col : {1, 2, 6}) expected << QStringLiteral("spList_1(%1,%2)").arg(col).arg(row);
    expected << "btnRecDel_1" << "btnGeDel_1" << "htField_1" << "htField_2" << "htField_3" << "btnSaBigo" << "htField_4"
             << "htField_5" << "htField_7" << "htField_6" << "htField_8" << "htField_9" << "htField_10" << "htField_11"
             << "chkPayCheck" << "hPayDate" << "htField_13" << "htField_14" << "htField_15" << "htField_16"
             << "htField_17" << "chkClose" << "chkGoManualCalYn" << "btnDefalt" << "btnFrePay" << "btnFrePaybach"
             << "btnSave" << "btnClose" << "hcmbSearch" << "htField_0";
    EXPECT_EQ(walk(w, int(expected.size())).join(u' '), expected.join(u' '));
    // Nobody else was loaded on the way, and no month was refused.
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("김철수"));
    EXPECT_EQ(w->spList[2]->activeRow(), 1);
    EXPECT_FALSE(refusalShown());

}

// Tab through the picker towards the grids and Shift+Tab back keep the employee, the month and a
// typed 50,000 incentive, which F2 then stores for that employee. The arrow keys choose the row.
TEST_F(PayWindow, TabThroughThePickerKeepsTheEmployeeAndTheTypedPay)
{
    open();
    w->hcmbDay[1]->SetFocus();
    pump();
    key(Qt::Key_Tab);
    ASSERT_EQ(stop(w), QStringLiteral("spList_2"));
    key(Qt::Key_Tab);
    EXPECT_EQ(stop(w), QStringLiteral("spList_0(1,1)"));
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("김철수"));
    EXPECT_EQ(w->hcmbDay[1]->Text(), QStringLiteral("05"));
    EXPECT_FALSE(refusalShown());

    typeIncentive();
    w->hcmbDay[1]->SetFocus();
    pump();
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    pump();
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Backtab);
    ASSERT_EQ(stop(w), QStringLiteral("spList_2"));   // Shift+Tab back: one stop too
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("김철수"));
    EXPECT_EQ(w->htField[4]->Text(), QStringLiteral("50000"));
    EXPECT_EQ(env.boxes().count(), 0);
    key(Qt::Key_F2);
    EXPECT_EQ(stored("bocost", kim), 50'000);
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("scode = %1").arg(lee)), 0);

    // Saved: Down in the picker chooses the next employee without a question.
    w->spList[2]->setFocus();
    pump();
    key(Qt::Key_Down);
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("이영희"));
    EXPECT_EQ(questions(), 0);
}

// Another employee, by the mouse, the arrow keys or a search that does not list the employee shown,
// or another month, by the keys, with a typed incentive: the question Esc asks, No preselected. No
// keeps the entries, the employee and the month; Yes loads what was chosen. Without typed entries
// nothing is asked.
TEST_F(PayWindow, AnotherEmployeeOrMonthAsksBeforeDroppingTypedEntries)
{
    enum class Pick { EmployeeByMouse, EmployeeByKeys, EmployeeBySearch, MonthByKeys };
    for (Pick pick : {Pick::EmployeeByMouse, Pick::EmployeeByKeys, Pick::EmployeeBySearch, Pick::MonthByKeys}) {
        SCOPED_TRACE(int(pick));
        env.boxes().clear();
        open();
        const auto choose = [&] {
            if (pick == Pick::EmployeeByMouse) {
                clickCell(w->spList[2], 2, 2);
            } else if (pick == Pick::EmployeeByKeys) {
                w->spList[2]->setFocus();
                pump();
                key(Qt::Key_Down);
            } else if (pick == Pick::EmployeeBySearch) {
                // A search that does not list the employee shown.
                w->htField[0]->SetFocus();
                pump();
                w->htField[0]->txtBox->selectAll();
                kwtest::typeKeys(QStringLiteral("이영희"));
                key(Qt::Key_F5);
            } else {
                w->hcmbDay[1]->SetFocus();   // the list drops down on arrival
                pump();
                key(Qt::Key_Down);
                key(Qt::Key_Return);
            }
            QTest::qWait(20);
            pump();
        };
        typeIncentive();

        env.boxes().queue(kw::ui::vbNo);
        choose();
        ASSERT_EQ(questions(), 1);
        EXPECT_EQ(env.boxes().last().defaultButton, 2);
        EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("김철수"));
        EXPECT_EQ(w->record().m_StaffCode, kim);
        EXPECT_EQ(w->spList[2]->cellText(2, w->spList[2]->activeRow()),
                  pick == Pick::EmployeeBySearch ? QStringLiteral("이영희") : QStringLiteral("김철수"));
        EXPECT_EQ(w->hcmbDay[1]->Text(), QStringLiteral("05"));
        EXPECT_EQ(w->htField[4]->Text(), QStringLiteral("50000"));
        EXPECT_FALSE(refusalShown());
        // What was kept is saved for the employee it was typed for.
        w->htField[1]->SetFocus();
        pump();
        key(Qt::Key_F2);
        EXPECT_EQ(stored("bocost", kim), 50'000);

        typeIncentive();
        env.boxes().queue(kw::ui::vbYes);
        choose();
        EXPECT_EQ(questions(), 2);
        if (pick == Pick::MonthByKeys) {
            EXPECT_EQ(w->hcmbDay[1]->Text(), QStringLiteral("06"));
            EXPECT_EQ(w->htField[4]->Text(), QString());
        } else {
            EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("이영희"));
            EXPECT_TRUE(refusalShown());
        }
        delete w.data();
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
    }

    // Nothing typed (the values the window filled in do not count): no question.
    env.boxes().clear();
    open();
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    clickCell(w->spList[2], 2, 2);
    QTest::qWait(20);
    pump();
    EXPECT_EQ(questions(), 0);
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("이영희"));
}

// The whole-staff copy shows each employee in the window in turn: with a typed incentive it asks
// first, and No leaves the window and the database as they were.
TEST_F(PayWindow, TheWholeStaffCopyAsksBeforeDroppingTypedEntries)
{
    open();
    typeIncentive();
    env.boxes().queue(kw::ui::vbNo);
    QTest::mouseClick(w->btnFrePaybach, Qt::LeftButton);
    pump();
    ASSERT_EQ(questions(), 1);
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("김철수"));
    EXPECT_EQ(w->htField[4]->Text(), QStringLiteral("50000"));
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist")), 0);
}

// Every way of closing the window asks before typed entries would be lost: the close box (and Alt+F4,
// which the desktop turns into the same close), 닫기 clicked and its Alt+C. 아니요 keeps the window
// with what is typed, 예 closes it and writes nothing; with nothing typed it closes at once.
TEST_F(PayWindow, EveryCloseAsksBeforeDroppingTypedEntries)
{
    enum class Way { CloseBox, CloseButton, AltC };
    for (Way way : {Way::CloseBox, Way::CloseButton, Way::AltC}) {
        SCOPED_TRACE(int(way));
        env.boxes().clear();
        const auto closeBy = [&] {
            if (way == Way::CloseBox) closeBox();
            else if (way == Way::CloseButton) QTest::mouseClick(w->btnClose, Qt::LeftButton);
            else key(Qt::Key_C, Qt::AltModifier);
            kwtest::waitForKeyClicks();   // a mnemonic clicks its button after a moment
            pump();
        };
        open();
        typeIncentive();
        env.boxes().queue(kw::ui::vbNo);
        closeBy();
        ASSERT_EQ(questions(), 1);
        EXPECT_EQ(env.boxes().last().text, QStringLiteral("저장하지 않은 입력 내용은 없어집니다.\r\n창을 닫으시겠습니까?"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->htField[4]->Text(), QStringLiteral("50000"));

        env.boxes().queue(kw::ui::vbYes);
        closeBy();
        EXPECT_EQ(questions(), 2);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(GetRecordCount(QStringLiteral("paylist")), 0);
        delete w.data();

        // Nothing typed: the window closes at once.
        open();
        closeBy();
        EXPECT_EQ(questions(), 2);
        EXPECT_FALSE(w->isVisible());
        delete w.data();
    }
}

namespace {

// The year picked in the year list, by the keys (the list drops down on arrival: the arrow keys
// walk it and Enter picks) or by the mouse (a click on the year in the dropped list).
enum class YearPick { Keys, Mouse };
void pickYear(frmPay* w, YearPick how, const QString& year)
{
    HCComboList* list = w->hcmbDay[0]->cmbMain;
    const int from = list->currentIndex();
    const int to = list->findText(year);
    ASSERT_GE(to, 0);
    if (how == YearPick::Keys) {
        w->hcmbDay[0]->SetFocus();
        pump();
        ASSERT_TRUE(list->view()->isVisible());
        for (int i = from; i != to; i += to > from ? 1 : -1) key(to > from ? Qt::Key_Down : Qt::Key_Up);
        key(Qt::Key_Return);
    } else {
        list->showPopup();
        pump();
        QAbstractItemView* v = list->view();
        const QModelIndex item = v->model()->index(to, 0);
        v->scrollTo(item);
        pump();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(item).center());
    }
    QTest::qWait(20);
    pump();
    // Enter moved on to the month list, which dropped down on arrival: closed again.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    pump();
}

QString monthOf(long payCode)
{
    return GetSQLValue(QStringLiteral("SELECT sdate FROM paylist WHERE code = %1").arg(payCode)).toString();
}

} // namespace

// A year picked by the keys or the mouse loads that month of the employee as a month picked does;
// F2 then saves the month shown, and the record picked away from keeps its own month. With pay
// typed the month list's question comes first: No keeps the year, the month and the typed pay,
// which F2 stores in the record it was typed into; Yes loads the year picked.
TEST_F(PayWindow, PickingAYearLoadsThatMonth)
{
    for (YearPick how : {YearPick::Keys, YearPick::Mouse}) {
        SCOPED_TRACE(how == YearPick::Keys ? "keys" : "mouse");
        env.boxes().clear();
        const long may24 = Seed::payMonth({.staff = kim, .month = QStringLiteral("2024-05"), .workday = 31, .basicost = 2'000'000});
        const long may23 = Seed::payMonth({.staff = kim, .month = QStringLiteral("2023-05"), .workday = 31, .basicost = 1'900'000});
        ASSERT_GT(may23, 0);
        open();
        ASSERT_EQ(w->record().m_PayCode, may24);

        // Nothing typed: no question, the saved 2023-05 is shown and saved as it is.
        pickYear(w, how, QStringLiteral("2023"));
        EXPECT_EQ(questions(), 0);
        EXPECT_EQ(w->hcmbDay[0]->Text(), QStringLiteral("2023"));
        EXPECT_EQ(w->hcmbDay[1]->Text(), QStringLiteral("05"));
        EXPECT_EQ(w->record().m_PayCode, may23);
        EXPECT_EQ(w->htField[2]->Text(), QStringLiteral("1900000"));
        w->htField[1]->SetFocus();
        pump();
        key(Qt::Key_F2);
        EXPECT_EQ(monthOf(may24), QStringLiteral("2024-05"));
        EXPECT_EQ(monthOf(may23), QStringLiteral("2023-05"));

        // A year without a record: a new month of that year, saved as a record of its own.
        pickYear(w, how, QStringLiteral("2022"));
        EXPECT_EQ(w->record().m_PayCode, 0);
        EXPECT_EQ(w->hPayDate->Text(), QStringLiteral("2022-05-31"));
        w->htField[1]->SetFocus();
        pump();
        key(Qt::Key_F2);
        EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("scode = %1").arg(kim)), 3);
        EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("sdate = '2022-05'")), 1);
        EXPECT_EQ(monthOf(may23), QStringLiteral("2023-05"));

        // Typed pay: the question first.
        pickYear(w, how, QStringLiteral("2024"));
        ASSERT_EQ(w->record().m_PayCode, may24);
        typeIncentive();
        env.boxes().queue(kw::ui::vbNo);
        pickYear(w, how, QStringLiteral("2023"));
        ASSERT_EQ(questions(), 1);
        EXPECT_EQ(env.boxes().last().text, kDropQuestion + QStringLiteral("\r\n급여년월을 바꾸시겠습니까?"));
        EXPECT_EQ(w->hcmbDay[0]->Text(), QStringLiteral("2024"));
        EXPECT_EQ(w->htField[4]->Text(), QStringLiteral("50000"));
        w->htField[1]->SetFocus();
        pump();
        key(Qt::Key_F2);
        EXPECT_EQ(monthOf(may24), QStringLiteral("2024-05"));
        EXPECT_EQ(kw::text::Val(GetSQLValue(QStringLiteral("SELECT bocost FROM paylist WHERE code = %1").arg(may24)).toString()), 50'000);
        EXPECT_EQ(kw::text::Val(GetSQLValue(QStringLiteral("SELECT bocost FROM paylist WHERE code = %1").arg(may23)).toString()), 0);

        typeIncentive();
        env.boxes().queue(kw::ui::vbYes);
        pickYear(w, how, QStringLiteral("2023"));
        EXPECT_EQ(questions(), 2);
        EXPECT_EQ(w->record().m_PayCode, may23);
        EXPECT_EQ(w->htField[2]->Text(), QStringLiteral("1900000"));
        EXPECT_EQ(monthOf(may24), QStringLiteral("2024-05"));

        delete w.data();
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
    }
}

// An amount still being typed in a line's cell (no Enter) is typed pay: the close box and Alt+F4,
// the quit question and another employee found by F5 ask first. No keeps the window with the cell
// as typed, and F2 stores it; Yes drops it: nothing is written, and nothing of it reaches the
// employee loaded instead.
TEST_F(PayWindow, AnAmountStillBeingTypedCountsAsTyped)
{
    ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (21, '식대', 'MEAL', 0, 1)"));
    enum class Step { CloseBox, Quit, SearchAnotherEmployee };
    for (Step step : {Step::CloseBox, Step::Quit, Step::SearchAnotherEmployee}) {
        SCOPED_TRACE(int(step));
        env.boxes().clear();
        const long may = Seed::payMonth({.staff = kim, .month = QStringLiteral("2024-05"), .workday = 31, .basicost = 2'000'000,
                                         .lines = {Seed::allowance(21, 200'000, 1)}});
        ASSERT_GT(may, 0);
        open();
        ASSERT_EQ(w->spList[0]->cellText(2, 1), QStringLiteral("200000"));
        // 식대's amount typed over, from its name cell (the cursor comes to the amount fresh).
        const auto typeMeal = [&](const QString& amount) {
            clickCell(w->spList[0], 1, 1);
            clickCell(w->spList[0], 2, 1);
            kwtest::typeKeys(amount);
            pump();
            ASSERT_TRUE(w->spList[0]->isEditing());
            EXPECT_TRUE(w->HoldsUnsavedEntries());
        };
        bool mayGo = true;
        const auto act = [&] {
            if (step == Step::CloseBox) {
                closeBox();
            } else if (step == Step::Quit) {
                mayGo = w->QueryUnload();
            } else {
                w->htField[0]->setText(QStringLiteral("이영희"));
                key(Qt::Key_F5);
            }
            QTest::qWait(20);
            pump();
        };
        const auto storedMeal = [] {
            return kw::text::Val(GetSQLValue(QStringLiteral("SELECT gcost FROM gejunglist WHERE gcode = 21")).toString());
        };

        typeMeal(QStringLiteral("250000"));
        env.boxes().queue(kw::ui::vbNo);
        act();
        ASSERT_EQ(questions(), 1);
        if (step == Step::Quit) EXPECT_FALSE(mayGo);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->record().m_StaffCode, kim);
        EXPECT_EQ(w->spList[0]->isEditing() ? w->spList[0]->editText() : w->spList[0]->cellText(2, 1), QStringLiteral("250000"));
        key(Qt::Key_F2);
        EXPECT_EQ(storedMeal(), 250'000);

        typeMeal(QStringLiteral("260000"));
        env.boxes().queue(kw::ui::vbYes);
        act();
        EXPECT_EQ(questions(), 2);
        if (step == Step::SearchAnotherEmployee) {
            EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("이영희"));
            EXPECT_FALSE(w->spList[0]->isEditing() && w->spList[0]->editText() == QStringLiteral("250000"));
            w->htField[11]->SetFocus();
            pump();
            EXPECT_EQ(w->spList[0]->cellText(2, 1), QString());
            EXPECT_EQ(w->htField[7]->Text(), QString());
        } else if (step == Step::Quit) {
            EXPECT_TRUE(mayGo);
        } else {
            EXPECT_FALSE(w->isVisible());
        }
        EXPECT_EQ(storedMeal(), 250'000);
        EXPECT_EQ(GetRecordCount(QStringLiteral("paylist")), 1);
        delete w.data();
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
    }
}

// A saved month whose base pay another program left as a value no number holds (Infinity): the
// window shows the overflow mark, not 0; walking through the box keeps the mark; F2 names the field
// and writes nothing.
TEST_F(PayWindow, AValueNoNumberHoldsIsShownAndRefusedByName)
{
    const long rec = Seed::payMonth({.staff = kim, .month = QStringLiteral("2024-05"), .basicost = 2'000'000,
                                     .lines = {Seed::deduction(2, 90'000, 4.5)}});
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE paylist SET basicost = 1e999 WHERE code = %1").arg(rec)), 1);
    const QStringList damaged = Seed::storedPayRecord(rec);
    kwtest::openActivePayWindow(w, 2, rec, QStringLiteral("김철수"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(w->htField[2]->txtBox->text(), QStringLiteral("범위초과"));
    w->htField[2]->SetFocus();
    pump();
    key(Qt::Key_Tab);
    EXPECT_EQ(w->htField[2]->txtBox->text(), QStringLiteral("범위초과"));
    env.boxes().clear();
    key(Qt::Key_F2);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text,
              QStringLiteral("[기본급]의 값 범위초과은(는) 저장할 수 없는 값입니다.\r\n값을 다시 입력하세요."));
    EXPECT_EQ(Seed::storedPayRecord(rec), damaged);
}

// A deduction wider than its column's width is never drawn cut to its last digits (",595,131,210"
// reads as another amount) nor marked with "#": the column widens and the cell draws it whole.
TEST_F(PayWindow, AnAmountWiderThanItsColumnIsDrawnWhole)
{
    const long advance = Seed::deduction(QStringLiteral("가불금"));
    const long rec = Seed::payMonth({.staff = kim, .month = QStringLiteral("2024-05"), .basicost = 2'000'000,
                                     .lines = {Seed::deduction(advance, 3'595'131'210)}});
    kwtest::openActivePayWindow(w, 2, rec, QStringLiteral("김철수"));
    ASSERT_FALSE(HasFatalFailure());
    fpSpread* g = w->spList[1];
    int row = 0;
    for (int r = 1; r <= g->maxRows() && row == 0; ++r)
        if (g->cellText(1, r) == QStringLiteral("가불금")) row = r;
    ASSERT_GT(row, 0);
    ASSERT_EQ(g->displayText(2, row), QStringLiteral("3,595,131,210"));
    const QRect cell = g->cellRect(2, row);
    QStringList inCell;
    for (const kwtest::DrawnText& t : kwtest::drawnTexts(g)) {
        if (!cell.contains(t.rect.center().toPoint())) continue;
        inCell << t.text;
        EXPECT_GE(t.rect.left(), cell.left() - 1) << t.text.toStdString();   // nothing drawn beyond the cell
    }
    ASSERT_EQ(inCell.size(), 1) << inCell.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(inCell[0], QStringLiteral("3,595,131,210"));
}

// A saved month whose base pay or a line amount another program left as no number: a text spelling
// of an infinity or a not-a-number, in whatever spelling, with a line break or a NUL after it, as
// bytes, or a text that spells nothing: shown with the overflow mark, never as 0, and F2 names the
// field or line and writes nothing.
TEST_F(PayWindow, EveryValueStoredAsNoNumberIsShownAndRefusedByName)
{
    const long rec = Seed::payMonth({.staff = kim, .month = QStringLiteral("2024-05"), .basicost = 2'000'000,
                                     .lines = {Seed::deduction(2, 90'000, 4.5)}});
    const QString refused = QStringLiteral("[%1]의 값 범위초과은(는) 저장할 수 없는 값입니다.\r\n값을 다시 입력하세요.");
    struct Case {
        const char* stored;   // an SQL literal
        bool line;            // the pension line's amount, else the base pay
    };
    for (const Case c : {Case{"'Infinity'", false}, Case{"'-Infinity'", false}, Case{"'inf'", false}, Case{"'NaN'", false},
                         Case{"'-nan'", false}, Case{"'nan(ind)'", false}, Case{"'1.#INF'", false}, Case{"'-1.#IND'", false},
                         Case{"'∞'", false}, Case{"'Infinity' || char(10)", false}, Case{"CAST(X'496E66696E69747900' AS TEXT)", false},
                         Case{"X'496E66696E697479'", false}, Case{"'abc'", false}, Case{"''", false},
                         Case{"'Infinity'", true}, Case{"'-Infinity'", true}, Case{"'-nan'", true},
                         Case{"'Infinity' || char(10)", true}, Case{"X'496E66696E697479'", true}}) {
        SCOPED_TRACE(std::string(c.stored) + (c.line ? " line" : " base"));
        ExecuteSQL(QStringLiteral("UPDATE paylist SET basicost = 2000000 WHERE code = %1").arg(rec));
        ExecuteSQL(QStringLiteral("UPDATE gejunglist SET gcost = 90000 WHERE paycode = %1").arg(rec));
        const QString damage = c.line ? QStringLiteral("UPDATE gejunglist SET gcost = %1 WHERE paycode = %2")
                                      : QStringLiteral("UPDATE paylist SET basicost = %1 WHERE code = %2");
        ASSERT_EQ(ExecuteSQL(damage.arg(QString::fromUtf8(c.stored)).arg(rec)), 1);
        const QStringList damaged = Seed::storedPayRecord(rec);
        delete w.data();
        kwtest::openActivePayWindow(w, 2, rec, QStringLiteral("김철수"));
        ASSERT_FALSE(HasFatalFailure());
        if (c.line) EXPECT_EQ(w->spList[1]->displayText(2, 1).toStdString(), "범위초과");
        else EXPECT_EQ(w->htField[2]->txtBox->text().toStdString(), "범위초과");
        env.boxes().clear();
        key(Qt::Key_F2);
        ASSERT_EQ(env.boxes().count(), 1);
        EXPECT_EQ(env.boxes().last().text.toStdString(),
                  refused.arg(c.line ? QStringLiteral("국민연금") : QStringLiteral("기본급")).toStdString());
        EXPECT_EQ(Seed::storedPayRecord(rec), damaged);
    }
}

// With the one company's setting the pay box shows a second figure beside the first; for an hourly
// employee both are the employee's own wage times hours, whoever was shown before, a saved month
// included, and both follow hours the clerk types.
TEST(PayWindowOneCompany, BothPayBoxesShowTheEmployeesOwnHours)
{
    TestEnv env{true};
    env.setToday(QDate(2024, 5, 20));
    g_iInsuranceAuto = 0;
    g_bIncomeTaxAuto = false;
    g_sPayDay = QStringLiteral("말일");
    g_sBizNo = QStringLiteral("000-00-00000");   // the one company
    Seed::employee({.name = QStringLiteral("김철수"), .basicmon = 2'000'000});
    Seed::employee({.name = QStringLiteral("최알바"), .paynum = 2, .basictime = 10'320, .paytime = 72});
    const long park = Seed::employee({.name = QStringLiteral("박시간"), .paynum = 2, .basictime = 10'000, .paytime = 100});
    ASSERT_GT(Seed::payMonth({.staff = park, .month = QStringLiteral("2024-05"), .workday = 50, .basicost = 500'000,
                              .payselect = QStringLiteral("시급"), .cost = QStringLiteral("시급 :10,000 * 50")}),
              0);

    QPointer<frmPay> w;
    kwtest::openActivePayWindow(w);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->pnlName[7]->isVisible());
    const auto boxes = [&] { return w->pnlName[15]->Caption() + QStringLiteral(" | ") + w->pnlName[7]->Caption(); };
    struct Pick {
        int row;
        const char* shown;
    };
    for (const Pick& p : {Pick{1, "2,000,000 | 2,000,000"}, Pick{2, "743,040 | 743,040"}, Pick{3, "500,000 | 500,000"},
                          Pick{2, "743,040 | 743,040"}, Pick{1, "2,000,000 | 2,000,000"}, Pick{3, "500,000 | 500,000"},
                          Pick{2, "743,040 | 743,040"}}) {
        clickCell(w->spList[2], 2, p.row);
        EXPECT_EQ(boxes(), QString::fromUtf8(p.shown)) << "row " << p.row;
    }
    // 80 hours typed for 최알바.
    w->htField[1]->SetFocus();
    pump();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("80"));
    w->htField[11]->SetFocus();
    pump();
    EXPECT_EQ(w->htField[2]->Text(), QStringLiteral("825600"));
    EXPECT_EQ(boxes(), QStringLiteral("825,600 | 825,600"));
    delete w.data();
}
