// The generator's price chart: candles, preview, view and zoom.
// Tested by: tests/GeneratorPreviewTest.cpp
#include "workbench/logic/formRemezPreview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>

#include "workbench/logic/FilterBars.h"
#include "workbench/logic/HistoryFile.h"

namespace workbench {

namespace {

// Built once, on the first call, and shared by every label after it; only the decimal and date
// separators are set, both to a point, so dates come out as 31.12.24 and prices as 101.2345.
const classlib::TFormatSettings& PointSettings() {
  static const classlib::TFormatSettings settings = [] {
    classlib::TFormatSettings s;
    s.DecimalSeparator = '.';
    s.DateSeparator = '.';
    return s;
  }();
  return settings;
}

}  // namespace

std::string SyntheticBarLabel(classlib::TDateTime today, std::size_t index, const TPriceBar& bar) {
  // floor drops the time of day, and the last synthetic bar is dated today: with 2501 bars, index
  // 2500 is today, index 2498 is two days before and index 0 is 2500 days before.
  const classlib::TDateTime date = std::floor(today) - (SyntheticBarCount - 1 - static_cast<double>(index));
  std::string label = classlib::FormatDateTime("dd.mm.yy", date, PointSettings());
  // Each price goes on a line of its own after a CR LF, so the text up to the first CR is the date
  // alone; RangeBarLabel cuts at that CR.
  const auto price = [&](const char* word, double value) {
    label += "\r\n";
    label += word;
    label += classlib::FloatToStrF(value, classlib::ffFixed, 8, 4, PointSettings());
  };
  price("Open: ", bar.Open);
  price("High: ", bar.High);
  price("Low: ", bar.Low);
  price("Close: ", bar.Close);
  return label;
}

namespace {

// ViewStart is only a starting value here, because ApplyChartZoom sets it again from ViewEnd and
// the visible count.
void ViewAtEnd(TPriceChart& chart, int firstIndex, int lastIndex, int viewEnd) {
  chart.FirstIndex = firstIndex;
  chart.LastIndex = lastIndex;
  chart.ViewEnd = viewEnd;
  chart.ViewStart = firstIndex;
}

// The first usable value sets both Min and Max, so the range never includes the 0 it begins with.
// Zeros and non-finite values are skipped, so a view with none of them left gives Valid false.
TValueRange RangeOf(const TPriceChart& chart, const auto& valuesOfBar) {
  TValueRange range;
  const auto [first, end] = BarsInView(chart);
  for (int i = first; i < end; ++i) {
    for (const double v : valuesOfBar(i)) {
      if (v == 0 || !std::isfinite(v)) continue;
      if (!range.Valid) {
        range = {true, v, v};
      } else {
        range.Min = std::min(range.Min, v);
        range.Max = std::max(range.Max, v);
      }
    }
  }
  return range;
}

}  // namespace

TPriceBarList GenerateSyntheticBars(std::uint64_t seed) {
  // A multiplicative walk with daily steps of about 1 % and wicks beyond the
  // body: it looks like prices and never reaches zero.
  std::mt19937_64 random(seed);
  std::normal_distribution<double> step(0.0, 0.01);
  std::normal_distribution<double> wick(0.0, 0.004);
  TPriceBarList bars(SyntheticBarCount);
  double close = 100.0;
  for (int i = 0; i < SyntheticBarCount; ++i) {
    TPriceBar& bar = bars[i];
    bar.X = i;
    bar.Open = close;
    // The floor of 1.0 stops repeated falling steps from taking close toward zero. Draws are made
    // in a fixed order (step, high wick, low wick), so one seed always gives the same bars.
    close = std::max(close * (1 + step(random)), 1.0);
    bar.Close = close;
    bar.High = std::max(bar.Open, bar.Close) * (1 + std::fabs(wick(random)));
    bar.Low = std::min(bar.Open, bar.Close) * (1 - std::fabs(wick(random)));
  }
  return bars;
}

void SetSyntheticBars(TPriceChart& chart, TPriceBarList bars, classlib::TDateTime today) {
  chart.Bars = std::move(bars);
  chart.Labeler = [today](std::size_t index, const TPriceBar& bar) { return SyntheticBarLabel(today, index, bar); };
  // Bar 0 is left out of the view: the view starts at bar 1 and ends at bar 2500.
  ViewAtEnd(chart, 1, SyntheticBarCount - 1, SyntheticBarCount - 1);
}

TQuoteCandles MakeQuoteCandles(TQuoteColumns quotes) {
  // The file's columns are the candles' own, beside the positions made here.
  struct TOwner {
    TQuoteColumns Quotes;
    classlib::TLargeArray<double> X;
  };
  const std::size_t count = quotes.size();
  // The columns and the positions live in one shared owner, and the spans point into it. The
  // candles and the labeler both hold that owner, so the data lives as long as either of them.
  auto owner = std::make_shared<TOwner>(TOwner{std::move(quotes), classlib::MakeLargeArray<double>(count)});
  double* x = owner->X.get();
  classlib::PopulateLarge(x, count * sizeof(double));
  // Positions start at 1: three quotes get X values of 1, 2 and 3.
  for (std::size_t n = 0; n < count; ++n) x[n] = static_cast<double>(n + 1);
  const TQuoteColumns& q = owner->Quotes;
  const TPriceSpans spans{{x, count}, q.Open(), q.High(), q.Low(), q.Close()};
  TQuoteCandles candles;
  candles.Bars = TPriceBars(owner, spans);
  candles.Labeler = [owner = std::shared_ptr<const TOwner>(std::move(owner))](std::size_t index, const TPriceBar&) {
    return std::string(owner->Quotes.Label(index));
  };
  return candles;
}

void SetQuoteBars(TPriceChart& chart, TQuoteColumns quotes) { SetQuoteBars(chart, MakeQuoteCandles(std::move(quotes))); }

void SetQuoteBars(TPriceChart& chart, TQuoteCandles candles) {
  const auto count = static_cast<int>(candles.Bars.size());
  chart.Bars = std::move(candles.Bars);
  chart.Labeler = std::move(candles.Labeler);
  ViewAtEnd(chart, 0, count, count);
}

void SetHistoryBars(TPriceChart& chart, const THistory& history) {
  // This clamps the history's last index to the bars that exist; an empty history gives -1, and
  // the view then ends at 0.
  const int last = std::min<int>(history.LastIndex, static_cast<int>(history.Bars.size()) - 1);
  THistoryCandles candles = MakeHistoryCandles(history);
  chart.Bars = std::move(candles.Bars);
  // Only the times and the period are captured. A THistoryBar is built when a label is asked for,
  // not stored for each bar.
  chart.Labeler = [times = std::move(candles.Times), period = history.Period](std::size_t index,
                                                                              const TPriceBar& bar) {
    THistoryBar b;
    b.Time = (*times)[index];
    b.Open = bar.Open;
    b.High = bar.High;
    b.Low = bar.Low;
    b.Close = bar.Close;
    return HistoryBarLabel(b, period);
  };
  ViewAtEnd(chart, 0, last, last + 1);
}

std::string BarLabel(const TPriceChart& chart, int index) {
  if (!chart.Labeler || index < 0 || static_cast<std::size_t>(index) >= chart.Bars.size()) return {};
  const auto i = static_cast<std::size_t>(index);
  return chart.Labeler(i, chart.Bars[i]);
}

TPreview ComputePreview(const TPriceChart& chart, std::span<const double> c, bool midPrice,
                        const std::stop_token& stop) {
  TPreview preview;
  preview.Bars = chart.Bars;
  const int bars = static_cast<int>(chart.Bars.size());
  const int K = static_cast<int>(c.size());
  const int last = std::min(chart.LastIndex, bars - 1);
  // Example: FirstIndex 1 with three coefficients makes bar 5 the first bar computed.
  const int first = std::max(chart.FirstIndex + K + 1, 0);
  // One slot more than the bars, or than LastIndex + 1 when that is larger: 2501 synthetic bars
  // with LastIndex 2500 give 2502.
  const auto size = static_cast<std::size_t>(std::max(bars, chart.LastIndex + 1)) + 1;
  auto values = std::make_shared<classlib::TLargeVector<double>>();
  // No coefficients: a sum of no terms, 0 at every bar.
  bool written = false;
  WithBarPrice(chart.Bars, midPrice, [&](auto price) {
    written = WriteFilterBars(*values, size, c, first, last, price, [](int, double sum) { return sum; }, stop);
  });
  // WriteFilterBars reported nothing written, which happens when a stop was asked for; the empty
  // preview is then thrown away.
  if (!written) return {};
  // A point for every bar computed but the last bar index.
  const int pointsEnd = std::min(last + 1, chart.LastIndex);
  if (K >= 1 && pointsEnd > first) {
    const auto from = static_cast<std::size_t>(first), count = static_cast<std::size_t>(pointsEnd - first);
    // No copy is made: the points read the candles' X and the values in place, and ValuesArray
    // keeps the values alive.
    preview.Points = {chart.Bars.X().subspan(from, count), std::span<const double>(*values).subspan(from, count)};
  }
  preview.Values = *values;
  preview.ValuesArray = std::move(values);
  return preview;
}

TCandleZoom CandleZoomOf(int zoomLevel) {
  switch (zoomLevel) {
    case 1: return {1, 0};
    case 2: return {0, 1};
    case 3: return {3, 1};
    case 5: return {11, 3};
    default: return {5, 2};
  }
}

bool CanZoomIn(int zoomLevel, int maxLevel) { return zoomLevel < maxLevel; }
bool CanZoomOut(int zoomLevel) { return zoomLevel > MinZoomLevel; }

int VisibleBarCount(int chartWidth, int zoomLevel) {
  const TCandleZoom zoom = CandleZoomOf(zoomLevel);
  // At width 800 and level 4: (800 - 100) / (5 + 2 * 2) = 77.7, rounded down to 77. A width under
  // 100 gives a negative count, which is raised to 1.
  const int count = static_cast<int>(std::floor((chartWidth - 100.0) / (zoom.Width + 2 * zoom.Spacing)));
  return std::max(count, 1);
}

void ApplyChartZoom(TPriceChart& chart, int chartWidth) {
  chart.VisibleCount = VisibleBarCount(chartWidth, chart.ZoomLevel);
  chart.ViewStart = chart.ViewEnd - chart.VisibleCount;
  // Example: ViewEnd 50, 77 visible and FirstIndex 1 gives a start of -27. The view then becomes 1
  // .. 78, and its end is then clamped to the last bar.
  if (chart.ViewStart < chart.FirstIndex || chart.ViewEnd - chart.ViewStart < chart.VisibleCount) {
    chart.ViewStart = chart.FirstIndex;
    chart.ViewEnd = chart.FirstIndex + chart.VisibleCount;
  }
  chart.ViewEnd = std::min(chart.ViewEnd, chart.LastIndex);
}

void ScrollView(TPriceChart& chart, int bars) {
  // Only the end is capped here. An end scrolled below the first bar is put right by
  // ApplyChartZoom, which restarts the view at FirstIndex.
  chart.ViewEnd = std::min(chart.ViewEnd + bars, chart.LastIndex);
  chart.ViewStart = std::max(chart.ViewEnd - chart.VisibleCount, chart.FirstIndex);
}

void ApplyViewKey(TPriceChart& chart, TViewKey key) {
  switch (key) {
    case vkHome:
      chart.ViewStart = chart.FirstIndex;
      chart.ViewEnd = chart.FirstIndex + chart.VisibleCount;
      break;
    // None of the keys bounds the end; Left can take it below the bars until the zoom is applied
    // again.
    case vkEnd: chart.ViewEnd = chart.LastIndex; break;
    case vkLeft: chart.ViewEnd -= 3; break;
    case vkRight: chart.ViewEnd += 3; break;
  }
}

std::pair<int, int> BarsInView(const TPriceChart& chart) {
  const std::span<const double> x = chart.Bars.X();
  // The binary searches need X to rise from bar to bar. Synthetic bars with a view of 2424 .. 2500
  // give the pair (2424, 2501).
  const auto first = std::lower_bound(x.begin(), x.end(), double(chart.ViewStart));
  const auto end = std::upper_bound(first, x.end(), chart.ViewEnd + 1.0);
  return {static_cast<int>(first - x.begin()), static_cast<int>(end - x.begin())};
}

TValueRange PriceRangeInView(const TPriceChart& chart) {
  return RangeOf(chart, [&](int i) {
    return std::array<double, 2>{chart.Bars.Low()[i], chart.Bars.High()[i]};
  });
}

TValueRange PreviewRangeInView(const TPriceChart& chart, std::span<const double> values) {
  return RangeOf(chart, [&](int i) {
    // Bars beyond the values count as 0, which RangeOf leaves out.
    return std::array<double, 1>{static_cast<std::size_t>(i) < values.size() ? values[i] : 0.0};
  });
}

}  // namespace workbench
