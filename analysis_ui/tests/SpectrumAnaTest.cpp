// The spectrum analyser's parameter form, opened by its dialog beside an
// analyser that a chart draws and whose parameter updates recompute it, as
// the workbench's spectrum window holds them: one form per analyser, the
// embedded form, every control with its items, the property each control
// writes, the enable rules, the live switch and "Update", Cancel, the band
// templates and band edges, the Info captions and messages, the report on
// the clipboard, loading and saving settings, and a picture of each page.
// Covers: analysis_ui/windows/SpectrumAnaForm.cpp, analysis_ui/windows/SpectrumAnaPages.cpp.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis_ui/controls/MtxFloatEdit.h"
#include "analysis_ui/controls/MtxGridView.h"
#include "analysis_ui/windows/SignalToolsDialogs.h"
#include "analysis_ui/charts/SignalToolsKiv.h"
#include "analysis_ui/windows/SpectrumAna.h"
#include "analysis_ui/tests/FormTestSupport.h"
#include "chart/series/FastLineSeries.h"
#include "chart/testing/ChartProbes.h"
#include "numeric/MathCore.h"
#include "platform/classlib/StringLists.h"
#include "platform/spl/FftPlanning.h"
#include "platform/ui/testing/WindowTest.h"
#include "signal/core/Signal.h"
#include "signal/analyzers/SpectrumBands.h"
#include "signal/analyzers/SpectrumCZT.h"
#include "signal/analyzers/SpectrumPeaks.h"
#include "signal/analyzers/SpectrumReport.h"
#include "signal/analyzers/SpectrumStats.h"
#include "signal/tests/AnalyzerTestSupport.h"

namespace analysis_ui {
namespace {

using chart::testing::Values;
using formtests::Type;
using sig::testsupport::Values;
using ui::Control;

// 1024 samples at 1024 Hz: a unit sine at 100 Hz and one of 0.1 at 200 Hz.
void TonesAt100And200(sig::TSignal& s) {
  // The data is sized before the loop writes it by index, so all 1024 slots exist. At a sampling
  // rate of 1024 Hz the record lasts one second, so each tone completes a whole number of cycles:
  // 100 and 200 of them. The Info test reads a 1 Hz resolution from this, and the peak tests find
  // marks at exactly 100 and 200 Hz.
  s.Data().Size(1024, false);
  // Dividing j by 1024.0 gives the time in seconds; for example, j = 256 is 0.25 s, where
  // sin(2π·100·0.25) = sin(50π) = 0. The second term has one tenth of the amplitude, which later
  // shows as a THD of 10 % between the two largest peaks.
  for (int j = 0; j < 1024; ++j)
    s.Data().Values()[j] =
        std::sin(2 * numeric::PI * 100 * j / 1024.0) + 0.1 * std::sin(2 * numeric::PI * 200 * j / 1024.0);
  // The rate is set after the samples are written. The Info page derives its labels from it, such
  // as "Sampling frequency: 1024 [Hz]" and the 512 Hz bandwidth, which is half the rate.
  s.SetSamplingFrequency(1024);
}

// Builds an active band from four edges, in the order the form's edits map them. StartEdit shows
// F2 and EndEdit shows F3, so the list displays "F2<->F3". F1 and F4 are the outer edges, which
// the transition edits write. All other fields of the record keep their defaults.
sig::TSpectrumBandRecord SpectrumBand(double F1, double F2, double F3, double F4) {
  sig::TSpectrumBandRecord band;
  band.Active = true;
  band.F1 = F1;
  band.F2 = F2;
  band.F3 = F3;
  band.F4 = F4;
  return band;
}

// Every parameter of the analyser, band templates included, as its template stream.
std::string Parameters(sig::TSpectrumAnalyzer& a) {
  // The stream is local, so each call starts empty and the snapshot holds only this save.
  classlib::TMemoryStream stream;
  a.SaveTemplateToStream(stream);
  return {static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())};
}

// Collects the item texts in index order, so that a whole list, including its order, can be
// compared in one expectation.
std::vector<std::string> ItemStrings(const QComboBox& box) {
  std::vector<std::string> items;
  for (int i = 0; i < box.count(); ++i) items.push_back(box.itemText(i).toStdString());
  return items;
}

// Each test gets a fresh signal, analyser, chart, line series and dialog, all wired in SetUp. The
// analyser must exist before the chart and the dialog that are bound to it, and TearDown releases
// them in the reverse order.
class SpectrumAna : public ui::TWindowTest {
 protected:
  void SetUp() override {
    // The base window-test setup runs first; the FDialogs, FDir and FBeeps members used by the
    // tests come from that base class.
    TWindowTest::SetUp();
    TonesAt100And200(FSignal);
    // The analyser is built anew for each test, so settings changed in one test never reach
    // another.
    FAnalyzer = std::make_unique<sig::TSpectrumAnalyzer>();
    FAnalyzer->SetName("SpectrumAnalyzer1");
    // The analyser reads FSignal, which stays a member so tests can resize it and change its rate
    // after the form is open.
    FAnalyzer->SetInput(&FSignal);
    // The window's redraw: every parameter update recomputes, which redraws the chart.
    FAnalyzer->SetOnParameterUpdate([this](classlib::TPersistent* Sender) {
      ++FUpdates;
      FSenders.push_back(Sender);
      // The handler recomputes synchronously, so any expectation made right after a form action
      // already sees the new spectrum.
      FAnalyzer->Update();
    });
    // The chart's spectrum item takes the analyser as its input, so each recompute can reach the
    // chart's series.
    FChart = std::make_unique<TSpectrumChart>();
    FChart->Spectrums()->Add()->SetInput(FAnalyzer.get());
    // SeriesShowsSpectrum compares this line's Y values with the analyser's amplitudes. Equality
    // after an action shows that the recompute reached the chart.
    FLine = new chart::TFastLineSeries(FChart.get());
    FLine->SetParentChart(FChart.get());
    // Update is called directly here, not through the parameter-update handler. This gives the
    // analyser and the chart a first spectrum while leaving FUpdates at 0, which is the count the
    // tests start from.
    FAnalyzer->Update();
    FDialog = std::make_unique<TSpectrumAnalyzerDialog>();
    FDialog->SetName("SpectrumAnalyzerDialog1");
    // The form does not exist yet; Execute creates it from this source on first use and reuses it
    // afterwards.
    FDialog->SetSource(FAnalyzer.get());
  }
  // The dialog goes first and the deferred deletions are flushed, so the closed form is destroyed
  // while the analyser it edits still exists. The chart is released before the analyser that is
  // its input.
  void TearDown() override {
    FDialog.reset();
    FreeClosedForms();
    FChart.reset();
    FAnalyzer.reset();
    TWindowTest::TearDown();
  }

  // Two band templates, "Octaves" (current) with two bands and "Single" with one.
  void AddBandTemplates() {
    // Each AddEmptyTemplate makes the new template current, which is why Template() right after it
    // receives the bands. "Single" has one band centred on the 100 Hz tone; "Octaves" has bands at
    // 10–40 and at 150–250, the second one around the 200 Hz tone.
    sig::TSpectrumBandsAnalyzer& bands = FAnalyzer->Bands();
    bands.AddEmptyTemplate("Single");
    bands.Template().AddBand(SpectrumBand(90, 95, 105, 110));
    bands.AddEmptyTemplate("Octaves");
    bands.Template().AddBand(SpectrumBand(10, 20, 30, 40));
    bands.Template().AddBand(SpectrumBand(150, 190, 210, 250));
  }

  // Live mode must be chosen before Execute, because the form reads it as it opens. The cast
  // relies on this dialog always creating a TSpectrumAnaForm as its editor.
  TSpectrumAnaForm& Open(bool live = false) {
    FDialog->SetShowLive(live);
    FDialog->Execute();
    return *static_cast<TSpectrumAnaForm*>(FDialog->EditorForm());
  }
  // Closing a form only schedules its deletion. Flushing the DeferredDelete events destroys it
  // now, so a QPointer to it turns null and EditorForm() returns nullptr.
  static void FreeClosedForms() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  template <class T>
  T& C(const char* name) {
    return Control<T>(*FDialog->EditorForm(), name);
  }
  // These wrappers only fix the control type, so each lookup also checks that the named control
  // has that type.
  QComboBox& Combo(const char* name) { return C<QComboBox>(name); }
  TMtxFloatEdit& Edit(const char* name) { return C<TMtxFloatEdit>(name); }
  QCheckBox& Check(const char* name) { return C<QCheckBox>(name); }
  QTreeWidget& BandsBox() { return C<QTreeWidget>("BandsBox"); }
  // Some controls are visible only on their own page. Screenshots and isVisibleTo checks therefore
  // select the page first, by its widget rather than by its index.
  void ShowPage(const char* page) {
    auto& pages = C<QTabWidget>("PageControl1");
    pages.setCurrentWidget(&C<QWidget>(page));
  }
  // Equality shows that the latest spectrum reached the chart; a recompute that skipped the chart
  // would leave the old values in the line.
  bool SeriesShowsSpectrum() const { return Values(*FLine->YValues()) == Values(FAnalyzer->Amplt()); }

