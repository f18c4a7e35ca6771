/*
 * Lays a sheet out into printed pages and paints them in twips, for both the preview and the
 * printer. run reads the sheet's print settings and applies the orientation and margins. It then
 * takes the visible rows and columns of the print range and picks a scale. It cuts the rows and
 * the columns into bands that fit the printable area, and makes one page per pair of column band
 * and row band. paint draws a page: header and footer, repeated column headers, row headers and
 * cells, grid lines and border. Cell fills are batched by colour before any text. print sends the
 * chosen pages, repeated per copy, to a Printer, scaling its painter from twips to device pixels.
 */
#include "platform/print/SpreadPrint.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include "platform/print/PaintText.h"
#include "platform/print/Printer.h"

using namespace kw::spread;

namespace kw::print {
namespace {

constexpr double kGap = 90;           // between the header block, the sheet and the footer block
constexpr double kPadX = 30;          // text inset of a cell (two screen pixels)
constexpr double kLineWidth = 10;     // grid lines, half a point
constexpr double kBorderWidth = 20;   // the border around the sheet

QColor toQColor(Color c) { return QColor(colorRed(c), colorGreen(c), colorBlue(c)); }
// Monochrome output uses the colour's luminance as a grey.
QColor toGray(Color c)
{
    const int g = qGray(colorRed(c), colorGreen(c), colorBlue(c));
    return QColor(g, g, g);
}

// Other horizontal values print left-aligned; other vertical values print centred.
int alignFlags(const CellStyle& s)
{
    int f = 0;
    switch (s.hAlign) {
    case HAlign::Right: f |= Qt::AlignRight; break;
    case HAlign::Center: f |= Qt::AlignHCenter; break;
    default: f |= Qt::AlignLeft; break;
    }
    switch (s.vAlign) {
    case VAlign::Top: f |= Qt::AlignTop; break;
    case VAlign::Bottom: f |= Qt::AlignBottom; break;
    default: f |= Qt::AlignVCenter; break;
    }
    return f;
}

} // namespace

// All lengths are in twips. rowH and colW stay 0 for hidden rows and columns and for those outside
// the print range.
struct SpreadPrint::Impl {
    SpreadSheet& sheet;
    QSizeF paperPortrait;
    QSizeF paper;
    PrintSettings ps;
    QVector<HFLine> header, footer;
    double headerH = 0, footerH = 0;
    // Kept at least 720 twips (half an inch) each way, even when the margins leave less.
    QRectF content;            // paper less margins
    double sheetTop = 0;       // top of the sheet area
    double availW = 0, availH = 0;
    // Factor applied to the sheet area only; the header and footer print unscaled.
    double scale = 1;
    int headerRows = 0;        // printed column-header rows
    double colHdrH = 0, rowHdrW = 0;
    QVector<double> rowH, colW;    // indexed by row / column number (twips, unscaled)
    QVector<double> hdrH;          // per header row
    QVector<PrintPage> pages;
    // First row of each row band after the first, ended by -1; returned by pageBreakRows().
    QVector<int> firstBandBreaks;

    // The font and text colour the painter holds from the last cell: cells of one style share them,
    // so they are handed to the painter only when a cell differs (each change costs the PDF engine
    // a state change in the page's stream).
    struct CellPaintState {
        bool fontSet = false, penSet = false;
        QString family;
        double size = 0;
        bool bold = false, italic = false, underline = false;
        QColor pen;
    };
    // Mutable because paint() is const but still updates this cache.
    mutable CellPaintState cellState;

    Impl(SpreadSheet& s, const QSizeF& p) : sheet(s), paperPortrait(p) {}

