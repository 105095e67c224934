// Axis data, setters with their checks, range, pixel span, increments,
// scrolling and the hit test; the grid pen, title and custom label items.
//
// Tested by: chart/tests/ChartAxisTest.cpp
#include "chart/panel/ChartAxis.h"

#include <algorithm>
#include <cmath>

#include "chart/core/KivConst.h"
#include "chart/core/KivProcsDateTime.h"
#include "chart/core/StoreAndInvalidate.h"
#include "chart/panel/AxisPanel.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

// --- grid pen, title, items -------------------------------------------------

const TClassInfo& TAxisGridPen::StaticClassInfo() {
  // ZPosition is written out only when it differs from the pen's DefaultZPosition().
  static const TClassInfo info =
      TClassBuilder<TAxisGridPen>("TAxisGridPen", TDottedGrayPen::StaticClassInfo())
          .Property("ZPosition", &TAxisGridPen::ZPosition, &TAxisGridPen::SetZPosition)
          .Stored([](const TAxisGridPen& p) { return p.ZPosition() != p.DefaultZPosition(); })
          .Creatable()
          .Build();
  return info;
}

TAxisGridPen::TAxisGridPen(TNotifyEvent onChange) : TDottedGrayPen(std::move(onChange)) {}

// An equal value returns early, so setting the same position triggers no Changed() and no repaint.
void TAxisGridPen::SetZPosition(double v) {
  if (FZPosition == v) return;
  FZPosition = v;
  Changed();
}

void TAxisGridPen::SetCentered(bool v) {
  if (FCentered == v) return;
  FCentered = v;
  Changed();
}

// Own fields are copied only from another grid pen, but any source still reaches the dotted pen's
// Assign for the shared pen settings.
void TAxisGridPen::Assign(const classlib::TPersistent& source) {
  if (auto* p = dynamic_cast<const TAxisGridPen*>(&source)) {
    FZPosition = p->FZPosition;
    FCentered = p->FCentered;
  }
  TDottedGrayPen::Assign(source);
}

const TClassInfo& TChartAxisTitle::StaticClassInfo() {
  // Angle is stored only when it differs from DefaultAngle(); Caption defaults to the empty
  // string.
  static const TClassInfo info =
      ShapeClassBuilder<TChartAxisTitle>("TChartAxisTitle", TKivCustomShape::StaticClassInfo())
          .Property("Angle", &TChartAxisTitle::Angle, &TChartAxisTitle::SetAngle)
          .Stored([](const TChartAxisTitle& t) { return t.Angle() != t.DefaultAngle(); })
          .Property("Caption", &TChartAxisTitle::Caption, &TChartAxisTitle::SetCaption, std::string())
          .Build();
  return info;
}

TChartAxisTitle::TChartAxisTitle(TCustomKivPanel* parent) : TKivCustomShape(parent) { InitTransparent(true); }

// The C++ remainder keeps the sign: 450 becomes 90, 720 becomes 0 and -90 stays -90.
void TChartAxisTitle::SetAngle(std::int32_t v) { StoreAndInvalidate(*this, FAngle, v % 360); }

void TChartAxisTitle::SetCaption(const std::string& v) { StoreAndInvalidate(*this, FCaption, v); }

void TChartAxisTitle::Assign(const classlib::TPersistent& source) {
  if (auto* t = dynamic_cast<const TChartAxisTitle*>(&source)) {
    FAngle = t->FAngle;
    FCaption = t->FCaption;
  }
  TKivCustomShape::Assign(source);
}

const TClassInfo& TAxisItem::StaticClassInfo() {
  static const TClassInfo info = ShapeClassBuilder<TAxisItem>("TAxisItem", TKivCustomShape::StaticClassInfo())
                                     .Property("Text", &TAxisItem::Text, &TAxisItem::SetText, std::string())
                                     .Property("Value", &TAxisItem::Value, &TAxisItem::SetValue, 0.0)
                                     .Build();
  return info;
}

