#include "core/text/VbConv.h"
#include "platform/os/Pow10.h"
#include "platform/os/NumberDigits.h"
#include <QRegularExpression>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <charconv>
#include <string>
#include <cmath>

namespace kw::text {

double Val(const QString& text)
{
    // A plain whole number of up to 15 digits (an amount as the fields hold it) is read directly: its
    // value is exact, as the general reading below gives it.
    if (double whole = 0; ReadPlainWhole(text, &whole)) return whole;
    // The characters that count, blanks removed; anything beyond ASCII stops the number where it stands.
    std::string s;
    s.reserve(size_t(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n' || u == u'\r') continue;
        s += u < 0x80 ? char(u) : '\x01';
    }
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (s.size() > 1 && s[0] == '&') {
        const char k = upper(s[1]);
        const int base = k == 'H' ? 16 : k == 'O' ? 8 : 0;
        if (base) {
            qint64 v = 0;
            for (size_t i = 2; i < s.size(); ++i) {
                const char ch = upper(s[i]);
                const int d = isDigit(ch) ? ch - '0' : (base == 16 && ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
                if (d < 0 || d >= base) break;
                v = v * base + d;
            }
            return double(v);
        }
        return 0;
    }
    // sign, digits, a decimal point with digits, an exponent (E or D) with digits
    std::string num;
    num.reserve(s.size());
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    bool digits = false;
    while (i < s.size() && isDigit(s[i])) { num += s[i++]; digits = true; }
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        while (i < s.size() && isDigit(s[i])) { num += s[i++]; digits = true; }
    }
    if (!digits) return 0;
    if (i < s.size() && (upper(s[i]) == 'E' || upper(s[i]) == 'D')) {
        size_t j = i + 1;
        std::string e = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) e += s[j++];
        bool expDigits = false;
        while (j < s.size() && isDigit(s[j])) { e += s[j++]; expDigits = true; }
        if (expDigits) num += e;
    }
    // Correctly rounded, as the text conversion of the platform reads it; out of range gives 0.
    double v = 0;
    const auto r = std::from_chars(num.data(), num.data() + num.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0;
    return negative ? -v : v;
}

bool IsNumericText(const QString& text, double* value)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch()) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && value) *value = v;
    return ok;
}