    void run();
    void paint(QPainter* p, const PrintPage& page) const;
    void paintCell(QPainter* p, const QRectF& r, const CellStyle& st, const QString& text, int col, int row,
                   bool header) const;
    // The fill of a cell, false for none (a cell of the page's own colour needs none).
    bool cellFill(const CellStyle& st, bool header, QColor* fill) const;
};

void SpreadPrint::Impl::run()
{
    ps = sheet.printSettings();
    paper = paperPortrait;
    // Orientation 2 is landscape, so the portrait paper is turned.
    if (ps.orientation == 2)
        paper.transpose();
    content = QRectF(ps.marginLeft, ps.marginTop, paper.width() - ps.marginLeft - ps.marginRight,
                     paper.height() - ps.marginTop - ps.marginBottom);
    if (content.width() < 720)
        content.setWidth(720);
    if (content.height() < 720)
        content.setHeight(720);

    const QFont base = twipsFont(SpreadSheet::defaultFontName(), 10);
    header = ps.header.isEmpty() ? QVector<HFLine>() : parseHeaderFooter(ps.header, base);
    footer = ps.footer.isEmpty() ? QVector<HFLine>() : parseHeaderFooter(ps.footer, base);
    // Each block's height includes a gap that separates it from the sheet.
    headerH = header.isEmpty() ? 0 : blockHeight(header) + kGap;
    footerH = footer.isEmpty() ? 0 : blockHeight(footer) + kGap;
    sheetTop = content.top() + headerH;
    availW = content.width();
    // The sheet keeps at least 360 twips of height, even when the header and footer take more.
    availH = std::max(360.0, content.height() - headerH - footerH);

    // The printed area.
    int c1 = 1, c2 = ps.useDataMax ? sheet.dataColCnt() : sheet.maxCols();
    int r1 = 1, r2 = ps.useDataMax ? sheet.dataRowCnt() : sheet.maxRows();
    // Print type 1 limits printing to a cell range. A start below 1 becomes 1, and an end below 1
    // leaves the sheet's limit.
    if (ps.printType == 1) {
        c1 = std::max(1, ps.colStart);
        r1 = std::max(1, ps.rowStart);
        if (ps.colEnd >= 1)
            c2 = std::min(c2, ps.colEnd);
        if (ps.rowEnd >= 1)
            r2 = std::min(r2, ps.rowEnd);
    }

    rowH = QVector<double>(sheet.maxRows() + 1, 0);
    colW = QVector<double>(sheet.maxCols() + 1, 0);
    QVector<int> rows, cols;
    for (int r = r1; r <= r2; ++r)
        if (!sheet.isRowHidden(r)) {
            rows.push_back(r);
            rowH[r] = SpreadSheet::rowHeightToTwips(sheet.rowHeight(r));
        }
    for (int c = c1; c <= c2; ++c)
        if (!sheet.isColHidden(c)) {
            cols.push_back(c);
            colW[c] = SpreadSheet::colWidthToTwips(sheet.colWidth(c));
        }

    // The header rows and the row-header column are printed on every page, so their size comes off
    // each page's room below.
    headerRows = ps.colHeaders ? sheet.colHeaderRows() : 0;
    hdrH = QVector<double>(headerRows, 0);
    colHdrH = 0;
    for (int h = 0; h < headerRows; ++h) {
        hdrH[h] = SpreadSheet::rowHeightToTwips(sheet.rowHeight(headerRow(h)));
        colHdrH += hdrH[h];
    }
    rowHdrW = ps.rowHeaders ? SpreadSheet::colWidthToTwips(sheet.colWidth(0)) : 0;

    double totalW = rowHdrW, totalH = colHdrH;
    for (int c : cols)
        totalW += colW[c];
    for (int r : rows)
        totalH += rowH[r];
    scale = 1;
    // Method 1 shrinks the sheet to fit one page and never enlarges it. For example, a sheet 20000
    // wide and 5000 tall in an area 10000 by 14000 gives min(1, 0.5, 2.8) = 0.5. Method 2 uses the
    // zoom factor as given.
    if (ps.scalingMethod == 1 && totalW > 0 && totalH > 0)
        scale = std::min({1.0, availW / totalW, availH / totalH});
    else if (ps.scalingMethod == 2 && ps.zoomFactor > 0)
        scale = ps.zoomFactor;

    // Bands of rows and columns.
    const double roomH = availH / scale - colHdrH;
    const double roomW = availW / scale - rowHdrW;
    QVector<QVector<int>> rowBands, colBands;
    {
        QVector<int> band;
        double acc = 0;
        for (int r : rows) {
            // A band closes before a row that would overflow the room (with half a twip of slack
            // for rounding) or that carries a page break. It never closes while empty, so a row
            // taller than the room gets a page of its own.
            const bool full = !band.isEmpty() && (acc + rowH[r] > roomH + 0.5 || sheet.isRowPageBreak(r));
            if (full) {
                rowBands.push_back(band);
                band.clear();
                acc = 0;
            }
            band.push_back(r);
            acc += rowH[r];
        }
        // Always pushed, even when empty, so an empty print range still gives one page.
        rowBands.push_back(band);
    }
    {
        // colPageBreak reads the sheet's current column, so the loop moves it and then puts it
        // back.
        const int saveCol = sheet.col();
        QVector<int> band;
        double acc = 0;
        for (int c : cols) {
            sheet.setCol(c);
            const bool full = !band.isEmpty() && (acc + colW[c] > roomW + 0.5 || sheet.colPageBreak());
            if (full) {
                colBands.push_back(band);
                band.clear();
                acc = 0;
            }
            band.push_back(c);
            acc += colW[c];
        }
        colBands.push_back(band);
        sheet.setCol(saveCol);
    }

    pages.clear();
    // Column bands form the outer loop, so pages number down the rows first and then across. With
    // 2 column bands and 3 row bands, page 4 is the second column band's first rows.
    for (const auto& cb : colBands)
        for (const auto& rb : rowBands) {
            PrintPage pg;
            pg.number = pages.size() + 1;
            pg.rows = rb;
            pg.cols = cb;
            pages.push_back(pg);
        }
    firstBandBreaks.clear();
    for (int i = 1; i < rowBands.size(); ++i)
        if (!rowBands[i].isEmpty())
            firstBandBreaks.push_back(rowBands[i].first());
    firstBandBreaks.push_back(-1);
}

bool SpreadPrint::Impl::cellFill(const CellStyle& st, bool header, QColor* fill) const
{
    // Header cells are filled only with shadows on. Other cells are filled only in colour printing
    // and when they have a back colour of their own.
    if (!(header ? ps.shadows : (ps.color && st.backColorSet)))
        return false;
    *fill = ps.color ? toQColor(st.backColor) : toGray(st.backColor);
    // White is treated as the paper and gets no fill.
    return fill->rgb() != QColor(Qt::white).rgb();
}

void SpreadPrint::Impl::paintCell(QPainter* p, const QRectF& r, const CellStyle& st, const QString& text, int col,
                                  int row, bool header) const
{
    const QColor fore = ps.color ? toQColor(st.foreColor) : QColor(Qt::black);
    CellPaintState& cs = cellState;

    if (!header && st.type == CellType::CheckBox) {
        // The box is at most 150 twips and leaves 20 twips on each side. For example, a cell 120
        // tall gives an 80-twip box, and one 40 tall or less gives no box.
        const double box = std::min({150.0, r.height() - 40, r.width() - 40});
        if (box <= 0)
            return;
        double x = r.center().x() - box / 2;
        if (st.hAlign == HAlign::Left)
            x = r.left() + kPadX;
        else if (st.hAlign == HAlign::Right)
            x = r.right() - kPadX - box;
        const QRectF b(x, r.center().y() - box / 2, box, box);
        // This pen bypasses the cache, so the next text must set its own.
        cs.penSet = false;
        p->setPen(QPen(fore, kLineWidth));
        p->setBrush(Qt::NoBrush);
        p->drawRect(b);
        if (sheet.isChecked(col, row)) {
            QPainterPath tick;
            tick.moveTo(b.left() + box * 0.2, b.top() + box * 0.5);
            tick.lineTo(b.left() + box * 0.42, b.top() + box * 0.75);
            tick.lineTo(b.left() + box * 0.8, b.top() + box * 0.25);
            // The tick is drawn with twice the grid line width.
            p->setPen(QPen(fore, kLineWidth * 2));
            p->drawPath(tick);
        }
        return;
    }
    QString t = text;
    // Buttons get an inset grey outline and print their button text in place of the cell's text
    // when it is set.
    if (!header && st.type == CellType::Button) {
        cs.penSet = false;
        p->setPen(QPen(QColor(128, 128, 128), kLineWidth));
        p->setBrush(Qt::NoBrush);
        p->drawRect(r.adjusted(20, 20, -20, -20));
        if (!st.buttonText.isEmpty())
            t = st.buttonText;
    }
    if (!header && st.type == CellType::Picture)
        return;
    if (t.isEmpty())
        return;
    const QString& family = st.fontName.isEmpty() ? SpreadSheet::defaultFontName() : st.fontName;
    const double size = st.fontSize > 0 ? st.fontSize : SpreadSheet::defaultFontSize();
    // The font is handed to the painter only when it differs from the last cell's.
    if (!cs.fontSet || cs.size != size || cs.bold != st.fontBold || cs.italic != st.fontItalic
        || cs.underline != st.fontUnderline || cs.family != family) {
        p->setFont(twipsFont(family, size, st.fontBold, st.fontItalic, st.fontUnderline));
        cs.fontSet = true;
        cs.family = family;
        cs.size = size;
        cs.bold = st.fontBold;
        cs.italic = st.fontItalic;
        cs.underline = st.fontUnderline;
    }
    if (!cs.penSet || cs.pen != fore) {
        p->setPen(fore);
        cs.penSet = true;
        cs.pen = fore;
    }
    const QRectF tr = r.adjusted(kPadX, 0, -kPadX, 0);
    int flags = alignFlags(st);
    // Word wrap takes precedence: a wrapped number is drawn as ordinary text.
    if (st.wordWrap)
        flags |= Qt::TextWordWrap;
    else if (!header && isNumberType(st.type) && !t.isEmpty()) {
        drawNumberText(p, tr, flags, t);
        return;
    }
    drawTextBox(p, tr, flags, t);
}

void SpreadPrint::Impl::paint(QPainter* p, const PrintPage& page) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    const int count = pages.size();
    if (!header.isEmpty())
        paintHeaderFooter(p, header, QRectF(content.left(), content.top(), content.width(), headerH), page.number,
                          count);
    if (!footer.isEmpty())
        paintHeaderFooter(p, footer,
                          QRectF(content.left(), content.bottom() - footerH + kGap, content.width(), footerH - kGap),
                          page.number, count);

