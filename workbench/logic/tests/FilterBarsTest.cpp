// The indicator's sum over the bars: every bar, whichever block of bars its
// sum runs in, gets to the last bit the sum of its terms added one by one in
// the order of the coefficients.
// Covers: FilterBars.h.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "workbench/logic/FilterBars.h"

namespace workbench {
namespace {

// Prices and coefficients whose products round differently in every order:
// values of ten magnitudes, both signs.
std::vector<double> Wild(int count, double seed) {
  std::vector<double> v(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    v[static_cast<std::size_t>(i)] = std::sin(seed * (i + 1)) * std::pow(10.0, (i * 7 + static_cast<int>(seed)) % 11 - 5);
  return v;
}

TEST(FilterBars, EveryBarIsItsSumInTheOrderOfTheCoefficients) {
  const struct {
    int Taps, First, Last;
  } cases[] = {
      {1, 0, 40},    // one coefficient: every bar in blocks
      {3, 0, 2},     // no bar past the coefficients
      {5, 2, 12},    // one block and a tail of the first bars
      {8, 9, 16},    // exactly one block
      {24, 0, 203},  // blocks and a tail of 4
      {24, 30, 38},  // a block, then one bar
      {61, 50, 400},
  };
  const std::vector<double> prices = Wild(420, 1.7);
  for (const auto& c : cases) {
    const std::vector<double> taps = Wild(c.Taps, 0.3 + c.Taps);
    std::vector<double> got(prices.size(), -1.0);
    std::vector<int> calls(prices.size(), 0);
    FilterBars(std::span<const double>(taps), c.First, c.Last, [&](int j) { return prices[static_cast<std::size_t>(j)]; },
               [&](int i, double y) {
                 got[static_cast<std::size_t>(i)] = y;
                 ++calls[static_cast<std::size_t>(i)];
               });
    for (int i = 0; i < static_cast<int>(prices.size()); ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (i < c.First || i > c.Last) {
        EXPECT_EQ(calls[at], 0) << c.Taps << " taps, bar " << i;
        continue;
      }
      double y = 0;
      for (int k = 0; k < c.Taps && i - k > 0; ++k) y += taps[static_cast<std::size_t>(k)] * prices[static_cast<std::size_t>(i - k)];
      EXPECT_EQ(calls[at], 1) << c.Taps << " taps, bar " << i;
      EXPECT_EQ(got[at], y) << c.Taps << " taps, bar " << i;
    }
  }
}

}  // namespace
}  // namespace workbench
