#include "printing/modPrn.h"
#include "core/text/modString.h"
#include "core/ui/modMsgBox.h"
#include "platform/ui/MsgBox.h"
#include <algorithm>
#include <cmath>
#include <functional>

namespace kw::printing {
namespace {

std::shared_ptr<PrnDevice> g_device;
double g_leftOffset = 0;
double g_topOffset = 0;

// One step of PrnInit: a failure is reported with the step's number and the run goes on.
void initStep(int line, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        SetErr(e);
        kw::ui::msgBox(QStringLiteral("Error %1 (%2\n%3) in procedure PrnInit of Module modPrn\nErr Line: %4")
                           .arg(Err().number)
                           .arg(Err().description,
                                QStringLiteral(" 2부인쇄가 지원되지 않는 프린터기일 경우 [2부인쇄] 설정을 풀고 재시도해보세요."))
                           .arg(line),
                       kw::ui::Buttons::OK, kw::ui::Icon::None, QString());
    }
}

// The smallest size a text is made to fit its cell at; below it the text keeps that size.
constexpr double kMinFitSize = 5;

// Prints the text with its left end at x, or, when rightAligned, its right end at x, within `room`
// layout columns; a text wider than the room prints at the size that fits it, then the size in
// effect is what it was.
void printWithin(PrnDevice& dev, double y, double x, const QString& text, bool bold, double room, bool rightAligned)
{
    dev.setFontBold(bold);
    const double size = dev.fontSize();
    double width = PrnTextWidth(text);
    const bool shrink = width > room && room > 0;
    if (shrink) {
        const double smaller = std::max(kMinFitSize, std::floor(size * room / width * 10) / 10);
        dev.setFontSize(smaller);
        width = PrnTextWidth(text);
        // Texts hang from their top; the smaller one moves down by the difference of the ascents
        // (about four fifths of the size) to stand on the line of its neighbours.
        y += (size - smaller) * 0.8 / 72 * 6;
    }
    PrnText(y, rightAligned ? x - width : x, text, 0, bold);
    if (shrink)
        dev.setFontSize(size);
}

} // namespace

double PrnDevice::textWidth(const QString& text) const { return ByteLen(text) * fontSize() / 144.0; }

void SetPrnDevice(std::shared_ptr<PrnDevice> device) { g_device = std::move(device); }
PrnDevice* CurrentPrnDevice() { return g_device.get(); }
double PrnLeftOffset() { return g_leftOffset; }
double PrnTopOffset() { return g_topOffset; }

void PrnInit(const QString& printerName, double leftOffset, double topOffset, int copies, int scaleMode,
             int fontSize)
{
    initStep(20, [&] { g_leftOffset = leftOffset; });
    initStep(30, [&] { g_topOffset = topOffset; });
    if (!printerName.isEmpty())
        initStep(90, [&] { PrnSelectPrinter(printerName); });
    PrnDevice* dev = g_device.get();
    if (!dev)
        return;
    if (copies > 1)
        initStep(120, [&] { dev->setCopies(copies); });
    // 170: the scale is always inches here; the layouts' positions assume it.
    Q_UNUSED(scaleMode);
    initStep(180, [&] { dev->setFontName(QStringLiteral("굴림체")); });
    initStep(190, [&] { dev->setFontSize(fontSize); });
    initStep(200, [&] { dev->setForeColor(0); });
    initStep(210, [&] { dev->setFontBold(false); });
    initStep(220, [&] { dev->setTransparent(true); });
}

void PrnSetPos(double y, double x)
{
    PrnDevice* dev = g_device.get();
    if (!dev)
        return;
    if (y != 0)
        dev->setCurrentY(y / 6.0 + g_topOffset);
    if (x != 0)
        dev->setCurrentX(x / 15.0 + g_leftOffset);
}

void PrnText(double y, double x, const QString& text, int fontSize, bool bold)
{
    PrnDevice* dev = g_device.get();
    if (!dev)
        return;
    if (fontSize != 0)
        PrnSetFont(fontSize, -1);
    dev->setFontBold(bold);
    if (y != 0 || x != 0)
        PrnSetPos(y, x);
    dev->print(text);
}

double PrnTextWidth(const QString& text)
{
    PrnDevice* dev = g_device.get();
    return dev ? dev->textWidth(RTrimSpaces(text)) * 15.0 : 0;
}

void PrnAmount(double y, double x, const QString& amount, int width, int fontSize, bool bold, double leftLimit)
{
    PrnDevice* dev = g_device.get();
    if (!dev)
        return;
    if (ByteLen(amount) <= width) {
        PrnText(y, x, LPad(amount, width, QStringLiteral(" ")), fontSize, bold);
        return;
    }
    if (fontSize != 0)
        PrnSetFont(fontSize, -1);
    dev->setFontBold(bold);
    const double right = x + PrnTextWidth(QString(width, u'0'));
    printWithin(*dev, y, right, amount, bold, right - leftLimit, true);
}

void PrnTextFit(double y, double x, const QString& text, int fontSize, bool bold, double rightLimit)
{
    PrnDevice* dev = g_device.get();
    if (!dev)
        return;
    if (fontSize != 0)
        PrnSetFont(fontSize, -1);
    printWithin(*dev, y, x, text, bold, rightLimit - x, false);
}

void PrnSetFont(int fontSize, int boldMode)
{
    PrnDevice* dev = g_device.get();
    if (!dev)
        return;
    dev->setFontSize(fontSize);
    if (boldMode == 0)
        dev->setFontBold(false);
    else if (boldMode == 1)
        dev->setFontBold(true);
}

void PrnSelectPrinter(const QString& deviceName)
{
    PrnDevice* dev = g_device.get();
    if (!dev)
        return;
    for (const QString& name : dev->deviceNames())
        if (name == deviceName) {
            dev->makeCurrent(name);
            return;
        }
}

void PrnPicture(FormPicture picture, double y, double x, double width, double height)
{
    PrnDevice* dev = g_device.get();
    if (!dev)
        return;
    try {
        dev->paintPicture(picture, x / 15.0 + g_leftOffset, y / 6.0 + g_topOffset, width, height);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("PrnPicture"), QStringLiteral("modPrn"));
    }
}

} // namespace kw::printing
