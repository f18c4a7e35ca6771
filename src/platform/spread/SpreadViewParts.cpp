/*
 * Paints the cells, headers and corner of a spreadsheet grid built on Qt's table view, and turns
 * its mouse, key and focus events into the sheet's own signals and actions. paintCellBox is the
 * one cell painter: SpreadDelegate uses it for data cells, SpreadHeaderView for row headers and
 * for the column header rows it draws itself, and SpreadCorner for the top-left block. Model
 * indexes are 0-based and sheet addresses 1-based, so each handler adds 1 to the index's row and
 * column; header cells use column 0 or row 0. SpreadView switches off the base class's editing,
 * cursor moves and grid lines, hands keys to p->handleKey, and emits mouseDown, then rightClick or
 * click, then mouseUp for each press and release. The paint and press handlers that read sheet
 * state call p->ensureSynced first.
 */
#include "platform/spread/SpreadViewParts.h"
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QToolTip>
#include "platform/spread/SpreadKeys.h"

namespace kw::spread {

// Unpacks the 24-bit value R + 256*G + 65536*B; rgb(255, 128, 0) is 255 + 32768 = 33023 and gives
// QColor(255, 128, 0).
QColor toQColor(Color c) { return QColor(colorRed(c), colorGreen(c), colorBlue(c)); }

QFont cellFont(const CellStyle& s)
{
    QFont f(s.fontName);
    // A size of zero or below falls back to the sheet's default size instead of an invalid point
    // size.
    f.setPointSizeF(s.fontSize > 0 ? s.fontSize : SpreadSheet::defaultFontSize());
    f.setBold(s.fontBold);
    f.setItalic(s.fontItalic);
    f.setUnderline(s.fontUnderline);
    return f;
}

namespace {
// Any horizontal value other than Right or Center gives AlignLeft and any vertical value other
// than Top or Bottom gives AlignVCenter, so Default also maps to a valid flag; Right with Top
// gives AlignRight | AlignTop.
int qtAlign(const CellStyle& s)
{
    int a = s.hAlign == HAlign::Right ? Qt::AlignRight : (s.hAlign == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft);
    a |= s.vAlign == VAlign::Top ? Qt::AlignTop : (s.vAlign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter);
    return a;
}
// The shadow edge of header cells: Qt's darker(135) divides the colour's brightness by 1.35.
QColor darker(Color c) { return toQColor(c).darker(135); }
} // namespace

// Background first, then text, then lines, so the lines always lie over the fill; save and restore
// leave the caller's pen, font and clip as they were.
void paintCellBox(QPainter* painter, const QRect& rect, const CellStyle& style, const QString& text, bool header,
                  const SpreadSheet& sheet, bool drawLines)
{
    painter->save();
    painter->fillRect(rect, toQColor(style.backColor));
    // The text room keeps 2 pixels on the left and 3 on the right, the 5 pixels of kCellPadding,
    // plus 1 above and below.
    const QRect inner = rect.adjusted(2, 1, -3, -1);
    painter->setFont(cellFont(style));
    painter->setPen(toQColor(style.foreColor));
    int flags = qtAlign(style);
    // Header text always wraps, so a long column title breaks into lines instead of running past
    // its section.
    if (style.wordWrap || header)
        flags |= Qt::TextWordWrap;
    if (!text.isEmpty()) {
        // Only single-line data cells of a number type go through drawNumberText, which narrows a
        // figure too wide for the room; wrapped text and headers are drawn plainly and may be cut.
        if (!header && !style.wordWrap && isNumberType(style.type))
            drawNumberText(painter, inner, flags, text);
        else
            painter->drawText(inner, flags, text);
    }
    if (drawLines) {
        // Headers get a raised look, darker on the right and bottom and lighter on the top and
        // left; data cells draw only their right and bottom edges, so each line between two
        // neighbours is drawn once.
        if (header) {
            painter->setPen(darker(style.backColor));
            painter->drawLine(rect.topRight(), rect.bottomRight());
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
            painter->setPen(toQColor(style.backColor).lighter(115));
            painter->drawLine(rect.topLeft(), rect.topRight());
            painter->drawLine(rect.topLeft(), rect.bottomLeft());
        } else {
            painter->setPen(toQColor(sheet.gridColor()));
            if (sheet.gridShowVert())
                painter->drawLine(rect.topRight(), rect.bottomRight());
            if (sheet.gridShowHoriz())
                painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        }
    }
    painter->restore();
}

// ================================================================================================
SpreadDelegate::SpreadDelegate(fpSpread::Private* p, QObject* parent) : QStyledItemDelegate(parent), p(p) {}

// Defers wholly to the base class; row heights and column widths come from the header views.
QSize SpreadDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QStyledItemDelegate::sizeHint(option, index);
}

