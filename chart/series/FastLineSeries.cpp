// The fast line series: the column reduction and its polyline, the
// point-by-point road, the segment of an appended point, legend, marks,
// margins and the click test.
//
// Tested by: chart/tests/FastLineSeriesTest.cpp
#include "chart/series/FastLineSeries.h"

#include <algorithm>
#include <cmath>

#include "chart/canvas/KivCanvasQt.h"
#include "chart/core/ColumnReducer.h"
#include "chart/core/KivConst.h"
#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/SeriesMarks.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

const TClassInfo& TFastLineSeries::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TFastLineSeries>("TFastLineSeries", TCustomLineSeries::StaticClassInfo())
          .Property("AutoRepaint", &TFastLineSeries::AutoRepaint, &TFastLineSeries::SetAutoRepaint, true)
          .Property("DrawAllPoints", &TFastLineSeries::DrawAllPoints, &TFastLineSeries::SetDrawAllPoints, true)
          .Property("IgnoreNulls", &TFastLineSeries::IgnoreNulls, &TFastLineSeries::SetIgnoreNulls, true)
          .Property("InvertedStairs", &TFastLineSeries::InvertedStairs, &TFastLineSeries::SetInvertedStairs, false)
          .SubObject("LinePen", &TFastLineSeries::LinePen)
          .TypeName("TChartPen")
          .Property("Stairs", &TFastLineSeries::Stairs, &TFastLineSeries::SetStairs, false)
          .Creatable()
          .Build();
  return info;
}

TFastLineSeries::TFastLineSeries(classlib::TComponent* owner) : TCustomLineSeries(owner) {
  SetDrawBetweenPoints(true);
  SetSingleResult(false);
}

// Copies only the flags this class adds; the pen and everything inherited are left to the base
// Assign, which runs for any source type.
void TFastLineSeries::Assign(const classlib::TPersistent& source) {
  if (auto* s = dynamic_cast<const TFastLineSeries*>(&source)) {
    FAutoRepaint = s->FAutoRepaint;
    FDrawAllPoints = s->FDrawAllPoints;
    FIgnoreNulls = s->FIgnoreNulls;
    FInvertedStairs = s->FInvertedStairs;
    FStairs = s->FStairs;
  }
  TCustomLineSeries::Assign(source);
}

void TFastLineSeries::SetSeriesColor(TColor v) {
  TCustomLineSeries::SetSeriesColor(v);
  // Keeps the line pen's color in step with the series color, so a color change shows on the drawn
  // line.
  LinePen()->SetColor(v);
}

void TFastLineSeries::SetPen(const TChartPen& v) {
  TCustomLineSeries::SetPen(v);
  // Going through SetSeriesColor makes the pen's color the series color and, by the override
  // above, the line pen's color too.
  SetSeriesColor(v.Color());
}

void TFastLineSeries::CalcHorizMargins(std::int32_t& left, std::int32_t& right) {
  TCustomLineSeries::CalcHorizMargins(left, right);
  // Each side grows by w - (w - 2) / 2 with integer division: width 1 adds 1, width 4 adds 3,
  // width 6 adds 4.
  const std::int32_t w = LinePen()->Width();
  left += w - (w - 2) / 2;
  right += w - (w - 2) / 2;
}

void TFastLineSeries::CalcVerticalMargins(std::int32_t& top, std::int32_t& bottom) {
  TCustomLineSeries::CalcVerticalMargins(top, bottom);
  // Same widening as the horizontal margins, applied to top and bottom.
  const std::int32_t w = LinePen()->Width();
  top += w - (w - 2) / 2;
  bottom += w - (w - 2) / 2;
}

void TFastLineSeries::ListSubStyles(const std::function<void(const std::string&)>& callback) {
  TCustomLineSeries::ListSubStyles(callback);
  for (int m : {183, 180, 184}) callback(KivMsg(m));
}