// The item's parent panel is the chart of the axis owning the list; with a null owner the shape
// gets no parent.
TAxisItem::TAxisItem(TAxisItems* owner)
    : TKivCustomShape(owner != nullptr ? owner->Axis().ParentChart() : nullptr), FOwner(owner) {
  InitTransparent(true);
}

void TAxisItem::SetValue(double v) { StoreAndInvalidate(*this, FValue, v); }

void TAxisItem::SetText(const std::string& v) { StoreAndInvalidate(*this, FText, v); }

// FFormat is the one shape whose settings all items of the list share; its visibility is what the
// axis reports as Labels().
TAxisItems::TAxisItems(TChartAxis& axis)
    : FAxis(axis), FFormat(std::make_unique<TKivShape>(axis.ParentChart())) {
  FFormat->InitTransparent(true);
}

TAxisItems::~TAxisItems() = default;

// Each item is owned by the list. The value goes through SetValue, so adding also repaints when
// the item has a chart.
TAxisItem* TAxisItems::Add(double value) {
  FItems.push_back(std::make_unique<TAxisItem>(this));
  FItems.back()->SetValue(value);
  return FItems.back().get();
}

TAxisItem* TAxisItems::Add(double value, const std::string& text) {
  TAxisItem* item = Add(value);
  item->SetText(text);
  return item;
}

// Dropping items invalidates nothing on its own, so the chart is repainted here when there is one.
void TAxisItems::Clear() {
  FItems.clear();
  if (FAxis.ParentChart() != nullptr) FAxis.ParentChart()->Invalidate();
}

// Rebuilds the list from each item's value and text only; other per-item shape settings are not
// carried over.
void TAxisItems::Assign(const TAxisItems& other) {
  FFormat->Assign(*other.FFormat);
  FItems.clear();
  for (const auto& item : other.FItems) Add(item->Value(), item->Text());
}

// --- the axis ---------------------------------------------------------------

namespace {
const std::vector<std::string> LabelStyleNames = {"talAuto", "talNone", "talValue", "talMark", "talText"};
}

