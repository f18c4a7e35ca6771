#pragma once
// Page printing functions: texts and form pictures placed on the printed page in a layout grid of
// rows (1/6 inch) and columns (1/15 inch), plus two page offsets in inches. The layouts of the pay
// statements place everything through these functions; the module knows nothing of pay data.
//
// The module prints on a PrnDevice, the printer as the module sees it. The windows install one
// over the program's printer layer (SetPrnDevice); tests may install their own.
#include <QString>
#include <QStringList>
#include <memory>

namespace kw::printing {

// The forms the layouts print over (A4, 794 x 1123 pixels at 96 dpi, drawn as vector graphics).
enum class FormPicture {
    ClassicStatement = 0,      // classic pay statement
    WithholdingReturn = 1,     // 원천징수이행상황신고서
    CurrentContinuation = 3,   // current layout, continuation page
    CurrentShort = 4,          // current layout, fewer than 9 deduction lines
    CurrentLong = 5,           // current layout, 9 or more deduction lines
};

// What the module needs of a printer. Positions and sizes are inches from the paper's top-left
// corner; the first output of a document starts it on the current printer.
class PrnDevice {
public:
    virtual ~PrnDevice() = default;
    virtual QStringList deviceNames() const = 0;          // installed printers, in the platform's order
    virtual QString currentPrinter() const = 0;           // the program's current printer
    virtual void makeCurrent(const QString& deviceName) = 0;
    virtual int copies() const = 0;
    virtual void setCopies(int copies) = 0;
    virtual void setFontName(const QString& name) = 0;
    virtual void setFontSize(double points) = 0;
    virtual double fontSize() const = 0;
    virtual void setFontBold(bool on) = 0;
    virtual bool fontBold() const = 0;
    virtual void setForeColor(int rgb) = 0;               // R + 256*G + 65536*B
    virtual void setTransparent(bool on) = 0;
    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentX(double inches) = 0;
    virtual void setCurrentY(double inches) = 0;
    virtual void print(const QString& text) = 0;          // left-aligned, top at the current position
    // Width of the text in inches at the current font. The default reckons with the fixed pitch of
    // 굴림체: half an em for each code-page byte.
    virtual double textWidth(const QString& text) const;
    virtual void paintPicture(FormPicture picture, double x, double y, double w, double h) = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
};

// The device the functions print on (null: none; the functions then do nothing).
void SetPrnDevice(std::shared_ptr<PrnDevice> device);
PrnDevice* CurrentPrnDevice();

// Scale mode of inches, the only one the layouts use.
constexpr int kScaleInches = 5;
// A4 in inches, the size every form picture is painted at.
constexpr double kA4Width = 8.267717;
constexpr double kA4Height = 11.692913;

// Prepares a print run: the offsets (inches), the printer (an empty name keeps the current one),
// the copies (only above 1 touches the printer), the scale, and 굴림체 at fontSize, black, regular,
// transparent. A step that fails is reported with its step number and the rest goes on.
void PrnInit(const QString& printerName, double leftOffset, double topOffset, int copies, int scaleMode,
             int fontSize);
// Moves the print position; a coordinate of exactly 0 leaves that axis where it stands.
void PrnSetPos(double y, double x);
// Prints one text at (y, x) (both 0: where the position stands); fontSize 0 keeps the size; bold
// is set for every text.
void PrnText(double y, double x, const QString& text, int fontSize, bool bold);
// Font size, and bold: 0 off, 1 on, anything else unchanged.
void PrnSetFont(int fontSize, int boldMode);
// Makes the first printer whose device name equals the name exactly the current one; no match
// changes nothing.
void PrnSelectPrinter(const QString& deviceName);
// Width of a text in layout columns at the font in effect; blanks at its end do not count.
double PrnTextWidth(const QString& text);
// Prints an amount whole, right-aligned where the amount padded on the left with blanks to `width`
// bytes and printed at x would end: an amount within the width prints exactly as that pad. A longer
// one starts further left, down to leftLimit (just inside the line that opens its cell); one that
// would still cross it prints at a smaller size, for itself only, so that it fits. fontSize and bold
// as PrnText.
void PrnAmount(double y, double x, const QString& amount, int width, int fontSize, bool bold, double leftLimit);
// Prints a text left-aligned at (y, x) as PrnText does; a text that would run past rightLimit (just
// inside the line that closes its cell) prints at a smaller size, for itself only, so that it ends
// there, whole.
void PrnTextFit(double y, double x, const QString& text, int fontSize, bool bold, double rightLimit);
// Paints a form with its top-left corner at (y, x) in layout units, width and height in inches.
void PrnPicture(FormPicture picture, double y, double x, double width, double height);

// The module's offsets (for tests).
double PrnLeftOffset();
double PrnTopOffset();

} // namespace kw::printing
