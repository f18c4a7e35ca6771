// Grid kit: column widths that show a column's figures whole, and the plain cells of total rows.
#include "grid/modSpread60.h"

#include "platform/spread/fpSpread.h"

#include <QGuiApplication>
#include <algorithm>

using namespace kw::spread;

namespace {

// Character count weighted by width: Hangul and other wide characters count twice.
int textWeight(const QString& text)
{
    int w = 0;
    for (const QChar ch : text) w += ch.unicode() >= 0x1100 ? 2 : 1;
    return w;
}

} // namespace

void WidenColToRows(SpreadSheet& grid, int col, const QVector<int>& rows)
{
    // Text is measured in the screen's fonts; without a screen (a headless tool) nothing is widened.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (col < 1 || col > grid.maxCols()) return;
    int needed = 0;
    for (int r : rows)
        if (r >= 1 && r <= grid.maxRows()) needed = std::max(needed, cellTextPixels(grid, col, r));
    if (needed > SpreadSheet::colWidthToPixels(grid.colWidth(col))) grid.setColWidth(col, colWidthForPixels(needed));
}

void FitColWidthToText(SpreadSheet& grid, int col, int firstRow, int lastRow)
{
    if (col < 1 || col > grid.maxCols()) return;
    const int last = lastRow < 0 || lastRow > grid.maxRows() ? grid.maxRows() : lastRow;
    // Only the texts that may be the widest are measured: those within two characters of the
    // longest (a digit, a separator and a Latin letter differ by a few pixels at most).
    QVector<std::pair<int, int>> candidates;   // weight, row
    int longest = 0;
    for (int r = std::max(1, firstRow); r <= last; ++r) {
        const int w = textWeight(grid.displayText(col, r));
        if (w == 0 || w < longest - 2) continue;
        longest = std::max(longest, w);
        candidates.push_back({w, r});
    }
    QVector<int> rows;
    for (const auto& [w, r] : candidates)
        if (w >= longest - 2) rows.push_back(r);
    WidenColToRows(grid, col, rows);
}

void ClearRowControls(SpreadSheet& grid, int row)
{
    const int cursorCol = grid.col(), cursorRow = grid.row();
    for (int c = 1; c <= grid.maxCols(); ++c) {
        grid.setCol(c);
        grid.setRow(row);
        const CellType t = grid.cellType();
        if (t == CellType::CheckBox || t == CellType::Button) grid.setCellType(CellType::StaticText);
    }
    grid.setCol(cursorCol);
    grid.setRow(cursorRow);
}
