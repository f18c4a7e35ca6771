// The pay window's line grids show every figure the calculation writes into them whole, read from
// what the grids draw, at 금액소수점수 2: the income tax of a base pay of 50,000,000 and the premiums of
// a pay of 1,234,567,890.45, typed while the window is open; every column stays in view.
#include "ActivePayWindow.h"
#include "GridFigures.h"
#include "TestEnv.h"
#include "builders/AccountBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCText.h"
#include "core/modGlobal.h"
#include "pay/ui/frmPay.h"
#include "platform/spread/fpSpread.h"
#include <gtest/gtest.h>

using namespace paywindow;

TEST(PayLineGridFigures, CalculatedDeductionsShowWholeInEveryColumn)
{
    TestEnv env{true};
    env.setToday(QDate(2026, 3, 20));
    Seed::statutoryRates(4.75, 3.595, 13.14, 0.9);
    kwtest::PayWindowOptions options;
    g_bIncomeTaxAuto = true;
    g_lAmountDecimals = 2;
    Seed::Employee e;
    e.name = QStringLiteral("김철수");
    e.basicmon = 2'000'000;
    e.gugnum = 2'000'000;
    e.goyong = 7;
    e.poptax = 1;
    e.family = 1;
    ASSERT_GT(Seed::employee(e), 0);
    frmPay* w = kwtest::openActivePayWindow(1, 0, e.name);
    struct Case {
        const char* typed;
        int row;             // a deduction line the case is about
        int leastLength;     // the figure it shows is at least this long
    };
    // Row 5 is the income tax (16,739,170.00 and 504,307,310.00); every other line is read too.
    for (const Case c : {Case{"50000000", 5, 13}, Case{"1234567890.45", 5, 14}}) {
        SCOPED_TRACE(c.typed);
        w->htField[2]->SetFocus();
        pump();
        w->htField[2]->txtBox->selectAll();
        type(QString::fromLatin1(c.typed));
        key(Qt::Key_Tab);
        pump();
        const QString figure = w->spList[1]->displayText(2, c.row);
        ASSERT_GE(figure.size(), c.leastLength) << figure.toStdString();
        EXPECT_EQ(figure.at(figure.size() - 3), QLatin1Char('.')) << figure.toStdString();   // two decimals
        for (int g = 0; g < 2; ++g) {
            const QStringList faults = kwtest::gridFigureFaults(w->spList[g], g == 0 ? QVector<int>{2} : QVector<int>{2, 6});
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
    delete w;
    g_lAmountDecimals = 0;
}