// Horizontal and OtherSide are stored only for custom axes, since the five standard axes have
// fixed roles. Maximum and Minimum are stored only when that end is fixed, that is, when neither
// Automatic nor its own automatic flag is set.
const TClassInfo& TChartAxis::StaticClassInfo() {
  using A = TChartAxis;
  static const TClassInfo info =
      TClassBuilder<A>("TChartAxis", classlib::TCollectionItem::StaticClassInfo())
          .Property("Automatic", &A::Automatic, &A::SetAutomatic, true)
          .Property("AutomaticMaximum", &A::AutomaticMaximum, &A::SetAutomaticMaximum, true)
          .Property("AutomaticMinimum", &A::AutomaticMinimum, &A::SetAutomaticMinimum, true)
          .SubObject("Axis", &A::Axis)
          .TypeName("TChartAxisPen")
          .Property("AxisValuesFormat", &A::AxisValuesFormat, &A::SetAxisValuesFormat, KivMsg(msgValuesFormat))
          .Property("DateTimeFormat", &A::DateTimeFormat, &A::SetDateTimeFormat, std::string())
          .Property("EndPosition", &A::EndPosition, &A::SetEndPosition, 100.0)
          .Stored([](const A& a) { return a.EndPosition() != 100; })
          .Property("ExactDateTime", &A::ExactDateTime, &A::SetExactDateTime, true)
          .SubObject("Grid", &A::Grid)
          .TypeName("TAxisGridPen")
          .Property("GridCentered", &A::GridCentered, &A::SetGridCentered, false)
          .Property("Horizontal", &A::Horizontal, &A::SetHorizontal)
          .Stored([](const A& a) { return a.IsCustom(); })
          .Property("Increment", &A::Increment, &A::SetIncrement, 0.0)
          .Property("Inverted", &A::Inverted, &A::SetInverted, false)
          .Property("Labels", &A::Labels, &A::SetLabels, true)
          .Property("LabelsAlign", &A::LabelsAlign, &A::SetLabelsAlign, alDefault)
          .TypeName("TAxisLabelAlign")
          .Names({"alDefault", "alOpposite"})
          .Property("LabelsAngle", &A::LabelsAngle, &A::SetLabelsAngle, 0)
          .Property("LabelsExponent", &A::LabelsExponent, &A::SetLabelsExponent, false)
          .SubObject("LabelsFont", &A::LabelsFont)
          .TypeName("TKivFont")
          .Property("LabelsMultiLine", &A::LabelsMultiLine, &A::SetLabelsMultiLine, false)
          .Property("LabelsOnAxis", &A::LabelsOnAxis, &A::SetLabelsOnAxis, true)
          .Property("LabelsSeparation", &A::LabelsSeparation, &A::SetLabelsSeparation, 10)
          .Property("LabelsSize", &A::LabelsSize, &A::SetLabelsSize, 0)
          .Property("LabelStyle", &A::LabelStyle, &A::SetLabelStyle, talAuto)
          .TypeName("TAxisLabelStyle")
          .Names(LabelStyleNames)
          .Property("Logarithmic", &A::Logarithmic, &A::SetLogarithmic, false)
          .Property("LogarithmicBase", &A::LogarithmicBase, &A::SetLogarithmicBase, 10.0)
          .Stored([](const A& a) { return a.LogarithmicBase() != 10; })
          .Property("Maximum", &A::Maximum, &A::SetMaximum)
          .Stored([](const A& a) { return !a.Automatic() && !a.AutomaticMaximum(); })
          .Property("MaximumOffset", &A::MaximumOffset, &A::SetMaximumOffset, 0)
          .Property("Minimum", &A::Minimum, &A::SetMinimum)
          .Stored([](const A& a) { return !a.Automatic() && !a.AutomaticMinimum(); })
          .Property("MinimumOffset", &A::MinimumOffset, &A::SetMinimumOffset, 0)
          .SubObject("MinorGrid", &A::MinorGrid)
          .TypeName("TChartHiddenPen")
          .Property("MinorTickCount", &A::MinorTickCount, &A::SetMinorTickCount, 3)
          .Property("MinorTickLength", &A::MinorTickLength, &A::SetMinorTickLength, 2)
          .SubObject("MinorTicks", &A::MinorTicks)
          .TypeName("TDarkGrayPen")
          .Property("OtherSide", &A::OtherSide, &A::SetOtherSide)
          .Stored([](const A& a) { return a.IsCustom(); })
          .Property("PositionPercent", &A::PositionPercent, &A::SetPositionPercent, 0.0)
          .Property("PositionUnits", &A::PositionUnits, &A::SetPositionUnits, muPercent)
          .TypeName("TKivUnits")
          .Names({"muPercent", "muPixels"})
          .Property("RoundFirstLabel", &A::RoundFirstLabel, &A::SetRoundFirstLabel, true)
          .Property("StartPosition", &A::StartPosition, &A::SetStartPosition, 0.0)
          .Property("TickInnerLength", &A::TickInnerLength, &A::SetTickInnerLength, 0)
          .Property("TickLength", &A::TickLength, &A::SetTickLength, 4)
          .SubObject("Ticks", &A::Ticks)
          .TypeName("TDarkGrayPen")
          .SubObject("TicksInner", &A::TicksInner)
          .TypeName("TDarkGrayPen")
          .Property("TickOnLabelsOnly", &A::TickOnLabelsOnly, &A::SetTickOnLabelsOnly, true)
          .SubObject("Title", &A::Title)
          .TypeName("TChartAxisTitle")
          .Property("TitleSize", &A::TitleSize, &A::SetTitleSize, 0)
          .Property("Visible", &A::Visible, &A::SetVisible, true)
          .Property("ZPosition", &A::ZPosition, &A::SetZPosition, 0.0)
          .Build();
  return info;
}

