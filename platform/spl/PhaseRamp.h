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

// x[i] := (first + i) step + offset less whole turns of 360, in [0, 360]
// (360 only where an angle just below 0 rounds to it): the phases in
// degrees of the square and impulse trains. The turns are taken away
// exactly, as AngleRamp does, so that each x[i] is within 8.6e-14 degrees
// (three roundings below 512) of the exact value of the formula with these
// very doubles, whatever the index, and is the same bits whatever block it
// comes in. first + n must stay within 2^53 of 0; a step or offset that is
// not finite gives NaN.
void DegreeRamp(std::int64_t first, double step, double offset, double* x, int n);

}  // namespace spl
