// The component dialog and the editor form base: finding the form by class
// name, one form per source, embedding, modal runs, the options handed to the
// form, the live switch, OK, Cancel and Escape, settings files, the settings
// of the form's complex-number edits, and forms and components that go first.
// Covers: analysis_ui/dialogs/ComponentDialog.cpp, analysis_ui/dialogs/ComponentEditorForm.cpp,
// analysis_ui/windows/SignalToolsDialogs.cpp.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>
#include <string>

#include "analysis_ui/dialogs/ComponentDialog.h"
#include "analysis_ui/dialogs/ComponentEditorForm.h"
#include "analysis_ui/controls/MtxFloatEdit.h"
#include "analysis_ui/windows/SignalToolsDialogs.h"
#include "chart_editors/forms/EditorForm.h"
#include "platform/classlib/ClassRegistry.h"
#include "platform/classlib/WarningSink.h"
#include "platform/ui/testing/WindowTest.h"
#include "signal/core/Signal.h"

namespace analysis_ui {
namespace {

using ui::Control;

// A component with one parameter, whose editor is TProbeForm.
class TProbe : public sig::TAnalysis {
  ORVEL_CLASS_INFO
 public:
  explicit TProbe(classlib::TComponent* AOwner = nullptr) : sig::TAnalysis(AOwner) {}
  double Gain() const { return FGain; }
  void SetGain(double Value) { FGain = Value; }
  // Returns FEditorClass, so a case can change the form class name that the dialog looks up before
  // it calls Execute.
  std::string EditorClassName() const override { return FEditorClass; }

  // Public and writable so a case can name an unregistered class or change the letter case; the
  // default is the name that SetUp registers.
  std::string FEditorClass = "TProbeForm";
  // A fill of the form raises while set.
  bool FailFill = false;

 private:
  // The default of 1.0 matches the default given to the Gain property below; SetUp sets 2.5, which
  // the form shows as "2.50".
  double FGain = 1.0;
};

// Built once as a function-local static: TProbe derives from TAnalysis's class info, has one Gain
// property backed by Gain/SetGain with default 1.0, and is marked creatable.
const classlib::TClassInfo& TProbe::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TProbe>("TProbe", sig::TAnalysis::StaticClassInfo())
          .Property("Gain", &TProbe::Gain, &TProbe::SetGain, 1.0)
          .Creatable()
          .Build();
  return info;
}

// The smallest editor form there is: one float edit for Gain, plus a counter on each hook the base
// form calls, so the cases can count fills, display refreshes, kept changes and closes.
class TProbeForm : public TComponentEditorForm {
 public:
  // Every control goes into ClientArea(), and the layout is created on it, so the base form's own
  // frame and buttons stay separate from the probe's controls.
  explicit TProbeForm(QWidget* owner) : TComponentEditorForm(owner) {
    setObjectName("ProbeForm");
    auto* layout = new QVBoxLayout(ClientArea());
    FGainEdit = new TMtxFloatEdit(ClientArea());
    FGainEdit->setObjectName("GainEdit");
    layout->addWidget(FGainEdit);
    // A line edit of another kind, which the dialog's edit settings pass by.
    auto* units = new QComboBox(ClientArea());
    units->setObjectName("UnitBox");
    units->setEditable(true);
    layout->addWidget(units);
    // Each text change writes the edit's position into the probe and hands over to ApplyChange.
    // With Live off the gain is written and nothing is recomputed; with Live on each change
    // recomputes. Nothing is written while Ready() is false.
    connect(FGainEdit, &QLineEdit::textChanged, this, [this] {
      if (!Ready()) return;
      Probe().SetGain(FGainEdit->Position());
      ApplyChange();
    });
  }
  // The cast is unchecked, so it is valid only while Component() is the TProbe this form was
  // opened on.
  TProbe& Probe() const { return static_cast<TProbe&>(*Component()); }

  // Each counter is raised only by its matching override below, and the cases compare it with an
  // exact count, e.g. Fills stays 1 after a second Execute.
  int Fills = 0;
  int Displays = 0;
  int Kept = 0;
  int AfterCloses = 0;

