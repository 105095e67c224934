// The chart control: titles, legend and walls in the drawing pass, clicks,
// zoom, panning, wheel scrolling and undo.
//
// Tested by: chart/tests/ChartControlTest.cpp, chart/tests/ChartPictureTest.cpp
#include "chart/ChartControl.h"

#include <algorithm>
#include <cmath>

#include "chart/canvas/KivCanvasQt.h"
#include "chart/core/KivStream.h"
#include "chart/series/SeriesMarks.h"
#include "platform/classlib/ComponentStream.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

namespace {

// Frees every entry of a list whose entries leave it as they go: always the
// first one left (one that stays is taken out by hand).
template <class TList>
void FreeEach(TList& list) {
  // The loop ends only when the list is empty. Each turn deletes the current first entry, and the
  // count taken before the delete shows whether that entry's destructor took itself out of the
  // list.
  while (list.Count() > 0) {
    auto* first = list[0];
    const int before = list.Count();
    delete first;
    // An unchanged count means the entry stayed in the list after its delete. Removing it by hand
    // keeps the next turn from deleting the same pointer again. For example, with 3 entries of
    // which one stays, that one is removed here and the loop goes on with 2.
    if (list.Count() == before) list.Remove(first);
  }
}

}  // namespace

// Builds the stream description of the chart's published parts. It lists the sub-objects with
// their type names, and the ScrollMouseButton property with its default mbRight and the three
// names its values are written as. It is chained to the axis panel's description so that the
// inherited properties come with it.
const TClassInfo& TCustomChart::StaticClassInfo() {
  using C = TCustomChart;
  // As a function-local static, the table is built once, on the first call, and every later call
  // returns that same object. The entries are kept in alphabetical order of their stream names.
  static const TClassInfo info =
      TClassBuilder<C>("TCustomChart", TCustomAxisPanel::StaticClassInfo())
          .SubObject("BackWall", &C::BackWall)
          .TypeName("TChartBackWall")
          .SubObject("BottomAxis", &C::BottomAxis)
          .TypeName("TChartAxis")
          .SubObject("BottomWall", &C::BottomWall)
          .TypeName("TChartWall")
          .SubObject("CustomAxes", &C::CustomAxesList)
          .TypeName("TChartCustomAxes")
          .SubObject("DepthAxis", &C::DepthAxis)
          .TypeName("TChartDepthAxis")
          .SubObject("Foot", &C::Foot)
          .TypeName("TChartFootTitle")
          .SubObject("LeftAxis", &C::LeftAxis)
          .TypeName("TChartAxis")
          .SubObject("LeftWall", &C::LeftWall)
          .TypeName("TChartWall")
          .SubObject("Legend", &C::Legend)
          .TypeName("TChartLegend")
          .SubObject("RightAxis", &C::RightAxis)
          .TypeName("TChartAxis")
          .SubObject("RightWall", &C::RightWall)
          .TypeName("TChartRightWall")
          .Property("ScrollMouseButton", &C::ScrollMouseButton, &C::SetScrollMouseButton, mbRight)
          .TypeName("TMouseButton")
          .Names({"mbLeft", "mbRight", "mbMiddle"})
          .SubObject("SubFoot", &C::SubFoot)
          .TypeName("TChartFootTitle")
          .SubObject("SubTitle", &C::SubTitle)
          .TypeName("TChartTitle")
          .SubObject("Title", &C::Title)
          .TypeName("TChartTitle")
          .SubObject("TopAxis", &C::TopAxis)
          .TypeName("TChartAxis")
          .Build();
  return info;
}

const TClassInfo& TChart::StaticClassInfo() {
  // TChart adds no properties of its own. It only marks itself creatable on top of the inherited
  // description.
  static const TClassInfo info = TClassBuilder<TChart>("TChart", TCustomChart::StaticClassInfo()).Creatable().Build();
  return info;
}

