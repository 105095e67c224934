// The space an axis takes and its drawing: title, labels, axis line, ticks,
// grid and minor marks.
//
// Tested by: chart/tests/ChartAxisTest.cpp, chart/tests/AxisDrawTest.cpp
#include "chart/panel/ChartAxis.h"

#include <algorithm>
#include <cmath>

#include "chart/core/KivProcsDateTime.h"
#include "chart/core/KivProcsRoutines.h"
#include "chart/panel/AxisPanel.h"

namespace chart {

// --- space ------------------------------------------------------------------

std::int32_t TChartAxis::SizeTickAxis() const {
  // The room from the plot edge to where the labels start: axis pen width plus one, plus the major
  // tick length. Minor ticks start at the same place, so they only widen it when they are longer
  // than that sum. For example, pen 1 and tick 4 give 6, and minor ticks of 3 leave it at 6.
  std::int32_t s = 0;
  if (FAxisPen->Visible()) s = FAxisPen->Width() + 1;
  if (FTicks->Visible()) s += FTickLength;
  if (FMinorTicks->Visible()) s = std::max(s, FMinorTickLength);
  return s;
}

std::int32_t TChartAxis::SizeTitle() {
  // A nonzero stored title size takes the place of measuring.
  if (FTitleSize != 0) return FTitleSize;
  if (FChart == nullptr) return 0;
  TCanvas3D& c = FChart->Canvas();
  c.AssignFont(*FTitle->Font());
  const std::int32_t a = FTitle->Angle();
  // When the caption runs parallel to the axis it takes one font height across it; otherwise it
  // takes its full text width. On a horizontal axis, angle 0 costs the height and angle 90 the
  // caption width.
  const bool along = FHorizontal ? (a == 0 || a == 180) : (a == 90 || a == 270);
  return along ? c.FontHeight() : c.TextWidth(FTitle->Caption());
}

std::int32_t TChartAxis::SizeLabels() {
  if (FLabelsSize != 0) return FLabelsSize;
  if (FChart == nullptr) return 0;
  TCanvas3D& c = FChart->Canvas();
  c.AssignFont(*FLabelsFont);
  const bool along = FHorizontal ? (FLabelsAngle == 0 || FLabelsAngle == 180) : (FLabelsAngle == 90 || FLabelsAngle == 270);
  if (along) {
    int lines = 1;
    // Only the labels at the two range ends are counted, and the larger line count sets the band.
    if (FLabelsMultiLine) lines = std::max(LabelLineCount(LabelValue(FScale.IMinimum)), LabelLineCount(LabelValue(FScale.IMaximum)));
    return c.FontHeight() * std::max(1, lines);
  }
  // Labels that run across the axis need the width of the widest label.
  return MaxLabelsWidth();
}

std::int32_t TChartAxis::InwardMove(std::int32_t size) const {
  // Returns the axis offset from its chart-rect edge: a percentage of the rect height (horizontal
  // axes) or width (vertical axes), or a count of pixels.
  if (FChart == nullptr || FPositionPercent == 0) return 0;
  const TRect& r = FChart->ChartRect();
  std::int32_t m = FPositionUnits == muPercent ? Round((FHorizontal ? r.Height() : r.Width()) * FPositionPercent * 0.01)
                                               : Round(FPositionPercent);
  (void)size;
  // The two sign flips turn the offset inward. With percent 10 and a rect height of 300, a bottom
  // axis gets -30 (upwards), a top axis +30, a left axis moves right and a right axis moves left.
  if (FHorizontal) m = -m;
  if (FOtherSide) m = -m;
  return m;
}

// With inside set, the rect edge on the axis side is pulled in by the title, label and tick bands
// in that order. Each band's position is recorded as the edge after it is taken. Otherwise the
// rect is left alone, and the positions are laid out outward from its edge.
void TChartAxis::CalcRect(TRect& rect, bool inside) {
  if (FChart == nullptr) return;
  const bool titleShown = FTitle->Visible() && !FTitle->Caption().empty();
  auto sideEdge = [&](TRect& r) -> std::int32_t& {
    if (FHorizontal) return FOtherSide ? r.Top : r.Bottom;
    return FOtherSide ? r.Right : r.Left;
  };
  // Towards the outside: a bottom or right edge grows, a top or left one shrinks.
  const int outward = (FHorizontal ? !FOtherSide : FOtherSide) ? 1 : -1;
  if (inside) {
    std::int32_t& edge = sideEdge(rect);
    // A depth axis reserves no title, label or tick room here; its title is placed at the rect's
    // right edge.
    if (IsDepthAxis()) {
      FPosTitle = rect.Right;
    } else if (titleShown) {
      edge -= outward * SizeTitle();
      FPosTitle = edge;
    }
    if (Labels()) {
      if (!IsDepthAxis()) {
        CalcIncrement();
        edge -= outward * SizeLabels();
      }
      // The labels' position is the inner edge of the label band, and it is also set for depth
      // axes.
      FPosLabels = edge;
    }
    // The tick band includes the wall drawn beside this axis.
    const std::int32_t tick = SizeTickAxis() + FChart->WallSizeBeside(*this);
    if (tick > 0 && !IsDepthAxis()) edge -= outward * tick;
    // The offset moves the title and labels with the axis, but the rect edge is not moved by it.
    const std::int32_t move = InwardMove(0);
    FPosTitle += move;
    FPosLabels += move;
  } else {
    // Works on a copy so the caller's rect stays as it was.
    TRect r = rect;
    FPosAxis = sideEdge(r) + InwardMove(0);
    FPosLabels = FPosAxis + outward * SizeTickAxis();
    FPosTitle = FPosLabels + outward * SizeLabels();
  }
}

// --- drawing ------------------------------------------------------------------

void TChartAxis::Draw(bool calcPosition) {
  if (FChart == nullptr) return;
  TCanvas3D& c = FChart->Canvas();
  // The tick list is rebuilt on every draw by the label passes below. The tick, grid and minor
  // mark drawing at the end reads only this list.
  FTicks_.clear();
  RefreshDateTimeFlag();
  const TRect& r = FChart->ChartRect();
  // Without calcPosition, the axis keeps the position CalcRect gave it.
  if (calcPosition) {
    if (FHorizontal)
      FPosAxis = FOtherSide ? r.Top : r.Bottom;
    else
      FPosAxis = FOtherSide ? r.Right : r.Left;
    FPosAxis += InwardMove(0);
  }
  if (FTitle->Visible() && !FTitle->Caption().empty()) {
    c.AssignFont(*FTitle->Font());
    c.SetBackMode(TRANSPARENT);
    // A depth axis title is drawn at half the chart depth.
    if (IsDepthAxis()) {
      c.SetTextAlign(0);
      c.TextOut3D(FPosTitle, r.Bottom, FChart->Width3D() / 2, FTitle->Caption());
    } else {
      // Exponent splitting is switched off for the title, so a caption holding 'E' or 'e' is not
      // drawn as mantissa and exponent. The flag is restored afterwards.
      const bool exponent = FLabelsExponent;
      FLabelsExponent = false;
      if (FHorizontal)
        DrawAxisLabel(FScale.ICenterPos, FPosTitle, FTitle->Angle(), FTitle->Caption(), FTitle.get());
      else
        DrawAxisLabel(FPosTitle, FScale.ICenterPos, FTitle->Angle(), FTitle->Caption(), FTitle.get());
      FLabelsExponent = exponent;
    }
  }
  // Custom items, when present, replace every computed label.
  if (FItems->Count() == 0) {
    c.AssignFont(*FLabelsFont);
    // Measuring the range ends' texts for every label cost more than the label.
    struct TPassForm {
      bool& Known;
      ~TPassForm() { Known = false; }
    } passForm{FPassFormKnown};
    // The exponent form is decided once for the whole pass; LabelValue reads it while the flag is
    // set.
    FPassExponentForm = !FIsDateTime && LabelsInExponentForm();
    FPassFormKnown = true;
    const double inc = CalcIncrement();
    int stepIndex = dtNone;
    // For exact date-time labels, the step matching the set increment is raised to the first
    // calendar step not smaller than the computed increment, going no further than one year.
    if (FIsDateTime && FExactDateTime && FIncrement != 0) {
      stepIndex = FindDateTimeStep(FIncrement);
      if (stepIndex != dtNone)
        while (stepIndex < dtOneYear && DateTimeStep[stepIndex] < inc) ++stepIndex;
    }
    // Week-to-year steps still draw labels when the computed increment is not positive.
    const bool calendarStep = stepIndex >= dtOneWeek && stepIndex <= dtOneYear;
    if ((inc > 0 || calendarStep) && FScale.IMinimum <= FScale.IMaximum) {
      const TAxisLabelStyle style = FLabelStyle == talAuto ? CalcLabelStyle() : FLabelStyle;
      if (IsDepthAxis() && style == talText)
        DrawDepthTextLabels();
      else if (style == talValue)
        FLogarithmic ? DrawLogLabels() : DrawValueLabels(inc, stepIndex);
      else if (style == talMark || style == talText)
        DrawSeriesLabels(style);
    }
  } else {
    DrawItemLabels();
  }
  DrawTicksAndGrid();
}

void TChartAxis::DrawOneLabel(double value) {
  const std::int32_t p = CalcPosValue(value);
  // Positions at or beyond either end are dropped unless labels may sit on the axis ends.
  if (!FLabelsOnAxis && (p <= std::min(FScale.IStartPos, FScale.IEndPos) || p >= std::max(FScale.IStartPos, FScale.IEndPos)))
    return;
  // Ticks follow every value, even when labels are hidden, unless ticks go only with drawn labels.
  if (!FTickOnLabelsOnly) RecordTick(p);
  if (Labels()) {
    TCanvas3D& c = FChart->Canvas();
    c.AssignFont(*FLabelsFont);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetStyle(bsClear);
    const std::string text = LabelValue(value);
    if (IsDepthAxis()) {
      c.SetTextAlign(0);
      std::int32_t y = FChart->ChartRect().Bottom;
      const TView3DOptions* o = FChart->View3DOptions();
      // With a rotation of 360 or an orthogonal view, depth labels are lowered by half a font
      // height.
      if (o->Rotation() == 360 || o->Orthogonal()) y += c.FontHeight() / 2;
      c.TextOut3D(FPosLabels, y, p, text);
    } else if (FHorizontal) {
      DrawAxisLabel(p, FPosLabels, FLabelsAngle, text);
    } else {
      DrawAxisLabel(FPosLabels, p, FLabelsAngle, text);
    }
    if (FTickOnLabelsOnly) RecordTick(p);
  }
}

void TChartAxis::DrawValueLabels(double inc, int stepIndex) {
  for (const double v : ValueLabelValues(inc, stepIndex)) DrawOneLabel(v);
}

void TChartAxis::DrawLogLabels() {
  double lo = FScale.IMinimum;
  const double hi = FScale.IMaximum;
  if (lo == hi) return;
  // Non-positive minimums cannot take a logarithm: 0 becomes 0.1 and a negative minimum becomes
  // 1e-10.
  if (lo <= 0) lo = lo == 0 ? 0.1 : 1e-10;
  const double base = FLogarithmicBase;
  // Starts at the largest power of the base not above the minimum. With a minimum of 35 and base
  // 10, this is 10, which lies below the range and gets no label.
  double v = std::pow(base, std::floor(std::log(lo) / std::log(base)));
  const bool minor = FMinorGrid->Visible();
  // With a minor grid, an extra tick one power below the first and one above the last let minor
  // marks fill the partial decades at both ends.
  if (minor) RecordTick(CalcPosValue(v / base));
  double last = v;
  // The 1e-12 tolerance keeps a power that rounds just past the maximum, and the guard caps the
  // loop at 400 powers.
  for (int guard = 0; v <= hi * (1 + 1e-12) && guard < 400; ++guard) {
    if (v >= lo * (1 - 1e-12)) DrawOneLabel(v);
    last = v;
    v *= base;
  }
  if (minor) RecordTick(CalcPosValue(last * base));
}

void TChartAxis::DrawSeriesLabels(TAxisLabelStyle style) {
  TCanvas3D& c = FChart->Canvas();
  c.AssignFont(*FLabelsFont);
  // Decides which text extent lies along the axis: width on a horizontal axis unless the text is
  // upright, and width on a vertical axis only when it is.
  const bool along = FHorizontal ? (FLabelsAngle != 90 && FLabelsAngle != 270) : (FLabelsAngle == 90 || FLabelsAngle == 270);
  bool haveLast = false;
  std::int32_t lastPos = 0, lastHalf = 0;
  FChart->SeriesLabelsOfAxis(*this, style == talMark, [&](double value, const std::string& text) {
    if (value < FScale.IMinimum || value > FScale.IMaximum) return;
    const std::int32_t p = CalcPosValue(value);
    if (!FTickOnLabelsOnly) RecordTick(p);
    if (!Labels() || text.empty()) return;
    std::int32_t extent = along ? LabelWidth(text) : LabelHeight(text);
    // The separation grows the extent by 2% per unit. An extent of 40 with separation 10 becomes
    // 48, so half is 24.
    if (FLabelsSeparation != 0) extent += Trunc(extent * 0.02 * FLabelsSeparation);
    const std::int32_t half = extent / 2;
    bool draw = !haveLast || FLabelsSeparation == 0;
    // A label is drawn only if its half-extent clears the last drawn one. With the last label at
    // 100 (half 24), a new one at 140 with half 20 reaches 120, which is below 124, so it is
    // skipped.
    if (!draw) draw = p < lastPos ? p + half <= lastPos - lastHalf : p - half >= lastPos + lastHalf;
    if (!draw) return;
    if (FTickOnLabelsOnly) RecordTick(p);
    if (FHorizontal)
      DrawAxisLabel(p, FPosLabels, FLabelsAngle, text);
    else
      DrawAxisLabel(FPosLabels, p, FLabelsAngle, text);
    // Only drawn labels become the reference, so later labels are compared with the last one
    // shown.
    haveLast = true;
    lastPos = p;
    lastHalf = half;
  });
}

void TChartAxis::DrawDepthTextLabels() {
  if (FChart->SeriesCount() == 0) return;
  TCanvas3D& c = FChart->Canvas();
  // Each whole depth gets the centre of its slot, counted from the far end. With a range of 0..2,
  // depths 0, 1 and 2 map to 1.5, 0.5 and -0.5.
  for (int z = Round(FScale.IMinimum); z <= Round(FScale.IMaximum); ++z) {
    const std::int32_t p = CalcPosValue(FScale.IMaximum - z - 0.5);
    std::string text = FChart->SeriesTitleAtDepth(z);
    // The event may replace each depth title and receives the depth index.
    if (FChart->OnGetAxisLabel) FChart->OnGetAxisLabel(*this, nullptr, z, text);
    RecordTick(p);
    if (Labels() && !text.empty()) {
      c.AssignFont(*FLabelsFont);
      c.SetTextAlign(0);
      c.TextOut3D(FPosLabels, FChart->ChartRect().Bottom, p, text);
    }
  }
}

void TChartAxis::DrawItemLabels() {
  for (int i = 0; i < FItems->Count(); ++i) {
    TAxisItem* item = (*FItems)[i];
    // Items are filtered by the axis minimum and maximum, not by the scale's internal range.
    if (item->Value() < FMinimum || item->Value() > FMaximum) continue;
    const std::int32_t p = CalcPosValue(item->Value());
    if (!FTickOnLabelsOnly) RecordTick(p);
    // Hidden items still keep their tick.
    if (!item->Visible()) continue;
    FChart->Canvas().AssignFont(*item->Font());
    const std::string text = item->Text().empty() ? LabelValue(item->Value()) : item->Text();
    if (FHorizontal)
      DrawAxisLabel(p, FPosLabels, FLabelsAngle, text, item);
    else
      DrawAxisLabel(FPosLabels, p, FLabelsAngle, text, item);
    if (FTickOnLabelsOnly) RecordTick(p);
  }
}

void TChartAxis::DrawLabelLine(std::int32_t x, std::int32_t y, const std::string& line) {
  TCanvas3D& c = FChart->Canvas();
  if (!FLabelsExponent) {
    c.TextOut3D(x, y, FZPos, line);
    return;
  }
  // The text is split at its first 'E' or 'e'. The exponent is drawn in a font a quarter smaller
  // (size 8 gives 6) and raised by about half the font height.
  std::size_t e = std::string::npos;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == 'E' || line[i] == 'e') {
      e = i;
      break;
    }
  if (e == std::string::npos) {
    c.TextOut3D(x, y, FZPos, line);
    return;
  }
  const std::string mantissa = line.substr(0, e), exponent = line.substr(e + 1);
  const std::int32_t f = c.FontHeight() - 1;
  const std::int32_t s = c.Font().Size();
  const std::int32_t small = s - s / 4;
  const std::int32_t raised = y - f / 2 + 2;
  // With left alignment the mantissa comes first and the exponent follows to its right. Otherwise
  // the exponent is drawn at x and the mantissa is placed to its left.
  if (c.GetTextAlign() == 0) {
    c.TextOut3D(x, y, FZPos, mantissa);
    const std::int32_t w = c.TextWidth(mantissa) + 1;
    c.Font().SetSize(small);
    c.TextOut3D(x + w, raised, FZPos, exponent);
  } else {
    c.Font().SetSize(small);
    c.TextOut3D(x, raised, FZPos, exponent);
    const std::int32_t w = c.TextWidth(exponent) + 1;
    c.Font().SetSize(s);
    c.TextOut3D(x - w, y, FZPos, mantissa);
  }
  // Restores the font size for the labels drawn after this one.
  c.Font().SetSize(s);
}