// Resolves the cell's style, decides whether the cell is current or selected, paints the box, then
// overlays the check box, button or combo arrow and finally the active cell's frame.
void SpreadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const SpreadSheet& sh = *p->q;
    const int col = index.column() + 1, row = index.row() + 1;
    CellStyle s = sh.cellStyle(col, row);
    const QRect rect = option.rect;
    // Every cell whose display span holds the active cell counts as current, so a spanned or
    // merged cell is treated as current wherever the view's current index lies within it.
    const bool current = p->view->currentIndex() == index ||
                         (p->view->currentIndex().isValid() && sh.displaySpan(col, row).contains(sh.activeCol(), sh.activeRow()));
    bool selected = false;
    if (auto* sm = p->view->selectionModel()) {
        // In the row modes a row shows as selected when the selection model or the sheet says so,
        // and in RowMode the active row always does; otherwise a cell takes the selection colours
        // only while more than one cell is selected (multiSelection, set in
        // SpreadView::paintEvent), so one selected cell shows just its frame.
        if (p->isRowMode()) {
            selected = sm->isSelected(index) || sh.isRowSelected(row);
            if (sh.operationMode() == OperationMode::RowMode && row == sh.activeRow())
                selected = true;
        } else {
            selected = p->multiSelection && sm->isSelected(index);
        }
    }
    if (selected) {
        s.backColor = sh.selBackColor();
        // A negative selection fore colour means none is set: the cell keeps its own text colour.
        if (sh.selForeColor() >= 0)
            s.foreColor = sh.selForeColor();
    }
    const bool editingHere = p->editing && p->editCol == col && p->editRow == row;
    // The cell under an open editor paints no text, so no second copy shows beneath the editor.
    QString text = editingHere ? QString() : index.data(Qt::DisplayRole).toString();
    bool lines = true;
    // With OverGrid an explicit, non-white, unselected back colour hides the grid lines: a cell
    // set to rgb(255, 255, 0) has no lines there but keeps them under UnderGrid or while selected.
    if (sh.backColorStyle() == BackColorStyle::OverGrid && s.backColorSet && s.backColor != rgb(255, 255, 255) && !selected)
        lines = false;
    // Check box and button cells draw style controls below in place of their stored text.
    if (s.type == CellType::CheckBox || s.type == CellType::Button)
        text.clear();
    paintCellBox(painter, rect, s, text, false, sh, lines);

    // The 13-pixel box is centred unless the cell aligns left or right, then 3 pixels from that
    // edge; a 60-pixel cell at x 100 centres it at 100 + (60 - 13) / 2 = 123.
    if (s.type == CellType::CheckBox) {
        QStyleOptionButton cb;
        const int sz = 13;
        int x = rect.x() + (rect.width() - sz) / 2;
        if (s.hAlign == HAlign::Left)
            x = rect.x() + 3;
        else if (s.hAlign == HAlign::Right)
            x = rect.right() - sz - 3;
        cb.rect = QRect(x, rect.y() + (rect.height() - sz) / 2, sz, sz);
        cb.state = QStyle::State_Enabled | (sh.isChecked(col, row) ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &cb, painter, p->view);
    } else if (s.type == CellType::Button) {
        QStyleOptionButton b;
        b.rect = rect.adjusted(1, 1, -2, -2);
        // The caption is the button text when set, else the cell's display text.
        b.text = s.buttonText.isEmpty() ? sh.displayText(col, row) : s.buttonText;
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        b.palette = p->view->palette();
        b.palette.setColor(QPalette::Button, toQColor(s.buttonColor));
        painter->save();
        painter->setFont(cellFont(s));
        // The rect is filled with the button colour before the style draws the push button over
        // it.
        painter->fillRect(b.rect, toQColor(s.buttonColor));
        QApplication::style()->drawControl(QStyle::CE_PushButton, &b, painter, p->view);
        painter->restore();
    } else if (s.type == CellType::ComboBox && current && !editingHere && p->editable(col, row)) {
        QStyleOption arrow;
        arrow.rect = QRect(rect.right() - 14, rect.y() + (rect.height() - 10) / 2, 10, 10);
        arrow.palette = p->view->palette();
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, p->view);
    }
    // The active cell's frame (row modes frame the whole active row instead, in SpreadView::paintEvent).
    if (current && !p->isRowMode() && !editingHere) {
        // A 2-pixel black pen on a rect inset by 1 keeps the frame inside the cell's own rect.
        painter->save();
        QPen pen(QColor(0, 0, 0));
        pen.setWidth(2);
        painter->setPen(pen);
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

// ================================================================================================
SpreadHeaderView::SpreadHeaderView(Qt::Orientation o, fpSpread::Private* p, QWidget* parent) : QHeaderView(o, parent), p(p)
{
    // Sections are clickable and resizable down to zero size; the base class draws no highlight
    // and no sort indicator, since this class paints its own sort arrow.
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Interactive);
}

