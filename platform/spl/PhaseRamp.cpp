// Exact phases of long runs: the fraction of f n as two doubles once per
// stretch of samples, and within the stretch a product that needs no
// rounding. Tested by: platform/spl/tests/ToneLongRunTest.cpp
#include "platform/spl/PhaseRamp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/spl/SimdLoops.h"

namespace spl {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Samples per stretch: within one, the index i < 2^11 times the frequency's
// first 42 bits is exact.
constexpr int kStretchBits = 11;
constexpr int kStretch = 1 << kStretchBits;
// x + 1.5 2^52 - 1.5 2^52 is x rounded to a whole number, for |x| < 2^51.
constexpr double kRounder = 6755399441055744.0;

struct TTwoDoubles {
  double Hi, Lo;
};

// a + b as the rounded sum and its exact error.
TTwoDoubles TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// x less its nearest whole number: exact, within [-1/2, 1/2].
double Fraction(double x) { return x - std::nearbyint(x); }

// The fraction of f m (|f| <= 1/2) as Hi + Lo, |Hi| <= 1/2 nearly, to
// within about 2^-75. m = mh 2^32 + ml; each product is an exact sum of
// two doubles (the fused multiply-add gives the rounding error), and whole
// cycles drop out of each part exactly.
TTwoDoubles FractionOfProduct(double f, std::uint64_t m) {
  const double mh = static_cast<double>(m >> 32), ml = static_cast<double>(m & 0xFFFFFFFFu);
  const double low = f * ml, lowError = std::fma(f, ml, -low);      // |lowError| <= 2^-22
  const double high = f * mh, highError = std::fma(f, mh, -high);   // times 2^32 below
  TTwoDoubles sum = TwoSum(Fraction(low), Fraction(std::ldexp(high, 32)));
  const double carried = sum.Lo;
  sum = TwoSum(Fraction(sum.Hi), Fraction(std::ldexp(highError, 32)));
  const double hi = Fraction(sum.Hi);
  const double lo = (sum.Lo + carried) + lowError;
  const double s = hi + lo;
  return {s, lo - (s - hi)};
}

// The frequency without its last kStretchBits bits, so that its product
// with a stretch's index is exact.
double LeadingPart(double f) {
  std::uint64_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  bits &= ~((std::uint64_t{1} << kStretchBits) - 1);
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Samples from..to - 1 of one stretch from its start's fraction (startHi
// + startLo): f i = lead i + rest i, lead i exact and stripped of whole
// cycles exactly, rest i below 2^-32 cycles.
ORVEL_WIDE_LOOP void Stretch(double lead, double rest, double startHi, double startLo, double phase, int from,
                             int to, double* theta) {
  for (int i = from; i < to; ++i) {
    const double index = i;
    const double cycles = lead * index;
    const double whole = (cycles + kRounder) - kRounder;
    theta[i - from] = kTwoPi * (((cycles - whole) + startHi) + (rest * index + startLo)) + phase;
  }
}

// The fraction of f m for any m: a negative m counts back, the fraction of
// f (-m) is minus that of f m.
TTwoDoubles FractionOfProduct(double f, std::int64_t m) {
  if (m >= 0) return FractionOfProduct(f, static_cast<std::uint64_t>(m));
  const TTwoDoubles back = FractionOfProduct(f, 0 - static_cast<std::uint64_t>(m));
  return {-back.Hi, -back.Lo};
}

// The index goes in as first + i in doubles, exact below 2^53, so that
// the loop needs no conversion of 64-bit integers.
ORVEL_WIDE_LOOP void Degrees(double first, double step, double offset, double* x, int n) {
  for (int i = 0; i < n; ++i) {
    double a = (first + i) * step + offset;
    a -= 360.0 * std::trunc(a / 360.0);
    x[i] = a < 0.0 ? a + 360.0 : a;
  }
}

}  // namespace

void AngleRamp(double f, double phase, std::int64_t first, double* theta, int n) {
  // Whole cycles per sample change no angle.
  f = Fraction(f);
  phase = std::remainder(phase, kTwoPi);
  const double lead = LeadingPart(f), rest = f - lead;
  // Stretches start at multiples of kStretch counted from sample 0, so that
  // a sample's angle is worked out the same way whatever block it is in.
  std::int64_t stretch = first - (first & (kStretch - 1));
  int from = static_cast<int>(first - stretch);
  for (int done = 0; done < n; stretch += kStretch, from = 0) {
    const int to = static_cast<int>(std::min<std::int64_t>(kStretch, from + std::int64_t{n - done}));
    const TTwoDoubles start = FractionOfProduct(f, stretch);
    Stretch(lead, rest, start.Hi, start.Lo, phase, from, to, theta + done);
    done += to - from;
  }
}

void DegreeRamp(std::int64_t first, double step, double offset, double* x, int n) {
  Degrees(static_cast<double>(first), step, offset, x, n);
}

}  // namespace spl
