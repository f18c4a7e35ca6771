// The date box and the calendar popup.
#include "ControlTestUtil.h"
#include "TestEnv.h"
#include "controls/FrmCalendar.h"
#include "controls/HCDate.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include <QCalendarWidget>
#include <QClipboard>
#include <string_view>
#include <gtest/gtest.h>

namespace {

const char* const kDateMessage = "날짜의 입력형식이 잘못 되었거나,          \r\n존재하지 않는 날짜입니다.";

struct HCDateTest : ::testing::Test {
    TestEnv env;
    Host host;
    HCDate* hd = nullptr;
    HCText* next = nullptr;
    void SetUp() override
    {
        env.setToday(QDate(2024, 5, 15));
        hd = host.add(new HCDate);
        hd->setObjectName("hdDate");
        next = host.add(new HCText);
        host.open();
        next->SetFocus();
        pump();
    }
    void enter()
    {
        hd->SetFocus();
        pump();
    }
    void leave()
    {
        next->SetFocus();
        pump();
    }
};

TEST_F(HCDateTest, TextTakesDatesOnly)
{
    hd->setText("2024-2-5");
    EXPECT_EQ(hd->meDate->displayText(), "2024-02-05");
    EXPECT_EQ(hd->Text(), "2024-02-05");
    for (const char* bad : {"2024-02-30", "", "abc"}) {
        hd->setText(bad);
        EXPECT_EQ(hd->meDate->displayText(), "____-__-__") << bad;
        EXPECT_EQ(hd->Text(), "") << bad;
    }
    EXPECT_EQ(env.boxes().count(), 0);
}

// A date pasted into the date box (Ctrl+V, Shift+Insert, the context menu) or dragged in from another
// program and dropped on it is read as the date it plainly is: marks of direction dropped, full-width
// digits and signs read as theirs, for the mask to place. One holding digits of other scripts, which
// the mask would take for the digits of a date that is none, is refused whole with a beep. A drop
// takes the focus first, as a click into the box would, and the box's leaving rules then run.
TEST_F(HCDateTest, PastedOrDroppedDatesAreReadAsThePlainDatesTheyAre)
{
    using namespace std::literals;
    enum How { Drop, CtrlV, ShiftInsert, Menu };
    const struct {
        How how;
        std::u16string_view pasted;
        const char* date;   // null: refused, the box keeps 2024-03-03
    } cases[] = {
        {Drop, u"２０２４－０５－０１"sv, "2024-05-01"},
        {Drop, u"\u200F2024-05-01\u200E\r\n"sv, "2024-05-01"},
        {CtrlV, u"２０２４．０５．０１"sv, "2024-05-01"},
        {Menu, u"\u202A20240501\u202C"sv, "2024-05-01"},
        {Drop, u"\u0662\u0660\u0662\u0664-05-01"sv, nullptr},
        {ShiftInsert, u"\u0662\u0660\u0662\u0664-05-01"sv, nullptr},
    };
    for (const auto& c : cases) {
        const QString pasted = QString::fromUtf16(c.pasted.data(), qsizetype(c.pasted.size()));
        SCOPED_TRACE(pasted.toStdString());
        env.boxes().clear();
        hd->setText("2024-03-03");
        const int beeps = kw::controls::beepCount();
        if (c.how == Drop) {
            ASSERT_FALSE(hd->meDate->hasFocus());
            EXPECT_EQ(kwtest::dropText(hd->meDate, pasted, kwtest::pointAt(hd->meDate, 0)), c.date != nullptr);
            EXPECT_EQ(hd->meDate->hasFocus(), c.date != nullptr);
        } else {
            enter();
            hd->meDate->selectAll();
            QApplication::clipboard()->setText(pasted);
            if (c.how == CtrlV) key(hd->meDate, Qt::Key_V, Qt::ControlModifier);
            else if (c.how == ShiftInsert) key(hd->meDate, Qt::Key_Insert, Qt::ShiftModifier);
            else ASSERT_TRUE(kwtest::pasteFromContextMenu(hd->meDate));
            pump();
        }
        const std::string date = c.date ? c.date : "2024-03-03";
        EXPECT_EQ(hd->meDate->displayText().toStdString(), date);
        EXPECT_EQ(kw::controls::beepCount() - beeps, c.date ? 0 : 1);
        leave();
        EXPECT_EQ(hd->Text().toStdString(), date);
        EXPECT_EQ(env.boxes().count(), 0) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
    }
}

// A whole date pasted or dropped anywhere on the box replaces its date, as the clerk means it; a
// text that names no whole date is refused whole with a beep, the box unchanged. Typing over the
// digits at the caret stays the way to change a part of the date.
TEST_F(HCDateTest, AWholeDatePastedOrDroppedAnywhereReplacesTheDate)
{
    enum How { Drop, CtrlV, Menu };
    const struct {
        How how;
        int at;              // caret or drop position in the box
        const char* start;   // "": the empty box (empty allowed)
        const char* pasted;
        const char* shown;   // null: refused, the box keeps `start`
    } cases[] = {
        {Drop, 1, "2026-12-31", "2026-11-30", "2026-11-30"},
        {Drop, 8, "2026-12-31", "2026. 11. 3.", "2026-11-03"},
        {Drop, 4, "", "20261130", "2026-11-30"},
        {CtrlV, 5, "2026-12-31", "2026/1/5", "2026-01-05"},
        {Menu, 10, "2026-12-31", " 2026-11-30\r\n", "2026-11-30"},
        {Drop, 1, "2026-12-31", "11-30", nullptr},
        {CtrlV, 5, "2026-12-31", "2023-02-29", nullptr},
        {Menu, 0, "2026-12-31", "2026-11-30 09:00", nullptr},
        {Drop, 0, "2026-12-31", "2026-11-30.", nullptr},
        {CtrlV, 0, "", "1130", nullptr},
    };
    hd->setAllowEmpty(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pasted) + " at " + std::to_string(c.at));
        env.boxes().clear();
        leave();
        hd->setText(QString::fromLatin1(c.start));
        const QString before = hd->meDate->displayText();
        const int beeps = kw::controls::beepCount();
        const QString pasted = QString::fromLatin1(c.pasted);
        if (c.how == Drop) {
            EXPECT_EQ(kwtest::dropText(hd->meDate, pasted, kwtest::pointAt(hd->meDate, c.at)), c.shown != nullptr);
            pump();
        } else {
            enter();
            hd->meDate->setCursorPosition(c.at);
            QApplication::clipboard()->setText(pasted);
            if (c.how == CtrlV) key(hd->meDate, Qt::Key_V, Qt::ControlModifier);
            else ASSERT_TRUE(kwtest::pasteFromContextMenu(hd->meDate));
            pump();
        }
        EXPECT_EQ(hd->meDate->displayText(), c.shown ? QString::fromLatin1(c.shown) : before);
        EXPECT_EQ(kw::controls::beepCount() - beeps, c.shown ? 0 : 1);
        leave();
        EXPECT_EQ(env.boxes().count(), 0);
        EXPECT_EQ(hd->Text(), c.shown ? QString::fromLatin1(c.shown) : QString::fromLatin1(c.start));
    }
}

