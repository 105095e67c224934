// TSignalReport: the text report of a time-signal analyser.
// Tested by: signal/tests/SignalReportTest.cpp.
#include "signal/analyzers/SignalReport.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "numeric/MathCore.h"
#include "platform/classlib/StringLists.h"
#include "platform/classlib/SysUtils.h"
#include "signal/analyzers/AnalysisTexts.h"
#include "signal/analyzers/AnalyzerInternal.h"
#include "signal/analyzers/SignalAnalyzer.h"

namespace sig {

// Builds the text report of a time-signal analyser from a non-owning pointer to it, a bit set of
// chosen sections and two table formats. BuildReport writes the sections in a fixed order:
// date/time, general info, the settings (always), statistics, marked values and signal values,
// each gated by Has. AddStatistics turns the chosen statistic bits into the three group flags of
// SignalStatistics, which computes only those groups. StaticClassInfo publishes ReportItems as a
// set, TimeFormat and AmplitudeFormat so they can be streamed.
const classlib::TClassInfo& TSignalReport::StaticClassInfo() {
  // The set names are listed in enum order, so name i stands for bit i of ReportItems.
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalReport>("TSignalReport", TPersistent::StaticClassInfo())
          .Property("ReportItems", &TSignalReport::ReportItems, &TSignalReport::SetReportItems, 0)
          .TypeName("TSignalReportSet")
          .AsSet({"srsGeneralInfo", "srsMarkedValues", "srsSignalValues", "srsDateTime", "srsMean", "srsStdDev",
                  "srsRMS", "srsPeak", "srsCrest", "srsSkewness", "srsKurtosis", "srsMinMax"})
          .Property("TimeFormat", &TSignalReport::TimeFormat, &TSignalReport::SetTimeFormat, std::string())
          .Property("AmplitudeFormat", &TSignalReport::AmplitudeFormat, &TSignalReport::SetAmplitudeFormat,
                    std::string())
          .Build();
  return info;
}

TSignalReport::TSignalReport(TSignalAnalyzer* AOwner) : FOwner(AOwner) {
  // Every other method dereferences FOwner unchecked, so a null owner is refused here.
  if (AOwner == nullptr) numeric::RaiseError("AOwner = nil");
}

void TSignalReport::AddSettings(classlib::TStrings& Strings) const {
  const TSignalAnalyzer& a = *FOwner;
  // One caption buffer is reused by each caption helper below.
  std::string caption;
  // The scale factor line appears only when it differs from the neutral 1.0.
  if (a.ScaleFactor() != 1.0) Strings.Add("Scale factor: " + detail::GeneralText(a.ScaleFactor()));
  if (a.Integration() != inNone) {
    IntegrationCaption(a.Integration(), caption);
    Strings.Add("Integration/differentiation: " + caption);
  }
  if (a.RemoveDC()) Strings.Add("Mean subtracted");
  if (a.Rotation() != 0) Strings.Add("Signal rotated by " + std::to_string(a.Rotation()) + " samples.");
  TimeTransformCaption(a.Transform(), caption);
  Strings.Add("Transform: " + caption);
  switch (a.Transform()) {
    case ttWindow:
      Strings.Add("Window: " + dsp::WindowCaption(a.Window()));
      // The sidelobe attenuation is written only for the two window types that take it as a
      // parameter.
      if (a.Window() == dsp::wtKaiser || a.Window() == dsp::wtChebyshev)
        Strings.Add("Sidelobe attenuation: " + numeric::SampleToStr(a.SidelobeAtt(), "0.00") + " [dB]");
      break;
    case ttAutoCorr:
      AutoCorrTypeCaption(a.AutoCorrType(), caption);
      Strings.Add("Autocorrelation type: " + caption);
      Strings.Add("Autocorrelation taps: " + std::to_string(a.CorrTaps1()));
      break;
    case ttCrossCorr:
      Strings.Add("Autocorrelation taps 1: " + std::to_string(a.CorrTaps1()));
      Strings.Add("Autocorrelation taps 2: " + std::to_string(a.CorrTaps2()));
      break;
    default:
      break;
  }
  // The settings section always ends with its blank line, even when it has no settings to list.
  Strings.Add("");
}

void TSignalReport::AddStatistics(classlib::TStrings& Strings) const {
  const numeric::TVec& data = FOwner->Data();
  // The mask of the eight statistic items; any other bit in FReportItems does not open this
  // section.
  constexpr TSignalReportSet statistics = (1u << srsMean) | (1u << srsStdDev) | (1u << srsRMS) | (1u << srsPeak) |
                                          (1u << srsCrest) | (1u << srsSkewness) | (1u << srsKurtosis) |
                                          (1u << srsMinMax);
  // Without any statistic chosen, not even the heading is written.
  if ((FReportItems & statistics) == 0) return;
  Strings.Add("Statistics:");
  Strings.Add("");
  // Group flags: the deviation for StdDev, Crest, Skewness and Kurtosis; the extremes for Peak,
  // Crest and MinMax; the moments for RMS, Skewness and Kurtosis.
  const TSignalStatistics s =
      SignalStatistics(data, Has(srsStdDev) || Has(srsCrest) || Has(srsSkewness) || Has(srsKurtosis),
                       Has(srsPeak) || Has(srsCrest) || Has(srsMinMax), Has(srsRMS) || Has(srsSkewness) || Has(srsKurtosis));
  if (Has(srsMean)) Strings.Add("Mean: " + detail::GeneralText(s.Mean));
  if (Has(srsStdDev)) Strings.Add("StdDev: " + detail::GeneralText(s.StdDev));
  if (Has(srsMinMax)) {
    Strings.Add("Minimum: " + detail::GeneralText(s.Minimum));
    Strings.Add("Maximum: " + detail::GeneralText(s.Maximum));
  }
  if (Has(srsRMS)) Strings.Add("RMS: " + detail::GeneralText(s.RMS));
  if (Has(srsPeak)) Strings.Add("Peak: " + detail::GeneralText(s.Peak));
  if (Has(srsCrest)) Strings.Add("CREST: " + detail::GeneralText(s.Crest));
  if (Has(srsSkewness)) Strings.Add("Skewness: " + detail::GeneralText(s.Skewness));
  if (Has(srsKurtosis)) Strings.Add("Kurtosis: " + detail::GeneralText(s.Kurtosis));
  Strings.Add("");
}

TSignalStatistics SignalStatistics(const numeric::TVec& Data, bool Deviation, bool Extremes, bool Moments) {
  TSignalStatistics s;
  // No samples: every field keeps its zero default.
  if (Data.Length() == 0) return s;
  s.Mean = Data.Mean();
  if (Deviation || Moments) s.StdDev = Data.StdDev(s.Mean);
  if (Extremes) {
    s.Minimum = Data.Min();
    s.Maximum = Data.Max();
    // Peak is the larger distance from the mean to an extreme: min -1, max 3, mean 0.5 gives
    // max(2.5, 1.5) = 2.5.
    s.Peak = std::max(std::fabs(s.Maximum - s.Mean), std::fabs(s.Mean - s.Minimum));
  }
  // Crest needs both the deviation and the extremes, so it stays 0 unless both groups are on.
  if (Deviation && Extremes) s.Crest = dsp::SafeDivide(s.StdDev, s.Peak);
  if (Moments) {
    s.RMS = Data.RMS();
    s.Skewness = Data.Skewness(s.Mean, s.StdDev);
    s.Kurtosis = Data.Kurtosis(s.Mean, s.StdDev);
  }
  if (!Deviation) s.StdDev = 0.0;
  return s;
}

void TSignalReport::BuildReport(classlib::TStrings& Strings) const {
  const TSignalAnalyzer& a = *FOwner;
  if (Has(srsDateTime)) {
    Strings.Add("Date/time: " + detail::NowText());
    Strings.Add("");
  }
  if (Has(srsGeneralInfo)) {
    Strings.Add("General info:");
    Strings.Add("");
    Strings.Add("Sampling frequency: " + detail::GeneralText(a.SamplingFrequency()) + " [Hz]");
    // The bandwidth is half the sampling frequency: 48000 Hz gives 24000 [Hz].
    Strings.Add("Bandwidth: " + detail::GeneralText(a.SamplingFrequency() / 2.0) + " [Hz]");
    // The sample count and duration are written only when the input is a TSignal.
    if (const TSignal* input = dynamic_cast<const TSignal*>(a.Input())) {
      Strings.Add("Samples analyzed: " + std::to_string(input->Length()));
      Strings.Add("Signal length: " + detail::GeneralText(input->Duration()) + " [s]");
    }
    Strings.Add("");
  }
  AddSettings(Strings);
  AddStatistics(Strings);
  // The heading is skipped when there are no marks to list.
  if (Has(srsMarkedValues) && a.Marks().Count() > 0) {
    Strings.Add("Marked values:");
    Strings.Add("");
    a.MarksToText(Strings, FTimeFormat, "Amplitude", "Time [s]", FAmplitudeFormat);
    Strings.Add("");
  }
  if (Has(srsSignalValues)) {
    Strings.Add("Signal values:");
    Strings.Add("");
    a.ValuesToText(Strings, FTimeFormat, "Amplitude", "Time [s]", FAmplitudeFormat);
    Strings.Add("");
  }
}

}  // namespace sig
