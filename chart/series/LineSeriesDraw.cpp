// Line and point series base: drawing all values (with the outline under the
// line), one value, the segment joining it to the previous value as a line,
// stairs, a 3D ribbon or an area strip, and the pointers over them.
//
// Tested by: chart/tests/LineSeriesTest.cpp
#include "chart/series/LineSeries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <typeinfo>

#include "chart/canvas/StyleDrawing.h"
#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"

namespace chart {

// When the outline is visible and a line is drawn, the values are drawn twice: first with the line
// pen turned into a wide copy of the outline pen, then normally on top. The width is the line
// width plus the outline width plus 2; for example, 2 + 1 + 2 = 5 pixels, so the outline shows on
// each side of the line. The pen's change handler is cleared during the swap so that swapping pens
// does not raise ElementChanged. The handler is restored on both the normal and the exception
// path.
void TCustomSeries::DrawAllValues() {
  if (FOutLine->Visible() && FDrawLine) {
    TChartPen saved;
    saved.Assign(*LinePen());
    const std::int32_t width = LinePen()->Width() + FOutLine->Width() + 2;
    LinePen()->SetOnChange({});
    LinePen()->Assign(*FOutLine);
    LinePen()->SetVisible(true);
    LinePen()->SetWidth(width);
    FOutlinePass = true;
    try {
      TCustomLineSeries::DrawAllValues();
    } catch (...) {
      FOutlinePass = false;
      LinePen()->Assign(saved);
      LinePen()->SetOnChange([this] { ElementChanged(); });
      throw;
    }
    FOutlinePass = false;
    LinePen()->Assign(saved);
    LinePen()->SetOnChange([this] { ElementChanged(); });
  }
  // Resetting to clNone makes the first DrawValue of the main pass take its own point as the
  // previous one, instead of the last point of the outline pass.
  FOldColor = clNone;
  TCustomLineSeries::DrawAllValues();
}

// Nothing is drawn when any feature would need per-point drawing or per-segment colours. The
// caller then falls back to DrawValue for each point.
bool TCustomSeries::DrawLineInOneCall() {
  TCustomAxisPanel* chart = ParentChart();
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  if (chart == nullptr || h == nullptr || v == nullptr || chart->View3D() || !FDrawLine || FDrawArea || FStairs ||
      FStacked != cssNone || FPointer->Visible() || FOutLine->Visible() ||
      (FColorEachLine && (HasColors() || ColorEachPoint())))
    return false;
  const int first = FirstValueIndex(), last = LastValueIndex();
  if (first < 0 || last < first) return false;
  // A null point leaves out the segment that ends at it.
  if (HasColors())
    for (int i = first; i <= last; ++i)
      if (ValueColor(i) == clNone) return false;
  const TAxisScale& hs = h->Scale();
  const TAxisScale& vs = v->Scale();
  // With two linear scales, the pixel maps are applied directly to the stored values, which avoids
  // a CalcXPos/CalcYPos call per point.
  const bool linear = hs.IsLinear() && vs.IsLinear();
  const TLinearPixelMap xMap = hs.LinearMap(true), yMap = vs.LinearMap(false);
  const std::span<const double> xs = XValues()->Values(), ys = YValues()->Values();
  auto pixel = [&](int i) -> TPoint {
    if (linear) return {xMap(xs[i]), yMap(ys[i])};
    return {CalcXPos(i), CalcYPos(i)};
  };
  const bool forward = DrawValuesForward();
  const int from = forward ? first : last, step = forward ? 1 : -1;
  FLinePoints.clear();
  const TPoint start = pixel(from);
  // This is only done in forward order when a non-null value lies before the first visible one.
  // For example, with the previous point at (-50, 100), the start at (50, 200) and the chart's
  // left edge at 0, the entry Y is 100 + 50 * 100 / 100 = 150.
  if (forward && first > 0 && !IsNull(first - 1)) {
    // The line enters from the chart's edge, as EnterFromPrevious draws it,
    // even where the segment has no length.
    const std::int32_t px = CalcXPos(first - 1), py = CalcYPos(first - 1);
    const TRect& r = chart->ChartRect();
    TPoint entry{h->Inverted() ? r.Right : r.Left, py};
    if (v->Logarithmic()) {
      entry = {px, py};
    } else {
      const double dx = static_cast<double>(start.X) - px;
      if (!(dx == 0 || std::isnan(dx))) entry.Y = Round(py + (entry.X - px) * (static_cast<double>(start.Y) - py) / dx);
    }
    FLinePoints.push_back(entry);
  }
  FLinePoints.push_back(start);
  // Consecutive points on the same pixel are kept once, so zero-length segments are not sent to
  // the surface.
  for (int i = from + step; i >= first && i <= last; i += step) {
    const TPoint p = pixel(i);
    if (!(p == FLinePoints.back())) FLinePoints.push_back(p);
  }
  TCanvas3D& c = chart->Canvas();
  c.AssignVisiblePenColor(*LinePen(), SeriesColor());
  // A single vertex has no segment, but the drawing state below is still left as the
  // point-by-point road would leave it.
  if (FLinePoints.size() >= 2) c.LineSegments(FLinePoints);
  const int end = forward ? last : first;
  // The next pass or a later DrawValue continues from the last vertex, its colour and its origin,
  // exactly as after the per-point road.
  FOldX = FLinePoints.back().X;
  FOldY = FLinePoints.back().Y;
  FOldColor = ValueColor(end);
  FBottomPos = FOldBottomPos = GetOriginPos(end);
  return true;
}

bool TLineSeries::DrawsLineInOneCall() const {
  // An exact type match is used, so any class derived from these two keeps the per-point road and
  // its own DrawValue overrides.
  return typeid(*this) == typeid(TLineSeries) || typeid(*this) == typeid(THorizLineSeries);
}

void TLineSeries::DrawAllValues() {
  if (DrawsLineInOneCall() && DrawLineInOneCall()) return;
  TCustomSeries::DrawAllValues();
}

// The segment entering the first visible point from the hidden value before it is drawn from here.
// An area starts at the previous point itself. A line instead starts at the chart's edge (the
// right edge when the horizontal axis is inverted), with Y interpolated along the segment. On a
// logarithmic vertical axis the previous point is used unchanged, since a straight interpolation
// would not follow the scale. For stairs, the previous Y is kept.
void TCustomSeries::EnterFromPrevious(int i, std::int32_t x, std::int32_t y) {
  TCustomAxisPanel* chart = ParentChart();
  const std::int32_t px = CalcXPos(i - 1), py = CalcYPos(i - 1);
  if (FDrawArea) {
    FOldX = px;
    FOldY = py;
    FOldBottomPos = GetOriginPos(i - 1);
  } else {
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    const TRect& r = chart->ChartRect();
    FOldX = h != nullptr && h->Inverted() ? r.Right : r.Left;
    if (v != nullptr && v->Logarithmic() && !FStairs) {
      FOldX = px;
      FOldY = py;
    } else if (!FStairs) {
      const double dx = static_cast<double>(x) - px;
      FOldY = dx == 0 || std::isnan(dx) ? py : Round(py + (FOldX - px) * (static_cast<double>(y) - py) / dx);
    } else {
      FOldY = py;
    }
  }
  // The start position is set even when the previous value is null, but no segment is drawn into a
  // null value.
  if (IsNull(i - 1)) return;
  const bool outline = FOutlinePass;
  if (FDrawArea && !outline) DrawAreaStrip(x, y, AreaColorOf(i));
  // In 3D an area also needs its ribbon, so the line segment is drawn even when DrawLine is false.
  if (FDrawLine || (FDrawArea && chart->View3D())) DrawLineSegment(i, x, y, ValueColor(i), false);
}

void TCustomSeries::DrawValue(int i) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  const TColor color = ValueColor(i);
  const std::int32_t x = CalcXPos(i), y = CalcYPos(i);
  // The first value of a pass has no previous position yet, so it starts from itself.
  if (FOldColor == clNone) {
    FOldX = x;
    FOldY = y;
  }
  FBottomPos = GetOriginPos(i);
  const bool forward = DrawValuesForward();
  const int firstDrawn = forward ? FirstValueIndex() : LastValueIndex();
  const int lastDrawn = forward ? LastValueIndex() : FirstValueIndex();
  if (i == firstDrawn) {
    // The ratio is the absolute 3D height over the 3D width, or 1 when the width is 0.
    // DrawLineSegment darkens any ribbon whose slope is steeper than this ratio.
    if (FDark3D) {
      const double ox = chart->SeriesWidth3D(), oy = chart->SeriesHeight3D();
      FDarkRatio = ox == 0 ? 1.0 : std::fabs(oy / ox);
    }
    // The entry segment is drawn only when drawing forwards, because the first drawn index then
    // equals the first visible index.
    if (i == FirstValueIndex() && i > 0) EnterFromPrevious(i, x, y);
    // When only one value is visible, the first value is also the last, and its pointer must be
    // drawn here because no segment follows.
    if (i == lastDrawn && FPointer->Visible() && !FOutlinePass && color != clNone) DrawPointer(x, y, color, i);
  } else {
    DrawSegment(i, x, y, color);
  }
  FOldX = x;
  FOldY = y;
  FOldBottomPos = FBottomPos;
  FOldColor = color;
}