TCustomChart::TCustomChart(classlib::TComponent* owner) : TCustomAxisPanel(owner) {
  // Auto-repaint is switched off while the parts are built, so that each setter below does not ask
  // for a repaint. The previous setting, not simply true, is restored at the end.
  const bool repaint = AutoRepaint();
  SetAutoRepaint(false);
  // The custom axes are owned by FOwnedCustomAxes. FCustomAxes is a plain alias that the
  // destructor clears.
  FOwnedCustomAxes = std::make_unique<TChartCustomAxes>(*this);
  FCustomAxes = FOwnedCustomAxes.get();
  FBottomAxis = new TChartAxis(this);
  FTopAxis = new TChartAxis(this);
  // The top and right axes go on the other side at z position 100, and so do their grids. The left
  // and right axis titles turn 90 and 270 degrees. The depth axis starts hidden.
  FTopAxis->SetOtherSide(true);
  FTopAxis->SetZPosition(100);
  FTopAxis->Grid()->InitZPosition(100);
  FLeftAxis = new TChartAxis(this);
  FLeftAxis->SetHorizontal(false);
  FLeftAxis->Title()->InitAngle(90);
  FRightAxis = new TChartAxis(this);
  FRightAxis->SetHorizontal(false);
  FRightAxis->SetOtherSide(true);
  FRightAxis->SetZPosition(100);
  FRightAxis->Grid()->InitZPosition(100);
  FRightAxis->Title()->InitAngle(270);
  FDepthAxis = new TChartDepthAxis(this);
  FDepthAxis->SetOtherSide(true);
  FDepthAxis->SetVisible(false);
  FTitle = std::make_unique<TChartTitle>(this, true);
  FSubTitle = std::make_unique<TChartTitle>(this, true);
  FFoot = std::make_unique<TChartFootTitle>(this);
  FSubFoot = std::make_unique<TChartFootTitle>(this);
  FWalls = std::make_unique<TChartWalls>(*this);
  FLegend = std::make_unique<TChartLegend>(this);
  SetAutoRepaint(repaint);
}

TCustomChart::~TCustomChart() {
  // The destroying state is set first so that code run by the deletes below can see the chart is
  // going away. Repaint is off, so none of those deletes draws.
  IncludeState(classlib::csDestroying);
  SetAutoRepaint(false);
  // Series go first, then tools, then axes. After that the axis pointers are cleared so that
  // nothing reads freed axes through them.
  FreeAllSeries();
  FreeEach(FTools);
  FreeEach(FAxes);
  FCustomAxes = nullptr;
  FBottomAxis = FTopAxis = FLeftAxis = FRightAxis = nullptr;
  FDepthAxis = nullptr;
}

bool& TCustomChart::WheelScrolls() {
  // One flag for the whole process, shared by every chart and true by default. It is returned by
  // reference so that callers can switch wheel scrolling off. DoMouseWheel reads it.
  static bool on = true;
  return on;
}

// With a transparent back wall the control's own colour shows, so that colour is reported.
TColor TCustomChart::GetBackColor() const { return FWalls->Back()->Transparent() ? Color() : FWalls->Back()->Color(); }

void TCustomChart::SetBackColor(TColor v) {
  FWalls->Back()->SetColor(v);
  // Only a hosted chart that is not loading forces a solid brush. A streamed brush style is
  // therefore kept as it was read.
  if (Host() != nullptr && !HasState(classlib::csLoading)) FWalls->Back()->Brush()->SetStyle(bsSolid);
}

TChartSeries* TCustomChart::FirstActiveSeries() const {
  // Returns the first active series in list order, or nullptr when none is active.
  for (TChartSeries* s : SeriesList())
    if (s->Active()) return s;
  return nullptr;
}

bool TCustomChart::IsColorUnused(TColor color, bool checkBackground) const {
  // Every series counts here, active or not. The control and back-wall colours are checked only on
  // request.
  for (TChartSeries* s : SeriesList())
    if (s->SeriesColor() == color) return false;
  if (checkBackground && (color == Color() || color == FWalls->Back()->Color())) return false;
  return true;
}

std::string TCustomChart::FormatLegendValue(TChartSeries* series, int valueIndex) const {
  // A kind may list more legend items than it has points (a colour scale).
  if (series == nullptr || valueIndex < 0 || valueIndex >= std::max(series->Count(), series->CountLegendItems()))
    return "";
  // A series with its own legend takes its text style from that legend. Otherwise the chart
  // legend's style is used.
  const TCustomChartLegend* legend = series->SeriesLegend() != nullptr ? series->SeriesLegend() : FLegend.get();
  std::string text = series->LegendString(valueIndex, legend->TextStyle());
  // Line separators become spaces, so each legend item reads as one line.
  std::replace(text.begin(), text.end(), ChartLineSeparator, ' ');
  return text;
}

