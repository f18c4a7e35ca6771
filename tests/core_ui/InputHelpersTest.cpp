/*
 * Tests the input helpers a form relies on: combo boxes filled from code tables and searched by
 * code, option button groups, focus moves on Enter and arrow keys, required-field checks, text
 * selection, input mode, and popup menus. Tests that touch the database or message boxes run
 * inside a TestEnv and count the boxes it records. Focus tests use ThreeFields. Focus moves are
 * posted, so a test calls processEvents before it reads where the focus went. The popup menu tests
 * answer the menu from a single-shot timer, because ShowPopupMenu blocks until a choice is made.
 */
#include "TestEnv.h"
#include "core/db/modMDB_Func.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modDialogs.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMainMy_Function.h"
#include "core/ui/modOptionBtn.h"
#include "core/ui/modSystem.h"
#include "core/ui/modWinApi.h"
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include "QtPrint.h"
#include <gtest/gtest.h>

namespace {
// Each entry is rendered as text=data and the entries are joined by "|", so one string comparison
// checks order, captions and codes.
QString items(const QComboBox& c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i) out << c.itemText(i) + "=" + c.itemData(i).toString();
    return out.join("|");
}

// A shown, active window with three text boxes in tab order.
struct ThreeFields {
    QWidget form;
    QLineEdit* e[3];
    // The layout holds the three fields in the order they are created, which is also their tab
    // order.
    ThreeFields()
    {
        auto* l = new QVBoxLayout(&form);
        for (int i = 0; i < 3; ++i) {
            e[i] = new QLineEdit(&form);
            e[i]->setObjectName(QStringLiteral("txt_%1").arg(i));
            l->addWidget(e[i]);
        }
        form.show();
        form.activateWindow();
        // Events are processed so the window is active before the first field asks for the focus;
        // the focus checks read hasFocus.
        QApplication::processEvents();
        e[0]->setFocus();
    }
};
} // namespace

TEST(ComboHelpers, FillFromCodeTable)
{
    TestEnv env(true);
    // Only code 1 is kept, so the filter "CODE <> 1" leaves exactly the two rows added here.
    ExecuteSQL("DELETE FROM bstation WHERE code <> 1");
    ExecuteSQL("INSERT INTO bstation (code, bname) VALUES (3, '영업부')");
    ExecuteSQL("INSERT INTO bstation (code, bname) VALUES (2, '총무부')");
    QComboBox combo;
    FillCombo(&combo, "bstation", "bname", true, "CODE <> 1");
    // true puts "전체" with code 0 first. Rows come by code, 2 before 3, although 3 was inserted
    // first, and nothing is selected.
    EXPECT_EQ(items(combo), "전체=0|총무부=2|영업부=3");
    EXPECT_EQ(combo.currentIndex(), -1);

    FillCombo(&combo, "bstation", "bname", false, "CODE <> 1", "bname DESC");
    // "bname DESC" sets the order, and false drops the 전체 entry.
    EXPECT_EQ(items(combo), "총무부=2|영업부=3");

    EXPECT_EQ(GetCodeName(1, 3), "영업부");
    // Unknown codes give an empty name without a message box.
    EXPECT_EQ(GetCodeName(4, 987654), "");
    EXPECT_EQ(GetCodeName(5, 3), "");
    EXPECT_EQ(env.boxes().count(), 0);

    // A failing query still leaves the 전체 entry.
    FillCombo(&combo, "no_such_table", "bname", true);
    EXPECT_EQ(items(combo), "전체=0");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(env.boxes().count(), 1);   // the failing query's own message
}

TEST(ComboHelpers, FindAndReadByCode)
{
    TestEnv env;
    QComboBox combo;
    combo.addItem("전체", 0);
    combo.addItem("가", 7);
    combo.addItem("나", 7);
    combo.addItem("다", 9);
    combo.setCurrentIndex(-1);
    // With no selection the default passed in, 1, comes back.
    EXPECT_EQ(GetComboData(&combo, 1), 1);
    // Code 7 appears twice and the first match, index 1, is returned; false leaves the selection
    // alone.
    EXPECT_EQ(FindComboData(&combo, 7, false), 1);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(GetComboTextByData(&combo, 9, true), "다");
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(FindComboData(&combo, 5, true), -1);
    // A code that isn't present gives -1 and keeps the current selection.
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(GetComboTextByData(&combo, 5, true), "");
    combo.setCurrentIndex(0);
    EXPECT_EQ(GetComboData(&combo, 1), 0);

    // An item added without data holds 0: it is found by code 0 and reads as 0.
    QComboBox plain;
    plain.addItem("사원");
    plain.addItem("전체", 0);
    plain.setCurrentIndex(-1);
    EXPECT_EQ(FindComboData(&plain, 0, true), 0);
    // The find above selected index 0, so the read gives that item's 0 rather than the default 1.
    EXPECT_EQ(GetComboData(&plain, 1), 0);

    CmbSetSize(&combo, 3000, 3000);
    // A width of 3000 sets the drop-down list to 200 pixels, at 15 per pixel.
    EXPECT_EQ(combo.view()->minimumWidth(), 200);
}

