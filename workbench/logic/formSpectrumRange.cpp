// The spectrum window's bar range, its texts and the spectrum by period.
// Tested by: tests/SpectrumRangeTest.cpp
#include "workbench/logic/formSpectrumRange.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/classlib/Exception.h"
#include "platform/classlib/LargeBlocks.h"

namespace workbench {

TRangeTrackBars RangeTrackBars(int lastIndex) {
  TRangeTrackBars bars;
  bars.Maximum = std::max(lastIndex, 0);
  bars.TickFrequency = static_cast<int>(std::nearbyint(bars.Maximum / 50.0));
  bars.From = 0;
  bars.To = bars.Maximum;
  bars.ToMinimum = std::min(MinimumRangeSpan, bars.Maximum);
  return bars;
}

int RangeFrom(int from, int to) {
  if (to - MinimumRangeSpan < from) from = to - MinimumRangeSpan;
  return std::max(from, 0);
}

std::string RangeBarLabel(const TPriceChart& chart, int position) {
  std::string label = "bar " + std::to_string(position);
  if (position < 0 || static_cast<std::size_t>(position) >= chart.Bars.size()) return label;
  const std::string text = BarLabel(chart, position);
  return label + " " + text.substr(0, text.find('\r'));
}

TSharedValues RangeCloses(const TPriceChart& chart, int from, int to) {
  const auto count = static_cast<std::ptrdiff_t>(chart.Bars.size());
  if (from < 0 || to < from || to >= count)
    throw classlib::Exception("The bars " + std::to_string(from) + " .. " + std::to_string(to) + " are not among the " +
                              std::to_string(count) + " candles");
  return TSharedValues::View(chart.Bars.Owner(), chart.Bars.Close().subspan(static_cast<std::size_t>(from),
                                                                             static_cast<std::size_t>(to - from + 1)));
}

TPeriodSpectrum SpectrumByPeriod(std::span<const double> frequencies, std::span<const double> values, bool decibels,
                                 const std::stop_token& stop) {
  // The lines between two looks at the stop: a millisecond or so.
  constexpr std::size_t StopLines = 65536;
  TPeriodSpectrum result;
  const std::size_t n = std::min(frequencies.size(), values.size());
  // The periods and, n values on, the levels in one block, written next but
  // for the lines left out (no more than a few): the frequency chart's points
  // of as many lines are such a block too, so that the one a "Расчет" frees
  // as its points replace the last ones is the one its periods are written
  // into.
  const auto block = [](std::size_t count) {
    classlib::TLargeArray<double> array = classlib::MakeLargeArray<double>(2 * count);
    classlib::PopulateLarge(array.get(), 2 * count * sizeof(double));
    return std::shared_ptr<double>(array.release(), array.get_deleter());
  };
  std::shared_ptr<double> owner = block(n);
  double* periods = owner.get();
  double* levels = periods + n;
  std::size_t count = 0;
  // The lines come by ascending frequency: from the last one back, the
  // periods ascend, and a chart takes them in order without sorting.
  for (std::size_t k = n; k-- > 0;) {
    if (k % StopLines == 0 && stop.stop_requested()) return {};
    const double f = frequencies[k], y = values[k];
    if (f == 0) continue;
    const double period = 1 / f;
    if (!std::isfinite(period) || !std::isfinite(y)) continue;
    periods[count] = period;
    levels[count] = y;
    ++count;
    if (period < SpectrumPeriodLimit) {
      result.Maximum = std::max(result.Maximum, y);
      if (decibels) result.Minimum = std::min(result.Minimum, y);
    }
  }
  if (!std::is_sorted(periods, periods + count)) {
    // Lines not in ascending frequency (a spectrum around 0, say): the
    // points still go in period order.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return periods[a] < periods[b]; });
    std::shared_ptr<double> sorted = block(count);
    for (std::size_t i = 0; i < count; ++i) {
      sorted.get()[i] = periods[order[i]];
      sorted.get()[count + i] = levels[order[i]];
    }
    owner = std::move(sorted);
    periods = owner.get();
    levels = periods + count;
  }
  result.Periods = TSharedValues::View(owner, std::span<const double>(periods, count));
  result.Values = TSharedValues::View(owner, std::span<const double>(levels, count));
  return result;
}

std::string RangeRefusal(const TPriceChart& chart, int from, int to) {
  const int bars = std::max(to - from + 1, 0);
  if (bars < MinimumRangeSpan + 1)
    return msgSpectrumTooFewBars + std::to_string(MinimumRangeSpan + 1) + msgSpectrumBarsInRange + std::to_string(bars);
  const int last = std::min(to, static_cast<int>(chart.Bars.size()) - 1);
  const std::span<const double> close = chart.Bars.Close();
  for (int i = std::max(from, 0); i <= last; ++i)
    if (!std::isfinite(close[static_cast<std::size_t>(i)]))
      return msgSpectrumCloseNotNumber + std::to_string(i) + msgSpectrumCloseNotNumberEnd;
  return {};
}

std::string SpectrumRefusal(std::span<const double> values) {
  const bool finite = std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
  return finite ? std::string() : std::string(msgSpectrumOverflow);
}

bool SpectrumScaleNeedsExponent(double lo, double hi) {
  const double largest = std::max(std::fabs(lo), std::fabs(hi));
  return largest > 0 && largest < 0.01;
}

}  // namespace workbench
