// Circled and pie series: the circle's place and the chart's pie view, slice
// angles and explode offsets, the other slice, drawing in 2D and 3D, marks
// around the rim, legend, the click test and the gallery.
//
// Tested by: chart/tests/PieSeriesTest.cpp
#include "chart/series/PieSeries.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "chart/canvas/StyleDrawing.h"
#include "chart/core/KivConst.h"
#include "chart/core/StoreAndInvalidate.h"
#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/Legend.h"
#include "chart/series/SeriesMarks.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

// --- circled series -------------------------------------------------------------

const TClassInfo& TCircledSeries::StaticClassInfo() {
  // The class's published properties are registered with their defaults. Only values differing
  // from a default need storing.
  static const TClassInfo info =
      TClassBuilder<TCircledSeries>("TCircledSeries", TChartSeries::StaticClassInfo())
          .Property("CircleBackColor", &TCircledSeries::CircleBackColor, &TCircledSeries::SetCircleBackColor,
                    clDefault)
          .TypeName("TColor")
          .Property("Circled", &TCircledSeries::Circled, &TCircledSeries::SetCircled, false)
          .Property("CustomXRadius", &TCircledSeries::CustomXRadius, &TCircledSeries::SetCustomXRadius, 0)
          .Property("CustomYRadius", &TCircledSeries::CustomYRadius, &TCircledSeries::SetCustomYRadius, 0)
          .Property("RotationAngle", &TCircledSeries::RotationAngle, &TCircledSeries::SetRotationAngle, 0)
          .Build();
  return info;
}

TCircledSeries::TCircledSeries(classlib::TComponent* owner)
    : TChartSeries(owner), FGradient(std::make_unique<TKivGradient>([this] { ElementChanged(); })) {
  // Circled series do not compute visible points; every point is drawn.
  XValues()->SetName(KivMsg(131));
  SetCalcVisiblePoints(false);
}

// The chart's 3D view, if this series changed it, is given back before the series goes.
TCircledSeries::~TCircledSeries() { RestoreChartView(); }

void TCircledSeries::Assign(const classlib::TPersistent& source) {
  if (auto* s = dynamic_cast<const TCircledSeries*>(&source)) {
    FCircled = s->FCircled;
    FRotationAngle = s->FRotationAngle;
    FRotationRadians = s->FRotationRadians;
    FCustomXRadius = s->FCustomXRadius;
    FCustomYRadius = s->FCustomYRadius;
    FCircleBackColor = s->FCircleBackColor;
    FGradient->Assign(*s->FGradient);
  }
  TChartSeries::Assign(source);
}

void TCircledSeries::SetCircled(bool v) {
  auto apply = [v](TCircledSeries& s) {
    s.FCircled = v;
    // Custom radii are cleared when Circled changes at run time, but not while loading, so that
    // stored radii survive.
    if (!s.HasState(classlib::csLoading)) s.FCustomXRadius = s.FCustomYRadius = 0;
  };
  apply(*this);
  // The same Circled value is applied to every series on the chart whose class inherits from this
  // one's class, so that all pies of a kind look the same.
  if (TCustomAxisPanel* chart = ParentChart())
    for (TChartSeries* s : chart->SeriesList())
      if (auto* c = dynamic_cast<TCircledSeries*>(s); c != nullptr && s->ClassInfo().InheritsFrom(ClassInfo())) apply(*c);
  Invalidate();
}

void TCircledSeries::SetCustomXRadius(std::int32_t v) {
  FCustomXRadius = v;
  // Each series on the chart of this class or a derived class gets the same custom radius.
  if (TCustomAxisPanel* chart = ParentChart())
    for (TChartSeries* s : chart->SeriesList())
      if (auto* c = dynamic_cast<TCircledSeries*>(s); c != nullptr && s->ClassInfo().InheritsFrom(ClassInfo()))
        c->FCustomXRadius = v;
  Invalidate();
}

void TCircledSeries::SetCustomYRadius(std::int32_t v) {
  FCustomYRadius = v;
  // As with the X radius, every series of this class or a derived class on the chart gets the
  // value.
  if (TCustomAxisPanel* chart = ParentChart())
    for (TChartSeries* s : chart->SeriesList())
      if (auto* c = dynamic_cast<TCircledSeries*>(s); c != nullptr && s->ClassInfo().InheritsFrom(ClassInfo()))
        c->FCustomYRadius = v;
  Invalidate();
}

void TCircledSeries::SetRotationAngle(std::int32_t v) {
  // The angle is normalised into 0..359; for example, -90 becomes 270 and 450 becomes 90. The
  // radians are cached using pi/180.
  v %= 360;
  if (v < 0) v += 360;
  if (FRotationAngle == v) return;
  FRotationAngle = v;
  FRotationRadians = v * 0.017453292519943295;
  Invalidate();
}