// A date dragged in from another program is dropped while that program's window is the active one;
// the box's window is activated afterwards. The drop is the clerk's entry into the box: its arrival
// work (today into an empty box) runs then, before the date goes in, and the activation that hands
// the box the keyboard adds none, so the dropped date stays and leaving the box asks nothing.
TEST_F(HCDateTest, ADateDroppedWhileTheWindowIsInactiveStaysWhenItIsActivated)
{
    for (const char* start : {"2020-01-01", ""}) {
        SCOPED_TRACE(start);
        env.boxes().clear();
        leave();
        hd->setText(QString::fromLatin1(start));
        int arrivals = 0;
        const auto counted = QObject::connect(hd, &HCDate::GotFocus, [&] { ++arrivals; });
        ASSERT_TRUE(kwtest::dropFromAnotherProgram(hd->meDate, "2026-11-30", kwtest::pointAt(hd->meDate, 1)));
        EXPECT_EQ(hd->meDate->displayText(), "2026-11-30");
        ASSERT_TRUE(kwtest::activate(&host));
        EXPECT_TRUE(hd->meDate->hasFocus());
        EXPECT_EQ(arrivals, 1);
        EXPECT_EQ(hd->Text(), "2026-11-30");
        leave();
        EXPECT_EQ(env.boxes().count(), 0);
        EXPECT_EQ(hd->Text(), "2026-11-30");
        QObject::disconnect(counted);
    }

    // A text that is no date is refused at once: the box neither changes nor takes the focus.
    hd->setText("2020-01-01");
    EXPECT_FALSE(kwtest::dropFromAnotherProgram(hd->meDate, "11-30", kwtest::pointAt(hd->meDate, 1)));
    ASSERT_TRUE(kwtest::activate(&host));
    EXPECT_TRUE(next->txtBox->hasFocus());
    EXPECT_EQ(hd->Text(), "2020-01-01");
    EXPECT_EQ(env.boxes().count(), 0);
}

