// Candle and volume series: candle colours, the four candle styles in 2D and
// 3D, the click test, gallery styles; volume lines from their origin.
//
// Tested by: chart/tests/CandleSeriesTest.cpp
#include "chart/series/CandleSeries.h"

#include <algorithm>
#include <span>
#include <typeinfo>
#include <vector>

#include "chart/core/KivConst.h"
#include "chart/core/KivProCo.h"
#include "chart/core/KivProcsRoutines.h"
#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/SeriesLines.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

// Registers and draws two price series. The candle series turns each OHLC point into screen
// geometry (Geometry) and picks its colour from its own colour or from the direction of its close
// (CandleColor). DrawValue draws one point in one of four styles. For flat sticks and boxes,
// DrawAllValues instead builds every bar with FlatCandle and sends them all to the canvas in one
// UprightBars call. Clicked repeats the drawing geometry to find the point under the mouse. The
// close-line style keeps the previous point in FOldX/FOldY, so each call depends on the point
// handled before it. The volume series draws each value as a vertical line from an origin.
const TClassInfo& TCandleSeries::StaticClassInfo() {
  // The defaults given here match the member initialisers and the constructor's SetDraw3D(false).
  // Draw3D, Dark3D and Pen are forwarded to the pointer rather than stored in the series.
  static const TClassInfo info =
      TClassBuilder<TCandleSeries>("TCandleSeries", TOHLCSeries::StaticClassInfo())
          .Property("CandleStyle", &TCandleSeries::CandleStyle, &TCandleSeries::SetCandleStyle, csCandleStick)
          .TypeName("TCandleStyle")
          .Names({"csCandleStick", "csCandleBar", "csOpenClose", "csLine"})
          .Property("CandleWidth", &TCandleSeries::CandleWidth, &TCandleSeries::SetCandleWidth, 4)
          .Property("Draw3D", &TCandleSeries::Draw3D, &TCandleSeries::SetDraw3D, false)
          .Property("Dark3D", &TCandleSeries::Dark3D, &TCandleSeries::SetDark3D, true)
          .Property("DownCloseColor", &TCandleSeries::DownCloseColor, &TCandleSeries::SetDownCloseColor, clRed)
          .TypeName("TColor")
          .Property("ShowCloseTick", &TCandleSeries::ShowCloseTick, &TCandleSeries::SetShowCloseTick, true)
          .Property("ShowOpenTick", &TCandleSeries::ShowOpenTick, &TCandleSeries::SetShowOpenTick, true)
          .Property("UpCloseColor", &TCandleSeries::UpCloseColor, &TCandleSeries::SetUpCloseColor, clWhite)
          .TypeName("TColor")
          .SubObject("Pen", &TCandleSeries::Pen)
          .TypeName("TChartPen")
          .Creatable()
          .Build();
  return info;
}

// Pointer 3D starts off. In a 3D view DrawValue uses cubes only when Pointer()->Draw3D() is set,
// so by default candles stay flat rectangles even there.
TCandleSeries::TCandleSeries(classlib::TComponent* owner) : TOHLCSeries(owner) {
  Pointer()->SetDraw3D(false);
}

// Returning early on an unchanged style avoids a needless repaint. In line style the pointer is
// hidden; every other style shows it.
void TCandleSeries::SetCandleStyle(TCandleStyle v) {
  if (FCandleStyle == v) return;
  FCandleStyle = v;
  Pointer()->SetVisible(v != csLine);
  Invalidate();
}

// Only the candle fields are copied here. Pen, Draw3D and Dark3D live in the pointer, so this
// method does not copy them; the base Assign runs for any source.
void TCandleSeries::Assign(const classlib::TPersistent& source) {
  if (auto* s = dynamic_cast<const TCandleSeries*>(&source)) {
    FCandleWidth = s->FCandleWidth;
    FCandleStyle = s->FCandleStyle;
    FUpCloseColor = s->FUpCloseColor;
    FDownCloseColor = s->FDownCloseColor;
    FShowOpenTick = s->FShowOpenTick;
    FShowCloseTick = s->FShowCloseTick;
  }
  TOHLCSeries::Assign(source);
}