// A pie reads best seen from above at a slant: the chart's 3D view is set so
// while the series is on it, and given back when it leaves.
void TCircledSeries::SaveChartView() {
  TCustomAxisPanel* chart = ParentChart();
  // The view is saved only once, and not while loading or on a canvas with full rotation, which
  // keeps its own view.
  if (chart == nullptr || FSavedView || chart->HasState(classlib::csLoading) ||
      chart->Canvas().GetSupportsFullRotation())
    return;
  TView3DOptions& o = *chart->View3DOptions();
  FSavedView = std::make_unique<TView3DOptions>();
  FSavedView->Assign(o);
  o.SetOrthogonal(false);
  o.SetRotation(360);
  o.SetElevation(315);
  o.SetPerspective(0);
  o.SetTilt(0);
}

void TCircledSeries::RestoreChartView() {
  if (!FSavedView) return;
  // The saved options go back to the chart the series is currently on, and the saved copy is
  // dropped so that a later save starts afresh.
  if (TCustomAxisPanel* chart = ParentChart()) chart->View3DOptions()->Assign(*FSavedView);
  FSavedView.reset();
}

void TCircledSeries::SetParentChart(TCustomAxisPanel* chart) {
  // The view is given back to the old chart before the parent changes, then saved again on the new
  // chart if the series is active.
  if (chart == ParentChart()) return;
  RestoreChartView();
  TChartSeries::SetParentChart(chart);
  if (Active()) SaveChartView();
}

void TCircledSeries::SetActive(bool v) {
  if (v == Active()) return;
  TChartSeries::SetActive(v);
  if (v)
    SaveChartView();
  else
    RestoreChartView();
}

// This is the ratio of the screen's pixel aspect to its physical aspect, used to make a circle
// look round. For example, 1920x1080 pixels on a 16:9 panel gives 1.0. Without an application, a
// screen or valid sizes, it falls back to 1.0.
double TCircledSeries::ScreenAspect() {
  if (QGuiApplication::instance() == nullptr) return 1.0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 1.0;
  const QSize px = screen->size();
  const QSizeF mm = screen->physicalSize();
  if (px.width() <= 0 || px.height() <= 0 || !(mm.width() > 0) || !(mm.height() > 0)) return 1.0;
  return (static_cast<double>(px.width()) / px.height()) / (mm.width() / mm.height());
}

TColor TCircledSeries::CalcCircleBackColor() const {
  if (FCircleBackColor != clDefault) return FCircleBackColor;
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return clWhite;
  // Printing always uses white, whatever the chart's background.
  if (chart->Printing()) return clWhite;
  // The back wall's colour where it is drawn, else the panel's.
  return chart->GetBackColor();
}

void TCircledSeries::PrepareLegendCanvas(int valueIndex, TColor& backColor, TBrushStyle& brushStyle) {
  (void)valueIndex, (void)brushStyle;
  backColor = CalcCircleBackColor();
}

// When circled, the rectangle is trimmed to the screen aspect and centred. For example, 300x200
// with aspect 1 becomes 200x200 with Left moved by 50. Sizes are then made even (with a minimum of
// 4), so the centre falls on a whole pixel. Custom radii, when non-zero, replace the half sizes.
void TCircledSeries::SetCircleRect(TRect r) {
  if (FCircled) {
    const double aspect = ScreenAspect();
    const double w = r.Width(), h = r.Height();
    if (h > 0 && w / h > aspect) {
      const std::int32_t nw = Round(h * aspect);
      r.Left += (r.Width() - nw) / 2;
      r.Right = r.Left + nw;
    } else if (w > 0) {
      const std::int32_t nh = Round(w / aspect);
      r.Top += (r.Height() - nh) / 2;
      r.Bottom = r.Top + nh;
    }
  }
  std::int32_t w = r.Width(), h = r.Height();
  if (w % 2 != 0) --w;
  if (h % 2 != 0) --h;
  w = std::max(w, 4);
  h = std::max(h, 4);
  FCircleWidth = w;
  FCircleHeight = h;
  FCircleXCenter = r.Left + w / 2;
  FCircleYCenter = r.Top + h / 2;
  FXRadius = FCustomXRadius != 0 ? FCustomXRadius : w / 2;
  FYRadius = FCustomYRadius != 0 ? FCustomYRadius : h / 2;
  FCircleRect = {FCircleXCenter - FXRadius, FCircleYCenter - FYRadius, FCircleXCenter + FXRadius,
                 FCircleYCenter + FYRadius};
}

