// Covers DegreeRamp of platform/spl/PhaseRamp.cpp: the square's and
// impulse's phases in degrees, against the exact value of the formula with
// the same doubles (testing/ExactPhase.h), for steps of either sign, starts
// near the counter's limit and far beyond it, lengths that leave every
// tail, and steps and offsets of many turns; the same bits whatever the
// blocks; and every angle in [0, 360].
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/spl/PhaseRamp.h"
#include "testing/ExactPhase.h"

namespace spl {
namespace {

// The header's bound, three roundings of numbers below 512 (half an ulp,
// 2^-45, each), and the reference's own rounding to long double with the
// start's few ulps of 2^-60 far below that.
constexpr double kBound = 3 * 0x1p-45 + 0x1p-55;

// How far an angle is from the exact one, around the turn (360 stands for 0).
double TurnDistance(double x, long double exact) {
  const double d = static_cast<double>(std::fabs(static_cast<long double>(x) - exact));
  return std::min(d, 360.0 - d);
}

struct TCase {
  std::int64_t first;
  double step, offset;
};

const std::vector<TCase> kCases{
    {0, 360.0 * 50.7 / 48000, 10.0},
    {12345, 0.3802, -270.0},
    {0, -7.5, 0.0},
    {2100000000, 1.23456789, 33.3},
    {999, 360.0 / 16, 0.0},
    {5, -0.001, -1e6},
    // The bench's impulse step at its position of the review, 9 085 449.
    {9085000, 360.0 / 0.007 / 48000, 0.0},
    // Steps and offsets of many turns, whose products a double cannot hold
    // to the degree.
    {1, 1e20, 0.0},
    {3, 0.5, 1e19},
    {7, -3.3e15, -2.2e17},
    // Far beyond the counter, and counted back from 0.
    {(std::int64_t{1} << 50) - 100, 0.0123456789, 1.0},
    {-5000, 0.77, 12.0},
};

TEST(DegreeRamp, EveryAngleIsWithinItsBoundOfTheExactFormula) {
  for (const TCase& c : kCases)
    for (int n : {1, 3, 4, 5, 17, 1000, 5000}) {
      std::vector<double> x(static_cast<std::size_t>(n));
      DegreeRamp(c.first, c.step, c.offset, x.data(), n);
      for (int i = 0; i < n; ++i) {
        const double a = x[static_cast<std::size_t>(i)];
        const long double exact = orvel::testing::ExactDegrees(c.step, c.offset, c.first + i);
        ASSERT_LE(TurnDistance(a, exact), kBound) << c.first << " " << c.step << " " << i;
        ASSERT_GE(a, 0.0);
        ASSERT_LE(a, 360.0);
      }
    }
}

// The same samples made in one call and in blocks of sizes about the
// stretches of 2048: the bits do not depend on where a block begins.
TEST(DegreeRamp, TheSameBitsWhateverTheBlocks) {
  constexpr int kCount = 20000;
  for (const TCase& c : kCases) {
    std::vector<double> whole(kCount), pieces(kCount);
    DegreeRamp(c.first, c.step, c.offset, whole.data(), kCount);
    const int sizes[] = {1, 7, 2047, 2048, 2049, 3, 4096};
    for (int done = 0, k = 0; done < kCount; ++k) {
      const int size = std::min(sizes[k % 7], kCount - done);
      DegreeRamp(c.first + done, c.step, c.offset, pieces.data() + done, size);
      done += size;
    }
    EXPECT_EQ(whole, pieces) << c.first << " " << c.step;
  }
}

// An angle just below a whole turn rounds to 360, never to 0: the square
// keeps it on the lower level, where the exact angle puts it.
TEST(DegreeRamp, AnAngleJustBelowATurnIsNeverZero) {
  // 2^-60 degrees short of a whole turn at every third sample.
  std::vector<double> x(9);
  DegreeRamp(1, 120.0, -0x1p-60, x.data(), 9);
  for (int i : {2, 5, 8}) EXPECT_EQ(x[static_cast<std::size_t>(i)], 360.0) << i;
}

TEST(DegreeRamp, AStepOrOffsetThatIsNotFiniteGivesNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const auto& [step, offset] : {std::pair{inf, 0.0}, std::pair{1.0, -inf},
                                      std::pair{std::numeric_limits<double>::quiet_NaN(), 0.0}}) {
    std::vector<double> x(4);
    DegreeRamp(10, step, offset, x.data(), 4);
    for (double a : x) EXPECT_TRUE(std::isnan(a)) << step << " " << offset;
  }
}

}  // namespace
}  // namespace spl
