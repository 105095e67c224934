// The filter generator's price chart (candles, preview, zoom and scrolling)
// and the dragging of coefficients.
// Tested by: tests/GeneratorDesignTest.cpp, tests/GeneratorFilesTest.cpp
#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "chart/ChartControl.h"
#include "chart/widgets/KivPanelWidget.h"
#include "platform/classlib/SysUtils.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/forms/UserDialogs.h"
#include "workbench/forms/formRemez.h"

namespace workbench {

namespace {

constexpr const char* capReplaceHistory = "Открытие файла";
constexpr const char* msgReplaceHistory = "Заменить данные в графике случайными значениями?";

}  // namespace

void TfrmRemez::FormShow() { ApplyChartZoom(); }

void TfrmRemez::GenerateSyntheticBars() {
  SetSyntheticBars(FPriceChart, workbench::GenerateSyntheticBars(std::random_device{}()), classlib::Date());
  FPreview = {};
  FillCandles();
  RedrawTimeChart();
}

void TfrmRemez::ApplyFilterToChart() {
  if (FDesign.ImpulseLength < 1) return;
  // The preview reads the bars and the coefficients of its own turn: asked
  // during a step that changes them (an Open), it follows what that leaves.
  // Asked again while it waits (an edit after an edit), the preview of the
  // last inputs runs, once.
  RunAfterSteps(*this, "preview", [this] {
    if (FDesign.ImpulseLength < 1) return;
    auto preview = std::make_shared<TPreview>();
    StartStep(
        *this, FDialogs, PreviewWork(FPriceChart, preview),
        [this, preview] {
          FPreview = std::move(*preview);
          ShowPreviewLine();
        },
        IsLongStep(FPriceChart.Bars.size()), {}, {}, soOwn);
  });
}

TStepWork TfrmRemez::PreviewWork(const TPriceChart& chart, const std::shared_ptr<TPreview>& preview) const {
  // The worker reads copies: the chart shares its bars, the coefficients may
  // be dragged meanwhile.
  const auto& coef = FDesign.DesignCoefficients.Coef;
  std::vector<double> c(coef.begin(),
                        coef.begin() + std::clamp(FDesign.DesignCoefCount, 0, static_cast<int>(std::size(coef))));
  return [chart, c = std::move(c), midPrice = rbPrice2->isChecked(), preview](std::stop_token stop, TUserMessages&) {
    *preview = ComputePreview(chart, c, midPrice, stop);
  };
}

int TfrmRemez::VisibleBarCount() const {
  return workbench::VisibleBarCount(TimeChart->width(), FPriceChart.ZoomLevel);
}

void TfrmRemez::ApplyChartZoom() {
  workbench::ApplyChartZoom(FPriceChart, TimeChart->width());
  actChartZoomIn->setEnabled(CanZoomIn(FPriceChart.ZoomLevel));
  actChartZoomOut->setEnabled(CanZoomOut(FPriceChart.ZoomLevel));
}

void TfrmRemez::actChartZoomInExecute() {
  if (!CanZoomIn(FPriceChart.ZoomLevel)) return;
  ++FPriceChart.ZoomLevel;
  RedrawTimeChart();
}

void TfrmRemez::actChartZoomOutExecute() {
  if (!CanZoomOut(FPriceChart.ZoomLevel)) return;
  --FPriceChart.ZoomLevel;
  RedrawTimeChart();
}

void TfrmRemez::TimeChartMouseDown(int x) {
  FChartDragging = true;
  FDragX = x;
  FTimeChart->ShowCursor(chart::crHSplit);
}

void TfrmRemez::TimeChartMouseMove(int x) {
  if (!FChartDragging || FPriceChart.Bars.empty()) return;
  // The bars follow the mouse by the distance it moved since the last move.
  ScrollView(FPriceChart, FDragX - x);
  FDragX = x;
  RedrawTimeChart();
}

void TfrmRemez::TimeChartMouseUp() {
  FChartDragging = false;
  FTimeChart->RestoreCursor();
}

bool TfrmRemez::FormKeyUp(int key) {
  if (pcMain->currentWidget() != tsTimeChart) return false;
  TViewKey viewKey = vkHome;
  switch (key) {
    case Qt::Key_Home: viewKey = vkHome; break;
    case Qt::Key_End: viewKey = vkEnd; break;
    case Qt::Key_Left: viewKey = vkLeft; break;
    case Qt::Key_Right: viewKey = vkRight; break;
    default: return false;
  }
  FPriceChart.VisibleCount = VisibleBarCount();
  ApplyViewKey(FPriceChart, viewKey);
  RedrawTimeChart();
  return true;
}

void TfrmRemez::actChartRefreshExecute() {
  if (FDesign.DesignCoefCount < 2) return;
  if (!HSTLabel->isHidden() &&
      FDialogs.MessageBox(msgReplaceHistory, capReplaceHistory, mbOKCancel, miQuestion) != mrOK)
    return;
  HSTLabel->hide();
  History = THistory{};
  GenerateSyntheticBars();
  ApplyFilterToChart();
  RedrawTimeChart();
}

bool TfrmRemez::ChartTool1DragPoint(int index, double value) {
  if (!ApplyCoefficientDrag(FDesign.DesignCoefficients, FDesign.DesignCoefCount, index, value)) {
    // The point goes back to the coefficient it stands for.
    ShowCoefficientChart();
    return false;
  }
  Memo1->clear();
  FIndicatorText.clear();
  ShowDesignResults();
  // The inputs no longer describe the coefficients until the next design.
  ShadeInputs(true);
  return true;
}

}  // namespace workbench
