#include "core/text/modVerifyRule.h"

bool IDNo_Check(const QString& number)
{
    // Spaces around the number are dropped; any other character (a tab) makes it no number.
    QString s = QString(number).remove(u'-');
    while (s.startsWith(u' ')) s.remove(0, 1);
    while (s.endsWith(u' ')) s.chop(1);
    if (s.size() != 13) return false;
    if (s == QLatin1String("9999999999999")) return true;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;

    int d[13];
    for (int i = 0; i < 13; ++i) d[i] = s[i].unicode() - '0';
    const int yymm = d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3];
    const int g = d[6];
    // Born in October 2020 or later with a 2000s code: the check digit is no longer defined.
    if (yymm >= 2010 && (g == 3 || g == 4 || g == 7 || g == 8)) return true;

    static const int weights[12] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += d[i] * weights[i];

    if (g >= 5 && g <= 8) {
        if ((d[7] * 10 + d[8]) % 2 != 0) return false;
        if (d[11] < 6) return false;
        return d[12] == (13 - sum % 11) % 10;
    }
    int c = 11 - sum % 11;
    if (c == 10) c = 0;
    else if (c == 11) c = 1;
    return d[12] == c;
}
