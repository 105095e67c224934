// The chart control's series: the series list, paging, the data ranges of
// the axes and which axes show, what axes take from their series, and the
// checks of data sources.
//
// Tested by: chart/tests/AxisPanelTest.cpp
#include "chart/ChartControl.h"

#include <algorithm>
#include <cmath>

#include "chart/core/KivConst.h"
#include "chart/core/KivProcsRoutines.h"
#include "chart/functions/Functions.h"
#include "chart/series/SeriesMarks.h"
#include "chart/series/SeriesSource.h"
#include "chart/tools/ToolBases.h"

namespace chart {

// --- series list ------------------------------------------------------------

TChartSeries* TCustomChart::AddSeries(TChartSeries* series) {
  // A null series is handed back unchanged; otherwise the chart is attached through the series'
  // own SetParentChart, not by editing the list here.
  if (series != nullptr) series->SetParentChart(this);
  return series;
}

void TCustomChart::InternalAddSeries(TChartSeries& series) {
  // A series already in the list is ignored, so a second add neither lists it twice nor sends a
  // second seAdd.
  if (std::find(FSeriesList.begin(), FSeriesList.end(), &series) != FSeriesList.end()) return;
  FSeriesList.push_back(&series);
  series.Added();
  BroadcastSeriesEvent(seAdd, &series);
  Invalidate();
}

void TCustomChart::RemoveSeries(TChartSeries* series) {
  auto it = std::find(FSeriesList.begin(), FSeriesList.end(), series);
  if (it == FSeriesList.end()) return;
  // seRemove goes out while the series is still in FSeriesList and before its Removed() call, so
  // listeners still find it in the chart.
  BroadcastSeriesEvent(seRemove, series);
  series->Removed();
  FSeriesList.erase(std::find(FSeriesList.begin(), FSeriesList.end(), series));
  Invalidate();
}

void TCustomChart::FreeAllSeries(const classlib::TClassInfo* ofClass) {
  std::size_t i = 0;
  // The index only moves on when a series is kept. After a delete the loop expects the freed
  // series to have left FSeriesList, so the same index then holds the next one.
  while (i < FSeriesList.size()) {
    TChartSeries* s = FSeriesList[i];
    if (ofClass == nullptr || s->ClassInfo().InheritsFrom(*ofClass)) {
      s->SetParentChart(nullptr);
      delete s;
    } else {
      ++i;
    }
  }
}

void TCustomChart::ExchangeSeries(int a, int b) {
  // at() throws std::out_of_range for a bad index before anything is swapped. seSwap carries no
  // series because two series moved.
  std::swap(FSeriesList.at(static_cast<std::size_t>(a)), FSeriesList.at(static_cast<std::size_t>(b)));
  BroadcastSeriesEvent(seSwap, nullptr);
  Invalidate();
}

void TCustomChart::BroadcastSeriesEvent(TChartSeriesEventKind kind, TChartSeries* series) {
  TKivSeriesEvent e;
  e.Sender = this;
  e.Event = kind;
  e.Series = series;
  BroadcastEvent(e);
}

int TCustomChart::CountActiveSeries() const {
  return static_cast<int>(std::count_if(FSeriesList.begin(), FSeriesList.end(), [](TChartSeries* s) { return s->Active(); }));
}

// The index counts only series shown in the legend, and only active ones when onlyActive is set.
// With A (hidden from the legend), B and C, index 0 is B and index 2 is nullptr.
TChartSeries* TCustomChart::SeriesForLegend(int index, bool onlyActive) const {
  int n = 0;
  for (TChartSeries* s : FSeriesList) {
    if (!s->ShowInLegend() || (onlyActive && !s->Active())) continue;
    if (n++ == index) return s;
  }
  return nullptr;
}

int TCustomChart::MaxValuesCount() const {
  int n = 0;
  for (TChartSeries* s : FSeriesList)
    if (s->Active()) n = std::max(n, s->Count());
  return n;
}

std::int32_t TCustomChart::MaxMarkWidth() {
  std::int32_t w = 0;
  for (TChartSeries* s : FSeriesList)
    if (s->Active()) w = std::max(w, s->MaxMarkWidth());
  return w;
}

bool TCustomChart::AxisHasNoActiveSeries(const TChartAxis& axis) const {
  // True on an empty list, or when every series on the axis is inactive.
  return std::none_of(FSeriesList.begin(), FSeriesList.end(),
                      [&](TChartSeries* s) { return s->Active() && s->AssociatedToAxis(&axis); });
}

TChartSeries* TCustomChart::FirstSeriesOfAxis(const TChartAxis& axis) const {
  const bool none = AxisHasNoActiveSeries(axis);
  // When no active series uses the axis, inactive ones count too, so the axis still gets a series
  // to take its range from.
  for (TChartSeries* s : FSeriesList)
    if (s->AssociatedToAxis(&axis) && (s->Active() || none)) return s;
  return nullptr;
}

TChartSeries* TCustomChart::LargestSeriesOfAxis(const TChartAxis& axis) const {
  const bool none = AxisHasNoActiveSeries(axis);
  TChartSeries* best = nullptr;
  for (TChartSeries* s : FSeriesList)
    if (s->AssociatedToAxis(&axis) && (s->Active() || none) && (best == nullptr || s->Count() > best->Count())) best = s;
  return best;
}

bool TCustomChart::SeriesClicked(std::int32_t x, std::int32_t y) {
  // The list is walked backwards, so the last series in the list is tested first and wins where
  // series overlap.
  for (auto it = FSeriesList.rbegin(); it != FSeriesList.rend(); ++it)
    if ((*it)->Active() && (*it)->CheckMouse(x, y)) return true;
  return false;
}

std::int32_t TCustomChart::MaxLabelTextWidth() {
  std::int32_t w = 0;
  // Every series counts, active or not. Each label is split into its lines, and each line is
  // measured with the canvas' current font.
  for (TChartSeries* s : FSeriesList)
    for (int i = 0; i < s->Labels().Count(); ++i)
      for (const std::string& piece : TChartAxis::LabelLines(s->Labels().GetLabel(i)))
        w = std::max(w, Canvas().TextWidth(piece));
  return w;
}

TColor TCustomChart::GetFreeSeriesColor(bool checkBackground) const {
  // Takes the first default colour that no series uses. When all of them are in use, it falls back
  // to GetDefaultColor(MaxDefaultColors).
  for (int i = 0; i < MaxDefaultColors; ++i)
    if (IsColorUnused(GetDefaultColor(i), checkBackground)) return GetDefaultColor(i);
  return GetDefaultColor(MaxDefaultColors);
}

bool TCustomChart::NoActiveSeriesOrSomeUseAxes() const {
  bool anyActive = false;
  for (TChartSeries* s : FSeriesList) {
    if (!s->Active()) continue;
    anyActive = true;
    if (s->UseAxis()) return true;
  }
  // Reached only when no active series uses axes: true just when there is no active series at all.
  return !anyActive;
}

// --- what axes take from their series ------------------------------------------

TAxisSeriesFacts TCustomChart::SeriesFactsOfAxis(const TChartAxis& axis) const {
  TAxisSeriesFacts facts;
  for (TChartSeries* s : FSeriesList) {
    if (!s->Active()) continue;
    // ZValues is set by any active series, even one that is not on this axis.
    if (s->HasZValues() || s->MinZValue() != s->MaxZValue()) facts.ZValues = true;
    if (!s->AssociatedToAxis(&axis)) continue;
    // DateTime comes from the first active series on the axis only.
    if (!facts.Any) facts.DateTime = axis.Horizontal() ? s->XValues()->DateTime() : s->YValues()->DateTime();
    facts.Any = true;
    // Only series whose points run along this axis count from here on. A YMandatory series counts
    // on horizontal axes; a series that is not YMandatory counts on vertical axes.
    if (s->YMandatory() != axis.Horizontal()) continue;
    facts.FewestPoints = std::min<std::int64_t>(facts.FewestPoints, s->Count());
    if (!s->Labels().Empty() && s->HasPointLabels()) facts.TextLabels = true;
  }
  return facts;
}

void TCustomChart::SeriesLabelsOfAxis(TChartAxis& axis, bool markTexts,
                                      const std::function<void(double value, const std::string& text)>& label) {
  std::vector<TChartSeries*> series;
  for (TChartSeries* s : FSeriesList)
    if (s->Active() && s->AssociatedToAxis(&axis)) series.push_back(s);
  // -1 marks that no series has a visible point yet. If it stays -1, no label is given.
  int first = -1, last = -1;
  for (TChartSeries* s : series) {
    s->CalcFirstLastVisibleIndex();
    if (s->FirstValueIndex() < 0) continue;
    first = first < 0 ? s->FirstValueIndex() : std::min(first, s->FirstValueIndex());
    last = std::max(last, s->LastValueIndex());
  }
  if (first < 0) return;
  // Gives at most one label per index: the first series in list order with non-empty text.
  // OnGetAxisLabel may change or blank that text, and a blank text passes the index on to the next
  // series.
  for (int i = first; i <= last; ++i)
    for (TChartSeries* s : series) {
      if (i < s->FirstValueIndex() || i > s->LastValueIndex()) continue;
      std::string text = markTexts ? s->GetMarkText(i) : s->Labels().GetLabel(i);
      if (OnGetAxisLabel) OnGetAxisLabel(axis, s, i, text);
      if (text.empty()) continue;
      label(axis.Horizontal() ? s->GetXValue(i) : s->GetYValue(i), text);
      break;
    }
}

std::string TCustomChart::SeriesTitleAtDepth(int z) const {
  // The first active series at that depth gives its title, or its name when the title is empty.
  // The result is "" when no series sits at that depth.
  for (TChartSeries* s : FSeriesList)
    if (s->Active() && s->GetZOrder() == z) return s->Title().empty() ? s->Name() : s->Title();
  return "";
}

void TCustomChart::AxisFreed(const TChartAxis& axis) {
  for (TChartSeries* s : FSeriesList) {
    // Series that named the freed axis as a custom axis fall back to having none.
    if (s->CustomHorizAxis() == &axis) s->SetCustomHorizAxis(nullptr);
    if (s->CustomVertAxis() == &axis) s->SetCustomVertAxis(nullptr);
  }
  // Axis tools hold the axis without a free notification: they let go here.
  for (TKivCustomTool* t : FTools)
    if (auto* at = dynamic_cast<TKivCustomToolAxis*>(t); at != nullptr && at->Axis() == &axis) at->AxisFreed();
}

void TCustomChart::SeriesReplaced(const TChartSeries& old, TChartSeries& replacement) {
  // Series tools that pointed at the old series now follow its replacement.
  for (TKivCustomTool* t : FTools)
    if (auto* st = dynamic_cast<TKivCustomToolSeries*>(t); st != nullptr && st->Series() == &old)
      st->SetSeries(&replacement);
}

// --- paging -----------------------------------------------------------------

std::int32_t TCustomChart::AxisPages(const TChartAxis& axis) const {
  int count = 0;
  for (TChartSeries* s : FSeriesList)
    if (s->Active() && s->AssociatedToAxis(&axis)) count = std::max(count, s->Count());
  if (count < 1) return 1;
  // Rounds up: 25 points at 10 per page give (25+9)/10 = 3 pages. An axis without points has 1
  // page.
  return (count + MaxPointsPerPage() - 1) / MaxPointsPerPage();
}

std::int32_t TCustomChart::NumPages() const {
  // Without a page size or without series there is a single page.
  if (MaxPointsPerPage() < 1 || FSeriesList.empty()) return 1;
  // The first series decides the direction. When it is not YMandatory, its points run along the
  // vertical axes, so the left and right axes set the count.
  if (!FSeriesList.front()->YMandatory()) return std::max(AxisPages(*FLeftAxis), AxisPages(*FRightAxis));
  return std::max(AxisPages(*FBottomAxis), AxisPages(*FTopAxis));
}

// --- axis ranges --------------------------------------------------------------

double TCustomChart::InternalMinMax(const TChartAxis& axis, bool isMin, bool isX) const {
  if (axis.IsDepthAxis()) {
    // With value labels, the depth range spans the Z values of all active series, and it is 0 when
    // there are none. Otherwise each z order sits at a whole number, with half a step of room at
    // both ends.
    if (axis.CalcLabelStyle() == talValue) {
      double r = 0;
      bool first = true;
      for (TChartSeries* s : FSeriesList) {
        if (!s->Active()) continue;
        const double v = isMin ? s->MinZValue() : s->MaxZValue();
        if (first || (isMin ? v < r : v > r)) r = v;
        first = false;
      }
      return r;
    }
    return isMin ? -0.5 : FMaxZOrder + 0.5;
  }
  TChartSeries* firstSeries = FirstSeriesOfAxis(axis);
  const bool alongPoints = firstSeries != nullptr ? (firstSeries->YMandatory() == axis.Horizontal()) : axis.Horizontal();
  // Paging clips only the axis that runs along the points, and it reads the range from the largest
  // series.
  if (MaxPointsPerPage() > 0 && alongPoints) {
    TChartSeries* s = LargestSeriesOfAxis(axis);
    if (s == nullptr || s->Count() == 0) return 0;
    const int count = s->Count();
    // Example: 25 points, 10 per page, page 3: first = 20, and last 29 is past the end, so last =
    // 25 % 10 + 20 - 1 = 24. A page past the end, such as page 5, falls back to first = (25/10 -
    // 1)*10 = 10.
    int first = (Page() - 1) * MaxPointsPerPage();
    if (first >= count) first = std::max(0, count / MaxPointsPerPage() - 1) * MaxPointsPerPage();
    int last = first + MaxPointsPerPage() - 1;
    if (last >= count) last = count % MaxPointsPerPage() + first - 1;
    last = std::clamp(last, first, count - 1);
    const TChartValueList& l = isX ? *s->XValues() : *s->YValues();
    double mn = l[first], mx = l[last];
    const int n = last - first + 1;
    // With ScaleLastPage off, a short last page is stretched as if full. For 5 points at 10 per
    // page, the span is doubled. The clamp keeps n at least 1.
    if (!ScaleLastPage() && n < MaxPointsPerPage()) mx = mn + (mx - mn) * MaxPointsPerPage() / n;
    return isMin ? mn : mx;
  }
  const bool none = AxisHasNoActiveSeries(axis);
  double r = 0;
  bool first = true;
  for (TChartSeries* s : FSeriesList) {
    if (s->Count() == 0 || !(s->Active() || none)) continue;
    // A series counts when it is drawn on this axis, or on both axes of that direction. Empty
    // series are skipped, and inactive ones count only when the axis has no active series. With
    // nothing counted, the result is 0.
    const bool drawn = isX ? (s->HorizAxis() == aBothHorizAxis || s->GetHorizAxis() == &axis)
                           : (s->VertAxis() == aBothVertAxis || s->GetVertAxis() == &axis);
    if (!drawn) continue;
    const double v = isX ? (isMin ? s->MinXValue() : s->MaxXValue()) : (isMin ? s->MinYValue() : s->MaxYValue());
    if (first || (isMin ? v < r : v > r)) r = v;
    first = false;
  }
  return r;
}

double TCustomChart::AxisDataMinimum(const TChartAxis& axis) const {
  // Depth axes go through the X path; InternalMinMax gives them the depth range there.
  return axis.Horizontal() || axis.IsDepthAxis() ? MinXValue(axis) : MinYValue(axis);
}
double TCustomChart::AxisDataMaximum(const TChartAxis& axis) const {
  return axis.Horizontal() || axis.IsDepthAxis() ? MaxXValue(axis) : MaxYValue(axis);
}

bool TCustomChart::IsAxisVisible(const TChartAxis& axis) const {
  if (!AxisVisible() || !axis.Visible()) return false;
  if (axis.IsDepthAxis()) return View3D();
  bool anyActive = false;
  // List order matters: an active series that does not use axes, met before any series on this
  // axis, hides the axis. With no active series at all, the axis shows.
  for (TChartSeries* s : FSeriesList) {
    if (!s->Active()) continue;
    anyActive = true;
    if (!s->UseAxis()) return false;
    if (s->AssociatedToAxis(&axis)) return true;
  }
  return !anyActive;
}

void TCustomChart::CalcSize3D() {
  if (!View3D()) {
    FSeriesWidth3D = FSeriesHeight3D = FWidth3D = FHeight3D = 0;
    return;
  }
  // Example: Chart3DPercent 15 and ChartWidth 400 in orthogonal view give f = 0.015 and a depth of
  // 6. A zoom of 200 halves that to 3 and sets the height to 3*2 = 6.
  double f = Chart3DPercent() * 0.001;
  if (!View3DOptions()->Orthogonal()) f *= 2;
  FSeriesWidth3D = Round(f * ChartWidth());
  const double z = View3DOptions()->Zoom() / 100.0;
  if (z > 1) FSeriesWidth3D = Round(FSeriesWidth3D / z);
  FSeriesHeight3D = Round(FSeriesWidth3D * z);
  // With z order applied and FMaxZOrder 2, the whole box is 3 series deep.
  const std::int32_t m = ApplyZOrder() ? std::max(1, FMaxZOrder + 1) : 1;
  FWidth3D = FSeriesWidth3D * m;
  FHeight3D = FSeriesHeight3D * m;
}

// --- data sources -------------------------------------------------------------

bool TCustomChart::IsValidDataSource(const TChartSeries& series, const classlib::TComponent& source) const {
  // A series may take data from another series but not from itself. A series source only counts
  // while it is Available.
  if (auto* s = dynamic_cast<const TChartSeries*>(&source)) return s != &series && series.IsValidSeriesSource(*s);
  if (auto* src = dynamic_cast<const TKivSeriesSource*>(&source)) return src->Available();
  return false;
}

void TCustomChart::CheckCircularSource(const TChartSeries& series, const classlib::TComponent& source) const {
  // Walks the data sources depth first, with a seen list so shared or looping sources are visited
  // once. Example: checking A with source B, where B's source is A, reaches A and throws.
  std::vector<const classlib::TComponent*> pending{&source};
  std::vector<const classlib::TComponent*> seen;
  while (!pending.empty()) {
    const classlib::TComponent* c = pending.back();
    pending.pop_back();
    if (c == &series) throw ChartException(KivMsg(msgCircularSeries));
    if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
    seen.push_back(c);
    if (auto* s = dynamic_cast<const TChartSeries*>(c))
      for (classlib::TComponent* d : s->DataSources()) pending.push_back(d);
  }
}

void TCustomChart::RemovedDataSource(TChartSeries& series, classlib::TComponent& source) {
  // The source is detached only when it still feeds this series.
  if (auto* src = dynamic_cast<TKivSeriesSource*>(&source); src != nullptr && src->Series() == &series)
    src->SetSeries(nullptr);
}

void TCustomChart::CheckDatasource(TChartSeries& series) {
  // Nothing is filled while the series is loading.
  if (series.HasState(classlib::csLoading)) return;
  if (classlib::TComponent* source = series.DataSource()) {
    if (auto* s = dynamic_cast<TChartSeries*>(source))
      series.AddValues(s);
    else if (auto* src = dynamic_cast<TKivSeriesSource*>(source))
      src->Refresh();
    return;
  }
  // A function series is only emptied here, inside one update bracket.
  if (TKivFunction* f = series.FunctionType()) {
    series.BeginUpdate();
    series.Clear();
    series.EndUpdate();
    (void)f;
    return;
  }
  // Sample values fill a series without data only when it is not marked as manual data, and only
  // at design time or with AutoSampleValues on.
  if (!series.ManualData() && (series.HasState(classlib::csDesigning) || AutoSampleValues()))
    series.FillSampleValues(0);
}

}  // namespace chart
