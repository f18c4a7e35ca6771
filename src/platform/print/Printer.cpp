/*
 * Provides printing to the rest of the program. It lists the printers Qt reports plus a fixed PDF
 * entry, keeps a program-wide default choice, shows a printer picking dialog and asks for PDF file
 * names. The Printer class draws in inches. Printer::startDoc opens either an AtomicFile with a
 * QPdfWriter at 1200 dpi, or a QPrinter, then applies the page layout and begins a QPainter.
 * Drawing calls convert inches to device units through Impl::px, endDoc ends the painter and
 * commits the file, and Impl::release tears the objects down in order. setTestPrinters and
 * setPrinterDialogHandler replace the system printers, the output and the dialog.
 */
#include "platform/print/Printer.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cerrno>
#include <cmath>
#include "platform/os/AtomicFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/print/PaintText.h"
#include "platform/settings/Registry.h"
#include "platform/ui/DialogService.h"

namespace kw::print {
namespace {

QString g_default;                       // the program's choice; "" = the system's default
PrinterDialogHandler g_dialogHandler;
// While g_testMode is set, these replace the installed printers, and g_testOutput names the file
// that a non-PDF printer writes to.
QList<PrinterInfo> g_testPrinters;
std::function<QString(const QString&)> g_testOutput;
bool g_testMode = false;

// The red byte is lowest, then green, then blue: 255 gives red and 0xFF0000 gives blue.
QColor toQColor(int c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }

QList<PrinterInfo> installedPrinters()
{
    if (g_testMode)
        return g_testPrinters;
    QList<PrinterInfo> out;
    for (const QPrinterInfo& pi : QPrinterInfo::availablePrinters()) {
        PrinterInfo i;
        i.deviceName = pi.printerName();
        // driverName takes the make and model, and port takes the printer's location.
        i.driverName = pi.makeAndModel();
        i.port = pi.location();
        out.push_back(i);
    }
    return out;
}

QString systemDefaultName()
{
    if (g_testMode)
        return g_testPrinters.isEmpty() ? pdfPrinterName() : g_testPrinters.first().deviceName;
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? pdfPrinterName() : name;
}

class PrinterChoiceDialog : public QDialog {
public:
    PrinterChoiceDialog(QWidget* parent, const QString& current) : QDialog(parent)
    {
        setObjectName(QStringLiteral("PrinterChoiceDialog"));
        setWindowTitle(QStringLiteral("프린터 설정"));
        auto* lay = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("프린터(&P):"), this);
        combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cboPrinter"));
        label->setBuddy(combo);
        for (const PrinterInfo& p : printers())
            combo->addItem(p.deviceName);
        const int i = combo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // An unknown current name selects the first entry; the list always holds at least the PDF
        // entry.
        combo->setCurrentIndex(i >= 0 ? i : 0);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        lay->addWidget(label);
        lay->addWidget(combo);
        lay->addWidget(buttons);
        setMinimumWidth(320);
    }
    QComboBox* combo;
};

} // namespace

QString pdfPrinterName() { return QStringLiteral("PDF로 저장"); }

// The PDF entry is appended after the installed printers on every call.
QList<PrinterInfo> printers()
{
    QList<PrinterInfo> out = installedPrinters();
    PrinterInfo pdf;
    pdf.deviceName = pdfPrinterName();
    pdf.driverName = QStringLiteral("PDF");
    pdf.port = QStringLiteral("FILE:");
    pdf.isPdf = true;
    out.push_back(pdf);
    return out;
}

// Names match exactly and case-sensitively; *out is left untouched when nothing matches.
bool findPrinter(const QString& deviceName, PrinterInfo* out)
{
    for (const PrinterInfo& p : printers())
        if (p.deviceName == deviceName) {
            if (out)
                *out = p;
            return true;
        }
    return false;
}