// Sub-style indexes 1 to 3 are handled here; any other index goes to the base class.
void TFastLineSeries::ApplySubStyle(int subStyle) {
  switch (subStyle) {
    case 1: Marks()->SetVisible(true); break;
    case 2: LinePen()->SetSmallDots(true); break;
    case 3: SetStairs(true); break;
    default: TCustomLineSeries::ApplySubStyle(subStyle);
  }
}

void TFastLineSeries::DrawMark(int valueIndex, const std::string& text, TSeriesMarkPosition& position) {
  // The marks adjust the position by their arrow length before the base class draws the mark.
  Marks()->ApplyArrowLength(position);
  TCustomLineSeries::DrawMark(valueIndex, text, position);
}

// Sets up the shared chart canvas for every line this series draws: the visible line pen, passed
// through the chart's HairlinePrintPen, and no fill. It must run before MovePen and LineToPen draw
// anything.
void TFastLineSeries::PrepareCanvas() {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D& c = chart->Canvas();
  c.AssignVisiblePen(*LinePen());
  chart->HairlinePrintPen(c.Pen());
  c.Brush().SetStyle(bsClear);
}

void TFastLineSeries::PrepareLegendCanvas(int valueIndex, TColor& backColor, TBrushStyle& brushStyle) {
  (void)valueIndex, (void)backColor;
  // Without a parent chart there is no canvas to set up, but the legend still gets a clear brush.
  if (ParentChart() != nullptr) PrepareCanvas();
  brushStyle = bsClear;
}

void TFastLineSeries::DrawLegendShape(int valueIndex, const TRect& rect) {
  (void)valueIndex;
  PrepareCanvas();
  // The legend symbol is one horizontal stroke across the middle of the rectangle, e.g. top 10 and
  // bottom 20 draw at y 15.
  ParentChart()->Canvas().DoHorizLine(rect.Left, rect.Right, (rect.Top + rect.Bottom) / 2);
}

// --- drawing ------------------------------------------------------------------

TPoint TFastLineSeries::PixelOf(int i) const {
  // A missing axis gives coordinate 0 on that axis instead of failing.
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  return {h != nullptr ? h->CalcXPosValue(XValues()->Value(i)) : 0,
          v != nullptr ? v->CalcYPosValue(YValues()->Value(i)) : 0};
}

void TFastLineSeries::MovePen(std::int32_t x, std::int32_t y) {
  TCanvas3D& c = ParentChart()->Canvas();
  // In 3D views the point is placed at the series' middle depth.
  if (ParentChart()->View3D())
    c.MoveTo3D(x, y, MiddleZ);
  else
    c.MoveTo(x, y);
}

void TFastLineSeries::LineToPen(std::int32_t x, std::int32_t y) {
  TCanvas3D& c = ParentChart()->Canvas();
  if (ParentChart()->View3D())
    c.LineTo3D(x, y, MiddleZ);
  else
    c.LineTo(x, y);
}

// Draws from the previous pixel (FOldX, FOldY) to point i and makes i the previous pixel. A point
// in the same pixel column is skipped when DrawAllPoints is off, or when it lands on the very same
// pixel, so dense data costs about one segment per column.
void TFastLineSeries::DrawValue(int i) {
  const TPoint p = PixelOf(i);
  if (p.X == FOldX) {
    if (!FDrawAllPoints || p.Y == FOldY) return;
  }
  // With IgnoreNulls off, a null point breaks the line and leaves the previous pixel as it was.
  if (!FIgnoreNulls && IsNull(i)) {
    FBroken = true;
    return;
  }
  if (FBroken) {
    // The line starts again at the first point after the null one: a null
    // point's stored value is no place to draw from.
    FBroken = false;
    MovePen(p.X, p.Y);
  } else {
    // Stairs step through a corner: normally horizontal first, to (new x, old y); inverted,
    // vertical first, to (old x, new y).
    if (FStairs) {
      if (FInvertedStairs)
        LineToPen(FOldX, p.Y);
      else
        LineToPen(p.X, FOldY);
    }
    LineToPen(p.X, p.Y);
  }
  FOldX = p.X;
  FOldY = p.Y;
}