void TChartAxis::DrawAxisLabel(std::int32_t x, std::int32_t y, std::int32_t angle, const std::string& text,
                               TKivCustomShape* item) {
  TCanvas3D& c = FChart->Canvas();
  // Indexed by horizontal, then by other side: a left axis is right-aligned, a right axis
  // left-aligned, a bottom axis centred, and a top axis centred on its bottom.
  static const unsigned align[2][2] = {{TA_RIGHT, TA_LEFT}, {TA_CENTER, TA_CENTER | TA_BOTTOM}};
  const std::int32_t h = c.FontHeight() / 2;
  const int hz = FHorizontal ? 1 : 0, side = FOtherSide ? 1 : 0;
  unsigned flags = TA_LEFT;
  // Normalises the angle, so -90 is handled as 270.
  angle %= 360;
  if (angle < 0) angle += 360;
  switch (angle) {
    case 0:
      // Opposite alignment on a vertical axis anchors the text at the far side of the label band.
      if (!FHorizontal && FLabelsAlign == alOpposite) {
        const std::int32_t size = SizeLabels();
        if (FOtherSide) {
          flags = TA_RIGHT;
          x += size;
        } else {
          flags = TA_LEFT;
          x -= size;
        }
      } else {
        flags = align[hz][side];
      }
      // Centres a horizontal line of text on its tick.
      if (!FHorizontal) y -= h;
      break;
    case 180:
      flags = align[hz][1 - side];
      if (!FHorizontal) y += h;
      break;
    case 90:
      if (!FHorizontal) {
        flags = align[1][1 - side];
      } else {
        flags = align[0][side];
        x -= h;
      }
      break;
    case 270:
      if (!FHorizontal) {
        flags = align[1][side];
      } else {
        flags = align[0][1 - side];
        x += h;
      }
      break;
    case 45:
      flags = TA_LEFT;
      if (FHorizontal && !FOtherSide) {
        // Moves the anchor left and down by the text's 45-degree extent, so the slanted text ends
        // at the tick.
        const std::int32_t d = Round(c.TextWidth(text) * std::sin(M_PI / 4));
        x -= d;
        y += d;
      } else if (FHorizontal) {
        const std::int32_t d = c.TextWidth("Wj");
        x -= d;
        y -= d;
      }
      break;
    default: flags = TA_LEFT; break;
  }
  const std::vector<std::string> lines = LabelLines(text);
  const std::int32_t n = static_cast<std::int32_t>(lines.size());
  // A text with no lines draws nothing.
  if (n == 0) return;
  std::int32_t H = c.FontHeight();
  // Upside-down and 270-degree text steps its lines the other way.
  if (angle == 180 || angle == 270) H = -H;
  // The start is moved one step back from the first line, because the loop below steps before each
  // line. Centred stacks go back (n+1)/2 lines: a vertical axis at angle 0 with 3 lines of 14 goes
  // up 28, giving lines at -14, 0 and +14.
  if (FHorizontal) {
    if (angle == 0) y -= FOtherSide ? H * n : H;
    else if (angle == 180) y -= FOtherSide ? H : H * n;
    else if (angle == 90 || angle == 270) x -= Round(H * 0.5 * (n + 1));
  } else {
    if (angle == 0 || angle == 180) y -= Round(H * 0.5 * (n + 1));
    else if (angle == 90) x -= FOtherSide ? H : H * n;
    else if (angle == 270) x -= FOtherSide ? H * n : H;
  }
  // An item uses its own frame; other labels use the items' shared format.
  TKivCustomShape* shape = item != nullptr ? item : FItems->Format();
  if (!shape->Transparent()) {
    std::int32_t w = 0;
    for (const std::string& l : lines) w = std::max(w, c.TextWidth(l));
    // The backdrop spans the widest line by n lines. It is moved to match the alignment and
    // widened by half a 'W' on each side.
    TRect r{x, y + H, x + w, y + H + c.FontHeight() * n};
    if (flags & TA_BOTTOM) r = {r.Left, r.Top - r.Height(), r.Right, r.Top};
    // Centre is tested by full equality and before right, because the centre alignment value
    // shares bits with the right one.
    if ((flags & TA_CENTER) == TA_CENTER) r = {x - w / 2, r.Top, x - w / 2 + w, r.Bottom};
    else if (flags & TA_RIGHT) r = {x - w, r.Top, x, r.Bottom};
    const std::int32_t ww = c.TextWidth("W") / 2;
    r = {r.Left - ww, r.Top, r.Right + ww, r.Bottom};
    if (FZPos != 0) r = c.RectFromRectZ(r, FZPos);
    shape->DrawRectRotated(c, r, FLabelsAngle, FZPos);
    shape->SetShapeBounds(r);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetStyle(bsClear);
  }
  c.SetTextAlign(flags);
  for (const std::string& line : lines) {
    if (angle == 0 || angle == 180) y += H;
    else if (angle == 90 || angle == 270) x += H;
    if (angle == 0)
      DrawLabelLine(x, y, line);
    else
      c.RotateLabel3D(x, y, FZPos, line, angle);
  }
  // Resets the alignment so later text is not drawn with this label's alignment.
  c.SetTextAlign(0);
}

