// Chart elements and the data-free part of series.
//
// Tested by: chart/tests/SeriesDataTest.cpp
#include "chart/series/ChartElement.h"

#include "chart/core/StoreAndInvalidate.h"
#include "chart/panel/AxisPanel.h"
#include "platform/classlib/ComponentStream.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

// Holds the state that chart elements and series share. That is an active flag, a brush and a pen
// whose change callbacks call ElementChanged, and a parent chart through which repaints and series
// notifications pass. With no parent chart, Invalidate, NotifySeriesObserver and SetChartView3D do
// nothing. The series layer adds a title, legend visibility, style flags and an identifier; the
// last two are streamed as extra properties, written only when non-empty or non-zero. Assign
// copies each layer's fields, and only a source that is not a chart element reaches
// TComponent::Assign.
const TClassInfo& TCustomChartElement::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCustomChartElement>("TCustomChartElement", classlib::TComponent::StaticClassInfo())
          .Property("Active", &TCustomChartElement::Active, &TCustomChartElement::SetActive, true)
          .SubObject("Brush", &TCustomChartElement::Brush)
          .TypeName("TChartBrush")
          .SubObject("Pen", &TCustomChartElement::Pen)
          .TypeName("TChartPen")
          .Build();
  return info;
}

// The brush and pen callbacks capture this. They are owned through unique_ptr members, so they are
// destroyed along with the element.
TCustomChartElement::TCustomChartElement(classlib::TComponent* owner)
    : classlib::TComponent(owner),
      FBrush(std::make_unique<TChartBrush>([this] { ElementChanged(); })),
      FPen(std::make_unique<TChartPen>([this] { ElementChanged(); })) {}

// Kinds that join a chart list detach in their own destructor, where their
// SetParentChart still runs; this one only forgets the chart.
TCustomChartElement::~TCustomChartElement() { FParentChart = nullptr; }

void TCustomChartElement::SetActive(bool v) { StoreAndInvalidate(*this, FActive, v); }

void TCustomChartElement::Invalidate() const {
  if (FParentChart != nullptr) FParentChart->Invalidate();
}

// The streaming parent is the chart itself. SetParentComponent ignores any parent that is not an
// axis panel.
classlib::TComponent* TCustomChartElement::GetParentComponent() const { return FParentChart; }

void TCustomChartElement::SetParentComponent(classlib::TComponent* parent) {
  if (auto* chart = dynamic_cast<TCustomAxisPanel*>(parent)) SetParentChart(chart);
}

// The pen goes through the virtual SetPen, so a subclass that keeps its pen elsewhere receives it;
// the candle series forwards it to its pointer. An element source returns before
// TComponent::Assign.
void TCustomChartElement::Assign(const classlib::TPersistent& source) {
  if (auto* e = dynamic_cast<const TCustomChartElement*>(&source)) {
    FActive = e->FActive;
    FBrush->Assign(*e->FBrush);
    SetPen(*e->FPen);
    SetTag(e->Tag());
    return;
  }
  classlib::TComponent::Assign(source);
}

// --- TCustomChartSeries -------------------------------------------------------

const TClassInfo& TCustomChartSeries::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCustomChartSeries>("TCustomChartSeries", TCustomChartElement::StaticClassInfo())
          .Property("ShowInLegend", &TCustomChartSeries::ShowInLegend, &TCustomChartSeries::SetShowInLegend, true)
          .Property("Title", &TCustomChartSeries::Title, &TCustomChartSeries::SetTitle, std::string())
          .Build();
  return info;
}

TCustomChartSeries::TCustomChartSeries(classlib::TComponent* owner) : TCustomChartElement(owner) {}

// The identifier is stored only when non-empty and the style only when non-zero. The style read
// back is masked with 0x3F before SetStyle.
void TCustomChartSeries::DefineProperties(classlib::TFiler& filer) {
  TCustomChartElement::DefineProperties(filer);
  filer.DefineProperty(
      "Identifier", [this](classlib::TReader& r) { FIdentifier = r.ReadString(); },
      [this](classlib::TWriter& w) { w.WriteString(FIdentifier); }, !FIdentifier.empty());
  filer.DefineProperty(
      "Style", [this](classlib::TReader& r) { SetStyle(static_cast<TChartSeriesStyle>(r.ReadInteger() & 0x3F)); },
      [this](classlib::TWriter& w) { w.WriteInteger(FStyle); }, FStyle != 0);
}

void TCustomChartSeries::NotifySeriesObserver() const {
  if (FParentChart != nullptr && FParentChart->SeriesObserver != nullptr)
    FParentChart->SeriesObserver->SeriesChanged(*FParentChart);
}

void TCustomChartSeries::SetChartView3D(bool v) {
  if (FParentChart != nullptr) FParentChart->SetView3D(v);
}

// Symmetric test: true when either class inherits from the other. A candle series and an OHLC
// series match in both orders, while two sibling classes do not.
bool TCustomChartSeries::SameClass(const classlib::TPersistent& a, const classlib::TPersistent& b) {
  return a.ClassInfo().InheritsFrom(b.ClassInfo()) || b.ClassInfo().InheritsFrom(a.ClassInfo());
}

// Series fields are copied only from a series source; the element layer then copies brush, pen,
// active flag and tag.
void TCustomChartSeries::Assign(const classlib::TPersistent& source) {
  if (auto* s = dynamic_cast<const TCustomChartSeries*>(&source)) {
    FShowInLegend = s->FShowInLegend;
    FTitle = s->FTitle;
    FStyle = s->FStyle;
    FIdentifier = s->FIdentifier;
  }
  TCustomChartElement::Assign(source);
}

}  // namespace chart
