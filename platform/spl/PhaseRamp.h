// The angles of consecutive samples of a generator of f cycles per sample,
// taken from each sample's index rather than added up, so that blocks of
// any size, run after run, give the same angles and a long run keeps its
// phase: sample n stands at 2 pi (f n - k) + phase, the whole cycles k
// taken away exactly (f n is split into parts whose products and
// fractions are exact), so that each angle is within 4.5e-15 (five ulps
// of 2 pi) of the exact one whatever n is. The arithmetic per sample is
// the same IEEE operations on every processor, so the angles are the same
// bits.
//
// Tested by: platform/spl/tests/ToneLongRunTest.cpp
#pragma once

#include <cstdint>

namespace spl {

// theta[i] := 2 pi (f (first + i) - k_i) + p for samples first .. first +
// n - 1, with k_i the whole number that leaves |f (first + i) - k_i| <= 1
// and p the phase taken into [-pi, pi].
void AngleRamp(double f, double phase, std::int64_t first, double* theta, int n);

// x[i] := (first + i) step + offset, taken into [0, 360] as x - 360 trunc(x
// / 360), plus 360 when that is negative (a tiny negative rounds to 360
// itself): the phases in degrees of the square and impulse trains, as their
// formula rounds them, the same bits as one sample at a time. first + n
// must stay below 2^53.
void DegreeRamp(std::int64_t first, double step, double offset, double* x, int n);

}  // namespace spl