// Every font and pen gets a callback that repaints the chart, so changing any sub-object of the
// axis redraws it.
TChartAxis::TChartAxis(TCustomAxisPanel* chart)
    : FChart(chart),
      FAxisValuesFormat(KivMsg(msgValuesFormat)),
      FLabelsFont(std::make_unique<TKivFont>([this] { Invalidate(); })),
      FAxisPen(std::make_unique<TChartAxisPen>([this] { Invalidate(); })),
      FGrid(std::make_unique<TAxisGridPen>([this] { Invalidate(); })),
      FMinorGrid(std::make_unique<TChartHiddenPen>([this] { Invalidate(); })),
      FMinorTicks(std::make_unique<TDarkGrayPen>([this] { Invalidate(); })),
      FTicks(std::make_unique<TDarkGrayPen>([this] { Invalidate(); })),
      FTicksInner(std::make_unique<TDarkGrayPen>([this] { Invalidate(); })),
      FTitle(std::make_unique<TChartAxisTitle>(chart)) {
  FItems = std::make_unique<TAxisItems>(*this);
  // Whether the axis is custom is decided before it is added. With the five standard axes already
  // listed, Count() is 5, so the new axis lands at index 5 and also joins the chart's CustomAxes
  // collection.
  if (FChart != nullptr) {
    const bool custom = FChart->AxesList().Count() >= 5;
    FChart->AxesList().Add(this);
    if (custom) SetCollection(&FChart->CustomAxes());
  }
}

// The chart is told first, while the axis is still listed, so series and tools can let go of it.
// Only then does the axis leave the axes list and its collection.
TChartAxis::~TChartAxis() {
  if (FChart == nullptr) return;
  FChart->AxisFreed(*this);
  FChart->AxesList().Remove(this);
  SetCollection(nullptr);
}

// The first five entries of the chart's axes list are the standard axes; any later one is custom.
bool TChartAxis::IsCustom() const { return FChart != nullptr && FChart->AxesList().IndexOf(this) >= 5; }

void TChartAxis::Invalidate() const {
  if (FChart != nullptr) FChart->Invalidate();
}

bool TChartAxis::ChartLoading() const { return FChart != nullptr && FChart->HasState(classlib::csLoading); }

// Outside loading, both ends follow the master flag. While loading, only the master changes, so
// AutomaticMinimum and AutomaticMaximum keep the values they are read with on their own.
void TChartAxis::SetAutomatic(bool v) {
  FAutomatic = v;
  if (!ChartLoading()) FAutomaticMinimum = FAutomaticMaximum = v;
  Invalidate();
}

// Fixing this end clears the master flag. Making it automatic sets the master again only if the
// minimum is automatic too; with a fixed minimum, Automatic stays false.
void TChartAxis::SetAutomaticMaximum(bool v) {
  FAutomaticMaximum = v;
  if (!v)
    FAutomatic = false;
  else if (FAutomaticMinimum)
    FAutomatic = true;
  Invalidate();
}

// Mirror of SetAutomaticMaximum: true raises the master flag only when the maximum end is also
// automatic.
void TChartAxis::SetAutomaticMinimum(bool v) {
  FAutomaticMinimum = v;
  if (!v)
    FAutomatic = false;
  else if (FAutomaticMaximum)
    FAutomatic = true;
  Invalidate();
}

// An equal value passes. The check is skipped while loading so that stored Minimum and Maximum can
// arrive in either order without a false error.
void TChartAxis::SetMinimum(double v) {
  if (!ChartLoading() && v > FMaximum) throw AxisException(KivMsg(msgAxisMinMax));
  StoreAndInvalidate(*this, FMinimum, v);
}

void TChartAxis::SetMaximum(double v) {
  if (!ChartLoading() && v < FMinimum) throw AxisException(KivMsg(msgAxisMaxMin));
  StoreAndInvalidate(*this, FMaximum, v);
}

// Zero is accepted (it is the registered default) and is passed on unchanged to
// CalcIncrementValue.
void TChartAxis::SetIncrement(double v) {
  if (v < 0) throw AxisException(KivMsg(msgAxisIncrementNegative));
  StoreAndInvalidate(*this, FIncrement, v);
}

