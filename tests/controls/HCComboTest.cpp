// The code combo: the hidden code column, item values, finding rows, keys and focus colour.
#include "ControlTestUtil.h"
#include "TestEnv.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include <QAbstractItemView>
#include <QTest>
#include "platform/msg/MsgBox.h"
#include <gtest/gtest.h>

namespace {

// Three boxes in focus order prev, hcmb, next, so focus moves can be checked on both sides. The
// list is kept from dropping on focus except where a test turns that on.
struct HCComboTest : ::testing::Test {
    TestEnv env;
    Host host;
    HCText* prev = nullptr;
    HCCombo* hcmb = nullptr;
    HCText* next = nullptr;
    void SetUp() override
    {
        prev = host.add(new HCText);
        hcmb = host.add(new HCCombo);
        hcmb->setObjectName("hcmbCity");
        hcmb->setAutoShowItem(false);
        next = host.add(new HCText);
        host.open();
    }
};

TEST_F(HCComboTest, CodesAndItemValues)
{
    struct Case { const char* code; qint32 item; };
    // ItemData is the code read as a 32-bit number: 007 gives 7 and -5 gives -5. A code with
    // letters, the empty code, 2147483648 and -2147483648 all give 0. List2 keeps each code text
    // as given.
    const Case cases[] = {{"12", 12}, {"A1", 0}, {"", 0}, {"2147483648", 0}, {"-2147483648", 0}, {"-5", -5}, {"007", 7}};
    for (const Case& c : cases) {
        hcmb->AddItem(QString::fromUtf8("서울"), -1, c.code);
        // AddItem at -1 appends, and NewIndex names the row just added.
        EXPECT_EQ(hcmb->ItemData(hcmb->NewIndex()), c.item) << c.code;
        EXPECT_EQ(hcmb->List2(hcmb->NewIndex()), c.code);
    }
    EXPECT_EQ(hcmb->ListCount(), 7);
    EXPECT_EQ(hcmb->ListIndex(), -1);   // adding selects nothing
    EXPECT_EQ(hcmb->FindItemData(12), 0);
    // FindCODE compares the code text, so 12 is found in row 0.
    EXPECT_EQ(hcmb->FindCODE("12"), 0);
    // 007 keeps its zeros in the code column: found by item value, not by the code 7.
    EXPECT_EQ(hcmb->FindCODE("7"), -1);
    EXPECT_EQ(hcmb->FindItemData(7), 6);
    EXPECT_EQ(hcmb->ListIndex(), -1);   // finding selects nothing
}

TEST_F(HCComboTest, ChosenItemGivesItsHiddenCode)
{
    hcmb->AddItem(QString::fromUtf8("남"), -1, "M");
    hcmb->AddItem(QString::fromUtf8("여"), -1, "F");
    hcmb->AddItem(QString::fromUtf8("여2"), -1, "F");
    QString codeInClick;
    int clicks = 0;
    // Click reads Text2 inside its handler, so these checks show the code is already set when
    // Click fires.
    QObject::connect(hcmb, &HCCombo::Click, [&] {
        ++clicks;
        codeInClick = hcmb->Text2();
    });
    // With the second argument true, the found row is also selected, which fires Click once.
    EXPECT_EQ(hcmb->FindCODE("F", true), 1);   // the lower of two equal codes
    EXPECT_EQ(hcmb->ListIndex(), 1);
    EXPECT_EQ(codeInClick, "F");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hcmb->Text(), QString::fromUtf8("여"));
    // A code that is not found returns -1 and leaves the selection as it was.
    EXPECT_EQ(hcmb->FindCODE("X", true), -1);
    EXPECT_EQ(hcmb->ListIndex(), 1);

    // Selecting by index fires Click as well: the handler now sees M.
    hcmb->setListIndex(0);
    EXPECT_EQ(hcmb->Text2(), "M");
    EXPECT_EQ(codeInClick, "M");

