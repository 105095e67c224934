// The generator's price chart: candles, preview, view and zoom.
// Covers: formRemezPreview.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/classlib/SysUtils.h"
#include "workbench/logic/HistoryFile.h"
#include "workbench/logic/formRemezPreview.h"

namespace workbench {
namespace {

// Each coefficient is 1 / (k + 1), so every price in a sum carries its own weight: with 51 taps
// the newest close counts 1, the oldest 1/51.
std::vector<double> Coefficients(int count) {
  std::vector<double> c(count);
  for (int k = 0; k < count; ++k) c[k] = 1.0 / (k + 1);
  return c;
}

// Seed 7 and a date with no time of day; tests that take this chart depend on both, since the same
// seed gives the same walk.
TPriceChart Synthetic() {
  TPriceChart chart;
  SetSyntheticBars(chart, GenerateSyntheticBars(7), classlib::EncodeDate(2024, 3, 15));
  return chart;
}

TEST(GeneratorPreview, SyntheticBarsArePricesDatedBackFromToday) {
  const TPriceBarList bars = GenerateSyntheticBars(7);
  TPriceChart chart;
  SetSyntheticBars(chart, bars, classlib::EncodeDate(2024, 3, 15) + 0.75);
  // One bar per day, each at X equal to its index, with Low below and High above both Open and
  // Close.
  ASSERT_EQ(bars.size(), 2501u);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const TPriceBar& b = bars[i];
    EXPECT_EQ(b.X, static_cast<double>(i));
    EXPECT_GT(b.Low, 0);
    EXPECT_LE(b.Low, std::min(b.Open, b.Close)) << i;
    EXPECT_GE(b.High, std::max(b.Open, b.Close)) << i;
  }
  // The newest bar, 2500, carries the chart's own date; the 0.75 of a day added above does not
  // move it to the next day. Each older bar is one day earlier, and an index past the list gives
  // an empty label.
  EXPECT_EQ(BarLabel(chart, 2500).substr(0, 10), "15.03.24\r\n");
  EXPECT_EQ(BarLabel(chart, 2499).substr(0, 8), "14.03.24");
  EXPECT_EQ(BarLabel(chart, 0).substr(0, 8), "11.05.17");  // 2500 days earlier
  EXPECT_EQ(BarLabel(chart, 2501), "");
  // After the date comes one line each for Open, High, Low and Close, fixed with 4 decimals and
  // width 8; the walk opens at 100.
  EXPECT_EQ(BarLabel(chart, 0).substr(8), "\r\nOpen: 100.0000\r\nHigh: " +
                                         classlib::FloatToStrF(bars[0].High, classlib::ffFixed, 8, 4) +
                                         "\r\nLow: " + classlib::FloatToStrF(bars[0].Low, classlib::ffFixed, 8, 4) +
                                         "\r\nClose: " + classlib::FloatToStrF(bars[0].Close, classlib::ffFixed, 8, 4));
  // The same seed gives the same walk; another seed another one.
  EXPECT_EQ(GenerateSyntheticBars(7)[1000].Close, bars[1000].Close);
  EXPECT_NE(GenerateSyntheticBars(8)[1000].Close, bars[1000].Close);
}

TEST(GeneratorPreview, FiftyOneCoefficientsOverSyntheticCandles) {
  const TPriceChart chart = Synthetic();
  // Synthetic charts start at index 1, where quote charts start at 0; the view ends on the last
  // bar.
  EXPECT_EQ(chart.FirstIndex, 1);
  EXPECT_EQ(chart.LastIndex, 2500);
  EXPECT_EQ(chart.ViewEnd, 2500);
  const std::vector<double> c = Coefficients(51);
  const TPreview preview = ComputePreview(chart, c, false);
  // Values holds LastIndex + 2 entries: 2500 + 2 = 2502.
  ASSERT_EQ(preview.Values.size(), 2502u);
  ASSERT_FALSE(preview.Points.empty());
  EXPECT_EQ(preview.Points.front().first, 53);
  EXPECT_EQ(preview.Points.back().first, 2499);
  // 2499 - 53 + 1 = 2447 points. Below 53 the values stay zero, since 51 taps need that many older
  // bars.
  EXPECT_EQ(preview.Points.size(), 2499u - 53 + 1);
  for (int i = 0; i < 53; ++i) EXPECT_EQ(preview.Values[i], 0.0) << i;
  // The newest bar has a value but no point.
  double newest = 0;
  // The plain sum in coefficient order, newest close first; EXPECT_DOUBLE_EQ allows for rounding.
  for (int k = 0; k < 51; ++k) newest += c[k] * chart.Bars[2500 - k].Close;
  EXPECT_DOUBLE_EQ(preview.Values[2500], newest);
  EXPECT_EQ(preview.Values[2501], 0.0);
  double mid = 0;
  // In mid-price mode each term takes (High + Low) / 2 instead of the close.
  for (int k = 0; k < 51; ++k) mid += c[k] * (chart.Bars[1000 - k].High + chart.Bars[1000 - k].Low) / 2;
  EXPECT_DOUBLE_EQ(ComputePreview(chart, c, true).Values[1000], mid);
  // No coefficients still gives the full 2502 values, all zero, and no points.
  const TPreview none = ComputePreview(chart, {}, false);
  EXPECT_TRUE(none.Points.empty());
  EXPECT_EQ(std::vector<double>(none.Values.begin(), none.Values.end()), std::vector<double>(2502, 0.0));
}

// A stop asked for gives an empty preview to discard, nothing half written.
TEST(GeneratorPreview, AStoppedPreviewIsEmpty) {
  const TPriceChart chart = Synthetic();
  std::stop_source stop;
  stop.request_stop();
  for (const bool midPrice : {false, true}) {
    // A stop asked for before the call leaves Values and Points empty and ValuesArray null in both
    // price modes.
    const TPreview preview = ComputePreview(chart, Coefficients(51), midPrice, stop.get_token());
    EXPECT_TRUE(preview.Values.empty());
    EXPECT_TRUE(preview.Points.empty());
    EXPECT_EQ(preview.ValuesArray, nullptr);
  }
}

TEST(GeneratorPreview, CsvBarsEndOnePastTheLastCandleAndAreNeverReadPastIt) {
  std::string quotes;
  // Fields are date, time, open (1 + n), high (2 + n), low (n.5) and close (1 + n.5); the label
  // joins date and time with a space.
  for (int n = 0; n < 30; ++n)
    quotes += "d,t," + std::to_string(1 + n) + "," + std::to_string(2 + n) + "," + std::to_string(n) + ".5," +
              std::to_string(1 + n) + ".5\n";
  TPriceChart chart;
  SetQuoteBars(chart, ParseQuoteCsv(quotes, "q.csv"));
  EXPECT_EQ(chart.Bars[29].Low, 29.5);
  EXPECT_EQ(chart.Bars[0].X, 1);
  EXPECT_EQ(chart.Bars[29].X, 30);
  EXPECT_EQ(BarLabel(chart, 0), "d t");
  EXPECT_EQ(BarLabel(chart, 29), "d t");
  EXPECT_EQ(BarLabel(chart, 30), "");
  EXPECT_EQ(chart.FirstIndex, 0);
  // Here LastIndex is the candle count, 30, one past the last candle at 29.
  EXPECT_EQ(chart.LastIndex, 30);
  EXPECT_EQ(chart.ViewEnd, 30);
  const TPreview preview = ComputePreview(chart, Coefficients(3), false);
  // 32 = LastIndex 30 + 2. With X = index + 1, the 26 points run from X 5 to X 30.
  ASSERT_EQ(preview.Values.size(), 32u);
  // Bars 4 .. 29 all get points: the last index lies beyond the candles.
  EXPECT_EQ(preview.Points.size(), 26u);
  EXPECT_EQ(preview.Points.back().first, 30);
  // No candle exists at index 30, so its value stays zero and nothing past the candles is read.
  EXPECT_EQ(preview.Values[30], 0.0);
}

// A long file's candles are made whole where the file is read (a worker),
// its positions included: the chart then takes those very arrays.
TEST(GeneratorPreview, CsvCandlesMadeApartAreTakenAsTheyAre) {
  std::string quotes;
  for (int n = 0; n < 1000; ++n) quotes += "d" + std::to_string(n) + ",t,1,2,0.5,1.5\n";
  TQuoteCandles candles = MakeQuoteCandles(ParseQuoteCsv(quotes, "q.csv"));
  ASSERT_EQ(candles.Bars.size(), 1000u);
  for (std::size_t n = 0; n < 1000; ++n) ASSERT_EQ(candles.Bars.X()[n], static_cast<double>(n + 1)) << n;
  // The pointers are taken before the move; equal pointers afterwards show the chart holds the
  // very arrays the worker built.
  const double* x = candles.Bars.X().data();
  const double* close = candles.Bars.Close().data();
  TPriceChart chart;
  chart.ZoomLevel = 2;
  SetQuoteBars(chart, std::move(candles));
  EXPECT_EQ(chart.Bars.X().data(), x);
  EXPECT_EQ(chart.Bars.Close().data(), close);
  EXPECT_EQ(chart.Bars[999].Close, 1.5);
  EXPECT_EQ(BarLabel(chart, 999), "d999 t");
  EXPECT_EQ(chart.FirstIndex, 0);
  EXPECT_EQ(chart.LastIndex, 1000);
  EXPECT_EQ(chart.ViewEnd, 1000);
  // Taking the candles keeps the zoom level that was set before.
  EXPECT_EQ(chart.ZoomLevel, 2);
}

TEST(GeneratorPreview, HistoryBarsAreLabelledByTheirPeriod) {
  THistory history;
  history.Period = 60;
  // Bars 3600 seconds apart.
  for (int i = 0; i < 5; ++i) history.Bars.push_back({1700000000 + 3600 * i, 1.1, 1.0, 1.2, 1.15, 10});
  history.LastIndex = 4;
  TPriceChart chart;
  chart.ZoomLevel = 2;
  SetHistoryBars(chart, history);
  EXPECT_EQ(chart.ZoomLevel, 2);
  ASSERT_EQ(chart.Bars.size(), 5u);
  EXPECT_EQ(chart.Bars[4].X, 5);
  EXPECT_EQ(BarLabel(chart, 4), HistoryBarLabel(history.Bars[4], 60));
  EXPECT_EQ(BarLabel(chart, 0), HistoryBarLabel(history.Bars[0], 60));
  EXPECT_EQ(BarLabel(chart, 5), "");
  EXPECT_EQ(chart.FirstIndex, 0);
  EXPECT_EQ(chart.LastIndex, 4);
  // Unlike a quote chart, LastIndex is the last bar itself, 4, while ViewEnd is one past it.
  EXPECT_EQ(chart.ViewEnd, 5);
  // A last index beyond the bars held reads no bar that is not there.
  history.LastIndex = 9;
  SetHistoryBars(chart, history);
  EXPECT_EQ(chart.Bars.size(), 5u);
  EXPECT_EQ(chart.LastIndex, 4);
}

TEST(GeneratorPreview, ZoomLevelsSetCandlesAndVisibleBars) {
  // At a width of 1000, level 1 shows 900 bars, level 5 shows 52 and level 4 shows 100.
  EXPECT_EQ(VisibleBarCount(1000, 1), 900);
  EXPECT_EQ(VisibleBarCount(1000, 5), 52);
  EXPECT_EQ(VisibleBarCount(1000, 4), 100);
  EXPECT_EQ(VisibleBarCount(1000, 9), 100);  // any other level as 4
  EXPECT_EQ(VisibleBarCount(50, 4), 1);      // a chart too narrow still shows a bar
  const struct {
    int level, width, spacing;
    bool in, out;
  } cases[] = {{1, 1, 0, true, false}, {2, 0, 1, true, true}, {3, 3, 1, true, true},
               {4, 5, 2, true, true},  {5, 11, 3, false, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(CandleZoomOf(c.level).Width, c.width) << c.level;
    EXPECT_EQ(CandleZoomOf(c.level).Spacing, c.spacing) << c.level;
    EXPECT_EQ(CanZoomIn(c.level), c.in) << c.level;
    EXPECT_EQ(CanZoomOut(c.level), c.out) << c.level;
  }
}

TEST(GeneratorPreview, ViewMovesWithinTheBars) {
  TPriceChart chart = Synthetic();
  // At the default level a width of 1000 shows 100 bars ending on the last one: 2400 .. 2500.
  ApplyChartZoom(chart, 1000);  // level 4: 100 bars
  EXPECT_EQ(chart.VisibleCount, 100);
  EXPECT_EQ(chart.ViewStart, 2400);
  EXPECT_EQ(chart.ViewEnd, 2500);

  // vkLeft moves the view end back 3 bars, 2500 to 2497. Two vkRight steps would reach 2503 but
  // stop at 2500.
  ApplyViewKey(chart, vkLeft);
  ApplyChartZoom(chart, 1000);
  EXPECT_EQ(chart.ViewEnd, 2497);
  ApplyViewKey(chart, vkRight);
  ApplyViewKey(chart, vkRight);
  ApplyChartZoom(chart, 1000);
  EXPECT_EQ(chart.ViewEnd, 2500);  // never past the last bar
  // vkHome puts the start on FirstIndex 1, so the end is 1 + 100.
  ApplyViewKey(chart, vkHome);
  ApplyChartZoom(chart, 1000);
  EXPECT_EQ(chart.ViewStart, 1);
  EXPECT_EQ(chart.ViewEnd, 101);
  ApplyViewKey(chart, vkEnd);
  ApplyChartZoom(chart, 1000);
  EXPECT_EQ(chart.ViewEnd, 2500);

  // Dragging to older bars stops at the first one.
  ScrollView(chart, -5000);
  ApplyChartZoom(chart, 1000);
  EXPECT_EQ(chart.ViewStart, 1);
  EXPECT_EQ(chart.ViewEnd, 101);
  ScrollView(chart, 50);
  ApplyChartZoom(chart, 1000);
  EXPECT_EQ(chart.ViewEnd, 151);
  // The end is clamped to the last bar even before the zoom is applied again.
  ScrollView(chart, 100000);
  EXPECT_EQ(chart.ViewEnd, 2500);
}

TEST(GeneratorPreview, RangesInViewLeaveZerosOut) {
  TPriceChart chart;
  // Lows are 4, 0, 3, 1 and highs are 6, 9, 7, 20; the range is half-open, so bar 3 and its high
  // of 20 fall out.
  SetQuoteBars(chart, ParseQuoteCsv(",,5,6,4,5\n,,5,9,0,5\n,,5,7,3,5\n,,5,20,1,5\n", "q.csv"));  // X = 1 .. 4
  chart.ViewStart = 1;
  chart.ViewEnd = 2;  // the bottom axis shows [1, 3]: bars 0 .. 2
  EXPECT_EQ(BarsInView(chart), (std::pair<int, int>{0, 3}));
  const TValueRange prices = PriceRangeInView(chart);
  EXPECT_TRUE(prices.Valid);
  // Bar 1's low of 0 is skipped, which leaves 3 as the lowest low in view.
  EXPECT_EQ(prices.Min, 3);
  EXPECT_EQ(prices.Max, 9);
  // Only 2.5 counts: the zeros are skipped and the 100 at index 3 lies outside the view.
  const std::vector<double> preview = {0, 2.5, 0, 100, 0};
  const TValueRange values = PreviewRangeInView(chart, preview);
  EXPECT_TRUE(values.Valid);
  EXPECT_EQ(values.Min, 2.5);
  EXPECT_EQ(values.Max, 2.5);
  // A preview with only zeros in view has no valid range.
  EXPECT_FALSE(PreviewRangeInView(chart, std::vector<double>(5, 0.0)).Valid);
}

}  // namespace
}  // namespace workbench