// A point whose own colour differs from the series colour keeps it. Otherwise the close is
// compared with the open: open 10 and close 8 give the down colour, and close 12 gives the up
// colour. When they are equal, the close is compared with the previous close, and the first point
// counts as up. If that close is also unchanged, the previous point's ValueColor is returned, not
// its direction colour.
TColor TCandleSeries::CandleColor(int i) const {
  const TColor own = ValueColor(i);
  if (own != SeriesColor()) return own;
  const double open = OpenValues()->Value(i), close = CloseValues()->Value(i);
  if (close < open) return FDownCloseColor;
  if (close > open) return FUpCloseColor;
  if (i == 0) return FUpCloseColor;
  const double previous = CloseValues()->Value(i - 1);
  if (close < previous) return FDownCloseColor;
  if (close > previous) return FUpCloseColor;
  return ValueColor(i - 1);
}

// The line style plots only closes, so the axis range comes from the close values alone. The other
// styles defer to the OHLC range; MinYValue below does the same for the minimum.
double TCandleSeries::MaxYValue() const {
  return FCandleStyle == csLine ? CloseValues()->MaxValue() : TOHLCSeries::MaxYValue();
}

double TCandleSeries::MinYValue() const {
  return FCandleStyle == csLine ? CloseValues()->MinValue() : TOHLCSeries::MinYValue();
}

// With either axis missing, the geometry stays all zero. The width is split so any odd pixel goes
// right: width 4 gives halves 2 and 2, and width 5 gives 2 and 3.
TCandleSeries::TCandleGeometry TCandleSeries::Geometry(int i) const {
  TCandleGeometry g;
  TChartAxis* h = GetHorizAxis();
  TChartAxis* v = GetVertAxis();
  if (h == nullptr || v == nullptr) return g;
  g.X = h->CalcXPosValue(DateValues()->Value(i));
  g.Open = v->CalcYPosValue(OpenValues()->Value(i));
  g.Close = v->CalcYPosValue(CloseValues()->Value(i));
  g.High = v->CalcYPosValue(HighValues()->Value(i));
  g.Low = v->CalcYPosValue(LowValues()->Value(i));
  g.LeftHalf = FCandleWidth / 2;
  g.RightHalf = FCandleWidth - g.LeftHalf;
  return g;
}

// The first point the pass visits: the first visible index when drawing forward, the last when
// drawing backward. No segment ends there because it has no predecessor.
bool TCandleSeries::FirstDrawn(int i) const {
  return i == (DrawValuesForward() ? FirstValueIndex() : LastValueIndex());
}

