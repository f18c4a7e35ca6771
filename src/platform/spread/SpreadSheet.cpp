/*
 * Stores a grid of cells with settings layered over them, and works out what each cell shows.
 * Settings are written through a cursor that names a cell, a block, whole rows, whole columns or
 * the whole sheet, and each write is stamped with a rising counter; a read walks the cell's,
 * row's, column's and sheet's layers and keeps the entry with the highest stamp, so the latest
 * write wins whatever its layer. Cell values are text or numbers, while formulas are a setting
 * evaluated on demand; formula results, merge runs and parsed texts are cached, and the first two
 * are dropped whenever valueGen moves. Each change ends by calling the listeners, which views use
 * to repaint; while reDraw is off, cell and layout notices only set a flag that setReDraw(true)
 * replays as one sheetRedrawResumed.
 */
#include "platform/spread/SpreadSheet.h"
#include "platform/os/Pow10.h"
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>
#include "platform/spread/SpreadFormula.h"

namespace kw::spread {

double roundToDecimals(double v, int dec);   // SpreadTypes.cpp

namespace {

// Ids are stored in the quint8 of PropEntry and found by id, never by position.
enum PropId : quint8 {
    P_CellType, P_DecPlaces, P_ShowSep, P_Min, P_Max, P_NegRed, P_HAlign, P_VAlign, P_MaxEditLen,
    P_MultiLine, P_ComboList, P_ComboEditable, P_ButtonText, P_ButtonColor, P_Lock, P_BackColor,
    P_ForeColor, P_Bold, P_Italic, P_Underline, P_FontSize, P_FontName, P_Formula, P_Tag, P_Note,
    P_EditDate
};

// Properties whose change alters values (formula results, number formats).
bool affectsValues(int id)
{
    // Type and decimals change how numbers are rounded and formulas change results, so writes of
    // these bump valueGen and drop the formula and merge caches; styles such as colours or fonts
    // leave the caches in place.
    return id == P_CellType || id == P_DecPlaces || id == P_Formula;
}

// One setting; stamp is the sheet's write counter at the time of the write, and it decides which
// layer's entry is newest.
struct PropEntry {
    quint8 id;
    quint32 stamp;
    QVariant v;
};

// Searched linearly; writing an id again reuses its slot with the new stamp and value, so each id
// appears at most once in a set.
struct PropSet {
    std::vector<PropEntry> e;
    const PropEntry* find(int id) const
    {
        for (const auto& x : e)
            if (x.id == id)
                return &x;
        return nullptr;
    }
    void set(int id, quint32 stamp, const QVariant& v)
    {
        for (auto& x : e)
            if (x.id == id) {
                x.stamp = stamp;
                x.v = v;
                return;
            }
        e.push_back({quint8(id), stamp, v});
    }
    void clear() { e.clear(); }
    bool empty() const { return e.empty(); }
};

// A cell's value: a text, or a number written as a number (kept as a double until its text is asked
// for, which is the plain number text it was written as). num is NaN while the cell holds a text.
struct Cell {
    QString text;
    std::unique_ptr<PropSet> props;
    // NaN marks a text cell; setText and setNumber each reset the other half, so only one form is
    // ever live. A text cell with empty text is an empty cell.
    double num = std::numeric_limits<double>::quiet_NaN();
    Cell() = default;
    Cell(Cell&&) = default;
    Cell& operator=(Cell&&) = default;
    // Cells can only be moved because they own their settings; clone copies the settings too, so
    // the sort code can copy cells without sharing a PropSet.
    Cell clone() const
    {
        Cell c;
        c.text = text;
        c.num = num;
        if (props)
            c.props = std::make_unique<PropSet>(*props);
        return c;
    }
    bool holdsNumber() const { return !std::isnan(num); }
    QString raw() const { return holdsNumber() ? formatPlainNumber(num) : text; }
    // A number cell counts as filled even when the number is 0.
    bool isEmpty() const { return !holdsNumber() && text.isEmpty(); }
    void setText(const QString& t)
    {
        text = t;
        num = std::numeric_limits<double>::quiet_NaN();
    }
    void setNumber(double v)
    {
        text = QString();
        num = v;
    }
    void clear() { setText(QString()); }
};

// height -1 means the sheet's default height; cells are indexed by column, 0 being the row-header
// cell, and reach only as far as the rightmost cell written.
struct RowRec {
    std::vector<Cell> cells;
    PropSet props;
    double height = -1;
    bool hidden = false;
    bool pageBreak = false;
    bool selected = false;
};

// width -1 means the default width; there is one ColRec for each column 0..maxCols, 0 being the
// row-header column.
struct ColRec {
    PropSet props;
    double width = -1;
    bool hidden = false;
    bool pageBreak = false;
    MergeMode merge = MergeMode::None;
    QString id;
    SortOrder sortState = SortOrder::None;
};

// The value a property reads as when no layer sets it. Ids without a case (formula, tag, note)
// read as an empty string.
QVariant defaultOf(int id)
{
    switch (id) {
    case P_CellType: return int(CellType::Edit);
    case P_DecPlaces: return 2;
    case P_ShowSep: return false;
    case P_Min: return -99999999999999.0;
    case P_Max: return 99999999999999.0;
    case P_NegRed: return false;
    case P_HAlign: return int(HAlign::Default);
    case P_VAlign: return int(VAlign::Default);
    case P_MaxEditLen: return 0;
    case P_MultiLine: return false;
    case P_ComboList: return QString();
    case P_ComboEditable: return false;
    case P_EditDate: return false;
    case P_ButtonText: return QString();
    case P_ButtonColor: return int(rgb(240, 240, 240));
    case P_Lock: return false;
    case P_BackColor: return int(rgb(255, 255, 255));
    case P_ForeColor: return 0;
    case P_Bold: case P_Italic: case P_Underline: return false;
    case P_FontSize: return SpreadSheet::defaultFontSize();
    case P_FontName: return SpreadSheet::defaultFontName();
    default: return QString();
    }
}

} // namespace

class SheetData {
public:
    // One header row and a record for the row-header column exist from the start, even with no
    // data rows or columns.
    explicit SheetData(SpreadSheet* q) : q(q) { hdr.resize(1); cols.resize(1); }

    SpreadSheet* q;
    std::vector<SheetListener*> listeners;

    int maxRows = 0, maxCols = 0;
    std::vector<std::unique_ptr<RowRec>> rows;   // rows[r-1] is data row r; nullptr = default row
    std::vector<RowRec> hdr;                      // column-header rows
    std::vector<ColRec> cols;                     // cols[c], c = 0..maxCols
    std::vector<CellSpan> spans;                  // data area
    std::vector<CellSpan> hspans;                 // header area, row = header index
    PropSet sheet;
    // Handed out anew by each setting write; resolution compares these numbers, so a column
    // setting written after a cell setting overrides the cell's.
    quint32 stamp = 0;

    // The cursor that property reads and writes go through; -1 as a column or row means all of
    // them, and blockMode adds the second corner (col2, row2).
    int curCol = 1, curRow = 1, curCol2 = 1, curRow2 = 1;
    bool blockMode = false;

    bool rowHeadersShow = true, colHeadersShow = true;
    Color shadowColor = rgb(212, 208, 200), shadowText = 0, grayArea = rgb(128, 128, 128);
    Color selBack = rgb(0, 120, 215), selFore = -1, gridColor = rgb(192, 192, 192);
    bool gridHoriz = true, gridVert = true;
    BackColorStyle backStyle = BackColorStyle::OverGrid;
    bool oddEven = false;
    Color backOdd = 0, foreOdd = 0, backEven = 0, foreEven = 0;
    OperationMode opMode = OperationMode::Normal;
    bool editPermanent = false, editReplace = false;
    EnterAction enterAction = EnterAction::Next;
    bool processTab = true;
    int selectBlock = SelectBlockCols | SelectBlockRows | SelectBlockBlocks | SelectBlockAll;
    int userColAction = 0;
    TextTipMode textTip = TextTipMode::Off;
    int textTipDelay = 500;
    bool noBeep = false, dAuto = false;
    int appearance = 1, cursorType = 0, cursorStyle = 0;
    RefStyle refStyle = RefStyle::Default;
    int actionKey[3] = {46, 113, 115};   // Delete, F2, F4
    int actionShift[3] = {0, 0, 0};
    QString tag;
    bool reDraw = true;
    bool pendingRedraw = false;
    bool anyCheckBox = false;   // a check-box cell type was ever set: writes must watch tick changes
    double defRowHeight = -1, defColWidth = -1;   // set through row / column -1
    PrintSettings print;

    // Position of the view (active cell and first visible row and column), kept apart from the
    // cursor used by property calls.
    int activeCol = 1, activeRow = 1;
    int topRow = 1, leftCol = 1;
    bool hasBlock = false;
    CellSpan block;

    // Formula and merge caches, invalidated by every change of values.
    quint64 valueGen = 1;
    // Each cache remembers the valueGen it was built for and clears itself on its first use after
    // valueGen moves, so invalidating everything is one increment.
    mutable quint64 formulaGen = 0;
    mutable QHash<quint64, double> formulaCache;
    // The cells whose formulas are being computed right now; meeting one of them again means a
    // loop of references.
    mutable QHash<quint64, int> evaluating;
    // Stays set until the outermost evaluation ends, so every formula still on the call chain
    // fails, not just the one that closed the loop.
    mutable bool cycleHit = false;
    // Parsed formulas keyed by their text; a text that fails to parse is stored as nullptr, so it
    // is not parsed again.
    mutable QHash<QString, std::shared_ptr<const Formula>> parsed;
    mutable quint64 mergeGen = 0;
    mutable QHash<int, std::vector<int>> mergeStart;   // per column: run start of each row (index r)
    // Per column: the pixels its widest number needs, as last measured; measured again after a
    // change of the column's cells (values, types, decimals, fonts) or of the rows, and a column
    // holding formulas after any change of values.
    struct FigureWidth {
        bool known = false;
        bool formulas = false;
        int pixels = 0;
    };
    mutable std::vector<FigureWidth> figureWidths;   // index: column
    mutable int figureWidthsKnown = 0;               // columns whose width is known
    // Forgets the measured widths of columns c1..c2 (every column when c1 is -1), and of every
    // column holding formulas, since a formula may read the changed cells.
    void figuresChanged(int c1, int c2)
    {
        if (figureWidthsKnown == 0)
            return;   // nothing to forget (a grid being filled, before its columns are measured)
        for (size_t c = 0; c < figureWidths.size(); ++c)
            if (figureWidths[c].known && (c1 == -1 || (int(c) >= c1 && int(c) <= c2) || figureWidths[c].formulas)) {
                figureWidths[c].known = false;
                --figureWidthsKnown;
            }
    }

    // ---- helpers -------------------------------------------------------------------------------
    static quint64 key(int c, int r) { return (quint64(quint32(c)) << 32) | quint32(r); }
    int headerCount() const { return int(hdr.size()); }

    // Read access never creates a row: a row that was never written is nullptr and reads as all
    // defaults.
    RowRec* dataRow(int r) const { return (r >= 1 && r <= maxRows) ? rows[r - 1].get() : nullptr; }
    // Write access creates the row record on demand; the caller must already have checked 1 <= r
    // <= maxRows.
    RowRec& dataRowW(int r)
    {
        auto& p = rows[r - 1];
        if (!p)
            p = std::make_unique<RowRec>();
        return *p;
    }
    // Accepts header-row addresses as well as data rows; a header index at or past the header
    // count gives nullptr.
    const RowRec* rowAny(int r) const
    {
        const int h = headerRowIndex(r);
        if (h >= 0)
            return h < headerCount() ? &hdr[h] : nullptr;
        return dataRow(r);
    }
    RowRec* rowAnyW(int r)
    {
        const int h = headerRowIndex(r);
        if (h >= 0)
            return h < headerCount() ? &hdr[h] : nullptr;
        if (r < 1 || r > maxRows)
            return nullptr;
        return &dataRowW(r);
    }
    // Column 0 is the row-header column, so it counts as valid.
    bool validCol(int c) const { return c >= 0 && c <= maxCols; }
    // True when the row, or its cell in column c, carries settings of its own; false when every
    // setting of that cell comes from its column and the sheet.
    static bool ownSettings(const RowRec* rr, int c)
    {
        return rr && (!rr->props.empty() || (c >= 0 && c < int(rr->cells.size()) && rr->cells[size_t(c)].props &&
                                             !rr->cells[size_t(c)].props->empty()));
    }
    const Cell* cellAt(int c, int r) const
    {
        const RowRec* rr = rowAny(r);
        if (!rr || c < 0 || c >= int(rr->cells.size()))
            return nullptr;
        return &rr->cells[c];
    }
    // Returns nullptr for an invalid column or row, and otherwise grows the row so that the cell
    // exists.
    Cell* cellW(int c, int r)
    {
        if (!validCol(c))
            return nullptr;
        RowRec* rr = rowAnyW(r);
        if (!rr)
            return nullptr;
        if (int(rr->cells.size()) <= c) {
            // A row is filled cell after cell: room for the whole row at once, not a regrowth per cell.
            if (int(rr->cells.capacity()) <= c)
                rr->cells.reserve(size_t(std::max(c, maxCols) + 1));
            rr->cells.resize(c + 1);
        }
        return &rr->cells[c];
    }

    // Row ordering key: header row h -> h - headerCount (negative), data row r -> r.
    int rowKey(int r) const { const int h = headerRowIndex(r); return h >= 0 ? h - headerCount() : r; }
    // Reverse of rowKey: key -1 is the last header row, -headerCount the first; key 0 stands for
    // no row.
    int rowFromKey(int k) const { return k < 0 ? headerRow(k + headerCount()) : k; }

