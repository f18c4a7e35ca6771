#pragma once
// Number reading and writing as the windows expect it: the lenient reader of typed numbers,
// the strict "is this text a number" test, the 15-significant-digit normalisation of a double,
// and number patterns such as "#,##0.##" or "0000-00-00".
#include <QString>

namespace kw::text {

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
// normalisation. A value that comes out as zero is written without a minus sign.
QString FormatNumber(double value, const QString& pattern);

} // namespace kw::text
