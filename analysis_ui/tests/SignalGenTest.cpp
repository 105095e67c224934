// The signal generator form, opened by a component dialog beside a generator
// that recomputes at every parameter update, as a window holding it would:
// filling from the generator, the fields and captions of each source and
// operator, committing a line (on leaving a field or Enter, or at every
// change while Live is on), adding and deleting lines, the generator's
// errors, resynchronising, Cancel and OK, settings files and a picture.
// Covers: analysis_ui/windows/SignalGen.cpp, analysis_ui/dialogs/EditorControls.cpp.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "analysis_ui/dialogs/ComponentDialog.h"
#include "analysis_ui/controls/MtxFloatEdit.h"
#include "analysis_ui/controls/MtxGridView.h"
#include "analysis_ui/windows/SignalGen.h"
#include "analysis_ui/tests/EditorFormTestSupport.h"
#include "platform/ui/testing/WindowTest.h"
#include "signal/generators/SignalGenerator.h"

namespace analysis_ui {
namespace {

using editorformtests::Enter;
using editorformtests::FocusAndType;
using editorformtests::Ink;
using editorformtests::Parameters;
using sig::TFuncSignalLine;
using ui::Control;

// Builds an enabled source line (Kind 0, operator goNone, Continuous on). P may hold at most seven
// values, written to P1..P7 in order; the remaining fields keep the line's defaults.
TFuncSignalLine Source(std::uint8_t Type, std::vector<double> P, bool Complex = false) {
  TFuncSignalLine line;
  line.Enabled = true;
  line.Kind = 0;
  line.SignalType = Type;
  line.Operator = sig::goNone;
  line.Complex = Complex;
  line.Continuous = true;
  // The pointer table lets the loop write P[i] into the i-th field by index. For example, {50, 30,
  // 2} sets P1=50, P2=30 and P3=2.
  double* p[] = {&line.P1, &line.P2, &line.P3, &line.P4, &line.P5, &line.P6, &line.P7};
  for (std::size_t i = 0; i < P.size(); ++i) *p[i] = P[i];
  return line;
}

// Builds an enabled operator line (Kind 1, source gfNone). Only P1 and P2 can be set, which are
// the two fields the Limit test fills as Upper and Lower.
TFuncSignalLine Op(std::uint8_t Operator, double P1 = 0, double P2 = 0) {
  TFuncSignalLine line;
  line.Enabled = true;
  line.Kind = 1;
  line.SignalType = sig::gfNone;
  line.Operator = Operator;
  line.P1 = P1;
  line.P2 = P2;
  return line;
}

// Gives the fixture a call that binds the generator to the dialog before Execute opens the editor
// form.
class TGeneratorDialog : public TMtxDialog {
 public:
  void SetSource(sig::TSignalGenerator* g) { SetSourceComponent(g); }
};

// Holds a 64-sample generator at 1000 Hz that recomputes on every parameter update, plus a dialog
// bound to it. Each test builds its template first and then opens the form.
class SignalGen : public ui::TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    FGenerator = std::make_unique<sig::TSignalGenerator>();
    FGenerator->SetName("SignalGenerator1");
    FGenerator->SetLength(64);
    // At 1000 Hz, the sine tests expect sample 1 to be A·sin(2π·f/1000), for example
    // 3·sin(2π·25/1000) for amplitude 3 at 25 Hz.
    FGenerator->SetSamplingFrequency(1000);
    // The window's redraw: every parameter update recomputes the generator.
    FGenerator->SetOnParameterUpdate([this](classlib::TPersistent* Sender) {
      // Lets tests tell a commit that recomputes apart from one that only writes the line.
      ++FUpdates;
      FSenders.push_back(Sender);
      // Recomputes Data at once, so a check made right after a commit sees the new samples.
      FGenerator->Update();
    });
    // The dialog is made after the generator it is bound to.
    FDialog = std::make_unique<TGeneratorDialog>();
    FDialog->SetName("GeneratorDialog1");
    FDialog->SetSource(FGenerator.get());
  }
  // Frees in reverse order of building: first the dialog, then any forms it closed (through the
  // posted deletes), and only then the generator they were bound to.
  void TearDown() override {
    FDialog.reset();
    FreeClosedForms();
    FGenerator.reset();
    TWindowTest::TearDown();
  }

