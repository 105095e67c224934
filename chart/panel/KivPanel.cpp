// The chart panel, the extended panel's background and zoom rectangle, and
// the framed shapes: everything of the panel unit that draws.
//
// Tested by: chart/tests/KivPanelTest.cpp
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "chart/canvas/KivCanvasQt.h"
#include "chart/canvas/StyleDrawing.h"
#include "chart/core/KivConst.h"
#include "chart/core/KivStream.h"
#include "chart/core/StoreAndInvalidate.h"
#include "chart/panel/KivPanel.h"
#include "platform/classlib/ComponentStream.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

// --- TCustomKivPanel --------------------------------------------------------

const TClassInfo& TCustomKivPanel::StaticClassInfo() {
  // Each Property call registers a getter, a setter and a default for streaming. The TypeName,
  // Names and InstanceDefault calls that follow a property attach to that property, so BevelOuter,
  // Color and View3D also name a method for their default.
  static const TClassInfo info =
      TClassBuilder<TCustomKivPanel>("TCustomKivPanel", classlib::TComponent::StaticClassInfo())
          .Property("BevelInner", &TCustomKivPanel::BevelInner, &TCustomKivPanel::SetBevelInner, bvNone)
          .TypeName("TBevelCut")
          .Names({"bvNone", "bvLowered", "bvRaised", "bvSpace"})
          .Property("BevelOuter", &TCustomKivPanel::BevelOuter, &TCustomKivPanel::SetBevelOuter, bvRaised)
          .TypeName("TBevelCut")
          .Names({"bvNone", "bvLowered", "bvRaised", "bvSpace"})
          .InstanceDefault(&TCustomKivPanel::DefaultBevelOuter)
          .Property("BevelWidth", &TCustomKivPanel::BevelWidth, &TCustomKivPanel::SetBevelWidth, 1)
          .SubObject("Border", &TCustomKivPanel::Border)
          .TypeName("TChartHiddenPen")
          .Property("BorderRound", &TCustomKivPanel::BorderRound, &TCustomKivPanel::SetBorderRound, 0)
          .Property("BorderWidth", &TCustomKivPanel::BorderWidth, &TCustomKivPanel::SetBorderWidth, 0)
          .Property("Chart3DPercent", &TCustomKivPanel::Chart3DPercent,
                    &TCustomKivPanel::SetChart3DPercent, 15)
          .Property("Color", &TCustomKivPanel::Color, &TCustomKivPanel::SetColor, clBtnFace)
          .TypeName("TColor")
          .InstanceDefault(&TCustomKivPanel::DefaultColor)
          .Property("MarginBottom", &TCustomKivPanel::MarginBottom, &TCustomKivPanel::SetMarginBottom, 4)
          .Property("MarginLeft", &TCustomKivPanel::MarginLeft, &TCustomKivPanel::SetMarginLeft, 3)
          .Property("MarginRight", &TCustomKivPanel::MarginRight, &TCustomKivPanel::SetMarginRight, 3)
          .Property("MarginTop", &TCustomKivPanel::MarginTop, &TCustomKivPanel::SetMarginTop, 4)
          .Property("MarginUnits", &TCustomKivPanel::MarginUnits, &TCustomKivPanel::SetMarginUnits, muPercent)
          .TypeName("TKivUnits")
          .Names({"muPercent", "muPixels"})
          .Property("Monochrome", &TCustomKivPanel::Monochrome, &TCustomKivPanel::SetMonochrome, false)
          .Property("PrintProportional", &TCustomKivPanel::PrintProportional,
                    &TCustomKivPanel::SetPrintProportional, true)
          .SubObject("Shadow", &TCustomKivPanel::Shadow)
          .TypeName("TKivShadow")
          .Property("View3D", &TCustomKivPanel::View3D, &TCustomKivPanel::SetView3D, true)
          .InstanceDefault(&TCustomKivPanel::DefaultView3D)
          .SubObject("View3DOptions", &TCustomKivPanel::View3DOptions)
          .TypeName("TView3DOptions")
          .Build();
  // The static local is built once, on the first call, and every later call returns that same
  // object.
  return info;
}

// Changes to the border or the shadow go through PanelChanged. Changes to the 3D options only
// invalidate.
TCustomKivPanel::TCustomKivPanel(classlib::TComponent* owner)
    : classlib::TComponent(owner),
      FBorder(std::make_unique<TChartHiddenPen>([this] { PanelChanged(); })),
      FPanning(std::make_unique<TZoomPanning>()),
      FShadow(std::make_unique<TKivShadow>([this] { PanelChanged(); })),
      FView3DOptions(std::make_unique<TView3DOptions>([this] { Invalidate(); })),
      FCanvas(std::make_unique<TKivCanvas3D>()) {
  // Sets the border's end style to flat through its Init setter, before any streamed value can
  // replace it.
  FBorder->InitEndStyle(esFlat);
  // The canvas reads the panel's 3D options through this pointer; ReplaceCanvas has to bind it
  // again for a new canvas.
  FCanvas->SetView3DOptions(FView3DOptions.get());
}

TCustomKivPanel::~TCustomKivPanel() {
  IncludeState(classlib::csDestroying);
}

TCanvas3D& TCustomKivPanel::Canvas() const { return *FCanvas; }

void TCustomKivPanel::SetDelegateCanvas(TCanvas* canvas) {
  // Every canvas kind stores the delegate here, but only a TKivCanvas3D also draws through it as
  // its reference canvas.
  FDelegateCanvas = canvas;
  if (auto* qt = dynamic_cast<TKivCanvas3D*>(FCanvas.get())) qt->SetReferenceCanvas(canvas);
}

void TCustomKivPanel::ReplaceCanvas(std::unique_ptr<TCanvas3D> canvas) {
  // The old canvas is destroyed here. Only the 3D options are bound again on the new one; other
  // settings kept by the old canvas, such as Monochrome and buffering, are not carried over.
  FCanvas = std::move(canvas);
  FCanvas->SetView3DOptions(FView3DOptions.get());
}

