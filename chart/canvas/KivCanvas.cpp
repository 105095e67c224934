// The drawing operations every surface shares: style selection, text with
// shadows, gradient fills, frames, and the 3D primitives built on the 2D ones
// and the projection.
//
// Tested by: chart/tests/KivCanvasTest.cpp, chart/tests/KivCanvasQtTest.cpp
#include "chart/canvas/KivCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chart/canvas/KivGraphics.h"

namespace chart {

// --- blending ---------------------------------------------------------------

std::unique_ptr<TKivBlend> TKivCanvas::BeginBlending(const TRect& rect, std::int32_t transparency) {
  // Only the low seven bits are kept, so the value stays in 0..127: 200 becomes 72. The value is
  // held on the canvas until EndBlending, so a second BeginBlending before that call changes the
  // transparency the first blend is applied with.
  FBlendTransparency = transparency & 127;
  return NewBlend(rect);
}

void TKivCanvas::EndBlending(std::unique_ptr<TKivBlend> blend) {
  // A null blend does nothing.
  if (blend) blend->DoBlend(FBlendTransparency);
}

// --- style selection --------------------------------------------------------

void TKivCanvas::AssignVisiblePenColor(const TPen& pen, TColor color) {
  // On a monochrome canvas every pen is black, whatever colour was asked for.
  if (IsMonochrome()) color = clBlack;
  if (auto* chartPen = dynamic_cast<const TChartPen*>(&pen)) {
    // An invisible chart pen leaves a cleared pen and skips the colour, so nothing is stroked.
    if (!chartPen->Visible()) {
      Pen().SetStyle(psClear);
      return;
    }
    Pen().Assign(*chartPen);
  } else {
    // A plain pen makes a plain cosmetic or round-ended pen.
    Pen().Assign(pen);
    Pen().SetSmallDots(false);
    Pen().SetEndStyle(esRound);
    Pen().SetVisible(true);
  }
  // The colour is set last, so it overrides whatever colour the assigned pen carried.
  Pen().SetColor(color);
}

void TKivCanvas::AssignBrushColor(const TChartBrush& brush, TColor color, TColor background) {
  // Monochrome fills are white, so shapes show only the black pens forced in
  // AssignVisiblePenColor.
  if (IsMonochrome()) color = clWhite;
  // An image brush paints its picture over an opaque background of the given colour. The brush
  // style from the chart brush is not copied in this case.
  if (brush.HasImage()) {
    Brush().SetStyle(bsClear);
    Brush().SetBitmap(brush.Image()->Graphic());
    Brush().SetColor(color);
    SetBackMode(OPAQUE);
    SetBackColor(background);
    return;
  }
  // Clearing the bitmap keeps an image from an earlier call from staying on the brush.
  Brush().SetBitmap(nullptr);
  // Colour and style are written only when they differ from the current ones.
  if (Brush().Color() != color) Brush().SetColor(color);
  if (Brush().Style() != brush.Style()) Brush().SetStyle(brush.Style());
  // clNone as the background leaves it transparent; any other colour is painted opaque behind the
  // brush.
  if (background != clNone) {
    SetBackMode(OPAQUE);
    SetBackColor(background);
  } else {
    SetBackMode(TRANSPARENT);
  }
}

// This always asks for a transparent background, unless the brush has an image, which forces an
// opaque one.
void TKivCanvas::AssignBrush(const TChartBrush& brush, TColor color) {
  AssignBrushColor(brush, color, clNone);
}

void TKivCanvas::AssignFont(TKivFont& font) {
  // The caller's font is itself changed: it takes the canvas font's pixels per inch before it is
  // copied in.
  font.SetPixelsPerInch(Font().PixelsPerInch());
  Font().Assign(font);
  // FFontZoom is a percentage: size 10 at zoom 150 becomes Round(10 * 150 * 0.01) = 15. At exactly
  // 100 the size is copied unchanged.
  if (FFontZoom != 100.0) Font().SetSize(Round(font.Size() * FFontZoom * 0.01));
  if (IsMonochrome()) Font().SetColor(clBlack);
  if (FCharExtra != font.InterCharSize()) FCharExtra = font.InterCharSize();
  // The canvas keeps a pointer to the caller's font, not a copy. TextOut, TextWidth and TextHeight
  // read its shadow, outline and gradient, so the font must stay alive until another AssignFont or
  // ResetState replaces it.
  FCurrentFont = &font;
  // The cast yields null when this canvas is not a TCanvas3D.
  font.SetLastCanvas(dynamic_cast<TCanvas3D*>(this));
}

// Clearing the current font here also turns off shadows, outlines and gradients in TextOut and the
// shadow widths in TextWidth and TextHeight.
void TKivCanvas::ResetState() {
  Pen().SetColor(clBlack);
  Pen().SetWidth(1);
  Pen().SetStyle(psSolid);
  Pen().SetMode(pmCopy);
  Pen().SetVisible(true);
  Pen().SetSmallDots(false);
  Brush().SetBitmap(nullptr);
  Brush().SetColor(clWhite);
  Brush().SetStyle(bsSolid);
  Font().SetColor(clBlack);
  Font().SetSize(10);
  FCurrentFont = nullptr;
  FCharExtra = 0;
  SetBackColor(clWhite);
  SetBackMode(TRANSPARENT);
  SetTextAlign(0);
}

void TKivCanvas::SetDarkBrush(TColor color, std::int32_t amount) {
  // A system colour darkens from the colour it paints in, so a dark side
  // matches its own lit face.
  const TColor dark = ApplyDark(ColorToRGB(color), amount);
  // A solid brush takes the dark colour itself. With any other style the brush colour stays, and
  // the background behind the pattern is darkened instead.
  if (Brush().Style() == bsSolid)
    Brush().SetColor(dark);
  else
    SetBackColor(dark);
}

// --- lines and frames -------------------------------------------------------

void TKivCanvas::DoHorizLine(std::int32_t x0, std::int32_t x1, std::int32_t y) {
  MoveTo(x0, y);
  LineTo(x1, y);
}

void TKivCanvas::DoVertLine(std::int32_t x, std::int32_t y0, std::int32_t y1) {
  MoveTo(x, y0);
  LineTo(x, y1);
}

void TKivCanvas::LineSegments(std::span<const TPoint> points) {
  // No points draws nothing; one point only moves the pen.
  if (points.empty()) return;
  MoveTo(points[0].X, points[0].Y);
  for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i].X, points[i].Y);
}