 protected:
  // Counts the call before it can throw, so a failing fill still counts as one; it then loads the
  // edit from Gain, e.g. 2.5 shows as "2.50".
  void FillControls() override {
    ++Fills;
    if (Probe().FailFill) throw classlib::Exception("fill failed");
    FGainEdit->SetPosition(Probe().Gain());
  }
  void DisplayUpdate() override { ++Displays; }
  void KeepChanges() override { ++Kept; }
  void AfterClose() override { ++AfterCloses; }

 private:
  // Created as a Qt child of ClientArea, so the widget tree frees it along with the form.
  TMtxFloatEdit* FGainEdit;
};

// Registers TProbeForm under its class name, then wires a probe named Probe1 with gain 2.5 to a
// dialog named ProbeDialog. The dialog's name becomes the settings key used by the edit-settings
// case.
class ComponentDialog : public ui::TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    chart_editors::RegisterEditorForm("TProbeForm", chart_editors::EditorFormFactory<TProbeForm>());
    FProbe.SetName("Probe1");
    FProbe.SetGain(2.5);
    // Counts every ParameterUpdate of the probe, which lets the cases tell a plain write (no
    // count) from a recompute (one count).
    FProbe.SetOnParameterUpdate([this](classlib::TPersistent*) { ++FParameterUpdates; });
    FDialog = std::make_unique<TMtxDialogFor>();
    FDialog->SetName("ProbeDialog");
    FDialog->SetProbe(&FProbe);
  }
  void TearDown() override {
    // The dialog goes first, then deferred deletions are flushed so forms closed with deleteLater
    // are gone before their class is unregistered and the window base tears down.
    FDialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Removes the registration made in SetUp, so the next case's SetUp registers the name again
    // from scratch.
    chart_editors::UnRegisterEditorForm("TProbeForm");
    TWindowTest::TearDown();
  }

  // The base dialog over a probe.
  class TMtxDialogFor : public TMtxDialog {
   public:
    // Wraps SetSourceComponent so a case can set the source or clear it with nullptr.
    void SetProbe(TProbe* p) { SetSourceComponent(p); }
  };

  // Null whenever the dialog has no form, e.g. after a closed form has been freed.
  TProbeForm* Form() const { return static_cast<TProbeForm*>(FDialog->EditorForm()); }
  // A closed form is freed only through deferred deletion, so EditorForm() reads null only after
  // this flush.
  static void FreeClosedForms() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // Counts top-level ProbeForm widgets that are not Closed. If a second Execute built a new form
  // instead of reusing the first, this would give 2. The static cast relies on only TProbeForm
  // using that object name.
  static int OpenForms() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "ProbeForm" && !static_cast<TComponentEditorForm*>(w)->Closed()) ++n;
    return n;
  }
  // Selects all so the keys replace the old text. Each key emits textChanged, so typing "7.5"
  // makes three changes and "3" makes one.
  static void Type(QWidget& edit, const QString& text) {
    auto& line = static_cast<QLineEdit&>(edit);
    line.selectAll();
    QTest::keyClicks(&line, text);
  }

  // Declared before FDialog, so it is destroyed after the dialog even if TearDown's reset were
  // skipped.
  TProbe FProbe;
  std::unique_ptr<TMtxDialogFor> FDialog;
  int FParameterUpdates = 0;
};

TEST_F(ComponentDialog, ExecuteWithoutSourceOpensNothing) {
  // A null source makes Execute do nothing: no form is made and the probe's editor flag stays
  // false.
  FDialog->SetProbe(nullptr);
  FDialog->Execute();
  EXPECT_EQ(FDialog->EditorForm(), nullptr);
  EXPECT_FALSE(FProbe.EditorOpen());
}

