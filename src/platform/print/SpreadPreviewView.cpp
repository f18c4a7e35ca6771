/*
 * Displays the pages of a sheet's print engine (SpreadPrint) in a scroll area, built from the
 * sheet and a portrait paper size in twips. refresh rebuilds the engine whenever the sheet or the
 * paper changes. pixelsPerTwip turns the view type, percentage, zoom state and viewport size into
 * one scale. updateScrollBars and paintEvent both use that scale to size and place a grid of
 * across() x down() pages, starting at the current page. The painter is scaled to twips before
 * each page, so the engine paints the preview with the same code it uses for the printer.
 */
#include "platform/print/SpreadPreviewView.h"
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include "platform/print/Printer.h"
#include "platform/print/SpreadPrint.h"

namespace kw::print {
namespace {
constexpr int kMargin = 12;   // pixels around and between pages
}

// State of the view; paper is the portrait size in twips handed to each new engine, and current is
// the 1-based first page on screen.
struct SpreadPreviewView::Impl {
    kw::spread::SpreadSheet* sheet = nullptr;
    std::unique_ptr<SpreadPrint> engine;
    QSizeF paper;
    int current = 1;
    ViewType type = PageHeight;
    int percent = 100;
    // Layout of the MultiplePages view, used only while not zoomed in.
    int across = 2, down = 1;
    // True while the view shows 100 % regardless of the view type.
    bool zoomedIn = false;
};

SpreadPreviewView::SpreadPreviewView(QWidget* parent) : QAbstractScrollArea(parent), d(std::make_unique<Impl>())
{
    d->paper = paperSizeTwips(defaultPrinterName());
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    viewport()->setPalette(pal);
}

SpreadPreviewView::~SpreadPreviewView() = default;

void SpreadPreviewView::setSheet(kw::spread::SpreadSheet* sheet)
{
    d->sheet = sheet;
    refresh();
}

kw::spread::SpreadSheet* SpreadPreviewView::sheet() const { return d->sheet; }

void SpreadPreviewView::setPaperSize(const QSizeF& portraitTwips)
{
    d->paper = portraitTwips;
    refresh();
}

QSizeF SpreadPreviewView::paperSize() const { return d->paper; }

// Builds a new engine, so layout changes made to the sheet or its print settings appear here. It
// then keeps the current page within the new page count (at least 1), and sizes the scroll bars
// for the new layout.
void SpreadPreviewView::refresh()
{
    if (d->sheet) {
        if (!d->engine)
            d->engine = std::make_unique<SpreadPrint>(*d->sheet, d->paper);
        else
            d->engine.reset(new SpreadPrint(*d->sheet, d->paper));
    } else {
        d->engine.reset();
    }
    if (d->current > pageCount())
        d->current = std::max(1, pageCount());
    updateScrollBars();
    viewport()->update();
}

const SpreadPrint* SpreadPreviewView::engine() const { return d->engine.get(); }
int SpreadPreviewView::pageCount() const { return d->engine ? d->engine->pageCount() : 0; }
int SpreadPreviewView::pageCurrent() const { return d->current; }

void SpreadPreviewView::setPageCurrent(int page)
{
    // With no engine, pageCount() is 0, so the page clamps to 1.
    page = std::clamp(page, 1, std::max(1, pageCount()));
    if (page == d->current)
        return;
    d->current = page;
    // A new page starts at its top.
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit pageChange(page);
}

SpreadPreviewView::ViewType SpreadPreviewView::viewType() const { return d->type; }
void SpreadPreviewView::setViewType(ViewType t)
{
    d->type = t;
    d->zoomedIn = false;
    updateScrollBars();
    viewport()->update();
}
int SpreadPreviewView::viewPercentage() const { return d->percent; }
void SpreadPreviewView::setViewPercentage(int percent)
{
    d->percent = std::clamp(percent, 1, 1000);
    updateScrollBars();
    viewport()->update();
}
void SpreadPreviewView::setPageViews(int across, int down)
{
    d->across = std::max(1, across);
    d->down = std::max(1, down);
    updateScrollBars();
    viewport()->update();
}
int SpreadPreviewView::pageViewsAcross() const { return d->across; }
int SpreadPreviewView::pageViewsDown() const { return d->down; }
// While zoomed in, or in any view other than MultiplePages, one page is shown; across(), down()
// and pagesShown() follow this.
int SpreadPreviewView::across() const { return (!d->zoomedIn && d->type == MultiplePages) ? d->across : 1; }
int SpreadPreviewView::down() const { return (!d->zoomedIn && d->type == MultiplePages) ? d->down : 1; }
int SpreadPreviewView::pagesShown() const { return across() * down(); }

void SpreadPreviewView::setZoomState(int state)
{
    // State 3 toggles; any value other than 1 or 3 zooms out.
    if (state == 3)
        d->zoomedIn = !d->zoomedIn;
    else
        d->zoomedIn = state == 1;
    updateScrollBars();
    viewport()->update();
}
int SpreadPreviewView::zoomState() const { return d->zoomedIn ? 1 : 2; }

// 1/15 pixel per twip is 96 pixels per inch (1440 twips per inch), taken as 100 %. For example,
// Percentage at 150 gives 0.1, so an A4 width of about 11906 twips spans about 1191 pixels. The
// fit modes divide the viewport, less the margins and at least 50 pixels, by the paper's width or
// height.
double SpreadPreviewView::pixelsPerTwip() const
{
    const QSizeF page = d->engine ? d->engine->paperSize() : d->paper;
    if (page.isEmpty())
        return 1.0 / 15;
    const double vw = std::max(50, viewport()->width() - 2 * kMargin);
    const double vh = std::max(50, viewport()->height() - 2 * kMargin);
    if (d->zoomedIn)
        return 1.0 / 15;
    switch (d->type) {
    case Percentage: return d->percent / 100.0 / 15;
    case PageWidth: return vw / page.width();
    case PageHeight: return vh / page.height();
    case MultiplePages: {
        // Each page gets an equal share of the viewport after the margins around and between
        // pages. For example, an 800-pixel-wide viewport with 2 across and A4 paper gives (800 -
        // 36) / 23812, about 0.032. The result is floored at 0.002 so tiny viewports still give a
        // positive scale.
        const double w = (viewport()->width() - (d->across + 1) * kMargin) / (d->across * page.width());
        const double h = (viewport()->height() - (d->down + 1) * kMargin) / (d->down * page.height());
        return std::max(0.002, std::min(w, h));
    }
    // WholePage, Normal and any other value fit the whole page in both directions.
    default: return std::min(vw / page.width(), vh / page.height());
    }
}

void SpreadPreviewView::updateScrollBars()
{
    const QSizeF page = d->engine ? d->engine->paperSize() : d->paper;
    const double ppt = pixelsPerTwip();
    // The content is the pages at this scale plus a margin before, between and after them; the
    // ranges are how far it exceeds the viewport.
    const int w = int(across() * page.width() * ppt) + (across() + 1) * kMargin;
    const int h = int(down() * page.height() * ppt) + (down() + 1) * kMargin;
    horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

void SpreadPreviewView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(128, 128, 128));
    if (!d->engine)
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QSizeF page = d->engine->paperSize();
    const double ppt = pixelsPerTwip();
    const double pw = page.width() * ppt, ph = page.height() * ppt;
    const int a = across(), dn = down();
    const double totalW = a * pw + (a + 1) * kMargin;
    // Narrower content is centred horizontally and ignores the horizontal scroll bar; vertically
    // the content always starts at the scroll offset.
    const double offX = totalW < viewport()->width() ? (viewport()->width() - totalW) / 2 : -horizontalScrollBar()->value();
    const double offY = -verticalScrollBar()->value();
    for (int i = 0; i < a * dn; ++i) {
        const int n = d->current + i;
        // Slots past the last page stay empty.
        if (n > pageCount())
            break;
        const double x = offX + kMargin + (i % a) * (pw + kMargin);
        const double y = offY + kMargin + (i / a) * (ph + kMargin);
        const QRectF rect(x, y, pw, ph);
        // Pages wholly outside the viewport are not painted.
        if (!rect.intersects(QRectF(viewport()->rect())))
            continue;
        // A dark rectangle offset by 3 pixels acts as the page's shadow under the white paper.
        p.fillRect(rect.translated(3, 3), QColor(60, 60, 60));
        p.fillRect(rect, Qt::white);
        p.save();
        p.setClipRect(rect);
        // From here the engine draws in twips from the paper's top-left corner, clipped to the
        // page.
        p.translate(x, y);
        p.scale(ppt, ppt);
        d->engine->paintPage(&p, n);
        p.restore();
    }
}