    // Chosen with the keyboard.
    hcmb->SetFocus();
    pump();
    // Down steps the selection to the next row, and Text2 follows it.
    key(hcmb->cmbMain, Qt::Key_Down);
    EXPECT_EQ(hcmb->ListIndex(), 1);
    EXPECT_EQ(hcmb->Text2(), "F");

    // Setting the shown text selects the matching row; -1 then selects none and Text2 becomes
    // empty.
    hcmb->setText(QString::fromUtf8("남"));
    EXPECT_EQ(hcmb->Text2(), "M");
    hcmb->setListIndex(-1);
    EXPECT_EQ(hcmb->Text2(), "");

    // A row inserted in front keeps the pairs together.
    hcmb->AddItem(QString::fromUtf8("기타"), 0, "X");
    EXPECT_EQ(hcmb->List(1), QString::fromUtf8("남"));
    EXPECT_EQ(hcmb->List2(1), "M");
    // Clear empties both columns, so the old codes are no longer found.
    hcmb->Clear();
    EXPECT_EQ(hcmb->ListCount(), 0);
    EXPECT_EQ(hcmb->FindCODE("M"), -1);
}

TEST_F(HCComboTest, BadIndexesReachTheCaller)
{
    // With one row only, reading row 1, selecting row 3, inserting at 5 and calling ItemData with
    // no row selected each throw HCComboError instead of returning a value.
    hcmb->AddItem("a", -1, "1");
    EXPECT_THROW(hcmb->List(1), HCComboError);
    EXPECT_THROW(hcmb->setListIndex(3), HCComboError);
    EXPECT_THROW(hcmb->ItemData(), HCComboError);   // no row selected
    EXPECT_THROW(hcmb->AddItem("b", 5, "2"), HCComboError);
}

TEST_F(HCComboTest, AutoTabKeysAndTheHostsVeto)
{
    hcmb->AddItem("a", -1, "1");
    hcmb->AddItem("b", -1, "2");
    hcmb->SetFocus();
    pump();
    // Right moves the focus to the next box and Left to the previous one, without touching the
    // selection.
    key(hcmb->cmbMain, Qt::Key_Right);
    pump();
    EXPECT_TRUE(next->txtBox->hasFocus());
    EXPECT_EQ(hcmb->ListIndex(), -1);
    hcmb->SetFocus();
    pump();
    key(hcmb->cmbMain, Qt::Key_Left);
    pump();
    EXPECT_TRUE(prev->txtBox->hasFocus());

    hcmb->SetFocus();
    pump();
    // KeyDown hands over the key code by reference. The handler sets Enter (13) to 0, and the
    // focus stays.
    auto veto = QObject::connect(hcmb, &HCCombo::KeyDown, [](short& code, short&) {
        if (code == 13) code = 0;
    });
    int enters = 0;
    // KeyPress is counted separately and sees both Enters, the vetoed one too, so the veto in
    // KeyDown stops the focus move but not the key's character.
    QObject::connect(hcmb, &HCCombo::KeyPress, [&](short& k) { enters += k == 13; });
    key(hcmb->cmbMain, Qt::Key_Return);
    pump();
    EXPECT_TRUE(hcmb->cmbMain->hasFocus());
    QObject::disconnect(veto);
    key(hcmb->cmbMain, Qt::Key_Return);   // Enter that moves the focus is still a character key
    pump();
    EXPECT_TRUE(next->txtBox->hasFocus());
    EXPECT_EQ(enters, 2);
    hcmb->SetFocus();
    pump();

    // With AutoTab off, Down from no selection selects row 0 and the focus stays.
    hcmb->setAutoTab(false);
    key(hcmb->cmbMain, Qt::Key_Down);
    pump();
    EXPECT_TRUE(hcmb->cmbMain->hasFocus());
    EXPECT_EQ(hcmb->ListIndex(), 0);
}

