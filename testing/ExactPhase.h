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

// The angle m (h m + b) of a linear sweep at position m, less the whole
// turns that leave it nearest 0, for the tests of the sweeps: worked out
// in 113-bit binary floating point (exact products while m stays below
// 2^30, else one rounding more), 2 pi to 2^-111, rounded once to long
// double at the end; within 2^-62 + 2^-110 (|h| m^2 + |b| m) of the exact
// value.
long double ExactSweepAngle(double h, double b, std::int64_t m);

// n step + offset less whole turns of 360, in [0, 360), for the tests of
// the square and impulse trains: n step is exact in 113-bit binary
// floating point while |n| stays below 2^60 (53 + 60 bits), the turns come
// off exactly and the offset is added with a rounding of 2^-113 of the
// sum; rounded once to long double at the end.
long double ExactDegrees(double step, double offset, std::int64_t n);

}  // namespace orvel::testing
