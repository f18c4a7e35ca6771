/*
 * Builds a bare main window: an MDI area as the central widget, a teal program icon, and one solid
 * 16-pixel picture for each image list key.
 */
#include "core/ui/frmMainStandIn.h"
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>

namespace kw::ui {

frmMainStandIn::frmMainStandIn(QWidget* parent) : MainWindowBase(parent), m_mdi(new QMdiArea(this))
{
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(m_mdi);
    int hue = 0;
    for (const QString& key : ImageListKeys()) {
        QPixmap pm(16, 16);
        pm.fill(QColor::fromHsv(hue, 160, 200));
        // Each key's colour is 27 degrees of hue further on, wrapping at 360, so neighbouring keys
        // differ.
        hue = (hue + 27) % 360;
        m_images.insert(key, QIcon(pm));
    }
    QPixmap icon(32, 32);
    icon.fill(QColor(0, 128, 128));
    setWindowIcon(QIcon(icon));
    setWindowTitle(QStringLiteral("KW급여관리"));
    resize(1200, 800);
}

} // namespace kw::ui
