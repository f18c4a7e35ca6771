// The staff list and the department register through keys: every total cell of the one company's
// staff list shows its figure whole, and Esc in the register's grid ends a cell edit, keeping what
// was typed, before it closes the window.
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/StaffBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "platform/spread/fpSpread.h"
#include "staff/StaffCommon.h"
#include "staff/ui/frmCodeRegister.h"
#include "staff/ui/frmStaff.h"
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

using namespace kw::staff;
using kw::spread::fpSpread;

namespace {

class StaffListGrid : public ::testing::Test {
protected:
    TestEnv env{true};
};

} // namespace

// With the one company's columns, 합계액 is a row formula; its total of 13,519,200 and every other
// total of the row show whole in the width the clerk sees.
TEST_F(StaffListGrid, EveryTotalCellOfTheCompanyListIsWhole)
{
    g_sBizNo = OneCompanyBizNo();
    for (const char* name : {"Kim", "Lee"})
        Seed::employee({.name = QString::fromUtf8(name), .basicmon = 6'100'000, .notax = {200'000, 100'000, 100'000, 259'600}});
    frmStaff list;
    ASSERT_TRUE(list.companyFeatures());
    list.show();
    kwtest::pump();
    fpSpread* g = list.spList;
    const int total = g->maxRows();
    ASSERT_EQ(total, 3);
    ASSERT_EQ(g->displayText(frmStaff::ColSum, total), QStringLiteral("13,519,200"));
    for (int c = frmStaff::ColPay; c <= frmStaff::ColThisMonth; ++c) {
        SCOPED_TRACE(c);
        g->setLeftCol(c);
        kwtest::pump();
        const QRect cell = g->cellRect(c, total);
        ASSERT_FALSE(cell.isNull());
        EXPECT_GE(cell.width(), kw::spread::cellTextPixels(*g, c, total));
    }
}

// A memo typed into the register's grid stays when Esc ends the edit, and is stored; the next Esc
// closes the window.
TEST_F(StaffListGrid, EscEndsTheCellEditKeepingTheMemoThenClosesTheRegister)
{
    const long sales = Seed::department(QStringLiteral("Sales"));
    QPointer<frmStation> reg = new frmStation;
    reg->show();
    QApplication::setActiveWindow(reg);
    fpSpread* g = reg->spList;
    ASSERT_EQ(g->maxRows(), 2);
    g->setFocus();
    g->setActiveCell(2, 1);
    kwtest::pump();
    ASSERT_TRUE(g->isEditing());
    kwtest::typeKeys(QStringLiteral("night shift"));
    kwtest::pressKey(Qt::Key_Escape);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->cellText(2, 1), QStringLiteral("night shift"));
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT bigo FROM bstation WHERE code = %1").arg(sales)).toString(),
              QStringLiteral("night shift"));
    ASSERT_FALSE(reg.isNull());
    EXPECT_TRUE(reg->isVisible());

    kwtest::pressKey(Qt::Key_Escape);
    EXPECT_TRUE(reg.isNull() || !reg->isVisible());
    delete reg.data();
}
