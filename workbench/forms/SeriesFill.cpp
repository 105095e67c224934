// Filling chart series list by list.
// Tested by: tests/SeriesFillTest.cpp, tests/GeneratorScreenshotTest.cpp, tests/CompareWindowTest.cpp, tests/SpectrumWindowTest.cpp
#include "workbench/forms/SeriesFill.h"

#include <algorithm>
#include <cstddef>

#include "chart/series/SeriesData.h"

namespace workbench {

namespace {

// Writes point i as xOf(i), yOf(i) for i < n.
template <class XOf, class YOf>
void Fill(chart::TChartSeries& series, std::size_t n, XOf xOf, YOf yOf) {
  // X is the series' non-mandatory list and Y its mandatory one.
  chart::TChartValueList& x = *series.NotMandatoryValueList();
  chart::TChartValueList& y = *series.MandatoryValueList();
  series.Clear();
  bool ascending = true;
  // Equal neighbours still count as ascending, and the scan stops at the first drop. For example,
  // 1,2,2,3 ascends, while 1,3,2 stops at i=2.
  for (std::size_t i = 1; i < n && ascending; ++i) ascending = !(xOf(i) < xOf(i - 1));
  // Only a series with exactly two lists, whose X list keeps ascending order and whose xs ascend,
  // takes the fast path below. Any other series is filled point by point.
  if (!ascending || x.Order() != chart::loAscending || series.ValuesList().Count() != 2) {
    for (std::size_t i = 0; i < n; ++i) series.AddXY(xOf(i), yOf(i));
    return;
  }
  // Both lists are sized to n and then written in place.
  x.SetCount(static_cast<int>(n));
  y.SetCount(static_cast<int>(n));
  const std::span<double> xs = x.WritableValues(), ys = y.WritableValues();
  for (std::size_t i = 0; i < n; ++i) {
    xs[i] = xOf(i);
    ys[i] = yOf(i);
  }
  // The scan above showed the X values are in order.
  x.SetKnownInOrder(true);
  series.RefreshSeries();
  series.Invalidate();
}

}  // namespace

void FillPoints(chart::TChartSeries& series, std::span<const double> xs, std::span<const double> ys) {
  // n is the shorter span's size, so the longer span's extra values are ignored. When n is 0 the
  // series is left empty.
  Fill(series, std::min(xs.size(), ys.size()), [&](std::size_t i) { return xs[i]; }, [&](std::size_t i) { return ys[i]; });
}

void SharePoints(chart::TChartSeries& series, std::shared_ptr<const void> xOwner, std::span<const double> xs,
                 std::shared_ptr<const void> yOwner, std::span<const double> ys) {
  chart::TChartValueList& x = *series.NotMandatoryValueList();
  const std::size_t n = std::min(xs.size(), ys.size());
  // The same conditions as Fill, checked only over the first n values. When they fail, the values
  // are copied.
  if (x.Order() != chart::loAscending || series.ValuesList().Count() != 2 ||
      !std::is_sorted(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(n))) {
    FillPoints(series, xs.first(n), ys.first(n));
    return;
  }
  series.Clear();
  // The owners keep the arrays alive for as long as the lists read them. X is shared as in order,
  // Y is not.
  x.ShareValues(std::move(xOwner), xs.data(), static_cast<int>(n), true);
  series.MandatoryValueList()->ShareValues(std::move(yOwner), ys.data(), static_cast<int>(n), false);
  series.RefreshSeries();
  series.Invalidate();
}

}  // namespace workbench