  sig::TSignal FSignal;
  std::unique_ptr<sig::TSpectrumAnalyzer> FAnalyzer;
  std::unique_ptr<TSpectrumChart> FChart;
  chart::TFastLineSeries* FLine = nullptr;
  std::unique_ptr<TSpectrumAnalyzerDialog> FDialog;
  // Counts only the calls to the parameter-update handler; direct Update calls made by the tests
  // are not counted.
  int FUpdates = 0;
  // The Sender of each ParameterUpdate.
  std::vector<classlib::TPersistent*> FSenders;
};

// The second Execute, made after the form was hidden, must return the same form and show it again.
// Counting the top-level widgets of the form's type shows that no second copy was created.
TEST_F(SpectrumAna, ExecuteTwiceGivesOneForm) {
  TSpectrumAnaForm& form = Open();
  EXPECT_EQ(form.windowTitle(), "Spectral analysis");
  EXPECT_TRUE(FAnalyzer->EditorOpen());
  form.hide();
  FDialog->Execute();
  EXPECT_EQ(FDialog->EditorForm(), &form);
  EXPECT_TRUE(form.isVisible());
  int forms = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<TSpectrumAnaForm*>(w) != nullptr) ++forms;
  EXPECT_EQ(forms, 1);
}

// Executing with a host makes the form a child that fills the host rather than a window of its
// own. With Live on, one window change gives exactly one update, and that update reaches the
// chart.
TEST_F(SpectrumAna, AnEmbeddedFormFillsItsParentAndEditsLive) {
  QWidget host;
  host.resize(600, 420);
  host.show();
  FDialog->SetShowLive(true);
  FDialog->Execute(true, &host);
  auto* form = dynamic_cast<TSpectrumAnaForm*>(FDialog->EditorForm());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->parentWidget(), &host);
  EXPECT_FALSE(form->isWindow());
  EXPECT_TRUE(form->isVisible());
  // The combo's index equals the window enum's value, since the items follow the enum order; the
  // EveryControlWithItsItemsInOrder test checks the order those indexes rely on.
  Combo("WindowBox").setCurrentIndex(dsp::wtHanning);
  EXPECT_EQ(FAnalyzer->Window(), dsp::wtHanning);
  EXPECT_EQ(FUpdates, 1);
  EXPECT_TRUE(SeriesShowsSpectrum());
}

// Checks every control's presence, captions and item lists in full order. Several other tests
// select items by index, so a reordered item would send them to the wrong setting.
TEST_F(SpectrumAna, EveryControlWithItsItemsInOrder) {
  Open();
  const std::vector<std::pair<const char*, std::vector<std::string>>> combos = {
      {"MethodsBox", {"FFT", "YuleWalker", "Burg", "Covariance", "Modified Cov", "CZT", "Real cepstrum"}},
      {"SpectrumTypeBox", {"Amplt", "RMS", "Power", "PeakPeak", "Complex"}},
      {"WindowBox",
       {"Rectangular", "Hanning", "Hamming", "FlatTop", "Bartlet", "Blackman", "BlackmanHarris", "BlackmanExact",
        "CosineTappered", "Kaiser", "Chebyshev", "Exponent"}},
      {"ZeroPaddingBox", {"1", "2", "4", "8", "16", "32", "64"}},
      {"IntegrationBox", {"None", "Integrate once", "Integrate twice", "Differentiate once", "Differentiate twice"}},
      {"LogSpanBox", {"30", "45", "60", "90", "120", "150", "200", "350"}},
      {"LogScaleBox", {"Absolute", "Relative"}},
      {"AveragingTypeBox",
       {"None", "Linear infinite", "Exponential Infinite", "Linear finite", "Peak-hold", "Peak-hold infinite",
        "Peak and decay"}},
      {"PeakTraceBox", {"None", "Current", "Largest", "Amplt harmonics", "Freq harmonics", "All"}},
      {"InterpolationBox",
       {"None", "Numeric", "Quadratic", "Barycentric", "Quinn's first", "Quinn's second", "Jain"}},
      {"InterpolationPrecisionBox", {"2", "4", "6", "8"}},
      {"OrderTracingEdit", {"None", "First peak", "N'th peak", "Largest peak"}},
      {"PhaseModeBox", {"Ignore", "Default", "Phase delay", "Group delay"}},
      {"PhaseUnitsBox", {"Radians", "Degrees"}},
      {"PhaseRangeBox", {"-Pi ... +Pi", "0 ... 2*Pi"}},
      {"RunningPhaseBox", {"Default", "Constant phase", "Integer lag", "Partial"}},
      {"ReferenceBox", {"Sampling freq.", "Nyquist freq.", "Order freq.", "N'th peak"}},
  };
  // Naming the combo on failure shows which list differs, because the loop checks them all in one
  // test.
  for (const auto& [name, items] : combos) EXPECT_EQ(ItemStrings(Combo(name)), items) << name;

  const std::vector<std::pair<const char*, const char*>> checks = {
      {"RemoveDCBox", "Remove DC"},
      {"LogarithmicBox", "Logarithmic"},
      {"ConjugateExtendBox", "Conjugate extend"},
      {"FlipBox", "Conjugate flip"},
      {"StdDevBox", "Compute standard deviation"},
      {"TracedHarmonicsBox", "Interpolate traced harmonics"},
      {"FullBWBox", "Use full bandwidth"},
      {"OrderActiveBox", "Active"},
      {"UnwrapPhaseBox", "Unwrap phase"},
      {"BandsRMSBox", "Adjust for spectrum type"},
      {"IncludeInfoBox", "General info"},
      {"IncludePeaksBox", "Marked peaks"},
      {"IncludeLinesBox", "All frequency lines"},
      {"IncludePhaseBox", "Phase"},
      {"IncludeTHDBox", "THD"},
      {"IncludeTHDNBox", "THDN"},
      {"IncludeNFBox", "NF"},
      {"IncludeSFDRBox", "SFDR"},
      {"IncludeBandsBox", "Bands RMS"},
      {"IncludeSINADBox", "SINAD"},
      {"IncludeRMSBox", "RMS"},
      {"IncludeSNRBox", "SNR"},
      {"DateTimeBox", "Date/Time"},
  };
  for (const auto& [name, caption] : checks) EXPECT_EQ(Check(name).text(), caption) << name;

  // The complex-number edits with their captions.
  const std::vector<std::pair<const char*, const char*>> edits = {
      {"SidelobeAttBox", "Sidelobe atten.:"}, {"AROrderEdit", "AR order:"},
      {"ScaleFactorEdit", "Scale factor:"},   {"RotationEdit", "Rotation"},
      {"CZTStartEdit", "CZT start:"},         {"CZTEndEdit", "CZT stop:"},
      {"CZTStepEdit", "CZT step:"},           {"CZTRStartEdit", "Start radius:"},
      {"CZTRStopEdit", "Stop radius:"},       {"AveragesEdit", "Number of averages to take:"},
      {"ExpDecayBox", "Exponential decay factor:"}, {"LargestEdit", "Largest peaks:"},
      {"MtxFloatEdit4", "Tolerance:"},        {"HarmonicsEdit", "Harmonics:"},
      {"BandwidthLEdit", "Low:"},             {"BandwidthHEdit", "High:"},
      {"TraceIntervalEdit", "Trace interval:"}, {"OrderEdit", "Frequency:"},
      {"OrderPeakNumber", "Peak number:"},    {"StartTransEdit", "Start transition:"},
      {"StartEdit", "Start:"},                {"EndEdit", "End:"},
      {"EndTransEdit", "End transition:"},
  };
  // Edit(name) looks the edit up as its own check; each edit's caption sits in a label named after
  // it with "Label" appended.
  for (const auto& [name, caption] : edits) {
    Edit(name);
    EXPECT_EQ(C<QLabel>((std::string(name) + "Label").c_str()).text(), caption) << name;
  }
  EXPECT_EQ(C<QLabel>("PeakNumberLabel").text(), "Peak number:");
  for (const char* hz : {"HzLabel1", "HzLabel2", "HzLabel3", "HzLabel4"}) EXPECT_EQ(C<QLabel>(hz).text(), "[Hz]");

  const std::vector<std::pair<const char*, const char*>> buttons = {
      {"ResetButton", "Reset"},      {"UpdatePeaksButton", "Update peaks"}, {"NewButton", "&New.."},
      {"DeleteTemplateButton", "&Delete"}, {"SaveAsButton", "&Save As.."}, {"AddSignalButton", "&Add band"},
      {"DeleteBandButton", "D&elete"}, {"ReportButton", "Copy to clipboard"},
  };
  for (const auto& [name, caption] : buttons) EXPECT_EQ(C<QPushButton>(name).text(), caption) << name;
  for (const auto& [name, caption] : std::vector<std::pair<const char*, const char*>>{
           {"OKButton", "OK"}, {"CancelButton", "Cancel"}, {"OptionsButton", "Options"}, {"ToolButton1", "Update"}})
    EXPECT_EQ(C<QToolButton>(name).text(), caption) << name;
  // These names are only looked up to confirm that the controls exist, using the form's object
  // names as they are spelled. Their captions change with the measures, as the Info tests show.
  for (const char* name : {"THDBox", "NFBox", "SFDRBox", "SNRBox", "RMSBOx", "SINADBox", "THDNBox"}) Check(name);
  for (const char* name : {"MessageLabel", "FSLabel", "NyquistLabel", "SamplesAnaLabel", "SignalLenLabel",
                           "FreqResLabel", "FreqBinSpaceLabel", "FreqBinsLabel", "AveragesMade"})
    C<QLabel>(name);
  for (const char* name : {"FreqFormatEdit", "AmpltFormatEdit", "PhaseFormatEdit"}) C<QLineEdit>(name);

  // Separators appear as actions with empty text, so the empty strings in the expected list mark
  // where the menu is divided.
  std::vector<std::string> menu;
  for (QAction* a : C<QMenu>("WindowEditMenu").actions()) menu.push_back(a->text().toStdString());
  EXPECT_EQ(menu, (std::vector<std::string>{"Live", "Continuous", "", "Stay on top", "Dock", "", "Save settings...",
                                            "Load settings..."}));
  std::vector<std::string> pages;
  auto& tabs = C<QTabWidget>("PageControl1");
  for (int i = 0; i < tabs.count(); ++i) pages.push_back(tabs.tabText(i).toStdString());
  // The page order matters to the form, whose first page, Basic, must be the one shown on opening.
  EXPECT_EQ(pages,
            (std::vector<std::string>{"Basic", "Averaging", "Peaks", "Bands", "Order", "Phase", "Info", "Report"}));
  EXPECT_EQ(tabs.currentIndex(), 0);
  // The tolerance sets nothing, so it is not for editing.
  EXPECT_FALSE(Edit("MtxFloatEdit4").isEnabled());
  EXPECT_FALSE(C<QLabel>("MtxFloatEdit4Label").isEnabled());
}

