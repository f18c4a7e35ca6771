/*
 * Draws and sizes a push button by its caption without trailing whitespace, while text() keeps the
 * blanks. shownText feeds both sizeHint and paintEvent, so the measured caption and the drawn one
 * match. minimumSizeHint returns the same size, so layouts never squeeze the button below it.
 */
#include "core/ui/CaptionButton.h"
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace kw::ui {

QString CaptionButton::shownText() const
{
    QString t = text();
    int end = int(t.size());
    while (end > 0 && t.at(end - 1).isSpace()) --end;
    t.truncate(end);
    return t;
}

QSize CaptionButton::sizeHint() const
{
    ensurePolished();
    QStyleOptionButton opt;
    initStyleOption(&opt);
    int w = 0, h = 0;
    if (!icon().isNull()) {
        w += iconSize().width() + 4;
        h = std::max(h, iconSize().height());
    }
    QString s = shownText();
    // An empty caption with no icon is measured as "XXXX", so the button keeps a usable width.
    if (s.isEmpty() && icon().isNull()) s = QStringLiteral("XXXX");
    if (!s.isEmpty()) {
        const QSize sz = fontMetrics().size(Qt::TextShowMnemonic, s);
        w += sz.width();
        h = std::max(h, sz.height());
    }
    opt.rect.setSize(QSize(w, h));
    opt.text = shownText();
    if (menu()) w += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, this);
    QSize size = style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(w, h), this);
    // Some styles give every captioned button a width of at least 80 pixels; a strip of short
    // captions needs less, down to a common 60.
    const int frame = style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, this) +
                      style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
    // The style's width is capped at the content plus both frames, but never below 60. With
    // content 30 and frame 5 that is 40, raised to 60, so a style's 80 becomes 60.
    size.setWidth(std::min(size.width(), std::max(w + 2 * frame, 60)));
    return size;
}

QSize CaptionButton::minimumSizeHint() const { return sizeHint(); }

void CaptionButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text = shownText();
    p.drawControl(QStyle::CE_PushButton, opt);
}

} // namespace kw::ui