    // From here on, coordinates are unscaled sheet twips from the top-left of the sheet area.
    p->translate(content.left(), sheetTop);
    p->scale(scale, scale);
    cellState = CellPaintState();   // the header and footer left their own font and pen

    // Positions of the page's columns and rows (after the row headers and the header rows).
    const int nc = page.cols.size(), nr = page.rows.size();
    // xs and ys are the running edges of the page's columns and rows. For example, with row-header
    // width 600 and columns of 1000 and 1500, xs is {600, 1600, 3100}.
    QVector<double> xs(nc + 1), ys(nr + 1);
    xs[0] = rowHdrW;
    for (int i = 0; i < nc; ++i)
        xs[i + 1] = xs[i] + colW[page.cols[i]];
    ys[0] = colHdrH;
    for (int i = 0; i < nr; ++i)
        ys[i + 1] = ys[i] + rowH[page.rows[i]];
    const double right = xs[nc], bottom = ys[nr];

    // Index range of the page's columns/rows that fall inside [a, b]; false when none does.
    auto colRange = [&](int a, int b, int* i1, int* i2) {
        const auto lo = std::lower_bound(page.cols.begin(), page.cols.end(), a);
        const auto hi = std::upper_bound(page.cols.begin(), page.cols.end(), b);
        if (lo >= hi)
            return false;
        *i1 = int(lo - page.cols.begin());
        *i2 = int(hi - page.cols.begin()) - 1;
        return true;
    };
    auto rowRange = [&](int a, int b, int* i1, int* i2) {
        const auto lo = std::lower_bound(page.rows.begin(), page.rows.end(), a);
        const auto hi = std::upper_bound(page.rows.begin(), page.rows.end(), b);
        if (lo >= hi)
            return false;
        *i1 = int(lo - page.rows.begin());
        *i2 = int(hi - page.rows.begin()) - 1;
        return true;
    };

