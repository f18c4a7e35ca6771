#pragma once
// The digits of a number as every layer writes it for the clerk: at most 15 significant digits (the
// digits a double holds; what lies beyond them is the binary form's noise) and never with an
// exponent, however large or small the value: 3.1E+16 is written 31000000000000000, 1E-20 as
// 0.00000000000000000001.
#include <QString>

namespace kw::os {

// |value| at 15 significant digits, rounded half away from zero to `decimals` places (0 or more):
// intDigits the integer digits without leading zeros (empty for a value below 1), fracDigits exactly
// `decimals` digits. value must be finite.
void RoundedDigits(double value, int decimals, QString& intDigits, QString& fracDigits);

// The double nearest `value` rounded as RoundedDigits rounds it (its 15-digit figure, half away from
// zero, at `decimals` places): 150000000.015 at 2 decimals gives 150000000.02, 913636144504609.88 gives
// 913636144504610. No negative zero; a value that is no finite number comes back as it is.
double RoundedValue(double value, int decimals);

// Commas between each three digits of a string of integer digits ("1234567" gives "1,234,567").
QString GroupThousands(const QString& intDigits);

// A finite value rounded to `decimals` places (0 or more), written with exactly that many decimals:
// "-" before a value that does not come out as zero, at least one integer digit, thousands grouped
// with commas when asked (3.1E+16 at 2 decimals gives "31,000,000,000,000,000.00").
QString FixedDigits(double value, int decimals, bool thousands);

// A finite value in plain digits at 15 significant digits: "-" before a value that is not zero,
// at least one integer digit, the decimals it has and no trailing zero after the point, thousands
// grouped with commas when asked ("31000000000000000", "-0.5", "123.456", "0"). A value that is no
// finite number gives an empty text: each caller writes its own mark for it.
QString PlainDigits(double value, bool thousands = false);

} // namespace kw::os
