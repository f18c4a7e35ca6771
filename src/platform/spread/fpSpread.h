#pragma once
// The spreadsheet grid control of the windows (members named spXxx). It is a SpreadSheet (all cell,
// row, column, cursor, sort and search operations of SpreadSheet.h apply to it directly) shown
// through a QTableView with a header that draws several column-header rows with spans, a row-header
// column, cell editors per cell type, and the events below.
//
// Keyboard: arrows, Home/End, PageUp/PageDown move the active cell; Tab/Shift+Tab move right/left
// (wrapping to the next/previous row; in the row selection modes to the next/previous row), and past
// the last cell (before the first) on to the next (previous) control of the window, unless the
// leaveCell handler cancels or moves the cursor; Enter closes an edit and moves by EditEnterAction; F2 (the
// "current value" action key) starts an edit keeping the text; typing a character starts an edit
// that replaces the text; Esc cancels an edit (the cell keeps the text it held when the edit began,
// editMode 0 reports no change and no change event follows; in permanent edit mode the cell then
// stays closed, so the next Esc goes on to the window); Space toggles a check-box cell or presses a
// button cell; the "pop-up" action key (F4) opens a combo list; the "clear" action key (Delete) clears an
// unlocked cell. Ctrl+C copies the selection as tab-separated text. The context-menu key and
// Shift+F10 raise rightClick (types 1 and 2) on the active cell, at its centre.
//
// Events. They are raised for the user's actions; keyDown/keyPress/keyUp come first for every key
// (also while a cell is being edited) and the handler can swallow the key by setting it to 0, which
// stops the grid's own handling of it. For a typed edit left with an arrow key the order is:
//   keyDown, editMode(col,row,0,changed), change(col,row) [when changed], leaveCell(..., cancel),
//   then, on the new cell of a grid in permanent edit mode, editMode(newCol,newRow,1,false).
// A handler of editMode or leaveCell that moves the active cell (setActiveCell) or cancels stops
// the pending move. leaveCell is raised for moves by the user only; a move off the edge of the
// sheet raises it with -1 as the new column/row and the grid does not move. setActiveCell raises no
// event. buttonClicked is raised for a button cell pressed by the user and for every change of a
// check-box cell's state, by the user or by a write (setText/setValue/clearRange...), with
// buttonDown = 1 for ticked and 0 for not ticked.
// Rows and columns reported by click/dblClick/rightClick are 0 for any column-header row and for the
// row-header column; -1 outside the cells.
#include <functional>
#include <QFrame>
#include <QPoint>
#include <QRect>
#include "platform/spread/SpreadSheet.h"

class QTableView;

namespace kw::spread {

class SpreadItemModel;

class fpSpread : public QFrame, public SpreadSheet {
    Q_OBJECT
public:
    explicit fpSpread(QWidget* parent = nullptr);
    ~fpSpread() override;

    // setCursor(col, row) points the property cursor; setCursor(QCursor) sets the mouse pointer.
    using SpreadSheet::setCursor;
    using QFrame::setCursor;

    // Repaints the grid (the classic Refresh method).
    void refresh();
    // Column col gives way to the other shown columns: where they would not all fit in the view
    // beside the vertical scroll bar's room (their numbers widened them, the grid is narrow), it is
    // drawn narrower than the width set, down to minWidth. The sheet keeps the width set. 0: none.
    void setFillCol(int col, double minWidth);
    int fillCol() const;
    // Edit state of the active cell.
    bool isEditing() const;
    // The grids, of every window, whose active cell is being edited now.
    static QList<fpSpread*> gridsBeingEdited();
    void setEditMode(bool on);      // starts (keeping the text) or ends the edit of the active cell
    QString editText() const;       // text in the open editor, "" when none
    void cancelEdit();              // ends the edit of the active cell dropping what was typed
    // Ends the edit of the active cell as leaving it does (the window's end-of-edit rules run); false
    // when those rules refused what the cell was given (refuseEdit). True when no cell is edited.
    bool endEditing();
    // The window's end-of-edit rules refuse what the cell being ended was given: the cursor stays on
    // the cell (col, row), that cell or the one its rules want filled first, so the keys that follow
    // go there. Called while the grid raises the end of
    // the edit (editMode 0), the move of the key or click that ended it is not made (no leaveCell),
    // a focus gone to another control of the window comes back to the grid, and in permanent edit
    // mode the cell opens again with its text selected, so what is typed next replaces it. Called
    // after the edit's end (a window that finishes its rules later), the cursor goes back to the
    // cell; the focus is the window's.
    void refuseEdit(int col, int row);
    // How many edits the grids of every window have refused (refuseEdit) since the program started:
    // a step that ends the edits in progress first (a save, a key that opens a picker) stops when it grew.
    static int refusedEdits();
    // How the grid's date cells (setTypeEditDate) read a text pasted or dropped on them: the text to
    // put in place of the cell's text, or a null text to refuse it whole. By default the whole date
    // PastedDate reads; a window whose date cells take shorter forms when typed gives a reader that
    // takes them too. `refused(text)` tells the clerk a paste was refused, with the cell's own
    // message, once the paste or drop is over (the cell keeps its text); without it, a beep.
    void setDatePasteReader(std::function<QString(const QString&)> reader,
                            std::function<void(const QString&)> refused = {});