// A horizontal header is as tall as all its header rows together; a vertical one is as wide as the
// row-header column.
QSize SpreadHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (orientation() == Qt::Horizontal)
        s.setHeight(p->headerRowsHeight());
    else
        s.setWidth(p->rowHeaderWidth());
    return s;
}

// Only the row header is painted section by section; the column header is painted entirely in
// paintEvent.
void SpreadHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (orientation() != Qt::Vertical)
        return;
    const SpreadSheet& sh = *p->q;
    const int row = logicalIndex + 1;
    const CellStyle s = sh.cellStyle(0, row);
    paintCellBox(painter, rect, s, sh.rowHeaderText(row), true, sh, true);
}

// The row header fills its viewport with the grey area colour, then lets the base class paint its
// sections; the inner scope ends the first painter before the base class opens its own on the same
// viewport, as a widget can have only one active painter.
void SpreadHeaderView::paintEvent(QPaintEvent* e)
{
    p->ensureSynced();
    if (orientation() == Qt::Vertical) {
        {
            QPainter bg(viewport());
            bg.fillRect(viewport()->rect(), toQColor(p->q->grayAreaBackColor()));
        }
        QHeaderView::paintEvent(e);
        return;
    }
    // The column header draws every header row itself so that spans may cover several columns and
    // several header rows.
    const SpreadSheet& sh = *p->q;
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), toQColor(sh.grayAreaBackColor()));
    const int H = sh.colHeaderRows();
    const int cols = sh.maxCols();
    const QVector<CellSpan> spans = sh.headerSpans();
    // The first span that covers column c in header row h, else a one-cell span; a linear search
    // over all header spans.
    auto spanOf = [&](int c, int h) -> CellSpan {
        for (const CellSpan& s : spans)
            if (s.contains(c, headerRow(h)))
                return s;
        return CellSpan{c, headerRow(h), 1, 1};
    };
    // Each span is keyed by its anchor column in the upper 32 bits and its header row index in the
    // lower ones, so a span met again from its other columns or rows is painted once: column 3 in
    // header row 1 gives (3 << 32) | 1.
    QSet<quint64> drawn;
    for (int h = 0; h < H; ++h) {
        for (int c = 1; c <= cols; ++c) {
            if (isSectionHidden(c - 1))
                continue;
            const CellSpan s = spanOf(c, h);
            const int h0 = headerRowIndex(s.row);
            const quint64 key = (quint64(s.col) << 32) | quint32(h0);
            if (drawn.contains(key))
                continue;
            // The span is drawn from its first shown column.
            int x1 = INT_MAX, x2 = INT_MIN;
            // The horizontal extent runs over the span's shown columns only; if none is shown, x1
            // stays INT_MAX above x2 and the span is skipped below.
            for (int cc = s.col; cc < s.col + s.cols; ++cc) {
                if (cc < 1 || cc > cols || isSectionHidden(cc - 1))
                    continue;
                const int x = sectionViewportPosition(cc - 1);
                x1 = std::min(x1, x);
                x2 = std::max(x2, x + sectionSize(cc - 1));
            }
            // The key is stored even for a span that draws nothing, so its remaining columns skip
            // it without measuring again.
            drawn.insert(key);
            if (x1 >= x2)
                continue;
            // A span of 2 rows anchored at header row 1 runs from the top of row 1 to the top of
            // row 3.
            const int y1 = p->headerRowTop(h0), y2 = p->headerRowTop(h0 + s.rows);
            const QRect rect(x1, y1, x2 - x1, y2 - y1);
            // Spans outside the area being repainted are skipped.
            if (!rect.intersects(e->rect()))
                continue;
            const CellStyle st = sh.headerCellStyle(s.col, h0);
            paintCellBox(&painter, rect.adjusted(0, 0, -1, -1), st, sh.headerText(s.col, h0), true, sh, true);
            // Sort mark on the lowest header cell of a sorted column.
            if (h0 + s.rows == H && s.cols == 1) {
                // The arrow appears only on a one-column cell that reaches the lowest header row:
                // an 8-pixel square 11 pixels from the right, pointing up for Ascending and down
                // for Descending.
                const SortOrder o = sh.userSortState(s.col);
                if (o != SortOrder::None) {
                    QStyleOption arrow;
                    arrow.rect = QRect(rect.right() - 11, rect.y() + (rect.height() - 8) / 2, 8, 8);
                    arrow.palette = palette();
                    QApplication::style()->drawPrimitive(o == SortOrder::Ascending ? QStyle::PE_IndicatorArrowUp
                                                                                   : QStyle::PE_IndicatorArrowDown,
                                                         &arrow, &painter, this);
                }
            }
        }
    }
}

