/*
 * Turns header and footer code strings into lines of styled runs, then measures and paints them,
 * with all lengths in twips. parseHeaderFooter walks the string once with a Parser. The Parser
 * gathers literal characters and flushes them into the current line's left, centre or right run
 * list whenever the font, alignment or line changes. Page-number and page-count runs stay
 * placeholders until runText fills them in at paint time. lineHeight and blockHeight size the
 * lines from their runs' fonts, and paintHeaderFooter places the three parts of each line on one
 * shared baseline. Fonts made by twipsFont hold twips in their pixel size, so font metrics on a
 * twips painter come out in twips.
 */
#include "platform/print/HeaderFooter.h"
#include <QFontMetricsF>
#include <QPainter>
#include "platform/print/PaintText.h"
#include <algorithm>
#include <cmath>

namespace kw::print {

QFont twipsFont(const QString& family, double points, bool bold, bool italic, bool underline, bool strike)
{
    QFont f(family);
    // 20 twips per point: 10 pt gives a pixel size of 200. The value is clamped to at least 1,
    // since QFont does not accept pixel sizes below 1.
    f.setPixelSize(std::max(1, int(std::lround(points * 20.0))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    return f;
}

// Inverse of twipsFont, so a pixel size of 200 reads back as 10.0; it is meaningful only for fonts
// sized through twipsFont.
double fontPoints(const QFont& f) { return f.pixelSize() / 20.0; }

namespace {

// Parser state; `lines` must hold at least one line before flush or add runs, which
// parseHeaderFooter ensures with its first newLine.
struct Parser {
    QVector<HFLine> lines;
    QFont font;
    // Ten slots for "/fs" and "/f" with a digit. All of them start as the base font, so "/f3"
    // before any "/fs3" returns to the base font.
    QFont stored[10];
    // Index into HFLine::parts: 0 left, 1 centre, 2 right. It is not reset by newLine, so the
    // alignment carries on into following lines.
    int align = 0;
    // Literal characters gathered since the last flush; all of them are in `font`.
    QString pending;

    void flush()
    {
        if (pending.isEmpty())
            return;
        auto& runs = lines.last().parts[align];
        // Text in an unchanged font joins the previous run. In "ab/fb1/fb0cd", "ab" is flushed as
        // plain text at "/fb1", nothing is pending at "/fb0", and "cd" then merges into one run
        // "abcd".
        if (!runs.isEmpty() && runs.last().kind == HFRun::Text && runs.last().font == font)
            runs.last().text += pending;
        else
            runs.push_back(HFRun{HFRun::Text, pending, font});
        pending.clear();
    }
    void add(HFRun::Kind kind)
    {
        // Flushing first keeps text typed before a page number ahead of it.
        flush();
        lines.last().parts[align].push_back(HFRun{kind, QString(), font});
    }
    void newLine()
    {
        flush();
        HFLine l;
        // Records the font current when the line starts, so a line without runs still has a
        // height.
        l.lineFont = font;
        lines.push_back(l);
    }
};

// Reads a quoted value starting at s[i] == '"'; returns false when the closing quote is missing.
bool readQuoted(const QString& s, int& i, QString& out)
{
    if (i >= s.size() || s[i] != QLatin1Char('"'))
        return false;
    // Values cannot contain a quote; the next quote ends them. For example, with /fn"Arial" and i
    // on the quote at index 3, close is 9, out becomes "Arial" and i becomes 10.
    const int close = s.indexOf(QLatin1Char('"'), i + 1);
    if (close < 0)
        return false;
    out = s.mid(i + 1, close - i - 1);
    i = close + 1;
    return true;
}

} // namespace

QVector<HFLine> parseHeaderFooter(const QString& s, const QFont& baseFont)
{
    Parser p;
    p.font = baseFont;
    for (QFont& f : p.stored)
        f = baseFont;
    // One line exists before any character is read, so flush always has a line to write into.
    p.newLine();
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar ch = s[i];
        if (ch != QLatin1Char('/')) {
            p.pending += ch;
            ++i;
            continue;
        }
        if (i + 1 >= n) {   // a slash that ends the string starts nothing
            ++i;
            continue;
        }
        // Codes are case-insensitive: "/N" acts like "/n".
        const QChar code = s[i + 1].toLower();
        if (code == QLatin1Char('/')) {
            p.pending += QLatin1Char('/');
            i += 2;
        } else if (code == QLatin1Char('n')) {
            i += 2;
            if (i >= n) {   // a closing "/n" ends the last line
                p.flush();
                break;
            }
            p.newLine();
        } else if (code == QLatin1Char('l') || code == QLatin1Char('c') || code == QLatin1Char('r')) {
            // Flushing before the switch keeps the pending text in the alignment it was typed
            // under.
            p.flush();
            p.align = code == QLatin1Char('l') ? 0 : code == QLatin1Char('c') ? 1 : 2;
            i += 2;
        } else if (code == QLatin1Char('p')) {
            // "/p" followed by 'c' or 'C' is always read as the page count; any other following
            // character stays literal text after the page number.
            if (i + 2 < n && s[i + 2].toLower() == QLatin1Char('c')) {
                p.add(HFRun::PageCount);
                i += 3;
            } else {
                p.add(HFRun::PageNumber);
                i += 2;
            }
        } else if (code == QLatin1Char('f') && i + 2 < n) {
            const QChar k = s[i + 2].toLower();
            // Flushing before any font change keeps the earlier text in its old font.
            p.flush();
            if (k == QLatin1Char('n') || k == QLatin1Char('z')) {
                int j = i + 3;
                QString v;
                if (!readQuoted(s, j, v)) {
                    i = n;   // an unterminated value ends the codes
                    break;
                }
                if (k == QLatin1Char('n')) {
                    // An empty name leaves the family unchanged.
                    if (!v.isEmpty())
                        p.font.setFamily(v);
                } else {
                    bool ok = false;
                    const double pt = v.trimmed().toDouble(&ok);
                    // A size that is zero, negative or not a number is ignored; "12.5" gives a
                    // pixel size of 250.
                    if (ok && pt > 0)
                        p.font.setPixelSize(std::max(1, int(std::lround(pt * 20.0))));
                }
                i = j;
            } else if (k == QLatin1Char('b') || k == QLatin1Char('i') || k == QLatin1Char('u') || k == QLatin1Char('k')) {
                // Any fourth character other than '0' turns the style on and is consumed: "/fbx"
                // turns bold on and swallows the 'x'. At the end of the string the style is also
                // turned on.
                const bool on = !(i + 3 < n && s[i + 3] == QLatin1Char('0'));
                if (k == QLatin1Char('b'))
                    p.font.setBold(on);
                else if (k == QLatin1Char('i'))
                    p.font.setItalic(on);
                else if (k == QLatin1Char('u'))
                    p.font.setUnderline(on);
                else
                    p.font.setStrikeOut(on);
                i += 4;
            } else if (k == QLatin1Char('s')) {
                // "/fs" without a digit stores nothing but still consumes four characters.
                if (i + 3 < n && s[i + 3].isDigit())
                    p.stored[s[i + 3].digitValue()] = p.font;
                i += 4;
            } else if (k.isDigit()) {
                p.font = p.stored[k.digitValue()];
                i += 3;
            } else {
                // An unknown "/f" code consumes three characters and changes nothing.
                i += 3;
            }
        } else {
            i += 2;   // an unknown code prints nothing
        }
    }
    // Writes out literal text that was still pending when the string ended.
    p.flush();
    return p.lines;
}

// The tallest run's font sets the height; lineFont counts only for a line with no runs. A line
// whose runs are all 10 pt is as tall as a 10 pt font even if it began in 20 pt.
double lineHeight(const HFLine& line)
{
    double h = QFontMetricsF(line.lineFont).height();
    bool any = false;
    for (const auto& part : line.parts)
        for (const HFRun& r : part) {
            const double rh = QFontMetricsF(r.font).height();
            h = any ? std::max(h, rh) : rh;
            any = true;
        }
    return h;
}

double blockHeight(const QVector<HFLine>& lines)
{
    // Lines are stacked with no extra gap between them.
    double h = 0;
    for (const HFLine& l : lines)
        h += lineHeight(l);
    return h;
}

namespace {
QString runText(const HFRun& r, int page, int pageCount)
{
    switch (r.kind) {
    case HFRun::PageNumber: return QString::number(page);
    case HFRun::PageCount: return QString::number(pageCount);
    default: return r.text;
    }
}
} // namespace

QString partText(const QVector<HFRun>& runs, int page, int pageCount)
{
    QString s;
    for (const HFRun& r : runs)
        s += runText(r, page, pageCount);
    return s;
}

// Lines are stacked from area.top(). The left, centre and right parts of a line share one
// baseline, set by the largest ascent among the line's runs.
void paintHeaderFooter(QPainter* p, const QVector<HFLine>& lines, const QRectF& area, int page, int pageCount)
{
    double y = area.top();
    // save and restore put back the painter's font and pen after the runs change them.
    p->save();
    for (const HFLine& line : lines) {
        const double h = lineHeight(line);
        // A line with no runs gets ascent 0, so only its height moves y.
        double ascent = 0;
        for (const auto& part : line.parts)
            for (const HFRun& r : part)
                ascent = std::max(ascent, QFontMetricsF(r.font).ascent());
        const double base = y + ascent;
        for (int a = 0; a < 3; ++a) {
            const auto& runs = line.parts[a];
            if (runs.isEmpty())
                continue;
            double width = 0;
            for (const HFRun& r : runs)
                width += QFontMetricsF(r.font).horizontalAdvance(runText(r, page, pageCount));
            // The centre part is centred on the whole area, whatever the widths of the left and
            // right parts, so the parts can overlap.
            double x = a == 0 ? area.left() : a == 1 ? area.center().x() - width / 2 : area.right() - width;
            for (const HFRun& r : runs) {
                const QString t = runText(r, page, pageCount);
                p->setFont(r.font);
                p->setPen(Qt::black);
                drawTextLine(p, QPointF(x, base), t);
                // Each run starts where the previous one ended, measured in that run's own font.
                x += QFontMetricsF(r.font).horizontalAdvance(t);
            }
        }
        y += h;
        // Stops once a line ends more than one unit below the area; that last line has already
        // been painted.
        if (y > area.bottom() + 1)
            break;
    }
    p->restore();
}

} // namespace kw::print