TEST_F(HCComboTest, FocusColourEndsWhite)
{
    hcmb->setBackColor(0x00FFFF);
    hcmb->setFocusEffect(true);
    hcmb->SetFocus();
    pump();
    // Focused with the effect on, the shown colour is 0xC0E0FF while BackColor holds 0x00FFFF.
    EXPECT_EQ(hcmb->ShownBackColor(), 0xC0E0FF);
    next->SetFocus();
    pump();
    // Once left, the control shows 0xFFFFFF rather than BackColor, which keeps 0x00FFFF.
    EXPECT_EQ(hcmb->ShownBackColor(), 0xFFFFFF);
    EXPECT_EQ(hcmb->BackColor(), 0x00FFFF);
}

TEST_F(HCComboTest, ListDropsDownOnFocusAndSizes)
{
    hcmb->AddItem("a", -1, "1");
    hcmb->setAutoShowItem(true);
    hcmb->SetFocus();
    pump();
    // With AutoShowItem on, taking the focus drops the list down.
    EXPECT_TRUE(hcmb->cmbMain->view()->isVisible());
    hcmb->cmbMain->hidePopup();
    hcmb->SetListSize(3000, 3000);
    // A size of 3000 by 3000 comes out as a 200 by 200 dropped list, and the control's height
    // follows the inner combo's.
    EXPECT_EQ(hcmb->DroppedListSize(), QSize(200, 200));
    EXPECT_EQ(hcmb->height(), hcmb->cmbMain->height());
}

// A list the clerk closed with a pick stays closed: also when the window's Click handler rewrites
// another box or asks a question, and whether the pick was a mouse click or Enter (which moves on).
TEST_F(HCComboTest, AListClosedByAPickStaysClosed)
{
    // Four rows coded 0 to 3. The loops run the three handler kinds with both ways of picking, six
    // rounds in all.
    for (int i = 0; i < 4; ++i) hcmb->AddItem(QStringLiteral("item %1").arg(i), -1, QString::number(i));
    hcmb->setAutoShowItem(true);
    enum class Then { Nothing, RewritesABox, AsksAQuestion };
    enum class By { Mouse, Enter };
    for (Then then : {Then::Nothing, Then::RewritesABox, Then::AsksAQuestion}) {
        for (By by : {By::Mouse, By::Enter}) {
            SCOPED_TRACE(testing::Message() << "then " << int(then) << " by " << int(by));
            // A handler object per round: it is destroyed at the round's end, which drops its
            // connection before the next round.
            QObject handler;
            QObject::connect(hcmb, &HCCombo::Click, &handler, [&] {
                if (then == Then::RewritesABox) next->setText(hcmb->Text());
                if (then == Then::AsksAQuestion) {
                    kw::ui::MsgBoxRequest r;
                    r.text = QStringLiteral("?");
                    r.buttons = kw::ui::Buttons::YesNo;
                    r.keepFocus = true;
                    kw::ui::msgBox(r);
                }
            });
            // Going through prev makes each round enter hcmb afresh, so the list drops down again.
            prev->SetFocus();
            pump();
            hcmb->SetFocus();
            pump();
            QAbstractItemView* view = hcmb->cmbMain->view();
            ASSERT_TRUE(view->isVisible());
            // The next row, wrapping: from -1 or from 3 it is 0, so the pick always changes the
            // selection.
            const int target = (hcmb->ListIndex() + 1) % 4;
            if (by == By::Mouse) {
                const QRect item = view->visualRect(view->model()->index(target, 0));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
            } else {
                view->setCurrentIndex(view->model()->index(target, 0));
                QTest::keyClick(view, Qt::Key_Return);
            }
            pump();
            // A short wait lets any delayed reopening of the list happen before the checks.
            QTest::qWait(20);
            pump();
            EXPECT_EQ(hcmb->ListIndex(), target);
            EXPECT_FALSE(view->isVisible());
            // Enter takes the row and moves on, as it does from the closed list; a click stays.
            EXPECT_EQ(QApplication::focusWidget(), by == By::Mouse ? static_cast<QWidget*>(hcmb->cmbMain) : next->txtBox);
            // Closed again in case the round left it open, so each round starts the same way.
            hcmb->cmbMain->hidePopup();
        }
    }
}

} // namespace
