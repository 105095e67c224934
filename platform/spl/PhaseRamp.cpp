// Exact phases of long runs: the fraction of f n (or the degrees of n
// step less whole turns) as two doubles once per stretch of samples, and
// within the stretch a product that needs no rounding.
// Tested by: platform/spl/tests/ToneLongRunTest.cpp,
// platform/spl/tests/DegreeRampTest.cpp
#include "platform/spl/PhaseRamp.h"

#include <algorithm>
#include <bit>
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

// a b as the rounded product and its exact error.
TTwoDoubles TwoProduct(double a, double b) {
  const double p = a * b;
  return {p, std::fma(a, b, -p)};
}

// x less its nearest multiple of 360, in [-180, 180]: exact for |x| below
// 2^53, as 360 k is then exact and, for |x| >= 180, within a factor of 2
// of x, so that the difference needs no rounding.
double LessTurns(double x) { return x - 360.0 * std::nearbyint(x / 360.0); }

// The degrees of step s (|step| <= 180, 0 <= s < 2^53) less whole turns, as
// Hi + Lo, Hi in [-180, 180], to within about 2^-60 degrees: s = sh 2^26 +
// sl, both parts below 2^27, and step 2^26 taken to its turns exactly, so
// that each product is below 2^35 and its turns come off exactly.
TTwoDoubles DegreesOfProduct(double step, std::uint64_t s) {
  const double sh = static_cast<double>(s >> 26), sl = static_cast<double>(s & ((std::uint64_t{1} << 26) - 1));
  const TTwoDoubles high = TwoProduct(sh, LessTurns(std::ldexp(step, 26)));
  const TTwoDoubles low = TwoProduct(sl, step);
  const TTwoDoubles sum = TwoSum(LessTurns(high.Hi), LessTurns(low.Hi));
  return {LessTurns(sum.Hi), sum.Lo + (high.Lo + low.Lo)};
}

// yes ? a : b, both worked out and one kept by a mask of bits, the same
// bits as the choice. Written as a choice of doubles, the compiler works out
// only the arm chosen, behind a branch (under the default trapping floating
// point it may not work out an arm the source does not), and the loop stays
// scalar. With the mask the AVX2 build of a loop vectorises; the baseline
// build, without compares into 64-bit lanes, stays scalar.
double Choose(bool yes, double a, double b) {
  const std::uint64_t mask = 0 - static_cast<std::uint64_t>(yes);
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & mask) | (std::bit_cast<std::uint64_t>(b) & ~mask));
}

// Samples from..to - 1 of one stretch, base (Hi + Lo, Hi in [-180, 180])
// being the degrees of the stretch's start with the offset: step i = lead
// i + rest i, lead i exact and stripped of whole turns exactly, rest i
// below 2^-30 degrees. Three roundings of numbers below 512 make the
// angle; the turns added or taken to bring it into [0, 360] are exact or
// round once more below 360.
ORVEL_WIDE_LOOP void DegreeStretch(double lead, double rest, double baseHi, double baseLo, int from, int to,
                                   double* x) {
  for (int i = from; i < to; ++i) {
    const double index = i;
    const double degrees = lead * index;
    const double turns = (degrees * (1.0 / 360.0) + kRounder) - kRounder;
    double a = ((degrees - 360.0 * turns) + baseHi) + (rest * index + baseLo);
    a = Choose(a >= 360.0, a - 360.0, a);
    a = Choose(a < 0.0, a + 360.0, a);
    // A tiny negative angle rounds to 360 itself, which stands for the turn's end.
    x[i - from] = Choose(a < 0.0, a + 360.0, a);
  }
}

// Calls Body(stretch, from, to, done) for the samples first .. first + n - 1
// cut into stretches that start at multiples of kStretch counted from sample
// 0, so that a sample's angle is worked out the same way whatever block it is
// in: samples from .. to - 1 of the stretch starting at sample `stretch` go to
// the output from index `done` on.
template <class F>
void ForEachStretch(std::int64_t first, int n, F&& Body) {
  std::int64_t stretch = first - (first & (kStretch - 1));
  int from = static_cast<int>(first - stretch);
  for (int done = 0; done < n; stretch += kStretch, from = 0) {
    const int to = static_cast<int>(std::min<std::int64_t>(kStretch, from + std::int64_t{n - done}));
    Body(stretch, from, to, done);
    done += to - from;
  }
}

}  // namespace

void AngleRamp(double f, double phase, std::int64_t first, double* theta, int n) {
  // Whole cycles per sample change no angle.
  f = Fraction(f);
  phase = std::remainder(phase, kTwoPi);
  const double lead = LeadingPart(f), rest = f - lead;
  ForEachStretch(first, n, [&](std::int64_t stretch, int from, int to, int done) {
    const TTwoDoubles start = FractionOfProduct(f, stretch);
    Stretch(lead, rest, start.Hi, start.Lo, phase, from, to, theta + done);
  });
}

void DegreeRamp(std::int64_t first, double step, double offset, double* x, int n) {
  // Whole turns of the step and of the offset change no angle (remainder is exact).
  step = std::remainder(step, 360.0);
  offset = std::remainder(offset, 360.0);
  const double lead = LeadingPart(step), rest = step - lead;
  ForEachStretch(first, n, [&](std::int64_t stretch, int from, int to, int done) {
    // The start counted back from 0 is the start counted on, turned round.
    TTwoDoubles start = DegreesOfProduct(step, stretch >= 0 ? static_cast<std::uint64_t>(stretch)
                                                            : 0 - static_cast<std::uint64_t>(stretch));
    if (stretch < 0) start = {-start.Hi, -start.Lo};
    const TTwoDoubles base = TwoSum(start.Hi, offset);
    DegreeStretch(lead, rest, LessTurns(base.Hi), base.Lo + start.Lo, from, to, x + done);
  });
}

}  // namespace spl
