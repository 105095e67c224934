// The discrete and high-low signal series: their drawing passes, extremes,
// Z order and registration.
//
// Tested by: analysis_ui/tests/SignalSeriesTest.cpp
#include "analysis_ui/charts/SignalSeriesKiv.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/canvas/KivCanvas.h"
#include "chart/core/KivConst.h"
#include "chart/core/StoreAndInvalidate.h"
#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/SeriesRegistry.h"
#include "platform/classlib/ClassRegistry.h"

namespace analysis_ui {

using chart::TColor;
using chart::TPoint;

// --- discrete series ----------------------------------------------------------

const classlib::TClassInfo& TSignalDiscreteSeries::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalDiscreteSeries>("TSignalDiscreteSeries", chart::TPointSeries::StaticClassInfo())
          .Property("UseYOrigin", &TSignalDiscreteSeries::UseYOrigin, &TSignalDiscreteSeries::SetUseYOrigin, false)
          .Property("YOrigin", &TSignalDiscreteSeries::YOrigin, &TSignalDiscreteSeries::SetYOrigin, 0.0)
          .Creatable()
          .Build();
  return info;
}

TSignalDiscreteSeries::TSignalDiscreteSeries(classlib::TComponent* AOwner) : chart::TPointSeries(AOwner) {}

// StoreAndInvalidate takes the series, the field and the new value.
void TSignalDiscreteSeries::SetUseYOrigin(bool Value) { chart::StoreAndInvalidate(*this, FUseYOrigin, Value); }

void TSignalDiscreteSeries::SetYOrigin(double Value) {
  // The origin joins the vertical range and every stem: a NaN or an infinity
  // would leave no range to draw in.
  if (!std::isfinite(Value)) throw chart::ChartException("YOrigin must be a finite number");
  // This is reached only after the finiteness check, so a rejected value leaves the old origin in
  // place.
  chart::StoreAndInvalidate(*this, FYOrigin, Value);
}

void TSignalDiscreteSeries::Assign(const classlib::TPersistent& Source) {
  chart::TPointSeries::Assign(Source);
  // The base part is copied first. The origin fields are copied only when Source is itself a
  // discrete series; any other source leaves them as they were.
  if (const auto* s = dynamic_cast<const TSignalDiscreteSeries*>(&Source)) {
    FUseYOrigin = s->FUseYOrigin;
    FYOrigin = s->FYOrigin;
  }
}

std::int32_t TSignalDiscreteSeries::OriginPos() const {
  const chart::TChartAxis* axis = GetVertAxis();
  if (axis == nullptr) return 0;
  // Without an origin, stems end at IEndPos() - 1, the axis end position less one. With no
  // vertical axis the result is 0.
  return FUseYOrigin ? axis->CalcYPosValue(FYOrigin) : axis->IEndPos() - 1;
}

void TSignalDiscreteSeries::CalcZOrder() {
  // A fixed order takes effect only when it is non-negative and the series sits on a chart.
  // Otherwise the base class works out the order.
  if (FFixedZOrder < 0 || ParentChart() == nullptr) {
    chart::TPointSeries::CalcZOrder();
    return;
  }
  SetAutoZOrder(FFixedZOrder);
}

bool TSignalDiscreteSeries::MoreSameZOrder() const {
  // A fixed order also stops the series from sharing a depth with others of the same kind.
  return FFixedZOrder >= 0 ? false : chart::TPointSeries::MoreSameZOrder();
}

void TSignalDiscreteSeries::DrawAllValues() {
  chart::TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || GetVertAxis() == nullptr || FirstValueIndex() < 0) return;
  struct TStem {
    std::int32_t X, Y;
    TColor Color;
    int Index;
  };
  std::vector<TStem> stems;
  // One stem per visible index: FirstValueIndex 3 and LastValueIndex 7 give five stems. The origin
  // row is worked out once for all of them.
  stems.reserve(static_cast<std::size_t>(LastValueIndex() - FirstValueIndex() + 1));
  const std::int32_t origin = OriginPos();
  for (int i = FirstValueIndex(); i <= LastValueIndex(); ++i)
    stems.push_back({CalcXPos(i), CalcYPos(i), ValueColor(i), i});
  chart::TCanvas3D& c = chart->Canvas();
  // All stems first, so that no stem crosses a neighbour's pointer.
  if (LinePen()->Visible())
    for (const TStem& s : stems) {
      // Points coloured clNone get neither a stem nor a pointer.
      if (s.Color == chart::clNone) continue;
      c.AssignVisiblePenColor(*LinePen(), s.Color);
      // Each stem is a vertical line from the point's row to the origin row, at the series' StartZ
      // depth.
      c.VertLine3D(s.X, s.Y, origin, StartZ);
    }
  if (Pointer()->Visible())
    for (const TStem& s : stems)
      if (s.Color != chart::clNone) DrawPointer(s.X, s.Y, s.Color, s.Index);
}

