// The mark cursors' editor forms driven by their controls as a user drives
// them: found by the class names the tools give, filled from the tool
// without writing anything back, every change written into the tool at
// once, series boxes that follow the chart, and their pictures.
// Covers: analysis_ui/tools/CursorMarkToolEdit.cpp, analysis_ui/tools/SpectrumMarkToolEdit.cpp,
// analysis_ui/tools/SignalMarkToolEdit.cpp, analysis_ui/tools/ToolEditors.cpp.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "MarkToolTestSupport.h"
#include "analysis_ui/tools/MarkToolEditors.h"
#include "chart_editors/forms/EditorForm.h"
#include "chart_editors/forms/KivLisB.h"
#include "chart_editors/tests/EditorTestSupport.h"
#include "numeric/MathCore.h"
#include "signal/analyzers/SpectrumPeaks.h"
#include "platform/ui/testing/WindowTest.h"

namespace analysis_ui {
namespace {

using chart_editors::ComboObject;
using chart_editors::testing::ChooseItem;
using chart_editors::testing::InkIn;
using chart_editors::testing::TypeText;
using testing::TAnalyzerChart;
using ui::Items;

// A spectrum chart with the analysed line, the mark points and two limit
// lines, all titled; the spectrum mark cursor on the first two.
class SpectrumMarkEditor : public ui::TWindowTest {
 protected:
  // Builds the window base first, then the analyser chart. The titles become the texts of the
  // series boxes, and Upper and Lower are added after the chart's own two series, which gives the
  // box order "(none)", "Spectrum", "Peaks", "Upper", "Lower" that the tests count on.
  void SetUp() override {
    ui::TWindowTest::SetUp();
    FData = std::make_unique<TAnalyzerChart>();
    Data().Line->SetTitle("Spectrum");
    Data().Points->SetTitle("Peaks");
    Upper = AddLine("Upper");
    Lower = AddLine("Lower");
  }
  void TearDown() override {
    // Releases the form before the chart data, so the form is destroyed while the tool it was
    // handed still exists; the window base is torn down last.
    FForm.reset();
    FData.reset();
    ui::TWindowTest::TearDown();
  }

  TAnalyzerChart& Data() { return *FData; }
  TSpectrumMarkTool& Tool() { return *Data().Tool; }
  // The chart is passed both as the series' owner and as its parent chart, so the new line is
  // among the series the four boxes list.
  chart::TLineSeries* AddLine(const char* title) {
    auto* s = new chart::TLineSeries(&Data().Chart);
    s->SetTitle(title);
    s->SetParentChart(&Data().Chart);
    return s;
  }
  // The form the tool's class name finds, shown on the tool.
  template <class TForm = TSpectrumMarkToolEditor>
  TForm& Open(classlib::TPersistent& tool, const std::string& className) {
    // Each call first destroys any form still held, then makes a new one by class name with no
    // parent widget.
    FForm.reset(chart_editors::CreateEditorForm(className, nullptr));
    auto* form = dynamic_cast<TForm*>(FForm.get());
    EXPECT_NE(form, nullptr) << className;
    // Hands the tool to the form through its tag; the form fills itself from the tool when it is
    // shown.
    form->SetTag(&tool);
    form->resize(380, 260);
    form->show();
    // Waits until the window is on screen, so later clicks, key presses and screenshots reach a
    // painted form.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    return *form;
  }
  // Uses the name the tool itself reports, which is how a chart editor would find this form.
  TSpectrumMarkToolEditor& Open() { return Open(Tool(), Tool().EditorClassName()); }

