/*
 * Text codecs for stored strings: Base64 of a text's single-byte code page 949 codes, and a
 * hexadecimal form of four digits per UTF-16 unit. EncodeStr converts through toAnsi and refuses
 * any text that holds a two-byte character. DecodeStr maps Base64 groups back to bytes, then turns
 * each byte on its own into one character. Both report bad input in a message box titled with the
 * program title and return an empty string.
 */
#include "core/text/modCodec.h"
#include "core/modGlobal.h"
#include "core/text/AnsiText.h"
#include "platform/msg/MsgBox.h"
#include <QVector>
#include <cstring>

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void codecError(const char* proc, int number, const QString& description)
{
    kw::ui::msgBox(QStringLiteral("Error %1 (%2) in procedure %3").arg(number).arg(description, QLatin1String(proc)),
                   kw::ui::Buttons::OK, kw::ui::Icon::None, g_sAppTitle);
}

bool isListedAscii(ushort u)
{
    // Characters rule 3 of the decoder takes as ASCII: a-z (either case), digits, space, marks.
    const QChar lower = QChar(u).toLower();
    if (lower >= u'a' && lower <= u'z') return true;
    if (u >= '0' && u <= '9') return true;
    static const QString marks = QStringLiteral(" -_=+\\|[]{}<>,./?~!$#%^&*():;'@\"");
    return marks.contains(QChar(u));
}
} // namespace

QString EncodeStr(const QString& text)
{
    // One byte per character: the code page 949 code of the character; a character the code page
    // cannot represent is "?"; one with a two-byte code (any Hangul syllable) fails the call.
    QVector<int> widths;
    const QByteArray bytes = kw::text::toAnsi(text, &widths);
    for (const int w : widths) {
        if (w != 1) {
            // A two-byte code can't be one character per byte, so the whole text is refused with
            // error 6.
            codecError("EncodeStr", 6, QStringLiteral("Overflow"));
            return QString();
        }
    }
    QString out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (int i = 0; i < bytes.size(); i += 3) {
        const int rest = int(bytes.size()) - i;
        const uint b0 = uchar(bytes[i]);
        const uint b1 = rest > 1 ? uchar(bytes[i + 1]) : 0;
        const uint b2 = rest > 2 ? uchar(bytes[i + 2]) : 0;
        // Three bytes make 24 bits, cut into four 6-bit indexes. For example "AB" is 0x414200,
        // with indexes 16, 20 and 8, giving "QUI=" with one pad for the missing third byte.
        const uint v = (b0 << 16) | (b1 << 8) | b2;
        out += QLatin1Char(kAlphabet[(v >> 18) & 63]);
        out += QLatin1Char(kAlphabet[(v >> 12) & 63]);
        out += rest > 1 ? QLatin1Char(kAlphabet[(v >> 6) & 63]) : QLatin1Char('=');
        out += rest > 2 ? QLatin1Char(kAlphabet[v & 63]) : QLatin1Char('=');
    }
    return out;
}

QString DecodeStr(const QString& text)
{
    QVector<int> values;
    values.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'=') { values.append(-1); continue; }
        const char* p = c.unicode() < 128 ? strchr(kAlphabet, char(c.unicode())) : nullptr;
        // strchr would find the string's terminator for a NUL, so NUL is refused along with every
        // character outside the alphabet.
        if (!p || c.unicode() == 0) {
            codecError("DecodeStr", 6, QStringLiteral("Overflow"));
            return QString();
        }
        values.append(int(p - kAlphabet));
    }
    QByteArray bytes;
    // Only complete groups of four are read; characters after the last full group are dropped.
    for (int i = 0; i + 3 < values.size(); i += 4) {
        const int v0 = qMax(0, values[i]), v1 = qMax(0, values[i + 1]);
        const int v2 = values[i + 2], v3 = values[i + 3];
        const uint v = (uint(v0) << 18) | (uint(v1) << 12) | (uint(qMax(0, v2)) << 6) | uint(qMax(0, v3));
        // A pad in the fourth place drops the last byte, a pad in the third place as well a second.
        const int keep = v3 >= 0 ? 3 : (v2 >= 0 ? 2 : 1);
        bytes.append(char((v >> 16) & 0xFF));
        if (keep >= 2) bytes.append(char((v >> 8) & 0xFF));
        if (keep >= 3) bytes.append(char(v & 0xFF));
    }
    // Each byte becomes one character through the code page (a lone lead byte reads as "?").
    QString out;
    for (const char b : bytes)
        out += uchar(b) < 0x80 ? QChar(char16_t(uchar(b))) : kw::text::fromAnsi(QByteArray(1, b)).at(0);
    return out;
}

QString HexEncodeText(const QString& text)
{
    static const char* hex = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() * 4);
    for (const QChar c : text) {
        const ushort u = c.unicode();
        char g[4];
        // Groups hold the low byte before the high byte: 0x0A gives "0A00" and 0xAC00 gives
        // "00AC". A unit from 0x10 to 0xFF is instead written "00" followed by its byte.
        if (u < 0x10) { g[0] = '0'; g[1] = hex[u]; g[2] = '0'; g[3] = '0'; }
        else if (u < 0x100) { g[0] = '0'; g[1] = '0'; g[2] = hex[u >> 4]; g[3] = hex[u & 0xF]; }
        else { g[0] = hex[(u >> 4) & 0xF]; g[1] = hex[u & 0xF]; g[2] = hex[(u >> 12) & 0xF]; g[3] = hex[(u >> 8) & 0xF]; }
        out += QLatin1String(g, 4);
    }
    return out;
}

QString HexDecodeText(const QString& text)
{
    QString out;
    for (int i = 0; i + 3 < text.size(); i += 4) {
        const QString g = text.mid(i, 4);
        // The group "0D0A" is read as the two characters CR and LF.
        if (g == QLatin1String("0D0A")) { out += QStringLiteral("\r\n"); continue; }
        bool ok = false;
        if (!g.startsWith(QLatin1String("00"))) {
            // Swaps the two bytes back: "0A00" gives 0x000A.
            const ushort u = ushort((g.mid(2, 2) + g.left(2)).toUInt(&ok, 16));
            out += QChar(u);
            continue;
        }
        const ushort xy = ushort(g.mid(2, 2).toUInt(&ok, 16));
        // A group "00xy" is read as a listed ASCII character itself, and as the high byte of a
        // unit otherwise, so "00AC" gives 0xAC00.
        if (isListedAscii(xy)) out += QChar(xy);
        else out += QChar(ushort(xy << 8));
    }
    return out;
}
