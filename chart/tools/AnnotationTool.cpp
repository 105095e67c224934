// The annotation tool.
//
// Tested by: chart/tests/AnnotationToolTest.cpp
#include "chart/tools/AnnotationTool.h"

#include <algorithm>
#include <cmath>

#include "chart/core/KivProcsRoutines.h"
#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/tools/ToolSupport.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

const TClassInfo& TKivShapePosition::StaticClassInfo() {
  // Registers the class under its own name, adding no properties to those of
  // TKivCustomShapePosition; the function-local static builds it once, on the first call.
  static const TClassInfo info =
      TClassBuilder<TKivShapePosition>("TKivShapePosition", TKivCustomShapePosition::StaticClassInfo()).Build();
  return info;
}

const TClassInfo& TAnnotationCallout::StaticClassInfo() {
  using C = TAnnotationCallout;
  // The three callout coordinates are streamed, each with a default of 0.
  static const TClassInfo info = TClassBuilder<C>("TAnnotationCallout", TCallout::StaticClassInfo())
                                     .Property("XPosition", &C::XPosition, &C::SetXPosition, 0)
                                     .Property("YPosition", &C::YPosition, &C::SetYPosition, 0)
                                     .Property("ZPosition", &C::ZPosition, &C::SetZPosition, 0)
                                     .Build();
  return info;
}

TAnnotationCallout::TAnnotationCallout(TChartSeries* series) : TCallout(series) {
  // A new callout starts hidden, with its arrow hidden too, so DrawCallout draws nothing until one
  // of them is shown.
  SetVisible(false);
  Arrow()->InitVisible(false);
}

void TAnnotationCallout::Assign(const classlib::TPersistent& source) {
  // Only another TAnnotationCallout supplies the three coordinates; any source then goes through
  // TCallout::Assign for the rest.
  if (auto* c = dynamic_cast<const TAnnotationCallout*>(&source)) {
    FXPosition = c->FXPosition;
    FYPosition = c->FYPosition;
    FZPosition = c->FZPosition;
  }
  TCallout::Assign(source);
}

const TClassInfo& TAnnotationTool::StaticClassInfo() {
  using C = TAnnotationTool;
  // Callout and Shape are streamed as sub-objects; the Names lists give the enum names in value
  // order.
  static const TClassInfo info = TClassBuilder<C>("TAnnotationTool", TKivCustomTool::StaticClassInfo())
                                     .SubObject("Callout", &C::Callout)
                                     .TypeName("TAnnotationCallout")
                                     .Property("Cursor", &C::Cursor, &C::SetCursor, crDefault)
                                     .TypeName("TCursor")
                                     .Property("Position", &C::Position, &C::SetPosition, ppLeftTop)
                                     .TypeName("TAnnotationPosition")
                                     .Names({"ppLeftTop", "ppLeftBottom", "ppRightTop", "ppRightBottom"})
                                     .SubObject("Shape", &C::Shape)
                                     .TypeName("TKivShapePosition")
                                     .Property("Text", &C::Text, &C::SetText, std::string())
                                     .Property("TextAlignment", &C::TextAlignment, &C::SetTextAlignment, taLeftJustify)
                                     .TypeName("TAlignment")
                                     .Names({"taLeftJustify", "taRightJustify", "taCenter"})
                                     .Creatable()
                                     .Build();
  return info;
}

// The callout and shape are made once here and owned for the tool's whole life; SetCallout and
// SetShape copy into them and never replace them.
TAnnotationTool::TAnnotationTool(classlib::TComponent* owner)
    : TKivCustomTool(owner),
      FCallout(std::make_unique<TAnnotationCallout>()),
      FShape(std::make_unique<TKivShapePosition>()) {}

TAnnotationTool::~TAnnotationTool() = default;

void TAnnotationTool::SetPosition(TAnnotationPosition v) {
  if (FPosition == v) return;
  FPosition = v;
  // Choosing a corner drops any custom position, so DrawText places the box by the corner again.
  FShape->SetCustomPosition(false);
  Invalidate();
}

void TAnnotationTool::SetParentChart(TCustomAxisPanel* chart) {
  TKivCustomTool::SetParentChart(chart);
  // While the tool is being destroyed, the shape and callout are not given the chart.
  if (HasState(classlib::csDestroying)) return;
  FShape->SetParent(chart);
  FCallout->SetParent(chart);
  Invalidate();
}