// Every setting here is made on the analyser before the form exists, so the expectations below
// test only how the form fills its controls from it.
TEST_F(SpectrumAna, TheControlsShowTheAnalysersSettings) {
  FAnalyzer->SetZeroPadding(16);
  FAnalyzer->SetMethod(sig::smBurg);
  FAnalyzer->SetAROrder(12);
  FAnalyzer->SetWindow(dsp::wtKaiser);
  FAnalyzer->SetSidelobeAtt(90.5);
  FAnalyzer->Stats().SetAveraging(sig::avLinear);
  FAnalyzer->Stats().SetAverages(7);
  FAnalyzer->Peaks().SetTraceMethod(sig::ptFreqHarmonics);
  FAnalyzer->Peaks().Interpolation().SetMethod(sig::imQuinnSecond);
  FAnalyzer->SetPhaseMode(sig::pmGroupDelay);
  // The report items form a bit set with one bit per item. Setting the THD and date/time bits
  // checks exactly those two boxes and leaves every other box, including general info, unchecked.
  FAnalyzer->Report().SetReportItems((1u << sig::sriTHD) | (1u << sig::sriDateTime));
  FAnalyzer->Report().SetFrequencyFormat("0.0#");
  TSpectrumAnaForm& form = Open();
  EXPECT_EQ(Combo("ZeroPaddingBox").currentText(), "16");
  EXPECT_EQ(Combo("MethodsBox").currentText(), "Burg");
  EXPECT_EQ(Edit("AROrderEdit").text(), "12");
  EXPECT_EQ(Combo("WindowBox").currentText(), "Kaiser");
  EXPECT_EQ(Edit("SidelobeAttBox").Position(), 90.5);
  EXPECT_EQ(Combo("AveragingTypeBox").currentText(), "Linear finite");
  EXPECT_EQ(Edit("AveragesEdit").text(), "7");
  EXPECT_EQ(Combo("PeakTraceBox").currentText(), "Freq harmonics");
  EXPECT_EQ(Combo("InterpolationBox").currentText(), "Quinn's second");
  EXPECT_EQ(Combo("PhaseModeBox").currentText(), "Group delay");
  EXPECT_TRUE(Check("IncludeTHDBox").isChecked());
  EXPECT_TRUE(Check("DateTimeBox").isChecked());
  EXPECT_FALSE(Check("IncludeInfoBox").isChecked());
  EXPECT_EQ(C<QLineEdit>("FreqFormatEdit").text(), "0.0#");
  // This menu item is checked on opening even though this test never sets it.
  EXPECT_TRUE(Control<QAction>(form, "Continuous1").isChecked());
  // Filling wrote nothing back and recomputed nothing.
  EXPECT_EQ(FAnalyzer->SidelobeAtt(), 90.5);
  EXPECT_EQ(FUpdates, 0);
}

// The Kaiser window enables the sidelobe edit. Typing 5 and pressing Enter leaves 13 in the
// analyser, and the edit is then refilled from the analyser with two decimals, as "13.00".
TEST_F(SpectrumAna, AnAttenuationOutsideTheAnalysersRangeShowsAsItHoldsIt) {
  FAnalyzer->SetWindow(dsp::wtKaiser);
  Open();
  Type(Edit("SidelobeAttBox"), "5");
  QTest::keyClick(&Edit("SidelobeAttBox"), Qt::Key_Return);
  EXPECT_EQ(FAnalyzer->SidelobeAtt(), 13.0);
  EXPECT_EQ(Edit("SidelobeAttBox").text(), "13.00");
}

// The rotation is a plain integer: a number typed past its range reaches the
// analyser as the nearer end, and the field shows that end once left.
TEST_F(SpectrumAna, ARotationPastTheIntegerRangeIsHeldToIt) {
  Open();
  // Each row pairs what is typed with what the analyser must hold. Values past the 32-bit range
  // land on its ends, 2147483647 and -2147483648, and an in-range value passes through unchanged.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"99999999999", 2147483647}, {"-99999999999", -2147483648}, {"-12", -12}};
  // The value is checked twice: once while it is typed, which shows that typing alone writes it,
  // and again after Enter, which refills the text from the analyser in integer form.
  for (const auto& [typed, held] : cases) {
    TMtxFloatEdit& edit = Edit("RotationEdit");
    Type(edit, typed);
    EXPECT_EQ(FAnalyzer->Rotation(), held) << typed;
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text().toStdString(), std::to_string(held)) << typed;
    EXPECT_EQ(FAnalyzer->Rotation(), held) << typed;
  }
}

// The handler must see the form itself as the sender. The expected vector holds three entries, all
// of them the form, so none of these steps may pass another sender or a null one.
TEST_F(SpectrumAna, EveryParameterUpdateNamesTheFormAsItsSender) {
  TSpectrumAnaForm& form = Open(false);
  classlib::TPersistent* const self = &form;
  Control<QToolButton>(form, "ToolButton1").click();
  Control<QAction>(form, "Live1").trigger();
  Combo("WindowBox").setCurrentIndex(dsp::wtHanning);
  Control<QToolButton>(form, "OKButton").click();
  EXPECT_EQ(FSenders, std::vector<classlib::TPersistent*>(3, self));
}