namespace {

// The text round trip: the shortest correct form at 15 significant digits, read back.
double round15ByText(double value) { return QString::number(value, 'g', 15).toDouble(); }

// floor(log10(a)) or one less, from the binary exponent e2 of a normal a (2^e2 <= a < 2^(e2+1)):
// about e2 x log10(2), with 78913 / 2^18 for log10(2). Round15's scale loops take it the rest of the way.
int decimalExponentBelow(double a)
{
    const int e2 = int((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
    return (e2 * 78913) >> 18;
}

} // namespace

double Round15(double value)
{
    using kw::os::kExactPow10;
    if (!std::isfinite(value)) return value;
    if (value == 0) return 0.0;   // the text form of -0 reads back as 0
    const double a = std::fabs(value);
    // A whole number of up to 15 digits has no more digits to round: amounts mostly are.
    if (a < 1e15 && std::floor(a) == a) return value;
    // Money and rates lie far inside 1e-8 .. 1e15; outside that band the text form decides.
    if (!(a >= 1e-8 && a < 1e15)) return round15ByText(value);
    // Scale by 10^k so that the exact product has 15 digits before the point: 1e14 <= a x 10^k < 1e15.
    // The binary exponent gives k or one more; the product tells which.
    int k = 14 - decimalExponentBelow(a);
    if (k < 0) k = 0;
    if (k > 22) k = 22;
    double p = a * kExactPow10[k];
    // The rounding error of the product (a x 10^k == p + err exactly) decides only at an edge, where
    // p itself is 1e14, 1e15 or a whole number and a half; it is worked out there alone.
    const auto error = [&] { return std::fma(a, kExactPow10[k], -p); };
    while (k > 0 && (p > 1e15 || (p == 1e15 && error() >= 0))) {
        --k;
        p = a * kExactPow10[k];
    }
    while (k < 22 && (p < 1e14 || (p == 1e14 && error() < 0))) {
        ++k;
        p = a * kExactPow10[k];
    }
    if (!(p >= 1e14 && p <= 1e15)) return round15ByText(value);
    // Round the exact product p + err to a whole number, a half going up as the decimal text
    // form does. p's fraction is exact, and err is below half a unit of p's last place.
    const double whole = std::floor(p);
    const double above = (p - whole) - 0.5;
    const double n = (above > 0 || (above == 0 && error() >= 0)) ? whole + 1 : whole;
    // n and 10^k are exact, so the quotient is the double nearest the 15-digit decimal, as reading
    // the text back gives.
    const double r = n / kExactPow10[k];
    return value < 0 ? -r : r;
}

namespace {

bool isPlaceholder(QChar c) { return c == u'0' || c == u'#'; }

} // namespace

QString NumberAsStored(double value)
{
    if (!std::isfinite(value)) return QStringLiteral("범위초과");
    // A whole number of up to fifteen digits (a count, nearly every amount) is its digits, as the
    // general form writes it.
    if (std::abs(value) < 1e15 && std::trunc(value) == value) return QString::number(qint64(value));
    return kw::os::PlainDigits(value);
}

QString FormatNumber(double value, const QString& pattern)
{
    // No finite number (a sum that overflowed) is marked; every other value is written in its
    // digits, however many the pattern's integer part takes.
    if (!std::isfinite(value)) return NumberAsStored(value);
    // A whole amount in the grouped patterns of amounts is written from its digits directly: "#,##0"
    // shows at least one digit, "0,000" at least four.
    if ((pattern == u"#,##0" || pattern == u"0,000") && std::abs(value) < 1e15 && std::floor(value) == value) {
        const qint64 whole = qint64(std::abs(value));
        QString d = whole == 0 ? QString() : QString::number(whole);
        const qsizetype least = pattern[0] == u'0' ? 4 : 1;
        if (d.size() < least) d.prepend(QString(least - d.size(), u'0'));
        for (qsizetype p = d.size() - 3; p > 0; p -= 3) d.insert(p, u',');
        return value < 0 && whole != 0 ? QLatin1Char('-') + d : d;
    }
    const int dot = pattern.indexOf(u'.');
    const QString intPat = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPat = dot < 0 ? QString() : pattern.mid(dot + 1);

    int decimals = 0, minDecimals = 0;
    for (QChar c : fracPat) {
        if (c == u'0') { ++decimals; minDecimals = decimals; }
        else if (c == u'#') ++decimals;
    }
    QString intDigits, fracDigits;
    kw::os::RoundedDigits(value, decimals, intDigits, fracDigits);

    // Grouping: a comma standing between digit placeholders of the integer part.
    bool grouping = false;
    {
        const int first = int(std::find_if(intPat.begin(), intPat.end(), isPlaceholder) - intPat.begin());
        const int comma = intPat.indexOf(u',', first);
        if (comma > first) {
            for (int k = comma + 1; k < intPat.size(); ++k)
                if (isPlaceholder(intPat[k])) { grouping = true; break; }
        }
    }

    QString intOut;
    if (grouping) {
        QString prefix, suffix, places;
        int k = 0;
        while (k < intPat.size() && !isPlaceholder(intPat[k]) && intPat[k] != u',') prefix += intPat[k++];
        for (; k < intPat.size(); ++k) {
            if (isPlaceholder(intPat[k])) places += intPat[k];
            else if (intPat[k] != u',') suffix += intPat[k];
        }
        const int zeros = int(places.size() - places.indexOf(u'0'));
        QString d = intDigits;
        if (places.contains(u'0') && d.size() < zeros) d = QString(zeros - d.size(), u'0') + d;
        intOut = prefix + kw::os::GroupThousands(d) + suffix;
    } else {
        // Digits fill the placeholders from the right; literals stay where they stand; digits
        // left over go in front of the leftmost placeholder.
        int di = int(intDigits.size()) - 1;
        int firstPlace = -1;
        for (int k = 0; k < intPat.size(); ++k)
            if (isPlaceholder(intPat[k])) { firstPlace = k; break; }
        QString out;
        for (int k = int(intPat.size()) - 1; k >= 0; --k) {
            const QChar c = intPat[k];
            if (isPlaceholder(c)) {
                if (di >= 0) out.prepend(intDigits[di--]);
                else if (c == u'0') out.prepend(u'0');
                if (k == firstPlace && di >= 0) {
                    out.prepend(intDigits.left(di + 1));
                    di = -1;
                }
            } else {
                out.prepend(c);
            }
        }
        if (firstPlace < 0) out = intDigits + out;
        intOut = out;
    }

    QString fracOut;
    if (dot >= 0) {
        QString f = fracDigits;
        while (f.size() > minDecimals && f.endsWith(u'0')) f.chop(1);
        fracOut = QStringLiteral(".") + f;
    }
    const bool nonZero = std::any_of(intDigits.begin(), intDigits.end(), [](QChar c) { return c != u'0'; }) ||
                         std::any_of(fracDigits.begin(), fracDigits.end(), [](QChar c) { return c != u'0'; });
    return (value < 0 && nonZero ? QStringLiteral("-") : QString()) + intOut + fracOut;
}

} // namespace kw::text