void TCandleSeries::DrawValue(int i) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  // The handler runs before the canvas is prepared, so it can change the pointer for this point
  // first.
  if (OnGetPointerStyle) OnGetPointerStyle(*this, i);
  TCanvas3D& c = chart->Canvas();
  Pointer()->PrepareCanvas(c, clDefault);
  TCandleGeometry g = Geometry(i);
  const bool is3D = chart->View3D();
  const std::int32_t z = MiddleZ;
  const TColor color = CandleColor(i);
  auto vertLine = [&](std::int32_t x, std::int32_t y0, std::int32_t y1) { SeriesVertLine(c, is3D, x, y0, y1, z); };
  auto horizLine = [&](std::int32_t x0, std::int32_t x1, std::int32_t y) { SeriesHorizLine(c, is3D, x0, x1, y, z); };
  switch (FCandleStyle) {
    case csLine: {
      // A null point and the first drawn point draw no segment. Both still become the start of the
      // next segment, because FOldX/FOldY are always updated.
      if (!FirstDrawn(i) && !IsNull(i)) {
        c.AssignVisiblePenColor(*Pen(), color);
        c.SetBackMode(TRANSPARENT);
        if (is3D)
          c.LineWithZ(FOldX, FOldY, g.X, g.Close, z);
        else
          c.Line(FOldX, FOldY, g.X, g.Close);
      }
      FOldX = g.X;
      FOldY = g.Close;
      return;
    }
    // Draws the low-to-high line, then ticks that reach one pixel past the half-width. For X 100
    // and width 4, the open tick runs from 100 to 97 and the close tick from 100 to 103.
    case csCandleBar:
      c.AssignVisiblePenColor(*Pen(), color);
      c.SetBackMode(TRANSPARENT);
      vertLine(g.X, g.Low, g.High);
      if (FShowOpenTick) horizLine(g.X, g.X - g.LeftHalf - 1, g.Open);
      if (FShowCloseTick) horizLine(g.X, g.X + g.RightHalf + 1, g.Close);
      return;
    case csCandleStick:
    case csOpenClose:
      break;
  }
  // Stick and open-close share every step below; only the stick draws the wick.
  const bool stick = FCandleStyle == csCandleStick;
  // The wicks run from the body's edges to the low and the high, so neither crosses the cube. When
  // open equals close, the pen takes the candle colour so the flat cube's outline shows in it.
  if (is3D && Pointer()->Draw3D()) {
    const std::int32_t top = std::min(g.Open, g.Close), bottom = std::max(g.Open, g.Close);
    if (stick) c.VertLine3D(g.X, bottom, g.Low, z);
    c.Brush().SetColor(color);
    if (g.Open == g.Close) c.Pen().SetColor(color);
    c.Cube(g.X - g.LeftHalf, g.X + g.RightHalf, top, bottom, StartZ, EndZ, Pointer()->Dark3D());
    if (stick) c.VertLine3D(g.X, top, g.High, z);
    return;
  }
  // 3D view with flat candles: the full wick comes first and the body is drawn over it. An equal
  // open and close is moved one pixel apart so the rectangle has height.
  if (is3D) {
    if (stick) vertLine(g.X, g.Low, g.High);
    if (g.Open == g.Close) --g.Close;
    c.Brush().SetColor(color);
    c.RectangleWithZ({g.X - g.LeftHalf, g.Open, g.X + g.RightHalf, g.Close}, z);
    return;
  }
  // The plain 2D path goes through FlatCandle, the same builder DrawAllValues uses. Per-point and
  // batched drawing therefore give the same bars.
  DrawFlatCandle(c, g, color);
}

// For a doji the close moves up one pixel to give the body height. With the pen hidden, the body's
// upper edge moves up one more pixel, and the right edge always gets one extra pixel. Example: X
// 50, width 4, open 20, close 30, pen hidden gives the body {48, 19, 53, 30}.
TCanvas3D::TUprightBar TCandleSeries::FlatCandle(TCandleGeometry g, TColor color) const {
  TCanvas3D::TUprightBar bar;
  bar.X = g.X;
  bar.LineFrom = g.Low;
  bar.LineTo = g.High;
  bar.Line = FCandleStyle == csCandleStick;
  if (g.Open == g.Close) --g.Close;
  if (!Pen()->Visible()) {
    if (g.Open < g.Close)
      --g.Open;
    else
      --g.Close;
  }
  bar.Body = {g.X - g.LeftHalf, g.Open, g.X + g.RightHalf + 1, g.Close};
  bar.Color = color;
  return bar;
}

void TCandleSeries::DrawFlatCandle(TCanvas3D& c, TCandleGeometry g, TColor color) {
  const TCanvas3D::TUprightBar bar = FlatCandle(g, color);
  c.UprightBars({&bar, 1});
}

// Compares exact dynamic types, so any subclass returns false and keeps per-point drawing through
// its own DrawValue, unless it overrides this.
bool TCandleSeries::DrawsCandlesInOneLoop() const { return typeid(*this) == typeid(TCandleSeries); }

