// The filter generator's charts: the amplitude, phase and logarithmic
// responses, the candles with the preview line, and the draggable
// coefficients, filled from what the logic computed.
// Tested by: tests/GeneratorDesignTest.cpp, tests/GeneratorScreenshotTest.cpp
#include <QCheckBox>

#include "chart/ChartControl.h"
#include "chart/series/CandleSeries.h"
#include "chart/series/FastLineSeries.h"
#include "chart/series/LineSeries.h"
#include "chart/series/SeriesMarks.h"
#include "chart/tools/ColorLineTool.h"
#include "chart/tools/DragPointTool.h"
#include "chart/tools/MarksTipTool.h"
#include "chart/widgets/KivPanelWidget.h"
#include "workbench/forms/ChartUpdate.h"
#include "workbench/forms/PriceChartView.h"
#include "workbench/forms/SeriesFill.h"
#include "workbench/forms/UserDialogs.h"
#include "workbench/forms/formRemez.h"

namespace workbench {

namespace {

using namespace chart;

// Custom axes of the price chart: the preview's own scale below the prices,
// and the thin axis whose centre the separator line marks.
constexpr int PreviewAxis = 0;
// Both indexes follow the order in which CreateChartSeries adds the custom axes: the preview axis
// first, the separator second. Reordering those Add calls would swap the axes that
// chkSeparateClick and RedrawTimeChart reach through these indexes.
constexpr int SeparatorAxis = 1;

// The new series is given the chart both at construction and as its parent chart. Its marks are
// hidden, so a freshly made series draws only its line or points.
template <class Series>
Series* NewSeries(TChart& chart, const char* name, TColor colour) {
  auto* series = new Series(&chart);
  series->SetName(name);
  series->SetParentChart(&chart);
  series->SetSeriesColor(colour);
  series->Marks()->SetVisible(false);
  return series;
}

// Colours both the axis line and its label font, so the whole axis reads in one colour.
void ColourAxis(TChartAxis& axis, TColor colour) {
  axis.Axis()->SetColor(colour);
  axis.LabelsFont()->SetColor(colour);
}

}  // namespace

// The model goes into the caller's pointer, and the window is built on that model, so the model
// must outlive its window. Errors the window reports show as an error message box.
TKivPanelWidget* TfrmRemez::NewChart(QWidget* parent, const char* name, std::unique_ptr<TChart>& model, bool dark) {
  model = std::make_unique<TChart>();
  model->SetName(name);
  model->SetView3D(false);
  model->Legend()->SetVisible(false);
  model->Title()->SetVisible(false);
  model->Zoom()->SetAllow(false);
  model->SetAllowPanning(pmNone);
  if (dark) {
    model->SetColor(clBlack);
    model->SetBackColor(clBlack);
  }
  auto* window = new TKivPanelWidget(*model, parent);
  window->setObjectName(name);
  window->OnError = [this](const std::string& message) {
    FDialogs.MessageBox(message, "Orvel", mbOK, miError);
  };
  return window;
}

// Expects all five chart models to have been made by NewChart already, because each one is
// dereferenced here.
void TfrmRemez::CreateChartSeries() {
  // The responses: silver axes without labels on the left and at the bottom.
  for (TChart* response : {FChartPower.get(), FChartPhase.get(), FLogChart.get()}) {
    // All four axes turn silver, but only the left and bottom labels are switched off.
    for (TChartAxis* axis : {response->LeftAxis(), response->BottomAxis(), response->RightAxis(), response->TopAxis()})
      axis->Axis()->SetColor(clSilver);
    response->LeftAxis()->SetLabels(false);
    response->BottomAxis()->SetLabels(false);
  }
  Series1 = NewSeries<TLineSeries>(*FChartPower, "Series1", clLime);
  LineSeries1 = NewSeries<TLineSeries>(*FChartPhase, "LineSeries1", clRed);
  LineSeries2 = NewSeries<TLineSeries>(*FLogChart, "LineSeries2", clLime);

  // The prices: white axes, candles and the preview on the right axis.
  TChart& time = *FTimeChart;
  MakePriceChart(time);
  time.BottomAxis()->SetPositionUnits(muPixels);
  time.BottomAxis()->SetPositionPercent(-2);
  Series2 = NewCandleSeries(time, "Series2");
  Series3 = NewSeries<TFastLineSeries>(time, "Series3", clRed);
  // The preview line stays on the right axis until chkSeparateClick moves it to the preview axis.
  Series3->SetVertAxis(aRightAxis);
  TChartAxis* preview = time.CustomAxes().Add();
  preview->SetHorizontal(false);
  preview->SetOtherSide(true);
  // The positions leave room for the separated layout: the right axis ends at 75 when the preview
  // is separate, the separator spans 76 to 77, and the preview axis starts at 78.
  preview->SetStartPosition(78);
  preview->SetVisible(false);
  ColourAxis(*preview, clWhite);
  TChartAxis* separator = time.CustomAxes().Add();
  separator->SetHorizontal(false);
  separator->SetStartPosition(76);
  separator->SetEndPosition(77);
  separator->SetVisible(false);
  ChartTool2 = NewCandleTip(time, *Series2, "ChartTool2");
  ChartTool3 = new TColorLineTool(&time);
  ChartTool3->SetName("ChartTool3");
  ChartTool3->SetParentChart(&time);
  // The colour line sits at the centre of the separator axis. It stays inactive, and so is not
  // drawn, until the preview is separated.
  ChartTool3->SetAxis(separator);
  ChartTool3->Pen()->SetColor(clWhite);
  ChartTool3->SetAllowDrag(false);
  ChartTool3->SetStyle(clCenter);
  ChartTool3->SetActive(false);

  // The coefficients: red points on a line, dragged up and down.
  TChart& function = *FChartFunct;
  ChartFunct->setToolTip("Двигайте точки на графике для изменения\nкривой передаточной функции фильтра");
  function.LeftAxis()->SetVisible(false);
  Series4 = NewSeries<TLineSeries>(function, "Series4", clRed);
  Series4->SetTitle("LiveChart");
  Series4->SetVertAxis(aRightAxis);
  Series4->SetCursor(crHandPoint);
  Series4->Pointer()->SetVisible(true);
  Series4->Pointer()->SetStyle(psDiamond);
  ChartTool1 = new TDragPointTool(&function);
  ChartTool1->SetName("ChartTool1");
  ChartTool1->SetParentChart(&function);
  ChartTool1->SetSeries(Series4);
  ChartTool1->SetDragStyle(dsY);
  // The dragged point's new Y value goes to ChartTool1DragPoint, run through Guarded with the
  // window's dialogs. Its result is not used here.
  ChartTool1->OnDragPoint = [this](TDragPointTool&, int index) {
    Guarded(FDialogs, [this, index] { ChartTool1DragPoint(index, Series4->YValues()->Value(index)); })();
  };
}

// Each chart is refilled only when its view holds values, so an empty view leaves the previous
// line on its chart.
void TfrmRemez::ShowResponseCharts() {
  if (!FFftViews.Amplitude.empty()) {
    TChartUpdate update(*FChartPower);
    Series1->Clear();
    Series1->SetSeriesColor(clLime);
    for (const double v : FFftViews.Amplitude) Series1->Add(v);
  }
  if (!FFftViews.Phase.empty()) {
    TChartUpdate update(*FChartPhase);
    LineSeries1->Clear();
    LineSeries1->SetSeriesColor(clRed);
    for (const double v : FFftViews.Phase) LineSeries1->Add(v);
  }
  if (!FLogView.Values.empty()) {
    TChartUpdate update(*FLogChart);
    LineSeries2->Clear();
    for (const double v : FLogView.Values) LineSeries2->Add(v);
    // Without a fixed range, the left axis keeps whatever setting it already had.
    if (FLogView.FixedRange) FLogChart->LeftAxis()->SetMinMax(FLogView.Minimum, FLogView.Maximum);
  }
}

// The candles stay, since only the design's series are emptied. Series3, the preview, is emptied
// along with the response charts and the coefficients.
void TfrmRemez::ClearDesignViews() {
  FFftViews = {};
  FLogView = {};
  FPreview = {};
  for (auto [chart, series] : {std::pair<TChart*, TChartSeries*>{FChartPower.get(), Series1},
                               {FChartPhase.get(), LineSeries1},
                               {FLogChart.get(), LineSeries2},
                               {FTimeChart.get(), Series3},
                               {FChartFunct.get(), Series4}}) {
    TChartUpdate update(*chart);
    series->Clear();
  }
}

void TfrmRemez::FillCandles() {
  TChartUpdate update(*FTimeChart);
  // The old preview belonged to the previous bars, so it is cleared before the new candles go in.
  Series3->Clear();
  workbench::FillCandles(*Series2, FPriceChart);
}

void TfrmRemez::ShowPreviewLine() {
  TChartUpdate update(*FTimeChart);
  SharePoints(*Series3, FPreview.Bars.Owner(), FPreview.Points.X, FPreview.ValuesArray, FPreview.Points.Y);
}

void TfrmRemez::ShowCoefficientChart() {
  // A negative coefficient count counts as zero and leaves the coefficient series empty.
  const int count = std::max(FDesign.DesignCoefCount, 0);
  const auto& c = FDesign.DesignCoefficients.Coef;
  TChartUpdate update(*FChartFunct);
  // The same points keep their places, so a drag under way goes on.
  if (Series4->Count() == count) {
    for (int k = 0; k < count; ++k) Series4->SetYValue(k, c[k]);
    return;
  }
  Series4->Clear();
  for (int k = 0; k < count; ++k) Series4->AddXY(k, c[k]);
}

void TfrmRemez::RedrawTimeChart() {
  // With no bars, nothing is redrawn and the zoom is not applied.
  if (FPriceChart.Bars.empty()) return;
  TChartUpdate update(*FTimeChart);
  ApplyChartZoom();
  ShowBarsInView(*FTimeChart, *Series2, FPriceChart);
  if (chkSeparate->isChecked()) {
    const TValueRange values = PreviewRangeInView(FPriceChart, FPreview.Values);
    // An invalid range, such as one with no preview values in view, leaves the preview axis at its
    // previous minimum and maximum.
    if (values.Valid) FTimeChart->CustomAxes().Items(PreviewAxis)->SetMinMax(values.Min, values.Max);
  }
}

void TfrmRemez::chkSeparateClick() {
  TChart& time = *FTimeChart;
  TChartAxis* preview = time.CustomAxes().Items(PreviewAxis);
  TChartAxis* separator = time.CustomAxes().Items(SeparatorAxis);
  if (chkSeparate->isChecked()) {
    // The right axis shrinks to 75 to make room for the separator and the preview axis below it.
    // Unchecking restores it to 100.
    time.RightAxis()->SetEndPosition(75);
    preview->SetVisible(true);
    preview->SetAutomatic(true);
    Series3->SetCustomVertAxis(preview);
    separator->SetVisible(true);
    // A zero range pins the separator axis, so the colour line drawn at its centre stays fixed.
    separator->SetMinMax(0, 0);
    ChartTool3->SetActive(true);
  } else {
    Series3->SetVertAxis(aRightAxis);
    preview->SetVisible(false);
    separator->SetVisible(false);
    time.RightAxis()->SetEndPosition(100);
    ChartTool3->SetActive(false);
  }
  RedrawTimeChart();
  // Showing the design results again reapplies the filter and redraws the chart. It also
  // re-enables the inputs.
  ShowDesignResults();
}

}  // namespace workbench
