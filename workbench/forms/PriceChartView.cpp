// The candle chart of the price windows.
// Tested by: tests/GeneratorScreenshotTest.cpp, tests/CompareWindowTest.cpp, tests/SpectrumWindowTest.cpp
#include "workbench/forms/PriceChartView.h"

#include <algorithm>
#include <span>

#include "chart/ChartControl.h"
#include "chart/series/CandleSeries.h"
#include "chart/core/ValueList.h"
#include "chart/series/SeriesMarks.h"
#include "chart/tools/MarksTipTool.h"

namespace workbench {

using namespace chart;

void MakePriceChart(TChart& chart) {
  chart.SetView3D(false);
  chart.Legend()->SetVisible(false);
  chart.Title()->SetVisible(false);
  chart.Zoom()->SetAllow(false);
  chart.SetAllowPanning(pmNone);
  chart.SetColor(clBlack);
  chart.SetBackColor(clBlack);
  for (TChartAxis* axis : {chart.LeftAxis(), chart.BottomAxis(), chart.RightAxis(), chart.TopAxis()}) {
    axis->Axis()->SetColor(clWhite);
    axis->LabelsFont()->SetColor(clWhite);
  }
  // A candle's label holds its date and its prices; the axis shows the date.
  chart.OnGetAxisLabel = [](TChartAxis&, TChartSeries*, int, std::string& text) {
    text = text.substr(0, text.find('\r'));
  };
}

TCandleSeries* NewCandleSeries(TChart& chart, const char* name) {
  auto* candles = new TCandleSeries(&chart);
  candles->SetName(name);
  candles->SetParentChart(&chart);
  candles->SetSeriesColor(clLime);
  candles->Marks()->SetVisible(false);
  candles->SetVertAxis(aRightAxis);
  // Positions, not times: the axis shows the candles' labels, and an empty
  // chart no time of day.
  candles->XValues()->SetDateTime(false);
  candles->Pen()->SetColor(clLime);
  candles->SetUpCloseColor(clBlack);
  candles->SetDownCloseColor(clBlack);
  return candles;
}

TMarksTipTool* NewCandleTip(TChart& chart, TCandleSeries& candles, const char* name) {
  auto* tip = new TMarksTipTool(&chart);
  tip->SetName(name);
  tip->SetParentChart(&chart);
  tip->SetSeries(&candles);
  tip->SetStyle(smsLabel);
  return tip;
}

void FillCandles(TCandleSeries& candles, const TPriceChart& prices) {
  candles.Clear();
  // The lists read the chart's shared arrays in place: a history of
  // millions of bars shows in every window without a copy of its own.
  const TPriceBars& bars = prices.Bars;
  const auto n = static_cast<int>(bars.size());
  const std::span<const double> x = bars.X();
  const bool ascending = std::is_sorted(x.begin(), x.end());
  const auto share = [&](TChartValueList& list, std::span<const double> values, bool inOrder) {
    list.ShareValues(bars.Owner(), values.data(), n, inOrder);
  };
  share(*candles.XValues(), x, ascending && candles.XValues()->Order() == loAscending);
  share(*candles.OpenValues(), bars.Open(), false);
  share(*candles.HighValues(), bars.High(), false);
  share(*candles.LowValues(), bars.Low(), false);
  share(*candles.CloseValues(), bars.Close(), false);
  // The labels are built when they show, from the candle's own values: the
  // source belongs to the candles' labels and goes with them.
  if (prices.Labeler) {
    candles.Labels().SetSource(
        [&candles, labeler = prices.Labeler](int index) {
          const TPriceBar bar{candles.XValues()->Value(index), candles.OpenValues()->Value(index),
                              candles.HighValues()->Value(index), candles.LowValues()->Value(index),
                              candles.CloseValues()->Value(index)};
          return labeler(static_cast<std::size_t>(index), bar);
        },
        n);
  }
  candles.RefreshSeries();
  candles.Invalidate();
}

void ShowBarsInView(TChart& chart, TCandleSeries& candles, const TPriceChart& prices) {
  candles.SetCandleWidth(CandleZoomOf(prices.ZoomLevel).Width);
  chart.BottomAxis()->SetMinMax(prices.ViewStart, prices.ViewEnd + 1);
  const TValueRange range = PriceRangeInView(prices);
  if (range.Valid) chart.RightAxis()->SetMinMax(range.Min, range.Max);
}

}  // namespace workbench