void TCustomKivPanel::SetChartRect(const TRect& r) {
  // The size and centre are cached from the rectangle. For example, 10,20,110,70 gives a width of
  // 100 and a height of 50.
  FChartRect = r;
  FChartWidth = r.Width();
  FChartHeight = r.Height();
  const TPoint c = RectCenter(r);
  FChartXCenter = c.X;
  FChartYCenter = c.Y;
}

// Unlike Invalidate, this does not check FAutoRepaint and asks the host to repaint rather than
// invalidate.
void TCustomKivPanel::Repaint() {
  FCanvas->Invalidate();
  if (FHost != nullptr) FHost->RepaintWindow();
}

void TCustomKivPanel::DrawOverPicture(const std::function<void(TCanvas3D& canvas)>& draw) {
  auto* surface = dynamic_cast<TKivCanvas3D*>(FCanvas.get());
  // Between passes the surface is bound to nothing: bind it to its picture for
  // the figure (a surface of another kind draws where it always does).
  const bool bind = surface != nullptr && surface->ReferenceCanvas() == nullptr && surface->GetBuffered() &&
                    surface->Bitmap() != nullptr;
  // Binds the surface to its own bitmap's canvas only while the figure is drawn.
  if (bind) surface->SetReferenceCanvas(&surface->Bitmap()->Canvas());
  try {
    draw(*FCanvas);
  } catch (...) {
    // On an exception the surface is unbound again before rethrowing, so it never stays bound to
    // the bitmap.
    if (bind) surface->SetReferenceCanvas(nullptr);
    throw;
  }
  if (!bind) return;
  surface->SetReferenceCanvas(nullptr);
  // Only a figure drawn into the bitmap needs the window invalidated to show it.
  if (FHost != nullptr) FHost->InvalidateWindow();
}

bool TCustomKivPanel::DoMouseWheel(TShiftState shift, std::int32_t wheelDelta, const TPoint& mousePos) {
  // The result stays false unless an OnMouseWheel handler sets handled.
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(shift, wheelDelta, mousePos, handled);
  return handled;
}

void TCustomKivPanel::Invalidate() {
  // With FAutoRepaint off, setters that go through StoreAndInvalidate still store their value, but
  // nothing is redrawn.
  if (!FAutoRepaint) return;
  FCanvas->Invalidate();
  if (FHost != nullptr) FHost->InvalidateWindow();
}

void TCustomKivPanel::SetChart3DPercent(std::int32_t v) {
  // Values outside 1..100, such as 0 or 101, throw before anything is stored.
  if (v < 1 || v > 100) throw classlib::Exception(FormatKivMsg(msg3DPercent, {"1", "100"}));
  StoreAndInvalidate(*this, FChart3DPercent, v);
}

void TCustomKivPanel::SetBorderRound(std::int32_t v) {
  // Equal values return here, so the window round is not applied again.
  if (FBorderRound == v) return;
  StoreAndInvalidate(*this, FBorderRound, v);
  // While loading, the round is applied once by Loaded instead.
  if (!HasState(classlib::csLoading)) ApplyWindowRound();
}

void TCustomKivPanel::SetMargin(int index, std::int32_t v) {
  // An index outside 0..3 is ignored without any error.
  if (index < 0 || index > 3) return;
  StoreAndInvalidate(*this, FMargins[index], v);
}

void TCustomKivPanel::SetMarginUnits(TKivUnits v) {
  StoreAndInvalidate(*this, FMarginUnits, v);
}

// Monochrome is kept on the canvas, not in a field of the panel.
bool TCustomKivPanel::Monochrome() const { return FCanvas->GetMonochrome(); }
void TCustomKivPanel::SetMonochrome(bool v) { FCanvas->SetMonochrome(v); }

void TCustomKivPanel::SetView3D(bool v) {
  if (FView3D == v) return;
  StoreAndInvalidate(*this, FView3D, v);
  // Listeners get the 3D event only when the value really changes, because equal values returned
  // above.
  TKivView3DEvent event;
  BroadcastEvent(event);
}

void TCustomKivPanel::SetColor(TColor v) {
  StoreAndInvalidate(*this, FColor, v);
}
void TCustomKivPanel::SetBevelInner(TBevelCut v) {
  StoreAndInvalidate(*this, FBevelInner, v);
}
void TCustomKivPanel::SetBevelOuter(TBevelCut v) {
  StoreAndInvalidate(*this, FBevelOuter, v);
}
void TCustomKivPanel::SetBevelWidth(std::int32_t v) {
  // The bevel width is clamped to at least 1 and the border width to at least 0.
  StoreAndInvalidate(*this, FBevelWidth, std::max(v, 1));
}
void TCustomKivPanel::SetBorderWidth(std::int32_t v) {
  StoreAndInvalidate(*this, FBorderWidth, std::max(v, 0));
}

void TCustomKivPanel::SetBounds(std::int32_t width, std::int32_t height) {
  if (FWidth == width && FHeight == height) return;
  // Negative sizes are stored as 0.
  FWidth = std::max(width, 0);
  FHeight = std::max(height, 0);
  // A rounded window has to follow the new size; while loading, Loaded applies it once instead.
  if (FBorderRound > 0 && !HasState(classlib::csLoading)) ApplyWindowRound();
  Invalidate();
}

void TCustomKivPanel::ApplyWindowRound() {
  // FInRegion keeps a call made while the host is applying the round from applying it again.
  // Without a host nothing is done.
  if (FInRegion || FHost == nullptr) return;
  FInRegion = true;
  // A round below 1 is passed to the host as 0.
  FHost->SetWindowRound(FBorderRound >= 1 ? FBorderRound : 0);
  FInRegion = false;
}

void TCustomKivPanel::Loaded() {
  classlib::TComponent::Loaded();
  // Setters skip the window round while loading, so it is applied here once streaming has
  // finished.
  ApplyWindowRound();
}

void TCustomKivPanel::DefineProperties(classlib::TFiler& filer) {
  classlib::TComponent::DefineProperties(filer);
  // This stream property is read-only: it has no writer and is not stored. The ident "bsSingle"
  // shows the border pen; any other ident hides it.
  filer.DefineProperty(
      "BorderStyle", [this](classlib::TReader& r) { FBorder->SetVisible(r.ReadIdent() == "bsSingle"); }, nullptr,
      false);
}

