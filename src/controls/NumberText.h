#pragma once
// Number texts as the typed boxes read and write them: the numeric test and the number patterns
// "#,##0", "#,##0.00", "0", "0.00" and "000-000-0000". Formatting works on the digits themselves, so
// a typed amount is never disturbed by binary floating point.
#include <QString>

namespace kw::controls {

// A number as text: sign, integer digits (no leading zeros except a lone 0) and decimal digits.
struct DecimalText {
    bool negative = false;
    QString intDigits;
    QString fracDigits;
};

// Reads a text as a number: blanks around it, one leading or trailing sign, digits with thousands
// separators anywhere in the integer part (ignored: "1,23" reads 123), at most one decimal point and
// at least one digit. False for anything else.
bool ParseNumericText(const QString& text, DecimalText* out = nullptr);
inline bool IsNumericText(const QString& text) { return ParseNumericText(text, nullptr); }

// The text written with a number pattern: `decimals` decimal places (rounded half away from zero),
// thousands separators when asked. A text that does not read as a number comes back unchanged.
QString FormatNumberText(const QString& text, int decimals, bool thousands);

// The pattern "000-000-0000": at least ten digits (leading zeros added), grouped 3-3-4, digits
// beyond ten in the first group. A text that does not read as a number comes back unchanged.
QString FormatTenDigitText(const QString& text);

} // namespace kw::controls
