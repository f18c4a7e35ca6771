#pragma once
// The spreadsheet grid's data and behaviour without any widget: cells (text, value, formula, tag,
// note), sparse cell/row/column/sheet properties, column-header rows with spans, hidden rows and
// columns, column ids, the property cursor, R1C1 formulas, sort and search.
//
// Property cursor. A cell property is read and written after pointing the cursor at a cell or range
// with setCol/setRow (and setCol2/setRow2 with setBlockMode(true) for a block):
//   Col c, Row r    one cell              Col -1, Row r   the whole row r (row header cell included)
//   Col c, Row -1   the whole column c    Col -1, Row -1  the whole sheet
// Row -1 covers the data rows, not the column-header rows. Writing a property over a range makes it
// apply to every cell of the range; of several writes that cover a cell the latest one wins.
// Reading returns the value that applies to the cursor's cell, or for a whole row/column/sheet the
// value set at that level (falling back to the wider level and the default).
//
// Header cells (column 0, and the column-header rows) take their back and text colours from
// ShadowColor/ShadowText unless a colour was set on the header cell itself.
//
// Rows and columns: insertRows/deleteRows/insertCols/deleteCols keep MaxRows/MaxCols (rows pushed
// past the end are dropped, rows opened at the end are blank); callers grow or shrink MaxRows
// themselves. moveColRange moves contents, cell settings, header cells, width, hidden state and the
// column id.
//
// Number cells store their value; value()/getText()/cellText() report it as a plain number without
// separators ("1234.5"), text()/displayText() as shown ("1,234.50").
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include "platform/spread/SpreadTypes.h"

namespace kw::spread {

class SheetData;   // private storage

// The column width (character units) of a column that is px pixels wide, rounded up so that the
// column is at least px pixels wide.
double colWidthForPixels(int px);

// Receives the changes of a sheet (the item model and the view use it).
class SheetListener {
public:
    virtual ~SheetListener() = default;
    // Data rows/cols first..first+count-1 (grid numbering) are about to be added at the end / were added.
    virtual void sheetRowCountAboutToChange(int oldCount, int newCount) {}
    virtual void sheetRowCountChanged(int oldCount, int newCount) {}
    virtual void sheetColCountAboutToChange(int oldCount, int newCount) {}
    virtual void sheetColCountChanged(int oldCount, int newCount) {}
    // Contents or looks of a block of data cells changed (-1 for all).
    virtual void sheetCellsChanged(int col, int row, int col2, int row2) {}
    // Widths, heights, hidden rows/cols, spans, merges, headers or sheet-wide settings changed.
    virtual void sheetLayoutChanged() {}
    // A check-box cell changed its state through a write (not through the user).
    virtual void sheetCheckStateChanged(int col, int row, bool ticked) {}
    // setActiveCell / setTopRow / setLeftCol were called.
    virtual void sheetActiveCellChanged(int col, int row) {}
    virtual void sheetTopLeftRequested(int leftCol, int topRow) {}
    // ReDraw was switched on again after changes made while it was off.
    virtual void sheetRedrawResumed() {}
    // ReDraw was switched off or on.
    virtual void sheetRedrawChanged(bool on) {}
    // The selected rows or the selected block were set through the sheet.
    virtual void sheetSelectionChanged() {}
    // Sheet-wide settings that change how the grid behaves (modes, keys, colours) were written.
    virtual void sheetSettingsChanged() {}
};

class SpreadSheet {
public:
    SpreadSheet();
    virtual ~SpreadSheet();
    SpreadSheet(const SpreadSheet&) = delete;
    SpreadSheet& operator=(const SpreadSheet&) = delete;

    void addListener(SheetListener* l);
    void removeListener(SheetListener* l);

    // ---- Size and header layout -------------------------------------------------------------
    int maxRows() const;
    void setMaxRows(int n);
    int maxCols() const;
    void setMaxCols(int n);
    int colHeaderRows() const;           // number of column-header rows, 1 by default
    void setColHeaderRows(int n);
    bool rowHeadersShow() const;
    void setRowHeadersShow(bool on);
    bool colHeadersShow() const;
    void setColHeadersShow(bool on);
    int dataRowCnt() const;              // number of the last data row holding data, 0 when none
    int dataColCnt() const;              // number of the last column holding data, 0 when none