// Any case the batch cannot reproduce falls back to the per-point base pass. Those cases are a
// subclass, a missing chart or axis, a 3D view, a pointer-style handler, a bar or line style, no
// visible points (first < 0), or a visible outline line.
void TCandleSeries::DrawAllValues() {
  TCustomAxisPanel* chart = ParentChart();
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  const int first = FirstValueIndex(), last = LastValueIndex();
  if (!DrawsCandlesInOneLoop() || chart == nullptr || h == nullptr || v == nullptr || chart->View3D() ||
      OnGetPointerStyle || (FCandleStyle != csCandleStick && FCandleStyle != csOpenClose) || first < 0 ||
      (DrawLine() && OutLine()->Visible())) {
    TOHLCSeries::DrawAllValues();
    return;
  }
  TCanvas3D& c = chart->Canvas();
  // What DrawValue sets up for every bar is the same for all of them.
  Pointer()->PrepareCanvas(c, clDefault);
  const TAxisScale& hs = h->Scale();
  const TAxisScale& vs = v->Scale();
  // When both scales are linear, positions come straight from the pixel maps over the raw value
  // spans, which skips the per-point axis calls. Otherwise Geometry computes each point.
  const bool linear = hs.IsLinear() && vs.IsLinear();
  const TLinearPixelMap xMap = hs.LinearMap(true), yMap = vs.LinearMap(false);
  const std::span<const double> dates = DateValues()->Values(), open = OpenValues()->Values(),
                                close = CloseValues()->Values(), high = HighValues()->Values(),
                                low = LowValues()->Values();
  const bool forward = DrawValuesForward();
  // Drawn in one call, so that the canvas sets its pen and brushes up once.
  std::vector<TCanvas3D::TUprightBar> bars;
  bars.reserve(static_cast<std::size_t>(last - first + 1));
  for (int k = 0; k <= last - first; ++k) {
    // Points are visited in the same order as the per-point pass, so overlapping bars stack the
    // same way.
    const int i = forward ? first + k : last - k;
    TCandleGeometry g;
    if (linear) {
      g.X = xMap(dates[i]);
      g.Open = yMap(open[i]);
      g.Close = yMap(close[i]);
      g.High = yMap(high[i]);
      g.Low = yMap(low[i]);
      g.LeftHalf = FCandleWidth / 2;
      g.RightHalf = FCandleWidth - g.LeftHalf;
    } else {
      g = Geometry(i);
    }
    bars.push_back(FlatCandle(g, CandleColor(i)));
  }
  // All bars go to the canvas in a single call.
  c.UprightBars(bars);
}

// Returns the index of the first point hit in index order, or -1. The mouse point is first mapped
// onto the plane at StartZ, and lines are tested with zero tolerance.
int TCandleSeries::Clicked(std::int32_t x, std::int32_t y) {
  const int first = FirstValueIndex(), last = LastValueIndex();
  if (first < 0 || last < 0) return -1;
  TCustomAxisPanel* chart = ParentChart();
  if (chart != nullptr) chart->Canvas().Calculate2DPosition(x, y, StartZ);
  const bool is3D = chart != nullptr && chart->View3D();
  const TPoint p{x, y};
  auto onLine = [&](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    return PointInLineTolerance(p, x0, y0, x1, y1, 0);
  };
  // Also bounded by Count, so indices past the data are never read.
  for (int i = first; i <= last && i < Count(); ++i) {
    TCandleGeometry g = Geometry(i);
    switch (FCandleStyle) {
      case csLine: {
        // Line style moves FOldX/FOldY along exactly as drawing does, and does so before
        // returning. Each segment is tested against its true predecessor.
        const bool hit = !FirstDrawn(i) && onLine(FOldX, FOldY, g.X, g.Close);
        FOldX = g.X;
        FOldY = g.Close;
        if (hit) return i;
        continue;
      }
      // Tests the same three lines DrawValue draws, ticks only when shown.
      case csCandleBar:
        if (onLine(g.X, g.Low, g.X, g.High) ||
            (FShowOpenTick && onLine(g.X, g.Open, g.X - g.LeftHalf - 1, g.Open)) ||
            (FShowCloseTick && onLine(g.X, g.Close, g.X + g.RightHalf + 1, g.Close)))
          return i;
        continue;
      case csCandleStick:
      case csOpenClose:
        break;
    }
    const bool stick = FCandleStyle == csCandleStick;
    TRect body;
    // Mirrors the cube case: the wick is tested only outside the body, and the body rectangle gets
    // no extra pixel.
    if (is3D && Pointer()->Draw3D()) {
      const std::int32_t top = std::min(g.Open, g.Close), bottom = std::max(g.Open, g.Close);
      if (stick && (onLine(g.X, bottom, g.X, g.Low) || onLine(g.X, top, g.X, g.High))) return i;
      body = {g.X - g.LeftHalf, top, g.X + g.RightHalf, bottom};
    } else {
      // Mirrors FlatCandle and the 3D rectangle. The doji pixel applies to both. The hidden-pen
      // pixel and the extra right pixel apply only in 2D, matching the body drawn there.
      if (stick && onLine(g.X, g.Low, g.X, g.High)) return i;
      if (g.Open == g.Close) --g.Close;
      std::int32_t right = g.X + g.RightHalf;
      if (!is3D) {
        if (!Pen()->Visible()) {
          if (g.Open < g.Close)
            --g.Open;
          else
            --g.Close;
        }
        ++right;
      }
      // Ordering the edges with min and max gives PointInRect a top no greater than its bottom
      // whichever of open and close is higher.
      body = {g.X - g.LeftHalf, std::min(g.Open, g.Close), right, std::max(g.Open, g.Close)};
    }
    if (PointInRect(body, x, y)) return i;
  }
  return -1;
}

