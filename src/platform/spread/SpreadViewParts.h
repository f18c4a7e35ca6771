#pragma once
// Inner parts of the grid control: the table view, its headers, corner, cell painter and the
// control's private state. Only fpSpread.cpp and SpreadViewParts.cpp use them.
#include <functional>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include "platform/spread/SpreadModel.h"
#include "platform/spread/fpSpread.h"

class QLineEdit;
class QComboBox;

namespace kw::spread {

class SpreadView;
class SpreadHeaderView;
class SpreadCorner;
class SpreadDelegate;

enum class Nav { None, Up, Down, Left, Right, Home, End, CtrlHome, CtrlEnd, PageUp, PageDown, TabNext, TabPrev, Enter };

class fpSpread::Private : public QObject, public SheetListener {
    Q_OBJECT
public:
    explicit Private(fpSpread* q);
    ~Private() override;

    fpSpread* q;
    SpreadView* view = nullptr;
    SpreadItemModel* model = nullptr;
    SpreadHeaderView* hh = nullptr;
    SpreadHeaderView* vh = nullptr;
    SpreadCorner* corner = nullptr;
    SpreadDelegate* delegate = nullptr;

    // Editing
    QPointer<QWidget> editor;
    int editCol = 0, editRow = 0;
    QString editOrig;
    bool editing = false;
    // Esc ended the edit of a grid in permanent edit mode: no editor opens again until the clerk
    // moves, types or clicks, so that the next Esc reaches the window.
    bool escParked = false;
    // How the date cells read a text pasted or dropped on them, and tell a refusal
    // (fpSpread::setDatePasteReader).
    std::function<QString(const QString&)> datePasteReader;
    std::function<void(const QString&)> datePasteRefused;
    // What a date cell's editor puts in place of its text for `pasted`: the date the reader (by
    // default PastedDate) reads in it; else a null text, and the paste is refused whole with the
    // window's message (a beep without one).
    QString dateCellPaste(const QString& pasted) const;
    // The cell the window refused what its edit gave while that edit was ending (refuseEdit); null
    // when none.
    QPoint refusedCell;
    // After a refused edit: the cursor on the refused cell, the focus back from another control of
    // the window, the cell open again in permanent edit mode.
    void keepRefusedCell(const QPoint& cell);
    // The key press whose keyDown and keyPress the grid raised when it reached the open editor. A key
    // the editor does not take goes on up to the grid's view, which goes on with the grid's own
    // handling of it but does not raise its events again (one key, one event: a window's Ctrl+F
    // would open two find boxes). The mark is taken off by the next key at the editor or the view.
    struct RaisedKey {
        const QKeyEvent* event = nullptr;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        bool is(const QKeyEvent* e) const { return e == event && e->key() == key && e->modifiers() == modifiers; }
    };
    RaisedKey raisedKey;
    // Takes the mark off: true when `e` is the key event the editor has already raised.
    bool takeRaisedKey(const QKeyEvent* e)
    {
        const bool raised = raisedKey.is(e);
        raisedKey = RaisedKey{};
        return raised;
    }
    // The window is handling the end of an edit (editMode 0 and change are being raised). A box or
    // picker it shows runs the event loop; a cell that opened by itself then would begin an edit
    // under the handler (whose end-of-edit state it replaces) and end it again after. The opening
    // waits until the handling is done (permanentEditorWaits).
    int endingEdit = 0;
    bool permanentEditorWaits = false;
    // Focus asked for the grid while a cell is open (a window's setFocus after its own handling of
    // an edit) passes through the view, which hands it straight back to the editor. A line edit drops
    // its selection when it loses the focus: what it had selected (and its caret) is kept here on the
    // way out and put back on the return, so a cell reached with its text selected still takes the
    // next key in place of that text.
    struct HeldSelection {
        bool held = false;
        int start = 0, length = 0, cursor = 0;
    };
    HeldSelection heldSelection;
    void restoreHeldSelection();

    // Sync state
    bool layoutDirty = true;
    bool viewportUpdateQueued = false;   // a repaint of the whole view is on its way
    bool syncQueued = false;
    // The column that gives way to the others (0: none) and the least pixels it keeps.
    int fillCol = 0;
    int fillMinPixels = 0;
    bool multiSelection = false;   // more than one cell selected (worked out once per paint)
    bool syncing = false;
    bool selSyncing = false;
    bool inScroll = false;
    int lastTop = 1, lastLeft = 1;