TEST_F(ComponentDialog, ExecuteTwiceGivesOneFormAndBringsItUpAgain) {
  FDialog->Execute();
  TProbeForm* first = Form();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(FProbe.EditorOpen());
  EXPECT_EQ(first->Component(), &FProbe);
  EXPECT_EQ(first->Fills, 1);
  EXPECT_EQ(Control<QLineEdit>(*first, "GainEdit").text(), "2.50");

  // Hiding is not closing: the next Execute finds the same form, shows it again and does not
  // refill it, so Fills stays 1.
  first->hide();
  FDialog->Execute();
  EXPECT_EQ(Form(), first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->Fills, 1);
  EXPECT_EQ(OpenForms(), 1);
}

TEST_F(ComponentDialog, TheDialogsOptionsReachTheForm) {
  struct TCase {
    bool Live, OnTop, Dock;
  };
  // Two cases that between them set every option both on and off; the Live value alone is enough
  // to tell them apart in the trace.
  for (const TCase c : {TCase{true, false, false}, TCase{false, true, true}}) {
    SCOPED_TRACE(c.Live);
    FDialog->SetShowLive(c.Live);
    FDialog->SetStayOnTop(c.OnTop);
    FDialog->SetDocking(c.Dock);
    FDialog->Execute();
    TProbeForm& form = *Form();
    EXPECT_EQ(Control<QAction>(form, "Live1").isChecked(), c.Live);
    // The Update button (ToolButton1) is shown only while Live is off.
    EXPECT_EQ(Control<QToolButton>(form, "ToolButton1").isVisible(), !c.Live);
    EXPECT_EQ(Control<QAction>(form, "Stayontop1").isChecked(), c.OnTop);
    EXPECT_EQ(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.OnTop);
    EXPECT_EQ(Control<QAction>(form, "Dock1").isChecked(), c.Dock);
    EXPECT_TRUE(form.isVisible());
    // Closing and flushing frees the form, so the next pass's Execute builds a new one that reads
    // the new options.
    form.CloseForm(false);
    FreeClosedForms();
    EXPECT_EQ(FDialog->EditorForm(), nullptr);
  }
}

TEST_F(ComponentDialog, OnBeforeUpdateSeesTheFormBeforeItIsFilled) {
  int fillsSeen = -1;
  TComponentEditorForm* seen = nullptr;
  // The callback runs with the form already tied to the probe (editor flag set, Tag pointing at
  // it) but before FillControls, so it sees Fills at 0.
  FDialog->SetOnBeforeUpdate([&](TComponentEditorForm& f) {
    seen = &f;
    fillsSeen = static_cast<TProbeForm&>(f).Fills;
    EXPECT_TRUE(FProbe.EditorOpen());
    EXPECT_EQ(f.Tag(), &FProbe);
  });
  FDialog->Execute();
  EXPECT_EQ(seen, Form());
  EXPECT_EQ(fillsSeen, 0);
}

TEST_F(ComponentDialog, AnUnregisteredFormClassOpensNothingAndWarns) {
  FProbe.FEditorClass = "TMissingForm";
  // Collects the warnings raised while it exists; exactly one is expected, and it names the
  // missing class.
  classlib::TWarningRecorder warnings;
  FDialog->Execute();
  EXPECT_EQ(FDialog->EditorForm(), nullptr);
  EXPECT_FALSE(FProbe.EditorOpen());
  ASSERT_EQ(warnings.Warnings().size(), 1u);
  EXPECT_EQ(warnings.Warnings()[0], "Class TMissingForm not found");
}

TEST_F(ComponentDialog, AFormClassFoundInAnyLetterCase) {
  // The registration is "TProbeForm", so finding "TPROBEFORM" shows that the class lookup ignores
  // letter case.
  FProbe.FEditorClass = "TPROBEFORM";
  FDialog->Execute();
  EXPECT_NE(FDialog->EditorForm(), nullptr);
}

