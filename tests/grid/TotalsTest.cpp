// Grand-total row, column sums by value and by formula, locks and the row marks.
#include <gtest/gtest.h>
#include "GridFixture.h"
#include "TestEnv.h"
#include "core/text/VbConv.h"
#include "grid/GridSum.h"
#include "grid/modSpread60.h"
#include "platform/spread/SpreadModel.h"

using namespace kw::spread;
using gridtest::column;
using gridtest::fill;

namespace {
const Color kTotalBack = rgb(224, 240, 224);

void fillNumbers(SpreadSheet& g, int rows)
{
    g.setMaxCols(3);
    g.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        g.setText(1, r, QStringLiteral("r%1").arg(r));
        g.setText(2, r, double(r * 10));
    }
}
} // namespace

TEST(GrandTotalRow, AppendsInsertsOrRefusesByRow)
{
    TestEnv env;
    struct Case { int row; int totalAt; int maxRows; QString movedRow5; };
    for (const Case& c : {Case{-1, 11, 11, "r5"}, Case{4, 4, 11, "r4"}, Case{11, 0, 10, "r5"}, Case{12, 0, 10, "r5"}}) {
        SpreadModel g;
        fillNumbers(g, 10);
        InsertGrandTotalRow(g, 1, true, QStringLiteral("[합 계]"), kTotalBack, c.row);
        SCOPED_TRACE(c.row);
        EXPECT_EQ(g.maxRows(), c.maxRows);
        EXPECT_EQ(g.cellText(1, 5), c.movedRow5);
        if (c.totalAt == 0) {
            EXPECT_TRUE(gridtest::marks(g).filter(QStringLiteral("gndtot")).isEmpty());
            continue;
        }
        const int r = c.totalAt;
        EXPECT_EQ(g.cellText(1, r), QStringLiteral("[합 계]"));
        EXPECT_EQ(g.cellTagAt(0, r), QStringLiteral("gndtot"));
        g.setCol(3);
        g.setRow(r);
        EXPECT_TRUE(g.lock());
        EXPECT_EQ(g.backColor(), kTotalBack);
        EXPECT_FALSE(IsSubTotalRow(g, r));
    }
}

TEST(GrandTotalRow, BoldCellsPlainRowNumberAndHeightOfDataRow)
{
    TestEnv env;
    SpreadModel g;
    g.setRowHeadersShow(true);
    fillNumbers(g, 1);
    g.setRowHeight(1, 21);
    g.setRow(1);
    g.setRowHidden(true);
    InsertGrandTotalRow(g, 1, true, QStringLiteral("[합 계]"), kTotalBack, -1);
    ASSERT_EQ(g.maxRows(), 2);
    EXPECT_DOUBLE_EQ(g.rowHeight(2), 21);
    EXPECT_TRUE(g.isRowHidden(1));   // shown only for the reading
    g.setCol(2);
    g.setRow(2);
    EXPECT_TRUE(g.fontBold());
    g.setCol(0);
    EXPECT_FALSE(g.fontBold());
}

TEST(ColumnSums, ByValueSkipsSubtotalRowsAndReadsLeadingNumbers)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"a", "10"}, {"b", "20"}, {"소계", "30"}, {"c", "12abc"}, {"d", ""}, {"e", "-"}, {"f", "1,234"}});
    g.setCol(0);
    g.setRow(3);
    g.setCellTag(QStringLiteral("subtot"));
    InsertGrandTotalRow(g, 1, false, QStringLiteral("[합 계]"), kTotalBack, -1);
    SetColSumFormula(g, 2, true, -1);
    // 10 + 20 + 12 + 0 + 0 + 1 ("1,234" reads up to the comma); the subtotal row's 30 is left out.
    EXPECT_EQ(g.cellText(2, 8), QStringLiteral("43"));
    EXPECT_TRUE(g.formulaAt(2, 8).isEmpty());
}

TEST(ColumnSums, NumberCellsSumToPlainNumbers)
{
    TestEnv env;
    SpreadModel g;
    g.setMaxCols(2);
    g.setMaxRows(3);
    SetCellTypeNumber(g, 2, 0, true, -1, true, false);
    g.setText(2, 1, QStringLiteral("1,234,567"));
    g.setText(2, 2, -67.0);
    g.setText(2, 3, QString());
    InsertGrandTotalRow(g, 1, true, QStringLiteral("[합 계]"), kTotalBack, -1);
    SetColSumFormula(g, 2, true, -1);
    EXPECT_EQ(g.cellText(2, 4), QStringLiteral("1234500"));
    EXPECT_EQ(g.displayText(2, 4), QStringLiteral("1,234,500"));
}