// Builds the points start..last into FPolyline and draws them as line segments. The fully linear
// 2D case with no null check, no stairs and DrawAllPoints goes through ReduceColumns in one pass.
// Every other case computes each pixel and feeds a TColumnReducer.
void TFastLineSeries::DrawReduced(int start, int last) {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D& c = chart->Canvas();
  const bool is3D = chart->View3D();
  const TChartAxis& hAxis = *GetHorizAxis();
  const TChartAxis& vAxis = *GetVertAxis();
  const TAxisScale& hScale = hAxis.Scale();
  const TAxisScale& vScale = vAxis.Scale();
  const std::span<const double> xs = XValues()->Values(), ys = YValues()->Values();
  FPolyline.clear();
  // Null points are only recognised through stored colors, so without colors there is nothing to
  // check.
  const bool checkNulls = !FIgnoreNulls && HasColors();
  if (!is3D && !checkNulls && !FStairs && FDrawAllPoints && hScale.IsLinear() && vScale.IsLinear()) {
    ReduceColumns(xs, ys, start, last, hScale.LinearMap(true), vScale.LinearMap(false), XValues()->KnownInOrder(),
                  FPolyline);
    if (FPolyline.size() >= 2) c.LineSegments(FPolyline);
    FOldX = FPolyline.back().X;
    FOldY = FPolyline.back().Y;
    return;
  }
  const bool xLinear = hScale.IsLinear(), yLinear = vScale.IsLinear();
  // On a linear scale the precomputed map replaces the per-point axis call; the axis is used
  // otherwise.
  const TLinearPixelMap xMap = hScale.LinearMap(true), yMap = vScale.LinearMap(false);
  auto pixel = [&](int i) -> TPoint {
    return {xLinear ? xMap(xs[i]) : hAxis.CalcXPosValue(xs[i]), yLinear ? yMap(ys[i]) : vAxis.CalcYPosValue(ys[i])};
  };
  TColumnReducer reducer(FPolyline);
  auto vertex = [&](std::int32_t x, std::int32_t y) {
    // In 3D each vertex is projected at the middle depth before it reaches the reducer.
    reducer.Add(is3D ? c.Calculate3DPosition(x, y, MiddleZ) : TPoint{x, y});
  };
  auto endLine = [&] {
    // Flushes the reducer and draws the gathered run; a run of fewer than two points draws
    // nothing. It runs at each null and once at the end.
    reducer.Flush();
    if (FPolyline.size() >= 2) c.LineSegments(FPolyline);
    FPolyline.clear();
  };
  TPoint old = pixel(start);
  bool broken = checkNulls && StoredColor(start) == clNullPoint;
  if (!broken) vertex(old.X, old.Y);
  for (int i = start + 1; i <= last; ++i) {
    const TPoint p = pixel(i);
    if (p.X == old.X && (!FDrawAllPoints || p.Y == old.Y)) continue;
    // A null ends the current run once; further nulls only keep the line broken.
    if (checkNulls && StoredColor(i) == clNullPoint) {
      if (!broken) endLine();
      broken = true;
      continue;
    }
    // The first point after a null starts a new run with no stair corner.
    if (broken) {
      broken = false;
    } else if (FStairs) {
      if (FInvertedStairs)
        vertex(old.X, p.Y);
      else
        vertex(p.X, old.Y);
    }
    vertex(p.X, p.Y);
    old = p;
  }
  endLine();
  FOldX = old.X;
  FOldY = old.Y;
}

void TFastLineSeries::DrawAllValues() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || GetHorizAxis() == nullptr || GetVertAxis() == nullptr) return;
  const int first = FirstValueIndex(), last = LastValueIndex();
  if (first < 0 || last < first) return;
  PrepareCanvas();
  // Starting one point before the first visible index draws the segment coming into view from the
  // left, e.g. first 5 gives start 4.
  const int start = first > 0 ? first - 1 : first;
  if (UseColumnReduction()) {
    DrawReduced(start, last);
    return;
  }
  const TPoint p = PixelOf(start);
  FOldX = p.X;
  FOldY = p.Y;
  // If the starting point is null, the first DrawValue moves the pen instead of drawing.
  FBroken = !FIgnoreNulls && IsNull(start);
  MovePen(p.X, p.Y);
  // When start is first - 1 the first visible point still needs drawing; when first is 0 the pen
  // already sits on it.
  if (first > 0) DrawValue(first);
  for (int i = first + 1; i <= last; ++i) DrawValue(i);
}