std::string TCustomChart::LegendValueText(TChartSeries* series, int valueIndex) const {
  std::string text = FormatLegendValue(series, valueIndex);
  // The handler gets the formatted text and may replace it. An index rejected above reaches it as
  // an empty string.
  if (OnGetLegendText) OnGetLegendText(const_cast<TCustomChart&>(*this), FLegend->ResolvedStyle(), valueIndex, text);
  return text;
}

std::int32_t TCustomChart::WallSizeBeside(const TChartAxis& axis) const {
  // Without 3D walls no axis has a wall beside it. The top axis, the depth axis and custom axes
  // fall back to the back wall.
  if (!View3D() || !View3DWalls()) return 0;
  const TCustomChartWall* w = FWalls->Back();
  if (&axis == LeftAxis()) w = FWalls->Left();
  else if (&axis == BottomAxis()) w = FWalls->Bottom();
  else if (&axis == RightAxis()) w = FWalls->Right();
  return w->Visible() ? w->Size() : 0;
}

void TCustomChart::ComputeWallsRect() {
  if (!View3D() || !View3DOptions()->Orthogonal()) return;
  // A chart with no active series counts as using axes, so an empty chart still keeps room for its
  // back wall.
  bool usesAxes = CountActiveSeries() == 0;
  for (TChartSeries* s : SeriesList())
    if (s->Active() && s->UseAxis()) usesAxes = true;
  const std::int32_t w = usesAxes ? FWalls->Back()->Size() : 0;
  // Example: Width3D 15 and a back wall of size 8 give d = 23. With a visible right wall of size 8
  // and OrthoAngle 45, Right drops by 23 + 9 = 32.
  const std::int32_t d = std::abs(Width3D()) + w;
  TRect r = ChartRect();
  if (View3DOptions()->OrthoAngle() < 91) {
    r.Right -= d;
    if (FWalls->Right()->Visible()) r.Right -= FWalls->Right()->Size() + 1;
  } else {
    r.Left += d;
    if (FWalls->Left()->Visible()) r.Left += FWalls->Left()->Size() + 1;
  }
  // The top always gives up the back wall's size and the 3D height, whatever the angle.
  r.Top += w + std::abs(Height3D());
  SetChartRect(r);
}

bool TCustomChart::SideInFront(bool right) const {
  const TCanvas3D& c = Canvas();
  const TRect r = ChartRect();
  const std::int32_t x = right ? r.Right : r.Left;
  const std::int32_t back = FWalls->Back()->Size() + Width3D();
  const TPoint a = c.Calculate3DPosition(x, r.Top, 0);
  const TPoint b = c.Calculate3DPosition(x, r.Bottom, 0);
  // Point a is the top of the side, b is its bottom, and d is the top pushed back by the back
  // wall's size plus the 3D width. The sign of the turn a→b→d tells which face of the side the
  // viewer sees.
  const TPoint d = c.Calculate3DPosition(x, r.Top, back);
  // The same turn means opposite faces for the two sides: the right side
  // shows its outer face (in front) where the left one shows its inner face.
  const bool turn = CrossProductSign(a, b, d);
  return right ? turn : !turn;
}

void TCustomChart::DrawWalls() {
  // Walls are drawn only when no series is active or some series uses axes.
  if (!NoActiveSeriesOrSomeUseAxes()) return;
  const bool walls3D = View3D() && View3DWalls();
  // A side wall that stands in front is skipped here. DrawTitlesAndLegend redraws it after the
  // series, through RedrawSideOverWall, so that it covers them.
  if (FWalls->Right()->Visible() && walls3D && !SideInFront(true)) FWalls->DrawRight();
  if (FWalls->Back()->Visible()) FWalls->DrawBack();
  if (walls3D) {
    if (FWalls->Left()->Visible() && !SideInFront(false)) FWalls->DrawLeft();
    if (FWalls->Bottom()->Visible()) FWalls->DrawBottom();
  }
}

void TCustomChart::RedrawSideOverWall(bool right) {
  // The wall is drawn first, then the axis on that side is drawn over it. RedrawnOverWall is true
  // only for the length of that Draw call.
  TCustomChartWall* wall = right ? static_cast<TCustomChartWall*>(FWalls->Right()) : FWalls->Left();
  if (wall->Visible()) right ? FWalls->DrawRight() : FWalls->DrawLeft();
  TChartAxis* axis = right ? RightAxis() : LeftAxis();
  if (!IsAxisVisible(*axis)) return;
  axis->RedrawnOverWall = true;
  axis->Draw(false);
  axis->RedrawnOverWall = false;
}

