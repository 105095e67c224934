// The time-signal analysis window: opened through a component dialog and filled from its
// analyser, each control writing its property (and recomputing while live), Cancel restoring
// everything, the statistics captions and timing labels, the report on the clipboard, the
// settings files, and its picture.
// Covers: analysis_ui/windows/TimeAna.cpp.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis_ui/controls/MtxFloatEdit.h"
#include "analysis_ui/windows/TimeAna.h"
#include "analysis_ui/tests/AnalysisFormTestSupport.h"
#include "platform/classlib/ComponentStream.h"
#include "platform/classlib/StringLists.h"
#include "signal/core/SignalCollections.h"
#include "signal/analyzers/SignalReport.h"

namespace analysis_ui {
namespace {

using sig::TSignalAnalyzer;
using testsupport::AreaOf;
using testsupport::DarkPixels;
using ui::Control;

// The base fixture supplies FAnalyzer, Open(), the FParameterUpdates count, FDialog, FDialogs,
// FDir and FreeClosedForms. SetUp gives each parameter a value of its own, so the opening test can
// match every filled control against it.
class TimeAna : public testsupport::TAnalysisFormTest<TSignalAnalyzer, TTimeAnaForm> {
 protected:
  void SetUp() override {
    // The base's own SetUp runs before any parameter is set here.
    TAnalysisFormTest::SetUp();
    // Two inputs, so that the second correlation length is a parameter too.
    FAnalyzer.SetInput(&FX);
    FAnalyzer.Inputs()->Add();
    // Items(1) is the entry that Add just appended, and it takes FY as its input.
    FAnalyzer.Inputs()->Items(1)->SetInput(&FY);
    FAnalyzer.SetIntegration(sig::inTwice);
    FAnalyzer.SetTransform(sig::ttAutoCorr);
    FAnalyzer.SetRemoveDC(true);
    FAnalyzer.SetScaleFactor(2.5);
    FAnalyzer.SetRotation(7);
    FAnalyzer.SetWindow(dsp::wtKaiser);
    FAnalyzer.SetSidelobeAtt(60);
    // Later tests rely on these two counts: the Cancel test expects CorrTaps2 back at 3, and the
    // taps tests type past 50.
    FAnalyzer.SetCorrTaps1(50);
    FAnalyzer.SetCorrTaps2(3);
    FAnalyzer.SetAutoCorrType(sig::ctBiased);
    // Report items form a bit mask with one bit per item at its enum position. Only Mean and CREST
    // are set, so the opened window shows those two boxes checked and RMS unchecked.
    FAnalyzer.Report().SetReportItems((1u << sig::srsMean) | (1u << sig::srsCrest));
    FAnalyzer.Report().SetTimeFormat("0.000");
    FAnalyzer.Report().SetAmplitudeFormat("0.0");
  }

