// Grid kit: the grand-total row, column sums, the separate totals grid and row/column locks.
#include "grid/modSpread60.h"
#include "core/AppState.h"

#include "core/text/VbConv.h"
#include "grid/GridRows.h"
#include "grid/GridSum.h"
#include "core/ui/modMsgBox.h"

#include <exception>

using namespace kw::spread;
using kw::grid::kGrandTotalMark;
using kw::grid::kSubTotalMark;

namespace {

// Back colour of the totals grid, used for both its cells and its gray area.
constexpr Color kSumGridBack = rgb(224, 240, 224);
// Colour SetColLock gives a column that it unlocks when colouring is asked for.
constexpr Color kUnlockedBack = rgb(255, 255, 255);

// Kit defaults of the font-size hook; nothing sets them, so 0 (unset) stays.
short& g_iDefaultFontSize = kw::detail::theAppState.gridDefaultFontSize;
double& g_dDefaultRowHeight = kw::detail::theAppState.gridDefaultRowHeight;

} // namespace

// A row of -1 appends the total after the last row, and a row from 1 to maxRows inserts it there.
// The grid grows by one first. With maxRows 10, row -1 gives maxRows 11 and r 11, while row 4
// gives maxRows 11 and a new row 4, with the old row 4 moved to 5.
void InsertGrandTotalRow(SpreadSheet& grid, int col, bool bold, const QString& caption, Color backColor, int row)
{
    if (row > grid.maxRows()) return;
    if (row == 0 || row < -1) return;   // no data row to put it at
    grid.setMaxRows(grid.maxRows() + 1);
    int r = row;
    if (row == -1) r = grid.maxRows();
    else grid.insertRows(r, 1);

    // The caption is written first, then columns 1 to maxCols of the row are coloured and locked
    // as one block.
    grid.setText(col, r, caption);
    grid.setCol(1);
    grid.setRow(r);
    grid.setCol2(grid.maxCols());
    grid.setRow2(r);
    grid.setBlockMode(true);
    grid.setBackColor(backColor);
    grid.setLock(true);
    grid.setBlockMode(false);

    // The column-0 tag marks the row as a grand total, which SetColSumFormula2 tests when it scans
    // rows.
    grid.setCol(0);
    grid.setRow(r);
    grid.setCellTag(kGrandTotalMark);
    ClearRowControls(grid, r);

    if (bold) kw::grid::SetRowBold(grid, r);

    // The total row takes the height of a data row; a hidden source row is shown for the reading.
    if (grid.maxRows() > 1) {
        // When the total was appended, the row above it is copied; otherwise the new last row is.
        // With maxRows 11, r 11 copies row 10, and r 4 copies row 11.
        const int source = r == grid.maxRows() ? grid.maxRows() - 1 : grid.maxRows();
        const bool hidden = grid.isRowHidden(source);
        if (hidden) {
            grid.setRow(source);
            grid.setRowHidden(false);
        }
        grid.setRowHeight(r, grid.rowHeight(source));
        if (hidden) {
            grid.setRow(source);
            grid.setRowHidden(true);
        }
    }
}

// With byValue the total is a computed number; otherwise it is a live SUM over every other row of
// the column. For col 3, maxRows 10 and r 4, the formula is SUM(R1C3:R3C3)+SUM(R5C3:R10C3). For r
// 10 it is SUM(R1C3:R9C3), and for r 1 it is SUM(R2C3:R10C3).
void SetColSumFormula(SpreadSheet& grid, int col, bool byValue, int row)
{
    const int maxRows = grid.maxRows();
    if (row > maxRows) return;
    if (byValue) {
        SetColSumFormula2(grid, col, row);
        return;
    }
    const int r = row == -1 ? maxRows : row;
    const QString c = QString::number(col);
    auto range = [&](int from, int to) {
        return QStringLiteral("SUM(R%1C%2:R%3C%2)").arg(from).arg(c).arg(to);
    };
    QString formula;
    if (r == maxRows) formula = range(1, maxRows - 1);
    else if (r == 1) formula = range(2, maxRows);
    else formula = range(1, r - 1) + QStringLiteral("+") + range(r + 1, maxRows);
    grid.setCol(col);
    grid.setRow(r);
    grid.setFormula(formula);
}

