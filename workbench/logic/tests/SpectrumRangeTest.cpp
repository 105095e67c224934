// The quote spectrum window's range of bars, its texts and the spectrum by
// period.
// Covers: formSpectrumRange.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/classlib/LargeBlocks.h"
#include "testing/TestSupport.h"
#include "workbench/logic/HistoryFile.h"
#include "workbench/logic/formSpectrumRange.h"

namespace workbench {
namespace {

using orvel::testing::RaisedMessage;

TEST(SpectrumRange, TrackBarsOfAHistory) {
  struct TCase {
    int LastIndex;
    TRangeTrackBars Bars;
  };
  const TCase cases[] = {
      {999, {999, 20, 0, 999, 10}},    // a tick every 19.98 bars, rounded
      {1025, {1025, 20, 0, 1025, 10}},  // 20.5 rounds to even
      {1075, {1075, 22, 0, 1075, 10}},  // 21.5 rounds to even
      {4999, {4999, 100, 0, 4999, 10}},
      {24, {24, 0, 0, 24, 10}},
      {5, {5, 0, 0, 5, 5}},      // a short history gives the bars it has
      {1, {1, 0, 0, 1, 1}},
      {0, {0, 0, 0, 0, 0}},   // one bar: the track bars stop at it
      {-1, {0, 0, 0, 0, 0}},  // no bars
  };
  for (const TCase& c : cases) EXPECT_EQ(RangeTrackBars(c.LastIndex), c.Bars) << c.LastIndex;
}

TEST(SpectrumRange, TheRangeKeepsElevenBarsWhereTheHistoryHasThem) {
  struct TCase {
    int From, To, Expected;
  };
  const TCase cases[] = {
      {45, 50, 40},    // tbTo moved to 50 while tbFrom was 45
      {1, 999, 1},     // a wide range stays
      {40, 50, 40},    // exactly 11 bars
      {41, 50, 40},
      {900, 500, 490},  // tbFrom moved past tbTo comes back to 11 bars before it
      {1, 5, 0},        // a history of six bars gives all six
      {0, 0, 0},        // one bar
      {3, 12, 2},
  };
  for (const TCase& c : cases) EXPECT_EQ(RangeFrom(c.From, c.To), c.Expected) << c.From << ".." << c.To;
}

THistory HistoryOf(std::int32_t period, int bars) {
  THistory history;
  history.Period = period;
  history.LastIndex = bars - 1;
  for (int i = 0; i < bars; ++i) {
    THistoryBar bar;
    // 2024-03-15 10:00 UTC plus i periods.
    bar.Time = 1710496800 + i * period * 60;
    bar.Open = 1.1 + i * 0.001;
    bar.Low = bar.Open - 0.002;
    bar.High = bar.Open + 0.003;
    bar.Close = bar.Open + 0.0005 * (i % 3);
    history.Bars.push_back(bar);
  }
  return history;
}

TEST(SpectrumRange, BarLabelsShowTheBarsTime) {
  TPriceChart hourly;
  SetHistoryBars(hourly, HistoryOf(60, 30));
  EXPECT_EQ(RangeBarLabel(hourly, 0), "bar 0 15.03.24 10:00");
  EXPECT_EQ(RangeBarLabel(hourly, 25), "bar 25 16.03.24 11:00");
  TPriceChart daily;
  SetHistoryBars(daily, HistoryOf(1440, 30));
  EXPECT_EQ(RangeBarLabel(daily, 3), "bar 3 18.03.24");
  // A position the track bars may hold before any history is open.
  EXPECT_EQ(RangeBarLabel(TPriceChart{}, 100), "bar 100");
  EXPECT_EQ(RangeBarLabel(daily, 30), "bar 30");
  EXPECT_EQ(RangeBarLabel(daily, -1), "bar -1");
}

TEST(SpectrumRange, ClosesOfTheRange) {
  TPriceChart chart;
  std::vector<double> expected;
  {
    // The chart alone holds the candles once the history is gone.
    const THistory history = HistoryOf(60, 30);
    SetHistoryBars(chart, history);
    for (int i = 5; i <= 15; ++i) expected.push_back(history.Bars[static_cast<std::size_t>(i)].Close);
  }
  const std::weak_ptr<const void> candles = chart.Bars.Owner();
  TSharedValues closes = RangeCloses(chart, 5, 15);
  // Read through a const holder: a write would make the values its own.
  const TSharedValues& view = closes;
  EXPECT_EQ(std::vector<double>(view.begin(), view.end()), expected);
  // Read in place, and the candles outlive the chart while the view lasts.
  EXPECT_EQ(view.data(), chart.Bars.Close().data() + 5);
  chart = TPriceChart{};
  EXPECT_FALSE(candles.expired());
  EXPECT_EQ(view[10], expected[10]);
  closes = {};
  EXPECT_TRUE(candles.expired());

  SetHistoryBars(chart, HistoryOf(60, 30));
  EXPECT_EQ(RangeCloses(chart, 0, 29).size(), 30u);
  EXPECT_EQ(RaisedMessage([&] { RangeCloses(chart, 20, 30); }), "The bars 20 .. 30 are not among the 30 candles");
  EXPECT_EQ(RaisedMessage([&] { RangeCloses(chart, -1, 9); }), "The bars -1 .. 9 are not among the 30 candles");
  EXPECT_EQ(RaisedMessage([&] { RangeCloses(chart, 9, 8); }), "The bars 9 .. 8 are not among the 30 candles");
}

TEST(SpectrumRange, SpectrumByPeriod) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Lines as a spectrum chart holds them: ascending frequency from 0.
  const std::vector<double> frequencies = {0, 0.0025, 0.004, 0.005, 0.01, 0.25, 0.3, 0.5};
  const std::vector<double> values = {99, 50, 40, 7, 3, 4, nan, 1};
  const TPeriodSpectrum s = SpectrumByPeriod(frequencies, values, false);
  // Frequency 0 has no period, and a value that is not a number is no point.
  EXPECT_EQ(s.Periods, (std::vector<double>{2, 4, 100, 200, 250, 400}));
  EXPECT_EQ(s.Values, (std::vector<double>{1, 4, 3, 7, 40, 50}));
  // Periods of 200 bars and more are drawn, but the scale follows the
  // shorter ones only; the line at frequency 0 counts for nothing.
  EXPECT_EQ(s.Maximum, 4);
  EXPECT_EQ(s.Minimum, 0);
}

// A stop asked for gives no points, to discard; without one the same lines
// give all of theirs.
TEST(SpectrumRange, AStoppedSpectrumByPeriodHasNoPoints) {
  std::vector<double> frequencies(300000), values(300000, 2.0);
  for (std::size_t k = 0; k < frequencies.size(); ++k) frequencies[k] = 0.5 * static_cast<double>(k + 1) / 300000;
  std::stop_source stop;
  EXPECT_EQ(SpectrumByPeriod(frequencies, values, false, stop.get_token()).Periods.size(), frequencies.size());
  stop.request_stop();
  const TPeriodSpectrum s = SpectrumByPeriod(frequencies, values, false, stop.get_token());
  EXPECT_TRUE(s.Periods.empty());
  EXPECT_TRUE(s.Values.empty());
  EXPECT_EQ(s.Maximum, 0);
}

TEST(SpectrumRange, ADecibelSpectrumReachesDownTheScale) {
  // Lines of a logarithmic spectrum lie below 0 dB: the scale spans them,
  // up to 0, by the periods below 200 bars only.
  const TPeriodSpectrum s = SpectrumByPeriod(std::vector<double>{0.001, 0.1, 0.25, 0.5},
                                             std::vector<double>{-150, -20, -3, -60}, true);
  EXPECT_EQ(s.Periods, (std::vector<double>{2, 4, 10, 1000}));
  EXPECT_EQ(s.Minimum, -60);
  EXPECT_EQ(s.Maximum, 0);
}

TEST(SpectrumRange, TinyScalesLabelInExponentForm) {
  struct TCase {
    double Lo, Hi;
    bool Exponent;
  } const cases[] = {
      {0, 1.5e-5, true},   // the power of hourly closes
      {0, 0.0099, true},   //
      {0, 0.01, false},    // three decimals tell 0.001 steps apart
      {-120, 0, false},    // decibels
      {0, 0, false},       // nothing to label
      {-1e-4, 0, true},    //
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SpectrumScaleNeedsExponent(c.Lo, c.Hi), c.Exponent) << c.Lo << " .. " << c.Hi;
}

TEST(SpectrumRange, SpectrumByPeriodOfOtherLines) {
  // A spectrum around 0: the points still come in period order.
  const TPeriodSpectrum around = SpectrumByPeriod(std::vector<double>{-0.5, -0.25, 0, 0.25, 0.5},
                                                  std::vector<double>{1, 2, 3, 4, 5}, false);
  EXPECT_EQ(around.Periods, (std::vector<double>{-4, -2, 2, 4}));
  EXPECT_EQ(around.Values, (std::vector<double>{2, 1, 5, 4}));
  EXPECT_EQ(around.Maximum, 5);
  // Only values above 0 raise the scale.
  const TPeriodSpectrum silent =
      SpectrumByPeriod(std::vector<double>{0, 0.1, 0.2}, std::vector<double>{0, 0, -1}, true);
  EXPECT_EQ(silent.Periods, (std::vector<double>{5, 10}));
  EXPECT_EQ(silent.Maximum, 0);
  EXPECT_EQ(silent.Minimum, -1);
  EXPECT_TRUE(SpectrumByPeriod({}, {}, false).Periods.empty());
  // A line so close to 0 that its period overflows has no point either.
  const TPeriodSpectrum tiny = SpectrumByPeriod(std::vector<double>{1e-310, 0.5}, std::vector<double>{8, 2}, false);
  EXPECT_EQ(tiny.Periods, (std::vector<double>{2}));
}

// "Расчет" again over the same range: the periods of as many lines go into
// the memory the points of the last ones left, not into pages anew.
TEST(SpectrumRange, ThePeriodsOfAsManyLinesAgainTakeTheMemoryOfTheLast) {
  const std::size_t lines = classlib::LargeBlockSize / sizeof(double) + 1;
  std::vector<double> frequencies(lines), values(lines);
  for (std::size_t k = 0; k < lines; ++k) {
    frequencies[k] = 0.5 * static_cast<double>(k) / static_cast<double>(lines - 1);
    values[k] = static_cast<double>(k % 7);
  }
  TPeriodSpectrum first = SpectrumByPeriod(frequencies, values, false);
  ASSERT_EQ(first.Periods.size(), lines - 1);
  const double* shown = first.Periods.data();
  first = {};
  const TPeriodSpectrum again = SpectrumByPeriod(frequencies, values, false);
  EXPECT_EQ(again.Periods.data(), shown);
  EXPECT_EQ(again.Values.data(), shown + lines);
  EXPECT_EQ(again.Periods[0], 2);
  EXPECT_EQ(again.Values[lines - 2], 1);
}

TEST(SpectrumRange, APowerSpectrumScaleStartsAtZero) {
  // A power spectrum's lines are never below 0; the round-off of a line
  // near 0 may be, and it must not pull the scale down with it. The points
  // themselves stay as computed.
  const std::vector<double> frequencies = {0, 0.01, 0.1, 0.25};
  const std::vector<double> values = {3, -5.29e-21, 2e-6, 1e-7};
  const TPeriodSpectrum power = SpectrumByPeriod(frequencies, values, false);
  EXPECT_EQ(power.Minimum, 0);
  EXPECT_EQ(power.Maximum, 2e-6);
  EXPECT_EQ(power.Values, (std::vector<double>{1e-7, 2e-6, -5.29e-21}));
  EXPECT_EQ(SpectrumByPeriod(frequencies, values, true).Minimum, -5.29e-21);
}

TEST(SpectrumRange, RangesThatGiveNoSpectrum) {
  TPriceChart chart;
  TPriceBarList bars;
  // Long enough for the closes to be scanned a block at a time.
  for (int i = 0; i < 3000; ++i) bars.push_back({static_cast<double>(i + 1), 1, 2, 0.5, 1.5 + i});
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  bars[20].Close = nan;
  bars[5].Close = -inf;
  bars[2101].Close = inf;
  chart.Bars = std::move(bars);
  struct TCase {
    int From, To;
    std::string Refusal;
  } const cases[] = {
      {6, 16, ""},  // 11 bars, the fewest the track bars keep
      {6, 19, ""},
      {0, 9, "Недостаточно исторических данных для анализа: нужно не меньше 11 баров, в диапазоне 10"},
      {3, 3, "Недостаточно исторических данных для анализа: нужно не меньше 11 баров, в диапазоне 1"},
      {5, 2, "Недостаточно исторических данных для анализа: нужно не меньше 11 баров, в диапазоне 0"},
      {10, 29, "Цена закрытия бара 20 не является конечным числом: спектр не рассчитан"},
      {21, 29, "Недостаточно исторических данных для анализа: нужно не меньше 11 баров, в диапазоне 9"},
      {19, 29, "Цена закрытия бара 20 не является конечным числом: спектр не рассчитан"},
      {0, 29, "Цена закрытия бара 5 не является конечным числом: спектр не рассчитан"},
      {21, 2100, ""},
      {21, 2999, "Цена закрытия бара 2101 не является конечным числом: спектр не рассчитан"},
  };
  for (const TCase& c : cases) EXPECT_EQ(RangeRefusal(chart, c.From, c.To), c.Refusal) << c.From << " .. " << c.To;
}

TEST(SpectrumRange, SpectraThatCannotBeShown) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const std::string overflow =
      "Цены диапазона так велики, что их спектр выходит за пределы чисел с плавающей точкой: спектр не рассчитан";
  EXPECT_EQ(SpectrumRefusal(std::vector<double>{0, 1e-300, 1e300, -60}), "");
  EXPECT_EQ(SpectrumRefusal(std::vector<double>{}), "");
  EXPECT_EQ(SpectrumRefusal(std::vector<double>{1, inf, 2}), overflow);
  EXPECT_EQ(SpectrumRefusal(std::vector<double>{nan}), overflow);
  std::vector<double> lines(5000, 1e-9);
  EXPECT_EQ(SpectrumRefusal(lines), "");
  lines[3001] = nan;
  EXPECT_EQ(SpectrumRefusal(lines), overflow);
}

}  // namespace
}  // namespace workbench