void TCircledSeries::CalcCircleGeometry() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  TRect r = chart->ChartRect();
  // Room is left for marks around the rim: one font height plus the callout length vertically, and
  // a "W" plus the widest mark horizontally, each plus the mark frame.
  if (Marks()->Visible()) {
    TCanvas3D& c = chart->Canvas();
    c.AssignFont(*Marks()->Font());
    const std::int32_t frame = Marks()->Pen()->Visible() ? 2 * Marks()->Pen()->Width() : 0;
    const std::int32_t dy = c.FontHeight() + Marks()->Callout()->Length() + frame;
    const std::int32_t dx = c.TextWidth("W") + MaxMarkWidth() + frame;
    r = {r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy};
  } else {
    // Pies without marks line up with the first one that has them.
    for (TChartSeries* s : chart->SeriesList()) {
      auto* other = dynamic_cast<TCircledSeries*>(s);
      // Only the first active series of the same class with visible marks is used. Its own
      // geometry takes the marks branch, so the calculation goes no deeper.
      if (other == nullptr || other == this || !s->Active() || !SameClass(*s, *this) || !s->Marks()->Visible())
        continue;
      other->CalcCircleGeometry();
      r = other->FCircleRect;
      break;
    }
  }
  SetCircleRect(r);
}

void TCircledSeries::DoBeforeDrawValues() {
  TChartSeries::DoBeforeDrawValues();
  CalcCircleGeometry();
}

// --- other slice ------------------------------------------------------------------

const TClassInfo& TPieOtherSlice::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TPieOtherSlice>("TPieOtherSlice", classlib::TPersistent::StaticClassInfo())
          .Property("Color", &TPieOtherSlice::Color, &TPieOtherSlice::SetColor, clDefault)
          .TypeName("TColor")
          .Property("Style", &TPieOtherSlice::Style, &TPieOtherSlice::SetStyle, poNone)
          .TypeName("TPieOtherStyle")
          .Names({"poNone", "poBelowPercent", "poBelowValue"})
          .Property("Text", &TPieOtherSlice::Text, &TPieOtherSlice::SetText)
          .Stored([](const classlib::TPersistent& p) {
            // The text is stored only when it differs from the default message, which the setter
            // keeps as an empty string.
            return !static_cast<const TPieOtherSlice&>(p).FText.empty();
          })
          .Property("Value", &TPieOtherSlice::Value, &TPieOtherSlice::SetValue, 0.0)
          .Build();
  return info;
}

TPieOtherSlice::TPieOtherSlice(TPieSeries* pie) : FPie(pie) {}
TPieOtherSlice::~TPieOtherSlice() = default;

TChartLegend* TPieOtherSlice::Legend() const {
  // The legend is created on first use, hidden, without resizing the chart, and bound to the pie.
  if (!FLegend) {
    FLegend = std::make_unique<TChartLegend>(nullptr);
    FLegend->SetVisible(false);
    FLegend->SetResizeChart(false);
    FLegend->SetSeries(FPie);
  }
  return FLegend.get();
}

void TPieOtherSlice::SetLegend(const TChartLegend* v) {
  // A null legend drops it, so HasLegend can report none.
  if (v == nullptr)
    FLegend.reset();
  else
    Legend()->Assign(*v);
  Invalidate();
}

void TPieOtherSlice::Invalidate() const {
  if (FPie != nullptr) FPie->Invalidate();
}
void TPieOtherSlice::SetColor(TColor v) { StoreAndInvalidate(*this, FColor, v); }
void TPieOtherSlice::SetStyle(TPieOtherStyle v) { StoreAndInvalidate(*this, FStyle, v); }
// An empty text stands for the default message.
std::string TPieOtherSlice::Text() const { return FText.empty() ? KivMsg(124) : FText; }
void TPieOtherSlice::SetText(const std::string& v) {
  // Setting the default message stores an empty string, so the text stays unstored.
  StoreAndInvalidate(*this, FText, v == KivMsg(124) ? std::string() : v);
}
void TPieOtherSlice::SetValue(double v) { StoreAndInvalidate(*this, FValue, v); }
void TPieOtherSlice::Assign(const classlib::TPersistent& source) {
  if (auto* o = dynamic_cast<const TPieOtherSlice*>(&source)) {
    FColor = o->FColor;
    FStyle = o->FStyle;
    FText = o->FText;
    FValue = o->FValue;
    SetLegend(o->FLegend.get());
    return;
  }
  classlib::TPersistent::Assign(source);
}

// --- pie --------------------------------------------------------------------------

