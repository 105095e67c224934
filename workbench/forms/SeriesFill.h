// Filling a chart series with many points at once: list by list rather than
// point by point, so that a line over a history of millions of bars fills in
// a fraction of a second.
#pragma once

#include <span>
#include <utility>

namespace chart {
class TChartSeries;
}  // namespace chart

namespace workbench {

// Replaces the points of a series whose X list ascends by (xs[i], ys[i]).
// Points whose X do not ascend go in point by point, so that the series
// keeps its order either way.
void FillPoints(chart::TChartSeries& series, std::span<const double> xs, std::span<const double> ys);
void FillPoints(chart::TChartSeries& series, std::span<const std::pair<double, double>> points);

}  // namespace workbench