    // Geometry for tests and pop-ups: the cell's rectangle in this widget's coordinates (the
    // rectangle of the whole span for a spanned cell); a null rect when it is not in view.
    // Row 0 / headerRow(h) give column-header cells, col 0 row-header cells.
    QRect cellRect(int col, int row) const;
    // The cell under a point of this widget (col/row as in the events); false outside the cells.
    bool cellAt(const QPoint& pos, int* col, int* row) const;

    QTableView* view() const;
    SpreadItemModel* itemModel() const;

    class Private;   // the control's inner state (SpreadViewParts.h)

signals:
    void click(int col, int row);
    void dblClick(int col, int row);
    // clickType 1 when the right button goes down, 2 when it comes up; mouse position in pixels.
    void rightClick(int clickType, int col, int row, int mouseX, int mouseY);
    // button 1 left, 2 right, 4 middle; shift state bits; position in pixels of this widget.
    void mouseDown(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    // Virtual key code and shift state (SpreadKeys.h); set keyCode to 0 to swallow the key.
    void keyDown(int& keyCode, int shift);
    // Character code (13 Enter, 32 Space, Unicode for others); set it to 0 to swallow the character.
    void keyPress(int& keyAscii);
    void keyUp(int& keyCode, int shift);
    // The user changed the cell's content (after the edit ended, or a check box was toggled).
    void change(int col, int row);
    // mode 1 when an edit begins, 0 when it ends; changeMade when the cell's text changed.
    void editMode(int col, int row, int mode, bool changeMade);
    // The user moves the active cell from (col,row) to (newCol,newRow); set cancel to stay.
    void leaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void buttonClicked(int col, int row, int buttonDown);
    // The user finished selecting a block (col/col2 -1 for whole rows).
    void blockSelected(int blockCol, int blockRow, int blockCol2, int blockRow2);
    // The user changed column widths / row heights by dragging.
    void colWidthChange(int col1, int col2);
    void rowHeightChange(int row1, int row2);
    void topLeftChange(int oldLeft, int oldTop, int newLeft, int newTop);
    // A combo cell's choice changed while it is edited.
    void comboSelChange(int col, int row);
    // Around a sort by a click on a column header (UserColAction sort): state is the order about to
    // be applied (SortOrder); set defaultAction to 0 to do the sort yourself (or none). afterUserSort
    // is raised only when the grid sorted.
    void beforeUserSort(int col, int state, int& defaultAction);
    void afterUserSort(int col);
    void gotFocus();
    void lostFocus();

protected:
    bool event(QEvent* e) override;

private:
    std::unique_ptr<Private> p;
};

// Pixels a column needs to show the cell's text (as shown, in the cell's font) whole: the text's
// advance plus the cell's inner padding. 0 for an empty cell and for check-box and button cells.
int cellTextPixels(const SpreadSheet& sheet, int col, int row);
// Pixels a column needs to show its header text of header row h (0-based) on one line.
int headerTextPixels(const SpreadSheet& sheet, int col, int h);

} // namespace kw::spread
