// Grand-total row, column sums by value and by formula, locks and the row marks.
#include <gtest/gtest.h>
#include "GridFixture.h"
#include "TestEnv.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "grid/GridSum.h"
#include "grid/modSpread60.h"
#include "platform/spread/SpreadModel.h"
#include <QFont>
#include <QFontMetrics>
#include <cmath>
#include <vector>

using namespace kw::spread;
using gridtest::column;
using gridtest::fill;

namespace {
const Color kTotalBack = rgb(224, 240, 224);

// Column 1 gets the label "rN" and column 2 gets 10 * N; column 3 is left empty, so the lock and
// colour checks read a cell that holds no data.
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
    // Row -1 appends the total at row 11; row 4 inserts it there and pushes r4 down to row 5; rows
    // 11 and 12, both past the last of ten rows, insert nothing and leave r5 in place.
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
        // The gndtot mark is the tag of the row's header cell, column 0.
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
    // The new total row takes the height of the data row above it (21), even though that row is
    // hidden.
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
    // With the subtot tag set on row 3, "12abc" reads as 12, the empty text and "-" read as 0, and
    // "1,234" reads as 1.
    fill(g, {{"a", "10"}, {"b", "20"}, {"소계", "30"}, {"c", "12abc"}, {"d", ""}, {"e", "-"}, {"f", "1,234"}});
    g.setCol(0);
    g.setRow(3);
    g.setCellTag(QStringLiteral("subtot"));
    InsertGrandTotalRow(g, 1, false, QStringLiteral("[합 계]"), kTotalBack, -1);
    SetColSumFormula(g, 2, true, -1);
    // 10 + 20 + 12 + 0 + 0 + 1 ("1,234" reads up to the comma); the subtotal row's 30 is left out.
    EXPECT_EQ(g.cellText(2, 8), QStringLiteral("43"));
    // A by-value sum writes a plain number and no formula.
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
    // "1,234,567" is read as 1234567 and the second cell as -67, so 1234567 - 67 = 1234500, with
    // the empty cell adding 0; cellText keeps the plain figure and displayText adds separators.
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
    // After the first insert the rows are a, total, b, c, d, total; the sum written at row 2 is 1
    // + 2 + 4 + 8 = 15, leaving out both total rows.
    SetColSumFormula2(g, 2, 2);
    EXPECT_EQ(g.cellText(2, 2), QStringLiteral("15"));
}

TEST(ColumnSums, FormulaTextsByPositionOfTheTotalRow)
{
    TestEnv env;
    struct Case { int rows; int col; int row; QString formula; };
    // A total at row 3 of five rows splits the sum into ranges above and below it; row -1 on
    // twelve rows puts the total on row 12, and 12 given outright gives the same formula.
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
        // Each row r is seeded with the value r and the total row's own seed is not summed, so the
        // expected value is n(n + 1) / 2 - r, e.g. 15 - 3 = 12 for row 3 of five.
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
    // Locking a column paints it the locked back colour, and unlocking it brings back white; a row
    // keeps the grey after unlocking, as checked below.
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
    // Row -1 sets the height of every row, so row 1 holds 17 before the hook runs.
    g.setRowHeight(-1, 17);
    ApplySpreadFontSize(g);
    EXPECT_DOUBLE_EQ(g.rowHeight(1), 17);
    g.setCol(1);
    g.setRow(1);
    EXPECT_DOUBLE_EQ(g.fontSize(), SpreadSheet::defaultFontSize());
}

TEST(ColumnSums, CellNumbersReadLikeTheLeadingNumberRule)
{
    // Signs, missing or trailing digits around the point, exponents, separators, spaces, repeated
    // signs or points and a full-width digit are each compared with Val's reading of the same
    // text.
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
    // The 2 names the caption column: "[합 계]" lands in column 2. The widths and hidden states are
    // copied from the list, so the sums grid's shown column 3 becomes hidden to match.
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
    // The single row's header shows a single space rather than a row number.
    EXPECT_EQ(sums.rowHeaderText(1), QStringLiteral(" "));
    EXPECT_EQ(sums.maxRows(), 1);
}

