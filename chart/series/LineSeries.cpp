// Line and point series base: stacking, margins, legend symbol, marks, click
// test, and the line, horizontal line and point kinds. The drawing of one
// value is in LineSeriesDraw.cpp.
//
// Tested by: chart/tests/LineSeriesTest.cpp
#include "chart/series/LineSeries.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chart/core/KivConst.h"
#include "chart/core/KivProcsRoutines.h"
#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/SeriesMarks.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

namespace {
// Implements the line-family series on top of TCustomLineSeries: TCustomSeries adds a pointer
// symbol, an area brush and pens, stairs, stacking, margins, the legend swatch and hit testing.
// TLineSeries, THorizLineSeries and TPointSeries only preset those options in their constructors,
// Assign and sub-style hooks. Stacking rests on PointOrigin, which sums at one value index the
// positive mandatory values of earlier active series that SameClass accepts. CalcXPos/CalcYPos,
// GetOriginPos and the Min/Max value overrides all build on that sum, so the axis range and the
// drawn positions agree. Clicked tries pointers, then exact points, then line segments and area
// strips, in that order.
const std::vector<std::string> StackNames = {"cssNone", "cssOverlap", "cssStack", "cssStack100"};
const std::vector<std::string> BrushStyleNames = {"bsSolid",    "bsClear", "bsHorizontal", "bsVertical",
                                                  "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
}  // namespace

// Registered with no properties of its own and without Creatable, unlike the three concrete kinds
// further down.
const TClassInfo& TCustomLineSeries::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCustomLineSeries>("TCustomLineSeries", TChartSeries::StaticClassInfo()).Build();
  return info;
}

const TClassInfo& TCustomSeries::StaticClassInfo() {
  // The last argument of each Property call is its default value. Each TypeName/Names call is
  // chained after the entry it describes.
  static const TClassInfo info =
      TClassBuilder<TCustomSeries>("TCustomSeries", TCustomLineSeries::StaticClassInfo())
          .Property("ClickableLine", &TCustomSeries::ClickableLine, &TCustomSeries::SetClickableLine, true)
          .Property("ColorEachLine", &TCustomSeries::ColorEachLine, &TCustomSeries::SetColorEachLine, true)
          .Property("Dark3D", &TCustomSeries::Dark3D, &TCustomSeries::SetDark3D, true)
          .Property("InvertedStairs", &TCustomSeries::InvertedStairs, &TCustomSeries::SetInvertedStairs, false)
          .Property("LineBrush", &TCustomSeries::LineBrush, &TCustomSeries::SetLineBrush, bsSolid)
          .TypeName("TBrushStyle")
          .Names(BrushStyleNames)
          .Property("LineHeight", &TCustomSeries::LineHeight, &TCustomSeries::SetLineHeight, 0)
          .SubObject("LinePen", &TCustomSeries::LinePen)
          .TypeName("TChartPen")
          .SubObject("OutLine", &TCustomSeries::OutLine)
          .TypeName("TChartHiddenPen")
          .SubObject("Pointer", &TCustomSeries::Pointer)
          .TypeName("TSeriesPointer")
          .Property("Stacked", &TCustomSeries::Stacked, &TCustomSeries::SetStacked, cssNone)
          .TypeName("TCustomSeriesStack")
          .Names(StackNames)
          .Property("Stairs", &TCustomSeries::Stairs, &TCustomSeries::SetStairs, false)
          .Build();
  return info;
}

// Every owned brush, pen and gradient gets a callback into ElementChanged, so editing any of them
// notifies the series; the pointer is given the series itself.
TCustomSeries::TCustomSeries(classlib::TComponent* owner)
    : TCustomLineSeries(owner),
      FAreaBrush(std::make_unique<TChartBrush>([this] { ElementChanged(); })),
      FAreaLinesPen(std::make_unique<TChartHiddenPen>([this] { ElementChanged(); })),
      FOutLine(std::make_unique<TChartHiddenPen>([this] { ElementChanged(); })),
      FPointer(std::make_unique<TSeriesPointer>(this)),
      FGradient(std::make_unique<TKivGradient>([this] { ElementChanged(); })) {
  SetDrawBetweenPoints(true);
  FAreaBrush->SetStyle(bsSolid);
}