  // A template "Mix" holding the lines, current.
  void Formula(const std::vector<TFuncSignalLine>& Lines) {
    // AddEmptyTemplate makes "Mix" the current template, so the loop below appends to it. Line k
    // of the list is therefore Lines[k].
    FGenerator->Sounds().AddEmptyTemplate("Mix");
    for (const TFuncSignalLine& l : Lines) FGenerator->Sounds().Template().AddLine(l);
  }
  // Returns the stored line in the current template. Tests read what the form committed, not what
  // its controls show.
  const TFuncSignalLine& Line(int Index) const { return FGenerator->Sounds().Template().GetLine(Index); }

  TSignalGenForm& Open(bool live = false) {
    // Set before Execute, so the form is built with Live already on or off.
    FDialog->SetShowLive(live);
    FDialog->Execute();
    auto* form = dynamic_cast<TSignalGenForm*>(FDialog->EditorForm());
    // Fails the test loudly if the dialog opened some other editor for this component.
    if (form == nullptr) throw std::runtime_error("no signal generator form");
    // Makes the form active, so that setFocus and focus changes in the tests reach its fields;
    // leaving a field is what commits it when Live is off.
    QApplication::setActiveWindow(form);
    return *form;
  }
  // Runs pending deleteLater calls, freeing forms that OK or Cancel closed. Reopening or tearing
  // down relies on them being gone.
  static void FreeClosedForms() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  template <class T>
  T& C(const char* name) {
    // Looks up a child control of the form that is open now by its object name.
    return Control<T>(*FDialog->EditorForm(), name);
  }
  // Field k and caption k are paired by name; k=2 gives "Edit2x" and "Label2x".
  TMtxFloatEdit& Param(int k) { return C<TMtxFloatEdit>(("Edit" + std::to_string(k) + "x").c_str()); }
  QLabel& Caption(int k) { return C<QLabel>(("Label" + std::to_string(k) + "x").c_str()); }
  TMtxGridView& List() { return C<TMtxGridView>("SignalBox"); }
  // Selecting an item in SignalBox is what loads that line into the controls.
  void SelectLine(int Index) { List().setCurrentItem(List().Line(Index)); }
  // Column 1 holds the line's text; column 0 holds its number and check box.
  std::string LineText(int Index) { return List().Line(Index)->text(1).toStdString(); }
  // The captions of the fields on view, in order.
  std::vector<std::string> ShownCaptions() {
    std::vector<std::string> shown;
    // Visibility is judged relative to SourceGroup, so a field hidden inside the group is skipped
    // however the window itself is shown. A Sine line thus yields three captions out of ParamCount
    // fields.
    QWidget& box = C<QWidget>("SourceGroup");
    for (int k = 0; k < TSignalGenForm::ParamCount; ++k)
      if (Param(k).isVisibleTo(&box)) shown.push_back(Caption(k).text().toStdString());
    return shown;
  }

  std::unique_ptr<sig::TSignalGenerator> FGenerator;
  std::unique_ptr<TGeneratorDialog> FDialog;
  int FUpdates = 0;
  // The Sender of each ParameterUpdate.
  std::vector<classlib::TPersistent*> FSenders;
};