TEST_F(SpectrumAna, EachControlWritesItsProperty) {
  Open();
  // Each case pairs an action on one control with a check on the analyser property it should
  // write; What names the case in the failure trace.
  struct TCase {
    const char* What;
    std::function<void()> Act;
    std::function<bool(sig::TSpectrumAnalyzer&)> Holds;
  };
  // In an order a user can follow: each control is enabled when it is used.
  const TCase cases[] = {
      {"spectrum type", [&] { Combo("SpectrumTypeBox").setCurrentIndex(2); },
       [](auto& a) { return a.SpectrumType() == dsp::spPower; }},
      {"window", [&] { Combo("WindowBox").setCurrentIndex(10); },
       [](auto& a) { return a.Window() == dsp::wtChebyshev; }},
      {"sidelobe", [&] { Type(Edit("SidelobeAttBox"), "80"); }, [](auto& a) { return a.SidelobeAtt() == 80; }},
      {"zero padding", [&] { Combo("ZeroPaddingBox").setCurrentIndex(5); },
       [](auto& a) { return a.ZeroPadding() == 32; }},
      {"integration", [&] { Combo("IntegrationBox").setCurrentIndex(3); },
       [](auto& a) { return a.Integration() == sig::diffOnce; }},
      {"method Burg", [&] { Combo("MethodsBox").setCurrentIndex(2); },
       [](auto& a) { return a.Method() == sig::smBurg; }},
      {"AR order (ties to even)", [&] { Type(Edit("AROrderEdit"), "22.5"); },
       [](auto& a) { return a.AROrder() == 22; }},
      {"method FFT", [&] { Combo("MethodsBox").setCurrentIndex(0); },
       [](auto& a) { return a.Method() == sig::smFFT; }},
      {"remove DC", [&] { Check("RemoveDCBox").click(); }, [](auto& a) { return !a.DCDump(); }},
      {"method CZT", [&] { Combo("MethodsBox").setCurrentIndex(5); },
       [](auto& a) { return a.Method() == sig::smCZT; }},
      {"CZT start", [&] { Type(Edit("CZTStartEdit"), "0.1"); },
       [](auto& a) { return a.CZT().StartFrequency() == 0.1; }},
      {"CZT stop", [&] { Type(Edit("CZTEndEdit"), "0.4"); }, [](auto& a) { return a.CZT().StopFrequency() == 0.4; }},
      {"CZT step", [&] { Type(Edit("CZTStepEdit"), "0.01"); },
       [](auto& a) { return a.CZT().FrequencyStep() == 0.01; }},
      {"logarithmic", [&] { Check("LogarithmicBox").click(); }, [](auto& a) { return a.Logarithmic(); }},
      {"log span", [&] { Combo("LogSpanBox").setCurrentIndex(2); }, [](auto& a) { return a.LogSpan() == sig::ls60; }},
      {"log scale", [&] { Combo("LogScaleBox").setCurrentIndex(1); },
       [](auto& a) { return a.LogType() == sig::ltRelative; }},
      {"conjugate extend", [&] { Check("ConjugateExtendBox").click(); }, [](auto& a) { return a.ConjExtend(); }},
      {"flip", [&] { Check("FlipBox").click(); }, [](auto& a) { return !a.ConjFlip(); }},
      {"scale factor", [&] { Type(Edit("ScaleFactorEdit"), "2.5"); }, [](auto& a) { return a.ScaleFactor() == 2.5; }},
      {"rotation", [&] { Type(Edit("RotationEdit"), "-5"); }, [](auto& a) { return a.Rotation() == -5; }},
      {"start radius", [&] { Type(Edit("CZTRStartEdit"), "0.9"); },
       [](auto& a) { return a.CZT().StartRadius() == 0.9; }},
      {"stop radius", [&] { Type(Edit("CZTRStopEdit"), "0.8"); }, [](auto& a) { return a.CZT().StopRadius() == 0.8; }},
      {"averaging linear finite", [&] { Combo("AveragingTypeBox").setCurrentIndex(3); },
       [](auto& a) { return a.Stats().Averaging() == sig::avLinear; }},
      {"averages", [&] { Type(Edit("AveragesEdit"), "12"); }, [](auto& a) { return a.Stats().Averages() == 12u; }},
      {"averages below 1", [&] { Type(Edit("AveragesEdit"), "-3"); },
       [](auto& a) { return a.Stats().Averages() == 1u; }},
      {"std dev", [&] { Check("StdDevBox").click(); }, [](auto& a) { return a.Stats().CalcStdDev(); }},
      {"averaging peak and decay", [&] { Combo("AveragingTypeBox").setCurrentIndex(6); },
       [](auto& a) { return a.Stats().Averaging() == sig::avPeakAndDecay; }},
      {"decay", [&] { Type(Edit("ExpDecayBox"), "9"); }, [](auto& a) { return a.Stats().ExpDecay() == 9; }},
      {"peak trace largest", [&] { Combo("PeakTraceBox").setCurrentIndex(2); },
       [](auto& a) { return a.Peaks().TraceMethod() == sig::ptLargest; }},
      {"largest", [&] { Type(Edit("LargestEdit"), "4"); }, [](auto& a) { return a.Peaks().LargestCount() == 4; }},
      {"peak trace freq harmonics", [&] { Combo("PeakTraceBox").setCurrentIndex(4); },
       [](auto& a) { return a.Peaks().TraceMethod() == sig::ptFreqHarmonics; }},
      {"harmonics", [&] { Type(Edit("HarmonicsEdit"), "6"); }, [](auto& a) { return a.Harmonics() == 6; }},
      {"trace interval", [&] { Type(Edit("TraceIntervalEdit"), "7.5"); },
       [](auto& a) { return a.Peaks().TraceInterval() == 7.5; }},
      {"interpolation", [&] { Combo("InterpolationBox").setCurrentIndex(1); },
       [](auto& a) { return a.Peaks().Interpolation().Method() == sig::imNumeric; }},
      {"precision", [&] { Combo("InterpolationPrecisionBox").setCurrentIndex(3); },
       [](auto& a) { return a.Peaks().Interpolation().Precision() == sig::ip8; }},
      {"traced harmonics", [&] { Check("TracedHarmonicsBox").click(); },
       [](auto& a) { return a.Peaks().Interpolation().Harmonics(); }},
      {"full bandwidth", [&] { Check("FullBWBox").click(); },
       [](auto& a) { return !a.Peaks().UseFullBandwidth(); }},
      {"low", [&] { Type(Edit("BandwidthLEdit"), "50"); }, [](auto& a) { return a.Peaks().BandwidthL() == 50; }},
      {"high", [&] { Type(Edit("BandwidthHEdit"), "300"); }, [](auto& a) { return a.Peaks().BandwidthH() == 300; }},
      {"order frequency", [&] { Type(Edit("OrderEdit"), "25"); },
       [](auto& a) { return a.Peaks().OrderFrequency() == 25; }},
      {"order tracing", [&] { Combo("OrderTracingEdit").setCurrentIndex(2); },
       [](auto& a) { return a.Peaks().OrderTracing() == sig::otNthPeak; }},
      {"order peak", [&] { Type(Edit("OrderPeakNumber"), "3"); },
       [](auto& a) { return a.Peaks().OrderPeakNumber() == 3; }},
      {"order active", [&] { Check("OrderActiveBox").click(); }, [](auto& a) { return a.Peaks().OrderActive(); }},
      {"phase units", [&] { Combo("PhaseUnitsBox").setCurrentIndex(0); },
       [](auto& a) { return a.PhaseUnits() == sig::puRad; }},
      {"phase range", [&] { Combo("PhaseRangeBox").setCurrentIndex(1); },
       [](auto& a) { return a.PhaseRange() == sig::prZeroTwoPi; }},
      {"unwrap", [&] { Check("UnwrapPhaseBox").click(); }, [](auto& a) { return a.UnwrapPhase(); }},
      {"running phase", [&] { Combo("RunningPhaseBox").setCurrentIndex(3); },
       [](auto& a) { return a.RunningPhase() == dsp::rpPartial; }},
      {"phase mode", [&] { Combo("PhaseModeBox").setCurrentIndex(2); },
       [](auto& a) { return a.PhaseMode() == sig::pmPhaseDelay; }},
      {"report item", [&] { Check("IncludePhaseBox").click(); },
       [](auto& a) { return a.Report().ReportItems() == (1u << sig::sriPhase); }},
      {"report format", [&] { Type(C<QLineEdit>("AmpltFormatEdit"), "0.000"); },
       [](auto& a) { return a.Report().AmplitudeFormat() == "0.000"; }},
  };
  // The cases run in array order on one form, so each case finds its control enabled by the
  // method, averaging or trace choice made by an earlier case. For example, "low" and "high" come
  // after the full-bandwidth box is cleared.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    c.Act();
    EXPECT_TRUE(c.Holds(*FAnalyzer));
  }
  // A disabled control takes nothing.
  ASSERT_FALSE(Edit("AROrderEdit").isEnabled());
  // The last method chosen in the cases is CZT, which disables the AR order edit. The 7 typed here
  // must leave the 22 written earlier, after 22.5 was rounded half to even.
  Type(Edit("AROrderEdit"), "7");
  EXPECT_EQ(FAnalyzer->AROrder(), 22);
  // Live is off: nothing recomputed.
  EXPECT_EQ(FUpdates, 0);
}

TEST_F(SpectrumAna, TheMethodWindowAndLogarithmicRules) {
  Open();
  struct TCase {
    const char* Box;
    int Item;
    std::vector<std::pair<const char*, bool>> Enabled;
  };
  // Combo indexes follow the item lists: methods 2 = Burg, 5 = CZT, 0 = FFT and 6 = Real cepstrum;
  // windows 9 = Kaiser, 10 = Chebyshev and 1 = Hanning; interpolation 1 = Numeric and 5 = Quinn's
  // second; phase modes 0 = Ignore and 1 = Default. Only the widgets listed for each case are
  // checked.
  const TCase cases[] = {
      {"MethodsBox", 2, {{"AROrderEdit", true}, {"AROrderEditLabel", true}, {"RemoveDCBox", false},
                         {"CZTStartEdit", false}, {"CZTEndEdit", false}, {"CZTStepEdit", false}}},
      {"MethodsBox", 5, {{"AROrderEdit", false}, {"RemoveDCBox", false}, {"CZTStartEdit", true},
                         {"CZTEndEdit", true}, {"CZTStepEdit", true}, {"CZTStepEditLabel", true}}},
      {"MethodsBox", 0, {{"AROrderEdit", false}, {"RemoveDCBox", true}, {"CZTStartEdit", false}}},
      {"MethodsBox", 6, {{"AROrderEdit", false}, {"RemoveDCBox", false}, {"CZTStartEdit", false}}},
      {"WindowBox", 9, {{"SidelobeAttBox", true}, {"SidelobeAttBoxLabel", true}, {"SidelobeAttBoxUnit", true}}},
      {"WindowBox", 10, {{"SidelobeAttBox", true}}},
      {"WindowBox", 1, {{"SidelobeAttBox", false}, {"SidelobeAttBoxUnit", false}}},
      {"InterpolationBox", 1, {{"InterpolationPrecisionBox", true}}},
      {"InterpolationBox", 5, {{"InterpolationPrecisionBox", false}}},
      {"PhaseModeBox", 0, {{"PhaseUnitsBox", false}, {"PhaseRangeBox", false}, {"UnwrapPhaseBox", false},
                           {"RunningPhaseBox", false}, {"PhaseUnitsBoxLabel", false}}},
      {"PhaseModeBox", 1, {{"PhaseUnitsBox", true}, {"PhaseRangeBox", true}, {"UnwrapPhaseBox", true},
                           {"RunningPhaseBox", false}}},
  };
  // The cases share one form, so each row is checked in the state the earlier rows left; the last
  // phase row, for instance, leaves running phase disabled until unwrap is ticked.
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Box << " " << c.Item);
    Combo(c.Box).setCurrentIndex(c.Item);
    for (const auto& [name, on] : c.Enabled) EXPECT_EQ(C<QWidget>(name).isEnabled(), on) << name;
  }
  // With phase mode Default, running phase stays disabled until unwrapping is switched on.
  Check("UnwrapPhaseBox").click();
  EXPECT_TRUE(Combo("RunningPhaseBox").isEnabled());
  // Log span and log scale follow the logarithmic box both ways: the first click enables them and
  // the second disables them again, labels included.
  Check("LogarithmicBox").click();
  EXPECT_TRUE(Combo("LogSpanBox").isEnabled());
  EXPECT_TRUE(Combo("LogScaleBox").isEnabled());
  Check("LogarithmicBox").click();
  EXPECT_FALSE(Combo("LogSpanBox").isEnabled());
  EXPECT_FALSE(C<QLabel>("LogScaleBoxLabel").isEnabled());
  // One click enables the bandwidth edits, so full bandwidth was on when the form opened; the
  // second click turns it back on and disables them.
  Check("FullBWBox").click();
  EXPECT_TRUE(Edit("BandwidthLEdit").isEnabled());
  EXPECT_TRUE(Edit("BandwidthHEdit").isEnabled());
  Check("FullBWBox").click();
  EXPECT_FALSE(Edit("BandwidthHEdit").isEnabled());
}

