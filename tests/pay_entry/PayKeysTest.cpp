// The pay entry window as a clerk who types fast uses it: saving while a cell or a field is still
// being typed, the bonus memo's cancel, the line grids' Enter and Down keys, the Tab order of the
// window and a click on another employee.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "WindowKeys.h"
#include "builders/PayBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/SSPanel.h"
#include "grid/FrmFindInSpread.h"
#include "pay/ui/frmGejung.h"
#include "pay/ui/frmGejung_sub.h"
#include "pay/ui/frmPay.h"
#include "platform/msg/MsgBox.h"
#include "platform/spread/fpSpread.h"
#include "WidgetTestUtil.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using kw::spread::fpSpread;
using namespace paywindow;

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

// A click as a person makes it: the button goes down, a moment passes, it comes up.
void humanClick(QWidget* w)
{
    const QPoint c = w->rect().center();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, c);
    QTest::qWait(60);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, c);
    pump();
}

// The control a focus widget belongs to: the nearest named ancestor the window declares.
QString controlOf(QWidget* w, QWidget* window)
{
    for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
        const QString n = p->objectName();
        if (n.startsWith(QLatin1String("htField_")) || n.startsWith(QLatin1String("spList_")) ||
            n.startsWith(QLatin1String("hcmb")) || n.startsWith(QLatin1String("btn")) ||
            n.startsWith(QLatin1String("chk")) || n == QLatin1String("hPayDate"))
            return n;
    }
    return QStringLiteral("?");
}

// Calls `shown` with each widget the program shows while it lives.
class OnShow : public QObject {
public:
    explicit OnShow(std::function<void(QWidget*)> shown) : m_shown(std::move(shown)) { qApp->installEventFilter(this); }
    ~OnShow() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !e->spontaneous() && o->isWidgetType()) m_shown(static_cast<QWidget*>(o));
        return false;
    }

private:
    std::function<void(QWidget*)> m_shown;
};

class PayKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2024, 5, 20));
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (20, '직책수당', 'POS', 0, 0)"));
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (21, '식대', 'MEAL', 0, 1)"));
        ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, gugnum, goyong, staff_in)"
                                  " VALUES ('S1', '김철수', 1, '월급', 2000000, 2000000, 7, '2020-01-01')"));
        staff = GetIdentity();
    }
    void TearDown() override { kwtest::pump(); }

    static frmPay* open(long mode = 1, long code = 0, const QString& name = QString())
    {
        return kwtest::openActivePayWindow(mode, code, name);
    }

    // The allowance line "직책수당" typed into the entry row of the allowance grid; Enter takes the
    // cursor on to the line's amount.
    static void typePositionLine(frmPay* w)
    {
        clickCell(w->spList[0], 1, 1);
        type(QStringLiteral("POS"));
        key(Qt::Key_Return);
        ASSERT_EQ(w->spList[0]->cellText(1, 1), QStringLiteral("직책수당"));
        ASSERT_EQ(w->spList[0]->activeCol(), 2);
    }

    TestEnv env{true};
    kwtest::PayWindowOptions options;
    long staff = 0;
};

} // namespace