void SpreadPreviewView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

// paintEvent reads the scroll bar values itself, so a repaint is all that scrolling needs.
void SpreadPreviewView::scrollContentsBy(int, int) { viewport()->update(); }

void SpreadPreviewView::wheelEvent(QWheelEvent* e)
{
    QScrollBar* sb = verticalScrollBar();
    const int delta = e->angleDelta().y();
    // Scrolling down past the end of the range moves to the next screen of pages, but only when
    // its first page exists. The event is accepted even when nothing moves, so the base class does
    // not handle it.
    if (delta < 0 && sb->value() >= sb->maximum()) {
        if (d->current + pagesShown() <= pageCount())
            setPageCurrent(d->current + pagesShown());
        e->accept();
        return;
    }
    // setPageCurrent clamps, so stepping back from page 2 while showing 4 pages lands on page 1.
    if (delta > 0 && sb->value() <= sb->minimum()) {
        if (d->current > 1)
            setPageCurrent(d->current - pagesShown());
        e->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

void SpreadPreviewView::keyPressEvent(QKeyEvent* e)
{
    QScrollBar* sb = verticalScrollBar();
    // Same paging rule as the wheel: PageDown and PageUp only change pages at the ends of the
    // scroll range, and otherwise scroll normally.
    if (e->key() == Qt::Key_PageDown && sb->value() >= sb->maximum()) {
        if (d->current + pagesShown() <= pageCount())
            setPageCurrent(d->current + pagesShown());
        return;
    }
    if (e->key() == Qt::Key_PageUp && sb->value() <= sb->minimum()) {
        if (d->current > 1)
            setPageCurrent(d->current - pagesShown());
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

} // namespace kw::print