    // ---- Property cursor ---------------------------------------------------------------------
    int col() const;   void setCol(int c);
    int row() const;   void setRow(int r);
    int col2() const;  void setCol2(int c);
    int row2() const;  void setRow2(int r);
    bool blockMode() const;  void setBlockMode(bool on);
    void setCursor(int c, int r) { setCol(c); setRow(r); }

    // ---- Cell data at the cursor ---------------------------------------------------------------
    QString text() const;                // as shown (number cells formatted)
    void setText(const QString& t);      // every cell of the cursor's range
    QString value() const;               // plain value (number cells without separators)
    void setValue(const QString& v);
    QString formula() const;             // R1C1 formula, "" when none
    void setFormula(const QString& f);   // "" removes formulas of the range
    QString cellTag() const;
    void setCellTag(const QString& tag);
    QString cellNote() const;
    void setCellNote(const QString& note);

    // ---- Cell data by address ----------------------------------------------------------------
    // Writes a text (number cells parse it) without moving the cursor.
    void setText(int col, int row, const QString& t);
    // Writes a number; a text cell gets its plain number text.
    void setText(int col, int row, double v);
    // True when the cell holds text (or a formula result); out gets the plain value text.
    bool getText(int col, int row, QString& out) const;
    QString cellText(int col, int row) const;      // plain value text, "" when empty
    // The number cellText() would read as, without going through text: the formula result, or a
    // number cell's value rounded to its decimals. False for other cells (read their text then).
    bool cellNumber(int col, int row, double* out) const;
    // True when the cell or its row carries settings of its own; false when every setting of the
    // cell comes from its column and the sheet (so it looks like every such cell of the column).
    bool cellHasOwnSettings(int col, int row) const;
    QString displayText(int col, int row) const;   // as shown
    QString cellTagAt(int col, int row) const;
    QString formulaAt(int col, int row) const;
    bool isChecked(int col, int row) const;        // check-box semantic: text "1"
    // Clears a block (-1 for all): with dataOnly only texts and formulas, otherwise also the cells'
    // own settings (types, colours, fonts, locks, tags, notes, spans).
    void clearRange(int col, int row, int col2, int row2, bool dataOnly);

    // ---- Cell type and format at the cursor --------------------------------------------------
    CellType cellType() const;          void setCellType(CellType t);
    int typeNumberDecPlaces() const;    void setTypeNumberDecPlaces(int n);
    bool typeNumberShowSep() const;     void setTypeNumberShowSep(bool on);
    double typeNumberMin() const;       void setTypeNumberMin(double v);
    double typeNumberMax() const;       void setTypeNumberMax(double v);
    bool typeNegRed() const;            void setTypeNegRed(bool on);
    HAlign typeHAlign() const;          void setTypeHAlign(HAlign a);
    VAlign typeVAlign() const;          void setTypeVAlign(VAlign a);
    int typeMaxEditLen() const;         void setTypeMaxEditLen(int n);
    bool typeEditMultiLine() const;     void setTypeEditMultiLine(bool on);   // several lines, wrapped
    // An edit cell that holds a date the clerk types (in the short forms its window reads): a whole
    // date pasted or dropped on its editor replaces the editor's text, anything else is refused whole.
    bool typeEditDate() const;          void setTypeEditDate(bool on);
    // Items of a combo cell as one text, each item followed by a tab ("동거\t비동거\t").
    QString typeComboBoxList() const;   void setTypeComboBoxList(const QString& items);
    bool typeComboBoxEditable() const;  void setTypeComboBoxEditable(bool on);
    QString typeButtonText() const;     void setTypeButtonText(const QString& t);
    Color typeButtonColor() const;      void setTypeButtonColor(Color c);