void TCustomKivPanel::Assign(const classlib::TPersistent& source) {
  // Fields are copied directly rather than through their setters, so the panel is invalidated once
  // at the end instead of for each field.
  if (auto* p = dynamic_cast<const TCustomKivPanel*>(&source)) {
    FBorder->Assign(*p->FBorder);
    FBorderRound = p->FBorderRound;
    // Only the buffering flag of the source's canvas is copied, onto this panel's own canvas.
    FCanvas->SetBuffered(p->FCanvas->GetBuffered());
    std::copy(p->FPrintMargins, p->FPrintMargins + 4, FPrintMargins);
    FPrintProportional = p->FPrintProportional;
    FPrintResolution = p->FPrintResolution;
    std::copy(p->FMargins, p->FMargins + 4, FMargins);
    SetMonochrome(p->Monochrome());
    FShadow->Assign(*p->FShadow);
    FView3D = p->FView3D;
    FView3DOptions->Assign(*p->FView3DOptions);
    FChart3DPercent = p->FChart3DPercent;
    FColor = p->FColor;
    Invalidate();
    return;
  }
  // A source that is not a panel goes to the component's Assign.
  classlib::TComponent::Assign(source);
}

// --- listeners and the mouse -----------------------------------------------

std::int32_t TCustomKivPanel::AddListener(IKivEventListener* listener) {
  return AddUniqueToList(FListeners, listener);
}

void TCustomKivPanel::RemoveListener(IKivEventListener* listener) {
  // Erase-remove drops every entry equal to the listener; a listener that is not in the list is a
  // no-op.
  FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), listener), FListeners.end());
}

void TCustomKivPanel::BroadcastEvent(TKivEvent& event) {
  if (HasState(classlib::csDestroying)) return;
  event.Sender = this;
  // Only mouse events can be cut short: once FCancelMouse is true after a listener returns, the
  // rest of the listeners are skipped.
  const bool mouse = dynamic_cast<TKivMouseEvent*>(&event) != nullptr;
  // A copy: a listener may remove itself while it handles the event.
  const std::vector<IKivEventListener*> listeners = FListeners;
  for (IKivEventListener* l : listeners) {
    l->KivEvent(event);
    if (mouse && FCancelMouse) break;
  }
}

void TCustomKivPanel::BroadcastMouseEvent(TKivMouseEventKind kind, TMouseButton button,
                                          TShiftState shift, std::int32_t x, std::int32_t y) {
  // With no listeners, no event is built at all.
  if (FListeners.empty()) return;
  TKivMouseEvent event;
  event.Event = kind;
  event.Button = button;
  event.Shift = shift;
  event.X = x;
  event.Y = y;
  BroadcastEvent(event);
}

void TCustomKivPanel::MouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
  // Each press clears a cancel left over from before. MouseUp does not clear it, so a cancel made
  // during the press or a move also stops the release.
  FCancelMouse = false;
  BroadcastMouseEvent(meDown, button, shift, x, y);
}

void TCustomKivPanel::MouseUp(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
  BroadcastMouseEvent(meUp, button, shift, x, y);
}

void TCustomKivPanel::MouseMove(TShiftState shift, std::int32_t x, std::int32_t y) {
  FCancelMouse = false;
  // The flag is cleared even in design state, but move events are not broadcast there.
  if (!HasState(classlib::csDesigning)) BroadcastMouseEvent(meMove, mbLeft, shift, x, y);
}

// Cancelling only clears the flag; it broadcasts nothing.
void TCustomKivPanel::MouseCancel(TMouseButton) { FCancelMouse = false; }

void TCustomKivPanel::CancelMouse() {
  // Restores the cursor, releases the mouse through the host, and ends any active panning.
  RestoreCursor();
  if (FHost != nullptr) FHost->ReleaseMouse();
  FPanning->Active = false;
}

void TCustomKivPanel::SetCursor(TCursor v) {
  // FSavedCursor keeps the chosen cursor apart from FShownCursor, so ShowCursor can show another
  // one without losing it.
  FSavedCursor = v;
  ShowCursor(v);
}

void TCustomKivPanel::ShowCursor(TCursor v) {
  FShownCursor = v;
  if (FHost != nullptr) FHost->SetCursor(v);
}

// Without a host the result is the default point.
TPoint TCustomKivPanel::GetCursorPos() const { return FHost != nullptr ? FHost->CursorPos() : TPoint{}; }

// --- drawing ----------------------------------------------------------------

void TCustomKivPanel::RecalcWidthHeight() {
  // The chart's inset adds the border width, the bevel width once for each bevel that is not
  // bvNone, and the width of a visible border pen. For example, a border width of 2, two bevels of
  // width 1 and a pen of width 1 give an inset of 5.
  std::int32_t inset = FBorderWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBorder->Visible()) inset += FBorder->Width();
  const TChartRectResult r = CalcChartRect(FChartBounds, inset, FMargins, FMarginUnits, FWidth, FHeight);
  FChartRect = r.ChartRect;
  FChartWidth = r.ChartWidth;
  FChartHeight = r.ChartHeight;
  FChartXCenter = r.ChartXCenter;
  FChartYCenter = r.ChartYCenter;
}

void TCustomKivPanel::Draw(TCanvas* canvas, const TRect& rect) {
  // InitWindow gives the bounds that RecalcWidthHeight turns into the chart rectangle.
  // InternalDraw then draws, and ShowImage puts the image on the target.
  FChartBounds = FCanvas->InitWindow(canvas, FView3DOptions.get(), FColor, FView3D, rect);
  RecalcWidthHeight();
  InternalDraw(FChartBounds);
  FCanvas->ShowImage(canvas, FDelegateCanvas, rect);
}

void TCustomKivPanel::Paint() {
  // During printing, Paint does nothing. Otherwise a full Draw happens only when the canvas cannot
  // redraw its kept bitmap.
  if (FPrinting) return;
  if (!FCanvas->ReDrawBitmap()) Draw(FDelegateCanvas, GetRectangle());
}