TCustomSeries::~TCustomSeries() = default;

void TCustomSeries::SetParentChart(TCustomAxisPanel* chart) {
  TCustomLineSeries::SetParentChart(chart);
  // Keeps the pointer's parent in step with the series' chart, so the pointer draws on that
  // chart's canvas.
  FPointer->SetParent(chart);
}

void TCustomSeries::Assign(const classlib::TPersistent& source) {
  // Own fields are copied only when the source is a TCustomSeries. The base Assign after the block
  // runs for any source, so base state still copies from other series kinds.
  if (auto* s = dynamic_cast<const TCustomSeries*>(&source)) {
    FClickableLine = s->FClickableLine;
    FAreaBrush->Assign(*s->FAreaBrush);
    FAreaColor = s->FAreaColor;
    FAreaLinesPen->Assign(*s->FAreaLinesPen);
    FColorEachLine = s->FColorEachLine;
    FDark3D = s->FDark3D;
    FDrawArea = s->FDrawArea;
    FDrawLine = s->FDrawLine;
    FInvertedStairs = s->FInvertedStairs;
    FLineHeight = s->FLineHeight;
    FPointer->Assign(*s->FPointer);
    FStacked = s->FStacked;
    FStairs = s->FStairs;
    FOutLine->Assign(*s->FOutLine);
    FTransparency = s->FTransparency;
    FGradient->Assign(*s->FGradient);
  }
  TCustomLineSeries::Assign(source);
}

void TCustomSeries::SetStacked(TCustomSeriesStack v) {
  // Passing the current value returns here, before any propagation or Invalidate.
  if (FStacked == v) return;
  FStacked = v;
  // Writes FStacked directly on every chart series whose class inherits from this one's, including
  // this series, so setters are not re-entered. For example, on a TLineSeries this also updates
  // THorizLineSeries members but not TPointSeries ones.
  if (TCustomAxisPanel* chart = ParentChart())
    for (TChartSeries* s : chart->SeriesList())
      if (auto* c = dynamic_cast<TCustomSeries*>(s); c != nullptr && s->ClassInfo().InheritsFrom(ClassInfo()))
        c->FStacked = v;
  Invalidate();
}

TSeriesPointerStyle TCustomSeries::PointerStyleOf(int valueIndex) {
  // An OnGetPointerStyle handler, when set, picks the style per value and replaces the pointer's
  // single style.
  return OnGetPointerStyle ? OnGetPointerStyle(*this, valueIndex) : FPointer->Style();
}

TColor TCustomSeries::AreaColorOf(int valueIndex) const {
  // The point's own colour is used when no area colour is set or colours vary per point; otherwise
  // every value shares FAreaColor.
  if (FAreaColor == clDefault || ColorEachPoint()) return ValueColor(valueIndex);
  return FAreaColor;
}

bool TCustomSeries::ClickedPointer(int valueIndex, std::int32_t px, std::int32_t py, std::int32_t x, std::int32_t y) {
  if (PointerStyleOf(valueIndex) == psNothing) return false;
  // The comparisons are strict. With HorizSize 4 and the point at x=100, clicks at 97 to 103 hit,
  // and 96 or 104 miss.
  return std::abs(px - x) < FPointer->HorizSize() && std::abs(py - y) < FPointer->VertSize();
}

void TCustomSeries::DrawPointer(std::int32_t x, std::int32_t y, TColor color, int valueIndex) {
  // Does nothing without a chart, since the canvas comes from it.
  if (ParentChart() == nullptr) return;
  FPointer->PrepareCanvas(ParentChart()->Canvas(), color);
  FPointer->DrawPointer(x, y, color, PointerStyleOf(valueIndex));
}