// --- ticks and grid -----------------------------------------------------------

void TChartAxis::DrawAxisLine(std::int32_t w) {
  TCanvas3D& c = FChart->Canvas();
  const TRect& r = FChart->ChartRect();
  const std::int32_t a = FPosAxis, z = FZPos;
  if (IsDepthAxis()) {
    // The depth axis runs along z, at the bottom edge pushed out by the bottom axis's wall.
    c.ZLine3D(a, r.Bottom + FChart->WallSizeBeside(*FChart->BottomAxis()) - z, FScale.IStartPos, FScale.IEndPos);
  } else if (FHorizontal) {
    // A bottom axis extends over the left and right walls and is moved out past its own wall; a
    // top axis is not.
    if (FOtherSide)
      c.HorizLine3D(FScale.IStartPos, FScale.IEndPos, a, z);
    else
      c.HorizLine3D(FScale.IStartPos - FChart->WallSizeBeside(*FChart->LeftAxis()),
                    FScale.IEndPos + FChart->WallSizeBeside(*FChart->RightAxis()), a + w, z);
  } else {
    c.VertLine3D(FOtherSide ? a + w : a - w, FScale.IStartPos,
                 FScale.IEndPos + FChart->WallSizeBeside(*FChart->BottomAxis()), z);
  }
}