void TKivCanvas::UprightBars(std::span<const TUprightBar> bars) {
  for (const TUprightBar& b : bars) {
    // The line is drawn before the body, so a filled body covers the part of the line inside it.
    if (b.Line) DoVertLine(b.X, b.LineFrom, b.LineTo);
    Brush().SetColor(b.Color);
    Rectangle(b.Body);
  }
}

void TKivCanvas::Line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  MoveTo(x0, y0);
  LineTo(x1, y1);
}

// Rings are drawn inside rect, and rect is changed in place to the area left inside them. For
// {0,0,10,10} with width 2, the rings run through pixels 0..9 and 1..8, and rect ends as
// {2,2,8,8}. A width of zero or less draws nothing and leaves rect unchanged.
void TKivCanvas::Frame3D(TRect& rect, TColor topColor, TColor bottomColor, std::int32_t width) {
  Pen().SetWidth(1);
  Pen().SetStyle(psSolid);
  Pen().SetVisible(true);
  Pen().SetSmallDots(false);
  // Right and Bottom become the last pixel inside, so the ring corners are inclusive coordinates.
  --rect.Right;
  --rect.Bottom;
  for (std::int32_t i = 0; i < width; ++i) {
    Pen().SetColor(topColor);
    const TPoint top[3] = {{rect.Left, rect.Bottom}, {rect.Left, rect.Top}, {rect.Right, rect.Top}};
    Polyline(top);
    Pen().SetColor(bottomColor);
    // Each polyline leaves out its end pixel: ending one pixel beyond the
    // bottom-left corner closes the frame.
    const TPoint bottom[3] = {
        {rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left - 1, rect.Bottom}};
    Polyline(bottom);
    ++rect.Left;
    ++rect.Top;
    --rect.Right;
    --rect.Bottom;
  }
  // Right and Bottom go back to exclusive bounds for the caller.
  ++rect.Right;
  ++rect.Bottom;
}

// --- text -------------------------------------------------------------------

namespace {

bool HasShadowOffset(const TKivFont* font) {
  // A shadow with no offset would sit exactly under the text, so it counts as no shadow.
  return font != nullptr && font->HasShadow() &&
         (font->Shadow()->HorizSize() != 0 || font->Shadow()->VertSize() != 0);
}

}  // namespace

// The shadow is drawn first and the text over it. With a horizontal size of 3, the shadow goes to
// x + 3 and the text stays at x. With -3, the shadow stays at x and the text moves to x + 3.
// Either way the pair spans three pixels beyond x, as TextWidth counts.
void TKivCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
  TKivFont* font = FCurrentFont;
  if (HasShadowOffset(font)) {
    const TKivShadow& shadow = *font->Shadow();
    std::int32_t sx = x, sy = y;
    // A positive size moves the shadow; a negative one moves the text instead.
    if (shadow.HorizSize() > 0)
      sx += shadow.HorizSize();
    else
      x -= shadow.HorizSize();
    if (shadow.VertSize() > 0)
      sy += shadow.VertSize();
    else
      y -= shadow.VertSize();
    std::unique_ptr<TKivBlend> blend;
    // A transparent shadow is drawn inside a blend over the shadow text's box, whose width and
    // height include the shadow offsets.
    if (shadow.Transparency() != 0) {
      const std::int32_t w = TextWidth(text), h = TextHeight(text);
      std::int32_t left = sx;
      // The box moves left by half or all of the text width for centred or right-aligned text, so
      // it covers where the aligned shadow lands.
      const unsigned horiz = GetTextAlign() & TA_CENTER;
      if (horiz == TA_CENTER)
        left = sx - w / 2;
      else if (horiz == TA_RIGHT)
        left = sx - w;
      blend = BeginBlending({left, sy, left + w, sy + h}, shadow.Transparency());
    }
    // The shadow is always plain text in the shadow colour, even when the text itself has an
    // outline or gradient.
    RawTextOut(sx, sy, text, shadow.Color());
    if (blend) EndBlending(std::move(blend));
  }
  // With no current font, or with neither an outline nor a gradient visible, the text is drawn
  // plainly in the canvas font colour.
  const bool outline = font != nullptr && font->HasOutLine() && font->OutLine()->Visible();
  const bool gradient = font != nullptr && font->HasGradient() && font->Gradient()->Visible();
  if (!outline && !gradient)
    RawTextOut(x, y, text, Font().Color());
  else
    PathTextOut(x, y, text, outline ? font->OutLine() : nullptr,
                gradient ? font->Gradient() : nullptr);
}