// --- stacking ---------------------------------------------------------------

double TCustomSeries::PointOrigin(int valueIndex, bool includeSelf) const {
  // Walks the series in list order and stops at this series unless includeSelf is set, in which
  // case every later matching series is summed too. Negative and zero values, inactive series and
  // series too short for the index are skipped. For example, earlier A=3, B=-2, this=5 and later
  // D=4 give 3 without self and 12 with it.
  double sum = 0;
  if (ParentChart() == nullptr) return sum;
  for (TChartSeries* s : ParentChart()->SeriesList()) {
    if (!includeSelf && s == this) break;
    if (!s->Active() || !SameClass(*s, *this) || s->Count() <= valueIndex) continue;
    const double v = s->MandatoryValueList()->Value(valueIndex);
    if (v > 0) sum += v;
  }
  return sum;
}

std::int32_t TCustomSeries::ValueAxisEnd() const {
  TChartAxis* axis = ValueAxis();
  // Gives 0 when the series has no value axis.
  return axis != nullptr ? axis->IEndPos() : 0;
}

std::int32_t TCustomSeries::StackedPos(int valueIndex, double value) const {
  TChartAxis* axis = ValueAxis();
  if (axis == nullptr) return 0;
  // With plain stacking the position is capped at IEndPos.
  if (FStacked == cssStack) return std::min(axis->CalcPosValue(value), axis->IEndPos());
  const double all = PointOrigin(valueIndex, true);
  // For cssStack100, value is converted to a percentage of the whole column; 3 of a total of 8
  // maps to 37.5. A zero total, such as when all values are non-positive, puts the point at
  // IEndPos.
  return all != 0 ? axis->CalcPosValue(value * 100.0 / all) : axis->IEndPos();
}

std::int32_t TCustomSeries::CalcXPos(int valueIndex) const {
  // Horizontal kinds (YMandatory false) stack along X: the point sits at the sum below it plus its
  // own X value.
  if (!YMandatory() && (FStacked == cssStack || FStacked == cssStack100))
    return StackedPos(valueIndex, PointOrigin(valueIndex, false) + XValues()->Value(valueIndex));
  return TCustomLineSeries::CalcXPos(valueIndex);
}

std::int32_t TCustomSeries::CalcYPos(int valueIndex) const {
  // Vertical kinds stack along Y in the same way as CalcXPos does along X.
  if (YMandatory() && (FStacked == cssStack || FStacked == cssStack100))
    return StackedPos(valueIndex, PointOrigin(valueIndex, false) + YValues()->Value(valueIndex));
  return TCustomLineSeries::CalcYPos(valueIndex);
}

std::int32_t TCustomSeries::GetOriginPos(int valueIndex) const {
  // When stacked, the base of a point is the top of the series below it, so areas rest on the
  // stack rather than on the axis.
  if (FStacked == cssStack || FStacked == cssStack100) return StackedPos(valueIndex, PointOrigin(valueIndex, false));
  if (YMandatory()) {
    TChartAxis* v = GetVertAxis();
    if (v == nullptr) return 0;
    // An unstacked vertical series starts from the axis end, or the start when the axis is
    // inverted; the horizontal case below uses the opposite pair. With no axis the result is 0.
    return v->Inverted() ? v->IStartPos() : v->IEndPos();
  }
  TChartAxis* h = GetHorizAxis();
  if (h == nullptr) return 0;
  return h->Inverted() ? h->IEndPos() : h->IStartPos();
}

namespace {

// The largest stacked top over all indices, starting from the inherited maximum, so the axis
// covers the full stack height.
double StackedMax(const TCustomSeries& s, double inherited) {
  double m = inherited;
  const TChartValueList& v = *s.MandatoryValueList();
  for (int i = 0; i < s.Count(); ++i) m = std::max(m, s.PointOrigin(i, false) + v.Value(i));
  return m;
}

}  // namespace

