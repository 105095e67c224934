// The exact phase of sample n of a generator of f cycles per sample, for
// the tests of the generators over long runs: any double f is M 2^-k for
// whole numbers M and k, so the fraction of f n is (M n mod 2^k) 2^-k,
// worked out in 128-bit integers and rounded once, to long double, at the
// end.
#pragma once

#include <cstdint>

namespace orvel::testing {

// The fraction of f n in [0, 1), within one rounding of long double.
// Frequencies of magnitude below 2^-60 are refused (an exception), as their
// products need more than 128 bits.
long double ExactCycleFraction(double f, std::int64_t n);

// 2 pi times that fraction, plus the phase, in long double.
long double ExactAngle(double f, double phase, std::int64_t n);

}  // namespace orvel::testing
