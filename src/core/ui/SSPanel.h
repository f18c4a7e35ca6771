#pragma once
// The 3-D label panel the windows use as field captions and section headings. Colours are the
// classic 24-bit values R + 256*G + 65536*B, so InitFormStyle can tell a themed caption by its
// design back colour (teal 0x808000, light green RGB(185,220,185)) and dress it light blue.
#include <QLabel>

namespace kw::ui {

// R + 256*G + 65536*B, and back.
constexpr long RGB(int r, int g, int b) { return long(r) + 256L * g + 65536L * b; }
QColor ColorFromRGB(long value);
long RGBFromColor(const QColor& c);

class SSPanel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit SSPanel(QWidget* parent = nullptr);
    SSPanel(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    long BackColor() const { return m_back; }
    void setBackColor(long rgb);
    long ForeColor() const { return m_fore; }
    void setForeColor(long rgb);

private:
    void applyColors();
    long m_back = RGB(192, 192, 192);
    long m_fore = 0;
};

} // namespace kw::ui
