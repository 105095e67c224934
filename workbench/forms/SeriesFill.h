// Filling a chart series with many points at once: list by list rather than
// point by point, so that a line over a history of millions of bars fills in
// a fraction of a second.
#pragma once

#include <memory>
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
// The same, the series reading xs and ys in place (kept alive by their
// owners) rather than a copy, where its X list ascends and so do xs.
void SharePoints(chart::TChartSeries& series, std::shared_ptr<const void> xOwner, std::span<const double> xs,
                 std::shared_ptr<const void> yOwner, std::span<const double> ys);

}  // namespace workbench