TEST(OptionButtons, FirstCheckedIndex)
{
    TestEnv env;
    QWidget form;
    QRadioButton* b[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = new QRadioButton(&form);
        b[i]->setObjectName(QStringLiteral("optKind_%1").arg(i));
    }
    // The buttons are named "<prefix>_<index>"; with none checked the result is 0.
    EXPECT_EQ(GetSelOptionIdx(&form, "optKind"), 0);
    b[2]->setChecked(true);
    EXPECT_EQ(GetSelOptionIdx(&form, "optKind"), 2);
    // Radio buttons under one parent are exclusive, so checking b[0] unchecks b[2].
    b[0]->setChecked(true);
    EXPECT_EQ(GetSelOptionIdx(&form, "optKind"), 0);

    b[2]->setChecked(true);
    b[1]->setObjectName("optKind_5");   // indexes 0, 2, 5: a gap before the checked one
    // The scan hits the gap before reaching the checked button. It gives 0 and shows one error box
    // naming the procedure and module.
    EXPECT_EQ(GetSelOptionIdx(&form, "optKind"), 0);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(env.boxes().last().text.startsWith("Error 340 ("));
    EXPECT_TRUE(env.boxes().last().text.endsWith("in procedure GetSelOptionIdx of Module modOptionBtn"));
}