// The first three names appended here match cases 1 to 3 of ApplySubStyle: bar, no open tick and
// no close tick.
void TCandleSeries::ListSubStyles(const std::function<void(const std::string&)>& callback) {
  TOHLCSeries::ListSubStyles(callback);
  for (int m : {int(msgSubStyleBar), int(msgSubStyleNoOpen), int(msgSubStyleNoClose), 179, 209}) callback(KivMsg(m));
}

// Cases 2 and 3 make the pen visible before switching to bars, since bars are drawn only with the
// pen. Case 4 hides the pen, so flat bodies lose their outline and grow one pixel as in
// FlatCandle.
void TCandleSeries::ApplySubStyle(int subStyle) {
  switch (subStyle) {
    case 1: SetCandleStyle(csCandleBar); break;
    case 2:
      Pen()->SetVisible(true);
      SetCandleStyle(csCandleBar);
      SetShowOpenTick(false);
      break;
    case 3:
      Pen()->SetVisible(true);
      SetCandleStyle(csCandleBar);
      SetShowCloseTick(false);
      break;
    case 4:
      SetCandleStyle(csCandleStick);
      Pen()->SetVisible(false);
      break;
    case 5: SetCandleStyle(csLine); break;
    default: TOHLCSeries::ApplySubStyle(subStyle);
  }
}

// Four sample candles are added. Colours are assigned directly to the fields, bypassing
// StoreAndInvalidate. The down colour keeps its value when enabled.
void TCandleSeries::PrepareForGallery(bool enabled) {
  TOHLCSeries::PrepareForGallery(enabled);
  FillSampleValues(4);
  SetColorEachPoint(enabled);
  if (enabled) {
    FUpCloseColor = clBlue;
  } else {
    FUpCloseColor = clSilver;
    FDownCloseColor = clGray;
    Pen()->SetColor(clGray);
  }
  Pen()->SetWidth(2);
  FCandleWidth = 12;
}

// --- volume -------------------------------------------------------------------

const TClassInfo& TVolumeSeries::StaticClassInfo() {
  // Registered under TCustomSeries. VolumeValues is the series' Y list exposed under another name.
  static const TClassInfo info =
      TClassBuilder<TVolumeSeries>("TVolumeSeries", TCustomSeries::StaticClassInfo())
          .Property("UseYOrigin", &TVolumeSeries::UseYOrigin, &TVolumeSeries::SetUseYOrigin, false)
          .SubObject("VolumeValues", &TVolumeSeries::VolumeValues)
          .TypeName("TChartValueList")
          .Property("YOrigin", &TVolumeSeries::YOrigin, &TVolumeSeries::SetYOrigin, 0.0)
          .Creatable()
          .Build();
  return info;
}

// Area, between-point drawing, line clicks and the pointer are all off, so each point shows only
// as its vertical line.
TVolumeSeries::TVolumeSeries(classlib::TComponent* owner) : TCustomSeries(owner) {
  SetDrawArea(false);
  SetDrawBetweenPoints(false);
  SetClickableLine(false);
  Pointer()->SetVisible(false);
}