namespace {
// Pixels the grid needs for a text in its default font: the advance plus the cell's inner padding.
int neededPixels(const QString& text, bool bold)
{
    QFont f(SpreadSheet::defaultFontName());
    f.setPointSizeF(SpreadSheet::defaultFontSize());
    f.setBold(bold);
    // The 5 pixels are the cell's inner padding on top of the text's advance.
    return QFontMetrics(f).horizontalAdvance(text) + 5;
}
// Converts the column's stored width to the pixels it is drawn with, so it can be compared with
// neededPixels.
int shownPixels(const SpreadSheet& g, int col) { return SpreadSheet::colWidthToPixels(g.colWidth(col)); }
} // namespace

// An amount column is wide enough for its total row (bold) and for its largest and smallest amount;
// a column already wide enough keeps its width.
TEST(ColumnSums, AmountColumnIsWideEnoughForItsFigures)
{
    TestEnv env;
    struct Case {
        const char* name;
        double width;
        std::vector<double> amounts;
        const char* widest;   // the text that must show whole
        bool bold;
        bool widened;
    };
    // In the first case the widest text is the bold total, 6100000 * 2 = 12,200,000. In the second
    // the total is only -10000000 + 10000001 = 1, so the widest text is the plain -10,000,000 in a
    // data row. The third starts at width 20, which is already enough.
    const Case cases[] = {
        {"total of two amounts", 8.5, {6100000, 6100000}, "12,200,000", true, true},
        {"a negative amount wider than the total", 8.5, {-10000000, 10000001}, "-10,000,000", false, true},
        {"a column already wide enough", 20, {6100000, 6100000}, "12,200,000", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpreadModel g;
        g.setMaxCols(2);
        g.setMaxRows(int(c.amounts.size()));
        g.setColWidth(2, c.width);
        SetCellTypeNumber(g, 2, 0, true, -1, true, false);
        for (int r = 1; r <= int(c.amounts.size()); ++r) g.setText(2, r, c.amounts[r - 1]);
        InsertGrandTotalRow(g, 1, true, QStringLiteral("[합 계]"), kTotalBack, -1);
        g.setCol(1);
        g.setRow(1);
        SetColSumFormula(g, 2, true, -1);
        // The bold flag matters because bold text measures wider.
        EXPECT_GE(shownPixels(g, 2), neededPixels(QString::fromUtf8(c.widest), c.bold));
        if (!c.widened) EXPECT_EQ(g.colWidth(2), c.width);
        // Widening moves the cell cursor, and the test pins where it is left: on the last data
        // row, not on row 1 where it was set.
        EXPECT_EQ(g.row(), int(c.amounts.size())) << "the cursor ends on the last row read";
    }
}

// A column of formatted texts widens to its widest text, measured among all its rows; it never narrows.
TEST(ColumnWidths, FormattedTextsShowWhole)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"김", "02-123-4567", "900101-1234567", "x"},
             {"이", "010-1234-5678", "", "y"},
             {"박", "", "800202-2345678", "z"}});
    // Columns 2 and 3 start narrower than their longest texts; column 4 starts at 30, far wider
    // than its one-letter texts.
    g.setColWidth(2, 11.83);
    g.setColWidth(3, 12.75);
    g.setColWidth(4, 30);
    for (int c = 2; c <= 4; ++c) FitColWidthToText(g, c);
    EXPECT_GE(shownPixels(g, 2), neededPixels(QStringLiteral("010-1234-5678"), false));
    EXPECT_GE(shownPixels(g, 3), neededPixels(QStringLiteral("900101-1234567"), false));
    // Column 4 keeps its 30 because fitting never narrows.
    EXPECT_EQ(g.colWidth(4), 30.0);
}

// Tick boxes and buttons belong to record rows: the total and subtotal rows show plain cells there.
TEST(GrandTotalRow, TotalAndSubtotalRowsCarryNoTicksOrButtons)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"A", "10"}, {"A", "20"}, {"B", "5"}, {"B", "7"}});
    g.setMaxCols(4);
    // Row -1 gives the whole column a tick box and column 4 a button, including rows inserted
    // later, which the loop below checks row by row.
    g.setCursor(3, -1);
    g.setCellType(CellType::CheckBox);
    g.setCursor(4, -1);
    g.setCellType(CellType::Button);
    g.setTypeButtonText(QStringLiteral("명세서"));
    InsertGrandTotalRow(g, 1, true, QStringLiteral("[합 계]"), kTotalBack, -1);
    SetColSumFormula(g, 2, true, -1);
    InsertSubTotal(g, 1, {2}, 0, 1);
    ASSERT_EQ(gridtest::marks(g), QStringList({"", "", "subtot", "", "", "subtot", "gndtot"}));
    for (int r = 1; r <= g.maxRows(); ++r) {
        SCOPED_TRACE(r);
        // A row with an empty header tag is a record row and must keep the tick box and the
        // button; total and subtotal rows must show plain cells there.
        const bool record = g.cellTagAt(0, r).isEmpty();
        g.setCursor(3, r);
        EXPECT_EQ(g.cellType() == CellType::CheckBox, record);
        g.setCursor(4, r);
        EXPECT_EQ(g.cellType() == CellType::Button, record);
    }
}

