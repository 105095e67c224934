// Covers DegreeRamp of platform/spl/PhaseRamp.cpp: the square's and
// impulse's phases in degrees, worked out a block at a time in vector
// form, are the very bits of their formula taken one sample at a time, for
// steps of either sign, starts near the counter's limit and lengths that
// leave every tail; and they lie in [0, 360].
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/spl/PhaseRamp.h"

namespace spl {
namespace {

// The formula, one sample at a time.
double Degrees(std::int64_t n, double step, double offset) {
  double x = static_cast<double>(n) * step + offset;
  x -= 360.0 * std::trunc(x / 360.0);
  return x < 0.0 ? x + 360.0 : x;
}

TEST(DegreeRamp, TheBitsOfTheFormulaSampleBySample) {
  struct Case {
    std::int64_t first;
    double step, offset;
  };
  const std::vector<Case> cases{{0, 360.0 * 50.7 / 48000, 10.0},  {12345, 0.3802, -270.0},
                                {0, -7.5, 0.0},                   {2100000000, 1.23456789, 33.3},
                                {999, 360.0 / 16, 0.0},           {5, -0.001, -1e6}};
  for (const Case& c : cases)
    for (int n : {1, 3, 4, 5, 17, 1000}) {
      std::vector<double> x(static_cast<std::size_t>(n));
      DegreeRamp(c.first, c.step, c.offset, x.data(), n);
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(x[static_cast<std::size_t>(i)], Degrees(c.first + i, c.step, c.offset)) << c.first << " " << i;
        EXPECT_GE(x[static_cast<std::size_t>(i)], 0.0);
        EXPECT_LE(x[static_cast<std::size_t>(i)], 360.0);
      }
    }
}

}  // namespace
}  // namespace spl
