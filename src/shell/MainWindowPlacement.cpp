/*
 * Reads, checks and stores the main window's normal geometry. RestoredMainGeometry parses the
 * stored "x,y,w,h" text and finds the screen under its centre. It passes both to
 * SaneNormalGeometry, which keeps the stored rectangle only when it fits. RememberMainGeometry
 * writes the geometry back in the same format.
 */
#include "shell/MainWindowPlacement.h"
#include "core/modGlobal.h"
#include "platform/settings/Registry.h"
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

namespace {
const QString kSection = QStringLiteral("frmMain");
const QString kKey = QStringLiteral("NormalGeometry");

// The window's designed size (13455 x 8535 twips) and the smallest size worth coming back to.
constexpr int kDesignWidth = 13455 / 15;
constexpr int kDesignHeight = 8535 / 15;
constexpr int kMinWidth = 400;
constexpr int kMinHeight = 300;
// Room the window manager's frame takes: the title bar above, a border on the other sides.
constexpr int kTitleRoom = 40;
constexpr int kBorderRoom = 8;

// Anything but four comma-separated integers yields a null QRect, which the callers treat as
// nothing remembered.
QRect parseGeometry(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return {};
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return {};
    }
    return QRect(v[0], v[1], v[2], v[3]);
}
} // namespace

QRect SaneNormalGeometry(const QRect& remembered, const QRect& available)
{
    // For an available area of 0,0 1920x1040, the room starts at 8,40 and measures 1904x992.
    const QRect room = available.adjusted(kBorderRoom, kTitleRoom, -kBorderRoom, -kBorderRoom);
    if (remembered.isValid() && remembered.width() >= kMinWidth && remembered.height() >= kMinHeight &&
        room.contains(remembered))
        return remembered;
    // With that room the default is 1523x793, four fifths being larger than the design size. A
    // room of 800x560 gives 640x448, which is raised to 897x569 and then bounded to 800x560.
    const QSize size = QSize(std::max(kDesignWidth, room.width() * 4 / 5), std::max(kDesignHeight, room.height() * 4 / 5))
                           .boundedTo(room.size());
    QRect r(QPoint(0, 0), size);
    r.moveCenter(room.center());
    return r;
}

QRect RestoredMainGeometry()
{
    const QRect remembered = parseGeometry(kw::settings::GetSetting(g_sAppTitle, kSection, kKey));
    QScreen* screen = remembered.isValid() ? QGuiApplication::screenAt(remembered.center()) : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen at all nothing can be checked, so the remembered rectangle or the design size
    // is used as it stands.
    if (!screen) return remembered.isValid() ? remembered : QRect(0, 0, kDesignWidth, kDesignHeight);
    return SaneNormalGeometry(remembered, screen->availableGeometry());
}

void RememberMainGeometry(const QRect& normal)
{
    // An invalid rectangle is not stored, so the previous value stays.
    if (!normal.isValid()) return;
    kw::settings::SaveSetting(g_sAppTitle, kSection, kKey,
                              QStringLiteral("%1,%2,%3,%4").arg(normal.x()).arg(normal.y()).arg(normal.width()).arg(normal.height()));
}