void TCustomChart::DrawTitlesAndLegend(bool beforeSeries) {
  TCanvas3D& c = Canvas();
  c.FrontPlaneBegin();
  // The before pass draws the docked legend and titles. The after pass draws those with custom
  // positions, then the side walls in front.
  const bool legend = FLegend->ShouldDraw();
  TChartTitle* titles[4] = {FTitle.get(), FSubTitle.get(), FFoot.get(), FSubFoot.get()};
  if (beforeSeries) {
    auto drawTitles = [&] {
      for (TChartTitle* t : titles)
        if (!t->CustomPosition()) t->DrawTitle();
    };
    if (legend && !FLegend->CustomPosition()) {
      // A vertical legend is drawn before the titles and a horizontal one after them. Only the
      // docked ones are drawn here.
      if (FLegend->Vertical()) {
        FLegend->DrawLegend();
        drawTitles();
      } else {
        drawTitles();
        FLegend->DrawLegend();
      }
    } else {
      drawTitles();
    }
  } else {
    if (legend && FLegend->CustomPosition()) FLegend->DrawLegend();
    for (TChartTitle* t : titles)
      if (t->CustomPosition()) t->DrawTitle();
  }
  c.FrontPlaneEnd();
  // Side walls in front are redrawn only in the after pass, in 3D with walls, and only when some
  // active series uses axes.
  if (!beforeSeries && View3D() && View3DWalls()) {
    bool usesAxes = false;
    for (TChartSeries* s : SeriesList())
      if (s->Active() && s->UseAxis()) usesAxes = true;
    if (usesAxes) {
      if (SideInFront(true)) RedrawSideOverWall(true);
      if (SideInFront(false)) RedrawSideOverWall(false);
    }
  }
}

// --- clicks -------------------------------------------------------------------

TChartClickedPart TCustomChart::CalcClickedPart(std::int32_t x, std::int32_t y) {
  TChartClickedPart part;
  // Parts are tried in a fixed order: legend, series (the last in the list first), their marks,
  // axes, the four titles, then the chart rectangle. When nothing matches, the part stays as
  // constructed.
  if (FLegend->Visible()) {
    const int item = FLegend->Clicked(x, y);
    if (item != -1) {
      part.Part = cpLegend;
      part.PointIndex = item;
      return part;
    }
  }
  const auto& list = SeriesList();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    TChartSeries* s = *it;
    if (!s->Active()) continue;
    // A series is hit-tested only when someone listens for its clicks. A click on a series with no
    // listener passes through to the axes and background.
    if (!OnClickSeries && !s->OnClick && !s->OnDblClick) continue;
    const int index = s->Clicked(x, y);
    if (index != -1) {
      part = {cpSeries, index, s, nullptr};
      return part;
    }
    if (s->Marks()->Visible()) {
      const int mark = s->Marks()->Clicked(x, y);
      if (mark != -1) {
        part = {cpSeriesMarks, mark, s, nullptr};
        return part;
      }
    }
  }
  for (TChartAxis* a : AxesList())
    if (a->Clicked(x, y)) {
      part.Part = cpAxis;
      part.AAxis = a;
      return part;
    }
  if (FTitle->Clicked(x, y)) part.Part = cpTitle;
  else if (FSubTitle->Clicked(x, y)) part.Part = cpSubTitle;
  else if (FFoot->Clicked(x, y)) part.Part = cpFoot;
  else if (FSubFoot->Clicked(x, y)) part.Part = cpSubFoot;
  else if (PointInRect(ChartRect(), x, y) && CountActiveSeries() > 0) part.Part = cpChartRect;
  return part;
}

bool TCustomChart::StartZoomOrPan(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
  // Zooming or panning starts only when no series is active or some series uses axes.
  if (!NoActiveSeriesOrSomeUseAxes()) return false;
  TKivZoom& z = *Zoom();
  bool started = false;
  // The shift state must hold every KeyShift key; extra keys still pass. Zoom is tried before
  // panning.
  if (z.Allow() && button == z.MouseButton() && (shift & z.KeyShift()) == z.KeyShift()) {
    // A vertical zoom starts at the left edge and its end is pinned to the right edge. So the
    // rectangle spans the full width and only y matters; a horizontal zoom does the same with top
    // and bottom.
    if (z.Direction() == tzdVertical) x = ChartRect().Left;
    if (z.Direction() == tzdHorizontal) y = ChartRect().Top;
    z.Activate(x, y);
    if (z.Direction() == tzdVertical) z.X1 = ChartRect().Right;
    if (z.Direction() == tzdHorizontal) z.Y1 = ChartRect().Bottom;
    DrawZoomRectangle();
    started = true;
  } else if (AllowPanning() != pmNone && button == FScrollMouseButton) {
    Panning().Activate(x, y);
    started = true;
  }
  if (started) RestoreCursor();
  return started;
}

