#include "controls/NumberText.h"

namespace kw::controls {
namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Adds one to a string of decimal digits ("999" -> "1000").
QString incrementDigits(QString digits)
{
    int i = int(digits.size()) - 1;
    while (i >= 0) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            --i;
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    return QLatin1Char('1') + digits;
}

QString stripLeadingZeros(const QString& digits)
{
    int i = 0;
    while (i < digits.size() - 1 && digits[i] == QLatin1Char('0')) ++i;
    const QString s = digits.mid(i);
    return s.isEmpty() ? QStringLiteral("0") : s;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// Rounds to `decimals` places, half away from zero (the sign does not take part).
void roundTo(DecimalText& d, int decimals)
{
    if (d.fracDigits.size() <= decimals) {
        d.fracDigits = d.fracDigits.leftJustified(decimals, QLatin1Char('0'));
        return;
    }
    const bool up = d.fracDigits[decimals] >= QLatin1Char('5');
    QString kept = d.intDigits + d.fracDigits.left(decimals);
    if (up) kept = incrementDigits(kept);
    d.intDigits = stripLeadingZeros(kept.left(kept.size() - decimals));
    d.fracDigits = kept.right(decimals);
}

// The text a number box reads back for a number that needs no rounding ("-1,234.5" with two
// decimals: "-1234.50"): a minus sign first or none, digits with separators before the point, at
// most `decimals` digits after it. A null text for any other text, which the full reading handles.
QString plainNumberText(const QString& text, int decimals)
{
    const qsizetype n = text.size();
    const bool negative = n > 0 && text[0] == QLatin1Char('-');
    QString out;
    out.reserve(n + decimals + 2);
    if (negative) out += QLatin1Char('-');
    bool digit = false, point = false;
    qsizetype fracDigits = 0;
    for (qsizetype i = negative ? 1 : 0; i < n; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            digit = true;
            if (point) {
                if (++fracDigits > decimals) return QString();
                out += c;
            } else if (c != QLatin1Char('0') || out.size() > (negative ? 1 : 0)) {
                out += c;
            }
        } else if (c == QLatin1Char(',') && !point && i > 0) {
            continue;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            if (out.size() == (negative ? 1 : 0)) out += QLatin1Char('0');
            if (decimals > 0) out += QLatin1Char('.');
        } else {
            return QString();
        }
    }
    if (!digit) return QString();
    if (!point) {
        if (out.size() == (negative ? 1 : 0)) out += QLatin1Char('0');
        if (decimals > 0) out += QLatin1Char('.');
    }
    for (qsizetype i = fracDigits; i < decimals; ++i) out += QLatin1Char('0');
    return out;
}

} // namespace

bool ParseNumericText(const QString& text, DecimalText* out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    int begin = 0;
    int end = int(t.size());
    bool negative = false;
    bool signed_ = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        signed_ = true;
        ++begin;
    }
    if (end > begin && (t[end - 1] == QLatin1Char('-') || t[end - 1] == QLatin1Char('+'))) {
        if (signed_) return false;
        negative = t[end - 1] == QLatin1Char('-');
        --end;
    }
    QString intDigits, fracDigits;
    bool point = false;
    for (int i = begin; i < end; ++i) {
        const QChar c = t[i];
        if (isDigit(c)) {
            (point ? fracDigits : intDigits) += c;
        } else if (c == QLatin1Char(',') && !point) {
            // thousands separators are ignored wherever they stand in the integer part
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (intDigits.isEmpty() && fracDigits.isEmpty()) return false;
    if (out) {
        out->negative = negative;
        out->intDigits = stripLeadingZeros(intDigits);
        out->fracDigits = fracDigits;
    }
    return true;
}

QString FormatNumberText(const QString& text, int decimals, bool thousands)
{
    // A number read back without separators (what a number box gives every time it is read) is
    // copied in one pass when it needs no rounding: its digits without the separators and leading
    // zeros, its minus sign, its decimals filled up with zeros.
    if (!thousands) {
        const QString plain = plainNumberText(text, qMax(0, decimals));
        if (!plain.isNull()) return plain;
    }
    DecimalText d;
    if (!ParseNumericText(text, &d)) return text;
    roundTo(d, qMax(0, decimals));
    QString s = thousands ? groupThousands(d.intDigits) : d.intDigits;
    if (decimals > 0) s += QLatin1Char('.') + d.fracDigits;
    return d.negative ? QLatin1Char('-') + s : s;
}

QString FormatTenDigitText(const QString& text)
{
    DecimalText d;
    if (!ParseNumericText(text, &d)) return text;
    roundTo(d, 0);
    const QString digits = d.intDigits.rightJustified(10, QLatin1Char('0'));
    const int first = int(digits.size()) - 7;
    const QString s = digits.left(first) + QLatin1Char('-') + digits.mid(first, 3) + QLatin1Char('-') + digits.right(4);
    return d.negative ? QLatin1Char('-') + s : s;
}

} // namespace kw::controls
