#include "platform/spread/SpreadTypes.h"
#include "platform/os/NumberDigits.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace kw::spread {

bool isNumberType(CellType t)
{
    return t == CellType::Number || t == CellType::Float || t == CellType::Integer ||
           t == CellType::Currency || t == CellType::Percent;
}

QString formatPlainNumber(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    if (std::abs(v) < 1e15 && v == std::trunc(v))
        return QString::number(qint64(v));
    // The digits of the 15-digit figure, never an exponent nor the noise digits of the binary form.
    return kw::os::PlainDigits(v);
}

QString noNumberMark() { return QStringLiteral("범위초과"); }

QString formatNumber(double v, int dec, bool sep)
{
    if (dec < 0)
        dec = 0;
    // A sum that overflowed is marked, never a 0 that hides it. A value no cell of money can hold
    // is written in its digits at 15 significant digits, never with an exponent.
    if (!std::isfinite(v))
        return noNumberMark();
    return kw::os::FixedDigits(v, dec, sep);
}

bool parsePlainNumber(const QString& text, double* out)
{
    const qsizetype n = text.size();
    if (n == 0 || n >= 32)
        return false;
    char buf[32];
    bool digits = false, point = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch >= u'0' && ch <= u'9') digits = true;
        else if (ch == u'-' && i == 0) {}
        else if (ch == u'.' && !point) point = true;
        else return false;
        buf[i] = char(ch);
    }
    if (!digits)
        return false;
    double v = 0;
    const auto r = std::from_chars(buf, buf + n, v);
    if (r.ec != std::errc() || r.ptr != buf + n || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

bool parseNumber(const QString& text, double* out)
{
    // Plain numbers as the sheet writes them ("-1234.5") are read directly; anything else (group
    // separators, blanks, exponents, signs) goes the general way below.
    double plain = 0;
    if (parsePlainNumber(text, &plain)) {
        if (out)
            *out = plain;
        return true;
    }
    QString t;
    t.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(',') || c.isSpace())
            continue;
        t.append(c);
    }
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (out)
        *out = v;
    return true;
}

// Exposed for the sheet: the value a number cell reports, rounded to its decimals.
double roundToDecimals(double v, int dec) { return kw::os::RoundedValue(v, dec < 0 ? 0 : dec); }

int figureRoomPixels(double advance)
{
    return advance <= 0 ? 0 : int(std::ceil(advance - 0.5)) + kCellPadding;
}

void drawNumberText(QPainter* painter, const QRectF& rect, int flags, const QString& text)
{
    const double needed = QFontMetricsF(painter->font(), painter->device()).horizontalAdvance(text);
    // Half a pixel of slack, as the text drawing itself allows.
    if (text.isEmpty() || needed <= rect.width() + 0.5 || rect.width() <= 0) {
        painter->drawText(rect, flags, text);
        return;
    }
    painter->save();
    painter->translate(rect.left(), 0);
    painter->scale(rect.width() / needed, 1);
    painter->drawText(QRectF(0, rect.top(), needed, rect.height()), flags, text);
    painter->restore();
}

} // namespace kw::spread
