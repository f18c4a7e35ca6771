#include "platform/print/PaintText.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>

namespace kw::print {

void drawTextLine(QPainter* p, const QPointF& pos, const QString& text)
{
    if (!text.contains(QLatin1Char(' '))) {
        p->drawText(pos, text);
        return;
    }
    const QFontMetricsF fm(p->font(), p->device());
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
        int j = i;
        while (j < n && text[j] != QLatin1Char(' '))
            ++j;
        if (j > i)
            p->drawText(QPointF(pos.x() + fm.horizontalAdvance(text.left(i)), pos.y()), text.mid(i, j - i));
        i = j;
    }
}

void drawTextBox(QPainter* p, const QRectF& rect, int flags, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!text.contains(QLatin1Char(' '))) {
        p->drawText(rect, flags, text);
        return;
    }
    const QFontMetricsF fm(p->font(), p->device());
    QStringList lines;
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        if (!(flags & Qt::TextWordWrap)) {
            lines << para;
            continue;
        }
        QTextLayout layout(para, p->font());
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(rect.width());
            lines << para.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    const double lh = fm.height();
    const double total = lh * lines.size();
    double y = rect.top();
    if (flags & Qt::AlignBottom)
        y = rect.bottom() - total;
    else if (flags & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - total) / 2;
    bool clip = total > rect.height() + 0.5;
    for (const QString& l : lines)
        if (fm.horizontalAdvance(l) > rect.width() + 0.5)
            clip = true;
    if (clip) {
        p->save();
        p->setClipRect(rect, Qt::IntersectClip);
    }
    for (const QString& l : lines) {
        const double w = fm.horizontalAdvance(l);
        double x = rect.left();
        if (flags & Qt::AlignRight)
            x = rect.right() - w;
        else if (flags & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - w) / 2;
        drawTextLine(p, QPointF(x, y + fm.ascent()), l);
        y += lh;
    }
    if (clip)
        p->restore();
}

} // namespace kw::print