void TCustomChart::MouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
  if (SizeIsEmpty()) return;
  // The window reports a double click after the second press, which has
  // already started a zoom or a pan: the double click takes that press's
  // place, so that the tools and series see it as they see any press.
  if ((shift & (1u << ssDouble)) != 0) {
    if (Zoom()->Active) {
      Zoom()->Active = false;
      DrawZoomRectangle();
      Zoom()->Pen()->SetMode(pmCopy);
    }
    Panning().Active = false;
  }
  // The base handler runs first. If it cancelled the press, or a zoom or pan is already active,
  // the tools and parts do not see the press.
  TCustomAxisPanel::MouseDown(button, shift, x, y);
  if (CancelMouseFlag() || Zoom()->Active || Panning().Active) return;
  SetCancelMouseFlag(false);
  // Tools are walked over a copy, so a tool that adds or removes tools during its event does not
  // break the loop. The first tool that cancels ends the press.
  for (TKivCustomTool* t : std::vector<TKivCustomTool*>(Tools().begin(), Tools().end())) {
    if (!t->Active()) continue;
    t->ChartMouseEvent(cmeDown, button, shift, x, y);
    if (CancelMouseFlag()) return;
  }
  const TChartClickedPart part = CalcClickedPart(x, y);
  bool handled = false;
  // The cancel flag is raised before the handler runs. A handler that leaves it raised counts as
  // handled, which stops zoom, pan and the background fallback; a handler must clear it to let
  // them run.
  auto fire = [&](auto&& event) {
    SetCancelMouseFlag(true);
    event();
    handled = CancelMouseFlag();
  };
  switch (part.Part) {
    case cpLegend:
      handled = FLegend->DoMouseDown(x, y);
      if (OnClickLegend) fire([&] { OnClickLegend(*this, button, shift, x, y); });
      break;
    case cpAxis:
      if (OnClickAxis) fire([&] { OnClickAxis(*this, *part.AAxis, button, shift, x, y); });
      if (!handled) handled = StartZoomOrPan(button, shift, x, y);
      break;
    case cpSeries: {
      // A series' own click handlers do not affect handled. Only the chart's OnClickSeries does,
      // through fire.
      SetCancelMouseFlag(false);
      TChartSeries& s = *part.ASeries;
      if (shift & (1u << ssDouble)) {
        if (s.OnDblClick) s.OnDblClick(s, part.PointIndex, button, shift, x, y);
      } else if (s.OnClick) {
        s.OnClick(s, part.PointIndex, button, shift, x, y);
      }
      if (OnClickSeries) fire([&] { OnClickSeries(*this, s, part.PointIndex, button, shift, x, y); });
      if (!handled) handled = StartZoomOrPan(button, shift, x, y);
      break;
    }
    case cpTitle:
    case cpSubTitle:
    case cpFoot:
    case cpSubFoot: {
      TChartTitle* t = part.Part == cpTitle ? FTitle.get()
                       : part.Part == cpSubTitle ? FSubTitle.get()
                       : part.Part == cpFoot ? static_cast<TChartTitle*>(FFoot.get())
                                            : FSubFoot.get();
      if (OnClickTitle) fire([&] { OnClickTitle(*this, *t, button, shift, x, y); });
      if (!handled) handled = StartZoomOrPan(button, shift, x, y);
      break;
    }
    case cpChartRect:
      if (OnClickBackground) fire([&] { OnClickBackground(*this, button, shift, x, y); });
      if (!handled) handled = StartZoomOrPan(button, shift, x, y);
      break;
    default: break;
  }
  // A press that nothing handled also reaches OnClickBackground, on any part, the legend and empty
  // space included. The chart rectangle is left out because it already fired that event above.
  if (!handled && part.Part != cpChartRect && OnClickBackground)
    fire([&] { OnClickBackground(*this, button, shift, x, y); });
  // The flag is cleared at the end so that it never carries over to the next event.
  SetCancelMouseFlag(false);
}