// A column header press is reported as (column, 0) and a row header press as (0, row), with -1
// when no section is under the pointer; buttons map to 1 left, 2 right and 4 any other.
void SpreadHeaderView::mousePressEvent(QMouseEvent* e)
{
    p->headerPressed = true;
    const QPoint pos = e->position().toPoint();
    const int logical = logicalIndexAt(pos);
    const QPoint op = p->toOwner(viewport(), pos);
    const int col = orientation() == Qt::Horizontal ? (logical >= 0 ? logical + 1 : -1) : 0;
    const int row = orientation() == Qt::Horizontal ? 0 : (logical >= 0 ? logical + 1 : -1);
    const int button = e->button() == Qt::LeftButton ? 1 : (e->button() == Qt::RightButton ? 2 : 4);
    emit p->q->mouseDown(button, vbShiftFromQt(e->modifiers()), op.x(), op.y());
    // A right press emits rightClick with 1 and skips the base class, so it neither selects nor
    // starts a resize.
    if (e->button() == Qt::RightButton) {
        emit p->q->rightClick(1, col, row, op.x(), op.y());
        return;
    }
    QHeaderView::mousePressEvent(e);
}

// A right release emits rightClick with 2 and mouseUp; other buttons let the base class finish
// first, so a section resize is complete before mouseUp and the size-change signals.
void SpreadHeaderView::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const QPoint op = p->toOwner(viewport(), pos);
    const int logical = logicalIndexAt(pos);
    const int col = orientation() == Qt::Horizontal ? (logical >= 0 ? logical + 1 : -1) : 0;
    const int row = orientation() == Qt::Horizontal ? 0 : (logical >= 0 ? logical + 1 : -1);
    const int button = e->button() == Qt::LeftButton ? 1 : (e->button() == Qt::RightButton ? 2 : 4);
    if (e->button() == Qt::RightButton) {
        emit p->q->rightClick(2, col, row, op.x(), op.y());
        emit p->q->mouseUp(button, vbShiftFromQt(e->modifiers()), op.x(), op.y());
        p->headerPressed = false;
        return;
    }
    QHeaderView::mouseReleaseEvent(e);
    p->headerPressed = false;
    emit p->q->mouseUp(button, vbShiftFromQt(e->modifiers()), op.x(), op.y());
    // The resized indexes are reported as one range from lowest to highest: columns 2, 5 and 4
    // give colWidthChange(2, 5); the set is emptied before the signal, so sizes changed by its
    // slots are kept for the next release.
    if (!p->resizedCols.isEmpty()) {
        const auto cols = p->resizedCols.values();
        p->resizedCols.clear();
        emit p->q->colWidthChange(*std::min_element(cols.begin(), cols.end()), *std::max_element(cols.begin(), cols.end()));
    }
    if (!p->resizedRows.isEmpty()) {
        const auto rows = p->resizedRows.values();
        p->resizedRows.clear();
        emit p->q->rowHeightChange(*std::min_element(rows.begin(), rows.end()), *std::max_element(rows.begin(), rows.end()));
    }
}

// As in presses, a column header gives (column, 0), a row header (0, row), and -1 outside any
// section.
void SpreadHeaderView::mouseDoubleClickEvent(QMouseEvent* e)
{
    const int logical = logicalIndexAt(e->position().toPoint());
    if (orientation() == Qt::Horizontal)
        emit p->q->dblClick(logical >= 0 ? logical + 1 : -1, 0);
    else
        emit p->q->dblClick(0, logical >= 0 ? logical + 1 : -1);
    QHeaderView::mouseDoubleClickEvent(e);
}

