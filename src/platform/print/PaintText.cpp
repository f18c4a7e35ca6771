/*
 * Draws printout text word by word, so a PDF's text layer keeps its spaces. drawTextLine is the
 * primitive that places words at the measured advance of the text before them. drawTextBox splits
 * text into paragraphs, wraps them with QTextLayout when asked, cuts each line to the box width
 * with cutToWidth, aligns the lines itself and draws each through drawTextLine. In both functions,
 * text without spaces goes straight to QPainter::drawText.
 */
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
    // The metrics are taken for the painter's device, so the advances match the resolution being
    // drawn at.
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

namespace {
// A line wider than the box keeps the characters that fit: its start, or its end when it stands at
// the right. What is cut off is not drawn at all, so the printout's text (copied or searched) does
// not run on into the next cell either.
QString cutToWidth(const QFontMetricsF& fm, const QString& line, double width, bool keepEnd)
{
    // Half a unit of tolerance keeps rounding from cutting a line that fits.
    if (fm.horizontalAdvance(line) <= width + 0.5)
        return line;
    const auto part = [&](int n) { return keepEnd ? line.right(n) : line.left(n); };
    // Binary search on the character count. For a 10-character line of which 6 fit, it tries 5
    // (fits), 7 (too wide) and 6 (fits), and keeps 6 characters.
    int fits = 0, over = int(line.size());   // part(fits) fits, part(over) does not
    while (over - fits > 1) {
        const int mid = (fits + over) / 2;
        if (fm.horizontalAdvance(part(mid)) <= width + 0.5)
            fits = mid;
        else
            over = mid;
    }
    return part(fits);
}
} // namespace

void drawTextBox(QPainter* p, const QRectF& rect, int flags, const QString& text)
{
    if (text.isEmpty())
        return;
    const QFontMetricsF fm(p->font(), p->device());
    if (!text.contains(QLatin1Char(' '))) {
        // Wrapped text without spaces is left to Qt's own layout, which applies the flags itself.
        if (flags & Qt::TextWordWrap) {
            p->drawText(rect, flags, text);
            return;
        }
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& l : lines)
            l = cutToWidth(fm, l, rect.width(), (flags & Qt::AlignRight) != 0);
        p->drawText(rect, flags, lines.join(QLatin1Char('\n')));
        return;
    }
    QStringList lines;
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        // Without wrapping, each paragraph becomes exactly one line.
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
            // Each line is broken at the box width; trimming drops the spaces left at the break.
            line.setLineWidth(rect.width());
            lines << para.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    for (QString& l : lines)
        l = cutToWidth(fm, l, rect.width(), (flags & Qt::AlignRight) != 0);
    const double lh = fm.height();
    // Every line is given the font's height, so the block's height is that height times the line
    // count.
    const double total = lh * lines.size();
    double y = rect.top();
    // When the lines overflow, bottom or vertical-centre alignment starts above rect.top(), and
    // the clip below hides what sticks out.
    if (flags & Qt::AlignBottom)
        y = rect.bottom() - total;
    else if (flags & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - total) / 2;
    // A clip is set only when lines are taller or wider than the box.
    bool clip = total > rect.height() + 0.5;
    for (const QString& l : lines)
        if (fm.horizontalAdvance(l) > rect.width() + 0.5)
            clip = true;
    if (clip) {
        p->save();
        // IntersectClip keeps any clip the caller already set.
        p->setClipRect(rect, Qt::IntersectClip);
    }
    for (const QString& l : lines) {
        const double w = fm.horizontalAdvance(l);
        double x = rect.left();
        if (flags & Qt::AlignRight)
            x = rect.right() - w;
        else if (flags & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - w) / 2;
        // y is the top of the line; adding the ascent gives the baseline drawTextLine expects.
        drawTextLine(p, QPointF(x, y + fm.ascent()), l);
        y += lh;
    }
    if (clip)
        p->restore();
}

} // namespace kw::print
