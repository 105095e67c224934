// The base of the mark cursors: the mark series and its texts, the mouse
// dispatch, the cursor position and the axis title's second line.
//
// Tested by: analysis_ui/tests/SpectrumMarkToolTest.cpp, analysis_ui/tests/SignalMarkToolTest.cpp
#include <cfenv>
#include <cmath>
#include <string>
#include <utility>

#include "analysis_ui/tools/MarkToolSupport.h"
#include "analysis_ui/tools/MarkTools.h"
#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/SeriesData.h"

namespace analysis_ui {

using classlib::TClassBuilder;
using classlib::TClassInfo;

// The info is built on the first call, kept from then on, and chained to the base tool's info. The
// mark series property also records the type name "TChartSeries".
const TClassInfo& TCursorMarkTool::StaticClassInfo() {
  using C = TCursorMarkTool;
  // Both switches are written whatever they hold.
  static const TClassInfo info = TClassBuilder<C>("TCursorMarkTool", chart::TKivCustomToolSeries::StaticClassInfo())
                                     .Property("CursorActive", &C::CursorActive, &C::SetCursorActive)
                                     .Property("MarkSeries", &C::MarkSeries, &C::SetMarkSeries)
                                     .TypeName("TChartSeries")
                                     .Property("DoubleClickClear", &C::DoubleClickClear, &C::SetDoubleClickClear)
                                     .Build();
  return info;
}

TCursorMarkTool::TCursorMarkTool(classlib::TComponent* AOwner) : chart::TKivCustomToolSeries(AOwner) {}

// Unhooks the mark series. The series' mark-text event captures this tool, so a series that
// outlived the tool would otherwise call into it or notify it when freed.
TCursorMarkTool::~TCursorMarkTool() {
  if (FMarkSeries != nullptr) {
    FMarkSeries->OnGetMarkText = nullptr;
    FMarkSeries->RemoveFreeNotification(*this);
  }
}

// An unchanged value returns early, so no redraw is asked for.
void TCursorMarkTool::SetCursorActive(bool Value) {
  if (FCursorActive == Value) return;
  FCursorActive = Value;
  // The next pass shows the stored marks, or the preview again.
  Invalidate();
}

void TCursorMarkTool::SetMarkSeries(chart::TChartSeries* Value) {
  if (FMarkSeries == Value) return;
  if (FMarkSeries != nullptr) {
    FMarkSeries->OnGetMarkText = nullptr;
    FMarkSeries->RemoveFreeNotification(*this);
  }
  FMarkSeries = Value;
  // FMarks pairs record k with point k of the old series, so it cannot be kept for the new one.
  FMarks.clear();
  if (FMarkSeries != nullptr) {
    FMarkSeries->OnGetMarkText = [this](chart::TChartSeries& sender, int valueIndex, std::string& text) {
      GetMarkLabel(sender, valueIndex, text);
    };
    FMarkSeries->FreeNotification(*this);
  }
  Invalidate();
}

void TCursorMarkTool::Notification(classlib::TComponent* AComponent, classlib::TOperation Operation) {
  chart::TKivCustomToolSeries::Notification(AComponent, Operation);
  // The series is going: only the link is dropped, nothing of it is called.
  if (Operation == classlib::opRemove && AComponent != nullptr && AComponent == FMarkSeries) {
    FMarkSeries = nullptr;
    FMarks.clear();
  }
}

// Shift is a bit set indexed by the ss constants. Only the left, right and middle bits count, so a
// double-click or key bit alone is no held button.
bool TCursorMarkTool::ButtonHeld(chart::TShiftState Shift) {
  return (Shift & ((1u << chart::ssLeft) | (1u << chart::ssRight) | (1u << chart::ssMiddle))) != 0;
}

// Without both series every mouse event is ignored, FPressed included. A release reaches
// CursorMouseUp only after a recorded press, and std::exchange clears the flag in the same step,
// so one press yields at most one release.
void TCursorMarkTool::ChartMouseEvent(chart::TChartMouseEvent Event, chart::TMouseButton Button,
                                      chart::TShiftState Shift, std::int32_t X, std::int32_t Y) {
  if (FMarkSeries == nullptr || Series() == nullptr) return;
  switch (Event) {
    case chart::cmeDown: CursorMouseDown(Shift, X, Y); break;
    case chart::cmeMove: CursorMouseMove(Shift, X, Y); break;
    case chart::cmeUp:
      if (std::exchange(FPressed, false)) CursorMouseUp(Button, Shift, X, Y);
      break;
    // No click: the press is forgotten, and a release that comes after all
    // finds none to compare with.
    case chart::cmeCancel: FPressed = false; break;
  }
}

// The base handler only records the press; a derived handler can override it.
void TCursorMarkTool::CursorMouseDown(chart::TShiftState Shift, std::int32_t X, std::int32_t Y) {
  FPressed = true;
  FPressShift = Shift;
  FPressX = X;
  FPressY = Y;
}

// With CursorActive off, a free move still tracks the cursor: its values come from the mouse
// pixel, and its pixels are recomputed from those values. It then returns false so the caller
// draws no preview.
bool TCursorMarkTool::PreviewWanted(chart::TShiftState Shift, std::int32_t X, std::int32_t Y) {
  if (ButtonHeld(Shift) || FMarkSeries == nullptr || Series() == nullptr) return false;
  if (FCursorActive) return true;
  SetCursorFromPixels(X, Y);
  UpdateCursorPixels();
  return false;
}

// Without both axes, the previous cursor values stay untouched.
void TCursorMarkTool::SetCursorFromPixels(std::int32_t X, std::int32_t Y) {
  const chart::TChartAxis* h = GetHorizAxis();
  const chart::TChartAxis* v = GetVertAxis();
  if (h == nullptr || v == nullptr) return;
  FCursorX = h->CalcPosPoint(X);
  FCursorY = v->CalcPosPoint(Y);
}

void TCursorMarkTool::UpdateCursorPixels() {
  const chart::TChartAxis* h = GetHorizAxis();
  const chart::TChartAxis* v = GetVertAxis();
  if (h == nullptr || v == nullptr) return;
  // A pixel of -1 means unknown. The cursor is first put in the middle of each axis (an axis from
  // 40 to 440 gives 240) and its values are taken from there. Pixels are then always derived from
  // values, so after a zoom the cursor stays on the same frequency or time.
  if (FCursorPixelX == -1 || FCursorPixelY == -1) {
    FCursorPixelX = (h->IStartPos() + h->IEndPos()) / 2;
    FCursorPixelY = (v->IStartPos() + v->IEndPos()) / 2;
    SetCursorFromPixels(FCursorPixelX, FCursorPixelY);
  }
  FCursorPixelX = h->CalcPosValue(FCursorX);
  FCursorPixelY = v->CalcPosValue(FCursorY);
}

void TCursorMarkTool::AddAxisTitleBreak() {
  chart::TChartAxis* axis = GetHorizAxis();
  if (axis == nullptr) return;
  const std::string& title = axis->Title()->Caption();
  // Only an automatic-label axis with a non-empty title gets the break. A title already starting
  // with \r is left alone, so repeated calls add one line only.
  if (title.empty() || axis->LabelStyle() != chart::talAuto || title.front() == '\r') return;
  axis->Title()->SetCaption("\r" + title);
  // The font height is negated before scaling: a height of -12 gives lround(30.0) = 30.
  axis->SetTitleSize(static_cast<std::int32_t>(std::lround(-axis->Title()->Font()->Height() * 2.5)));
}

void TCursorMarkTool::RemoveAxisTitleBreak() {
  chart::TChartAxis* axis = GetHorizAxis();
  if (axis == nullptr) return;
  const std::string& title = axis->Title()->Caption();
  // Only a leading \r is removed, whatever the label style, and the title size goes back to 0.
  if (title.empty() || title.front() != '\r') return;
  axis->Title()->SetCaption(title.substr(1));
  axis->SetTitleSize(0);
}

// Both are emptied together so that point k and mark k stay paired.
void TCursorMarkTool::ClearShownMarks() {
  FMarks.clear();
  if (FMarkSeries != nullptr) FMarkSeries->Clear();
}

bool TCursorMarkTool::AddMarkPoint(const sig::TMarkRecord& Rec, double X, double Y, const std::string& Label) {
  std::feclearexcept(FE_ALL_EXCEPT);
  if (FMarkSeries == nullptr || !std::isfinite(X) || !std::isfinite(Y)) return false;
  // The marks are drawn on the plane of the series they mark.
  if (auto* fixed = dynamic_cast<IFixedZOrderSeries*>(FMarkSeries); fixed != nullptr && ParentChart() != nullptr)
    fixed->SetFixedZOrder(ParentChart()->MaxZOrder() - (Series() != nullptr ? Series()->GetZOrder() : 0));
  // A non-finite X or Y was refused above, before the series or its z order was touched.
  const int index = FMarkSeries->AddXY(X, Y, Label);
  // A point refused by the series' own add event has no mark either; the
  // others keep the series' order (sorted by X unless it was told otherwise).
  if (index < 0) return false;
  // The record goes in at the index the series gave its point, clamped to the end, so a sorting
  // series keeps the pairing. With marks at 10 and 30, a point at 20 returned as index 1 puts its
  // record between them.
  FMarks.insert(FMarks.begin() + std::min<std::size_t>(static_cast<std::size_t>(index), FMarks.size()), Rec);
  return true;
}

// Goes through HoldsValueNear, so an exact X matches even with HalfWidth 0. Returns false without
// a mark series.
bool TCursorMarkTool::MarkSeriesHoldsX(double X, double HalfWidth) const {
  return FMarkSeries != nullptr && HoldsValueNear(*FMarkSeries->XValues(), X, HalfWidth);
}

// A linear search by pointer identity; -1 also when Series is not among the chart's series.
int TCursorMarkTool::SeriesIndex() const {
  const chart::TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || Series() == nullptr) return -1;
  for (int i = 0; i < chart->SeriesCount(); ++i)
    if (chart->Series(i) == Series()) return i;
  return -1;
}

}  // namespace analysis_ui