    // Calls consider() with each layer of settings that applies to the cell: its own, its row's and,
    // outside the header rows, its column's and the sheet's.
    template <typename F>
    void forEachLayer(int c, int r, F&& consider) const
    {
        if (const RowRec* rr = rowAny(r)) {
            if (c >= 0 && c < int(rr->cells.size()) && rr->cells[c].props)
                consider(rr->cells[c].props.get());
            consider(&rr->props);
        }
        // Header rows take no column or sheet settings, so a column's colour or type does not leak
        // into its header cells.
        if (!isHeaderRowAddress(r)) {
            if (c >= 0 && c < int(cols.size()))
                consider(&cols[c].props);
            consider(&sheet);
        }
    }
    // Chooses by stamp, not by layer. Example: the cell is set bold at stamp 5, then the whole
    // sheet is set not bold at stamp 9; the cell reads not bold from the sheet's entry.
    const PropEntry* resolve(int c, int r, int id) const
    {
        const PropEntry* best = nullptr;
        forEachLayer(c, r, [&](const PropSet* ps) {
            const PropEntry* e = ps->find(id);
            if (e && (!best || e->stamp > best->stamp))
                best = e;
        });
        return best;
    }
    // resolve() of several properties in one walk over the cell's, row's, column's and sheet's settings.
    template <size_t N>
    void resolveMany(int c, int r, const int (&ids)[N], const PropEntry* (&out)[N]) const
    {
        for (auto& o : out)
            o = nullptr;
        forEachLayer(c, r, [&](const PropSet* ps) { considerMany(ps, ids, out); });
    }
    // One layer's settings of several properties, each kept where it was written later than the one found.
    template <size_t N>
    static void considerMany(const PropSet* ps, const int (&ids)[N], const PropEntry* (&out)[N])
    {
        for (const PropEntry& e : ps->e)
            for (size_t k = 0; k < N; ++k)
                if (e.id == ids[k] && (!out[k] || e.stamp > out[k]->stamp))
                    out[k] = &e;
    }
    // Looks only at the cell's own settings, ignoring row, column and sheet; header styling uses
    // it to tell a setting made on that header cell from an inherited one.
    const PropEntry* resolveCellOnly(int c, int r, int id) const
    {
        const Cell* cell = cellAt(c, r);
        return (cell && cell->props) ? cell->props->find(id) : nullptr;
    }
    // Always yields a value: the newest entry found in the layers, or the property's default.
    QVariant prop(int c, int r, int id) const
    {
        const PropEntry* e = resolve(c, r, id);
        return e ? e->v : defaultOf(id);
    }
    // An int property read in place, without copying its value out.
    int intProp(int c, int r, int id, int fallback) const
    {
        const PropEntry* e = resolve(c, r, id);
        return e ? e->v.toInt() : fallback;
    }
    CellType typeAt(int c, int r) const
    {
        const CellType t = CellType(intProp(c, r, P_CellType, int(CellType::Edit)));
        // The row-header column and header rows take text only: any type other than StaticText
        // reads as Edit there, so a check box or number type set sheet-wide does not change
        // headers.
        if (c == 0 || isHeaderRowAddress(r))
            return t == CellType::StaticText ? CellType::StaticText : CellType::Edit;
        return t;
    }
    // Decimals of a cell of a known type.
    int decOf(int c, int r, CellType t) const { return t == CellType::Integer ? 0 : intProp(c, r, P_DecPlaces, 2); }
    int decAt(int c, int r) const { return decOf(c, r, typeAt(c, r)); }

    // Property read through the cursor.
    QVariant cursorProp(int id) const
    {
        const int c = curCol, r = curRow;
        const PropEntry* e = nullptr;
        // A cell address reads what that cell resolves to; a whole row, a whole column or the
        // whole sheet reads only that layer against the sheet, so settings made on single cells
        // inside it are not reported.
        if (c >= 0 && r != -1) {
            e = resolve(c, r, id);
        } else if (c == -1 && r == -1) {
            e = sheet.find(id);
        } else if (c == -1) {
            const RowRec* rr = rowAny(r);
            const PropEntry* a = rr ? rr->props.find(id) : nullptr;
            const PropEntry* b = isHeaderRowAddress(r) ? nullptr : sheet.find(id);
            e = (a && (!b || a->stamp > b->stamp)) ? a : b;
        } else {
            const PropEntry* a = (c >= 0 && c < int(cols.size())) ? cols[c].props.find(id) : nullptr;
            const PropEntry* b = sheet.find(id);
            e = (a && (!b || a->stamp > b->stamp)) ? a : b;
        }
        return e ? e->v : defaultOf(id);
    }

    struct Range {
        bool allCols = false, allRows = false;
        int c1 = 0, c2 = 0, k1 = 0, k2 = 0;   // k = row keys
    };
    // Turns the cursor into a range: -1 on the first corner means all, -1 on the second corner
    // runs to the last column or row, and corners given in either order are swapped. Rows become
    // keys so header rows (negative keys) come before data rows; curRow 5 with curRow2 2 in block
    // mode gives keys 2..5.
    Range cursorRange() const
    {
        Range g;
        int c1 = curCol, c2 = blockMode ? curCol2 : curCol;
        int r1 = curRow, r2 = blockMode ? curRow2 : curRow;
        if (c1 == -1) {
            g.allCols = true;
        } else {
            if (c2 == -1)
                c2 = maxCols;
            if (c2 < c1)
                std::swap(c1, c2);
            g.c1 = c1;
            g.c2 = c2;
        }
        if (r1 == -1) {
            g.allRows = true;
        } else {
            if (r2 == -1)
                r2 = maxRows;
            int k1 = rowKey(r1), k2 = rowKey(r2);
            if (k2 < k1)
                std::swap(k1, k2);
            g.k1 = k1;
            g.k2 = k2;
        }
        return g;
    }
    // Key 0 matches no row; negative keys exist down to -headerCount.
    bool keyExists(int k) const { return k < 0 ? (k + headerCount() >= 0) : (k >= 1 && k <= maxRows); }

    // Writes one property at the cursor's level: the sheet's set for all rows and columns, each
    // row's set for whole rows, each column's set for whole columns, and otherwise each cell's own
    // set, creating cells as needed. Every entry written by one call shares one stamp, newer than
    // all earlier writes.
    void setCursorProp(int id, const QVariant& v)
    {
        const quint32 st = ++stamp;
        // Once a check-box type has been set anywhere, each later text write compares tick states
        // before and after; until then writeCell skips that work.
        if (id == P_CellType && v.toInt() == int(CellType::CheckBox))
            anyCheckBox = true;
        const Range g = cursorRange();
        // Check-box states before the write, where the write may change them.
        QVector<std::pair<quint64, bool>> checks;
        const bool watchChecks = (id == P_CellType) && !g.allRows && !g.allCols && (g.k2 - g.k1 + 1) * (g.c2 - g.c1 + 1) <= 10000;
        if (watchChecks)
            for (int k = std::max(g.k1, 1); k <= g.k2 && k <= maxRows; ++k)
                for (int c = std::max(g.c1, 1); c <= g.c2 && c <= maxCols; ++c)
                    checks.push_back({key(c, k), checkedAt(c, k)});
        if (g.allCols && g.allRows) {
            sheet.set(id, st, v);
        } else if (g.allCols) {
            // Whole rows cover every key of the range that exists, header rows included, and
            // create data-row records as needed.
            for (int k = g.k1; k <= g.k2; ++k)
                if (keyExists(k))
                    if (RowRec* rr = rowAnyW(rowFromKey(k)))
                        rr->props.set(id, st, v);
        } else if (g.allRows) {
            // Starts from column 0 only when the cursor names column 0, since whole rows and
            // columns give c1 of 0 and 1 respectively; the loop stops at maxCols.
            for (int c = std::max(g.c1, 0); c <= g.c2 && c <= maxCols; ++c)
                cols[c].props.set(id, st, v);
        } else {
            for (int k = g.k1; k <= g.k2; ++k) {
                if (!keyExists(k))
                    continue;
                const int r = rowFromKey(k);
                for (int c = std::max(g.c1, 0); c <= g.c2 && c <= maxCols; ++c) {
                    Cell* cell = cellW(c, r);
                    if (!cell)
                        continue;
                    if (!cell->props)
                        cell->props = std::make_unique<PropSet>();
                    cell->props->set(id, st, v);
                }
            }
        }
        if (affectsValues(id))
            ++valueGen;
        for (const auto& [k, was] : checks) {
            const int c = int(k >> 32), r = int(quint32(k));
            const bool now = checkedAt(c, r);
            if (now != was && typeAt(c, r) == CellType::CheckBox)
                notifyCheck(c, r, now);
        }
        notifyRange(g);
    }

    // A range touching header rows (keys below 1) or the row-header column raises a layout notice,
    // as those are painted from layout; the cell notice covers only data rows and columns from 1.
    // Example: columns 0..3, rows 2..4 give a layout notice and cells (1,2)..(3,4).
    void notifyRange(const Range& g)
    {
        const bool header = !g.allRows && g.k1 < 1;
        if (header || (!g.allCols && g.c1 <= 0))
            notifyLayout();
        if (g.allRows || g.allCols)
            notifyCells(g.allCols ? -1 : g.c1, g.allRows ? -1 : std::max(g.k1, 1), g.allCols ? -1 : g.c2,
                        g.allRows ? -1 : g.k2);
        else if (g.k2 >= 1)
            notifyCells(std::max(g.c1, 1), std::max(g.k1, 1), g.c2, g.k2);
    }

    // ---- notifications -------------------------------------------------------------------------
    void notifyCells(int c, int r, int c2, int r2)
    {
        figuresChanged(c, c == -1 ? -1 : c2);
        // With redraw off the notice is reduced to a flag; setReDraw(true) replays it as one
        // sheetRedrawResumed.
        if (!reDraw) {
            pendingRedraw = true;
            return;
        }
        for (auto* l : listeners)
            l->sheetCellsChanged(c, r, c2, r2);
    }
    void notifyLayout()
    {
        if (!reDraw) {
            pendingRedraw = true;
            return;
        }
        for (auto* l : listeners)
            l->sheetLayoutChanged();
    }
    // Settings, check and selection notices are sent whatever the reDraw state.
    void notifySettings()
    {
        for (auto* l : listeners)
            l->sheetSettingsChanged();
    }
    void notifyCheck(int c, int r, bool on)
    {
        for (auto* l : listeners)
            l->sheetCheckStateChanged(c, r, on);
    }
    void notifySelection()
    {
        for (auto* l : listeners)
            l->sheetSelectionChanged();
    }
    void notifyAll()
    {
        notifyLayout();
        notifyCells(-1, -1, -1, -1);
    }

    // ---- values --------------------------------------------------------------------------------
    QString rawText(int c, int r) const
    {
        const Cell* cell = cellAt(c, r);
        return cell ? cell->raw() : QString();
    }
    QString formulaText(int c, int r) const
    {
        if (c < 1 || isHeaderRowAddress(r) || r < 1)
            return QString();
        const PropEntry* e = resolve(c, r, P_Formula);
        return e ? e->v.toString() : QString();
    }
    // err is filled only on the first parse of a text; a text met again returns the cached result
    // and leaves err untouched.
    std::shared_ptr<const Formula> parsedFormula(const QString& f, QString* err) const
    {
        auto it = parsed.constFind(f);
        if (it != parsed.constEnd())
            return it.value();
        QString e;
        auto p = Formula::parse(f, &e);
        if (err)
            *err = e;
        parsed.insert(f, p);
        return p;
    }
    // Numeric value a referenced cell contributes to a formula.
    double numberOf(int c, int r) const
    {
        // A referenced formula cell contributes its own result, computed through evalFormula, so
        // chains of formulas evaluate recursively.
        const QString f = formulaText(c, r);
        if (!f.isEmpty())
            return evalFormula(c, r, f, nullptr);
        double v = 0;
        const QString raw = rawText(c, r);
        if (!parseNumber(raw, &v)) {
            // A number cell marked as holding no number makes every sum over it unknown (marked
            // the same), never a total that leaves it out as 0.
            return isNumberType(typeAt(c, r)) && raw == noNumberMark() ? std::nan("") : 0;
        }
        // Number cells contribute their value rounded to their decimals, so a formula adds up what
        // the cells show; text cells contribute their parsed value unrounded, and text that does
        // not parse contributes 0.
        if (isNumberType(typeAt(c, r)))
            v = roundToDecimals(v, decAt(c, r));
        return v;
    }
    // Result of the formula f standing in cell (c,r); ok is false and 0 is returned on a parse
    // error or a loop of references.
    double evalFormula(int c, int r, const QString& f, bool* ok) const
    {
        // The first evaluation after any value change clears the whole result cache.
        if (formulaGen != valueGen) {
            formulaCache.clear();
            formulaGen = valueGen;
        }
        const quint64 k = key(c, r);
        auto it = formulaCache.constFind(k);
        if (it != formulaCache.constEnd()) {
            if (ok)
                *ok = true;
            return it.value();
        }
        if (evaluating.contains(k)) {   // a cycle: every formula on it fails
            cycleHit = true;
            if (ok)
                *ok = false;
            return 0;
        }
        auto p = parsedFormula(f, nullptr);
        if (!p) {
            if (ok)
                *ok = false;
            return 0;
        }
        // Only the outermost call resets cycleHit, so a loop found deep in the chain fails every
        // formula still on it, and none of them is cached.
        const bool top = evaluating.isEmpty();
        if (top)
            cycleHit = false;
        evaluating.insert(k, 1);
        // References are read through numberOf; the sheet's size is passed so that references
        // outside it count as 0.
        const double v = p->evaluate(c, r, maxCols, maxRows, [this](int cc, int rr) { return numberOf(cc, rr); });
        evaluating.remove(k);
        // Failures are not cached, so the next read evaluates again.
        if (cycleHit) {
            if (ok)
                *ok = false;
            return 0;
        }
        formulaCache.insert(k, v);
        if (ok)
            *ok = true;
        return v;
    }
    // Plain value text (number cells without separators, rounded to their decimals).
    QString plainValue(int c, int r) const
    {
        const QString f = formulaText(c, r);
        // Header cells and the row-header column count as Edit, so their text is never rounded.
        const CellType t = (c >= 1 && !isHeaderRowAddress(r)) ? typeAt(c, r) : CellType::Edit;
        if (!f.isEmpty()) {
            bool ok = false;
            double v = evalFormula(c, r, f, &ok);
            // A failed formula reads as empty text here, where shownValue shows #ERR instead.
            if (!ok)
                return QString();
            if (isNumberType(t))
                v = roundToDecimals(v, decAt(c, r));
            return formatPlainNumber(v);
        }
        const QString raw = rawText(c, r);
        // A number cell whose text does not parse keeps its raw text.
        if (isNumberType(t) && !raw.isEmpty()) {
            double v = 0;
            if (parseNumber(raw, &v))
                return formatPlainNumber(roundToDecimals(v, decAt(c, r)));
        }
        return raw;
    }
    // The formula, type and decimals settings a cell without settings of its own takes from its
    // column and the sheet, kept for the column last asked about: a column's cells read one after the
    // other (a column's sum, an export) walk its settings once. Any setting written (stamp) and any
    // change of the rows or columns (valueGen) makes it read again.
    struct ColumnNumberLook {
        int col = -1;
        quint32 stamp = 0;
        quint64 valueGen = 0;
        const PropEntry* found[3] = {};
    };
    mutable ColumnNumberLook columnNumberLook;

