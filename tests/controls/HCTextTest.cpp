// The typed text box: key filters, live separators with the caret, byte limit, formatting on leaving.
#include "ControlTestUtil.h"
#include "TestEnv.h"
#include "controls/HCText.h"
#include "controls/NumberText.h"
#include "controls/PropBag.h"
#include "core/modGlobal.h"
#include "core/ui/modSystem.h"
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QInputMethodEvent>
#include <gtest/gtest.h>
#include <string_view>

namespace {

struct HCTextTest : ::testing::Test {
    TestEnv env;
    Host host;
    HCText* ht = nullptr;
    HCText* next = nullptr;
    void SetUp() override
    {
        ht = host.add(new HCText);
        ht->setObjectName("htField_0");
        next = host.add(new HCText);
        next->setObjectName("htField_1");
        host.open();
        ht->SetFocus();
        pump();
    }
    QLineEdit* box() const { return ht->txtBox; }
    // Leaves the box for the next one and lets the queued work run.
    void leave()
    {
        next->SetFocus();
        pump();
    }
    // After a paste or a drop into a number box: it shows `shown` (null: the paste or drop was
    // refused with one beep since `beeps`, the box showing `before`) and Text reads `text`, also once
    // the box is left. The box then has the focus again.
    void expectHeldOrRefused(const QString& before, const char* shown, const char* text, int beeps)
    {
        EXPECT_EQ(box()->text().toStdString(), shown ? std::string(shown) : before.toStdString());
        EXPECT_EQ(ht->Text().toStdString(), text);
        EXPECT_EQ(kw::controls::beepCount() - beeps, shown ? 0 : 1);
        leave();
        EXPECT_EQ(ht->Text().toStdString(), text);
        ht->SetFocus();
        pump();
    }
};

TEST_F(HCTextTest, AmountBoxShowsSeparatorsLiveAndKeepsTheCaret)
{
    ht->setAcceptType(1);
    ht->setShowSeparate(true);
    typeText(box(), "1234567");
    EXPECT_EQ(box()->text(), "1,234,567");
    EXPECT_EQ(box()->cursorPosition(), 9);
    EXPECT_EQ(ht->Text(), "1234567");

    ht->setText("1234");
    EXPECT_EQ(box()->text(), "1,234");
    box()->setCursorPosition(5);
    key(box(), Qt::Key_Backspace);
    EXPECT_EQ(box()->text(), "123");
    EXPECT_EQ(box()->cursorPosition(), 3);

    // A digit typed in the middle: the separators move, the caret stays after what was typed.
    ht->setText("1234");
    box()->setCursorPosition(3);   // 1,2|34
    typeText(box(), "5");
    EXPECT_EQ(box()->text(), "12,534");
    EXPECT_EQ(box()->cursorPosition(), 4);   // 12,5|34
}

TEST_F(HCTextTest, AmountBoxWithDecimals)
{
    ht->setAcceptType(1);
    ht->setShowSeparate(true);
    ht->setDecPlace(2);
    ht->setText("0");
    EXPECT_EQ(box()->text(), "0.00");
    box()->selectAll();
    typeText(box(), "5");
    EXPECT_EQ(box()->text(), "5.00");
    EXPECT_EQ(box()->cursorPosition(), 1);
    key(box(), Qt::Key_Period);   // jumps into the decimals; the point itself is refused
    EXPECT_EQ(box()->cursorPosition(), 2);
    EXPECT_EQ(box()->text(), "5.00");
    typeText(box(), "25");
    EXPECT_EQ(box()->text(), "5.25");
    box()->setCursorPosition(4);
    typeText(box(), "9");   // a third decimal is cut at once
    EXPECT_EQ(box()->text(), "5.25");
    box()->setCursorPosition(2);
    key(box(), Qt::Key_Backspace);   // right after the point: nothing
    EXPECT_EQ(box()->text(), "5.25");
    box()->setCursorPosition(1);
    key(box(), Qt::Key_Delete);      // right before the point: nothing
    EXPECT_EQ(box()->text(), "5.25");
    EXPECT_EQ(ht->Text(), "5.25");
    box()->setSelection(0, 2);       // "5." selected: the caret is where the selection begins
    EXPECT_EQ(ht->SelStart(), 0);
    key(box(), Qt::Key_Backspace);
    EXPECT_EQ(box()->text(), "25.00");

}

// A value the program writes into a number box (a stored amount or hours) is rounded to the box's
// decimals, the same way at every number of decimals; only typing cuts a surplus decimal.
TEST_F(HCTextTest, NumberWrittenByTheProgramIsRoundedToTheDecimals)
{
    struct Case {
        const char* written;
        int decPlace;
        const char* shown;
        const char* text;
    };
    for (const Case c : {Case{"77.77", 0, "78", "78"}, Case{"77.77", 1, "77.8", "77.8"}, Case{"77.77", 2, "77.77", "77.77"},
                         Case{"1234.567", 2, "1,234.57", "1234.57"}, Case{"-0.05", 1, "-0.1", "-0.1"},
                         Case{"160.55", 3, "160.550", "160.550"}, Case{"1E+308", 2, "1E+308", "1E+308"}}) {
        SCOPED_TRACE(std::string(c.written) + " at " + std::to_string(c.decPlace));
        ht->setAcceptType(1);
        ht->setShowSeparate(true);
        ht->setDecPlace(short(c.decPlace));
        ht->setText(QString::fromLatin1(c.written));
        EXPECT_EQ(box()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(ht->Text(), QString::fromLatin1(c.text));
    }
}

// What a clerk types into a number box is what it holds: typed over a selection the keys give
// exactly the typed number; the point itself stays put against Backspace right after it and Delete
// right before it, so one key can't multiply a rate by a hundred.
// Keys: characters are typed, [BS] Backspace, [DEL] Delete.
TEST_F(HCTextTest, NumberBoxKeySequences)
{
    struct Case {
        const char* what;
        int decPlace;
        bool separators;
        const char* start;
        int selStart;   // -1: the whole text selected
        int selLength;  // 0: only the caret at selStart
        const char* keys;
        const char* shown;
        int caret;      // -1: not checked
    };
    const Case cases[] = {
        {"rate typed over a selected rate", 3, false, "11.52", -1, 0, "12.95", "12.95", 5},
        {"amount typed over a selected amount", 2, true, "11.52", -1, 0, "12.95", "12.95", 5},
        {"a whole number over a selected amount", 2, true, "1,234.50", -1, 0, "7", "7.00", 1},
        {"point first over a selection", 2, true, "0.00", -1, 0, ".5", "0.50", 3},
        {"point first into an empty rate", 3, false, "", 0, 0, ".5", ".5", 2},
        {"point typed after whole digits", 2, false, "12", 2, 0, ".5", "12.5", 4},
        {"point over a selected part with the point", 2, true, "11.52", 1, 3, ".7", "1.72", 3},
        {"point where the text has one jumps into the decimals", 2, true, "5.25", 1, 0, ".7", "5.72", 3},
        {"point over a selected digit jumps, never a second point", 2, true, "5.25", 2, 1, ".9", "5.92", 3},
        {"point refused in a whole-number box", 0, true, "1,234", -1, 0, "12.95", "1,295", 5},
        {"Backspace takes the decimals but not the point", 3, false, "11.52", 5, 0, "[BS][BS][BS]", "11.", 3},
        {"Backspace right after the point does nothing", 2, true, "12.95", 3, 0, "[BS]", "12.95", 3},
        {"Backspace right after the point of a rate does nothing", 3, false, "13.14", 3, 0, "[BS]", "13.14", 3},
        {"Delete right before the point does nothing", 2, true, "12.95", 2, 0, "[DEL]", "12.95", 2},
        {"Delete right before the point of a rate does nothing", 3, false, "11.52", 2, 0, "[DEL]", "11.52", 2},
        {"a selection with the point is removed as a whole", 3, false, "13.14", 1, 3, "[BS]", "14", 1},
        {"the point key after a refused Backspace stays in the decimals", 3, false, "11.52", 3, 0, "[BS].", "11.52", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ht->setAcceptType(HCText::AcceptNumber);
        ht->setShowSeparate(c.separators);
        ht->setDecPlace(short(c.decPlace));
        box()->setText(QString::fromLatin1(c.start));
        ASSERT_EQ(box()->text(), QString::fromLatin1(c.start));
        if (c.selStart < 0) box()->selectAll();
        else if (c.selLength > 0) box()->setSelection(c.selStart, c.selLength);
        else box()->setCursorPosition(c.selStart);
        QString keys = QString::fromLatin1(c.keys);
        while (!keys.isEmpty()) {
            if (keys.startsWith("[BS]")) {
                key(box(), Qt::Key_Backspace);
                keys.remove(0, 4);
            } else if (keys.startsWith("[DEL]")) {
                key(box(), Qt::Key_Delete);
                keys.remove(0, 5);
            } else {
                typeText(box(), keys.left(1));
                keys.remove(0, 1);
            }
        }
        EXPECT_EQ(box()->text(), QString::fromLatin1(c.shown));
        if (c.caret >= 0) EXPECT_EQ(box()->cursorPosition(), c.caret);
    }
}

// A number box holds what is typed into it or refuses the key as it comes, with a beep: a decimal
// beyond those in force, a character beyond MaxLength (counted on the number as Text reads it,
// without separators), a digit beyond the fifteen a stored amount keeps. What it shows is never
// cut afterwards, also when the program writes a number longer than the limit.
// The point key of a box with decimals jumps into them and beeps for the character (counted here).
// A paste that comes without Ctrl+V (Shift+Insert, the Paste of the box's context menu) over the
// selected box is held whole or refused whole the same way.
TEST_F(HCTextTest, NumberBoxRefusesTheKeyItCantHold)
{
    enum How { Typed, ShiftInsert, MenuPaste };
    struct Case {
        const char* what;
        int decPlace;
        bool separators;
        int maxLength;
        const char* typed;      // into the empty box; null: `written` set by the program
        const char* written;    // pasted: the box's text before, selected, `typed` pasted over it
        const char* shown;
        const char* text;
        int beeps;
        How how = Typed;
    };
    const Case cases[] = {
        {"two decimals: ten digits and two decimals", 2, true, 15, "1234567890.45", nullptr, "1,234,567,890.45", "1234567890.45", 1},
        {"two decimals: twelve digits fill the box", 2, true, 15, "9999999999999", nullptr, "999,999,999,999.00", "999999999999.00", 1},
        {"two decimals: a third decimal", 2, true, 15, "1.456", nullptr, "1.45", "1.45", 2},
        {"two decimals: the minus takes a character", 2, true, 15, "-999999999999", nullptr, "-99,999,999,999.00", "-99999999999.00", 1},
        {"one decimal: thirteen digits", 1, true, 15, "1234567890123.45", nullptr, "1,234,567,890,123.4", "1234567890123.4", 2},
        {"one decimal: ten digits", 1, true, 15, "1234567890.4", nullptr, "1,234,567,890.4", "1234567890.4", 1},
        {"whole won: fifteen digits", 0, true, 15, "1234567890123456", nullptr, "123,456,789,012,345", "123456789012345", 1},
        {"whole won, five characters", 0, true, 5, "123456", nullptr, "12,345", "12345", 1},
        {"no limit: fifteen digits with the decimals", 2, true, 0, "12345678901234", nullptr, "1,234,567,890,123.00", "1234567890123.00", 1},
        {"no separators: the limit", 0, false, 3, "1234", nullptr, "123", "123", 1},
        {"no separators: fifteen digits", 0, false, 0, "1234567890123456", nullptr, "123456789012345", "123456789012345", 1},
        {"no separators: a rate's fourth decimal", 3, false, 0, "3.59551", nullptr, "3.595", "3.595", 2},
        {"written beyond the limit is shown whole", 2, true, 15, nullptr, "1234567890123.45", "1,234,567,890,123.45", "1234567890123.45", 0},
        {"Shift+Insert: a third decimal", 2, true, 15, "1234567890.456", "5", "5.00", "5.00", 1, ShiftInsert},
        {"Shift+Insert: thirteen digits", 2, true, 15, "9999999999999", "5", "5.00", "5.00", 1, ShiftInsert},
        {"Shift+Insert: an amount it holds", 2, true, 15, "1234567890.45", "5", "1,234,567,890.45", "1234567890.45", 0, ShiftInsert},
        {"menu paste: a third decimal", 2, true, 15, "1,234,567,890.456", "5", "5.00", "5.00", 1, MenuPaste},
        {"menu paste: sixteen digits", 0, true, 0, "1234567890123456", "5", "5", "5", 1, MenuPaste},
        {"menu paste: no separators, the limit", 0, false, 3, "1234", "5", "5", "5", 1, MenuPaste},
        {"menu paste: an amount it holds", 2, true, 15, "1,234,567,890.45", "5", "1,234,567,890.45", "1234567890.45", 0, MenuPaste},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ht->setAcceptType(HCText::AcceptNumber);
        ht->setShowSeparate(c.separators);
        ht->setDecPlace(short(c.decPlace));
        ht->setMaxLength(c.maxLength);
        box()->setText(QString());
        int beeps = kw::controls::beepCount();
        if (c.how != Typed) {
            ht->setText(QString::fromLatin1(c.written));
            box()->selectAll();
            QApplication::clipboard()->setText(QString::fromLatin1(c.typed));
            beeps = kw::controls::beepCount();
        }
        if (c.how == ShiftInsert) {
            key(box(), Qt::Key_Insert, Qt::ShiftModifier);
        } else if (c.how == MenuPaste) {
            // The box's context menu, as a right click opens it; its Paste is chosen.
            ASSERT_TRUE(kwtest::pasteFromContextMenu(box()));
            pump();
        } else if (c.typed) {
            typeText(box(), QString::fromLatin1(c.typed));
        } else {
            ht->setText(QString::fromLatin1(c.written));
        }
        key(box(), Qt::Key_Right);   // a key release: nothing is cut afterwards
        EXPECT_EQ(box()->text().toStdString(), c.shown);
        EXPECT_EQ(ht->Text().toStdString(), c.text);
        EXPECT_EQ(kw::controls::beepCount() - beeps, c.beeps);
    }
}

// A paste into a number box, by Ctrl+V, Shift+Insert or the Paste of its context menu, is taken
// whole as the number it plainly is, put in at the caret as typed keys would be, or refused whole
// with a beep and the box unchanged: the box never shows a number it would not give back.
TEST_F(HCTextTest, NumberBoxTakesAPasteAsThePlainNumberItIsOrRefusesItWhole)
{
    using namespace std::literals;
    enum How { CtrlV, ShiftInsert, MenuPaste };
    struct Case {
        const char* what;
        int decPlace;
        bool separators;
        const char* before;   // the box's text; all of it selected, or the caret at `caret`
        int caret;            // -1: the whole text selected
        std::u16string_view pasted;
        How how;
        const char* shown;    // null: refused, the box shows `before`
        const char* text;
    };
    const Case cases[] = {
        {"marks of direction", 0, true, "0", -1, u"\u200F1234567\u200E"sv, CtrlV, "1,234,567", "1234567"},
        {"embedding marks and a byte-order mark", 0, true, "0", -1, u"\uFEFF\u202B1,234\u202C"sv, MenuPaste, "1,234", "1234"},
        {"full-width digits", 0, true, "0", -1, u"１２３４５"sv, ShiftInsert, "12,345", "12345"},
        {"full-width separators and point", 2, true, "0.00", -1, u"１，２３４．５"sv, CtrlV, "1,234.50", "1234.50"},
        {"blanks and a line end around it", 0, true, "0", -1, u"  1234567\r\n"sv, MenuPaste, "1,234,567", "1234567"},
        {"a minus", 0, true, "0", -1, u"-1,234"sv, CtrlV, "-1,234", "-1234"},
        {"decimals of zeros beyond those in force", 0, true, "0", -1, u"1,234.00"sv, ShiftInsert, "1,234", "1234"},
        {"within the decimals", 2, true, "0.00", -1, u"1.500"sv, CtrlV, "1.50", "1.50"},
        {"digits in the middle", 0, true, "1,234", 5, u"５６"sv, CtrlV, "123,456", "123456"},
        {"into the decimals", 2, true, "5.00", 2, u"25"sv, MenuPaste, "5.25", "5.25"},
        {"no separators: separators dropped", 0, false, "0", -1, u"1,234"sv, ShiftInsert, "1234", "1234"},
        {"Arabic-Indic digits", 0, true, "0", -1, u"\u0661\u0662\u0663\u0664"sv, CtrlV, nullptr, "0"},
        {"a NUL inside", 0, true, "0", -1, u"12\0" u"34"sv, MenuPaste, nullptr, "0"},
        {"a blank inside", 0, true, "0", -1, u"12 34"sv, CtrlV, nullptr, "0"},
        {"brackets", 2, true, "0.00", -1, u"(1,234)"sv, ShiftInsert, nullptr, "0.00"},
        {"a letter", 0, true, "0", -1, u"12a"sv, CtrlV, nullptr, "0"},
        {"an exponent", 0, true, "0", -1, u"1e20"sv, MenuPaste, nullptr, "0"},
        {"a decimal beyond those in force", 0, true, "0", -1, u"1234.56"sv, CtrlV, nullptr, "0"},
        {"a separator out of its place", 0, true, "0", -1, u"1,23"sv, ShiftInsert, nullptr, "0"},
        {"a second point", 2, true, "5.00", 1, u"1.5"sv, CtrlV, nullptr, "5.00"},
        {"sixteen digits", 0, true, "0", -1, u"1234567890123456"sv, CtrlV, nullptr, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ht->setAcceptType(HCText::AcceptNumber);
        ht->setShowSeparate(c.separators);
        ht->setDecPlace(short(c.decPlace));
        ht->setMaxLength(0);
        ht->setText(QString::fromLatin1(c.before));
        const QString before = box()->text();
        if (c.caret < 0) box()->selectAll();
        else box()->setCursorPosition(c.caret);
        QApplication::clipboard()->setText(QString::fromUtf16(c.pasted.data(), qsizetype(c.pasted.size())));
        const int beeps = kw::controls::beepCount();
        if (c.how == CtrlV) {
            key(box(), Qt::Key_V, Qt::ControlModifier);
        } else if (c.how == ShiftInsert) {
            key(box(), Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            ASSERT_TRUE(kwtest::pasteFromContextMenu(box()));
            pump();
        }
        expectHeldOrRefused(before, c.shown, c.text, beeps);
    }
}

// A text dragged in from another program and dropped on a number box is read as a paste is, put
// in at the point it is dropped on: the number it plainly is, when the box holds it there, or
// refused whole with a beep and the box unchanged.
TEST_F(HCTextTest, NumberBoxTakesADropAsThePlainNumberItIsOrRefusesItWhole)
{
    using namespace std::literals;
    struct Case {
        const char* what;
        int decPlace;
        const char* before;   // the box's text, all of it selected as on arrival
        int at;               // where in it the text is dropped; -1: behind its end
        std::u16string_view dropped;
        const char* shown;    // null: refused, the box shows `before`
        const char* text;
    };
    const Case cases[] = {
        {"marks of direction into an emptied box", 0, "", 0, u"\u200F1234567\u200E"sv, "1,234,567", "1234567"},
        {"full-width digits behind the figure", 0, "300,000", -1, u"１２３４５"sv, "30,000,012,345", "30000012345"},
        {"full-width separators and point", 2, "", 0, u"１，２３４．５"sv, "1,234.50", "1234.50"},
        {"digits in the middle", 0, "1,234", 3, u"５６"sv, "125,634", "125634"},
        {"a cell copied with its line end", 0, "", 0, u" 2500000\r\n"sv, "2,500,000", "2500000"},
        {"in front of the figure, not over the figure selected", 0, "300", 0, u"1"sv, "1,300", "1300"},
        {"a letter", 0, "300,000", -1, u"12a"sv, nullptr, "300000"},
        {"Arabic-Indic digits", 0, "300,000", -1, u"\u0661\u0662\u0663"sv, nullptr, "300000"},
        {"an exponent", 0, "0", -1, u"1e20"sv, nullptr, "0"},
        {"a decimal beyond those in force", 0, "0", -1, u"1234.56"sv, nullptr, "0"},
        {"a second point", 2, "5.00", 1, u"1.5"sv, nullptr, "5.00"},
        {"sixteen digits", 0, "123,456", -1, u"7890123456"sv, nullptr, "123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ht->setAcceptType(HCText::AcceptNumber);
        ht->setShowSeparate(true);
        ht->setDecPlace(short(c.decPlace));
        ht->setText(QString::fromLatin1(c.before));
        const QString before = box()->text();
        box()->selectAll();
        const QPoint at = kwtest::pointAt(box(), c.at < 0 ? int(before.size()) : c.at);
        const int beeps = kw::controls::beepCount();
        const bool taken = kwtest::dropText(box(), QString::fromUtf16(c.dropped.data(), qsizetype(c.dropped.size())), at);
        EXPECT_EQ(taken, c.shown != nullptr);
        expectHeldOrRefused(before, c.shown, c.text, beeps);
    }
    // A locked box takes no drop.
    ht->setText("300");
    ht->setLocked(true);
    EXPECT_FALSE(kwtest::dropText(box(), QStringLiteral("5"), kwtest::pointAt(box(), 0)));
    EXPECT_EQ(box()->text(), "300");
}

// A figure dragged in from another program and dropped behind the figure of a box the clerk was not
// in, while that program's window is the active one: the drop is the entry into the box, as in an
// active window, so the window's activation afterwards does not enter it again and select its whole
// text; the digit typed next goes behind the dropped figure instead of replacing all of it.
TEST_F(HCTextTest, AFigureDroppedWhileTheWindowIsInactiveKeepsItsPlaceWhenTheWindowIsActivated)
{
    ht->setAcceptType(HCText::AcceptNumber);
    ht->setShowSeparate(true);
    ht->setDecPlace(0);
    ht->setText("300");
    leave();
    ASSERT_TRUE(kwtest::dropFromAnotherProgram(box(), QStringLiteral("５"), kwtest::pointAt(box(), 3)));
    ASSERT_TRUE(kwtest::activate(&host));
    ASSERT_TRUE(box()->hasFocus());
    EXPECT_FALSE(box()->hasSelectedText());
    typeText(box(), "7");
    EXPECT_EQ(box()->text(), "30,057");
}

// A text dropped on a box of any other kind goes in as the same characters typed where it is
// dropped: the box's kind of input and case hold, its byte limit cuts it at once without a word,
// and line ends, tabs and invisible marks are no characters typed.
TEST_F(HCTextTest, OtherBoxesHoldADropAsTypedText)
{
    using namespace std::literals;
    struct Case {
        const char* what;
        int type;
        int convertCase;
        int maxLength;
        const char* before;
        int at;
        std::u16string_view dropped;
        const char* shown;
        const char* left;   // after leaving the box
    };
    const Case cases[] = {
        {"Hangul over the byte limit", 0, 0, 10, "", 0, u"가나다라마바"sv, "가나다라마", "가나다라마"},
        {"into the middle of a full box", 0, 0, 5, "ab", 1, u"가나"sv, "a가나", "a가나"},
        {"a name copied with its line end", 0, 0, 40, "", 0, u"\u200F홍길동\t\r\n"sv, "홍길동", "홍길동"},
        {"letters only", 2, 0, 0, "", 0, u"ab1c-D"sv, "abcD", "abcD"},
        {"upper case", 0, 1, 0, "", 0, u"abc"sv, "ABC", "ABC"},
        {"a telephone number", 3, 0, 15, "", 0, u"02-1234-5678"sv, "0212345678", "02-1234-5678"},
        {"a time", 4, 0, 0, "", 0, u"14:25"sv, "1425", "14:25"},
        {"a ten-digit number", 5, 0, 0, "", 0, u"123-456-7890"sv, "1234567890", "123-456-7890"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.boxes().clear();
        ht->setAcceptType(c.type);
        ht->setConvertCase(c.convertCase);
        ht->setMaxLength(c.maxLength);
        ht->setText(QString::fromUtf8(c.before));
        const QPoint at = kwtest::pointAt(box(), c.at);
        EXPECT_TRUE(kwtest::dropText(box(), QString::fromUtf16(c.dropped.data(), qsizetype(c.dropped.size())), at));
        EXPECT_EQ(box()->text().toStdString(), c.shown);
        leave();
        EXPECT_EQ(box()->text().toStdString(), c.left);
        EXPECT_EQ(env.boxes().count(), 0) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
        ht->SetFocus();
        pump();
    }
}

// Ctrl+A selects the whole text of every kind of box, as a desktop text box does, so what is typed
// or pasted next replaces it.
TEST_F(HCTextTest, CtrlASelectsTheWholeTextOfEveryKindOfBox)
{
    struct Case {
        int type;
        const char* text;
        const char* pasted;   // pasted next with Ctrl+V; null: `typed` typed
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {HCText::AcceptNumber, "52000000", "3,000", nullptr, "3,000"},
        {HCText::AcceptNumber, "52000000", nullptr, "7", "7"},
        {HCText::AcceptAny, "메모", nullptr, "x", "x"},
        {HCText::AcceptLetters, "abc", nullptr, "d", "d"},
        {HCText::AcceptTelNo, "02-1234-5678", nullptr, "0", "0"},
        {HCText::AcceptTime, "14:25", nullptr, "9", "9"},
        {HCText::AcceptTenDigits, "123-456-7890", nullptr, "1", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ht->setAcceptType(c.type);
        ht->setShowSeparate(c.type == HCText::AcceptNumber);
        ht->setText(QString::fromUtf8(c.text));
        box()->setCursorPosition(int(box()->text().size()));
        const int beeps = kw::controls::beepCount();
        key(box(), Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box()->selectedText(), box()->text());
        EXPECT_EQ(kw::controls::beepCount(), beeps);
        if (c.pasted) {
            QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
            key(box(), Qt::Key_V, Qt::ControlModifier);
        } else {
            typeText(box(), QString::fromLatin1(c.typed));
        }
        EXPECT_EQ(box()->text().toStdString(), c.shown);
    }
}

TEST_F(HCTextTest, MinusInAmountBox)
{
    ht->setAcceptType(1);
    ht->setShowSeparate(true);
    ht->setText("1234");
    box()->setCursorPosition(5);
    typeText(box(), "-");
    EXPECT_EQ(box()->text(), "-1,234");
    typeText(box(), "-");   // a second minus does not make it positive
    EXPECT_EQ(box()->text(), "-1,234");
    ht->setText("");
    typeText(box(), "-");
    EXPECT_EQ(box()->text(), "-");
    typeText(box(), "0");
    EXPECT_EQ(box()->text(), "-0");
    ht->setText("-");
    leave();
    EXPECT_EQ(box()->text(), "0");
}

TEST_F(HCTextTest, NumberBoxLeftEmptyOrZeroEndsAsZero)
{
    ht->setAcceptType(1);
    ht->setShowSeparate(true);
    ht->setDecPlace(2);
    ht->setText("");
    leave();
    EXPECT_EQ(box()->text(), "0.00");
    ht->SetFocus();
    pump();
    ht->setText("1,234");
    leave();
    EXPECT_EQ(box()->text(), "1,234.00");
}

TEST_F(HCTextTest, KeyFiltersOfTheInputTypes)
{
    struct Case { int type; const char* typed; const char* shown; };
    const Case cases[] = {
        {1, "12a3.-", "123-"},     // number: digits and minus (kept where typed without separators)
        {2, "ab1c-D", "abcD"},      // letters only
        {3, "02-12x", "0212"},      // telephone: digits only while typing
        {4, "1a4:25", "1425"},      // time: digits only
        {5, "12-3", "123"},         // ten-digit number: digits only
        {0, "a1-가", "a1-가"},      // any text
    };
    for (const Case& c : cases) {
        ht->setAcceptType(c.type);
        ht->setText("");
        typeText(box(), QString::fromUtf8(c.typed));
        EXPECT_EQ(box()->text(), QString::fromUtf8(c.shown)) << "type " << c.type;
    }
}

// A letter pressed with Alt is a window's key: no kind of box types it, and the window around the
// box still hears it.
TEST_F(HCTextTest, AltWithALetterTypesNothing)
{
    for (int type : {0, 1, 2}) {
        ht->setAcceptType(type);
        ht->setText("");
        typeText(box(), "1");
        key(box(), Qt::Key_P, Qt::AltModifier);
        key(box(), Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_EQ(box()->text(), type == 2 ? "" : "1") << "type " << type;
    }
}

TEST_F(HCTextTest, ConvertCaseAndHostKeyPress)
{
    ht->setConvertCase(1);
    typeText(box(), "abc");
    EXPECT_EQ(box()->text(), "ABC");
    ht->setText("");
    ht->setAcceptType(3);   // no effect on a telephone box
    typeText(box(), "12");
    EXPECT_EQ(box()->text(), "12");

    // The host may drop or change a key before the filter sees it.
    ht->setAcceptType(1);
    ht->setText("");
    QObject::connect(ht, &HCText::KeyPress, [](short& k) {
        if (k == '5') k = 0;
        else if (k == 'x') k = '7';
    });
    typeText(box(), "15x");
    EXPECT_EQ(box()->text(), "17");
}

TEST_F(HCTextTest, TelephoneNumbersFormattedOnLeaving)
{
    ht->setAcceptType(3);
    struct Case { const char* typed; const char* result; };
    const Case cases[] = {
        {"0212345678", "02-1234-5678"}, {"021234567", "02-123-4567"},   {"0311234567", "031-123-4567"},
        {"01012345678", "010-1234-5678"}, {"050512345678", "0505-1234-5678"}, {"12345678", "1234-5678"},
        {"(02)1234-5678", "02-1234-5678"}, {"12345", "12345"},
    };
    for (const Case& c : cases) {
        ht->SetFocus();
        pump();
        ht->setText(c.typed);
        leave();
        EXPECT_EQ(box()->text(), c.result) << c.typed;
    }
}

TEST_F(HCTextTest, TelephonePasteIsFormattedOrRefused)
{
    ht->setAcceptType(3);
    QApplication::clipboard()->setText("02 1234 5678");
    key(box(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box()->text(), "02-1234-5678");
    EXPECT_EQ(QApplication::clipboard()->text(), "02-1234-5678");
    ht->setText("");
    QApplication::clipboard()->setText("abc");
    key(box(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box()->text(), "");
}

TEST_F(HCTextTest, TimesFormattedOnLeaving)
{
    ht->setAcceptType(4);
    struct Case { const char* typed; const char* result; bool message; };
    const Case cases[] = {
        {"9", "09:00", false}, {"14", "14:00", false}, {"1425", "14:25", false}, {"14.25", "14:25", false},
        {"14:25", "14:25", false}, {"2500", "", true}, {"930", "", false},
    };
    for (const Case& c : cases) {
        env.boxes().clear();
        ht->SetFocus();
        pump();
        ht->setText(c.typed);
        leave();
        EXPECT_EQ(box()->text(), c.result) << c.typed;
        EXPECT_EQ(env.boxes().count(), c.message ? 1 : 0) << c.typed;
    }
    ht->SetFocus();
    pump();
    env.boxes().clear();
    ht->setText("2500");
    leave();
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(env.boxes().last().text.startsWith("[25:00]는 시간형식이 아닙니다.(00:00~23:59)\r\n"));
    EXPECT_EQ(env.boxes().last().icon, kw::ui::Icon::Information);
}

TEST_F(HCTextTest, TenDigitNumbersOnLeaving)
{
    ht->setAcceptType(5);
    ht->setText("1234567890");
    leave();
    EXPECT_EQ(box()->text(), "123-456-7890");
    ht->SetFocus();
    pump();
    ht->setText("123");
    leave();
    EXPECT_EQ(box()->text(), "000-000-0123");
}

TEST_F(HCTextTest, ByteLimitCutsTheSyllableThatPassesIt)
{
    ht->setMaxLength(5);
    typeText(box(), QString::fromUtf8("a가나"));   // 5 bytes
    EXPECT_EQ(box()->text(), QString::fromUtf8("a가나"));
    typeText(box(), QString::fromUtf8("다"));      // 7 bytes: refused at the key release
    EXPECT_EQ(box()->text(), QString::fromUtf8("a가나"));
    EXPECT_EQ(env.boxes().count(), 0);

    // A syllable committed by the input method is held to the limit as well.
    ht->setText(QString::fromUtf8("가나"));
    QInputMethodEvent ime;
    ime.setCommitString(QString::fromUtf8("다"));
    QApplication::sendEvent(box(), &ime);
    EXPECT_EQ(box()->text(), QString::fromUtf8("가나"));

    ht->setMaxLength(10);
    ht->setText("");
    typeText(box(), QString::fromUtf8("가나다라마바"));   // 12 bytes
    EXPECT_EQ(box()->text(), QString::fromUtf8("가나다라마"));
    EXPECT_EQ(box()->cursorPosition(), 5);
}

TEST_F(HCTextTest, TooLongTextSetByCodeIsCutWithAMessageOnLeaving)
{
    ht->setMaxLength(10);
    ht->setText(QString::fromUtf8("가나다라마바"));
    leave();
    EXPECT_EQ(box()->text(), QString::fromUtf8("가나다라마"));
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().title, "입력길이 초과");
    EXPECT_EQ(env.boxes().last().text,
              QString::fromUtf8("최대 입력 길이를 초과하였습니다. 입력된 자료는 길이에 맞게 자동으로 짤립니다.\r\n\r\n"
                                "현재 입력된 길이는 12 이며, 최대입력 길이는 10 입니다.\r\n(한글은 한 글자당 길이가 2입니다.)"));
    // The message does not take the focus back.
    EXPECT_TRUE(next->txtBox->hasFocus());
}

TEST_F(HCTextTest, AutoTabMovesWithEnterUpAndDown)
{
    key(box(), Qt::Key_Return);
    pump();
    EXPECT_TRUE(next->txtBox->hasFocus());
    key(next->txtBox, Qt::Key_Up);
    pump();
    EXPECT_TRUE(box()->hasFocus());
    key(box(), Qt::Key_Down);
    pump();
    EXPECT_TRUE(next->txtBox->hasFocus());

    ht->SetFocus();
    pump();
    ht->setAutoTab(false);
    ht->setText("ab");
    key(box(), Qt::Key_Return);
    pump();
    EXPECT_TRUE(box()->hasFocus());
    EXPECT_EQ(box()->text(), "ab");
}

TEST_F(HCTextTest, ShowSeparateOffRewritesWithoutDecimals)
{
    ht->setAcceptType(1);
    ht->setShowSeparate(true);
    ht->setDecPlace(2);
    ht->setText("1234.56");
    EXPECT_EQ(box()->text(), "1,234.56");
    ht->setShowSeparate(false);
    EXPECT_EQ(box()->text(), "1235");
}

TEST_F(HCTextTest, FocusArrivalSelectsTheWholeText)
{
    ht->setText("abc");
    leave();
    ht->SetFocus();
    pump();
    EXPECT_EQ(box()->selectedText(), "abc");
    EXPECT_EQ(ht->SelStart(), 0);
}

TEST_F(HCTextTest, ChangedFlagAndChangeEvents)
{
    int changes = 0;
    QObject::connect(ht, &HCText::Change, [&] { ++changes; });
    ht->setAcceptType(1);
    ht->setShowSeparate(true);
    typeText(box(), "1234");
    EXPECT_EQ(changes, 4);   // the control's own rewrite raises none
    EXPECT_TRUE(ht->bChanged());
    leave();
    ht->SetFocus();
    pump();
    EXPECT_FALSE(ht->bChanged());
    ht->setText("5");   // set by code: a change like any other
    EXPECT_TRUE(ht->bChanged());
}

TEST_F(HCTextTest, NegativeDecPlaceIsRefused)
{
    ht->setDecPlace(-1);
    EXPECT_EQ(ht->DecPlace(), 0);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, "음수는 설정할 수 없습니다.");
    EXPECT_EQ(env.boxes().last().icon, kw::ui::Icon::None);
}

TEST_F(HCTextTest, ColoursOfEnabledAndFocus)
{
    next->setFocusEffect(true);
    EXPECT_EQ(ht->BackColor(), 0xFFFFFF);
    ht->setBackColor(0x00FFFF);
    ht->setEnabled(false);
    EXPECT_EQ(ht->BackColor(), 0xE0E0E0);
    ht->setEnabled(true);
    EXPECT_EQ(ht->BackColor(), 0xFFFFFF);

    next->SetFocus();
    pump();
    EXPECT_EQ(next->txtBox->palette().color(QPalette::Base), QColor(0xFF, 0xE0, 0xC0));
    EXPECT_EQ(next->SurfaceColor(), 0xC0E0FF);
    ht->SetFocus();
    pump();
    EXPECT_EQ(next->txtBox->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(next->SurfaceColor(), 0xFFFFFF);
}

TEST(HCTextDefaults, NewControl)
{
    HCText t;
    EXPECT_TRUE(t.AutoTab());
    EXPECT_EQ(t.FocusEffectParam(), 0xC0E0FF);
    EXPECT_EQ(t.EdgeWidth(), 1);
    EXPECT_EQ(t.EdgeColor(), 16777215);
    EXPECT_EQ(t.EdgeFocusColor(), 16777215);
    EXPECT_EQ(t.BackColor(), 0xFFFFFF);
    EXPECT_EQ(t.DecPlace(), 0);
    EXPECT_EQ(t.AcceptType(), 0);
    EXPECT_EQ(t.ConvertCase(), 0);
    EXPECT_EQ(t.MaxLength(), 0);
    EXPECT_EQ(t.TopMagin(), 0);
    EXPECT_FALSE(t.ShowSeparate() || t.FocusEffect() || t.EdgeFocus() || t.bChanged() || t.Locked());
    EXPECT_EQ(t.BorderStyle(), 1);
    EXPECT_EQ(t.Appearance(), 1);
}

TEST_F(HCTextTest, FlatEdgesWidenWhileFocused)
{
    next->setBorderStyle(0);
    next->setAppearance(0);
    next->setEdgeFocus(true);
    next->resize(120, 24);
    next->UserControl_Resize();
    EXPECT_TRUE(next->LineEdge[0]->isVisible());
    EXPECT_EQ(next->txtBox->geometry(), QRect(1, 1, 118, 22));
    EXPECT_EQ(next->LineEdge[0]->height(), 1);
    next->SetFocus();
    pump();
    EXPECT_EQ(next->txtBox->geometry(), QRect(2, 2, 116, 20));
    EXPECT_EQ(next->LineEdge[3]->width(), 2);

    // A top margin of more than half the height gives no vertical inset.
    ht->setTopMagin(15 * 20);
    ht->resize(100, 30);
    ht->UserControl_Resize();
    EXPECT_EQ(ht->txtBox->geometry().top(), 0);
    ht->setTopMagin(15 * 3);
    EXPECT_EQ(ht->txtBox->geometry().top(), 3);
}

TEST_F(HCTextTest, StoredDesignRoundTrip)
{
    const QString ini = env.programFolder() + "/FormIni/frmTest.ini";
    {
        kw::controls::PropBag bag(ini, "htField_0");
        HCText fresh;
        fresh.setAcceptType(1);
        fresh.setShowSeparate(true);
        fresh.setMaxLength(12);
        fresh.setText("");
        fresh.UserControl_WriteProperties(bag);
    }
    HCText loaded;
    loaded.UserControl_ReadProperties(kw::controls::PropBag(ini, "htField_0"));
    EXPECT_EQ(loaded.AcceptType(), 1);
    EXPECT_TRUE(loaded.ShowSeparate());
    EXPECT_EQ(loaded.MaxLength(), 12);
    EXPECT_EQ(loaded.txtBox->text(), "0");   // an empty number box loads as 0
    EXPECT_TRUE(loaded.txtBox->alignment() & Qt::AlignRight);
    EXPECT_TRUE(loaded.AutoTab());
    EXPECT_EQ(loaded.FocusEffectParam(), 0xC0E0FF);
    EXPECT_EQ(loaded.EdgeColor(), 16777215);

    // Set at run time, the number type leaves the alignment alone.
    ht->setAcceptType(1);
    EXPECT_FALSE(ht->txtBox->alignment() & Qt::AlignRight);
}

TEST(HCTextIme, ABoxComesBackInTheModeItWasLastUsedIn)
{
    TestEnv env;
    const short saved = g_iOSType;
    for (short code : {short(70), short(80), short(110), short(999), short(-1)}) {
        g_iOSType = code;
        Host host;
        auto* a = host.add(new HCText);
        auto* b = host.add(new HCText);
        host.open();
        EXPECT_EQ(a->ImeMemory(), code != 70) << code;
        a->SetFocus();
        pump();
        // The user switches to Hangul and types a syllable in A.
        SetImeModeHwnd(true, a->txtBox);
        QInputMethodEvent ime;
        ime.setCommitString(QString::fromUtf8("가"));
        QApplication::sendEvent(a->txtBox, &ime);
        b->SetFocus();
        pump();
        SetImeModeHwnd(false, a->txtBox);   // the keyboard went back to English meanwhile
        a->SetFocus();
        pump();
        EXPECT_EQ(GetHanEngMode(a->txtBox), code != 70) << code;
    }
    g_iOSType = saved;
}

} // namespace

// A number read back without separators: numbers with or without separators, signs, leading zeros
// and decimals come out as the full reading gives them; what is no number comes back as it was.
TEST(NumberTextReadBack, NumbersAndTextsThatAreNone)
{
    const struct { const char* text; int decimals; const char* expected; } cases[] = {
        {"1,234,567", 0, "1234567"}, {"-1,234", 0, "-1234"}, {"007", 0, "7"}, {"-00,0", 0, "-0"}, {"0", 0, "0"},
        {"-,123", 0, "-123"}, {",123", 0, "123"}, {"1,", 0, "1"}, {"+5", 0, "5"}, {"5-", 0, "-5"}, {" 12 ", 0, "12"},
        {"1.5", 0, "2"}, {"1,234", 2, "1234.00"}, {"-", 0, "-"}, {",", 0, ","}, {"", 0, ""}, {"12a", 0, "12a"},
        {"--1", 0, "--1"}, {"0.00", 2, "0.00"}, {"-.5", 2, "-0.50"}, {"1,234.5", 2, "1234.50"}, {"00.5", 2, "0.50"},
        {"10", 2, "10.00"}, {"5.", 0, "5"}, {"5.0", 0, "5"}, {"1.235", 2, "1.24"}, {"1.2.3", 2, "1.2.3"},
        {"1,234.5,", 2, "1,234.5,"}, {".", 2, "."}, {"-0", 2, "-0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kw::controls::FormatNumberText(QString::fromUtf8(c.text), c.decimals, false), QString::fromUtf8(c.expected))
            << c.text;
}
