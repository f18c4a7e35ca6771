/*
 * Loads the main window's background from the shared settings into the globals below: a back
 * colour set straight on the form, and an optional logo image with its size in twips and a layout
 * of tiled or centred. ReDrawMainBG reads those globals to build a pixmap the size of the client
 * area and hands it to the form. It draws a logo only after LoadMainBG has set g_bHasLogo.
 * ReleaseMainBG and an application-state reset both clear the logo. A bad setting is reported
 * through ShowProcError, and the rest of the load goes on.
 */
#include "shell/modCompileEnv.h"
#include "core/AppState.h"
#include "core/text/VbConv.h"
#include "core/ui/Units.h"
#include "core/ui/modMsgBox.h"
#include "platform/db/DbError.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include <QFileInfo>
#include <QPainter>
#include <cmath>

bool g_bHasLogo = false;
QImage g_picLogo;
int g_lLogoWidth = 0;
int g_lLogoHeight = 0;
short g_iLogoLayout = 0;

namespace {
// The logo is state of the application like the core's, reset with it.
const bool g_logoResetRegistered = (kw::onAppStateReset([] {
                                        g_bHasLogo = false;
                                        g_picLogo = QImage();
                                        g_lLogoWidth = 0;
                                        g_lLogoHeight = 0;
                                        g_iLogoLayout = 0;
                                    }),
                                    true);
} // namespace

namespace {
const QString kModule = QStringLiteral("modCompileEnv");

// The leading number of a setting as a whole number of the given range; out of range is an overflow.
qint64 leadingWhole(const QString& text, double low, double high)
{
    // Written as a negated range test so that a NaN also counts as overflow. Rounding uses the
    // current mode, which is to nearest by default.
    const double v = std::nearbyint(kw::text::Val(text));
    if (!(v >= low && v <= high)) throw kw::db::DbException(6, QStringLiteral("Overflow"));
    return qint64(v);
}

// A colour as the classic colour number holds it: red in the low byte, then green, then blue.
QColor colourOf(qint64 number)
{
    const quint32 v = quint32(number);
    // Example: the default 15856113 is 0xF1F1F1, giving red, green and blue of 241 each. The top
    // byte is ignored.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void report(const std::exception& e, const QString& proc) { ShowProcError(e, proc, kModule); }
} // namespace

void LoadMainBG(MainBackgroundSurface& form)
{
    const QString app = QStringLiteral("키웬공통");
    const QString section = QStringLiteral("메인배경");
    try {
        // The range is that of a 32-bit signed number. On failure the form keeps its colour, and
        // the logo still loads.
        form.setBackColor(colourOf(leadingWhole(kw::settings::GetSetting(app, section, QStringLiteral("배경색상"), QStringLiteral("15856113")),
                                                -2147483648.0, 2147483647.0)));
    } catch (const std::exception& e) {
        report(e, QStringLiteral("LoadMainBG"));
    }

    // Cleared first, so every early return below leaves no logo drawn.
    g_bHasLogo = false;
    const QString defaultLogo = kw::os::joinPath(kw::os::programFolder(), QStringLiteral("Image\\mainbg.jpg"));
    const QString path = kw::settings::GetSetting(app, section, QStringLiteral("로고파일경로"), defaultLogo);
    const QString file = kw::os::nativePath(path);
    // An empty setting or a missing file means no logo.
    if (path.isEmpty() || !QFileInfo(file).isFile()) return;   // no logo: the back colour alone shows

    QImage logo;
    if (!logo.load(file) || logo.isNull()) {
        // A file that is no picture leaves the window with its back colour.
        ShowProcError(kw::db::DbException(481, QStringLiteral("Invalid picture")), QStringLiteral("LoadMainBG"), kModule);
        return;
    }
    g_picLogo = logo;
    // Kept in twips so ReDrawMainBG can compare them with the client size in twips.
    g_lLogoWidth = kw::ui::pxToTwipsInt(logo.width());
    g_lLogoHeight = kw::ui::pxToTwipsInt(logo.height());
    g_bHasLogo = true;

    try {
        g_iLogoLayout = short(leadingWhole(kw::settings::GetSetting(app, section, QStringLiteral("로고배치형태"), QStringLiteral("0")),
                                           -32768.0, 32767.0));
        // Any value other than 0 or 1 falls back to tiled. A parse error leaves the previous
        // layout.
        if (g_iLogoLayout < 0 || g_iLogoLayout > 1) g_iLogoLayout = 0;
    } catch (const std::exception& e) {
        report(e, QStringLiteral("LoadMainBG"));
    }
}

void ReDrawMainBG(MainBackgroundSurface& form)
{
    try {
        // A hidden window, or no logo, keeps whatever picture the form already had.
        if (form.backgroundHidden() || !g_bHasLogo) return;
        const QSize client = form.clientSize();
        // An empty client area still gets a 1×1 pixmap, so the painter has a surface to draw on.
        QPixmap work(client.isEmpty() ? QSize(1, 1) : client);
        work.fill(form.backColor());
        QPainter p(&work);
        const int tx = kw::ui::twipsPerPixelX();
        const int ty = kw::ui::twipsPerPixelY();
        const int clientW = kw::ui::pxToTwipsInt(client.width());
        const int clientH = kw::ui::pxToTwipsInt(client.height());
        if (g_iLogoLayout == 1) {
            // The offset is worked out in twips, then turned into pixels. Example: a client 15000
            // twips wide, a logo 3000 wide and 15 twips per pixel give 6000/15 = 400 px. A logo
            // larger than the client gives a negative offset.
            p.drawImage((clientW - g_lLogoWidth) / 2 / tx, (clientH - g_lLogoHeight) / 2 / ty, g_picLogo);
        } else if (g_lLogoWidth > 0 && g_lLogoHeight > 0) {
            // Tiles step by the logo's size from 0 up to the client edge inclusive, so the last
            // row and column may be cut off. The size check above keeps a zero step from looping
            // forever.
            for (int x = 0; x <= clientW; x += g_lLogoWidth)
                for (int y = 0; y <= clientH; y += g_lLogoHeight) p.drawImage(x / tx, y / ty, g_picLogo);
        }
        // The painter is ended before the pixmap is handed to the form.
        p.end();
        form.setBackgroundPicture(work);
    } catch (const std::exception& e) {
        report(e, QStringLiteral("ReDrawMainBG"));
    }
}

void ReleaseMainBG()
{
    // Only the flag and the image are cleared; the size and layout globals keep their values.
    if (!g_bHasLogo) return;
    g_bHasLogo = false;
    g_picLogo = QImage();
}