// ================================================================================================
SpreadCorner::SpreadCorner(fpSpread::Private* p, QWidget* parent) : QWidget(parent), p(p) {}

// Walks the header rows, letting a span anchored in column 0 at header row h make one box of that
// many rows; with 3 header rows and such a span of 2 rows at row 0 it paints one box over rows 0
// and 1, then one for row 2. If several spans match, the last one wins.
void SpreadCorner::paintEvent(QPaintEvent*)
{
    const SpreadSheet& sh = *p->q;
    QPainter painter(this);
    const int H = sh.colHeaderRows();
    const QVector<CellSpan> spans = sh.headerSpans();
    for (int h = 0; h < H;) {
        int rows = 1;
        for (const CellSpan& s : spans)
            if (s.col == 0 && headerRowIndex(s.row) == h)
                rows = s.rows;
        const QRect rect(0, p->headerRowTop(h), width(), p->headerRowTop(h + rows) - p->headerRowTop(h));
        paintCellBox(&painter, rect.adjusted(0, 0, -1, -1), sh.headerCellStyle(0, h), sh.headerText(0, h), true, sh, true);
        h += rows;
    }
}

void SpreadCorner::mousePressEvent(QMouseEvent* e)
{
    const QPoint op = p->toOwner(this, e->position().toPoint());
    const int button = e->button() == Qt::LeftButton ? 1 : (e->button() == Qt::RightButton ? 2 : 4);
    emit p->q->mouseDown(button, vbShiftFromQt(e->modifiers()), op.x(), op.y());
    if (e->button() == Qt::RightButton)
        emit p->q->rightClick(1, 0, 0, op.x(), op.y());
}

// A left release on the corner emits click(0, 0); a right one emits rightClick with 2; every
// release ends with mouseUp.
void SpreadCorner::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint op = p->toOwner(this, e->position().toPoint());
    const int button = e->button() == Qt::LeftButton ? 1 : (e->button() == Qt::RightButton ? 2 : 4);
    if (e->button() == Qt::RightButton)
        emit p->q->rightClick(2, 0, 0, op.x(), op.y());
    else if (e->button() == Qt::LeftButton)
        emit p->q->click(0, 0);
    emit p->q->mouseUp(button, vbShiftFromQt(e->modifiers()), op.x(), op.y());
}

// ================================================================================================
SpreadView::SpreadView(fpSpread::Private* p, QWidget* parent) : QTableView(parent), p(p)
{
    // Input methods stay enabled so composed text reaches inputMethodEvent with no editor open; no
    // edit triggers, no tab navigation and no built-in grid because the sheet opens its own
    // editors, handles Tab itself and draws lines in paintCellBox; the corner button is replaced
    // by SpreadCorner, and without mouse tracking, moves arrive only while a button is held.
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setCornerButtonEnabled(false);
    setMouseTracking(false);
}

QModelIndex SpreadView::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    // Keys are handled by the grid itself (keyPressEvent); the base class never moves the cursor.
    return currentIndex();
}

// The whole viewport is repainted, not only the two indexes, because every cell of the active
// span, the combo arrow and the row frame depend on the current cell.
void SpreadView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    viewport()->update();
}

// In the row modes the row is taken from the pointer's y position, since for a cell of a merged
// run the index can be the run's first cell.
int SpreadView::pointerRow(const QPoint& pos, const QModelIndex& idx) const
{
    if (p->isRowMode()) {
        const int r = rowAt(pos.y());
        if (r >= 0)
            return r + 1;
    }
    return idx.row() + 1;
}

void SpreadView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The base class scrolls to a span's first cell. In the row modes a cell of a merged run stands for its
    // own row: the view brings that row into view and keeps its place when the row already shows.
    if (!index.isValid() || hint != EnsureVisible || !p->isRowMode() ||
        p->q->displaySpan(index.column() + 1, index.row() + 1).rows <= 1) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // The base class scrolls only for the column: the vertical position is put back, then moved
    // just enough for the row. With a 200-pixel viewport and a 30-pixel row at y 190 it moves by
    // min(190, 20) = 20; a row taller than the viewport moves by y, so its top shows.
    QScrollBar* bar = verticalScrollBar();
    const int before = bar->value();
    QTableView::scrollTo(index, hint);   // the column
    bar->setValue(before);
    const int y = rowViewportPosition(index.row()), h = rowHeight(index.row()), height = viewport()->height();
    if (y < 0)
        bar->setValue(bar->value() + y);
    else if (y + h > height)
        bar->setValue(bar->value() + std::min(y, y + h - height));
}