TEST_F(SignalGen, OpensThroughTheDialogFilledFromTheGenerator) {
  // A complex sine, Gaussian noise and "+" combining them: three lines in the list.
  Formula({Source(sig::gfSine, {50, 30, 2}, true), Source(sig::gfRandGauss, {0, 0.1}), Op(sig::goAdd)});
  TSignalGenForm& form = Open();
  EXPECT_EQ(form.windowTitle(), "Signal Generator/Mixer/Modulator");
  EXPECT_TRUE(FGenerator->EditorOpen());
  ASSERT_EQ(C<QComboBox>("TemplateCombo").count(), 1);
  EXPECT_EQ(C<QComboBox>("TemplateCombo").currentText(), "Mix");
  ASSERT_EQ(List().LineCount(), 3);
  EXPECT_EQ(LineText(0), "Sine");
  EXPECT_EQ(LineText(1), "RandGauss");
  EXPECT_EQ(LineText(2), "+");
  // Lines are numbered from 1 in column 0, and each is checked because each was built enabled.
  EXPECT_EQ(List().Line(0)->text(0), "1");
  EXPECT_EQ(List().Line(0)->checkState(0), Qt::Checked);
  // The first line is in the controls.
  EXPECT_EQ(C<QComboBox>("SignalTypeBox").currentText(), "Sine");
  EXPECT_TRUE(C<QComboBox>("SignalTypeBox").isEnabled());
  // With a source line selected, only SignalTypeBox can be used.
  EXPECT_FALSE(C<QComboBox>("OpBox").isEnabled());
  EXPECT_EQ(Param(0).Position(), 50);
  EXPECT_EQ(Param(1).Position(), 30);
  EXPECT_EQ(Param(2).Position(), 2);
  EXPECT_TRUE(C<QCheckBox>("CplxCheckBox").isChecked());
  EXPECT_TRUE(C<QCheckBox>("ContinuousBox").isChecked());
  // An operator line: the operator is chosen, the source is not.
  SelectLine(2);
  EXPECT_EQ(C<QComboBox>("OpBox").currentText(), "+");
  EXPECT_TRUE(C<QComboBox>("OpBox").isEnabled());
  EXPECT_FALSE(C<QComboBox>("SignalTypeBox").isEnabled());
  QWidget& box = C<QWidget>("SourceGroup");
  EXPECT_FALSE(C<QCheckBox>("CplxCheckBox").isVisibleTo(&box));
  EXPECT_FALSE(C<QCheckBox>("ContinuousBox").isVisibleTo(&box));
  // Opening the form and selecting lines cause no parameter update.
  EXPECT_EQ(FUpdates, 0);
}

// The fields and captions of each source, and whether "Cplx" is offered.
TEST_F(SignalGen, EachSourceShowsTheFieldsItReads) {
  // The Sine line starts with no parameters, so only the source choices below change it.
  Formula({Source(sig::gfSine, {})});
  Open();
  struct TCase {
    const char* Source;
    std::vector<std::string> Captions;
    bool Cplx;
  };
  const TCase cases[] = {
      {"Sine", {"Freq:", "Phase:", "Amplt:"}, true},
      {"Impulse", {"High:", "Low:", "Raise:", "Fall:", "Amplt:"}, false},
      {"Unit impulse", {}, false},
      {"Triangle", {"Freq:", "Phase:", "Amplt:", "Asym:"}, true},
      {"Square", {"Freq:", "Phase:", "Amplt:", "DC:"}, false},
      {"RandGauss", {"Mean:", "StdDev:"}, true},
      {"RandUniform", {"Low:", "Hi:"}, true},
      {"Chirp", {"Freq:", "Phase:", "Amplt:", "DC:", "Freq2:", "Amplt2:", "Duty:"}, false},
      {"Constant", {"Re:", "Im:"}, true},
  };
  QWidget& box = C<QWidget>("SourceGroup");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    // Choosing a source writes the line at once, even with Live off: SignalType is checked right
    // after, without leaving any field.
    C<QComboBox>("SignalTypeBox").setCurrentText(c.Source);
    // The combo index equals the SignalType code, so the box's order follows the source codes.
    EXPECT_EQ(Line(0).SignalType, C<QComboBox>("SignalTypeBox").currentIndex());
    EXPECT_EQ(ShownCaptions(), c.Captions);
    // The captions after the last field are empty.
    for (std::size_t k = c.Captions.size(); k < TSignalGenForm::ParamCount; ++k)
      EXPECT_EQ(Caption(static_cast<int>(k)).text(), "") << k;
    EXPECT_EQ(C<QCheckBox>("CplxCheckBox").isVisibleTo(&box), c.Cplx);
    EXPECT_TRUE(C<QCheckBox>("ContinuousBox").isVisibleTo(&box));
    EXPECT_EQ(LineText(0), c.Source);
  }
  // An input reads no field, and leaves "Cplx" as it was: shown after a
  // sine, hidden after a chirp.
  for (const char* before : {"Sine", "Chirp"}) {
    SCOPED_TRACE(before);
    C<QComboBox>("SignalTypeBox").setCurrentText(before);
    const bool cplx = C<QCheckBox>("CplxCheckBox").isVisibleTo(&box);
    // "Input 3" maps to code gfInput0 + 3.
    C<QComboBox>("SignalTypeBox").setCurrentText("Input 3");
    EXPECT_EQ(Line(0).SignalType, sig::gfInput0 + 3);
    EXPECT_TRUE(ShownCaptions().empty());
    EXPECT_EQ(C<QCheckBox>("CplxCheckBox").isVisibleTo(&box), cplx);
    EXPECT_EQ(LineText(0), "Input 3");
  }
}

