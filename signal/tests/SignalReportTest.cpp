// The time analyser's text report, section by section, compared line for line.
// Covers signal/analyzers/SignalReport.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/classlib/StringLists.h"
#include "signal/analyzers/SignalAnalyzer.h"
#include "signal/core/SignalCollections.h"
#include "signal/analyzers/AnalyzerInternal.h"
#include "signal/analyzers/SignalReport.h"
#include "signal/tests/AnalyzerTestSupport.h"
#include "testing/TestSupport.h"

namespace sig {
namespace {

using orvel::testing::NearRel;
using orvel::testing::Raises;

using TLines = std::vector<std::string>;

// Turns one report item into its bit in a report set by shifting 1 by the item's value, so a set
// of several items is the OR of these bits; an item of value 3 gives 8.
constexpr TSignalReportSet Item(TSignalReportItems I) { return static_cast<TSignalReportSet>(1u << I); }

// A table row: the first column padded to 25 characters.
std::string TwoColumnRow(const std::string& A, const std::string& B) { return A + std::string(25 - A.size(), ' ') + B; }

// Overwrites the analyser's item set on every call, so one test can ask for several reports in a
// row. The report is set and built through a const analyser reference, then its string list is
// copied into a vector for whole-list comparison.
TLines Report(const TSignalAnalyzer& a, TSignalReportSet Items) {
  a.Report().SetReportItems(Items);
  classlib::TStringList lines;
  a.Report().BuildReport(lines);
  return orvel::testing::LinesOf(lines);
}

// The analyser of Values at Fs, updated.
struct TAnalysed {
  // Declared before the analyser, so the signal is built first and destroyed last; the analyser
  // keeps a pointer to it as its input.
  TSignal x;
  TSignalAnalyzer a;
  TAnalysed(const std::vector<double>& Values, double Fs) {
    // The false flag loads the values as real samples; the complex case in SignalTest passes true.
    x.Data().SetIt(false, Values);
    x.SetSamplingFrequency(Fs);
    a.SetInput(&x);
    // Runs the analysis once, so the report reads computed statistics and not an empty state.
    a.Update();
  }
};

// The number after Label in the line that starts with it.
double ValueOf(const TLines& Lines, const std::string& Label) {
  // rfind with position 0 only matches at the start, which makes this a prefix test; stod then
  // parses the text after the label.
  for (const std::string& line : Lines)
    if (line.rfind(Label, 0) == 0) return std::stod(line.substr(Label.size()));
  // A missing label records a failure and returns NaN, so the NearRel check that follows fails as
  // well instead of passing on a stray number.
  ADD_FAILURE() << "no line " << Label;
  return NAN;
}

// A report must be built with its owning analyser; a null owner raises an error whose message
// holds "AOwner = nil".
TEST(SignalReport, NeedsItsAnalyser) { EXPECT_TRUE(Raises([] { TSignalReport r(nullptr); }, "AOwner = nil")); }

TEST(SignalReport, TheSettingsAreAlwaysWritten) {
  TAnalysed t({1, 2}, 1);
  // An empty item set still gives the transform and window lines and the closing blank line.
  EXPECT_EQ(Report(t.a, 0), (TLines{"Transform: Window", "Window: Rectangular", ""}));
}

TEST(SignalReport, GeneralInfoAndSettings) {
  TAnalysed t({1, 2, 3, 4}, 44100);
  // These settings change after the constructor's Update, so the analyser is updated again below
  // before the report reads them.
  t.a.SetScaleFactor(0.5);
  t.a.SetIntegration(inTwice);
  t.a.SetRemoveDC(true);
  t.a.SetRotation(-5);
  t.a.SetWindow(dsp::wtChebyshev);
  t.a.SetSidelobeAtt(80);
  t.a.Update();
  // Bandwidth is half the rate (44100 / 2 = 22050). The length line is built with the report's own
  // GeneralText, so the test does not depend on how 4 / 44100 is formatted.
  EXPECT_EQ(Report(t.a, Item(srsGeneralInfo)), (TLines{
                                                   "General info:",
                                                   "",
                                                   "Sampling frequency: 44100 [Hz]",
                                                   "Bandwidth: 22050 [Hz]",
                                                   "Samples analyzed: 4",
                                                   "Signal length: " + detail::GeneralText(4.0 / 44100) + " [s]",
                                                   "",
                                                   "Scale factor: 0.5",
                                                   "Integration/differentiation: Integrate 2x",
                                                   "Mean subtracted",
                                                   "Signal rotated by -5 samples.",
                                                   "Transform: Window",
                                                   "Window: Chebyshev",
                                                   "Sidelobe attenuation: 80.00 [dB]",
                                                   "",
                                               }));
}

TEST(SignalReport, SettingsOfEachTransform) {
  TSignal y;
  y.Data().SetIt(false, std::vector<double>{1, 2, 3});
  TAnalysed t({1, 2, 3, 4}, 1);
  // Adds a second input item fed by y, next to the primary input x.
  t.a.Inputs()->Add()->SetInput(&y);
  t.a.SetCorrTaps1(12);
  t.a.SetCorrTaps2(3);
  // Each transform writes only its own settings. Autocorrelation prints taps 1 under a single
  // "taps" label, cross correlation prints both tap counts, and the inverse DCT and cepstrum print
  // none.
  t.a.SetTransform(ttAutoCorr);
  t.a.SetAutoCorrType(ctBiased);
  EXPECT_EQ(Report(t.a, 0), (TLines{"Transform: Autocorreation", "Autocorrelation type: Biased",
                                    "Autocorrelation taps: 12", ""}));
  t.a.SetTransform(ttCrossCorr);
  EXPECT_EQ(Report(t.a, 0), (TLines{"Transform: Cross correlation", "Autocorrelation taps 1: 12",
                                    "Autocorrelation taps 2: 3", ""}));
  t.a.SetTransform(ttInverseDct);
  EXPECT_EQ(Report(t.a, 0), (TLines{"Transform: Inverse discrete cosine transform", ""}));
  t.a.SetTransform(ttCplxCepstrum);
  EXPECT_EQ(Report(t.a, 0), (TLines{"Transform: Complex cepstrum", ""}));
}

// Without an input the two lines read from it are left out.
TEST(SignalReport, GeneralInfoWithoutAnInput) {
  // With no input, the rate and bandwidth come from the analyser's defaults: 1 Hz and 0.5 Hz.
  TSignalAnalyzer a;
  EXPECT_EQ(Report(a, Item(srsGeneralInfo)), (TLines{
                                                 "General info:",
                                                 "",
                                                 "Sampling frequency: 1 [Hz]",
                                                 "Bandwidth: 0.5 [Hz]",
                                                 "",
                                                 "Transform: Window",
                                                 "Window: Rectangular",
                                                 "",
                                             }));
}

// 1, 2, 3, 4, 10: mean 4, deviations -3 .. 6, sample deviation s = sqrt(50 / 4), RMS
// sqrt(130 / 5), peak 6, third standardised moment 36 / s^3, fourth 278.8 / 10^2 (the numeric
// core's kurtosis is in units of the population deviation, sqrt(50 / 5)).
TEST(SignalReport, StatisticsOfTheAnalysedSignal) {
  TAnalysed t({1, 2, 3, 4, 10}, 1);
  // 0x0FF0 sets bits 4 to 11. The lines are: the three settings lines, the "Statistics:" header, a
  // blank, eight values at indices 5 to 13, and a final blank, which makes 15.
  const TLines lines = Report(t.a, 0x0FF0);
  // Sample deviation: (9 + 4 + 1 + 0 + 36) / (5 - 1) = 12.5.
  const double s = std::sqrt(12.5);
  EXPECT_EQ(lines[3], "Statistics:");
  EXPECT_EQ(lines[5], "Mean: 4");
  EXPECT_TRUE(NearRel(ValueOf(lines, "StdDev: "), s, 1e-14));
  EXPECT_EQ(lines[7], "Minimum: 1");
  EXPECT_EQ(lines[8], "Maximum: 10");
  EXPECT_TRUE(NearRel(ValueOf(lines, "RMS: "), std::sqrt(26.0), 1e-14));
  // Peak is the largest distance from the mean: 10 - 4 = 6.
  EXPECT_EQ(lines[10], "Peak: 6");
  EXPECT_TRUE(NearRel(ValueOf(lines, "CREST: "), 6 / s, 1e-14));
  EXPECT_TRUE(NearRel(ValueOf(lines, "Skewness: "), 36 / (s * s * s), 1e-13));
  EXPECT_TRUE(NearRel(ValueOf(lines, "Kurtosis: "), 278.8 / 100, 1e-13));
  EXPECT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines.back(), "");
}

TEST(SignalReport, PeakAndCrestAlone) {
  // From -1 to 3 with mean 0.5: peak max(2.5, 1.5).
  TAnalysed ramp({-1, 0.5, 0.5, 3, -0.5}, 1);
  // The statistics header and its blank line appear even when only one statistic is chosen.
  EXPECT_EQ(Report(ramp.a, Item(srsPeak)),
            (TLines{"Transform: Window", "Window: Rectangular", "", "Statistics:", "", "Peak: 2.5", ""}));
  // A constant signal has no deviation: CREST 0.
  TAnalysed constant({2, 2, 2}, 1);
  // With zero deviation, CREST is reported as 0 rather than dividing the peak by zero.
  EXPECT_EQ(Report(constant.a, Item(srsCrest)),
            (TLines{"Transform: Window", "Window: Rectangular", "", "Statistics:", "", "CREST: 0", ""}));
}

TEST(SignalReport, MarkedAndSignalValues) {
  // At 4 Hz the two samples fall at 0 s and 0.25 s.
  TAnalysed t({0.5, -1.25}, 4);
  t.a.Report().SetTimeFormat("0.00");
  t.a.Report().SetAmplitudeFormat("0.000");
  // With no marks, the marked-values section is left out entirely: only the three settings lines
  // remain.
  EXPECT_EQ(Report(t.a, Item(srsMarkedValues)).size(), 3u);
  // The printed row shows the record's fourth field as the time (0.25) and its second field as the
  // amplitude (-1.25).
  t.a.Marks().AddMark(TMarkRecord{0, -1.25, 0, 0.25});
  // Marked values come before signal values. Both tables use the formats set above, with the first
  // column padded to 25 characters.
  EXPECT_EQ(Report(t.a, Item(srsMarkedValues) | Item(srsSignalValues)),
            (TLines{
                "Transform: Window",
                "Window: Rectangular",
                "",
                "Marked values:",
                "",
                TwoColumnRow("Time [s]", "Amplitude"),
                TwoColumnRow("0.25", "-1.250"),
                "",
                "Signal values:",
                "",
                TwoColumnRow("Time [s]", "Amplitude"),
                TwoColumnRow("0.00", "0.500"),
                TwoColumnRow("0.25", "-1.250"),
                "",
            }));
}

TEST(SignalReport, DateAndTimeComeFirst) {
  TAnalysed t({1, 2}, 1);
  // The clock is read before and after the report, so a second ticking over during the build still
  // matches one of the two readings.
  const std::string before = detail::NowText();
  const TLines lines = Report(t.a, Item(srsDateTime));
  const std::string after = detail::NowText();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[0] == "Date/time: " + before || lines[0] == "Date/time: " + after) << lines[0];
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Transform: Window");
}

}  // namespace
}  // namespace sig