QString defaultPrinterName()
{
    // A stored choice that no longer names a listed printer is passed over, not cleared, so it
    // comes back if that printer reappears.
    if (!g_default.isEmpty() && findPrinter(g_default))
        return g_default;
    return systemDefaultName();
}

void setDefaultPrinterName(const QString& deviceName)
{
    // Unknown names are ignored; an empty name returns to the system default.
    if (deviceName.isEmpty() || findPrinter(deviceName))
        g_default = deviceName;
}

QSizeF paperSizeTwips(const QString& deviceName)
{
    QPageSize size(QPageSize::A4);
    PrinterInfo info;
    // The PDF entry, test mode and unknown names keep A4; a real printer supplies its own default
    // size when Qt reports a valid one.
    if (!g_testMode && findPrinter(deviceName, &info) && !info.isPdf) {
        const QPageSize def = QPrinterInfo::printerInfo(deviceName).defaultPageSize();
        if (def.isValid())
            size = def;
    }
    const QSizeF pt = size.definitionSize().isValid() ? size.size(QPageSize::Point) : QSizeF(595, 842);
    // Points times 20 give twips: 595 × 842 points become 11900 × 16840.
    return QSizeF(pt.width() * 20.0, pt.height() * 20.0);
}

QString choosePrinter(QWidget* parent, const QString& current)
{
    if (g_dialogHandler)
        return g_dialogHandler(parent, current);
    PrinterChoiceDialog dlg(parent, current);
    // A cancelled dialog gives an empty name.
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.combo->currentText();
}

namespace {
// Where the folder of the last PDF is kept, per user.
const QString kPdfApp = QStringLiteral("KWSoft_Print");
// These keys are read and written only by askPdfFileName below.
const QString kPdfSection = QStringLiteral("PDF");
const QString kPdfFolderKey = QStringLiteral("LastFolder");
} // namespace

QString askPdfFileName(QWidget* parent, const QString& docName)
{
    QString suggested = docName.isEmpty() ? QStringLiteral("인쇄") : docName;
    // Characters that file names on Windows cannot hold become '_': "a/b:c" becomes "a_b_c".
    suggested.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    // The folder a PDF was last saved to is offered again, also after a new start; the first time, or
    // when that folder is gone, the home folder.
    const QString lastFolder = kw::settings::GetSetting(kPdfApp, kPdfSection, kPdfFolderKey);
    const QString folder = !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir() ? lastFolder : kw::os::programDrive();
    QApplication::setOverrideCursor(Qt::ArrowCursor);   // a print may be asked for under the hourglass
    QString file = kw::ui::getSaveFileName(parent, pdfPrinterName(), folder, suggested + QStringLiteral(".pdf"),
                                           QStringLiteral("PDF (*.pdf)"));
    QApplication::restoreOverrideCursor();
    // ".pdf" is added only when the name has no extension at all: "report" becomes "report.pdf",
    // while "report.txt" stays as typed.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    if (!file.isEmpty())
        kw::settings::SaveSetting(kPdfApp, kPdfSection, kPdfFolderKey, QFileInfo(file).absolutePath());
    return file;
}

void setPrinterDialogHandler(PrinterDialogHandler handler) { g_dialogHandler = std::move(handler); }

void setTestPrinters(const QList<PrinterInfo>& installed, std::function<QString(const QString&)> outputFor)
{
    g_testPrinters = installed;
    g_testOutput = std::move(outputFor);
    // Test mode is on when either argument is given; an empty list with an empty function returns
    // to the real printers. The stored default is cleared in both cases.
    g_testMode = !installed.isEmpty() || bool(g_testOutput);
    g_default.clear();
}

// ---- Printer --------------------------------------------------------------------------------------

