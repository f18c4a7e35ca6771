// The pay lists show every amount whole at 금액소수점수 2, read from what their grids draw: a month of
// pays near the largest the program stores, in 급여내역, the per-employee and per-month detail, the
// monthly ledger and the pay totals, their total and subtotal rows included.
#include "GridFigures.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/PayListBuilders.h"
#include "core/modGlobal.h"
#include "platform/spread/fpSpread.h"
#include "reports/ui/frmPaylist.h"
#include "reports/ui/frmPaylist2.h"
#include "reports/ui/frmPaylist3.h"
#include "reports/ui/frmTotalList.h"
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>

TEST(ListFigures, EveryAmountOfThePayListsShowsWhole)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 5));
    // The amount decimals are 2 for the whole run and are set back to 0 at the end of the test.
    g_lAmountDecimals = 2;
    const long duty = PaySeed::account(QStringLiteral("직책수당"), 0, 0);
    const long sales = PaySeed::department(QStringLiteral("영업부"));
    // Two employees in two months make four records, so every per-employee and per-month total
    // adds more than one row.
    for (const char* name : {"김철수", "박민수"})
        for (const char* month : {"2024-02", "2024-03"}) {
            PaySeed::Pay p;
            p.staffCode = PaySeed::staff(QString::fromUtf8(name), sales);
            p.sdate = QString::fromLatin1(month);
            p.basicost = 99'999'999'999.99;
            p.sucost = 1'234'567'890.45;
            // Worked through: 99,999,999,999.99 + 1,234,567,890.45 = 101,234,567,890.44 paid in
            // total.
            p.tocost = p.basicost + p.sucost;
            p.gocost = 55'555'555'555.55 + 16'815'000.00;
            p.bagocost = p.gocost;
            // Net pay works out as 101,234,567,890.44 − 55,572,370,555.55 = 45,662,197,334.89.
            p.recost = p.tocost - p.gocost;
            // The allowance line carries sucost, and the two deduction lines add up to gocost.
            p.lines = {{duty, p.sucost, 0, 0}, {2, 55'555'555'555.55, 1, 0, 4.5}, {5, 16'815'000.00, 1, 0}};
            PaySeed::pay(p);
        }
    struct Case {
        const char* window;
        // Builds the window and hands back, through the reference, the grid it owns; the caller
        // keeps the window alive while reading the grid.
        std::function<std::unique_ptr<QWidget>(kw::spread::fpSpread*&)> open;
    };
    const Case cases[] = {
        {"급여내역", [](kw::spread::fpSpread*& g) {
             auto w = std::make_unique<frmPaylist>();
             g = w->spList;
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"detail", [](kw::spread::fpSpread*& g) {
             auto w = std::make_unique<frmPaylist2>();
             // The detail and ledger windows are shown and queried before their grid is taken; the
             // other two are not.
             w->show();
             w->btnQuery->click();
             g = w->spList;
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"ledger", [](kw::spread::fpSpread*& g) {
             auto w = std::make_unique<frmPaylist3>();
             w->show();
             w->btnQuery->click();
             g = w->spList;
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"totals", [](kw::spread::fpSpread*& g) {
             auto w = std::make_unique<frmTotalList>();
             g = w->spList;
             return std::unique_ptr<QWidget>(std::move(w));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        kw::spread::fpSpread* g = nullptr;
        std::unique_ptr<QWidget> w = c.open(g);
        // Wide enough for every column, so that every figure is in view.
        w->setMinimumSize(3200, 800);
        w->show();
        // Lets pending events run so the grid has drawn its rows before it is read.
        kwtest::pump();
        ASSERT_GT(g->maxRows(), 1);
        const QVector<int> cols = kwtest::numberColumns(*g);
        // At least three number columns must be found, so the check covers several amount columns.
        ASSERT_GE(cols.size(), 3);
        const QStringList faults = kwtest::gridFigureFaults(g, cols, false);
        // Each fault found becomes one line of the failure message.
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
    g_lAmountDecimals = 0;
}
