// The colour band and grid band tools.
//
// Tested by: chart/tests/BandToolsTest.cpp
#include "chart/tools/BandTools.h"

#include <algorithm>
#include <utility>

#include "chart/canvas/StyleDrawing.h"
#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

// --- colour band --------------------------------------------------------------

const TClassInfo& TColorBandTool::StaticClassInfo() {
  using C = TColorBandTool;
  static const TClassInfo info = TClassBuilder<C>("TColorBandTool", TKivCustomToolAxis::StaticClassInfo())
                                     .Property("Color", &C::Color, &C::SetColor, clWhite)
                                     .TypeName("TColor")
                                     .Property("DrawBehind", &C::DrawBehind, &C::SetDrawBehind, true)
                                     .Property("EndValue", &C::EndValue, &C::SetEndValue, 0.0)
                                     .SubObject("Gradient", &C::Gradient)
                                     .TypeName("TKivGradient")
                                     .Property("StartValue", &C::StartValue, &C::SetStartValue, 0.0)
                                     .Property("Transparency", &C::Transparency, &C::SetTransparency, 0)
                                     .TypeName("TKivTransparency")
                                     .Creatable()
                                     .Build();
  return info;
}

// Any change to the gradient invalidates the chart.
TColorBandTool::TColorBandTool(classlib::TComponent* owner)
    : TKivCustomToolAxis(owner), FGradient(std::make_unique<TKivGradient>([this] { Invalidate(); })) {}

TColorBandTool::~TColorBandTool() = default;

// Fills r with the band's pixel rectangle and returns false when nothing is to be drawn.
// StartValue and EndValue may be given in either order.
bool TColorBandTool::BandRect(TRect& r) const {
  const TChartAxis* a = Axis();
  const TCustomAxisPanel* chart = ParentChart();
  if (a == nullptr || chart == nullptr) return false;
  const double low = std::min(FStartValue, FEndValue), high = std::max(FStartValue, FEndValue);
  // A band that only touches an end of the axis range is still kept; only a band wholly outside it
  // is rejected.
  if (a->Maximum() < low || high < a->Minimum()) return false;
  const std::int32_t first = std::min(a->IStartPos(), a->IEndPos()), last = std::max(a->IStartPos(), a->IEndPos());
  // Values beyond the axis are pinned to its pixel ends. On a 0..100 axis, a band of 80..150 stops
  // at the pixel of 100.
  std::int32_t p0 = std::clamp(a->CalcPosValue(low), first, last);
  std::int32_t p1 = std::clamp(a->CalcPosValue(high), first, last);
  if (p0 > p1) std::swap(p0, p1);
  const TRect& c = chart->ChartRect();
  // With no pen outline, the rectangle grows by one pixel on the right, and also at the bottom on
  // a vertical axis.
  const bool noPen = !Pen()->Visible();
  if (a->Horizontal()) {
    r = {p0, c.Top, p1, c.Bottom};
    if (noPen) ++r.Right;
  } else {
    // A vertical band starts one pixel right of the chart rectangle's left edge.
    r = {c.Left + 1, p0, c.Right, p1};
    if (noPen) {
      ++r.Bottom;
      ++r.Right;
    }
  }
  return true;
}

