#pragma once
// Numbers that are hard to round, for tests that compare two roundings bit for bit: a fixed seeded
// set of amounts and rates as the pay rules form them, halves and nine tenths at every position,
// values next to powers of ten, 15 to 17 significant digits, whole numbers at the edges of the
// fifteen digits, tiny, huge and special values, random bit patterns; each also negated.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kwtest {

// About 50 x randomRounds values (both signs; and a fixed part of about 40,000), the same for a seed.
std::vector<double> HardNumbers(std::size_t randomRounds, std::uint64_t seed);

} // namespace kwtest
