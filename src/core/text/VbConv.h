#pragma once
// Number reading and writing as the windows expect it: the lenient reader of typed numbers,
// the strict "is this text a number" test, the 15-significant-digit normalisation of a double,
// and number patterns such as "#,##0.##" or "0000-00-00".
#include <QString>
#include <cmath>

namespace kw::text {

// A text of up to 15 digits with an optional sign and nothing else ("1577600", "-20"), as the
// amount fields hold it, read into value (as Val reads it); false for any other text.
inline bool ReadPlainWhole(const QString& text, double* value)
{
    const qsizetype n = text.size();
    const qsizetype first = n > 0 && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
    if (n - first < 1 || n - first > 15) return false;
    qint64 v = 0;
    for (qsizetype i = first; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9') return false;
        v = v * 10 + (u - u'0');
    }
    *value = text[0] == u'-' ? -double(v) : double(v);
    return true;
}

// Reads a number from the start of a text the lenient way: blanks, tabs and line feeds are
// skipped wherever they stand, an optional sign, digits, a decimal point and an exponent
// (E or D) are read, and reading stops at the first character that can't continue the number.
// "&H1F" and "&O17" read as hexadecimal and octal. No number gives 0.
double Val(const QString& text);

// True when the whole text, blanks around it removed, reads as a decimal number
// (optional sign, digits with an optional decimal point, optional exponent).
bool IsNumericText(const QString& text, double* value = nullptr);

// The double written with 15 significant digits and read back: removes the noise of the binary
// form (100.99999999999999 gives 101).
double Round15(double value);

// Writes a number in a pattern: "0" a digit always written, "#" a digit written only when
// significant, "," between integer digits groups thousands, "." the decimal point, any other
// character is written as it stands (so "0000-00-00" writes 20040101 as 2004-01-01). The value
// is rounded half away from zero to the decimals of the pattern, after the 15-digit
// normalisation. A value that comes out as zero is written without a minus sign. Every finite value
// is written in its digits, never with an exponent (3.1E+16 in "#,##0" gives 31,000,000,000,000,000);
// no finite number is marked as NumberAsStored marks it.
QString FormatNumber(double value, const QString& pattern);

// A number as it is stored, with 15 significant digits, in plain digits without grouping and never
// with an exponent, however large or small ("1398020", "123.5", "31000000000000000",
// "-9223372036854780000"); "범위초과" for a value that is no finite number (a sum that overflowed).
// Never wrapped into another number.
QString NumberAsStored(double value);
// True for a value money and counts can hold: a finite number below 1E+15 in size.
inline bool IsHeldNumber(double value) { return std::isfinite(value) && std::abs(value) < 1e15; }

} // namespace kw::text