std::unique_ptr<TBitmap> TCustomKivPanel::CreateChartBitmap(TColor backColor, const TRect& rect) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(rect.Width(), rect.Height());
  TCanvas& target = bitmap->Canvas();
  // The bitmap's canvas is filled only when the back colour is not white.
  if (backColor != clWhite)
    target.Painter().fillRect(QRect(0, 0, rect.Width(), rect.Height()), ToQColor(backColor));
  const bool buffered = FCanvas->GetBuffered();
  // Buffering is switched off so Draw paints straight into the bitmap. The flag is restored on
  // both the normal path and the exception path.
  FCanvas->SetBuffered(false);
  try {
    Draw(&target, rect);
  } catch (...) {
    FCanvas->SetBuffered(buffered);
    throw;
  }
  FCanvas->SetBuffered(buffered);
  bitmap->ReleaseCanvas();
  return bitmap;
}

void TCustomKivPanel::HairlinePrintPen(TPen& pen) const {
  // While printing, a pen of width 1 that is not solid is set to width 0.
  if (FPrinting && pen.Width() == 1 && pen.Style() != psSolid) pen.SetWidth(0);
}

bool TCustomKivPanel::CanClip() const {
  // A canvas with full rotation never clips; every other canvas can.
  if (FCanvas->GetSupportsFullRotation()) return false;
  // Printing and recorded pictures clip by the unit-wide options, which are on.
  return true;
}

void DrawBevel(TCanvas3D& c, TBevelCut bevel, TRect& rect, std::int32_t width, std::int32_t round) {
  // Only lowered and raised cuts draw anything; bvNone and bvSpace leave rect unchanged.
  if (bevel != bvLowered && bevel != bvRaised) return;
  const TColor light = clBtnHighlight, dark = clBtnShadow;
  // A rounded bevel is one round rectangle in a single colour, after which rect shrinks by the
  // width on each side. A square bevel uses Frame3D, with the light and dark colours swapped
  // between raised and lowered.
  if (round >= 1) {
    c.Brush().SetStyle(bsClear);
    c.Pen().SetColor(bevel == bvRaised ? light : dark);
    c.RoundRect(rect, round, round);
    rect = {rect.Left + width, rect.Top + width, rect.Right - width, rect.Bottom - width};
  } else {
    c.Frame3D(rect, bevel == bvRaised ? light : dark, bevel == bvRaised ? dark : light, width);
  }
}

void TCustomKivPanel::DrawPanelBevels(TRect rect) {
  TCanvas3D& c = *FCanvas;
  c.Brush().SetStyle(bsClear);
  c.Brush().SetBitmap(nullptr);
  if (FBorder->Visible()) {
    c.AssignVisiblePen(*FBorder);
    const std::int32_t w = FBorder->Width();
    if (!FBorder->SmallDots() && w > 1) {
      // A wide pen is centred on its path: move the path in by half the width.
      const std::int32_t half = (w - 1) / 2, extra = (w - 1) % 2;
      rect = {rect.Left + half + extra, rect.Top + half + extra, rect.Right - half, rect.Bottom - half};
    }
    if (FBorderRound < 1)
      c.Rectangle(rect);
    else
      c.RoundRect(rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1, FBorderRound, FBorderRound);
    // The space kept inside the border is 1 for small dots and the pen width otherwise, plus 1 for
    // a square border. For example, w = 2 on a square border gives 3.
    std::int32_t inner = FBorder->SmallDots() ? 1 : w;
    if (FBorderRound < 1 && !FBorder->SmallDots()) ++inner;
    rect = {rect.Left + inner, rect.Top + inner, rect.Right - inner, rect.Bottom - inner};
  }
  // When printing, the bevels and the border frame are not drawn at all.
  if (FPrinting) return;
  // The pen is reset because AssignVisiblePen may have left it with another style, width, mode or
  // dots.
  c.Pen().SetStyle(psSolid);
  c.Pen().SetWidth(1);
  c.Pen().SetMode(pmCopy);
  c.Pen().SetVisible(true);
  c.Pen().SetSmallDots(false);
  // The order is the outer bevel, then the border-width frame in the panel colour, then the inner
  // bevel, each working inside the rect the step before left.
  DrawBevel(c, FBevelOuter, rect, FBevelWidth, FBorderRound);
  if (FBorderWidth > 0) c.Frame3D(rect, FColor, FColor, FBorderWidth);
  DrawBevel(c, FBevelInner, rect, FBevelWidth, FBorderRound);
}

// --- TCustomKivPanelExtended -------------------------------------------------

const TClassInfo& TCustomKivPanelExtended::StaticClassInfo() {
  // BackImage and Gradient are written only while they exist, through HasBackImage and
  // HasGradient, so reading the getters does not make them stored.
  static const TClassInfo info =
      TClassBuilder<TCustomKivPanelExtended>("TCustomKivPanelExtended", TCustomKivPanel::StaticClassInfo())
          .Property("AllowPanning", &TCustomKivPanelExtended::AllowPanning,
                    &TCustomKivPanelExtended::SetAllowPanning, pmBoth)
          .TypeName("TPanningMode")
          .Names({"pmNone", "pmHorizontal", "pmVertical", "pmBoth"})
          .SubObject("BackImage", &TCustomKivPanelExtended::BackImage)
          .TypeName("TPicture")
          .Stored([](const TCustomKivPanelExtended& p) { return p.HasBackImage(); })
          .Property("BackImageInside", &TCustomKivPanelExtended::BackImageInside,
                    &TCustomKivPanelExtended::SetBackImageInside, false)
          .Property("BackImageMode", &TCustomKivPanelExtended::BackImageMode,
                    &TCustomKivPanelExtended::SetBackImageMode, pbmStretch)
          .TypeName("TKivBackImageMode")
          .Names({"pbmStretch", "pbmTile", "pbmCenter"})
          .Property("BackImageTransp", &TCustomKivPanelExtended::BackImageTransp,
                    &TCustomKivPanelExtended::SetBackImageTransp, false)
          .SubObject("Gradient", &TCustomKivPanelExtended::Gradient)
          .TypeName("TKivGradient")
          .Stored([](const TCustomKivPanelExtended& p) { return p.HasGradient(); })
          .SubObject("Zoom", &TCustomKivPanelExtended::Zoom)
          .TypeName("TKivZoom")
          .Build();
  return info;
}