void TChartAxis::SetLabelsSeparation(std::int32_t v) {
  if (v < 0) throw AxisException(KivMsg(msgAxisLabelsSeparation));
  StoreAndInvalidate(*this, FLabelsSeparation, v);
}

// Same signed remainder as the title angle: 370 is kept as 10.
void TChartAxis::SetLabelsAngle(std::int32_t v) { StoreAndInvalidate(*this, FLabelsAngle, v % 360); }

// Labels has no field of its own; it reads and writes the visibility of the items' shared format
// shape.
bool TChartAxis::Labels() const { return FItems->Format()->Visible(); }
void TChartAxis::SetLabels(bool v) { FItems->Format()->SetVisible(v); Invalidate(); }

void TChartAxis::SetInverted(bool v) { StoreAndInvalidate(*this, FScale.Inverted, v); }

// A base below 2, for example 1.5, is rejected; 2 itself passes.
void TChartAxis::SetLogarithmicBase(double v) {
  if (v < 2) throw AxisException(KivMsg(msgAxisLogBase));
  StoreAndInvalidate(*this, FLogarithmicBase, v);
}

// Only switching on is checked, in this order: the date flag is refreshed from the series, then
// the range is recalculated, then negative ends are rejected. Zero passes the check. When an
// exception is thrown, FLogarithmic keeps its old value, but AdjustMaxMin has already rewritten
// FMinimum and FMaximum.
void TChartAxis::SetLogarithmic(bool v) {
  if (v && !FLogarithmic) {
    RefreshDateTimeFlag();
    if (FIsDateTime) throw AxisException(KivMsg(msgAxisLogDateTime));
    AdjustMaxMin();
    if (FScale.IMinimum < 0 || FScale.IMaximum < 0) throw AxisException(KivMsg(msgAxisLogNotPositive));
  }
  FLogarithmic = v;
  FScale.Logarithmic = v;
  FScale.RecalcScales();
  Invalidate();
}

// The scale keeps its own copy of the direction, so both are set together.
void TChartAxis::SetHorizontal(bool v) {
  FHorizontal = v;
  FScale.Horizontal = v;
  Invalidate();
}

// Fixes both ends and turns off all three automatic flags. Reversed arguments are swapped, so (5,
// 3) becomes 3..5.
void TChartAxis::SetMinMax(double minimum, double maximum) {
  FAutomatic = FAutomaticMinimum = FAutomaticMaximum = false;
  if (minimum > maximum) std::swap(minimum, maximum);
  // The smallest range must survive the addition: near 1e7 an ulp is 2e-9.
  const double minRange = std::max(MinAxisRange, 4 * std::fabs(std::nextafter(minimum, HUGE_VAL) - minimum));
  // Near 1e7 the spacing between doubles is about 1.9e-9, so the floor there is at least about
  // 7.5e-9. A range narrower than the floor is widened upward from the minimum.
  if (maximum - minimum < minRange) maximum = minimum + minRange;
  FMinimum = minimum;
  FMaximum = maximum;
  Invalidate();
}

// Without a chart, the axis is never treated as a date axis.
void TChartAxis::RefreshDateTimeFlag() {
  FIsDateTime = FChart != nullptr && FChart->SeriesFactsOfAxis(*this).DateTime;
}

// Each end is chosen on its own: the chart's data value when that end, or the whole axis, is
// automatic, else the stored value. Without a chart, both stored values are returned.
void TChartAxis::CalcMinMax(double& minimum, double& maximum) const {
  minimum = FMinimum;
  maximum = FMaximum;
  if (FChart == nullptr) return;
  if (FAutomatic || FAutomaticMaximum) maximum = FChart->AxisDataMaximum(*this);
  if (FAutomatic || FAutomaticMinimum) minimum = FChart->AxisDataMinimum(*this);
}

// Writes the calculated ends back into FMinimum and FMaximum, then hands them to the scale. The
// FastCalc switch is read from the chart's axes list on every call.
void TChartAxis::AdjustMaxMin() {
  CalcMinMax(FMinimum, FMaximum);
  FScale.Fast = FChart != nullptr && FChart->AxesList().FastCalc;
  FScale.SetRange(FMinimum, FMaximum);
}

