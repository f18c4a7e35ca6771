#pragma once
// Rounding of money and rates at a decimal position. digits: 0 the units, 2 the hundredths,
// -1 the tens, -3 the thousands. Every premium, tax and net pay is rounded through these.
// Each product is normalised to 15 significant digits before it is cut, so binary noise never
// decides a won: 1,500,000 x 8.51 % cut to 10 won is 127,650.

// Half away from zero.
double RoundOff(double value, double digits);
// Raised by nine tenths of a unit away from zero, then cut: a remainder below a tenth is dropped.
double RoundUp(double value, double digits);
// Cut toward zero.
double RoundDown(double value, double digits);
// Whole number, a half going to the even neighbour (209.5 -> 210, 208.5 -> 208), after the
// 15-significant-digit normalisation: the rounding of whole-won counts and hours on lists.
double RoundHalfEven(double value);