TEST_F(SignalGen, LimitIsTheOperatorWithFields) {
  Formula({Source(sig::gfSine, {10, 0, 1}), Op(sig::goAbs)});
  // Live is on, so each keystroke below commits and recomputes.
  Open(true);
  SelectLine(1);
  EXPECT_TRUE(ShownCaptions().empty());
  // Switching Abs to Limit writes the operator at once and reveals two fields.
  C<QComboBox>("OpBox").setCurrentText("Limit");
  EXPECT_EQ(Line(1).Operator, sig::goLimit);
  EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"Upper:", "Lower:"}));
  EXPECT_EQ(LineText(1), "Limit");
  FocusAndType(Param(0), "0.5");
  FocusAndType(Param(1), "-0.25");
  EXPECT_EQ(Line(1).P1, 0.5);
  EXPECT_EQ(Line(1).P2, -0.25);
  // The generator now clips the sine.
  FGenerator->Update();
  double hi = -1e9, lo = 1e9;
  for (int i = 0; i < FGenerator->Data().Length(); ++i) {
    hi = std::max(hi, FGenerator->Data().Values()[i]);
    lo = std::min(lo, FGenerator->Data().Values()[i]);
  }
  EXPECT_EQ(hi, 0.5);
  EXPECT_EQ(lo, -0.25);
  // "*" takes no fields, so its captions vanish again.
  C<QComboBox>("OpBox").setCurrentText("*");
  EXPECT_TRUE(ShownCaptions().empty());
  // An operator line keeps its past-the-end source code.
  EXPECT_EQ(Line(1).SignalType, sig::gfNone);
  EXPECT_EQ(Line(1).Kind, 1);
}

TEST_F(SignalGen, WithLiveOffAFieldChangesNothingUntilItIsLeftOrEnterIsPressed) {
  Formula({Source(sig::gfSine, {10, 0, 1})});
  Open();
  // With Live off, typing alone leaves P1 at 10.
  FocusAndType(Param(0), "25");
  EXPECT_EQ(Line(0).P1, 10);
  // Enter commits the field.
  Enter(Param(0));
  EXPECT_EQ(Line(0).P1, 25);
  FocusAndType(Param(2), "3");
  EXPECT_EQ(Line(0).P3, 1);
  // Moving focus away from the Amplt field commits it, just as Enter does.
  Param(1).setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Line(0).P3, 3);
  // Nothing recomputes until "Update".
  EXPECT_EQ(FUpdates, 0);
  // ToolButton1 is the "Update" button; its one update recomputes the generator.
  C<QToolButton>("ToolButton1").click();
  EXPECT_EQ(FUpdates, 1);
  EXPECT_NEAR(FGenerator->Data().Values()[1], 3 * std::sin(2 * std::numbers::pi * 25 / 1000.0), 1e-12);
}

TEST_F(SignalGen, EveryParameterUpdateNamesTheFormAsItsSender) {
  Formula({Source(sig::gfSine, {10, 0, 1})});
  TSignalGenForm& form = Open();
  // Taken as TPersistent* so it compares directly with the recorded senders.
  classlib::TPersistent* const self = &form;
  // "Update" and the closing update.
  C<QToolButton>("ToolButton1").click();
  // Closing with OK sends one more update, which makes two senders in all.
  C<QToolButton>("OKButton").click();
  EXPECT_EQ(FSenders, std::vector<classlib::TPersistent*>(2, self));
}