    // The number plainValue() gives as text, for formula and number cells; false for the rest.
    bool plainNumber(int c, int r, double* out) const
    {
        // The formula, type and decimals settings in one walk (formulaText, typeAt and decAt each).
        static constexpr int kIds[] = {P_Formula, P_CellType, P_DecPlaces};
        const PropEntry* found[3];
        const bool data = c >= 1 && !isHeaderRowAddress(r);
        if (data && r >= 1) {
            // A row or cell with settings of its own resolves through all layers; otherwise the
            // column-and-sheet look is reused while column, stamp and valueGen match, so summing
            // rows 1..1000 of column 4 walks column 4's and the sheet's settings once.
            if (ownSettings(dataRow(r), c)) {
                resolveMany(c, r, kIds, found);
            } else {
                ColumnNumberLook& look = columnNumberLook;
                if (look.col != c || look.stamp != stamp || look.valueGen != valueGen) {
                    // Rebuilt when another column is asked about, or when any setting or value
                    // write has happened since, so entries written later are seen.
                    look = ColumnNumberLook{c, stamp, valueGen, {}};
                    if (c < int(cols.size()))
                        considerMany(&cols[size_t(c)].props, kIds, look.found);
                    considerMany(&sheet, kIds, look.found);
                }
                std::copy(std::begin(look.found), std::end(look.found), found);
            }
        } else {
            found[0] = nullptr;   // no formula outside the data rows
            found[1] = data ? resolve(c, r, P_CellType) : nullptr;
            found[2] = data ? resolve(c, r, P_DecPlaces) : nullptr;
        }
        const QString f = found[0] ? found[0]->v.toString() : QString();
        const CellType t = data ? CellType(found[1] ? found[1]->v.toInt() : int(CellType::Edit)) : CellType::Edit;
        double v = 0;
        if (!f.isEmpty()) {
            bool ok = false;
            v = evalFormula(c, r, f, &ok);
            if (!ok)
                return false;
        } else {
            if (!isNumberType(t))
                return false;
            const Cell* cell = cellAt(c, r);
            if (!cell || cell->isEmpty())
                return false;
            // Values of 1e15 or more and fractions take the parse-and-round path below; the zero
            // test turns -0.0 into 0.0.
            if (cell->holdsNumber() && std::fabs(cell->num) < 1e15 && cell->num == std::trunc(cell->num)) {
                // A whole number reads back exactly as written, and is its own rounding at any decimals.
                *out = cell->num == 0 ? 0.0 : cell->num;
                return true;
            }
            if (!parseNumber(cell->raw(), &v))
                return false;
        }
        // Integer cells round to 0 decimals, other number cells to their decimals setting or 2.
        if (isNumberType(t))
            v = roundToDecimals(v, t == CellType::Integer ? 0 : (found[2] ? found[2]->v.toInt() : 2));
        *out = v;
        return true;
    }
    // The formatted display text: formula results and parsed numbers in number cells go through
    // formatNumber with the cell's decimals and separator setting; a formula in any other cell
    // shows as a plain number, a failed formula as #ERR, and everything else as its stored text.
    QString shownValue(int c, int r) const
    {
        const QString f = formulaText(c, r);
        const CellType t = (c >= 1 && !isHeaderRowAddress(r)) ? typeAt(c, r) : CellType::Edit;
        double v = 0;
        bool isNum = false;
        if (!f.isEmpty()) {
            bool ok = false;
            v = evalFormula(c, r, f, &ok);
            if (!ok)
                return QStringLiteral("#ERR");
            isNum = true;
            if (!isNumberType(t))
                return formatPlainNumber(v);
        } else {
            const QString raw = rawText(c, r);
            if (!isNumberType(t) || raw.isEmpty())
                return raw;
            isNum = parseNumber(raw, &v);
            if (!isNum)
                return raw;
        }
        const PropEntry* sep = resolve(c, r, P_ShowSep);
        return formatNumber(v, decOf(c, r, t), sep ? sep->v.toBool() : false);
    }
    // Ticked means the stored text, trimmed, is exactly "1"; the model's setData writes "1" or
    // empty text.
    bool checkedAt(int c, int r) const { return rawText(c, r).trimmed() == QLatin1String("1"); }

    // Writes text to a data or header cell; addresses outside the sheet are ignored. A write of
    // the cell's current text returns before any notice, so repeating a value costs no repaint.
    void writeCell(int c, int r, const QString& t)
    {
        const bool header = isHeaderRowAddress(r);
        if (!validCol(c) || (!header && (r < 1 || r > maxRows)) || (header && headerRowIndex(r) >= headerCount()))
            return;
        // Check-box handling runs only once anyCheckBox is set, which spares the type lookup on
        // sheets that never used a check box.
        const bool isCheck = anyCheckBox && !header && c >= 1 && typeAt(c, r) == CellType::CheckBox;
        const bool was = isCheck && checkedAt(c, r);
        Cell* cell = cellW(c, r);
        // Compares against the cell's current text form, number cells included.
        if (cell->raw() == t)
            return;
        cell->setText(t);
        ++valueGen;
        // Header rows and the row-header column are painted from layout, so they raise a layout
        // notice instead of a cell notice.
        if (header || c == 0)
            notifyLayout();
        else
            notifyCells(c, r, c, r);
        if (isCheck) {
            const bool now = checkedAt(c, r);
            if (now != was)
                notifyCheck(c, r, now);
        }
    }

    // A number written as a number: kept as a double. Header cells, the row-header column, check
    // boxes and values that are no finite number take the text way.
    void writeNumber(int c, int r, double v)
    {
        if (!std::isfinite(v) || c < 1 || isHeaderRowAddress(r) || r < 1 || r > maxRows || !validCol(c) ||
            (anyCheckBox && typeAt(c, r) == CellType::CheckBox)) {
            // A sum that overflowed is marked, not written as a 0 that would hide it.
            writeCell(c, r, std::isfinite(v) ? formatPlainNumber(v) : noNumberMark());
            return;
        }
        Cell* cell = cellW(c, r);
        // An empty cell (the cell of a grid being filled) never holds the number's text.
        if (cell->holdsNumber() ? cell->num == v : (!cell->text.isEmpty() && cell->text == formatPlainNumber(v)))
            return;
        // Storing the double keeps the full value; bumping valueGen drops the formula and merge
        // caches.
        cell->setNumber(v);
        ++valueGen;
        notifyCells(c, r, c, r);
    }

    // Calls fn for each existing cell address the cursor covers, header rows first when addressed.
    // Whole rows cover data rows only, and whole columns run from column 1, so the row-header
    // column is visited only when the cursor names column 0.
    void forCursorCells(const std::function<void(int, int)>& fn) const
    {
        const Range g = cursorRange();
        const int c1 = g.allCols ? 1 : g.c1, c2 = g.allCols ? maxCols : g.c2;
        const int k1 = g.allRows ? 1 : g.k1, k2 = g.allRows ? maxRows : g.k2;
        for (int k = k1; k <= k2; ++k) {
            if (!keyExists(k))
                continue;
            for (int c = std::max(c1, 0); c <= c2 && c <= maxCols; ++c)
                fn(c, rowFromKey(k));
        }
    }

    // ---- merges --------------------------------------------------------------------------------
    const std::vector<int>& runsOf(int c) const
    {
        if (mergeGen != valueGen) {
            mergeStart.clear();
            mergeGen = valueGen;
        }
        auto it = mergeStart.find(c);
        if (it != mergeStart.end())
            return it.value();
        // Size maxRows + 2, so that indexes r and r + 1 exist for every data row.
        std::vector<int> start(maxRows + 2, 0);
        for (int r = 1; r <= maxRows; ++r)
            start[r] = r;
        const MergeMode m = (c >= 1 && c <= maxCols) ? cols[c].merge : MergeMode::None;
        if (m != MergeMode::None) {
            const std::vector<int>* left = nullptr;
            // Restricted mode bounds merges by the column to its left, whose runs this recursive
            // call builds and caches first.
            if (m == MergeMode::Restricted && c > 1)
                left = &runsOf(c - 1);
            QString prev;
            for (int r = 1; r <= maxRows; ++r) {
                const QString t = shownValue(c, r);
                if (r > 1 && !t.isEmpty() && t == prev && (!left || (*left)[r] != r))
                    start[r] = start[r - 1];
                prev = t;
            }
        }
        return mergeStart.insert(c, std::move(start)).value();
    }

