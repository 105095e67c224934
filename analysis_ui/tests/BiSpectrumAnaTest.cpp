// The bispectrum analysis window: opened through a component dialog by the analyser's name
// (another letter case), filled from its analyser with only its own pages and controls, each
// control writing its property (and recomputing while live), "Frequency lines..." editing the
// lines in the vector editor, Cancel restoring everything, the Info page with and without an
// input, the report's items, and its picture.
// Covers: analysis_ui/windows/BiSpectrumAna.cpp, analysis_ui/windows/SpectrumAnaPages.cpp.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis_ui/windows/BiSpectrumAna.h"
#include "analysis_ui/controls/MtxFloatEdit.h"
#include "analysis_ui/matrices/NumoraEdit.h"
#include "analysis_ui/controls/StringGrid.h"
#include "analysis_ui/tests/AnalysisFormTestSupport.h"
#include "platform/classlib/ComponentStream.h"
#include "signal/analyzers/SpectrumPeaks.h"
#include "signal/analyzers/SpectrumStats.h"

namespace analysis_ui {
namespace {

using sig::TBiSpectrumAnalyzer;
using testsupport::AreaOf;
using testsupport::DarkPixels;
using ui::Control;

// The fixture opens the bispectrum window through its base's live dialog, so each control change
// recomputes and raises FParameterUpdates.
class BiSpectrumAna : public testsupport::TAnalysisFormTest<TBiSpectrumAnalyzer, TBiSpectrumAnaForm> {
 protected:
  void SetUp() override {
    TAnalysisFormTest::SetUp();
    // Three tones at 1 kHz, 256 samples: 128 lines 3.90625 Hz apart.
    std::vector<double> x(256);
    for (std::size_t i = 0; i < x.size(); ++i)
      x[i] = std::cos(2 * M_PI * 20 * i / 256.0) + std::cos(2 * M_PI * 35 * i / 256.0 + 1) +
             std::cos(2 * M_PI * 55 * i / 256.0 + 1);
    FX.Data().SetIt(false, x);
    FX.SetSamplingFrequency(1000);
    TBiSpectrumAnalyzer& a = FAnalyzer;
    a.SetInput(&FX);
    // The analyser computes once from the input before the settings below are written.
    a.Update();
    a.SetZeroPadding(2);
    a.SetWindow(dsp::wtChebyshev);
    a.SetSidelobeAtt(70);
    a.SetConjFlip(false);
    a.Stats().SetAveraging(sig::avLinear);
    a.Stats().SetAverages(8);
    a.Stats().SetExpDecay(3);
    a.BiAnalyzer().SetFrequency(20 * 1000 / 256.0);
    a.BiAnalyzer().Lines().SetIt(false, std::vector<double>{78.125, 136.71875});
    a.Peaks().SetTraceMethod(sig::ptAmpltHarmonics);
    a.SetHarmonics(3);
    a.Peaks().SetOrderTracing(sig::otLargest);
    // Only general info and date and time are on, so their boxes open checked and the bands box
    // does not.
    a.Report().SetReportItems((1u << sig::sriGeneralInfo) | (1u << sig::sriDateTime));
    a.Report().SetFrequencyFormat("0.0");
    // The count restarts after setup, so each test sees only the updates its own actions cause.
    FParameterUpdates = 0;
  }

  static QComboBox& List(QWidget& f, const char* name) { return Control<QComboBox>(f, name); }
  static TMtxFloatEdit& Edit(QWidget& f, const char* name) { return Control<TMtxFloatEdit>(f, name); }
  static QCheckBox& Check(QWidget& f, const char* name) { return Control<QCheckBox>(f, name); }