struct Printer::Impl {
    PrinterInfo info;
    // An installed printer prints through QPrinter; a PDF file (the PDF printer, or a stand-in
    // printer of a test) is written through QPdfWriter into a file that is named only once all of it
    // was written, so a failed write is seen and leaves no broken PDF.
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<kw::os::AtomicFile> file;
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPainter> painter;
    QString outputFile;
    QString docName;
    QWidget* dialogParent = nullptr;
    // 1 portrait, 2 landscape; setOrientation maps every other value to 1.
    int orientation = 1;
    int copies = 1;
    QPageSize::PageSizeId paper = QPageSize::A4;
    // While false, a QPrinter takes the printer's default size and a PDF takes A4.
    bool paperSet = false;
    bool cancelled = false;
    QString error;
    // Current page number, 1-based while a document is open and 0 otherwise.
    int page = 0;
    QFont font{QStringLiteral("굴림"), 10};
    QColor color = Qt::black;

    QPagedPaintDevice* device() const
    {
        // A QPrinter takes precedence; both pointers are null outside startDoc/endDoc.
        return printer ? static_cast<QPagedPaintDevice*>(printer.get()) : static_cast<QPagedPaintDevice*>(pdf.get());
    }
    // The 1200 fallback equals the resolution startDoc gives the PDF writer.
    double resolution() const { return printer ? printer->resolution() : pdf ? pdf->resolution() : 1200.0; }
    double px(double inches) const { return inches * resolution(); }

    void applyPageLayout()
    {
        QPagedPaintDevice* dev = device();
        if (!dev)
            return;
        // Zero margins and full-page mode put the origin at the paper's corner, so inch
        // coordinates count from the sheet's top-left edge.
        dev->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (paperSet)
            dev->setPageSize(QPageSize(paper));
        if (printer)
            printer->setFullPage(true);
        dev->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }

    void release()
    {
        // The painter goes first because it draws onto the device, and the PDF writer goes before
        // the file it writes into.
        painter.reset();
        printer.reset();
        pdf.reset();
        file.reset();   // a file not committed is removed
        page = 0;
    }
};

Printer::Printer(const QString& deviceName) : d(std::make_unique<Impl>())
{
    // Falls back from the named printer to the default printer, and then to the PDF entry.
    if (deviceName.isEmpty() || !findPrinter(deviceName, &d->info))
        findPrinter(defaultPrinterName(), &d->info);
    if (d->info.deviceName.isEmpty())
        findPrinter(pdfPrinterName(), &d->info);
}

Printer::~Printer()
{
    // Destroying an active Printer ends the document, committing a PDF just as endDoc does.
    if (isActive())
        endDoc();
}

QString Printer::deviceName() const { return d->info.deviceName; }
bool Printer::isPdf() const { return d->info.isPdf; }
void Printer::setOutputFileName(const QString& path) { d->outputFile = path; }
QString Printer::outputFileName() const { return d->outputFile; }
void Printer::setDocName(const QString& name) { d->docName = name; }
void Printer::setDialogParent(QWidget* parent) { d->dialogParent = parent; }