void TColorBandTool::DrawBand() {
  TRect r;
  if (!BandRect(r)) return;
  TCustomAxisPanel& chart = *ParentChart();
  TCanvas3D& c = chart.Canvas();
  const bool is3D = chart.View3D();
  // DrawBehind puts the band on the back wall at depth Width3D; otherwise it is drawn at depth 0.
  const std::int32_t z = FDrawBehind ? chart.Width3D() : 0;
  c.AssignBrush(*Brush(), FColor);
  c.AssignVisiblePen(*Pen());
  // The gradient fills the rectangle inset by one pixel at the left and top. The brush is then
  // cleared, so the rectangle drawn next only adds its outline over the gradient.
  if (FGradient->Visible()) {
    const TRect inner{r.Left + 1, r.Top + 1, r.Right, r.Bottom};
    DrawGradient(c, *FGradient, is3D ? c.Calculate3DPosition(inner, z) : inner);
    c.Brush().SetStyle(bsClear);
  }
  auto draw = [&] {
    if (is3D)
      c.RectangleWithZ(r, z);
    else
      c.Rectangle(r);
  };
  // Transparency 0 draws straight to the canvas; any other value draws between BeginBlending and
  // EndBlending over the same area.
  if (FTransparency == 0) {
    draw();
    return;
  }
  auto blend = c.BeginBlending(is3D ? c.RectFromRectZ(r, z) : r, FTransparency);
  draw();
  c.EndBlending(std::move(blend));
}

void TColorBandTool::ChartEvent(TChartToolEvent event) {
  if (Axis() == nullptr || ParentChart() == nullptr) return;
  // Exactly one event draws the band: the one before the series when DrawBehind is set, otherwise
  // the one after drawing.
  if (event == (FDrawBehind ? cteBeforeDrawSeries : cteAfterDraw)) DrawBand();
}

// --- grid band ----------------------------------------------------------------

const TClassInfo& TGridBandBrush::StaticClassInfo() {
  using C = TGridBandBrush;
  static const TClassInfo info = TClassBuilder<C>("TGridBandBrush", TChartBrush::StaticClassInfo())
                                     .Property("BackColor", &C::BackColor, &C::SetBackColor, clNone)
                                     .TypeName("TColor")
                                     .Property("Transparency", &C::Transparency, &C::SetTransparency, 0)
                                     .TypeName("TKivTransparency")
                                     .Build();
  return info;
}

TGridBandBrush::TGridBandBrush(TNotifyEvent onChange) : TChartBrush(std::move(onChange)) {}

// Both setters notify only on a real change, so assigning the current value does not invalidate.
void TGridBandBrush::SetBackColor(TColor v) {
  if (FBackColor == v) return;
  FBackColor = v;
  Changed();
}

void TGridBandBrush::SetTransparency(TKivTransparency v) {
  if (FTransparency == v) return;
  FTransparency = v;
  Changed();
}

// The back colour and transparency are copied only from another TGridBandBrush; the base class
// copies the rest in every case.
void TGridBandBrush::Assign(const classlib::TPersistent& source) {
  if (auto* b = dynamic_cast<const TGridBandBrush*>(&source)) {
    FBackColor = b->FBackColor;
    FTransparency = b->FTransparency;
  }
  TChartBrush::Assign(source);
}

const TClassInfo& TGridBandTool::StaticClassInfo() {
  using C = TGridBandTool;
  static const TClassInfo info = TClassBuilder<C>("TGridBandTool", TKivCustomToolAxis::StaticClassInfo())
                                     .SubObject("Band1", &C::Band1)
                                     .TypeName("TGridBandBrush")
                                     .SubObject("Band2", &C::Band2)
                                     .TypeName("TGridBandBrush")
                                     .Creatable()
                                     .Build();
  return info;
}

TGridBandTool::TGridBandTool(classlib::TComponent* owner)
    : TKivCustomToolAxis(owner),
      FBand1(std::make_unique<TGridBandBrush>([this] { Invalidate(); })),
      FBand2(std::make_unique<TGridBandBrush>([this] { Invalidate(); })) {}

// Unhooks the axis so it no longer calls DrawGrids on this tool.
TGridBandTool::~TGridBandTool() {
  if (Axis() != nullptr) Axis()->BeforeDrawGrid = nullptr;
}

// The old axis is unhooked only when the axis actually changes. BeforeDrawGrid holds a single
// callable, so binding replaces whatever the new axis held before.
void TGridBandTool::SetAxis(TChartAxis* axis) {
  if (Axis() != nullptr && Axis() != axis) Axis()->BeforeDrawGrid = nullptr;
  TKivCustomToolAxis::SetAxis(axis);
  if (axis != nullptr) axis->BeforeDrawGrid = [this](TChartAxis& a) { DrawGrids(a); };
}

