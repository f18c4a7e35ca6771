// Esc in the pay window's line grids: the first Esc puts back what the cell held when its edit began
// and takes nothing into the record; the second reaches the window, which closes, or asks first when
// typed entries would be dropped.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "builders/AccountBuilders.h"
#include "core/db/modMDB_Func.h"
#include "pay/ui/frmPay.h"
#include "platform/msg/MsgBox.h"
#include "platform/spread/fpSpread.h"
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

using kw::spread::fpSpread;
using namespace paywindow;

TEST(PayLineGridEsc, EscPutsBackTheCellAndTheNextEscReachesTheWindow)
{
    TestEnv env{true};
    Seed::exampleRates();
    kwtest::PayWindowOptions options;
    ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, staff_in)"
                              " VALUES ('S1', 'Kim', 1, '월급', 2000000, '2020-01-01')"));
    // With nothing else typed the window closes at once; with an amount taken before, it asks.
    for (const bool typedBefore : {false, true}) {
        SCOPED_TRACE(typedBefore ? "an amount taken before" : "nothing else typed");
        env.boxes().clear();
        QPointer<frmPay> w = kwtest::openActivePayWindow();
        fpSpread* g = w->spList[1];
        if (typedBefore) {
            clickCell(g, 2, 5);   // the income tax, which the window does not compute here
            type(QStringLiteral("5000"));
            key(Qt::Key_Return);
            ASSERT_EQ(g->cellText(2, 5), QStringLiteral("5000"));
        }
        const QString held = g->cellText(2, 1);
        const QString total = w->htField[8]->Text(), net = w->htField[10]->Text();
        clickCell(g, 2, 1);
        ASSERT_TRUE(g->isEditing());
        type(QStringLiteral("12345"));
        ASSERT_EQ(g->editText(), QStringLiteral("12345"));
        key(Qt::Key_Escape);
        EXPECT_FALSE(g->isEditing());
        EXPECT_EQ(g->cellText(2, 1), held);
        EXPECT_EQ(w->htField[8]->Text(), total);
        EXPECT_EQ(w->htField[10]->Text(), net);
        EXPECT_EQ(env.boxes().count(), 0);
        ASSERT_TRUE(w->isVisible());

        env.boxes().queue(kw::ui::vbNo);
        key(Qt::Key_Escape);
        if (typedBefore) {
            ASSERT_EQ(env.boxes().count(), 1);
            EXPECT_EQ(env.boxes().last().text, QStringLiteral("저장하지 않은 입력 내용은 없어집니다.\r\n창을 닫으시겠습니까?"));
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(g->cellText(2, 1), held);
        } else {
            EXPECT_EQ(env.boxes().count(), 0);
            EXPECT_FALSE(w->isVisible());
        }
        delete w.data();
    }
}