double TCustomSeries::MaxYValue() const {
  const double inherited = TCustomLineSeries::MaxYValue();
  // Only vertical kinds widen Y; horizontal kinds change X in the X overrides below.
  if (!YMandatory()) return inherited;
  // A 100% stack always spans 0 to 100 on the value axis, whatever the data.
  if (FStacked == cssStack100) return 100;
  if (FStacked == cssStack) return StackedMax(*this, inherited);
  return inherited;
}

double TCustomSeries::MinYValue() const {
  if (YMandatory() && FStacked == cssStack100) return 0;
  return TCustomLineSeries::MinYValue();
}

double TCustomSeries::MaxXValue() const {
  const double inherited = TCustomLineSeries::MaxXValue();
  if (YMandatory()) return inherited;
  if (FStacked == cssStack100) return 100;
  if (FStacked == cssStack) return StackedMax(*this, inherited);
  return inherited;
}

double TCustomSeries::MinXValue() const {
  if (!YMandatory() && FStacked == cssStack100) return 0;
  return TCustomLineSeries::MinXValue();
}

void TCustomSeries::CalcZOrder() {
  TCustomAxisPanel* chart = ParentChart();
  // Unstacked series, series with no chart and series with an explicit ZOrder keep the base rule;
  // only an automatic ZOrder of -1 joins the shared depth.
  if (FStacked == cssNone || chart == nullptr || ZOrder() != -1) {
    TCustomLineSeries::CalcZOrder();
    return;
  }
  // All stacked series share one depth: the first one opens it.
  if (chart->MaxZOrder() < 0) chart->SetMaxZOrder(0);
  SetAutoZOrder(chart->MaxZOrder());
}

// --- margins, marks, legend -------------------------------------------------

void TCustomSeries::CalcHorizMargins(std::int32_t& left, std::int32_t& right) {
  // Each step only raises the margins, so the result is the largest need among base, pointer,
  // stair pens and marks.
  TCustomLineSeries::CalcHorizMargins(left, right);
  FPointer->CalcHorizMargins(left, right);
  // Stairs draw flat legs at the extreme points, so the line and outline widths must fit inside
  // the margins.
  if (FDrawLine && FStairs) {
    left = std::max(left, LinePen()->Width());
    right = std::max(right, LinePen()->Width());
    if (FOutLine->Visible()) {
      left = std::max(left, FOutLine->Width());
      right = std::max(right, FOutLine->Width());
    }
  }
  // Marks of a horizontal kind stand to the right of their points.
  if (!YMandatory() && Marks()->Visible())
    right = std::max(right, Marks()->Callout()->Length() + Marks()->Callout()->Distance());
}

void TCustomSeries::CalcVerticalMargins(std::int32_t& top, std::int32_t& bottom) {
  TCustomLineSeries::CalcVerticalMargins(top, bottom);
  FPointer->CalcVerticalMargins(top, bottom);
  if (FDrawLine && FStairs) {
    top = std::max(top, LinePen()->Width());
    bottom = std::max(bottom, LinePen()->Width());
    if (FOutLine->Visible()) {
      top = std::max(top, FOutLine->Width());
      bottom = std::max(bottom, FOutLine->Width());
    }
  }
  // In 3D, a raised line without an area needs FLineHeight pixels of top room.
  if (FLineHeight >= 1 && !FDrawArea && ParentChart() != nullptr && ParentChart()->View3D())
    top = std::max(top, FLineHeight);
  // Marks of a vertical kind stand above their points.
  if (YMandatory() && Marks()->Visible())
    top = std::max(top, Marks()->Callout()->Length() + Marks()->Callout()->Distance());
}

void TCustomSeries::DrawMark(int valueIndex, const std::string& text, TSeriesMarkPosition& position) {
  // Marks are placed at the series' front depth before the base draws them; the arrow length is
  // adjusted only for vertical kinds.
  Marks()->ZPosition = StartZ;
  if (YMandatory()) Marks()->ApplyArrowLength(position);
  TCustomLineSeries::DrawMark(valueIndex, text, position);
}

