// A series' legend symbol drawn outside its chart (an editor's button face,
// a grid's column header), with the pen of the chart's legend.
//
// Tested by: chart/tests/RegistriesTest.cpp
#pragma once

namespace chart {

class TCanvas;
class TChartSeries;
struct TRect;

// Draws the series' legend symbol into rect of a foreign canvas; a series
// without a chart borrows a hidden one meanwhile.
void DrawSeriesLegendSymbol(TChartSeries& series, TCanvas& canvas, const TRect& rect);

}  // namespace chart