TEST_F(ComponentDialog, WithAParentTheFormIsEmbeddedAndNeverModal) {
  QWidget host;
  host.resize(400, 300);
  host.show();
  // Passing true together with a parent still gives a non-modal child: the form fills the host's
  // contents rect once pending events have run.
  FDialog->Execute(true, &host);
  TProbeForm* form = Form();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->parentWidget(), &host);
  EXPECT_FALSE(form->isWindow());
  EXPECT_FALSE(form->isModal());
  EXPECT_TRUE(form->isVisible());
  QApplication::processEvents();
  EXPECT_EQ(form->geometry(), host.contentsRect());
  EXPECT_EQ(form->Fills, 1);
  // Closing the embedded form ends the editor as a window's does.
  Control<QToolButton>(*form, "OKButton").click();
  FreeClosedForms();
  EXPECT_EQ(FDialog->EditorForm(), nullptr);
  EXPECT_FALSE(FProbe.EditorOpen());
}

TEST_F(ComponentDialog, AModalRunShowsTheFilledFormAndEndsWithIt) {
  FDialog->SetShowLive(true);
  // The queued callback is given the form as the modal QDialog. Returning Rejected ends the run as
  // a Cancel does, so the gain typed inside goes back to 2.5.
  FDialogs.Modals.push_back([this](QDialog& d) {
    EXPECT_EQ(&d, Form());
    EXPECT_EQ(Control<QLineEdit>(d, "GainEdit").text(), "2.50");
    Type(Control<QLineEdit>(d, "GainEdit"), "4");
    return int(QDialog::Rejected);
  });
  FDialog->Execute(true);
  FreeClosedForms();
  EXPECT_EQ(FDialog->EditorForm(), nullptr);
  EXPECT_EQ(FProbe.Gain(), 2.5);
  EXPECT_FALSE(FProbe.EditorOpen());
}

TEST_F(ComponentDialog, LiveOffWritesWithoutUpdatingUntilUpdate) {
  FDialog->Execute();
  TProbeForm& form = *Form();
  // With Live off, typing writes 7.5 straight into the probe but raises no ParameterUpdate; only
  // the Update button adds one.
  Type(Control<QLineEdit>(form, "GainEdit"), "7.5");
  EXPECT_EQ(FProbe.Gain(), 7.5);
  EXPECT_EQ(FParameterUpdates, 0);
  Control<QToolButton>(form, "ToolButton1").click();
  EXPECT_EQ(FParameterUpdates, 1);
  // Live on: each change recomputes.
  Control<QAction>(form, "Live1").trigger();
  EXPECT_TRUE(form.ShowLive());
  EXPECT_FALSE(Control<QToolButton>(form, "ToolButton1").isVisible());
  Type(Control<QLineEdit>(form, "GainEdit"), "3");
  EXPECT_EQ(FParameterUpdates, 2);
}

// Cancel restores only the parameters: the gain returns to 2.5 while the input link stays. It
// recomputes once, releases the probe, skips KeepChanges and runs AfterClose once. The probe's own
// handler stays installed.
TEST_F(ComponentDialog, CancelRestoresTheParametersOnlyAndFreesTheForm) {
  sig::TSignal input;
  FProbe.SetInput(&input);
  FDialog->Execute();
  TProbeForm& form = *Form();
  Type(Control<QLineEdit>(form, "GainEdit"), "9");
  ASSERT_EQ(FProbe.Gain(), 9.0);
  Control<QToolButton>(form, "CancelButton").click();
  EXPECT_EQ(FProbe.Gain(), 2.5);
  EXPECT_EQ(FParameterUpdates, 1);
  EXPECT_FALSE(FProbe.EditorOpen());
  EXPECT_FALSE(FProbe.OnDisplayUpdate());
  EXPECT_EQ(FProbe.Input(), &input);
  EXPECT_EQ(form.Kept, 0);
  EXPECT_EQ(form.AfterCloses, 1);
  FreeClosedForms();
  EXPECT_EQ(FDialog->EditorForm(), nullptr);
  // The component's own handler still hears changes.
  FProbe.ParameterUpdate(nullptr);
  EXPECT_EQ(FParameterUpdates, 2);
}