// A figure held with more decimals than its cell shows is rounded as the rounding functions round it
// (its fifteen-digit figure, half away from zero): in the text shown and printed, in the plain text,
// in the number the export writes and in the column's sum, which adds the figures as shown. No digit
// past the fifteenth is shown.
TEST(ColumnSums, FiguresHeldWithMoreDecimalsThanShownRoundOneWay)
{
    TestEnv env;
    const struct {
        double held;
        const char* shown;
    } cases[] = {
        {150'000'000.015, "150,000,000.02"},
        {272'804'457.835, "272,804,457.84"},
        {-19'727'195'543.165, "-19,727,195,543.17"},
        {99'999'999'999.995, "100,000,000,000.00"},
        {913'636'144'504'609.88, "913,636,144,504,610.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        SpreadModel g;
        g.setMaxCols(1);
        g.setMaxRows(2);
        SetCellTypeNumber(g, 1, 2, true, -1, true, false);
        g.setText(1, 1, c.held);
        g.setText(1, 2, 0.001);   // shown as 0.00: adds nothing to the sum
        InsertGrandTotalRow(g, 1, true, QStringLiteral("[합 계]"), kTotalBack, -1);
        SetColSumFormula(g, 1, false, -1);
        const QString plain = QString::fromLatin1(c.shown).remove(u',');
        EXPECT_EQ(g.displayText(1, 1).toStdString(), c.shown);
        // The stored text must be the shown figure without separators (rounded to two decimals),
        // not the held figure with its third decimal.
        EXPECT_EQ(g.cellText(1, 1).toStdString(), kw::text::NumberAsStored(plain.toDouble()).toStdString());
        double exported = 0;
        ASSERT_TRUE(g.cellNumber(1, 1, &exported));
        // The number the export reads, through cellNumber, must match that rounded figure too.
        EXPECT_EQ(kw::text::NumberAsStored(exported).toStdString(), kw::text::NumberAsStored(plain.toDouble()).toStdString());
        // Row 3 is the total row, and row 2 shows 0.00, so the sum equals the first row as shown.
        EXPECT_EQ(g.displayText(1, 3).toStdString(), c.shown);
    }

    // Halves at two decimals from 1억 to 1,000억, each as RoundOff rounds it.
    SpreadModel g;
    const int n = 3000;
    g.setMaxCols(1);
    g.setMaxRows(n);
    SetCellTypeNumber(g, 1, 2, true, -1, true, false);
    std::vector<double> held;
    for (int k = 0; k < n; ++k) {
        // The exponent k / n runs from 0 to just below 1, so cents run from 1e10 up to almost
        // 1e13. Each figure then gets a third decimal of 5: for example, cents 12345678901 gives
        // the text "123456789.015".
        const qint64 cents = std::llround(1e10 * std::pow(1000.0, double(k) / n));
        held.push_back(QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100 * 10 + 5, 3, 10, QLatin1Char('0')).toDouble());
        g.setText(1, k + 1, held.back());
    }
    QStringList wrong;
    for (int k = 0; k < n; ++k) {
        // RoundOff to two decimals is the reference for the number read back and for the text
        // shown with the "#,##0.00" format.
        const double r = RoundOff(held[size_t(k)], 2);
        double v = 0;
        if (!g.cellNumber(1, k + 1, &v) || v != r || g.displayText(1, k + 1) != kw::text::FormatNumber(r, QStringLiteral("#,##0.00")))
            wrong << QStringLiteral("%1 shown %2").arg(kw::text::NumberAsStored(held[size_t(k)]), g.displayText(1, k + 1));
    }
    // Only the first five wrong rows are printed, after the count.
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << n << ":\n" << wrong.mid(0, 5).join(u'\n').toStdString();
}