TEST_F(SpectrumAna, TheAveragingRules) {
  Open();
  struct TCase {
    int Item;
    bool ExpDecay, Averages, StdDev;
  };
  // Items follow AveragingTypeBox: 1 = linear infinite allows only the standard deviation; 2 =
  // exponential and 6 = peak and decay need only the decay; 3 = linear finite takes a count and
  // the standard deviation; 4 and 5, the peak-hold types, take a count only.
  const TCase cases[] = {{0, false, false, false}, {1, false, false, true}, {2, true, false, false},
                         {3, false, true, true},   {4, false, true, false}, {5, false, true, false},
                         {6, true, false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Item);
    Combo("AveragingTypeBox").setCurrentIndex(c.Item);
    EXPECT_EQ(Edit("ExpDecayBox").isEnabled(), c.ExpDecay);
    EXPECT_EQ(Edit("AveragesEdit").isEnabled(), c.Averages);
    EXPECT_EQ(C<QLabel>("AveragesEditLabel").isEnabled(), c.Averages);
    EXPECT_EQ(Check("StdDevBox").isEnabled(), c.StdDev);
  }
}

TEST_F(SpectrumAna, ThePeakTraceRulesAndAllKeepingTheMethod) {
  Open();
  struct TCase {
    int Item;
    bool TraceInterval, Harmonics, Largest;
    sig::TPeakTraceMethod Method;
  };
  // "All" leaves the interval and the harmonics as the item before left them.
  const TCase cases[] = {
      {1, true, true, false, sig::ptCurrent},           {5, true, true, false, sig::ptCurrent},
      {0, false, false, false, sig::ptNone},            {5, false, false, false, sig::ptNone},
      {2, false, false, true, sig::ptLargest},          {5, false, false, false, sig::ptLargest},
      {3, false, true, false, sig::ptAmpltHarmonics},   {4, true, true, false, sig::ptFreqHarmonics},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Item);
    Combo("PeakTraceBox").setCurrentIndex(c.Item);
    EXPECT_EQ(Edit("TraceIntervalEdit").isEnabled(), c.TraceInterval);
    EXPECT_EQ(Edit("HarmonicsEdit").isEnabled(), c.Harmonics);
    EXPECT_EQ(Edit("LargestEdit").isEnabled(), c.Largest);
    EXPECT_EQ(FAnalyzer->Peaks().TraceMethod(), c.Method);
  }
}

TEST_F(SpectrumAna, LiveOffWritesWithoutUpdatingUntilUpdate) {
  TSpectrumAnaForm& form = Open(false);
  // Snapshot of the chart's values before any change, so the test can show they stay put until
  // Update is pressed.
  const std::vector<double> shown = Values(*FLine->YValues());
  Combo("WindowBox").setCurrentIndex(dsp::wtHanning);
  Combo("SpectrumTypeBox").setCurrentIndex(dsp::spRMS);
  EXPECT_EQ(FAnalyzer->Window(), dsp::wtHanning);
  EXPECT_EQ(FAnalyzer->SpectrumType(), dsp::spRMS);
  EXPECT_EQ(FUpdates, 0);
  EXPECT_EQ(Values(*FLine->YValues()), shown);
  // The Update button is shown only with Live off; the live test below expects it hidden.
  ASSERT_TRUE(Control<QToolButton>(form, "ToolButton1").isVisible());
  Control<QToolButton>(form, "ToolButton1").click();
  EXPECT_EQ(FUpdates, 1);
  EXPECT_NE(Values(*FLine->YValues()), shown);
  EXPECT_TRUE(SeriesShowsSpectrum());
}

// With Live on, each change recomputes at once: one window change gives one update.
TEST_F(SpectrumAna, LiveOnRecomputesAtEachChange) {
  TSpectrumAnaForm& form = Open(true);
  EXPECT_FALSE(Control<QToolButton>(form, "ToolButton1").isVisible());
  Combo("WindowBox").setCurrentIndex(dsp::wtHanning);
  EXPECT_EQ(FUpdates, 1);
  EXPECT_TRUE(SeriesShowsSpectrum());
  // Buttons that act on the analyser directly recompute nothing more.
  C<QPushButton>("ResetButton").click();
  EXPECT_EQ(FAnalyzer->Stats().Averaged(), 0u);
  EXPECT_EQ(FUpdates, 1);
}

// Tracing the two largest peaks on the two-tone signal marks 100 and 200 Hz. The button does this
// itself, with no parameter update counted, and sorting by frequency fixes the order of the marks
// for the checks.
TEST_F(SpectrumAna, UpdatePeaksMarksThemNow) {
  FAnalyzer->Peaks().SetTraceMethod(sig::ptLargest);
  FAnalyzer->Peaks().SetLargestCount(2);
  FAnalyzer->Marks().Clear();
  Open();
  ShowPage("PeaksSheet");
  C<QPushButton>("UpdatePeaksButton").click();
  ASSERT_EQ(FAnalyzer->Marks().Count(), 2);
  FAnalyzer->Marks().SortByFirst();
  EXPECT_DOUBLE_EQ(FAnalyzer->Marks().GetMark(0).First, 100.0);
  EXPECT_DOUBLE_EQ(FAnalyzer->Marks().GetMark(1).First, 200.0);
  EXPECT_EQ(FUpdates, 0);
}

TEST_F(SpectrumAna, CancelRestoresEverySettingWithBandTemplatesAndUpdatesOnce) {
  AddBandTemplates();
  // The band levels are results kept in the stream, and a quick FFT plan
  // replaced by a measured one between the two computations would move their
  // last bits: both run on the measured plans. They are measured at this
  // test's priority, since it waits: a few small plans take well under a
  // second of a core, even under a sanitizer.
  FAnalyzer->Update();
  // The wait is bounded, and failing it names the cause, so a stalled planner fails this test
  // instead of hanging it.
  ASSERT_TRUE(spl::WaitForFftPlans(std::chrono::minutes(2))) << "the FFT plans were not measured within 2 minutes";
  FAnalyzer->Update();
  // The snapshot is taken after the second update, so the band levels it holds were computed with
  // the measured plans, as Cancel's recompute will be.
  const std::string before = Parameters(*FAnalyzer);
  TSpectrumAnaForm& form = Open(false);
  // The guard turns null once the closed form is deleted, which shows that Cancel released it
  // rather than only hiding it.
  QPointer<TSpectrumAnaForm> guard(&form);
  Combo("MethodsBox").setCurrentIndex(2);
  Combo("WindowBox").setCurrentIndex(9);
  Type(Edit("SidelobeAttBox"), "70");
  Combo("AveragingTypeBox").setCurrentIndex(3);
  Combo("PeakTraceBox").setCurrentIndex(2);
  Check("IncludeRMSBox").click();
  ShowPage("BandsSheet");
  // With Live off, Enter commits the edge, so the assertion after it sees the band's F2 changed
  // from 20 to 35.
  Type(Edit("StartEdit"), "35");
  QTest::keyClick(&Edit("StartEdit"), Qt::Key_Return);
  ASSERT_EQ(FAnalyzer->Bands().GetBand(0).F2, 35.0);
  // The queued answer is the name the New button asks for, so a third template named "Thirds" is
  // created without a real dialog.
  FDialogs.InputAnswers.push_back("Thirds");
  C<QPushButton>("NewButton").click();
  ASSERT_EQ(FAnalyzer->Bands().Templates().Count(), 3);
  ASSERT_NE(Parameters(*FAnalyzer), before);

  // Cancel must restore the full stream, band templates and levels included, recompute once and
  // leave the editor closed. The analyser's input and its display-update hook must end up as they
  // were before the form opened.
  Control<QToolButton>(form, "CancelButton").click();
  EXPECT_EQ(Parameters(*FAnalyzer), before);
  EXPECT_EQ(FUpdates, 1);
  EXPECT_FALSE(FAnalyzer->EditorOpen());
  EXPECT_FALSE(FAnalyzer->OnDisplayUpdate());
  EXPECT_EQ(FAnalyzer->Input(), &FSignal);
  FreeClosedForms();
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(FDialog->EditorForm(), nullptr);
  // The template that was current at the opening, "Octaves", is current again, and its first band
  // is back at F2 = 20 from the 35 typed.
  EXPECT_EQ(FAnalyzer->Bands().TemplateName(), "Octaves");
  EXPECT_EQ(FAnalyzer->Bands().GetBand(0).F2, 20.0);

  // The window's redraw and the chart are still bound.
  FAnalyzer->SetWindow(dsp::wtHanning);
  // With the form gone, a parameter update still reaches the fixture's handler and the chart, so
  // Cancel did not unhook them.
  FAnalyzer->ParameterUpdate(nullptr);
  EXPECT_EQ(FUpdates, 2);
  EXPECT_TRUE(SeriesShowsSpectrum());
}