// A null value (clNone) or a point on the same pixel as the previous one draws no segment. The
// pointers are still handled below.
void TCustomSeries::DrawSegment(int i, std::int32_t x, std::int32_t y, TColor color) {
  TCustomAxisPanel* chart = ParentChart();
  const bool null = color == clNone;
  if (!null && (x != FOldX || y != FOldY)) {
    const bool forward = DrawValuesForward();
    const bool last = i == (forward ? LastValueIndex() : FirstValueIndex());
    if (FDrawArea && !FOutlinePass) DrawAreaStrip(x, y, AreaColorOf(i));
    if (FDrawLine || (FDrawArea && chart->View3D())) DrawLineSegment(i, x, y, color, last);
  }
  if (FOutlinePass || !FPointer->Visible()) return;
  // Pointers lie over the lines: the previous one is drawn once its segment is.
  if (FOldColor != clNone) {
    const int previous = DrawValuesForward() ? i - 1 : i + 1;
    DrawPointer(FOldX, FOldY, FOldColor, previous);
  }
  const bool forward = DrawValuesForward();
  // The last value has no following segment, so its pointer is drawn at once.
  if (!null && i == (forward ? LastValueIndex() : FirstValueIndex())) DrawPointer(x, y, color, i);
}

void TCustomSeries::DrawLineSegment(int i, std::int32_t x, std::int32_t y, TColor color, bool last) {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D& c = chart->Canvas();
  // The outline pass always uses the outline colour. Otherwise ColorEachLine chooses between the
  // point's colour and the series colour.
  const TColor lineColor = FOutlinePass ? FOutLine->Color() : (FColorEachLine ? color : SeriesColor());
  if (chart->View3D()) {
    c.AssignVisiblePenColor(*LinePen(), lineColor);
    const TColor fill = FOutlinePass ? lineColor : AreaColorOf(i);
    c.AssignBrushColor(*Brush(), fill, clNone);
    const TPoint from{FOldX, FOldY}, to{x, y};
    if (!FStairs) {
      // With a line height, the last point gets a closing rectangle of that height, so the thick
      // ribbon's end is shut.
      if (FLineHeight > 0 && !FDrawArea && last) c.RectangleZ(x, y, y + FLineHeight, StartZ, EndZ);
      if (FDark3D && !c.GetSupportsFullRotation() && x != FOldX &&
          static_cast<double>(y - FOldY) / (x - FOldX) > FDarkRatio)
        c.SetDarkBrush(fill, KivTopDarkness);
      c.Plane3D(from, to, StartZ, EndZ);
      // A second plane, FLineHeight pixels lower, gives the ribbon its thickness.
      if (FLineHeight > 0 && !FDrawArea) {
        c.AssignBrushColor(*Brush(), fill, clNone);
        c.PlaneWithZ(from, to, {x, y + FLineHeight}, {FOldX, FOldY + FLineHeight}, StartZ);
      }
    } else {
      // Normal stairs go horizontal first at the old Y and then vertical at the new X. Inverted
      // stairs go vertical first at the old X and then horizontal at the new Y.
      const std::int32_t yh = FInvertedStairs ? y : FOldY;
      const std::int32_t xv = FInvertedStairs ? FOldX : x;
      c.Plane3D({FOldX, yh}, {x, yh}, StartZ, EndZ);
      if (FDark3D) c.SetDarkBrush(fill, KivSideDarkness);
      c.RectangleZ(xv, FOldY, y, StartZ, EndZ);
    }
    return;
  }
  // In 2D an area strip draws its own top edge, so the plain line is only drawn without an area.
  if (!FDrawLine || FDrawArea) return;
  c.AssignVisiblePenColor(*LinePen(), lineColor);
  if (!FStairs) {
    c.Line(FOldX, FOldY, x, y);
  } else if (FInvertedStairs) {
    c.Line(FOldX, FOldY, FOldX, y);
    c.Line(FOldX, y, x, y);
  } else {
    c.Line(FOldX, FOldY, x, FOldY);
    c.Line(x, FOldY, x, y);
  }
}

