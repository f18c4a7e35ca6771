/*
 * Measures, cuts and pads text by its byte width in code page 949, using the per-character byte
 * counts that toAnsi fills in, so fixed-width columns stay aligned. CutByBytes and LeftByBytes
 * both walk those counts. padText measures with ByteLen, cuts a longer text with CutByBytes, and
 * sends an empty pad to the shared error box. The remaining helpers split, search and trim by
 * plain spaces.
 */
#include "core/text/modString.h"
#include "core/text/AnsiText.h"
#include "core/modMsgBox.h"

using kw::text::toAnsi;

int ByteLen(const QString& text)
{
    return int(toAnsi(text).size());
}

QString CutByBytes(const QString& text, int width, bool noPad)
{
    if (width <= 0) return QString();
    QVector<int> bytes;
    toAnsi(text, &bytes);
    int used = 0;
    int n = 0;
    // The loop stops at the first character that would overshoot. For width 5 and "가가가" (two bytes
    // each), two characters use 4 bytes and the third would make 6, so n is 2 and a space brings
    // the result to 5 bytes.
    for (; n < bytes.size(); ++n) {
        if (used + bytes[n] > width) break;
        used += bytes[n];
    }
    QString result = text.left(n);
    // The width ended inside a two-byte character: it is left out, and a space keeps the width.
    if (n < bytes.size() && used < width && !noPad) result += u' ';
    return result;
}

QString LeftByBytes(const QString& text, int width)
{
    if (width <= 0) return QString();
    QVector<int> bytes;
    toAnsi(text, &bytes);
    int sum = 0;
    int walked = 0;
    // Any count other than 1 is taken as 2. The walk includes the character that reaches or
    // crosses the width: for width 3 and "가가" it stops at sum 4, so the first syllable plus a
    // space is returned.
    while (walked < bytes.size()) {
        sum += bytes[walked] == 1 ? 1 : 2;
        ++walked;
        if (sum >= width) break;
    }
    if (sum > width) return text.left(walked - 1) + u' ';
    return text.left(walked);
}

namespace {

QString padText(const QString& text, int width, const QString& pad, bool left, const char* proc)
{
    const int len = ByteLen(text);
    // A cut text gets its filler space at the end, whichever side was to be padded.
    if (len > width) return CutByBytes(text, width, false);
    if (len == width) return text;
    if (pad.isEmpty()) {
        SetErr(5, QStringLiteral("Invalid procedure call or argument"));
        ShowProcError(QLatin1String(proc), QStringLiteral("modString"));
        return QString();
    }
    // One copy of the pad's first character is added per missing byte.
    const QString run(width - len, pad.at(0));
    return left ? run + text : text + run;
}

} // namespace

QString LPad(const QString& text, int width, const QString& pad)
{
    return padText(text, width, pad, true, "LPad");
}

QString rpad(const QString& text, int width, const QString& pad)
{
    return padText(text, width, pad, false, "rpad");
}

namespace {
// Blanks (spaces only, not tabs or line breaks) removed from both ends.
QString trimSpaces(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ') ++b;
    while (e > b && text[e - 1] == u' ') --e;
    return text.mid(b, e - b);
}
} // namespace

QString FirstWord(const QString& text)
{
    // A text that begins with a space has indexOf 0, so left(1) trims down to "".
    if (trimSpaces(text).isEmpty()) return QString();
    const int sp = text.indexOf(u' ');
    if (sp < 0) return QString();
    return trimSpaces(text.left(sp + 1));
}

QString AfterFirstWord(const QString& text)
{
    const int sp = text.indexOf(u' ');
    return sp < 0 ? text : text.mid(sp + 1);
}

bool ContainsText(const QString& text, const QString& part)
{
    return !part.isEmpty() && text.contains(part, Qt::CaseSensitive);
}

QString NullToStr(const QVariant& value)
{
    // Both an invalid variant and a null one give an empty string.
    if (!value.isValid() || value.isNull()) return QString();
    return value.toString();
}

QString RTrimSpaces(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n);
}