void TCustomSeries::DrawLegendShape(int valueIndex, const TRect& rect) {
  // Expects a parent chart. An index of -1 draws the swatch for the whole series in SeriesColor.
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D& c = chart->Canvas();
  const TColor color = valueIndex == -1 ? SeriesColor() : ValueColor(valueIndex);
  const std::int32_t midY = (rect.Top + rect.Bottom) / 2;
  if (FPointer->Visible()) {
    if (FDrawLine) {
      c.AssignVisiblePenColor(*LinePen(), color);
      c.DoHorizLine(rect.Left, rect.Right, midY);
    }
    // The chart's LegendPen, when set, replaces the line pen in deciding how large the symbol is.
    const TChartPen& symbolPen = chart->LegendPen != nullptr ? *chart->LegendPen : *LinePen();
    std::int32_t h, v;
    // With a visible pen the symbol is at most a third of the box. For a 30x12 box and HorizSize
    // 4, h=min(4,10)=4. With the pen hidden, h=16 and v=7, which fills the box.
    if (symbolPen.Visible()) {
      h = std::min(FPointer->HorizSize(), rect.Width() / 3);
      v = std::min(FPointer->VertSize(), rect.Height() / 3);
    } else {
      h = rect.Width() / 2 + 1;
      v = rect.Height() / 2 + 1;
    }
    FPointer->PrepareCanvas(c, color);
    FPointer->Draw(c, false, (rect.Left + rect.Right) / 2, midY, h, v, color,
                   PointerStyleOf(valueIndex < 0 ? 0 : valueIndex));
    return;
  }
  // A line without an area shows a filled box in 3D or a flat line in 2D; any other combination
  // uses the base swatch.
  if (FDrawLine && !FDrawArea) {
    if (chart->View3D()) {
      c.AssignBrushColor(*Brush(), color, clNone);
      c.AssignVisiblePenColor(*LinePen(), color);
      c.Rectangle(rect);
    } else {
      c.AssignVisiblePenColor(*LinePen(), color);
      c.DoHorizLine(rect.Left, rect.Right, midY);
    }
    return;
  }
  TCustomLineSeries::DrawLegendShape(valueIndex, rect);
}

// --- click test ---------------------------------------------------------------

bool TCustomSeries::ClickedSegment(int valueIndex, const TPoint& from, const TPoint& to, std::int32_t x,
                                   std::int32_t y) {
  // In 3D the hit area is the ribbon between the segment and its copy shifted by the series depth.
  // From (0,10) to (10,0), stairs bend at (10,10), or at (0,0) when inverted.
  TCustomAxisPanel* chart = ParentChart();
  const TPoint p{x, y};
  if (chart != nullptr && chart->View3D()) {
    const std::int32_t dx = chart->SeriesWidth3D(), dy = -chart->SeriesHeight3D();
    const TPoint quad[4] = {from, to, {to.X + dx, to.Y + dy}, {from.X + dx, from.Y + dy}};
    if (PointInPolygon(p, quad)) return true;
  } else if (FStairs) {
    const TPoint corner = FInvertedStairs ? TPoint{from.X, to.Y} : TPoint{to.X, from.Y};
    if (PointInLine(p, from, corner) || PointInLine(p, corner, to)) return true;
  } else if (PointInLine(p, from, to)) {
    return true;
  }
  // An area also counts its strip down to the origins of the previous and the current index. When
  // stacked, those origins are the tops of the series below.
  if (FDrawArea) {
    const std::int32_t o0 = GetOriginPos(valueIndex - 1), o1 = GetOriginPos(valueIndex);
    const std::array<TPoint, 4> strip =
        YMandatory() ? std::array<TPoint, 4>{from, to, TPoint{to.X, o1}, TPoint{from.X, o0}}
                     : std::array<TPoint, 4>{from, to, TPoint{o1, to.Y}, TPoint{o0, from.Y}};
    if (PointInPolygon(p, strip)) return true;
  }
  return false;
}