const TClassInfo& TPieSeries::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TPieSeries>("TPieSeries", TCircledSeries::StaticClassInfo())
          .Property("AngleSize", &TPieSeries::AngleSize, &TPieSeries::SetAngleSize, 360)
          .Property("AutoMarkPosition", &TPieSeries::AutoMarkPosition, &TPieSeries::SetAutoMarkPosition, true)
          .Property("Dark3D", &TPieSeries::Dark3D, &TPieSeries::SetDark3D, true)
          .Property("DarkPen", &TPieSeries::DarkPen, &TPieSeries::SetDarkPen, false)
          .Property("ExplodeBiggest", &TPieSeries::ExplodeBiggest, &TPieSeries::SetExplodeBiggest, 0)
          .SubObject("OtherSlice", &TPieSeries::OtherSlice)
          .TypeName("TPieOtherSlice")
          .SubObject("Shadow", &TPieSeries::Shadow)
          .TypeName("TKivShadow")
          .Property("UsePatterns", &TPieSeries::UsePatterns, &TPieSeries::SetUsePatterns, false)
          .Creatable()
          .Build();
  return info;
}

TPieSeries::TPieSeries(classlib::TComponent* owner)
    : TCircledSeries(owner),
      FOtherSlice(std::make_unique<TPieOtherSlice>(this)),
      FShadow(std::make_unique<TKivShadow>([this] { ElementChanged(); })) {
  // The shadow starts with the given defaults, marks are shown, and each slice has its own colour.
  FShadow->InitDefaults(0xA0A0A0, 0);
  XValues()->SetName("");
  YValues()->SetName(KivMsg(129));
  Marks()->SetVisible(true);
  Marks()->SetArrowLength(8);
  SetColorEachPoint(true);
}

TPieSeries::~TPieSeries() = default;

void TPieSeries::Assign(const classlib::TPersistent& source) {
  if (auto* s = dynamic_cast<const TPieSeries*>(&source)) {
    FAngleSize = s->FAngleSize;
    FAutoMarkPosition = s->FAutoMarkPosition;
    FDark3D = s->FDark3D;
    FDarkPen = s->FDarkPen;
    FUsePatterns = s->FUsePatterns;
    FExplodeBiggest = s->FExplodeBiggest;
    FOtherSlice->Assign(*s->FOtherSlice);
    FShadow->Assign(*s->FShadow);
  }
  TCircledSeries::Assign(source);
  // Each point keeps its own colour even when the source series did not.
  SetColorEachPoint(true);
}

std::int32_t TPieSeries::ExplodedSlice(int index) const {
  // Slices beyond the list, or at negative indices, are not exploded.
  return index >= 0 && index < ExplodedSliceCount() ? FExploded[static_cast<std::size_t>(index)] : 0;
}

void TPieSeries::SetExplodedSlice(int index, std::int32_t percent) {
  if (index < 0) return;
  // The list grows with zeros, so the slices in between stay unexploded.
  if (index >= ExplodedSliceCount()) FExploded.resize(static_cast<std::size_t>(index) + 1, 0);
  FExploded[static_cast<std::size_t>(index)] = percent;
  Invalidate();
}

void TPieSeries::ClearLists() {
  TCircledSeries::ClearLists();
  FExploded.clear();
}

void TPieSeries::SwapValueIndex(int a, int b) {
  const int n = std::max(a, b);
  // The list is grown to cover both indices and every value, so the explode percents move with
  // their values.
  if (n >= ExplodedSliceCount()) FExploded.resize(static_cast<std::size_t>(std::max(n + 1, Count())), 0);
  std::swap(FExploded[static_cast<std::size_t>(a)], FExploded[static_cast<std::size_t>(b)]);
  TCircledSeries::SwapValueIndex(a, b);
}

// The axes keep their ranges whatever the pie holds.
double TPieSeries::MaxXValue() const {
  return ParentChart() != nullptr ? ParentChart()->BottomAxis()->Maximum() : 0;
}
double TPieSeries::MinXValue() const {
  return ParentChart() != nullptr ? ParentChart()->BottomAxis()->Minimum() : 0;
}
double TPieSeries::MaxYValue() const {
  return ParentChart() != nullptr ? ParentChart()->LeftAxis()->Maximum() : 0;
}
double TPieSeries::MinYValue() const {
  return ParentChart() != nullptr ? ParentChart()->LeftAxis()->Minimum() : 0;
}

std::int32_t TPieSeries::CalcXPos(int valueIndex) const {
  // The other slice has no X position of its own.
  if (XValues()->Value(valueIndex) == OtherSliceX) return 0;
  return TCircledSeries::CalcXPos(valueIndex);
}

