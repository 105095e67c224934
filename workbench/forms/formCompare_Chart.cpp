// The comparison window's candles, zoom, dragging and row lines.
// Tested by: tests/CompareWindowTest.cpp
#include <random>

#include <QAction>
#include <QLabel>

#include "chart/ChartControl.h"
#include "chart/series/CandleSeries.h"
#include "chart/series/FastLineSeries.h"
#include "chart/series/SeriesMarks.h"
#include "chart/widgets/KivPanelWidget.h"
#include "platform/classlib/SysUtils.h"
#include "workbench/forms/ChartUpdate.h"
#include "workbench/forms/PriceChartView.h"
#include "workbench/forms/SeriesFill.h"
#include "workbench/forms/UserDialogs.h"
#include "workbench/forms/formCompare.h"

namespace workbench {

using namespace chart;

namespace {

// The zoom-in command stops at this level. Zoom out stops at MinZoomLevel, so the level always
// stays between the two.
constexpr int MaxCompareZoomLevel = 6;

}  // namespace

void TfrmCompare::FormCreate() {
  FTable->Candles().ZoomLevel = DefaultZoomLevel;
  // A history with LastIndex below 101 is too short to show and is replaced by random candles. For
  // example, LastIndex 100 gives synthetic bars, while 101 fills the loaded bars.
  if (History.LastIndex < 101) {
    GenerateSyntheticBars();
  } else {
    SetHistoryBars(FTable->Candles(), History);
    FillCandles();
  }
  // The minimum height is the chart panel's top plus 180 pixels, so the chart keeps room below the
  // grid.
  setMinimumSize(500, TimeChart->parentWidget()->y() + 180);
}

void TfrmCompare::FillCandles() {
  // The update guard is held until the fill returns, so the whole candle fill is one chart update.
  TChartUpdate update(*FChart);
  workbench::FillCandles(*Series1, FTable->Candles());
}

void TfrmCompare::GenerateSyntheticBars() {
  // A fresh random_device seed makes each call give different candles.
  SetSyntheticBars(FTable->Candles(), workbench::GenerateSyntheticBars(std::random_device{}()), classlib::Date());
  FillCandles();
  RescaleTimeChart();
}

int TfrmCompare::VisibleBarCount() const {
  return workbench::VisibleBarCount(TimeChart->width(), FTable->Candles().ZoomLevel);
}

void TfrmCompare::ApplyChartZoom() {
  TPriceChart& candles = FTable->Candles();
  workbench::ApplyChartZoom(candles, TimeChart->width());
  // Both zoom actions are re-enabled from the clamped level. The main window's zoom commands
  // mirror them only while this window is the active child.
  actChartZoomIn->setEnabled(CanZoomIn(candles.ZoomLevel));
  actChartZoomOut->setEnabled(CanZoomOut(candles.ZoomLevel));
  if (FMain.IsActiveChild(*this)) {
    FMain.EnableCommand(mcZoomIn, actChartZoomIn->isEnabled());
    FMain.EnableCommand(mcZoomOut, actChartZoomOut->isEnabled());
  }
}

void TfrmCompare::RescaleTimeChart() {
  const TPriceChart& candles = FTable->Candles();
  // With no bars nothing is rescaled, and the zoom actions keep their previous enabled state.
  if (candles.Bars.empty()) return;
  TChartUpdate update(*FChart);
  ApplyChartZoom();
  ShowBarsInView(*FChart, *Series1, candles);
}

void TfrmCompare::actChartZoomInExecute() {
  TPriceChart& candles = FTable->Candles();
  // At level 6 another zoom in leaves the level at 6 and only redraws.
  candles.ZoomLevel = std::min(candles.ZoomLevel + 1, MaxCompareZoomLevel);
  RescaleTimeChart();
}

void TfrmCompare::actChartZoomOutExecute() {
  TPriceChart& candles = FTable->Candles();
  candles.ZoomLevel = std::max(candles.ZoomLevel - 1, MinZoomLevel);
  RescaleTimeChart();
}

void TfrmCompare::TimeChartMouseDown(int x) {
  FDragging = true;
  FDragX = x;
  FChart->ShowCursor(crHSplit);
}

void TfrmCompare::TimeChartMouseMove(int x) {
  if (!FDragging || FTable->Candles().Bars.empty()) return;
  // The bars follow the mouse by the distance it moved since the last move.
  ScrollView(FTable->Candles(), FDragX - x);
  // Storing the position makes the next move scroll only by its own delta. For example, down at
  // 100, then a move to 90 scrolls 10, then a move to 85 scrolls 5.
  FDragX = x;
  RescaleTimeChart();
}

void TfrmCompare::TimeChartMouseUp() {
  FDragging = false;
  FChart->RestoreCursor();
}

void TfrmCompare::actChartRefreshExecute() {
  // The question is asked only while a file's name is shown; over synthetic candles the refresh
  // goes straight on.
  if (!HSTLabel->isHidden() &&
      FDialogs.MessageBox("Заменить данные в графике случайными значениями?", "Открытие файла", mbOKCancel, miQuestion) !=
          mrOK)
    return;
  // The random candles and the rows over them show together, as an Open's do.
  TPriceChart candles = FTable->Candles();
  SetSyntheticBars(candles, workbench::GenerateSyntheticBars(std::random_device{}()), classlib::Date());
  ShowRecomputed(FTable->RecomputeJob(std::move(candles), false), [this] {
    HSTLabel->hide();
    History = THistory{};
  });
}

void TfrmCompare::SetFileLabel(const QString& text, bool visible) {
  HSTLabel->setText(text);
  HSTLabel->setVisible(visible);
}

TFastLineSeries* TfrmCompare::RowSeries(int r) const {
  // Any index outside the vector, negative included, yields nullptr rather than throwing.
  return r >= 0 && r < static_cast<int>(FRowSeries.size()) ? FRowSeries[static_cast<std::size_t>(r)] : nullptr;
}

TFastLineSeries* TfrmCompare::EnsureRowSeries(int r) {
  // The vector grows with null entries so that index r is addressable.
  if (static_cast<int>(FRowSeries.size()) <= r) FRowSeries.resize(static_cast<std::size_t>(r) + 1, nullptr);
  TFastLineSeries*& series = FRowSeries[static_cast<std::size_t>(r)];
  const TCompareFilterRecord& row = FTable->Row(r);
  // A line is created when the row has none or its SeriesIndex is below 1. Its index is then taken
  // as the chart's last series, the one just added.
  if (series == nullptr || row.SeriesIndex < 1) {
    series = new TFastLineSeries(FChart.get());
    series->SetParentChart(FChart.get());
    series->SetVertAxis(aRightAxis);
    series->Marks()->SetVisible(false);
    series->SetActive(row.On != 0);
    FTable->SetSeriesIndex(r, FChart->SeriesCount() - 1);
  }
  return series;
}

void TfrmCompare::DrawRow(int r, const TRowPoints& points) {
  TFastLineSeries* series = RowSeries(r);
  // A row that never got a line through EnsureRowSeries draws nothing.
  if (series == nullptr) return;
  {
    TChartUpdate update(*FChart);
    series->SetSeriesColor(ColorIndexToColor(FTable->Row(r).ColorIndex));
    SharePoints(*series, points.XOwner(), points.X(), points.YOwner(), points.Y());
  }
  // The rescale runs after the update guard's scope has closed.
  RescaleTimeChart();
}

}  // namespace workbench