    QVector<QRectF> cells;   // outlines for the grid lines
    QVector<QRectF> headerCells;
    cells.reserve(nc * nr);

    // The page's cells are drawn in two layers: first every fill, one path per colour, then the
    // texts and marks. Cells never overlap and a text stays inside its cell, so the page looks the
    // same as cell by cell, while the page's stream holds one fill operation per colour instead of
    // a fill with its own graphics state per cell.
    struct QueuedCell {
        QRectF rect;
        CellStyle style;
        QString text;
        int col, row;
        bool header;
    };
    QVector<QueuedCell> queued;
    queued.reserve(nc * nr + nc * headerRows);
    QVector<QPair<QRgb, QVector<QRectF>>> fills;
    // Records the cell for the text pass and adds its outline to the rectangle list of its fill
    // colour, if it has one.
    auto queue = [&](const QRectF& r, const CellStyle& st, const QString& text, int col, int row, bool header) {
        QColor fill;
        if (cellFill(st, header, &fill)) {
            const QRgb key = fill.rgba();
            auto it = std::find_if(fills.begin(), fills.end(), [&](const auto& f) { return f.first == key; });
            if (it == fills.end()) {
                fills.push_back({key, {}});
                it = fills.end() - 1;
            }
            it->second.push_back(r);
        }
        queued.push_back({r, st, text, col, row, header});
    };

