// The control window of a sound recorder.
//
// Tested by: analysis_ui/tests/SignalInDialogTest.cpp
#include "analysis_ui/windows/SignalInDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "analysis_ui/windows/AudioDialogSupport.h"
#include "analysis_ui/dialogs/EditorControls.h"
#include "analysis_ui/controls/MtxFloatEdit.h"
#include "numeric/MathCore.h"
#include "platform/classlib/SysUtils.h"
#include "platform/ui/Guarded.h"

namespace analysis_ui {

using chart_editors::CreateControl;
using editor_controls::BoundedIntPosition;

namespace {

// The mixer's destination that records.
constexpr std::int32_t RecordingDestination = 1;
// Milliseconds the recording runs between two readings of a calibration.
constexpr int CalibrationInterval = 200;

// Turns a float edit into a whole-number field: format "0", integer steps of one, and bounds given
// as text. It serves the buffer count (2..8), the auto trigger lag (30..300), the trigger delay
// (-100000..100000) and the calibration target (1..100).
void MakeIntegerEdit(TMtxFloatEdit& edit, const char* minimum, const char* maximum) {
  edit.SetReFormat("0");
  edit.SetIntegerIncrement(true);
  edit.SetIncrement("1");
  edit.SetMinValue(minimum);
  edit.SetMaxValue(maximum);
}

}  // namespace

// Builds the three tabs, the calibration timer and the Record and Stop menu items, then connects
// each control to its handler. The mixer sources are read last, after every widget that
// FillMixerSources enables, disables or fills exists. No recorder is attached yet, so nothing here
// calls Input().
TSignalInDialogForm::TSignalInDialogForm(QWidget* owner)
    : TComponentEditorForm(owner),
      FMixer(std::make_unique<sig::TSignalOSMixer>()),
      FSignal(std::make_unique<sig::TSignal>()) {
  setObjectName("SignalInDialogForm");
  setWindowTitle("Audio recording");
  resize(402, 267);
  FSignal->SetSamplingFrequency(1.0);

  // Zero margins let the tab control fill the client area to its edges.
  auto* clientLayout = new QVBoxLayout(ClientArea());
  clientLayout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = CreateControl<QTabWidget>(ClientArea(), "PageControl1");
  clientLayout->addWidget(PageControl1);

  // Page "Basic".
  BasicSheet = CreateControl<QWidget>(PageControl1, "BasicSheet");
  PageControl1->addTab(BasicSheet, "Basic");
  RecordingBox = CreateControl<QGroupBox>(BasicSheet, "RecordingBox", "Recording");
  FSEdit = CreateControl<TMtxFloatEdit>(RecordingBox, "FSEdit");
  FSEdit->SetReFormat("0");
  FSEdit->SetIncrement("1");
  // A rate of 0 would make the buffer length endless; the rate counts whole hertz.
  FSEdit->SetMinValue("1");
  FSEdit->SetMaxValue("INF");
  DynamicsEditBox = CreateControl<QComboBox>(RecordingBox, "DynamicsEditBox");
  DynamicsEditBox->addItems(DynamicsItems());
  DeviceBox = CreateControl<QComboBox>(RecordingBox, "DeviceBox");
  BuffersEdit = CreateControl<TMtxFloatEdit>(RecordingBox, "BuffersEdit");
  MakeIntegerEdit(*BuffersEdit, "2", "8");
  BufferLengthEdit = CreateControl<TMtxFloatEdit>(RecordingBox, "BufferLengthEdit");
  // The length is in seconds, shown with two or three decimals, from 0.05 to 10.
  BufferLengthEdit->SetReFormat("0.00#");
  BufferLengthEdit->SetMinValue("0.05");
  BufferLengthEdit->SetMaxValue("10");
  StereoBox = CreateControl<QCheckBox>(RecordingBox, "StereoBox", "Stereo");
  auto* recordingGrid = new QGridLayout(RecordingBox);
  // Rows 0 to 4 hold a label, a field and, where given, a unit label. The stereo box goes below
  // them in column 1, so it lines up with the fields.
  AddFieldRow(*recordingGrid, 0, CreateControl<QLabel>(RecordingBox, "FSLabel", "Sampling freq:"), FSEdit,
         CreateControl<QLabel>(RecordingBox, "FSUnitLabel", "[Hz]"));
  AddFieldRow(*recordingGrid, 1, CreateControl<QLabel>(RecordingBox, "DynamicsLabel", "Dynamics: "), DynamicsEditBox,
         CreateControl<QLabel>(RecordingBox, "DynamicsUnitLabel", "[bit]"));
  AddFieldRow(*recordingGrid, 2, CreateControl<QLabel>(RecordingBox, "DeviceLabel", "Source:"), DeviceBox);
  AddFieldRow(*recordingGrid, 3, CreateControl<QLabel>(RecordingBox, "BuffersLabel", "Buffers:"), BuffersEdit);
  AddFieldRow(*recordingGrid, 4, CreateControl<QLabel>(RecordingBox, "BufferLengthLabel", "Buffer length:"),
         BufferLengthEdit, CreateControl<QLabel>(RecordingBox, "BufferLengthUnitLabel", "[s]"));
  recordingGrid->addWidget(StereoBox, 5, 1);
  NoDeviceLabel = CreateControl<QLabel>(RecordingBox, "NoDeviceLabel", "No recording device was found.");
  NoDeviceLabel->setWordWrap(true);
  NoDeviceLabel->hide();
  // The no-device notice spans all three columns of row 6 and stays hidden unless FillMixerSources
  // finds no card.
  recordingGrid->addWidget(NoDeviceLabel, 6, 0, 1, 3);
  // Only the field column grows when the window widens.
  recordingGrid->setColumnStretch(1, 1);
  StatisticsBox = CreateControl<QGroupBox>(BasicSheet, "StatisticsBox", "Statistics");
  MonitorFreqLabel = CreateControl<QLabel>(StatisticsBox, "MonitorFreqLabel");
  OverlappingLabel = CreateControl<QLabel>(StatisticsBox, "OverlappingLabel");
  // Room for a monitor of a few kilohertz, so that the window does not widen
  // as the figures grow.
  MonitorFreqLabel->setMinimumWidth(MonitorFreqLabel->fontMetrics().horizontalAdvance("Monitor frequency: 0000.0 [Hz]"));
  auto* statisticsLayout = new QVBoxLayout(StatisticsBox);
  statisticsLayout->addWidget(MonitorFreqLabel);
  statisticsLayout->addWidget(OverlappingLabel);
  statisticsLayout->addStretch(1);
  auto* basicLayout = new QHBoxLayout(BasicSheet);
  // The recording box and the statistics share the page's width three to two.
  basicLayout->addWidget(RecordingBox, 3);
  basicLayout->addWidget(StatisticsBox, 2);

  // Page "Triggering/Monitor".
  TriggerSheet = CreateControl<QWidget>(PageControl1, "TriggerSheet");
  PageControl1->addTab(TriggerSheet, "Triggering/Monitor");
  ConfigurationBox = CreateControl<QGroupBox>(TriggerSheet, "ConfigurationBox", "Configuration");
  AutoTriggerLagBox = CreateControl<TMtxFloatEdit>(ConfigurationBox, "AutoTriggerLagBox");
  MakeIntegerEdit(*AutoTriggerLagBox, "30", "300");
  TriggerBox = CreateControl<QComboBox>(ConfigurationBox, "TriggerBox");
  // The item order matters: FillControls and TriggerChange convert between this index and the
  // recorder's trigger enums directly, so index 0 is the first enumerator.
  TriggerBox->addItems({"None", "Single", "Auto"});
  TriggerModeBox = CreateControl<QComboBox>(ConfigurationBox, "TriggerModeBox");
  TriggerModeBox->addItems({"Crossing", "Above/Below", "Peak"});
  TriggerPositionBox = CreateControl<QComboBox>(ConfigurationBox, "TriggerPositionBox");
  TriggerPositionBox->addItems({"After", "Before", "Center", "User"});
  TriggerChannelBox = CreateControl<QComboBox>(ConfigurationBox, "TriggerChannelBox");
  TriggerChannelBox->addItems({"Left", "Right"});
  TriggerAboveEdit = CreateControl<TMtxFloatEdit>(ConfigurationBox, "TriggerAboveEdit");
  TriggerBelowEdit = CreateControl<TMtxFloatEdit>(ConfigurationBox, "TriggerBelowEdit");
  TriggerDelayEdit = CreateControl<TMtxFloatEdit>(ConfigurationBox, "TriggerDelayEdit");
  MakeIntegerEdit(*TriggerDelayEdit, "-100000", "100000");
  auto* configurationGrid = new QGridLayout(ConfigurationBox);
  auto label = [this](const char* name, const char* text) {
    return CreateControl<QLabel>(ConfigurationBox, name, text);
  };
  AddFieldRow(*configurationGrid, 0, label("AutoTriggerLagLabel", "Auto trigger lag:"), AutoTriggerLagBox);
  AddFieldRow(*configurationGrid, 1, label("TriggerLabel", "Trigger:"), TriggerBox);
  AddFieldRow(*configurationGrid, 2, label("TriggerModeLabel", "Trigger mode"), TriggerModeBox);
  AddFieldRow(*configurationGrid, 3, label("TriggerPositionLabel", "Trigger position:"), TriggerPositionBox);
  // Rows 0 to 3 are used again, now with the trailing 2, so the channel, thresholds and delay sit
  // beside the first four fields in the same grid.
  AddFieldRow(*configurationGrid, 0, label("TriggerChannelLabel", "Trigger channel:"), TriggerChannelBox, nullptr, 2);
  AddFieldRow(*configurationGrid, 1, label("TriggerAboveLabel", "Trigger if above:"), TriggerAboveEdit, nullptr, 2);
  AddFieldRow(*configurationGrid, 2, label("TriggerBelowLabel", "Trigger if below:"), TriggerBelowEdit, nullptr, 2);
  AddFieldRow(*configurationGrid, 3, label("TriggerDelayLabel", "Trigger delay:"), TriggerDelayEdit, nullptr, 2);
  TriggerResetBox = CreateControl<QGroupBox>(TriggerSheet, "TriggerResetBox", "Trigger reset");
  TriggerCatchUpLabel = CreateControl<QLabel>(TriggerResetBox, "TriggerCatchUpLabel");
  TriggerCountLabel = CreateControl<QLabel>(TriggerResetBox, "TriggerCountLabel");
  ResetCatchUpsButton = CreateControl<QToolButton>(TriggerResetBox, "ResetCatchUpsButton", "Reset counters");
  ResetCatchUpsButton->setAutoRaise(true);
  ResetTriggerButton = CreateControl<QToolButton>(TriggerResetBox, "ResetTriggerButton", "Reset trigger");
  ResetTriggerButton->setAutoRaise(true);
  auto* resetLayout = new QGridLayout(TriggerResetBox);
  resetLayout->addWidget(TriggerCatchUpLabel, 0, 0);
  resetLayout->addWidget(TriggerCountLabel, 1, 0);
  resetLayout->addWidget(ResetCatchUpsButton, 0, 1);
  resetLayout->addWidget(ResetTriggerButton, 1, 1);
  // The counter labels take the spare width, which keeps the reset buttons at the right.
  resetLayout->setColumnStretch(0, 1);
  auto* triggerLayout = new QVBoxLayout(TriggerSheet);
  triggerLayout->addWidget(ConfigurationBox);
  triggerLayout->addWidget(TriggerResetBox);
  triggerLayout->addStretch(1);

  // Page "Gain control".
  GainSheet = CreateControl<QWidget>(PageControl1, "GainSheet");
  PageControl1->addTab(GainSheet, "Gain control");
  CalibrationBox = CreateControl<QGroupBox>(GainSheet, "CalibrationBox", "Calibration");
  CalibrationEdit = CreateControl<TMtxFloatEdit>(CalibrationBox, "CalibrationEdit");
  MakeIntegerEdit(*CalibrationEdit, "1", "100");
  CalibrationEdit->SetIntPosition(50);
  auto* calibrationLayout = new QHBoxLayout(CalibrationBox);
  calibrationLayout->addWidget(CreateControl<QLabel>(CalibrationBox, "TargetLabel", "Target:"));
  calibrationLayout->addWidget(CalibrationEdit);
  calibrationLayout->addWidget(CreateControl<QLabel>(CalibrationBox, "TargetUnitLabel", "[% of dynamic range]"));
  calibrationLayout->addStretch(1);
  VolumeBox = CreateControl<QGroupBox>(GainSheet, "VolumeBox", "Volume");
  VolumeBar = CreateControl<QSlider>(VolumeBox, "VolumeBar");
  VolumeBar->setOrientation(Qt::Horizontal);
  // The bar always spans 0..65536, whatever the card's range. BarOfVolume and VolumeOfBar convert
  // between the two. The page step is 65536 / 16 = 4096.
  VolumeBar->setRange(0, VolumeRange);
  VolumeBar->setTickInterval(2000);
  VolumeBar->setTickPosition(QSlider::TicksBelow);
  VolumeBar->setPageStep(VolumeRange / 16);
  CalibrateButton = CreateControl<QPushButton>(VolumeBox, "CalibrateButton", "Calibrate");
  // Enter in a field would press the window's first button otherwise.
  CalibrateButton->setAutoDefault(false);
  auto* volumeLayout = new QHBoxLayout(VolumeBox);
  volumeLayout->addWidget(VolumeBar, 1);
  volumeLayout->addWidget(CalibrateButton);
  auto* gainLayout = new QVBoxLayout(GainSheet);
  gainLayout->addWidget(CalibrationBox);
  gainLayout->addWidget(VolumeBox);
  gainLayout->addStretch(1);

  // The timer is parented to the form and runs only from CalibrateButtonClick until
  // StopCalibration or the destructor stops it.
  CalibrationTimer = new QTimer(this);
  CalibrationTimer->setObjectName("CalibrationTimer");
  CalibrationTimer->setInterval(CalibrationInterval);

  // The options menu: no "Continuous" (a recorder always runs on).
  ContinuousItem()->setVisible(false);
  SaveItem()->setObjectName("Savesettings1");
  LoadItem()->setObjectName("Loadsettings1");
  WindowEditMenu()->addSeparator();
  RecordItem = WindowEditMenu()->addAction("Record");
  RecordItem->setObjectName("Record1");
  StopItem = WindowEditMenu()->addAction("Stop");
  StopItem->setObjectName("Stop1");

  // textChanged also fires when the code writes a field, as FillControls does. The format and
  // trigger handlers therefore return through Quiet() until the form is ready and has a recorder.
  connect(FSEdit, &QLineEdit::textChanged, this, ui::Guarded([this] { FSEditChange(); }));
  connect(DynamicsEditBox, &QComboBox::activated, this, ui::Guarded([this] { DynamicsEditBoxChange(); }));
  connect(BuffersEdit, &QLineEdit::textChanged, this, ui::Guarded([this] { BuffersEditChange(); }));
  connect(BufferLengthEdit, &QLineEdit::textChanged, this, ui::Guarded([this] { BufferLengthEditChange(); }));
  connect(StereoBox, &QCheckBox::clicked, this, ui::Guarded([this] { StereoBoxClick(); }));
  // One handler serves all eight trigger controls: each lambda captures its own control, and
  // TriggerChange tells them apart by pointer.
  for (QComboBox* box : {TriggerBox, TriggerModeBox, TriggerPositionBox, TriggerChannelBox})
    connect(box, &QComboBox::activated, this, ui::Guarded([this, box] { TriggerChange(box); }));
  for (TMtxFloatEdit* edit : {AutoTriggerLagBox, TriggerAboveEdit, TriggerBelowEdit, TriggerDelayEdit})
    connect(edit, &QLineEdit::textChanged, this, ui::Guarded([this, edit] { TriggerChange(edit); }));
  // valueChanged fires for user drags, for MoveVolume during calibration and for ShowVolume. Only
  // the last is kept from reaching the mixer, by FShowingVolume.
  connect(VolumeBar, &QSlider::valueChanged, this, ui::Guarded([this] { VolumeBarChange(); }));
  connect(DeviceBox, &QComboBox::activated, this, ui::Guarded([this] { DeviceBoxChange(); }));
  connect(CalibrationEdit, &QLineEdit::textChanged, this, ui::Guarded([this] { CalibrationEditChange(); }));
  connect(CalibrateButton, &QPushButton::clicked, this, ui::Guarded([this] { CalibrateButtonClick(); }));
  connect(CalibrationTimer, &QTimer::timeout, this, ui::Guarded([this] { CalibrationTimerTimer(); }));
  connect(ResetCatchUpsButton, &QToolButton::clicked, this, ui::Guarded([this] { ResetCatchUpsButtonClick(); }));
  connect(ResetTriggerButton, &QToolButton::clicked, this, ui::Guarded([this] { ResetTriggerButtonClick(); }));
  connect(RecordItem, &QAction::triggered, this, ui::Guarded([this] { RecordClick(); }));
  connect(StopItem, &QAction::triggered, this, ui::Guarded([this] { StopClick(); }));

  // This step needs only the mixer, so it runs before a recorder is attached.
  FillMixerSources();
}

// The timer is stopped before the form's members and child widgets are destroyed.
TSignalInDialogForm::~TSignalInDialogForm() { CalibrationTimer->stop(); }

// --- the mixer ---------------------------------------------------------------

bool TSignalInDialogForm::VolumeRangeOf(std::int32_t Line, std::int32_t& Minimum, std::int32_t& Maximum) const {
  // Looks up the recording destination, then the source line. If either is missing the result is
  // false, and Minimum and Maximum are left untouched. The first volume control that is not
  // Multiple supplies the range; any later ones are never examined.
  const sig::TMixerDestination* destination = FMixer->Destinations().Items(RecordingDestination);
  if (destination == nullptr) return false;
  const sig::TMixerConnection* connection = destination->Connections().Items(Line);
  if (connection == nullptr) return false;
  for (std::int32_t i = 0; i < connection->Controls().Count(); ++i) {
    const sig::TMixerControl& control = *connection->Controls().Items(i);
    if (control.ControlType != sig::mctVolume || control.Multiple) continue;
    Minimum = control.Minimum;
    Maximum = control.Maximum;
    return true;
  }
  return false;
}

// Maps a card volume linearly onto 0..VolumeRange. Example: with a range of 0..65535, volume 32768
// gives a share of 0.5000076; times 65536 that is 32768.5000, which rounds to bar 32769. Volumes
// outside the range clamp to the ends. With no range, or a maximum not above the minimum, the
// result is 0 instead of a division by zero.
int TSignalInDialogForm::BarOfVolume(std::int32_t Line, std::int32_t Volume) const {
  std::int32_t minimum = 0, maximum = 0;
  if (!VolumeRangeOf(Line, minimum, maximum) || maximum <= minimum) return 0;
  const double share = (static_cast<double>(Volume) - minimum) / (static_cast<double>(maximum) - minimum);
  return std::clamp(ui::Round(share * VolumeRange), 0, VolumeRange);
}

// Applies the inverse scale. Example: with a range of 0..65535, bar 32769 gives 32769 / 65536 ×
// 65535 = 32768.49998, which rounds to 32768, so the pair round-trips. For a line without a volume
// control the bar value comes back unchanged.
std::int32_t TSignalInDialogForm::VolumeOfBar(std::int32_t Line, int Bar) const {
  std::int32_t minimum = 0, maximum = 0;
  if (!VolumeRangeOf(Line, minimum, maximum)) return Bar;
  return minimum + ui::Round(static_cast<double>(Bar) / VolumeRange * (static_cast<double>(maximum) - minimum));
}

// valueChanged is delivered inside setValue on this thread, so VolumeBarChange sees the flag set
// and does not write the shown position back to the mixer.
void TSignalInDialogForm::ShowVolume(int Bar) {
  FShowingVolume = true;
  VolumeBar->setValue(Bar);
  FShowingVolume = false;
}

// A negative MixerId means there is no card: the notice shows and the gain page's boxes are
// disabled. With fewer than two lines, the source box, bar and button stay disabled and nothing is
// filled. Otherwise the source box lists the recording destination's connections. The first line
// whose mute value from GetLineState is positive becomes the found line, and its left volume is
// kept for RestoreBackup.
void TSignalInDialogForm::FillMixerSources() {
  // Without a card there is no source to choose, no volume to set and so
  // nothing to calibrate; a disabled slider looks much like an enabled one,
  // so the window says why.
  const bool card = FMixer->MixerId() >= 0;
  NoDeviceLabel->setVisible(!card);
  CalibrationBox->setEnabled(card);
  VolumeBox->setEnabled(card);
  const bool usable = card && FMixer->NumberOfLine() >= 2;
  DeviceBox->setEnabled(usable);
  VolumeBar->setEnabled(usable);
  CalibrateButton->setEnabled(usable);
  if (!usable) return;
  const sig::TMixerConnections& sources = FMixer->Destinations().Items(RecordingDestination)->Connections();
  for (std::int32_t i = 0; i < sources.Count(); ++i)
    DeviceBox->addItem(QString::fromStdString(sources.Items(i)->Line().Name));
  bool hasSelect = false, muteDisabled = true, volumeDisabled = true, stereo = false;
  std::int32_t mute = -1, right = -1, left = -1;
  for (std::int32_t i = 0; i < sources.Count(); ++i) {
    FMixer->GetLineState(RecordingDestination, i, hasSelect, muteDisabled, volumeDisabled, stereo, mute, right, left);
    if (mute <= 0) continue;
    FMixerLine = i;
    FMixerVolume = left;
    FMixerLineFound = true;
    break;
  }
  // An empty connection list disables the source controls again. The search loop did nothing in
  // that case, so FMixerLineFound stays false.
  if (sources.Count() == 0) {
    DeviceBox->setEnabled(false);
    VolumeBar->setEnabled(false);
    CalibrateButton->setEnabled(false);
    return;
  }
  // When no line was found, FMixerLine is still 0, so the box shows the first source.
  DeviceBox->setCurrentIndex(FMixerLine);
  // The bar shows the volume of the line in the box, found or not.
  FMixer->GetLineState(RecordingDestination, FMixerLine, hasSelect, muteDisabled, volumeDisabled, stereo, mute, right,
                       left);
  // A left value of -1 is treated as a line with no volume to show or set.
  VolumeBar->setEnabled(left != -1);
  CalibrateButton->setEnabled(left != -1);
  if (left != -1) ShowVolume(BarOfVolume(FMixerLine, left));
}

// Writes the bar's position, converted to card units, for the line selected in the source box. It
// is skipped while ShowVolume displays a value read from the mixer, and while the box has no
// selection.
void TSignalInDialogForm::VolumeBarChange() {
  if (FShowingVolume || DeviceBox->currentIndex() < 0) return;
  const std::int32_t line = DeviceBox->currentIndex();
  FMixer->SetLineControl(RecordingDestination, line, 1, -1, VolumeOfBar(line, VolumeBar->value()));
}

// Reads the chosen line's state and shows its volume on the bar. It then writes that line's own
// volume, round-tripped through the bar, back to the mixer, or -1 when the line has no volume
// control. In that case the bar keeps its old position.
void TSignalInDialogForm::DeviceBoxChange() {
  const std::int32_t line = DeviceBox->currentIndex();
  if (line < 0) return;
  bool hasSelect = false, muteDisabled = true, volumeDisabled = true, stereo = false;
  std::int32_t mute = -1, right = -1, left = -1;
  FMixer->GetLineState(RecordingDestination, line, hasSelect, muteDisabled, volumeDisabled, stereo, mute, right, left);
  const bool hasVolume = left != -1;
  VolumeBar->setEnabled(hasVolume);
  CalibrateButton->setEnabled(hasVolume);
  if (hasVolume) ShowVolume(BarOfVolume(line, left));
  FMixer->SetLineControl(RecordingDestination, line, 1, -1, hasVolume ? VolumeOfBar(line, VolumeBar->value()) : -1);
}

// --- filling and statistics --------------------------------------------------

void TSignalInDialogForm::FillControls() {
  // Copies the recorder's parameters into the controls and needs a recorder attached. The dynamics
  // index is bits / 8 - 1, so 8, 16 and 24 bits give 0, 1 and 2; DynamicsEditBoxChange applies the
  // inverse. A trigger channel above 1 shows as Right, the last of the box's two items.
  const sig::TSignalIn& input = *Input();
  FSEdit->SetPosition(input.SamplingFrequency());
  DynamicsEditBox->setCurrentIndex(input.Quantization() / 8 - 1);
  BuffersEdit->SetIntPosition(input.NumBuffers());
  BufferLengthEdit->SetPosition(BufferSeconds(input));
  TriggerBox->setCurrentIndex(input.Triggering());
  TriggerModeBox->setCurrentIndex(input.TriggerMode());
  TriggerDelayEdit->SetIntPosition(input.TriggerDelay());
  AutoTriggerLagBox->SetIntPosition(input.AutoTriggerLag());
  TriggerPositionBox->setCurrentIndex(input.TriggerPosition());
  TriggerAboveEdit->SetPosition(input.TriggerAbove());
  TriggerBelowEdit->SetPosition(input.TriggerBelow());
  StereoBox->setChecked(input.Stereo());
  TriggerChannelBox->setCurrentIndex(std::min<int>(input.TriggerChannel(), 1));
  EnableControls();
}

// Record and the format controls are enabled only when there is no recorder or it is not active.
// Stop takes the opposite state, so exactly one of the two menu items is available.
void TSignalInDialogForm::EnableControls() {
  const sig::TSignalIn* input = Input();
  const bool idle = input == nullptr || !input->Active();
  for (QWidget* control : std::initializer_list<QWidget*>{FSEdit, DynamicsEditBox, BuffersEdit, BufferLengthEdit, StereoBox})
    control->setEnabled(idle);
  RecordItem->setEnabled(idle);
  StopItem->setEnabled(!idle);
}

// Runs through DisplayUpdate as well as after each button. The catch-up label shows CatchUpsA and
// the count label shows CatchUpsB, each for indices 0 and 1. The buffer length field is then
// redisplayed and the controls are re-enabled from the recorder's current state.
void TSignalInDialogForm::ShowStats() {
  const sig::TSignalIn* input = Input();
  if (input == nullptr) return;
  using classlib::FormatFloat;
  using classlib::IntToStr;
  MonitorFreqLabel->setText(
      QString::fromStdString("Monitor frequency: " + FormatFloat("0.0", input->MonitorFreq()) + " [Hz]"));
  OverlappingLabel->setText(QString::fromStdString("Overlapping: " + FormatFloat("0", input->Overlapping()) + " [%]"));
  const sig::TTriggerState& state = input->TriggerState();
  TriggerCatchUpLabel->setText(QString::fromStdString("Catch-ups: " + IntToStr(state.CatchUpsA[0]) + ", " +
                                                      IntToStr(state.CatchUpsA[1])));
  TriggerCountLabel->setText(QString::fromStdString("Trigger count: " + IntToStr(state.CatchUpsB[0]) + ", " +
                                                    IntToStr(state.CatchUpsB[1])));
  ShowBufferSeconds(*BufferLengthEdit, *Input());
  EnableControls();
}

// --- the format ----------------------------------------------------------------

void TSignalInDialogForm::FSEditChange() {
  // A format change is ignored while recording. The rate is kept at no less than 1 Hz even if
  // Position falls below the field's minimum during typing. The buffer length field is redisplayed
  // from the recorder once the rate is set.
  if (Quiet() || Input()->Active()) return;
  Input()->SetSamplingFrequency(std::max(FSEdit->Position(), 1.0));
  ShowBufferSeconds(*BufferLengthEdit, *Input());
  ApplyChange();
}

void TSignalInDialogForm::DynamicsEditBoxChange() {
  if (Quiet() || Input()->Active() || DynamicsEditBox->currentIndex() < 0) return;
  // Example: index 2 gives (2 + 1) × 8 = 24 bits. An empty selection (-1) has already returned
  // above.
  Input()->SetQuantization(static_cast<std::uint16_t>((DynamicsEditBox->currentIndex() + 1) * 8));
  ShowBufferSeconds(*BufferLengthEdit, *Input());
  ApplyChange();
}

void TSignalInDialogForm::BuffersEditChange() {
  if (Quiet() || Input()->Active()) return;
  Input()->SetNumBuffers(BoundedIntPosition(*BuffersEdit));
  ApplyChange();
}

void TSignalInDialogForm::BufferLengthEditChange() {
  if (Quiet() || Input()->Active()) return;
  // The seconds typed are turned into a buffer size from the recorder's current settings.
  Input()->SetBufferSize(BufferSizeOfSeconds(*Input(), BufferLengthEdit->Position()));
  ApplyChange();
}

// Unlike the other format handlers, this one does not test Active(); EnableControls disables the
// box itself while recording.
void TSignalInDialogForm::StereoBoxClick() {
  if (Quiet()) return;
  Input()->SetStereo(StereoBox->isChecked());
  ShowBufferSeconds(*BufferLengthEdit, *Input());
  ApplyChange();
}

// There is no Active() test, so trigger settings are written while recording too. An empty combo
// index of -1 is raised to 0, the first enumerator. A Sender that matches none of the eight
// controls still reaches ApplyChange.
void TSignalInDialogForm::TriggerChange(QWidget* Sender) {
  if (Quiet()) return;
  sig::TSignalIn& input = *Input();
  if (Sender == TriggerBox)
    input.SetTriggering(static_cast<sig::TTrigger>(std::max(TriggerBox->currentIndex(), 0)));
  else if (Sender == TriggerModeBox)
    input.SetTriggerMode(static_cast<sig::TTriggerMode>(std::max(TriggerModeBox->currentIndex(), 0)));
  else if (Sender == TriggerPositionBox)
    input.SetTriggerPosition(static_cast<sig::TTriggerPosition>(std::max(TriggerPositionBox->currentIndex(), 0)));
  else if (Sender == TriggerChannelBox)
    input.SetTriggerChannel(static_cast<sig::TChannel>(std::max(TriggerChannelBox->currentIndex(), 0)));
  else if (Sender == TriggerAboveEdit)
    input.SetTriggerAbove(TriggerAboveEdit->Position());
  else if (Sender == TriggerBelowEdit)
    input.SetTriggerBelow(TriggerBelowEdit->Position());
  else if (Sender == TriggerDelayEdit)
    input.SetTriggerDelay(BoundedIntPosition(*TriggerDelayEdit));
  else if (Sender == AutoTriggerLagBox)
    input.SetAutoTriggerLag(BoundedIntPosition(*AutoTriggerLagBox));
  ApplyChange();
}

void TSignalInDialogForm::CalibrationEditChange() {
  if (Quiet()) return;
  // Only the recorder's percentage is set, with no ApplyChange. CalibrateButtonClick reads the
  // field again itself when it computes its target.
  Input()->SetTriggerPercentage(BoundedIntPosition(*CalibrationEdit));
}

// --- recording -------------------------------------------------------------------

void TSignalInDialogForm::RecordClick() {
  if (Input() == nullptr) return;
  Input()->Start();
  // ShowStats after Start disables Record and the format controls, and enables Stop.
  ShowStats();
}

void TSignalInDialogForm::StopClick() {
  if (Input() == nullptr) return;
  // The calibration ends first, so its timer stops reading from the recorder, and the button text
  // and cursor come back before the recorder stops.
  StopCalibration();
  Input()->Stop();
  ShowStats();
}

void TSignalInDialogForm::ResetCatchUpsButtonClick() {
  if (Input() == nullptr) return;
  // Both counter pairs are cleared, so both labels restart from their new values.
  Input()->ResetCatchUpsA();
  Input()->ResetCatchUpsB();
  ShowStats();
}

void TSignalInDialogForm::ResetTriggerButtonClick() {
  if (Input() == nullptr) return;
  Input()->ResetChannelState();
  ShowStats();
}

// --- calibration -------------------------------------------------------------------

void TSignalInDialogForm::CalibrateButtonClick() {
  // Without a recorder, or during a running calibration, the press does nothing.
  if (Input() == nullptr || FCalibrating) return;
  const sig::TSignalIn& input = *Input();
  if (!input.Active()) numeric::RaiseError("Recording is not running!");
  const int bits = input.Quantization();
  // full is 2^bits, the number of sample values: 65536 for 16 bits.
  const double full = std::ldexp(1.0, bits);
  // This is the smallest step in sample units for each width: 10 for 8 bits, 32 for 16, 64 for 24,
  // and 4 for any other width.
  const int smallest = bits == 8 ? 10 : bits == 16 ? 32 : bits == 24 ? 64 : 4;
  // The steps move the bar, whose range stands for the whole sample range.
  FSmallestStep = smallest * static_cast<double>(VolumeRange) / full;
  // The first step is a quarter of the bar, 16384 units.
  FStep = VolumeRange / 4;
  FSignal->SetLength(2048);
  const float share = static_cast<float>(BoundedIntPosition(*CalibrationEdit)) / 100.0F;
  // The target is the chosen share of half of 2^bits, truncated. Example: 50 percent at 16 bits
  // gives 65536 × 0.5 / 2 = 16384.
  FTarget = std::trunc(static_cast<float>(full) * share / 2.0F);
  // Starting in cpRead lets the first tick try to lower the volume before it raises it.
  FPhase = cpRead;
  FCalibrating = true;
  CalibrateButton->setText("Wait...");
  setCursor(Qt::WaitCursor);
  // The first reading comes one interval, 200 ms, after the press.
  CalibrationTimer->start();
}

void TSignalInDialogForm::MoveVolume(int Delta) {
  // setValue reaches VolumeBarChange with FShowingVolume false, so each move is written to the
  // mixer.
  VolumeBar->setValue(std::clamp(VolumeBar->value() + Delta, VolumeBar->minimum(), VolumeBar->maximum()));
}

// Each tick reads the latest samples into FSignal and takes their largest value, then moves the
// bar by at most one step. When neither direction moves it, the step halves. Example at 16 bits:
// the step goes 16384, 8192, 4096 and so on, and the ninth halving reaches FSmallestStep, 32,
// which ends the calibration.
void TSignalInDialogForm::CalibrationTimerTimer() {
  if (!FCalibrating) return;
  sig::TSignalIn* input = Input();
  // If the recorder has stopped or is gone, the calibration ends on the next tick.
  if (input == nullptr || !input->Active()) {
    StopCalibration();
    ShowStats();
    return;
  }
  input->Monitor(FSignal.get(), nullptr);
  const numeric::TVec& data = FSignal->Data();
  double largest = -std::numeric_limits<double>::infinity();
  // With no samples, largest stays at minus infinity, which counts as below the target and moves
  // the bar up.
  for (std::int32_t i = 0; i < data.Length(); ++i) largest = std::max(largest, data.Values()[i]);
  // Down while the level is above the target, then up while it is below;
  // each pass both ways halves the step.
  if (FPhase != cpUp) {
    // In cpDown this test repeats on each tick. Once it fails, even because the bar is at its
    // minimum, the phase turns to cpUp on the same tick.
    if (largest > FTarget && VolumeBar->value() > VolumeBar->minimum()) {
      FPhase = cpDown;
      MoveVolume(-FStep);
      return;
    }
    FPhase = cpUp;
  }
  // A level equal to the target counts as reached in both directions and goes straight to halving.
  if (largest < FTarget && VolumeBar->value() < VolumeBar->maximum()) {
    MoveVolume(FStep);
    return;
  }
  FStep /= 2;
  update();
  // At 8 bits, with FSmallestStep 2560, the third halving (8192, 4096, 2048) ends the calibration.
  if (FStep <= FSmallestStep) {
    StopCalibration();
    return;
  }
  // The next tick tests the downward direction again with the halved step.
  FPhase = cpRead;
}

void TSignalInDialogForm::StopCalibration() {
  // The timer is stopped even when no calibration runs. The button text and cursor are restored
  // only once, so further calls change nothing more.
  CalibrationTimer->stop();
  if (!FCalibrating) return;
  FCalibrating = false;
  CalibrateButton->setText("Calibrate");
  unsetCursor();
}

// --- settings and closing -----------------------------------------------------------

void TSignalInDialogForm::RestoreBackup() {
  // The base class puts back the recorder's parameters before the mixer volume is restored.
  TComponentEditorForm::RestoreBackup();
  // Without a source found there is no volume of its to put back: line 0
  // would be selected and silenced.
  if (FMixerLineFound) FMixer->SetLineControl(RecordingDestination, FMixerLine, 1, -1, FMixerVolume);
}

// Closing the window ends a running calibration, so no later tick moves the mixer.
void TSignalInDialogForm::AfterClose() { StopCalibration(); }

void RegisterSignalInDialog() {
  // The name string is the key of the registered factory. UnregisterSignalInDialog removes the
  // entry by the same string, so the two strings must stay equal.
  chart_editors::RegisterEditorForm("TSignalInDialogForm", chart_editors::EditorFormFactory<TSignalInDialogForm>());
}

void UnregisterSignalInDialog() { chart_editors::UnRegisterEditorForm("TSignalInDialogForm"); }

}  // namespace analysis_ui