// Draws a tick of length n, starting o beyond the axis line and wall, pointing away from the plot.
// The inner ticks pass negative o and n to point inward.
void TChartAxis::DrawTick(std::int32_t p, std::int32_t o, std::int32_t n, std::int32_t w) {
  TCanvas3D& c = FChart->Canvas();
  const std::int32_t a = FPosAxis, z = FZPos;
  const bool v3d = FChart->View3D();
  if (IsDepthAxis()) {
    c.HorizLine3D(a + o, a + o + n, FChart->ChartRect().Bottom, p);
  } else if (FHorizontal) {
    if (FOtherSide) {
      c.VertLine3D(p, a - o, a - o - n, z);
    } else if (v3d) {
      c.VertLine3D(p, a + o + w, a + o + w + n, z);
    } else {
      // In 2D the tick is drawn flat, without a depth.
      c.DoVertLine(p, a + o + w, a + o + w + n);
    }
  } else {
    if (FOtherSide) {
      c.HorizLine3D(a + o + w, a + o + w + n, p, z);
    } else if (v3d) {
      c.HorizLine3D(a - o - w, a - o - w - n, p, z);
    } else {
      c.DoHorizLine(a - o - w, a - o - w - n, p);
    }
  }
}

void TChartAxis::DrawGridLine(std::int32_t p) {
  // Only strictly inside the range, so no grid line covers the axis at either end.
  if (!(p > std::min(FScale.IStartPos, FScale.IEndPos) && p < std::max(FScale.IStartPos, FScale.IEndPos))) return;
  TCanvas3D& c = FChart->Canvas();
  const TRect& r = FChart->ChartRect();
  const std::int32_t w3 = FChart->Width3D();
  if (IsDepthAxis()) {
    c.VertLine3D(r.Left, r.Top, r.Bottom, p);
    c.HorizLine3D(r.Left, r.Right, r.Bottom, p);
    return;
  }
  if (!FChart->View3D()) {
    if (FHorizontal)
      c.DoVertLine(p, r.Top + 1, r.Bottom);
    else
      c.DoHorizLine(r.Left + 1, r.Right, p);
    return;
  }
  // A 3D chart whose axes are not behind draws its grid at the front, at depth 0.
  if (!FChart->AxisBehind()) {
    if (FHorizontal)
      c.VertLine3D(p, r.Top, r.Bottom, 0);
    else
      c.HorizLine3D(r.Left, r.Right, p, 0);
    return;
  }
  // Otherwise the line goes on the back wall, unless it is drawn over the wall elsewhere.
  if (!RedrawnOverWall) {
    if (FHorizontal)
      c.VertLine3D(p, r.Top, r.Bottom, w3);
    else
      c.HorizLine3D(r.Left, r.Right, p, w3);
  }
  // The floor or side part runs from the grid's depth percentage to the back. With a depth of 100
  // and a position of 50, it runs from 50 to 100; a position of 100 draws none.
  const std::int32_t g = Round(w3 * FGrid->ZPosition() * 0.01);
  if (g != w3) {
    if (FHorizontal)
      c.ZLine3D(p, FPosAxis, g, w3);
    else
      c.ZLine3D(FPosAxis, p, g, w3);
  }
}

