// The control window of a sound player.
//
// Tested by: analysis_ui/tests/SignalOutDialogTest.cpp
#include "analysis_ui/windows/SignalOutDialog.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <string>

#include "analysis_ui/windows/AudioDialogSupport.h"
#include "analysis_ui/dialogs/EditorControls.h"
#include "analysis_ui/controls/MtxFloatEdit.h"
#include "platform/classlib/SysUtils.h"
#include "platform/ui/Guarded.h"

namespace analysis_ui {

using chart_editors::CreateControl;
using editor_controls::BoundedIntPosition;

// Builds the playback box (a grid of labelled fields) and the statistics box side by side in the
// client area. It then adds Play, Stop and Pause to the window's edit menu and connects each
// control to its handler. The handlers read Output(), so they do nothing useful until the dialog
// has given the form a player.
TSignalOutDialogForm::TSignalOutDialogForm(QWidget* owner) : TComponentEditorForm(owner) {
  setObjectName("SignalOutDialogForm");
  setWindowTitle("Audio playback");
  resize(409, 233);

  PlaybackBox = CreateControl<QGroupBox>(ClientArea(), "PlaybackBox");
  DynamicsBox = CreateControl<QComboBox>(PlaybackBox, "DynamicsBox");
  // The item index stands for the sample width: index i means (i + 1) * 8 bits, the mapping
  // FillControls and DynamicsBoxChange both use.
  DynamicsBox->addItems(DynamicsItems());
  BuffersEdit = CreateControl<TMtxFloatEdit>(PlaybackBox, "BuffersEdit");
  // Whole buffers from 2 to 8, stepped by one.
  BuffersEdit->SetReFormat("0");
  BuffersEdit->SetIntegerIncrement(true);
  BuffersEdit->SetIncrement("1");
  BuffersEdit->SetMinValue("2");
  BuffersEdit->SetMaxValue("8");
  BufferLengthEdit = CreateControl<TMtxFloatEdit>(PlaybackBox, "BufferLengthEdit");
  // Buffer length in seconds, from 0.05 to 10; the player itself stores a size, converted by
  // BufferSizeOfSeconds and BufferSeconds.
  BufferLengthEdit->SetReFormat("0.00#");
  BufferLengthEdit->SetMinValue("0.05");
  BufferLengthEdit->SetMaxValue("10");
  ScaleFactorEdit = CreateControl<TMtxFloatEdit>(PlaybackBox, "ScaleFactorEdit");
  // Scale factor from 0 up to 1E38, shown without decimals.
  ScaleFactorEdit->SetReFormat("0");
  ScaleFactorEdit->SetMinValue("0");
  ScaleFactorEdit->SetMaxValue("1E38");
  auto* grid = new QGridLayout(PlaybackBox);
  AddFieldRow(*grid, 0, CreateControl<QLabel>(PlaybackBox, "DynamicsLabel", "Dynamics: "), DynamicsBox,
              CreateControl<QLabel>(PlaybackBox, "DynamicsUnitLabel", "[bit]"));
  AddFieldRow(*grid, 1, CreateControl<QLabel>(PlaybackBox, "BuffersLabel", "Buffers:"), BuffersEdit);
  AddFieldRow(*grid, 2, CreateControl<QLabel>(PlaybackBox, "BufferLengthLabel", "Buffer length:"), BufferLengthEdit,
              CreateControl<QLabel>(PlaybackBox, "BufferLengthUnitLabel", "[seconds]"));
  AddFieldRow(*grid, 3, CreateControl<QLabel>(PlaybackBox, "ScaleFactorLabel", "Scale factor:"), ScaleFactorEdit);
  // Column 1 holds the edits and takes all spare width; the empty row 4 takes spare height, so the
  // four rows stay packed at the top.
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(4, 1);

  StatisticsBox = CreateControl<QGroupBox>(ClientArea(), "StatisticsBox", "Statistics");
  MonitorFreqLabel = CreateControl<QLabel>(StatisticsBox, "MonitorFreqLabel");
  OverlappingLabel = CreateControl<QLabel>(StatisticsBox, "OverlappingLabel");
  SamplingFreqLabel = CreateControl<QLabel>(StatisticsBox, "SamplingFreqLabel");
  StereoLabel = CreateControl<QLabel>(StatisticsBox, "StereoLabel");
  auto* statistics = new QVBoxLayout(StatisticsBox);
  // The texts of these labels are written only by ShowStats.
  for (QLabel* label : {MonitorFreqLabel, OverlappingLabel, SamplingFreqLabel, StereoLabel})
    statistics->addWidget(label);
  statistics->addStretch(1);

  auto* clientLayout = new QHBoxLayout(ClientArea());
  clientLayout->setContentsMargins(0, 0, 0, 0);
  // Equal stretch factors make the two boxes share the width evenly.
  clientLayout->addWidget(PlaybackBox, 1);
  clientLayout->addWidget(StatisticsBox, 1);

  // The options menu: always live, so no "Live", "Continuous" nor "Update".
  LiveItem()->setVisible(false);
  ContinuousItem()->setVisible(false);
  // The override below passes true whatever it is given.
  SetShowLive(true);
  SaveItem()->setObjectName("Savesettings1");
  LoadItem()->setObjectName("Loadsettings1");
  WindowEditMenu()->addSeparator();
  PlayItem = WindowEditMenu()->addAction("Play");
  PlayItem->setObjectName("Play1");
  StopItem = WindowEditMenu()->addAction("Stop");
  StopItem->setObjectName("Stop1");
  PauseItem = WindowEditMenu()->addAction("Pause");
  PauseItem->setObjectName("Pause1");

  // activated is emitted only on a user's choice, so setting the index in FillControls does not
  // write the width back to the player.
  connect(DynamicsBox, &QComboBox::activated, this, ui::Guarded([this] { DynamicsBoxChange(); }));
  // textChanged also fires when code sets the text; the handlers return early through Quiet()
  // while Ready() is false.
  connect(BuffersEdit, &QLineEdit::textChanged, this, ui::Guarded([this] { BuffersEditChange(); }));
  connect(BufferLengthEdit, &QLineEdit::textChanged, this, ui::Guarded([this] { BufferLengthEditChange(); }));
  connect(ScaleFactorEdit, &QLineEdit::textChanged, this, ui::Guarded([this] { ScaleFactorEditChange(); }));
  // 0 is kept as 1 by the player: the field shows that once the user leaves it.
  connect(ScaleFactorEdit, &QLineEdit::editingFinished, this, ui::Guarded([this] {
            // Quiet() is checked first, so Output() is known to be non-null when it is read below.
            if (Quiet()) return;
            // Ready is turned off around SetPosition so that the textChanged it causes does not
            // run ScaleFactorEditChange and write the shown value back.
            SetReady(false);
            ScaleFactorEdit->SetPosition(Output()->ScaleFactor());
            SetReady(true);
          }));
  connect(PlayItem, &QAction::triggered, this, ui::Guarded([this] { PlayClick(); }));
  connect(StopItem, &QAction::triggered, this, ui::Guarded([this] { StopClick(); }));
  connect(PauseItem, &QAction::triggered, this, ui::Guarded([this] { PauseClick(); }));
}

// The argument is ignored: the base class is always told true.
void TSignalOutDialogForm::SetShowLive(bool) { TComponentEditorForm::SetShowLive(true); }

void TSignalOutDialogForm::FillControls() {
  // Dereferenced without a check, so this must run only after the dialog has set a TSignalOut as
  // the component.
  const sig::TSignalOut& output = *Output();
  // Inverse of the index mapping. For example, 16 bits gives index 1 and 24 bits gives index 2;
  // integer division drops any remainder first.
  DynamicsBox->setCurrentIndex(output.Quantization() / 8 - 1);
  BuffersEdit->SetIntPosition(output.NumBuffers());
  BufferLengthEdit->SetPosition(BufferSeconds(output));
  ScaleFactorEdit->SetPosition(output.ScaleFactor());
  EnableControls();
}

void TSignalOutDialogForm::EnableControls() {
  const sig::TSignalOut* output = Output();
  // The player is idle when there is none or it is not active. The format fields and Play are
  // enabled only while idle; Stop and Pause only while it plays. ScaleFactorEdit is not in the
  // list, so it stays editable during playback.
  const bool idle = output == nullptr || !output->Active();
  for (QWidget* control : std::initializer_list<QWidget*>{BuffersEdit, BufferLengthEdit, DynamicsBox})
    control->setEnabled(idle);
  PlayItem->setEnabled(idle);
  StopItem->setEnabled(!idle);
  PauseItem->setEnabled(!idle);
}

void TSignalOutDialogForm::ShowStats() {
  const sig::TSignalOut* output = Output();
  // Without a player, the labels and the enabled states are left as they were.
  if (output == nullptr) return;
  using classlib::FormatFloat;
  MonitorFreqLabel->setText(
      QString::fromStdString("Monitor frequency: " + FormatFloat("0.0", output->MonitorFreq()) + " [Hz]"));
  OverlappingLabel->setText(QString::fromStdString("Overlapping: " + FormatFloat("0", output->Overlapping()) + " [%]"));
  SamplingFreqLabel->setText(
      QString::fromStdString("Sampling frequency: " + FormatFloat("0", output->SamplingFrequency()) + " [Hz]"));
  StereoLabel->setText(output->Stereo() ? "Stereo: True" : "Stereo: False");
  // The buffer length field is rewritten from the player on each refresh. EnableControls then
  // matches the menu and fields to Active, even when playback was started elsewhere.
  ShowBufferSeconds(*BufferLengthEdit, *Output());
  EnableControls();
}

void TSignalOutDialogForm::Changed() { ApplyChange(); }

void TSignalOutDialogForm::DynamicsBoxChange() {
  // Quiet() is tested first so that Active() is never called on a null player. An index below 0
  // means nothing is selected.
  if (Quiet() || Output()->Active() || DynamicsBox->currentIndex() < 0) return;
  // For example, index 2 gives (2 + 1) * 8 = 24 bits.
  Output()->SetQuantization(static_cast<std::uint16_t>((DynamicsBox->currentIndex() + 1) * 8));
  // The shown seconds are recomputed from the player after the width has changed.
  ShowBufferSeconds(*BufferLengthEdit, *Output());
  Changed();
}

void TSignalOutDialogForm::BuffersEditChange() {
  if (Quiet() || Output()->Active()) return;
  Output()->SetNumBuffers(BoundedIntPosition(*BuffersEdit));
  Changed();
}

void TSignalOutDialogForm::BufferLengthEditChange() {
  if (Quiet() || Output()->Active()) return;
  // The seconds typed are converted to the player's buffer size before they are stored.
  Output()->SetBufferSize(BufferSizeOfSeconds(*Output(), BufferLengthEdit->Position()));
  Changed();
}

void TSignalOutDialogForm::ScaleFactorEditChange() {
  // There is no Active() test here, unlike the format handlers: the scale factor may change while
  // playing.
  if (Quiet()) return;
  Output()->SetScaleFactor(ScaleFactorEdit->Position());
  Changed();
}

void TSignalOutDialogForm::PlayClick() {
  if (Output() == nullptr) return;
  Output()->Start();
  // ShowStats refreshes the labels and moves the enabled state from Play to Stop and Pause
  // according to the player's Active().
  ShowStats();
}

void TSignalOutDialogForm::StopClick() {
  if (Output() == nullptr) return;
  Output()->Stop();
  ShowStats();
}

void TSignalOutDialogForm::PauseClick() {
  if (Output() == nullptr) return;
  // Pause toggles the player's paused state. Nothing is refreshed, so the menu's enabled states
  // stay as they are.
  Output()->SetPaused(!Output()->Paused());
}

void RegisterSignalOutDialog() {
  // The form is registered under its class name, the key the component dialog uses to find it.
  chart_editors::RegisterEditorForm("TSignalOutDialogForm", chart_editors::EditorFormFactory<TSignalOutDialogForm>());
}

void UnregisterSignalOutDialog() { chart_editors::UnRegisterEditorForm("TSignalOutDialogForm"); }

}  // namespace analysis_ui