// --- other slice, angles, explode ---------------------------------------------------

void TPieSeries::DoBeforeDrawChart() {
  TCircledSeries::DoBeforeDrawChart();
  TChartValueList& x = *XValues();
  for (int i = Count() - 1; i >= 0; --i)
    if (x.Value(i) == OtherSliceX) {
      BeginUpdate();
      Delete(i);
      EndUpdate();
    }
  auto xs = x.WritableValues();
  for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<double>(i);
  x.SetKnownInOrder(true);
  const double total = YValues()->TotalABS();
  // With no style, or a total of zero or NaN, nothing is gathered.
  if (FOtherSlice->Style() == poNone || !(total > 0)) return;
  double sum = 0;
  bool any = false;
  for (int i = 0; i < Count(); ++i) {
    const double y = YValues()->Value(i);
    // A percent threshold compares the absolute share; a value threshold compares the signed
    // value.
    const double v = FOtherSlice->Style() == poBelowPercent ? std::fabs(y) * 100.0 / total : y;
    if (v < FOtherSlice->Value()) {
      sum += y;
      xs[static_cast<std::size_t>(i)] = GatheredX;
      any = true;
    }
  }
  x.SetKnownInOrder(true);
  if (!any) return;
  InternalAddXY(OtherSliceX, sum, FOtherSlice->Text(), FOtherSlice->Color(), false);
  // The gathered values are in the list twice now: alone and in the other slice.
  YValues()->AdjustTotals(-sum);
}

// Each slice gets start, end and middle angles within AngleSize, in proportion to its absolute
// value. Gathered values get zero-width slices at the running angle. For example, values 1 and 3
// with 360 degrees give ends of pi/2 and 2*pi. When all values are 0, the first shown slice takes
// the whole sweep.
void TPieSeries::CalcAngles() {
  FAngles.assign(static_cast<std::size_t>(Count()), {});
  const double full = FAngleSize * std::numbers::pi / 180.0;
  double total = 0;
  for (int i = 0; i < Count(); ++i)
    if (!Gathered(i)) total += std::fabs(YValues()->Value(i));
  double previous = 0, running = 0;
  bool first = true;
  for (int i = 0; i < Count(); ++i) {
    TSliceAngles& a = FAngles[static_cast<std::size_t>(i)];
    a.Start = a.End = previous;
    if (!Gathered(i)) {
      if (total != 0) {
        running += std::fabs(YValues()->Value(i));
        a.End = std::min(full, running * full / total);
      } else if (first) {
        a.End = full;
      }
      first = false;
    }
    a.Middle = (a.Start + a.End) / 2;
    previous = a.End;
  }
  // The last slice closes the circle exactly.
  for (int i = Count() - 1; i >= 0; --i)
    if (!Gathered(i)) {
      if (total != 0) FAngles[static_cast<std::size_t>(i)].End = full;
      FAngles[static_cast<std::size_t>(i)].Middle =
          (FAngles[static_cast<std::size_t>(i)].Start + FAngles[static_cast<std::size_t>(i)].End) / 2;
      break;
    }
}

TPoint TPieSeries::ExplodeOffset(int index) const {
  const std::int32_t p = ExplodedSlice(index);
  // A slice without an explode percent, or without computed angles, keeps its place.
  if (p <= 0 || index >= static_cast<int>(FAngles.size())) return {0, 0};
  const double a = FAngles[static_cast<std::size_t>(index)].Middle + RotationRadians();
  // The offset is the percent of each radius along the slice's middle angle. For example, 30% with
  // a 100-pixel X radius at angle 0 gives (30, 0). The Y offset points up, so callers subtract it
  // from screen Y.
  return {Round(FXRadius * p * 0.01 * std::cos(a)), Round(FYRadius * p * 0.01 * std::sin(a))};
}

// --- drawing -----------------------------------------------------------------------

