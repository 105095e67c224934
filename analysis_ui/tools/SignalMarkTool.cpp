// The signal mark cursor: local maxima, minima, zero crossings and free
// positions marked with the mouse on a signal chart.
//
// Tested by: analysis_ui/tests/SignalMarkToolTest.cpp
#include <cmath>
#include <limits>
#include <string>

#include "analysis_ui/charts/SignalToolsKiv.h"
#include "analysis_ui/tools/MarkToolSupport.h"
#include "analysis_ui/tools/MarkTools.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/SeriesData.h"
#include "dsp/SignalUtils.h"
#include "numeric/MathCore.h"
#include "platform/classlib/SysUtils.h"
#include "signal/core/Signal.h"

namespace analysis_ui {

using classlib::TClassBuilder;
using classlib::TClassInfo;

namespace {

// Samples to mark on: the chart cannot draw complex data, and the searches
// read real samples one sampling period apart.
bool HasSamples(const sig::TSignal& s) {
  // All four checks must hold. Searches run on real sample values, and a mark's time is its index
  // times the period, so a zero, negative or non-finite period leaves nothing to mark.
  return s.Data().Length() > 0 && !s.Data().Complex() && s.SamplePeriod() > 0 && std::isfinite(s.SamplePeriod());
}

// Times count from the first sample, so the record is half-open. With a duration of 2.0, t = 0 is
// inside and t = 2.0 is outside; a NaN time fails both tests.
bool InRecord(const sig::TSignal& s, double t) { return t >= 0 && t < s.Duration(); }

}  // namespace

// The property table is built once, on the first call, and chained to the base tool's table so
// inherited properties stay published. Each format defaults to "0.00#" and the mode defaults to
// tmMaximum.
const TClassInfo& TSignalMarkTool::StaticClassInfo() {
  using C = TSignalMarkTool;
  static const TClassInfo info =
      TClassBuilder<C>("TSignalMarkTool", TCursorMarkTool::StaticClassInfo())
          .Property("Series", &C::Series, &C::SetSeries)
          .TypeName("TChartSeries")
          .Property("AmpltFormat", &C::AmpltFormat, &C::SetAmpltFormat, std::string("0.00#"))
          .Property("TimeFormat", &C::TimeFormat, &C::SetTimeFormat, std::string("0.00#"))
          .Property("MarkMode", &C::MarkMode, &C::SetMarkMode, tmMaximum)
          .TypeName("TSignalMarkMode")
          .Names({"tmMaximum", "tmMinimum", "tmZeroCrossing", "tmFreeStyle"})
          .Creatable()
          .Build();
  return info;
}

TSignalMarkTool::TSignalMarkTool(classlib::TComponent* AOwner) : TCursorMarkTool(AOwner) {}

TSignalMarkTool::~TSignalMarkTool() = default;

// FTimeFormat is read by TimeLabel for each time label; FAmpltFormat is read by GetMarkLabel for
// each amplitude label.
void TSignalMarkTool::SetAmpltFormat(const std::string& Value) { chart::StoreAndInvalidate(*this, FAmpltFormat, Value); }
void TSignalMarkTool::SetTimeFormat(const std::string& Value) { chart::StoreAndInvalidate(*this, FTimeFormat, Value); }

// Any panel that is not a TSignalChart is refused before the base class sees it. Null passes,
// which lets the tool be detached from its chart.
void TSignalMarkTool::SetParentChart(chart::TCustomAxisPanel* Value) {
  if (Value != nullptr && dynamic_cast<TSignalChart*>(Value) == nullptr) numeric::RaiseError("TSignalChart type required!");
  TCursorMarkTool::SetParentChart(Value);
}

TSignalChart* TSignalMarkTool::Chart() const { return dynamic_cast<TSignalChart*>(ParentChart()); }

// The tool's series index selects an entry in the chart's signal list. Without a chart, or with an
// index outside that list, the result is null, and every caller checks for it.
sig::TSignal* TSignalMarkTool::Signal() const {
  const TSignalChart* chart = Chart();
  const int index = SeriesIndex();
  if (chart == nullptr || index < 0 || index >= chart->Signals()->Count()) return nullptr;
  return chart->Signals()->Items(index)->Input();
}

// With FMilliseconds set, the time is shown scaled by 1000: T = 0.0125 s is labelled 12.5.
std::string TSignalMarkTool::TimeLabel(std::int32_t K, double T) const {
  return MarkPointLabel(K, FTimeFormat, FMilliseconds ? T * 1000 : T);
}

// --- the marks ------------------------------------------------------------------------

// The chart draws sample k at the signal's start time plus k periods; a
// mark's time counts from the first sample, so its point lies that much further.
void TSignalMarkTool::ShowSignalMarks(sig::TSignal& Signal) {
  // Without a mark series or a target series nothing can be drawn, and the stored marks are left
  // as they are.
  if (MarkSeries() == nullptr || Series() == nullptr) return;
  ClearShownMarks();
  sig::TMarkList& marks = Signal.Marks();
  // Sorting reorders the signal's own stored list. Label k then counts the marks from left to
  // right in time.
  marks.SortByFourth();
  for (std::int32_t k = 0; k < marks.Count(); ++k) {
    const sig::TMarkRecord& m = marks.GetMark(k);
    // Example: with StartTime 1.5, a mark at Fourth 0.2 is drawn at x = 1.7 but labelled with time
    // 0.2.
    AddMarkPoint(m, Signal.StartTime() + m.Fourth, m.Second, TimeLabel(k, m.Fourth));
  }
  // The axis title break is present only while at least one mark is stored.
  if (marks.Count() > 0)
    AddAxisTitleBreak();
  else
    RemoveAxisTitleBreak();
}

void TSignalMarkTool::AddSignalMark(sig::TSignal& Signal, double T) {
  // The cursor follows T even when T falls outside the record and no point is drawn.
  SetCursorX(T);
  if (!InRecord(Signal, T)) return;
  const double x = Signal.StartTime() + T;
  // A point already within half a sample of x is not drawn again. With a period of 0.01, anything
  // within 0.005 counts as the same spot.
  if (MarkSeriesHoldsX(x, 0.5 * Signal.SamplePeriod())) return;
  // FCurrent was filled by the caller just before this call, so the preview shows exactly what a
  // click would store.
  AddMarkPoint(FCurrent, x, FCurrent.Second, TimeLabel(0, T));
}

void TSignalMarkTool::ToggleSignalMark(sig::TSignal& Signal, bool Remove) {
  const double c = CursorX();
  sig::TMarkList& marks = Signal.Marks();
  // Stored marks are searched by time (Fourth) within half a sample of the cursor.
  const std::int32_t found = FindMarkNear(marks, mkFourth, c, 0.5 * Signal.SamplePeriod());
  if (found >= 0) {
    // With Remove false, an existing mark is kept and nothing is added beside it.
    if (!Remove) return;
    marks.DeleteMark(found);
    ShowSignalMarks(Signal);
    return;
  }
  // A cursor outside the record, including the NaN cursor set for a one-sample zero-crossing
  // search, or a non-finite amplitude adds nothing.
  if (!InRecord(Signal, c) || !std::isfinite(FCurrent.Second)) return;
  // FCurrent holds the values from the last preview. A click therefore runs a move at the same
  // spot first, so the stored mark matches the click.
  marks.AddMark(FCurrent);
  ShowSignalMarks(Signal);
}

void TSignalMarkTool::ClearMarks() {
  // Stored marks are cleared only when a signal is attached; the shown points and the title break
  // go in every case.
  if (sig::TSignal* s = Signal(); s != nullptr) s->Marks().Clear();
  ClearShownMarks();
  RemoveAxisTitleBreak();
}

// --- the mouse ------------------------------------------------------------------------

void TSignalMarkTool::CursorMouseMove(chart::TShiftState Shift, std::int32_t X, std::int32_t Y) {
  if (!PreviewWanted(Shift, X, Y)) return;
  sig::TSignal* s = Signal();
  const chart::TChartAxis* axis = GetHorizAxis();
  if (s == nullptr || !HasSamples(*s) || axis == nullptr) return;
  RememberMouse(X, Y);
  // The pixel is turned into an axis value and the signal's start time is subtracted. The result
  // is clamped at 0, so a point left of the first sample searches from sample 0.
  double t = std::max(axis->CalcPosPoint(X) - s->StartTime(), 0.0);
  // A millisecond axis reading is turned back into seconds: 250 becomes 0.25.
  if (FMilliseconds) t /= 1000;
  // Redrawing the stored marks first drops the previous preview point, so the new one is added to
  // a fresh set.
  ShowSignalMarks(*s);
  const numeric::TVec& data = s->Data();
  const double period = s->SamplePeriod();
  // i starts at the sample nearest t. Each search below moves it in place to the sample it finds.
  std::int32_t i = SampleNear(t, period, data.Length());
  const auto mark = [&](double time, double amplitude) {
    FCurrent = {0.0, amplitude, 0.0, time};
    AddSignalMark(*s, time);
  };
  switch (FMarkMode) {
    case tmMaximum:
      dsp::FindLocalMaximum(data, i);
      // The mark's time comes from the found index: i = 40 with a 0.001 period gives 0.04.
      mark(i * period, s->GetSample(i));
      break;
    case tmMinimum:
      dsp::FindLocalMinimum(data, i);
      mark(i * period, s->GetSample(i));
      break;
    case tmZeroCrossing: {
      // A crossing lies between two samples: a single one has none, and a
      // click then marks nothing.
      if (data.Length() < 2) {
        // A NaN cursor fails the InRecord check in ToggleSignalMark, so a following click stores
        // nothing.
        SetCursorX(std::numeric_limits<double>::quiet_NaN());
        break;
      }
      // p starts at the nearest index and may come back fractional. For example, p = 12.5 with a
      // 0.002 period marks time 0.025 at the level y returned by the search.
      double p = i, y = 0;
      dsp::FindLevelCrossing(data, p, y, true);
      mark(p * period, y);
      break;
    }
    // Free style does no search and takes the raw value of the nearest sample.
    case tmFreeStyle: mark(i * period, data.Values()[i]); break;
  }
}

void TSignalMarkTool::CursorMouseUp(chart::TMouseButton Button, chart::TShiftState, std::int32_t X, std::int32_t Y) {
  // Only a left-button click at the spot where the press happened, with the cursor active, is
  // handled.
  if (!ClickedWhere(X, Y) || !CursorActive() || Button != chart::mbLeft) return;
  // A double click never adds a mark. It clears all marks when that option is on and otherwise
  // does nothing.
  if (PressedDouble()) {
    if (DoubleClickClear()) ClearMarks();
    return;
  }
  sig::TSignal* s = Signal();
  if (s == nullptr || !HasSamples(*s)) return;
  // A click marks where it is, also when no move brought the mouse there.
  CursorMouseMove(0, X, Y);
  // Remove is true here, so clicking on an existing mark deletes it; otherwise the previewed
  // FCurrent is stored.
  ToggleSignalMark(*s, true);
}

void TSignalMarkTool::GetMarkLabel(chart::TChartSeries&, int ValueIndex, std::string& MarkText) {
  if (ValueIndex < 0 || static_cast<std::size_t>(ValueIndex) >= ShownMarks().size()) return;
  // The label shows the shown mark's amplitude in FAmpltFormat. An index outside the shown list
  // leaves MarkText unchanged.
  MarkText = numeric::SampleToStr(ShownMarks()[static_cast<std::size_t>(ValueIndex)].Second, FAmpltFormat);
}

// --- the chart's passes ------------------------------------------------------------------

void TSignalMarkTool::ChartEvent(chart::TChartToolEvent Event) {
  // Only the pass before drawing is handled; every other chart event is ignored.
  if (Event != chart::cteBeforeDraw) return;
  sig::TSignal* s = Signal();
  if (s == nullptr) return;
  // While the cursor is active and the mouse position is known, the preview is rebuilt, so it
  // follows data that changes under a still mouse. Otherwise only the stored marks are shown.
  if (CursorActive() && HasMousePosition())
    PreviewAtMouse();
  else
    ShowSignalMarks(*s);
}

}  // namespace analysis_ui
