#include "staff/modPhone.h"
#include "core/text/VbConv.h"

QString FormatPhoneNumber(const QString& text, QString& rest)
{
    if (text.size() <= 5) return text;
    QString s;
    if (kw::text::IsNumericText(text)) {
        s = text;
    } else {
        for (const QChar c : text)
            if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('*')) s += c;
    }
    if (s.size() <= 4) return s;

    int area = 0;
    if (s.startsWith(QStringLiteral("02")))
        area = 2;
    else if (s.startsWith(QLatin1Char('0')) && s.size() > 8)
        area = 3;
    // A Seoul number of five characters leaves no room between the area code and the last four:
    // it is written without an area code.
    if (area > 0 && s.size() - 4 < area) area = 0;

    const QString last = s.right(4);
    QString result;
    if (area > 0) {
        result = s.left(area) + QLatin1Char('-') + s.mid(area, s.size() - 4 - area) + QLatin1Char('-') + last;
        rest = result.mid(area + 1);
    } else {
        result = s.left(s.size() - 4) + QLatin1Char('-') + last;
        rest = result;
    }
    return result;
}

QString FormatPhoneNumber(const QString& text)
{
    QString rest;
    return FormatPhoneNumber(text, rest);
}
