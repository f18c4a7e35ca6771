// A cell of the pay window's line grids reached by Enter after a changed cell takes what is typed
// next in place of its text, as a cell reached unchanged does: the window's own end-of-edit step
// (the recalculation after the amount) runs after the grid has moved on and must not leave the next
// cell open with its text kept and the caret after it.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "builders/AccountBuilders.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "pay/ui/frmPay.h"
#include "platform/spread/fpSpread.h"
#include <gtest/gtest.h>

using kw::pay::PayRecord;
using kw::spread::fpSpread;
using namespace paywindow;

namespace {

enum { ColName = 1, ColAmount = 2, ColRate = 6 };

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

class PayReachedCell : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2024, 5, 20));
        Seed::statutoryRates(4.5, 3.545, 12.95, 0.9);
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (20, '직책', 'POS', 0, 0)"));
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (21, '식대', 'MEAL', 0, 1)"));
        const long kim = Seed::monthlyEmployee(QStringLiteral("김철수"), 2'000'000);
        ASSERT_GT(kim, 0);
        m_code = Seed::payMonth({.staff = kim, .month = QStringLiteral("2024-05"), .workday = 31, .basicost = 2'000'000,
                                 .lines = QList<Seed::PayLineSeed>{Seed::allowance(20, 300'000), Seed::allowance(21, 200'000, 1)}
                                          + Seed::statutoryDeductions(90'000, 70'900, 9'180, 18'000, 0, 0)});
        ASSERT_GT(m_code, 0);
    }
    void TearDown() override
    {
        g_iInsuranceAuto = 0;
        g_bIncomeTaxAuto = true;
        kwtest::pump();
    }

    TestEnv env{true};
    long m_code = 0;
};

} // namespace

// 소득세자동계산 off: 국민연금's amount typed and Enter, then 9 on its rate: F2 stores the rate 9.
TEST_F(PayReachedCell, TheRateAfterAChangedAmountTakesTheTypedRate)
{
    g_iInsuranceAuto = 0;
    g_bIncomeTaxAuto = false;
    frmPay* w = kwtest::openActivePayWindow(2, m_code);
    fpSpread* g = w->spList[PayRecord::Deductions];
    ASSERT_EQ(g->cellText(ColName, 1), QStringLiteral("국민연금"));
    clickCell(g, ColAmount, 1);
    type(QStringLiteral("100000"));
    key(Qt::Key_Return);
    ASSERT_EQ(g->activeCol(), int(ColRate));
    ASSERT_EQ(g->activeRow(), 1);
    type(QStringLiteral("9"));
    EXPECT_EQ(g->editText(), QStringLiteral("9"));
    key(Qt::Key_F2);
    EXPECT_EQ(env.boxes().count(), 0);
    const QString line = QStringLiteral("FROM gejunglist WHERE paycode = %1 AND gcode = 2").arg(m_code);
    EXPECT_EQ(value(QStringLiteral("SELECT listper ") + line), 9);
    EXPECT_EQ(value(QStringLiteral("SELECT gcost ") + line), 100'000);
    delete w;
}

// 소득세자동계산 on: 건강보험's amount typed and Enter, then 9 on its rate (3.545) and Enter: the rate
// is refused with the window's box, not kept from the clerk by the cell's own limit of three
// decimals (3.5459).
TEST_F(PayReachedCell, TheRateAfterAChangedAmountIsRefusedByTheWindow)
{
    g_iInsuranceAuto = 0;
    g_bIncomeTaxAuto = true;
    frmPay* w = kwtest::openActivePayWindow(2, m_code);
    fpSpread* g = w->spList[PayRecord::Deductions];
    ASSERT_EQ(g->cellText(ColName, 2), QStringLiteral("건강보험"));
    const QString rate = g->cellText(ColRate, 2);
    ASSERT_EQ(rate, QStringLiteral("3.545"));
    clickCell(g, ColAmount, 2);
    type(QStringLiteral("70000"));
    key(Qt::Key_Return);
    ASSERT_EQ(g->activeCol(), int(ColRate));
    env.boxes().clear();
    type(QStringLiteral("9"));
    key(Qt::Key_Return);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("기본공제의 적용률 수정은 계정관리에서 수정하여 주십시요.   "));
    EXPECT_EQ(g->cellText(ColRate, 2), rate);
    delete w;
}

// 직책's amount typed, then the next cell reached by Enter, Tab or a click: what is typed there
// replaces its text (Enter and Tab reach the next line's name 식대, which is not asked about as
// "식대7"). Esc takes the typing back; F2 stores the amount and leaves 식대's line as it was.
TEST_F(PayReachedCell, TheAllowanceCellAfterAChangedAmountTakesTheTypedText)
{
    g_iInsuranceAuto = 0;
    g_bIncomeTaxAuto = false;
    const struct {
        const char* how;
        Qt::Key key;   // Qt::Key_unknown: a click on the target cell
        int col, row;
        const char* shown;
        const char* amount;   // typed over 직책's amount: each way saves a new one
    } ways[] = {
        {"Enter", Qt::Key_Return, ColName, 2, "식대", "5"},
        {"Tab", Qt::Key_Tab, ColName, 2, "식대", "6"},
        {"click", Qt::Key_unknown, ColAmount, 2, "200000", "8"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        env.boxes().clear();
        frmPay* w = kwtest::openActivePayWindow(2, m_code);
        fpSpread* g = w->spList[PayRecord::Allowances];
        ASSERT_EQ(g->cellText(ColName, 1), QStringLiteral("직책"));
        clickCell(g, ColAmount, 1);
        type(QString::fromLatin1(way.amount));
        if (way.key == Qt::Key_unknown)
            clickCell(g, way.col, way.row);
        else
            key(way.key);
        ASSERT_EQ(g->activeCol(), way.col);
        ASSERT_EQ(g->activeRow(), way.row);
        type(QStringLiteral("7"));
        EXPECT_EQ(g->editText(), QStringLiteral("7"));
        key(Qt::Key_Escape);
        EXPECT_EQ(g->cellText(way.col, way.row), QString::fromUtf8(way.shown));
        key(Qt::Key_F2);
        EXPECT_EQ(env.boxes().count(), 0);
        const QString line = QStringLiteral("SELECT gcost FROM gejunglist WHERE paycode = %1 AND gcode = %2").arg(m_code);
        EXPECT_EQ(value(line.arg(20)), QByteArray(way.amount).toDouble());
        EXPECT_EQ(value(line.arg(21)), 200'000);
        EXPECT_EQ(GetRecordCount(QStringLiteral("gejunglist"), QStringLiteral("paycode = %1 AND isection = 0").arg(m_code)), 2);
        EXPECT_EQ(GetRecordCount(QStringLiteral("gejung"), QStringLiteral("slist LIKE '%7%'")), 0);
        delete w;
    }
}