    // ---- Cell style at the cursor ------------------------------------------------------------
    bool lock() const;                  void setLock(bool on);
    Color backColor() const;            void setBackColor(Color c);
    Color foreColor() const;            void setForeColor(Color c);
    bool fontBold() const;              void setFontBold(bool on);
    bool fontItalic() const;            void setFontItalic(bool on);
    bool fontUnderline() const;         void setFontUnderline(bool on);
    double fontSize() const;            void setFontSize(double pt);
    QString fontName() const;           void setFontName(const QString& family);

    // ---- Rows and columns --------------------------------------------------------------------
    // Widths in character units, heights in the grid's row unit (points). -1 = all rows / columns,
    // also those added later; reading -1 gives that common value. A shown column reads (and is
    // drawn, printed and saved) at least as wide as its widest number needs in its cell's font,
    // whatever width was set: a figure never shows cut or marked because its column is narrow.
    double colWidth(int col) const;     void setColWidth(int col, double w);
    double rowHeight(int row) const;    void setRowHeight(int row, double h);
    // Hidden state, page break, merge and id of the cursor's row / column.
    bool rowHidden() const;             void setRowHidden(bool on);
    bool colHidden() const;             void setColHidden(bool on);
    bool rowPageBreak() const;          void setRowPageBreak(bool on);
    bool colPageBreak() const;          void setColPageBreak(bool on);
    MergeMode colMerge() const;         void setColMerge(MergeMode m);
    QString colID() const;              void setColID(const QString& id);
    bool isRowHidden(int row) const;
    bool isColHidden(int col) const;
    bool isRowPageBreak(int row) const;
    QString colIDAt(int col) const;
    MergeMode colMergeAt(int col) const;
    int colFromID(const QString& id) const;   // -1 when no column has the id (ids compare without case)

    void insertRows(int row, int count);
    void deleteRows(int row, int count);
    void insertCols(int col, int count);
    void deleteCols(int col, int count);
    // Moves columns col..col2 to dest..dest+n-1 (overwriting them); the source columns are left empty.
    void moveColRange(int col, int col2, int dest);

    // ---- Spans and merges --------------------------------------------------------------------
    // Joins ncols x nrows cells into one shown by its anchor. Row 0 / headerRow(h) spans header rows.
    void addCellSpan(int col, int row, int ncols, int nrows);
    void removeCellSpan(int col, int row);
    // The explicit span that covers the cell (its anchor and size); false when none.
    bool getCellSpan(int col, int row, CellSpan* span) const;
    QVector<CellSpan> cellSpans() const;          // data-area spans
    QVector<CellSpan> headerSpans() const;        // spans in header rows (row = headerRow(h))
    // What the cell shows as: its explicit span, else its run of merged cells, else itself.
    CellSpan displaySpan(int col, int row) const;

    // ---- Header cells ------------------------------------------------------------------------
    // Header text of header row h (0-based) in column col (col 0 = corner); what the view shows.
    QString headerText(int col, int h) const;
    // Row header text of a data row: the cell (0,row) text when set, else the row number.
    QString rowHeaderText(int row) const;

    // ---- Resolved looks for the view, the printout and the export ----------------------------
    CellStyle cellStyle(int col, int row) const;          // data cell or row header (col 0)
    CellStyle headerCellStyle(int col, int h) const;      // column header row h (col 0 = corner)

    // ---- Sheet-wide settings -----------------------------------------------------------------
    Color shadowColor() const;          void setShadowColor(Color c);     // header background
    Color shadowText() const;           void setShadowText(Color c);      // header text colour
    Color grayAreaBackColor() const;    void setGrayAreaBackColor(Color c);
    Color selBackColor() const;         void setSelBackColor(Color c);
    Color selForeColor() const;         void setSelForeColor(Color c);
    Color gridColor() const;            void setGridColor(Color c);
    bool gridShowHoriz() const;         void setGridShowHoriz(bool on);
    bool gridShowVert() const;          void setGridShowVert(bool on);
    BackColorStyle backColorStyle() const;  void setBackColorStyle(BackColorStyle s);
    // Odd/even data row colours; they apply where no back colour was set.
    void setOddEvenRowColor(Color backOdd, Color foreOdd, Color backEven, Color foreEven);
    bool oddEvenRowColors() const;
    void clearOddEvenRowColor();

