#pragma once
// The powers of ten a double holds exactly (10^0 .. 10^22), taken from a table: the rounding of
// every amount scales by them, digits are counted against them, and a table look-up costs nothing
// beside std::pow.
#include <cmath>

namespace kw::os {

inline constexpr int kExactPow10Max = 22;
inline constexpr double kExactPow10[kExactPow10Max + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 10^n: exact from the table for 0 <= n <= 22, std::pow's (the same value there) beyond.
inline double Pow10(int n) { return n >= 0 && n <= kExactPow10Max ? kExactPow10[n] : std::pow(10.0, n); }

} // namespace kw::os