// A form retargeted to a twin edits the twin, its controls as they stood:
// the editor-open flag and the display binding go with it, the first
// component hears nothing; retargeted back, the form edits the first again
// and its Cancel still restores the parameters it opened with. A closed form
// is retargeted no more.
TEST_F(ComponentDialog, ARetargetedFormEditsTheTwinUntilItIsRetargetedBack) {
  FDialog->SetShowLive(true);
  FDialog->Execute();
  TProbeForm& form = *Form();
  TProbe twin;
  twin.AssignTemplate(FProbe);
  int twinUpdates = 0;
  twin.SetOnParameterUpdate([&](classlib::TPersistent*) { ++twinUpdates; });
  // Retarget must neither refill nor redisplay, so the counts are taken here and compared just
  // after it.
  const int fills = form.Fills, displays = form.Displays;
  form.Retarget(twin);
  EXPECT_EQ(form.Component(), &twin);
  EXPECT_FALSE(FProbe.EditorOpen());
  EXPECT_FALSE(FProbe.OnDisplayUpdate());
  EXPECT_TRUE(twin.EditorOpen());
  EXPECT_EQ(form.Fills, fills);
  EXPECT_EQ(form.Displays, displays);
  Type(Control<QLineEdit>(form, "GainEdit"), "7");
  EXPECT_EQ(twin.Gain(), 7.0);
  EXPECT_EQ(FProbe.Gain(), 2.5);
  EXPECT_EQ(FParameterUpdates, 0);
  EXPECT_GT(twinUpdates, 0);
  // The display binding moved to the twin, so the twin's Update refreshes the form once.
  twin.Update();
  EXPECT_EQ(form.Displays, displays + 1);

  // The gain is 7 after the twin's edit, and it is copied back before the form returns to FProbe.
  // Cancel still restores 2.5, the value the form opened with.
  FProbe.AssignTemplate(twin);
  form.Retarget(FProbe);
  EXPECT_EQ(form.Component(), &FProbe);
  EXPECT_TRUE(FProbe.EditorOpen());
  EXPECT_FALSE(twin.EditorOpen());
  EXPECT_FALSE(twin.OnDisplayUpdate());
  FProbe.Update();
  EXPECT_EQ(form.Displays, displays + 2);
  Control<QToolButton>(form, "CancelButton").click();
  EXPECT_EQ(FProbe.Gain(), 2.5);
  EXPECT_FALSE(FProbe.EditorOpen());
  // Cancel closed the form, so this Retarget is ignored: the component stays FProbe and the twin's
  // editor flag stays false.
  form.Retarget(twin);
  EXPECT_EQ(form.Component(), &FProbe);
  EXPECT_FALSE(twin.EditorOpen());
  FreeClosedForms();
}

TEST_F(ComponentDialog, OkKeepsTheChangesAndEscapeCancels) {
  FDialog->Execute();
  // Live is off, so the typed 6 is only written; OK then keeps it, calls KeepChanges once and
  // recomputes once.
  Type(Control<QLineEdit>(*Form(), "GainEdit"), "6");
  TProbeForm* form = Form();
  Control<QToolButton>(*form, "OKButton").click();
  EXPECT_EQ(FProbe.Gain(), 6.0);
  EXPECT_EQ(form->Kept, 1);
  EXPECT_EQ(FParameterUpdates, 1);
  FreeClosedForms();

  FDialog->Execute();
  Type(Control<QLineEdit>(*Form(), "GainEdit"), "8");
  // Escape acts as Cancel and restores 6, the value the first run's OK kept, not the typed 8.
  QTest::keyClick(Form(), Qt::Key_Escape);
  EXPECT_EQ(FProbe.Gain(), 6.0);
  FreeClosedForms();
  EXPECT_EQ(FDialog->EditorForm(), nullptr);
}

TEST_F(ComponentDialog, TheWindowsCloseButtonClosesAsOk) {
  FDialog->Execute();
  Type(Control<QLineEdit>(*Form(), "GainEdit"), "5");
  // Closing the window through close() keeps the typed value, as OK does, and releases the probe.
  Form()->close();
  EXPECT_EQ(FProbe.Gain(), 5.0);
  EXPECT_FALSE(FProbe.EditorOpen());
}

