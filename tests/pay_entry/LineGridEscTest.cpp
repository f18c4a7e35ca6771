// Esc in the pay window's line grids: the first Esc ends the cell's edit keeping the typed amount,
// the second reaches the window, which asks before it drops the entries.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/AccountBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "pay/ui/frmPay.h"
#include "platform/msg/MsgBox.h"
#include "platform/spread/fpSpread.h"
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using kw::spread::fpSpread;

TEST(PayLineGridEsc, TheSecondEscAsksTheWindowsQuestion)
{
    TestEnv env{true};
    Seed::exampleRates();
    ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, staff_in)"
                              " VALUES ('S1', 'Kim', 1, '월급', 2000000, '2020-01-01')"));
    frmPay* w = kwtest::openActivePayWindow();
    fpSpread* g = w->spList[1];
    g->setFocus();
    g->setActiveCell(2, 1);
    kwtest::pump();
    ASSERT_TRUE(g->isEditing());
    kwtest::typeKeys(QStringLiteral("12345"));
    kwtest::pressKey(Qt::Key_Escape);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->cellText(2, 1), QStringLiteral("12345"));
    EXPECT_EQ(env.boxes().count(), 0);

    env.boxes().queue(kw::ui::vbNo);
    kwtest::pressKey(Qt::Key_Escape);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("저장하지 않은 입력 내용은 없어집니다.\r\n창을 닫으시겠습니까?"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(g->cellText(2, 1), QStringLiteral("12345"));
    delete w;
}