bool SpreadView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    Q_UNUSED(index);
    Q_UNUSED(trigger);
    Q_UNUSED(event);
    return false;   // the grid opens its own editors
}

void SpreadView::keyPressEvent(QKeyEvent* e)
{
    // Keys that handleKey does not take are ignored and so pass on to the parent widget.
    if (p->handleKey(e, false))
        e->accept();
    else
        e->ignore();
}

void SpreadView::keyReleaseEvent(QKeyEvent* e)
{
    // keyUp is emitted only for keys that map to a nonzero code; the release itself is always
    // accepted.
    int k = vbKeyCodeFromQt(e->key());
    if (k) {
        emit p->q->keyUp(k, vbShiftFromQt(e->modifiers()));
    }
    // A block selection extended by keys is completed when Shift goes up, not on each key.
    if (e->key() == Qt::Key_Shift && p->keyBlockSelecting) {
        p->keyBlockSelecting = false;
        p->finishBlockSelection();
    }
    e->accept();
}

bool SpreadView::focusNextPrevChild(bool next)
{
    // Tab stays in the grid only when processTab is on and the grid has at least one row and one
    // column; an empty grid passes the focus on.
    if (p->q->processTab() && p->q->maxRows() > 0 && p->q->maxCols() > 0)
        return false;   // Tab stays in the grid (handled in keyPressEvent)
    return QTableView::focusNextPrevChild(next);
}

void SpreadView::mousePressEvent(QMouseEvent* e)
{
    p->ensureSynced();
    const QPoint pos = e->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    const int col = idx.isValid() ? idx.column() + 1 : -1, row = idx.isValid() ? pointerRow(pos, idx) : -1;
    const QPoint op = p->toOwner(viewport(), pos);
    const int shift = vbShiftFromQt(e->modifiers());
    const int button = e->button() == Qt::LeftButton ? 1 : (e->button() == Qt::RightButton ? 2 : 4);
    // Focus is taken only when neither the grid nor its open editor has it, so a click does not
    // pull focus out of an editor.
    p->escParked = false;
    if (!hasFocus() && !(p->editor && p->editor->hasFocus()))
        setFocus(Qt::MouseFocusReason);
    emit p->q->mouseDown(button, shift, op.x(), op.y());
    if (e->button() == Qt::RightButton) {
        emit p->q->rightClick(1, col, row, op.x(), op.y());
        e->accept();
        return;
    }
    if (e->button() != Qt::LeftButton || !idx.isValid()) {
        e->accept();
        return;
    }
    // The anchor of a spanned or merged cell is the cell the grid moves to (in the row modes, on the
    // row under the pointer).
    const CellSpan ds = p->clickTarget(col, row);
    const int tc = ds.col, tr = ds.row;
    p->pressCol = col;
    p->pressRow = row;
    const bool extend = (e->modifiers() & Qt::ShiftModifier) != 0;
    // A press on another cell moves there first; if the move is refused, the press cell is cleared
    // so the release emits no click and nothing is selected.
    if (tc != p->q->activeCol() || tr != p->q->activeRow()) {
        if (!p->userMoveTo(tc, tr, extend)) {
            p->pressCol = p->pressRow = -1;
            e->accept();
            return;
        }
    }
    // Selection by the base class (rows in the row modes, blocks where allowed).
    const bool allowSelection = p->isRowMode() || p->canSelectBlocks();
    if (allowSelection && p->isRowMode() && p->q->displaySpan(col, row).rows > 1) {
        // On a merged run the base class would select every row of the run: the move above selected the
        // row under the pointer; a click of the multiple selection toggles it.
        if (p->q->operationMode() == OperationMode::MultiSelect)
            selectionModel()->select(model()->index(tr - 1, tc - 1), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    } else if (allowSelection) {
        // dragSelecting lets the following moves and the release reach the base class, which
        // extends and ends the selection.
        p->selSyncing = false;
        QTableView::mousePressEvent(e);
        p->dragSelecting = true;
    }
    // A check box or a button cell reacts to the press.
    const CellStyle s = p->q->cellStyle(tc, tr);
    // A check box toggles on the press, and only when the cell is editable and the move to it
    // succeeded.
    if (s.type == CellType::CheckBox && p->editable(tc, tr)) {
        p->toggleCheck(tc, tr);
    }
    e->accept();
}

void SpreadView::mouseMoveEvent(QMouseEvent* e)
{
    // Moves reach the base class only during a drag that a left press started.
    if (p->dragSelecting && (e->buttons() & Qt::LeftButton))
        QTableView::mouseMoveEvent(e);
}

void SpreadView::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    const int col = idx.isValid() ? idx.column() + 1 : -1, row = idx.isValid() ? pointerRow(pos, idx) : -1;
    const QPoint op = p->toOwner(viewport(), pos);
    const int shift = vbShiftFromQt(e->modifiers());
    const int button = e->button() == Qt::LeftButton ? 1 : (e->button() == Qt::RightButton ? 2 : 4);
    if (e->button() == Qt::RightButton) {
        emit p->q->rightClick(2, col, row, op.x(), op.y());
        emit p->q->mouseUp(button, shift, op.x(), op.y());
        e->accept();
        return;
    }
    // A drag ends in the base class first, then finishBlockSelection completes it.
    if (p->dragSelecting) {
        QTableView::mouseReleaseEvent(e);
        p->dragSelecting = false;
        p->finishBlockSelection();
    }
    emit p->q->mouseUp(button, shift, op.x(), op.y());
    // click fires only for a left release on the same cell as the press, and reports the span's
    // anchor cell.
    if (e->button() == Qt::LeftButton && col > 0 && col == p->pressCol && row == p->pressRow) {
        const CellSpan ds = p->clickTarget(col, row);
        // A slot of click may destroy the widget; the guard returns before anything else is
        // touched.
        QPointer<fpSpread> alive(p->q);
        emit p->q->click(ds.col, ds.row);
        if (!alive)
            return;
        const CellStyle s = p->q->cellStyle(ds.col, ds.row);
        // buttonClicked follows click, and only on an editable button cell.
        if (s.type == CellType::Button && p->editable(ds.col, ds.row))
            emit p->q->buttonClicked(ds.col, ds.row, 0);
    }
    p->pressCol = p->pressRow = -1;
    e->accept();
}