void TChartAxis::DrawMinorMarks(bool grid, std::int32_t w) {
  const std::vector<std::int32_t>& t = FTicks_;
  if (t.empty()) return;
  const std::int32_t lo = std::min(FScale.IStartPos, FScale.IEndPos), hi = std::max(FScale.IStartPos, FScale.IEndPos);
  auto mark = [&](std::int32_t p) {
    if (p <= lo || p >= hi) return;
    if (grid)
      DrawGridLine(p);
    else
      DrawTick(p, 1, FMinorTickLength, w);
  };
  const std::int32_t parts = FMinorTickCount + 1;
  // A minor count of 0 or less gives nothing to draw.
  if (parts < 2) return;
  // Logarithmic minors divide each power's span to the next into equal linear steps: base 10, tick
  // 10 and count 8 give 20 to 90. They stop past the maximum.
  if (FLogarithmic) {
    for (std::int32_t tick : t) {
      const double v = CalcPosPoint(tick);
      const double step = (v * FLogarithmicBase - v) / parts;
      for (int k = 1; k < parts; ++k) {
        const double mv = v + k * step;
        if (mv > FScale.IMaximum) break;
        mark(CalcPosValue(mv));
      }
    }
    return;
  }
  // Ticks are recorded from the top value down, so each interval is previous minus current. Ticks
  // at 100 and 60 with 5 parts give 92, 84, 76 and 68.
  for (std::size_t i = 1; i < t.size(); ++i) {
    const double interval = static_cast<double>(t[i - 1]) - t[i];
    for (int k = 1; k < parts; ++k) mark(t[i - 1] - Round(k * interval / parts));
  }
  if (t.size() >= 2) {
    // The first interval's spacing also runs on beyond the outer ticks.
    const double interval = static_cast<double>(t[0]) - t[1];
    for (int k = 1; k < parts; ++k) {
      mark(t[0] + Round(k * interval / parts));
      mark(t.back() - Round(k * interval / parts));
    }
  }
}