TCustomKivPanelExtended::TCustomKivPanelExtended(classlib::TComponent* owner)
    : TCustomKivPanel(owner), FZoom(std::make_unique<TKivZoom>()) {}

TCustomKivPanelExtended::~TCustomKivPanelExtended() = default;

TPicture* TCustomKivPanelExtended::BackImage() const {
  // Asking for the image creates it, even through const, so HasBackImage checks the field instead.
  // The change callback needs the non-const Invalidate.
  if (!FBackImage)
    FBackImage = std::make_unique<TPicture>([this] { const_cast<TCustomKivPanelExtended*>(this)->Invalidate(); });
  return FBackImage.get();
}

void TCustomKivPanelExtended::SetBackImage(TPicture* v) {
  // A null argument drops the image. Any other picture is copied into this panel's own picture.
  if (v == nullptr) {
    FBackImage.reset();
    Invalidate();
  } else {
    BackImage()->Assign(*v);
  }
}

void TCustomKivPanelExtended::SetBackImageInside(bool v) {
  StoreAndInvalidate(*this, FBackImageInside, v);
}

void TCustomKivPanelExtended::SetBackImageMode(TKivBackImageMode v) {
  StoreAndInvalidate(*this, FBackImageMode, v);
}

bool TCustomKivPanelExtended::BackImageTransp() const {
  // The image counts as transparent only when a graphic exists. The setter below does nothing
  // without one, so the value is not kept.
  return FBackImage && FBackImage->Graphic() != nullptr && FBackImage->Graphic()->Transparent();
}

void TCustomKivPanelExtended::SetBackImageTransp(bool v) {
  if (FBackImage && FBackImage->Graphic() != nullptr) {
    FBackImage->Graphic()->SetTransparent(v);
    Invalidate();
  }
}

TKivGradient* TCustomKivPanelExtended::Gradient() const {
  // The gradient is created lazily, the same way as the back image.
  if (!FGradient)
    FGradient = std::make_unique<TKivGradient>([this] { const_cast<TCustomKivPanelExtended*>(this)->Invalidate(); });
  return FGradient.get();
}

void TCustomKivPanelExtended::SetGradient(TKivGradient* v) {
  if (v == nullptr) {
    FGradient.reset();
    Invalidate();
  } else {
    Gradient()->Assign(*v);
  }
}

bool TCustomKivPanelExtended::HasBackImage() const {
  return FBackImage && FBackImage->Graphic() != nullptr;
}

void TCustomKivPanelExtended::UndoZoomDone() {
  // OnUndoZoom runs while FZoomed is still true; the flag is cleared last.
  if (OnUndoZoom) OnUndoZoom();
  Invalidate();
  FZoomed = false;
}

void TCustomKivPanelExtended::DefineProperties(classlib::TFiler& filer) {
  TCustomKivPanel::DefineProperties(filer);
  // These read-only stream properties are forwarded to the zoom object; none of them is written
  // back.
  filer.DefineProperty(
      "AllowZoom", [this](classlib::TReader& r) { FZoom->SetAllow(r.ReadBoolean()); }, nullptr, false);
  filer.DefineProperty(
      "AnimatedZoom", [this](classlib::TReader& r) { FZoom->SetAnimated(r.ReadBoolean()); }, nullptr, false);
  filer.DefineProperty(
      "AnimatedZoomSteps", [this](classlib::TReader& r) { FZoom->SetAnimatedSteps(r.ReadInteger()); }, nullptr,
      false);
  const auto& m = PrintMargins();
  // PrintMargins is written only when some margin differs from 15.
  const bool stored = std::any_of(std::begin(m), std::end(m), [](std::int32_t v) { return v != 15; });
  filer.DefineProperty(
      "PrintMargins",
      [this](classlib::TReader& r) {
        // Reads a list of exactly four integers and passes them to SetPrintMargins.
        std::int32_t read[4];
        r.ReadListBegin();
        for (std::int32_t& v : read) v = r.ReadInteger();
        r.ReadListEnd();
        SetPrintMargins(read);
      },
      [this](classlib::TWriter& w) {
        w.WriteListBegin();
        for (std::int32_t v : PrintMargins()) w.WriteInteger(v);
        w.WriteListEnd();
      },
      stored);
}

void TCustomKivPanelExtended::Assign(const classlib::TPersistent& source) {
  if (auto* p = dynamic_cast<const TCustomKivPanelExtended*>(&source)) {
    // A source without an image or a gradient makes this panel drop its own, through the null
    // branch of the setters.
    SetBackImage(p->FBackImage.get());
    FBackImageInside = p->FBackImageInside;
    FBackImageMode = p->FBackImageMode;
    SetGradient(p->FGradient.get());
    FPanningMode = p->FPanningMode;
    FZoom->Assign(*p->FZoom);
  }
  // The base Assign always runs. For a panel source it copies the shared fields and invalidates
  // once.
  TCustomKivPanel::Assign(source);
}

void TCustomKivPanelExtended::FillPanelRect(const TRect& rect) {
  TCanvas3D& c = Canvas();
  // A visible gradient replaces the solid fill completely.
  if (FGradient && FGradient->Visible()) {
    DrawGradient(c, *FGradient, rect);
    return;
  }
  // There is no solid fill while printing or when the colour is clNone.
  if (Printing() || Color() == clNone) return;
  c.Brush().SetBitmap(nullptr);
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(Color());
  c.FillRect(rect);
}

void TCustomKivPanelExtended::DrawPanelBackground(const TRect& rect) {
  TCanvas3D& c = Canvas();
  TRect r = rect;
  // With a shadow, the whole rectangle is first painted in the host's parent colour, or in the
  // panel colour when there is no host or that colour is clNone. The rectangle then shrinks by the
  // shadow's sizes and the shadow is drawn.
  if (Shadow()->Size() > 0) {
    const TColor parent = Host() != nullptr ? Host()->ParentColor() : clNone;
    c.Brush().SetBitmap(nullptr);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(parent != clNone ? parent : Color());
    c.FillRect(r);
    r.Right -= Shadow()->HorizSize();
    r.Bottom -= Shadow()->VertSize();
    DrawShadowRect(c, *Shadow(), r);
  }
  FillPanelRect(r);
  // The image is drawn here only when it is not meant to sit inside the chart; the bevels are
  // drawn only on canvases without full rotation.
  if (HasBackImage() && !FBackImageInside) DrawBackImage(r, 0);
  if (!c.GetSupportsFullRotation()) DrawPanelBevels(r);
}

