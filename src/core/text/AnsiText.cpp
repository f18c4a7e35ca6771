/*
 * Converts between UTF-16 text and code page 949 bytes through a pair of iconv descriptors that
 * each thread opens on first use and keeps until it ends. Encoding goes one UTF-16 unit at a time.
 * ASCII is copied, any other BMP unit goes alone through encodeOne, and a surrogate or an
 * unconvertible unit becomes one "?". Decoding converts the whole byte string in one pass. Each
 * byte that starts no complete character becomes "?", and the converter is reset before it goes
 * on. When a descriptor could not be opened, encoding gives "?" for every non-ASCII unit and
 * decoding falls back to Latin-1.
 */
#include "core/text/AnsiText.h"
#include <cerrno>
#include <iconv.h>

namespace kw::text {
namespace {

// One converter pair per thread, opened on first use.
struct Converters {
    iconv_t toCp = iconv_t(-1);
    iconv_t fromCp = iconv_t(-1);
    Converters()
    {
        toCp = iconv_open("CP949", "UTF-8");
        fromCp = iconv_open("UTF-8", "CP949");
    }
    ~Converters()
    {
        if (toCp != iconv_t(-1)) iconv_close(toCp);
        if (fromCp != iconv_t(-1)) iconv_close(fromCp);
    }
};

Converters& converters()
{
    // thread_local because an iconv descriptor carries conversion state, so each thread gets its
    // own pair instead of sharing one.
    thread_local Converters c;
    return c;
}

// Code page bytes of one BMP character outside ASCII; empty when the code page lacks it.
QByteArray encodeOne(char16_t u)
{
    iconv_t cd = converters().toCp;
    if (cd == iconv_t(-1)) return {};
    const QByteArray utf8 = QString(QChar(u)).toUtf8();
    char in[8];
    size_t inLeft = size_t(utf8.size());
    memcpy(in, utf8.constData(), inLeft);
    char out[8];
    char* inp = in;
    char* outp = out;
    size_t outLeft = sizeof out;
    // Resets any shift state left by an earlier call before this character is converted.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1)) return {};
    return QByteArray(out, int(sizeof out - outLeft));
}

} // namespace

int ansiCharBytes(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) return 1;
    // Counted as 1 because toAnsi writes one "?" for each surrogate unit, so a pair takes two
    // bytes.
    if (c.isSurrogate()) return 1;
    const QByteArray b = encodeOne(u);
    return b.isEmpty() ? 1 : int(b.size());
}

QByteArray toAnsi(const QString& text, QVector<int>* charBytes)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    if (charBytes) {
        charBytes->clear();
        charBytes->reserve(text.size());
    }
    for (QChar c : text) {
        const char16_t u = c.unicode();
        QByteArray b;
        if (u < 0x80) b = QByteArray(1, char(u));
        else if (!c.isSurrogate()) b = encodeOne(u);
        if (b.isEmpty()) b = QByteArray(1, '?');
        out += b;
        if (charBytes) charBytes->append(int(b.size()));
    }
    return out;
}

QString fromAnsi(const QByteArray& bytes)
{
    iconv_t cd = converters().fromCp;
    if (cd == iconv_t(-1)) return QString::fromLatin1(bytes);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray in = bytes;
    char* inp = in.data();
    size_t inLeft = size_t(in.size());
    // Room for the worst case: no input byte yields more than three UTF-8 bytes.
    QByteArray out(int(inLeft) * 3 + 4, Qt::Uninitialized);
    char* outp = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1)) break;
        if (errno == EILSEQ || errno == EINVAL) {
            // A byte that starts no complete character: one "?" for it, then go on.
            *outp++ = '?';
            --outLeft;
            ++inp;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        break;   // E2BIG can't happen: the buffer holds three bytes per input byte
    }
    return QString::fromUtf8(out.constData(), int(out.size() - qsizetype(outLeft)));
}

} // namespace kw::text
