// Amounts with more decimals than 금액소수점수 allows (an hourly wage times hours with decimals):
// every path that calculates a pay record stores each amount as its box shows it, so the pay
// ledger's and the pay detail's totals are the sums of the rows they show.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/AccountBuilders.h"
#include "builders/PayBuilders.h"
#include "builders/PayWorkbookBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "grid/modSpread60.h"
#include "pay/PayExcelImport.h"
#include "pay/ui/frmPay.h"
#include "platform/spread/fpSpread.h"
#include "platform/workbook/WorkbookReader.h"
#include "reports/ui/frmPaylist2.h"
#include "reports/ui/frmPaylist3.h"
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }
// A figure as a box or cell shows it, read back.
double shown(const QString& text) { return QString(text).remove(QLatin1Char(',')).toDouble(); }

// The columns compared: the box, the paylist column and the caption of the lists' column.
struct Amount {
    int field;
    const char* column;
    const char* caption;
};
const Amount kAmounts[] = {{2, "basicost", "기본급"}, {6, "tocost", nullptr}, {8, "gocost", "공제합계"}, {10, "recost", "실지급액"}};

// The column of a list whose heading (either heading row) is the caption.
int columnOf(kw::spread::SpreadSheet& g, const char* caption)
{
    for (int c = 1; c <= g.maxCols(); ++c)
        for (int h = 0; h <= 1; ++h)
            if (g.headerText(c, h) == QString::fromUtf8(caption)) return c;
    return 0;
}

struct Options {
    explicit Options(int amountDecimals, int hourDecimals = 2)
    {
        g_lAmountDecimals = amountDecimals;
        g_iWorkHourDecimals = hourDecimals;
        g_bIncomeTaxAuto = true;
    }
    ~Options()
    {
        g_lAmountDecimals = 0;
        g_iWorkHourDecimals = 0;
    }
    kwtest::PayWindowOptions window;
};

long hourlyEmployee(const QString& name, double wage, double hours)
{
    Seed::Employee e;
    e.name = name;
    e.paynum = 2;
    e.basictime = wage;
    e.paytime = hours;
    e.gugnum = 1'000'000;
    e.goyong = 7;
    e.poptax = 1;
    return Seed::employee(e);
}

// Each amount of the record stored as the open window shows it.
void expectStoredAsShown(frmPay* w, long code)
{
    for (const Amount& a : kAmounts) {
        SCOPED_TRACE(a.column);
        const QString text = w->htField[a.field]->txtBox->text();
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM paylist WHERE code = %2").arg(QLatin1String(a.column)).arg(code)), shown(text))
            << text.toStdString();
    }
}

// The [합 계] row (the last) of a list against the sum of its other rows (without subtotals), as
// shown, for the captioned column; returns the total shown.
double listTotal(kw::spread::SpreadSheet& g, const char* caption)
{
    const int c = columnOf(g, caption);
    EXPECT_GT(c, 0) << caption;
    double rows = 0;
    for (int r = 1; r < g.maxRows(); ++r)
        if (!IsSubTotalRow(g, r)) rows += shown(g.displayText(c, r));
    const double total = shown(g.displayText(c, g.maxRows()));
    EXPECT_NEAR(total, rows, 0.001) << caption << " " << g.displayText(c, g.maxRows()).toStdString();
    return total;
}

} // namespace

// Three hourly employees saved by F2: each stores what its boxes show, and the ledger's and the
// detail's totals are the sums of the rows shown, equal to each other.
TEST(ShownAmounts, HourlyMonthsSavedByF2AddUpInTheLedgerAndTheDetail)
{
    struct Case {
        const char* name;
        int decimals;
        double wage, hours;
        const char* shownBase;
        QDate today;
    };
    // 10,030 x 100.25 = 1,005,507.5; 10,030.5 x 160.55 = 1,610,396.775.
    const Case cases[] = {
        {"whole won", 0, 10'030, 100.25, "1,005,508", QDate(2025, 3, 20)},
        {"two decimals", 2, 10'030.5, 160.55, "1,610,396.78", QDate(2026, 3, 20)},
    };
    TestEnv env{true};
    Seed::statutoryRates(4.75, 3.595, 13.14, 0.9);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options options(c.decimals);
        env.setToday(c.today);
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("시급%1").arg(++n);
            ASSERT_GT(hourlyEmployee(name, c.wage, c.hours), 0);
            frmPay* w = kwtest::openActivePayWindow(1, 0, name);
            EXPECT_EQ(w->htField[2]->txtBox->text(), QString::fromLatin1(c.shownBase));
            kwtest::pressKey(Qt::Key_F2);
            const long code = w->record().m_PayCode;
            ASSERT_GT(code, 0);
            expectStoredAsShown(w, code);
            delete w;
        }

        frmPaylist3 ledger;
        ledger.show();
        ledger.btnQuery->click();
        ASSERT_EQ(ledger.spList->maxRows(), 3 + 1);
        frmPaylist2 detail;
        detail.show();
        detail.btnQuery->click();
        ASSERT_GT(detail.spList->maxRows(), 3);
        EXPECT_NEAR(listTotal(*ledger.spList, "기본급"), 3 * shown(QString::fromLatin1(c.shownBase)), 0.001);
        for (const char* caption : {"기본급", "공제합계", "실지급액"}) {
            SCOPED_TRACE(caption);
            EXPECT_NEAR(listTotal(*detail.spList, caption), listTotal(*ledger.spList, caption), 0.001);
        }
    }
}
