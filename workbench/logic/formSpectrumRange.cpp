// The spectrum window's bar range, its texts and the spectrum by period.
// Tested by: tests/SpectrumRangeTest.cpp
#include "workbench/logic/formSpectrumRange.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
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

namespace {

// Two doubles and their lane masks: one SSE register, which every x86-64 has.
typedef double TLines2 __attribute__((vector_size(16)));
typedef long long TLineMask2 __attribute__((vector_size(16)));

// The running figures of the points written so far.
struct TPeriodScan {
  double Maximum = 0, Minimum = 0;
  // The last period written, and whether one came below the one before it.
  double Last = -std::numeric_limits<double>::infinity();
  bool Unsorted = false;
};

// One line as a point, or none: the rule of SpectrumByPeriod.
void AddLine(double f, double y, double* periods, double* levels, std::size_t& count, TPeriodScan& scan) {
  if (f == 0) return;
  const double period = 1 / f;
  if (!std::isfinite(period) || !std::isfinite(y)) return;
  periods[count] = period;
  levels[count] = y;
  ++count;
  scan.Unsorted |= period < scan.Last;
  scan.Last = period;
  if (period < SpectrumPeriodLimit) {
    scan.Maximum = std::max(scan.Maximum, y);
    scan.Minimum = std::min(scan.Minimum, y);
  }
}

// The first value that is not a finite number, or values.size(). Millions
// of closes or lines are scanned two at a time, a block at a time, and the
// block that has one is looked through again a value at a time.
std::size_t FirstNotFinite(std::span<const double> values) {
  constexpr std::size_t Block = 1024;
  const TLines2 zero = {0, 0};
  std::size_t i = 0;
  for (; i + Block <= values.size(); i += Block) {
    TLineMask2 odd = {0, 0};
    for (std::size_t j = i; j < i + Block; j += 2) {
      TLines2 x;
      std::memcpy(&x, &values[j], sizeof x);
      // x - x is 0 for a finite x alone.
      odd |= x - x != zero;
    }
    if ((odd[0] | odd[1]) != 0) break;
  }
  for (; i < values.size(); ++i)
    if (!std::isfinite(values[i])) return i;
  return values.size();
}

}  // namespace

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
  TPeriodScan scan;
  // The lines come by ascending frequency: from the last one back, the
  // periods ascend, and a chart takes them in order without sorting. Over
  // millions of lines the pass is two lines at a time, in one go with the
  // scale's extremes and the check of the order: the same quotients, and the
  // same extremes, as a line at a time, since neither a quotient's rounding
  // nor an extreme depends on the order it is taken in. Two lines with one
  // that gives no point go a line at a time.
  const TLines2 limit = {SpectrumPeriodLimit, SpectrumPeriodLimit};
  const TLines2 zero = {0, 0}, one = {1, 1};
  TLines2 maximum = zero, minimum = zero;
  TLineMask2 unsorted = {0, 0};
  std::size_t k = n;
  for (std::size_t done = 0; k >= 2; done += 2) {
    if (done % StopLines == 0 && stop.stop_requested()) return {};
    k -= 2;
    TLines2 f, y;
    std::memcpy(&f, &frequencies[k], sizeof f);
    std::memcpy(&y, &values[k], sizeof y);
    f = __builtin_shufflevector(f, f, 1, 0);
    y = __builtin_shufflevector(y, y, 1, 0);
    const TLines2 period = one / f;
    // x - x is 0 for a finite x alone.
    const TLineMask2 point = (f != zero) & (period - period == zero) & (y - y == zero);
    if ((point[0] & point[1]) == 0) {
      for (int lane = 0; lane < 2; ++lane) AddLine(f[lane], y[lane], periods, levels, count, scan);
      continue;
    }
    std::memcpy(periods + count, &period, sizeof period);
    std::memcpy(levels + count, &y, sizeof y);
    count += 2;
    const TLines2 last = {scan.Last, scan.Last};
    unsorted |= period < __builtin_shufflevector(last, period, 1, 2);
    scan.Last = period[1];
    // The lines at the longer periods leave the extremes, which begin at 0,
    // as they are.
    const TLines2 shown = (TLines2)((TLineMask2)y & (period < limit));
    maximum = maximum < shown ? shown : maximum;
    minimum = shown < minimum ? shown : minimum;
  }
  while (k-- > 0) AddLine(frequencies[k], values[k], periods, levels, count, scan);
  if (stop.stop_requested()) return {};
  for (int lane = 0; lane < 2; ++lane) {
    scan.Maximum = std::max(scan.Maximum, maximum[lane]);
    scan.Minimum = std::min(scan.Minimum, minimum[lane]);
    scan.Unsorted |= unsorted[lane] != 0;
  }
  result.Maximum = scan.Maximum;
  if (decibels) result.Minimum = scan.Minimum;
  if (scan.Unsorted) {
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
  const int first = std::max(from, 0);
  if (first > last) return {};
  const std::span<const double> range =
      chart.Bars.Close().subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
  if (const std::size_t i = FirstNotFinite(range); i < range.size())
    return msgSpectrumCloseNotNumber + std::to_string(first + static_cast<int>(i)) + msgSpectrumCloseNotNumberEnd;
  return {};
}

std::string SpectrumRefusal(std::span<const double> values) {
  return FirstNotFinite(values) == values.size() ? std::string() : std::string(msgSpectrumOverflow);
}

bool SpectrumScaleNeedsExponent(double lo, double hi) {
  const double largest = std::max(std::fabs(lo), std::fabs(hi));
  return largest > 0 && largest < 0.01;
}

}  // namespace workbench
