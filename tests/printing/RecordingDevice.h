#pragma once
// A printer that records what the page-printing functions do: every text with its position (in
// inches), size and weight, every picture, and the page breaks.
#include "printing/modPrn.h"
#include <QList>
#include <QString>

// One recorded print() call. page is the device's page counter at that moment, starting at 1.
struct PrintedText {
    int page;
    double x, y;        // inches
    QString text;
    double size;
    bool bold;
    // row() and col() turn inches back into layout units at 6 rows and 15 columns per inch, less
    // top or left: y = 3.5 gives row 21, and x = 5.2 gives column 78.
    double row(double top = 0) const { return (y - top) * 6.0; }   // layout row
    double col(double left = 0) const { return (x - left) * 15.0; }
};

class RecordingDevice : public kw::printing::PrnDevice {
public:
    // These defaults answer the printer queries; tests read current afterwards to see which
    // printer the run picked.
    QStringList printers{QStringLiteral("Office Laser"), QStringLiteral("Label Printer")};
    QString current = QStringLiteral("Office Laser");
    int copyCount = 1;
    double size = 10;
    bool bold = false;
    double x = 0, y = 0;
    // Only newPage changes page, and it also counts pageBreaks, so pageBreaks is always page - 1.
    int page = 1;
    int pageBreaks = 0;
    int endDocs = 0;
    QList<PrintedText> texts;
    struct Picture { int page; kw::printing::FormPicture picture; double x, y, w, h; };
    QList<Picture> pictures;

    QStringList deviceNames() const override { return printers; }
    QString currentPrinter() const override { return current; }
    void makeCurrent(const QString& name) override { current = name; }
    int copies() const override { return copyCount; }
    void setCopies(int c) override { copyCount = c; }
    void setFontName(const QString&) override {}
    void setFontSize(double p) override { size = p; }
    double fontSize() const override { return size; }
    void setFontBold(bool on) override { bold = on; }
    bool fontBold() const override { return bold; }
    void setForeColor(int) override {}
    void setTransparent(bool) override {}
    double currentX() const override { return x; }
    double currentY() const override { return y; }
    void setCurrentX(double v) override { x = v; }
    void setCurrentY(double v) override { y = v; }
    // The device never moves x or y by itself, so each text keeps whatever position and font the
    // caller set before this call.
    void print(const QString& t) override { texts.push_back({page, x, y, t, size, bold}); }
    void paintPicture(kw::printing::FormPicture p, double px, double py, double w, double h) override
    {
        pictures.push_back({page, p, px, py, w, h});
    }
    void newPage() override { ++page; ++pageBreaks; }
    void endDoc() override { ++endDocs; }

    // The first text that contains the part (on the page, 0 = any); null when none.
    const PrintedText* find(const QString& part, int onPage = 0) const
    {
        // The pointer points into texts and stays valid only while texts is left unchanged, for
        // example until it is cleared.
        for (const PrintedText& t : texts)
            if (t.text.contains(part) && (onPage == 0 || t.page == onPage))
                return &t;
        return nullptr;
    }
    // The first text that is the whole text, blanks around it aside.
    const PrintedText* findExact(const QString& whole) const
    {
        for (const PrintedText& t : texts)
            if (t.text.trimmed() == whole)
                return &t;
        return nullptr;
    }
    QStringList pageTexts(int onPage) const
    {
        QStringList out;
        for (const PrintedText& t : texts)
            if (t.page == onPage)
                out << t.text.trimmed();
        return out;
    }
};
