#pragma once
// The grid's paginating print engine. It reads a sheet through its public interface and its print
// settings (SpreadSheet::printSettings()): margins, orientation, header and footer codes, column and
// row headers, grid lines, border, colours, header shading, scaling (normal, fit to page, zoom), the
// print range (whole sheet, a block of cells, the current page, a range of pages), explicit row and
// column page breaks and hidden rows and columns. The column-header rows repeat at the top of every
// page, the row headers at the left.
//
// The preview and the printer paint the same pages: the layout is computed in twips (1/1440 inch)
// from the paper size, and paintPage draws one page on any painter whose coordinates are twips with
// the origin at the paper's top-left corner.
//
// Page order: down the rows first, then across to the next band of columns.
#include <QSizeF>
#include <QVector>
#include <memory>
#include "platform/print/HeaderFooter.h"
#include "platform/spread/SpreadSheet.h"

class QPainter;

namespace kw::print {

class Printer;

struct PrintPage {
    int number = 1;            // 1-based
    QVector<int> rows;         // data rows on the page, in order
    QVector<int> cols;         // data columns on the page, in order
};

class SpreadPrint {
public:
    // paperPortrait: the printer's paper in twips, portrait; the sheet's orientation turns it.
    SpreadPrint(kw::spread::SpreadSheet& sheet, const QSizeF& paperPortrait);
    ~SpreadPrint();

    // Recomputes the pages from the sheet's current contents and settings.
    void layout();

    QSizeF paperSize() const;                 // twips, as oriented
    int pageCount() const;                    // pages of the sheet or of the printed block; at least 1
    const QVector<PrintPage>& pages() const;
    double scale() const;                     // 1 at normal size
    // The first data row of each page after the first in the first band of columns, then -1:
    // what the grid answers to its page-break query.
    QVector<int> pageBreakRows() const;
    // 1-based numbers of the pages a print produces for the print type (currentPage for type 2).
    QVector<int> pagesToPrint(int currentPage = 1) const;

    // Paints page number (1-based) on a painter in twips, origin at the paper's corner.
    void paintPage(QPainter* p, int number) const;

    // Prints the pages of the print type on the printer (one document), `copies` times over.
    // Returns false when the printer could not start (printer.cancelled() tells whether the user
    // cancelled).
    bool print(Printer& printer, int currentPage = 1, int copies = 1);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Prints a sheet on the named printer ("" = the default printer) with its print settings, as one
// document holding `copies` copies. Returns false when nothing was printed; *cancelled tells
// whether the user cancelled.
bool printSheet(kw::spread::SpreadSheet& sheet, const QString& printerName, int currentPage = 1,
                bool* cancelled = nullptr, QString* error = nullptr, QWidget* dialogParent = nullptr,
                int copies = 1);

} // namespace kw::print