  sig::TSignal FX;
};

TEST_F(BiSpectrumAna, OpensByTheAnalysersNameWithItsOwnPagesFilled) {
  // The analyser names its editor with a small s, unlike the form's class, and Open's cast still
  // finds the form.
  EXPECT_EQ(FAnalyzer.EditorClassName(), "TBispectrumAnaForm");
  TBiSpectrumAnaForm& form = Open();
  EXPECT_EQ(form.windowTitle(), "Higher order spectral analysis");
  EXPECT_TRUE(FAnalyzer.EditorOpen());
  auto& pages = Control<QTabWidget>(form, "PageControl1");
  QStringList tabs;
  for (int i = 0; i < pages.count(); ++i) tabs << pages.tabText(i);
  // The Info page is tab 4 and the Report page tab 5; later tests select them by these numbers.
  EXPECT_EQ(tabs, QStringList({"Basic", "Peaks", "Bands", "Order", "Info", "Report"}));
  // What the spectrum analyser's window has and this one does not.
  for (const char* name : {"MethodBox", "SpectrumTypeBox", "IntegrationBox", "ScaleFactorEdit", "RotationEdit",
                           "LogarithmicBox", "CZTStartEdit", "StdDevBox", "InterpolationBox", "CZTRStartEdit",
                           "PhaseModeBox", "THDBox", "MessageLabel", "IncludeTHDBox"})
    EXPECT_EQ(form.findChild<QWidget*>(name), nullptr) << name;
  EXPECT_EQ(List(form, "ZeroPaddingBox").currentText(), "2");
  EXPECT_EQ(List(form, "WindowBox").currentText(), "Chebyshev");
  EXPECT_EQ(Edit(form, "SidelobeAttBox").Position(), 70);
  EXPECT_TRUE(Edit(form, "SidelobeAttBox").isEnabled());
  EXPECT_FALSE(Check(form, "FlipBox").isChecked());
  EXPECT_EQ(List(form, "AveragingTypeBox").currentText(), "Linear finite");
  EXPECT_EQ(Edit(form, "AveragesEdit").Value(), "8");
  // With linear averaging the count of averages is enabled and the decay factor disabled.
  EXPECT_TRUE(Edit(form, "AveragesEdit").isEnabled());
  EXPECT_FALSE(Edit(form, "ExpDecayBox").isEnabled());
  // The position is exactly 20 * 1000 / 256 = 78.125, so the fill may not round it.
  EXPECT_EQ(Edit(form, "FrequencyEdit").Position(), 20 * 1000 / 256.0);
  EXPECT_FALSE(Check(form, "SingleLinesBox").isChecked());
  EXPECT_EQ(List(form, "PeakTraceBox").currentText(), "Amplt harmonics");
  // With amplitude harmonics tracing, the harmonics count is enabled and the largest-peaks count
  // is not.
  EXPECT_TRUE(Edit(form, "HarmonicsEdit").isEnabled());
  EXPECT_FALSE(Edit(form, "LargestEdit").isEnabled());
  EXPECT_EQ(List(form, "OrderTracingEdit").currentText(), "Largest peak");
  EXPECT_TRUE(Check(form, "IncludeInfoBox").isChecked());
  EXPECT_TRUE(Check(form, "DateTimeBox").isChecked());
  EXPECT_FALSE(Check(form, "IncludeBandsBox").isChecked());
  EXPECT_EQ(Control<QLineEdit>(form, "FreqFormatEdit").text(), "0.0");
  EXPECT_EQ(Control<QLabel>(form, "AveragesMadeLabel").text(), "Averages made: 0");
  // Filling the controls on opening writes no parameter.
  EXPECT_EQ(FParameterUpdates, 0);
}

TEST_F(BiSpectrumAna, EveryControlWritesItsProperty) {
  using A = const TBiSpectrumAnalyzer&;
  // Rows run in order, and ExpectEachControlWrites asserts that each control is enabled. So
  // averaging moves to item 1, exponential infinite, before ExpDecayBox, and the peak trace moves
  // to item 2, ptLargest, before LargestEdit; both were disabled when the form opened. Item 6 of
  // the padding list is 64 and item 5 of the windows is Blackman. RemoveDCBox and FullBWBox open
  // checked, so one click turns their properties off.
  const std::vector<TControlRow> rows = {
      {"ZeroPaddingBox", ChooseItem("ZeroPaddingBox", 6), [](A a) { return a.ZeroPadding() == 64; }},
      {"SidelobeAttBox", TypeText("SidelobeAttBox", "110"), [](A a) { return a.SidelobeAtt() == 110; }},
      {"WindowBox", ChooseItem("WindowBox", 5), [](A a) { return a.Window() == dsp::wtBlackman; }},
      {"RemoveDCBox", ClickBox("RemoveDCBox"), [](A a) { return !a.DCDump(); }},
      {"ConjugateExtendBox", ClickBox("ConjugateExtendBox"), [](A a) { return a.ConjExtend(); }},
      {"FlipBox", ClickBox("FlipBox"), [](A a) { return a.ConjFlip(); }},
      {"AveragesEdit", TypeText("AveragesEdit", "16"), [](A a) { return a.Stats().Averages() == 16u; }},
      {"AveragingTypeBox", ChooseItem("AveragingTypeBox", 1),
       [](A a) { return a.Stats().Averaging() == sig::avExponentInf; }},
      {"ExpDecayBox", TypeText("ExpDecayBox", "4"), [](A a) { return a.Stats().ExpDecay() == 4; }},
      {"FrequencyEdit", TypeText("FrequencyEdit", "125"), [](A a) { return a.BiAnalyzer().Frequency() == 125; }},
      {"SingleLinesBox", ClickBox("SingleLinesBox"), [](A a) { return a.BiAnalyzer().SingleLinesOnly(); }},
      {"HarmonicsEdit", TypeText("HarmonicsEdit", "5"), [](A a) { return a.Harmonics() == 5; }},
      {"PeakTraceBox", ChooseItem("PeakTraceBox", 2), [](A a) { return a.Peaks().TraceMethod() == sig::ptLargest; }},
      {"LargestEdit", TypeText("LargestEdit", "4"), [](A a) { return a.Peaks().LargestCount() == 4; }},
      {"FullBWBox", ClickBox("FullBWBox"), [](A a) { return !a.Peaks().UseFullBandwidth(); }},
      {"BandwidthLEdit", TypeText("BandwidthLEdit", "10"), [](A a) { return a.Peaks().BandwidthL() == 10; }},
      {"BandwidthHEdit", TypeText("BandwidthHEdit", "300"), [](A a) { return a.Peaks().BandwidthH() == 300; }},
      {"OrderEdit", TypeText("OrderEdit", "40"), [](A a) { return a.Peaks().OrderFrequency() == 40; }},
      {"OrderTracingEdit", ChooseItem("OrderTracingEdit", 1),
       [](A a) { return a.Peaks().OrderTracing() == sig::otNthPeak; }},
      {"OrderPeakNumber", TypeText("OrderPeakNumber", "2"), [](A a) { return a.Peaks().OrderPeakNumber() == 2; }},
      {"OrderActiveBox", ClickBox("OrderActiveBox"), [](A a) { return a.Peaks().OrderActive(); }},
  };
  ExpectEachControlWrites(Open(), rows);
}

TEST_F(BiSpectrumAna, ALeftFrequencyShowsTheOneTheAnalyserKept) {
  TBiSpectrumAnaForm& form = Open();
  auto& frequency = Edit(form, "FrequencyEdit");
  // The last line of 128 lines 3.90625 Hz apart is at 64 lines: 250 Hz.
  Type(frequency, "900");
  // The analyser clamps at once to the last line, 250 Hz, while typing is still under way.
  EXPECT_EQ(FAnalyzer.BiAnalyzer().Frequency(), 250);
  // Committing and ending the edit reads the kept frequency back into it.
  frequency.CommitText();
  emit frequency.editingFinished();
  EXPECT_EQ(frequency.Position(), 250);
  Type(frequency, "-5");
  frequency.CommitText();
  emit frequency.editingFinished();
  // A negative frequency is clamped to 0 in both the analyser and the edit.
  EXPECT_EQ(FAnalyzer.BiAnalyzer().Frequency(), 0);
  EXPECT_EQ(frequency.Position(), 0);
}

TEST_F(BiSpectrumAna, FrequencyLinesAreEditedInTheVectorEditor) {
  TBiSpectrumAnaForm& form = Open();
  FDialogs.Modals.push_back([&](QDialog& dialog) {
    auto& editor = dynamic_cast<TNumoraEditForm&>(dialog);
    editor.show();
    EXPECT_EQ(editor.windowTitle(), "Define spectral lines");
    EXPECT_TRUE(editor.Modal());
    // The lines are the column of values, one per row under the header.
    TStringGrid& grid = editor.Grid();
    EXPECT_EQ(grid.RowCount(), 3);
    // Cell (1, 1) is the first line's value; its in-place editor is the line edit under the grid's
    // viewport.
    grid.setCurrentCell(1, 1);
    grid.editItem(grid.item(1, 1));
    auto* cell = grid.viewport()->findChild<QLineEdit*>();
    EXPECT_NE(cell, nullptr);
    if (cell != nullptr) {
      cell->selectAll();
      QTest::keyClicks(cell, "97.65625");
      QTest::keyClick(cell, Qt::Key_Return);
      // Return commits the cell, and the pending events let the commit reach the grid before the
      // dialog closes.
      QCoreApplication::processEvents();
    }
    editor.close();
    return static_cast<int>(QDialog::Rejected);
  });
  const int before = FParameterUpdates;
  Control<QToolButton>(form, "SpeedButton1").click();
  // Though the dialog ended as Rejected, the first line holds the edited value and the second is
  // unchanged.
  const numeric::TVec& lines = FAnalyzer.BiAnalyzer().Lines();
  ASSERT_EQ(lines.Length(), 2);
  EXPECT_EQ(lines.Values()[0], 97.65625);
  EXPECT_EQ(lines.Values()[1], 136.71875);
  // The new lines take effect at once.
  EXPECT_GT(FParameterUpdates, before);
}

TEST_F(BiSpectrumAna, CancelRestoresEveryParameterAndRecomputesOnce) {
  // The whole analyser as stream text, compared after Cancel to prove that every parameter is
  // back.
  const std::string before = classlib::ComponentToText(FAnalyzer);
  TBiSpectrumAnaForm& form = Open();
  Choose(List(form, "ZeroPaddingBox"), 0);
  Choose(List(form, "WindowBox"), 1);
  Choose(List(form, "AveragingTypeBox"), 0);
  Type(Edit(form, "FrequencyEdit"), "100");
  ui::ClickButton(&Check(form, "SingleLinesBox"));
  Choose(List(form, "PeakTraceBox"), 0);
  Choose(List(form, "OrderTracingEdit"), 0);
  // The bands box is on the Report page, tab 5, which is shown before the click so that the box
  // takes it.
  Control<QTabWidget>(form, "PageControl1").setCurrentIndex(5);
  ui::ClickButton(&Check(form, "IncludeBandsBox"));
  // The changes must have reached the analyser, or the restore below would prove nothing.
  ASSERT_NE(classlib::ComponentToText(FAnalyzer), before);
  const int updates = FParameterUpdates;
  Control<QToolButton>(form, "CancelButton").click();
  // Delivering the deferred deletes frees the cancelled form before the analyser's editor state is
  // checked.
  FreeClosedForms();
  EXPECT_EQ(classlib::ComponentToText(FAnalyzer), before);
  EXPECT_EQ(FAnalyzer.BiAnalyzer().Frequency(), 20 * 1000 / 256.0);
  EXPECT_FALSE(FAnalyzer.BiAnalyzer().SingleLinesOnly());
  EXPECT_FALSE(FAnalyzer.EditorOpen());
  EXPECT_FALSE(static_cast<bool>(FAnalyzer.OnDisplayUpdate()));
  // Restoring every parameter costs one update, not one per parameter.
  EXPECT_EQ(FParameterUpdates, updates + 1);
}

TEST_F(BiSpectrumAna, InfoPageKeepsTheInputTextsWithoutAnInput) {
  TBiSpectrumAnaForm& form = Open();
  // Update fills the Info page: bandwidth 500 = 1000 / 2, length 0.256 s = 256 / 1000, resolution
  // 3.90625 = 1000 / 256 Hz, and averages made reads 1.
  FAnalyzer.Update();
  EXPECT_EQ(Control<QLabel>(form, "FSLabel").text(), "Sampling frequency: 1000 [Hz]");
  EXPECT_EQ(Control<QLabel>(form, "NyquistLabel").text(), "Bandwidth: 500 [Hz]");
  EXPECT_EQ(Control<QLabel>(form, "SamplesAnaLabel").text(), "Samples analyzed: 256");
  EXPECT_EQ(Control<QLabel>(form, "SignalLenLabel").text(), "Signal length: 0.256 [s]");
  EXPECT_EQ(Control<QLabel>(form, "FreqResLabel").text(), "Frequency resolution: 3.90625 [Hz]");
  EXPECT_EQ(Control<QLabel>(form, "FreqBinsLabel").text(), "Frequency bins: " + QString::number(FAnalyzer.Length()));
  EXPECT_EQ(Control<QLabel>(form, "AveragesMade").text(), "Averages made: 1");
  // Without an input the input's texts stay; the others follow the analyser.
  FAnalyzer.SetInput(nullptr);
  FAnalyzer.SetSamplingFrequency(2000);
  // After BuildReport the sampling frequency and bandwidth follow the analyser's 2000 Hz, while
  // samples, length and resolution keep the input's 256 samples at 1000 Hz.
  form.BuildReport();
  EXPECT_EQ(Control<QLabel>(form, "FSLabel").text(), "Sampling frequency: 2000 [Hz]");
  EXPECT_EQ(Control<QLabel>(form, "NyquistLabel").text(), "Bandwidth: 1000 [Hz]");
  EXPECT_EQ(Control<QLabel>(form, "SamplesAnaLabel").text(), "Samples analyzed: 256");
  EXPECT_EQ(Control<QLabel>(form, "SignalLenLabel").text(), "Signal length: 0.256 [s]");
  EXPECT_EQ(Control<QLabel>(form, "FreqResLabel").text(), "Frequency resolution: 3.90625 [Hz]");
}

TEST_F(BiSpectrumAna, ReportBoxesWriteTheirItems) {
  TBiSpectrumAnaForm& form = Open();
  // The report boxes are on tab 5, shown first so that they take clicks.
  Control<QTabWidget>(form, "PageControl1").setCurrentIndex(5);
  testsupport::ExpectBoxesSwitchItems<sig::TSpectrumReportItems>(
      form,
      {{"IncludePeaksBox", sig::sriMarkedPeaks},
       {"IncludeLinesBox", sig::sriFrequencyLines},
       {"IncludePhaseBox", sig::sriPhase},
       {"IncludeInfoBox", sig::sriGeneralInfo},
       {"IncludeBandsBox", sig::sriBandsRMS},
       {"DateTimeBox", sig::sriDateTime}},
      [this] { return unsigned{FAnalyzer.Report().ReportItems()}; });
  // Report choices are not parameter updates: six clicks leave the count at 0.
  EXPECT_EQ(FParameterUpdates, 0);
}

TEST_F(BiSpectrumAna, PictureShowsTheThreeGroupsOfTheBasicPage) {
  TBiSpectrumAnaForm& form = Open();
  // The window must be exposed before its picture is taken.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QImage shot = ui::Screenshot(form, "bispectrum_form");
  // Each control must show more than 20 pixels with a grey level below 110.
  for (const char* name : {"ZeroPaddingBox", "WindowBox", "AveragingTypeBox", "FrequencyEdit", "SingleLinesBox",
                           "SpeedButton1", "OKButton"})
    EXPECT_GT(DarkPixels(shot, AreaOf(Control<QWidget>(form, name), form)), 20) << name;
  // A group's caption sits on its top edge, so only a 22-pixel strip across the top of each group
  // is counted.
  for (const char* name : {"SpectrumGroup", "AveragingGroup", "HigherOrderGroup"}) {
    const QRect group = AreaOf(Control<QWidget>(form, name), form);
    EXPECT_GT(DarkPixels(shot, QRect(group.topLeft(), QSize(group.width(), 22))), 20) << name;
  }
  // The decay factor is disabled for linear averaging: drawn faint, no dark text.
  EXPECT_EQ(DarkPixels(shot, AreaOf(Control<QWidget>(form, "ExpDecayLabel"), form)), 0);
  // Tab 4 is Info; a second picture checks that its sampling frequency label shows.
  Control<QTabWidget>(form, "PageControl1").setCurrentIndex(4);
  const QImage info = ui::Screenshot(form, "bispectrum_form_info");
  EXPECT_GT(DarkPixels(info, AreaOf(Control<QWidget>(form, "FSLabel"), form)), 20);
}

}  // namespace
}  // namespace analysis_ui
