/*
 * Print preview window for a grid print job: a toolbar of buttons above a SpreadPreviewView
 * showing the job's grid. Each toolbar button is found by the "col" property set when it was made,
 * and its enabled state and picture move together through DisableButton and EnableButton. While
 * the window is open it places callbacks in the job's preview slot, so the print and set-up
 * dialogs can read the current page, apply a zoom, mark the job printed or close this window; the
 * destructor empties that slot. Form_Activate runs on the first show and after every child dialog.
 * When the grid merges its first column, Form_Activate inserts a hidden column numbered by page,
 * and Form_Unload, which runs only once, removes it and restores the grid.
 */
#include "grid/print/FrmSPPrint_Preview.h"
#include "platform/spread/SpreadSheet.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include "grid/print/FrmSPPrint_PageSetup.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "platform/print/Printer.h"
#include "platform/print/SpreadPreviewView.h"
#include "platform/print/SpreadPrint.h"

using namespace kw::spread;
using kw::print::SpreadPreviewView;

namespace {

FrmSPPrint_Preview* g_current = nullptr;
// The column ID that marks the inserted page-number column, so it is inserted only once and
// recognised again when it has to be removed.
const char* kMergeColId = "MERGE_COL";

// The toolbar pictures, by their number in the picture list (2 and 5 are not used).
QIcon toolbarPicture(short idx)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Pictures 4 and 8 are the grey versions of the previous arrow (3) and the next arrow (7),
    // used while those buttons are disabled.
    const bool disabled = idx == 4 || idx == 8;
    const QColor ink = disabled ? QColor(160, 160, 160) : QColor(20, 60, 140);
    p.setPen(QPen(ink, 2));
    p.setBrush(ink);
    switch (idx) {
    case 3:
    case 4: {   // previous: arrow to the left
        QPainterPath a;
        a.moveTo(14, 4);
        a.lineTo(6, 10);
        a.lineTo(14, 16);
        a.closeSubpath();
        p.drawPath(a);
        break;
    }
    case 7:
    case 8: {   // next: arrow to the right
        QPainterPath a;
        a.moveTo(6, 4);
        a.lineTo(14, 10);
        a.lineTo(6, 16);
        a.closeSubpath();
        p.drawPath(a);
        break;
    }
    case 1:     // zoom: a magnifier
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(8, 8), 5, 5);
        p.drawLine(QPointF(12, 12), QPointF(18, 18));
        break;
    case 6:     // print: a printer
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3, 8, 14, 7));
        p.drawRect(QRectF(6, 3, 8, 5));
        p.drawRect(QRectF(6, 13, 8, 5));
        break;
    case 9:     // set-up: a page with lines
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 2, 12, 16));
        p.drawLine(QPointF(7, 7), QPointF(13, 7));
        p.drawLine(QPointF(7, 11), QPointF(13, 11));
        break;
    case 10:    // close: a cross
        p.setPen(QPen(QColor(160, 30, 30), 2.5));
        p.drawLine(QPointF(5, 5), QPointF(15, 15));
        p.drawLine(QPointF(15, 5), QPointF(5, 15));
        break;
    // An unknown index gives a blank, transparent picture.
    default: break;
    }
    return QIcon(pm);
}

struct ButtonDef {
    int col;
    const char* caption;
    short picture;
    const char* name;
    QKeySequence key;
};

} // namespace