TEST_F(SignalGen, WithLiveOnEveryChangeCommitsAndRecomputes) {
  Formula({Source(sig::gfSine, {10, 0, 1})});
  Open(true);
  FocusAndType(Param(0), "40");
  EXPECT_EQ(Line(0).P1, 40);
  // Live commits while typing, so updates were already sent before any Enter.
  EXPECT_GT(FUpdates, 0);
  EXPECT_NEAR(FGenerator->Data().Values()[1], std::sin(2 * std::numbers::pi * 40 / 1000.0), 1e-12);
  const int updates = FUpdates;
  // Live on: toggling Cplx commits and makes the generated data complex.
  ui::ClickButton(&C<QCheckBox>("CplxCheckBox"));
  EXPECT_TRUE(Line(0).Complex);
  EXPECT_GT(FUpdates, updates);
  EXPECT_TRUE(FGenerator->Data().Complex());
  // A field emptied or holding a lone sign is not a value yet.
  Param(2).setFocus(Qt::TabFocusReason);
  Param(2).selectAll();
  // The emptied field is not committed, so P3 stays 1.
  QTest::keyClick(&Param(2), Qt::Key_Delete);
  EXPECT_EQ(Line(0).P3, 1);
  QTest::keyClicks(&Param(2), "-");
  EXPECT_EQ(Line(0).P3, 1);
  QTest::keyClicks(&Param(2), "2");
  // Only once "-2" forms a number does it reach the line.
  EXPECT_EQ(Line(0).P3, -2);
}

TEST_F(SignalGen, AnEmptyFieldIsRefusedWithAMessage) {
  Formula({Source(sig::gfSine, {10, 0, 1})});
  Open();
  Param(0).setFocus(Qt::TabFocusReason);
  Param(0).selectAll();
  QTest::keyClick(&Param(0), Qt::Key_Delete);
  // Enter on an empty field shows the message, and the field and line both keep 10.
  Enter(Param(0));
  ASSERT_EQ(FDialogs.Shown.size(), 1u);
  EXPECT_EQ(FDialogs.Shown[0].Text, "Enter a value!");
  EXPECT_EQ(Param(0).Position(), 10);
  EXPECT_EQ(Line(0).P1, 10);
}

TEST_F(SignalGen, AddingLinesNeedsATemplateAndFillsThemFromTheControls) {
  // No template exists yet, so adding lines is refused and the source controls are disabled.
  Open();
  C<QPushButton>("AddSignalButton").click();
  ASSERT_EQ(FDialogs.Shown.size(), 1u);
  EXPECT_EQ(FDialogs.Shown[0].Text, "Define template name first.");
  EXPECT_EQ(FGenerator->Sounds().Template().Count(), 0);
  EXPECT_EQ(List().LineCount(), 0);
  EXPECT_FALSE(C<QComboBox>("SignalTypeBox").isEnabled());
  EXPECT_FALSE(Param(0).isEnabled());

  // Queued as the answer to the name prompt that NewButton opens.
  FDialogs.InputAnswers.push_back("Tone");
  C<QPushButton>("NewButton").click();
  EXPECT_EQ(C<QComboBox>("TemplateCombo").currentText(), "Tone");
  // The new line takes the current control values, so it shows as a Sine.
  C<QPushButton>("AddSignalButton").click();
  ASSERT_EQ(FGenerator->Sounds().Template().Count(), 1);
  EXPECT_EQ(Line(0).Kind, 0);
  EXPECT_EQ(Line(0).Operator, sig::goNone);
  EXPECT_TRUE(Line(0).Enabled);
  EXPECT_TRUE(Line(0).Continuous);
  EXPECT_EQ(LineText(0), "Sine");
  EXPECT_TRUE(Param(0).isEnabled());
  FocusAndType(Param(0), "100");
  Enter(Param(0));
  FocusAndType(Param(2), "1");
  Enter(Param(2));
  C<QPushButton>("AddOpButton").click();
  ASSERT_EQ(FGenerator->Sounds().Template().Count(), 2);
  EXPECT_EQ(Line(1).Kind, 1);
  EXPECT_EQ(Line(1).SignalType, sig::gfNone);
  EXPECT_EQ(LineText(1), "+");
  EXPECT_EQ(List().SelectedLine(), 1);
  EXPECT_TRUE(C<QComboBox>("OpBox").isEnabled());
  // The first line kept what was typed into it.
  EXPECT_EQ(Line(0).P1, 100);
  EXPECT_EQ(Line(0).P3, 1);
  // Deletes the selected line, which is the "+" just added.
  C<QPushButton>("DeleteSignalButton").click();
  EXPECT_EQ(FGenerator->Sounds().Template().Count(), 1);
  EXPECT_EQ(List().LineCount(), 1);
}

