// A refused edit of a pay line puts back what the refused cell held when its own edit began, not the
// text of the edit the clerk ended just before it (Enter ends one cell's edit and begins the next).
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "builders/AccountBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "pay/ui/frmPay.h"
#include "platform/spread/fpSpread.h"
#include <QApplication>
#include <gtest/gtest.h>

using kw::pay::PayRecord;
using kw::spread::fpSpread;
using namespace paywindow;

namespace {

// The line grids' columns: the name, the amount and (in the deduction grid) the rate.
enum { ColName = 1, ColAmount = 2, ColRate = 6 };

class PayLineRefusal : public ::testing::Test {
protected:
    void SetUp() override
    {
        Seed::exampleRates();
        env.setToday(QDate(2024, 5, 20));
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (20, '직책수당', 'POS', 0, 0)"));
        ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, gugnum, goyong, staff_in)"
                                  " VALUES ('S1', '김철수', 1, '월급', 2000000, 2000000, 7, '2020-01-01')"));
    }
    void TearDown() override { kwtest::pump(); }

    TestEnv env{true};
    kwtest::PayWindowOptions options;
};

} // namespace

// With the income tax computed, a statutory line's amount typed and Enter (the cursor goes on to the
// line's rate), then a rate typed and Enter: the rate is refused and shows the rate it held, and the
// cursor is back on it, so what is typed next goes to the rate again (refused again), never into
// the cell Enter went on to.
TEST_F(PayLineRefusal, ARefusedRateShowsTheRateItHeldAfterTheAmountBeforeIt)
{
    g_iInsuranceAuto = 0;
    g_bIncomeTaxAuto = true;
    const struct {
        int row;
        const char* name;
    } lines[] = {{1, "국민연금"}, {2, "건강보험"}, {3, "요양보험"}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.name);
        env.boxes().clear();
        frmPay* w = kwtest::openActivePayWindow();
        fpSpread* g = w->spList[PayRecord::Deductions];
        ASSERT_EQ(g->cellText(ColName, l.row), QString::fromUtf8(l.name));
        const QString rate = g->cellText(ColRate, l.row);
        const double ratePercent = w->record().line(PayRecord::Deductions, l.row).ratePercent;
        ASSERT_FALSE(rate.isEmpty());
        clickCell(g, ColAmount, l.row);
        type(QStringLiteral("70000"));
        key(Qt::Key_Return);
        ASSERT_EQ(g->cellText(ColAmount, l.row), QStringLiteral("70000"));
        ASSERT_EQ(g->activeCol(), int(ColRate));
        ASSERT_EQ(g->activeRow(), l.row);
        type(QStringLiteral("9"));
        key(Qt::Key_Return);
        ASSERT_EQ(env.boxes().count(), 1);
        EXPECT_EQ(env.boxes().last().text, QStringLiteral("기본공제의 적용률 수정은 계정관리에서 수정하여 주십시요.   "));
        EXPECT_EQ(g->cellText(ColRate, l.row), rate);
        EXPECT_EQ(w->record().line(PayRecord::Deductions, l.row).ratePercent, ratePercent);
        EXPECT_EQ(g->cellText(ColAmount, l.row), QStringLiteral("70000"));
        EXPECT_EQ(g->activeCol(), int(ColRate));
        EXPECT_EQ(g->activeRow(), l.row);
        const QString next = g->cellText(ColName, l.row + 1);
        type(QStringLiteral("8"));
        key(Qt::Key_Return);
        EXPECT_EQ(env.boxes().count(), 2);
        EXPECT_EQ(g->cellText(ColRate, l.row), rate);
        EXPECT_EQ(g->cellText(ColName, l.row + 1), next);
        EXPECT_EQ(w->record().line(PayRecord::Deductions, l.row).ratePercent, ratePercent);
        delete w;
    }
}

// A line's amount typed and Enter (the cursor goes on to the input row's name), then the name of
// that line typed there: the name is refused as already registered and the input row's name cell is
// empty again, as it was.
TEST_F(PayLineRefusal, ARefusedNameInTheInputRowLeavesItEmpty)
{
    frmPay* w = kwtest::openActivePayWindow();
    fpSpread* g = w->spList[PayRecord::Allowances];
    clickCell(g, ColName, 1);
    type(QStringLiteral("POS"));
    key(Qt::Key_Return);
    ASSERT_EQ(g->cellText(ColName, 1), QStringLiteral("직책수당"));
    ASSERT_EQ(g->activeCol(), int(ColAmount));
    type(QStringLiteral("300000"));
    key(Qt::Key_Return);
    ASSERT_EQ(g->activeCol(), int(ColName));
    ASSERT_EQ(g->activeRow(), 2);
    env.boxes().clear();
    type(QStringLiteral("POS"));
    key(Qt::Key_Return);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text.trimmed(), QStringLiteral("이미등록된 계정명입니다."));
    EXPECT_EQ(g->cellText(ColName, 2), QString());
    EXPECT_EQ(g->maxRows(), 2);
    EXPECT_EQ(g->cellText(ColName, 1), QStringLiteral("직책수당"));
    EXPECT_EQ(g->cellText(ColAmount, 1), QStringLiteral("300000"));
    EXPECT_EQ(w->record().rowCount(PayRecord::Allowances), 2);
    delete w;
}