void TAnnotationTool::DrawText() {
  TCustomAxisPanel& chart = *ParentChart();
  TCanvas3D& c = chart.Canvas();
  const std::string own = GetText();
  // Empty text is replaced by one space, so the box still has one line's height and a small width.
  const std::string text = own.empty() ? std::string(1, ' ') : own;
  c.AssignFont(*FShape->Font());
  const std::vector<std::string> lines = TChartAxis::LabelLines(text);
  const std::int32_t lineHeight = c.FontHeight();
  std::int32_t width = 0;
  for (const std::string& line : lines) width = std::max(width, c.TextWidth(line));
  const std::int32_t height = lineHeight * static_cast<std::int32_t>(lines.size());
  // Left and top corners put the text at 10. Right and bottom put it 8 pixels in from the edge:
  // with a chart 400 wide and text 50 wide, x = 342 and the box ends at 394.
  std::int32_t x = 10, y = 10;
  if (FShape->CustomPosition()) {
    // The text starts 4 right of and 2 below the shape's own left and top, matching the margins of
    // the bounds below, so the box lands exactly at Left, Top.
    x = FShape->Left() + 4;
    y = FShape->Top() + 2;
  } else {
    if (FPosition == ppRightTop || FPosition == ppRightBottom) x = chart.Width() - width - 8;
    if (FPosition == ppLeftBottom || FPosition == ppRightBottom) y = chart.Height() - height - 8;
  }
  // The box reaches 4 pixels left of the text, 2 above it, and 2 right of and below it; with x =
  // 10 and a width of 50 it spans 6 to 62.
  const TRect bounds{x - 4, y - 2, x + width + 2, y + height + 2};
  FShape->SetShapeBounds(bounds);
  if (FShape->Visible()) FShape->Draw(c);
  c.AssignFont(*FShape->Font());
  c.SetBackMode(TRANSPARENT);
  std::int32_t tx = x;
  switch (FTextAlignment) {
    case taLeftJustify: c.SetTextAlign(TA_LEFT); break;
    case taCenter:
      c.SetTextAlign(TA_CENTER);
      // Centred text sits 2 pixels right of the box's midpoint; for a box from 6 to 62 that is 36.
      tx = (bounds.Left + bounds.Right) / 2 + 2;
      break;
    case taRightJustify:
      c.SetTextAlign(TA_RIGHT);
      // Right-aligned text ends 2 pixels inside the box; for a box ending at 62 that is 60.
      tx = bounds.Right - 2;
      break;
  }
  for (std::size_t i = 0; i < lines.size(); ++i)
    c.TextOut(tx, y + lineHeight * static_cast<std::int32_t>(i), lines[i]);
  // The alignment goes back to left so later drawing on this canvas starts from it.
  c.SetTextAlign(TA_LEFT);
}

void TAnnotationTool::DrawCallout() {
  if (!FCallout->Visible() && !FCallout->Arrow()->Visible()) return;
  const TRect& box = FShape->ShapeBounds();
  TPoint target{FCallout->XPosition(), FCallout->YPosition()};
  // The arrow starts at the box's centre and moves, on each axis, to the edge that faces the
  // target; on an axis where the target lies within the box, the centre is kept.
  TPoint from{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
  if (target.X > box.Right)
    from.X = box.Right;
  else if (target.X < box.Left)
    from.X = box.Left;
  if (target.Y > box.Bottom)
    from.Y = box.Bottom;
  else if (target.Y < box.Top)
    from.Y = box.Top;
  if (FCallout->Distance() != 0) {
    // The arrow stops short of the point by the distance.
    const double dx = target.X - from.X, dy = target.Y - from.Y, length = std::hypot(dx, dy);
    if (length > 0) {
      // The arrow is shortened by the distance: from (0,0) to (30,40) the length is 50, so a
      // distance of 10 gives keep = 0.8 and the end (24,32). A zero length is skipped to avoid
      // dividing by it.
      const double keep = (length - FCallout->Distance()) / length;
      target = {from.X + static_cast<std::int32_t>(std::nearbyint(dx * keep)),
                from.Y + static_cast<std::int32_t>(std::nearbyint(dy * keep))};
    }
  }
  FCallout->DrawCallout(FCallout->Brush()->Color(), from, FCallout->ZPosition(), target);
}

void TAnnotationTool::ChartEvent(TChartToolEvent event) {
  // Draws only after the chart has drawn and only with a parent chart; the text comes first
  // because DrawCallout reads the bounds DrawText has just set.
  if (event != cteAfterDraw || ParentChart() == nullptr) return;
  DrawText();
  DrawCallout();
}

void TAnnotationTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift,
                                      std::int32_t x, std::int32_t y) {
  // Mouse events with no chart, or outside the box, are ignored.
  if (ParentChart() == nullptr || !PointInRect(FShape->ShapeBounds(), x, y)) return;
  if (event == cmeDown) {
    if (OnClick) OnClick(*this, button, shift, x, y);
  } else if (event == cmeMove && FCursor != crDefault) {
    SetChartCursor(ParentChart(), FCursor);
    CancelChartMouse(ParentChart());
  }
}

}  // namespace chart
