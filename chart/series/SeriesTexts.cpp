// How a series turns a point into text (marks and legend) and draws its
// marks, its legend symbol and its values.
//
// Tested by: chart/tests/SeriesTextsTest.cpp
#include "chart/series/SeriesData.h"

#include <algorithm>
#include <cmath>

#include "chart/core/KivConst.h"
#include "chart/core/KivProcsDateTime.h"
#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/SeriesMarks.h"
#include "platform/classlib/SysUtils.h"

namespace chart {

// Formats the point's mark value with FValueFormat. Marks and legend texts fall back to it
// wherever they need a plain number.
std::string TChartSeries::ValueText(int valueIndex) const {
  return classlib::FormatFloat(FValueFormat, GetMarkValue(valueIndex));
}

// Gives the point's share of FMandatory's absolute total, formatted with FPercentFormat.
std::string TChartSeries::PercentText(int valueIndex) const {
  const double total = FMandatory->TotalABS();
  // The absolute value is used, so negative points give a positive share: -25 out of a total of
  // 200 gives 12.5. A zero total reads as 100 rather than dividing by zero.
  const double percent = total == 0 ? 100.0 : std::fabs(GetMarkValue(valueIndex)) * 100.0 / total;
  return classlib::FormatFloat(FPercentFormat, percent);
}

// Formats the non-mandatory value through the axis that carries it: the horizontal axis when Y is
// mandatory, otherwise the vertical one. It falls back to FValueFormat only when that axis is
// null.
std::string TChartSeries::XText(int valueIndex) const {
  const double x = FNotMandatory->Value(valueIndex);
  TChartAxis* axis = FYMandatory ? FBoundHorizAxis : FBoundVertAxis;
  if (axis != nullptr) return axis->LabelValue(x);
  return classlib::FormatFloat(FValueFormat, x);
}

// Builds a mark's text for the current mark style. Parts are joined by ChartLineSeparator on
// multi-line marks and by a space otherwise.
std::string TChartSeries::GetMarkText(int valueIndex) const {
  const std::string sep = FMarks->MultiLine() ? std::string(1, ChartLineSeparator) : std::string(" ");
  auto labelText = [&] {
    // An empty label falls back to the value text, so label styles still show something for
    // unlabelled points.
    const std::string& l = FLabels.GetLabel(valueIndex);
    return l.empty() ? ValueText(valueIndex) : l;
  };
  // The percent and the absolute total go into a message pattern, with the lines variant on
  // multi-line marks.
  auto percentTotal = [&] {
    const std::string total = classlib::FormatFloat(FValueFormat, FMandatory->TotalABS());
    return FormatKivMsg(FMarks->MultiLine() ? msgValueOfTotalLines : msgValueOfTotal,
                        {PercentText(valueIndex), total});
  };
  std::string text;
  switch (FMarks->Style()) {
    case smsValue: text = ValueText(valueIndex); break;
    case smsPercent: text = PercentText(valueIndex); break;
    case smsLabel: text = labelText(); break;
    case smsLabelPercent: text = labelText() + sep + PercentText(valueIndex); break;
    case smsLabelValue: text = labelText() + sep + ValueText(valueIndex); break;
    case smsLegend:
      // Without a parent chart the legend style yields an empty text, which DrawMarks then skips.
      if (FParentChart != nullptr)
        text = FParentChart->LegendValueText(const_cast<TChartSeries*>(this), valueIndex);
      break;
    case smsPercentTotal: text = percentTotal(); break;
    case smsLabelPercentTotal: text = labelText() + sep + percentTotal(); break;
    case smsXValue: text = XText(valueIndex); break;
    case smsXY: text = XText(valueIndex) + sep + ValueText(valueIndex); break;
  }
  // The handler runs for every style, after the text is built, and may replace it.
  if (OnGetMarkText) OnGetMarkText(const_cast<TChartSeries&>(*this), valueIndex, text);
  return text;
}

// Maps the legend row to its value index first, so every style below reads that point.
std::string TChartSeries::LegendString(int legendIndex, TLegendTextStyle style) const {
  const int i = LegendToValueIndex(legendIndex);
  const std::string label = FLabels.GetLabel(i);
  const std::string sep(1, LegendColumnSeparator);
  auto value = [&] {
    // The date, and the time of day unless it is midnight.
    if (FMandatory->DateTime()) return classlib::FormatDateTime("c", GetMarkValue(i));
    return ValueText(i);
  };
  switch (style) {
    case ltsPlain: return label;
    // With label "Apples" and value text "5", this gives "5", the separator, then "Apples". With
    // no label it gives only "5", with no stray separator.
    case ltsLeftValue: return label.empty() ? value() : value() + sep + label;
    case ltsRightValue: return label.empty() ? value() : label + sep + value();
    case ltsLeftPercent: return label.empty() ? PercentText(i) : PercentText(i) + sep + label;
    case ltsRightPercent: return label.empty() ? PercentText(i) : label + sep + PercentText(i);
    case ltsXValue: return XText(i);
    case ltsValue: return value();
    case ltsPercent: return PercentText(i);
    case ltsXAndValue: return XText(i) + sep + value();
    case ltsXAndPercent: return XText(i) + sep + PercentText(i);
  }
  // A style outside the cases above gives the bare label.
  return label;
}

void TChartSeries::DoBeforeDrawValues() {
  if (BeforeDrawValues) BeforeDrawValues(*this);
}

void TChartSeries::DoAfterDrawValues() {
  if (AfterDrawValues) AfterDrawValues(*this);
}

void TChartSeries::DrawAllValues() {
  // A negative FFirstVisible means no point is visible.
  if (FFirstVisible < 0) return;
  // DrawValuesForward picks the walk from first to last visible point or the reverse.
  if (DrawValuesForward())
    for (int i = FFirstVisible; i <= FLastVisible; ++i) DrawValue(i);
  else
    for (int i = FLastVisible; i >= FFirstVisible; --i) DrawValue(i);
}

void TChartSeries::DrawMark(int valueIndex, const std::string& text, TSeriesMarkPosition& position) {
  FMarks->DrawItem(valueIndex, ValueColor(valueIndex), text, position);
}

// Draws one mark for each visible point whose index is a multiple of DrawEvery, skipping null
// points, empty texts and hidden items.
void TChartSeries::DrawMarks() {
  if (FParentChart == nullptr || FFirstVisible < 0) return;
  TCanvas3D& c = FParentChart->Canvas();
  TSeriesMarkPosition position;
  // Clamped to 1, so zero or negative settings draw every point instead of dividing by zero.
  const int every = std::max(1, FMarks->DrawEvery());
  // Also bounded by Count(), so a last-visible index past the data never reaches a point.
  for (int i = FFirstVisible; i <= FLastVisible && i < Count(); ++i) {
    if (i % every != 0 || IsNull(i)) continue;
    const std::string text = GetMarkText(i);
    if (text.empty() || !FMarks->ItemVisible(i)) continue;
    TKivCustomShape& item = FMarks->MarkItem(i);
    c.AssignFont(*item.Font());
    const std::vector<std::string> lines = TChartAxis::LabelLines(text);
    std::int32_t w = 0;
    for (const std::string& l : lines) w = std::max(w, c.TextWidth(l));
    // Adds one "W" of width to the widest line.
    w += c.TextWidth("W");
    std::int32_t h = c.FontHeight() * static_cast<std::int32_t>(lines.size());
    if (item.Pen()->Visible()) {
      w += 2 * item.Pen()->Width();
      h += 2 * item.Pen()->Width();
    } else {
      h += 1;
    }
    position.Width = w;
    position.Height = h;
    position.ArrowTo = {CalcXPos(i), CalcYPos(i)};
    position.ArrowFrom = position.ArrowTo;
    // The box is centred on the point with its bottom row on it. With w=40, h=15 and a point at
    // (100,200), LeftTop is (80,186).
    position.LeftTop = {position.ArrowTo.X - w / 2, position.ArrowTo.Y - h + 1};
    DrawMark(i, text, position);
  }
}

// Covers all points, not just the visible ones or every DrawEvery-th. It gives 0 when no item is
// visible.
std::int32_t TChartSeries::MaxMarkWidth() {
  std::int32_t w = 0;
  for (int i = 0; i < Count(); ++i)
    if (FMarks->ItemVisible(i)) w = std::max(w, FMarks->TextWidth(i, GetMarkText(i)));
  return w;
}

void TChartSeries::DrawLegend(int valueIndex, const TRect& rect) {
  if (FParentChart == nullptr) return;
  // Index -1 asks for the series-wide symbol, which is skipped when each point has its own colour.
  if (valueIndex == -1 && FColorEachPoint) return;
  TCanvas3D& c = FParentChart->Canvas();
  const TColor color = valueIndex == -1 ? FSeriesColor : LegendItemColor(valueIndex);
  if (color == clNullPoint) return;
  TColor back = FParentChart->LegendColor;
  // The legend's default colour resolves to the chart's colour.
  if (back == clDefault) back = FParentChart->Color();
  TBrushStyle brushStyle = Brush()->Style();
  const TBrushStyle saved = brushStyle;
  // The preparation may change the brush style. It is applied only for this drawing and restored
  // afterwards, so the series keeps its own style.
  PrepareLegendCanvas(valueIndex, back, brushStyle);
  if (FParentChart->LegendPen != nullptr)
    c.AssignVisiblePen(*FParentChart->LegendPen);
  else
    c.AssignVisiblePen(*Pen());
  if (brushStyle != saved) Brush()->SetStyle(brushStyle);
  c.AssignBrushColor(*Brush(), color, back);
  DrawLegendShape(valueIndex, rect);
  if (brushStyle != saved) Brush()->SetStyle(saved);
}

// When the fill matches the legend colour, the box would vanish. It is outlined again in black, or
// in white on a black legend.
void TChartSeries::DrawLegendShape(int valueIndex, const TRect& rect) {
  (void)valueIndex;
  TCanvas3D& c = FParentChart->Canvas();
  c.Rectangle(rect);
  TColor back = FParentChart->LegendColor;
  if (c.Brush().Color() == back) {
    c.Brush().SetStyle(bsClear);
    c.Pen().SetStyle(psSolid);
    c.Pen().SetColor(back == clBlack ? clWhite : clBlack);
    c.Rectangle(rect);
  }
}

// Prefers the title, then the name, then "Series" plus the 1-based place in the parent's list: the
// third series gives "Series3". It is empty with no parent or when the series is not in the list.
std::string SeriesTitleOrName(const TChartSeries& series) {
  if (!series.Title().empty()) return series.Title();
  if (!series.Name().empty()) return series.Name();
  if (TCustomAxisPanel* chart = series.ParentChart()) {
    const auto& list = chart->SeriesList();
    const auto it = std::find(list.begin(), list.end(), &series);
    if (it != list.end()) return "Series" + std::to_string(it - list.begin() + 1);
  }
  return "";
}

}  // namespace chart