    // ---- figures -------------------------------------------------------------------------------
    // Pixels column c needs to show every number it holds whole, in each cell's font, with the
    // padding the cell painter leaves; 0 for a column without numbers, and without a screen to
    // measure on (a headless tool).
    int figurePixels(int c) const
    {
        // The cast fails in a process without a QGuiApplication, where there is no screen to
        // measure fonts on.
        if (c < 1 || c > maxCols || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return 0;
        // figureWidths grows to the highest column asked about.
        if (int(figureWidths.size()) <= c)
            figureWidths.resize(size_t(c) + 1);
        if (figureWidths[size_t(c)].known)
            return figureWidths[size_t(c)].pixels;
        // Only the texts that may be the widest are measured: those within two characters of the
        // longest (a Hangul character counts as two). Each is measured by its shape, every digit
        // drawn as its font's widest, so a column of many amounts takes a few measurements.
        const auto weight = [](const QString& t) {
            // Characters from U+1100 up count as two; three digits and two such characters weigh
            // 7.
            int w = 0;
            for (const QChar ch : t)
                w += ch.unicode() >= 0x1100 ? 2 : 1;
            return w;
        };
        // The settings a figure's text and font come from, in one walk over a cell's layers. Rows
        // without settings of their own (the row's or the cell's) take the column's and the sheet's,
        // read once for the column.
        static constexpr int kIds[] = {P_CellType, P_Formula, P_DecPlaces, P_ShowSep,
                                       P_FontName, P_FontSize, P_Bold, P_Italic, P_MultiLine};
        enum { kType, kFormula, kDec, kSep, kFont /* name, size, bold, italic */, kMultiLine = kFont + 4 };
        const PropEntry* columnLook[std::size(kIds)] = {};
        considerMany(&cols[size_t(c)].props, kIds, columnLook);
        considerMany(&sheet, kIds, columnLook);
        // A whole number without a formula shows as its digits (grouped when asked), its decimals as
        // zeros and a minus below zero: its shape follows from its count of digits, without writing it.
        struct Shape {
            bool negative = false;
            int digits = 1, decimals = 0;
            bool grouped = false;
            int length() const
            {
                // Example: negative, 7 digits, grouped, 2 decimals gives 1 + 7 + 2 + 3 = 13
                // characters, the length of "-1,234,567.00".
                return int(negative) + digits + (grouped ? (digits - 1) / 3 : 0) + (decimals > 0 ? decimals + 1 : 0);
            }
            bool operator==(const Shape& o) const
            {
                return negative == o.negative && digits == o.digits && decimals == o.decimals && grouped == o.grouped;
            }
        };
        std::vector<Shape> columnShapes;                   // those of the rows that take the column's settings
        bool formulas = false;
        std::vector<std::pair<int, QString>> candidates;   // other rows: row, text
        int longest = 0;
        const auto typeOf = [](const PropEntry* const* look) {
            return CellType(look[kType] ? look[kType]->v.toInt() : int(CellType::Edit));
        };
        // The column's settings, read once: its type, its figures' decimals and grouping, and whether a
        // whole number shows by its shape (no formula, decimals a figure can have).
        const CellType columnType = typeOf(columnLook);
        const bool columnNumbers = isNumberType(columnType);
        const int columnDecimals = columnType == CellType::Integer ? 0 : (columnLook[kDec] ? columnLook[kDec]->v.toInt() : 2);
        const bool columnGrouped = columnLook[kSep] && columnLook[kSep]->v.toBool();
        const bool columnShaped = columnNumbers && columnDecimals >= 0 && columnDecimals <= 15 &&
                                  (!columnLook[kFormula] || columnLook[kFormula]->v.toString().isEmpty());
        for (int r = 1; r <= maxRows; ++r) {
            const RowRec* rr = dataRow(r);
            const Cell* cell = (rr && c < int(rr->cells.size())) ? &rr->cells[size_t(c)] : nullptr;
            // A row with settings of its own resolves fully; when it holds numbers, its text comes
            // from shownValue below.
            if (ownSettings(rr, c)) {
                const PropEntry* rowLook[std::size(kIds)];
                resolveMany(c, r, kIds, rowLook);
                if (!isNumberType(typeOf(rowLook)))
                    continue;
                formulas = formulas || rowLook[kFormula];
            } else {
                // A column that is not of a number type shows no figures in rows that take its
                // settings, so they are skipped.
                if (!columnNumbers)
                    continue;
                formulas = formulas || columnLook[kFormula];
                if (columnShaped && cell && cell->holdsNumber() && std::fabs(cell->num) < 1e15 &&
                    cell->num == std::trunc(cell->num)) {
                    Shape shape{cell->num < 0, 1, columnDecimals, columnGrouped};
                    const double whole = std::fabs(cell->num);
                    while (shape.digits < 15 && whole >= kw::os::kExactPow10[shape.digits])
                        ++shape.digits;
                    const int w = shape.length();
                    // A shape more than two characters shorter than the longest so far cannot be
                    // the widest and is dropped; as longest grows, the same test runs again before
                    // measuring.
                    if (w < longest - 2)
                        continue;
                    longest = std::max(longest, w);
                    // Neighbouring rows mostly share a shape: the one met last is looked at first.
                    if ((columnShapes.empty() || !(columnShapes.back() == shape)) &&
                        std::find(columnShapes.begin(), columnShapes.end(), shape) == columnShapes.end())
                        columnShapes.push_back(shape);
                    continue;
                }
            }
            QString t = shownValue(c, r);
            const int w = weight(t);
            // Empty shown text has nothing to measure.
            if (w == 0 || w < longest - 2)
                continue;
            longest = std::max(longest, w);
            candidates.emplace_back(r, std::move(t));
        }
        // The fonts met, by the settings they come from (a row's, a column's, the sheet's).
        struct Font {
            const PropEntry* from[4];
            QFont font;
            QChar widestDigit;
        };
        std::vector<Font> fonts;
        // Fonts are keyed by the four PropEntry pointers they come from, so rows sharing the same
        // entries share one QFont and one widest-digit search; a null pointer means the default.
        const auto fontOf = [&fonts](const PropEntry* const* from) {
            size_t f = 0;
            while (f < fonts.size() && !std::equal(from, from + 4, fonts[f].from))
                ++f;
            if (f == fonts.size()) {
                Font added{{from[0], from[1], from[2], from[3]}, QFont(), QLatin1Char('0')};
                added.font = QFont(from[0] ? from[0]->v.toString() : SpreadSheet::defaultFontName());
                const double size = from[1] ? from[1]->v.toDouble() : 0;
                added.font.setPointSizeF(size > 0 ? size : SpreadSheet::defaultFontSize());
                added.font.setBold(from[2] && from[2]->v.toBool());
                added.font.setItalic(from[3] && from[3]->v.toBool());
                const QFontMetricsF fm(added.font);
                // Starts from '0' and keeps whichever digit advances furthest; on a tie the
                // earlier digit stays.
                for (char d = '1'; d <= '9'; ++d)
                    if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(added.widestDigit))
                        added.widestDigit = QLatin1Char(d);
                fonts.push_back(std::move(added));
            }
            return f;
        };
        QHash<QString, int> measured;   // font number and shape -> pixels
        int pixels = 0;
        const auto measure = [&](size_t f, const QString& shape) {
            // The key joins the font number and the text with a separator, so the same text in one
            // font is measured once.
            const QString key = QString::number(f) + QChar(0x1f) + shape;
            auto m = measured.find(key);
            if (m == measured.end())
                m = measured.insert(key, figureRoomPixels(QFontMetricsF(fonts[f].font).horizontalAdvance(shape)));
            pixels = std::max(pixels, *m);
        };
        // The shapes of the rows of the column's settings, in the column's font (unless its cells
        // wrap their text over several lines).
        if (!columnShapes.empty() && !(columnLook[kMultiLine] && columnLook[kMultiLine]->v.toBool())) {
            const size_t f = fontOf(columnLook + kFont);
            const QChar digit = fonts[f].widestDigit;
            for (const Shape& shape : columnShapes) {
                if (shape.length() < longest - 2)
                    continue;
                QString t;
                t.reserve(shape.length());
                if (shape.negative)
                    t += QLatin1Char('-');
                for (int i = 0; i < shape.digits; ++i) {
                    // A comma goes before each group of three counted from the right: 7 digits
                    // give d,ddd,ddd.
                    if (shape.grouped && i > 0 && (shape.digits - i) % 3 == 0)
                        t += QLatin1Char(',');
                    t += digit;
                }
                if (shape.decimals > 0)
                    t += QLatin1Char('.') + QString(shape.decimals, digit);
                measure(f, t);
            }
        }
        static const int kFontProps[] = {P_FontName, P_FontSize, P_Bold, P_Italic, P_MultiLine};
        for (auto& [r, t] : candidates) {
            // Filtered again with the final longest; a text with a line break wraps, so it is not
            // measured.
            if (weight(t) < longest - 2 || t.contains(QLatin1Char('\n')))
                continue;
            const PropEntry* from[5];
            resolveMany(c, r, kFontProps, from);
            if (from[4] && from[4]->v.toBool())
                continue;   // several lines: the cell wraps its text
            const size_t f = fontOf(from);
            // Every digit becomes the font's widest, so 1111 and 8888 measure the same.
            for (QChar& ch : t)
                if (ch.isDigit())
                    ch = fonts[f].widestDigit;
            measure(f, t);
        }
        // formulas makes figuresChanged drop this width after a change of values anywhere.
        figureWidths[size_t(c)] = {true, formulas, pixels};
        ++figureWidthsKnown;
        return pixels;
    }