void TFastLineSeries::NotifyNewValue(int index) {
  // With AutoRepaint off, a new point is drawn as one segment instead of repainting the chart.
  if (FAutoRepaint) {
    TCustomLineSeries::NotifyNewValue(index);
    return;
  }
  // The event and the series fed by this one hear of the point as always;
  // only the repaint is replaced by drawing the new segment.
  if (OnAfterAdd) OnAfterAdd(*this, index);
  NotifyValue(veAdd, index);
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || !Active() || GetHorizAxis() == nullptr || GetVertAxis() == nullptr) return;
  TCanvas3D& c = chart->Canvas();
  // On the screen's surface the segment goes into the finished picture kept
  // off-screen; a stale picture is drawn again whole at the next paint anyway.
  auto* qt = dynamic_cast<TKivCanvas3D*>(&c);
  TCanvas* bound = nullptr;
  if (qt != nullptr) {
    // With no off-screen picture, a stale one, or buffering off, nothing is drawn here; the next
    // full paint shows the point.
    if (qt->Bitmap() == nullptr || qt->Dirty() || !qt->GetBuffered()) return;
    // For this one segment the canvas draws into the bitmap's canvas; the previous reference is
    // put back afterwards.
    bound = qt->ReferenceCanvas();
    qt->SetReferenceCanvas(&qt->Bitmap()->Canvas());
  }
  // The segment runs from the previous point (or from the point itself when index is 0) to the new
  // one.
  const TPoint from = PixelOf(index > 0 ? index - 1 : 0);
  FOldX = from.X;
  FOldY = from.Y;
  FBroken = !FIgnoreNulls && index > 0 && IsNull(index - 1);
  PrepareCanvas();
  const bool clip = chart->ClipPoints();
  // With ClipPoints the segment is held inside the plot rectangle, and the clip is removed again
  // after drawing.
  if (clip) c.ClipRectangle(chart->ChartRect());
  MovePen(from.X, from.Y);
  DrawValue(index);
  if (clip) c.UnClipRectangle();
  if (qt != nullptr) qt->SetReferenceCanvas(bound);
  if (IKivPanelHost* host = chart->Host()) {
    TPoint a = from, b{FOldX, FOldY};
    if (chart->View3D()) {
      a = c.Calculate3DPosition(a, MiddleZ);
      b = c.Calculate3DPosition(b, MiddleZ);
    }
    // Invalidates the segment's box widened by the pen width, e.g. from (10,20) to (15,12) with
    // width 2 gives {8, 10, 18, 23}.
    const std::int32_t w = std::max(1, LinePen()->Width());
    host->InvalidateWindowRect({std::min(a.X, b.X) - w, std::min(a.Y, b.Y) - w, std::max(a.X, b.X) + w + 1,
                                std::max(a.Y, b.Y) + w + 1});
  }
}

// Returns the index of a point at exactly the click pixel, or the index of the first point of a
// segment through it, else -1. Points are tested in order, so an exact hit on point i wins over
// the segment ending at i.
int TFastLineSeries::Clicked(std::int32_t x, std::int32_t y) {
  const int first = FirstValueIndex(), last = LastValueIndex();
  if (first < 0 || last < 0) return -1;
  // In 3D the click is mapped back to the plane at the middle depth before comparing.
  if (ParentChart() != nullptr) ParentChart()->Canvas().Calculate2DPosition(x, y, MiddleZ);
  const TPoint target{x, y};
  TPoint old;
  for (int i = first; i <= last; ++i) {
    const TPoint p{CalcXPos(i), CalcYPos(i)};
    if (p == target) return i;
    if (i > first && PointInLine(target, old, p)) return i - 1;
    old = p;
  }
  return -1;
}

}  // namespace chart