int TCustomSeries::Clicked(std::int32_t x, std::int32_t y) {
  // Maps the click onto the series' front plane before testing, so both the base test and the loop
  // compare 2D positions.
  if (ParentChart() != nullptr) ParentChart()->Canvas().Calculate2DPosition(x, y, StartZ);
  const int inherited = TCustomLineSeries::Clicked(x, y);
  if (inherited != -1) return inherited;
  // A negative first or last index means there is nothing to scan.
  const int first = FirstValueIndex(), last = LastValueIndex();
  if (first < 0 || last < 0) return -1;
  TPoint old;
  for (int i = first; i <= last && i < Count(); ++i) {
    const TPoint p{CalcXPos(i), CalcYPos(i)};
    if (FPointer->Visible() && ClickedPointer(i, p.X, p.Y, x, y)) {
      if (OnClickPointer) OnClickPointer(*this, i, x, y);
      return i;
    }
    if (p.X == x && p.Y == y) return i;
    // A segment hit returns its left index i-1. Old is only read for i>first, after the first pass
    // has set it.
    if (i > first && FClickableLine && ClickedSegment(i, old, p, x, y)) return i - 1;
    old = p;
  }
  return -1;
}

// --- line series --------------------------------------------------------------

const TClassInfo& TLineSeries::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TLineSeries>("TLineSeries", TCustomSeries::StaticClassInfo()).Creatable().Build();
  return info;
}

TLineSeries::TLineSeries(classlib::TComponent* owner) : TCustomSeries(owner) {
  // A line kind draws its line with the pointer hidden.
  SetDrawLine(true);
  SetSingleResult(false);
  Pointer()->SetVisible(false);
}

void TLineSeries::Assign(const classlib::TPersistent& source) {
  TCustomSeries::Assign(source);
  // Pointer visibility from the source survives only if the source is a line series or derived
  // from one. Area off and line on are forced whatever the source.
  if (!source.ClassInfo().InheritsFrom(ClassInfo())) Pointer()->SetVisible(false);
  SetDrawArea(false);
  SetDrawLine(true);
}

void TLineSeries::PrepareLegendCanvas(int valueIndex, TColor& backColor, TBrushStyle& brushStyle) {
  (void)valueIndex, (void)backColor;
  // Index and back colour are unused; the swatch takes the line pen and the LineBrush style.
  if (ParentChart() != nullptr) ParentChart()->Canvas().AssignVisiblePen(*LinePen());
  brushStyle = LineBrush();
}

void TLineSeries::ListSubStyles(const std::function<void(const std::string&)>& callback) {
  TCustomSeries::ListSubStyles(callback);
  // Appends seven names after the base list. ApplySubStyle below handles indices 1 to 7 itself and
  // passes any other index to the base.
  for (int m : {184, 185, 186, 187, 181, 183, 179}) callback(KivMsg(m));
}

void TLineSeries::ApplySubStyle(int subStyle) {
  switch (subStyle) {
    case 1: SetStairs(true); break;
    case 2: Pointer()->SetVisible(true); break;
    case 3: SetLineHeight(5); break;
    case 4: SetLineBrush(bsClear); break;
    case 5: SetColorEachPoint(true); break;
    case 6: Marks()->SetVisible(true); break;
    case 7: LinePen()->SetVisible(false); break;
    default: TCustomSeries::ApplySubStyle(subStyle);
  }
}

const TClassInfo& THorizLineSeries::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<THorizLineSeries>("THorizLineSeries", TLineSeries::StaticClassInfo()).Creatable().Build();
  return info;
}

THorizLineSeries::THorizLineSeries(classlib::TComponent* owner) : TLineSeries(owner) {
  // The horizontal kind keeps Y sorted ascending and X unsorted, and turns off visible-point
  // calculation.
  SetHorizontal();
  SetCalcVisiblePoints(false);
  XValues()->SetOrder(loNone);
  YValues()->SetOrder(loAscending);
}