    // Column headers, repeated on every page.
    if (headerRows > 0) {
        QVector<double> hy(headerRows + 1);
        hy[0] = 0;
        for (int h = 0; h < headerRows; ++h)
            hy[h + 1] = hy[h] + hdrH[h];
        for (int h = 0; h < headerRows; ++h) {
            // The corner cell above the row headers.
            if (rowHdrW > 0) {
                CellSpan s;
                int hTop = h, hBot = h;
                // A merged corner cell is drawn once, at its top header row, down to its last
                // header row.
                if (sheet.getCellSpan(0, headerRow(h), &s)) {
                    hTop = headerRowIndex(s.row);
                    hBot = std::min(headerRows - 1, hTop + s.rows - 1);
                }
                if (hTop == h) {
                    const QRectF r(0, hy[h], rowHdrW, hy[hBot + 1] - hy[h]);
                    queue(r, sheet.headerCellStyle(0, h), sheet.headerText(0, h), 0, headerRow(h), true);
                    headerCells.push_back(r);
                }
            }
            for (int i = 0; i < nc; ++i) {
                const int c = page.cols[i];
                CellSpan s;
                int ci1 = i, ci2 = i, hTop = h, hBot = h;
                int anchorCol = c, anchorH = h;
                if (sheet.getCellSpan(c, headerRow(h), &s)) {
                    anchorCol = s.col;
                    anchorH = headerRowIndex(s.row);
                    if (!colRange(s.col, s.col + s.cols - 1, &ci1, &ci2))
                        continue;
                    hTop = std::max(0, anchorH);
                    hBot = std::min(headerRows - 1, anchorH + s.rows - 1);
                    // A span cut by a page break is drawn on each page it reaches, covering only
                    // its columns on that page.
                    if (ci1 != i || hTop != h)
                        continue;   // drawn with its first visible cell
                }
                const QRectF r(xs[ci1], hy[hTop], xs[ci2 + 1] - xs[ci1], hy[hBot + 1] - hy[hTop]);
                queue(r, sheet.headerCellStyle(anchorCol, anchorH), sheet.headerText(anchorCol, anchorH),
                          anchorCol, headerRow(anchorH), true);
                headerCells.push_back(r);
            }
        }
    }

