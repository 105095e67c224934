// Error, error-bar and high-low series.
//
// Tested by: chart/tests/ErrorSeriesTest.cpp
#include "chart/series/ErrorSeries.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chart/core/KivConst.h"
#include "chart/core/KivProCo.h"
#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/SeriesLines.h"
#include "chart/series/SeriesMarks.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

// Draws error whiskers, optionally over bars, and a high-low band series. The error series keeps
// one error per point in FErrorValues, set through TempValue before AddXY. DrawBar draws the base
// bar when FDrawBar is set. It then measures the whisker length from the error on the axis that
// suits the style and passes it to DrawWhiskers, which the legend also uses. The min and max
// values widen the axis range by the errors. The high-low series joins consecutive points and
// keeps the previous positions in FOldX, FOldHigh and FOldLow, so each DrawValue depends on the
// one before.
const TClassInfo& TCustomErrorSeries::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCustomErrorSeries>("TCustomErrorSeries", TBarSeries::StaticClassInfo())
          .SubObject("ErrorPen", &TCustomErrorSeries::ErrorPen)
          .TypeName("TChartPen")
          .SubObject("ErrorValues", &TCustomErrorSeries::ErrorValues)
          .TypeName("TChartValueList")
          .Property("ErrorWidth", &TCustomErrorSeries::ErrorWidth, &TCustomErrorSeries::SetErrorWidth, 100)
          .Property("ErrorWidthUnits", &TCustomErrorSeries::ErrorWidthUnits, &TCustomErrorSeries::SetErrorWidthUnits,
                    ewuPercent)
          .TypeName("TErrorWidthUnits")
          .Names({"ewuPercent", "ewuPixels"})
          .Build();
  return info;
}

// Error pen changes repaint the element like the inherited pen and brush. Marks start hidden.
TCustomErrorSeries::TCustomErrorSeries(classlib::TComponent* owner)
    : TBarSeries(owner), FErrorPen(std::make_unique<TChartPen>([this] { ElementChanged(); })) {
  FErrorValues = new TChartValueList(this, KivMsg(KivProMessageFirst + 62));
  Marks()->SetVisible(false);
}

TCustomErrorSeries::~TCustomErrorSeries() = default;

// Without bars the whiskers are the whole series, so the error pen colour becomes the series
// colour.
void TCustomErrorSeries::SetErrorPen(const TChartPen& v) {
  FErrorPen->Assign(v);
  if (!FDrawBar) SetSeriesColor(v.Color());
}

// The reverse link: without bars the series colour is pushed into the error pen.
void TCustomErrorSeries::SetSeriesColor(TColor v) {
  TBarSeries::SetSeriesColor(v);
  if (!FDrawBar) FErrorPen->SetColor(v);
}

void TCustomErrorSeries::Assign(const classlib::TPersistent& source) {
  if (auto* s = dynamic_cast<const TCustomErrorSeries*>(&source)) {
    FErrorStyle = s->FErrorStyle;
    FErrorWidth = s->FErrorWidth;
    FErrorWidthUnits = s->FErrorWidthUnits;
    FErrorPen->Assign(*s->FErrorPen);
  }
  TBarSeries::Assign(source);
}

// TempValue is set before AddXY so the new point is added with this error.
int TCustomErrorSeries::AddErrorBar(double x, double y, double error, const std::string& label, TColor color) {
  FErrorValues->TempValue = error;
  return AddXY(x, y, label, color);
}

// Without bars the range top is the largest y + error, or 0 for an empty series. With bars each
// error extends the bar away from zero: y 5 and error 2 give 7, while y -5 gives -7, which does
// not raise the maximum.
double TCustomErrorSeries::MaxYValue() const {
  if (!FDrawBar) {
    if (Count() == 0) return 0;
    double m = YValues()->Value(0) + FErrorValues->Value(0);
    for (int i = 1; i < Count(); ++i) m = std::max(m, YValues()->Value(i) + FErrorValues->Value(i));
    return m;
  }
  double m = TBarSeries::MaxYValue();
  for (int i = 0; i < Count(); ++i) {
    const double y = YValues()->Value(i), e = FErrorValues->Value(i);
    m = std::max(m, y >= 0 ? y + e : y - e);
  }
  return m;
}

// Without bars the bottom is the smallest y - error. With bars the same away-from-zero end is
// used, so y -5 and error 2 lower the minimum to -7.
double TCustomErrorSeries::MinYValue() const {
  if (!FDrawBar) {
    if (Count() == 0) return 0;
    double m = YValues()->Value(0) - FErrorValues->Value(0);
    for (int i = 1; i < Count(); ++i) m = std::min(m, YValues()->Value(i) - FErrorValues->Value(i));
    return m;
  }
  double m = TBarSeries::MinYValue();
  for (int i = 0; i < Count(); ++i) {
    const double y = YValues()->Value(i), e = FErrorValues->Value(i);
    m = std::min(m, y >= 0 ? y + e : y - e);
  }
  return m;
}