  std::unique_ptr<TAnalyzerChart> FData;
  chart::TLineSeries* Upper = nullptr;
  chart::TLineSeries* Lower = nullptr;
  // Declared after FData, so it is destroyed before the chart data even without TearDown.
  std::unique_ptr<chart_editors::TEditorForm> FForm;
};

TEST_F(SpectrumMarkEditor, TheToolsClassNamesFindTheirForms) {
  TSpectrumMarkToolEditor& e = Open();
  EXPECT_EQ(e.windowTitle(), "SpectrumMarkToolEditor");
  // A spectrum tool's form has four pages; the signal form checked later has two.
  ASSERT_EQ(e.PageControl1->count(), 4);
  EXPECT_EQ(e.PageControl1->tabText(0), "Configuration");
  EXPECT_EQ(e.PageControl1->tabText(1), "Display");
  EXPECT_EQ(e.PageControl1->tabText(2), "Interface");
  EXPECT_EQ(e.PageControl1->tabText(3), "Conf. Intervals");
  // In any letter case, as the registry finds every name.
  std::unique_ptr<chart_editors::TEditorForm> lower(chart_editors::CreateEditorForm("tspectrummarktooleditor", nullptr));
  EXPECT_NE(dynamic_cast<TSpectrumMarkToolEditor*>(lower.get()), nullptr);
  // The same lookup by class name yields the signal form for a signal tool.
  TSignalMarkTool signalTool;
  std::unique_ptr<chart_editors::TEditorForm> signalForm(
      chart_editors::CreateEditorForm(signalTool.EditorClassName(), nullptr));
  EXPECT_NE(dynamic_cast<TSignalMarkToolEditor*>(signalForm.get()), nullptr);
}

TEST_F(SpectrumMarkEditor, ShowingTheFormFillsItFromTheToolAndWritesNothingBack) {
  // Every setting is changed away from the form's first page state before Open, so each control's
  // value can only come from the tool.
  Tool().SetMarkMode(mmSideBand);
  Tool().SetMarkType(mtAmpltPhase);
  Tool().SetAmpltFormat("0.0");
  Tool().SetPhaseFormat("0.000");
  Tool().SetFreqFormat("0 Hz");
  Tool().SetLabelHeaders(false);
  Tool().SetPeakZoomBand(true);
  Tool().SetDoubleClickClear(false);
  Tool().SetPeakFilterMode(true);
  Tool().SetConfMarksOnly(true);
  Tool().SetCursorActive(false);
  Tool().SetUpperLimitSeries(Upper);
  Tool().SetLowerLimitSeries(Lower);
  TSpectrumMarkToolEditor& e = Open();
  const QStringList series{"(none)", "Spectrum", "Peaks", "Upper", "Lower"};
  // All four boxes list every series of the chart, the point series included, with "(none)" at
  // index 0.
  for (QComboBox* box : {e.SpectrumBox, e.MarkSeriesBox, e.UpperLimitBox, e.LowerLimitBox}) {
    EXPECT_EQ(Items(*box), series) << box->objectName().toStdString();
    EXPECT_TRUE(box->isEnabled());
  }
  EXPECT_EQ(e.SpectrumBox->currentText(), "Spectrum");
  EXPECT_EQ(e.MarkSeriesBox->currentText(), "Peaks");
  EXPECT_EQ(e.UpperLimitBox->currentText(), "Upper");
  EXPECT_EQ(e.LowerLimitBox->currentText(), "Lower");
  EXPECT_EQ(e.MarkModeBox->currentText(), "Modulation side bands");
  EXPECT_EQ(e.MarkTypeBox->currentText(), "Amplitude and Phase");
  EXPECT_EQ(e.AmplitudeEdit->text(), "0.0");
  EXPECT_EQ(e.PhaseEdit->text(), "0.000");
  EXPECT_EQ(e.FrequencyEdit->text(), "0 Hz");
  EXPECT_FALSE(e.LabelHeadersBox->isChecked());
  EXPECT_TRUE(e.PeakZoomBandBox->isChecked());
  EXPECT_FALSE(e.DoubleClickClear->isChecked());
  EXPECT_TRUE(e.FilterBox->isChecked());
  EXPECT_TRUE(e.ConfidenceBox->isChecked());
  EXPECT_FALSE(e.ActiveBox->isChecked());
  // Nothing stands behind these.
  EXPECT_FALSE(e.CoordinatesBox->isEnabled());
  EXPECT_FALSE(e.ConfidenceEdit->isEnabled());
  // The box is disabled yet still shows its text.
  EXPECT_EQ(e.ConfidenceEdit->text(), "99");
  // The tool as it was.
  EXPECT_EQ(Tool().AmpltFormat(), "0.0");
  EXPECT_EQ(Tool().FreqFormat(), "0 Hz");
  EXPECT_FALSE(Tool().LabelHeaders());
  EXPECT_TRUE(Tool().PeakFilterMode());
  EXPECT_EQ(Tool().Series(), Data().Line);
  EXPECT_EQ(Tool().UpperLimitSeries(), Upper);
}

TEST_F(SpectrumMarkEditor, NoneInTheMarkSeriesBoxDetachesTheMarkSeries) {
  TSpectrumMarkToolEditor& e = Open();
  // The mark series carries a mark text handler while it is attached to the tool.
  ASSERT_TRUE(Data().Points->OnGetMarkText);
  // Index 0 is "(none)": choosing it detaches the series and also removes its mark text handler;
  // choosing index 2 attaches both again.
  ChooseItem(*e.MarkSeriesBox, 0);
  EXPECT_EQ(Tool().MarkSeries(), nullptr);
  EXPECT_FALSE(Data().Points->OnGetMarkText);
  ChooseItem(*e.MarkSeriesBox, 2);
  EXPECT_EQ(Tool().MarkSeries(), Data().Points);
  EXPECT_TRUE(Data().Points->OnGetMarkText);
  ChooseItem(*e.SpectrumBox, 0);
  EXPECT_EQ(Tool().Series(), nullptr);
  ChooseItem(*e.SpectrumBox, 1);
  EXPECT_EQ(Tool().Series(), Data().Line);
}

TEST_F(SpectrumMarkEditor, EachLimitBoxSetsItsOwnSeries) {
  TSpectrumMarkToolEditor& e = Open();
  // Index 3 is Upper and index 4 is Lower in the series order from SetUp. The lower limit starts
  // empty because nothing set it in this test.
  ChooseItem(*e.UpperLimitBox, 3);
  EXPECT_EQ(Tool().UpperLimitSeries(), Upper);
  EXPECT_EQ(Tool().LowerLimitSeries(), nullptr);
  ChooseItem(*e.LowerLimitBox, 4);
  EXPECT_EQ(Tool().LowerLimitSeries(), Lower);
  EXPECT_EQ(Tool().UpperLimitSeries(), Upper);
  ChooseItem(*e.UpperLimitBox, 0);
  EXPECT_EQ(Tool().UpperLimitSeries(), nullptr);
  EXPECT_EQ(Tool().LowerLimitSeries(), Lower);
}

TEST_F(SpectrumMarkEditor, EveryControlWritesIntoTheToolAtOnce) {
  TSpectrumMarkToolEditor& e = Open();
  // Pairs each check box with a reader of the tool property that the box writes.
  const struct {
    QCheckBox* Box;
    std::function<bool()> Property;
  } boxes[] = {
      {e.ActiveBox, [&] { return Tool().CursorActive(); }},
      {e.LabelHeadersBox, [&] { return Tool().LabelHeaders(); }},
      {e.DoubleClickClear, [&] { return Tool().DoubleClickClear(); }},
      {e.FilterBox, [&] { return Tool().PeakFilterMode(); }},
      {e.PeakZoomBandBox, [&] { return Tool().PeakZoomBand(); }},
      {e.ConfidenceBox, [&] { return Tool().ConfMarksOnly(); }},
  };
  for (const auto& b : boxes) {
    // Shows the box's page first, so the box is visible when it is clicked.
    e.PageControl1->setCurrentWidget(b.Box->parentWidget());
    // Starts from whatever the tool holds and clicks twice, so both directions are checked and no
    // default value is assumed.
    const bool was = b.Property();
    ASSERT_EQ(b.Box->isChecked(), was) << b.Box->objectName().toStdString();
    ui::ClickButton(b.Box);
    EXPECT_EQ(b.Property(), !was) << b.Box->objectName().toStdString();
    ui::ClickButton(b.Box);
    EXPECT_EQ(b.Property(), was) << b.Box->objectName().toStdString();
  }
  e.PageControl1->setCurrentWidget(e.Configuration);
  // A box index equals the value of its enum. The indexes run out of order so that each choice
  // changes the one before it.
  for (int i : {4, 1, 0}) {
    ChooseItem(*e.MarkModeBox, i);
    EXPECT_EQ(Tool().MarkMode(), static_cast<TSpectrumMarkMode>(i));
  }
  e.PageControl1->setCurrentWidget(e.Display);
  for (int i : {2, 1, 0}) {
    ChooseItem(*e.MarkTypeBox, i);
    EXPECT_EQ(Tool().MarkType(), static_cast<TSpectrumMarkType>(i));
  }
  // The formats follow every key.
  TypeText(*e.AmplitudeEdit, "0.0");
  EXPECT_EQ(Tool().AmpltFormat(), "0.0");
  // One key appends to the text and the tool follows at once: "0.0" plus "0" gives "0.00".
  QTest::keyClick(e.AmplitudeEdit, Qt::Key_0);
  EXPECT_EQ(Tool().AmpltFormat(), "0.00");
  TypeText(*e.PhaseEdit, "0.0 rad");
  EXPECT_EQ(Tool().PhaseFormat(), "0.0 rad");
  TypeText(*e.FrequencyEdit, "0 Hz");
  EXPECT_EQ(Tool().FreqFormat(), "0 Hz");
  // An empty format still labels the marks.
  TypeText(*e.AmplitudeEdit, "");
  EXPECT_EQ(Tool().AmpltFormat(), "");
  // With an empty amplitude format, a label is asked for a fresh point and the chart is painted;
  // only the absence of an exception is checked.
  Data().Points->AddXY(100, 1);
  std::string text = "x";
  Tool().GetMarkLabel(*Data().Points, 0, text);
  EXPECT_NO_THROW(testing::PaintChart(Data().Chart));
}

TEST_F(SpectrumMarkEditor, TheButtonsClearAndFilterThePeaks) {
  // The mark sits at 100 with its other three values zero.
  sig::TSpectrum& spectrum = *Tool().Spectrum();
  spectrum.Marks().AddMark({100, 0, 0, 0});
  ASSERT_EQ(spectrum.Marks().Count(), 1);
  TSpectrumMarkToolEditor& e = Open();
  QTest::mouseClick(e.ClearPeaksButton, Qt::LeftButton);
  EXPECT_EQ(spectrum.Marks().Count(), 0);
  // Filtering takes the marked tone out of the signal, and the marks go.
  Data().Analyzer.Peaks().Interpolation().SetMethod(sig::imNumeric);
  Data().Analyzer.Update();
  const double rms = Data().Signal.Data().RMS();
  spectrum.Marks().AddMark({100, 0, 0, 0});
  QTest::mouseClick(e.FilterPeaksButton, Qt::LeftButton);
  EXPECT_EQ(FDialogs.ShownTexts(), "");
  EXPECT_EQ(spectrum.Marks().Count(), 0);
  // Most of the signal's power must go: with an RMS of 1.0 before filtering, it must fall below
  // 0.01 after.
  EXPECT_LT(Data().Signal.Data().RMS(), 0.01 * rms);
  // Settings that cannot give the tone say so, and the mark stays.
  Data().Analyzer.Peaks().Interpolation().SetMethod(sig::imQuadratic);
  spectrum.Marks().AddMark({100, 0, 0, 0});
  QTest::mouseClick(e.FilterPeaksButton, Qt::LeftButton);
  ASSERT_EQ(FDialogs.Shown.size(), 1u);
  EXPECT_NE(FDialogs.Shown[0].Text.find("Peak interpolation must be numeric"), std::string::npos);
  EXPECT_EQ(spectrum.Marks().Count(), 1);
}

TEST_F(SpectrumMarkEditor, ASeriesThatGoesLeavesEveryBox) {
  Tool().SetUpperLimitSeries(Upper);
  TSpectrumMarkToolEditor& e = Open();
  // The series is deleted while the form is open; the field is cleared so the fixture keeps no
  // dangling pointer.
  delete Upper;
  Upper = nullptr;
  for (QComboBox* box : {e.SpectrumBox, e.MarkSeriesBox, e.UpperLimitBox, e.LowerLimitBox})
    EXPECT_EQ(Items(*box), (QStringList{"(none)", "Spectrum", "Peaks", "Lower"})) << box->objectName().toStdString();
  // The box that held the deleted series falls back to "(none)", and the tool's limit is cleared
  // with it, while the other boxes keep their choices.
  EXPECT_EQ(e.UpperLimitBox->currentIndex(), 0);
  EXPECT_EQ(Tool().UpperLimitSeries(), nullptr);
  EXPECT_EQ(e.MarkSeriesBox->currentText(), "Peaks");
}

TEST_F(SpectrumMarkEditor, AChartWithoutSeriesLeavesTheBoxesDisabledWithNone) {
  // The chart and the tool live on this test's stack.
  TSpectrumChart empty;
  auto* tool = new TSpectrumMarkTool(&empty);
  tool->SetParentChart(&empty);
  // The tool is attached to a chart with no series.
  TSpectrumMarkToolEditor& e = Open(*tool, tool->EditorClassName());
  for (QComboBox* box : {e.SpectrumBox, e.MarkSeriesBox, e.UpperLimitBox, e.LowerLimitBox}) {
    EXPECT_EQ(Items(*box), QStringList{"(none)"});
    EXPECT_FALSE(box->isEnabled());
  }
  // Controls that do not depend on series stay enabled.
  EXPECT_TRUE(e.ActiveBox->isEnabled());
  // The form goes here, before the stack chart and tool are destroyed; TearDown would otherwise
  // release it after they are gone.
  FForm.reset();
}

TEST_F(SpectrumMarkEditor, AToolThatGoesLeavesTheFormWithNothingToWrite) {
  TSpectrumMarkToolEditor& e = Open();
  // The tool is deleted under the open form, and the field is cleared so the chart data holds no
  // dangling pointer.
  delete Data().Tool;
  Data().Tool = nullptr;
  EXPECT_EQ(e.Tool(), nullptr);
  EXPECT_FALSE(e.PageControl1->isEnabled());
  // A form given something that is not its tool edits nothing either.
  TSignalMarkTool other;
  // The class name is given explicitly, so a spectrum form receives a signal tool; it rejects it,
  // exactly as when its tool is gone.
  TSpectrumMarkToolEditor& wrong = Open(other, "TSpectrumMarkToolEditor");
  EXPECT_EQ(wrong.Tool(), nullptr);
  EXPECT_FALSE(wrong.PageControl1->isEnabled());
}

TEST_F(SpectrumMarkEditor, ScreenshotShowsTheChosenSeriesAndTheFormats) {
  TSpectrumMarkToolEditor& e = Open();
  // Each count is a lower bound on the dark pixels inside that control's area of the shot.
  const QImage config = ui::Screenshot(e, "spectrum_mark_tool_editor");
  EXPECT_GT(InkIn(config, e, *e.SpectrumBox), 30);     // "Spectrum"
  EXPECT_GT(InkIn(config, e, *e.MarkSeriesBox), 20);   // "Peaks"
  EXPECT_GT(InkIn(config, e, *e.MarkModeBox), 30);     // "Single peak"
  EXPECT_GT(InkIn(config, e, *e.ActiveBox), 30);
  // The box with nothing behind it is greyed: no dark letters.
  EXPECT_EQ(InkIn(config, e, *e.CoordinatesBox), 0);
  // Switches pages before each shot so the controls of that page are the ones drawn.
  e.PageControl1->setCurrentWidget(e.Display);
  const QImage display = ui::Screenshot(e, "spectrum_mark_tool_editor_display");
  // The casts give the braced list a single element type.
  for (QWidget* w : {static_cast<QWidget*>(e.AmplitudeEdit), static_cast<QWidget*>(e.PhaseEdit),
                     static_cast<QWidget*>(e.FrequencyEdit), static_cast<QWidget*>(e.LabelHeadersBox)})
    EXPECT_GT(InkIn(display, e, *w), 10) << w->objectName().toStdString();
  e.PageControl1->setCurrentWidget(e.ConfIntervals);
  const QImage conf = ui::Screenshot(e, "spectrum_mark_tool_editor_intervals");
  EXPECT_GT(InkIn(conf, e, *e.StdDevLabel), 40);
  EXPECT_EQ(InkIn(conf, e, *e.ConfidenceEdit), 0);
}

// A signal chart with the signal line and the mark points, the signal mark
// cursor on them.
class SignalMarkEditor : public ui::TWindowTest {
 protected:
  void SetUp() override {
    ui::TWindowTest::SetUp();
    // One hundred samples of a 20 Hz sine at 1000 Hz: 0.1 s, which is two full periods.
    Signal.Data().Size(100, false);
    for (int j = 0; j < 100; ++j) Signal.Data().Values()[j] = std::sin(2 * numeric::PI * 20 * j / 1000.0);
    Signal.SetSamplingFrequency(1000);
    Chart.SetBounds(600, 400);
    // The signal reaches the chart through the chart's signal list.
    Chart.Signals()->Add()->SetInput(&Signal);
    Line = new chart::TFastLineSeries(&Chart);
    Line->SetTitle("Signal");
    Line->SetParentChart(&Chart);
    Points = new chart::TPointSeries(&Chart);
    Points->SetTitle("Marks");
    Points->SetParentChart(&Chart);
    // The tool is placed on the line and the point series, the same pairing the spectrum tests
    // use.
    Tool = new TSignalMarkTool(&Chart);
    Tool->SetParentChart(&Chart);
    Tool->SetSeries(Line);
    Tool->SetMarkSeries(Points);
    // Updated last, once the chart, the series and the tool are all attached.
    Signal.Update();
  }
  void TearDown() override {
    // Only the form needs an explicit release; the chart, series and tool are fields destroyed
    // after TearDown, and the form goes first.
    FForm.reset();
    ui::TWindowTest::TearDown();
  }
  TSignalMarkToolEditor& Open() {
    FForm.reset(chart_editors::CreateEditorForm(Tool->EditorClassName(), nullptr));
    auto* form = dynamic_cast<TSignalMarkToolEditor*>(FForm.get());
    EXPECT_NE(form, nullptr);
    form->SetTag(Tool);
    form->resize(340, 220);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    return *form;
  }

