// The drag marks tool.
//
// Tested by: chart/tests/DragMarksToolTest.cpp
#include "chart/tools/DragMarksTool.h"

#include "chart/panel/AxisPanel.h"
#include "chart/series/SeriesMarks.h"
#include "chart/tools/ToolSupport.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

// Builds the class description once, on first call, as a function-local static; it extends the
// base tool's description with the Series property and marks the class creatable.
const TClassInfo& TDragMarksTool::StaticClassInfo() {
  using C = TDragMarksTool;
  static const TClassInfo info = TClassBuilder<C>("TDragMarksTool", TKivCustomToolSeries::StaticClassInfo())
                                     .Property("Series", &C::Series, &C::SetSeries)
                                     .TypeName("TChartSeries")
                                     .Creatable()
                                     .Build();
  return info;
}

TDragMarksTool::TDragMarksTool(classlib::TComponent* owner) : TKivCustomToolSeries(owner) {}

// Ending any drag here removes the free notification a dragged series still holds on this tool
// before the tool goes away.
TDragMarksTool::~TDragMarksTool() { EndDrag(); }

void TDragMarksTool::EndDrag() {
  // The bound Series is skipped because the press handler asks for a free notification only on
  // other series.
  if (FDragged != nullptr && FDragged != Series()) FDragged->RemoveFreeNotification(*this);
  FDragged = nullptr;
  FIndex = -1;
}

void TDragMarksTool::Notification(classlib::TComponent* component, classlib::TOperation operation) {
  // When the dragged series is being destroyed, the drag is dropped without calling back into it;
  // the base class still handles its own references.
  if (operation == classlib::opRemove && component == FDragged) {
    FDragged = nullptr;
    FIndex = -1;
  }
  TKivCustomToolSeries::Notification(component, operation);
}

// With Series set, only that series is tested; otherwise the chart's series are tested from the
// end of the list to the start, so where marks overlap a later series wins over an earlier one.
bool TDragMarksTool::MarkAt(std::int32_t x, std::int32_t y, TChartSeries*& series, int& index) const {
  auto tryOne = [&](TChartSeries* s) {
    // An inactive series or one with hidden marks can never be hit; index is still written as -1
    // on a miss.
    if (!s->Active() || !s->Marks()->Visible()) return false;
    index = s->Marks()->Clicked(x, y);
    if (index == -1) return false;
    series = s;
    return true;
  };
  if (Series() != nullptr) return tryOne(Series());
  if (ParentChart() == nullptr) return false;
  const TChartSeriesList& list = ParentChart()->SeriesList();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (tryOne(*it)) return true;
  return false;
}

void TDragMarksTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton, TShiftState, std::int32_t x,
                                     std::int32_t y) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  TChartSeries* series = nullptr;
  int index = -1;
  switch (event) {
    case cmeDown:
      if (!MarkAt(x, y, series, index)) break;
      // Any earlier drag is ended first, so its notification is released before the new series is
      // stored.
      EndDrag();
      FDragged = series;
      FIndex = index;
      // The notification lets Notification clear FDragged if this series is destroyed in the
      // middle of a drag.
      if (series != Series()) series->FreeNotification(*this);
      FLast = {x, y};
      CancelChartMouse(chart);
      break;
    case cmeMove:
      if (FDragged != nullptr) {
        TSeriesMarkPosition& p = FDragged->Marks()->Positions().Ensure(FIndex);
        const std::int32_t dx = x - FLast.X, dy = y - FLast.Y;
        // The arrow keeps its start at the point.
        p.Custom = true;
        // Both corners move by the mouse delta since the last event: a move from (100,50) to
        // (104,47) shifts LeftTop and ArrowTo by (4,-3).
        p.LeftTop = {p.LeftTop.X + dx, p.LeftTop.Y + dy};
        p.ArrowTo = {p.ArrowTo.X + dx, p.ArrowTo.Y + dy};
        // Storing the point makes the next delta relative to this event, not to the press.
        FLast = {x, y};
        CancelChartMouse(chart);
        chart->Invalidate();
      } else if (MarkAt(x, y, series, index)) {
        SetChartCursor(chart, crHandPoint);
        CancelChartMouse(chart);
      }
      break;
    case cmeUp:
    // Release or cancel ends the drag; the mark keeps the position it was moved to.
    case cmeCancel: EndDrag(); break;
  }
}

}  // namespace chart
