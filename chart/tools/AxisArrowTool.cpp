// The axis arrow tool.
//
// Tested by: chart/tests/AxisToolsTest.cpp
#include "chart/tools/AxisArrowTool.h"

#include <cstdlib>

#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/tools/ToolSupport.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

const TClassInfo& TAxisArrowTool::StaticClassInfo() {
  using C = TAxisArrowTool;
  static const TClassInfo info = TClassBuilder<C>("TAxisArrowTool", TKivCustomToolAxis::StaticClassInfo())
                                     .Property("Position", &C::Position, &C::SetPosition, aaBoth)
                                     .TypeName("TAxisArrowToolPosition")
                                     .Names({"aaStart", "aaEnd", "aaBoth"})
                                     .Property("Length", &C::Length, &C::SetLength, 16)
                                     .Property("ScrollInverted", &C::ScrollInverted, &C::SetScrollInverted, false)
                                     .Property("ScrollPercent", &C::ScrollPercent, &C::SetScrollPercent, 10)
                                     .Creatable()
                                     .Build();
  return info;
}

TAxisArrowTool::TAxisArrowTool(classlib::TComponent* owner) : TKivCustomToolAxis(owner) {}

// Only the after-draw pass paints, and only while both an axis and a chart are bound. In 3D the
// arrows sit at depth Width3D when the axis is on the other side, otherwise at depth 0. Each arrow
// runs from FLength pixels inside the axis out to the axis end, so its head points off the end.
void TAxisArrowTool::ChartEvent(TChartToolEvent event) {
  TChartAxis* a = Axis();
  TCustomAxisPanel* chart = ParentChart();
  if (event != cteAfterDraw || a == nullptr || chart == nullptr) return;
  TCanvas3D& c = chart->Canvas();
  c.AssignBrush(*Brush());
  c.AssignVisiblePen(*Pen());
  const std::int32_t z = chart->View3D() && a->OtherSide() ? chart->Width3D() : 0;
  const std::int32_t p = a->PosAxis(), start = a->IStartPos(), end = a->IEndPos();
  auto along = [&](std::int32_t v) { return a->Horizontal() ? TPoint{v, p} : TPoint{p, v}; };
  // aaEnd suppresses the start arrow and aaStart the end arrow; aaBoth passes both tests and draws
  // two.
  if (FPosition != aaEnd) c.Arrow(true, along(start + FLength), along(start), 8, 8, z);
  if (FPosition != aaStart) c.Arrow(true, along(end - FLength), along(end), 8, 8, z);
}

// Returns 0 for the start arrow, 1 for the end arrow and -1 for no hit. A hit lies within 2 pixels
// across the axis line and strictly inside the arrow's span. For example, start 100 and length 16
// accept along-positions 101 to 115.
int TAxisArrowTool::ClickedArrow(std::int32_t x, std::int32_t y) const {
  const TChartAxis* a = Axis();
  if (a == nullptr) return -1;
  const std::int32_t along = a->Horizontal() ? x : y, across = a->Horizontal() ? y : x;
  if (std::abs(across - a->PosAxis()) >= 3) return -1;
  const std::int32_t start = a->IStartPos(), end = a->IEndPos();
  if (FPosition != aaEnd && start < along && along < start + FLength) return 0;
  if (FPosition != aaStart && end - FLength < along && along < end) return 1;
  return -1;
}

// Callers must have checked that both Axis() and ParentChart() are non-null; ChartMouseEvent does
// so before calling.
void TAxisArrowTool::ScrollBy(double delta) {
  TChartAxis& a = *Axis();
  TCustomAxisPanel& chart = *ParentChart();
  bool allow = true;
  // The handler receives the proposed new minimum and maximum with the allow flag, and can veto
  // the scroll by clearing the flag.
  if (chart.OnAllowScroll) {
    double mn = a.Minimum() + delta, mx = a.Maximum() + delta;
    chart.OnAllowScroll(a, mn, mx, allow);
  }
  if (!allow) return;
  a.Scroll(delta, false);
  // A series drawn against both axes of a side keeps them together.
  TChartAxis* opposite = nullptr;
  if (&a == chart.BottomAxis()) opposite = chart.TopAxis();
  else if (&a == chart.TopAxis()) opposite = chart.BottomAxis();
  else if (&a == chart.LeftAxis()) opposite = chart.RightAxis();
  else if (&a == chart.RightAxis()) opposite = chart.LeftAxis();
  // The opposite axis scrolls at most once, on the first series that uses this axis and is set to
  // both axes of that direction.
  if (opposite != nullptr)
    for (TChartSeries* s : chart.SeriesList())
      if (s->AssociatedToAxis(&a) &&
          (a.Horizontal() ? s->HorizAxis() == aBothHorizAxis : s->VertAxis() == aBothVertAxis)) {
        opposite->Scroll(delta, false);
        break;
      }
  if (chart.OnScroll) chart.OnScroll();
}

void TAxisArrowTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton, TShiftState, std::int32_t x,
                                     std::int32_t y) {
  TChartAxis* a = Axis();
  TCustomAxisPanel* chart = ParentChart();
  if (a == nullptr || chart == nullptr || !a->Visible()) return;
  if (event == cmeDown) {
    if (FScrollPercent == 0) return;
    const int arrow = ClickedArrow(x, y);
    if (arrow == -1) return;
    // The step is a percentage of the visible range. ScrollPercent 10 on a 0..200 axis gives 20.
    // The start arrow then scrolls by +20 and the end arrow by -20, and ScrollInverted swaps the
    // signs.
    double delta = FScrollPercent * (a->Maximum() - a->Minimum()) / 100;
    if (FScrollInverted) delta = -delta;
    ScrollBy(arrow == 0 ? delta : -delta);
    CancelChartMouse(chart);
    // The second argument is true for the start arrow.
    if (OnClick) OnClick(*this, arrow == 0);
  } else if (event == cmeMove && ClickedArrow(x, y) != -1) {
    SetChartCursor(chart, crHandPoint);
    CancelChartMouse(chart);
  }
}

}  // namespace chart