double TSignalDiscreteSeries::MaxYValue() const {
  const double inherited = chart::TPointSeries::MaxYValue();
  // The origin widens the range only while it is in use. Values from 2 to 5 with origin 0 give a
  // minimum of 0, so every stem stays inside the axis.
  return FUseYOrigin ? std::max(inherited, FYOrigin) : inherited;
}

double TSignalDiscreteSeries::MinYValue() const {
  const double inherited = chart::TPointSeries::MinYValue();
  return FUseYOrigin ? std::min(inherited, FYOrigin) : inherited;
}

// --- high-low series ----------------------------------------------------------

const classlib::TClassInfo& TSignalHighLowSeries::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalHighLowSeries>("TSignalHighLowSeries", chart::THighLowSeries::StaticClassInfo())
          .Property("SeriesMode", &TSignalHighLowSeries::SeriesMode, &TSignalHighLowSeries::SetSeriesMode, ssmHighLow)
          .Names({"ssmHighLow", "ssmLine"})
          .Creatable()
          .Build();
  return info;
}

TSignalHighLowSeries::TSignalHighLowSeries(classlib::TComponent* AOwner) : chart::THighLowSeries(AOwner) {
  // The band starts with a solid brush, so a new series shows a filled band.
  HighBrush()->SetStyle(chart::bsSolid);
}

void TSignalHighLowSeries::SetSeriesMode(TSignalSeriesMode Value) {
  // A stream's number that names no mode is read as the band.
  if (Value != ssmLine) Value = ssmHighLow;
  chart::StoreAndInvalidate(*this, FSeriesMode, Value);
}

void TSignalHighLowSeries::Assign(const classlib::TPersistent& Source) {
  chart::THighLowSeries::Assign(Source);
  // Only the mode is copied beyond the base class, and only from a source of the same kind.
  if (const auto* s = dynamic_cast<const TSignalHighLowSeries*>(&Source)) FSeriesMode = s->FSeriesMode;
}

double TSignalHighLowSeries::MaxYValue() const {
  // In line mode only the high values are drawn, so the low values are left out of the range.
  return FSeriesMode == ssmLine ? HighValues()->MaxValue() : chart::THighLowSeries::MaxYValue();
}

double TSignalHighLowSeries::MinYValue() const {
  return FSeriesMode == ssmLine ? HighValues()->MinValue() : chart::THighLowSeries::MinYValue();
}

