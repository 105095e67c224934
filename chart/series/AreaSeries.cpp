// Area series: origin, stacking modes, extremes, legend and sub-styles.
//
// Tested by: chart/tests/AreaSeriesTest.cpp
#include "chart/series/AreaSeries.h"

#include <algorithm>

#include "chart/canvas/StyleDrawing.h"
#include "chart/core/KivConst.h"
#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/SeriesMarks.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

// Builds the class description once, on the first call, since it is held in a function-local
// static. It registers each published property with its getter, setter and default value, and
// gives the two enum properties their name tables.
const TClassInfo& TAreaSeries::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TAreaSeries>("TAreaSeries", TCustomSeries::StaticClassInfo())
          .Property("AreaBrush", &TAreaSeries::AreaBrush, &TAreaSeries::SetAreaBrush, bsSolid)
          .TypeName("TBrushStyle")
          .Names({"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
                  "bsDiagCross"})
          .Property("AreaColor", &TAreaSeries::AreaColor, &TAreaSeries::SetAreaColor, clDefault)
          .TypeName("TColor")
          .Property("DrawArea", &TAreaSeries::DrawArea, &TAreaSeries::SetDrawArea, false)
          .Property("MultiArea", &TAreaSeries::MultiArea, &TAreaSeries::SetMultiArea, maNone)
          .TypeName("TMultiArea")
          .Names({"maNone", "maStacked", "maStacked100"})
          .Property("Transparency", &TAreaSeries::Transparency, &TAreaSeries::SetTransparency, 0)
          .Property("UseYOrigin", &TAreaSeries::UseYOrigin, &TAreaSeries::SetUseYOrigin, false)
          .Property("YOrigin", &TAreaSeries::YOrigin, &TAreaSeries::SetYOrigin, 0.0)
          .Creatable()
          .Build();
  return info;
}

// Series are built with the area filled, with SingleResult off and with point markers hidden.
TAreaSeries::TAreaSeries(classlib::TComponent* owner) : TCustomSeries(owner) {
  SetDrawArea(true);
  SetSingleResult(false);
  Pointer()->SetVisible(false);
}

// The base copy runs first, and then the area and the line are switched on whatever the source
// held.
void TAreaSeries::Assign(const classlib::TPersistent& source) {
  TCustomSeries::Assign(source);
  SetDrawArea(true);
  SetDrawLine(true);
  // The classes count as related when either one inherits from the other. Only a related source
  // can pass on the origin settings.
  const bool related =
      source.ClassInfo().InheritsFrom(ClassInfo()) || ClassInfo().InheritsFrom(source.ClassInfo());
  if (!related) {
    Pointer()->SetVisible(false);
    return;
  }
  // A related class that is not an area series keeps the pointer as the base copy set it, and
  // copies no origin.
  if (auto* s = dynamic_cast<const TAreaSeries*>(&source)) {
    FUseYOrigin = s->FUseYOrigin;
    FYOrigin = s->FYOrigin;
  }
}

// The mode is read from the series' Stacked() state and has no field of its own. Any stacking
// state other than cssStack or cssStack100 reads as maNone.
TMultiArea TAreaSeries::MultiArea() const {
  switch (Stacked()) {
    case cssStack: return maStacked;
    case cssStack100: return maStacked100;
    default: return maNone;
  }
}

// The early return skips SetStacked when the mode would not change.
void TAreaSeries::SetMultiArea(TMultiArea v) {
  if (v == MultiArea()) return;
  SetStacked(v == maStacked ? cssStack : v == maStacked100 ? cssStack100 : cssNone);
}

std::int32_t TAreaSeries::GetOriginPos(int valueIndex) const {
  // With UseYOrigin off, the base class picks the origin.
  if (!FUseYOrigin) return TCustomSeries::GetOriginPos(valueIndex);
  TChartAxis* axis = ValueAxis();
  // With no value axis the origin pixel is 0.
  return axis != nullptr ? axis->CalcPosValue(FYOrigin) : 0;
}

double TAreaSeries::MaxYValue() const {
  const double v = TCustomSeries::MaxYValue();
  // The value-axis extreme takes in YOrigin, so the area's base stays in range. For example, with
  // values from 5 to 20 and YOrigin 0, MinYValue gives 0. The value axis is Y when YMandatory()
  // holds and X otherwise.
  return YMandatory() && FUseYOrigin ? std::max(v, FYOrigin) : v;
}

double TAreaSeries::MinYValue() const {
  const double v = TCustomSeries::MinYValue();
  return YMandatory() && FUseYOrigin ? std::min(v, FYOrigin) : v;
}