// --- point series -------------------------------------------------------------

const TClassInfo& TPointSeries::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TPointSeries>("TPointSeries", TCustomSeries::StaticClassInfo()).Creatable().Build();
  return info;
}

TPointSeries::TPointSeries(classlib::TComponent* owner) : TCustomSeries(owner) {
  // Marks start with no arrow.
  ApplyPointKind();
  Marks()->SetArrowLength(0);
}

// Shared by the constructor and Assign, so assigning from a line or area series cannot bring back
// lines, areas or clickable segments.
void TPointSeries::ApplyPointKind() {
  Pointer()->SetVisible(true);
  SetDrawArea(false);
  SetDrawLine(false);
  SetClickableLine(false);
}

void TPointSeries::Assign(const classlib::TPersistent& source) {
  TCustomSeries::Assign(source);
  ApplyPointKind();
}

void TPointSeries::SetColorEachPoint(bool v) {
  TCustomSeries::SetColorEachPoint(v);
  // Turning per-point colours on also resets the pointer brush to clDefault; turning them off
  // leaves the brush unchanged.
  if (v) Pointer()->Brush()->SetColor(clDefault);
}

void TPointSeries::PrepareForGallery(bool enabled) {
  TCustomSeries::PrepareForGallery(enabled);
  TCustomAxisPanel* chart = ParentChart();
  // Pointer size is 4 in charts narrower than 50 pixels, otherwise 6. The second series in the
  // chart, at index 1, also switches to triangles.
  const std::int32_t size = chart != nullptr && chart->Width() < 50 ? 4 : 6;
  Pointer()->SetHorizSize(size);
  Pointer()->SetVertSize(size);
  if (chart != nullptr && chart->SeriesCount() >= 2 && chart->Series(1) == this) Pointer()->SetStyle(psTriangle);
}

void TPointSeries::ListSubStyles(const std::function<void(const std::string&)>& callback) {
  TCustomSeries::ListSubStyles(callback);
  for (int m : {181, 183, 187, 179, 231}) callback(KivMsg(m));
  // Seven pointer-style names are added only when SubStylesIncludePointerStyles is true, and
  // ApplySubStyle checks the same condition.
  if (SubStylesIncludePointerStyles())
    for (int m = 188; m <= 194; ++m) callback(KivMsg(m));
}

void TPointSeries::ApplySubStyle(int subStyle) {
  // Indices 1 to 5 are always handled here; 6 to 12 are handled only when pointer styles are
  // listed, and otherwise go to the base.
  switch (subStyle) {
    case 1: SetColorEachPoint(true); return;
    case 2: Marks()->SetVisible(true); return;
    case 3: Pointer()->Brush()->SetStyle(bsClear); return;
    case 4: Pointer()->Pen()->SetVisible(false); return;
    case 5: Pointer()->Gradient()->SetVisible(true); return;
    default: break;
  }
  if (!SubStylesIncludePointerStyles()) {
    TCustomSeries::ApplySubStyle(subStyle);
    return;
  }
  switch (subStyle) {
    case 6: Pointer()->SetDraw3D(false); break;
    case 7: Pointer()->SetStyle(psTriangle); break;
    case 8: Pointer()->SetStyle(psStar); break;
    // Unlike the other pointer cases, the circle also sets an 8x8 size.
    case 9:
      Pointer()->SetStyle(psCircle);
      Pointer()->SetHorizSize(8);
      Pointer()->SetVertSize(8);
      break;
    case 10: Pointer()->SetStyle(psDownTriangle); break;
    case 11: Pointer()->SetStyle(psCross); break;
    case 12: Pointer()->SetStyle(psDiamond); break;
    default: TCustomSeries::ApplySubStyle(subStyle);
  }
}

}  // namespace chart