// The strip is a quadrilateral from the previous point to the current one, down to their origin
// positions. For a horizontal kind, the origin is an X position instead of a Y.
void TCustomSeries::DrawAreaStrip(std::int32_t x, std::int32_t y, TColor color) {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D& c = chart->Canvas();
  const bool is3D = chart->View3D();
  c.AssignBrushColor(*FAreaBrush, color, clNone);
  if (FAreaLinesPen->Visible())
    c.AssignVisiblePen(*FAreaLinesPen);
  else
    c.Pen().SetStyle(psClear);
  std::array<TPoint, 4> p;
  // A stairs strip has a flat top at the height the stair stands on: the new Y when inverted, the
  // old Y otherwise. Both ends then use the current origin.
  if (FStairs) {
    const std::int32_t top = FInvertedStairs ? y : FOldY;
    if (YMandatory())
      p = {TPoint{FOldX, top}, TPoint{x, top}, TPoint{x, FBottomPos}, TPoint{FOldX, FBottomPos}};
    else
      p = {TPoint{top == y ? x : FOldX, FOldY}, TPoint{top == y ? x : FOldX, y}, TPoint{FBottomPos, y},
           TPoint{FBottomPos, FOldY}};
  } else if (YMandatory()) {
    p = {TPoint{FOldX, FOldY}, TPoint{x, y}, TPoint{x, FBottomPos}, TPoint{FOldX, FOldBottomPos}};
  } else {
    p = {TPoint{FOldX, FOldY}, TPoint{x, y}, TPoint{FBottomPos, y}, TPoint{FOldBottomPos, FOldY}};
  }
  std::array<TPoint, 4> shown = p;
  if (is3D)
    for (TPoint& q : shown) q = c.Calculate3DPosition(q, StartZ);
  // The bounds cover the projected corners; the +1 makes right and bottom exclusive. The bounds
  // limit the blending area and the gradient fill.
  TRect bounds{shown[0].X, shown[0].Y, shown[0].X, shown[0].Y};
  for (const TPoint& q : shown) {
    bounds.Left = std::min(bounds.Left, q.X);
    bounds.Top = std::min(bounds.Top, q.Y);
    bounds.Right = std::max(bounds.Right, q.X + 1);
    bounds.Bottom = std::max(bounds.Bottom, q.Y + 1);
  }
  std::unique_ptr<TKivBlend> blend;
  if (FTransparency > 0) blend = c.BeginBlending(bounds, FTransparency);
  if (FGradient->Visible()) {
    // The gradient is clipped to the projected polygon so that only the strip is filled.
    c.ClipPolygon(shown);
    DrawGradient(c, *FGradient, bounds);
    c.UnClipRectangle();
  } else {
    c.Polygon(shown);
  }
  if (blend) c.EndBlending(std::move(blend));
  // The outline pass draws lines only, so the top edge is drawn just in the main pass.
  if (!LinePen()->Visible() || FOutlinePass) return;
  c.AssignVisiblePenColor(*LinePen(), FColorEachLine ? color : SeriesColor());
  auto line = [&](const TPoint& a, const TPoint& b) {
    if (is3D)
      c.LineWithZ(a, b, StartZ);
    else
      c.Line(a, b);
  };
  // Without stairs, the top edge is the strip's first side, from the previous point to the current
  // one.
  if (!FStairs) {
    line(p[0], p[1]);
  } else if (FInvertedStairs) {
    line({FOldX, FOldY}, {FOldX, y});
    line({FOldX, y}, {x, y});
  } else {
    line({FOldX, FOldY}, {x, FOldY});
    line({x, FOldY}, {x, y});
  }
}

}  // namespace chart