void SpreadView::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex idx = indexAt(e->position().toPoint());
    // A double click with another button is accepted silently; one outside every cell emits
    // dblClick(-1, -1).
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    if (!idx.isValid()) {
        emit p->q->dblClick(-1, -1);
        return;
    }
    const CellSpan ds = p->clickTarget(idx.column() + 1, pointerRow(e->position().toPoint(), idx));
    const CellStyle s = p->q->cellStyle(ds.col, ds.row);
    // The cell opens for editing only if it is editable, is no check box or button, nothing is
    // being edited, and it is already the active cell, which the double click's first press made
    // it; dblClick is emitted after the editor opens.
    if (!p->editing && p->editable(ds.col, ds.row) && s.type != CellType::CheckBox && s.type != CellType::Button &&
        ds.col == p->q->activeCol() && ds.row == p->q->activeRow())
        p->beginEdit(p->q->editModeReplace());
    emit p->q->dblClick(ds.col, ds.row);
    e->accept();
}

void SpreadView::inputMethodEvent(QInputMethodEvent* e)
{
    // Composition on a closed cell opens an editor with empty text and forwards the event to it;
    // cells that are not editable or are check box, button, combo or number cells ignore it.
    if (!p->editing) {
        const int c = p->q->activeCol(), r = p->q->activeRow();
        const CellStyle s = p->q->cellStyle(c, r);
        if (!p->editable(c, r) || s.type == CellType::CheckBox || s.type == CellType::Button ||
            s.type == CellType::ComboBox || isNumberType(s.type)) {
            e->ignore();
            return;
        }
        const QString empty;
        p->beginEdit(false, &empty);
    }
    if (p->editor)
        QCoreApplication::sendEvent(p->editor, e);
}