void TCustomChart::PinZoomCorner(std::int32_t& x, std::int32_t& y) const {
  // The same pinning as the zoom start: a one-direction zoom keeps the free corner on the far
  // edge.
  if (Zoom()->Direction() == tzdVertical) x = ChartRect().Right;
  if (Zoom()->Direction() == tzdHorizontal) y = ChartRect().Bottom;
}

bool TCustomChart::ScrollAxes(bool horizontal, std::int32_t from, std::int32_t to) {
  // Panning must be allowed in this direction, or both. Depth axes and axes of the other direction
  // are left alone.
  if (from == to) return false;
  const TPanningMode mode = AllowPanning();
  if (mode != pmBoth && mode != (horizontal ? pmHorizontal : pmVertical)) return false;
  bool any = false;
  for (TChartAxis* a : AxesList()) {
    if (a->IsDepthAxis() || a->Horizontal() != horizontal) continue;
    // The delta makes the content follow the mouse. If pixel 200 maps to 40 and pixel 250 to 50, a
    // move from 200 to 250 gives -10, and 0..100 becomes -10..90.
    const double delta = a->CalcPosPoint(from) - a->CalcPosPoint(to);
    double mn = a->Minimum() + delta, mx = a->Maximum() + delta;
    bool allow = true;
    // The handler may change the new range or veto it for this axis only. The result reports
    // whether any axis moved.
    if (OnAllowScroll) OnAllowScroll(*a, mn, mx, allow);
    if (allow) {
      a->SetMinMax(mn, mx);
      any = true;
    }
  }
  return any;
}

void TCustomChart::MouseMove(TShiftState shift, std::int32_t x, std::int32_t y) {
  if (SizeIsEmpty()) return;
  TCustomAxisPanel::MouseMove(shift, x, y);
  // Tools always get move events with mbLeft as the button, except at design time.
  if (!HasState(classlib::csDesigning))
    for (TKivCustomTool* t : std::vector<TKivCustomTool*>(Tools().begin(), Tools().end()))
      if (t->Active()) t->ChartMouseEvent(cmeMove, mbLeft, shift, x, y);
  if (CancelMouseFlag()) return;
  TKivZoom& z = *Zoom();
  TZoomPanning& pan = Panning();
  if (z.Active) {
    PinZoomCorner(x, y);
    if (x != z.X1 || y != z.Y1) {
      // The rectangle is drawn once at the old corner and once at the new one. MouseUp and
      // MouseCancel set the pen back to pmCopy after the last draw.
      DrawZoomRectangle();
      z.X1 = x;
      z.Y1 = y;
      DrawZoomRectangle();
      if (Host() != nullptr) Host()->InvalidateWindow();
    }
  } else if (pan.Active) {
    // Leaving the chart rectangle ends the pan. Coming back needs a new press.
    if (!PointInRect(ChartRect(), x, y)) {
      pan.Active = false;
      return;
    }
    if (x == pan.X1 && y == pan.Y1) return;
    // The ranges are saved once, before the first shift, so that UndoZoom can return to them.
    if (FRangesNotSaved) SaveAxesRanges();
    const bool h = ScrollAxes(true, pan.X1, x);
    const bool v = ScrollAxes(false, pan.Y1, y);
    // The anchor moves with each event, so every move scrolls only by its own step.
    pan.X1 = x;
    pan.Y1 = y;
    if (h || v) {
      if (OnScroll) OnScroll();
      Invalidate();
    }
  } else if (!SeriesClicked(x, y)) {
    RestoreCursor();
  }
}

void TCustomChart::MouseUp(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
  if (SizeIsEmpty()) return;
  TCustomAxisPanel::MouseUp(button, shift, x, y);
  TKivZoom& z = *Zoom();
  if (z.Active && button == z.MouseButton()) {
    z.Active = false;
    DrawZoomRectangle();
    z.Pen()->SetMode(pmCopy);
    PinZoomCorner(x, y);
    z.X1 = x;
    z.Y1 = y;
    // Both sides must exceed MinimumPixels. A drag down and to the right zooms, any other drag
    // undoes the zoom. For example, from (100,50) to (40,200) with 16 pixels: both sides pass, X0
    // < X1 fails, and so the zoom is undone.
    if (std::abs(z.X1 - z.X0) > z.MinimumPixels() && std::abs(z.Y1 - z.Y0) > z.MinimumPixels()) {
      if (z.X0 < z.X1 && z.Y0 < z.Y1)
        ZoomRect({z.X0, z.Y0, z.X1, z.Y1});
      else
        UndoZoom();
      Invalidate();
    }
  }
  // Any button release ends panning. The tools see the release after the zoom is settled.
  Panning().Active = false;
  for (TKivCustomTool* t : std::vector<TKivCustomTool*>(Tools().begin(), Tools().end()))
    if (t->Active()) t->ChartMouseEvent(cmeUp, button, shift, x, y);
}

