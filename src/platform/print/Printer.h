#pragma once
// The printer object: text, lines, boxes and pictures at inch positions measured from the top-left
// corner of the paper, fonts, page size and orientation, over QPrinter/QPainter. Beside the
// installed printers the collection always holds the PDF printer "PDF로 저장", which writes a PDF file
// the user names, so a PC without a printer can still print.
//
// The default printer is the program's own: it starts as the system's default printer (or the PDF
// printer when the system has none) and can be changed for the run. Choosing a printer here never
// changes the system's default printer.
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace kw::print {

// Device name of the PDF printer.
QString pdfPrinterName();

struct PrinterInfo {
    QString deviceName;
    QString driverName;
    QString port;
    bool isPdf = false;
};

// The printers collection: installed printers in the system's order, then the PDF printer.
QList<PrinterInfo> printers();
// The printer of the collection with exactly this device name (case included); false when none.
bool findPrinter(const QString& deviceName, PrinterInfo* out = nullptr);

// The program's default printer. Setting a name that is not in the collection is ignored;
// an empty name goes back to the system's default.
QString defaultPrinterName();
void setDefaultPrinterName(const QString& deviceName);

// Portrait paper size of a printer's default paper in twips (1440 per inch); A4 for the PDF
// printer and when the printer reports none.
QSizeF paperSizeTwips(const QString& deviceName);

// The file dialog of the PDF printer, offering "<docName>.pdf" in the program drive. Returns the
// chosen path (".pdf" added when it has no suffix), or "" when the user cancelled.
QString askPdfFileName(QWidget* parent, const QString& docName);

// The printer dialog: lets the user pick a printer of the collection. Returns the chosen device
// name, or "" when the user cancelled.
QString choosePrinter(QWidget* parent, const QString& current);
using PrinterDialogHandler = std::function<QString(QWidget* parent, const QString& current)>;
void setPrinterDialogHandler(PrinterDialogHandler handler);   // test seam; empty: the real dialog

// Test seam: stands in for the installed printers. Every job on one of them is written as a PDF
// file to the path outputFor(deviceName) returns. Empty list and function: the real printers again.
void setTestPrinters(const QList<PrinterInfo>& installed, std::function<QString(const QString&)> outputFor);

class Printer {
public:
    // A job on the named printer; an empty or unknown name takes the default printer.
    explicit Printer(const QString& deviceName = QString());
    ~Printer();   // ends a document still open
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    QString deviceName() const;
    bool isPdf() const;
    // PDF printer: the file to write; when empty, startDoc asks the user for it.
    void setOutputFileName(const QString& path);
    QString outputFileName() const;
    void setDocName(const QString& name);   // job name, and the suggested PDF file name
    void setDialogParent(QWidget* parent);  // parent of the file dialog of the PDF printer

    // 1 portrait, 2 landscape. Set before startDoc or between pages.
    void setOrientation(int orientation);
    int orientation() const;
    void setPaperSize(QPageSize::PageSizeId id);
    // Copies of the document (1 by default). Set before startDoc.
    void setCopies(int copies);
    int copies() const;
    QSizeF paperSizeInches() const;         // as oriented

    // Document. startDoc returns false when the user cancelled the PDF file dialog or the device
    // could not be opened (lastError() tells which).
    bool startDoc();
    bool isActive() const;
    bool cancelled() const;                 // the last startDoc failed because the user cancelled
    QString lastError() const;
    bool newPage();
    int page() const;                       // 1-based number of the current page; 0 before startDoc
    bool endDoc();
    void abortDoc();

    // The painter of the open document (device pixels, origin at the paper's top-left corner),
    // and the device's resolution in dots per inch.
    QPainter* painter();
    double dpi() const;

    // Font and colour of text.
    QFont font() const;
    void setFont(const QFont& f);
    void setFontName(const QString& name);
    void setFontSize(double points);
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontUnderline(bool on);
    void setFontStrikethru(bool on);
    void setForeColor(int color);           // R + 256*G + 65536*B

    // Drawing at inch positions. Text is placed with its top-left corner at (x, y).
    void drawText(double x, double y, const QString& text);
    // Text in a box; align takes Qt::Alignment flags, wrap breaks long lines at words.
    void drawTextInRect(double x, double y, double w, double h, const QString& text, int align, bool wrap = false);
    double textWidth(const QString& text) const;   // inches
    double textHeight() const;                     // line height of the font, inches
    void drawLine(double x1, double y1, double x2, double y2, double widthPoints = 0.5, int color = 0);
    void drawBox(double x1, double y1, double x2, double y2, bool fill = false, int color = 0, double widthPoints = 0.5);
    void drawPicture(const QImage& image, double x, double y, double w, double h);
    bool drawPicture(const QString& file, double x, double y, double w, double h);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kw::print