    OperationMode operationMode() const;    void setOperationMode(OperationMode m);
    bool editModePermanent() const;         void setEditModePermanent(bool on);
    bool editModeReplace() const;           void setEditModeReplace(bool on);
    EnterAction editEnterAction() const;    void setEditEnterAction(EnterAction a);
    bool processTab() const;                void setProcessTab(bool on);   // Tab moves between cells
    int selectBlockOptions() const;         void setSelectBlockOptions(int bits);
    int userColAction() const;              void setUserColAction(int a);
    TextTipMode textTip() const;            void setTextTip(TextTipMode m);
    int textTipDelay() const;               void setTextTipDelay(int ms);
    bool noBeep() const;                    void setNoBeep(bool on);
    int appearanceStyle() const;            void setAppearanceStyle(int s);
    int cursorType() const;                 void setCursorType(int t);
    int cursorStyle() const;                void setCursorStyle(int s);
    bool dAutoCellTypes() const;            void setDAutoCellTypes(bool on);
    RefStyle refStyle() const;              void setRefStyle(RefStyle s);
    // An action key (clear, current value, pop-up); key code 0 switches the action off.
    void setActionKey(ActionKey action, bool shift, bool ctrl, int vbKeyCode);
    int actionKeyCode(ActionKey action) const;
    int actionKeyShift(ActionKey action) const;   // shift state bits
    QString tag() const;                    void setTag(const QString& t);   // the grid's own tag
    bool reDraw() const;                    void setReDraw(bool on);
    PrintSettings& printSettings();
    const PrintSettings& printSettings() const;

    // ---- Active cell, scrolling, selection ---------------------------------------------------
    int activeCol() const;
    int activeRow() const;
    // Moves the active cell (raises no leave-cell event). Values are clamped to the grid.
    void setActiveCell(int col, int row);
    int topRow() const;                     void setTopRow(int row);
    int leftCol() const;                    void setLeftCol(int col);
    // Selected rows (row selection modes) and the selected block (normal mode).
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool on);
    QVector<int> selectedRows() const;
    int selCount() const;
    void clearSelection();
    // The selected block (-1 in col/col2 for whole rows); false when none.
    bool selectedBlock(CellSpan* block) const;
    void setSelectedBlock(int col, int row, int col2, int row2);

    // ---- Sort and search ---------------------------------------------------------------------
    // Sorts the block (col..col2, row..row2; -1 = all) by keys; blank cells come last. Rows move
    // with their cells, settings, tags and heights. Number cells compare by value, others by text
    // without regard to case. The sort is stable.
    void sort(int col, int row, int col2, int row2, SortBy by, const QVector<SortKey>& keys);
    // The sort state shown on a column header after a header-click sort.
    SortOrder userSortState(int col) const;
    void setUserSortState(int col, SortOrder o);
    // Searches column col from the row after rowStart to rowEnd (-1 = MaxRows): the first matching
    // row, -1 when none. SearchRow likewise along a row. Flags: SearchFlags. A cell matches by its
    // plain value or (without SearchValue) by its shown text.
    int searchCol(int col, int rowStart, int rowEnd, const QString& text, int flags) const;
    int searchRow(int row, int colStart, int colEnd, const QString& text, int flags) const;

    // ---- Formulas ----------------------------------------------------------------------------
    // Number a formula cell shows; false with an error text when the formula cannot be read.
    bool evaluateFormula(int col, int row, double* result, QString* error = nullptr) const;

    // ---- Units -------------------------------------------------------------------------------
    static int colWidthToPixels(double w);
    static double pixelsToColWidth(int px);
    static int rowHeightToPixels(double h);
    static double pixelsToRowHeight(int px);
    static int colWidthToTwips(double w);
    static int rowHeightToTwips(double h);
    static double defaultColWidth();
    static double defaultRowHeight();
    static QString defaultFontName();
    static double defaultFontSize();

private:
    friend class SheetData;
    std::unique_ptr<SheetData> d;
};

} // namespace kw::spread