void TChartAxis::DrawTicksAndGrid() {
  TCanvas3D& c = FChart->Canvas();
  const std::int32_t w = FChart->WallSizeBeside(*this);
  auto prepare = [&] {
    c.Brush().SetStyle(bsClear);
    c.SetBackMode(TRANSPARENT);
  };
  // Later steps draw in this order: axis line, major ticks, the grid callback, grid, inner ticks,
  // minor ticks, minor grid.
  prepare();
  if (FAxisPen->Visible()) {
    c.AssignVisiblePen(*FAxisPen);
    DrawAxisLine(w);
  }
  if (FTicks->Visible()) {
    c.AssignVisiblePen(*FTicks);
    for (std::int32_t p : FTicks_) DrawTick(p, 1, FTickLength, w);
  }
  if (BeforeDrawGrid) BeforeDrawGrid(*this);
  if (FGrid->Visible()) {
    // A copy of the grid pen turns the default colour into gray without changing the axis's own
    // pen.
    TChartPen pen;
    pen.Assign(*FGrid);
    if (pen.Color() == clDefault) pen.SetColor(clGray);
    FChart->HairlinePrintPen(pen);
    c.AssignVisiblePen(pen);
    // A centred grid puts lines at the midpoints between neighbouring ticks, one fewer than the
    // ticks.
    if (FGrid->Centered()) {
      for (std::size_t i = 1; i < FTicks_.size(); ++i) DrawGridLine(Round((FTicks_[i] + FTicks_[i - 1]) * 0.5));
    } else {
      for (std::int32_t p : FTicks_) DrawGridLine(p);
    }
  }
  if (FTicksInner->Visible()) {
    c.AssignVisiblePen(*FTicksInner);
    for (std::int32_t p : FTicks_) DrawTick(p, -1, -FTickInnerLength, w);
  }
  if (FMinorTicks->Visible() && !FTicks_.empty()) {
    prepare();
    c.AssignVisiblePen(*FMinorTicks);
    DrawMinorMarks(false, w);
  }
  if (FMinorGrid->Visible() && !FTicks_.empty()) {
    prepare();
    c.AssignVisiblePen(*FMinorGrid);
    DrawMinorMarks(true, w);
  }
  // Restores opaque background mode for the drawing that follows.
  c.SetBackMode(OPAQUE);
}

}  // namespace chart