TEST_F(SignalGen, BrowsingTheLinesLeavesThemAsStored) {
  // A tiny frequency, a 15-digit phase and a negative amplitude test that loading each line into
  // the controls rewrites nothing.
  Formula({Source(sig::gfSine, {1e-7, 1.23456789012345, -3}), Source(sig::gfChirp, {1, 2, 3, 4, 5, 6, 0.5}),
           Op(sig::goMul)});
  FGenerator->Sounds().Template().GetLine(1).Enabled = false;
  const std::string before = Parameters(*FGenerator);
  Open();
  // Each line is visited twice, in mixed order.
  for (int i : {1, 2, 0, 2, 1, 0}) SelectLine(i);
  EXPECT_EQ(Parameters(*FGenerator), before);
  EXPECT_EQ(List().Line(1)->checkState(0), Qt::Unchecked);
}

TEST_F(SignalGen, ALinesCheckBoxSwitchesItOnAndOff) {
  Formula({Source(sig::gfConstant, {2}), Source(sig::gfConstant, {3}), Op(sig::goAdd)});
  Open(true);
  // Unchecking "+" leaves two sources with nothing to combine them, so the generator is not
  // prepared.
  List().Line(2)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(Line(2).Enabled);
  EXPECT_FALSE(FGenerator->Prepared());
  List().Line(2)->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(Line(2).Enabled);
  // Checking it again restores 2 + 3 = 5 at sample 0.
  EXPECT_EQ(FGenerator->Data().Values()[0], 5);
}

TEST_F(SignalGen, TheGeneratorsErrorShowsBelowTheControls) {
  // Two sources and nothing to combine them.
  Formula({Source(sig::gfConstant, {2}), Source(sig::gfConstant, {3})});
  Open(true);
  // An update with no sender makes the generator evaluate the formula and report its error.
  FGenerator->ParameterUpdate(nullptr);
  EXPECT_EQ(FGenerator->ErrorText(), "Invalid expression: Missing operator!");
  EXPECT_EQ(C<QLabel>("MessageLabel").text(), "Invalid expression: Missing operator!");
  // An operator added mends it.
  C<QPushButton>("AddOpButton").click();
  EXPECT_EQ(FGenerator->ErrorText(), "");
  EXPECT_EQ(C<QLabel>("MessageLabel").text(), "");
  EXPECT_EQ(FGenerator->Data().Values()[0], 5);
}

TEST_F(SignalGen, ResyncRestartsTheSelectedLineOrAll) {
  Formula({Source(sig::gfSine, {10, 0, 1}), Source(sig::gfSine, {20, 0, 1}), Op(sig::goAdd)});
  std::vector<int> resynced;
  // Records the line index passed with each resync.
  FGenerator->SetOnResync([&](classlib::TPersistent*, std::int32_t i) { resynced.push_back(i); });
  Open(true);
  FGenerator->Update();
  SelectLine(1);
  C<QPushButton>("ResyncButton").click();
  // Resync restarts only the selected line.
  EXPECT_EQ(resynced, (std::vector<int>{1}));
  C<QPushButton>("ResyncAllButton").click();
  // ResyncAll restarts every line in order, 0 to 2.
  EXPECT_EQ(resynced, (std::vector<int>{1, 0, 1, 2}));
}

TEST_F(SignalGen, CancelRestoresTheGeneratorAndOkKeepsTheChanges) {
  Formula({Source(sig::gfSine, {10, 0, 1})});
  FGenerator->Sounds().AddEmptyTemplate("Noise");
  FGenerator->Sounds().Template().AddLine(Source(sig::gfRandUniform, {-1, 1}));
  // Makes "Mix" current again, so the form opens on the Sine.
  FGenerator->Sounds().SetTemplateIndex(0);
  // Snapshot of all parameters; Cancel must bring them back exactly.
  const std::string before = Parameters(*FGenerator);
  Open(true);
  FocusAndType(Param(0), "33");
  C<QComboBox>("SignalTypeBox").setCurrentText("Square");
  C<QPushButton>("AddOpButton").click();
  ASSERT_NE(Parameters(*FGenerator), before);
  C<QToolButton>("CancelButton").click();
  EXPECT_EQ(Parameters(*FGenerator), before);
  EXPECT_FALSE(FGenerator->EditorOpen());
  EXPECT_FALSE(FGenerator->OnDisplayUpdate());
  // The cancelled form must be freed before the dialog opens a new one.
  FreeClosedForms();

  Open();
  C<QComboBox>("TemplateCombo").setCurrentIndex(1);
  // setCurrentIndex emits no activated signal in Qt, so the test emits it as a user's choice
  // would.
  emit C<QComboBox>("TemplateCombo").activated(1);
  EXPECT_EQ(LineText(0), "RandUniform");
  C<QToolButton>("OKButton").click();
  // OK keeps the template chosen in the form.
  EXPECT_EQ(FGenerator->Sounds().TemplateIndex(), 1);
  EXPECT_EQ(Line(0).SignalType, sig::gfRandUniform);
}