void TCustomChart::MouseCancel(TMouseButton button) {
  if (SizeIsEmpty()) return;
  TCustomAxisPanel::MouseCancel(button);
  TKivZoom& z = *Zoom();
  if (z.Active && button == z.MouseButton()) {
    z.Active = false;
    DrawZoomRectangle();
    z.Pen()->SetMode(pmCopy);
    // Only a rectangle drawn down and to the right zooms: what a release
    // elsewhere would do is undo the zoom, which the user did not ask for.
    if (std::abs(z.X1 - z.X0) > z.MinimumPixels() && std::abs(z.Y1 - z.Y0) > z.MinimumPixels() && z.X0 < z.X1 &&
        z.Y0 < z.Y1)
      ZoomRect({z.X0, z.Y0, z.X1, z.Y1});
    Invalidate();
  }
  // Here panning ends only for the scroll button. Tools get the cancel with shift 0 and
  // coordinates -1,-1.
  if (button == FScrollMouseButton) Panning().Active = false;
  for (TKivCustomTool* t : std::vector<TKivCustomTool*>(Tools().begin(), Tools().end()))
    if (t->Active()) t->ChartMouseEvent(cmeCancel, button, 0, -1, -1);
}

bool TCustomChart::DoMouseWheel(TShiftState shift, std::int32_t wheelDelta, const TPoint& mousePos) {
  const bool handled = TCustomAxisPanel::DoMouseWheel(shift, wheelDelta, mousePos);
  // When the wheel is skipped, the base result is returned. Otherwise the result is true even if
  // no axis moved.
  if (SizeIsEmpty() || !WheelScrolls() || wheelDelta == 0) return handled;
  for (TChartAxis* a : AxesList()) {
    if (a->Horizontal() || a->IsDepthAxis()) continue;
    const double range = a->Maximum() - a->Minimum();
    // Each vertical, non-depth axis scrolls 3% of its own range. On 0..200 a positive delta
    // scrolls by 6, a negative one by -6.
    a->Scroll(wheelDelta > 0 ? range * 0.03 : -range * 0.03, false);
  }
  return true;
}

// --- zoom ---------------------------------------------------------------------

void TCustomChart::SaveAxesRanges() {
  // One entry per axis, in AxesList order, so that UndoZoom can match them by index. Depth axes
  // keep a default entry.
  FSavedRanges.clear();
  for (TChartAxis* a : AxesList()) {
    TAxisSavedRange r;
    if (!a->IsDepthAxis()) r = {a->Automatic(), a->AutomaticMinimum(), a->AutomaticMaximum(), a->Maximum(), a->Minimum()};
    FSavedRanges.push_back(r);
  }
  // Once cleared, the flag keeps the first snapshot through later zooms and pans, until UndoZoom
  // raises it again.
  FRangesNotSaved = false;
}

void TCustomChart::ZoomRect(const TRect& rect) {
  // Vertical axes take their minimum from the rectangle's bottom edge and their maximum from its
  // top. Custom and depth axes keep their ranges.
  const TRect r = OrderRect(rect);
  ZoomValues(TopAxis()->CalcPosPoint(r.Left), TopAxis()->CalcPosPoint(r.Right), BottomAxis()->CalcPosPoint(r.Left),
             BottomAxis()->CalcPosPoint(r.Right), LeftAxis()->CalcPosPoint(r.Bottom), LeftAxis()->CalcPosPoint(r.Top),
             RightAxis()->CalcPosPoint(r.Bottom), RightAxis()->CalcPosPoint(r.Top));
}

