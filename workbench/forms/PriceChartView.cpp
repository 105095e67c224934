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
  // Written list by list rather than candle by candle: a history of
  // millions of bars fills in a fraction of a second.
  const auto n = static_cast<int>(prices.Bars.size());
  for (int i = 0; i < candles.ValuesList().Count(); ++i) candles.ValuesList()[i]->SetCount(n);
  const auto fill = [&](TChartValueList& list, double TPriceBar::*field) {
    const std::span<double> values = list.WritableValues();
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = prices.Bars[i].*field;
  };
  fill(*candles.XValues(), &TPriceBar::X);
  fill(*candles.OpenValues(), &TPriceBar::Open);
  fill(*candles.HighValues(), &TPriceBar::High);
  fill(*candles.LowValues(), &TPriceBar::Low);
  fill(*candles.CloseValues(), &TPriceBar::Close);
  const bool ascending = std::is_sorted(prices.Bars.begin(), prices.Bars.end(),
                                        [](const TPriceBar& a, const TPriceBar& b) { return a.X < b.X; });
  if (ascending && candles.XValues()->Order() == loAscending) candles.XValues()->SetKnownInOrder(true);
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
