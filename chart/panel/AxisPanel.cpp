// The axis panel's own settings: paging and the switches of the drawing pass.
//
// Tested by: chart/tests/AxisPanelTest.cpp
#include "chart/panel/AxisPanel.h"

#include <algorithm>

#include "chart/core/KivConst.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

// Registers the seven persisted settings on top of the parent's class info. The last argument of
// each property matches the field's initializer in the header, so a freshly made panel holds
// exactly those values.
const TClassInfo& TCustomAxisPanel::StaticClassInfo() {
  using P = TCustomAxisPanel;
  static const TClassInfo info =
      TClassBuilder<P>("TCustomAxisPanel", TCustomKivPanelExtended::StaticClassInfo())
          .Property("AxisBehind", &P::AxisBehind, &P::SetAxisBehind, true)
          .Property("AxisVisible", &P::AxisVisible, &P::SetAxisVisible, true)
          .Property("ClipPoints", &P::ClipPoints, &P::SetClipPoints, true)
          .Property("MaxPointsPerPage", &P::MaxPointsPerPage, &P::SetMaxPointsPerPage, 0)
          .Property("Page", &P::Page, &P::SetPage, 1)
          .Property("ScaleLastPage", &P::ScaleLastPage, &P::SetScaleLastPage, true)
          .Property("View3DWalls", &P::View3DWalls, &P::SetView3DWalls, true)
          .Build();
  return info;
}

TCustomAxisPanel::TCustomAxisPanel(classlib::TComponent* owner) : TCustomKivPanelExtended(owner) {}

TCustomAxisPanel::~TCustomAxisPanel() = default;

// One function-local flag shared by every panel and every caller. It starts off, and callers
// switch it through the returned reference.
bool& TCustomAxisPanel::AutoSampleValues() {
  static bool on = false;
  return on;
}

// Clamps to 1..NumPages() before comparing, so with 4 pages a request for 9 gives 4 and 0 gives 1;
// a NumPages() below 1 still yields page 1. Only a real change repaints, broadcasts
// TChartChangePage and then fires OnPageChange, in that order.
void TCustomAxisPanel::SetPage(std::int32_t v) {
  v = std::max(1, std::min(v, NumPages()));
  if (v == FPage) return;
  FPage = v;
  Invalidate();
  TChartChangePage e;
  e.Sender = this;
  BroadcastEvent(e);
  if (OnPageChange) OnPageChange();
}

// Fewer points per page can mean fewer pages, so the page is pulled back after storing; that
// SetPage call broadcasts on its own. The closing broadcast is sent even when v equals the old
// value.
void TCustomAxisPanel::SetMaxPointsPerPage(std::int32_t v) {
  if (v < 0) throw ChartException(KivMsg(msgMaxPointsPerPage));
  FMaxPointsPerPage = v;
  Invalidate();
  if (FPage > NumPages()) SetPage(NumPages());
  TChartChangePage e;
  e.Sender = this;
  BroadcastEvent(e);
}

// Only another axis panel gives its switches and paging; FPage is copied as is, without the clamp
// SetPage applies. Every source then reaches the parent's Assign.
void TCustomAxisPanel::Assign(const classlib::TPersistent& source) {
  if (auto* p = dynamic_cast<const TCustomAxisPanel*>(&source)) {
    FAxisBehind = p->FAxisBehind;
    FAxisVisible = p->FAxisVisible;
    FClipPoints = p->FClipPoints;
    FMaxPointsPerPage = p->FMaxPointsPerPage;
    FPage = p->FPage;
    FScaleLastPage = p->FScaleLastPage;
    FView3DWalls = p->FView3DWalls;
  }
  TCustomKivPanelExtended::Assign(source);
}

}  // namespace chart
