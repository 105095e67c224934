// The rotate tool.
//
// Tested by: chart/tests/RotateToolTest.cpp
#include "chart/tools/RotateTool.h"

#include <algorithm>
#include <cmath>

#include "chart/panel/AxisPanel.h"
#include "chart/tools/ToolSupport.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

const TClassInfo& TRotateTool::StaticClassInfo() {
  using C = TRotateTool;
  static const TClassInfo info = TClassBuilder<C>("TRotateTool", TKivCustomTool::StaticClassInfo())
                                     .Property("Button", &C::Button, &C::SetButton, mbLeft)
                                     .TypeName("TMouseButton")
                                     .Names({"mbLeft", "mbRight", "mbMiddle"})
                                     .Property("Inverted", &C::Inverted, &C::SetInverted, false)
                                     .Property("Style", &C::Style, &C::SetStyle, rsAll)
                                     .TypeName("TRotateToolStyles")
                                     .Names({"rsAll", "rsRotation", "rsElevation"})
                                     .Creatable()
                                     .Build();
  return info;
}

// The outline pen is white, one pixel wide and in xor mode, and it starts hidden, so no outline is
// drawn until the pen is made visible.
TRotateTool::TRotateTool(classlib::TComponent* owner) : TKivCustomTool(owner) {
  Pen()->InitPen(clWhite, 1, psSolid);
  Pen()->InitVisible(false);
  Pen()->SetMode(pmXor);
}

// Outside full rotation, the rotation stays within 0..90 or 270..360. Forward: 355+10=365 wraps to
// 5, and 85+10=95 stops at 90. Backward: 5-10=-5 wraps to 355, and 275-10=265 stops at 270.
std::int32_t TRotateTool::NextRotation(std::int32_t rotation, std::int32_t delta) {
  if (delta == 0) return rotation;
  std::int32_t v = rotation + delta;
  if (delta > 0) {
    if (v >= 361) v -= 360;
    if (v > 90 && v < 270) v = 90;
  } else {
    if (v < 0) v += 360;
    if (v > 90 && v < 270) v = 270;
  }
  return v;
}

// Elevation stops at 360 going up and at 270 going down: 355+10 gives 360, and 275-10 gives 270.
std::int32_t TRotateTool::NextElevation(std::int32_t elevation, std::int32_t delta) {
  if (delta == 0) return elevation;
  const std::int32_t v = elevation + delta;
  return delta > 0 ? std::min(v, 360) : std::max(v, 270);
}

// Draws the chart box as a front rectangle at depth 0, a back rectangle at the 3D width, and the
// four edges between their corners.
void TRotateTool::DrawOutline() {
  TCustomAxisPanel& chart = *ParentChart();
  chart.DrawOverPicture([&](TCanvas3D& c) {
    c.AssignVisiblePen(*Pen());
    c.Brush().SetStyle(bsClear);
    const TRect r = chart.ChartRect();
    const std::int32_t depth = chart.Width3D();
    c.RectangleWithZ(r, 0);
    c.RectangleWithZ(r, depth);
    for (const TPoint& corner : {TPoint{r.Left, r.Top}, TPoint{r.Right, r.Top}, TPoint{r.Left, r.Bottom},
                                 TPoint{r.Right, r.Bottom}}) {
      c.MoveTo3D(corner.X, corner.Y, 0);
      c.LineTo3D(corner.X, corner.Y, depth);
    }
    c.Pen().SetMode(pmCopy);
  });
}

void TRotateTool::Rotate(std::int32_t x, std::int32_t y) {
  TCustomAxisPanel& chart = *ParentChart();
  // A chart without size has no turn per pixel.
  if (chart.Width() < 1 || chart.Height() < 1) return;
  // A move across the full width turns 90 degrees: with a width of 400, a move of 30 pixels gives
  // 6.75, rounded to 7. Moving up raises the elevation.
  std::int32_t dRot = static_cast<std::int32_t>(std::nearbyint((x - FLast.X) * 90.0 / chart.Width()));
  std::int32_t dElev = static_cast<std::int32_t>(std::nearbyint((FLast.Y - y) * 90.0 / chart.Height()));
  if (FInverted) {
    dRot = -dRot;
    dElev = -dElev;
  }
  // With a visible outline pen, the first move saves AutoRepaint and turns it off; each later move
  // first draws the last outline again in xor mode to erase it.
  const bool outline = Pen()->Visible();
  if (outline) {
    if (FFirstMove) {
      FSavedRepaint = chart.AutoRepaint();
      chart.SetAutoRepaint(false);
    } else {
      DrawOutline();  // erases the last one
    }
  }
  chart.SetView3D(true);
  TView3DOptions& o = *chart.View3DOptions();
  o.SetOrthogonal(false);
  // A canvas with full rotation wraps both angles once into 0..360 and ignores Style; any other
  // canvas uses the bounded steps and changes only the angles Style allows.
  if (chart.Canvas().GetSupportsFullRotation()) {
    auto wrap = [](std::int32_t v) { return v < 0 ? v + 360 : v > 360 ? v - 360 : v; };
    o.SetRotation(wrap(o.Rotation() + dRot));
    o.SetElevation(wrap(o.Elevation() + dElev));
  } else {
    if (FStyle != rsElevation) o.SetRotation(NextRotation(o.Rotation(), dRot));
    if (FStyle != rsRotation) o.SetElevation(NextElevation(o.Elevation(), dElev));
  }
  FLast = {x, y};
  FFirstMove = false;
  CancelChartMouse(&chart);
  if (outline) {
    // The canvas is projected with the new angles before the outline is drawn, so the outline
    // matches them.
    chart.Canvas().Reproject(true, chart.Width3D(), chart.ChartRect());
    DrawOutline();
    FOutlined = true;
  }
  if (OnRotate) OnRotate(*this);
}

void TRotateTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState, std::int32_t x,
                                  std::int32_t y) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  switch (event) {
    case cmeDown:
      // Only the configured button starts a rotation.
      if (button != FButton) break;
      FDragging = true;
      FFirstMove = true;
      FLast = {x, y};
      CancelChartMouse(chart);
      break;
    case cmeMove:
      if (FDragging) Rotate(x, y);
      break;
    case cmeUp:
    case cmeCancel:
      FDragging = false;
      // After a drag that drew an outline, AutoRepaint gets back its saved value and the chart
      // repaints once.
      if (FOutlined) {
        FOutlined = false;
        chart->SetAutoRepaint(FSavedRepaint);
        chart->Invalidate();
      }
      break;
  }
}

}  // namespace chart