    // Row headers and cells.
    for (int j = 0; j < nr; ++j) {
        const int r = page.rows[j];
        if (rowHdrW > 0) {
            const QRectF rr(0, ys[j], rowHdrW, ys[j + 1] - ys[j]);
            queue(rr, sheet.cellStyle(0, r), sheet.rowHeaderText(r), 0, r, true);
            headerCells.push_back(rr);
        }
        for (int i = 0; i < nc; ++i) {
            const int c = page.cols[i];
            // displaySpan gives the cell's span and its anchor; the anchor's style and text fill
            // the whole span.
            const CellSpan s = sheet.displaySpan(c, r);
            int ci1 = i, ci2 = i, rj1 = j, rj2 = j;
            if (s.cols > 1 || s.rows > 1) {
                if (!colRange(s.col, s.col + s.cols - 1, &ci1, &ci2) || !rowRange(s.row, s.row + s.rows - 1, &rj1, &rj2))
                    continue;
                if (ci1 != i || rj1 != j)
                    continue;   // drawn with the span's first cell on this page
            }
            const QRectF rect(xs[ci1], ys[rj1], xs[ci2 + 1] - xs[ci1], ys[rj2 + 1] - ys[rj1]);
            queue(rect, sheet.cellStyle(s.col, s.row), sheet.displayText(s.col, s.row), s.col, s.row, false);
            cells.push_back(rect);
        }
    }

    if (!fills.isEmpty()) {
        p->setPen(Qt::NoPen);
        // One brush and one rectangle list per colour, with no outline.
        for (const auto& f : std::as_const(fills)) {
            p->setBrush(QColor::fromRgba(f.first));
            p->drawRects(f.second);
        }
        p->setBrush(Qt::NoBrush);
    }
    // Reset again, since the fills changed the pen.
    cellState = CellPaintState();
    for (const QueuedCell& c : std::as_const(queued))
        paintCell(p, c.rect, c.style, c.text, c.col, c.row, c.header);

    // Grid lines over the cells, then the header outlines and the border.
    if (ps.gridLines && (sheet.gridShowHoriz() || sheet.gridShowVert())) {
        const QColor gc = ps.color ? toQColor(sheet.gridColor()) : toGray(sheet.gridColor());
        p->setPen(QPen(gc, kLineWidth));
        const bool hz = sheet.gridShowHoriz(), vt = sheet.gridShowVert();
        QVector<QLineF> lines;
        lines.reserve(cells.size() * 2 + 2);
        // Each cell draws only its bottom and right edges; the lines on the top and left of the
        // area close the grid without drawing shared edges twice.
        for (const QRectF& r : cells) {
            if (hz)
                lines.push_back(QLineF(r.bottomLeft(), r.bottomRight()));
            if (vt)
                lines.push_back(QLineF(r.topRight(), r.bottomRight()));
        }
        if (hz)
            lines.push_back(QLineF(xs[0], ys[0], right, ys[0]));
        if (vt)
            lines.push_back(QLineF(xs[0], ys[0], xs[0], bottom));
        p->drawLines(lines);
    }
    // Header outlines print in grey even when grid lines are off.
    if (!headerCells.isEmpty()) {
        p->setPen(QPen(QColor(128, 128, 128), kLineWidth));
        p->setBrush(Qt::NoBrush);
        p->drawRects(headerCells);
    }
    if (ps.border) {
        p->setPen(QPen(Qt::black, kBorderWidth));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(0, 0, right, bottom));
    }
    p->restore();
}