TEST_F(ComponentDialog, SettingsFilesSaveAndLoadTheParameters) {
  FDialog->Execute();
  TProbeForm& form = *Form();
  const std::string file = FDir.File("probe.cfg");
  // Save1 and Load1 each take one queued file choice. The file is saved at gain 2.5, the gain is
  // changed to 7, and loading brings back 2.5 with one more fill (2) and no recompute.
  FDialogs.FileChoices.push_back(ui::TFileChoice{file, 1});
  Control<QAction>(form, "Save1").trigger();
  Type(Control<QLineEdit>(form, "GainEdit"), "7");
  ASSERT_EQ(FProbe.Gain(), 7.0);
  FDialogs.FileChoices.push_back(ui::TFileChoice{file, 1});
  Control<QAction>(form, "Load1").trigger();
  EXPECT_EQ(FProbe.Gain(), 2.5);
  EXPECT_EQ(Control<QLineEdit>(form, "GainEdit").text(), "2.50");
  EXPECT_EQ(form.Fills, 2);
  // No templates of its own: nothing is asked.
  EXPECT_TRUE(FDialogs.Shown.empty());
  EXPECT_EQ(FParameterUpdates, 0);
}

TEST_F(ComponentDialog, TheDisplayRefreshRunsAfterEachUpdateWhileTheFormIsOpen) {
  FDialog->Execute();
  TProbeForm& form = *Form();
  // The first refresh comes with Execute, then one per Update: 1 + 2 = 3.
  EXPECT_EQ(form.Displays, 1);
  FProbe.Update();
  FProbe.Update();
  EXPECT_EQ(form.Displays, 3);
}

TEST_F(ComponentDialog, TheContinuousItemFollowsAndSetsTheComponent) {
  FProbe.SetContinuous(false);
  FDialog->Execute();
  // The Continuous item is checked from the probe when the form opens, and triggering it writes
  // the flag back.
  QAction& item = Control<QAction>(*Form(), "Continuous1");
  EXPECT_FALSE(item.isChecked());
  item.trigger();
  EXPECT_TRUE(FProbe.Continuous());
}

TEST_F(ComponentDialog, AFormFreedWithItsDialogClosesTheEditor) {
  FDialog->Execute();
  QPointer<TProbeForm> form = Form();
  // Destroying the dialog destroys its form at once, with no flush needed, and unbinds the probe,
  // so the Update below reaches no freed form.
  FDialog.reset();
  EXPECT_TRUE(form.isNull());
  EXPECT_FALSE(FProbe.EditorOpen());
  EXPECT_FALSE(FProbe.OnDisplayUpdate());
  FProbe.Update();  // tells no form
}

TEST_F(ComponentDialog, AComponentFreedWhileItsFormIsOpenClosesTheForm) {
  auto probe = std::make_unique<TProbe>();
  FDialog->SetProbe(probe.get());
  FDialog->Execute();
  QPointer<TProbeForm> form = Form();
  ASSERT_FALSE(form.isNull());
  // Freeing the component nulls the form's Component and hides the form. The form is freed on the
  // next flush, and the dialog loses its source too, so Execute then opens nothing.
  probe.reset();
  EXPECT_EQ(form->Component(), nullptr);
  EXPECT_FALSE(form->isVisible());
  FreeClosedForms();
  EXPECT_TRUE(form.isNull());
  FDialog->Execute();  // no source any more
  EXPECT_EQ(FDialog->EditorForm(), nullptr);
}

TEST_F(ComponentDialog, AFillThatFailsFreesTheFormAndLeavesTheEditorClosed) {
  FProbe.FailFill = true;
  // The exception from FillControls comes out of Execute. The half-built form is freed, the probe
  // is released, and no ProbeForm is left open.
  EXPECT_THROW(FDialog->Execute(), classlib::Exception);
  EXPECT_EQ(FDialog->EditorForm(), nullptr);
  EXPECT_FALSE(FProbe.EditorOpen());
  EXPECT_FALSE(FProbe.OnDisplayUpdate());
  EXPECT_EQ(OpenForms(), 0);
}

