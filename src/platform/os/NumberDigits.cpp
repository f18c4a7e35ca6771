#include "platform/os/NumberDigits.h"
#include <algorithm>
#include <cmath>

namespace kw::os {

void RoundedDigits(double value, int decimals, QString& intDigits, QString& fracDigits)
{
    if (decimals < 0) decimals = 0;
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
