/*
 * Sets up the raised, centred caption panel and stores its colours as classic R + 256*G + 65536*B
 * values, which applyColors turns into palette colours whenever either one changes.
 */
#include "core/ui/SSPanel.h"

namespace kw::ui {

QColor ColorFromRGB(long value)
{
    // The low byte is red, the next green, the third blue: 0x808000 gives (0,128,128). Bits above
    // the 24th are ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

long RGBFromColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

SSPanel::SSPanel(QWidget* parent) : SSPanel(QString(), parent) {}

SSPanel::SSPanel(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setMargin(2);
    // Applies the default grey back colour and black text at once, so the palette matches the
    // stored values from construction.
    applyColors();
}

void SSPanel::setBackColor(long rgb)
{
    m_back = rgb;
    applyColors();
}

void SSPanel::setForeColor(long rgb)
{
    m_fore = rgb;
    applyColors();
}

void SSPanel::applyColors()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromRGB(m_back));
    p.setColor(QPalette::WindowText, ColorFromRGB(m_fore));
    setPalette(p);
}

} // namespace kw::ui