// The depth axis spans 0..Width3D(); the others span the chart rect's width or height from its
// left or top edge.
void TChartAxis::InternalCalcPositions() {
  if (FChart == nullptr) return;
  std::int32_t origin, span;
  const TRect& r = FChart->ChartRect();
  if (IsDepthAxis()) {
    origin = 0;
    span = FChart->Width3D();
  } else if (FHorizontal) {
    origin = r.Left;
    span = r.Width();
  } else {
    origin = r.Top;
    span = r.Height();
  }
  FScale.Horizontal = FHorizontal;
  // Turns a percent of the span into a pixel. With Left 40 and width 400, a StartPosition of 25
  // gives 140 and an EndPosition of 100 gives 440. Extreme percents are clamped to
  // ±4×AxisPixelLimit.
  const auto at = [&](double percent) {
    const double p = std::nearbyint(span * 0.01 * percent);
    return origin + static_cast<std::int64_t>(std::clamp(p, -4.0 * AxisPixelLimit, 4.0 * AxisPixelLimit));
  };
  FScale.SetPixels(at(FStartPosition), at(FEndPosition));
  // FZPosition is a percent of the chart's depth, or of its height for the depth axis itself. With
  // Width3D 60 and ZPosition 50, FZPos becomes 30.
  const std::int32_t depth = IsDepthAxis() ? FChart->ChartHeight() : FChart->Width3D();
  FZPos = Round(depth * FZPosition * 0.01);
}

// Shrinks the pixel span by the margins, reads which values the old end pixels would then show,
// and takes those as the new range before restoring the span. On a linear, non-inverted axis
// spanning pixels 0..100 with range 0..10, margins of 10 and 10 give a range of -1.25..11.25.
void TChartAxis::ApplyMargins(std::int32_t lowMargin, std::int32_t highMargin) {
  if (lowMargin == 0 && highMargin == 0) return;
  const std::int64_t oldStart = FScale.IStartPos, oldEnd = FScale.IEndPos;
  // Vertical axes run from the top: the low margin of values is at the end pixel.
  const std::int64_t first = FHorizontal ? lowMargin : highMargin;
  const std::int64_t second = FHorizontal ? highMargin : lowMargin;
  FScale.SetPixels(oldStart + first, oldEnd - second);
  // Margins that leave no room between them cannot widen the range.
  if (FScale.IAxisSize < 1) {
    FScale.SetPixels(oldStart, oldEnd);
    return;
  }
  // The swap keeps the range ascending when the scale is inverted or vertical.
  double a = FScale.CalcPosPoint(static_cast<std::int32_t>(oldStart)),
         b = FScale.CalcPosPoint(static_cast<std::int32_t>(oldEnd));
  if (a > b) std::swap(a, b);
  FScale.SetRange(a, b);
  FScale.SetPixels(oldStart, oldEnd);
}

// The rect's fields are margins, not coordinates: Left and Right for a horizontal axis, and Bottom
// (low values) and Top (high values) for a vertical one.
void TChartAxis::AdjustMaxMinRect(const TRect& rect) {
  if (FHorizontal)
    ApplyMargins(rect.Left, rect.Right);
  else
    ApplyMargins(rect.Bottom, rect.Top);
}

// The label size is measured on the texts of both range ends, and the larger one is used. The
// depth axis, or an axis without a chart, leaves the size at the input's default. The result is
// also kept in FLabelIncrement.
double TChartAxis::CalcIncrement() {
  TIncrementInput in;
  if (FChart != nullptr && !IsDepthAxis()) {
    TCanvas3D& c = FChart->Canvas();
    c.AssignFont(*FLabelsFont);
    // Text rotated to lie across the axis takes its height along the axis, otherwise its width.
    // This means angles 90 and 270 on a horizontal axis, and 0 and 180 on a vertical one.
    const bool across = FHorizontal ? (FLabelsAngle == 90 || FLabelsAngle == 270) : (FLabelsAngle == 0 || FLabelsAngle == 180);
    auto size = [&](double v) {
      const std::string t = LabelValue(v);
      return across ? LabelHeight(t) : LabelWidth(t);
    };
    in.LabelSize = std::max(size(FScale.IMinimum), size(FScale.IMaximum));
  }
  in.LabelsSeparation = FLabelsSeparation;
  in.AxisSize = FScale.IAxisSize;
  in.Range = FScale.IRange;
  in.Increment = FIncrement;
  in.IsDateTime = FIsDateTime;
  if (FChart != nullptr) in.FewestSeriesPoints = FChart->SeriesFactsOfAxis(*this).FewestPoints;
  FLabelIncrement = CalcIncrementValue(in);
  return FLabelIncrement;
}