TEST(FocusMoves, EnterAndArrowsMoveAfterTheCurrentEvent)
{
    ThreeFields f;
    ASSERT_TRUE(f.e[0]->hasFocus());
    EnterToTab(Qt::Key_Return);
    EXPECT_TRUE(f.e[0]->hasFocus());   // posted: nothing happens inside the key handler
    QApplication::processEvents();
    EXPECT_TRUE(f.e[1]->hasFocus());
    // Return and Down move forward and Up moves back.
    EnterToTab(Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(f.e[2]->hasFocus());
    EnterToTab(Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_TRUE(f.e[1]->hasFocus());
    // Tab is not handled, so the focus stays on the second field.
    EnterToTab(Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(f.e[1]->hasFocus());

    ComboEnterToTab(Qt::Key_Left);
    QApplication::processEvents();
    EXPECT_TRUE(f.e[0]->hasFocus());
    // Right and Enter each post a forward move; both run in one processEvents call, taking the
    // focus from the first field to the third.
    ComboEnterToTab(Qt::Key_Right);
    ComboEnterToTab(Qt::Key_Enter);
    QApplication::processEvents();
    EXPECT_TRUE(f.e[2]->hasFocus());
    ComboEnterToTab(Qt::Key_Up);
    ComboEnterToTab(Qt::Key_Down);
    QApplication::processEvents();
    // After Up and then Down, the focus is on the third field again.
    EXPECT_TRUE(f.e[2]->hasFocus());
}

TEST(RequiredFields, MessageAndFocus)
{
    TestEnv env;
    ThreeFields f;
    f.e[1]->setText("0");
    // With false a "0" counts as filled. With true it counts as empty, so the next call reports
    // the field missing, shows an information box and focuses the field.
    EXPECT_FALSE(CheckRequired(f.e[1], "금액", false));
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_TRUE(CheckRequired(f.e[1], "금액", true));
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, "[금액]은(는) 필수 입력 사항입니다.");
    EXPECT_EQ(env.boxes().last().title, "필수입력");
    EXPECT_EQ(env.boxes().last().icon, kw::ui::Icon::Information);
    EXPECT_TRUE(f.e[1]->hasFocus());

    f.e[2]->setText(" ");
    // A lone space counts as filled.
    EXPECT_FALSE(CheckRequired(f.e[2], "비고", true));

    f.e[2]->setText("");
    f.e[2]->setEnabled(false);
    // An empty caption gives the general message, and a disabled field leaves the focus where it
    // was.
    EXPECT_TRUE(CheckRequired(f.e[2], "", false));
    EXPECT_EQ(env.boxes().last().text, "필수 입력사항을 입력하지 않았습니다.");
    EXPECT_TRUE(f.e[1]->hasFocus());   // a disabled field can't take the focus

    // A composite field (a box inside a frame that passes it the focus) is read through its box,
    // and is disabled when its box is.
    auto* frame = new QWidget(&f.form);
    auto* box = new QLineEdit(frame);
    frame->setFocusProxy(box);
    f.form.layout()->addWidget(frame);
    QApplication::processEvents();
    box->setText("0");
    // The frame's text is read through its focus proxy.
    EXPECT_FALSE(CheckRequired(frame, "사원코드", false));
    box->clear();
    box->setEnabled(false);
    EXPECT_TRUE(CheckRequired(frame, "이름", false));
    EXPECT_EQ(env.boxes().last().text, "[이름]은(는) 필수 입력 사항입니다.");
    EXPECT_TRUE(f.e[1]->hasFocus());
    // The proxy box is disabled, so the focus does not move.
    SafeSetFocus(frame);
    EXPECT_TRUE(f.e[1]->hasFocus());
    box->setEnabled(true);
    EXPECT_TRUE(CheckRequired(frame, "이름", false));
    // Once the box is enabled, the failing check hands it the focus.
    EXPECT_TRUE(box->hasFocus());
}

TEST(RequiredFields, SelectAllTextOfTheFocusedField)
{
    ThreeFields f;
    f.e[0]->setText("홍길동");
    f.e[0]->deselect();
    // The field is not passed in: the helper works on whichever field has the focus.
    SelectAllText();
    EXPECT_EQ(f.e[0]->selectedText(), "홍길동");
    f.e[1]->setFocus();
    f.e[1]->setInputMask("0000-00-00");
    f.e[1]->clear();
    SelectAllText();
    // In a masked, empty field the cursor goes to the start.
    EXPECT_EQ(f.e[1]->cursorPosition(), 0);
}

TEST(InputMode, ModeIsKeptAndHinted)
{
    ThreeFields f;
    // true sets the Hangul mode; false sets the PreferLatin hint. The mode is kept per field.
    SetImeModeHwnd(true, f.e[2]);
    EXPECT_TRUE(GetHanEngMode(f.e[2]));
    EXPECT_FALSE(f.e[2]->inputMethodHints().testFlag(Qt::ImhPreferLatin));
    SetImeModeHwnd(false, f.e[2]);
    EXPECT_FALSE(GetHanEngMode(f.e[2]));
    EXPECT_TRUE(f.e[2]->inputMethodHints().testFlag(Qt::ImhPreferLatin));
    SetImeMode(true);   // the focused field
    EXPECT_TRUE(GetHanEngMode(f.e[0]));
    EXPECT_FALSE(GetHanEngMode(f.e[1]));
}

TEST(PopupMenu, BuiltFromItemTexts)
{
    QMenu menu;
    // Each text's two leading digits become the command number in data(). "-" makes a separator,
    // and "X" greys the next entry without adding one itself. "[v]" after the number checks the
    // entry and is removed from the caption.
    kw::ui::BuildPopupMenu(menu, {"08구분선 표시", "-", "X", "04【보고서】용 칼럼 설정", "05[v]시트내 【단축키】 목록",
                                  "x", "00메    뉴      닫    기", "X"});
    const QList<QAction*> a = menu.actions();
    ASSERT_EQ(a.size(), 6);
    EXPECT_EQ(a[0]->text(), "구분선 표시");
    EXPECT_EQ(a[0]->data().toInt(), 8);
    EXPECT_TRUE(a[1]->isSeparator());
    EXPECT_FALSE(a[2]->isEnabled());
    EXPECT_EQ(a[2]->data().toInt(), 4);
    EXPECT_TRUE(a[3]->isEnabled());   // the grey mark covers one entry only
    EXPECT_TRUE(a[3]->isChecked());
    EXPECT_EQ(a[3]->text(), "시트내 【단축키】 목록");
    EXPECT_EQ(a[4]->text(), "");      // lower-case x: command 0 with an empty caption
    EXPECT_EQ(a[4]->data().toInt(), 0);
    EXPECT_EQ(a[5]->data().toInt(), 0);
}

TEST(PopupMenu, ReturnsTheChosenCommandOrZero)
{
    QWidget window;
    window.show();
    const QStringList list = {"08구분선 표시", "-", "01그리드 【줄높이】변경", "-", "00메    뉴      닫    기"};
    // The timer fires once the menu's loop runs. It selects the action at index, separators
    // included, and presses Return, or presses Escape for -1.
    auto choose = [](int index) {
        QTimer::singleShot(0, [index] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            if (index < 0) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            menu->setActiveAction(menu->actions().at(index));
            QTest::keyClick(menu, Qt::Key_Return);
        });
    };
    choose(0);
    EXPECT_EQ(ShowPopupMenu(&window, list), 8);
    choose(2);
    // Index 2 is the 01 entry after the first separator.
    EXPECT_EQ(ShowPopupMenu(&window, list), 1);
    choose(4);
    // The 00 entry returns 0, as Escape does below.
    EXPECT_EQ(ShowPopupMenu(&window, list), 0);
    choose(-1);
    EXPECT_EQ(ShowPopupMenu(&window, list), 0);
    // Any popup that opens for the empty list is closed, so the call returns either way.
    QTimer::singleShot(0, [] {
        if (QWidget* m = QApplication::activePopupWidget()) QTest::keyClick(m, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowPopupMenu(&window, {}), 0);
}
