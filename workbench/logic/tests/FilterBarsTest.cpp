// The indicator's sum over the bars: every bar, whichever block of bars its
// sum runs in, gets to the last bit the sum of its terms added one by one in
// the order of the coefficients, NaN, infinite and denormal prices included:
// what one bar's sum meets stays in that bar.
// Covers: FilterBars.h.
#include <gtest/gtest.h>

#include <cmath>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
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

// The sum of bar i added one by one in the order of the coefficients.
double SumInOrder(const std::vector<double>& taps, const std::vector<double>& prices, int i) {
  double y = 0;
  for (int k = 0; k < static_cast<int>(taps.size()) && i - k > 0; ++k)
    y += taps[static_cast<std::size_t>(k)] * prices[static_cast<std::size_t>(i - k)];
  return y;
}

// The same bits; any NaN is as good as another.
bool SameSum(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (std::isnan(a) && std::isnan(b));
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
      EXPECT_EQ(calls[at], 1) << c.Taps << " taps, bar " << i;
      EXPECT_EQ(got[at], SumInOrder(taps, prices, i)) << c.Taps << " taps, bar " << i;
    }
  }
}

// A NaN, an infinity or a denormal among the prices reaches exactly the bars
// whose sums take that price: in the eight-bar path two bars share a
// register, and a bar beside a NaN's bars (or in the pair it shares with one)
// that came out NaN would have met a lane not its own.
TEST(FilterBars, NaNInfinitiesAndDenormalsStayInTheBarsThatTakeThem) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double tiny = std::numeric_limits<double>::denorm_min();
  const struct {
    const char* What;
    std::vector<std::pair<int, double>> Prices;
  } cases[] = {
      {"a NaN in the first lane of a pair", {{40, nan}}},
      {"a NaN in the second lane of a pair", {{41, nan}}},
      {"NaNs in neighbouring blocks", {{63, nan}, {64, nan}}},
      {"an infinity", {{90, inf}}},
      {"both infinities, a NaN where both meet", {{100, inf}, {103, -inf}}},
      {"denormal prices", {{120, tiny}, {121, -3 * tiny}, {122, 2.5e-310}}},
  };
  for (const int taps : {1, 3, 8, 13}) {
    std::vector<double> coefficients = Wild(taps, 0.9 + taps);
    // A denormal coefficient: its products with ordinary prices are denormal too.
    if (taps > 2) coefficients[1] = 7 * tiny;
    for (const auto& c : cases) {
      std::vector<double> prices = Wild(160, 2.3);
      for (const auto& [at, value] : c.Prices) prices[static_cast<std::size_t>(at)] = value;
      const int last = static_cast<int>(prices.size()) - 1;
      std::vector<double> got(prices.size(), 0.0);
      FilterBars(std::span<const double>(coefficients), 0, last,
                 [&](int j) { return prices[static_cast<std::size_t>(j)]; },
                 [&](int i, double y) { got[static_cast<std::size_t>(i)] = y; });
      int nans = 0;
      for (int i = 0; i <= last; ++i) {
        const double want = SumInOrder(coefficients, prices, i);
        nans += std::isnan(want) ? 1 : 0;
        EXPECT_TRUE(SameSum(got[static_cast<std::size_t>(i)], want))
            << c.What << ", " << taps << " taps, bar " << i << ": " << got[static_cast<std::size_t>(i)] << " for "
            << want;
      }
      // Bars that take no NaN stay numbers: the table has them beside the NaN's bars.
      EXPECT_LT(nans, last / 2) << c.What;
    }
  }
}

}  // namespace
}  // namespace workbench