// Point labels outrank values; with no active series, the axis shows no labels. Without a chart,
// it shows values.
TAxisLabelStyle TChartAxis::CalcLabelStyle() const {
  if (FChart == nullptr) return talValue;
  const TAxisSeriesFacts facts = FChart->SeriesFactsOfAxis(*this);
  if (facts.TextLabels) return talText;
  return facts.Any ? talValue : talNone;
}

// In 3D, the point is first mapped back to 2D at the axis's depth. A hit must fall within the span
// and within 3 pixels of FPosAxis: on an axis at y=300 spanning x 40..440, (100, 302) hits and
// (100, 304) misses. The depth axis never hits.
bool TChartAxis::Clicked(std::int32_t x, std::int32_t y) {
  if (FChart == nullptr || !FChart->IsAxisVisible(*this)) return false;
  if (FChart->View3D()) FChart->Canvas().Calculate2DPosition(x, y, FZPos);
  const std::int32_t lo = std::min(FScale.IStartPos, FScale.IEndPos), hi = std::max(FScale.IStartPos, FScale.IEndPos);
  if (IsDepthAxis()) return false;
  if (FHorizontal) return x >= lo && x <= hi && std::abs(y - FPosAxis) <= 3;
  return y >= lo && y <= hi && std::abs(x - FPosAxis) <= 3;
}

// With checkLimits, a move goes ahead only when data lies beyond the current end in that
// direction. The move itself is not limited to the data, so min 0, max 10, data max 15 and offset
// 8 give 8..18.
void TChartAxis::Scroll(double offset, bool checkLimits) {
  if (checkLimits) {
    if (offset == 0 || FChart == nullptr) return;
    if (offset > 0 && !(FChart->AxisDataMaximum(*this) > FMaximum)) return;
    if (offset < 0 && !(FChart->AxisDataMinimum(*this) < FMinimum)) return;
  }
  // Scrolling fixes the range, so the automatic flags are turned off before shifting both ends.
  FAutomatic = FAutomaticMaximum = FAutomaticMinimum = false;
  FMaximum += offset;
  FMinimum += offset;
  Invalidate();
}