std::int32_t TKivCanvas::TextWidth(const std::string& text) {
  std::int32_t w = RawTextWidth(text);
  // Any shadow widens the text by its horizontal offset in either direction. A raw width of 40
  // with a size of -3 gives 43, the span TextOut covers.
  if (FCurrentFont != nullptr && FCurrentFont->HasShadow())
    w += std::abs(FCurrentFont->Shadow()->HorizSize());
  return w;
}

std::int32_t TKivCanvas::TextHeight(const std::string& text) {
  std::int32_t h = RawTextHeight(text);
  if (FCurrentFont != nullptr && FCurrentFont->HasShadow())
    h += std::abs(FCurrentFont->Shadow()->VertSize());
  return h;
}

void TKivCanvas::RotateLabel(std::int32_t x, std::int32_t y, const std::string& text, double angle) {
  Brush().SetStyle(bsClear);
  // Only one turn is taken off, and only from 361 up: 400 becomes 40, while 360 stays 360.
  if (angle >= 361) angle -= 360;
  // The angle applies to this label only; the previous angle is put back afterwards.
  const double savedAngle = FTextAngle;
  FTextAngle = angle;
  TextOut(x, y, text);
  FTextAngle = savedAngle;
}

void TCanvas3D::RotateLabel(std::int32_t x, std::int32_t y, const std::string& text, double angle) {
  const std::int32_t savedSize = FTextSize;
  // When the projection zooms text, the size is scaled and kept at least 1: size 8 at zoom 0.05
  // rounds to 0 and becomes 1. FTextSize is restored after the label.
  if (FProjection.ZoomText && FProjection.ZoomFactor != 1.0)
    FTextSize = std::max(Round(Font().Size() * FProjection.ZoomFactor), 1);
  TKivCanvas::RotateLabel(x, y, text, angle);
  FTextSize = savedSize;
}

// --- gradient fills ---------------------------------------------------------