// F2 and the save button while an amount is still being typed in a line: the save takes it, with
// its sums, as Enter would have. Also a typed field (the bonus) left by F2.
TEST_F(PayKeys, SaveTakesTheCellOrFieldBeingTyped)
{
    enum class Save { F2, Button };
    enum class Where { AmountCell, BonusField };
    struct Case {
        Save save;
        Where where;
        double sucost, sacost, tocost;
    };
    const Case cases[] = {
        {Save::F2, Where::AmountCell, 300'000, 0, 2'300'000},
        {Save::Button, Where::AmountCell, 300'000, 0, 2'300'000},
        {Save::F2, Where::BonusField, 0, 150'000, 2'150'000},
        {Save::Button, Where::BonusField, 0, 150'000, 2'150'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "save " << int(c.save) << " where " << int(c.where));
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
        frmPay* w = open();
        if (c.where == Where::AmountCell) {
            typePositionLine(w);
            type(QStringLiteral("300000"));
            ASSERT_TRUE(w->spList[0]->isEditing());
        } else {
            w->htField[3]->SetFocus();
            pump();
            type(QStringLiteral("150000"));
        }
        if (c.save == Save::F2)
            key(Qt::Key_F2);
        else
            humanClick(w->btnSave);

        ASSERT_EQ(GetRecordCount(QStringLiteral("paylist")), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT sucost FROM paylist")), c.sucost);
        EXPECT_EQ(value(QStringLiteral("SELECT sacost FROM paylist")), c.sacost);
        EXPECT_EQ(value(QStringLiteral("SELECT tocost FROM paylist")), c.tocost);
        EXPECT_EQ(w->htField[6]->Text(), QString::number(c.tocost, 'f', 0));
        if (c.where == Where::AmountCell)
            EXPECT_EQ(value(QStringLiteral("SELECT gcost FROM gejunglist WHERE gcode = 20")), 300'000);
        delete w;
        kwtest::pump();
    }
}

// A saved record: an amount typed over the stored one and F2 stores the typed amount.
TEST_F(PayKeys, SavedRecordTakesTheAmountTypedOver)
{
    const long code = Seed::payMonth({.staff = staff, .month = QStringLiteral("2024-05"), .workday = 31,
                                      .basicost = 2'000'000,
                                      .lines = QList<Seed::PayLineSeed>{Seed::allowance(20, 300'000)}
                                               + Seed::statutoryDeductions(90'000, 70'900, 9'180, 18'000, 0, 0)});
    ASSERT_GT(code, 0);
    frmPay* w = open(2, code, QStringLiteral("김철수"));
    ASSERT_EQ(w->spList[0]->cellText(2, 1), QStringLiteral("300000"));
    clickCell(w->spList[0], 2, 1);
    type(QStringLiteral("450000"));
    key(Qt::Key_F2);
    EXPECT_EQ(value(QStringLiteral("SELECT gcost FROM gejunglist WHERE gcode = 20")), 450'000);
    EXPECT_EQ(value(QStringLiteral("SELECT sucost FROM paylist WHERE code = %1").arg(code)), 450'000);
    EXPECT_EQ(value(QStringLiteral("SELECT tocost FROM paylist WHERE code = %1").arg(code)), 2'450'000);
    delete w;
}

// The bonus memo box: a cancel keeps memo and mark, a confirmed empty text clears them.
TEST_F(PayKeys, CancelledBonusMemoChangesNothing)
{
    frmPay* w = open();
    // Answers the memo box with its own buttons: the text to confirm, or no text for 취소.
    const auto answerMemo = [w](std::optional<QString> text) {
        kwtest::onNextModal<QInputDialog>([text](QInputDialog* dlg) {
            auto* box = dlg->findChild<QDialogButtonBox*>();
            ASSERT_NE(box, nullptr);
            if (text) {
                auto* edit = dlg->findChild<QLineEdit*>();
                ASSERT_NE(edit, nullptr);
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                kwtest::typeText(edit, *text);
            }
            QPushButton* b = box->button(text ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            ASSERT_NE(b, nullptr);
            QTest::mouseClick(b, Qt::LeftButton);
        });
        QTest::mouseClick(w->btnSaBigo, Qt::LeftButton);
        pump();
        // The window is active again once the box has gone, as the desktop makes it.
        QApplication::setActiveWindow(w);
        pump();
    };
    const auto stored = [] { return GetSQLValue(QStringLiteral("SELECT sa_bigo FROM paylist")).toString(); };

    answerMemo(QStringLiteral("bonus 2024"));
    EXPECT_EQ(w->pnlLabel[2]->Caption(), QStringLiteral(" 상 여 금*"));
    key(Qt::Key_F2);
    EXPECT_EQ(stored(), QStringLiteral("bonus 2024"));

    answerMemo(std::nullopt);
    EXPECT_EQ(w->pnlLabel[2]->Caption(), QStringLiteral(" 상 여 금*"));
    EXPECT_TRUE(w->pnlLabel[2]->font().bold());
    key(Qt::Key_F2);
    EXPECT_EQ(stored(), QStringLiteral("bonus 2024"));

    answerMemo(QString());
    EXPECT_EQ(w->pnlLabel[2]->Caption(), QStringLiteral(" 상 여 금"));
    EXPECT_FALSE(w->pnlLabel[2]->font().bold());
    key(Qt::Key_F2);
    EXPECT_EQ(stored(), QString());
    delete w;
}

// Enter on the empty name cell of the entry row looks the account up with an empty name: the
// register as a picker when the section has accounts, the message and the account editor when it
// has none.
TEST_F(PayKeys, EnterOnTheEmptyNameCellLooksTheAccountUp)
{
    struct Case {
        bool accounts;
        bool pickerShown, editorShown, messageShown;
    };
    for (const Case& c : {Case{true, true, false, false}, Case{false, false, true, true}}) {
        SCOPED_TRACE(c.accounts ? "allowance accounts" : "no allowance accounts");
        if (!c.accounts) ExecuteSQL(QStringLiteral("DELETE FROM gejung WHERE isection = 0 AND code <> 1"));
        env.boxes().clear();
        frmPay* w = open();
        bool picker = false, editor = false;
        kwtest::onNextModal<QDialog>([&](QDialog* dlg) {
            picker = qobject_cast<frmGejung*>(dlg) != nullptr;
            editor = qobject_cast<frmGejung_sub*>(dlg) != nullptr;
            dlg->close();
        });
        clickCell(w->spList[0], 1, 1);
        key(Qt::Key_Return);
        QTest::qWait(30);
        pump();
        EXPECT_EQ(picker, c.pickerShown);
        EXPECT_EQ(editor, c.editorShown);
        bool message = false;
        for (const ShownBox& b : env.boxes().shown())
            if (b.text == QStringLiteral("등록된 계정명이 없습니다.")) message = true;
        EXPECT_EQ(message, c.messageShown);
        // Nothing chosen: the entry row stays empty.
        EXPECT_EQ(w->spList[0]->cellText(1, 1), QString());
        EXPECT_EQ(w->spList[0]->maxRows(), 1);
        delete w;
        kwtest::pump();
    }
}

// Down from the amount column lands in the name column of the next row, the amount taken.
TEST_F(PayKeys, DownFromTheAmountGoesToTheNextName)
{
    frmPay* w = open();
    typePositionLine(w);
    type(QStringLiteral("300000"));
    key(Qt::Key_Down);
    EXPECT_EQ(w->spList[0]->activeRow(), 2);
    EXPECT_EQ(w->spList[0]->activeCol(), 1);
    EXPECT_EQ(w->spList[0]->cellText(2, 1), QStringLiteral("300000"));
    EXPECT_EQ(w->htField[5]->Text(), QStringLiteral("300000"));
    delete w;
}

// Tab walks the window the way the screen reads: the search strip and pay month, the staff picker,
// the allowance and deduction grids with their buttons, the pay fields down the right (the computed
// ones are shown, not typed, but can be reached), the working time below the grids, then the check
// boxes and buttons of the bottom strip, and round to the search strip.
TEST_F(PayKeys, TabFollowsTheScreen)
{
    frmPay* w = open();
    // The window opens in the search text.
    EXPECT_EQ(controlOf(QApplication::focusWidget(), w), QStringLiteral("htField_0"));
    const auto walk = [w](const QString& stop) {
        QStringList seen{controlOf(QApplication::focusWidget(), w)};
        for (int i = 0; i < 200 && seen.last() != stop; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            pump();
            const QString now = controlOf(QApplication::focusWidget(), w);
            if (now != seen.last()) seen << now;
        }
        return seen.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(walk(QStringLiteral("hcmbSearch")),
              "htField_0 btnQuery hcmbDay_0 hcmbDay_1 spList_2 spList_0 btnRecDel_0 btnGeDel_0 spList_1 btnRecDel_1 "
              "btnGeDel_1 htField_1 htField_2 htField_3 btnSaBigo htField_4 htField_5 htField_7 htField_6 htField_8 "
              "htField_9 htField_10 htField_11 chkPayCheck hPayDate htField_13 htField_14 htField_15 htField_16 "
              "htField_17 chkClose chkGoManualCalYn btnDefalt btnFrePay btnFrePaybach btnSave btnClose hcmbSearch");
    // The search field's list, dropped on arrival, is left by Tab too.
    EXPECT_EQ(walk(QStringLiteral("htField_0")), "hcmbSearch htField_0");
    delete w;
}

// One click on another employee loads that employee's month once: the hire-month refusal shows once.
TEST_F(PayKeys, OneClickOnAnotherEmployeeLoadsOnce)
{
    ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, gugnum, goyong, staff_in)"
                              " VALUES ('S2', '이영희', 1, '월급', 2500000, 2500000, 7, '2024-08-01')"));
    frmPay* w = open();
    ASSERT_EQ(w->spList[2]->maxRows(), 2);
    // The boxes stay open a moment, as a modal box does while the clerk reads it.
    int refusals = 0;
    kw::ui::setMsgBoxHandler([&](const kw::ui::MsgBoxRequest& r) {
        if (r.text.contains(QStringLiteral("님의 입사일보다 이전급여년월 입니다."))) ++refusals;
        QTest::qWait(20);
        return env.boxes().answer(r);
    });
    clickCell(w->spList[2], 2, 2);
    QTest::qWait(30);
    pump();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("이영희"));
    EXPECT_EQ(w->hcmbDay[0]->Text(), QStringLiteral("2024"));
    EXPECT_EQ(w->hcmbDay[1]->Text(), QStringLiteral("08"));

    // A click on the row already chosen loads it again, once: now no refusal.
    clickCell(w->spList[2], 2, 2);
    QTest::qWait(30);
    pump();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(w->record().m_StaffCode, long(value(QStringLiteral("SELECT code FROM staff WHERE sacode = 'S2'"))));
    kw::ui::setMsgBoxHandler([&](const kw::ui::MsgBoxRequest& r) { return env.boxes().answer(r); });
    delete w;
}

// An account name and Enter: the line takes the account and the cursor goes on to its amount, so
// that the amount typed next is the line's amount (no look-up of "200000", no account "200000").
// A name the clerk then types over and whose look-up is refused (아니요 to adding it, the box
// open a while as a clerk reads it) gets its old name back, in the cell and in the line.
// A name already on another line is refused with a box; on a desktop the box takes the focus while
// it is up, and the cursor comes back to the refused name cell, not to the window's first field.
TEST_F(PayKeys, ARefusedDuplicateNameKeepsTheCursorInTheGrid)
{
    frmPay* w = open();
    fpSpread* g = w->spList[0];
    clickCell(g, 1, 1);
    type(QStringLiteral("MEAL"));
    key(Qt::Key_Return);
    ASSERT_EQ(g->cellText(1, 1), QStringLiteral("식대"));
    kw::ui::setMsgBoxHandler([&](const kw::ui::MsgBoxRequest& r) {
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();   // as a shown box does
        return env.boxes().answer(r);
    });
    env.boxes().clear();
    clickCell(g, 1, 2);
    type(QStringLiteral("MEAL"));
    key(Qt::Key_Return);
    pump();
    kw::ui::setMsgBoxHandler([&](const kw::ui::MsgBoxRequest& r) { return env.boxes().answer(r); });
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text.trimmed(), QStringLiteral("이미등록된 계정명입니다."));
    EXPECT_EQ(g->cellText(1, 2), QString());
    EXPECT_EQ(controlOf(QApplication::focusWidget(), w), g->objectName());
    EXPECT_EQ(g->activeCol(), 1);
    EXPECT_EQ(g->activeRow(), 2);
    delete w;
}

TEST_F(PayKeys, AfterTheAccountNameEnterGoesToTheAmount)
{
    frmPay* w = open();
    fpSpread* g = w->spList[0];
    clickCell(g, 1, 1);
    type(QStringLiteral("MEAL"));
    key(Qt::Key_Return);
    ASSERT_EQ(g->cellText(1, 1), QStringLiteral("식대"));
    EXPECT_EQ(g->activeCol(), 2);
    EXPECT_EQ(g->activeRow(), 1);
    env.boxes().queue(kw::ui::vbNo);   // should a look-up of "200000" ask, it adds no account
    type(QStringLiteral("200000"));
    key(Qt::Key_Return);
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_EQ(g->cellText(1, 1), QStringLiteral("식대"));
    EXPECT_EQ(g->cellText(2, 1), QStringLiteral("200000"));
    EXPECT_EQ(w->htField[7]->Text(), QStringLiteral("200000"));
    EXPECT_EQ(GetRecordCount(QStringLiteral("gejung"), QStringLiteral("slist = '200000'")), 0);
    key(Qt::Key_F2);
    EXPECT_EQ(value(QStringLiteral("SELECT gcost FROM gejunglist WHERE gcode = 21")), 200'000);

    kw::ui::setMsgBoxHandler([&](const kw::ui::MsgBoxRequest& r) {
        QTest::qWait(30);
        return env.boxes().answer(r);
    });
    env.boxes().clear();
    env.boxes().queue(kw::ui::vbNo);
    clickCell(g, 1, 1);
    type(QStringLiteral("XYZ"));
    key(Qt::Key_Return);
    QTest::qWait(30);
    pump();
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("[XYZ]은(는) 등록된 계정명이 아닙니다.\r\n입력하신 계정명을 추가하시겠습니까?"));
    EXPECT_EQ(g->cellText(1, 1), QStringLiteral("식대"));
    EXPECT_NE(g->editText(), QStringLiteral("XYZ"));
    w->htField[11]->SetFocus();
    pump();
    EXPECT_EQ(g->cellText(1, 1), QStringLiteral("식대"));
    key(Qt::Key_F2);
    EXPECT_EQ(value(QStringLiteral("SELECT gcost FROM gejunglist WHERE gcode = 21")), 200'000);
    EXPECT_EQ(GetRecordCount(QStringLiteral("gejunglist"), QStringLiteral("isection = 0")), 1);
    kw::ui::setMsgBoxHandler([&](const kw::ui::MsgBoxRequest& r) { return env.boxes().answer(r); });
    delete w;
}

// Ctrl+F in a deduction amount being typed opens one 찾기 box, which one Esc closes; the clerk is back
// in the cell with the amount, and F2 stores it. The Esc comes either once the box is the active
// window, or at once, before the window system has made the box active (a busy machine): the box is
// then gone before its activation comes round, and that late activation must not leave the pay window
// without the keyboard.
TEST_F(PayKeys, CtrlFInACellBeingTypedOpensOneFindBox)
{
    ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (30, '가불금', 'ADV', 1, 0)"));
    for (const bool beforeActive : {false, true}) {
        SCOPED_TRACE(beforeActive ? "Esc before the box is active" : "Esc once the box is active");
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
        frmPay* w = open();
        fpSpread* g = w->spList[1];
        const int entry = g->maxRows();
        clickCell(g, 1, entry);
        type(QStringLiteral("ADV"));
        key(Qt::Key_Return);
        ASSERT_EQ(g->cellText(1, entry), QStringLiteral("가불금"));
        type(QStringLiteral("50000"));
        ASSERT_TRUE(g->isEditing());

        int finds = 0;
        bool wasActive = false;   // the box was the active window when the Esc came
        QTimer clerk;
        clerk.setInterval(10);
        QObject::connect(&clerk, &QTimer::timeout, [&] {
            if (auto* dlg = qobject_cast<FrmFindInSpread*>(QApplication::activeModalWidget());
                dlg && dlg->isVisible() && dlg->isActiveWindow()) {
                ++finds;
                wasActive = true;
                QTest::keyClick(dlg->txtFindWd, Qt::Key_Escape);
            }
        });
        // The early Esc: posted as the box shows, so it comes round before the window system's
        // activation of the box.
        OnShow early([&](QWidget* shown) {
            auto* dlg = qobject_cast<FrmFindInSpread*>(shown);
            if (!beforeActive || !dlg) return;
            QTimer::singleShot(0, dlg, [&finds, &wasActive, dlg] {
                ++finds;
                wasActive = dlg->isActiveWindow();
                QTest::keyClick(dlg->txtFindWd, Qt::Key_Escape);
            });
        });
        if (!beforeActive) clerk.start();
        key(Qt::Key_F, Qt::ControlModifier);
        // The box runs modally inside the key press, so it has come and gone once the key returns; the
        // focus comes back to the grid when the window is active again, which a loaded machine may delay.
        EXPECT_TRUE(kwtest::waitUntil([g] {
            return !QApplication::activeModalWidget() && g->isAncestorOf(QApplication::focusWidget());
        }));
        clerk.stop();
        EXPECT_EQ(finds, 1);
        EXPECT_EQ(wasActive, !beforeActive);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::activeWindow(), w);
        EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget()));

        key(Qt::Key_F2);
        EXPECT_EQ(value(QStringLiteral("SELECT gcost FROM gejunglist WHERE gcode = 30")), 50'000);
        delete w;
    }
}

// F2 saves from every control of the pay window, a dropped-down list included: each press stores
// the month of the employee chosen (the record stored by the press before is taken away first).
TEST_F(PayKeys, F2SavesFromEveryControl)
{
    frmPay* w = open(1, 0, QStringLiteral("김철수"));
    const QStringList kept = kwtest::controlsKeepingKey(w, Qt::Key_F2, [&] {
        const bool saved = GetRecordCount(QStringLiteral("paylist"), QString()) == 1;
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
        env.boxes().clear();
        w->SetFormMode(1, nullptr, 0);
        return saved;
    });
    EXPECT_TRUE(kept.isEmpty()) << kept.join(QStringLiteral(", ")).toStdString();
}

// A list of the top strip dropped down as the focus arrives, another row highlighted with the arrow
// keys, then the window's key: F2 stores the month of the highlighted year or month, F5 searches by
// the highlighted field, where the list closed without the row and the key acted on the row shown
// before. Esc closes the list without its highlighted row.
TEST_F(PayKeys, AWindowKeyInADroppedListActsOnTheHighlightedRow)
{
    ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, gugnum, goyong, staff_in, staff_out, quitjob)"
                              " VALUES ('S2', '이영희', 1, '월급', 1800000, 1800000, 7, '2019-01-01', '2023-12-31', 1)"));
    struct Case {
        const char* list;
        QList<Qt::Key> keys;   // pressed where the focus is (in the open list)
        QString stored;        // the month saved, empty for none
        QString listed;        // the one employee the picker lists
    };
    const Case cases[] = {
        {"hcmbDay_1", {Qt::Key_Down, Qt::Key_F2}, QStringLiteral("2024-06"), QStringLiteral("김철수")},
        {"hcmbDay_0", {Qt::Key_Down, Qt::Key_F2}, QStringLiteral("2025-05"), QStringLiteral("김철수")},
        {"hcmbSearch", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_F5}, QString(), QStringLiteral("이영희")},
        {"hcmbDay_1", {Qt::Key_Down, Qt::Key_Escape, Qt::Key_F2}, QStringLiteral("2024-05"), QStringLiteral("김철수")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << " " << c.keys.size() << " keys");
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
        frmPay* w = open();
        auto* list = w->findChild<HCCombo*>(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        list->SetFocus();
        pump();
        ASSERT_TRUE(list->cmbMain->view()->isVisible());
        for (Qt::Key k : c.keys) key(k);
        EXPECT_EQ(env.boxes().count(), 0);
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT sdate FROM paylist")).toString().toStdString(), c.stored.toStdString());
        EXPECT_EQ(w->spList[2]->maxRows(), 1);
        EXPECT_EQ(w->spList[2]->cellText(2, 1).toStdString(), c.listed.toStdString());
        delete w;
    }
}