void TCustomKivPanelExtended::DrawBackImage(const TRect& rect, std::int32_t z) {
  if (!HasBackImage()) return;
  TCanvas3D& c = Canvas();
  const TGraphic* graphic = FBackImage->Graphic();
  TRect r = rect;
  const bool ortho3D = c.Is3D() && c.IsOrthogonal();
  // Stretch mode returns before any clipping. A flat image (z < 1) is drawn directly. In 2D or
  // orthogonal 3D the rectangle is first moved to depth z. Other 3D views use StretchImageInto.
  if (FBackImageMode == pbmStretch) {
    if (z < 1) {
      c.StretchDraw(r, graphic);
    } else if (!c.Is3D() || ortho3D) {
      r = c.Calculate3DPosition(r, z);
      if (!View3D()) ++r.Top;
      c.StretchDraw(r, graphic);
    } else {
      c.StretchImageInto(r, graphic, z);
    }
    return;
  }
  const bool clip = CanClip();
  // The drawing is clipped to a cube reaching depth z, or to the rectangle at depth 0, and
  // unclipped at the end.
  if (clip) {
    if (z != 0)
      c.ClipCube(r, 0, z);
    else
      c.ClipRectangle(r);
  }
  if (z > 0 && ortho3D) r = c.Calculate3DPosition(r, z);
  const int gw = graphic->Width(), gh = graphic->Height();
  if (FBackImageMode == pbmCenter) {
    // The centred image may not cover the whole rectangle, so the fill is laid first.
    FillPanelRect(r);
    // For example, a 200-pixel-wide image in a 100-pixel-wide rect gives dx = 50, and the image is
    // drawn from Left - 50. A 100-pixel-wide image in a 300-pixel-wide rect gives dx = -100, so it
    // starts at Left + 100.
    const std::int32_t dx = (gw - r.Width()) / 2, dy = (gh - r.Height()) / 2;
    r = {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
    if (z < 1)
      c.Draw(r.Left, r.Top, graphic);
    else
      c.StretchImageInto(r, graphic, z);
  } else if (gw > 0 && gh > 0) {
    // In non-orthogonal 3D at a depth, each tile is stretched into its cell at that depth.
    const bool cells = z > 0 && c.Is3D() && !c.IsOrthogonal();
    // Tiles start at the top-left corner. The last row and column may reach past the rectangle,
    // and clipping trims them when CanClip allows it.
    for (std::int32_t y = 0; y < r.Height(); y += gh)
      for (std::int32_t x = 0; x < r.Width(); x += gw) {
        if (cells)
          c.StretchImageInto({r.Left + x, r.Top + y, r.Left + x + gw, r.Top + y + gh}, graphic, z);
        else
          c.Draw(r.Left + x, r.Top + y, graphic);
      }
  }
  if (clip) c.UnClipRectangle();
}

namespace {

// The zoom rectangle's outline: dashes of ZoomDash pixels, by turns
// inverting the picture and flipping the top bit of each of its colour
// channels. Inverting shows best on light and dark pictures but hardly on
// middle grey; the flip moves every channel by exactly half its range. So
// on any picture (a light or dark panel, a gradient, a black chart, the
// series' lines) every pair of dashes holds one that differs from what lies
// beneath by half the range at least, in every channel.
constexpr std::int32_t ZoomDash = 4;
constexpr TColor ZoomInvert = 0xFFFFFF;
constexpr TColor ZoomHalfFlip = 0x808080;

// Each pixel of the outline of the rectangle left .. right - 1, top ..
// bottom - 1 exclusive-or'd once, with ZoomInvert or ZoomHalfFlip by dash,
// around from the top-left corner: drawn again, the picture is as it was.
void DrawZoomOutline(TCanvas3D& c, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  const std::int32_t w = right - left, h = bottom - top;
  // An empty or inverted rectangle draws nothing.
  if (w <= 0 || h <= 0) return;
  struct TSide {
    std::int32_t X, Y, Dx, Dy, Length;
  };
  // The sides, each ending before the next one's first pixel; one line
  // when the rectangle is a pixel wide or high.
  std::vector<TSide> sides;
  if (w == 1 || h == 1) {
    // For example, w = 1 and h = 5 give one vertical line of 5 pixels.
    sides.push_back({left, top, w == 1 ? 0 : 1, w == 1 ? 1 : 0, std::max(w, h)});
  } else {
    // For example, w = 5 and h = 3 give sides of 4, 2, 4 and 2 pixels: 12 in all, each pixel of
    // the outline exactly once.
    sides = {{left, top, 1, 0, w - 1},
             {right - 1, top, 0, 1, h - 1},
             {right - 1, bottom - 1, -1, 0, w - 1},
             {left, bottom - 1, 0, -1, h - 1}};
  }
  c.Brush().SetStyle(bsClear);
  c.Pen().SetStyle(psSolid);
  c.Pen().SetWidth(1);
  c.Pen().SetMode(pmXor);
  // Two passes, one for each tone, so the pen colour changes only once per pass.
  for (const int tone : {0, 1}) {
    c.Pen().SetColor(tone == 0 ? ZoomInvert : ZoomHalfFlip);
    std::int32_t along = 0;  // pixels of the outline before the side's first
    for (const TSide& side : sides) {
      // The runs of this tone on the side, each ending before its end pixel.
      for (std::int32_t at = 0; at < side.Length;) {
        // For example, along + at = 6 gives dash 1 and a run of at most 8 - 6 = 2. Even dashes
        // belong to the invert pass and odd ones to the flip pass.
        const std::int32_t dash = (along + at) / ZoomDash;
        const std::int32_t run = std::min(side.Length - at, (dash + 1) * ZoomDash - (along + at));
        if (dash % 2 == tone) {
          c.MoveTo(side.X + side.Dx * at, side.Y + side.Dy * at);
          c.LineTo(side.X + side.Dx * (at + run), side.Y + side.Dy * (at + run));
        }
        // The next run starts where this one stopped, so the dash phase carries on across corners
        // through along.
        at += run;
      }
      along += side.Length;
    }
  }
}

}  // namespace

void TCustomKivPanelExtended::DrawZoomRectangle() {
  DrawOverPicture([this](TCanvas3D& c) {
    // The back colour is masked to its three colour channels.
    const TColor back = ColorToRGB(GetBackColor()) & 0xFFFFFF;
    const TKivZoom& z = *FZoom;
    // The two zoom corners are put in order, so dragging in any direction gives the same
    // rectangle.
    const TRect r{std::min(z.X0, z.X1), std::min(z.Y0, z.Y1), std::max(z.X0, z.X1), std::max(z.Y0, z.Y1)};
    // The fill, when the zoom has one, as the Part's exclusive-or of the
    // brush colour with the panel colour; a hatched brush lays its lines
    // only, as the window system lays any hatch: between them the picture
    // shows through.
    if (z.HasBrush() && z.Brush()->Style() != bsClear) {
      // Under the not-xor mode a pixel of the panel colour becomes NOT(back xor brush xor NOT
      // back), which is the brush colour itself. Other pixels are changed in a way that drawing
      // the same fill again undoes.
      c.AssignBrush(*z.Brush(), (ColorToRGB(z.Brush()->Color()) ^ (0xFFFFFF - back)) & 0xFFFFFF);
      c.Pen().SetStyle(psClear);
      c.Pen().SetMode(pmNotXor);
      const int savedMode = c.GetBackMode();
      // A transparent background mode leaves the picture visible between a hatched brush's lines;
      // the old mode is restored right after.
      c.SetBackMode(TRANSPARENT);
      c.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
      c.SetBackMode(savedMode);
    }
    // The outline in the two tones, not in the pen's colour: a colour of its
    // own exclusive-or'd so shows on the panel's colour only (and the
    // generator's black pen on a black chart not at all). A hidden pen
    // draws none.
    if (z.Pen()->Visible() && z.Pen()->Style() != psClear) DrawZoomOutline(c, r.Left, r.Top, r.Right, r.Bottom);
    // The copy mode is restored for whatever is drawn next.
    c.Pen().SetMode(pmCopy);
  });
}

// --- framed shapes ----------------------------------------------------------

const TClassInfo& TKivCustomShapeBrushPen::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TKivCustomShapeBrushPen>("TKivCustomShapeBrushPen",
                                             classlib::TPersistent::StaticClassInfo())
          .Build();
  return info;
}