// Only the sides that carry whiskers widen, and only up to the error pen's width.
void TCustomErrorSeries::CalcHorizMargins(std::int32_t& left, std::int32_t& right) {
  TBarSeries::CalcHorizMargins(left, right);
  const std::int32_t w = FErrorPen->Width();
  if (FErrorStyle == essLeft || FErrorStyle == essLeftRight) left = std::max(left, w);
  if (FErrorStyle == essRight || FErrorStyle == essLeftRight) right = std::max(right, w);
}

void TCustomErrorSeries::CalcVerticalMargins(std::int32_t& top, std::int32_t& bottom) {
  TBarSeries::CalcVerticalMargins(top, bottom);
  const std::int32_t w = FErrorPen->Width();
  if (FErrorStyle == essTop || FErrorStyle == essTopBottom) top = std::max(top, w);
  if (FErrorStyle == essBottom || FErrorStyle == essTopBottom) bottom = std::max(bottom, w);
}

// Each whisker is a line from (x, y) to its end with a cap of the given width across the end. For
// essLeft with x 100, length 10 and width 8, the line runs from 100 to 90, and the cap at x 90
// runs from y - 4 to y + 4.
void TCustomErrorSeries::DrawWhiskers(std::int32_t x, std::int32_t y, std::int32_t length, std::int32_t width,
                                      bool is3D) {
  TCanvas3D& c = ParentChart()->Canvas();
  auto h = [&](std::int32_t x0, std::int32_t x1, std::int32_t yy) { SeriesHorizLine(c, is3D, x0, x1, yy, MiddleZ); };
  auto v = [&](std::int32_t xx, std::int32_t y0, std::int32_t y1) { SeriesVertLine(c, is3D, xx, y0, y1, MiddleZ); };
  auto horizontal = [&](std::int32_t end) {
    h(x, end, y);
    v(end, y - width / 2, y + width / 2);
  };
  auto vertical = [&](std::int32_t end) {
    v(x, y, end);
    h(x - width / 2, x + width / 2, end);
  };
  switch (FErrorStyle) {
    case essLeft: horizontal(x - length); break;
    case essRight: horizontal(x + length); break;
    case essLeftRight:
      horizontal(x - length);
      horizontal(x + length);
      break;
    case essTop: vertical(y - length); break;
    case essBottom: vertical(y + length); break;
    case essTopBottom:
      vertical(y - length);
      vertical(y + length);
      break;
  }
}

// The bar is drawn first so the whiskers land on top of it. A hidden error pen or a zero error
// draws nothing more. An ErrorWidth of 0 uses the bar width. Percent scales the bar width, so 50
// on a 20-pixel bar gives 10; pixels are used as given.
void TCustomErrorSeries::DrawBar(int i, std::int32_t start, std::int32_t end) {
  if (FDrawBar) TBarSeries::DrawBar(i, start, end);
  const double error = FErrorValues->Value(i);
  if (!FErrorPen->Visible() || error == 0) return;
  TCustomAxisPanel* chart = ParentChart();
  const TRect& bar = BarBounds();
  const std::int32_t barWidth = bar.Right - bar.Left;
  std::int32_t w = barWidth;
  if (FErrorWidth != 0) w = FErrorWidthUnits == ewuPercent ? Round(FErrorWidth * barWidth * 0.01) : FErrorWidth;
  // Relies on the enum order, in which every style from essTop onward is vertical.
  const bool verticalStyle = FErrorStyle >= essTop;
  TChartAxis* axis = verticalStyle ? GetVertAxis() : GetHorizAxis();
  const double y = YValues()->Value(i);
  const std::int32_t py = GetVertAxis()->CalcYPosValue(y);
  // The length is the size of |error| on the chosen axis. A bar below YOrigin negates it, which
  // swaps the directions of the top and bottom whiskers.
  std::int32_t length = axis->CalcSizeValue(std::fabs(error));
  if (FDrawBar && y < YOrigin()) length = -length;
  TCanvas3D& c = chart->Canvas();
  // With bars the error pen keeps its own colour; otherwise each whisker takes its point's colour.
  c.AssignVisiblePenColor(*FErrorPen, FDrawBar ? FErrorPen->Color() : ValueColor(i));
  c.SetBackMode(TRANSPARENT);
  DrawWhiskers((bar.Left + bar.Right) / 2, py, length, w, chart->View3D());
}