void TPieSeries::DrawAllValues() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  // The biggest value (the first one on ties) is given the ExplodeBiggest percent, and it is
  // written into the explode list itself.
  if (FExplodeBiggest > 0 && Count() > 0) {
    int biggest = 0;
    for (int i = 1; i < Count(); ++i)
      if (YValues()->Value(i) > YValues()->Value(biggest)) biggest = i;
    if (biggest >= ExplodedSliceCount()) FExploded.resize(static_cast<std::size_t>(biggest) + 1, 0);
    FExploded[static_cast<std::size_t>(biggest)] = FExplodeBiggest;
  }
  int most = -1;
  for (int i = 0; i < std::min(Count(), ExplodedSliceCount()); ++i)
    if (ExplodedSlice(i) > 0 && (most < 0 || ExplodedSlice(i) > ExplodedSlice(most))) most = i;
  CalcAngles();
  // The circle is shrunk by half of the largest explode offset on each side. For example, an
  // offset of 30 takes 15 pixels off each side, so the moved slice stays inside the old rectangle.
  if (most >= 0) {
    const TPoint d = ExplodeOffset(most);
    TRect r = CircleRect();
    r = {r.Left + std::abs(d.X) / 2, r.Top + std::abs(d.Y) / 2, r.Right - std::abs(d.X) / 2,
         r.Bottom - std::abs(d.Y) / 2};
    SetCircleRect(r);
  }
  TCanvas3D& c = chart->Canvas();
  const bool is3D = chart->View3D();
  if (FShadow->HorizSize() != 0 || FShadow->VertSize() != 0)
    DrawShadowEllipse(c, *FShadow, CircleRect(), is3D ? EndZ - 10 : 0);
  // The gradient is painted only in 2D or in orthogonal 3D, clipped to the circle.
  if (CircleGradient()->Visible() && (!is3D || c.IsOrthogonal())) {
    const TRect r = is3D ? c.Calculate3DPosition(CircleRect(), EndZ) : CircleRect();
    c.ClipEllipse(r);
    DrawGradient(c, *CircleGradient(), r);
    c.UnClipRectangle();
  }
  std::vector<int> order(static_cast<std::size_t>(Count()));
  std::iota(order.begin(), order.end(), 0);
  // Slices are sorted only when something is exploded in 3D. Slices whose middle angle is nearest
  // a quarter of the sweep get the smallest key and are drawn first. The stable sort keeps index
  // order among equal keys.
  if (is3D && most >= 0 && !c.GetSupportsFullRotation()) {
    // Slices farther from the viewer first, so that nearer ones cover them.
    const double full = FAngleSize * std::numbers::pi / 180.0, quarter = full / 4;
    auto key = [&](int i) {
      double m = FAngles[static_cast<std::size_t>(i)].Middle + RotationRadians();
      if (m > full) m -= full;
      if (m <= quarter) return quarter - m;
      const double k = m - quarter;
      return k > std::numbers::pi ? full - k : k;
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  }
  for (int i : order) DrawValue(i);
  // The other slice's legend lists the gathered values. FOtherLegendPass makes the legend methods
  // count gathered values instead of shown ones, and it is reset even when drawing throws.
  if (FOtherSlice->HasLegend() && FOtherSlice->Legend()->Visible() && chart != nullptr) {
    TChartLegend& legend = *FOtherSlice->Legend();
    legend.SetParent(chart);
    FOtherLegendPass = true;
    try {
      legend.DrawLegend();
    } catch (...) {
      FOtherLegendPass = false;
      throw;
    }
    FOtherLegendPass = false;
  }
}

void TPieSeries::SliceBrush(int i, TColor color) {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D& c = chart->Canvas();
  const bool mono = chart->Monochrome();
  TChartBrush brush;
  // Patterns are used when UsePatterns is set or the chart is monochrome. The brush style cycles
  // through six styles from enum value 2 by index. Monochrome fills are black over the circle's
  // back colour.
  brush.SetStyle(FUsePatterns || mono ? static_cast<TBrushStyle>(i % 6 + 2) : bsSolid);
  c.AssignBrushColor(brush, mono ? clBlack : color, CalcCircleBackColor());
  // The dark pen is a darkened copy of the slice colour.
  if (FDarkPen && PiePen()->Visible())
    c.AssignVisiblePenColor(*PiePen(), ApplyDark(color, 128));
  else
    c.AssignVisiblePen(*PiePen());
}