// Paints one stripe between two pixel positions along the axis, across the full chart rectangle. A
// bsClear band paints nothing.
void TGridBandTool::DrawStripe(TChartAxis& axis, const TGridBandBrush& band, std::int32_t pos0, std::int32_t pos1) {
  if (band.Style() == bsClear) return;
  TCustomAxisPanel& chart = *ParentChart();
  TCanvas3D& c = chart.Canvas();
  TColor back = band.BackColor();
  // clNone as the back colour falls back to the chart's back wall colour.
  if (back == clNone) back = chart.BackWallColor();
  c.AssignBrushColor(band, band.Color(), back);
  // The pen is cleared so the stripes have no outline.
  c.Pen().SetStyle(psClear);
  if (pos0 > pos1) std::swap(pos0, pos1);
  const TRect& cr = chart.ChartRect();
  // A vertical stripe starts one pixel right of the chart's left edge and reaches one pixel past
  // pos1. In 2D, a further pixel is added at the bottom when drawn.
  const TRect r = axis.Horizontal() ? TRect{pos0, cr.Top, pos1, cr.Bottom} : TRect{cr.Left + 1, pos0, cr.Right, pos1 + 1};
  const bool is3D = chart.View3D();
  const std::int32_t depth = chart.Width3D();
  std::unique_ptr<TKivBlend> blend;
  if (band.Transparency() > 0) blend = c.BeginBlending(is3D ? c.RectFromRectZ(r, depth) : r, band.Transparency());
  if (is3D)
    c.RectangleWithZ(r, depth);
  else
    c.Rectangle(r.Left, r.Top, r.Right, r.Bottom + 1);
  if (blend) c.EndBlending(std::move(blend));
}

// Called by the axis before it draws its grid. It paints alternating stripes between consecutive
// ticks and between the outer ticks and the axis ends, starting with Band1.
void TGridBandTool::DrawGrids(TChartAxis& axis) {
  if (!Active() || ParentChart() == nullptr) return;
  const std::vector<std::int32_t>& ticks = axis.Tick();
  const std::size_t n = ticks.size();
  const bool band1 = FBand1->Style() != bsClear, band2 = FBand2->Style() != bsClear;
  // Nothing is painted without ticks. Nothing is painted either when Band2 is clear and Band1
  // could only fill edge stripes because there is just one tick.
  if (n == 0 || !((n >= 2 && band1) || band2)) return;
  const TGridBandBrush* current = FBand1.get();
  // The turn passes on even when a band is bsClear, so the visible stripes keep their places.
  auto alternate = [&] { current = current == FBand1.get() ? FBand2.get() : FBand1.get(); };
  const bool horizontal = axis.Horizontal();
  // The labels run from the axis' maximum down: the first grid line lies at the
  // end of a horizontal axis and at the start (top) of a vertical one.
  if (horizontal ? ticks.front() < axis.IEndPos() : axis.IStartPos() < ticks.front()) {
    DrawStripe(axis, *current, horizontal ? axis.IEndPos() : axis.IStartPos(), ticks.front());
    alternate();
  }
  // Trace on a horizontal axis with IEndPos 450, IStartPos 150 and ticks 400, 300, 200. The
  // stripes are 450-400 Band1, 400-300 Band2, 300-200 Band1 and 200-150 Band2.
  for (std::size_t i = 1; i < n; ++i) {
    DrawStripe(axis, *current, ticks[i - 1], ticks[i]);
    alternate();
  }
  // The trailing edge stripe is the last one, so no alternation follows it.
  if (horizontal ? axis.IStartPos() < ticks.back() : ticks.back() < axis.IEndPos())
    DrawStripe(axis, *current, ticks.back(), horizontal ? axis.IStartPos() : axis.IEndPos());
}

}  // namespace chart