TEST_F(SignalGen, SettingsSavedAndLoadedThroughTheTemplateDialog) {
  Formula({Source(sig::gfSine, {10, 0, 1})});
  Open();
  const std::string file = FDir.File("generator.cfg");
  // Queued as the file dialog's choice for the save.
  FDialogs.FileChoices.push_back(ui::TFileChoice{file, 1});
  C<QAction>("Save1").trigger();
  FocusAndType(Param(0), "77");
  Enter(Param(0));
  ASSERT_EQ(Line(0).P1, 77);

  FDialogs.FileChoices.push_back(ui::TFileChoice{file, 1});
  // Answers "No" to appending, so loading replaces the templates and P1 returns to the saved 10.
  FDialogs.Answers.push_back(ui::mrNo);
  C<QAction>("Load1").trigger();
  ASSERT_EQ(FDialogs.Shown.size(), 1u);
  EXPECT_EQ(FDialogs.Shown[0].Text, "Append existing signal templates?");
  EXPECT_EQ(Line(0).P1, 10);
  EXPECT_EQ(Param(0).Position(), 10);
  EXPECT_EQ(FGenerator->Sounds().Templates().Count(), 1);

  FDialogs.FileChoices.push_back(ui::TFileChoice{file, 1});
  // Answers "Yes", so the loaded template is appended beside the current one.
  FDialogs.Answers.push_back(ui::mrYes);
  C<QAction>("Load1").trigger();
  EXPECT_EQ(FGenerator->Sounds().Templates().Count(), 2);
  EXPECT_EQ(C<QComboBox>("TemplateCombo").count(), 2);
}

TEST_F(SignalGen, APictureOfAChirpLine) {
  // A chirp reads all seven fields and offers no Cplx.
  Formula({Source(sig::gfChirp, {10, 0, 1, 0, 100, 1, 0.5})});
  TSignalGenForm& form = Open();
  // Lets the layout settle before the screenshot.
  QApplication::processEvents();
  const QImage shot = ui::Screenshot(form, "SignalGenForm_chirp");
  const auto rect = [&](QWidget& w) { return QRect(w.mapTo(&form, QPoint(0, 0)), w.size()); };
  // Seven fields with their values, each beside its caption; no "Cplx".
  for (int k = 0; k < TSignalGenForm::ParamCount; ++k) {
    // Trims the frame and the rightmost 20 pixels, so only the text area is counted.
    EXPECT_GT(Ink(shot, rect(Param(k)).adjusted(2, 2, -20, -2)), 3) << k;
    EXPECT_GT(Ink(shot, rect(Caption(k))), 10) << k;
  }
  EXPECT_EQ(Caption(6).text(), "Duty:");
  QWidget& cplx = C<QWidget>("CplxCheckBox");
  EXPECT_FALSE(cplx.isVisible());
  // The line's text in the list and the source in its box.
  EXPECT_GT(Ink(shot, rect(C<QWidget>("SignalTypeBox")).adjusted(2, 2, -20, -2)), 10);
  QTreeWidgetItem* line = List().Line(0);
  // visualItemRect is in viewport coordinates, so it is shifted by the viewport's place in the
  // form.
  const QRect item = List().visualItemRect(line).translated(List().viewport()->mapTo(&form, QPoint(0, 0)));
  EXPECT_GT(Ink(shot, item), 10);
}

}  // namespace
}  // namespace analysis_ui