void Printer::setOrientation(int orientation)
{
    d->orientation = orientation == 2 ? 2 : 1;
    // During a document, the change applies to the pages that follow.
    if (isActive())
        d->device()->setPageOrientation(d->orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}
int Printer::orientation() const { return d->orientation; }

void Printer::setPaperSize(QPageSize::PageSizeId id)
{
    // The size takes effect at the next startDoc, where applyPageLayout sets it.
    d->paper = id;
    d->paperSet = true;
}

// Values below 1 become 1. Only a QPrinter receives the count; a PDF is always written once.
void Printer::setCopies(int copies) { d->copies = copies > 1 ? copies : 1; }
int Printer::copies() const { return d->copies; }

QSizeF Printer::paperSizeInches() const
{
    // Points × 20 give twips, and twips / 1440 give inches, so A4 in portrait is about 8.27 ×
    // 11.69.
    QSizeF tw = d->paperSet ? QPageSize(d->paper).size(QPageSize::Point) * 20.0 : paperSizeTwips(d->info.deviceName);
    if (d->orientation == 2)
        tw.transpose();
    return tw / 1440.0;
}

bool Printer::startDoc()
{
    // Both flags are reset so they describe this call; a document already open is kept and
    // reported as success.
    d->cancelled = false;
    d->error.clear();
    if (isActive())
        return true;
    QString file;
    if (d->info.isPdf) {
        file = d->outputFile;
        if (file.isEmpty()) {
            // Without a preset file name the user is asked; an empty answer counts as a cancel,
            // not an error.
            file = askPdfFileName(d->dialogParent, d->docName);
            if (file.isEmpty()) {
                d->cancelled = true;
                return false;
            }
        }
    } else if (g_testMode) {
        // A test printer writes a PDF to the file its hook names; with no hook, a real QPrinter is
        // used.
        file = g_testOutput ? g_testOutput(d->info.deviceName) : QString();
    }
    if (!file.isEmpty()) {
        d->outputFile = file;
        d->file = std::make_unique<kw::os::AtomicFile>(file);
        if (!d->file->open()) {
            d->error = d->file->errorText();
            d->release();
            return false;
        }
        // The writer writes into the AtomicFile device instead of opening the path itself.
        d->pdf = std::make_unique<QPdfWriter>(d->file.get());
        d->pdf->setResolution(1200);
        d->pdf->setTitle(d->docName);
        // A4 is set only when no size was chosen, because applyPageLayout applies a chosen size
        // afterwards.
        if (!d->paperSet)
            d->pdf->setPageSize(QPageSize(QPageSize::A4));
    } else {
        d->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        d->printer->setDocName(d->docName);
        d->printer->setCopyCount(d->copies);
        d->printer->setPrinterName(d->info.deviceName);
        if (!d->paperSet) {
            const QPageSize def = QPrinterInfo::printerInfo(d->info.deviceName).defaultPageSize();
            d->printer->setPageSize(def.isValid() ? def : QPageSize(QPageSize::A4));
        }
    }
    d->applyPageLayout();
    d->painter = std::make_unique<QPainter>();
    if (!d->painter->begin(d->device())) {
        // lastError names the printer or the file that could not be opened for painting.
        d->error = file.isEmpty() ? d->info.deviceName : file;
        d->release();
        return false;
    }
    d->painter->setRenderHint(QPainter::Antialiasing, true);
    d->painter->setRenderHint(QPainter::TextAntialiasing, true);
    d->page = 1;
    return true;
}

bool Printer::isActive() const { return d->painter && d->painter->isActive(); }
bool Printer::cancelled() const { return d->cancelled; }
QString Printer::lastError() const { return d->error; }

bool Printer::newPage()
{
    if (!isActive())
        return false;
    // The page count goes up only when the device actually started a new page.
    if (!d->device()->newPage())
        return false;
    ++d->page;
    return true;
}

int Printer::page() const { return d->page; }

bool Printer::endDoc()
{
    if (!isActive())
        return false;
    // The painter must end before the writer is destroyed and the file committed, or the PDF's
    // last bytes would be missing.
    bool ok = d->painter->end();
    d->painter.reset();
    if (d->file) {
        // The PDF engine has written its last bytes; the file is named only when all of them reached
        // the disk.
        d->pdf.reset();
        if (!ok)
            d->file->fail(EIO);
        ok = d->file->commit();
        if (!ok)
            d->error = d->file->errorText();
    } else if (!ok) {
        d->error = d->info.deviceName;
    }
    d->release();
    return ok;
}

void Printer::abortDoc()
{
    if (!isActive())
        return;
    // Aborting the QPrinter cancels the print job before the painter ends.
    if (d->printer)
        d->printer->abort();
    d->painter->end();
    d->release();   // a PDF not committed is removed with its file
}

// Null outside a document, so every drawing call below does nothing then.
QPainter* Printer::painter() { return isActive() ? d->painter.get() : nullptr; }
double Printer::dpi() const { return d->resolution(); }

QFont Printer::font() const { return d->font; }
void Printer::setFont(const QFont& f) { d->font = f; }
void Printer::setFontName(const QString& name) { d->font.setFamily(name); }
// The size is in points; zero or negative sizes become 1.
void Printer::setFontSize(double points) { d->font.setPointSizeF(points > 0 ? points : 1); }
void Printer::setFontBold(bool on) { d->font.setBold(on); }
void Printer::setFontItalic(bool on) { d->font.setItalic(on); }
void Printer::setFontUnderline(bool on) { d->font.setUnderline(on); }
void Printer::setFontStrikethru(bool on) { d->font.setStrikeOut(on); }
void Printer::setForeColor(int color) { d->color = toQColor(color); }

void Printer::drawText(double x, double y, const QString& text)
{
    QPainter* p = painter();
    if (!p)
        return;
    // Font and colour are applied on each call because other calls change the painter's pen.
    p->setFont(d->font);
    p->setPen(d->color);
    const QFontMetricsF fm(d->font, d->device());
    // y is the top of the text in inches; the font's ascent turns it into the baseline.
    drawTextLine(p, QPointF(d->px(x), d->px(y) + fm.ascent()), text);
}

void Printer::drawTextInRect(double x, double y, double w, double h, const QString& text, int align, bool wrap)
{
    QPainter* p = painter();
    if (!p)
        return;
    p->setFont(d->font);
    p->setPen(d->color);
    drawTextBox(p, QRectF(d->px(x), d->px(y), d->px(w), d->px(h)), align | (wrap ? Qt::TextWordWrap : 0), text);
}

double Printer::textWidth(const QString& text) const
{
    if (QPagedPaintDevice* dev = d->device()) {
        const QFontMetricsF fm(d->font, dev);
        // Measured on the device and divided by its resolution, giving inches; with no document
        // open, 96 dots per inch is assumed instead.
        return fm.horizontalAdvance(text) / d->resolution();
    }
    const QFontMetricsF fm(d->font);
    return fm.horizontalAdvance(text) / 96.0;
}

double Printer::textHeight() const
{
    if (QPagedPaintDevice* dev = d->device()) {
        const QFontMetricsF fm(d->font, dev);
        return fm.height() / d->resolution();
    }
    return QFontMetricsF(d->font).height() / 96.0;
}

void Printer::drawLine(double x1, double y1, double x2, double y2, double widthPoints, int color)
{
    QPainter* p = painter();
    if (!p)
        return;
    // Points to device units: a 1-point line at 1200 dpi is 1/72 × 1200 ≈ 16.7 units wide.
    p->setPen(QPen(toQColor(color), widthPoints / 72.0 * dpi()));
    p->drawLine(QPointF(d->px(x1), d->px(y1)), QPointF(d->px(x2), d->px(y2)));
}

void Printer::drawBox(double x1, double y1, double x2, double y2, bool fill, int color, double widthPoints)
{
    QPainter* p = painter();
    if (!p)
        return;
    // normalized() below accepts the two corners in any order.
    const QRectF r(QPointF(d->px(x1), d->px(y1)), QPointF(d->px(x2), d->px(y2)));
    // A filled box ignores widthPoints and gets no outline.
    if (fill)
        p->fillRect(r.normalized(), toQColor(color));
    else {
        p->setPen(QPen(toQColor(color), widthPoints / 72.0 * dpi()));
        p->setBrush(Qt::NoBrush);
        p->drawRect(r.normalized());
    }
}

void Printer::drawPicture(const QImage& image, double x, double y, double w, double h)
{
    QPainter* p = painter();
    if (!p || image.isNull())
        return;
    p->drawImage(QRectF(d->px(x), d->px(y), d->px(w), d->px(h)), image);
}

bool Printer::drawPicture(const QString& file, double x, double y, double w, double h)
{
    // nativePath applies the drive mapper and fixes letter case before the image is loaded.
    QImage img(kw::os::nativePath(file));
    if (img.isNull())
        return false;
    drawPicture(img, x, y, w, h);
    return true;
}

} // namespace kw::print
