// The period box: its dates, the order rule, the checks before the focus moves, steppers and popups.
#include "ControlTestUtil.h"
#include "TestEnv.h"
#include "controls/FrmEasyDate.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct HCTermTest : ::testing::Test {
    TestEnv env;
    Host host;
    HCTerm* ht = nullptr;
    HCText* next = nullptr;
    void SetUp() override
    {
        env.setToday(QDate(2024, 5, 15));
        ht = host.add(new HCTerm);
        ht->setObjectName("htTerm");
        next = host.add(new HCText);
        host.open();
        next->SetFocus();
        pump();
    }
    QLineEdit* from() const { return ht->meDate[0]; }
    QLineEdit* to() const { return ht->meDate[1]; }
    void focus(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        pump();
    }
    void tab(QWidget* w)
    {
        key(w, Qt::Key_Tab);
        pump();
    }
};

TEST_F(HCTermTest, PeriodsOfToday)
{
    ht->ThisMonth();
    EXPECT_EQ(ht->Text1(), "2024-05-01");
    EXPECT_EQ(ht->Text2(), "2024-05-15");
    ht->ThisYear();
    EXPECT_EQ(ht->Text1(), "2024-01-01");
    EXPECT_EQ(ht->Text2(), "2024-05-15");
    ht->ToDay();
    EXPECT_EQ(ht->Text1(), "2024-05-15");
    EXPECT_EQ(ht->Text2(), "2024-05-15");
}

TEST_F(HCTermTest, LeavingTheFromBoxRaisesAnEarlierToDate)
{
    int left = 0;
    QObject::connect(ht, &HCTerm::LostFocus, [&] { ++left; });
    ht->setText2("2024-05-10");
    focus(from());
    from()->setText("2024-05-20");
    tab(from());
    EXPECT_TRUE(to()->hasFocus());
    EXPECT_EQ(ht->Text2(), "2024-05-20");
    to()->setText("2024-05-01");   // a to date moved before the from date is accepted
    EXPECT_EQ(left, 0);   // moving between its own boxes is no leaving
    tab(to());
    EXPECT_EQ(left, 1);
    EXPECT_EQ(ht->Text1(), "2024-05-20");
    EXPECT_EQ(ht->Text2(), "2024-05-01");
    EXPECT_EQ(env.boxes().count(), 0);

    // Set by code, the order rule waits for the from box to be left.
    ht->setText1("2024-06-01");
    EXPECT_EQ(ht->Text2(), "2024-05-01");
}

TEST_F(HCTermTest, FromDateAfterToDateIsRefusedWhenItIsNoDate)
{
    // An emptied from box with empty boxes refused: the message, the focus stays, the to box empties.
    ht->setText2("2024-05-10");
    focus(from());
    from()->setText("");
    tab(from());
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().title, "날짜입력 확인");
    EXPECT_TRUE(from()->hasFocus());
    EXPECT_EQ(ht->Text2(), "");
    EXPECT_EQ(ht->Text1(), "");   // the focus never left: the box stays for correction

    // Left for a control outside the period box, the box comes back with today.
    env.boxes().clear();
    focus(next->txtBox);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(from()->hasFocus());
    EXPECT_EQ(ht->Text1(), "2024-05-15");
    // The date typed next replaces today.
    kwtest::typeKeys("20240301");
    EXPECT_EQ(ht->Text1(), "2024-03-01");

    // An impossible from date clicked away to a stepper: the press does not act.
    env.boxes().clear();
    ht->setText2("2024-05-10");
    from()->setText("2024-02-30");
    QTest::mouseClick(ht->udMvDay[1]->upButton(), Qt::LeftButton);
    pump();
    EXPECT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(ht->Text2(), "2024-05-10");
    EXPECT_TRUE(from()->hasFocus());
}

TEST_F(HCTermTest, EmptyBoxesAllowed)
{
    ht->setAllowEmpty(true);
    ht->setText2("2024-05-10");
    focus(from());
    from()->setText("");
    tab(from());
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_EQ(ht->Text1(), "");
    EXPECT_EQ(ht->Text2(), "2024-05-10");

    ht->setAllowEmpty(false);
    focus(next->txtBox);
    ht->setText2("");
    EXPECT_EQ(ht->Text2(), "");
    focus(to());
    EXPECT_EQ(ht->Text2(), "2024-05-15");
}

TEST_F(HCTermTest, DaySteppers)
{
    ht->setText1("2024-03-01");
    ht->setText2("2024-12-31");
    QTest::mouseClick(ht->udMvDay[0]->downButton(), Qt::LeftButton);
    QTest::mouseClick(ht->udMvDay[1]->upButton(), Qt::LeftButton);
    EXPECT_EQ(ht->Text1(), "2024-02-29");
    EXPECT_EQ(ht->Text2(), "2025-01-01");
    ht->setText1("");
    QTest::mouseClick(ht->udMvDay[0]->upButton(), Qt::LeftButton);
    EXPECT_EQ(ht->Text1(), "");
}

TEST_F(HCTermTest, QuickPickWritesBothBoxesOrNothing)
{
    ht->setText1("2024-05-01");
    ht->setText2("2024-05-02");
    ht->setEasyDateShowPos(1);
    QPoint popupPos;
    int popupW = 0;
    onModal<FrmEasyDate>([&](FrmEasyDate* dlg) {
        popupPos = dlg->pos();
        popupW = dlg->width();
        EXPECT_EQ(dlg->Text1(), "2024-05-01");
        dlg->cmdTermCng[9]->click();   // 지난달
    });
    ht->cmdAdvn_Click();
    pump();
    const QPoint origin = ht->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(popupPos, QPoint(origin.x() - (popupW - ht->width()), origin.y()));
    EXPECT_EQ(ht->Text1(), "2024-04-01");
    EXPECT_EQ(ht->Text2(), "2024-04-30");
    EXPECT_EQ(host.focusWidget(), from());

    onModal<FrmEasyDate>([](FrmEasyDate* dlg) { key(dlg->meDate[0], Qt::Key_Escape); });
    ht->cmdAdvn_Click();
    EXPECT_EQ(ht->Text1(), "2024-04-01");
    EXPECT_EQ(ht->Text2(), "2024-04-30");
}

} // namespace