void TPieSeries::DrawValue(int i) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || i >= static_cast<int>(FAngles.size())) return;
  // Circles smaller than 5 pixels, and gathered or null values, draw nothing.
  if (CircleRect().Width() < 5 || CircleRect().Height() < 5 || Gathered(i) || IsNull(i)) return;
  const TColor color = ValueColor(i);
  SliceBrush(i, color);
  TCanvas3D& c = chart->Canvas();
  const TSliceAngles& a = FAngles[static_cast<std::size_t>(i)];
  const TPoint d = ExplodeOffset(i);
  // The exploded centre moves up on screen for a positive Y offset, matching the upward angle
  // convention.
  const std::int32_t cx = CircleXCenter() + d.X, cy = CircleYCenter() - d.Y;
  const double rot = RotationRadians();
  if (chart->View3D()) {
    c.Pie3D(cx, cy, FXRadius, FYRadius, StartZ, EndZ, a.Start + rot, a.End + rot, FDark3D, true);
    return;
  }
  auto edge = [&](double angle) {
    return TPoint{cx + Round(FXRadius * std::cos(angle + rot)), cy - Round(FYRadius * std::sin(angle + rot))};
  };
  const TPoint p0 = edge(a.Start), p1 = edge(a.End);
  int shown = 0;
  for (int k = 0; k < Count(); ++k)
    if (!Gathered(k)) ++shown;
  // A slice whose edge points meet is skipped when its sweep is below 1 radian and other slices
  // are shown. When the sweep is at least 1 radian, the slice covers the whole circle, so the
  // circle is drawn as an ellipse.
  if (p0 == p1 && shown > 1 && a.End - a.Start < 1.0) return;
  if (p0 == p1 && a.End - a.Start >= 1.0) {
    c.Ellipse(cx - FXRadius, cy - FYRadius, cx + FXRadius, cy + FYRadius);
    return;
  }
  c.Pie(cx - FXRadius, cy - FYRadius, cx + FXRadius, cy + FYRadius, p0.X, p0.Y, p1.X, p1.Y);
}

// The mark is placed outside the rim along the slice's middle angle. The arrow starts the callout
// distance beyond the radius (widened by the explode offset) and ends the callout length further
// out.
void TPieSeries::DrawMark(int i, const std::string& text, TSeriesMarkPosition& position) {
  if (i >= static_cast<int>(FAngles.size()) || Gathered(i)) return;
  TCustomAxisPanel* chart = ParentChart();
  const TPoint d = ExplodeOffset(i);
  const std::int32_t l = Marks()->Callout()->Length() + Marks()->Callout()->Distance();
  const std::int32_t dist = Marks()->Callout()->Distance();
  const double angle = FAngles[static_cast<std::size_t>(i)].Middle + RotationRadians();
  const std::int32_t cx = CircleXCenter(), cy = CircleYCenter();
  auto onEllipse = [&](std::int32_t extra) {
    return TPoint{cx + Round((FXRadius + std::abs(d.X) + extra) * std::cos(angle)),
                  cy - Round((FYRadius + std::abs(d.Y) + extra) * std::sin(angle))};
  };
  position.ArrowTo = onEllipse(l);
  position.ArrowFrom = onEllipse(dist);
  // The mark lies away from the centre: left of the arrow tip when the tip is at or left of the
  // centre, and above it when the tip is at or above.
  position.LeftTop.X = position.ArrowTo.X <= cx ? position.ArrowTo.X - position.Width : position.ArrowTo.X;
  position.LeftTop.Y = position.ArrowTo.Y <= cy ? position.ArrowTo.Y - position.Height : position.ArrowTo.Y;
  Marks()->ZPosition = chart != nullptr && chart->Canvas().GetSupportsFullRotation() ? StartZ : EndZ;
  // With AutoMarkPosition, the position is moved to avoid overlapping marks already placed.
  if (FAutoMarkPosition) Marks()->AntiOverlap(0, i, position);
  TCircledSeries::DrawMark(i, text, position);
}

// --- legend -------------------------------------------------------------------------

int TPieSeries::CountLegendItems() const {
  // The normal legend counts the shown values, including the other slice. The other slice's legend
  // counts only the gathered values.
  int n = 0;
  for (int i = 0; i < Count(); ++i)
    if (Gathered(i) == FOtherLegendPass) ++n;
  return n;
}

int TPieSeries::LegendToValueIndex(int legendIndex) const {
  // The legend index is mapped to the n-th value counted by CountLegendItems. When no value
  // matches, the legend index itself is returned.
  int n = -1;
  for (int i = 0; i < Count(); ++i)
    if (Gathered(i) == FOtherLegendPass && ++n == legendIndex) return i;
  return legendIndex;
}

void TPieSeries::PrepareLegendCanvas(int valueIndex, TColor& backColor, TBrushStyle& brushStyle) {
  backColor = CalcCircleBackColor();
  const bool mono = ParentChart() != nullptr && ParentChart()->Monochrome();
  // The legend brush follows SliceBrush's pattern choice. A negative index uses the first pattern
  // and the series colour.
  brushStyle = FUsePatterns || mono ? static_cast<TBrushStyle>(std::max(valueIndex, 0) % 6 + 2) : bsSolid;
  if (ParentChart() == nullptr) return;
  const TColor color = valueIndex < 0 ? SeriesColor() : ValueColor(valueIndex);
  if (FDarkPen && PiePen()->Visible())
    ParentChart()->Canvas().AssignVisiblePenColor(*PiePen(), ApplyDark(color, 128));
}

