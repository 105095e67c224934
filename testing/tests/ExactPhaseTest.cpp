// Covers testing/ExactPhase.cpp: fractions whose exact values are known
// from the binary value of f, small and far beyond 2^53, of either sign.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "testing/ExactPhase.h"

namespace orvel::testing {
namespace {

TEST(ExactPhase, FractionsOfKnownProducts) {
  struct Case {
    double f;
    std::int64_t n;
    long double expected;
  };
  const std::vector<Case> cases{
      {0.25, 3, 0.75L},
      {-0.25, 3, 0.25L},
      {0.25, -3, 0.25L},
      {-0.25, -3, 0.75L},
      // 0.1 is 3602879701896397 2^-55, a little above a tenth: ten of it
      // pass one whole cycle by 2^-54, which double arithmetic rounds away.
      {0.1, 10, 0x1p-54L},
      // 0.375 (2^62 + 3): the first product is whole, 3 x 0.375 leaves 1/8.
      {0.375, (std::int64_t{1} << 62) + 3, 0.125L},
      // (1 - 2^-53) (2^53 + 1) = 2^53 + 1 - 1 - 2^-53: the fraction 1 - 2^-53.
      {1 - 0x1p-53, (std::int64_t{1} << 53) + 1, 1 - 0x1p-53L},
      {3.0, 12345, 0.0L},
      {0.0, 12345, 0.0L},
  };
  for (const Case& c : cases) EXPECT_EQ(ExactCycleFraction(c.f, c.n), c.expected) << c.f << " x " << c.n;
  EXPECT_EQ(ExactAngle(0.25, 0.5, 1), std::numbers::pi_v<long double> / 2 + 0.5L);
}

// The angles less whole turns as mpmath gives them at 400 bits, each
// within half an ulp of long double (2^-63) once written as a literal.
TEST(ExactPhase, SweepAnglesOfKnownProducts) {
  struct Case {
    double h, b;
    std::int64_t m;
    long double expected;
  };
  const std::vector<Case> cases{
      {0.25, 0.5, 10, -1.415926535897932384626434L},       // 30 - 10 pi
      {0x1p-20, 0.0, 1 << 30, -2.723842610921788162354942L},  // 2^40
      // -1.5 10^9 rad, a position beyond what a double's product holds.
      {-0.1, 3.7, 123457, 3.076670026859789052908765L},
  };
  for (const Case& c : cases) {
    const long double size = std::fabs(c.h) * c.m * c.m + std::fabs(c.b) * c.m;
    EXPECT_NEAR(static_cast<double>(ExactSweepAngle(c.h, c.b, c.m) - c.expected), 0.0,
                0x1p-62 + 0x1p-110 * static_cast<double>(size) + 0x1p-63)
        << c.h << " " << c.b << " " << c.m;
  }
}

// Degrees whose exact values are known: steps whose products need no
// rounding in double arithmetic (fmod is exact), of either sign, with
// offsets beyond a turn; and a step of 0.1 (a little above a tenth), whose
// 10^9 + 7 steps pass 277777 turns and 280.7 degrees by 10^9 + 7 times
// the excess of the double 0.1 over a tenth, 2^-55 / 5.
TEST(ExactPhase, DegreesOfKnownProducts) {
  struct Case {
    double step, offset;
    std::int64_t n;
  };
  const std::vector<Case> cases{{7.5, 0.0, 1000003}, {-7.5, 10.0, 77}, {22.5, -1000.0, 123456789},
                                {0.375, 725.0, 99}, {-0.125, -0.5, 5}, {45.0, 0.0, 8}};
  for (const Case& c : cases) {
    double expected = std::fmod(c.step * static_cast<double>(c.n) + c.offset, 360.0);
    if (expected < 0) expected += 360.0;
    EXPECT_EQ(ExactDegrees(c.step, c.offset, c.n), static_cast<long double>(expected)) << c.step << " " << c.n;
  }
  // 0.1 = 3602879701896397 2^-55 = 1/10 + 2^-55 / 5.
  const std::int64_t n = 1000000007;
  const long double excess = static_cast<long double>(n) * 0x1p-55L / 5;
  EXPECT_NEAR(static_cast<double>(ExactDegrees(0.1, 0.0, n) - (280.7L + excess)), 0.0, 1e-15);
  EXPECT_THROW(ExactDegrees(1.0, 0.0, std::int64_t{1} << 60), std::invalid_argument);
}

TEST(ExactPhase, RefusesFrequenciesTooSmallForItsIntegers) {
  EXPECT_THROW(ExactCycleFraction(1e-19, 5), std::invalid_argument);
}

}  // namespace
}  // namespace orvel::testing