TEST_F(SpectrumAna, OkKeepsTheTemplateChosenInTheComboBox) {
  AddBandTemplates();
  TSpectrumAnaForm& form = Open(true);
  ShowPage("BandsSheet");
  QComboBox& templates = Combo("TemplateCombo");
  EXPECT_EQ(ItemStrings(templates), (std::vector<std::string>{"Single", "Octaves"}));
  EXPECT_EQ(templates.currentText(), "Octaves");
  EXPECT_EQ(BandsBox().topLevelItemCount(), 2);
  templates.setFocus();
  // Key_Up moves to the previous item, "Single", and the band list refills at once with that
  // template's single band, shown as F2<->F3 = "95<->105".
  QTest::keyClick(&templates, Qt::Key_Up);
  EXPECT_EQ(templates.currentText(), "Single");
  ASSERT_EQ(BandsBox().topLevelItemCount(), 1);
  EXPECT_EQ(BandsBox().topLevelItem(0)->text(1), "95<->105");
  const int updates = FUpdates;
  // OK keeps the template chosen in the combo rather than the one current at opening, and
  // recomputes exactly once.
  Control<QToolButton>(form, "OKButton").click();
  EXPECT_EQ(FAnalyzer->Bands().TemplateName(), "Single");
  EXPECT_EQ(FAnalyzer->Bands().Template().Count(), 1);
  EXPECT_EQ(FUpdates, updates + 1);
  EXPECT_FALSE(FAnalyzer->EditorOpen());
}

TEST_F(SpectrumAna, TypingAnEdgeKeepsTheBandsEdgesInOrder) {
  sig::TSpectrumBandsAnalyzer& bands = FAnalyzer->Bands();
  bands.AddEmptyTemplate("Bands");
  bands.Template().AddBand(SpectrumBand(10, 20, 30, 40));
  Open(false);
  ShowPage("BandsSheet");
  ASSERT_EQ(BandsBox().topLevelItemCount(), 1);
  EXPECT_EQ(BandsBox().topLevelItem(0)->text(1), "20<->30");
  EXPECT_EQ(BandsBox().topLevelItem(0)->text(2), "0.000");
  EXPECT_EQ(Edit("StartEdit").Position(), 20);

  // Live off: typing alone changes nothing; Enter commits.
  Type(Edit("StartEdit"), "35");
  EXPECT_EQ(bands.GetBand(0).F2, 20.0);
  QTest::keyClick(&Edit("StartEdit"), Qt::Key_Return);
  const sig::TSpectrumBandRecord& band = bands.GetBand(0);
  // A start of 35 above the end of 30 pushes the end up to 35, so F2 ≤ F3 still holds. F1 = 10 and
  // F4 = 40 need no change, and no beep sounds.
  EXPECT_EQ((std::vector<double>{band.F1, band.F2, band.F3, band.F4}), (std::vector<double>{10, 35, 35, 40}));
  EXPECT_EQ(BandsBox().topLevelItem(0)->text(1), "35<->35");
  EXPECT_EQ(Edit("EndEdit").Position(), 35);
  EXPECT_EQ(FBeeps, 0);

  // Leaving a field commits too.
  Type(Edit("EndTransEdit"), "5");
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(&Edit("EndTransEdit"), &out);
  EXPECT_EQ((std::vector<double>{band.F1, band.F2, band.F3, band.F4}), (std::vector<double>{5, 5, 5, 5}));
  EXPECT_EQ(Edit("StartTransEdit").Position(), 5);
  EXPECT_EQ(FUpdates, 0);
}

TEST_F(SpectrumAna, LiveBandEditsCommitAtEachChange) {
  sig::TSpectrumBandsAnalyzer& bands = FAnalyzer->Bands();
  bands.AddEmptyTemplate("Bands");
  bands.Template().AddBand(SpectrumBand(90, 95, 105, 110));
  Open(true);
  ShowPage("BandsSheet");
  // Each keystroke commits, and what is typed stays as typed.
  Type(Edit("StartEdit"), "98");
  EXPECT_EQ(Edit("StartEdit").text(), "98");
  EXPECT_EQ(bands.GetBand(0).F2, 98.0);
  EXPECT_EQ(BandsBox().topLevelItem(0)->text(1), "98<->105");
  // Reference item 3 is "N'th peak". It shows the peak-number edit in place of the Hz label, and
  // item 0, the sampling frequency, brings the label back.
  Combo("ReferenceBox").setCurrentIndex(3);
  EXPECT_EQ(bands.GetBand(0).Reference, 3);
  EXPECT_TRUE(Edit("BandsPeakNumberEdit").isVisibleTo(&C<QWidget>("BandsSheet")));
  EXPECT_FALSE(C<QLabel>("HzLabel1").isVisibleTo(&C<QWidget>("BandsSheet")));
  Combo("ReferenceBox").setCurrentIndex(0);
  EXPECT_TRUE(C<QLabel>("HzLabel1").isVisibleTo(&C<QWidget>("BandsSheet")));
  Check("BandsRMSBox").click();
  EXPECT_TRUE(bands.GetBand(0).AdjustForType);
  // The update computed the band's level, which its line shows.
  EXPECT_NEAR(bands.GetBand(0).Rms, std::sqrt(0.5), 1e-9) << bands.GetBand(0).F1;
  EXPECT_EQ(BandsBox().topLevelItem(0)->text(2), "0.707");
  // Unchecking the line's box makes the band inactive.
  BandsBox().topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(bands.GetBand(0).Active);
  EXPECT_GT(FUpdates, 2);
}

// Live, the first digits of a number reach the analyser as typed and push no
// other edge away; the edges are put in order once the field is left.
TEST_F(SpectrumAna, LiveTypingKeepsTheOtherEdgesUntilTheFieldIsLeft) {
  sig::TSpectrumBandsAnalyzer& bands = FAnalyzer->Bands();
  bands.AddEmptyTemplate("Bands");
  bands.Template().AddBand(SpectrumBand(10, 20, 30, 40));
  Open(true);
  ShowPage("BandsSheet");
  const sig::TSpectrumBandRecord& band = bands.GetBand(0);
  const auto edges = [&] { return std::vector<double>{band.F1, band.F2, band.F3, band.F4}; };
  // 25 passes through 2, which lies below both start edges.
  Type(Edit("EndEdit"), "25");
  EXPECT_EQ(edges(), (std::vector<double>{10, 20, 25, 40}));
  EXPECT_EQ(Edit("EndEdit").text(), "25");
  EXPECT_EQ(Edit("StartEdit").Position(), 20);
  const int updates = FUpdates;
  EXPECT_GT(updates, 0);
  // A start typed past the end stays as typed while it is typed...
  Type(Edit("StartEdit"), "35");
  EXPECT_EQ(edges(), (std::vector<double>{10, 35, 25, 40}));
  EXPECT_EQ(Edit("EndEdit").Position(), 25);
  // ...and leaving the field moves the end to it, never the start typed.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  // On leaving the field the end moves up to the typed start, giving 35<->35, and the move counts
  // as a further update.
  QApplication::sendEvent(&Edit("StartEdit"), &out);
  EXPECT_EQ(edges(), (std::vector<double>{10, 35, 35, 40}));
  EXPECT_EQ(Edit("EndEdit").Position(), 35);
  EXPECT_EQ(BandsBox().topLevelItem(0)->text(1), "35<->35");
  EXPECT_GT(FUpdates, updates);
}

TEST_F(SpectrumAna, AddBandNeedsATemplateFirst) {
  Open();
  ShowPage("BandsSheet");
  // Without a template there is nowhere to add a band, so the form shows a message and the
  // template and list stay empty.
  C<QPushButton>("AddSignalButton").click();
  ASSERT_EQ(FDialogs.Shown.size(), 1u);
  EXPECT_EQ(FDialogs.Shown[0].Text, "Define template name first.");
  EXPECT_EQ(FAnalyzer->Bands().Template().Count(), 0);
  EXPECT_EQ(BandsBox().topLevelItemCount(), 0);

  // Once the prompt for the new template's name is answered, adding a band gives a zeroed band,
  // 0<->0 with a level of 0.000, and enables the edge edits. Deleting the band empties the
  // template again.
  FDialogs.InputAnswers.push_back("Mine");
  C<QPushButton>("NewButton").click();
  C<QPushButton>("AddSignalButton").click();
  ASSERT_EQ(FAnalyzer->Bands().Template().Count(), 1);
  ASSERT_EQ(BandsBox().topLevelItemCount(), 1);
  EXPECT_EQ(BandsBox().topLevelItem(0)->text(1), "0<->0");
  EXPECT_EQ(BandsBox().topLevelItem(0)->text(2), "0.000");
  EXPECT_TRUE(Edit("StartEdit").isEnabled());
  C<QPushButton>("DeleteBandButton").click();
  EXPECT_EQ(FAnalyzer->Bands().Template().Count(), 0);
}