TEST_F(ComponentDialog, AClosingUpdateThatFailsStillReleasesTheComponentAndSaysWhy) {
  FDialog->Execute();
  // Installed after Execute so that opening still works; only the recompute made on OK throws.
  FProbe.SetOnParameterUpdate([](classlib::TPersistent*) { throw classlib::Exception("Probe1: no input"); });
  Control<QToolButton>(*Form(), "OKButton").click();
  // The exception text is shown exactly once. The probe is still released and AfterClose still
  // runs; the form has not been flushed, so Form() is still valid.
  ASSERT_EQ(FDialogs.Shown.size(), 1u);
  EXPECT_EQ(FDialogs.Shown[0].Text, "Probe1: no input");
  EXPECT_FALSE(FProbe.EditorOpen());
  EXPECT_FALSE(FProbe.OnDisplayUpdate());
  EXPECT_EQ(Form()->AfterCloses, 1);
}

TEST_F(ComponentDialog, TheFormsEditsKeepTheirSettingsUnderTheDialogsName) {
  {
    // Written inside its own scope so the file is flushed and closed before Execute reads it. The
    // key is the settings root plus the dialog's name, and the section is the edit's object name.
    ui::TRegIniFile reg(std::string(numeric::NumoraSettingsRoot) + "\\ProbeDialog");
    reg.WriteString("GainEdit", "ReFormat", "0.0000");
    reg.WriteString("GainEdit", "Value", "123");
    reg.UpdateFile();
  }
  // Off: the path is set, nothing is read.
  FDialog->Execute();
  auto& edit = Control<TMtxFloatEdit>(*Form(), "GainEdit");
  EXPECT_EQ(edit.RegistryPath(), std::string(numeric::NumoraSettingsRoot) + "\\ProbeDialog");
  EXPECT_FALSE(edit.StoreInRegistry());
  EXPECT_EQ(edit.text(), "2.50");
  Form()->CloseForm(false);
  FreeClosedForms();

  // On: the stored format takes effect, the component's value is shown.
  FDialog->SetStoreInRegistry(true);
  // With storing on, the saved format 0.0000 is applied while the saved Value 123 is ignored, so
  // 2.5 shows as "2.5000".
  FDialog->Execute();
  auto& stored = Control<TMtxFloatEdit>(*Form(), "GainEdit");
  EXPECT_TRUE(stored.StoreInRegistry());
  EXPECT_EQ(stored.ReFormat(), "0.0000");
  EXPECT_EQ(stored.text(), "2.5000");
}

TEST(SpectrumAnalyzerDialog, HoldsItsSourceUntilTheSourceGoes) {
  // The analyzer is created before the dialog, so the dialog is destroyed first; resetting the
  // analyzer early shows that the dialog drops a source that has gone.
  auto analyzer = std::make_unique<sig::TSpectrumAnalyzer>();
  TSpectrumAnalyzerDialog dialog;
  // A new dialog starts with every option off and the default settings path.
  EXPECT_FALSE(dialog.ShowLive());
  EXPECT_FALSE(dialog.StayOnTop());
  EXPECT_FALSE(dialog.Docking());
  EXPECT_FALSE(dialog.StoreInRegistry());
  EXPECT_EQ(dialog.RegistryPath(), "\\Software\\Halvane\\Numora");
  dialog.SetSource(analyzer.get());
  EXPECT_EQ(dialog.Source(), analyzer.get());
  analyzer.reset();
  EXPECT_EQ(dialog.Source(), nullptr);
  // The dialog class is registered by name, so GetClass finds it.
  EXPECT_NE(classlib::GetClass("TSpectrumAnalyzerDialog"), nullptr);
}

}  // namespace
}  // namespace analysis_ui
