// The base of the component editor forms: tool bar, options menu, filling,
// the live update and closing.
//
// Tested by: analysis_ui/tests/ComponentDialogTest.cpp
#include "analysis_ui/dialogs/ComponentEditorForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "platform/classlib/Exception.h"
#include "analysis_ui/dialogs/EditorControls.h"
#include "analysis_ui/dialogs/MtxTemplateFiles.h"
#include "platform/ui/Guarded.h"
#include "signal/core/StreamTemplates.h"

namespace analysis_ui {

namespace {

QToolButton* CreateToolButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setAutoRaise(true);
  return button;
}

QAction* CreateMenuItem(QMenu* menu, const char* name, const QString& caption, bool checkable) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  item->setCheckable(checkable);
  return item;
}

}  // namespace

// The link calls this when the component it holds is freed; deleteLater defers the form's deletion
// to the event loop, so the form is not deleted while the callback still runs.
TComponentEditorForm::TComponentEditorForm(QWidget* owner)
    : TEditorForm(owner), FComponent([this](sig::TAnalysis*) {
        // Nothing is left to edit: the form goes without touching the component.
        SetTag(nullptr);
        // FClosed is set before the form hides, so FormClose returns at once and the destructor
        // skips Release; neither may touch a component that is being freed.
        FClosed = true;
        hide();
        deleteLater();
      }) {
  // The client area takes all spare height (stretch 1) above the panel that carries the tool bar.
  FLayout = new QVBoxLayout(this);
  FLayout->setContentsMargins(4, 4, 4, 4);
  FClientArea = new QWidget(this);
  FClientArea->setObjectName("ClientArea");
  FLayout->addWidget(FClientArea, 1);

  auto* editPanel = new QWidget(this);
  editPanel->setObjectName("EditPanel");
  auto* panelLayout = new QHBoxLayout(editPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* editBar = new QWidget(editPanel);
  editBar->setObjectName("EditBar");
  auto* barLayout = new QHBoxLayout(editBar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  barLayout->setSpacing(2);
  FOKButton = CreateToolButton(editBar, "OKButton", "OK");
  FCancelButton = CreateToolButton(editBar, "CancelButton", "Cancel");
  FOptionsButton = CreateToolButton(editBar, "OptionsButton", "Options");
  FUpdateButton = CreateToolButton(editBar, "ToolButton1", "Update");
  for (QToolButton* b : {FOKButton, FCancelButton, FOptionsButton, FUpdateButton}) barLayout->addWidget(b);
  panelLayout->addWidget(editBar);
  // The stretch keeps the tool bar packed against the left edge of its panel.
  panelLayout->addStretch(1);
  FLayout->addWidget(editPanel);

  FWindowEditMenu = new QMenu(this);
  FWindowEditMenu->setObjectName("WindowEditMenu");
  FLive = CreateMenuItem(FWindowEditMenu, "Live1", "Live", true);
  FContinuous = CreateMenuItem(FWindowEditMenu, "Continuous1", "Continuous", true);
  FWindowEditMenu->addSeparator();
  FStayOnTop = CreateMenuItem(FWindowEditMenu, "Stayontop1", "Stay on top", true);
  FDock = CreateMenuItem(FWindowEditMenu, "Dock1", "Dock", true);
  FWindowEditMenu->addSeparator();
  FSave = CreateMenuItem(FWindowEditMenu, "Save1", "Save settings...", false);
  FLoad = CreateMenuItem(FWindowEditMenu, "Load1", "Load settings...", false);
  // With InstantPopup, pressing Options opens the menu directly, without a separate arrow part.
  FOptionsButton->setMenu(FWindowEditMenu);
  FOptionsButton->setPopupMode(QToolButton::InstantPopup);
  // The item starts from the window's real flag, so it agrees with the window before any
  // SetStayOnTop call.
  FStayOnTop->setChecked(windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  // OK and Cancel both close through CloseForm; only Cancel sets FCancelled, which makes FormClose
  // restore the backup instead of calling KeepChanges.
  connect(FOKButton, &QToolButton::clicked, this, ui::Guarded([this] { CloseForm(false); }));
  connect(FCancelButton, &QToolButton::clicked, this, ui::Guarded([this] { CloseForm(true); }));
  // UpdateClick calls ParameterUpdate on Component() without checking it, so a click before
  // UpdateControls has found a component does nothing.
  connect(FUpdateButton, &QToolButton::clicked, this, ui::Guarded([this] {
            if (Component() != nullptr) UpdateClick();
          }));
  // The triggered signal passes the item's new checked state, which each setter stores again and
  // acts on.
  connect(FLive, &QAction::triggered, this, ui::Guarded([this](bool on) { SetShowLive(on); }));
  connect(FContinuous, &QAction::triggered, this, ui::Guarded([this](bool on) { SetContinuous(on); }));
  connect(FStayOnTop, &QAction::triggered, this, ui::Guarded([this](bool on) { SetStayOnTop(on); }));
  connect(FDock, &QAction::triggered, this, ui::Guarded([this](bool on) { SetDocking(on); }));
  connect(FSave, &QAction::triggered, this, ui::Guarded([this] { SaveSettings(); }));
  connect(FLoad, &QAction::triggered, this, ui::Guarded([this] { LoadSettings(); }));
}

// A form freed without running FormClose (for example by its dialog) still lets go of the
// component; after FormClose, or after the component was freed, FClosed makes this skip.
TComponentEditorForm::~TComponentEditorForm() {
  if (!FClosed) Release();
}

// The checked state of the menu items is the only store of these four options.
bool TComponentEditorForm::ShowLive() const { return FLive->isChecked(); }
bool TComponentEditorForm::StayOnTop() const { return FStayOnTop->isChecked(); }
bool TComponentEditorForm::Docking() const { return FDock->isChecked(); }
bool TComponentEditorForm::Continuous() const { return FContinuous->isChecked(); }

// FComponent.Set runs even with nullptr, so a Tag that holds no sig::TAnalysis also drops any
// component linked before.
void TComponentEditorForm::UpdateControls(bool Copy) {
  auto* component = dynamic_cast<sig::TAnalysis*>(Tag());
  FComponent.Set(component);
  if (component == nullptr) return;
  if (Copy) {
    // The backup is created once, through the component's class info and with no owner, then
    // reused: a later UpdateControls(true) only assigns fresh parameters into it.
    if (!FBackup) {
      FBackup.reset(dynamic_cast<sig::TAnalysis*>(component->ClassInfo().Create(nullptr)));
      if (!FBackup) throw classlib::Exception("Cannot copy " + component->ClassInfo().ClassName());
    }
    FBackup->AssignTemplate(*component);
  }
  // Handlers check FReady, so controls set while filling write nothing back; the catch restores
  // the flag before rethrowing, so a failed fill still leaves a form that responds.
  FReady = false;
  try {
    FContinuous->setChecked(component->Continuous());
    FillControls();
  } catch (...) {
    FReady = true;
    throw;
  }
  FReady = true;
  // Binding and the first refresh happen only after a fill that succeeded.
  BindDisplay(*component);
  DisplayUpdate();
}

void TComponentEditorForm::BindDisplay(sig::TAnalysis& component) {
  // A refresh that fails is reported; the component's update it ends stays good.
  component.SetOnDisplayUpdate([this](classlib::TPersistent*) { ui::RunGuarded([this] { DisplayUpdate(); }); });
}

void TComponentEditorForm::Retarget(sig::TAnalysis& Value) {
  sig::TAnalysis* previous = Component();
  // A closed form, a form without a component, or the same component does nothing; otherwise the
  // old component is released before the new one is marked open, so only one of them is marked at
  // a time.
  if (FClosed || previous == nullptr || previous == &Value) return;
  previous->SetEditorOpen(false);
  previous->SetOnDisplayUpdate(nullptr);
  SetTag(&Value);
  FComponent.Set(&Value);
  Value.SetEditorOpen(true);
  BindDisplay(Value);
}

// The caller's Ready state is saved and put back rather than set to true, so a nested call, or one
// made during UpdateControls, stays quiet until the outermost call ends.
void TComponentEditorForm::Quietly(const std::function<void()>& Body) {
  const bool ready = Ready();
  SetReady(false);
  try {
    Body();
  } catch (...) {
    SetReady(ready);
    throw;
  }
  SetReady(ready);
}

void TComponentEditorForm::ApplyChange() {
  // Example: a handler that runs while FillControls sets a spin value sees FReady false and
  // returns here without recomputing.
  if (ShowLive() && FReady && Component() != nullptr) Component()->ParameterUpdate(this);
}

void TComponentEditorForm::CloseForm(bool Cancel) {
  // The flag must be set before close(), because closeEvent reaches FormClose, which reads it to
  // choose RestoreBackup.
  if (Cancel) FCancelled = true;
  close();
}

void TComponentEditorForm::SetShowLive(bool Value) {
  FLive->setChecked(Value);
  // With Live on, every change recomputes at once, so the manual Update button is hidden.
  FUpdateButton->setVisible(!Value);
}

void TComponentEditorForm::SetContinuous(bool Value) {
  FContinuous->setChecked(Value);
  // Without a component only the menu item changes; the next UpdateControls sets it from the
  // component.
  if (Component() != nullptr) Component()->SetContinuous(Value);
}

void TComponentEditorForm::SetStayOnTop(bool Value) {
  FStayOnTop->setChecked(Value);
  // A form embedded in a parent only keeps the menu state, and an unchanged flag is skipped
  // because setWindowFlag would hide the window for nothing.
  if (!isWindow() || windowFlags().testFlag(Qt::WindowStaysOnTopHint) == Value) return;
  // Changing a window's flags hides it; a window on the screen comes back at once.
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, Value);
  if (visible) show();
}

void TComponentEditorForm::SetDocking(bool Value) { FDock->setChecked(Value); }

void TComponentEditorForm::SaveSettings() {
  if (Component() != nullptr) SaveTemplates(*Component(), this);
}

void TComponentEditorForm::LoadSettings() {
  if (Component() == nullptr) return;
  sig::TStreamTemplates* templates = AppendableTemplates();
  // With appendable templates the load may keep the templates held before; a load that returns
  // false changes no control.
  const bool loaded = templates != nullptr
                          ? editor_controls::LoadTemplatesKeeping(*Component(), *templates, AppendTemplatesQuestion(), this)
                          : LoadTemplates(*Component(), this);
  if (!loaded) return;
  // false leaves the backup as it was when the form opened, so Cancel still undoes the load.
  UpdateControls(false);
  // What was loaded shows at once while Live is on, as any change does.
  ApplyChange();
}

// Rejected (Escape, reject()) counts as Cancel; the result is stored before the close so a modal
// exec still returns it.
void TComponentEditorForm::done(int result) {
  setResult(result);
  CloseForm(result == QDialog::Rejected);
}

void TComponentEditorForm::RestoreBackup() {
  // Without a backup (UpdateControls never copied) Cancel leaves the component as it is.
  if (FBackup) Component()->AssignTemplate(*FBackup);
}

// Reached only from FormClose, after it checked that Component() is set.
void TComponentEditorForm::ClosingUpdate() { Component()->ParameterUpdate(this); }

void TComponentEditorForm::UpdateClick() { Component()->ParameterUpdate(this); }

void TComponentEditorForm::closeEvent(QCloseEvent* event) {
  event->accept();
  // The close is always accepted, but the form is freed only when FormClose ran its steps now; a
  // later close event does not queue a second deletion.
  if (FormClose()) deleteLater();
}

bool TComponentEditorForm::FormClose() {
  if (FClosed) return false;
  // FClosed is set first, so a close event raised from inside a step, or the destructor, runs
  // nothing a second time.
  FClosed = true;
  if (Component() == nullptr) return true;
  // Every step runs, whatever an earlier one raised: the component must not
  // stay marked open or keep calling a form that is gone.
  std::exception_ptr failure;
  // Each step catches everything and only the first exception is kept, so a failing RestoreBackup,
  // for example, still clears the editor-open flag and the display handler; that exception is
  // shown after all steps.
  auto step = [&failure](auto&& body) {
    try {
      body();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  };
  // The restore comes before ClosingUpdate, so after Cancel the component recomputes with its
  // original parameters.
  step([this] { FCancelled ? RestoreBackup() : KeepChanges(); });
  step([this] { Component()->SetEditorOpen(false); });
  step([this] { ClosingUpdate(); });
  step([this] { Component()->SetOnDisplayUpdate(nullptr); });
  step([this] { AfterClose(); });
  if (failure) ui::ShowException(failure);
  return true;
}

// Unlike FormClose, there is no restore, no recomputation and no AfterClose here.
void TComponentEditorForm::Release() {
  sig::TAnalysis* component = Component();
  if (component == nullptr) return;
  component->SetEditorOpen(false);
  component->SetOnDisplayUpdate(nullptr);
}

}  // namespace analysis_ui