TEST_F(SpectrumAna, DoubleClickingTheBandsChangesTheirRmsFormat) {
  AddBandTemplates();
  FAnalyzer->Update();
  TSpectrumAnaForm& form = Open();
  ShowPage("BandsSheet");
  FDialogs.InputAnswers.push_back("0.0");
  QTreeWidget& list = BandsBox();
  // The second line is the 190–210 band of "Octaves". The query offers the current format "0.000",
  // and the answer "0.0" turns this line's level to "0.1", which is the 0.1 tone's RMS of 0.0707
  // rounded.
  emit list.itemDoubleClicked(list.topLevelItem(1), 1);
  ASSERT_EQ(FDialogs.InputQueries.size(), 1u);
  EXPECT_EQ(FDialogs.InputQueries[0].Caption, "Change RMS number format");
  EXPECT_EQ(FDialogs.InputQueries[0].Prompt, "New float format:");
  EXPECT_EQ(FDialogs.InputQueries[0].Value, "0.000");
  EXPECT_EQ(form.FormatFloatRMS(), "0.0");
  EXPECT_EQ(list.topLevelItem(1)->text(2), "0.1");
  // The selected line is shown last.
  EXPECT_EQ(Edit("StartEdit").Position(), 20);
}

// Stay on top only keeps the window above the others: the dialog sets it as
// the form opens, and a shown band must stay editable.
TEST_F(SpectrumAna, TheBandEditsAreEnabledWhileABandIsShown) {
  AddBandTemplates();
  TSpectrumAnaForm& form = Open();
  EXPECT_TRUE(Edit("StartEdit").isEnabled());
  // The Stay on top item toggles the window hint on and off. The form stays visible, and the
  // edit's enabled state does not change with it.
  Control<QAction>(form, "Stayontop1").trigger();
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(Edit("StartEdit").isEnabled());
  // Without a band shown the edits would edit nothing.
  BandsBox().clearSelection();
  EXPECT_FALSE(Edit("StartEdit").isEnabled());
  Control<QAction>(form, "Stayontop1").trigger();
  EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(Edit("StartEdit").isEnabled());
  EXPECT_FALSE(Combo("ReferenceBox").isEnabled());
  EXPECT_FALSE(Check("BandsRMSBox").isEnabled());
}

class SpectrumAnaInfo : public SpectrumAna {
 protected:
  // Adds a mark at frequency F with amplitude A; the other two fields are zero. The measures read
  // these marks.
  void Mark(double F, double A) { FAnalyzer->Marks().AddMark({F, A, 0, 0}); }
};

TEST_F(SpectrumAnaInfo, TheTimingLabelsFollowEachUpdate) {
  Open();
  ShowPage("InfoSheet");
  // 1024 samples at 1024 Hz give a signal length of 1 s, a resolution and bin spacing of 1 Hz, 512
  // bins and a bandwidth of 512 Hz.
  EXPECT_EQ(C<QLabel>("FSLabel").text(), "Sampling frequency: 1024 [Hz]");
  EXPECT_EQ(C<QLabel>("NyquistLabel").text(), "Bandwidth: 512 [Hz]");
  EXPECT_EQ(C<QLabel>("SamplesAnaLabel").text(), "Samples analyzed: 1024");
  EXPECT_EQ(C<QLabel>("SignalLenLabel").text(), "Signal length: 1 [s]");
  EXPECT_EQ(C<QLabel>("FreqResLabel").text(), "Frequency resolution: 1 [Hz]");
  EXPECT_EQ(C<QLabel>("FreqBinsLabel").text(), "Frequency bins: 512");
  EXPECT_EQ(C<QLabel>("FreqBinSpaceLabel").text(), "Frequency bin spacing: 1 [Hz]");
  EXPECT_EQ(C<QLabel>("AveragesMade").text(), "Averages made: 0");
  // With linear infinite averaging, each of the two Update calls adds one average. The count and
  // the doubled sample count and rate show on the open page without reopening it, and two labels
  // carry the same averages caption.
  FAnalyzer->Stats().SetAveraging(sig::avLinearInf);
  FSignal.Data().Size(2048, false);
  FSignal.SetSamplingFrequency(2048);
  FAnalyzer->Update();
  FAnalyzer->Update();
  EXPECT_EQ(C<QLabel>("SamplesAnaLabel").text(), "Samples analyzed: 2048");
  EXPECT_EQ(C<QLabel>("FSLabel").text(), "Sampling frequency: 2048 [Hz]");
  EXPECT_EQ(C<QLabel>("AveragesMade").text(), "Averages made: 2");
  EXPECT_EQ(C<QLabel>("AveragesMadeLabel").text(), "Averages made: 2");
}

// A frame of 200 samples: the covariance method fits 99 coefficients at most
// (at 100 it would fit the frame exactly and show zeros), Burg and the
// modified covariance 100, Yule-Walker 199.
TEST_F(SpectrumAnaInfo, TheOrderEachAutoregressiveMethodFitsIsShown) {
  // Noise: two pure tones are predicted exactly by a model of order 4.
  FSignal.Data().Size(200, false);
  // The noise is fixed by its first argument, so every run fits the same frame and the shown
  // orders do not vary.
  FSignal.Data().RandGauss(5.0, 0.0, 1.0);
  FAnalyzer->Update();
  TSpectrumAnaForm& form = Open(true);
  ShowPage("InfoSheet");
  QLabel& used = C<QLabel>("AROrderUsedLabel");
  EXPECT_TRUE(used.isHidden());
  struct TCase {
    sig::TSpectrumMethod Method;
    const char* Order;
    const char* Shown;
  };
  const TCase cases[] = {
      {sig::smCov, "100", "AR order used: 99"},         {sig::smCov, "100000", "AR order used: 99"},
      {sig::smBurg, "100000", "AR order used: 100"},    {sig::smMCov, "100000", "AR order used: 100"},
      {sig::smYuleWalker, "150", "AR order used: 150"}, {sig::smYuleWalker, "100000", "AR order used: 199"},
  };
  // The combo's index equals the method's enum value. Each typed order is clamped to what the
  // method can fit in 200 samples, and the label shows the order actually used.
  for (const TCase& c : cases) {
    Combo("MethodsBox").setCurrentIndex(c.Method);
    Type(Edit("AROrderEdit"), c.Order);
    EXPECT_FALSE(used.isHidden()) << c.Shown;
    EXPECT_EQ(used.text().toStdString(), c.Shown);
    // A spectrum, not the zeros of an exact fit.
    EXPECT_GT(FAnalyzer->Amplt().Min(), 0.0) << c.Shown;
  }
  // The line is on the page, in the general group.
  QApplication::processEvents();
  const QImage image = ui::Screenshot(form, "SpectrumAnaForm_AROrderUsed");
  // More than ten dark pixels inside the label's area show that the text is drawn on the page, not
  // only set on a hidden label.
  EXPECT_GT(formtests::DarkPixels(image, testsupport::AreaOf(used, form)), 10);
  // FFT fits no model, so the order label is hidden again.
  Combo("MethodsBox").setCurrentIndex(sig::smFFT);
  EXPECT_TRUE(used.isHidden());
}

// Two inputs of different lengths are fitted each at its own length: the
// first input's 64 samples hold Yule-Walker to 63, the second's 200 do not.
TEST_F(SpectrumAnaInfo, WithTwoInputsTheOrderOfEachFitIsShown) {
  sig::TSignal second;
  second.SetSamplingFrequency(FSignal.SamplingFrequency());
  second.Data().Size(200, false);
  second.Data().RandGauss(7.0, 0.0, 1.0);
  FSignal.Data().Size(64, false);
  FSignal.Data().RandGauss(5.0, 0.0, 1.0);
  // The second signal is given through SetOutput and is fitted as a second input. With one order
  // asked, 100, the label lists each input's own clamp: 63 for 64 samples and 100 for 200.
  FAnalyzer->SetOutput(&second);
  FAnalyzer->SetMethod(sig::smYuleWalker);
  FAnalyzer->SetAROrder(100);
  FAnalyzer->Update();
  Open(true);
  ShowPage("InfoSheet");
  EXPECT_EQ(C<QLabel>("AROrderUsedLabel").text().toStdString(), "AR order used: 63, 100");
  // Without the second signal, only the first input's order remains.
  FAnalyzer->SetOutput(nullptr);
  FAnalyzer->Update();
  EXPECT_EQ(C<QLabel>("AROrderUsedLabel").text().toStdString(), "AR order used: 63");
}

TEST_F(SpectrumAnaInfo, CaptionsAndMessagesOfTheMeasures) {
  struct TCase {
    const char* What;
    std::function<void()> Setup;
    std::vector<const char*> Checked;
    std::string Message;
  };
  // Each case checks some measure boxes and expects the message label's text; an empty message
  // means the inputs suit those measures. Two marks satisfy THD, one mark is too few for NF's
  // message, and a power spectrum fails RMS.
  const TCase cases[] = {
      {"two marks",
       [&] {
         Mark(10, 1.0);
         Mark(20, 0.0125);
       },
       {"THDBox"}, ""},
      {"one mark", [&] { Mark(10, 1.0); }, {"NFBox"}, "THD and SFDR require at least two marked peaks!"},
      {"no mark", [] {}, {"SFDRBox"}, "No peaks have been marked!"},
      {"logarithmic", [&] { FAnalyzer->SetLogarithmic(true); }, {"SNRBox"}, "Spectrum scale is not linear!"},
      {"RMS alone", [] {}, {"RMSBOx"}, ""},
      {"RMS with power",
       [&] {
         FAnalyzer->SetSpectrumType(dsp::spPower);
         Mark(10, 1.0);
       },
       {"THDBox", "RMSBOx"}, "RMS: spectrum type is not peak amplitude!"},
  };
  // Each case starts from cleared marks, a linear amplitude spectrum and a new form, and closes
  // and frees the form afterwards, so no state from one case reaches the next.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    FAnalyzer->Marks().Clear();
    FAnalyzer->SetLogarithmic(false);
    FAnalyzer->SetSpectrumType(dsp::spAmplt);
    c.Setup();
    TSpectrumAnaForm& form = Open();
    ShowPage("InfoSheet");
    for (const char* box : c.Checked) Check(box).click();
    EXPECT_EQ(C<QLabel>("MessageLabel").text().toStdString(), c.Message);
    form.CloseForm(false);
    FreeClosedForms();
  }
}