namespace {

TRect Normalised(TRect r) {
  // Swapping keeps Width and Height non-negative for mirrored rectangles.
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

// Paints rectangles in solid colours and puts the brush back afterwards.
class TBandPainter {
 public:
  // The brush's colour, style and bitmap are saved before it is switched to solid with no image.
  // The destructor restores all three on every exit from the scope that holds the painter.
  explicit TBandPainter(TKivCanvas& canvas)
      : FCanvas(canvas),
        FColor(canvas.Brush().Color()),
        FStyle(canvas.Brush().Style()),
        FBitmap(canvas.Brush().Bitmap()) {
    FCanvas.Brush().SetBitmap(nullptr);
    FCanvas.Brush().SetStyle(bsSolid);
  }
  ~TBandPainter() {
    FCanvas.Brush().SetColor(FColor);
    FCanvas.Brush().SetStyle(FStyle);
    FCanvas.Brush().SetBitmap(FBitmap);
  }
  void Fill(TColor color, std::int32_t left, std::int32_t top, std::int32_t right,
            std::int32_t bottom) {
    // Empty or inverted bands are skipped, so a band that rounds to no thickness draws nothing.
    if (right <= left || bottom <= top) return;
    FCanvas.Brush().SetColor(color);
    FCanvas.FillRect({left, top, right, bottom});
  }

 private:
  TKivCanvas& FCanvas;
  TColor FColor;
  TBrushStyle FStyle;
  const TGraphic* FBitmap;
};

}  // namespace

void TKivCanvas::GradientFill(const TRect& rect, TColor startColor, TColor endColor,
                              TGradientDirection direction, std::int32_t balance) {
  const TRect r = Normalised(rect);
  // Bands mix channels, so system colours become the colours they paint in first.
  startColor = ColorToRGB(startColor);
  endColor = ColorToRGB(endColor);
  if (direction == gdRadial) {
    RadialFill(r, startColor, endColor, 0, 0, balance);
    return;
  }
  // Radial has already returned, so this swap covers bottom-top, right-left, from-centre and both
  // corner fills.
  if (direction != gdTopBottom && direction != gdLeftRight) std::swap(startColor, endColor);
  const std::int32_t w = r.Width(), h = r.Height();
  switch (direction) {
    case gdTopBottom:
    case gdBottomTop:
    case gdLeftRight:
    case gdRightLeft: {
      // Top-bottom and bottom-top stack horizontal bands along the height; the other two stack
      // vertical bands along the width.
      const bool horizontal = direction == gdTopBottom || direction == gdBottomTop;
      const std::int32_t e = horizontal ? h : w;
      // At least two pixels are needed so that the last band index, n - 1, is above zero.
      if (e < 2) return;
      // There are at most 256 bands, so a longer extent gives some bands more than one pixel.
      const std::int32_t n = std::min<std::int32_t>(e, 256);
      TBandPainter painter(*this);
      for (std::int32_t i = 0; i < n; ++i) {
        const TColor c = GradientBandColor(startColor, endColor, i, n - 1, balance);
        // Band edges are i * e / n, computed in 64 bits, so the bands tile the extent exactly.
        // With e = 600 and n = 256, band 0 spans 0..2, band 1 spans 2..4 and band 2 spans 4..7.
        const std::int32_t from = static_cast<std::int32_t>(static_cast<std::int64_t>(i) * e / n);
        const std::int32_t to = static_cast<std::int32_t>(static_cast<std::int64_t>(i + 1) * e / n);
        // Bands are counted from the bottom (or right) edge.
        if (horizontal)
          painter.Fill(c, r.Left, r.Bottom - to, r.Right, r.Bottom - from);
        else
          painter.Fill(c, r.Right - to, r.Top, r.Right - from, r.Bottom);
      }
      return;
    }
    case gdFromCenter: {
      // Rings step inward one pixel per side until each half is reached. A side that reaches its
      // half stops while the other keeps going. A 6 by 4 rectangle gives rings at insets (0,0),
      // (1,1) and (2,2), with colour positions 0, 2 and 4 out of 5.
      const std::int32_t hw = w >> 1, hh = h >> 1, d = hw + hh;
      // A rectangle under 2 pixels in both directions has no ring to draw.
      if (d == 0) return;
      TBandPainter painter(*this);
      std::int32_t xk = 0, yk = 0;
      while (yk < hh || xk < hw) {
        const TColor c = GradientBandColor(startColor, endColor, xk + yk, d, balance);
        // Each ring is four one-pixel strips for its left, right, top and bottom edges. Strips
        // that collapse to nothing are skipped by Fill.
        painter.Fill(c, r.Left + xk, r.Top + yk, r.Left + xk + 1, r.Bottom - yk);
        painter.Fill(c, r.Right - xk - 1, r.Top + yk, r.Right - xk, r.Bottom - yk);
        painter.Fill(c, r.Left + xk, r.Top + yk, r.Right - xk, r.Top + yk + 1);
        painter.Fill(c, r.Left + xk, r.Bottom - yk - 1, r.Right - xk, r.Bottom - yk);
        if (xk < hw) ++xk;
        if (yk < hh) ++yk;
      }
      return;
    }
    case gdFromTopLeft:
    case gdFromBottomLeft: {
      const std::int32_t d = w + h;
      if (d == 0 || w <= 0 || h <= 0) return;
      const bool fromTop = direction == gdFromTopLeft;
      TBandPainter painter(*this);
      std::int32_t a = 0, b = 0;
      // a counts columns and b rows, and each stops at its side. For a 3 by 2 rectangle the steps
      // are (0,0), (1,1) and (2,2). The last step draws only column 2 at full height, and the
      // colour positions are 0, 2 and 4 out of 5.
      while (b < h || a < w) {
        const TColor c = GradientBandColor(startColor, endColor, a + b, d, balance);
        // Band max(a, b) around the corner: the column at a down (or up) to the
        // current row, and the current row from the left edge to the column.
        const std::int32_t row = std::min(b, h - 1), col = std::min(a, w - 1);
        if (fromTop) {
          if (a < w) painter.Fill(c, r.Left + a, r.Top, r.Left + a + 1, r.Top + row + 1);
          if (b < h) painter.Fill(c, r.Left, r.Top + b, r.Left + col + 1, r.Top + b + 1);
        } else {
          // From the bottom-left, the same bands are mirrored vertically and measured up from the
          // bottom edge.
          if (a < w) painter.Fill(c, r.Left + a, r.Bottom - 1 - row, r.Left + a + 1, r.Bottom);
          if (b < h) painter.Fill(c, r.Left, r.Bottom - 1 - b, r.Left + col + 1, r.Bottom - b);
        }
        if (b < h) ++b;
        if (a < w) ++a;
      }
      return;
    }
    case gdRadial:
      return;
  }
}

// The rectangle is filled with the end colour, then filled ellipses are painted from the largest
// ring inward, so each smaller one covers the middle of the one before. The pen is cleared so the
// rings have no outline. Pen style, brush colour and brush style are put back afterwards.
void TKivCanvas::RadialFill(const TRect& rect, TColor start, TColor end, std::int32_t radialX,
                            std::int32_t radialY, std::int32_t balance) {
  const TRect r = Normalised(rect);
  start = ColorToRGB(start);
  end = ColorToRGB(end);
  const std::int32_t w = r.Width(), h = r.Height();
  // bigN is the ring scale, at most 255. n, the outermost ring drawn, drops by one when the width,
  // or else the height, is odd. For 100 by 60, both are 100.
  const std::int32_t bigN = std::min<std::int32_t>(255, std::max(w, h));
  std::int32_t n = bigN;
  if (w % 2 != 0)
    --n;
  else if (h % 2 != 0)
    --n;
  // An empty rectangle has no rings to divide into.
  if (n < 0 || bigN == 0) return;
  // The centre sits one pixel right of and below the rectangle's midpoint, and is moved further by
  // radialX and radialY.
  const double cx = radialX + 1 + (static_cast<double>(r.Left) + r.Right) * 0.5;
  const double cy = radialY + 1 + (static_cast<double>(r.Top) + r.Bottom) * 0.5;
  // hx and hy are the half-size added per ring: for 100 by 60 they are 0.5 and 0.3, so ring 100
  // spans the whole rectangle.
  const double hx = w * 0.5 / bigN, hy = h * 0.5 / bigN;
  const TPenStyle penStyle = Pen().Style();
  const TColor brushColor = Brush().Color();
  const TBrushStyle brushStyle = Brush().Style();
  Pen().SetStyle(psClear);
  Brush().SetStyle(bsSolid);
  Brush().SetColor(end);
  // The end colour first covers the corners the ellipses never reach.
  FillRect(r);
  for (std::int32_t k = n; k >= 0; --k) {
    Brush().SetColor(RadialRingColor(start, end, k, n, bigN, balance));
    Ellipse(Round(cx - k * hx), Round(cy - k * hy), Round(cx + k * hx), Round(cy + k * hy));
  }
  Brush().SetColor(brushColor);
  Brush().SetStyle(brushStyle);
  Pen().SetStyle(penStyle);
}

// --- TCanvas3D: projection helpers -----------------------------------------

TRect TCanvas3D::Calculate3DPosition(const TRect& r, std::int32_t z) const {
  // Only two corners are projected, so under rotation the result need not enclose the projected
  // rectangle; RectFromRectZ projects all four.
  const TPoint a = Calculate3DPosition(r.Left, r.Top, z);
  const TPoint b = Calculate3DPosition(r.Right, r.Bottom, z);
  return {a.X, a.Y, b.X, b.Y};
}

TRect TCanvas3D::RectFromRectZ(const TRect& r, std::int32_t z) const {
  const TPoint p[4] = {Calculate3DPosition(r.Left, r.Top, z), Calculate3DPosition(r.Right, r.Top, z),
                       Calculate3DPosition(r.Right, r.Bottom, z),
                       Calculate3DPosition(r.Left, r.Bottom, z)};
  // This is the bounding box of the four projected corners, made exclusive at right and bottom:
  // corners spanning x 10..20 give Left 10 and Right 21.
  TRect out{p[0].X, p[0].Y, p[0].X, p[0].Y};
  for (const TPoint& q : p) {
    out.Left = std::min(out.Left, q.X);
    out.Top = std::min(out.Top, q.Y);
    out.Right = std::max(out.Right, q.X);
    out.Bottom = std::max(out.Bottom, q.Y);
  }
  ++out.Right;
  ++out.Bottom;
  return out;
}

// --- TCanvas3D: primitives --------------------------------------------------

TColor TCanvas3D::GetPixel3D(std::int32_t x, std::int32_t y, std::int32_t z) {
  const TPoint p = Calculate3DPosition(x, y, z);
  return GetPixel(p.X, p.Y);
}

void TCanvas3D::SetPixel3D(std::int32_t x, std::int32_t y, std::int32_t z, TColor color) {
  const TPoint p = Calculate3DPosition(x, y, z);
  // A wider pen draws a zero-length line instead of a single pixel, so the dot takes the pen's
  // width.
  if (Pen().Width() != 1) {
    MoveTo(p.X, p.Y);
    LineTo(p.X, p.Y);
  } else {
    SetPixel(p.X, p.Y, color);
  }
}

void TCanvas3D::MoveTo3D(std::int32_t x, std::int32_t y, std::int32_t z) {
  const TPoint p = Calculate3DPosition(x, y, z);
  MoveTo(p.X, p.Y);
}

void TCanvas3D::LineTo3D(std::int32_t x, std::int32_t y, std::int32_t z) {
  const TPoint p = Calculate3DPosition(x, y, z);
  LineTo(p.X, p.Y);
}

void TCanvas3D::HorizLine3D(std::int32_t x0, std::int32_t x1, std::int32_t y, std::int32_t z) {
  MoveTo3D(x0, y, z);
  LineTo3D(x1, y, z);
}

void TCanvas3D::VertLine3D(std::int32_t x, std::int32_t y0, std::int32_t y1, std::int32_t z) {
  MoveTo3D(x, y0, z);
  LineTo3D(x, y1, z);
}

void TCanvas3D::ZLine3D(std::int32_t x, std::int32_t y, std::int32_t z0, std::int32_t z1) {
  MoveTo3D(x, y, z0);
  LineTo3D(x, y, z1);
}

void TCanvas3D::LineWithZ(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                          std::int32_t z) {
  MoveTo3D(x0, y0, z);
  LineTo3D(x1, y1, z);
}

void TCanvas3D::Plane3D(const TPoint& a, const TPoint& b, std::int32_t z0, std::int32_t z1) {
  // The points run around the quad, a and b at z1 and then back at z0, so the polygon does not
  // cross itself. FFourPoints is shared with the other plane helpers and Cube, and PolygonFour
  // draws whatever it holds.
  FFourPoints[0] = Calculate3DPosition(a, z1);
  FFourPoints[1] = Calculate3DPosition(b, z1);
  FFourPoints[2] = Calculate3DPosition(b, z0);
  FFourPoints[3] = Calculate3DPosition(a, z0);
  PolygonFour();
}

void TCanvas3D::PlaneWithZ(const TPoint& p1, const TPoint& p2, const TPoint& p3, const TPoint& p4,
                           std::int32_t z) {
  FFourPoints[0] = Calculate3DPosition(p1, z);
  FFourPoints[1] = Calculate3DPosition(p2, z);
  FFourPoints[2] = Calculate3DPosition(p3, z);
  FFourPoints[3] = Calculate3DPosition(p4, z);
  PolygonFour();
}

void TCanvas3D::PlaneFour3D(const TPoint (&points)[4], std::int32_t z0, std::int32_t z1) {
  // The first two points go to z0 and the last two to z1, so points 1 and 2 are the pair joined
  // across the depth.
  FFourPoints[0] = Calculate3DPosition(points[0], z0);
  FFourPoints[1] = Calculate3DPosition(points[1], z0);
  FFourPoints[2] = Calculate3DPosition(points[2], z1);
  FFourPoints[3] = Calculate3DPosition(points[3], z1);
  PolygonFour();
}

void TCanvas3D::PolygonWithZ(std::span<const TPoint> points, std::int32_t z) {
  std::vector<TPoint> projected;
  projected.reserve(points.size());
  for (const TPoint& p : points) projected.push_back(Calculate3DPosition(p, z));
  Polygon(projected);
}

void TCanvas3D::PolylineWithZ(std::span<const TPoint> points, std::int32_t z) {
  std::vector<TPoint> projected;
  projected.reserve(points.size());
  for (const TPoint& p : points) projected.push_back(Calculate3DPosition(p, z));
  Polyline(projected);
}

void TCanvas3D::RectangleWithZ(const TRect& r, std::int32_t z) {
  PlaneWithZ({r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}, z);
}

void TCanvas3D::RectangleY(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t z0,
                           std::int32_t z1) {
  // This is a horizontal plane at height top, from left to right and across the depth z0..z1.
  FFourPoints[0] = Calculate3DPosition(left, top, z1);
  FFourPoints[1] = Calculate3DPosition(right, top, z1);
  FFourPoints[2] = Calculate3DPosition(right, top, z0);
  FFourPoints[3] = Calculate3DPosition(left, top, z0);
  PolygonFour();
}

void TCanvas3D::RectangleZ(std::int32_t left, std::int32_t top, std::int32_t bottom, std::int32_t z0,
                           std::int32_t z1) {
  // This is a vertical plane at x = left, from top to bottom and across the depth.
  FFourPoints[0] = Calculate3DPosition(left, top, z1);
  FFourPoints[1] = Calculate3DPosition(left, bottom, z1);
  FFourPoints[2] = Calculate3DPosition(left, bottom, z0);
  FFourPoints[3] = Calculate3DPosition(left, top, z0);
  PolygonFour();
}

void TCanvas3D::TriangleWithZ(const TPoint& p1, const TPoint& p2, const TPoint& p3, std::int32_t z) {
  const TPoint p[3] = {Calculate3DPosition(p1, z), Calculate3DPosition(p2, z),
                       Calculate3DPosition(p3, z)};
  Polygon(p);
}

void TCanvas3D::Triangle3D(const TPoint (&points)[3], const std::int32_t (&z)[3], TColor color) {
  // The colour is applied only when the brush fills, and the brush keeps it after the call.
  if (Brush().Style() != bsClear) Brush().SetColor(color);
  const TPoint p[3] = {Calculate3DPosition(points[0], z[0]), Calculate3DPosition(points[1], z[1]),
                       Calculate3DPosition(points[2], z[2])};
  Polygon(p);
}

void TCanvas3D::RotateLabel3D(std::int32_t x, std::int32_t y, std::int32_t z, const std::string& text,
                              double angle) {
  const TPoint p = Calculate3DPosition(x, y, z);
  RotateLabel(p.X, p.Y, text, angle);
}

void TCanvas3D::TextOut3D(std::int32_t x, std::int32_t y, std::int32_t z, const std::string& text) {
  const TPoint p = Calculate3DPosition(x, y, z);
  // The size is overridden only when zooming actually changes it, with a minimum of 1. The
  // previous FTextSize is put back before returning.
  if (FProjection.ZoomText && FProjection.ZoomFactor != 1.0) {
    const std::int32_t size = std::max(Round(Font().Size() * FProjection.ZoomFactor), 1);
    if (size != Font().Size()) {
      const std::int32_t saved = FTextSize;
      FTextSize = size;
      TextOut(p.X, p.Y, text);
      FTextSize = saved;
      return;
    }
  }
  TextOut(p.X, p.Y, text);
}

void TCanvas3D::Sphere(std::int32_t x, std::int32_t y, double radius, std::int32_t z) {
  // The sphere is drawn as a flat circle at depth z through EllipseWithZ.
  const std::int32_t r = Round(radius);
  EllipseWithZ(x - r, y - r, x + r, y + r, z);
}

void TCanvas3D::EllipseWithZ(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                             std::int32_t z) {
  if (!FProjection.Is3D) {
    // In 2D the far corner is moved out by one pixel before Ellipse is called.
    Ellipse(x1, y1, x2 + 1, y2 + 1);
    return;
  }
  if (FProjection.IsOrthogonal) {
    const TPoint a = Calculate3DPosition(x1, y1, z);
    const TPoint b = Calculate3DPosition(x2, y2, z);
    Ellipse(a.X, a.Y, b.X, b.Y);
    return;
  }
  const std::int32_t cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const std::int32_t rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
  // 64 points at steps of 9 degrees: the outline runs past its start, as the
  // original outline does, so a partly hidden ring still closes.
  TPoint p[64];
  p[0] = Calculate3DPosition(cx, y2, z);
  constexpr double Step = 2.0 * 3.14159265358979323846 / 40.0;
  for (int i = 1; i < 64; ++i) {
    const double a = i * Step;
    p[i] = Calculate3DPosition(cx + Trunc(rx * std::sin(a)), cy + Trunc(ry * std::cos(a)), z);
  }
  // A filled ellipse is a fan of 63 triangles from the projected centre, drawn without a pen. The
  // outline follows with the caller's pen.
  if (Brush().Style() != bsClear) {
    const TPenStyle saved = Pen().Style();
    Pen().SetStyle(psClear);
    const TPoint centre = Calculate3DPosition(cx, cy, z);
    for (int i = 1; i < 64; ++i) {
      const TPoint tri[3] = {centre, p[i - 1], p[i]};
      Polygon(tri);
    }
    Pen().SetStyle(saved);
  }
  if (Pen().Style() != psClear) Polyline(p);
}

void TCanvas3D::Arrow(bool filled, const TPoint& from, const TPoint& to, std::int32_t headWidth,
                      std::int32_t headHeight, std::int32_t z) {
  const double dx = static_cast<double>(to.X) - from.X, dy = static_cast<double>(to.Y) - from.Y;
  const double length = std::sqrt(dx * dx + dy * dy);
  // A zero-length arrow has no direction; the negated test also rejects NaN.
  if (!(length > 0)) return;
  const double ux = dx / length, uy = dy / length;  // along the arrow
  const double vx = -uy, vy = ux;                    // across it
  auto at = [&](double along, double across) {
    return TPoint{Round(from.X + along * ux + across * vx), Round(from.Y + along * uy + across * vy)};
  };
  // The head's base lies headHeight back from the tip. From (0,0) to (100,0), with a head 20 wide
  // and 30 high, the base is at x = 70 and the head corners are at (70,10) and (70,-10).
  const double base = length - headHeight;
  const TPoint head1 = at(base, 0.5 * headWidth), head2 = at(base, -0.5 * headWidth);
  // An open arrow is the shaft plus two strokes drawn back from the tip.
  if (!filled) {
    MoveTo3D(from.X, from.Y, z);
    LineTo3D(to.X, to.Y, z);
    LineTo3D(head1.X, head1.Y, z);
    MoveTo3D(to.X, to.Y, z);
    LineTo3D(head2.X, head2.Y, z);
    return;
  }
  // A filled arrow is one polygon whose shaft is half the head's width: in the example it runs
  // from (0,±5) to (70,±5).
  const TPoint outline[7] = {to,
                             head1,
                             at(base, 0.25 * headWidth),
                             at(0, 0.25 * headWidth),
                             at(0, -0.25 * headWidth),
                             at(base, -0.25 * headWidth),
                             head2};
  PolygonWithZ(outline, z);
}

void TCanvas3D::ClipCube(const TRect& rect, std::int32_t minZ, std::int32_t maxZ) {
  if (!FProjection.Is3D) {
    // Without 3D, the clip is the rectangle less its left and top pixel, ending one pixel above
    // the bottom.
    ClipRectangle({rect.Left + 1, rect.Top + 1, rect.Right, rect.Bottom - 1});
    return;
  }
  const TView3DOptions* options = View3DOptions();
  const std::int32_t elevation = options ? options->Elevation() : 0;
  const std::int32_t rotation = options ? options->Rotation() : 0;
  // At elevation 270 with rotation 270 or 360, the clip is the rectangle between the projected
  // (Left, Top, minZ) and (Right, Top, maxZ).
  if (elevation == 270 && (rotation == 270 || rotation == 360)) {
    const TPoint a = Calculate3DPosition(rect.Left, rect.Top, minZ);
    const TPoint b = Calculate3DPosition(rect.Right, rect.Top, maxZ);
    ClipRectangle({a.X, a.Y, b.X, b.Y});
    return;
  }
  // A perspective view rotated below 270 sets no clip at all.
  if (!FProjection.IsOrthogonal && rotation < 270) return;
  // An OrthoAngle above 90 swaps which x side is near, so the six corners trace the box outline
  // from the other side.
  const bool leftwards = options != nullptr && options->OrthoAngle() > 90;
  const std::int32_t nearX = leftwards ? rect.Right : rect.Left;
  const std::int32_t farX = leftwards ? rect.Left : rect.Right;
  const TPoint hexagon[6] = {Calculate3DPosition(nearX, rect.Bottom, minZ),
                             Calculate3DPosition(nearX, rect.Top, minZ),
                             Calculate3DPosition(nearX, rect.Top, maxZ),
                             Calculate3DPosition(farX, rect.Top, maxZ),
                             Calculate3DPosition(farX, rect.Bottom, maxZ),
                             Calculate3DPosition(farX, rect.Bottom, minZ)};
  ClipPolygon(hexagon);
}

void TCanvas3D::Cube(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom,
                     std::int32_t z0, std::int32_t z1, bool darkSides) {
  // The undarkened colour is taken once, so each darkened face starts from it rather than from the
  // previous face's brush. With a non-solid brush, the background colour is the one darkened.
  const TColor base = Brush().Style() == bsSolid ? Brush().Color() : GetBackColor();
  auto P = [this](std::int32_t x, std::int32_t y, std::int32_t z) { return Calculate3DPosition(x, y, z); };
  // This is the sign of the cross product of the edges from corner 2 to corners 3 and 1. A
  // positive value means the projected face runs one way round and is treated as facing the
  // viewer.
  auto facing = [this]() {
    const TPoint* q = FFourPoints;
    return static_cast<double>(q[3].X - q[2].X) * (q[1].Y - q[2].Y) -
           static_cast<double>(q[1].X - q[2].X) * (q[3].Y - q[2].Y);
  };
  auto setFour = [this](TPoint a, TPoint b, TPoint c, TPoint d) {
    FFourPoints[0] = a;
    FFourPoints[1] = b;
    FFourPoints[2] = c;
    FFourPoints[3] = d;
  };
  // 1. the near or the far end face
  setFour(P(left, top, z0), P(right, top, z0), P(right, bottom, z0), P(left, bottom, z0));
  // Exactly one end face is drawn, the z0 one when it faces the viewer and otherwise the z1 one,
  // always in the undarkened brush.
  if (facing() > 0) {
    PolygonFour();
  } else {
    setFour(P(left, top, z1), P(right, top, z1), P(right, bottom, z1), P(left, bottom, z1));
    PolygonFour();
  }
  // 2. right side
  setFour(P(right, top, z0), P(right, top, z1), P(right, bottom, z1), P(right, bottom, z0));
  if (facing() > 0) {
    // Sides are darkened by KivSideDarkness; top and bottom use KivTopDarkness.
    if (darkSides) SetDarkBrush(base, KivSideDarkness);
    PolygonFour();
  }
  // 3. left side
  setFour(P(left, top, z0), P(left, top, z1), P(left, bottom, z1), P(left, bottom, z0));
  {
    const TPoint* q = FFourPoints;
    // Measured about corner 0, this test has the opposite sign to the right side's, so for
    // matching projected parallelograms at most one of the two sides is drawn.
    if (static_cast<double>(q[3].X - q[0].X) * (q[1].Y - q[0].Y) -
            static_cast<double>(q[1].X - q[0].X) * (q[3].Y - q[0].Y) > 0) {
      if (darkSides) SetDarkBrush(base, KivSideDarkness);
      PolygonFour();
    }
  }
  // 4. top
  setFour(P(left, top, z0), P(right, top, z0), P(right, top, z1), P(left, top, z1));
  {
    const TPoint* q = FFourPoints;
    // The top is measured about corner 1. The bottom lists its corners the other way round and
    // tests for a negative sign, so for matching parallelograms at most one of top and bottom is
    // drawn.
    if (static_cast<double>(q[0].X - q[1].X) * (q[2].Y - q[1].Y) -
            static_cast<double>(q[2].X - q[1].X) * (q[0].Y - q[1].Y) > 0) {
      if (darkSides) SetDarkBrush(base, KivTopDarkness);
      PolygonFour();
    }
  }
  // 5. bottom
  setFour(P(left, bottom, z0), P(left, bottom, z1), P(right, bottom, z1), P(right, bottom, z0));
  if (facing() < 0) {
    if (darkSides) SetDarkBrush(base, KivTopDarkness);
    PolygonFour();
  }
}

}  // namespace chart