void TCustomChart::ZoomValues(double topMin, double topMax, double bottomMin, double bottomMax, double leftMin,
                              double leftMax, double rightMin, double rightMax) {
  if (FRangesNotSaved) SaveAxesRanges();
  TChartAxis* axes[4] = {LeftAxis(), RightAxis(), TopAxis(), BottomAxis()};
  const double targets[4][2] = {{leftMin, leftMax}, {rightMin, rightMax}, {topMin, topMax}, {bottomMin, bottomMax}};
  // Each frame moves every bound a third of the remaining way. From 0 toward 90 that gives 30, 50,
  // 63.3, and so on, for AnimatedSteps - 1 frames. The exact targets are set afterwards.
  if (Zoom()->Animated()) {
    for (int frame = 1; frame < Zoom()->AnimatedSteps(); ++frame) {
      for (int i = 0; i < 4; ++i) {
        const double mn = axes[i]->Minimum() + (targets[i][0] - axes[i]->Minimum()) / 3.0;
        const double mx = axes[i]->Maximum() + (targets[i][1] - axes[i]->Maximum()) / 3.0;
        axes[i]->SetMinMax(mn, mx);
      }
      Repaint();
    }
  }
  for (int i = 0; i < 4; ++i) axes[i]->SetMinMax(targets[i][0], targets[i][1]);
  SetZoomed(true);
  if (OnZoom) OnZoom();
}

void TCustomChart::UndoZoom() {
  // Ranges are restored only when a snapshot exists. n stops at the shorter of the axis list and
  // the snapshot.
  if (!FRangesNotSaved) {
    const int n = std::min<int>(AxesList().Count(), static_cast<int>(FSavedRanges.size()));
    for (int i = 0; i < n; ++i) {
      TChartAxis* a = AxesList()[i];
      if (a->IsDepthAxis()) continue;
      const TAxisSavedRange& r = FSavedRanges[static_cast<std::size_t>(i)];
      a->SetMinMax(r.Minimum, r.Maximum);
      a->SetAutomaticMinimum(r.AutomaticMinimum);
      a->SetAutomaticMaximum(r.AutomaticMaximum);
      a->SetAutomatic(r.Automatic);
      if (!r.Automatic) {
        a->SetAutomaticMinimum(r.AutomaticMinimum);
        a->SetAutomaticMaximum(r.AutomaticMaximum);
      }
    }
    // The next zoom or pan takes a fresh snapshot. UndoZoomDone runs whether or not anything was
    // restored.
    FRangesNotSaved = true;
  }
  UndoZoomDone();
}

std::unique_ptr<TBitmap> TCustomChart::RenderToBitmap() {
  // A chart with no size gives an empty bitmap. Otherwise the image is rendered on white.
  if (SizeIsEmpty()) return std::make_unique<TBitmap>();
  return CreateChartBitmap(clWhite, GetRectangle());
}

void TCustomChart::GetChildren(const std::function<void(classlib::TComponent&)>& proc) const {
  TCustomAxisPanel::GetChildren(proc);
  // Streamed children are the base's, then the series not marked DontStore, then every tool.
  for (TChartSeries* s : FSeriesList)
    if (!s->DontStore()) proc(*s);
  for (TKivCustomTool* t : FTools) proc(*t);
}

void TCustomChart::DefineProperties(classlib::TFiler& filer) {
  TCustomAxisPanel::DefineProperties(filer);
  // BackColor has a reader and no writer. Streams that carry it load it into the back wall, and
  // saving never writes it.
  filer.DefineProperty(
      "BackColor", [this](classlib::TReader& r) { SetBackColor(ReadColorValue(r)); }, nullptr, false);
}

void TCustomChart::Assign(const classlib::TPersistent& source) {
  // Parts are copied only from another chart. The base Assign runs for any source.
  if (auto* c = dynamic_cast<const TCustomChart*>(&source)) {
    FBottomAxis->Assign(*c->FBottomAxis);
    FCustomAxes->Assign(*c->FCustomAxes);
    FLeftAxis->Assign(*c->FLeftAxis);
    FDepthAxis->Assign(*c->FDepthAxis);
    FRightAxis->Assign(*c->FRightAxis);
    FTopAxis->Assign(*c->FTopAxis);
    FFoot->Assign(*c->FFoot);
    FLegend->Assign(*c->FLegend);
    FScrollMouseButton = c->FScrollMouseButton;
    FSubFoot->Assign(*c->FSubFoot);
    FSubTitle->Assign(*c->FSubTitle);
    FTitle->Assign(*c->FTitle);
    FWalls->Assign(*c->FWalls);
  }
  TCustomAxisPanel::Assign(source);
}

}  // namespace chart