// Any change to the brush or the pen invalidates the shape.
TKivCustomShapeBrushPen::TKivCustomShapeBrushPen(TCustomKivPanel* parent)
    : FParent(parent),
      FBrush(std::make_unique<TChartBrush>([this] { Invalidate(); })),
      FPen(std::make_unique<TChartPen>([this] { Invalidate(); })) {}

TKivCustomShapeBrushPen::~TKivCustomShapeBrushPen() = default;

void TKivCustomShapeBrushPen::SetVisible(bool v) {
  StoreAndInvalidate(*this, FVisible, v);
}

void TKivCustomShapeBrushPen::Assign(const classlib::TPersistent& source) {
  // Copies the brush, the pen and the visibility. Any other source goes to the persistent Assign.
  if (auto* s = dynamic_cast<const TKivCustomShapeBrushPen*>(&source)) {
    FBrush->Assign(*s->FBrush);
    FPen->Assign(*s->FPen);
    FVisible = s->FVisible;
    return;
  }
  classlib::TPersistent::Assign(source);
}

const TClassInfo& TKivCustomShape::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TKivCustomShape>("TKivCustomShape", TKivCustomShapeBrushPen::StaticClassInfo()).Build();
  return info;
}

const TClassInfo& TKivShape::StaticClassInfo() {
  // Creatable lets the stream construct a TKivShape by its name.
  static const TClassInfo info =
      ShapeClassBuilder<TKivShape>("TKivShape", TKivCustomShape::StaticClassInfo()).Creatable().Build();
  return info;
}

TKivCustomShape::TKivCustomShape(TCustomKivPanel* parent)
    : TKivCustomShapeBrushPen(parent),
      FFont(std::make_unique<TKivFont>([this] { Invalidate(); })),
      FShadow(std::make_unique<TKivShadow>([this] { Invalidate(); })) {
  // Sets the shadow's initial colour and size before any streamed value can replace them.
  FShadow->InitDefaults(clBlack, 3);
}

TKivCustomShape::~TKivCustomShape() = default;

void TKivCustomShape::SetBevel(TBevelCut v) {
  StoreAndInvalidate(*this, FBevel, v);
}
void TKivCustomShape::SetBevelWidth(std::int32_t v) {
  // The bevel width is clamped to at least 1.
  StoreAndInvalidate(*this, FBevelWidth, std::max(v, 1));
}
void TKivCustomShape::SetColor(TColor v) {
  StoreAndInvalidate(*this, FColor, v);
}
void TKivCustomShape::SetShapeStyle(TChartObjectShapeStyle v) {
  StoreAndInvalidate(*this, FShapeStyle, v);
}
void TKivCustomShape::SetTransparency(std::int32_t v) {
  StoreAndInvalidate(*this, FTransparency, v);
}
void TKivCustomShape::SetTransparent(bool v) {
  StoreAndInvalidate(*this, FTransparent, v);
}

TKivGradient* TKivCustomShape::Gradient() const {
  // The gradient is created on first access, even through const.
  if (!FGradient) FGradient = std::make_unique<TKivGradient>([this] { Invalidate(); });
  return FGradient.get();
}

void TKivCustomShape::SetGradient(TKivGradient* v) {
  if (v == nullptr)
    FGradient.reset();
  else
    Gradient()->Assign(*v);
  // The shape is invalidated on both paths, including when the gradient is dropped.
  Invalidate();
}