// The legend draws whiskers from the rectangle's centre, half its height minus one long and as
// wide as the rectangle.
void TCustomErrorSeries::DrawLegendShape(int valueIndex, const TRect& rect) {
  (void)valueIndex;
  TCanvas3D& c = ParentChart()->Canvas();
  c.AssignVisiblePenColor(*FErrorPen, FDrawBar ? FErrorPen->Color() : SeriesColor());
  DrawWhiskers((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2, rect.Height() / 2 - 1, rect.Width(), false);
}

// Each sample error is YRange divided by SampleRandom(4) + 20, so it stays a small part of the
// range.
void TCustomErrorSeries::AddSampleValues(int numValues) {
  const TSampleBounds b = CalcRandomBounds(numValues);
  for (int i = 0; i < numValues; ++i)
    AddErrorBar(b.XMin + b.Step * i, SampleRandom(Round(b.YRange)), b.YRange / (SampleRandom(4) + 20));
}

void TCustomErrorSeries::PrepareForGallery(bool enabled) {
  TBarSeries::PrepareForGallery(enabled);
  FErrorPen->SetColor(enabled ? clRed : clWhite);
  // The qualified call skips this class's SetSeriesColor, so the error pen colour set just above
  // is not overwritten when there are no bars.
  TChartSeries::SetSeriesColor(enabled ? clBlue : clSilver);
}

const TClassInfo& TErrorSeries::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TErrorSeries>("TErrorSeries", TCustomErrorSeries::StaticClassInfo())
          .Property("ErrorStyle", &TErrorSeries::ErrorStyle, &TErrorSeries::SetErrorStyle, essTopBottom)
          .TypeName("TErrorSeriesStyle")
          .Names({"essLeft", "essRight", "essLeftRight", "essTop", "essBottom", "essTopBottom"})
          .Creatable()
          .Build();
  return info;
}

const TClassInfo& TErrorBarSeries::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TErrorBarSeries>("TErrorBarSeries", TCustomErrorSeries::StaticClassInfo()).Creatable().Build();
  return info;
}

// Error bars draw their bars and show only the top whisker by default.
TErrorBarSeries::TErrorBarSeries(classlib::TComponent* owner) : TCustomErrorSeries(owner) {
  InitDrawBar(true);
  SetErrorStyle(essTop);
}

void TErrorBarSeries::PrepareForGallery(bool enabled) {
  // The pen width is set before the base gallery setup, which changes only colours.
  ErrorPen()->SetWidth(2);
  TCustomErrorSeries::PrepareForGallery(enabled);
}

// --- high-low -------------------------------------------------------------------

const TClassInfo& THighLowSeries::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<THighLowSeries>("THighLowSeries", TChartSeries::StaticClassInfo())
          .SubObject("HighBrush", &THighLowSeries::HighBrush)
          .TypeName("TChartBrush")
          .SubObject("HighPen", &THighLowSeries::HighPen)
          .TypeName("TChartPen")
          .SubObject("HighValues", &THighLowSeries::HighValues)
          .TypeName("TChartValueList")
          .SubObject("LowBrush", &THighLowSeries::LowBrush)
          .TypeName("TChartBrush")
          .SubObject("LowPen", &THighLowSeries::LowPen)
          .TypeName("TChartPen")
          .SubObject("LowValues", &THighLowSeries::LowValues)
          .TypeName("TChartValueList")
          .Property("Transparency", &THighLowSeries::Transparency, &THighLowSeries::SetTransparency, 0)
          .Creatable()
          .Build();
  return info;
}

// Both fill brushes start clear, so no band is filled until one is given a style. The pen colour
// clDefault makes the vertical lines take each point's colour.
THighLowSeries::THighLowSeries(classlib::TComponent* owner)
    : TChartSeries(owner),
      FHighPen(std::make_unique<TChartPen>([this] { ElementChanged(); })),
      FLowPen(std::make_unique<TChartPen>([this] { ElementChanged(); })),
      FLowBrush(std::make_unique<TChartBrush>([this] { ElementChanged(); })) {
  FLow = new TChartValueList(this, KivMsg(97));
  Brush()->SetStyle(bsClear);
  FLowBrush->SetStyle(bsClear);
  Pen()->InitColor(clDefault);
}

THighLowSeries::~THighLowSeries() = default;

void THighLowSeries::Assign(const classlib::TPersistent& source) {
  if (auto* s = dynamic_cast<const THighLowSeries*>(&source)) {
    FHighPen->Assign(*s->FHighPen);
    FLowPen->Assign(*s->FLowPen);
    FLowBrush->Assign(*s->FLowBrush);
    FTransparency = s->FTransparency;
  }
  TChartSeries::Assign(source);
}

// The low is set through TempValue before AddXY so it goes with the new high.
int THighLowSeries::AddHighLow(double x, double high, double low) {
  FLow->TempValue = low;
  return AddXY(x, high);
}

