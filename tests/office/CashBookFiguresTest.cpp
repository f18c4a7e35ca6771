// The cash book shows every amount and balance whole at 금액소수점수 2, read from what its grids draw:
// a month of the largest amounts, an expense of 1,234,567,890.45 and a long book whose balance runs
// past a thousand billion; every column stays in view beside the scroll bar, the totals grid in line
// with the list, and the balances are the book's.
#include "GridFigures.h"
#include "OfficeFixtures.h"
#include "WidgetTestUtil.h"
#include "builders/CashBookBuilders.h"
#include "controls/HCDate.h"
#include "core/modGlobal.h"
#include "office/ui/frmCashbook.h"
#include "platform/spread/fpSpread.h"
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

using kw::spread::fpSpread;
using C = frmCashbook::Col;

namespace {

struct CashBookFigures : CashBookFixture {
    void SetUp() override
    {
        CashBookFixture::SetUp();
        g_lAmountDecimals = 2;
    }
    void TearDown() override
    {
        CashBookFixture::TearDown();
        g_lAmountDecimals = 0;
    }
    // The list's and the totals grid's faults as drawn, with the list scrolled to its last row.
    QStringList faults()
    {
        fpSpread* g = w->spList;
        QStringList out = kwtest::gridFigureFaults(g, {C::colIncome, C::colOutlay, C::colBalance});
        g->setTopRow(std::max(1, g->maxRows() - 5));
        pump();
        out << kwtest::gridFigureFaults(g, {C::colIncome, C::colOutlay, C::colBalance})
            << kwtest::gridFigureFaults(w->spTotal, {C::colIncome, C::colOutlay});
        if (g->view()->horizontalScrollBar()->isVisible()) out << QStringLiteral("the list scrolls sideways");
        // Column for column under the list.
        for (int c = 1; c <= C::colCount; ++c) {
            if (g->isColHidden(c)) continue;
            const QRect above = g->cellRect(c, g->topRow()), below = w->spTotal->cellRect(c, 1);
            const int x = g->mapToGlobal(above.topLeft()).x(), totalX = w->spTotal->mapToGlobal(below.topLeft()).x();
            if (x != totalX || above.width() != below.width())
                out << QStringLiteral("totals column %1 at %2, %3 wide, under %4, %5 wide").arg(c).arg(totalX).arg(below.width())
                           .arg(x).arg(above.width());
        }
        return out;
    }
};

} // namespace

TEST_F(CashBookFigures, TheLargestAmountsShowWholeInLineWithTheirTotals)
{
    Seed::cashEntry(QStringLiteral("2027-01-20"), QStringLiteral("매출"), 999'999'999'999.99, 0);
    Seed::cashEntry(QStringLiteral("2027-02-03"), QStringLiteral("매출"), 999'999'999'999.99, 0);
    Seed::cashEntry(QStringLiteral("2027-02-04"), QStringLiteral("식대"), 0, 999'999'999'999.99);
    Seed::cashEntry(QStringLiteral("2027-02-05"), QStringLiteral("식대"), 0, 1'234'567'890.45);
    open();
    fpSpread* g = w->spList;
    ASSERT_EQ(g->maxRows(), 5);
    EXPECT_EQ(g->displayText(C::colDate, 1), QStringLiteral("[전기이월]"));
    EXPECT_EQ(g->displayText(C::colBalance, 1), QStringLiteral("999,999,999,999.99"));
    EXPECT_EQ(w->spTotal->displayText(C::colOutlay, 1), QStringLiteral("1,001,234,567,890.44"));
    const QStringList f = faults();
    EXPECT_TRUE(f.isEmpty()) << f.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CashBookFigures, AnExpenseOverdrawingTheBookShowsWhole)
{
    Seed::cashEntry(QStringLiteral("2027-02-03"), QStringLiteral("식대"), 0, 1'234'567'890.45);
    open();
    fpSpread* g = w->spList;
    ASSERT_EQ(g->maxRows(), 3);
    EXPECT_EQ(g->displayText(C::colBalance, 2), QStringLiteral("-1,234,567,890.45"));
    const QStringList f = faults();
    EXPECT_TRUE(f.isEmpty()) << f.join(QLatin1Char('\n')).toStdString();
}

// 40 entries of 25,000,000,000.55 in a month, more than the list shows at once: the balance of the
// last one is 1,000,000,000,022.00.
TEST_F(CashBookFigures, ALongBookShowsItsLastBalancesWhole)
{
    for (int i = 0; i < 40; ++i)
        Seed::cashEntry(QStringLiteral("2027-02-%1").arg(1 + i % 9, 2, 10, QLatin1Char('0')), QStringLiteral("매출"),
                        25'000'000'000.55, 0);
    open();
    fpSpread* g = w->spList;
    ASSERT_EQ(g->maxRows(), 42);
    EXPECT_EQ(g->displayText(C::colBalance, 41), QStringLiteral("1,000,000,000,022.00"));
    const QStringList f = faults();
    EXPECT_TRUE(f.isEmpty()) << f.join(QLatin1Char('\n')).toStdString();
}

// An income held with three decimals (entered at 금액소수점수 3) counts in the balance as its row shows
// it at two: the balance of the December expense after it reads the same listed from November, with
// the income among the rows, as listed from December, with the income brought forward.
TEST_F(CashBookFigures, ABalanceReadsTheSameFromWhicheverMonthItIsListed)
{
    Seed::cashEntry(QStringLiteral("2026-11-10"), QStringLiteral("매출"), 272'804'457.835, 0);
    Seed::cashEntry(QStringLiteral("2026-12-03"), QStringLiteral("식대"), 0, 20'000'000'001);
    open();
    fpSpread* g = w->spList;
    for (const char* from : {"2026-11-01", "2026-12-01"}) {
        SCOPED_TRACE(from);
        w->DTPicker[0]->setText(QString::fromLatin1(from));
        w->DTPicker[1]->setText(QStringLiteral("2026-12-31"));
        press(Qt::Key_F5);
        ASSERT_GE(g->maxRows(), 3);
        if (g->maxRows() == 4) EXPECT_EQ(g->displayText(C::colIncome, 2).toStdString(), "272,804,457.84");
        else EXPECT_EQ(g->displayText(C::colBalance, 1).toStdString(), "272,804,457.84");
        EXPECT_EQ(g->displayText(C::colBalance, g->maxRows() - 1).toStdString(), "-19,727,195,543.16");
    }
}