TEST_F(SpectrumAnaInfo, ACheckedMeasureShowsItsValue) {
  Mark(10, 1.0);
  Mark(20, 0.0125);
  TSpectrumAnaForm& form = Open();
  ShowPage("InfoSheet");
  EXPECT_EQ(Check("THDBox").text(), "THD");
  Check("THDBox").click();
  // The marks are 1.0 at 10 Hz and 0.0125 at 20 Hz, and 0.0125 / 1.0 gives a THD of 1.25 %. The
  // caption returns to plain "THD" when the box is cleared.
  EXPECT_EQ(Check("THDBox").text(), "THD = 1.25 [%]");
  Check("THDBox").click();
  EXPECT_EQ(Check("THDBox").text(), "THD");
  // The measures of the analyser's own marks after an update.
  FAnalyzer->Peaks().SetTraceMethod(sig::ptLargest);
  FAnalyzer->Peaks().SetLargestCount(2);
  Check("THDBox").click();
  Check("RMSBOx").click();
  // After the update, the traced marks are the tones at 100 Hz (1.0) and 200 Hz (0.1), so 0.1 /
  // 1.0 gives a THD of 10.00 %. The checked captions refresh on the update without any click.
  FAnalyzer->Update();
  EXPECT_EQ(Check("THDBox").text(), "THD = 10.00 [%]");
  EXPECT_EQ(Check("RMSBOx").text().toStdString(),
            "RMS = " + classlib::FloatToStrF(FAnalyzer->BandRMS(FAnalyzer->PaddingRatio()), classlib::ffGeneral, 7, 0));
  form.CloseForm(false);
}

TEST_F(SpectrumAna, CopyToClipboardPutsTheReport) {
  FAnalyzer->Peaks().SetTraceMethod(sig::ptLargest);
  FAnalyzer->Peaks().SetLargestCount(2);
  FAnalyzer->Update();
  // The measures sort the marks by frequency; so does the first report.
  FAnalyzer->Marks().SortByFirst();
  Open();
  ShowPage("ReportSheet");
  // Four report items are ticked, and the frequency format "0.0" prints the 100 Hz peak as
  // "100.0".
  for (const char* box : {"IncludeInfoBox", "IncludePeaksBox", "IncludeTHDBox", "IncludeRMSBox"}) Check(box).click();
  Type(C<QLineEdit>("FreqFormatEdit"), "0.0");
  QApplication::clipboard()->clear();
  C<QPushButton>("ReportButton").click();
  classlib::TStringList lines;
  FAnalyzer->Report().BuildReport(lines);
  std::string expected;
  // The clipboard must hold the report lines, each ended by a newline, exactly as the analyser
  // builds them.
  for (int i = 0; i < lines.Count(); ++i) expected += lines.Strings(i) + "\n";
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
  EXPECT_NE(expected.find("Total harmonic distortion (THD): 10.00 [%]"), std::string::npos);
  EXPECT_NE(expected.find("100.0"), std::string::npos);
}

TEST_F(SpectrumAna, LoadingSettingsRefillsAndMayAppendTheBandTemplates) {
  AddBandTemplates();
  FAnalyzer->SetWindow(dsp::wtHamming);
  TSpectrumAnaForm& form = Open();
  const std::string file = FDir.File("settings.cfg");
  // Each queued choice answers one file dialog, in order; this one answers the save.
  FDialogs.FileChoices.push_back(ui::TFileChoice{file, 1});
  Control<QAction>(form, "Save1").trigger();

  Combo("WindowBox").setCurrentIndex(dsp::wtBlackman);
  FDialogs.InputAnswers.push_back("Thirds");
  C<QPushButton>("NewButton").click();
  ASSERT_EQ(FAnalyzer->Bands().Templates().Count(), 3);

  // A cancelled file dialog changes nothing and asks nothing.
  FDialogs.FileChoices.push_back(std::nullopt);
  Control<QAction>(form, "Load1").trigger();
  EXPECT_EQ(FAnalyzer->Window(), dsp::wtBlackman);
  EXPECT_TRUE(FDialogs.Shown.empty());

  FDialogs.FileChoices.push_back(ui::TFileChoice{file, 1});
  // Answering No replaces the templates with the two saved ones, so "Thirds" disappears; the
  // controls are refilled with the loaded Hamming window.
  FDialogs.Answers.push_back(ui::mrNo);
  Control<QAction>(form, "Load1").trigger();
  ASSERT_EQ(FDialogs.Shown.size(), 1u);
  EXPECT_EQ(FDialogs.Shown[0].Text, "Append existing bands templates?");
  EXPECT_EQ(FAnalyzer->Window(), dsp::wtHamming);
  EXPECT_EQ(Combo("WindowBox").currentText(), "Hamming");
  EXPECT_EQ(ItemStrings(Combo("TemplateCombo")), (std::vector<std::string>{"Single", "Octaves"}));

  FDialogs.FileChoices.push_back(ui::TFileChoice{file, 1});
  // Answering Yes appends the saved templates to those present, so the two names appear twice;
  // with Live off no update is counted.
  FDialogs.Answers.push_back(ui::mrYes);
  Control<QAction>(form, "Load1").trigger();
  EXPECT_EQ(ItemStrings(Combo("TemplateCombo")), (std::vector<std::string>{"Single", "Octaves", "Single", "Octaves"}));
  EXPECT_EQ(FUpdates, 0);
  // With Live on, what was loaded is computed at once.
  Control<QAction>(form, "Live1").trigger();
  FDialogs.FileChoices.push_back(ui::TFileChoice{file, 1});
  FDialogs.Answers.push_back(ui::mrNo);
  // With Live on, a load recomputes exactly once, and the recomputed spectrum reaches the chart.
  Control<QAction>(form, "Load1").trigger();
  EXPECT_EQ(FUpdates, 1);
  EXPECT_TRUE(SeriesShowsSpectrum());
  // Cancel still goes back to the settings of the opening.
  FAnalyzer->SetWindow(dsp::wtFlatTop);
  // Cancel still restores the opening settings, taken before the loads: the Hamming window and two
  // templates.
  Control<QToolButton>(form, "CancelButton").click();
  EXPECT_EQ(FAnalyzer->Window(), dsp::wtHamming);
  EXPECT_EQ(FAnalyzer->Bands().Templates().Count(), 2);
}

// Each page drawn: its first control's text is on the picture where the
// control is, and the Info page shows its message in red.
TEST_F(SpectrumAnaInfo, APictureOfEachPage) {
  AddBandTemplates();
  FAnalyzer->Update();
  TSpectrumAnaForm& form = Open();
  // With THD checked and no marks, the Info message reads "No peaks have been marked!", which the
  // red check at the end needs.
  Check("THDBox").setChecked(true);
  form.BuildReport();
  const std::vector<std::pair<const char*, const char*>> pages = {
      {"BasicSheet", "MethodsBox"},   {"AveragingSheet", "AveragingTypeBox"}, {"PeaksSheet", "PeakTraceBox"},
      {"BandsSheet", "BandsBox"},     {"OrderSheet", "OrderEdit"},           {"PhaseSheet", "PhaseModeBox"},
      {"InfoSheet", "FSLabel"},       {"ReportSheet", "IncludeInfoBox"},
  };
  for (const auto& [page, control] : pages) {
    SCOPED_TRACE(page);
    ShowPage(page);
    // Pending events are processed so the newly selected page is laid out and painted before it is
    // captured.
    QApplication::processEvents();
    const QImage image = ui::Screenshot(form, std::string("SpectrumAnaForm_") + page);
    QWidget& c = C<QWidget>(control);
    ASSERT_TRUE(c.isVisible());
    const QRect r(c.mapTo(&form, QPoint(0, 0)), c.size());
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(image.pixel(x, y)) < 96) ++dark;
    EXPECT_GT(dark, 10) << control;
  }
  ShowPage("InfoSheet");
  QLabel& message = C<QLabel>("MessageLabel");
  ASSERT_EQ(message.text(), "No peaks have been marked!");
  const QImage image = form.grab().toImage();
  const QRect r(message.mapTo(&form, QPoint(0, 0)), message.size());
  int red = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor p = image.pixelColor(x, y);
      // Strong red with little green or blue counts as the message's red; more than ten such
      // pixels show that the message is drawn in red.
      if (p.red() > 120 && p.green() < 60 && p.blue() < 60) ++red;
    }
  EXPECT_GT(red, 10);
}

}  // namespace
}  // namespace analysis_ui