// Rows tagged as subtotals are skipped. Grand-total rows are skipped only when the total sits
// inside the data. Each value comes from cellNumber, or else from parsing the cell text, and is
// added through AddCarried.
void SetColSumFormula2(SpreadSheet& grid, int col, int row)
{
    try {
        const int maxRows = grid.maxRows();
        if (row > maxRows) return;
        const int r = row == -1 ? maxRows : row;
        const bool totalIsLast = r == maxRows;
        const int lastRead = totalIsLast ? maxRows - 1 : maxRows;
        double sum = 0;
        // Row 0 means nothing read yet, so the first value read sets both extremes.
        int largest = 0, smallest = 0;   // rows of the largest and smallest amount, for the width
        double largestValue = 0, smallestValue = 0;
        for (int i = 1; i <= lastRead; ++i) {
            const QString mark = grid.cellTagAt(0, i);
            if (mark == kSubTotalMark) continue;
            if (!totalIsLast && mark == kGrandTotalMark) continue;
            double v = 0;
            if (!grid.cellNumber(col, i, &v)) v = kw::grid::CellNumber(grid.cellText(col, i));
            sum = kw::grid::AddCarried(sum, v);
            if (largest == 0 || v > largestValue) largest = i, largestValue = v;
            if (smallest == 0 || v < smallestValue) smallest = i, smallestValue = v;
        }
        // The property cursor ends on the last row read, as a scan through it leaves it.
        if (lastRead >= 1) {
            grid.setCol(col);
            grid.setRow(lastRead);
        }
        grid.setText(col, r, sum);
        // The property cursor stays where the scan left it.
        const int cursorCol = grid.col(), cursorRow = grid.row();
        // The column is widened to fit the total and the longest and shortest amounts. The cursor
        // is saved and restored around the call.
        WidenColToRows(grid, col, {r, largest, smallest});
        grid.setCol(cursorCol);
        grid.setRow(cursorRow);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("SetColSumFormula2"), QStringLiteral("modSpread60"));
    }
}

// The totals grid copies the main grid's column count, hidden columns and widths, so each sum
// lines up under its column. Hidden columns keep whatever width they had.
void InitSumSpread(SpreadSheet& sumGrid, const SpreadSheet& mainGrid, int captionCol)
{
    sumGrid.setAppearanceStyle(0);
    const int cols = mainGrid.maxCols();
    sumGrid.setMaxCols(cols);
    for (int c = 1; c <= cols; ++c) {
        sumGrid.setCol(c);
        if (mainGrid.isColHidden(c)) {
            sumGrid.setColHidden(true);
        } else {
            sumGrid.setColHidden(false);
            sumGrid.setColWidth(c, mainGrid.colWidth(c));
        }
    }
    CommonSpreadDesign(sumGrid, true, false, true, true, true);
    sumGrid.setOperationMode(OperationMode::Normal);
    sumGrid.setSelectBlockOptions(SelectBlockNone);
    if (sumGrid.maxRows() < 1) sumGrid.setMaxRows(1);   // the one totals row
    sumGrid.setText(captionCol, 1, QStringLiteral("[합 계]"));
    sumGrid.setActiveCell(0, 0);
    // Col -1 with the last row addresses that whole row for the back colour.
    sumGrid.setCol(-1);
    sumGrid.setRow(sumGrid.maxRows());
    sumGrid.setBackColor(kSumGridBack);
    sumGrid.setGrayAreaBackColor(kSumGridBack);
    // The row-header column takes the main grid's width and gets static text, so the columns stay
    // aligned.
    if (mainGrid.rowHeadersShow()) {
        sumGrid.setRowHeadersShow(true);
        sumGrid.setColWidth(0, mainGrid.colWidth(0));
        sumGrid.setCol(0);
        sumGrid.setRow(1);
        sumGrid.setCellType(CellType::StaticText);
        sumGrid.setText(0, 1, QStringLiteral(" "));
    }
}

// Row -1 addresses the whole column. With colouring on, locking paints the locked colour and
// unlocking paints white.
void SetColLock(SpreadSheet& grid, int col, bool setColor, bool lock)
{
    grid.setCol(col);
    grid.setRow(-1);
    grid.setLock(lock);
    if (setColor) grid.setBackColor(lock ? GetLockedBackColor() : kUnlockedBack);
}

// Unlike SetColLock, unlocking never repaints, so a row keeps its locked colour.
void SetRowLock(SpreadSheet& grid, int row, bool setColor, bool lock)
{
    grid.setCol(-1);
    grid.setRow(row);
    grid.setLock(lock);
    if (setColor && lock) grid.setBackColor(GetLockedBackColor());
}

// Leaves the property cursor on column 0 of the row.
bool IsSubTotalRow(SpreadSheet& grid, int row)
{
    grid.setCol(0);
    grid.setRow(row);
    return grid.cellTag() == kSubTotalMark;
}

// Does nothing unless both defaults are set. The whole sheet takes the default font size and row
// height. The header row then gets size 10 and a height of 20 when the default is 18 or more, or
// default + 2 otherwise: 15 gives 17, and 18 gives 20.
void ApplySpreadFontSize(SpreadSheet& grid)
{
    if (g_dDefaultRowHeight == 0 || g_iDefaultFontSize == 0) return;
    grid.setCol(-1);
    grid.setRow(-1);
    grid.setFontSize(g_iDefaultFontSize);
    grid.setRowHeight(-1, g_dDefaultRowHeight);
    grid.setRow(0);
    grid.setFontSize(10);
    grid.setRowHeight(0, g_dDefaultRowHeight >= 18 ? 20 : g_dDefaultRowHeight + 2);
}