// A source that is not an axis goes to TPersistent::Assign. For an axis, fields are copied
// directly and not through setters, so the Minimum/Maximum and logarithm checks cannot throw
// partway through the copy. The scale's mirrored flags are set along with them, and the chart the
// axis belongs to is left unchanged.
void TChartAxis::Assign(const classlib::TPersistent& source) {
  auto* a = dynamic_cast<const TChartAxis*>(&source);
  if (a == nullptr) {
    classlib::TPersistent::Assign(source);
    return;
  }
  FAutomatic = a->FAutomatic;
  FAutomaticMaximum = a->FAutomaticMaximum;
  FAutomaticMinimum = a->FAutomaticMinimum;
  FMaximum = a->FMaximum;
  FMinimum = a->FMinimum;
  FMaximumOffset = a->FMaximumOffset;
  FMinimumOffset = a->FMinimumOffset;
  FIncrement = a->FIncrement;
  FScale.Inverted = a->FScale.Inverted;
  FLogarithmic = a->FLogarithmic;
  FScale.Logarithmic = a->FLogarithmic;
  FLogarithmicBase = a->FLogarithmicBase;
  FHorizontal = a->FHorizontal;
  FScale.Horizontal = a->FHorizontal;
  FOtherSide = a->FOtherSide;
  FStartPosition = a->FStartPosition;
  FEndPosition = a->FEndPosition;
  FPositionPercent = a->FPositionPercent;
  FPositionUnits = a->FPositionUnits;
  FVisible = a->FVisible;
  FAxisValuesFormat = a->FAxisValuesFormat;
  FDateTimeFormat = a->FDateTimeFormat;
  FExactDateTime = a->FExactDateTime;
  FLabelsAlign = a->FLabelsAlign;
  FLabelsAngle = a->FLabelsAngle;
  FLabelsExponent = a->FLabelsExponent;
  FLabelsMultiLine = a->FLabelsMultiLine;
  FLabelsFont->Assign(*a->FLabelsFont);
  FLabelsOnAxis = a->FLabelsOnAxis;
  FLabelsSeparation = a->FLabelsSeparation;
  FLabelsSize = a->FLabelsSize;
  FLabelStyle = a->FLabelStyle;
  FRoundFirstLabel = a->FRoundFirstLabel;
  FItems->Assign(*a->FItems);
  FAxisPen->Assign(*a->FAxisPen);
  FGrid->Assign(*a->FGrid);
  FMinorGrid->Assign(*a->FMinorGrid);
  FMinorTickCount = a->FMinorTickCount;
  FMinorTickLength = a->FMinorTickLength;
  FMinorTicks->Assign(*a->FMinorTicks);
  FTickInnerLength = a->FTickInnerLength;
  FTickLength = a->FTickLength;
  FTicks->Assign(*a->FTicks);
  FTicksInner->Assign(*a->FTicksInner);
  FTickOnLabelsOnly = a->FTickOnLabelsOnly;
  FTitle->Assign(*a->FTitle);
  FTitleSize = a->FTitleSize;
  FScale.IsDepthAxis = a->FScale.IsDepthAxis;
  Invalidate();
}

// --- depth axis ---------------------------------------------------------------

const TClassInfo& TChartDepthAxis::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TChartDepthAxis>("TChartDepthAxis", TChartAxis::StaticClassInfo()).Build();
  return info;
}

// The base constructor has already listed the axis with the chart; only the depth flag is added
// here.
TChartDepthAxis::TChartDepthAxis(TCustomAxisPanel* chart) : TChartAxis(chart) { SetDepthAxis(true); }

// Values are shown only when some active series has depth values of its own, otherwise the series'
// titles are shown. Without a chart, the titles are the default.
TAxisLabelStyle TChartDepthAxis::CalcLabelStyle() const {
  if (ParentChart() == nullptr) return talText;
  return ParentChart()->SeriesFactsOfAxis(*this).ZValues ? talValue : talText;
}

// --- custom axes --------------------------------------------------------------

const TClassInfo& TChartCustomAxes::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TChartCustomAxes>("TChartCustomAxes", classlib::TCollection::StaticClassInfo()).Build();
  return info;
}

// A collection of TChartAxis items whose owner is the chart.
TChartCustomAxes::TChartCustomAxes(TCustomAxisPanel& chart)
    : classlib::TCollection(TChartAxis::StaticClassInfo(), &chart), FChart(chart) {}

TChartAxis* TChartCustomAxes::Items(int index) const {
  return static_cast<TChartAxis*>(classlib::TCollection::Items(index));
}

// The new axis registers itself with the chart's axes list in its constructor. Past the five
// standard axes, that also puts it in this collection.
TChartAxis* TChartCustomAxes::Add() { return static_cast<TChartAxis*>(classlib::TCollection::Add()); }

// A custom axis joins the chart's axes list as it is made.
classlib::TCollectionItem* TChartCustomAxes::CreateItem() { return new TChartAxis(&FChart); }

// Linear search, -1 when absent. The index counts collection items only, so with the five standard
// axes first it is five lower than the index in the chart's axes list.
int TChartCustomAxes::IndexOf(const TChartAxis* axis) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i) == axis) return i;
  return -1;
}

}  // namespace chart
