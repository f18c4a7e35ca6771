#include "platform/os/NumberDigits.h"
#include "platform/os/Pow10.h"
#include <algorithm>
#include <cmath>

namespace kw::os {

namespace {

// |value| x 10^decimals rounded half away from zero to whole units, where the binary value decides the
// half as its 15-digit figure does: the product below 10^14 (every digit kept lies within the fifteen)
// and its fraction farther from a half than the 15-digit figure (5 x 10^-15 of the value) and the
// product's own rounding can move it. False when the figure's digits must decide (a half, or nearly).
bool quickUnits(double value, int decimals, double* units)
{
    if (decimals < 0 || decimals > 15) return false;
    const double a = std::fabs(value) * kw::os::kExactPow10[decimals];
    if (!(a < 1e14)) return false;
    const double whole = std::floor(a);
    const double frac = a - whole;
    if (std::fabs(frac - 0.5) <= a * 1e-14) return false;
    *units = frac > 0.5 ? whole + 1 : whole;
    return true;
}

} // namespace

void RoundedDigits(double value, int decimals, QString& intDigits, QString& fracDigits)
{
    if (decimals < 0) decimals = 0;
    double units = 0;
    if (quickUnits(value, decimals, &units)) {
        QString all = QString::number(qint64(units));
        if (all.size() <= decimals) all.prepend(QString(decimals + 1 - all.size(), u'0'));
        intDigits = all.left(all.size() - decimals);
        if (intDigits == u"0") intDigits.clear();
        fracDigits = all.right(decimals);
        return;
    }
    const QString s = QString::number(std::fabs(value), 'e', 14);   // d.dddddddddddddde±XX
    const qsizetype ePos = s.indexOf(u'e');
    const QString digits = s.left(1) + s.mid(2, ePos - 2);
    const int pointPos = s.mid(ePos + 1).toInt() + 1;   // digits standing before the decimal point
    QString all;                                        // integer digits followed by fraction digits
    int intLen;
    if (pointPos <= 0) {
        all = QString(-pointPos, u'0') + digits;
        intLen = 0;
    } else {
        all = digits;
        if (pointPos > all.size()) all += QString(pointPos - all.size(), u'0');
        intLen = pointPos;
    }
    const int keep = intLen + decimals;
    if (all.size() < keep) all += QString(keep - all.size(), u'0');
    const bool roundUp = all.size() > keep && all[keep] >= u'5';
    all.truncate(keep);
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0 && all[i] == u'9') all[i--] = u'0';
        if (i >= 0) all[i] = QChar(all[i].unicode() + 1);
        else { all.prepend(u'1'); ++intLen; }
    }
    intDigits = all.left(intLen);
    fracDigits = all.mid(intLen);
    qsizetype lead = 0;
    while (lead < intDigits.size() && intDigits[lead] == u'0') ++lead;
    intDigits = intDigits.mid(lead);
}

double RoundedValue(double value, int decimals)
{
    if (!std::isfinite(value)) return value;
    if (decimals < 0) decimals = 0;
    double units = 0;
    double r;
    if (quickUnits(value, decimals, &units)) {
        r = units / kw::os::kExactPow10[decimals];   // both exact: the quotient is the double nearest the figure
    } else {
        QString intDigits, fracDigits;
        RoundedDigits(value, decimals, intDigits, fracDigits);
        r = QString((intDigits.isEmpty() ? QStringLiteral("0") : intDigits) + u'.' + fracDigits + u'0').toDouble();
    }
    return value < 0 && r != 0 ? -r : r;
}

QString GroupThousands(const QString& intDigits)
{
    QString d = intDigits;
    for (qsizetype p = d.size() - 3; p > 0; p -= 3) d.insert(p, u',');
    return d;
}

QString FixedDigits(double value, int decimals, bool thousands)
{
    if (decimals < 0) decimals = 0;
    QString intDigits, fracDigits;
    RoundedDigits(value, decimals, intDigits, fracDigits);
    const bool zero = intDigits.isEmpty() && std::all_of(fracDigits.cbegin(), fracDigits.cend(), [](QChar c) { return c == u'0'; });
    QString out = intDigits.isEmpty() ? QStringLiteral("0") : thousands ? GroupThousands(intDigits) : intDigits;
    if (decimals > 0) out += QChar(u'.') + fracDigits;
    return value < 0 && !zero ? QChar(u'-') + out : out;
}

QString PlainDigits(double value, bool thousands)
{
    if (!std::isfinite(value)) return QString();
    if (value == 0) return QStringLiteral("0");
    // Decimals down to the fifteenth significant digit: the exponent of the 15-digit form decides.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const int exponent = e.mid(e.indexOf(u'e') + 1).toInt();
    QString intDigits, fracDigits;
    RoundedDigits(value, exponent < 14 ? 14 - exponent : 0, intDigits, fracDigits);
    while (fracDigits.endsWith(u'0')) fracDigits.chop(1);
    QString out = intDigits.isEmpty() ? QStringLiteral("0") : thousands ? GroupThousands(intDigits) : intDigits;
    if (!fracDigits.isEmpty()) out += QChar(u'.') + fracDigits;
    return value < 0 ? QChar(u'-') + out : out;
}

} // namespace kw::os
