#pragma once
// The grid kit: one look and one behaviour for every grid of the program. Set-up designs, cell
// functions, shortcut keys and column moves, grand totals, column sums, locks, group subtotals, the
// grid options popup menu and the find dialog.
//
// Addressing is the grid's own: data rows and columns from 1, row 0 the column headers, column 0
// the row headers, -1 for all rows or all columns. The kit's functions take -2 for the active
// column or row. Row kinds are marked in the tag of the row-header cell (column 0): "gndtot" for a
// grand-total row, "subtot" for a row of a subtotal block; untagged rows are data rows.
//
// A list that shows totals refreshes in this order: fill the grid, InsertGrandTotalRow,
// SetColSumFormula for every amount column, then InsertSubTotal.
#include <QString>
#include <QVector>
#include "platform/spread/SpreadSheet.h"

class QWidget;
namespace kw::spread {
class fpSpread;
}

using kw::spread::Color;

// ---- Colours and state --------------------------------------------------------------------------

// Header colours of every grid, set once at start-up (0 until then).
extern long& g_lShadowColor;
extern long& g_lShadowText;

Color GetLockedBackColor();   // RGB(225,225,225)
Color GetOddRowColor();       // RGB(255,255,255)
// The shared even-row colour ("키웬공통"/"Config"/"그리드짝수줄배경색"), RGB(243,249,251) when unset.
Color GetEvenRowColor();
void SetSpreadShadowColor(long color);
void SetSpreadShadowText(long color);

// ---- Set-up and cell functions ------------------------------------------------------------------

// Common set-up of list grids (readOnly) and entry grids. Each step that fails is reported and the
// rest of the set-up goes on.
void CommonSpreadDesign(kw::spread::SpreadSheet& grid, bool readOnly, bool clearRows, bool userColAction,
                        bool rowSelectMode, bool oddEvenColors);
// Set-up of a tick list: everything locked but column editableCol; always emptied.
void CheckListSpreadDesign(kw::spread::SpreadSheet& grid, int editableCol, bool userColAction, bool oddEvenColors);

// Makes a cell, a whole column (row -1) or a whole row (col -1) a number cell with separators and
// the range -999,999,999,999 .. 999,999,999,999. Note the order: the row is the fifth argument.
void SetCellTypeNumber(kw::spread::SpreadSheet& grid, int col, int decimals, bool vCenter, int row, bool negRed,
                       bool hCenter);

// The cell's text (a number cell as a plain number), "" for an empty cell. -2 = the active column
// or row. Does not move the property cursor.
QString GetCellText(const kw::spread::SpreadSheet& grid, int col, int row);
// Points the property cursor at the cell (-2 = active) and returns its text as shown.
QString GetCellDisplayText(kw::spread::SpreadSheet& grid, int col, int row);

// Deletes one row (-2 = the active row; the variable then holds the row deleted). shrink: MaxRows
// becomes the last row holding data. showMsg: the floating message "자료를 삭제하였습니다.".
void DeleteSpreadRow(kw::spread::SpreadSheet& grid, int& row, bool showMsg, bool shrink);
void DeleteSpreadRow(kw::spread::SpreadSheet& grid, const int& row, bool showMsg, bool shrink);

void SetBlockBackColor(kw::spread::SpreadSheet& grid, int col, int row, int col2, int row2, Color color);
void SetBlockForeColor(kw::spread::SpreadSheet& grid, int col, int row, int col2, int row2, Color color);

// Makes column col of an entry grid a date column typed in the short forms its window's end of edit
// reads with MyFormatDate (a day, a month and day, six or eight digits, a whole date): a text
// pasted or dropped on a cell of it is read the same way and replaces the cell's date; one that
// names no date is refused with MyFormatDate's message, and the cell keeps its text.
void SetTypedDateCol(kw::spread::fpSpread& grid, int col);

// ---- Shortcut keys and column moves ---------------------------------------------------------------

// From a grid's key-down handler (classic key code and shift bits): Ctrl+F find, Ctrl+E hide the
// active row, Ctrl+W show the rows above and below it, Ctrl+H the shortcut list.
void SpreadShortcutKeyDown(kw::spread::SpreadSheet& grid, int keyCode, int shift);
void ShowSpreadShortcutList(kw::spread::SpreadSheet& grid);
// Moves columns fromCol..toCol so that they stand before the column that was destCol (numbers
// before the move). To bring column c to position p: fromCol = toCol = c, destCol = p + 1 when
// c < p, else p.
void SpreadMyMoveCols(kw::spread::SpreadSheet& grid, int fromCol, int toCol, int destCol);

// ---- Find --------------------------------------------------------------------------------------

// Opens the find dialog modally on the grid; -1 for the whole width.
void ShowSpreadFind(kw::spread::SpreadSheet& grid, int minCol = -1, int maxCol = -1);

// ---- Grand totals, totals grid, locks ------------------------------------------------------------

// Adds the grand-total row (row -1: at the end; else inserted at row) with caption in column col,
// coloured, locked and marked "gndtot"; its tick-box and button cells become plain cells.
void InsertGrandTotalRow(kw::spread::SpreadSheet& grid, int col, bool bold, const QString& caption, Color backColor,
                         int row = -1);