void TPieSeries::DrawLegendShape(int valueIndex, const TRect& rect) {
  TCircledSeries::DrawLegendShape(valueIndex, rect);
}

// --- click test ---------------------------------------------------------------------

int TPieSeries::Clicked(std::int32_t x, std::int32_t y) {
  // The click test first tries the inherited one (marks and such), then the slices.
  const int inherited = TCircledSeries::Clicked(x, y);
  if (inherited != -1) return inherited;
  if (Count() == 0 || FXRadius <= 0 || FYRadius <= 0) return -1;
  // The angles are recomputed when the values changed since the last draw.
  if (static_cast<int>(FAngles.size()) != Count()) CalcAngles();
  if (ParentChart() != nullptr) ParentChart()->Canvas().Calculate2DPosition(x, y, StartZ);
  const double cx = CircleXCenter(), cy = CircleYCenter();
  constexpr double twoPi = 2 * std::numbers::pi;
  double angle;
  // On the centre column, the angle is straight up or straight down. Otherwise atan2 works on
  // coordinates normalised by each radius, so the angle matches the one used for drawing an
  // elliptic slice.
  if (x == CircleXCenter())
    angle = y < cy ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  else
    angle = std::atan2((cy - y) / FYRadius, (x - cx) / FXRadius);
  auto wrap = [&](double a) {
    a = std::fmod(a, twoPi);
    return a < 0 ? a + twoPi : a;
  };
  // The angle is wrapped into 0..2*pi, the rotation is removed, and it is wrapped again, so it
  // compares directly with the unrotated slice angles.
  angle = wrap(wrap(angle) - RotationRadians());
  for (int i = 0; i < Count(); ++i) {
    if (Gathered(i)) continue;
    const TSliceAngles& a = FAngles[static_cast<std::size_t>(i)];
    if (angle < a.Start || angle > a.End) continue;
    // Inside the slice's own ellipse, moved out by its explode offset.
    const TPoint d = ExplodeOffset(i);
    // The point is tested against the slice's own ellipse. The centre is moved by the explode
    // offset, with Y flipped as in DrawValue.
    const double ex = (x - cx - d.X) / FXRadius, ey = (y - cy + d.Y) / FYRadius;
    if (ex * ex + ey * ey <= 1.0) return i;
  }
  return -1;
}

// --- gallery ------------------------------------------------------------------------

void TPieSeries::ListSubStyles(const std::function<void(const std::string&)>& callback) {
  TCircledSeries::ListSubStyles(callback);
  // Seven sub-style names are added after the inherited ones. ApplySubStyle handles them as
  // indices 1 to 7.
  for (int m : {202, 203, 204, 183, 205, 179, 260}) callback(KivMsg(m));
}

void TPieSeries::ApplySubStyle(int subStyle) {
  switch (subStyle) {
    case 1: SetUsePatterns(true); break;
    case 2: SetExplodeBiggest(30); break;
    case 3:
      FShadow->SetHorizSize(10);
      FShadow->SetVertSize(10);
      break;
    case 4:
      Marks()->SetVisible(true);
      // This sub-style replaces the data with two sample values.
      Clear();
      Add(30, "A");
      Add(70, "B");
      break;
    case 5: SetAngleSize(180); break;
    case 6: PiePen()->SetVisible(false); break;
    case 7: SetDarkPen(true); break;
    default: TCircledSeries::ApplySubStyle(subStyle);
  }
}

void TPieSeries::AddSampleValues(int numValues) {
  // Labels cycle through eight sample messages.
  for (int i = 0; i < numValues; ++i) Add(SampleRandom(1000) + 1, KivMsg(37 + i % 8));
}

// A 3D pie gets its own view angles and is not circled; a 2D pie is circled.
void TPieSeries::SetChartView3D(bool v) {
  TCircledSeries::SetChartView3D(v);
  if (TCustomAxisPanel* chart = ParentChart()) {
    TView3DOptions& o = *chart->View3DOptions();
    o.SetOrthogonal(false);
    o.SetRotation(0);
    o.SetElevation(305);
  }
  SetCircled(!v);
}

void TPieSeries::PrepareForGallery(bool enabled) {
  TCircledSeries::PrepareForGallery(enabled);
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  // The gallery shows a deeper pie with no mark arrows and every mark, at fixed view angles.
  chart->SetChart3DPercent(75);
  Marks()->SetArrowLength(0);
  Marks()->SetDrawEvery(1);
  TView3DOptions& o = *chart->View3DOptions();
  o.SetOrthogonal(false);
  o.SetRotation(0);
  o.SetElevation(305);
}

}  // namespace chart