bool SpreadView::viewportEvent(QEvent* e)
{
    // Returning true after showing or hiding a tip keeps the base class from showing its own. A
    // cell note always wins; otherwise, in a tip mode, the display text shows only if it is wider
    // than the cell less 5 pixels or has several lines: in an 80-pixel cell, a 78-pixel text
    // exceeds 75 and gets a tip.
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const QModelIndex idx = indexAt(he->pos());
        if (!idx.isValid()) {
            QToolTip::hideText();
            return true;
        }
        const int col = idx.column() + 1, row = idx.row() + 1;
        const CellStyle s = p->q->cellStyle(col, row);
        if (!s.note.isEmpty()) {
            QToolTip::showText(he->globalPos(), s.note, viewport(), visualRect(idx));
            return true;
        }
        const TextTipMode mode = p->q->textTip();
        const bool focusOnly = mode == TextTipMode::FixedFocusOnly || mode == TextTipMode::FloatingFocusOnly;
        if (mode != TextTipMode::Off && (!focusOnly || hasFocus())) {
            const QString text = p->q->displayText(col, row);
            const QRect r = visualRect(idx);
            const QFontMetrics fm(cellFont(s));
            if (!text.isEmpty() && (fm.horizontalAdvance(text) > r.width() - 5 || text.contains(QLatin1Char('\n')))) {
                QToolTip::showText(he->globalPos(), text, viewport(), r);
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(e);
}

void SpreadView::paintEvent(QPaintEvent* e)
{
    p->ensureSynced();
    // The selected cell count, summed in 64 bits so large ranges cannot overflow, sets
    // multiSelection before the delegate paints: ranges of 2 by 3 and 1 by 1 give 7, so selection
    // colours show.
    qint64 cells = 0;
    if (selectionModel())
        for (const QItemSelectionRange& r : selectionModel()->selection())
            cells += qint64(r.width()) * r.height();
    p->multiSelection = cells > 1;
    QTableView::paintEvent(e);
    // The row cursor: while the grid has the focus, the active row of a grid that shows rows is
    // framed, also when it is not (or not the only row) selected.
    const int row = p->q->activeRow();
    const bool focused = hasFocus() || (p->editor && p->editor->hasFocus());
    if (focused && p->isRowMode() && row >= 1 && row <= p->q->maxRows() && !isRowHidden(row - 1)) {
        // A merged run that stands over the active row and its neighbours (a department of several
        // employees, at the row's edge) stays outside the frame, which would cross out its text.
        const auto outside = [this, row](int c) { return isColumnHidden(c - 1) || p->q->displaySpan(c, row).rows > 1; };
        // Hidden columns and cells of merged runs are trimmed from both ends of the visible
        // columns only; such cells between them stay inside the frame. If every column is trimmed,
        // no frame is drawn.
        int first = p->firstVisibleCol(), last = p->lastVisibleCol();
        while (first >= 1 && first <= last && outside(first))
            ++first;
        while (last >= first && last >= 1 && outside(last))
            --last;
        if (first >= 1 && last >= first) {
            const int x1 = columnViewportPosition(first - 1);
            const int x2 = columnViewportPosition(last - 1) + columnWidth(last - 1);
            const QRect frame(x1, rowViewportPosition(row - 1), x2 - x1, rowHeight(row - 1));
            QPainter painter(viewport());
            QPen pen(QColor(0, 0, 0));
            pen.setWidth(2);
            painter.setPen(pen);
            painter.drawRect(frame.adjusted(1, 1, -1, -1));
        }
    }
}

void SpreadView::updateGeometries()
{
    QTableView::updateGeometries();
    // Nothing is placed until the corner exists.
    if (!p || !p->corner)
        return;
    const bool show = horizontalHeader()->isVisible() && verticalHeader()->isVisible();
    if (show) {
        const int fw = frameWidth();
        // The corner covers the crossing of the two headers, offset by the frame width, and is
        // raised over the view's other children; it hides when either header is hidden.
        p->corner->setGeometry(fw, fw, verticalHeader()->width(), horizontalHeader()->height());
        p->corner->show();
        p->corner->raise();
        p->corner->update();
    } else {
        p->corner->hide();
    }
}

void SpreadView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The editor moves with its cell, then the new top-left position is reported.
    p->positionEditor();
    p->emitTopLeft();
}

void SpreadView::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    // While a cell is being edited its editor takes the keys: focus that comes to the grid (the
    // window active again after a dialog, setFocus, a click) goes on to the editor, or what is
    // typed would be lost under the cell's frame.
    if (p->editing && p->editor && p->editor->isVisible()) {
        p->editor->setFocus(e->reason());
        p->restoreHeldSelection();
        viewport()->update();
        return;
    }
    // Focus coming back from the grid's own editor keeps an Esc's closed cell closed; focus from
    // another control opens the cell again.
    if (e->reason() != Qt::OtherFocusReason)
        p->escParked = false;
    p->schedulePermanentEditor();
    viewport()->update();   // the row cursor
}

void SpreadView::focusOutEvent(QFocusEvent* e)
{
    // The repaint drops the row cursor frame, which is drawn only while the grid or its editor has
    // the focus.
    QTableView::focusOutEvent(e);
    viewport()->update();
}

} // namespace kw::spread