// Puts the total of column col into the total row (-1: the last row): with byValue a number
// (SetColSumFormula2), else a SUM formula over the other rows.
void SetColSumFormula(kw::spread::SpreadSheet& grid, int col, bool byValue, int row = -1);
// Writes the total of column col as a number, leaving out subtotal rows (and grand-total rows when
// the total row is not the last row). The column is widened where the total (or the largest or
// smallest amount of the column) would not show whole.
void SetColSumFormula2(kw::spread::SpreadSheet& grid, int col, int row = -1);
// Sets up a one-row totals grid under a list grid, with the list's columns.
void InitSumSpread(kw::spread::SpreadSheet& sumGrid, const kw::spread::SpreadSheet& mainGrid, int captionCol);
void SetColLock(kw::spread::SpreadSheet& grid, int col, bool setColor, bool lock);
void SetRowLock(kw::spread::SpreadSheet& grid, int row, bool setColor, bool lock);
bool IsSubTotalRow(kw::spread::SpreadSheet& grid, int row);
// Applies the kit's default font size and row height; no default is ever set, so it leaves the
// grid as it is.
void ApplySpreadFontSize(kw::spread::SpreadSheet& grid);

// ---- Column widths that show their figures ----------------------------------------------------------

// Widens column col (never narrows it) so that the text of the given rows shows whole in each
// cell's own font. A width changed here is not a user's change: it raises no event and is not
// saved in the layout file.
void WidenColToRows(kw::spread::SpreadSheet& grid, int col, const QVector<int>& rows);
// Widens column col so that every text it shows from firstRow to lastRow (-1: the last row) shows
// whole: for columns of formatted texts (dates, telephone, resident and account numbers).
void FitColWidthToText(kw::spread::SpreadSheet& grid, int col, int firstRow = 1, int lastRow = -1);
// A total or subtotal row carries no tick box or button: such cells of the row become plain text.
void ClearRowControls(kw::spread::SpreadSheet& grid, int row);

// ---- Group subtotals ------------------------------------------------------------------------------

// Walks the rows from firstRow and, after each run of rows with the same key, inserts a subtotal
// block with the sums of sumCols[0..sumColsLast]. See the call table of the list windows for the
// usual values; captions "[소 계]" or "[계]". In normal mode a group of one row gets no block here;
// a window that wants one under every group passes SubTotalOptions::allGroups.
void InsertSubTotal(kw::spread::SpreadSheet& grid, int keyCol, const QVector<int>& sumCols, short sumColsLast,
                    int captionCol, int copyCol1 = 0, int firstRow = 1, bool hasTotalRow = true, int endRow = 0,
                    bool twoColKey = false, int copyCol2 = 0, bool fillKeys = false, int fillFromCol = 0,
                    bool bold = true, bool periodAllGroups = false, int fillToCol = 0,
                    const QString& caption = QStringLiteral("[소 계]"), short spacerRow = 0, bool pageBreak = false,
                    short extraRows = 0, int carryCol1 = 0, int carryCol2 = 0, int periodCol = -1,
                    int plainCaption = -1);
// The same with every setting named, including the "all groups" choice:
//     InsertSubTotal(grid, {.keyCol = 2, .sumCols = {5, 6}, .captionCol = 2, .allGroups = true});
struct SubTotalOptions {
    int keyCol = 1;                 // column whose value changes between groups
    QVector<int> sumCols;           // columns summed in each block
    int sumCount = -1;              // how many of sumCols are summed (-1: all of them)
    int captionCol = 1;             // column of the caption
    int copyCol1 = 0;               // column copied from the group's last row into the block (0: none)
    int firstRow = 1;               // first data row
    bool hasTotalRow = true;        // the grid ends with a grand-total row
    int endRow = 0;                 // last row walked (0: up to the grand total or the last row)
    bool twoColKey = false;         // the key is the text of keyCol - 1 and keyCol together
    int copyCol2 = 0;               // a second column copied into the block (0: none)
    bool fillKeys = false;          // repeat the key on every row of a group
    int fillFromCol = 0;            // first column repeated with fillKeys
    bool bold = true;               // block rows bold
    bool periodAllGroups = false;   // period mode: a block also for groups of one row
    int fillToCol = 0;              // last column repeated with fillKeys
    QString caption = QStringLiteral("[소 계]");
    short spacerRow = 0;            // empty rows after each block
    bool pageBreak = false;         // page break after each block
    short extraRows = 0;            // extra rows in each block
    int carryCol1 = 0;              // columns carried into the block's extra rows
    int carryCol2 = 0;
    int periodCol = -1;             // period mode: the column of the period (-1: normal mode)
    int plainCaption = -1;          // column that shows the key without the caption (-1: none)
    bool allGroups = false;         // normal mode: a block also for groups of one row
};
void InsertSubTotal(kw::spread::SpreadSheet& grid, const SubTotalOptions& options);
// Inserts (unless noInsert) and formats one subtotal block of count + 1 rows at row; the block's
// tick-box and button cells become plain cells.
void InsertSubTotalRows(kw::spread::SpreadSheet& grid, int row, bool bold, bool noInsert, bool colorRows, short count);

// ---- Grid options popup menu ----------------------------------------------------------------------

// The right-click menu of list grids: separator marks, row-number width, row height, font size,
// layout reset, report columns, shortcut list and subtotal hiding.
void ShowSpreadPopupMenu(QWidget* form, kw::spread::fpSpread& grid, bool allowReportCols = true,
                         const QString& iniKey = QString(), bool allowShortcutList = false, bool allowSubtotal = true,
                         bool hasSecondGrid = false, kw::spread::fpSpread* secondGrid = nullptr, bool useIndex = false,
                         bool toggleTag = false);

// ---- Layout files ---------------------------------------------------------------------------------

// Lets the layout files (LoadFormIni, SaveSpreadIni...) reach the grid widgets. Called by the
// designs; the program also calls it once at start-up.
void InstallSpreadLayoutGrid();