void TSignalHighLowSeries::DrawAllValues() {
  chart::TCustomAxisPanel* chart = ParentChart();
  const chart::TChartAxis* vert = GetVertAxis();
  if (chart == nullptr || vert == nullptr || FirstValueIndex() < 0) return;
  chart::TCanvas3D& c = chart->Canvas();
  const bool is3D = chart->View3D();
  const int first = FirstValueIndex();
  const std::size_t n = static_cast<std::size_t>(LastValueIndex() - first + 1);
  auto screen = [&](std::int32_t x, std::int32_t y) {
    // In 3D every point is projected at the series' MiddleZ depth; in 2D screen coordinates are
    // used as they are.
    return is3D ? c.Calculate3DPosition(x, y, MiddleZ) : TPoint{x, y};
  };
  // A null point breaks the band and both lines, as it breaks a line series.
  std::vector<bool> shown(n);
  std::vector<TPoint> high(n);
  for (std::size_t k = 0; k < n; ++k) {
    const int i = first + static_cast<int>(k);
    // Each point's shown flag is its own, so a null at index k breaks both the band segment from
    // k-1 to k and the one from k to k+1.
    shown[k] = !IsNull(i);
    high[k] = screen(CalcXPos(i), CalcYPos(i));
  }
  // Lines along the points, one polyline for each run without a null point.
  auto drawRuns = [&](const std::vector<TPoint>& points) {
    std::size_t k = 0;
    while (k < n) {
      while (k < n && !shown[k]) ++k;
      std::size_t end = k;
      while (end < n && shown[end]) ++end;
      // Runs of a single point draw nothing. With shown flags T T F T T T, the runs are [0,2) and
      // [3,6), drawn as polylines of 2 and 3 points.
      if (end - k >= 2) DrawPolyline(c, points, k, end - k);
      k = end;
    }
  };

  if (FSeriesMode == ssmLine) {
    if (!Pen()->Visible()) return;
    // A pen colour of clDefault is replaced by the series colour.
    c.AssignVisiblePenColor(*Pen(), Pen()->Color() == chart::clDefault ? SeriesColor() : Pen()->Color());
    drawRuns(high);
    return;
  }

  // Low values written apart from the high ones (a direct write of the value
  // lists) cannot be paired with them: the band then runs down to zero.
  if (LowValues()->Count() != Count()) {
    // The resized low values are all set to 0, and this change stays in the series' data after the
    // draw.
    LowValues()->SetCount(Count());
    std::ranges::fill(LowValues()->WritableValues(), 0.0);
  }
  std::vector<TPoint> low(n);
  for (std::size_t k = 0; k < n; ++k) {
    const int i = first + static_cast<int>(k);
    low[k] = screen(CalcXPos(i), vert->CalcYPosValue(LowValues()->Value(i)));
  }
  if (n >= 2) {
    // The whole band takes a single colour, that of the second visible point.
    const TColor color = ValueColor(first + 1);
    c.AssignBrushColor(*HighBrush(), color, chart::clNone);
    // A filled band is drawn with the pen cleared, so its quads show no outline.
    if (HighBrush()->Style() != chart::bsClear)
      c.Pen().SetStyle(chart::psClear);
    else
      // An open band shows its segments' outlines in the series pen.
      c.AssignVisiblePenColor(*Pen(), Pen()->Color() == chart::clDefault ? color : Pen()->Color());
    for (std::size_t k = 0; k + 1 < n; ++k) {
      if (!shown[k] || !shown[k + 1]) continue;
      // Each quad joins two neighbouring high points to the matching low points in reverse order,
      // so its outline does not cross itself.
      const TPoint quad[4] = {high[k], high[k + 1], low[k + 1], low[k]};
      c.Polygon(quad);
    }
  }
  if (HighPen()->Visible()) {
    c.AssignVisiblePen(*HighPen());
    drawRuns(high);
  }
  if (LowPen()->Visible()) {
    c.AssignVisiblePen(*LowPen());
    drawRuns(low);
  }
}

void DrawPolyline(chart::TCanvas3D& Canvas, std::span<const TPoint> Points, std::size_t Index, std::size_t Len) {
  // The check compares against size - Index instead of adding Index and Len, so large values
  // cannot overflow. With 5 points, Index 3 and Len 2 pass, while Len 3 throws.
  if (Index > Points.size() || Len > Points.size() - Index)
    throw chart::ChartException("(Len+Index) > Length(Points)");
  Canvas.Polyline(Points.subspan(Index, Len));
}

// --- registration -------------------------------------------------------------

void RegisterSignalSeriesKiv() {
  // Both kinds go on the gallery's "DSP" page under the names users see.
  chart::RegisterSeriesType(TSignalDiscreteSeries::StaticClassInfo(), "Signal point", "DSP", 2);
  chart::RegisterSeriesType(TSignalHighLowSeries::StaticClassInfo(), "Signal high-low", "DSP", 2);
}

void UnregisterSignalSeriesKiv() {
  // The kinds leave the gallery first, then the class registry.
  chart::UnregisterSeriesTypes({&TSignalDiscreteSeries::StaticClassInfo(), &TSignalHighLowSeries::StaticClassInfo()});
  classlib::UnRegisterClass(TSignalDiscreteSeries::StaticClassInfo());
  classlib::UnRegisterClass(TSignalHighLowSeries::StaticClassInfo());
}

}  // namespace analysis_ui