// The range covers both lists, so it holds even where a low lies above a high.
double THighLowSeries::MaxYValue() const { return std::max(YValues()->MaxValue(), FLow->MaxValue()); }
double THighLowSeries::MinYValue() const { return std::min(YValues()->MinValue(), FLow->MinValue()); }

// Only another high-low series can be a source; the series itself is refused.
bool THighLowSeries::IsValidSeriesSource(const TChartSeries& source) const {
  return &source != this && dynamic_cast<const THighLowSeries*>(&source) != nullptr;
}

// The first visited point only records its position. Each later point fills the quad between the
// previous and current high/low pairs, using the low brush when high <= low. With transparency, a
// blend covers the bounding box of the quad's screen corners, one pixel past its right and bottom.
// The high and low lines follow, then a vertical line at the previous x when the pen is visible.
void THighLowSeries::DrawValue(int i) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || GetVertAxis() == nullptr) return;
  TCanvas3D& c = chart->Canvas();
  const bool is3D = chart->View3D();
  const std::int32_t x = CalcXPos(i), high = CalcYPos(i), low = GetVertAxis()->CalcYPosValue(FLow->Value(i));
  const bool first = i == (DrawValuesForward() ? FirstValueIndex() : LastValueIndex());
  if (!first) {
    const TColor color = ValueColor(i);
    const TChartBrush& brush = YValues()->Value(i) <= FLow->Value(i) ? *FLowBrush : *HighBrush();
    if (brush.Style() != bsClear) {
      const std::array<TPoint, 4> quad = {TPoint{FOldX, FOldHigh}, TPoint{FOldX, FOldLow}, TPoint{x, low},
                                          TPoint{x, high}};
      c.AssignBrushColor(brush, color, clNone);
      c.Pen().SetStyle(psClear);
      std::unique_ptr<TKivBlend> blend;
      if (FTransparency > 0) {
        TRect r{quad[0].X, quad[0].Y, quad[0].X, quad[0].Y};
        for (const TPoint& q0 : quad) {
          const TPoint q = is3D ? c.Calculate3DPosition(q0, MiddleZ) : q0;
          r = {std::min(r.Left, q.X), std::min(r.Top, q.Y), std::max(r.Right, q.X + 1), std::max(r.Bottom, q.Y + 1)};
        }
        blend = c.BeginBlending(r, FTransparency);
      }
      if (is3D)
        c.PolygonWithZ(quad, MiddleZ);
      else
        c.Polygon(quad);
      if (blend) c.EndBlending(std::move(blend));
    }
    auto line = [&](const TChartPen& pen, std::int32_t y0, std::int32_t y1) {
      if (!pen.Visible()) return;
      c.AssignVisiblePen(pen);
      if (is3D)
        c.LineWithZ(FOldX, y0, x, y1, MiddleZ);
      else
        c.Line(FOldX, y0, x, y1);
    };
    line(*FHighPen, FOldHigh, high);
    line(*FLowPen, FOldLow, low);
    if (Pen()->Visible()) {
      c.AssignVisiblePenColor(*Pen(), Pen()->Color() == clDefault ? color : Pen()->Color());
      SeriesVertLine(c, is3D, FOldX, FOldHigh, FOldLow, MiddleZ);
    }
  }
  // These become the start of the next point's quad and lines.
  FOldX = x;
  FOldHigh = high;
  FOldLow = low;
}

void THighLowSeries::ListSubStyles(const std::function<void(const std::string&)>& callback) {
  TChartSeries::ListSubStyles(callback);
  // The last two names match cases 3 and 4 of ApplySubStyle, which hide the high and low lines.
  for (int m : {182, 195, int(msgSubStyleNoHigh), int(msgSubStyleNoLow)}) callback(KivMsg(m));
}

void THighLowSeries::ApplySubStyle(int subStyle) {
  switch (subStyle) {
    case 1: HighBrush()->SetStyle(bsSolid); break;
    case 2: Pen()->SetVisible(false); break;
    case 3: FHighPen->SetVisible(false); break;
    case 4: FLowPen->SetVisible(false); break;
    default: TChartSeries::ApplySubStyle(subStyle);
  }
}

// The high takes a random walk, moving each step by SampleRandomReal(YRange / 10) minus YRange /
// 20, and fabs keeps it non-negative. Each low lies below its high by up to
// SampleRandomReal(YRange / 5).
void THighLowSeries::AddSampleValues(int numValues) {
  const TSampleBounds b = CalcRandomBounds(numValues);
  double high = b.YMin + SampleRandomReal(b.YRange);
  for (int i = 0; i < numValues; ++i) {
    AddHighLow(b.XMin + b.Step * i, high, high - SampleRandomReal(b.YRange / 5));
    high = std::fabs(high + SampleRandomReal(b.YRange / 10) - b.YRange / 20);
  }
}

}  // namespace chart
