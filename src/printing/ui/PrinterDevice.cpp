/*
 * Implements the page-printing device on top of the printer layer's Printer. Font, colour, copies
 * and the current position are kept in this object, and the first output of a document (print or
 * paintPicture) creates and starts a Printer job with them. newPage acts only on a running job.
 * endDoc finishes the job, records the written file and moves the failure flags into their
 * after-the-job state, so the next output starts a new job.
 */
#include "printing/ui/PrinterDevice.h"
#include "platform/print/Printer.h"
#include "printing/ui/FormPictures.h"
#include <QPainter>

namespace kw::printing {

PrinterDevice::PrinterDevice() : m_font(QStringLiteral("굴림체"), 9) {}
PrinterDevice::~PrinterDevice() = default;

QStringList PrinterDevice::deviceNames() const
{
    QStringList out;
    for (const kw::print::PrinterInfo& p : kw::print::printers())
        out << p.deviceName;
    return out;
}

QString PrinterDevice::currentPrinter() const { return kw::print::defaultPrinterName(); }
void PrinterDevice::makeCurrent(const QString& deviceName) { kw::print::setDefaultPrinterName(deviceName); }
int PrinterDevice::pages() const { return m_job ? m_job->page() : 0; }

bool PrinterDevice::ensureDoc()
{
    // While a job exists its state decides; a job whose start failed is kept until endDoc, so
    // further output keeps being dropped.
    if (m_job)
        return m_job->isActive();
    if (m_failed)
        return false;
    // A new document clears the outcome of the previous one.
    m_lastFailed = m_writeFailed = false;
    m_error.clear();
    m_job = std::make_unique<kw::print::Printer>(currentPrinter());
    m_job->setDocName(m_docName.isEmpty() ? QStringLiteral("급여명세서") : m_docName);
    m_job->setDialogParent(m_parent);
    m_job->setCopies(m_copies);
    m_job->setPaperSize(QPageSize::A4);
    if (!m_outputFile.isEmpty())
        m_job->setOutputFileName(m_outputFile);
    if (!m_job->startDoc()) {
        m_error = m_job->lastError();
        m_failed = true;
        return false;
    }
    m_failed = false;
    return true;
}

void PrinterDevice::print(const QString& text)
{
    if (!ensureDoc())
        return;
    // Font and colour are set on every call because textWidth may have left another font on the
    // job; the position is not advanced, so callers move it themselves.
    m_job->setFont(m_font);
    m_job->setForeColor(m_color);
    m_job->drawText(m_x, m_y, text);
}

double PrinterDevice::textWidth(const QString& text) const
{
    // Measured on the printer once the document has started, as the text will be drawn.
    if (m_job && m_job->isActive()) {
        m_job->setFont(m_font);
        return m_job->textWidth(text);
    }
    return PrnDevice::textWidth(text);
}

void PrinterDevice::paintPicture(FormPicture picture, double x, double y, double w, double h)
{
    if (!ensureDoc())
        return;
    QPainter* p = m_job->painter();
    const double dpi = m_job->dpi();
    p->save();
    p->translate(x * dpi, y * dpi);
    // Positions and sizes are in inches: at 600 dpi a picture 8.27 inches wide spans 4962 device
    // pixels, so each of the form's 794 pixels scales by about 6.25.
    p->scale(w * dpi / kFormWidthPx, h * dpi / kFormHeightPx);
    DrawFormPicture(*p, picture);
    p->restore();
}

void PrinterDevice::newPage()
{
    if (m_job && m_job->isActive())
        m_job->newPage();
}

void PrinterDevice::endDoc()
{
    m_writeFailed = false;
    if (m_job) {
        m_lastOutput = m_job->outputFileName();
        // A document whose last bytes could not be written (a full disk under its PDF) failed.
        if (m_job->isActive() && !m_job->endDoc()) {
            m_failed = m_writeFailed = true;
            m_error = m_job->lastError();
            m_lastOutput.clear();
        }
        m_job.reset();
    }
    m_outputFile.clear();
    // The outcome is kept for failed() while m_failed is cleared, so the next document may try to
    // start again.
    m_lastFailed = m_failed;
    m_failed = false;
}

} // namespace kw::printing
