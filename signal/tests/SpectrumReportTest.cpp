// The spectrum analyser's text report, section by section, compared line for line.
// Covers signal/analyzers/SpectrumReport.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/classlib/StringLists.h"
#include "signal/analyzers/AnalyzerInternal.h"
#include "signal/analyzers/SpectrumAnalyzer.h"
#include "signal/analyzers/SpectrumBands.h"
#include "signal/analyzers/SpectrumPeaks.h"
#include "signal/analyzers/SpectrumReport.h"
#include "signal/analyzers/SpectrumStats.h"
#include "signal/tests/AnalyzerTestSupport.h"
#include "testing/TestSupport.h"

namespace sig {
namespace {

using orvel::testing::NearRel;
using orvel::testing::Raises;
using testsupport::Tone;

using TLines = std::vector<std::string>;

// Turns one report item into its bit in a TSpectrumReportSet, so several items are combined with
// `|`. For example, an item whose value is 3 gives the mask 8.
constexpr TSpectrumReportSet Item(TSpectrumReportItems I) { return static_cast<TSpectrumReportSet>(1u << I); }

// A table row: each column but the last padded to 25 characters.
std::string Row(const std::string& A, const std::string& B, const std::string& C = "") {
  // The third column is never padded. When C is empty, the row therefore ends in B's trailing
  // spaces, which the expected rows must reproduce. For example, Row("1076.66", "1.000") is
  // "1076.66", 18 spaces, "1.000" and 20 spaces. B's padding drops to zero once B reaches 25
  // characters.
  return A + std::string(25 - A.size(), ' ') + B + std::string(B.size() < 25 ? 25 - B.size() : 0, ' ') + C;
}

// The item set stays on the analyser's report after the call, so each later call in a test
// replaces it. BuildReport appends to a fresh list, so only this build's lines come back.
TLines Report(TSpectrumAnalyzer& a, TSpectrumReportSet Items) {
  a.Report().SetReportItems(Items);
  classlib::TStringList lines;
  a.Report().BuildReport(lines);
  return orvel::testing::LinesOf(lines);
}

// 4096 samples of a sine at 44100 Hz.
struct SpectrumReportAt44100 : ::testing::Test {
  // The analyser keeps only a pointer to this signal. Declaring x before a makes the signal
  // outlive the analyser.
  TSignal x;
  TSpectrumAnalyzer a;
  SpectrumReportAt44100() {
    Tone(x, 4096, 100, 1.0, 0, 44100);
    a.SetInput(&x);
    // One Update before any test, so every report starts from a computed spectrum.
    a.Update();
  }
};

// A report built without an owner must raise, and the message must contain this text.
TEST(SpectrumReport, NeedsItsAnalyser) { EXPECT_TRUE(Raises([] { TSpectrumReport r(nullptr); }, "AOwner = nil")); }

// BuildReport appends and does not clear: with an empty item set, the line already in the list is
// the only one left.
TEST_F(SpectrumReportAt44100, NoItemsAppendNothing) {
  classlib::TStringList lines;
  lines.Add("kept");
  a.Report().SetReportItems(0);
  a.Report().BuildReport(lines);
  EXPECT_EQ(lines.Count(), 1);
}

// Empty formats write 15 significant digits: 44100 without decimals.
TEST_F(SpectrumReportAt44100, GeneralInfo) {
  // The numbers follow from 4096 samples at 44100 Hz. Bandwidth is 44100 / 2 = 22050 and the bins
  // are 4096 / 2 = 2048. Signal length is 4096 / 44100 = 0.0928798... s. Resolution and spacing
  // are both 44100 / 4096 = 10.7666015625 Hz.
  EXPECT_EQ(Report(a, Item(sriGeneralInfo)), (TLines{
                                                 "General info:",
                                                 "",
                                                 "Sampling frequency: 44100 [Hz]",
                                                 "Bandwidth: 22050 [Hz]",
                                                 "Samples analyzed: 4096",
                                                 "Frequency bins: 2048",
                                                 "Signal length: 0.0928798185941043 [s]",
                                                 "Frequency resolution: 10.7666015625 [Hz]",
                                                 "Frequency bin spacing: 10.7666015625 [Hz]",
                                                 "",
                                                 "Spectrum type: Peak amplitude",
                                                 "Spectrum method: FFT",
                                                 "Window: Rectangular",
                                                 "",
                                             }));
}

// A Kaiser window with an autoregressive method: the model's order and the window's two
// lines; averaging, a scale and an integration each add theirs; a format applies to the
// frequencies.
TEST_F(SpectrumReportAt44100, GeneralInfoOfOtherSettings) {
  a.SetMethod(smBurg);
  a.SetAROrder(12);
  a.SetWindow(dsp::wtKaiser);
  a.SetSidelobeAtt(90);
  a.SetScaleFactor(2.5);
  a.SetIntegration(diffOnce);
  a.SetSpectrumType(dsp::spPower);
  a.Stats().SetAveraging(avExponentInf);
  // The second Update adds a second frame to the exponential average, which gives the "Averages:
  // 2" line.
  a.Update();
  a.Update();
  // The frequency format reaches the rate, the bandwidth and the resolution, so 10.766... becomes
  // 10.8. The signal length keeps its 15-digit form.
  a.Report().SetFrequencyFormat("0.0");
  // The Kaiser beta is built with the same conversion the report uses, so the test does not pin
  // its digits.
  EXPECT_EQ(Report(a, Item(sriGeneralInfo)), (TLines{
                                                 "General info:",
                                                 "",
                                                 "Sampling frequency: 44100.0 [Hz]",
                                                 "Bandwidth: 22050.0 [Hz]",
                                                 "Samples analyzed: 4096",
                                                 "Frequency bins: 2048",
                                                 "Signal length: 0.0928798185941043 [s]",
                                                 "Frequency resolution: 10.8 [Hz]",
                                                 "Frequency bin spacing: 10.8 [Hz]",
                                                 "",
                                                 "Averaging type: Exponential",
                                                 "Averages: 2",
                                                 "Spectrum type: Peak power",
                                                 "Spectrum method: Burg",
                                                 "Autoregressive order: 12",
                                                 "Kaiser beta: " + detail::GeneralText(dsp::KaiserBetaFromSidelobe(90)),
                                                 "Kaiser sidelobe attenuation: 90.00 [dB]",
                                                 "Scale factor: 2.5",
                                                 "Integration/differentiation: Differentiate 1x",
                                                 "",
                                             }));
  // A scale factor of exactly 1 writes no line; the real cepstrum names no method and no window.
  a.SetScaleFactor(1.0);
  // With the real cepstrum, the method line is still written but holds no name.
  a.SetMethod(smRealCepstrum);
  a.SetWindow(dsp::wtHanning);
  const TLines lines = Report(a, Item(sriGeneralInfo));
  // Exactly one line reads "Spectrum method: " with nothing after it.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Spectrum method: "), 1);
  for (const std::string& line : lines) {
    // rfind(prefix, 0) == 0 means the line starts with the prefix, so these checks reject any
    // scale-factor or window line.
    EXPECT_NE(line.rfind("Scale factor", 0), 0u) << line;
    EXPECT_NE(line.rfind("Window", 0), 0u) << line;
  }
}

// Without an input the lines read from it are left out.
TEST(SpectrumReport, GeneralInfoWithoutAnInput) {
  // With no input, a default analyser reports 64 bins and zero rates. The samples, signal length
  // and resolution lines are absent.
  TSpectrumAnalyzer a;
  EXPECT_EQ(Report(a, Item(sriGeneralInfo)), (TLines{
                                                 "General info:",
                                                 "",
                                                 "Sampling frequency: 0 [Hz]",
                                                 "Bandwidth: 0 [Hz]",
                                                 "Frequency bins: 64",
                                                 "Frequency bin spacing: 0 [Hz]",
                                                 "",
                                                 "Spectrum type: Peak amplitude",
                                                 "Spectrum method: FFT",
                                                 "Window: Rectangular",
                                                 "",
                                             }));
}

TEST_F(SpectrumReportAt44100, MarkedPeaksWithTheirFormatsAndInterpolation) {
  // No marks: no section.
  EXPECT_TRUE(Report(a, Item(sriMarkedPeaks)).empty());
  // The two marks sit at 100 and 200 times the bin spacing: 100 × 10.7666015625 = 1076.66015625.
  a.Marks().AddMark(TMarkRecord{1076.66015625, 1.0, 90.0, 0});
  a.Marks().AddMark(TMarkRecord{2153.3203125, 0.5, -45.5, 0});
  a.Report().SetFrequencyFormat("0.00");
  a.Report().SetAmplitudeFormat("0.000");
  a.Report().SetPhaseFormat("0.0");
  // Without sriPhase, the header still names the phase column but the rows carry only two columns.
  // The section ends with two empty lines when no interpolation is set.
  EXPECT_EQ(Report(a, Item(sriMarkedPeaks)), (TLines{
                                                 "Marked peaks:",
                                                 "",
                                                 Row("Frequency [Hz]", "Peak amplitude", "Phase [degrees]"),
                                                 Row("1076.66", "1.000"),
                                                 Row("2153.32", "0.500"),
                                                 "",
                                                 "",
                                             }));
  // Numeric interpolation adds a method line and a precision line, and ip8 prints as 1E-8.
  a.Peaks().Interpolation().SetMethod(imNumeric);
  a.Peaks().Interpolation().SetPrecision(ip8);
  // Radians change only the phase header. The stored phases 90.0 and -45.5 are printed as they
  // are, in the "0.0" phase format.
  a.SetPhaseUnits(puRad);
  EXPECT_EQ(Report(a, Item(sriMarkedPeaks) | Item(sriPhase)),
            (TLines{
                "Marked peaks:",
                "",
                Row("Frequency [Hz]", "Peak amplitude", "Phase [radians]"),
                Row("1076.66", "1.000", "90.0"),
                Row("2153.32", "0.500", "-45.5"),
                "",
                "Peak interpolation: Numeric",
                "Interpolation precision: 1E-8",
                "",
            }));
  // Quinn's first method writes no precision line. The doubled apostrophe is what the report text
  // holds.
  a.Peaks().Interpolation().SetMethod(imQuinnFirst);
  // A complex spectrum renames the columns to Real and Imaginary and prints the third column even
  // without sriPhase.
  a.SetSpectrumType(dsp::spComplex);
  EXPECT_EQ(Report(a, Item(sriMarkedPeaks)), (TLines{
                                                 "Marked peaks:",
                                                 "",
                                                 Row("Frequency [Hz]", "Real", "Imaginary"),
                                                 Row("1076.66", "1.000", "90.0"),
                                                 Row("2153.32", "0.500", "-45.5"),
                                                 "",
                                                 "Peak interpolation: Quinn''s first",
                                                 "",
                                             }));
}

TEST_F(SpectrumReportAt44100, BandsTable) {
  // With no bands defined, the section is left out entirely.
  EXPECT_TRUE(Report(a, Item(sriBandsRMS)).empty());
  TSpectrumBandRecord band;
  band.Active = true;
  // F1 = F2 = 0 and F3 = F4 = 22050 make one band over the whole 0 to 22050 Hz range.
  band.F1 = band.F2 = 0;
  band.F3 = band.F4 = 22050;
  a.Bands().Template().AddBand(band);
  // Update recomputes the band RMS; without it the new band has no value yet. A unit sine gives 1
  // / sqrt(2) = 0.7071.
  a.Update();
  a.Report().SetAmplitudeFormat("0.0000");
  EXPECT_EQ(Report(a, Item(sriBandsRMS)), (TLines{
                                              "RMS of frequency bands:",
                                              "",
                                              Row("Frequency range [Hz]", "", "RMS"),
                                              Row("0", "22050", "0.7071"),
                                              "",
                                          }));
}

TEST_F(SpectrumReportAt44100, ThdAloneWithoutMarks) {
  // With no marks, THD prints as 0.00 and the section adds a message line.
  EXPECT_EQ(Report(a, Item(sriTHD)), (TLines{
                                         "Statistics:",
                                         "",
                                         "Total harmonic distortion (THD): 0.00 [%]",
                                         "No peaks have been marked!",
                                         "",
                                     }));
}

// Three tones (1, 0.01, 0.005) marked by ptLargest: THD 1.118034 %.
TEST(SpectrumReport, StatisticsOfThreeMarkedTones) {
  TSignal x;
  testsupport::ThreeTones(x);
  TSpectrumAnalyzer a;
  a.SetInput(&x);
  a.Peaks().SetTraceMethod(ptLargest);
  a.Peaks().SetLargestCount(3);
  a.Update();
  // THD is sqrt(0.01^2 + 0.005^2) / 1 = 0.01118034, which is 1.118034 %. SFDR is 20 log10(1 /
  // 0.01) = 40 dB.
  EXPECT_TRUE(NearRel(a.THD(), 1.118034, 1e-6));
  const TLines lines = Report(a, Item(sriTHD) | Item(sriSFDR) | Item(sriRMS));
  // With no messages, the section still ends with two empty lines.
  EXPECT_EQ(lines, (TLines{
                       "Statistics:",
                       "",
                       "Total harmonic distortion (THD): 1.12 [%]",
                       "Spurious free dynamic range (SFDR): 40.00 [dB]",
                       "Root mean square (RMS): " + detail::GeneralText(a.BandRMS(a.PaddingRatio())),
                       "",
                       "",
                   }));
  // sqrt(1 + 0.01^2 + 0.005^2) / sqrt(2), with the rounding noise of the other lines.
  EXPECT_EQ(lines[4].substr(0, 32), "Root mean square (RMS): 0.707150");
  // The messages: one mark for THD, a decibel scale, RMS of another spectrum type. On the
  // decibel scale the one peak reads 0 dB, which THD and NF cannot divide by.
  a.Peaks().SetLargestCount(1);
  // Keeping one mark, a decibel scale and an RMS spectrum type each trigger one message. The
  // messages follow the value lines in this order.
  a.SetLogarithmic(true);
  a.SetSpectrumType(dsp::spRMS);
  a.Update();
  // RMS is still printed in this case; only the message flags the spectrum type.
  EXPECT_EQ(Report(a, Item(sriTHD) | Item(sriRMS) | Item(sriNF)),
            (TLines{
                "Statistics:",
                "",
                "Total harmonic distortion (THD): n/a [%]",
                "Noise floor (NF): n/a [dB]",
                "Root mean square (RMS): " + detail::GeneralText(a.BandRMS(a.PaddingRatio())),
                "THD and SFDR require at least two marked peaks!",
                "Spectrum scale is not linear!",
                "RMS: spectrum type is not peak amplitude!",
                "",
            }));
}

// A cosine of one cycle in 8 samples, phase 0.5 rad (28.6 degrees): its line and the empty
// ones; the phase column only with sriPhase.
TEST(SpectrumReport, FrequencyLines) {
  TSignal x;
  Tone(x, 8, 1, 1.0, 0.5, 8, true);
  TSpectrumAnalyzer a;
  a.SetInput(&x);
  a.Update();
  a.Report().SetAmplitudeFormat("0.00");
  // The "0" phase format rounds 0.5 rad, which is 28.65 degrees, to 29.
  a.Report().SetPhaseFormat("0");
  EXPECT_EQ(Report(a, Item(sriFrequencyLines)), (TLines{
                                                    "Frequency lines:",
                                                    "",
                                                    Row("Frequency [Hz]", "Peak amplitude", "Phase [degrees]"),
                                                    Row("0", "0.00"),
                                                    Row("1", "1.00"),
                                                    Row("2", "0.00"),
                                                    Row("3", "0.00"),
                                                    "",
                                                }));
  // Index 4 is the 1 Hz row: the title, the blank line and the header come first, then the 0 Hz
  // row.
  EXPECT_EQ(Report(a, Item(sriFrequencyLines) | Item(sriPhase))[4], Row("1", "1.00", "29"));
}

TEST_F(SpectrumReportAt44100, DateAndTimeComeFirst) {
  // The two stamps bracket the build, so the check passes if the clock ticks over while the report
  // is written.
  const std::string before = detail::NowText();
  const TLines lines = Report(a, Item(sriDateTime) | Item(sriTHD));
  const std::string after = detail::NowText();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[0] == "Date/time: " + before || lines[0] == "Date/time: " + after) << lines[0];
  EXPECT_EQ(lines[1], "");
  // The date line comes first, followed by one empty line and then the next section.
  EXPECT_EQ(lines[2], "Statistics:");
}

}  // namespace
}  // namespace sig
