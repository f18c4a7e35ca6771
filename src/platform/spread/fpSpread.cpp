/*
 * Runs a spreadsheet control on top of a QTableView: the view's columns, rows, spans and selection
 * follow the sheet that fpSpread derives from, keys and clicks become cursor moves, and cells are
 * typed in through editor widgets laid over them. Sheet notifications reach the Private listener
 * and mark the layout dirty, and ensureSynced, run from a zero-delay timer or on demand, copies
 * sizes, hidden flags and spans into the view. Keys pass through handleKey, which raises the
 * window's key events once per key and then moves the cursor, opens an editor or leaves the key to
 * the open editor. endEdit checks the typed text, stores it and raises editMode and change; a
 * window that calls refuseEdit during those signals keeps the cursor on that cell. In permanent
 * edit mode an editor reopens on the active cell after each move, deferred while an edit is still
 * ending.
 */
#include "platform/spread/fpSpread.h"
#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>
#include <utility>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QLineEdit>
#include "platform/spread/CheckedPaste.h"
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/SpreadViewParts.h"

namespace kw::spread {

namespace {
// "2024-03-05", "20240305", "2024/3/5", "2024.03.05" -> "2024-03-05"; "" when it is no date.
QString normalizeDate(const QString& t)
{
    // Any of '-', '/' or '.' splits the text: three parts read as year, month and day, and an
    // 8-character text whose integer value is positive reads as four year digits, two month digits
    // and two day digits. A month of 13 or a 30th of February gives an invalid QDate, and so an
    // empty result.
    const QStringList parts = t.split(QRegularExpression(QStringLiteral("[-/.]")));
    QDate d;
    if (parts.size() == 3)
        d = QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    else if (t.size() == 8 && t.toInt() > 0)
        d = QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
    // A text that fits neither form leaves the QDate null, which is invalid too. The result always
    // uses the yyyy-MM-dd form, so two spellings of one date compare equal when endEdit checks for
    // a change.
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
// "9:05", "0905", "09:05" -> "09:05"; "" when it is no time.
QString normalizeTime(const QString& t)
{
    QTime tm;
    // Two colon-separated parts read as hours and minutes; a 4-character text with a non-negative
    // integer value reads as two hour digits and two minute digits. A text with seconds (three
    // parts) fits neither form, and "2500" gives hour 25, which is invalid.
    const QStringList parts = t.split(QLatin1Char(':'));
    if (parts.size() == 2)
        tm = QTime(parts[0].toInt(), parts[1].toInt());
    else if (t.size() == 4 && t.toInt() >= 0)
        tm = QTime(t.left(2).toInt(), t.mid(2, 2).toInt());
    // Only a valid time comes back, always as two-digit hours and minutes; anything else gives an
    // empty text, which endEdit takes as a refusal.
    return tm.isValid() ? tm.toString(QStringLiteral("HH:mm")) : QString();
}
// The grids whose cell is being edited, so that a save finds them without searching its window.
QList<fpSpread*>& editedGrids()
{
    // A function-local static shared by every grid: beginEdit adds a grid only when it is not yet
    // listed, and endEdit and the destructor remove it, so a grid appears at most once.
    static QList<fpSpread*> grids;
    return grids;
}
// The edits the windows' rules refused (fpSpread::refuseEdit), in every grid.
int& refusals()
{
    // Only grows: refuseEdit adds one for each call and refusedEdits reads it.
    static int count = 0;
    return count;
}

} // namespace

// ================================================================================================
fpSpread::Private::Private(fpSpread* q) : QObject(nullptr), q(q) {}
fpSpread::Private::~Private() = default;

// Maps a point given in a child widget's coordinates into the grid's own coordinates.
QPoint fpSpread::Private::toOwner(QWidget* w, const QPoint& pt) const { return w->mapTo(q, pt); }

// ---- sheet notifications ------------------------------------------------------------------------
void fpSpread::Private::sheetRowCountChanged(int, int)
{
    // The new row count takes effect at the next sync; an edit on a row that no longer exists is
    // cancelled rather than stored, since its cell is gone.
    markLayoutDirty();
    if (editing && editRow > q->maxRows())
        endEdit(false);
}
void fpSpread::Private::sheetColCountChanged(int, int)
{
    // Same as for rows: an edit in a column past the new count is cancelled without storing.
    markLayoutDirty();
    if (editing && editCol > q->maxCols())
        endEdit(false);
}
void fpSpread::Private::sheetCellsChanged(int col, int, int col2, int)
{
    // The runs of merged columns follow their texts.
    for (int c = (col == -1 ? 1 : col); c <= (col2 == -1 ? q->maxCols() : col2) && c <= q->maxCols(); ++c)
        if (q->colMergeAt(c) != MergeMode::None) {
            layoutDirty = true;
            break;
        }
    // A value can change formula results and merged runs anywhere: the whole view is repainted once
    // the writes of this turn of the event loop are done, and a column whose numbers now need more
    // room (or less, down to the width set) takes its new width first.
    if (view && !viewportUpdateQueued) {
        // The flag keeps one queued repaint per turn of the event loop, however many writes come
        // in: a hundred cell writes in one handler cost one update.
        viewportUpdateQueued = true;
        // The queued call checks this pointer and does nothing when the viewport has gone in the
        // meantime.
        QPointer<QWidget> viewport = view->viewport();
        QMetaObject::invokeMethod(
            view->viewport(),
            [this, viewport] {
                viewportUpdateQueued = false;
                if (!viewport) return;
                // A column whose section no longer matches viewColPixels (for example because its
                // width was changed by the sheet) gets the layout rebuilt at once, though only
                // while redraw is on.
                if (columnWidthsStale()) {
                    markLayoutDirty();
                    if (q->reDraw()) ensureSynced();
                }
                viewport->update();
            },
            Qt::QueuedConnection);
    }
}
void fpSpread::Private::sheetLayoutChanged() { markLayoutDirty(); }
bool fpSpread::Private::columnWidthsStale() const
{
    // Hidden columns are skipped because ensureSynced never resizes their sections; section c-1 is
    // the view's index for sheet column c.
    for (int c = 1; c <= q->maxCols(); ++c)
        if (!q->isColHidden(c) && hh->sectionSize(c - 1) != viewColPixels(c))
            return true;
    return false;
}
int fpSpread::Private::viewColPixels(int c) const
{
    // For any column but the fill column this is just the sheet's width in pixels, and also when
    // there is no view yet.
    const int set = SpreadSheet::colWidthToPixels(q->colWidth(c));
    if (c != fillCol || !view)
        return set;
    // The room of the vertical scroll bar is always kept, so the columns never go behind it.
    int room = q->width() - 2 * view->frameWidth() - view->verticalScrollBar()->sizeHint().width();
    if (q->rowHeadersShow())
        room -= rowHeaderWidth();
    for (int o = 1; o <= q->maxCols(); ++o)
        if (o != c && !q->isColHidden(o))
            room -= SpreadSheet::colWidthToPixels(q->colWidth(o));
    // The fill column only shrinks below its set width, down to its minimum; it never grows past
    // the width set.
    return std::min(set, std::max(room, fillMinPixels));
}
void fpSpread::Private::sheetCheckStateChanged(int col, int row, bool ticked)
{
    // Every check state change the sheet reports is raised as a button click, with 1 for ticked
    // and 0 for cleared.
    emit q->buttonClicked(col, row, ticked ? 1 : 0);
}
void fpSpread::Private::sheetActiveCellChanged(int col, int row)
{
    // A move of the active cell to another cell cancels the open edit without storing its text.
    if (editing && (col != editCol || row != editRow))
        endEdit(false);
    // Any active cell change lets a parked permanent editor open again.
    escParked = false;
    if (!view)
        return;
    const QModelIndex idx = indexOf(col, row);
    // The flag makes the view's selectionChanged handler and sheetSelectionChanged return at once,
    // so this change is not written back into the sheet.
    selSyncing = true;
    // MultiSelect and ExtendedSelect keep NoUpdate: the current index moves but the rows the user
    // picked stay selected. Normal and ReadOnly select just the cell, SingleSelect and RowMode the
    // whole row.
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::NoUpdate;
    const OperationMode m = q->operationMode();
    if (m == OperationMode::SingleSelect || m == OperationMode::RowMode)
        flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    else if (!isRowMode())
        flags = QItemSelectionModel::ClearAndSelect;
    // A cell outside the sheet (row or column 0 or past the end) leaves the view with no current
    // index.
    if (idx.isValid())
        view->selectionModel()->setCurrentIndex(idx, flags);
    else
        view->selectionModel()->clearCurrentIndex();
    selSyncing = false;
    // In the single-row modes the sheet's selected rows are cut down to the active one; a row
    // below 1 leaves none selected.
    if (m == OperationMode::SingleSelect || m == OperationMode::RowMode) {
        for (int r : q->selectedRows())
            if (r != row)
                q->SpreadSheet::setRowSelected(r, false);
        if (row >= 1)
            q->SpreadSheet::setRowSelected(row, true);
    }
    view->viewport()->update();
    // In permanent edit mode the editor reopens on the new cell once control is back in the event
    // loop.
    schedulePermanentEditor();
}
void fpSpread::Private::sheetTopLeftRequested(int leftCol, int topRow)
{
    // inScroll is set while emitTopLeft writes the sheet's top row and left column, which would
    // call back here; the flag stops that loop.
    if (inScroll || !view)
        return;
    // The sections must have their current sizes before their positions are read.
    ensureSynced();
    inScroll = true;
    // A row or column outside the sheet leaves that scroll bar as it is.
    if (topRow >= 1 && topRow <= q->maxRows())
        view->verticalScrollBar()->setValue(view->verticalHeader()->sectionPosition(topRow - 1));
    if (leftCol >= 1 && leftCol <= q->maxCols())
        view->horizontalScrollBar()->setValue(view->horizontalHeader()->sectionPosition(leftCol - 1));
    inScroll = false;
    // Reads the top-left back from the view, which may show something other than what was asked,
    // and raises topLeftChange only when it changed.
    emitTopLeft();
}
void fpSpread::Private::sheetRedrawResumed()
{
    // Redraw was off while changes came in, so the whole layout is rebuilt and every part
    // repainted.
    markLayoutDirty();
    if (view) {
        view->viewport()->update();
        hh->viewport()->update();
        vh->viewport()->update();
    }
}
void fpSpread::Private::sheetRedrawChanged(bool on)
{
    // While ReDraw is off the grid does not paint; switching it on repaints once.
    if (!view)
        return;
    // With updates disabled Qt paints nothing; turning them back on applies the pending layout at
    // once instead of waiting for the queued sync.
    view->setUpdatesEnabled(on);
    if (on) {
        markLayoutDirty();
        ensureSynced();
    }
}
void fpSpread::Private::sheetSelectionChanged()
{
    // Returns when the change came from the grid itself (selSyncing), so a selection copied from
    // the view is not copied back.
    if (selSyncing || !view)
        return;
    selSyncing = true;
    QItemSelection sel;
    // Row modes: each selected sheet row becomes one range across all columns.
    if (isRowMode()) {
        for (int r : q->selectedRows())
            sel.select(model->index(r - 1, 0), model->index(r - 1, std::max(0, q->maxCols() - 1)));
    } else {
        CellSpan b;
        if (q->selectedBlock(&b) && q->maxRows() > 0 && q->maxCols() > 0) {
            // A block column of -1 means all columns; rows and columns are clamped into the sheet,
            // so a 10-row block from row 3 in a 5-row sheet selects rows 3 to 5.
            const int c1 = b.col == -1 ? 1 : b.col, c2 = b.col == -1 ? q->maxCols() : b.col + b.cols - 1;
            sel.select(model->index(std::clamp(b.row, 1, q->maxRows()) - 1, std::clamp(c1, 1, q->maxCols()) - 1),
                       model->index(std::clamp(b.row + b.rows - 1, 1, q->maxRows()) - 1, std::clamp(c2, 1, q->maxCols()) - 1));
        }
    }
    // With no block the empty selection clears the view's, so the view never keeps a selection the
    // sheet does not have.
    view->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    selSyncing = false;
    view->viewport()->update();
}
void fpSpread::Private::sheetSettingsChanged()
{
    applySettings();
}

// ---- layout -------------------------------------------------------------------------------------
void fpSpread::Private::markLayoutDirty()
{
    // Syncing is deferred to a zero-delay timer so many changes in one turn cost one sync;
    // syncQueued keeps a single timer pending. With redraw off the flag stays set and
    // sheetRedrawChanged syncs when redraw is back.
    layoutDirty = true;
    if (!syncQueued) {
        syncQueued = true;
        QTimer::singleShot(0, this, [this] {
            syncQueued = false;
            if (q->reDraw())
                ensureSynced();
        });
    }
    // The parts are repainted at once even before the sync, since painting reads the sheet
    // directly.
    if (view) {
        view->viewport()->update();
        if (hh)
            hh->viewport()->update();
        if (vh)
            vh->viewport()->update();
        if (corner)
            corner->update();
    }
}

int fpSpread::Private::headerRowTop(int h) const
{
    // The top of header row h is the sum of the heights of the header rows above it, never past
    // colHeaderRows: with header rows of 20 and 18 px, row 0 starts at 0, row 1 at 20, and 38 is
    // the height of both.
    int y = 0;
    for (int i = 0; i < h && i < q->colHeaderRows(); ++i)
        y += SpreadSheet::rowHeightToPixels(q->rowHeight(headerRow(i)));
    return y;
}
int fpSpread::Private::headerRowsHeight() const { return headerRowTop(q->colHeaderRows()); }
// Column 0 of the sheet is the row-header column; its width is the row header's width.
int fpSpread::Private::rowHeaderWidth() const { return SpreadSheet::colWidthToPixels(q->colWidth(0)); }

void fpSpread::Private::ensureSynced()
{
    // syncing guards against re-entry: resizeSection raises sectionResized, whose handlers return
    // early while it is set, so the view's sizes are not written back into the sheet as the
    // user's.
    if (!layoutDirty || syncing || !view)
        return;
    syncing = true;
    // Cleared before the work, so a change raised during the sync marks the layout dirty again
    // instead of being lost.
    layoutDirty = false;
    SpreadSheet& sh = *q;
    const int rows = sh.maxRows(), cols = sh.maxCols();
    hh->setVisible(sh.colHeadersShow());
    // The row header also hides when column 0 has no width.
    vh->setVisible(sh.rowHeadersShow() && sh.colWidth(0) > 0);
    for (int c = 1; c <= cols; ++c) {
        const bool hide = sh.isColHidden(c);
        // Only flags and sizes that differ are set, since each set makes the view lay itself out
        // again; hidden sections are not resized.
        if (view->isColumnHidden(c - 1) != hide)
            view->setColumnHidden(c - 1, hide);
        const int w = viewColPixels(c);
        if (hh->sectionSize(c - 1) != w && !hide)
            hh->resizeSection(c - 1, w);
    }
    // Row -1 carries the default height, used for sections without their own size.
    const int defH = SpreadSheet::rowHeightToPixels(sh.rowHeight(-1));
    if (vh->defaultSectionSize() != defH)
        vh->setDefaultSectionSize(defH);
    for (int r = 1; r <= rows; ++r) {
        const bool hide = sh.isRowHidden(r);
        if (view->isRowHidden(r - 1) != hide)
            view->setRowHidden(r - 1, hide);
        const int h = SpreadSheet::rowHeightToPixels(sh.rowHeight(r));
        if (!hide && vh->sectionSize(r - 1) != h)
            vh->resizeSection(r - 1, h);
    }
    // Spans: explicit ones and the runs of merged columns.
    view->clearSpans();
    for (const CellSpan& s : sh.cellSpans())
        if (s.col >= 1 && s.row >= 1)
            view->setSpan(s.row - 1, s.col - 1, s.rows, s.cols);
    for (int c = 1; c <= cols; ++c) {
        int r = 1;
        if (sh.colMergeAt(c) == MergeMode::None)
            continue;
        // Walks each merged column run by run. With rows 2 to 4 merged, r=2 gets a 3-row span and
        // r jumps by 2+3-2=3 to 5; a single cell moves r by 1. Only runs one column wide become
        // spans here; wider ones come from cellSpans.
        while (r <= rows) {
            const CellSpan ds = sh.displaySpan(c, r);
            if (ds.rows > 1 && ds.cols == 1 && ds.row == r)
                view->setSpan(r - 1, c - 1, ds.rows, 1);
            r += std::max(1, ds.row + ds.rows - r);
        }
    }
    QPalette pal = view->palette();
    // Base is painted where no cells are, beyond the last row and column.
    pal.setColor(QPalette::Base, toQColor(sh.grayAreaBackColor()));
    view->setPalette(pal);
    hh->updateGeometry();
    vh->updateGeometry();
    view->doUpdateGeometries();
    // Sizes may have moved the cell being edited, so the editor follows.
    positionEditor();
    syncing = false;
}

void fpSpread::Private::applySettings()
{
    if (!view)
        return;
    // Normal and ReadOnly select cells, and blocks only when the block options allow; the other
    // modes select whole rows, one or many.
    const OperationMode m = q->operationMode();
    switch (m) {
    case OperationMode::Normal:
    case OperationMode::ReadOnly:
        view->setSelectionBehavior(QAbstractItemView::SelectItems);
        view->setSelectionMode(canSelectBlocks() ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
        break;
    case OperationMode::RowMode:
    case OperationMode::SingleSelect:
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        break;
    case OperationMode::MultiSelect:
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::MultiSelection);
        break;
    case OperationMode::ExtendedSelect:
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    }
    // A settings change that leaves the edited cell no longer editable ends the edit, storing what
    // was typed.
    if (editing && !editable(editCol, editRow))
        endEdit(true);
    view->viewport()->update();
    schedulePermanentEditor();
}

// ---- cells --------------------------------------------------------------------------------------
QModelIndex fpSpread::Private::indexOf(int col, int row) const
{
    // Sheet cells are 1-based and the model 0-based; anything outside the sheet gives an invalid
    // index, which callers use as no cell.
    if (col < 1 || row < 1 || col > q->maxCols() || row > q->maxRows())
        return {};
    return model->index(row - 1, col - 1);
}
bool fpSpread::Private::isRowMode() const
{
    const OperationMode m = q->operationMode();
    // The four modes that select whole rows; only Normal and ReadOnly select cells.
    return m == OperationMode::RowMode || m == OperationMode::SingleSelect || m == OperationMode::MultiSelect ||
           m == OperationMode::ExtendedSelect;
}
CellSpan fpSpread::Private::clickTarget(int col, int row) const
{
    // Example: a merged run covering rows 2 to 4, clicked on row 3, targets row 2 in the cell
    // modes but stays row 3 (one row tall) in the row modes.
    CellSpan t = q->displaySpan(col, row);
    if (isRowMode()) {
        t.row = row;
        t.rows = 1;
    }
    return t;
}
bool fpSpread::Private::canSelectBlocks() const
{
    // Either block option flag is enough.
    return (q->selectBlockOptions() & (SelectBlockBlocks | SelectBlockAll)) != 0;
}
bool fpSpread::Private::editable(int col, int row) const
{
    // A disabled grid, any mode but Normal and RowMode, a locked cell, static text and pictures
    // never edit; check boxes and buttons pass here, and the callers shut them out.
    if (col < 1 || row < 1 || col > q->maxCols() || row > q->maxRows() || !q->isEnabled())
        return false;
    const OperationMode m = q->operationMode();
    if (m != OperationMode::Normal && m != OperationMode::RowMode)
        return false;
    const CellStyle s = q->cellStyle(col, row);
    return !s.locked && s.type != CellType::StaticText && s.type != CellType::Picture;
}

// ---- navigation ---------------------------------------------------------------------------------
int fpSpread::Private::nextRow(int row, int dir) const
{
    // Steps over hidden rows and gives -1 when none is left in that direction. Starting from 0 or
    // maxRows+1, as the first/last helpers do, makes the first or last row itself a candidate:
    // with rows 1 and 2 hidden, nextRow(0, 1) gives 3.
    for (int r = row + dir; r >= 1 && r <= q->maxRows(); r += dir)
        if (!q->isRowHidden(r))
            return r;
    return -1;
}
int fpSpread::Private::nextCol(int col, int dir) const
{
    for (int c = col + dir; c >= 1 && c <= q->maxCols(); c += dir)
        if (!q->isColHidden(c))
            return c;
    return -1;
}
int fpSpread::Private::firstVisibleCol() const { return nextCol(0, 1); }
int fpSpread::Private::lastVisibleCol() const { return nextCol(q->maxCols() + 1, -1); }
int fpSpread::Private::firstVisibleRow() const { return nextRow(0, 1); }
int fpSpread::Private::lastVisibleRow() const { return nextRow(q->maxRows() + 1, -1); }

bool fpSpread::Private::targetFor(Nav nav, int* col, int* row) const
{
    // With no active cell every key goes to the first visible cell.
    int c = q->activeCol(), r = q->activeRow();
    if (c < 1 || r < 1) {
        *col = firstVisibleCol();
        *row = firstVisibleRow();
        return *col > 0 && *row > 0;
    }
    // Moving from a spanned cell starts at its far edge.
    const CellSpan ds = q->displaySpan(c, r);
    // Far edges of the current span: from a span at column 2 three columns wide, Right starts
    // after column 4 and lands on 5.
    const int lastC = ds.col + ds.cols - 1, lastR = ds.row + ds.rows - 1;
    auto pageRows = [&]() {
        // A page is the rows of default height that fit in the viewport, less one, and at least
        // one: 300 px with 20 px rows gives 14. Without a view 300 px is assumed.
        const int h = view ? view->viewport()->height() : 300;
        const int rh = std::max(1, SpreadSheet::rowHeightToPixels(q->rowHeight(-1)));
        return std::max(1, h / rh - 1);
    };
    switch (nav) {
    // In the row-selection modes the cursor moves by rows, also through a merged run of a column.
    case Nav::Up: *col = c; *row = nextRow(isRowMode() ? r : ds.row, -1); break;
    case Nav::Down: *col = c; *row = nextRow(isRowMode() ? r : lastR, 1); break;
    case Nav::Left: *col = nextCol(ds.col, -1); *row = r; break;
    case Nav::Right: *col = nextCol(lastC, 1); *row = r; break;
    case Nav::Home: *col = firstVisibleCol(); *row = r; break;
    case Nav::End: *col = lastVisibleCol(); *row = r; break;
    case Nav::CtrlHome: *col = firstVisibleCol(); *row = firstVisibleRow(); break;
    case Nav::CtrlEnd: *col = lastVisibleCol(); *row = lastVisibleRow(); break;
    case Nav::PageUp: {
        // PageUp steps up to a page of visible rows and stops at the first; when no step was
        // possible the row becomes -1, which navigate treats as running off the edge.
        int t = r;
        for (int i = 0, n = pageRows(); i < n; ++i) {
            const int x = nextRow(t, -1);
            if (x < 0)
                break;
            t = x;
        }
        *col = c;
        *row = t == r ? -1 : t;
        break;
    }
    case Nav::PageDown: {
        int t = r;
        for (int i = 0, n = pageRows(); i < n; ++i) {
            const int x = nextRow(t, 1);
            if (x < 0)
                break;
            t = x;
        }
        *col = c;
        *row = t == r ? -1 : t;
        break;
    }
    case Nav::TabNext: {
        // TabNext wraps to the first visible column of the next visible row; from the last cell
        // both parts become -1 and the move is off the edge.
        const int nc = nextCol(lastC, 1);
        if (nc > 0) {
            *col = nc;
            *row = r;
        } else {
            const int nr = nextRow(r, 1);
            *col = nr > 0 ? firstVisibleCol() : -1;
            *row = nr;
        }
        break;
    }
    case Nav::TabPrev: {
        const int nc = nextCol(ds.col, -1);
        if (nc > 0) {
            *col = nc;
            *row = r;
        } else {
            const int nr = nextRow(r, -1);
            *col = nr > 0 ? lastVisibleCol() : -1;
            *row = nr;
        }
        break;
    }
    case Nav::Enter:
        // None and Same keep the current cell, which navigate takes as no move; the other actions
        // reuse the key moves, and NextRow starts below the span.
        switch (q->editEnterAction()) {
        case EnterAction::None:
        case EnterAction::Same: *col = c; *row = r; return true;
        case EnterAction::Up: return targetFor(Nav::Up, col, row);
        case EnterAction::Down: return targetFor(Nav::Down, col, row);
        case EnterAction::Left: return targetFor(Nav::Left, col, row);
        case EnterAction::Right: return targetFor(Nav::Right, col, row);
        case EnterAction::Next: return targetFor(Nav::TabNext, col, row);
        case EnterAction::Previous: return targetFor(Nav::TabPrev, col, row);
        case EnterAction::NextRow: {
            const int nr = nextRow(lastR, 1);
            *col = nr > 0 ? firstVisibleCol() : -1;
            *row = nr;
            break;
        }
        }
        break;
    case Nav::None: *col = c; *row = r; return true;
    }
    // A target inside a span or merged run goes to its anchor, but not in the row modes, where
    // each row of a run stays its own record.
    if (*col > 0 && *row > 0 && !isRowMode()) {
        // A target inside a span or merged run goes to its anchor.
        const CellSpan t = q->displaySpan(*col, *row);
        *col = t.col;
        *row = t.row;
    }
    // True only when both parts name a cell; any -1 means off the edge.
    return *col > 0 && *row > 0;
}

void fpSpread::Private::selectAfterMove(const QModelIndex& idx, bool extend)
{
    if (!view || !idx.isValid())
        return;
    selSyncing = true;
    auto* sm = view->selectionModel();
    const OperationMode m = q->operationMode();
    // Shift extends only in ExtendedSelect or in a cell mode with block selection; the anchor
    // persists across moves, and the first extending move takes the current cell (or the target)
    // as anchor.
    if (extend && (m == OperationMode::ExtendedSelect || (!isRowMode() && canSelectBlocks()))) {
        if (!anchor.isValid())
            anchor = sm->currentIndex().isValid() ? QPersistentModelIndex(sm->currentIndex()) : QPersistentModelIndex(idx);
        QItemSelection sel(anchor, idx);
        sm->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
        sm->select(sel, QItemSelectionModel::ClearAndSelect | (isRowMode() ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    } else {
        anchor = idx;
        QItemSelectionModel::SelectionFlags f = QItemSelectionModel::ClearAndSelect;
        // In MultiSelect moving the cursor leaves the selected rows untouched; the other modes
        // replace the selection with the new cell or row.
        if (m == OperationMode::MultiSelect)
            f = QItemSelectionModel::NoUpdate;
        else if (isRowMode())
            f |= QItemSelectionModel::Rows;
        sm->setCurrentIndex(idx, f);
    }
    selSyncing = false;
    // Mirror the view's selection into the sheet.
    if (isRowMode()) {
        // selSyncing stops the sheet's row selection notifications from rebuilding the view
        // selection this loop just copied from.
        QSet<int> rows;
        for (const QModelIndex& i : sm->selectedRows())
            rows.insert(i.row() + 1);
        selSyncing = true;
        for (int r = 1; r <= q->maxRows(); ++r) {
            const bool want = rows.contains(r);
            if (q->isRowSelected(r) != want)
                q->SpreadSheet::setRowSelected(r, want);
        }
        selSyncing = false;
    }
}

void fpSpread::Private::setActiveFromUser(int col, int row)
{
    // Moves the sheet's active cell without the programmatic side effects (editor close, selection).
    selSyncing = true;
    // The qualified call runs SpreadSheet's own setActiveCell, not an fpSpread override of it.
    q->SpreadSheet::setActiveCell(col, row);
    selSyncing = false;
}

bool fpSpread::Private::userMoveTo(int col, int row, bool extend)
{
    // Order matters: the open edit ends (stored) before leaveCell is raised, so the window's
    // handler sees the stored value; a refusal or a handler that moved the cursor itself stops the
    // move.
    const int oc = q->activeCol(), orow = q->activeRow();
    if (editing) {
        if (!endEdit(true))
            return false;   // refused: the cursor stays, for the correction
        if (q->activeCol() != oc || q->activeRow() != orow)
            return false;   // a handler moved the cursor itself
    }
    bool cancel = false;
    // A handler can set cancel or move the cursor; either stops the move, and a target below 1
    // (off the edge) only notifies.
    emit q->leaveCell(oc, orow, col, row, cancel);
    if (q->activeCol() != oc || q->activeRow() != orow)
        return false;
    if (cancel || col < 1 || row < 1) {
        schedulePermanentEditor();
        if (q->editModePermanent())
            ensurePermanentEditor();
        return false;
    }
    // The sheet's notification moves the view's current index; the selection follows the move.
    q->SpreadSheet::setActiveCell(col, row);
    selectAfterMove(indexOf(col, row), extend);
    // Scrolls only for a cell inside the sheet.
    if (view && indexOf(col, row).isValid())
        view->scrollTo(indexOf(col, row));
    if (q->editModePermanent())
        ensurePermanentEditor();
    return true;
}

bool fpSpread::Private::navigate(Nav nav, bool extend)
{
    // Always returns true: the key is the grid's even when no move is made.
    const int oc = q->activeCol(), orow = q->activeRow();
    if (editing) {
        if (!endEdit(true))
            return true;   // refused: the key's move is not made
        if (q->activeCol() != oc || q->activeRow() != orow)
            return true;
    }
    int c = -1, r = -1;
    const bool ok = targetFor(nav, &c, &r);
    // Enter with the action None or Same stays on the cell and only reopens the permanent editor.
    if (nav == Nav::Enter && ok && c == oc && r == orow) {
        if (q->editModePermanent())
            ensurePermanentEditor();
        return true;
    }
    if (!ok) {
        // Off the edge: the window hears of it and the cursor stays. Tab past the last cell (or
        // Shift+Tab before the first) then goes on to the next (previous) control of the window.
        const int nc = (nav == Nav::Up || nav == Nav::Down || nav == Nav::PageUp || nav == Nav::PageDown) ? oc : -1;
        const int nr = (nav == Nav::Left || nav == Nav::Right || nav == Nav::Home || nav == Nav::End) ? orow : -1;
        bool cancelled = false;
        if (editing)
            endEdit(true);
        if (q->activeCol() == oc && q->activeRow() == orow) {
            emit q->leaveCell(oc, orow, nc, nr, cancelled);
            if (!cancelled && q->activeCol() == oc && q->activeRow() == orow && (nav == Nav::TabNext || nav == Nav::TabPrev))
                focusNeighbour(nav == Nav::TabNext);
            else if (q->editModePermanent())
                ensurePermanentEditor();
        }
        return true;
    }
    if (userMoveTo(c, r, extend) && extend)
        keyBlockSelecting = true;   // finished when Shift is let go
    return true;
}

namespace {
int decimalsOf(const QString& t)
{
    // Counts digits after the first point: "3.25" gives 2, "3." gives 0, a text with no point
    // gives 0.
    const int dot = int(t.indexOf(QLatin1Char('.')));
    return dot < 0 ? 0 : int(t.size()) - dot - 1;
}

// Whether a number cell can hold `candidate`, the text its editor would show after a typed key
// (`before` the text it shows now): a number in the making (a minus in front, digits with
// separators, one point), no more decimals than the cell shows (or than the text already had), a
// value within the cell's range. A key that makes anything else is refused as it is typed, so
// nothing typed is rounded away or refused as a whole when the edit ends.
bool numberCellHolds(const QString& candidate, const QString& before, const CellStyle& s)
{
    // Fifteen digits come back from the stored double exactly as they were typed.
    constexpr int kMaxDigits = 15;
    // Leading and trailing spaces are ignored; a minus only counts as first character, commas only
    // before the point, and only ASCII digits count.
    const QString t = candidate.trimmed();
    bool point = false;
    int digits = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) ++digits;
        else if (c == QLatin1Char('-') && i == 0) continue;
        else if (c == QLatin1Char(',') && !point) continue;
        else if (c == QLatin1Char('.') && !point) point = true;
        else return false;
    }
    // A negative decPlaces counts as 0. The decimals the text already had are allowed too: with 2
    // places and "1.555" already shown, typing more digits is not refused for its third decimal.
    // From "1.5", the candidate "1.555" is refused.
    if (point && decimalsOf(t) > qMax(qMax(s.decPlaces, 0), decimalsOf(before.trimmed()))) return false;
    if (digits > kMaxDigits) return false;
    // A text with no digits yet, such as "-" or ",", is a number still being typed and passes.
    if (digits == 0) return true;
    double v = 0;
    // A text the parser does not take yet passes too; the range is checked only on a parsed value,
    // so with a range of 0 to 100 the candidate "150" is refused.
    if (!parseNumber(t, &v)) return true;
    return v >= s.numMin && v <= s.numMax;
}

// Whether a number cell's editor can hold `typed` put in at its caret (over its selection).
bool editorHolds(const QLineEdit* le, const QString& typed, const CellStyle& s)
{
    // Builds the text as it would be after the key: with "12.5" and the caret after "12", typing
    // "3" gives "123.5" to check; a selection is replaced by the typed text.
    const int start = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    const int selected = le->hasSelectedText() ? int(le->selectedText().size()) : 0;
    return numberCellHolds(QString(le->text()).replace(start, selected, typed), le->text(), s);
}

// What a number cell's editor puts in for `pasted`: the number it plainly is, when the cell holds
// it put in at the caret; else a null text, and the paste is refused whole with a beep.
QString numberCellPaste(const QLineEdit* le, const QString& pasted, const CellStyle& s)
{
    // A null result from PastedNumberText means the pasted text is no number; then, or when the
    // cell cannot hold it at the caret, nothing is inserted.
    const QString number = PastedNumberText(pasted, s.decPlaces);
    if (!number.isNull() && editorHolds(le, number, s)) return number;
    QApplication::beep();
    return QString();
}

// The window a control belongs to for Tab: its top-level window, or the child window of a
// multiple-document window it sits in.
QWidget* tabScope(QWidget* w)
{
    // Climbs the parents until a top-level window or a subwindow; a widget with no parent that is
    // neither gives null.
    while (w && !w->isWindow() && w->windowType() != Qt::SubWindow)
        w = w->parentWidget();
    return w;
}
} // namespace

QString fpSpread::Private::dateCellPaste(const QString& pasted) const
{
    // The window's reader, when set, replaces PastedDate; a null result means refused.
    const QString date = datePasteReader ? datePasteReader(pasted) : PastedDate(pasted);
    if (!date.isNull()) return date;
    if (!datePasteRefused) {
        QApplication::beep();
        return date;
    }
    // The message comes once the paste is over: a box shown inside a drop would hold the program
    // the text came from until it is answered.
    QMetaObject::invokeMethod(q, [refused = datePasteRefused, pasted] { refused(pasted); }, Qt::QueuedConnection);
    return date;
}

void fpSpread::Private::focusNeighbour(bool next)
{
    // The next (previous) control of the grid's own window, wrapping round within it: Tab never
    // moves the focus into another child window of the main window.
    QWidget* scope = tabScope(q);
    QWidget* w = view;
    // The guard caps the walk at 1000 steps; reaching the view again or a null widget means no
    // other control takes Tab, and the focus stays.
    for (int guard = 0; guard < 1000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == view)
            return;
        // Widgets inside the grid, the editor among them, are skipped.
        if (w == q || q->isAncestorOf(w))
            continue;
        // A stop must take Tab focus, be shown and enabled, sit in the same window as the grid and
        // not pass its focus on to a proxy.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(q->window()) && w->isEnabled() && tabScope(w) == scope &&
            !w->focusProxy()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool fpSpread::Private::isSelectMode() const
{
    const OperationMode m = q->operationMode();
    return m == OperationMode::SingleSelect || m == OperationMode::MultiSelect || m == OperationMode::ExtendedSelect;
}

bool fpSpread::Private::handleKey(QKeyEvent* e, bool fromEditor)
{
    // Qt's key code and modifiers are turned into the key code and shift state the window's key
    // events use.
    const int vbOrig = vbKeyCodeFromQt(e->key());
    const int shift = vbShiftFromQt(e->modifiers());
    int vb = vbOrig;
    // A key the open editor left to the grid: its events were raised when it reached the editor.
    const bool raised = !fromEditor && takeRaisedKey(e);
    // Modifier keys on their own raise no keyDown. alive notes whether a handler deleted the grid,
    // and after that no member may be touched.
    if (!raised && vb != 0 && vb != vbKeyShift && vb != vbKeyControl && vb != vbKeyMenu) {
        QPointer<fpSpread> alive(q);
        emit q->keyDown(vb, shift);
        if (!alive)
            return true;   // the handler closed the window
        if (vb == 0)
            return true;   // swallowed by the window
    }
    // Character of the key.
    int ch = 0;
    const QString txt = e->text();
    if (vb == vbKeyReturn)
        ch = 13;
    else if (vb == vbKeyEscape)
        ch = 27;
    else if (vb == vbKeyBack)
        ch = 8;
    else if (!txt.isEmpty() && txt.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        ch = txt.at(0).unicode();
    // chOut is what the keyPress handler leaves: 0 swallows the key, another character is put into
    // the editor instead of the one typed.
    int chOut = ch;
    if (ch != 0 && !raised) {
        QPointer<fpSpread> alive(q);
        emit q->keyPress(chOut);
        if (!alive)
            return true;
        if (chOut == 0)
            return true;
    }
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool ext = e->modifiers() & Qt::ShiftModifier;
    auto actionKeyHit = [&](ActionKey a) {
        const int code = q->actionKeyCode(a);
        // The action key must match the key code and the low two bits of the shift state; a code
        // of 0 means the action has no key.
        return code != 0 && code == vb && q->actionKeyShift(a) == (shift & 3);
    };

    // The context-menu key and Shift+F10 right-click the active cell, so the windows' grid menus
    // are reachable by keyboard.
    if (e->key() == Qt::Key_Menu || (vb == vbKeyF10 && e->modifiers() == Qt::ShiftModifier)) {
        // The menu key and Shift+F10 raise rightClick at the active cell's centre, or at (0, 0)
        // when the cell is not shown; the second raise, with 2, happens only if the grid still
        // exists after the first.
        const int c = q->activeCol(), r = q->activeRow();
        const QRect cell = q->cellRect(c, r);
        const QPoint at = cell.isNull() ? QPoint(0, 0) : cell.center();
        QPointer<fpSpread> alive(q);
        emit q->rightClick(1, c, r, at.x(), at.y());
        if (alive)
            emit q->rightClick(2, c, r, at.x(), at.y());
        return true;
    }

    // From here on false means the key belongs to the editor widget.
    if (fromEditor && editing) {
        auto* le = qobject_cast<QLineEdit*>(editor.data());
        auto* cb = qobject_cast<QComboBox*>(editor.data());
        switch (vb) {
        case vbKeyReturn:
            return navigate(Nav::Enter, false);
        case vbKeyTab:
            // When the grid does not process Tab, the key goes on to the editor and Qt's own focus
            // handling.
            if (!q->processTab())
                return false;
            return navigate(e->key() == Qt::Key_Backtab || ext ? Nav::TabPrev : Nav::TabNext, false);
        case vbKeyUp:
        case vbKeyDown:
            // While a combo box's list is open the arrows move in the list, not the cursor.
            if (cb && cb->view() && cb->view()->isVisible())
                return false;
            return navigate(vb == vbKeyUp ? Nav::Up : Nav::Down, false);
        case vbKeyPageUp:
            return navigate(Nav::PageUp, false);
        case vbKeyPageDown:
            return navigate(Nav::PageDown, false);
        case vbKeyLeft:
            // Left leaves the cell only with the caret at the start and nothing selected; Right
            // only at the end. Otherwise the line edit moves its caret.
            if (le && le->cursorPosition() == 0 && !le->hasSelectedText())
                return navigate(Nav::Left, false);
            return false;
        case vbKeyRight:
            if (le && le->cursorPosition() == le->text().size() && !le->hasSelectedText())
                return navigate(Nav::Right, false);
            return false;
        case vbKeyEscape: {
            // Esc takes the edit back: the cell keeps the text it held when the edit began and no
            // change is raised, so nothing is stored. A second Esc is the window's.
            escParked = q->editModePermanent();
            endEdit(false);
            return true;
        }
        default:
            break;
        }
        if (cb && actionKeyHit(ActionKey::Popup)) {
            cb->showPopup();
            return true;
        }
        // Each printable key in a number cell is checked against the text it would make: with 0
        // places, "12" then "." gives "12." (no decimals yet) and passes, but a further "5" makes
        // one decimal and beeps.
        if (le && chOut >= 32) {
            const CellStyle s = q->cellStyle(editCol, editRow);
            if (isNumberType(s.type) && !editorHolds(le, QString(QChar(chOut)), s)) {
                QApplication::beep();
                return true;
            }
        } else if (le && e->matches(QKeySequence::Paste)) {
            // A paste by Ctrl+V or Shift+Insert: a number cell takes the number it plainly is, a date
            // cell the whole date it names.
            const CellStyle s = q->cellStyle(editCol, editRow);
            const QString pasted = QApplication::clipboard()->text();
            // Number cells insert the number at the caret; date cells replace the whole text with
            // the date. Other cells, and an empty clipboard, leave the paste to the line edit.
            if (isNumberType(s.type) && !pasted.isEmpty()) {
                const QString number = numberCellPaste(le, pasted, s);
                if (!number.isNull() && !le->isReadOnly()) le->insert(number);
                return true;
            }
            if (s.editDate && !pasted.isEmpty()) {
                const QString date = dateCellPaste(pasted);
                if (!date.isNull() && !le->isReadOnly()) {
                    le->selectAll();
                    le->insert(date);
                }
                return true;
            }
        }
        // The keyPress handler swapped the character: the replacement is put in and the original
        // key goes no further.
        if (chOut != ch && chOut > 0 && le) {
            le->insert(QString(QChar(chOut)));
            return true;
        }
        return false;   // the editor handles the key
    }

    // Not editing: Esc is no key of the grid's, it goes on to the window (which closes or asks).
    if (vb == vbKeyEscape)
        return false;
    // Any other key reaching the grid un-parks the permanent editor.
    escParked = false;
    switch (vb) {
    case vbKeyUp: return navigate(Nav::Up, ext);
    case vbKeyDown: return navigate(Nav::Down, ext);
    case vbKeyLeft: return navigate(Nav::Left, ext);
    case vbKeyRight: return navigate(Nav::Right, ext);
    case vbKeyHome: return navigate(ctrl ? Nav::CtrlHome : Nav::Home, ext);
    case vbKeyEnd: return navigate(ctrl ? Nav::CtrlEnd : Nav::End, ext);
    case vbKeyPageUp: return navigate(Nav::PageUp, ext);
    case vbKeyPageDown: return navigate(Nav::PageDown, ext);
    case vbKeyTab:
        if (!q->processTab())
            return false;
        // A list that selects whole rows is one Tab stop: Tab leaves it at once (the arrows move
        // the row).
        if (isSelectMode()) {
            focusNeighbour(!(e->key() == Qt::Key_Backtab || ext));
            return true;
        }
        return navigate(e->key() == Qt::Key_Backtab || ext ? Nav::TabPrev : Nav::TabNext, false);
    case vbKeyReturn:
        return navigate(Nav::Enter, false);
    default:
        break;
    }
    const int c = q->activeCol(), r = q->activeRow();
    const CellStyle s = q->cellStyle(c, r);
    const bool canEdit = editable(c, r);
    // Adds the distance from A to C to the A key's code, so this is Ctrl+C; it copies the
    // selection as text.
    if (ctrl && vb == vbKeyA + ('C' - 'A')) {
        copySelection();
        return true;
    }
    // The configured edit key opens the editor, selecting the whole text in replace mode; on a
    // cell that cannot edit the key is still taken.
    if (actionKeyHit(ActionKey::Current)) {
        if (canEdit && s.type != CellType::CheckBox && s.type != CellType::Button)
            beginEdit(q->editModeReplace());
        return true;
    }
    if (actionKeyHit(ActionKey::Popup)) {
        // The popup key opens a combo box cell and at once shows its list.
        if (canEdit && s.type == CellType::ComboBox) {
            beginEdit(false);
            if (auto* cb = qobject_cast<QComboBox*>(editor.data()))
                cb->showPopup();
        }
        return true;
    }
    // The clear key empties the cell and raises change; buttons are left alone.
    if (actionKeyHit(ActionKey::Clear)) {
        if (canEdit && s.type != CellType::Button)
            clearActiveCell();
        return true;
    }
    // Space ticks a check box or clicks a button, but only on an editable cell; either way it is
    // taken.
    if (vb == vbKeySpace && (s.type == CellType::CheckBox || s.type == CellType::Button)) {
        if (canEdit) {
            if (s.type == CellType::CheckBox)
                toggleCheck(c, r);
            else
                emit q->buttonClicked(c, r, 0);
        }
        return true;
    }
    if (chOut >= 32 && canEdit && s.type != CellType::CheckBox && s.type != CellType::Button) {
        // A combo box that takes no typed text opens on a printable key without putting the
        // character in.
        if (s.type == CellType::ComboBox && !s.comboEditable) {
            beginEdit(false);
            return true;
        }
        const QString initial = QString(QChar(chOut));
        // The first key of a number cell is checked against an empty text: a letter beeps and no
        // editor opens.
        if (isNumberType(s.type) && !numberCellHolds(initial, QString(), s)) {
            QApplication::beep();
            return true;
        }
        // The typed character becomes the editor's whole text, replacing what the cell held.
        beginEdit(false, &initial);
        return true;
    }
    // Any key with a code or a character counts as handled, even with no action.
    return ch != 0 || vb != 0;
}

// ---- editing ------------------------------------------------------------------------------------
QString fpSpread::Private::editorText() const
{
    // A line edit gives its text, a combo box its current text; no editor gives a null text.
    if (auto* le = qobject_cast<QLineEdit*>(editor.data()))
        return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(editor.data()))
        return cb->currentText();
    return QString();
}

void fpSpread::Private::positionEditor()
{
    if (!editing || !editor || !view)
        return;
    const CellSpan ds = q->displaySpan(editCol, editRow);
    // A span's editor covers the union of its first and last cells, inset 1 px so the grid lines
    // stay visible.
    QRect r = view->cellVisualRect(indexOf(ds.col, ds.row));
    if (ds.rows > 1 || ds.cols > 1) {
        const QRect r2 = view->cellVisualRect(indexOf(ds.col + ds.cols - 1, ds.row + ds.rows - 1));
        r = r.united(r2);
    }
    editor->setGeometry(r.adjusted(1, 1, -1, -1));
}

void fpSpread::Private::beginEdit(bool selectAll, const QString* initial)
{
    // One edit at a time: a second begin while editing does nothing.
    if (editing)
        return;
    escParked = false;
    heldSelection = HeldSelection{};
    const int c = q->activeCol(), r = q->activeRow();
    if (!editable(c, r) || !view)
        return;
    const CellStyle s = q->cellStyle(c, r);
    if (s.type == CellType::CheckBox || s.type == CellType::Button)
        return;
    ensureSynced();
    QWidget* w = nullptr;
    const QString current = isNumberType(s.type) ? q->cellText(c, r) : q->cellText(c, r);
    if (s.type == CellType::ComboBox) {
        auto* cb = new QComboBox(view->viewport());
        cb->addItems(s.comboItems);
        cb->setEditable(s.comboEditable);
        // The cell's text picks the matching item; not found, an editable combo shows it as its
        // text and a fixed one selects nothing.
        const int i = cb->findText(current);
        if (i >= 0)
            cb->setCurrentIndex(i);
        else if (s.comboEditable)
            cb->setEditText(current);
        else
            cb->setCurrentIndex(-1);
        // editCol and editRow are read when the signal fires, so they name the cell being edited
        // then.
        connect(cb, &QComboBox::currentIndexChanged, this, [this] { emit q->comboSelChange(editCol, editRow); });
        w = cb;
    } else {
        auto* le = new QLineEdit(view->viewport());
        le->setFrame(false);
        if (s.maxEditLen > 0)
            le->setMaxLength(s.maxEditLen);
        // The editor aligns its text as the cell does, centred vertically.
        int a = s.hAlign == HAlign::Right ? Qt::AlignRight : (s.hAlign == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft);
        le->setAlignment(Qt::Alignment(a | Qt::AlignVCenter));
        le->setText(current);
        if (isNumberType(s.type)) {
            // A paste without a key (context menu, middle button) is asked as a typed one is.
            new CheckedPaste(le, [le, s](const QString& text) { return numberCellPaste(le, text, s); });
        } else if (s.editDate) {
            // A date pasted or dropped anywhere on the text replaces it whole.
            new CheckedPaste(le, [this](const QString& text) { return dateCellPaste(text); }, CheckedPaste::Places::WholeText);
        }
        w = le;
    }
    w->setFont(cellFont(s));
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, toQColor(s.backColor));
    pal.setColor(QPalette::Text, toQColor(s.foreColor));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    // Routes the editor's keys, focus loss and shortcut overrides through eventFilter.
    w->installEventFilter(this);
    editor = w;
    editCol = c;
    editRow = r;
    // The cell's text at the start, compared in endEdit to tell whether anything changed.
    editOrig = q->cellText(c, r);
    editing = true;
    if (!editedGrids().contains(q))
        editedGrids().append(q);
    positionEditor();
    w->show();
    // The editor takes the focus only when the grid had it or no widget had it, so an edit begun
    // from code does not pull the focus from another control.
    const bool hadFocus = view->hasFocus() || q->isAncestorOf(QApplication::focusWidget());
    if (hadFocus || QApplication::focusWidget() == nullptr)
        w->setFocus(Qt::OtherFocusReason);
    // A handler of editMode may end the edit; then the editor it made is gone and nothing below
    // applies.
    emit q->editMode(c, r, 1, false);
    if (!editing || editor != w)
        return;   // the handler ended the edit
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        // A first typed character replaces the text; replace mode selects it all; otherwise the
        // caret goes to the end.
        if (initial) {
            le->setText(*initial);
            le->setCursorPosition(le->text().size());
        } else if (selectAll) {
            le->selectAll();
        } else {
            le->setCursorPosition(le->text().size());
        }
    }
    view->viewport()->update();
}

bool fpSpread::Private::endEdit(bool commit)
{
    if (!editing)
        return true;
    // The state is cleared before any signal is raised, so handlers see no edit open. The editor
    // is deleted later because endEdit often runs inside the editor's own key event, passing
    // through eventFilter.
    const int c = editCol, r = editRow;
    QString text = editorText();
    QWidget* w = editor;
    // The editor holds the keys, or will when its window is active again (a box over it has just
    // closed): the view takes them over, not whatever control the window would pick next.
    const bool editorFocused = w && (w->hasFocus() || w->window()->focusWidget() == w);
    editing = false;
    editedGrids().removeAll(q);
    editor = nullptr;
    if (w) {
        w->removeEventFilter(this);
        w->hide();
        w->deleteLater();
    }
    if (editorFocused && view)
        view->setFocus(Qt::OtherFocusReason);
    bool changed = false;
    // Stored only when committing, and only to a cell still inside the sheet.
    if (commit && c >= 1 && r >= 1 && c <= q->maxCols() && r <= q->maxRows()) {
        const CellStyle s = q->cellStyle(c, r);
        bool accept = true;
        // A blank date or time clears the cell; a text that is no date or time leaves the cell as
        // it was.
        if (s.type == CellType::Date || s.type == CellType::Time) {
            const QString t = text.trimmed();
            if (!t.isEmpty()) {
                const QString n = s.type == CellType::Date ? normalizeDate(t) : normalizeTime(t);
                if (n.isEmpty())
                    accept = false;   // no date (time): the cell keeps its text
                else
                    text = n;
            } else {
                text.clear();
            }
        } else if (isNumberType(s.type)) {
            const QString t = text.trimmed();
            if (t.isEmpty()) {
                text.clear();
            } else {
                double v = 0;
                // With a range of 0 to 100, "150" is not stored: the cell keeps its text and
                // changed stays false.
                if (!parseNumber(t, &v) || v < s.numMin || v > s.numMax)
                    accept = false;   // the cell refuses what is no number or out of range
                else
                    text = formatPlainNumber(v);
            }
        }
        // Nothing is written when the text matches what the cell held at the start, or for a
        // number when its formatted text matches what the cell holds now, so retyping a value
        // raises no change.
        if (accept && text != editOrig && !(isNumberType(s.type) && q->cellText(c, r) == text)) {
            q->SpreadSheet::setText(c, r, text);
            changed = true;
        }
    }
    if (view)
        view->viewport()->update();
    QPointer<fpSpread> alive(q);
    // endingEdit counts nested endings; a handler calling refuseEdit while it is above zero only
    // records the cell in refusedCell.
    ++endingEdit;
    refusedCell = QPoint();
    emit q->editMode(c, r, 0, changed);
    // change is raised only when editMode left the grid alive.
    if (changed && alive)
        emit q->change(c, r);
    // The grid was deleted by a handler; no member may be touched, so the edit counts as ended.
    if (!alive)
        return true;
    // Reads the refusal and clears it in one step, so it cannot linger into a later edit.
    const QPoint refused = std::exchange(refusedCell, QPoint());
    // Only the outermost ending opens an editor that waited, once control is back in the event
    // loop.
    if (--endingEdit == 0 && permanentEditorWaits) {
        permanentEditorWaits = false;
        schedulePermanentEditor();
    }
    if (refused.isNull())
        return true;
    keepRefusedCell(refused);
    return false;
}

void fpSpread::Private::keepRefusedCell(const QPoint& cell)
{
    // The cursor goes back to the refused cell when it is in the sheet and not already active.
    if (cell.x() >= 1 && cell.y() >= 1 && cell.x() <= q->maxCols() && cell.y() <= q->maxRows() &&
        (q->activeCol() != cell.x() || q->activeRow() != cell.y()))
        q->SpreadSheet::setActiveCell(cell.x(), cell.y());
    // A click on another control of the window ended the edit: the keys come back to the cell. A box
    // or window over this one keeps them; the grid is its window's focus when it is active again.
    QWidget* focus = QApplication::focusWidget();
    // The focus comes back only when it is nowhere or in the grid's own window; a box or another
    // window keeps it.
    if (view && !(view->hasFocus() || q->isAncestorOf(focus)) && (!focus || focus->window() == q->window()))
        view->setFocus(Qt::OtherFocusReason);
    schedulePermanentEditor();
}

void fpSpread::Private::ensurePermanentEditor()
{
    // Opens only in permanent edit mode, with no edit open, not parked after Esc, and with the
    // focus in the grid.
    if (!q->editModePermanent() || editing || escParked || !view)
        return;
    if (!(view->hasFocus() || q->isAncestorOf(QApplication::focusWidget())))
        return;
    // While an edit is still ending the opening is deferred; endEdit schedules it when the count
    // returns to 0.
    if (endingEdit > 0) {
        permanentEditorWaits = true;
        return;
    }
    const int c = q->activeCol(), r = q->activeRow();
    if (!editable(c, r))
        return;
    const CellStyle s = q->cellStyle(c, r);
    if (s.type == CellType::CheckBox || s.type == CellType::Button)
        return;
    // Opens without a first character, selecting all in replace mode.
    beginEdit(q->editModeReplace());
}

void fpSpread::Private::schedulePermanentEditor()
{
    if (!q->editModePermanent())
        return;
    QPointer<fpSpread> guard(q);
    // The guard keeps the call from running after the grid has gone.
    QTimer::singleShot(0, this, [this, guard] {
        if (guard)
            ensurePermanentEditor();
    });
}

void fpSpread::Private::toggleCheck(int col, int row)
{
    // A ticked cell holds "1" and a cleared one an empty text; change is raised for every toggle.
    const bool now = !q->isChecked(col, row);
    q->SpreadSheet::setText(col, row, now ? QStringLiteral("1") : QString());
    emit q->change(col, row);
}

void fpSpread::Private::clearActiveCell()
{
    const int c = q->activeCol(), r = q->activeRow();
    // An already empty cell raises no change.
    if (q->cellText(c, r).isEmpty())
        return;
    q->SpreadSheet::setText(c, r, QString());
    emit q->change(c, r);
}

void fpSpread::Private::copySelection()
{
    if (!view)
        return;
    // With no selection the current cell alone is copied.
    QModelIndexList list = view->selectionModel()->selectedIndexes();
    if (list.isEmpty() && view->currentIndex().isValid())
        list << view->currentIndex();
    if (list.isEmpty())
        return;
    // The copied area is the bounding rectangle of the selected cells, so selecting B2 and D3 also
    // copies the cells between them.
    int r1 = INT_MAX, r2 = -1, c1 = INT_MAX, c2 = -1;
    for (const QModelIndex& i : list) {
        r1 = std::min(r1, i.row());
        r2 = std::max(r2, i.row());
        c1 = std::min(c1, i.column());
        c2 = std::max(c2, i.column());
    }
    QStringList lines;
    for (int r = r1; r <= r2; ++r) {
        // Hidden rows and columns are left out; cells are joined by tabs and rows by newlines,
        // using their shown text.
        if (q->isRowHidden(r + 1))
            continue;
        QStringList cells;
        for (int c = c1; c <= c2; ++c)
            if (!q->isColHidden(c + 1))
                cells << q->displayText(c + 1, r + 1);
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

// ---- events -------------------------------------------------------------------------------------
void fpSpread::Private::headerClicked(int logical)
{
    // Every header click raises click with row 0; sorting follows only when the user column action
    // is sort and there are rows.
    const int col = logical + 1;
    emit q->click(col, 0);
    if (q->userColAction() != UserColActionSort || q->maxRows() < 1 || col < 1)
        return;
    // Ascending goes to Descending; None and Descending both go to Ascending.
    const SortOrder next = q->userSortState(col) == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
    // A handler of beforeUserSort sets this to 0 to stop the sort.
    int defaultAction = 1;
    if (editing && !endEdit(true))
        return;   // refused: no sort until the cell is corrected
    emit q->beforeUserSort(col, int(next), defaultAction);
    if (defaultAction == 0)
        return;
    // Only one column keeps a sort state: the others are reset to None.
    for (int c = 1; c <= q->maxCols(); ++c)
        if (c != col && q->userSortState(c) != SortOrder::None)
            q->setUserSortState(c, SortOrder::None);
    // Sorts all rows by the clicked column, using the new order.
    q->sort(-1, 1, -1, q->maxRows(), SortBy::Rows, {SortKey{col, next}});
    q->setUserSortState(col, next);
    emit q->afterUserSort(col);
}

void fpSpread::Private::finishBlockSelection()
{
    if (!view)
        return;
    // Called when a mouse or Shift block selection ends.
    const QModelIndexList list = view->selectionModel()->selectedIndexes();
    // Mirror into the sheet first, so handlers read the new selection.
    if (isRowMode()) {
        QSet<int> rows;
        for (const QModelIndex& i : list)
            rows.insert(i.row() + 1);
        selSyncing = true;
        for (int r = 1; r <= q->maxRows(); ++r) {
            const bool want = rows.contains(r);
            if (q->isRowSelected(r) != want)
                q->SpreadSheet::setRowSelected(r, want);
        }
        selSyncing = false;
    }
    // A single cell is no block: nothing is raised.
    if (list.size() < 2)
        return;
    int r1 = INT_MAX, r2 = -1, c1 = INT_MAX, c2 = -1;
    for (const QModelIndex& i : list) {
        r1 = std::min(r1, i.row() + 1);
        r2 = std::max(r2, i.row() + 1);
        c1 = std::min(c1, i.column() + 1);
        c2 = std::max(c2, i.column() + 1);
    }
    if (isRowMode()) {
        // In the row modes a block spans all columns (-1) and needs at least two rows.
        if (r1 == r2)
            return;
        selSyncing = true;
        // selSyncing stops the sheet's notification from rebuilding the view's selection.
        q->SpreadSheet::setSelectedBlock(-1, r1, -1, r2);
        selSyncing = false;
        emit q->blockSelected(-1, r1, -1, r2);
    } else {
        selSyncing = true;
        q->SpreadSheet::setSelectedBlock(c1, r1, c2, r2);
        selSyncing = false;
        emit q->blockSelected(c1, r1, c2, r2);
    }
}

void fpSpread::Private::emitTopLeft()
{
    if (!view)
        return;
    // logicalIndexAt gives -1 when no section is at the edge, which turns into 0 and then 1.
    int top = view->verticalHeader()->logicalIndexAt(0) + 1;
    int left = view->horizontalHeader()->logicalIndexAt(0) + 1;
    if (top < 1)
        top = 1;
    if (left < 1)
        left = 1;
    // Nothing is raised unless the top row or left column moved.
    if (top == lastTop && left == lastLeft)
        return;
    const int ot = lastTop, ol = lastLeft;
    lastTop = top;
    lastLeft = left;
    // inScroll keeps sheetTopLeftRequested from scrolling the view again.
    inScroll = true;
    q->SpreadSheet::setTopRow(top);
    q->SpreadSheet::setLeftCol(left);
    inScroll = false;
    // Raised with the old left column and top row first, then the new ones.
    emit q->topLeftChange(ol, ot, left, top);
}

void fpSpread::Private::restoreHeldSelection()
{
    // The held selection is used once. It is dropped when the editor is gone or its text is now
    // too short for it.
    const HeldSelection h = std::exchange(heldSelection, HeldSelection{});
    auto* le = qobject_cast<QLineEdit*>(editor.data());
    if (!h.held || !le || !editing || h.start + h.length > le->text().size())
        return;
    // A selection made backwards gets a negative length so the caret returns to its start: start
    // 2, length 3, caret 2 gives setSelection(5, -3).
    if (h.length == 0)
        le->setCursorPosition(h.cursor);
    else if (h.cursor == h.start)
        le->setSelection(h.start + h.length, -h.length);
    else
        le->setSelection(h.start, h.length);
}

bool fpSpread::Private::eventFilter(QObject* o, QEvent* e)
{
    if (o == editor.data()) {
        if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            // The mark is cleared first; a key the grid takes is not marked, and one left to the
            // editor is marked so the view does not raise its events again.
            raisedKey = RaisedKey{};
            if (handleKey(ke, true))
                return true;
            // The editor's key now; one it does not take goes on to the view with its events raised.
            raisedKey = RaisedKey{ke, ke->key(), ke->modifiers()};
        } else if (e->type() == QEvent::KeyRelease) {
            auto* ke = static_cast<QKeyEvent*>(e);
            raisedKey = RaisedKey{};
            // keyUp is raised for each released key with a code, modifiers included.
            int k = vbKeyCodeFromQt(ke->key());
            if (k)
                emit q->keyUp(k, vbShiftFromQt(ke->modifiers()));
        } else if (e->type() == QEvent::FocusOut) {
            // The focus is set on the view already: it comes straight back (SpreadView::focusInEvent).
            heldSelection = HeldSelection{};
            auto* le = qobject_cast<QLineEdit*>(editor.data());
            // The selection is held only when the focus went to the view, which hands it straight
            // back; a focus moving elsewhere holds nothing.
            if (le && view && QApplication::focusWidget() == view)
                heldSelection = HeldSelection{true, le->hasSelectedText() ? le->selectionStart() : le->cursorPosition(),
                                              le->hasSelectedText() ? int(le->selectedText().size()) : 0,
                                              le->cursorPosition()};
        } else if (e->type() == QEvent::ShortcutOverride) {
            // Keys the grid handles must reach it, not a window shortcut.
            auto* ke = static_cast<QKeyEvent*>(e);
            // Accepting a ShortcutOverride makes Qt deliver these keys as key presses to the
            // editor instead of triggering a window shortcut.
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Escape ||
                ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
                e->accept();
                return true;
            }
        }
    }
    return QObject::eventFilter(o, e);
}

// ================================================================================================
fpSpread::fpSpread(QWidget* parent) : QFrame(parent), p(std::make_unique<Private>(this))
{
    setFrameShape(QFrame::NoFrame);
    p->model = new SpreadItemModel(this, this);
    // The grid repaints its whole view once after every turn of writes (sheetCellsChanged): its
    // model announces the turn's cells together, not cell by cell.
    p->model->setCellChangesBatched(true);
    // Both the model and the Private object listen to the sheet.
    addListener(p->model);
    addListener(p.get());
    // The view is the grid's child; the headers, delegate and corner are children of the view.
    p->view = new SpreadView(p.get(), this);
    p->hh = new SpreadHeaderView(Qt::Horizontal, p.get(), p->view);
    p->vh = new SpreadHeaderView(Qt::Vertical, p.get(), p->view);
    p->view->setHorizontalHeader(p->hh);
    p->view->setVerticalHeader(p->vh);
    p->view->setModel(p->model);
    // The table's own column/row selection on a header press would move the cursor behind the grid's back.
    QObject::disconnect(p->hh, SIGNAL(sectionPressed(int)), p->view, nullptr);
    QObject::disconnect(p->hh, SIGNAL(sectionEntered(int)), p->view, nullptr);
    QObject::disconnect(p->vh, SIGNAL(sectionPressed(int)), p->view, nullptr);
    QObject::disconnect(p->vh, SIGNAL(sectionEntered(int)), p->view, nullptr);
    p->delegate = new SpreadDelegate(p.get(), p->view);
    p->view->setItemDelegate(p->delegate);
    p->corner = new SpreadCorner(p.get(), p->view);
    QFont f(SpreadSheet::defaultFontName());
    f.setPointSizeF(SpreadSheet::defaultFontSize());
    p->view->setFont(f);
    p->hh->setDefaultSectionSize(SpreadSheet::colWidthToPixels(SpreadSheet::defaultColWidth()));
    p->vh->setDefaultSectionSize(SpreadSheet::rowHeightToPixels(SpreadSheet::defaultRowHeight()));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(p->view);
    // The view takes the focus whenever the grid is given it.
    setFocusProxy(p->view);
    setFocusPolicy(Qt::StrongFocus);

    connect(p->hh, &QHeaderView::sectionClicked, p.get(), [this](int logical) {
        // A press that resized a column is no click: sorting only follows when no column was
        // resized while the header was pressed.
        if (p->resizedCols.isEmpty())
            p->headerClicked(logical);
    });
    connect(p->vh, &QHeaderView::sectionClicked, p.get(), [this](int logical) {
        // A row header click raises click with column 0, then moves the cursor to that row,
        // keeping the active column or taking the first visible one.
        const int row = logical + 1;
        emit click(0, row);
        int c = activeCol() >= 1 ? activeCol() : p->firstVisibleCol();
        if (c >= 1)
            p->userMoveTo(c, row);
    });
    connect(p->hh, &QHeaderView::sectionResized, p.get(), [this](int logical, int, int newSize) {
        // Sizes set during a sync are the sheet's own and are not written back.
        if (p->syncing)
            return;
        const int col = logical + 1;
        // A user's drag writes the new width back into the sheet, in its units.
        SpreadSheet::setColWidth(col, SpreadSheet::pixelsToColWidth(newSize));
        if (p->headerPressed)
            p->resizedCols.insert(col);
    });
    connect(p->vh, &QHeaderView::sectionResized, p.get(), [this](int logical, int, int newSize) {
        if (p->syncing)
            return;
        const int row = logical + 1;
        SpreadSheet::setRowHeight(row, SpreadSheet::pixelsToRowHeight(newSize));
        if (p->headerPressed)
            p->resizedRows.insert(row);
    });
    connect(p->view->selectionModel(), &QItemSelectionModel::selectionChanged, p.get(), [this] {
        // In the row modes the view's selected rows are copied into the sheet, unless the change
        // came from the grid itself.
        if (p->selSyncing || !p->isRowMode())
            return;
        QSet<int> rows;
        for (const QModelIndex& i : p->view->selectionModel()->selectedRows())
            rows.insert(i.row() + 1);
        p->selSyncing = true;
        for (int r = 1; r <= maxRows(); ++r) {
            const bool want = rows.contains(r);
            if (isRowSelected(r) != want)
                SpreadSheet::setRowSelected(r, want);
        }
        p->selSyncing = false;
    });
    connect(qApp, &QApplication::focusChanged, p.get(), [this](QWidget* old, QWidget* now) {
        // Focus moving into the grid from outside raises gotFocus; leaving it raises lostFocus.
        const bool wasIn = old && (old == this || isAncestorOf(old));
        const bool isIn = now && (now == this || isAncestorOf(now));
        if (!wasIn && isIn)
            emit gotFocus();
        else if (wasIn && !isIn) {
            // Focus gone to another control of the window ends the edit, with what was typed. Focus
            // gone to another window (a box over this one, another window, another program) leaves
            // the edit open with its text: the editor stays the window's focus and the clerk goes on
            // typing there once the window is active again.
            const bool otherWindow = !now || now->window() != window();
            // A refused edit brings the focus back, so lostFocus is not raised.
            if (p->editing && !otherWindow && !p->endEdit(true))
                return;   // refused: the focus is back in the grid, for the correction
            emit lostFocus();
        }
    });
    p->applySettings();
}

fpSpread::~fpSpread()
{
    // The view and the model read the sheet, which goes before the QWidget base would delete them.
    removeListener(p.get());
    removeListener(p->model);
    p->editing = false;
    editedGrids().removeAll(this);
    // The focusChanged handler would otherwise run on a grid that is going away.
    disconnect(qApp, nullptr, p.get(), nullptr);
    // Deleting the view also deletes its children (headers, corner, delegate), so their pointers
    // are cleared rather than deleted.
    delete p->view;
    p->view = nullptr;
    p->hh = p->vh = nullptr;
    p->corner = nullptr;
    p->delegate = nullptr;
    delete p->model;
    p->model = nullptr;
}

bool fpSpread::event(QEvent* e)
{
    // The fill column's width depends on the grid's width, so each resize lays it out again.
    if (e->type() == QEvent::Resize && p->fillCol > 0) {
        p->markLayoutDirty();
        if (reDraw()) p->ensureSynced();
    }
    // A grid being disabled ends its edit, storing what was typed.
    if (e->type() == QEvent::EnabledChange && !isEnabled() && p->editing)
        p->endEdit(true);
    // A grid hidden with a cell being typed (its window closed, the program quitting) ends the edit
    // with what was typed, as leaving the cell does: a focus gone to another window left it open.
    // A window that drops its cells at a close cancels them before it hides.
    if (e->type() == QEvent::Hide && !e->spontaneous() && p->editing)
        p->endEdit(true);
    // The base handler still gets every event.
    return QFrame::event(e);
}

void fpSpread::refresh()
{
    // Forces a full sync and repaint at once, even with the queued sync still pending.
    p->markLayoutDirty();
    p->ensureSynced();
    p->view->viewport()->update();
    p->hh->viewport()->update();
    p->vh->viewport()->update();
}

void fpSpread::setFillCol(int col, double minWidth)
{
    // A column of 0 means none gives way; the minimum is kept in pixels.
    p->fillCol = col;
    p->fillMinPixels = SpreadSheet::colWidthToPixels(minWidth);
    p->markLayoutDirty();
}
int fpSpread::fillCol() const { return p->fillCol; }

bool fpSpread::isEditing() const { return p->editing; }
QList<fpSpread*> fpSpread::gridsBeingEdited() { return editedGrids(); }
void fpSpread::setEditMode(bool on)
{
    // On begins an edit of the active cell; off ends it, storing what was typed.
    if (on)
        p->beginEdit(false);
    else
        p->endEdit(true);
}
// Null when no edit is open.
QString fpSpread::editText() const { return p->editing ? p->editorText() : QString(); }
void fpSpread::cancelEdit() { p->endEdit(false); }
bool fpSpread::endEditing() { return p->endEdit(true); }

void fpSpread::refuseEdit(int col, int row)
{
    ++refusals();
    if (p->endingEdit > 0) {
        // While endEdit's signals run, the refusal is only recorded; endEdit then keeps the cursor
        // on the cell.
        p->refusedCell = QPoint(col, row);   // the end of the edit keeps the cursor there
        return;
    }
    // Otherwise a cell outside the sheet is ignored, the cursor moves to the cell, or, already
    // there with no edit, the permanent editor reopens.
    if (col < 1 || row < 1 || col > maxCols() || row > maxRows())
        return;
    if (activeCol() != col || activeRow() != row)
        setActiveCell(col, row);
    else if (!p->editing)
        p->schedulePermanentEditor();
}

int fpSpread::refusedEdits() { return refusals(); }

void fpSpread::setDatePasteReader(std::function<QString(const QString&)> reader, std::function<void(const QString&)> refused)
{
    p->datePasteReader = std::move(reader);
    p->datePasteRefused = std::move(refused);
}

QRect fpSpread::cellRect(int col, int row) const
{
    // Positions are read after a sync so they match the sheet.
    p->ensureSynced();
    const QPoint vpOrigin = p->view->viewport()->mapTo(const_cast<fpSpread*>(this), QPoint(0, 0));
    // Header row addresses give a rectangle in the column header, spanning the header cell's span.
    if (isHeaderRowAddress(row)) {
        const int h = headerRowIndex(row);
        CellSpan s{col, headerRow(h), 1, 1};
        getCellSpan(col, row, &s);
        const int hs = headerRowIndex(s.row);
        const QPoint hhOrigin = p->hh->viewport()->mapTo(const_cast<fpSpread*>(this), QPoint(0, 0));
        // Column 0 of a header row is the corner, as tall as the header rows the span covers.
        if (col == 0) {
            const QPoint co = p->corner->mapTo(const_cast<fpSpread*>(this), QPoint(0, 0));
            return QRect(co.x(), co.y() + p->headerRowTop(hs), p->corner->width(), p->headerRowTop(hs + s.rows) - p->headerRowTop(hs));
        }
        int x1 = INT_MAX, x2 = INT_MIN;
        // Hidden columns are skipped; when all are hidden x1 stays above x2 and the rectangle is
        // empty.
        for (int c = s.col; c < s.col + s.cols; ++c) {
            if (c < 1 || c > maxCols() || p->hh->isSectionHidden(c - 1))
                continue;
            const int x = p->hh->sectionViewportPosition(c - 1);
            x1 = std::min(x1, x);
            x2 = std::max(x2, x + p->hh->sectionSize(c - 1));
        }
        if (x1 >= x2)
            return {};
        return QRect(hhOrigin.x() + x1, hhOrigin.y() + p->headerRowTop(hs), x2 - x1, p->headerRowTop(hs + s.rows) - p->headerRowTop(hs));
    }
    // Column 0 of a body row is its row header; a row outside the sheet gives an empty rectangle.
    if (col == 0) {
        if (row < 1 || row > maxRows())
            return {};
        const QPoint vhOrigin = p->vh->viewport()->mapTo(const_cast<fpSpread*>(this), QPoint(0, 0));
        return QRect(vhOrigin.x(), vhOrigin.y() + p->vh->sectionViewportPosition(row - 1), p->vh->width(), p->vh->sectionSize(row - 1));
    }
    const QModelIndex idx = p->indexOf(col, row);
    if (!idx.isValid())
        return {};
    // A cell scrolled out or hidden gives an empty rectangle; otherwise it is moved into the
    // grid's coordinates.
    QRect r = p->view->cellVisualRect(idx);
    if (r.isEmpty())
        return {};
    return r.translated(vpOrigin);
}

bool fpSpread::cellAt(const QPoint& pos, int* col, int* row) const
{
    p->ensureSynced();
    // The body is tried first, then the column header (row 0), then the row header (column 0).
    const QPoint vp = p->view->viewport()->mapFrom(const_cast<fpSpread*>(this), pos);
    if (p->view->viewport()->rect().contains(vp)) {
        const QModelIndex idx = p->view->indexAt(vp);
        if (!idx.isValid())
            return false;
        // A point inside a span gives the span's anchor cell.
        const CellSpan ds = displaySpan(idx.column() + 1, idx.row() + 1);
        *col = ds.col;
        *row = ds.row;
        return true;
    }
    const QPoint hp = p->hh->viewport()->mapFrom(const_cast<fpSpread*>(this), pos);
    if (p->hh->isVisible() && p->hh->viewport()->rect().contains(hp)) {
        const int logical = p->hh->logicalIndexAt(hp);
        if (logical < 0)
            return false;
        *col = logical + 1;
        *row = 0;
        return true;
    }
    const QPoint vh = p->vh->viewport()->mapFrom(const_cast<fpSpread*>(this), pos);
    if (p->vh->isVisible() && p->vh->viewport()->rect().contains(vh)) {
        const int logical = p->vh->logicalIndexAt(vh);
        if (logical < 0)
            return false;
        *col = 0;
        *row = logical + 1;
        return true;
    }
    return false;
}

QTableView* fpSpread::view() const { return p->view; }
SpreadItemModel* fpSpread::itemModel() const { return p->model; }

int cellTextPixels(const SpreadSheet& sheet, int col, int row)
{
    const CellStyle s = sheet.cellStyle(col, row);
    // Check boxes, buttons and empty cells need no room for text.
    if (s.type == CellType::CheckBox || s.type == CellType::Button) return 0;
    const QString text = sheet.displayText(col, row);
    if (text.isEmpty()) return 0;
    // The painter draws the text inside the cell less its padding, with half a pixel of slack.
    double widest = 0;
    const QFontMetricsF fm(cellFont(s));
    // Each line of the text is measured and the widest counts.
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return figureRoomPixels(widest);
}

int headerTextPixels(const SpreadSheet& sheet, int col, int h)
{
    const QString text = sheet.headerText(col, h);
    if (text.isEmpty()) return 0;
    // A header's text width plus 5 px, in the header cell's font.
    return QFontMetrics(cellFont(sheet.headerCellStyle(col, h))).horizontalAdvance(text) + 5;
}

} // namespace kw::spread