    // Mouse state
    int pressCol = -1, pressRow = -1;
    bool dragSelecting = false;
    QSet<int> resizedCols, resizedRows;
    bool headerPressed = false;
    bool keyBlockSelecting = false;
    QPersistentModelIndex anchor;

    // SheetListener
    void sheetRowCountChanged(int oldCount, int newCount) override;
    void sheetColCountChanged(int oldCount, int newCount) override;
    void sheetCellsChanged(int col, int row, int col2, int row2) override;
    void sheetLayoutChanged() override;
    void sheetCheckStateChanged(int col, int row, bool ticked) override;
    void sheetActiveCellChanged(int col, int row) override;
    void sheetTopLeftRequested(int leftCol, int topRow) override;
    void sheetRedrawResumed() override;
    void sheetRedrawChanged(bool on) override;
    void sheetSelectionChanged() override;
    void sheetSettingsChanged() override;

    // Layout
    void markLayoutDirty();
    void ensureSynced();
    void applySettings();
    int headerRowTop(int h) const;      // in header pixels
    int headerRowsHeight() const;
    int rowHeaderWidth() const;
    // A shown column's width in the view differs from the one it should have (its numbers changed).
    bool columnWidthsStale() const;
    // Pixels the view gives column c: the sheet's width, or for the column that gives way what the
    // others leave of the view's room.
    int viewColPixels(int c) const;

    // Cells
    QModelIndex indexOf(int col, int row) const;
    bool editable(int col, int row) const;
    bool isRowMode() const;
    bool isSelectMode() const;   // the modes that select whole rows and edit nothing
    // The cell a mouse click on (col, row) means: the anchor of its span or merged run, except that in the
    // row modes the row stays the one under the pointer (a merged run shows one value for several records).
    CellSpan clickTarget(int col, int row) const;
    bool canSelectBlocks() const;

    // Navigation
    bool handleKey(QKeyEvent* e, bool fromEditor);
    bool navigate(Nav nav, bool extend);
    bool userMoveTo(int col, int row, bool extend = false);
    bool targetFor(Nav nav, int* col, int* row) const;
    int nextRow(int row, int dir) const;
    int nextCol(int col, int dir) const;
    int firstVisibleCol() const;
    int lastVisibleCol() const;
    int firstVisibleRow() const;
    int lastVisibleRow() const;
    void setActiveFromUser(int col, int row);
    void focusNeighbour(bool next);
    void selectAfterMove(const QModelIndex& idx, bool extend);

    // Editing
    void beginEdit(bool selectAll, const QString* initial = nullptr);
    // Ends the edit (commit: with what was typed); false when the window refused what the cell was
    // given (the cursor stays on it, see keepRefusedCell).
    bool endEdit(bool commit);
    void ensurePermanentEditor();
    void schedulePermanentEditor();
    void positionEditor();
    QString editorText() const;
    void toggleCheck(int col, int row);
    void clearActiveCell();
    void copySelection();

    // Events
    void headerClicked(int logical);
    void finishBlockSelection();
    void emitTopLeft();
    QPoint toOwner(QWidget* w, const QPoint& p) const;

    bool eventFilter(QObject* o, QEvent* e) override;
};

class SpreadView : public QTableView {
    Q_OBJECT
public:
    SpreadView(fpSpread::Private* p, QWidget* parent);
    void doUpdateGeometries() { updateGeometries(); }
    QRect cellVisualRect(const QModelIndex& idx) const { return visualRect(idx); }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    // The row (1-based) a pointer position means: in the row modes the row under the pointer even inside a
    // merged run, else the row of the cell (a run's first row).
    int pointerRow(const QPoint& pos, const QModelIndex& idx) const;

    fpSpread::Private* p;
    friend class fpSpread;
};

// Horizontal: all column-header rows with their spans. Vertical: the row-header column.
class SpreadHeaderView : public QHeaderView {
    Q_OBJECT
public:
    SpreadHeaderView(Qt::Orientation o, fpSpread::Private* p, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    fpSpread::Private* p;
};

class SpreadCorner : public QWidget {
    Q_OBJECT
public:
    SpreadCorner(fpSpread::Private* p, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    fpSpread::Private* p;
};

class SpreadDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    SpreadDelegate(fpSpread::Private* p, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    fpSpread::Private* p;
};

// Draws one cell's content (shared by the body, the headers and the corner).
void paintCellBox(QPainter* painter, const QRect& rect, const CellStyle& style, const QString& text,
                  bool header, const SpreadSheet& sheet, bool drawLines);
QColor toQColor(Color c);
QFont cellFont(const CellStyle& s);

} // namespace kw::spread
