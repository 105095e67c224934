// The indicator's sum over the bars: every bar, whichever block of bars its
// sum runs in, gets to the last bit the sum of its terms added one by one in
// the order of the coefficients, NaN, infinite and denormal prices included:
// what one bar's sum meets stays in that bar. Written out in blocks, the
// sums are the same, and a stop ends them within a block.
// Covers: FilterBars.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stop_token>
#include <utility>
#include <vector>

#include "workbench/logic/Classes_Remez.h"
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
      {8, 9, 16},    // exactly one block of eight
      {8, 9, 24},    // exactly one block of sixteen
      {13, 13, 44},  // two blocks of sixteen
      {24, 0, 203},  // blocks and a tail of 4
      {24, 30, 38},  // a block, then one bar
      {61, 50, 400},
  };
  const std::vector<double> prices = Wild(420, 1.7);
  // The mid prices of highs and lows whose halves round: (high + low) / 2 of
  // each bar, as the input of the mid-price filters reads it.
  const std::vector<double> highs = Wild(420, 2.9), lows = Wild(420, 0.7);
  std::vector<double> mids(prices.size());
  for (std::size_t j = 0; j < mids.size(); ++j) mids[j] = (highs[j] + lows[j]) / 2;
  // Each case through a function of the caller's, and through the inputs
  // read in place, which the many-bar path loads several bars at a time.
  const auto check = [](const char* what, const auto& c, const std::vector<double>& taps,
                        const std::vector<double>& values, auto input) {
    std::vector<double> got(values.size(), -1.0);
    std::vector<int> calls(values.size(), 0);
    FilterBars(std::span<const double>(taps), c.First, c.Last, input, [&](int i, double y) {
      got[static_cast<std::size_t>(i)] = y;
      ++calls[static_cast<std::size_t>(i)];
    });
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (i < c.First || i > c.Last) {
        EXPECT_EQ(calls[at], 0) << what << ", " << c.Taps << " taps, bar " << i;
        continue;
      }
      EXPECT_EQ(calls[at], 1) << what << ", " << c.Taps << " taps, bar " << i;
      EXPECT_EQ(got[at], SumInOrder(taps, values, i)) << what << ", " << c.Taps << " taps, bar " << i;
    }
  };
  for (const auto& c : cases) {
    const std::vector<double> taps = Wild(c.Taps, 0.3 + c.Taps);
    check("a function", c, taps, prices, [&](int j) { return prices[static_cast<std::size_t>(j)]; });
    check("closes in place", c, taps, prices, TBarCloses{prices.data()});
    check("mid prices in place", c, taps, mids, TBarMidPrices{highs.data(), lows.data()});
  }
}

// A NaN, an infinity or a denormal among the prices reaches exactly the bars
// whose sums take that price: in the many-bar paths two or four bars share a
// register, and a bar beside a NaN's bars (or in the register it shares with one)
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
      {"NaNs in the third and fourth lanes of a four", {{42, nan}, {47, nan}}},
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

// Over several blocks of FilterBlockBars bars, every entry is its bar's sum
// (zeros outside first .. last), as one run of FilterBars gives it: the
// blocks that let a stop in change no bit.
TEST(WriteFilterBars, TheBlocksChangeNoEntry) {
  const struct {
    int Taps, First, Last;
  } cases[] = {
      {7, 0, 2 * FilterBlockBars + 100},                         // two whole blocks and a part
      {13, 5, FilterBlockBars + 4},                              // the first block starts off a multiple of 8
      {40, FilterBlockBars - 3, 3 * FilterBlockBars + 2},        // blocks that start past the coefficients
      {3, 0, FilterBlockBars - 1},                               // exactly one block
  };
  for (const auto& c : cases) {
    const std::vector<double> prices = Wild(c.Last + 10, 1.3);
    const std::vector<double> taps = Wild(c.Taps, 0.7 + c.Taps);
    const auto price = [&](int j) { return prices[static_cast<std::size_t>(j)]; };
    std::vector<double> once(prices.size() + 1, 0.0);
    FilterBars(std::span<const double>(taps), c.First, c.Last, price,
               [&](int i, double y) { once[static_cast<std::size_t>(i)] = y; });
    classlib::TLargeVector<double> out;
    ASSERT_TRUE(WriteFilterBars(out, once.size(), std::span<const double>(taps), c.First, c.Last, price,
                                [](int, double y) { return y; }));
    ASSERT_EQ(out.size(), once.size());
    int differing = 0;
    for (std::size_t i = 0; i < once.size(); ++i) differing += SameSum(out[i], once[i]) ? 0 : 1;
    EXPECT_EQ(differing, 0) << c.Taps << " taps, bars " << c.First << " .. " << c.Last;
  }
}

// A stop asked for while the sums run ends them before the next block: the
// bars read stop within the block where the stop came, far short of the
// last, and the writer says it stopped. A long filter's blocks are as many
// products as a short one's, so its bars between two looks are fewer.
TEST(WriteFilterBars, AStopEndsTheSumsWithinTheBlockItCameIn) {
  for (const int count : {9, 300, MaxCoefficients}) {
    const int block = FilterBlockBarsFor(static_cast<std::size_t>(count));
    EXPECT_EQ(block % 16, 0) << count << " taps";
    EXPECT_LE(static_cast<std::int64_t>(block) * count, std::max<std::int64_t>(FilterBlockProducts, 16 * count))
        << count << " taps";
    const int Last = count + 6 * block;
    const std::vector<double> prices = Wild(Last + 1, 2.1);
    const std::vector<double> taps = Wild(count, 1.1);
    const int first = count;
    for (const int stopAt : {-1, first + 10, first + block + 17, first + 4 * block - 1}) {
      std::stop_source stop;
      if (stopAt < 0) stop.request_stop();
      int lastBar = -1;
      const auto price = [&](int j) {
        if (j == stopAt) stop.request_stop();
        return prices[static_cast<std::size_t>(j)];
      };
      classlib::TLargeVector<double> out;
      EXPECT_FALSE(WriteFilterBars(out, static_cast<std::size_t>(Last) + 1, std::span<const double>(taps), first, Last,
                                   price,
                                   [&](int i, double y) {
                                     lastBar = std::max(lastBar, i);
                                     return y;
                                   },
                                   stop.get_token()))
          << count << " taps, stop at " << stopAt;
      const int blockEnd = stopAt < 0 ? -1 : first + ((stopAt - first) / block + 1) * block - 1;
      EXPECT_LE(lastBar, blockEnd) << count << " taps, stop at " << stopAt;
      EXPECT_LT(lastBar, Last - block) << count << " taps, stop at " << stopAt;
    }
  }
}

}  // namespace
}  // namespace workbench