// Arriving puts today only into an empty box: a text in the box that is no date is the clerk's, and
// leaving the box refuses it with the date message (after which today takes its place).
TEST_F(HCDateTest, ArrivingKeepsATextThatIsNoDateForTheLeavingCheck)
{
    hd->meDate->setText("2024-13-01");
    key(next->txtBox, Qt::Key_Up);
    pump();
    ASSERT_TRUE(hd->meDate->hasFocus());
    EXPECT_EQ(hd->meDate->displayText(), "2024-13-01");
    EXPECT_EQ(env.boxes().count(), 0);
    leave();
    EXPECT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(hd->meDate->hasFocus());
    EXPECT_EQ(hd->Text(), "2024-05-15");
}

TEST(DateBoxFont, ANewDateOrPeriodBoxShowsTheHostingWindowsFont)
{
    QWidget form;
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSize(13);
    form.setFont(f);
    auto* hd = new HCDate(&form);
    auto* term = new HCTerm(&form);
    EXPECT_EQ(hd->Font().pointSize(), 13);
    EXPECT_EQ(term->meDate[1]->font().pointSize(), 13);
    QFont g = f;
    g.setPointSize(11);
    hd->setFont(g);   // set by the window: the box keeps it
    form.setFont(f);
    EXPECT_EQ(hd->Font().pointSize(), 11);
}

TEST_F(HCDateTest, EnteringAnEmptyBoxFillsTodayUnlessEmptyIsAllowed)
{
    enter();
    EXPECT_EQ(hd->Text(), "2024-05-15");
    leave();
    hd->setText("");
    hd->setAllowEmpty(true);
    enter();
    EXPECT_EQ(hd->Text(), "");
    leave();
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_TRUE(next->txtBox->hasFocus());
}

TEST_F(HCDateTest, ImpossibleDateIsRefusedAndTheFocusKept)
{
    enter();
    hd->setText("");
    hd->meDate->setText("2023-02-29");
    leave();
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().title, "날짜입력 확인");
    EXPECT_EQ(env.boxes().last().text, QString::fromUtf8(kDateMessage));
    EXPECT_EQ(env.boxes().last().icon, kw::ui::Icon::Information);
    EXPECT_TRUE(hd->meDate->hasFocus());
    EXPECT_EQ(hd->Text(), "2024-05-15");   // refocused: today replaces the wrong text

    // With empty boxes allowed the wrong text stays for correction.
    env.boxes().clear();
    hd->setAllowEmpty(true);
    hd->meDate->setText("2023-02-29");
    leave();
    EXPECT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(hd->meDate->hasFocus());
    EXPECT_EQ(hd->meDate->displayText(), "2023-02-29");

    // Cleared digits with empty boxes refused: the message, then today.
    env.boxes().clear();
    hd->setAllowEmpty(false);
    hd->meDate->setText("2024-05-");
    leave();
    EXPECT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(hd->Text(), "2024-05-15");
    EXPECT_TRUE(hd->meDate->hasFocus());
}

