#pragma once
// The print preview of a grid: shows the pages of the grid's print engine, one page or several at
// once, at a percentage, fitted to the width or height of the view, or whole. It paints exactly the
// pages the printer gets. The mouse wheel and PageUp/PageDown beyond the end of the scroll range
// move to the next or previous page(s).
#include <QAbstractScrollArea>
#include <QSizeF>
#include <memory>
#include "platform/spread/SpreadSheet.h"

namespace kw::print {

class SpreadPrint;

class SpreadPreviewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // View types keep the classic values.
    enum ViewType { WholePage = 0, Normal = 1, Percentage = 2, PageWidth = 3, PageHeight = 4, MultiplePages = 5 };

    explicit SpreadPreviewView(QWidget* parent = nullptr);
    ~SpreadPreviewView() override;

    // Binds the preview to a grid and lays its pages out.
    void setSheet(kw::spread::SpreadSheet* sheet);
    kw::spread::SpreadSheet* sheet() const;
    // Portrait paper of the printer in twips (default: the default printer's paper).
    void setPaperSize(const QSizeF& portraitTwips);
    QSizeF paperSize() const;
    // Lays the pages out again from the grid's contents and print settings.
    void refresh();
    const SpreadPrint* engine() const;

    int pageCount() const;
    int pageCurrent() const;
    void setPageCurrent(int page);           // clamped to the pages; raises pageChange when it moves

    ViewType viewType() const;
    void setViewType(ViewType t);
    int viewPercentage() const;
    void setViewPercentage(int percent);
    void setPageViews(int across, int down); // layout of the several-pages view
    int pageViewsAcross() const;
    int pageViewsDown() const;
    int pagesShown() const;                  // pages on the screen at once
    // 1 zoomed in (100 %), 2 zoomed out (the view type); 3 switches between them.
    void setZoomState(int state);
    int zoomState() const;

    // Pixels per twip of the current view.
    double pixelsPerTwip() const;

signals:
    void pageChange(int page);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();
    int across() const;
    int down() const;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kw::print
