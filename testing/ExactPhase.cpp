// Exact phases of long runs in 128-bit integers.
// Tested by: testing/tests/ExactPhaseTest.cpp
#include "testing/ExactPhase.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace orvel::testing {

long double ExactCycleFraction(double f, std::int64_t n) {
  if (f == 0 || n == 0) return 0;
  if (!(std::fabs(f) >= 0x1p-60)) throw std::invalid_argument("ExactCycleFraction: |f| below 2^-60");
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(f), &exponent);  // |f| = mantissa 2^exponent
  unsigned __int128 m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
  int k = 53 - exponent;  // |f| = m 2^-k
  while (k > 0 && (m & 1) == 0) {
    m >>= 1;
    --k;
  }
  if (k <= 0) return 0;  // a whole number of cycles per sample
  const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  const unsigned __int128 remainder = (m * magnitude) & ((static_cast<unsigned __int128>(1) << k) - 1);
  const long double fraction = std::ldexp(static_cast<long double>(remainder), -k);
  // f n < 0 takes the fraction from the other side of a whole number.
  const bool negative = (f < 0) != (n < 0);
  return negative && remainder != 0 ? 1.0L - fraction : fraction;
}

long double ExactAngle(double f, double phase, std::int64_t n) {
  return 2 * std::numbers::pi_v<long double> * ExactCycleFraction(f, n) + phase;
}

long double ExactSweepAngle(double h, double b, std::int64_t m) {
  using TQuad = __float128;
  // 2 pi as the sum of three doubles (each the nearest to what the ones
  // before leave), summed into 113 bits.
  const TQuad twoPi = (TQuad{6.283185307179586} + TQuad{2.4492935982947064e-16}) + TQuad{-5.989539619436679e-33};
  const TQuad position = static_cast<TQuad>(m);
  const TQuad angle = TQuad{h} * position * position + TQuad{b} * position;
  // Whole turns from the double nearest the angle: one turn off at most
  // leaves the result within 2 pi of 0, as exact.
  const double turns = std::nearbyint(static_cast<double>(angle) / (2 * std::numbers::pi));
  return static_cast<long double>(angle - TQuad{turns} * twoPi);
}

long double ExactDegrees(double step, double offset, std::int64_t n) {
  using TQuad = __float128;
  if (n >= (std::int64_t{1} << 60) || n <= -(std::int64_t{1} << 60))
    throw std::invalid_argument("ExactDegrees: |n| of 2^60 or more");
  // Whole turns of the step and the offset change nothing (remainder is exact).
  const TQuad product = TQuad{std::remainder(step, 360.0)} * static_cast<TQuad>(n);
  // Turns counted from the double nearest the product: exact, and one turn
  // off at most, which the last steps put right.
  TQuad angle = product - TQuad{std::nearbyint(static_cast<double>(product) / 360.0)} * TQuad{360};
  angle += TQuad{std::remainder(offset, 360.0)};
  while (angle < 0) angle += 360;
  while (angle >= 360) angle -= 360;
  return static_cast<long double>(angle);
}

}  // namespace orvel::testing
