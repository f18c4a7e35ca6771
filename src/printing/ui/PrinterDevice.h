#pragma once
// The page-printing functions' device over the program's printer layer: the program's current
// printer is the printer layer's default printer, and the first output of a document starts a job
// on it. On the PDF printer the job writes the file set with setOutputFile, or asks for one.
#include "printing/modPrn.h"
#include <QFont>
#include <QColor>
#include <memory>

class QWidget;
namespace kw::print {
class Printer;
}

namespace kw::printing {

class PrinterDevice : public PrnDevice {
public:
    PrinterDevice();
    ~PrinterDevice() override;

    // The PDF file of the next job on the PDF printer ("" = ask the user); reset after each job.
    void setOutputFile(const QString& path) { m_outputFile = path; }
    void setDialogParent(QWidget* parent) { m_parent = parent; }
    void setDocName(const QString& name) { m_docName = name; }
    // Pages of the job under way (0 when none); the file the last job wrote on the PDF printer.
    int pages() const;
    QString lastOutputFile() const { return m_lastOutput; }
    // True when the last job could not start (cancelled PDF file dialog, device that failed) or
    // could not be finished (writeFailed(): its file could not be written whole, and none was left).
    bool failed() const { return m_failed || m_lastFailed; }
    bool writeFailed() const { return m_writeFailed; }
    QString lastError() const { return m_error; }

    QStringList deviceNames() const override;
    QString currentPrinter() const override;
    void makeCurrent(const QString& deviceName) override;
    int copies() const override { return m_copies; }
    void setCopies(int copies) override { m_copies = copies; }
    void setFontName(const QString& name) override { m_font.setFamily(name); }
    void setFontSize(double points) override { m_font.setPointSizeF(points > 0 ? points : 1); }
    double fontSize() const override { return m_font.pointSizeF(); }
    void setFontBold(bool on) override { m_font.setBold(on); }
    bool fontBold() const override { return m_font.bold(); }
    void setForeColor(int rgb) override { m_color = rgb; }
    void setTransparent(bool) override {}
    double currentX() const override { return m_x; }
    double currentY() const override { return m_y; }
    void setCurrentX(double inches) override { m_x = inches; }
    void setCurrentY(double inches) override { m_y = inches; }
    void print(const QString& text) override;
    double textWidth(const QString& text) const override;
    void paintPicture(FormPicture picture, double x, double y, double w, double h) override;
    void newPage() override;
    void endDoc() override;

private:
    bool ensureDoc();
    std::unique_ptr<kw::print::Printer> m_job;
    QString m_outputFile, m_lastOutput, m_docName, m_error;
    QWidget* m_parent = nullptr;
    QFont m_font;
    int m_color = 0;
    int m_copies = 1;
    double m_x = 0, m_y = 0;
    bool m_failed = false;   // the job of this document could not start: further output is dropped
    bool m_lastFailed = false;   // the document ended last had failed, until the next one starts
    bool m_writeFailed = false;  // the document ended last had started and could not be finished
};

} // namespace kw::printing