    // ---- row numbers ---------------------------------------------------------------------------
    // Pixels the row-number column needs to show its widest number (the last row's count of digits,
    // each digit drawn as the font's widest) whole in the last row's header font, with the padding
    // the header painter leaves; 0 without rows or a screen to measure on. Measured again only when
    // the count of digits or that font changes, not for each row added.
    struct RowNumberWidth {
        int digits = -1;
        QString fontName;
        double fontSize = 0;
        bool bold = false, italic = false;
        int pixels = 0;
    };
    mutable RowNumberWidth rowNumbers;
    int rowNumberPixels() const
    {
        if (maxRows < 1 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return 0;
        int digits = 1;
        while (digits < 15 && maxRows >= kw::os::kExactPow10[digits])
            ++digits;
        static constexpr int kIds[] = {P_FontName, P_FontSize, P_Bold, P_Italic};
        const PropEntry* from[std::size(kIds)];
        // Resolves the last row's row-header cell: that cell's settings, its row's and, as a data
        // row, column 0's and the sheet's.
        resolveMany(0, maxRows, kIds, from);
        const QString name = from[0] ? from[0]->v.toString() : SpreadSheet::defaultFontName();
        const double size = from[1] && from[1]->v.toDouble() > 0 ? from[1]->v.toDouble() : SpreadSheet::defaultFontSize();
        const bool bold = from[2] && from[2]->v.toBool(), italic = from[3] && from[3]->v.toBool();
        RowNumberWidth& m = rowNumbers;
        // Growing from 120 to 950 rows keeps 3 digits and reuses the measured pixels; reaching
        // 1000 rows measures again.
        if (m.digits == digits && m.fontName == name && m.fontSize == size && m.bold == bold && m.italic == italic)
            return m.pixels;
        QFont font(name);
        font.setPointSizeF(size);
        font.setBold(bold);
        font.setItalic(italic);
        const QFontMetricsF fm(font);
        double widest = 0;
        // Each digit repeated digits times is measured and the widest kept, since digit widths can
        // differ in proportional fonts.
        for (char d = '0'; d <= '9'; ++d)
            widest = std::max(widest, fm.horizontalAdvance(QString(digits, QLatin1Char(d))));
        m = {digits, name, size, bold, italic, int(std::ceil(widest)) + kCellPadding};
        return m.pixels;
    }

    // ---- spans ---------------------------------------------------------------------------------
    std::vector<CellSpan>& spanList(bool header) { return header ? hspans : spans; }
    // Drops spans whose anchor column lies in c1..c2; used to clear the destination of a column
    // move.
    void removeSpansAnchoredIn(std::vector<CellSpan>& v, int c1, int c2)
    {
        v.erase(std::remove_if(v.begin(), v.end(), [&](const CellSpan& s) { return s.col >= c1 && s.col <= c2; }), v.end());
    }
};

// ===================================================================================================

SpreadSheet::SpreadSheet() : d(std::make_unique<SheetData>(this)) {}
SpreadSheet::~SpreadSheet() = default;

// Adding the same listener twice registers it once; listeners are raw pointers and must be removed
// before they are destroyed.
void SpreadSheet::addListener(SheetListener* l)
{
    if (std::find(d->listeners.begin(), d->listeners.end(), l) == d->listeners.end())
        d->listeners.push_back(l);
}
void SpreadSheet::removeListener(SheetListener* l)
{
    d->listeners.erase(std::remove(d->listeners.begin(), d->listeners.end(), l), d->listeners.end());
}

// ---- size ----------------------------------------------------------------------------------------
int SpreadSheet::maxRows() const { return d->maxRows; }
// Notifies in the order Qt models need: about-to-change, the storage change, changed, then layout.
// Negative counts become 0; rows removed take their cells and settings with them, and rows added
// are default rows.
void SpreadSheet::setMaxRows(int n)
{
    if (n < 0)
        n = 0;
    const int old = d->maxRows;
    if (n == old)
        return;
    for (auto* l : d->listeners)
        l->sheetRowCountAboutToChange(old, n);
    d->rows.resize(n);
    d->maxRows = n;
    // Spans reaching past the end are cut.
    for (auto it = d->spans.begin(); it != d->spans.end();) {
        // Spans starting past the new end are dropped, and spans crossing it shrink: a span at row
        // 8 with 5 rows keeps 3 when the sheet shrinks to 10 rows.
        if (it->row > n) {
            it = d->spans.erase(it);
        } else {
            it->rows = std::min(it->rows, n - it->row + 1);
            ++it;
        }
    }
    // Keeps the active row inside the sheet; a sheet grown from empty gets row 1 as the active
    // row.
    if (d->activeRow > n)
        d->activeRow = n;
    else if (d->activeRow == 0 && old == 0 && n > 0)
        d->activeRow = 1;
    if (d->topRow > std::max(n, 1))
        d->topRow = std::max(n, 1);
    ++d->valueGen;
    if (n < old)
        d->figuresChanged(-1, -1);   // rows added at the end are blank
    for (auto* l : d->listeners)
        l->sheetRowCountChanged(old, n);
    d->notifyLayout();
}
int SpreadSheet::maxCols() const { return d->maxCols; }
// cols holds maxCols + 1 records since column 0 is the row header; data and header rows lose their
// cells past the new last column, and spans are cut like the row spans in setMaxRows.
void SpreadSheet::setMaxCols(int n)
{
    if (n < 0)
        n = 0;
    const int old = d->maxCols;
    if (n == old)
        return;
    for (auto* l : d->listeners)
        l->sheetColCountAboutToChange(old, n);
    d->cols.resize(n + 1);
    d->maxCols = n;
    auto trim = [n](RowRec& rr) {
        if (int(rr.cells.size()) > n + 1)
            rr.cells.resize(n + 1);
    };
    for (auto& p : d->rows)
        if (p)
            trim(*p);
    for (auto& h : d->hdr)
        trim(h);
    for (auto* v : {&d->spans, &d->hspans})
        for (auto it = v->begin(); it != v->end();) {
            if (it->col > n) {
                it = v->erase(it);
            } else {
                it->cols = std::min(it->cols, n - it->col + 1);
                ++it;
            }
        }
    if (d->activeCol > n)
        d->activeCol = n;
    else if (d->activeCol == 0 && old == 0 && n > 0)
        d->activeCol = 1;
    ++d->valueGen;
    for (auto* l : d->listeners)
        l->sheetColCountChanged(old, n);
    d->figuresChanged(-1, -1);
    d->notifyLayout();
}
int SpreadSheet::colHeaderRows() const { return d->headerCount(); }
// The header row count stays in 1..99. Header spans use header indexes: a span at index 2 with 3
// rows is cut to 2 rows when 4 header rows remain.
void SpreadSheet::setColHeaderRows(int n)
{
    n = std::clamp(n, 1, 99);
    if (n == d->headerCount())
        return;
    d->hdr.resize(n);
    for (auto it = d->hspans.begin(); it != d->hspans.end();) {
        if (it->row >= n) {
            it = d->hspans.erase(it);
        } else {
            it->rows = std::min(it->rows, n - it->row);
            ++it;
        }
    }
    d->notifyLayout();
}
bool SpreadSheet::rowHeadersShow() const { return d->rowHeadersShow; }
void SpreadSheet::setRowHeadersShow(bool on) { d->rowHeadersShow = on; d->notifyLayout(); }
bool SpreadSheet::colHeadersShow() const { return d->colHeadersShow; }
void SpreadSheet::setColHeadersShow(bool on) { d->colHeadersShow = on; d->notifyLayout(); }

// Last data row holding a non-empty cell, or a cell-level formula, in a column from 1; scanning
// from the bottom, the first hit is the answer. Formulas set only on whole rows, columns or the
// sheet do not count.
int SpreadSheet::dataRowCnt() const
{
    for (int r = d->maxRows; r >= 1; --r) {
        const RowRec* rr = d->dataRow(r);
        if (!rr)
            continue;
        for (int c = 1; c < int(rr->cells.size()); ++c) {
            const Cell& cell = rr->cells[c];
            if (!cell.isEmpty())
                return r;
            if (cell.props) {
                const PropEntry* f = cell.props->find(P_Formula);
                // The cell's own formula counts only while a formula still resolves for the cell;
                // an empty formula written over it later cancels it.
                if (f && !f->v.toString().isEmpty() && !d->formulaText(c, r).isEmpty())
                    return r;
            }
        }
    }
    return 0;
}
// Rightmost non-empty cell of any data row, from column 1; each row is only scanned to the right
// of the best column found so far. Formulas do not count here.
int SpreadSheet::dataColCnt() const
{
    int last = 0;
    for (int r = 1; r <= d->maxRows; ++r) {
        const RowRec* rr = d->dataRow(r);
        if (!rr)
            continue;
        for (int c = int(rr->cells.size()) - 1; c > last; --c)
            if (!rr->cells[c].isEmpty()) {
                last = c;
                break;
            }
    }
    return std::min(last, d->maxCols);
}

// ---- cursor ----------------------------------------------------------------------------------------
int SpreadSheet::col() const { return d->curCol; }
// Cursor setters store the address unchecked; -1 means all, and the reads and writes through the
// cursor clamp later.
void SpreadSheet::setCol(int c) { d->curCol = c; }
int SpreadSheet::row() const { return d->curRow; }
void SpreadSheet::setRow(int r) { d->curRow = r; }
int SpreadSheet::col2() const { return d->curCol2; }
void SpreadSheet::setCol2(int c) { d->curCol2 = c; }
int SpreadSheet::row2() const { return d->curRow2; }
void SpreadSheet::setRow2(int r) { d->curRow2 = r; }
bool SpreadSheet::blockMode() const { return d->blockMode; }
void SpreadSheet::setBlockMode(bool on) { d->blockMode = on; }

// ---- cell data at the cursor -------------------------------------------------------------------------
QString SpreadSheet::text() const
{
    // A cursor of -1 reads column or row 1.
    const int c = d->curCol < 0 ? 1 : d->curCol;
    const int r = d->curRow == -1 ? 1 : d->curRow;
    return displayText(c, r);
}
// Writes the same text to every cell the cursor covers, header rows included when they are
// addressed.
void SpreadSheet::setText(const QString& t)
{
    d->forCursorCells([&](int c, int r) {
        if (c == 0 && d->curCol == -1)
            return;   // a whole-row write leaves the row header alone
        d->writeCell(c, r, t);
    });
}
QString SpreadSheet::value() const
{
    const int c = d->curCol < 0 ? 1 : d->curCol;
    const int r = d->curRow == -1 ? 1 : d->curRow;
    return d->plainValue(c, r);
}
// A value is written as text; parsing a number happens on read.
void SpreadSheet::setValue(const QString& v) { setText(v); }
QString SpreadSheet::formula() const { return d->cursorProp(P_Formula).toString(); }
// Stored trimmed, so formula() gives back the trimmed text.
void SpreadSheet::setFormula(const QString& f) { d->setCursorProp(P_Formula, f.trimmed()); }
QString SpreadSheet::cellTag() const { return d->cursorProp(P_Tag).toString(); }
void SpreadSheet::setCellTag(const QString& tag) { d->setCursorProp(P_Tag, tag); }
QString SpreadSheet::cellNote() const { return d->cursorProp(P_Note).toString(); }
void SpreadSheet::setCellNote(const QString& note) { d->setCursorProp(P_Note, note); }

// ---- cell data by address ----------------------------------------------------------------------------
void SpreadSheet::setText(int col, int row, const QString& t) { d->writeCell(col, row, t); }
void SpreadSheet::setText(int col, int row, double v)
{
    d->writeNumber(col, row, v);
}
// false for an empty value, a failed formula included.
bool SpreadSheet::getText(int col, int row, QString& out) const
{
    out = d->plainValue(col, row);
    return !out.isEmpty();
}
QString SpreadSheet::cellText(int col, int row) const { return d->plainValue(col, row); }
bool SpreadSheet::cellNumber(int col, int row, double* out) const { return d->plainNumber(col, row, out); }
bool SpreadSheet::cellHasOwnSettings(int col, int row) const { return SheetData::ownSettings(d->rowAny(row), col); }
QString SpreadSheet::displayText(int col, int row) const { return d->shownValue(col, row); }
QString SpreadSheet::cellTagAt(int col, int row) const
{
    const PropEntry* e = d->resolve(col, row, P_Tag);
    return e ? e->v.toString() : QString();
}
QString SpreadSheet::formulaAt(int col, int row) const { return d->formulaText(col, row); }
bool SpreadSheet::isChecked(int col, int row) const { return d->checkedAt(col, row); }

// -1 as col or row means all, and -1 as col2 or row2 runs to the end. Clears values, and with
// dataOnly false also every cell setting and the spans anchored in the range; cell formulas are
// removed, and a formula inherited from a row, column or the sheet is masked by an empty formula
// written newer on the cell.
void SpreadSheet::clearRange(int col, int row, int col2, int row2, bool dataOnly)
{
    const int c1 = col == -1 ? 1 : col, c2 = (col == -1 || col2 == -1) ? d->maxCols : col2;
    const int r1 = row == -1 ? 1 : row, r2 = (row == -1 || row2 == -1) ? d->maxRows : row2;
    // Tick states of check boxes in the range are taken before clearing, so listeners hear of each
    // one that changes.
    QVector<std::pair<quint64, bool>> checks;
    for (int r = std::max(r1, 1); r <= r2 && r <= d->maxRows; ++r)
        for (int c = std::max(c1, 1); c <= c2 && c <= d->maxCols; ++c)
            if (d->typeAt(c, r) == CellType::CheckBox)
                checks.push_back({SheetData::key(c, r), d->checkedAt(c, r)});
    // One stamp for every mask written by this call, newer than every earlier setting.
    const quint32 st = ++d->stamp;
    for (int r = std::max(r1, 1); r <= r2 && r <= d->maxRows; ++r) {
        RowRec* rr = d->dataRow(r);
        if (!rr)
            continue;
        // Column 0 is cleared only when col is 0, and only in rows that have a record.
        for (int c = std::max(c1, 0); c <= c2 && c < int(rr->cells.size()); ++c) {
            Cell& cell = rr->cells[c];
            cell.clear();
            if (dataOnly) {
                if (cell.props) {
                    auto& e = cell.props->e;
                    e.erase(std::remove_if(e.begin(), e.end(), [](const PropEntry& x) { return x.id == P_Formula; }), e.end());
                }
            } else {
                cell.props.reset();
            }
        }
        // Formulas and settings written for the whole row or column must not survive for these cells.
        for (int c = std::max(c1, 1); c <= c2 && c <= d->maxCols; ++c) {
            if (!d->formulaText(c, r).isEmpty()) {
                Cell* cell = d->cellW(c, r);
                if (!cell->props)
                    cell->props = std::make_unique<PropSet>();
                cell->props->set(P_Formula, st, QString());
            }
        }
    }
    if (!dataOnly) {
        for (auto it = d->spans.begin(); it != d->spans.end();) {
            if (it->col >= c1 && it->col <= c2 && it->row >= r1 && it->row <= r2)
                it = d->spans.erase(it);
            else
                ++it;
        }
    }
    ++d->valueGen;
    for (const auto& [k, was] : checks) {
        const int c = int(k >> 32), r = int(quint32(k));
        const bool now = d->checkedAt(c, r);
        if (now != was)
            d->notifyCheck(c, r, now);
    }
    // Layout too, since row-header cells may have changed.
    d->notifyLayout();
    d->notifyCells(-1, r1, -1, r2);
}

// ---- cell type and format ------------------------------------------------------------------------------
CellType SpreadSheet::cellType() const { return CellType(d->cursorProp(P_CellType).toInt()); }
void SpreadSheet::setCellType(CellType t) { d->setCursorProp(P_CellType, int(t)); }
int SpreadSheet::typeNumberDecPlaces() const { return d->cursorProp(P_DecPlaces).toInt(); }
// Decimals are kept in 0..15.
void SpreadSheet::setTypeNumberDecPlaces(int n) { d->setCursorProp(P_DecPlaces, std::clamp(n, 0, 15)); }
bool SpreadSheet::typeNumberShowSep() const { return d->cursorProp(P_ShowSep).toBool(); }
void SpreadSheet::setTypeNumberShowSep(bool on) { d->setCursorProp(P_ShowSep, on); }
double SpreadSheet::typeNumberMin() const { return d->cursorProp(P_Min).toDouble(); }
void SpreadSheet::setTypeNumberMin(double v) { d->setCursorProp(P_Min, v); }
double SpreadSheet::typeNumberMax() const { return d->cursorProp(P_Max).toDouble(); }
void SpreadSheet::setTypeNumberMax(double v) { d->setCursorProp(P_Max, v); }
bool SpreadSheet::typeNegRed() const { return d->cursorProp(P_NegRed).toBool(); }
void SpreadSheet::setTypeNegRed(bool on) { d->setCursorProp(P_NegRed, on); }
HAlign SpreadSheet::typeHAlign() const { return HAlign(d->cursorProp(P_HAlign).toInt()); }
void SpreadSheet::setTypeHAlign(HAlign a) { d->setCursorProp(P_HAlign, int(a)); }
VAlign SpreadSheet::typeVAlign() const { return VAlign(d->cursorProp(P_VAlign).toInt()); }
void SpreadSheet::setTypeVAlign(VAlign a) { d->setCursorProp(P_VAlign, int(a)); }
int SpreadSheet::typeMaxEditLen() const { return d->cursorProp(P_MaxEditLen).toInt(); }
void SpreadSheet::setTypeMaxEditLen(int n) { d->setCursorProp(P_MaxEditLen, std::max(0, n)); }
bool SpreadSheet::typeEditMultiLine() const { return d->cursorProp(P_MultiLine).toBool(); }
void SpreadSheet::setTypeEditMultiLine(bool on) { d->setCursorProp(P_MultiLine, on); }
bool SpreadSheet::typeEditDate() const { return d->cursorProp(P_EditDate).toBool(); }
void SpreadSheet::setTypeEditDate(bool on) { d->setCursorProp(P_EditDate, on); }
QString SpreadSheet::typeComboBoxList() const { return d->cursorProp(P_ComboList).toString(); }
void SpreadSheet::setTypeComboBoxList(const QString& items) { d->setCursorProp(P_ComboList, items); }
bool SpreadSheet::typeComboBoxEditable() const { return d->cursorProp(P_ComboEditable).toBool(); }
void SpreadSheet::setTypeComboBoxEditable(bool on) { d->setCursorProp(P_ComboEditable, on); }
QString SpreadSheet::typeButtonText() const { return d->cursorProp(P_ButtonText).toString(); }
void SpreadSheet::setTypeButtonText(const QString& t) { d->setCursorProp(P_ButtonText, t); }
Color SpreadSheet::typeButtonColor() const { return d->cursorProp(P_ButtonColor).toInt(); }
void SpreadSheet::setTypeButtonColor(Color c) { d->setCursorProp(P_ButtonColor, int(c)); }

// ---- style ---------------------------------------------------------------------------------------------
bool SpreadSheet::lock() const { return d->cursorProp(P_Lock).toBool(); }
void SpreadSheet::setLock(bool on) { d->setCursorProp(P_Lock, on); }
Color SpreadSheet::backColor() const { return d->cursorProp(P_BackColor).toInt(); }
void SpreadSheet::setBackColor(Color c) { d->setCursorProp(P_BackColor, int(c)); }
Color SpreadSheet::foreColor() const { return d->cursorProp(P_ForeColor).toInt(); }
void SpreadSheet::setForeColor(Color c) { d->setCursorProp(P_ForeColor, int(c)); }
bool SpreadSheet::fontBold() const { return d->cursorProp(P_Bold).toBool(); }
void SpreadSheet::setFontBold(bool on) { d->setCursorProp(P_Bold, on); }
bool SpreadSheet::fontItalic() const { return d->cursorProp(P_Italic).toBool(); }
void SpreadSheet::setFontItalic(bool on) { d->setCursorProp(P_Italic, on); }
bool SpreadSheet::fontUnderline() const { return d->cursorProp(P_Underline).toBool(); }
void SpreadSheet::setFontUnderline(bool on) { d->setCursorProp(P_Underline, on); }
double SpreadSheet::fontSize() const { return d->cursorProp(P_FontSize).toDouble(); }
// A size of zero or below is ignored.
void SpreadSheet::setFontSize(double pt)
{
    if (pt > 0)
        d->setCursorProp(P_FontSize, pt);
}
QString SpreadSheet::fontName() const { return d->cursorProp(P_FontName).toString(); }
void SpreadSheet::setFontName(const QString& family) { d->setCursorProp(P_FontName, family); }

// ---- rows and columns ------------------------------------------------------------------------------------
double SpreadSheet::colWidth(int col) const
{
    const bool common = col < 0;
    if (common)
        col = 1;
    const double def = col == 0 ? 4.0 : (d->defColWidth >= 0 ? d->defColWidth : defaultColWidth());
    // Columns past the sheet read the default.
    if (col > d->maxCols || col >= int(d->cols.size()))
        return def;
    const double set = d->cols[col].width;
    const double w = set >= 0 ? set : def;
    // A shown row-number column is never narrower than its widest row number: "10000" cut at both
    // sides reads as another row.
    if (col == 0 && w > 0) {
        const int numbers = d->rowNumberPixels();
        if (numbers > colWidthToPixels(w))
            return colWidthForPixels(numbers);
    }
    // A shown column is never narrower than its widest number: a figure cut or marked would read
    // as another amount or as none.
    if (!common && col >= 1 && !d->cols[col].hidden) {
        const int figures = d->figurePixels(col);
        if (figures > colWidthToPixels(w))
            return colWidthForPixels(figures);
    }
    return w;
}
// -1 sets the width for all and clears each column's own width so all follow it; column 0 keeps
// its own width and can only be set directly.
void SpreadSheet::setColWidth(int col, double w)
{
    if (w < 0)
        w = 0;
    if (col == -1) {
        // Every column, also those added later.
        d->defColWidth = w;
        for (int c = 1; c <= d->maxCols; ++c)
            d->cols[c].width = -1;
    } else if (col >= 0 && col <= d->maxCols) {
        d->cols[col].width = w;
    }
    d->notifyLayout();
}
// Header rows without a height of their own use defaultRowHeight, not the sheet's row default, so
// setRowHeight(-1, ...) leaves them alone.
double SpreadSheet::rowHeight(int row) const
{
    const double def = d->defRowHeight >= 0 ? d->defRowHeight : defaultRowHeight();
    if (row == -1)
        return def;
    const RowRec* rr = d->rowAny(row);
    if (isHeaderRowAddress(row))
        return (rr && rr->height >= 0) ? rr->height : defaultRowHeight();
    return (rr && rr->height >= 0) ? rr->height : def;
}
// -1 sets the height for all data rows and clears the heights of rows that have a record; header
// rows keep theirs.
void SpreadSheet::setRowHeight(int row, double h)
{
    if (h < 0)
        h = 0;
    if (row == -1) {
        // Every data row, also those added later.
        d->defRowHeight = h;
        for (auto& p : d->rows)
            if (p)
                p->height = -1;
    } else if (RowRec* rr = d->rowAnyW(row)) {
        rr->height = h;
    }
    d->notifyLayout();
}
bool SpreadSheet::rowHidden() const { return isRowHidden(d->curRow); }
// Hides the cursor's rows, in either order, or every data row for -1; header rows are skipped, and
// a record is created for each row touched.
void SpreadSheet::setRowHidden(bool on)
{
    const int r1 = d->curRow, r2 = d->blockMode ? d->curRow2 : d->curRow;
    if (r1 == -1) {
        for (int r = 1; r <= d->maxRows; ++r)
            d->dataRowW(r).hidden = on;
    } else {
        for (int r = std::min(r1, r2 == -1 ? d->maxRows : r2); r <= std::max(r1, r2 == -1 ? d->maxRows : r2); ++r)
            if (r >= 1 && r <= d->maxRows)
                d->dataRowW(r).hidden = on;
    }
    d->notifyLayout();
}
bool SpreadSheet::colHidden() const { return isColHidden(d->curCol); }
// Like setRowHidden for columns; a column range may include column 0, while -1 covers columns
// 1..maxCols.
void SpreadSheet::setColHidden(bool on)
{
    const int c1 = d->curCol, c2 = d->blockMode ? d->curCol2 : d->curCol;
    if (c1 == -1) {
        for (int c = 1; c <= d->maxCols; ++c)
            d->cols[c].hidden = on;
    } else {
        for (int c = std::min(c1, c2 == -1 ? d->maxCols : c2); c <= std::max(c1, c2 == -1 ? d->maxCols : c2); ++c)
            if (c >= 0 && c <= d->maxCols)
                d->cols[c].hidden = on;
    }
    d->notifyLayout();
}
bool SpreadSheet::rowPageBreak() const { return isRowPageBreak(d->curRow); }
// Only a single data row at the cursor takes a page break.
void SpreadSheet::setRowPageBreak(bool on)
{
    if (d->curRow >= 1 && d->curRow <= d->maxRows)
        d->dataRowW(d->curRow).pageBreak = on;
}
bool SpreadSheet::colPageBreak() const
{
    return d->curCol >= 0 && d->curCol <= d->maxCols && d->cols[d->curCol].pageBreak;
}
void SpreadSheet::setColPageBreak(bool on)
{
    if (d->curCol >= 0 && d->curCol <= d->maxCols)
        d->cols[d->curCol].pageBreak = on;
}
MergeMode SpreadSheet::colMerge() const
{
    return (d->curCol >= 1 && d->curCol <= d->maxCols) ? d->cols[d->curCol].merge : MergeMode::None;
}
// Bumps valueGen so runsOf builds the merge runs again.
void SpreadSheet::setColMerge(MergeMode m)
{
    if (d->curCol == -1) {
        for (int c = 1; c <= d->maxCols; ++c)
            d->cols[c].merge = m;
    } else if (d->curCol >= 1 && d->curCol <= d->maxCols) {
        d->cols[d->curCol].merge = m;
    }
    ++d->valueGen;
    d->notifyLayout();
}
QString SpreadSheet::colID() const { return colIDAt(d->curCol); }
void SpreadSheet::setColID(const QString& id)
{
    if (d->curCol >= 0 && d->curCol <= d->maxCols)
        d->cols[d->curCol].id = id;
}
bool SpreadSheet::isRowHidden(int row) const
{
    const RowRec* rr = d->dataRow(row);
    return rr && rr->hidden;
}
bool SpreadSheet::isColHidden(int col) const
{
    return col >= 0 && col <= d->maxCols && d->cols[col].hidden;
}
bool SpreadSheet::isRowPageBreak(int row) const
{
    const RowRec* rr = d->dataRow(row);
    return rr && rr->pageBreak;
}
QString SpreadSheet::colIDAt(int col) const
{
    return (col >= 0 && col <= d->maxCols) ? d->cols[col].id : QString();
}
MergeMode SpreadSheet::colMergeAt(int col) const
{
    return (col >= 1 && col <= d->maxCols) ? d->cols[col].merge : MergeMode::None;
}
// Matched without regard to case; the first match from column 0 wins, and an empty id or no match
// gives -1.
int SpreadSheet::colFromID(const QString& id) const
{
    if (id.isEmpty())
        return -1;
    for (int c = 0; c <= d->maxCols; ++c)
        if (d->cols[c].id.compare(id, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// The row count stays the same: count blank rows go in at row and as many fall off the end, count
// being cut to the rows from row on. Example with 10 rows: inserting 2 at row 4 loses rows 9 and
// 10 and makes old row 4 row 6. Spans below move down, spans straddling row stretch, and spans
// pushed past the end are cut or dropped.
void SpreadSheet::insertRows(int row, int count)
{
    if (count <= 0 || row < 1 || row > d->maxRows)
        return;
    count = std::min(count, d->maxRows - row + 1);
    std::vector<std::unique_ptr<RowRec>> blank(count);
    d->rows.insert(d->rows.begin() + (row - 1), std::make_move_iterator(blank.begin()), std::make_move_iterator(blank.end()));
    for (int i = 0; i < count; ++i)
        d->rows.pop_back();
    for (auto it = d->spans.begin(); it != d->spans.end();) {
        if (it->row >= row)
            it->row += count;
        else if (it->row + it->rows > row)
            it->rows += count;
        if (it->row > d->maxRows) {
            it = d->spans.erase(it);
        } else {
            it->rows = std::min(it->rows, d->maxRows - it->row + 1);
            ++it;
        }
    }
    ++d->valueGen;
    d->notifyLayout();
    d->notifyCells(-1, row, -1, d->maxRows);
}
// Removes count rows and refills the end with default rows, so maxRows is unchanged. Spans
// anchored in the deleted rows go, those above that reach into them shrink by the overlap, and
// those below move up: a span over rows 3..6 loses 2 rows when rows 5..8 are deleted.
void SpreadSheet::deleteRows(int row, int count)
{
    if (count <= 0 || row < 1 || row > d->maxRows)
        return;
    count = std::min(count, d->maxRows - row + 1);
    d->rows.erase(d->rows.begin() + (row - 1), d->rows.begin() + (row - 1 + count));
    d->rows.resize(d->maxRows);
    const int last = row + count - 1;
    for (auto it = d->spans.begin(); it != d->spans.end();) {
        const int end = it->row + it->rows - 1;
        if (it->row >= row && it->row <= last) {
            it = d->spans.erase(it);
            continue;
        }
        if (it->row > last)
            it->row -= count;
        else if (end >= row)
            it->rows -= std::min(end, last) - row + 1;
        ++it;
    }
    ++d->valueGen;
    d->notifyLayout();
    d->notifyCells(-1, row, -1, d->maxRows);
}

namespace {
// A row whose cells do not reach col needs nothing, since its missing cells already read as empty;
// the tail past maxCols is cut.
void insertCellsInRow(RowRec& rr, int col, int count, int maxCols)
{
    if (int(rr.cells.size()) <= col)
        return;
    std::vector<Cell> blank(count);
    rr.cells.insert(rr.cells.begin() + col, std::make_move_iterator(blank.begin()), std::make_move_iterator(blank.end()));
    if (int(rr.cells.size()) > maxCols + 1)
        rr.cells.resize(maxCols + 1);
}
void deleteCellsInRow(RowRec& rr, int col, int count)
{
    if (int(rr.cells.size()) <= col)
        return;
    const int end = std::min(int(rr.cells.size()), col + count);
    rr.cells.erase(rr.cells.begin() + col, rr.cells.begin() + end);
}
// Same span rules as insertRows, along columns.
void shiftSpansForInsertCols(std::vector<CellSpan>& v, int col, int count, int maxCols)
{
    for (auto it = v.begin(); it != v.end();) {
        if (it->col >= col)
            it->col += count;
        else if (it->col + it->cols > col)
            it->cols += count;
        if (it->col > maxCols) {
            it = v.erase(it);
        } else {
            it->cols = std::min(it->cols, maxCols - it->col + 1);
            ++it;
        }
    }
}
void shiftSpansForDeleteCols(std::vector<CellSpan>& v, int col, int count)
{
    const int last = col + count - 1;
    for (auto it = v.begin(); it != v.end();) {
        const int end = it->col + it->cols - 1;
        if (it->col >= col && it->col <= last) {
            it = v.erase(it);
            continue;
        }
        if (it->col > last)
            it->col -= count;
        else if (end >= col)
            it->cols -= std::min(end, last) - col + 1;
        ++it;
    }
}
} // namespace

// Like insertRows for columns: column records, cells of data and header rows and both span lists
// shift right, and the last count columns fall off.
void SpreadSheet::insertCols(int col, int count)
{
    if (count <= 0 || col < 1 || col > d->maxCols)
        return;
    count = std::min(count, d->maxCols - col + 1);
    // count default records go in at col, then cols is cut back to maxCols + 1.
    d->cols.insert(d->cols.begin() + col, count, ColRec());
    d->cols.resize(d->maxCols + 1);
    for (auto& p : d->rows)
        if (p)
            insertCellsInRow(*p, col, count, d->maxCols);
    for (auto& h : d->hdr)
        insertCellsInRow(h, col, count, d->maxCols);
    shiftSpansForInsertCols(d->spans, col, count, d->maxCols);
    shiftSpansForInsertCols(d->hspans, col, count, d->maxCols);
    ++d->valueGen;
    d->notifyAll();
}
// Like deleteRows for columns; rows keep only the cells they had, and the column records are
// refilled with defaults at the end.
void SpreadSheet::deleteCols(int col, int count)
{
    if (count <= 0 || col < 1 || col > d->maxCols)
        return;
    count = std::min(count, d->maxCols - col + 1);
    d->cols.erase(d->cols.begin() + col, d->cols.begin() + col + count);
    d->cols.resize(d->maxCols + 1);
    for (auto& p : d->rows)
        if (p)
            deleteCellsInRow(*p, col, count);
    for (auto& h : d->hdr)
        deleteCellsInRow(h, col, count);
    shiftSpansForDeleteCols(d->spans, col, count);
    shiftSpansForDeleteCols(d->hspans, col, count);
    ++d->valueGen;
    d->notifyAll();
}
// Moves columns col..col2 to start at dest, replacing what was there; the vacated columns the
// destination does not cover are left blank, not closed up. Example: moving 2..3 to 5 puts them at
// 5..6 and leaves 2..3 empty.
void SpreadSheet::moveColRange(int col, int col2, int dest)
{
    if (col2 < col)
        std::swap(col, col2);
    if (col < 1 || col2 > d->maxCols || dest < 1)
        return;
    const int n = col2 - col + 1;
    // dest must leave room for the whole block.
    if (dest + n - 1 > d->maxCols || dest == col)
        return;
    // Take the block out (cells of every row, column settings, spans inside it)...
    std::vector<ColRec> colBlock;
    for (int c = col; c <= col2; ++c) {
        colBlock.push_back(std::move(d->cols[c]));
        d->cols[c] = ColRec();
    }
    auto takeRow = [&](RowRec& rr) {
        std::vector<Cell> out(n);
        for (int i = 0; i < n; ++i)
            if (col + i < int(rr.cells.size()))
                out[i] = std::move(rr.cells[col + i]), rr.cells[col + i] = Cell();
        return out;
    };
    auto putRow = [&](RowRec& rr, std::vector<Cell>& in) {
        if (int(rr.cells.size()) < dest + n)
            rr.cells.resize(dest + n);
        for (int i = 0; i < n; ++i)
            rr.cells[dest + i] = std::move(in[i]);
    };
    for (auto& p : d->rows)
        if (p) {
            auto block = takeRow(*p);
            putRow(*p, block);
        }
    for (auto& h : d->hdr) {
        auto block = takeRow(h);
        putRow(h, block);
    }
    for (auto* v : {&d->spans, &d->hspans}) {
        std::vector<CellSpan> moved;
        for (auto it = v->begin(); it != v->end();) {
            // Only spans lying wholly inside the block move; spans anchored in the destination are
            // dropped before the moved ones are added.
            if (it->col >= col && it->col + it->cols - 1 <= col2) {
                CellSpan s = *it;
                s.col += dest - col;
                moved.push_back(s);
                it = v->erase(it);
            } else {
                ++it;
            }
        }
        d->removeSpansAnchoredIn(*v, dest, dest + n - 1);
        v->insert(v->end(), moved.begin(), moved.end());
    }
    // ...and put the column settings in place.
    for (int i = 0; i < n; ++i)
        d->cols[dest + i] = std::move(colBlock[i]);
    ++d->valueGen;
    d->notifyAll();
}

// ---- spans ---------------------------------------------------------------------------------------------
void SpreadSheet::addCellSpan(int col, int row, int ncols, int nrows)
{
    if (ncols < 1 || nrows < 1 || col < 0 || col > d->maxCols)
        return;
    const bool header = isHeaderRowAddress(row);
    CellSpan s;
    s.col = col;
    s.cols = std::min(ncols, d->maxCols - col + 1);
    if (header) {
        s.row = headerRowIndex(row);
        if (s.row >= d->headerCount())
            return;
        s.rows = std::min(nrows, d->headerCount() - s.row);
    } else {
        if (row < 1 || row > d->maxRows)
            return;
        s.row = row;
        s.rows = std::min(nrows, d->maxRows - row + 1);
    }
    auto& v = d->spanList(header);
    // A new span replaces the spans it overlaps.
    v.erase(std::remove_if(v.begin(), v.end(), [&](const CellSpan& o) {
                // Spans are compared as half-open rectangles: columns 2..3 and 4..5 do not
                // overlap.
                return o.col < s.col + s.cols && s.col < o.col + o.cols && o.row < s.row + s.rows && s.row < o.row + o.rows;
            }),
            v.end());
    if (s.cols > 1 || s.rows > 1)
        v.push_back(s);
    d->notifyLayout();
    if (!header)
        d->notifyCells(-1, s.row, -1, s.row + s.rows - 1);
}
// Only a span anchored exactly at (col,row) is removed, not one that merely covers it.
void SpreadSheet::removeCellSpan(int col, int row)
{
    const bool header = isHeaderRowAddress(row);
    const int r = header ? headerRowIndex(row) : row;
    auto& v = d->spanList(header);
    v.erase(std::remove_if(v.begin(), v.end(), [&](const CellSpan& o) { return o.col == col && o.row == r; }), v.end());
    d->notifyLayout();
}
// Header spans are kept by header index and turned back into a row address for the caller.
bool SpreadSheet::getCellSpan(int col, int row, CellSpan* span) const
{
    const bool header = isHeaderRowAddress(row);
    const int r = header ? headerRowIndex(row) : row;
    for (const CellSpan& s : (header ? d->hspans : d->spans))
        if (s.contains(col, r)) {
            if (span) {
                *span = s;
                if (header)
                    span->row = headerRow(s.row);
            }
            return true;
        }
    return false;
}
QVector<CellSpan> SpreadSheet::cellSpans() const { return QVector<CellSpan>(d->spans.begin(), d->spans.end()); }
QVector<CellSpan> SpreadSheet::headerSpans() const
{
    QVector<CellSpan> out;
    for (CellSpan s : d->hspans) {
        s.row = headerRow(s.row);
        out.push_back(s);
    }
    return out;
}
// An explicit span wins; otherwise a merging column gives the run holding row from runsOf. With
// starts 1, 1, 3, 3, 3, row 4 gives a span of rows 3..5.
CellSpan SpreadSheet::displaySpan(int col, int row) const
{
    CellSpan s;
    if (getCellSpan(col, row, &s))
        return s;
    s = CellSpan{col, row, 1, 1};
    if (isHeaderRowAddress(row) || col < 1 || col > d->maxCols || row < 1 || row > d->maxRows)
        return s;
    if (d->cols[col].merge == MergeMode::None)
        return s;
    const auto& runs = d->runsOf(col);
    const int start = runs[row];
    int end = row;
    while (end + 1 <= d->maxRows && runs[end + 1] == start)
        ++end;
    return CellSpan{col, start, 1, end - start + 1};
}

// ---- headers ---------------------------------------------------------------------------------------------
QString SpreadSheet::headerText(int col, int h) const { return d->rawText(col, headerRow(h)); }
// Shows the row number unless the row-header cell has text or a cell type of its own, in which
// case its text is shown even when empty.
QString SpreadSheet::rowHeaderText(int row) const
{
    const QString t = d->rawText(0, row);
    const Cell* c = d->cellAt(0, row);
    if (c && (!t.isEmpty() || (c->props && c->props->find(P_CellType))))
        return t;
    return QString::number(row);
}

// ---- resolved looks ---------------------------------------------------------------------------------------
namespace {
// Items are separated by tabs; a trailing tab, or an empty list, adds no empty item.
QStringList comboItems(const QString& list)
{
    QStringList items = list.split(QLatin1Char('\t'));
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}
} // namespace

// Resolves every display property of one cell. Header cells (column 0 or header rows) are static
// text, locked and wrapped, shaded in shadowColor and shadowText unless the cell itself sets
// colours, and centred unless the cell sets its own horizontal alignment. Data cells take their
// resolved colours, then odd/even row colours where none is set, red for negative values when
// negRed is on, and a default alignment by type.
CellStyle SpreadSheet::cellStyle(int col, int row) const
{
    CellStyle s;
    const bool header = col == 0 || isHeaderRowAddress(row);
    s.type = header ? CellType::StaticText : d->typeAt(col, row);
    s.fontName = d->prop(col, row, P_FontName).toString();
    s.fontSize = d->prop(col, row, P_FontSize).toDouble();
    s.fontBold = d->prop(col, row, P_Bold).toBool();
    s.fontItalic = d->prop(col, row, P_Italic).toBool();
    s.fontUnderline = d->prop(col, row, P_Underline).toBool();
    s.decPlaces = d->decAt(col, row);
    s.showSep = d->prop(col, row, P_ShowSep).toBool();
    s.numMin = d->prop(col, row, P_Min).toDouble();
    s.numMax = d->prop(col, row, P_Max).toDouble();
    s.negRed = d->prop(col, row, P_NegRed).toBool();
    s.maxEditLen = d->prop(col, row, P_MaxEditLen).toInt();
    s.comboItems = comboItems(d->prop(col, row, P_ComboList).toString());
    s.comboEditable = d->prop(col, row, P_ComboEditable).toBool();
    s.editDate = d->prop(col, row, P_EditDate).toBool();
    s.buttonText = d->prop(col, row, P_ButtonText).toString();
    s.buttonColor = d->prop(col, row, P_ButtonColor).toInt();
    s.note = d->prop(col, row, P_Note).toString();
    // A line break in the text wraps the cell even without MultiLine.
    s.wordWrap = d->prop(col, row, P_MultiLine).toBool() || d->rawText(col, row).contains(QLatin1Char('\n'));
    if (header) {
        s.locked = true;
        const PropEntry* b = d->resolveCellOnly(col, row, P_BackColor);
        const PropEntry* f = d->resolveCellOnly(col, row, P_ForeColor);
        s.backColor = b ? b->v.toInt() : d->shadowColor;
        s.backColorSet = true;
        s.foreColor = f ? f->v.toInt() : d->shadowText;
        const HAlign h = HAlign(d->prop(col, row, P_HAlign).toInt());
        const VAlign v = VAlign(d->prop(col, row, P_VAlign).toInt());
        const bool own = d->resolveCellOnly(col, row, P_HAlign) != nullptr;
        // Only an alignment set on the header cell itself counts; a row-level alignment alone
        // leaves headers centred.
        s.hAlign = (own && h != HAlign::Default) ? h : HAlign::Center;
        s.vAlign = v == VAlign::Default ? VAlign::Center : v;
        s.wordWrap = true;
        return s;
    }
    s.locked = d->prop(col, row, P_Lock).toBool();
    // A set colour wins over the odd/even colours; row 1 counts as odd.
    if (const PropEntry* b = d->resolve(col, row, P_BackColor)) {
        s.backColor = b->v.toInt();
        s.backColorSet = true;
    } else if (d->oddEven && row >= 1) {
        s.backColor = (row % 2 == 1) ? d->backOdd : d->backEven;
        s.backColorSet = true;
    }
    if (const PropEntry* f = d->resolve(col, row, P_ForeColor))
        s.foreColor = f->v.toInt();
    else if (d->oddEven && row >= 1)
        s.foreColor = (row % 2 == 1) ? d->foreOdd : d->foreEven;
    if (isNumberType(s.type) && s.negRed) {
        double v = 0;
        // Red overrides any fore colour when the plain value is negative.
        if (parseNumber(d->plainValue(col, row), &v) && v < 0)
            s.foreColor = rgb(255, 0, 0);
    }
    const HAlign h = HAlign(d->prop(col, row, P_HAlign).toInt());
    if (h != HAlign::Default)
        s.hAlign = h;
    else if (isNumberType(s.type))
        s.hAlign = HAlign::Right;
    else if (s.type == CellType::CheckBox || s.type == CellType::Button)
        s.hAlign = HAlign::Center;
    else
        s.hAlign = HAlign::Left;
    const VAlign v = VAlign(d->prop(col, row, P_VAlign).toInt());
    s.vAlign = v == VAlign::Default ? VAlign::Center : v;
    return s;
}
CellStyle SpreadSheet::headerCellStyle(int col, int h) const { return cellStyle(col, headerRow(h)); }

// ---- sheet-wide settings ----------------------------------------------------------------------------------
#define KW_SHEET_SETTING(Type, getter, setter, member, notify) \
    Type SpreadSheet::getter() const { return d->member; }     \
    void SpreadSheet::setter(Type v) { d->member = v; d->notify(); }

// Each sheet-wide setting is a plain member with a getter and a setter; visual ones raise a layout
// notice, held while reDraw is off, and behavioural ones a settings notice.
KW_SHEET_SETTING(Color, shadowColor, setShadowColor, shadowColor, notifyLayout)
KW_SHEET_SETTING(Color, shadowText, setShadowText, shadowText, notifyLayout)
KW_SHEET_SETTING(Color, grayAreaBackColor, setGrayAreaBackColor, grayArea, notifyLayout)
KW_SHEET_SETTING(Color, selBackColor, setSelBackColor, selBack, notifyLayout)
KW_SHEET_SETTING(Color, selForeColor, setSelForeColor, selFore, notifyLayout)
KW_SHEET_SETTING(Color, gridColor, setGridColor, gridColor, notifyLayout)
KW_SHEET_SETTING(bool, gridShowHoriz, setGridShowHoriz, gridHoriz, notifyLayout)
KW_SHEET_SETTING(bool, gridShowVert, setGridShowVert, gridVert, notifyLayout)
KW_SHEET_SETTING(BackColorStyle, backColorStyle, setBackColorStyle, backStyle, notifyLayout)
KW_SHEET_SETTING(OperationMode, operationMode, setOperationMode, opMode, notifySettings)
KW_SHEET_SETTING(bool, editModePermanent, setEditModePermanent, editPermanent, notifySettings)
KW_SHEET_SETTING(bool, editModeReplace, setEditModeReplace, editReplace, notifySettings)
KW_SHEET_SETTING(EnterAction, editEnterAction, setEditEnterAction, enterAction, notifySettings)
KW_SHEET_SETTING(bool, processTab, setProcessTab, processTab, notifySettings)
KW_SHEET_SETTING(int, selectBlockOptions, setSelectBlockOptions, selectBlock, notifySettings)
KW_SHEET_SETTING(int, userColAction, setUserColAction, userColAction, notifySettings)
KW_SHEET_SETTING(TextTipMode, textTip, setTextTip, textTip, notifySettings)
KW_SHEET_SETTING(int, textTipDelay, setTextTipDelay, textTipDelay, notifySettings)
KW_SHEET_SETTING(bool, noBeep, setNoBeep, noBeep, notifySettings)
KW_SHEET_SETTING(int, appearanceStyle, setAppearanceStyle, appearance, notifyLayout)
KW_SHEET_SETTING(int, cursorType, setCursorType, cursorType, notifySettings)
KW_SHEET_SETTING(int, cursorStyle, setCursorStyle, cursorStyle, notifySettings)
KW_SHEET_SETTING(bool, dAutoCellTypes, setDAutoCellTypes, dAuto, notifySettings)
KW_SHEET_SETTING(RefStyle, refStyle, setRefStyle, refStyle, notifySettings)
#undef KW_SHEET_SETTING

void SpreadSheet::setOddEvenRowColor(Color backOdd, Color foreOdd, Color backEven, Color foreEven)
{
    // Turns odd/even colouring on; it applies only to cells without a colour of their own.
    d->oddEven = true;
    d->backOdd = backOdd;
    d->foreOdd = foreOdd;
    d->backEven = backEven;
    d->foreEven = foreEven;
    d->notifyCells(-1, -1, -1, -1);
}
bool SpreadSheet::oddEvenRowColors() const { return d->oddEven; }
void SpreadSheet::clearOddEvenRowColor()
{
    d->oddEven = false;
    d->notifyCells(-1, -1, -1, -1);
}
// Only actions 0..2; the shift state stores Shift as 1 and Ctrl as 2, the same bits as vbShiftMask
// and vbCtrlMask, with no Alt.
void SpreadSheet::setActionKey(ActionKey action, bool shift, bool ctrl, int vbKeyCode)
{
    const int i = int(action);
    if (i < 0 || i > 2)
        return;
    d->actionKey[i] = vbKeyCode;
    d->actionShift[i] = (shift ? 1 : 0) | (ctrl ? 2 : 0);
    d->notifySettings();
}
// An action out of range reads the nearest valid slot.
int SpreadSheet::actionKeyCode(ActionKey action) const { return d->actionKey[std::clamp(int(action), 0, 2)]; }
int SpreadSheet::actionKeyShift(ActionKey action) const { return d->actionShift[std::clamp(int(action), 0, 2)]; }
QString SpreadSheet::tag() const { return d->tag; }
void SpreadSheet::setTag(const QString& t) { d->tag = t; }
bool SpreadSheet::reDraw() const { return d->reDraw; }
// Listeners always hear the switch; on turning back on, a held cell or layout notice is replayed
// once as sheetRedrawResumed.
void SpreadSheet::setReDraw(bool on)
{
    if (d->reDraw == on)
        return;
    d->reDraw = on;
    for (auto* l : d->listeners)
        l->sheetRedrawChanged(on);
    if (on && d->pendingRedraw) {
        d->pendingRedraw = false;
        for (auto* l : d->listeners)
            l->sheetRedrawResumed();
    }
}
PrintSettings& SpreadSheet::printSettings() { return d->print; }
const PrintSettings& SpreadSheet::printSettings() const { return d->print; }

// ---- active cell, scrolling, selection -------------------------------------------------------------------
int SpreadSheet::activeCol() const { return std::clamp(d->activeCol, 0, d->maxCols); }
int SpreadSheet::activeRow() const { return std::clamp(d->activeRow, 0, d->maxRows); }
void SpreadSheet::setActiveCell(int col, int row)
{
    d->activeCol = std::clamp(col, 0, d->maxCols);
    d->activeRow = std::clamp(row, 0, d->maxRows);
    for (auto* l : d->listeners)
        l->sheetActiveCellChanged(d->activeCol, d->activeRow);
}
int SpreadSheet::topRow() const { return d->topRow; }
// Clamped to 1..maxRows, or 1 on an empty sheet; listeners get both corners.
void SpreadSheet::setTopRow(int row)
{
    d->topRow = std::clamp(row, 1, std::max(1, d->maxRows));
    for (auto* l : d->listeners)
        l->sheetTopLeftRequested(d->leftCol, d->topRow);
}
int SpreadSheet::leftCol() const { return d->leftCol; }
void SpreadSheet::setLeftCol(int col)
{
    d->leftCol = std::clamp(col, 1, std::max(1, d->maxCols));
    for (auto* l : d->listeners)
        l->sheetTopLeftRequested(d->leftCol, d->topRow);
}
bool SpreadSheet::isRowSelected(int row) const
{
    const RowRec* rr = d->dataRow(row);
    return rr && rr->selected;
}
// Deselecting never creates row records, while selecting does; -1 means every data row.
void SpreadSheet::setRowSelected(int row, bool on)
{
    if (row == -1) {
        for (int r = 1; r <= d->maxRows; ++r)
            if (on || d->dataRow(r))
                d->dataRowW(r).selected = on;
    } else if (row >= 1 && row <= d->maxRows) {
        if (!on && !d->dataRow(row))
            return;
        d->dataRowW(row).selected = on;
    }
    d->notifySelection();
}
QVector<int> SpreadSheet::selectedRows() const
{
    QVector<int> out;
    for (int r = 1; r <= d->maxRows; ++r)
        if (isRowSelected(r))
            out.push_back(r);
    return out;
}
int SpreadSheet::selCount() const { return selectedRows().size(); }
void SpreadSheet::clearSelection()
{
    for (auto& p : d->rows)
        if (p)
            p->selected = false;
    d->hasBlock = false;
    d->notifySelection();
}
bool SpreadSheet::selectedBlock(CellSpan* block) const
{
    if (!d->hasBlock)
        return false;
    if (block)
        *block = d->block;
    return true;
}
// Corners are put in order; col -1 means whole rows and stores -1 as the column count.
void SpreadSheet::setSelectedBlock(int col, int row, int col2, int row2)
{
    if (col2 != -1 && col2 < col)
        std::swap(col, col2);
    if (row2 < row)
        std::swap(row, row2);
    d->hasBlock = true;
    d->block = CellSpan{col, row, col == -1 ? -1 : col2 - col + 1, row2 - row + 1};
    d->notifySelection();
}

// ---- sort and search --------------------------------------------------------------------------------------
void SpreadSheet::sort(int col, int row, int col2, int row2, SortBy by, const QVector<SortKey>& keys)
{
    if (keys.isEmpty())
        return;
    const int c1 = col == -1 ? 1 : col, c2 = (col == -1 || col2 == -1) ? d->maxCols : col2;
    const int r1 = row == -1 ? 1 : row, r2 = (row == -1 || row2 == -1) ? d->maxRows : row2;
    if (by == SortBy::Rows) {
        if (r1 < 1 || r2 > d->maxRows || r2 <= r1)
            return;
        std::vector<int> order;
        for (int r = r1; r <= r2; ++r)
            order.push_back(r);
        auto cmp = [&](int a, int b) {
            for (const SortKey& k : keys) {
                if (k.order == SortOrder::None)
                    continue;
                const QString ta = d->plainValue(k.key, a), tb = d->plainValue(k.key, b);
                if (ta.isEmpty() != tb.isEmpty())
                    return tb.isEmpty();   // blanks last in either order
                if (ta.isEmpty())
                    continue;
                int c = 0;
                double va = 0, vb = 0;
                const bool num = isNumberType(d->typeAt(k.key, a)) && isNumberType(d->typeAt(k.key, b)) &&
                                 parseNumber(ta, &va) && parseNumber(tb, &vb);
                if (num)
                    c = va < vb ? -1 : (va > vb ? 1 : 0);
                else
                    c = ta.compare(tb, Qt::CaseInsensitive);
                if (c != 0)
                    return k.order == SortOrder::Descending ? c > 0 : c < 0;
            }
            return false;
        };
        std::stable_sort(order.begin(), order.end(), cmp);
        // A full-width row sort moves whole row records, so heights and row settings travel with
        // the rows; a narrower one copies only the cells of c1..c2, with their own settings.
        const bool fullWidth = c1 <= 1 && c2 >= d->maxCols;
        if (fullWidth) {
            std::vector<std::unique_ptr<RowRec>> moved;
            for (int r : order)
                moved.push_back(std::move(d->rows[r - 1]));
            for (int i = 0; i < int(moved.size()); ++i)
                d->rows[r1 - 1 + i] = std::move(moved[i]);
            // Spans inside the sorted rows would no longer fit their rows.
            d->spans.erase(std::remove_if(d->spans.begin(), d->spans.end(),
                                          [&](const CellSpan& s) { return s.row >= r1 && s.row <= r2 && s.rows > 1; }),
                           d->spans.end());
        } else {
            // Cells are cloned first, since writing back in place would overwrite rows still to be
            // read.
            std::vector<std::vector<Cell>> blocks;
            for (int r : order) {
                std::vector<Cell> b;
                RowRec* rr = d->dataRow(r);
                for (int c = c1; c <= c2; ++c)
                    b.push_back((rr && c < int(rr->cells.size())) ? rr->cells[c].clone() : Cell());
                blocks.push_back(std::move(b));
            }
            for (int i = 0; i < int(blocks.size()); ++i) {
                const int r = r1 + i;
                for (int c = c1; c <= c2; ++c) {
                    Cell& dst = *d->cellW(c, r);
                    dst = std::move(blocks[i][c - c1]);
                }
            }
        }
    } else {
        if (c1 < 1 || c2 > d->maxCols || c2 <= c1)
            return;
        std::vector<int> order;
        for (int c = c1; c <= c2; ++c)
            order.push_back(c);
        auto cmp = [&](int a, int b) {
            for (const SortKey& k : keys) {
                if (k.order == SortOrder::None)
                    continue;
                const QString ta = d->plainValue(a, k.key), tb = d->plainValue(b, k.key);
                if (ta.isEmpty() != tb.isEmpty())
                    return tb.isEmpty();
                if (ta.isEmpty())
                    continue;
                double va = 0, vb = 0;
                int c = (parseNumber(ta, &va) && parseNumber(tb, &vb)) ? (va < vb ? -1 : (va > vb ? 1 : 0))
                                                                       : ta.compare(tb, Qt::CaseInsensitive);
                if (c != 0)
                    return k.order == SortOrder::Descending ? c > 0 : c < 0;
            }
            return false;
        };
        std::stable_sort(order.begin(), order.end(), cmp);
        // Only rows that have a record are rearranged; cells past a row's end count as blank.
        for (int r = r1; r <= r2; ++r) {
            RowRec* rr = d->dataRow(r);
            if (!rr)
                continue;
            std::vector<Cell> b;
            for (int c : order)
                b.push_back(c < int(rr->cells.size()) ? rr->cells[c].clone() : Cell());
            for (int i = 0; i < int(b.size()); ++i)
                *d->cellW(c1 + i, r) = std::move(b[i]);
        }
    }
    ++d->valueGen;
    d->notifyAll();
}
SortOrder SpreadSheet::userSortState(int col) const
{
    return (col >= 0 && col <= d->maxCols) ? d->cols[col].sortState : SortOrder::None;
}
void SpreadSheet::setUserSortState(int col, SortOrder o)
{
    if (col >= 0 && col <= d->maxCols) {
        d->cols[col].sortState = o;
        d->notifyLayout();
    }
}

namespace {
// Partial matches a substring; GreaterOrEqual compares numbers when both parse, else text order;
// otherwise the whole text must match. Case follows SearchCaseSensitive.
bool matches(const QString& cell, const QString& text, int flags)
{
    const Qt::CaseSensitivity cs = (flags & SearchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (flags & SearchPartial)
        return cell.contains(text, cs);
    if (flags & SearchGreaterOrEqual) {
        double a = 0, b = 0;
        if (parseNumber(cell, &a) && parseNumber(text, &b))
            return a >= b;
        return cell.compare(text, cs) >= 0;
    }
    return cell.compare(text, cs) == 0;
}
} // namespace

// Searches rows after rowStart up to rowEnd (-1 or past the end means the last row), so rowStart 0
// starts at row 1. Each row is tried on its plain value and, unless SearchValue is set, on its
// displayed text, so "1,000" can match a number cell showing separators. Empty cells are skipped
// unless the search text is empty.
int SpreadSheet::searchCol(int col, int rowStart, int rowEnd, const QString& text, int flags) const
{
    if (col < 0 || col > d->maxCols)
        return -1;
    if (rowEnd == -1 || rowEnd > d->maxRows)
        rowEnd = d->maxRows;
    for (int r = std::max(rowStart + 1, 1); r <= rowEnd; ++r) {
        const QString v = d->plainValue(col, r);
        if (!v.isEmpty() || text.isEmpty()) {
            if (matches(v, text, flags))
                return r;
            if (!(flags & SearchValue) && matches(d->shownValue(col, r), text, flags))
                return r;
        }
    }
    return -1;
}
// Same as searchCol along a row; the row must be a data row.
int SpreadSheet::searchRow(int row, int colStart, int colEnd, const QString& text, int flags) const
{
    if (row < 1 || row > d->maxRows)
        return -1;
    if (colEnd == -1 || colEnd > d->maxCols)
        colEnd = d->maxCols;
    for (int c = std::max(colStart + 1, 1); c <= colEnd; ++c) {
        const QString v = d->plainValue(c, row);
        if (!v.isEmpty() || text.isEmpty()) {
            if (matches(v, text, flags))
                return c;
            if (!(flags & SearchValue) && matches(d->shownValue(c, row), text, flags))
                return c;
        }
    }
    return -1;
}

// ---- formulas ---------------------------------------------------------------------------------------------
bool SpreadSheet::evaluateFormula(int col, int row, double* result, QString* error) const
{
    const QString f = d->formulaText(col, row);
    if (f.isEmpty()) {
        if (error)
            *error = QStringLiteral("no formula");
        return false;
    }
    QString err;
    if (!d->parsedFormula(f, &err)) {
        if (error)
            *error = err.isEmpty() ? QStringLiteral("bad formula") : err;
        return false;
    }
    bool ok = false;
    const double v = d->evalFormula(col, row, f, &ok);
    if (result)
        *result = v;
    if (!ok && error)
        *error = QStringLiteral("circular reference");
    return ok;
}

// ---- units -----------------------------------------------------------------------------------------------
int SpreadSheet::colWidthToPixels(double w) { return w <= 0 ? 0 : int(std::lround(w * 7.0 + 5.0)); }
// Rounds to the nearest hundredth, so converting back is not sure to reach px; colWidthForPixels
// rounds up instead.
double SpreadSheet::pixelsToColWidth(int px) { return px <= 5 ? 0.0 : std::round((px - 5) / 7.0 * 100.0) / 100.0; }
double colWidthForPixels(int px)
{
    if (px <= 5) return 0.0;
    double w = std::ceil((px - 5) / 7.0 * 100.0) / 100.0;
    while (SpreadSheet::colWidthToPixels(w) < px) w += 0.01;
    return w;
}
// Row heights are points, 4/3 pixel each: 13.5 gives 18 pixels.
int SpreadSheet::rowHeightToPixels(double h) { return h <= 0 ? 0 : int(std::lround(h * 4.0 / 3.0)); }
double SpreadSheet::pixelsToRowHeight(int px) { return px <= 0 ? 0.0 : std::round(px * 0.75 * 100.0) / 100.0; }
// 15 twips per pixel for widths, 20 per point for heights.
int SpreadSheet::colWidthToTwips(double w) { return colWidthToPixels(w) * 15; }
int SpreadSheet::rowHeightToTwips(double h) { return h <= 0 ? 0 : int(std::lround(h * 20.0)); }
double SpreadSheet::defaultColWidth() { return 9.0; }
double SpreadSheet::defaultRowHeight() { return 13.5; }
QString SpreadSheet::defaultFontName() { return QStringLiteral("굴림"); }
double SpreadSheet::defaultFontSize() { return 9.0; }

} // namespace kw::spread