TEST(ColumnSums, TotalRowInsideTheGridLeavesOutOtherTotalRows)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"a", "1"}, {"b", "2"}, {"c", "4"}, {"d", "8"}});
    InsertGrandTotalRow(g, 1, false, QStringLiteral("[합 계]"), kTotalBack, 2);   // total at row 2
    InsertGrandTotalRow(g, 1, false, QStringLiteral("[합 계]"), kTotalBack, -1);  // another at the end
    SetColSumFormula2(g, 2, 2);
    EXPECT_EQ(g.cellText(2, 2), QStringLiteral("15"));
}

TEST(ColumnSums, FormulaTextsByPositionOfTheTotalRow)
{
    TestEnv env;
    struct Case { int rows; int col; int row; QString formula; };
    for (const Case& c : {Case{5, 7, 1, "SUM(R2C7:R5C7)"}, Case{5, 7, 3, "SUM(R1C7:R2C7)+SUM(R4C7:R5C7)"},
                          Case{12, 5, -1, "SUM(R1C5:R11C5)"}, Case{12, 5, 12, "SUM(R1C5:R11C5)"}}) {
        SpreadModel g;
        g.setMaxCols(7);
        g.setMaxRows(c.rows);
        for (int r = 1; r <= c.rows; ++r) g.setText(c.col, r, double(r));
        SetColSumFormula(g, c.col, false, c.row);
        const int r = c.row == -1 ? c.rows : c.row;
        EXPECT_EQ(g.formulaAt(c.col, r), c.formula);
        double v = 0;
        ASSERT_TRUE(g.evaluateFormula(c.col, r, &v));
        EXPECT_DOUBLE_EQ(v, c.rows * (c.rows + 1) / 2.0 - r) << c.formula.toStdString();
    }
}

TEST(Locks, ColumnAndRowLocksAndTheirColours)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"a", "1"}, {"b", "2"}});
    SetColLock(g, 2, true, true);
    g.setCol(2);
    g.setRow(1);
    EXPECT_TRUE(g.lock());
    EXPECT_EQ(g.backColor(), GetLockedBackColor());
    SetColLock(g, 2, true, false);
    EXPECT_FALSE(g.lock());
    EXPECT_EQ(g.backColor(), rgb(255, 255, 255));

    SetRowLock(g, 1, true, true);
    SetRowLock(g, 1, true, false);   // unlocking keeps the grey
    g.setCol(1);
    g.setRow(1);
    EXPECT_FALSE(g.lock());
    EXPECT_EQ(g.backColor(), GetLockedBackColor());
}

TEST(Locks, FontSizeHookWithoutDefaultsChangesNothing)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"a"}});
    g.setRowHeight(-1, 17);
    ApplySpreadFontSize(g);
    EXPECT_DOUBLE_EQ(g.rowHeight(1), 17);
    g.setCol(1);
    g.setRow(1);
    EXPECT_DOUBLE_EQ(g.fontSize(), SpreadSheet::defaultFontSize());
}

TEST(ColumnSums, CellNumbersReadLikeTheLeadingNumberRule)
{
    for (const char* t : {"0", "-0", "12", "-12.5", ".5", "-.5", "5.", "1234567890123", "12abc", "1,234", " 7 ", "-",
                          "1e3", "1.5E+2x", "abc", "", "--1", "1.2.3", "０"}) {
        const QString s = QString::fromUtf8(t);
        EXPECT_EQ(kw::grid::CellNumber(s), kw::text::Val(s)) << t;
    }
}

TEST(TotalsGrid, FollowsTheListGridsColumns)
{
    TestEnv env;
    SpreadModel list, sums;
    list.setRowHeadersShow(true);
    list.setMaxCols(4);
    list.setColWidth(0, 5);
    list.setColWidth(2, 14);
    list.setCol(3);
    list.setColHidden(true);
    sums.setMaxRows(1);
    sums.setCol(3);
    sums.setColHidden(false);
    InitSumSpread(sums, list, 2);
    EXPECT_EQ(sums.maxCols(), 4);
    EXPECT_DOUBLE_EQ(sums.colWidth(2), 14);
    EXPECT_TRUE(sums.isColHidden(3));
    EXPECT_FALSE(sums.isColHidden(2));
    EXPECT_EQ(sums.cellText(2, 1), QStringLiteral("[합 계]"));
    EXPECT_EQ(sums.operationMode(), OperationMode::Normal);
    EXPECT_EQ(sums.cellStyle(4, 1).backColor, rgb(224, 240, 224));
    EXPECT_EQ(sums.grayAreaBackColor(), rgb(224, 240, 224));
    EXPECT_TRUE(sums.rowHeadersShow());
    EXPECT_DOUBLE_EQ(sums.colWidth(0), 5);
    EXPECT_EQ(sums.rowHeaderText(1), QStringLiteral(" "));
    EXPECT_EQ(sums.maxRows(), 1);
}
