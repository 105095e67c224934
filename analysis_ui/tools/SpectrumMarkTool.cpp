// The spectrum mark cursor: peaks, harmonic series, side bands, mode pairs
// and free marks placed with the mouse on a spectrum chart.
//
// Tested by: analysis_ui/tests/SpectrumMarkToolTest.cpp, analysis_ui/tests/MarkToolWindowTest.cpp
#include <cmath>
#include <string>

#include "analysis_ui/charts/SignalToolsKiv.h"
#include "analysis_ui/tools/MarkToolSupport.h"
#include "analysis_ui/tools/MarkTools.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/SeriesData.h"
#include "dsp/SignalUtils.h"
#include "platform/classlib/SysUtils.h"
#include "signal/analyzers/SpectrumAnalyzer.h"
#include "signal/analyzers/SpectrumPeaks.h"

namespace analysis_ui {

using classlib::TClassBuilder;
using classlib::TClassInfo;

namespace {

// Lines to mark on: an empty spectrum, or one without a line spacing or a
// start, takes no marks.
bool HasData(const sig::TSpectrum& s) {
  // A finite start is required because every line frequency is computed as index × HzRes +
  // StartFrequency.
  return s.Amplt().Length() > 0 && s.HzRes() > 0 && std::isfinite(s.HzRes()) && std::isfinite(s.StartFrequency());
}

// Both ends are inclusive, unlike the half-open signal record, so f equal to StopFrequency is
// accepted.
bool InRange(const sig::TSpectrum& s, double f) { return f >= s.StartFrequency() && f <= s.StopFrequency(); }

// Calls place(k G) for k = 1 .. the spectrum's Harmonics, up to the first
// multiple beyond the spectrum on the side G leads to: no later one can lie
// within it, and a large Harmonics then costs nothing.
template <class F>
void ForEachHarmonic(const sig::TSpectrum& s, double g, F&& place) {
  // Example: with g = 50, Harmonics 10 and StopFrequency 220, marks go at 50, 100, 150 and 200,
  // and the loop stops at 250. With g = 0 only one mark goes at 0, and a NaN g places nothing.
  for (std::int32_t k = 1; k <= s.Harmonics(); ++k) {
    const double f = k * g;
    if ((g > 0 && f > s.StopFrequency()) || (g < 0 && f < s.StartFrequency()) || (g == 0 && k > 1) || std::isnan(f))
      break;
    place(f);
  }
}

}  // namespace

const TClassInfo& TSpectrumMarkTool::StaticClassInfo() {
  using C = TSpectrumMarkTool;
  static const TClassInfo info =
      TClassBuilder<C>("TSpectrumMarkTool", TCursorMarkTool::StaticClassInfo())
          .Property("Series", &C::Series, &C::SetSeries)
          .TypeName("TChartSeries")
          .Property("PeakFilterMode", &C::PeakFilterMode, &C::SetPeakFilterMode, false)
          .Property("MarkMode", &C::MarkMode, &C::SetMarkMode, mmSingle)
          .TypeName("TSpectrumMarkMode")
          .Names({"mmSingle", "mmHarmonic", "mmSideBand", "mmModes", "mmFreeStyle"})
          .Property("MarkType", &C::MarkType, &C::SetMarkType, mtAmplt)
          .TypeName("TSpectrumMarkType")
          .Names({"mtAmplt", "mtPhase", "mtAmpltPhase"})
          .Property("AmpltFormat", &C::AmpltFormat, &C::SetAmpltFormat, std::string("0.00#"))
          .Property("PhaseFormat", &C::PhaseFormat, &C::SetPhaseFormat, std::string("0.00#"))
          .Property("FreqFormat", &C::FreqFormat, &C::SetFreqFormat, std::string("0.00#"))
          .Property("LabelHeaders", &C::LabelHeaders, &C::SetLabelHeaders, true)
          .Property("PeakZoomBand", &C::PeakZoomBand, &C::SetPeakZoomBand, false)
          .Property("UpperLimitSeries", &C::UpperLimitSeries, &C::SetUpperLimitSeries)
          .TypeName("TChartSeries")
          .Property("LowerLimitSeries", &C::LowerLimitSeries, &C::SetLowerLimitSeries)
          .TypeName("TChartSeries")
          .Property("ConfMarksOnly", &C::ConfMarksOnly, &C::SetConfMarksOnly, false)
          .Creatable()
          .Build();
  return info;
}

TSpectrumMarkTool::TSpectrumMarkTool(classlib::TComponent* AOwner) : TCursorMarkTool(AOwner) {}

// The tool unsubscribes from both limit series, so neither can send a removal notice to a
// destroyed tool.
TSpectrumMarkTool::~TSpectrumMarkTool() {
  if (FUpperLimitSeries != nullptr) FUpperLimitSeries->RemoveFreeNotification(*this);
  if (FLowerLimitSeries != nullptr) FLowerLimitSeries->RemoveFreeNotification(*this);
}

// --- properties ---------------------------------------------------------------

void TSpectrumMarkTool::SetMarkMode(TSpectrumMarkMode Value) {
  // Values past the last mode fall back to mmSingle. Unlike the other setters here, this one
  // stores the value without StoreAndInvalidate.
  if (Value > mmFreeStyle) Value = mmSingle;
  FMarkMode = Value;
}

void TSpectrumMarkTool::SetMarkType(TSpectrumMarkType Value) {
  // Values past the last type fall back to mtAmplt before being stored.
  if (Value > mtAmpltPhase) Value = mtAmplt;
  chart::StoreAndInvalidate(*this, FMarkType, Value);
}

void TSpectrumMarkTool::SetAmpltFormat(const std::string& Value) { chart::StoreAndInvalidate(*this, FAmpltFormat, Value); }
void TSpectrumMarkTool::SetPhaseFormat(const std::string& Value) { chart::StoreAndInvalidate(*this, FPhaseFormat, Value); }
void TSpectrumMarkTool::SetFreqFormat(const std::string& Value) { chart::StoreAndInvalidate(*this, FFreqFormat, Value); }
void TSpectrumMarkTool::SetLabelHeaders(bool Value) { chart::StoreAndInvalidate(*this, FLabelHeaders, Value); }

namespace {

// The free-notification subscription moves from the old series to the new one. Setting the same
// pointer again does nothing, so no series is subscribed twice.
void HoldSeries(classlib::TComponent& holder, chart::TChartSeries*& field, chart::TChartSeries* value) {
  if (field == value) return;
  if (field != nullptr) field->RemoveFreeNotification(holder);
  field = value;
  if (field != nullptr) field->FreeNotification(holder);
}

}  // namespace

void TSpectrumMarkTool::SetUpperLimitSeries(chart::TChartSeries* Value) { HoldSeries(*this, FUpperLimitSeries, Value); }
void TSpectrumMarkTool::SetLowerLimitSeries(chart::TChartSeries* Value) { HoldSeries(*this, FLowerLimitSeries, Value); }

// When a held limit series is removed, its pointer is cleared, so the tool never keeps a pointer
// to it. The base class handles its own members first.
void TSpectrumMarkTool::Notification(classlib::TComponent* AComponent, classlib::TOperation Operation) {
  TCursorMarkTool::Notification(AComponent, Operation);
  if (Operation != classlib::opRemove || AComponent == nullptr) return;
  if (AComponent == FUpperLimitSeries) FUpperLimitSeries = nullptr;
  if (AComponent == FLowerLimitSeries) FLowerLimitSeries = nullptr;
}

// This works like the signal tool's check, but it throws classlib::Exception directly.
void TSpectrumMarkTool::SetParentChart(chart::TCustomAxisPanel* Value) {
  if (Value != nullptr && dynamic_cast<TSpectrumChart*>(Value) == nullptr)
    throw classlib::Exception("TSpectrumChart type required!");
  TCursorMarkTool::SetParentChart(Value);
}

// --- the spectrum and its marks ----------------------------------------------------

TSpectrumChart* TSpectrumMarkTool::Chart() const { return dynamic_cast<TSpectrumChart*>(ParentChart()); }

sig::TSpectrum* TSpectrumMarkTool::Spectrum() const {
  const TSpectrumChart* chart = Chart();
  const int index = SeriesIndex();
  if (chart == nullptr || index < 0 || index >= chart->Spectrums()->Count()) return nullptr;
  return chart->Spectrums()->Items(index)->Input();
}

// On a logarithmic analyzer, the value read is passed through ScaleToLog together with its
// frequency. Any other spectrum gives the raw reading.
double TSpectrumMarkTool::AmplitudeAt(sig::TSpectrum& Spectrum, double F) const {
  double a = Spectrum.AmpltAt(F);
  if (const auto* analyzer = dynamic_cast<const sig::TSpectrumAnalyzer*>(&Spectrum);
      analyzer != nullptr && analyzer->Logarithmic())
    analyzer->ScaleToLog(a, F);
  return a;
}

bool TSpectrumMarkTool::AddSpectrumPoint(const sig::TMarkRecord& Rec, const std::string& Label) {
  const TSpectrumChart* chart = Chart();
  // The point's x is always the frequency (First). Its y is the phase (Third) when the chart shows
  // phase and the amplitude (Second) otherwise.
  const bool phase = chart != nullptr && chart->SpectrumPart() == sppPhase;
  return AddMarkPoint(Rec, Rec.First, phase ? Rec.Third : Rec.Second, Label);
}

void TSpectrumMarkTool::ShowSpectrumMarks(sig::TSpectrum& Spectrum) {
  if (MarkSeries() == nullptr || Series() == nullptr) return;
  ClearShownMarks();
  sig::TMarkList& marks = Spectrum.Marks();
  // Sorting by frequency reorders the stored list and numbers the labels from low to high
  // frequency.
  marks.SortByFirst();
  for (std::int32_t k = 0; k < marks.Count(); ++k) {
    const sig::TMarkRecord& m = marks.GetMark(k);
    AddSpectrumPoint(m, MarkPointLabel(k, FFreqFormat, m.First));
  }
  if (marks.Count() > 0)
    AddAxisTitleBreak();
  else
    RemoveAxisTitleBreak();
}

void TSpectrumMarkTool::AddSpectrumMark(sig::TSpectrum& Spectrum, double Frequency) {
  if (!InRange(Spectrum, Frequency)) return;
  // A point within half a line spacing counts as already shown: with HzRes 0.5, that means within
  // 0.25 Hz.
  if (MarkSeriesHoldsX(Frequency, 0.5 * Spectrum.HzRes())) return;
  // Record layout: frequency, amplitude, phase, and 0 in the fourth field.
  const sig::TMarkRecord mark{Frequency, AmplitudeAt(Spectrum, Frequency), Spectrum.PhaseAt(Frequency), 0.0};
  // Preview points are labelled with the frequency alone, with no mark number.
  AddSpectrumPoint(mark, classlib::FormatFloat(FFreqFormat, Frequency));
}

void TSpectrumMarkTool::ToggleSpectrumMark(sig::TSpectrum& Spectrum, bool Remove) {
  const double c = CursorX();
  sig::TMarkList& marks = Spectrum.Marks();
  // Stored marks are searched by frequency (First) within half a line spacing of the cursor.
  const std::int32_t found = FindMarkNear(marks, mkFirst, c, 0.5 * Spectrum.HzRes());
  if (found >= 0) {
    if (!Remove) return;
    marks.DeleteMark(found);
    ShowSpectrumMarks(Spectrum);
    return;
  }
  if (!InRange(Spectrum, c)) return;
  // The record is read afresh at the cursor rather than taken from the preview, so ToggleAt can
  // mark frequencies the mouse never previewed.
  FCurrent = {c, AmplitudeAt(Spectrum, c), Spectrum.PhaseAt(c), 0.0};
  // The spectrum's measures read its marks' amplitudes: one that is no number stays out.
  if (!std::isfinite(FCurrent.Second)) return;
  marks.AddMark(FCurrent);
  if (FPeakFilterMode) {
    // The mark only names the tone to take out: it goes whether or not the
    // filter succeeds.
    const std::int32_t added = marks.Count() - 1;
    try {
      Spectrum.PeakFilter(added);
    } catch (...) {
      // If the filter throws, the mark is removed before the exception goes on, so a failed filter
      // leaves no mark behind.
      marks.DeleteMark(added);
      throw;
    }
    marks.DeleteMark(added);
    Spectrum.Update();
  }
  ShowSpectrumMarks(Spectrum);
}

// Resetting FReference also drops a pending side-band carrier or first mode.
void TSpectrumMarkTool::ClearPeaks() {
  if (sig::TSpectrum* s = Spectrum(); s != nullptr) s->Marks().Clear();
  ClearShownMarks();
  RemoveAxisTitleBreak();
  FReference = -1;
}

void TSpectrumMarkTool::FilterPeaks() {
  sig::TSpectrum* s = Spectrum();
  if (s == nullptr || !HasData(*s)) return;
  // Each stored mark is filtered by its index. All marks are then cleared and the spectrum is
  // updated once.
  for (std::int32_t i = 0; i < s->Marks().Count(); ++i) s->PeakFilter(i);
  ClearPeaks();
  s->Update();
}

// --- the mouse ------------------------------------------------------------------------

void TSpectrumMarkTool::CursorMouseMove(chart::TShiftState Shift, std::int32_t X, std::int32_t Y) {
  if (!PreviewWanted(Shift, X, Y)) return;
  sig::TSpectrum* s = Spectrum();
  const chart::TChartAxis* axis = GetHorizAxis();
  if (s == nullptr || !HasData(*s) || axis == nullptr) return;
  RememberMouse(X, Y);
  const double start = s->StartFrequency(), res = s->HzRes();
  const std::int32_t n = s->Amplt().Length();
  const std::int32_t under = LineUnder(axis->CalcPosPoint(X), start, res, n);
  // The search starts from a line in [1, n−1]: with n = 1024, under = −3 starts at 1 and under =
  // 2000 starts at 1023. With a single line it starts at 0.
  std::int32_t i = std::min(std::max(under, 1), n - 1);
  dsp::FindLocalMaximum(s->Amplt(), i);
  ShowSpectrumMarks(*s);
  // Example: i = 100, res 0.5 and start 10 give a line at 60 Hz.
  const double line = i * res + start;
  // The helper refines the peak's frequency, moves the cursor there, previews a mark, and returns
  // the refined frequency.
  const auto refined = [&] {
    const double f = s->RefineFrequency(line);
    SetCursorX(f);
    AddSpectrumMark(*s, f);
    return f;
  };
  switch (FMarkMode) {
    case mmSingle:
      // Moving the mouse in single, harmonic or free mode drops any pending pair reference.
      FReference = -1;
      refined();
      break;
    case mmHarmonic: {
      FReference = -1;
      const double f = s->RefineFrequency(line);
      // Each harmonic of the refined fundamental is previewed, and the cursor is left on the
      // fundamental.
      ForEachHarmonic(*s, f, [&](double h) { AddSpectrumMark(*s, h); });
      SetCursorX(f);
      break;
    }
    case mmSideBand: {
      const double f = refined();
      if (FReference == -1) break;
      // With a carrier at 100 and the mouse at 110, the preview adds 90 (the mirror) and 10 (the
      // spacing), then sets the cursor back to the unrefined line.
      AddSpectrumMark(*s, 2 * FReference - f);
      AddSpectrumMark(*s, std::abs(FReference - f));
      SetCursorX(line);
      break;
    }
    case mmModes: {
      const double f = refined();
      if (FReference == -1) break;
      // With a first mode at 30 and g = 100, marks are previewed at 70 and 130.
      const double g = s->RefineFrequency(f);
      AddSpectrumMark(*s, g - FReference);
      AddSpectrumMark(*s, g + FReference);
      SetCursorX(line);
      break;
    }
    case mmFreeStyle:
      FReference = -1;
      // Free style skips the peak search and uses the line under the mouse: under = 37, res 0.25
      // and start 0 give 9.25.
      SetCursorX(under * res + start);
      AddSpectrumMark(*s, CursorX());
      break;
  }
}

// Remove is false, so a mark already at F is kept, and repeated toggles at the same frequency add
// only one mark.
void TSpectrumMarkTool::ToggleAt(sig::TSpectrum& Spectrum, double F) {
  SetCursorX(F);
  ToggleSpectrumMark(Spectrum, false);
}

void TSpectrumMarkTool::AfterMarkPeak() {
  if (TSpectrumChart* chart = Chart(); chart != nullptr && chart->OnAfterMarkPeak) chart->OnAfterMarkPeak(chart);
}

void TSpectrumMarkTool::CursorMouseUp(chart::TMouseButton Button, chart::TShiftState, std::int32_t X,
                                      std::int32_t Y) {
  if (!ClickedWhere(X, Y) || !CursorActive() || Button != chart::mbLeft) return;
  // A double click only clears. It clears marks and the pending reference when that option is on,
  // then notifies the chart.
  if (PressedDouble()) {
    if (!DoubleClickClear()) return;
    ClearPeaks();
    AfterMarkPeak();
    return;
  }
  sig::TSpectrum* s = Spectrum();
  if (s == nullptr || !HasData(*s)) return;
  // A click marks where it is, also when no move brought the mouse there.
  CursorMouseMove(0, X, Y);
  // c is the cursor position left by the move above.
  double c = CursorX();
  switch (FMarkMode) {
    case mmSingle:
    // Clicking on an existing mark in these modes keeps it and adds no second mark.
    case mmFreeStyle: ToggleAt(*s, c); break;
    case mmHarmonic: {
      // The cursor is refined once more, and every harmonic of the result is marked.
      const double g = s->RefineFrequency(c);
      ForEachHarmonic(*s, g, [&](double h) { ToggleAt(*s, h); });
      break;
    }
    case mmSideBand:
    case mmModes:
      // The first click fixes the carrier (or the first mode); the second
      // places the pair that goes with it.
      c = s->RefineFrequency(c);
      ToggleAt(*s, c);
      // The first click only stores the refined carrier or first mode. The pair is placed on the
      // next click.
      if (FReference == -1) {
        FReference = c;
        break;
      }
      if (FMarkMode == mmSideBand) {
        // With a carrier at 100 and a click refined to 110, c becomes 90. Marks go at 90 and at
        // |100 − 90| = 10.
        c = 2 * FReference - c;
        ToggleAt(*s, c);
        ToggleAt(*s, std::abs(FReference - c));
      } else {
        const double g = s->RefineFrequency(c);
        ToggleAt(*s, g - FReference);
        ToggleAt(*s, g + FReference);
      }
      // The reference is cleared, so the next click starts a new pair.
      FReference = -1;
      break;
  }
  // The chart is told only when no pair is pending, so a first side-band or modes click raises no
  // notice.
  if (FReference == -1) AfterMarkPeak();
}

void TSpectrumMarkTool::GetMarkLabel(chart::TChartSeries&, int ValueIndex, std::string& MarkText) {
  if (ValueIndex < 0 || static_cast<std::size_t>(ValueIndex) >= ShownMarks().size()) return;
  const sig::TMarkRecord& m = ShownMarks()[static_cast<std::size_t>(ValueIndex)];
  const TSpectrumChart* chart = Chart();
  // The chart part decides the layout and defaults to amplitude when no chart is attached. The
  // amplitude and phase come from the shown mark.
  MarkText = SpectrumMarkText(chart != nullptr ? chart->SpectrumPart() : sppAmplt, FMarkType, FLabelHeaders, m.Second,
                              m.Third, FAmpltFormat, FPhaseFormat);
}

// --- the chart's passes ------------------------------------------------------------------

void TSpectrumMarkTool::ChartEvent(chart::TChartToolEvent Event) {
  sig::TSpectrum* s = Spectrum();
  // Both draw passes need a spectrum with lines, spacing and start.
  if (s == nullptr || !HasData(*s)) return;
  if (Event == chart::cteBeforeDraw) {
    // The preview follows the spectrum as it changes under a mouse at rest.
    if (CursorActive() && HasMousePosition())
      PreviewAtMouse();
    else
      ShowSpectrumMarks(*s);
  } else if (Event == chart::cteAfterDraw && FPeakZoomBand) {
    // When PeakZoomBand is set, the analyzer's peak band is set after each draw to the horizontal
    // axis's minimum and maximum.
    auto* analyzer = dynamic_cast<sig::TSpectrumAnalyzer*>(s);
    const chart::TChartAxis* axis = GetHorizAxis();
    if (analyzer == nullptr || axis == nullptr) return;
    analyzer->Peaks().SetBandwidthH(axis->Maximum());
    analyzer->Peaks().SetBandwidthL(axis->Minimum());
  }
}

}  // namespace analysis_ui