  sig::TSignal Signal;
  TSignalChart Chart;
  chart::TFastLineSeries* Line = nullptr;
  chart::TPointSeries* Points = nullptr;
  TSignalMarkTool* Tool = nullptr;
  std::unique_ptr<chart_editors::TEditorForm> FForm;
};

TEST_F(SignalMarkEditor, TheFormShowsTheToolAndWritesEveryChange) {
  Tool->SetMarkMode(tmZeroCrossing);
  Tool->SetDoubleClickClear(false);
  Tool->SetAmpltFormat("0.0");
  Tool->SetTimeFormat("0.000");
  TSignalMarkToolEditor& e = Open();
  EXPECT_EQ(e.windowTitle(), "SignalMarkToolEditor");
  ASSERT_EQ(e.PageControl1->count(), 2);
  // The signal form reuses the spectrum form's control names, but its label reads "Signal:".
  EXPECT_EQ(e.SpectrumLabel->text(), "Signal:");
  EXPECT_EQ(Items(*e.SpectrumBox), (QStringList{"(none)", "Signal", "Marks"}));
  EXPECT_EQ(e.SpectrumBox->currentText(), "Signal");
  EXPECT_EQ(e.MarkSeriesBox->currentText(), "Marks");
  EXPECT_EQ(Items(*e.MarkModeBox), (QStringList{"Maximum", "Minimum", "Zero crossing", "Free style"}));
  // Index 2 is the zero crossing mode set above.
  EXPECT_EQ(e.MarkModeBox->currentIndex(), 2);
  EXPECT_FALSE(e.ClearMarksDblClickBox->isChecked());
  EXPECT_TRUE(e.ActiveBox->isChecked());
  EXPECT_EQ(e.AmplitudeEdit->text(), "0.0");
  EXPECT_EQ(e.TimeEdit->text(), "0.000");
  // Filling the time edit left the tool's format unchanged.
  EXPECT_EQ(Tool->TimeFormat(), "0.000");

  ChooseItem(*e.MarkModeBox, 3);
  EXPECT_EQ(Tool->MarkMode(), tmFreeStyle);
  ui::ClickButton(e.ClearMarksDblClickBox);
  EXPECT_TRUE(Tool->DoubleClickClear());
  ui::ClickButton(e.ActiveBox);
  EXPECT_FALSE(Tool->CursorActive());
  // As on the spectrum form, detaching the mark series also removes its mark text handler.
  ChooseItem(*e.MarkSeriesBox, 0);
  EXPECT_EQ(Tool->MarkSeries(), nullptr);
  EXPECT_FALSE(Points->OnGetMarkText);
  ChooseItem(*e.SpectrumBox, 0);
  EXPECT_EQ(Tool->Series(), nullptr);
  e.PageControl1->setCurrentWidget(e.Display);
  TypeText(*e.AmplitudeEdit, "0.000 V");
  EXPECT_EQ(Tool->AmpltFormat(), "0.000 V");
  TypeText(*e.TimeEdit, "0.0 s");
  EXPECT_EQ(Tool->TimeFormat(), "0.0 s");
}

TEST_F(SignalMarkEditor, ClearPeaksClearsTheSignalsMarks) {
  // Marks at 0.0125 s and 0.0625 s, each with an amplitude of 1.
  Signal.Marks().AddMark({0.0125, 1, 0, 0});
  Signal.Marks().AddMark({0.0625, 1, 0, 0});
  TSignalMarkToolEditor& e = Open();
  QTest::mouseClick(e.SpeedButton1, Qt::LeftButton);
  EXPECT_EQ(Signal.Marks().Count(), 0);
  // The button empties both the signal's mark list and the points drawn for it.
  EXPECT_EQ(Points->Count(), 0);
}

TEST_F(SignalMarkEditor, ScreenshotShowsBothPages) {
  TSignalMarkToolEditor& e = Open();
  const QImage config = ui::Screenshot(e, "signal_mark_tool_editor");
  EXPECT_GT(InkIn(config, e, *e.SpectrumBox), 20);  // "Signal"
  // The fixture leaves the mark mode as it was, so the box shows "Maximum".
  EXPECT_GT(InkIn(config, e, *e.MarkModeBox), 30);  // "Maximum"
  EXPECT_GT(InkIn(config, e, *e.SpeedButton1), 30);
  e.PageControl1->setCurrentWidget(e.Display);
  const QImage display = ui::Screenshot(e, "signal_mark_tool_editor_display");
  EXPECT_GT(InkIn(display, e, *e.TimeEdit), 10);
  EXPECT_GT(InkIn(display, e, *e.FormatGroup), 60);
}

}  // namespace
}  // namespace analysis_ui