void TVolumeSeries::Assign(const classlib::TPersistent& source) {
  if (auto* s = dynamic_cast<const TVolumeSeries*>(&source)) {
    FUseYOrigin = s->FUseYOrigin;
    FYOrigin = s->FYOrigin;
  }
  TCustomSeries::Assign(source);
}

// The line pen follows the series colour, so the legend and the lines match.
void TVolumeSeries::SetSeriesColor(TColor v) {
  TCustomSeries::SetSeriesColor(v);
  LinePen()->SetColor(v);
}

// The pen is reassigned only when the colour changes or on the first visible index, and FLastColor
// carries the colour between calls. With UseYOrigin the line starts at YOrigin; otherwise it
// starts at IEndPos, or at IStartPos when the axis is inverted.
void TVolumeSeries::DrawValue(int i) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || GetVertAxis() == nullptr) return;
  TCanvas3D& c = chart->Canvas();
  const TColor color = ValueColor(i);
  if (color != FLastColor || i == FirstValueIndex()) {
    c.AssignVisiblePenColor(*LinePen(), color);
    c.SetBackMode(TRANSPARENT);
  }
  FLastColor = color;
  TChartAxis& v = *GetVertAxis();
  const std::int32_t origin =
      FUseYOrigin ? v.CalcYPosValue(FYOrigin) : (v.Inverted() ? v.IStartPos() : v.IEndPos());
  if (chart->View3D())
    c.VertLine3D(CalcXPos(i), CalcYPos(i), origin, MiddleZ);
  else
    c.DoVertLine(CalcXPos(i), origin, CalcYPos(i));
}

// The arguments are ignored; only the line pen, in the series colour, is prepared.
void TVolumeSeries::PrepareLegendCanvas(int valueIndex, TColor& backColor, TBrushStyle& brushStyle) {
  (void)valueIndex, (void)backColor, (void)brushStyle;
  if (ParentChart() != nullptr) ParentChart()->Canvas().AssignVisiblePenColor(*LinePen(), SeriesColor());
}

// A horizontal line across the middle of the rectangle: top 10 and bottom 20 put it at y 15.
void TVolumeSeries::DrawLegendShape(int valueIndex, const TRect& rect) {
  (void)valueIndex;
  TCanvas3D& c = ParentChart()->Canvas();
  c.AssignVisiblePenColor(*LinePen(), SeriesColor());
  c.DoHorizLine(rect.Left, rect.Right, (rect.Top + rect.Bottom) / 2);
}

void TVolumeSeries::ListSubStyles(const std::function<void(const std::string&)>& callback) {
  TCustomSeries::ListSubStyles(callback);
  // The third name matches case 3 of ApplySubStyle, drawing from YOrigin.
  for (int m : {180, 181, int(msgSubStyleOrigin)}) callback(KivMsg(m));
}

void TVolumeSeries::ApplySubStyle(int subStyle) {
  switch (subStyle) {
    case 1: LinePen()->SetSmallDots(true); break;
    case 2: SetColorEachPoint(true); break;
    case 3: SetUseYOrigin(true); break;
    default: TCustomSeries::ApplySubStyle(subStyle);
  }
}

// Volumes are drawn with SampleRandom(top), where top is the rounded Y range over 15; a range of
// 300 gives top 20. X values are evenly spaced by Step.
void TVolumeSeries::AddSampleValues(int numValues) {
  const TSampleBounds b = CalcRandomBounds(numValues);
  const std::int32_t top = Round(b.YRange) / 15;
  for (int i = 0; i < numValues; ++i) AddXY(b.XMin + b.Step * i, SampleRandom(top));
}

void TVolumeSeries::PrepareForGallery(bool enabled) {
  TCustomSeries::PrepareForGallery(enabled);
  // 26 sample volumes; the pointer's margins are inflated.
  FillSampleValues(26);
  Pointer()->SetInflateMargins(true);
}

}  // namespace chart
