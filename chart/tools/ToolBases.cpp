// Tool bases and the registry of tool kinds.
//
// Tested by: chart/tests/ToolBasesTest.cpp
#include "chart/tools/ToolBases.h"

#include <algorithm>
#include <memory>

#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/SeriesData.h"
#include "platform/classlib/ClassRegistry.h"
#include "platform/classlib/ComponentStream.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

// Built once, on the first call, with TCustomChartElement's class info as its parent, and shared
// by every later call.
const TClassInfo& TKivCustomTool::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TKivCustomTool>("TKivCustomTool", TCustomChartElement::StaticClassInfo()).Build();
  return info;
}

TKivCustomTool::TKivCustomTool(classlib::TComponent* owner) : TCustomChartElement(owner) {}

// Detaching here takes the tool out of its chart's tools list and repaints that chart, so the
// chart keeps no pointer to a destroyed tool.
TKivCustomTool::~TKivCustomTool() { SetParentChart(nullptr); }

// The tool leaves the old chart's list before joining the new one. The old chart is invalidated
// only when the tool is detached (chart == nullptr), not when it moves to another chart. Passing
// the current chart again removes the tool and adds it back.
void TKivCustomTool::SetParentChart(TCustomAxisPanel* chart) {
  if (FParentChart != nullptr) {
    FParentChart->Tools().Remove(this);
    if (chart == nullptr) FParentChart->Invalidate();
  }
  FParentChart = chart;
  if (chart != nullptr) chart->Tools().Add(this);
}

const TClassInfo& TKivCustomToolSeries::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TKivCustomToolSeries>("TKivCustomToolSeries", TKivCustomTool::StaticClassInfo()).Build();
  return info;
}

TKivCustomToolSeries::TKivCustomToolSeries(classlib::TComponent* owner) : TKivCustomTool(owner) {}

// Drops the free notification so the series will not notify a tool that no longer exists.
TKivCustomToolSeries::~TKivCustomToolSeries() {
  if (FSeries != nullptr) FSeries->RemoveFreeNotification(*this);
}

// The early return and the paired remove and add keep exactly one free-notification registration
// for the series the tool holds.
void TKivCustomToolSeries::SetSeries(TChartSeries* series) {
  if (FSeries == series) return;
  if (FSeries != nullptr) FSeries->RemoveFreeNotification(*this);
  FSeries = series;
  if (FSeries != nullptr) FSeries->FreeNotification(*this);
}

void TKivCustomToolSeries::Notification(classlib::TComponent* component, classlib::TOperation operation) {
  TKivCustomTool::Notification(component, operation);
  // The series is going away, so only the pointer is cleared; no RemoveFreeNotification call is
  // made on it.
  if (operation == classlib::opRemove && component == FSeries) FSeries = nullptr;
}

// Uses the series' own horizontal axis when it has one. Otherwise it falls back to the chart's
// bottom axis, and returns null without a chart. GetVertAxis does the same with the left axis.
TChartAxis* TKivCustomToolSeries::GetHorizAxis() const {
  if (FSeries != nullptr && FSeries->GetHorizAxis() != nullptr) return FSeries->GetHorizAxis();
  return FParentChart != nullptr ? FParentChart->BottomAxis() : nullptr;
}

TChartAxis* TKivCustomToolSeries::GetVertAxis() const {
  if (FSeries != nullptr && FSeries->GetVertAxis() != nullptr) return FSeries->GetVertAxis();
  return FParentChart != nullptr ? FParentChart->LeftAxis() : nullptr;
}

const TClassInfo& TKivCustomToolAxis::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TKivCustomToolAxis>("TKivCustomToolAxis", TKivCustomTool::StaticClassInfo()).Build();
  return info;
}

TKivCustomToolAxis::TKivCustomToolAxis(classlib::TComponent* owner) : TKivCustomTool(owner) {}

void TKivCustomToolAxis::SetAxis(TChartAxis* axis) {
  if (FAxis == axis) return;
  FAxis = axis;
  // Follows the axis to its chart. A null axis detaches the tool from its chart as well, unlike
  // AxisFreed, which keeps the chart.
  SetParentChart(axis != nullptr ? axis->ParentChart() : nullptr);
  Invalidate();
}

std::int32_t TKivCustomToolAxis::AxisID() const {
  if (FAxis == nullptr || FAxis->ParentChart() == nullptr) return -1;
  // IndexOf also gives the result when the axis is not in its chart's list.
  return FAxis->ParentChart()->AxesList().IndexOf(FAxis);
}

// The value is written only while AxisID() >= 0. On reading, SetAxisID needs the parent chart set
// already, or the stored ID is ignored.
void TKivCustomToolAxis::DefineProperties(classlib::TFiler& filer) {
  TKivCustomTool::DefineProperties(filer);
  filer.DefineProperty(
      "AxisID", [this](classlib::TReader& r) { SetAxisID(r.ReadInteger()); },
      [this](classlib::TWriter& w) { w.WriteInteger(AxisID()); }, AxisID() >= 0);
}

void TKivCustomToolAxis::SetAxisID(std::int32_t id) {
  // Out-of-range IDs are ignored. For example, with 5 axes, ids 0 to 4 are accepted and 5 or -1
  // leave the axis unchanged.
  if (FParentChart == nullptr || id < 0 || id >= FParentChart->AxesList().Count()) return;
  SetAxis(FParentChart->AxesList()[id]);
}

namespace {
// The list sits behind a unique_ptr so FreeToolTypes can destroy it. A later KivToolTypesList call
// then creates a new, empty list.
std::unique_ptr<std::vector<const classlib::TClassInfo*>>& ToolTypesHolder() {
  static std::unique_ptr<std::vector<const classlib::TClassInfo*>> holder;
  return holder;
}
}  // namespace

std::vector<const classlib::TClassInfo*>& KivToolTypesList() {
  if (!ToolTypesHolder()) ToolTypesHolder() = std::make_unique<std::vector<const classlib::TClassInfo*>>();
  return *ToolTypesHolder();
}

void FreeToolTypes() { ToolTypesHolder().reset(); }

void RegisterToolClasses(const std::vector<const classlib::TClassInfo*>& classes) {
  auto& list = KivToolTypesList();
  for (const classlib::TClassInfo* c : classes) {
    // A class already listed is skipped for both the list and RegisterClass, so each kind keeps
    // the position of its first registration.
    if (std::find(list.begin(), list.end(), c) != list.end()) continue;
    classlib::RegisterClass(*c);
    list.push_back(c);
  }
}

void UnregisterToolClasses(const std::vector<const classlib::TClassInfo*>& classes) {
  auto& list = KivToolTypesList();
  // std::erase removes every occurrence of each class; classes that are not listed are ignored.
  for (const classlib::TClassInfo* c : classes) std::erase(list, c);
}

}  // namespace chart