double TAreaSeries::MaxXValue() const {
  const double v = TCustomSeries::MaxXValue();
  // For a horizontal series (YMandatory() false) the values lie on X, so here the X extremes take
  // in YOrigin.
  return !YMandatory() && FUseYOrigin ? std::max(v, FYOrigin) : v;
}

double TAreaSeries::MinXValue() const {
  const double v = TCustomSeries::MinXValue();
  return !YMandatory() && FUseYOrigin ? std::min(v, FYOrigin) : v;
}

bool TAreaSeries::DrawSeriesForward() const {
  // A stacked area draws forward unless its value axis is inverted. With no value axis it also
  // draws forward.
  if (MultiArea() == maNone) return TCustomSeries::DrawSeriesForward();
  TChartAxis* axis = ValueAxis();
  return !(axis != nullptr && axis->Inverted());
}

void TAreaSeries::PrepareLegendCanvas(int valueIndex, TColor& backColor, TBrushStyle& brushStyle) {
  // A negative index asks for the series' own legend entry. That entry uses AreaColor, or
  // SeriesColor when AreaColor is clDefault. A point entry uses that point's area colour.
  backColor = valueIndex < 0 ? (AreaColor() == clDefault ? SeriesColor() : AreaColor()) : AreaColorOf(valueIndex);
  if (ParentChart() != nullptr) ParentChart()->Canvas().AssignVisiblePen(*AreaLinesPen());
  brushStyle = AreaChartBrush()->Style();
}

void TAreaSeries::DrawLegendShape(int valueIndex, const TRect& rect) {
  // A visible gradient fills the whole legend rectangle in place of the base shape.
  if (Gradient()->Visible()) {
    DrawGradient(ParentChart()->Canvas(), *Gradient(), rect);
    return;
  }
  TCustomSeries::DrawLegendShape(valueIndex, rect);
}

void TAreaSeries::ListSubStyles(const std::function<void(const std::string&)>& callback) {
  TCustomSeries::ListSubStyles(callback);
  // Nine names are appended after the base class's names. ApplySubStyle handles the numbers 1 to 9
  // itself.
  for (int m : {184, 183, 181, 187, 195, 32, 196, 185, 231}) callback(KivMsg(m));
}

void TAreaSeries::ApplySubStyle(int subStyle) {
  // Each case switches on one feature and leaves the others as they were. Numbers outside 1 to 9
  // go to the base class.
  switch (subStyle) {
    case 1: SetStairs(true); break;
    case 2: Marks()->SetVisible(true); break;
    case 3: SetColorEachPoint(true); break;
    case 4: SetAreaBrush(bsClear); break;
    case 5: AreaLinesPen()->SetVisible(false); break;
    case 6: SetMultiArea(maStacked); break;
    case 7: SetMultiArea(maStacked100); break;
    case 8: Pointer()->SetVisible(true); break;
    case 9: Gradient()->SetVisible(true); break;
    default: TCustomSeries::ApplySubStyle(subStyle);
  }
}

const TClassInfo& THorizAreaSeries::StaticClassInfo() {
  // The horizontal variant adds no properties and is registered as creatable.
  static const TClassInfo info =
      TClassBuilder<THorizAreaSeries>("THorizAreaSeries", TAreaSeries::StaticClassInfo()).Creatable().Build();
  return info;
}

THorizAreaSeries::THorizAreaSeries(classlib::TComponent* owner) : TAreaSeries(owner) {
  // Y is the position axis here, so X values are left unordered and Y values are kept ascending.
  // The gradient runs right to left.
  SetHorizontal();
  XValues()->SetOrder(loNone);
  YValues()->SetOrder(loAscending);
  Gradient()->SetDirection(gdRightLeft);
}

void THorizAreaSeries::DrawMark(int valueIndex, const std::string& text, TSeriesMarkPosition& position) {
  // The mark is centred on the arrow's height and pushed right by the callout length plus the
  // distance. ArrowFrom is kept level with ArrowTo and moved right by the distance alone. For
  // example, with a length of 10 and a distance of 2, l is 12: ArrowTo.X moves by 12, ArrowFrom.X
  // by 2 and LeftTop.X by Width/2 + 12.
  const std::int32_t l = Marks()->Callout()->Length() + Marks()->Callout()->Distance();
  position.LeftTop.Y = position.ArrowTo.Y - position.Height / 2;
  position.LeftTop.X += position.Width / 2 + l;
  position.ArrowTo.X += l;
  position.ArrowFrom.Y = position.ArrowTo.Y;
  position.ArrowFrom.X += Marks()->Callout()->Distance();
  TCustomSeries::DrawMark(valueIndex, text, position);
}

}  // namespace chart