SpreadPrint::SpreadPrint(SpreadSheet& sheet, const QSizeF& paperPortrait)
    : d(std::make_unique<Impl>(sheet, paperPortrait))
{
    d->run();
}

SpreadPrint::~SpreadPrint() = default;

void SpreadPrint::layout() { d->run(); }
QSizeF SpreadPrint::paperSize() const { return d->paper; }
int SpreadPrint::pageCount() const { return d->pages.size(); }
const QVector<PrintPage>& SpreadPrint::pages() const { return d->pages; }
double SpreadPrint::scale() const { return d->scale; }
QVector<int> SpreadPrint::pageBreakRows() const { return d->firstBandBreaks; }

QVector<int> SpreadPrint::pagesToPrint(int currentPage) const
{
    QVector<int> out;
    const int n = pageCount();
    switch (d->ps.printType) {
    case 2:
        out.push_back(std::clamp(currentPage, 1, n));
        break;
    case 3:
        // Print type 3 takes the page range cut to the existing pages, so a range past the end
        // prints nothing.
        for (int i = std::max(1, d->ps.pageStart); i <= std::min(n, d->ps.pageEnd); ++i)
            out.push_back(i);
        break;
    default:
        // Any other print type prints every page.
        for (int i = 1; i <= n; ++i)
            out.push_back(i);
    }
    return out;
}

void SpreadPrint::paintPage(QPainter* p, int number) const
{
    // Out-of-range page numbers paint nothing.
    if (number < 1 || number > d->pages.size())
        return;
    d->paint(p, d->pages[number - 1]);
}

bool SpreadPrint::print(Printer& printer, int currentPage, int copies)
{
    QVector<int> list;
    const QVector<int> once = pagesToPrint(currentPage);
    // Copies repeat the whole list, so two copies of pages 1 and 2 print 1, 2, 1, 2 in one
    // document. A copy count below 1 prints once.
    for (int c = 0; c < qMax(1, copies); ++c)
        list += once;
    if (list.isEmpty())
        return true;   // a page range outside the sheet prints nothing
    // Landscape is passed to the printer, because run already turned the paper.
    printer.setOrientation(d->ps.orientation == 2 ? 2 : 1);
    if (!d->ps.jobName.isEmpty())
        printer.setDocName(d->ps.jobName);
    // Fails when the user cancels the PDF file dialog or the device does not open; the Printer's
    // cancelled() and lastError() tell which.
    if (!printer.startDoc())
        return false;
    bool first = true;
    for (int n : list) {
        if (!first)
            printer.newPage();
        first = false;
        QPainter* p = printer.painter();
        p->save();
        // Maps twips to device pixels; at 600 dpi one twip is about 0.42 pixels.
        p->scale(printer.dpi() / 1440.0, printer.dpi() / 1440.0);
        paintPage(p, n);
        p->restore();
    }
    return printer.endDoc();
}

bool printSheet(SpreadSheet& sheet, const QString& printerName, int currentPage, bool* cancelled, QString* error,
                QWidget* dialogParent, int copies)
{
    // The paper comes from the printer the name resolves to, so an empty or unknown name uses the
    // default printer's paper.
    Printer printer(printerName);
    printer.setDialogParent(dialogParent);
    SpreadPrint engine(sheet, paperSizeTwips(printer.deviceName()));
    const bool ok = engine.print(printer, currentPage, copies);
    // cancelled and error are optional outputs, read from the printer after the job.
    if (cancelled)
        *cancelled = printer.cancelled();
    if (error)
        *error = printer.lastError();
    return ok;
}

} // namespace kw::print