TEST_F(HCDateTest, TypedDigitReplacesTheDigitUnderTheCaret)
{
    enter();
    hd->setText("2024-05-15");
    hd->meDate->setCursorPosition(5);
    typeText(hd->meDate, "1");
    EXPECT_EQ(hd->meDate->displayText(), "2024-15-15");
    EXPECT_EQ(hd->meDate->cursorPosition(), 6);
    // At the end nothing more is typed.
    hd->meDate->setCursorPosition(10);
    typeText(hd->meDate, "9");
    EXPECT_EQ(hd->meDate->displayText(), "2024-15-15");
    // A digit pressed with Alt is a window's key, not a digit of the date.
    hd->meDate->setCursorPosition(0);
    QTest::keyClick(hd->meDate, Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(hd->meDate->displayText(), "2024-15-15");
}

// Arriving by keyboard (Enter, Tab, Up from the next box) selects the whole date, the one filled in
// on arrival too, so the digits typed next are the date; a click onto a date keeps the caret where
// it lands.
TEST_F(HCDateTest, ArrivingByKeySelectsTheDateSoTypedDigitsReplaceIt)
{
    struct Case {
        const char* what;
        Qt::Key arrival;
        const char* start;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"Enter into an empty box", Qt::Key_Return, "", "20240301", "2024-03-01"},
        {"Tab onto a date", Qt::Key_Tab, "2023-12-31", "20220715", "2022-07-15"},
        {"Up onto a date", Qt::Key_Up, "2023-12-31", "20240229", "2024-02-29"},
        {"Tab, then only a year", Qt::Key_Tab, "2023-12-31", "2022", "2022-__-__"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hd->setText(QString::fromLatin1(c.start));
        next->SetFocus();
        pump();
        key(next->txtBox, c.arrival);   // the host window's Tab chain runs from the last box to the first
        pump();
        ASSERT_TRUE(hd->meDate->hasFocus());
        EXPECT_EQ(hd->meDate->selectedText(), c.start[0] ? QString::fromLatin1(c.start) : QStringLiteral("2024-05-15"));
        typeText(hd->meDate, QString::fromLatin1(c.typed));
        EXPECT_EQ(hd->meDate->displayText(), QString::fromLatin1(c.shown));
        hd->setText(QStringLiteral("2024-01-01"));   // a date, so leaving asks nothing
    }
    EXPECT_EQ(env.boxes().count(), 0);

    // A click onto a date puts the caret where it lands: nothing is selected.
    hd->setText("2023-12-31");
    next->SetFocus();
    pump();
    QTest::mouseClick(hd->meDate, Qt::LeftButton, {}, QPoint(2, hd->meDate->height() / 2));
    pump();
    ASSERT_TRUE(hd->meDate->hasFocus());
    EXPECT_FALSE(hd->meDate->hasSelectedText());
}

// Wherever the program puts the focus into the box, and when the box has it as its window opens,
// the digits typed next (where the focus is, with nothing between) replace the date in the box:
// after the date message (today in place of the wrong text, or the wrong text kept where an empty
// box is allowed), after a save's check refused the date, after the calendar's pick, and the
// program's own SetFocus.
TEST_F(HCDateTest, DigitsTypedWhereTheProgramPutsTheFocusReplaceTheDate)
{
    enum How { LeftWithTheMessage, LeftWithTheMessageEmptyAllowed, SaveRefused, SaveRefusedInTheBox, CalendarPick, SetFocus, WindowOpens };
    const struct {
        How how;
        const char* what;
        int messages;
    } cases[] = {
        {LeftWithTheMessage, "Tab from 2024-13-45", 1},
        {LeftWithTheMessageEmptyAllowed, "Tab from 2024-13-45, empty allowed", 1},
        {SaveRefused, "the save's check of 2024-13-45", 1},
        {SaveRefusedInTheBox, "the save's check of 2024-13-45 typed in the box, empty allowed", 1},
        {CalendarPick, "the calendar's pick", 0},
        {SetFocus, "the program's SetFocus", 0},
        {WindowOpens, "the first box of a window that opens", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.boxes().clear();
        hd->setAllowEmpty(c.how == LeftWithTheMessageEmptyAllowed || c.how == SaveRefusedInTheBox);
        hd->setText("2023-12-31");
        next->SetFocus();
        pump();
        Host opened;
        switch (c.how) {
        case LeftWithTheMessage:
        case LeftWithTheMessageEmptyAllowed:
            enter();
            hd->meDate->setCursorPosition(0);
            typeText(hd->meDate, "20241345");
            key(hd->meDate, Qt::Key_Tab);
            break;
        case SaveRefused:
            hd->meDate->setText("2024-13-45");
            EXPECT_FALSE(hd->CheckDateForSave());
            break;
        case SaveRefusedInTheBox:   // F2 pressed in the box: the focus never leaves it
            enter();
            hd->meDate->setCursorPosition(0);
            typeText(hd->meDate, "20241345");
            EXPECT_FALSE(hd->CheckDateForSave());
            break;
        case CalendarPick:
            onModal<FrmCalendar>([](FrmCalendar* cal) { emit cal->MonthView1->clicked(QDate(2024, 5, 20)); });
            hd->cmdCaln_Click();
            break;
        case SetFocus:
            hd->SetFocus();
            break;
        case WindowOpens: {
            auto* first = opened.add(new HCDate);
            first->setText("2023-12-31");
            opened.add(new HCText);
            opened.open();
            ASSERT_TRUE(first->meDate->hasFocus());
            break;
        }
        }
        pump();
        EXPECT_EQ(env.boxes().count(), c.messages);
        QWidget* typedInto = QApplication::focusWidget();
        ASSERT_TRUE(typedInto && typedInto->inherits("kw::controls::DateMaskBox")) << (typedInto ? typedInto->metaObject()->className() : "no focus");
        typeText(typedInto, "20240301");
        EXPECT_EQ(static_cast<QLineEdit*>(typedInto)->displayText().toStdString(), "2024-03-01");
        next->SetFocus();
        pump();
        EXPECT_EQ(env.boxes().count(), c.messages);
    }
}

TEST_F(HCDateTest, KeysMoveTheFocusAndTheHostCanStopIt)
{
    enter();
    key(hd->meDate, Qt::Key_Return);
    pump();
    EXPECT_TRUE(next->txtBox->hasFocus());
    key(next->txtBox, Qt::Key_Up);
    pump();
    EXPECT_TRUE(hd->meDate->hasFocus());

    QObject::connect(hd, &HCDate::KeyDown, [](short& code, short&) {
        if (code == 40) code = 0;
    });
    key(hd->meDate, Qt::Key_Down);
    pump();
    EXPECT_TRUE(hd->meDate->hasFocus());
}

TEST_F(HCDateTest, CalendarPickWritesTheDateAndRaisesDateClick)
{
    enter();
    hd->setText("2024-05-15");
    int changes = 0, clicks = 0;
    QObject::connect(hd, &HCDate::Change, [&] { ++changes; });
    QObject::connect(hd, &HCDate::DateClick, [&] { ++clicks; });
    QPoint popupPos;
    QDate shown;
    onModal<FrmCalendar>([&](FrmCalendar* cal) {
        popupPos = cal->pos();
        shown = cal->MonthView1->selectedDate();
        emit cal->MonthView1->clicked(QDate(2024, 5, 20));
    });
    hd->cmdCaln_Click();
    EXPECT_EQ(shown, QDate(2024, 5, 15));
    EXPECT_EQ(popupPos, hd->meDate->mapToGlobal(QPoint(0, hd->cmdCaln->height())));
    EXPECT_EQ(hd->Text(), "2024-05-20");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);

    // Esc keeps the date and raises no DateClick.
    onModal<FrmCalendar>([](FrmCalendar* cal) { key(cal->MonthView1, Qt::Key_Escape); });
    hd->cmdCaln_Click();
    EXPECT_EQ(hd->Text(), "2024-05-20");
    EXPECT_EQ(clicks, 1);
}

TEST_F(HCDateTest, CalendarOnAnEmptyOrHalfTypedBox)
{
    int clicks = 0;
    QObject::connect(hd, &HCDate::DateClick, [&] { ++clicks; });
    hd->setAllowEmpty(true);
    hd->setText("");
    QDate shown;
    onModal<FrmCalendar>([&](FrmCalendar* cal) {
        shown = cal->MonthView1->selectedDate();
        cal->reject();
    });
    hd->cmdCaln_Click();
    EXPECT_EQ(shown, QDate(2024, 5, 15));   // today
    EXPECT_EQ(hd->Text(), "");
    EXPECT_EQ(clicks, 1);                    // "" differs from the empty mask

    hd->meDate->setText("2024-05-");
    onModal<FrmCalendar>([](FrmCalendar* cal) { cal->reject(); });
    hd->cmdCaln_Click();
    EXPECT_EQ(hd->Text(), "");
    EXPECT_EQ(clicks, 2);
}

// A date that does not exist typed into the box, which is not left, while the window is then made
// inactive: the focus goes on there by a drop from another program on the next box, or by a click on
// the next box or on a widget that is no box that reaches the window before its activation. Either is
// the box's leaving: the date message, and the focus back in the box (today in its place), as a move
// of the focus in an active window gives.
TEST_F(HCDateTest, TheFocusGoingOnWhileTheWindowIsInactiveLeavesTheBox)
{
    auto* plain = host.add(new QLineEdit);
    pump();
    enum How { DropOnTheNextBox, ClickOnTheNextBox, ClickOnAPlainEdit };
    for (How how : {DropOnTheNextBox, ClickOnTheNextBox, ClickOnAPlainEdit}) {
        SCOPED_TRACE(int(how));
        env.boxes().clear();
        next->setText("");
        enter();
        hd->meDate->setCursorPosition(0);
        typeText(hd->meDate, "20241345");
        ASSERT_EQ(hd->meDate->displayText(), "2024-13-45");
        QWidget other;
        other.show();
        ASSERT_TRUE(kwtest::activate(&other));
        if (how == DropOnTheNextBox) kwtest::dropFromAnotherProgram(next->txtBox, "50000", kwtest::pointAt(next->txtBox, 0));
        else if (how == ClickOnTheNextBox) next->txtBox->setFocus(Qt::MouseFocusReason);
        else plain->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(kwtest::activate(&host));
        ASSERT_EQ(env.boxes().count(), 1);
        EXPECT_EQ(env.boxes().last().text, QString::fromUtf8(kDateMessage));
        EXPECT_TRUE(hd->meDate->hasFocus());
        EXPECT_EQ(hd->Text(), "2024-05-15");
    }
}

TEST_F(HCDateTest, TwoWrongBoxesShowOneMessageAndTheFirstKeepsTheFocus)
{
    auto* second = new HCDate;
    host.lay->insertWidget(1, second);
    pump();
    hd->setAllowEmpty(true);
    second->setAllowEmpty(true);
    enter();
    hd->meDate->setText("2024-05-");
    second->meDate->setText("2024-13-01");
    key(hd->meDate, Qt::Key_Tab);   // into the second wrong box
    pump();
    EXPECT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(hd->meDate->hasFocus());
    EXPECT_EQ(second->meDate->displayText(), "2024-13-01");
}

TEST(FrmCalendarTest, TakesOnlyDatesAndPicksWithEnter)
{
    TestEnv env;
    env.setToday(QDate(2024, 5, 15));
    FrmCalendar cal;
    EXPECT_EQ(cal.windowTitle(), "날짜 선택");
    EXPECT_EQ(cal.Text(), "");
    cal.setText("2024-13-01");
    EXPECT_EQ(cal.Text(), "");
    EXPECT_EQ(cal.MonthView1->selectedDate(), QDate(2024, 5, 15));
    cal.setText("2024-2-9");
    EXPECT_EQ(cal.Text(), "2024-2-9");   // stored as given
    EXPECT_EQ(cal.MonthView1->selectedDate(), QDate(2024, 2, 9));
    // The keys go where the shown calendar has its focus: Page Up a month back, Enter picks.
    cal.show();
    QApplication::setActiveWindow(&cal);
    pump();
    QWidget* keysGo = QApplication::focusWidget();
    ASSERT_NE(keysGo, nullptr);
    key(keysGo, Qt::Key_PageUp);
    key(keysGo, Qt::Key_Return);
    EXPECT_EQ(cal.Text(), "2024-01-09");
    EXPECT_EQ(cal.result(), QDialog::Accepted);
}

} // namespace