  // These two signals feed the analyser's inputs. The taps tests replace their data to change the
  // frame lengths.
  sig::TSignal FX, FY;
};

TEST_F(TimeAna, OpensThroughTheDialogFilledFromItsAnalyser) {
  TTimeAnaForm& form = Open();
  EXPECT_EQ(form.windowTitle(), "Time domain signal analysis");
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(FAnalyzer.EditorOpen());
  EXPECT_EQ(form.Analyzer(), &FAnalyzer);
  EXPECT_EQ(Control<QTabWidget>(form, "PageControl1").currentIndex(), 0);
  EXPECT_EQ(Control<QComboBox>(form, "IntDiffBox").currentText(), "Integrate twice");
  EXPECT_EQ(Control<QComboBox>(form, "TransformBox").currentText(), "Auto correlation");
  EXPECT_TRUE(Control<QCheckBox>(form, "RemoveDCBox").isChecked());
  // ScaleEdit is compared by its numeric Position rather than its text, so the check does not
  // depend on how 2.5 is formatted.
  EXPECT_EQ(Control<TMtxFloatEdit>(form, "ScaleEdit").Position(), 2.5);
  EXPECT_EQ(Control<TMtxFloatEdit>(form, "RotationEdit").Value(), "7");
  EXPECT_EQ(Control<QComboBox>(form, "WindowBox").currentText(), "Kaiser");
  EXPECT_EQ(Control<TMtxFloatEdit>(form, "SidelobeAttEdit").Value(), "60");
  EXPECT_EQ(Control<TMtxFloatEdit>(form, "Taps1Edit").Value(), "50");
  EXPECT_EQ(Control<TMtxFloatEdit>(form, "Taps2Edit").Value(), "3");
  EXPECT_EQ(Control<QComboBox>(form, "AutocorrBox").currentText(), "Biased");
  EXPECT_TRUE(Control<QCheckBox>(form, "IncludeMeanBox").isChecked());
  EXPECT_TRUE(Control<QCheckBox>(form, "IncludeCRESTBox").isChecked());
  EXPECT_FALSE(Control<QCheckBox>(form, "IncludeRMSBox").isChecked());
  EXPECT_EQ(Control<QLineEdit>(form, "TimeFormatEdit").text(), "0.000");
  EXPECT_EQ(Control<QLineEdit>(form, "AmpltFormatEdit").text(), "0.0");
  // Filling wrote nothing back and recomputed nothing.
  EXPECT_EQ(FParameterUpdates, 0);
  // The scale factor is still exactly 2.5, so filling the edit did not write a reparsed value back
  // into the analyser.
  EXPECT_EQ(FAnalyzer.ScaleFactor(), 2.5);
}

TEST_F(TimeAna, EveryControlWritesItsProperty) {
  // Each row pairs a change made through one control with a check on the analyser property that
  // the control should have written.
  struct TRow {
    const char* Name;
    std::function<void(TTimeAnaForm&)> Change;
    std::function<bool(const TSignalAnalyzer&)> Written;
  };
  // The Choose indexes follow the order of each combo box's items: index 3 of IntDiffBox is
  // diffOnce and index 6 of TransformBox is ttCplxCepstrum. Typing 91.4 into the sidelobe field
  // leaves 91.0 in the analyser, so the fraction does not reach it.
  const std::vector<TRow> rows = {
      {"IntDiffBox", [](TTimeAnaForm& f) { Choose(Control<QComboBox>(f, "IntDiffBox"), 3); },
       [](const TSignalAnalyzer& a) { return a.Integration() == sig::diffOnce; }},
      {"TransformBox", [](TTimeAnaForm& f) { Choose(Control<QComboBox>(f, "TransformBox"), 6); },
       [](const TSignalAnalyzer& a) { return a.Transform() == sig::ttCplxCepstrum; }},
      {"RemoveDCBox", [](TTimeAnaForm& f) { ui::ClickButton(&Control<QCheckBox>(f, "RemoveDCBox")); },
       [](const TSignalAnalyzer& a) { return !a.RemoveDC(); }},
      {"ScaleEdit", [](TTimeAnaForm& f) { Type(Control<TMtxFloatEdit>(f, "ScaleEdit"), "0.125"); },
       [](const TSignalAnalyzer& a) { return a.ScaleFactor() == 0.125; }},
      {"RotationEdit", [](TTimeAnaForm& f) { Type(Control<TMtxFloatEdit>(f, "RotationEdit"), "-12"); },
       [](const TSignalAnalyzer& a) { return a.Rotation() == -12; }},
      {"SidelobeAttEdit", [](TTimeAnaForm& f) { Type(Control<TMtxFloatEdit>(f, "SidelobeAttEdit"), "91.4"); },
       [](const TSignalAnalyzer& a) { return a.SidelobeAtt() == 91.0; }},
      {"WindowBox", [](TTimeAnaForm& f) { Choose(Control<QComboBox>(f, "WindowBox"), 1); },
       [](const TSignalAnalyzer& a) { return a.Window() == dsp::wtHanning; }},
      {"Taps1Edit", [](TTimeAnaForm& f) { Type(Control<TMtxFloatEdit>(f, "Taps1Edit"), "64"); },
       [](const TSignalAnalyzer& a) { return a.CorrTaps1() == 64; }},
      {"Taps2Edit", [](TTimeAnaForm& f) { Type(Control<TMtxFloatEdit>(f, "Taps2Edit"), "9"); },
       [](const TSignalAnalyzer& a) { return a.CorrTaps2() == 9; }},
      {"AutocorrBox", [](TTimeAnaForm& f) { Choose(Control<QComboBox>(f, "AutocorrBox"), 2); },
       [](const TSignalAnalyzer& a) { return a.AutoCorrType() == sig::ctUnbiased; }},
  };
  TTimeAnaForm& form = Open();
  // All rows act on one form in turn. Each row therefore starts from the state that the earlier
  // rows left, and the count before it is taken per row.
  for (const TRow& row : rows) {
    const int before = FParameterUpdates;
    row.Change(form);
    EXPECT_TRUE(row.Written(FAnalyzer)) << row.Name;
    // Live: the analyser recomputed (a typed number once per keystroke that reads).
    EXPECT_GT(FParameterUpdates, before) << row.Name;
  }
}

// CommitText stands for leaving the field. The field then shows the value the analyser clamped:
// Taps1 1 becomes 2, sidelobe 5 becomes 13 and 400 becomes 300, and Taps2 -4 becomes 0.
TEST_F(TimeAna, LeftFieldsShowWhatTheAnalyserKeeps) {
  TTimeAnaForm& form = Open();
  struct TRow {
    const char* Name;
    const char* Typed;
    const char* Shown;
  };
  for (const TRow& row : {TRow{"Taps1Edit", "1", "2"}, TRow{"SidelobeAttEdit", "5", "13"},
                          TRow{"SidelobeAttEdit", "400", "300"}, TRow{"Taps2Edit", "-4", "0"}}) {
    auto& edit = Control<TMtxFloatEdit>(form, row.Name);
    Type(edit, row.Typed);
    edit.CommitText();
    EXPECT_EQ(edit.Value(), row.Shown) << row.Name;
  }
  // The analyser holds the last row typed into each field, so the sidelobe check reads the 300
  // from the second sidelobe row.
  EXPECT_EQ(FAnalyzer.CorrTaps1(), 2);
  EXPECT_EQ(FAnalyzer.SidelobeAtt(), 300.0);
  EXPECT_EQ(FAnalyzer.CorrTaps2(), 0);
}

// A number typed past the 32-bit range reaches the analyser as the field's
// nearer bound (not as -2147483648), and the field shows that bound once left.
TEST_F(TimeAna, NumbersPastTheIntegerRangeAreHeldToTheFieldsBounds) {
  TTimeAnaForm& form = Open();
  struct TRow {
    const char* Name;
    const char* Typed;
    const char* Shown;
    std::function<bool(const TSignalAnalyzer&)> Holds;
  };
  // The literal -2147483648 negates 2147483648, a wider type than 32-bit int, so the comparison
  // runs in that type and still matches the lowest int.
  const std::vector<TRow> rows = {
      {"RotationEdit", "99999999999", "2147483647", [](const TSignalAnalyzer& a) { return a.Rotation() == 2147483647; }},
      {"RotationEdit", "-99999999999", "-2147483648",
       [](const TSignalAnalyzer& a) { return a.Rotation() == -2147483648; }},
      {"SidelobeAttEdit", "99999999999", "300", [](const TSignalAnalyzer& a) { return a.SidelobeAtt() == 300.0; }},
      // No more lags than the frame's samples: a new signal's 128.
      {"Taps1Edit", "99999999999", "128", [](const TSignalAnalyzer& a) { return a.CorrTaps1() == 128; }},
  };
  // Holds is checked both before and after CommitText. The value must therefore be held to the
  // bound while it is typed, not only once the field is left.
  for (const TRow& row : rows) {
    auto& edit = Control<TMtxFloatEdit>(form, row.Name);
    Type(edit, row.Typed);
    EXPECT_TRUE(row.Holds(FAnalyzer)) << row.Name << " " << row.Typed;
    edit.CommitText();
    EXPECT_EQ(edit.Value(), row.Shown) << row.Name;
    EXPECT_TRUE(row.Holds(FAnalyzer)) << row.Name << " " << row.Typed;
  }
}

// A correlation takes no more lags than its frames hold: a count typed past
// that reaches the analyser, and shows once left, as the frame's length (the
// longer frame's for the cross-correlation), and the analyser computes it.
TEST_F(TimeAna, TheTapsAreHeldToTheFrames) {
  // The two frames have different lengths, 64 and 100 samples, so the auto-correlation and the
  // cross-correlation are held to different counts.
  std::vector<double> x(64), y(100);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::sin(0.3 * static_cast<double>(i));
  for (std::size_t i = 0; i < y.size(); ++i) y[i] = std::cos(0.2 * static_cast<double>(i));
  FX.Data().SetIt(false, x);
  FY.Data().SetIt(false, y);
  struct TRow {
    sig::TTimeTransform Transform;
    const char* Name;
    const char* Shown;
    std::int32_t Taps1, Taps2;
    std::int32_t Length;  // of the analyser's result
  };
  // Rows run in order on the same analyser. The third row finds Taps1 still at the 100 left by the
  // second row, and Taps2 is held at 99, one below it. For the cross-correlation rows the result
  // lengths 98 and 2 equal Taps1 - Taps2 + 1.
  const TRow rows[] = {{sig::ttAutoCorr, "Taps1Edit", "64", 64, 3, 64},
                       {sig::ttCrossCorr, "Taps1Edit", "100", 100, 3, 98},
                       {sig::ttCrossCorr, "Taps2Edit", "99", 100, 99, 2}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    FAnalyzer.SetTransform(row.Transform);
    // The transform is set before each Open so that the window is filled from it. The form is
    // closed and freed at the end of each row, so the next Open builds a fresh one.
    TTimeAnaForm& form = Open();
    auto& edit = Control<TMtxFloatEdit>(form, row.Name);
    Type(edit, "99999999999");
    edit.CommitText();
    EXPECT_EQ(edit.Value(), row.Shown);
    EXPECT_EQ(FAnalyzer.CorrTaps1(), row.Taps1);
    EXPECT_EQ(FAnalyzer.CorrTaps2(), row.Taps2);
    ASSERT_NO_THROW(FAnalyzer.Update());
    EXPECT_EQ(FAnalyzer.Data().Length(), row.Length);
    form.close();
    FreeClosedForms();
  }
  // An analyser that asks for more lags than its frame holds takes the
  // frame's length as the window opens, and shows it.
  FAnalyzer.SetTransform(sig::ttAutoCorr);
  // A count of 100 is past the 64 samples of FX, so opening the window must hold it to 64.
  FAnalyzer.SetCorrTaps1(100);
  {
    TTimeAnaForm& opened = Open();
    EXPECT_EQ(Control<TMtxFloatEdit>(opened, "Taps1Edit").Value(), "64");
    EXPECT_EQ(FAnalyzer.CorrTaps1(), 64);
    ASSERT_NO_THROW(FAnalyzer.Update());
    opened.close();
    FreeClosedForms();
  }
  // A shorter frame holds the fields to it from the next update on.
  FAnalyzer.SetTransform(sig::ttWindow);
  TTimeAnaForm& form = Open();
  // FX is cut to its first 32 samples after the window has opened. The lower limit therefore
  // applies only after the next Update, not at opening.
  FX.Data().SetIt(false, std::vector<double>(x.begin(), x.begin() + 32));
  FAnalyzer.Update();
  auto& taps = Control<TMtxFloatEdit>(form, "Taps1Edit");
  Type(taps, "99999999999");
  EXPECT_EQ(FAnalyzer.CorrTaps1(), 32);
}

// The sidelobe attenuation is read only by the windows that have one.
TEST_F(TimeAna, TheSidelobeFieldIsEnabledOnlyForTheWindowsThatReadIt) {
  TTimeAnaForm& form = Open();
  // The loop index w is compared directly with dsp window values, so the items of WindowBox must
  // be in the same order as that enum.
  for (int w = 0; w < Control<QComboBox>(form, "WindowBox").count(); ++w) {
    Choose(Control<QComboBox>(form, "WindowBox"), w);
    const bool reads = w == dsp::wtKaiser || w == dsp::wtChebyshev;
    EXPECT_EQ(Control<TMtxFloatEdit>(form, "SidelobeAttEdit").isEnabled(), reads) << w;
    EXPECT_EQ(Control<QLabel>(form, "SidelobeAttLabel").isEnabled(), reads) << w;
    EXPECT_EQ(Control<QLabel>(form, "SidelobeAttLabelUnit").isEnabled(), reads) << w;
  }
  form.close();
  FreeClosedForms();
  // A window opened over a rectangular window shows the field grey at once.
  FAnalyzer.SetWindow(dsp::wtRectangular);
  // The reference returned by Open is used within the expression; the window stays open until the
  // fixture frees it.
  EXPECT_FALSE(Control<TMtxFloatEdit>(Open(), "SidelobeAttEdit").isEnabled());
}

TEST_F(TimeAna, ReportBoxesAndFormatsWriteTheReportWithoutRecomputing) {
  TTimeAnaForm& form = Open();
  // Each box name is paired with the report item bit that the box must switch. The lambda reads
  // the current mask as unsigned so the helper can test single bits.
  testsupport::ExpectBoxesSwitchItems<sig::TSignalReportItems>(
      form,
      {{"IncludeInfoBox", sig::srsGeneralInfo},
       {"IncludePeaksBox", sig::srsMarkedValues},
       {"IncludeValuesBox", sig::srsSignalValues},
       {"DateTimeBox", sig::srsDateTime},
       {"IncludeMeanBox", sig::srsMean},
       {"IncludeStdDevBox", sig::srsStdDev},
       {"IncludeRMSBox", sig::srsRMS},
       {"IncludePeakBox", sig::srsPeak},
       {"IncludeCRESTBox", sig::srsCrest},
       {"IncludeSkewnessBox", sig::srsSkewness},
       {"IncludeKurtosisBox", sig::srsKurtosis},
       {"IncludeMaxMinBox", sig::srsMinMax}},
      [this] { return unsigned{FAnalyzer.Report().ReportItems()}; });
  Type(Control<QLineEdit>(form, "TimeFormatEdit"), "0.0###");
  Type(Control<QLineEdit>(form, "AmpltFormatEdit"), "0.00E+00");
  EXPECT_EQ(FAnalyzer.Report().TimeFormat(), "0.0###");
  EXPECT_EQ(FAnalyzer.Report().AmplitudeFormat(), "0.00E+00");
  // Changing report items and formats leaves FParameterUpdates at 0, so the analyser did not
  // recompute.
  EXPECT_EQ(FParameterUpdates, 0);
}

TEST_F(TimeAna, CancelRestoresEveryParameterAndRecomputesOnce) {
  // The analyser's whole streamed text is captured before any edit, so the restore check covers
  // every published property, not just the ones edited here.
  const std::string before = classlib::ComponentToText(FAnalyzer);
  TTimeAnaForm& form = Open();
  Choose(Control<QComboBox>(form, "IntDiffBox"), 0);
  Choose(Control<QComboBox>(form, "TransformBox"), 4);
  ui::ClickButton(&Control<QCheckBox>(form, "RemoveDCBox"));
  Type(Control<TMtxFloatEdit>(form, "ScaleEdit"), "9");
  Type(Control<TMtxFloatEdit>(form, "RotationEdit"), "3");
  Choose(Control<QComboBox>(form, "WindowBox"), 10);
  Type(Control<TMtxFloatEdit>(form, "SidelobeAttEdit"), "120");
  Type(Control<TMtxFloatEdit>(form, "Taps1Edit"), "20");
  Type(Control<TMtxFloatEdit>(form, "Taps2Edit"), "2");
  Choose(Control<QComboBox>(form, "AutocorrBox"), 0);
  ui::ClickButton(&Control<QCheckBox>(form, "IncludeValuesBox"));
  Type(Control<QLineEdit>(form, "TimeFormatEdit"), "0");
  // Asserting that the text changed keeps the later equality from passing merely because the edits
  // had no effect.
  ASSERT_NE(classlib::ComponentToText(FAnalyzer), before);
  const int updates = FParameterUpdates;
  Control<QToolButton>(form, "CancelButton").click();
  FreeClosedForms();
  EXPECT_EQ(classlib::ComponentToText(FAnalyzer), before);
  EXPECT_EQ(FAnalyzer.CorrTaps2(), 3);
  EXPECT_FALSE(FAnalyzer.EditorOpen());
  EXPECT_FALSE(static_cast<bool>(FAnalyzer.OnDisplayUpdate()));
  // The edits are made live, yet Cancel adds exactly one recompute, for the restored parameters.
  EXPECT_EQ(FParameterUpdates, updates + 1);
  // Once the form is closed and freed, the dialog no longer refers to it.
  EXPECT_EQ(FDialog->EditorForm(), nullptr);
}

TEST_F(TimeAna, OkKeepsTheChangesAndWithoutLiveOnlyUpdateRecomputes) {
  // With live display off, a control still writes its property at once, but only the update button
  // or OK recomputes.
  FDialog->SetShowLive(false);
  TTimeAnaForm& form = Open();
  auto& update = Control<QToolButton>(form, "ToolButton1");
  EXPECT_TRUE(update.isVisible());
  Choose(Control<QComboBox>(form, "WindowBox"), 2);
  EXPECT_EQ(FAnalyzer.Window(), dsp::wtHamming);
  EXPECT_EQ(FParameterUpdates, 0);
  update.click();
  EXPECT_EQ(FParameterUpdates, 1);
  Control<QToolButton>(form, "OKButton").click();
  FreeClosedForms();
  EXPECT_EQ(FAnalyzer.Window(), dsp::wtHamming);
  // OK adds a second recompute, after the first one made by the update button.
  EXPECT_EQ(FParameterUpdates, 2);
}

TEST_F(TimeAna, StatisticsCaptionsShowTheCheckedValues) {
  TTimeAnaForm& form = Open();
  // The lower-case b in "Minbox" matches that control's object name.
  const char* const names[] = {"RMSBox",      "PeakBox",     "CRESTBox", "StdDevBox", "MeanBox",
                               "KurtosisBox", "SkewnessBox", "Minbox",   "MaxBox"};
  // A constant signal: no deviation, so CREST is 0 (not a division by zero).
  FAnalyzer.Data().SetIt(false, std::vector<double>(8, 1.5));
  FAnalyzer.SetSamplingFrequency(100);
  // The data were set straight on the analyser without an update, so the statistics are refreshed
  // by this call.
  form.UpdateStatistics();
  for (const char* name : names) {
    const QString bare = Control<QCheckBox>(form, name).text();
    EXPECT_FALSE(bare.contains('=')) << name;
  }
  ui::ClickButton(&Control<QCheckBox>(form, "CRESTBox"));
  ui::ClickButton(&Control<QCheckBox>(form, "MeanBox"));
  EXPECT_EQ(Control<QCheckBox>(form, "CRESTBox").text(), "CREST = 0");
  EXPECT_EQ(Control<QCheckBox>(form, "MeanBox").text(), "Mean = 1.5");
  EXPECT_EQ(Control<QCheckBox>(form, "StdDevBox").text(), "StdDev");
  // [0, 2, 0, 2]: mean 1, deviation 2 / sqrt 3 (n - 1), extremes 0 and 2, peak 1, RMS sqrt 2;
  // the kurtosis in units of the deviation about the mean of all four, 1.
  FAnalyzer.Data().SetIt(false, std::vector<double>{0, 2, 0, 2});
  // CREST and Mean were checked above, and clicking them again would uncheck them. Clicking a box
  // refreshes every caption from the new data, which is why MeanBox shows the new mean without
  // being clicked.
  for (const char* name : names)
    if (!Control<QCheckBox>(form, name).isChecked()) ui::ClickButton(&Control<QCheckBox>(form, name));
  EXPECT_EQ(Control<QCheckBox>(form, "MeanBox").text(), "Mean = 1");
  EXPECT_EQ(Control<QCheckBox>(form, "StdDevBox").text(), "StdDev = 1.154701");
  EXPECT_EQ(Control<QCheckBox>(form, "Minbox").text(), "Min = 0");
  EXPECT_EQ(Control<QCheckBox>(form, "MaxBox").text(), "Max = 2");
  EXPECT_EQ(Control<QCheckBox>(form, "PeakBox").text(), "Peak = 1");
  // 0.8660254 is Peak / StdDev, 1 / 1.154701.
  EXPECT_EQ(Control<QCheckBox>(form, "CRESTBox").text(), "CREST = 0.8660254");
  EXPECT_EQ(Control<QCheckBox>(form, "RMSBox").text(), "RMS = 1.414214");
  EXPECT_EQ(Control<QCheckBox>(form, "SkewnessBox").text(), "Skewness = 0");
  EXPECT_EQ(Control<QCheckBox>(form, "KurtosisBox").text(), "Kurtosis = 1");
  EXPECT_EQ(Control<QLabel>(form, "FSLabel").text(), "Sampling frequency: 100 [Hz]");
  // Bandwidth is half of the 100 Hz sampling frequency.
  EXPECT_EQ(Control<QLabel>(form, "BandwidthLabel").text(), "Bandwidth: 50 [Hz]");
  EXPECT_EQ(Control<QLabel>(form, "SamplesAnaLabel").text(), "Samples analyzed: 4");
  // Signal length: 4 samples at 100 Hz give 0.04 s.
  EXPECT_EQ(Control<QLabel>(form, "SignalLenLabel").text(), "Signal length: 0.04 [s]");
  // Unchecking goes back to the bare name.
  ui::ClickButton(&Control<QCheckBox>(form, "MaxBox"));
  EXPECT_EQ(Control<QCheckBox>(form, "MaxBox").text(), "Max");
}

TEST_F(TimeAna, EveryUpdateOfTheAnalyserRefreshesTheStatistics) {
  // No window, integration, DC removal, rotation or scaling, so the result keeps the input's
  // values and the mean of the five 3s reads 3.
  FAnalyzer.SetTransform(sig::ttWindow);
  FAnalyzer.SetWindow(dsp::wtRectangular);
  FAnalyzer.SetIntegration(sig::inNone);
  FAnalyzer.SetRemoveDC(false);
  FAnalyzer.SetRotation(0);
  FAnalyzer.SetScaleFactor(1.0);
  FX.Data().SetIt(false, std::vector<double>{3, 3, 3, 3, 3});
  FX.SetSamplingFrequency(10);
  TTimeAnaForm& form = Open();
  ui::ClickButton(&Control<QCheckBox>(form, "MeanBox"));
  // Only Update is called here, not UpdateStatistics, so the caption refresh must come from the
  // analyser's update.
  FAnalyzer.Update();
  EXPECT_EQ(Control<QCheckBox>(form, "MeanBox").text(), "Mean = 3");
  EXPECT_EQ(Control<QLabel>(form, "SamplesAnaLabel").text(), "Samples analyzed: 5");
  FX.Data().SetIt(false, std::vector<double>{1, 1, 1, 1, 1});
  FAnalyzer.Update();
  EXPECT_EQ(Control<QCheckBox>(form, "MeanBox").text(), "Mean = 1");
  // Complex output has no such statistics: the names stand alone, and nothing is raised.
  FX.Data().SetIt(true, std::vector<double>{1, 2, 3, 4});
  FAnalyzer.Update();
  EXPECT_EQ(Control<QCheckBox>(form, "MeanBox").text(), "Mean");
}

TEST_F(TimeAna, ReportGoesToTheClipboard) {
  FAnalyzer.Data().SetIt(false, std::vector<double>{0, 2, 0, 2});
  FAnalyzer.SetSamplingFrequency(4);
  TTimeAnaForm& form = Open();
  ui::ClickButton(&Control<QCheckBox>(form, "IncludeInfoBox"));
  // The clipboard is emptied first, so the text compared afterwards can only have come from the
  // report button.
  QApplication::clipboard()->clear();
  Control<QPushButton>(form, "ReportButton").click();
  classlib::TStringList lines;
  // The expected text comes from the same report, so the comparison does not depend on the
  // report's layout. The contains checks then pin a few values; CREST is given with more digits in
  // the report than in its caption.
  FAnalyzer.Report().BuildReport(lines);
  const QString expected = testsupport::ReportText(lines);
  const QString text = QApplication::clipboard()->text();
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(text.contains("Sampling frequency: 4 [Hz]")) << text.toStdString();
  EXPECT_TRUE(text.contains("Mean: 1")) << text.toStdString();
  EXPECT_TRUE(text.contains("CREST: 0.866025403784439")) << text.toStdString();
}

TEST_F(TimeAna, LoadedSettingsFillTheWindow) {
  TTimeAnaForm& form = Open();
  const std::string file = FDir.File("time.cfg");
  // Each pushed choice answers the next file dialog in turn, so Save1 takes this one and Load1
  // takes the next.
  FDialogs.FileChoices.push_back(ui::TFileChoice{file, 1});
  Control<QAction>(form, "Save1").trigger();
  Choose(Control<QComboBox>(form, "WindowBox"), 3);
  Type(Control<TMtxFloatEdit>(form, "ScaleEdit"), "4");
  FDialogs.FileChoices.push_back(ui::TFileChoice{file, 1});
  Control<QAction>(form, "Load1").trigger();
  // Loading brings back Kaiser and 2.5, the values saved from SetUp, in place of the changes made
  // after saving.
  EXPECT_EQ(FAnalyzer.Window(), dsp::wtKaiser);
  EXPECT_EQ(FAnalyzer.ScaleFactor(), 2.5);
  EXPECT_EQ(Control<QComboBox>(form, "WindowBox").currentText(), "Kaiser");
  EXPECT_EQ(Control<TMtxFloatEdit>(form, "ScaleEdit").Position(), 2.5);
  // A cancelled file dialog changes nothing.
  FDialogs.FileChoices.push_back(std::nullopt);
  Choose(Control<QComboBox>(form, "WindowBox"), 1);
  Control<QAction>(form, "Load1").trigger();
  EXPECT_EQ(FAnalyzer.Window(), dsp::wtHanning);
}

TEST_F(TimeAna, PictureShowsThePagesAndTheFilledControls) {
  TTimeAnaForm& form = Open();
  // The window must be exposed before the screenshot, otherwise its controls might not be painted
  // yet.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QImage shot = ui::Screenshot(form, "time_analysis_form");
  // The captions of the filled lists, of the tab bar and of the tool bar are drawn.
  for (const char* name : {"IntDiffBox", "TransformBox", "WindowBox", "AutocorrBox", "OKButton", "CancelButton"})
    EXPECT_GT(DarkPixels(shot, AreaOf(Control<QWidget>(form, name), form)), 20) << name;
  auto& pages = Control<QTabWidget>(form, "PageControl1");
  // A strip 24 pixels high at the top of the tab widget is taken as the tab bar.
  const QRect tabs(pages.mapTo(&form, QPoint(0, 0)), QSize(pages.width(), 24));
  EXPECT_GT(DarkPixels(shot, tabs), 40);
  // The checked box draws its mark; the window has more than its background.
  const QRect check = AreaOf(Control<QCheckBox>(form, "RemoveDCBox"), form);
  // A strip 20 pixels wide at the box's left edge is where its check mark is expected.
  EXPECT_GT(DarkPixels(shot, QRect(check.topLeft(), QSize(20, check.height()))), 5);
  // The Info page draws its statistics boxes once shown.
  pages.setCurrentIndex(1);
  const QImage info = ui::Screenshot(form, "time_analysis_form_info");
  for (const char* name : {"KurtosisBox", "RMSBox", "Minbox"})
    EXPECT_GT(DarkPixels(info, AreaOf(Control<QCheckBox>(form, name), form)), 20) << name;
  // IntDiffBox sits on the first page, so it is hidden once page 1 is shown.
  EXPECT_FALSE(Control<QComboBox>(form, "IntDiffBox").isVisible());
}

}  // namespace
}  // namespace analysis_ui