FrmSPPrint_Preview::FrmSPPrint_Preview(kw::grid::PrintJobPtr job, QWidget* parent)
    : QDialog(parent), m_job(job ? std::move(job) : std::make_shared<kw::grid::PrintJob>())
{
    g_current = this;
    setObjectName(QStringLiteral("FrmSPPrint_Preview"));
    setWindowTitle(QStringLiteral("스프레드 인쇄 미리보기"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(1000, 760);
    setWindowState(Qt::WindowMaximized);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    fpSpread1 = new QToolBar(this);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    fpSpreadPreview1 = new SpreadPreviewView(this);
    fpSpreadPreview1->setObjectName(QStringLiteral("fpSpreadPreview1"));
    lay->addWidget(fpSpread1);
    lay->addWidget(fpSpreadPreview1, 1);
    // The page label is refreshed each time the preview moves to another page, including page
    // moves that do not come from the toolbar.
    connect(fpSpreadPreview1, &SpreadPreviewView::pageChange, this, [this](int) { UpdatePageCount(); });

    // The dialogs opened from here reach this window through the job.
    m_job->preview.currentPage = [this] { return fpSpreadPreview1->pageCurrent(); };
    m_job->preview.applyZoom = [this](int zoom) { ApplyPreviewZoom(zoom); };
    m_job->preview.markPrinted = [this] { m_bPrintedOK = true; };
    // reject goes through done, which unloads the grid changes before the dialog closes.
    m_job->preview.close = [this] { reject(); };

    // Load: the printed flag, the toolbar with "Previous" disabled, the zoom of the job.
    m_bPrintedOK = false;
    SetupToolbar();
    // The window opens on page 1, so Previous starts disabled.
    DisableButton(ColPrevious, 4);
    ApplyPreviewZoom(m_job->zoomType);
    if (m_job->grid) {
        fpSpreadPreview1->setSheet(m_job->grid);
        // With a single page there is nothing to move to, so Next is also disabled.
        if (fpSpreadPreview1->pageCount() == 1)
            DisableButton(ColNext, 8);
    }
}

FrmSPPrint_Preview::~FrmSPPrint_Preview()
{
    if (!m_unloaded)
        Form_Unload();
    m_job->preview = {};
    if (g_current == this)
        g_current = nullptr;
}

FrmSPPrint_Preview* FrmSPPrint_Preview::current() { return g_current; }

void FrmSPPrint_Preview::SetupToolbar()
{
    // Clearing first lets SetupToolbar run again without adding a second set of buttons.
    fpSpread1->clear();
    fpSpread1->setMovable(false);
    fpSpread1->setFloatable(false);
    fpSpread1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fpSpread1->setAutoFillBackground(true);
    QPalette pal = fpSpread1->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::Button, QColor(192, 192, 192));
    pal.setColor(QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::black);
    fpSpread1->setPalette(pal);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(10);
    f.setBold(false);
    fpSpread1->setFont(f);
    // Text tips: black on light yellow in an 8-point plain font.
    fpSpread1->setStyleSheet(QStringLiteral(
        "QToolTip { color: black; background-color: rgb(255,255,192); font-family: \"MS Sans Serif\"; "
        "font-size: 8pt; font-weight: normal; font-style: normal; }"));

    // The toolbar order follows this list, not the column numbers; Close is added last, after the
    // page-count label.
    const ButtonDef defs[] = {
        {ColNext, "Next", 7, "cmdNext", QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        {ColPrevious, "Previous", 3, "cmdPrevious", QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        {ColZoom, "Zoom", 1, "cmdZoom", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {ColPrint, "Print", 6, "cmdPrint", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {ColSetup, "Setup", 9, "cmdSetup", QKeySequence(Qt::CTRL | Qt::Key_U)},
    };
    auto addButton = [&](const ButtonDef& d) {
        auto* b = new QToolButton(fpSpread1);
        b->setObjectName(QString::fromLatin1(d.name));
        b->setText(QString::fromLatin1(d.caption));
        b->setToolTip(QString::fromLatin1(d.caption));
        b->setFocusPolicy(Qt::StrongFocus);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setShortcut(d.key);
        // button() looks buttons up by this property, so every column number must belong to only
        // one button.
        b->setProperty("col", d.col);
        const int col = d.col;
        // col is copied into the lambda, because d refers to a temporary that is gone once the
        // button has been made.
        connect(b, &QToolButton::clicked, this, [this, col] { fpSpread1_ButtonClicked(col, 1); });
        fpSpread1->addWidget(b);
        // This runs after the button is added to the toolbar, because setPicture finds the button
        // by searching the toolbar's children.
        setPicture(d.col, d.picture);
    };
    for (const ButtonDef& d : defs)
        addButton(d);
    fpSpread1->addSeparator();
    lblPageCount = new QLabel(fpSpread1);
    lblPageCount->setObjectName(QStringLiteral("lblPageCount"));
    lblPageCount->setMinimumWidth(140);
    lblPageCount->setAlignment(Qt::AlignCenter);
    fpSpread1->addWidget(lblPageCount);
    fpSpread1->addSeparator();
    addButton({ColClose, "Close", 10, "cmdClose", QKeySequence()});
}

QToolButton* FrmSPPrint_Preview::button(int col) const
{
    // A linear search through the toolbar's child buttons; an unknown column gives nullptr, and
    // callers then do nothing.
    for (QToolButton* b : fpSpread1->findChildren<QToolButton*>())
        if (b->property("col").toInt() == col)
            return b;
    return nullptr;
}

bool FrmSPPrint_Preview::buttonEnabled(int col) const
{
    QToolButton* b = button(col);
    return b && b->isEnabled();
}

short FrmSPPrint_Preview::buttonPicture(int col) const
{
    QToolButton* b = button(col);
    // Returns the picture index stored by setPicture, or 0 when no button has that column.
    return b ? short(b->property("picture").toInt()) : 0;
}

void FrmSPPrint_Preview::setPicture(int col, short idx)
{
    if (QToolButton* b = button(col)) {
        b->setIcon(toolbarPicture(idx));
        // The index is stored on the button so that buttonPicture can report which picture is
        // showing.
        b->setProperty("picture", int(idx));
    }
}

void FrmSPPrint_Preview::DisableButton(int Col, short idx)
{
    QToolButton* b = button(Col);
    if (!b)
        return;
    b->setEnabled(false);
    QPalette pal = b->palette();
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    b->setPalette(pal);
    setPicture(Col, idx);
}

void FrmSPPrint_Preview::EnableButton(int Col, short idx)
{
    QToolButton* b = button(Col);
    if (!b)
        return;
    b->setEnabled(true);
    setPicture(Col, idx);
}

void FrmSPPrint_Preview::UpdatePageCount()
{
    if (!lblPageCount)
        return;
    lblPageCount->setText(QStringLiteral("Page %1 of %2").arg(fpSpreadPreview1->pageCurrent()).arg(fpSpreadPreview1->pageCount()));
    lblPageCount->setToolTip(lblPageCount->text());
}

void FrmSPPrint_Preview::ApplyPreviewZoom(int zoomIndex)
{
    static const int percents[] = {200, 150, 100, 75, 50, 25, 10};
    // Indexes 0 to 6 map to the percentages in order, so index 2 shows 100%.
    if (zoomIndex >= 0 && zoomIndex <= 6) {
        fpSpreadPreview1->setViewType(SpreadPreviewView::Percentage);
        fpSpreadPreview1->setViewPercentage(percents[zoomIndex]);
    } else if (zoomIndex == 7) {
        fpSpreadPreview1->setViewType(SpreadPreviewView::PageWidth);
    } else if (zoomIndex == 8) {
        fpSpreadPreview1->setViewType(SpreadPreviewView::PageHeight);
    } else if (zoomIndex == 9) {
        fpSpreadPreview1->setViewType(SpreadPreviewView::WholePage);
    } else if (zoomIndex >= 10 && zoomIndex <= 13) {
        // Index 10 gives 2x1 pages, 11 gives 3x1, 12 gives 2x2 and 13 gives 3x2, matching "Two
        // Pages" through "Six Pages" in ZoomTexts. Any other index leaves the view as it is.
        static const int across[] = {2, 3, 2, 3}, down[] = {1, 1, 2, 2};
        fpSpreadPreview1->setPageViews(across[zoomIndex - 10], down[zoomIndex - 10]);
        fpSpreadPreview1->setViewType(SpreadPreviewView::MultiplePages);
    }
}

void FrmSPPrint_Preview::Form_Activate()
{
    SpreadSheet* g = m_job->grid;
    // Once the window has been unloaded, running again would reinsert the page column into a grid
    // that has already been restored.
    if (!g || m_unloaded)
        return;
    const QSizeF paper = kw::print::paperSizeTwips(kw::print::defaultPrinterName());
    if (paper != fpSpreadPreview1->paperSize())
        fpSpreadPreview1->setPaperSize(paper);   // the default printer may have changed
    // The sheet is bound again here so that changes made in the set-up or print dialog are shown
    // before the page breaks are read.
    fpSpreadPreview1->setSheet(g);
    const QVector<int> breaks = fpSpreadPreview1->engine()->pageBreakRows();

    g->setCol(1);
    g->setGridColor(rgb(70, 70, 70));
    if (g->maxCols() >= 1 && g->colMerge() != MergeMode::None) {
        // The column ID check keeps a repeat activation from inserting a second page column. Only
        // the first insertion records the previous merge mode, so m_mergeBefore keeps the grid's
        // own mode.
        if (g->colIDAt(1) != QLatin1String(kMergeColId)) {
            g->setMaxCols(g->maxCols() + 1);
            g->insertCols(1, 1);
            g->setCol(1);
            g->setColID(QString::fromLatin1(kMergeColId));
            g->setColHidden(true);
            // After the insertion the original first column is column 2. Its merge mode is saved
            // and then set to Restricted.
            g->setCol(2);
            m_mergeBefore = g->colMerge();
            g->setColMerge(MergeMode::Restricted);
            g->setCol(1);
        }
        // Merging is turned off while the numbers are written, and the column is set to Always
        // merge after the loop.
        g->setColMerge(MergeMode::None);
        int idx = 0;
        // next is the first row of the next page, or -1 when there are no more breaks.
        int next = breaks.value(0, -1);
        int page = 0;
        const bool redraw = g->reDraw();
        // Redrawing is paused during the row loop and then restored to its earlier setting, not
        // simply switched back on.
        g->setReDraw(false);
        for (int r = 1; r <= g->maxRows(); ++r) {
            // A while loop, so a row can pass more than one break. For example, with breaks at
            // rows 21 and 41, rows 1-20 get 0, rows 21-40 get 1, and rows from 41 on get 2.
            while (next != -1 && r >= next) {
                next = breaks.value(++idx, -1);
                ++page;
            }
            g->setText(1, r, QString::number(page));
        }
        g->setReDraw(redraw);
        g->setCol(1);
        g->setColMerge(MergeMode::Always);
        fpSpreadPreview1->refresh();
    }
    UpdatePageCount();
    UpdatePageButtons();
}

void FrmSPPrint_Preview::UpdatePageButtons()
{
    // The page count changes with the page set-up or the printer: Next and Previous follow it, so
    // a job that grew from one page to several can be paged.
    SpreadPreviewView* pv = fpSpreadPreview1;
    // After the page count shrinks, the current page is brought back to the last page, or to 1
    // when there are no pages.
    if (pv->pageCurrent() > pv->pageCount())
        pv->setPageCurrent(std::max(1, pv->pageCount()));
    // Next is disabled once the last page is in view. For example, with 5 pages shown 2 at a time,
    // page 4 meets 4 >= 5 - 2 + 1, so Next is disabled.
    if (pv->pageCurrent() >= pv->pageCount() - pv->pagesShown() + 1)
        DisableButton(ColNext, 8);
    else
        EnableButton(ColNext, 7);
    if (pv->pageCurrent() <= 1)
        DisableButton(ColPrevious, 4);
    else
        EnableButton(ColPrevious, 3);
}

void FrmSPPrint_Preview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Activation happens only on the first show; later activations come from the toolbar after a
    // child dialog closes.
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        Form_Activate();
    }
}

void FrmSPPrint_Preview::fpSpread1_ButtonClicked(int Col, int Row)
{
    // Only row 1 is handled, and a disabled button does nothing even when its shortcut is pressed.
    if (Row != 1 || !buttonEnabled(Col))
        return;
    SpreadPreviewView* pv = fpSpreadPreview1;
    const int shown = pv->pagesShown();
    switch (Col) {
    case ColNext:
        if (pv->pageCurrent() < pv->pageCount()) {
            // The step is the number of pages shown, so a 2x2 layout moves four pages at a time.
            pv->setPageCurrent(pv->pageCurrent() + shown);
            EnableButton(ColNext, 7);
            EnableButton(ColPrevious, 3);
        }
        // This is the same end test as in UpdatePageButtons, so Next turns off when the last group
        // of pages comes into view.
        if (pv->pageCurrent() >= pv->pageCount() - shown + 1)
            DisableButton(ColNext, 8);
        break;
    case ColPrevious:
        if (pv->pageCurrent() > 1) {
            pv->setPageCurrent(pv->pageCurrent() - shown);
            EnableButton(ColPrevious, 3);
            EnableButton(ColNext, 7);
        }
        if (pv->pageCurrent() == 1)
            DisableButton(ColPrevious, 4);
        break;
    case ColZoom:
        pv->setZoomState(3);
        break;
    case ColPrint: {
        FrmSPPrint_PrintDlg dlg(m_job, this);
        dlg.exec();
        // A successful print closes this window through the job's close callback, which unloads
        // it; activating again after that would put the page column back.
        if (!m_unloaded)
            Form_Activate();
        break;
    }
    case ColSetup: {
        FrmSPPrint_PageSetup dlg(m_job, this);
        dlg.exec();
        if (!m_unloaded)
            Form_Activate();
        break;
    }
    case ColClose:
        reject();
        break;
    default: break;
    }
    // Runs after every action, including Close, because UpdatePageCount only reads the preview.
    UpdatePageCount();
}

void FrmSPPrint_Preview::done(int r)
{
    // Unloading happens here, before QDialog::done, so the grid is restored whether the window
    // closes by OK, Cancel or reject. The flag stops the destructor from doing it again.
    if (!m_unloaded)
        Form_Unload();
    QDialog::done(r);
}

void FrmSPPrint_Preview::Form_Unload()
{
    m_unloaded = true;
    SpreadSheet* g = m_job->grid;
    if (!g)
        return;
    g->setGridColor(rgb(192, 192, 192));
    // The column is removed only if it is the inserted page column, so a grid that was never
    // changed keeps its first column.
    if (g->colIDAt(1) == QLatin1String(kMergeColId)) {
        g->deleteCols(1, 1);
        // The column deleted first and the column count lowered after are the reverse of the order
        // used at insertion.
        g->setMaxCols(g->maxCols() - 1);
        g->setCol(1);
        // The original first column is back at position 1, and its saved merge mode is restored.
        g->setColMerge(m_mergeBefore);
    }
}