void TKivCustomShape::DefineProperties(classlib::TFiler& filer) {
  TKivCustomShapeBrushPen::DefineProperties(filer);
  // Read-only stream properties, forwarded to the shadow object.
  filer.DefineProperty(
      "ShadowColor", [this](classlib::TReader& r) { Shadow()->SetColor(ReadColorValue(r)); }, nullptr, false);
  filer.DefineProperty(
      "ShadowSize", [this](classlib::TReader& r) { Shadow()->SetSize(r.ReadInteger()); }, nullptr, false);
}

void TKivCustomShape::Assign(const classlib::TPersistent& source) {
  if (auto* s = dynamic_cast<const TKivCustomShape*>(&source)) {
    FBevel = s->FBevel;
    FBevelWidth = s->FBevelWidth;
    FColor = s->FColor;
    FFont->Assign(*s->FFont);
    // A source without a gradient makes this shape drop its own.
    if (s->FGradient)
      Gradient()->Assign(*s->FGradient);
    else
      FGradient.reset();
    FShapeStyle = s->FShapeStyle;
    FShadow->Assign(*s->FShadow);
    FTransparency = s->FTransparency;
    FTransparent = s->FTransparent;
  }
  // The base Assign always runs after this and copies the brush, the pen and the visibility.
  TKivCustomShapeBrushPen::Assign(source);
}

// Turns the rectangle's corners by angle degrees about its centre, in the order top-left,
// top-right, bottom-right, bottom-left. For example, at 90 degrees s = 1 and co = 0, so a corner
// offset of (-50, -20) becomes (-20, 50).
void RotatedCorners(const TRect& rect, double angle, TPoint (&corners)[4]) {
  const TPoint c = RectCenter(rect);
  const double a = angle * 3.14159265358979323846 / 180.0;
  const double s = std::sin(a), co = std::cos(a);
  const TPoint offsets[4] = {{rect.Left - c.X, rect.Top - c.Y},
                             {rect.Right - c.X, rect.Top - c.Y},
                             {rect.Right - c.X, rect.Bottom - c.Y},
                             {rect.Left - c.X, rect.Bottom - c.Y}};
  for (int i = 0; i < 4; ++i) {
    const double x = offsets[i].X, y = offsets[i].Y;
    corners[i] = {Round(x * co + y * s) + c.X, Round(-x * s + y * co) + c.Y};
  }
}

void TKivCustomShape::DrawRectRotated(TCanvas3D& canvas, const TRect& rect, double angle, std::int32_t z) {
  // A transparent shape draws nothing: no shadow, no body and no bevel.
  if (FTransparent) return;
  TPoint corners[4];
  // The corners are needed and computed only for a nonzero angle.
  if (angle != 0) RotatedCorners(rect, angle, corners);
  // Draws the outline moved by dx and dy, so the shadow can reuse it.
  auto outline = [&](TCanvas3D& c, std::int32_t dx, std::int32_t dy) {
    if (angle == 0) {
      const TRect r{rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
      // A canvas with full rotation draws a plain rectangle at depth z, whatever the shape style.
      if (c.GetSupportsFullRotation())
        c.RectangleWithZ(r, z);
      else if (FShapeStyle == fosRoundRectangle)
        c.RoundRect(r, 16, 16);
      else
        c.Rectangle(r);
    } else {
      TPoint moved[4];
      for (int i = 0; i < 4; ++i) moved[i] = {corners[i].X + dx, corners[i].Y + dy};
      c.Polygon(moved);
    }
  };
  std::unique_ptr<TKivBlend> blend;
  if (FTransparency != 0) {
    TRect area = rect;
    // For a turned shape the blended area is the bounding box of its four corners.
    if (angle != 0) {
      area = {corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
      for (const TPoint& p : corners) {
        area.Left = std::min(area.Left, p.X);
        area.Top = std::min(area.Top, p.Y);
        area.Right = std::max(area.Right, p.X);
        area.Bottom = std::max(area.Bottom, p.Y);
      }
    }
    blend = canvas.BeginBlending(area, FTransparency);
  }
  // The shadow: the outline moved by the shadow's sizes (plus the pen width), filled.
  if (FShadow->Size() > 0 && Brush()->Style() != bsClear && !canvas.GetSupportsFullRotation()) {
    // A visible pen widens the shadow's offset. For example, a shadow offset of 3 with a pen of
    // width 2 moves the shadow by 5.
    const std::int32_t extra = Pen()->Visible() ? Pen()->Width() : 0;
    canvas.Pen().SetStyle(psClear);
    canvas.Brush().SetBitmap(nullptr);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(FShadow->Color());
    std::unique_ptr<TKivBlend> shadowBlend;
    if (FShadow->Transparency() != 0) {
      const TRect moved{rect.Left + FShadow->HorizSize() + extra, rect.Top + FShadow->VertSize() + extra,
                        rect.Right + FShadow->HorizSize() + extra, rect.Bottom + FShadow->VertSize() + extra};
      shadowBlend = canvas.BeginBlending(moved, FShadow->Transparency());
    }
    outline(canvas, FShadow->HorizSize() + extra, FShadow->VertSize() + extra);
    // The shadow's own blending ends before the body is drawn.
    if (shadowBlend) canvas.EndBlending(std::move(shadowBlend));
  }
  // The body: a visible gradient fills it and the outline draws only the frame.
  if (FGradient && FGradient->Visible()) {
    // The corner radius of 16 here matches the RoundRect in the outline.
    if (angle == 0)
      DrawGradient(canvas, *FGradient, rect, FShapeStyle == fosRoundRectangle ? 16 : 0);
    else
      DrawGradient(canvas, *FGradient, corners);
    // The brush is cleared so the outline drawn next frames the gradient without covering it.
    canvas.Brush().SetBitmap(nullptr);
    canvas.Brush().SetStyle(bsClear);
  } else {
    canvas.AssignBrush(*Brush(), FColor);
  }
  canvas.AssignVisiblePen(*Pen());
  outline(canvas, 0, 0);
  // Only an unturned shape gets a bevel, drawn with square corners into a copy so rect stays as it
  // was.
  if (angle == 0 && FBevel != bvNone) {
    TRect inner = rect;
    DrawBevel(canvas, FBevel, inner, FBevelWidth, 0);
  }
  // The outer blending ends last and covers both the shadow and the body.
  if (blend) canvas.EndBlending(std::move(blend));
}

}  // namespace chart
