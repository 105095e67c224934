// Work on a chart in one redraw: the chart paints once when the work ends.
#pragma once

#include "chart/ChartControl.h"

namespace workbench {

// Within another one, it leaves the chart to the outer one: a step that
// replaces what a chart shows holds one over its whole length, so that the
// chart shows the old picture until the new one is complete.
class TChartUpdate {
 public:
  explicit TChartUpdate(chart::TChart& chart) : FChart(chart), FOuter(!chart.AutoRepaint()) {
    FChart.SetAutoRepaint(false);
  }
  ~TChartUpdate() {
    if (FOuter) return;
    FChart.SetAutoRepaint(true);
    FChart.Invalidate();
  }
  TChartUpdate(const TChartUpdate&) = delete;
  TChartUpdate& operator=(const TChartUpdate&) = delete;

 private:
  chart::TChart& FChart;
  bool FOuter;
};

}  // namespace workbench
