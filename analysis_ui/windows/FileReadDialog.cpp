// The control window of a signal file reader.
//
// Tested by: analysis_ui/tests/FileReadDialogTest.cpp
#include "analysis_ui/windows/FileReadDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <string>

#include "analysis_ui/dialogs/EditorControls.h"
#include "analysis_ui/controls/MtxFloatEdit.h"
#include "numeric/MathCore.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/SysUtils.h"
#include "platform/classlib/TextUtils.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Rounding.h"
#include "signal/files/SignalFileFormats.h"

namespace analysis_ui {

using chart_editors::CreateControl;
using editor_controls::BoundedIntPosition;
using editor_controls::BoundedPosition;
using editor_controls::IntegerFormat;
using editor_controls::IntegerMax;
using editor_controls::IntegerMin;
using editor_controls::NewEdit;

namespace {

// Sample positions show as whole numbers with no decimals.
const char* const SamplesFormat = "0";
// Enough decimals to tell one sample from the next at the usual rates.
const char* const SecondsFormat = "0.######";

// The filter is a list of description and pattern pairs separated by '|'. The combined entry comes
// first, then the signal library's own list, so FilterIndex 1 selects every known extension at
// once.
const std::string SignalOpenFilter =
    "All know formats|*.dat;*.bin;*.dbn;*.sfs;*.asc;*.sgl;*.wav|" + std::string(sig::SignalFileFilter);

// Formats a value with at most seven significant digits, for the info labels.
std::string General(double value) { return classlib::FloatToStrF(value, classlib::ffGeneral, 7, 0); }

// Sets a flag for the life of a scope and puts back what it was.
class TFlagScope {
 public:
  // The old value is restored rather than false, so nested scopes unwind correctly. An inner scope
  // on a flag that is already true leaves it true for the outer scope.
  TFlagScope(bool& flag, bool value) : FFlag(flag), FWas(flag) { flag = value; }
  ~TFlagScope() { FFlag = FWas; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& FFlag;
  bool FWas;
};

// The reader's Continuous switched off for the life of a scope.
class TNotContinuous {
 public:
  // The previous setting is captured before it is switched off and put back when the scope ends,
  // including when an exception passes through.
  explicit TNotContinuous(sig::TSignalRead& reader) : FReader(reader), FWas(reader.Continuous()) {
    reader.SetContinuous(false);
  }
  ~TNotContinuous() { FReader.SetContinuous(FWas); }
  TNotContinuous(const TNotContinuous&) = delete;
  TNotContinuous& operator=(const TNotContinuous&) = delete;

 private:
  sig::TSignalRead& FReader;
  bool FWas;
};

}  // namespace

TFileReadDialogForm::TFileReadDialogForm(QWidget* owner) : TComponentEditorForm(owner) {
  setObjectName("FileReadDialogForm");
  setWindowTitle("File control");
  resize(426, 268);

  auto* clientLayout = new QVBoxLayout(ClientArea());
  clientLayout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = CreateControl<QTabWidget>(ClientArea(), "PageControl1");
  clientLayout->addWidget(PageControl1);

  // Page "Control".
  ControlSheet = CreateControl<QWidget>(PageControl1, "ControlSheet");
  PageControl1->addTab(ControlSheet, "Control");
  CurrentLabel = CreateControl<QLabel>(ControlSheet, "CurrentLabel", "Current:");
  // The bounds start at the full integer range. HoldToFile narrows the Current bounds to the open
  // file.
  CurrentEdit = NewEdit(ControlSheet, "CurrentEdit", IntegerFormat, IntegerMin, IntegerMax);
  FinalLabel = CreateControl<QLabel>(ControlSheet, "FinalLabel", "Final:");
  FinalEdit = NewEdit(ControlSheet, "FinalEdit", IntegerFormat, IntegerMin, IntegerMax);
  UnitLabels = CreateControl<QLabel>(ControlSheet, "UnitLabels", "[samples]");
  SamplesSecsBox = CreateControl<QCheckBox>(ControlSheet, "SamplesSecsBox", "Samples <-> Seconds");
  // Checked means positions are counted in samples, and unchecked means seconds. Samples is the
  // default.
  SamplesSecsBox->setChecked(true);
  LastFrameCheckBox = CreateControl<QCheckBox>(ControlSheet, "LastFrameCheckBox", "Check last frame");
  LoopBox = CreateControl<QCheckBox>(ControlSheet, "LoopBox", "Loop");
  RecordNumberLabel = CreateControl<QLabel>(ControlSheet, "RecordNumberLabel", "Record number:");
  RecordNumberEdit = NewEdit(ControlSheet, "RecordNumberEdit", IntegerFormat, IntegerMin, IntegerMax);
  ScaleFactorLabel = CreateControl<QLabel>(ControlSheet, "ScaleFactorLabel", "Scale factor:");
  ScaleFactorEdit = CreateControl<TMtxFloatEdit>(ControlSheet, "ScaleFactorEdit");
  ScaleFactorEdit->SetReFormat("0.00#;-0.00#");
  ScaleFactorEdit->SetIncrement("0.1");
  OverlappingLabel = CreateControl<QLabel>(ControlSheet, "OverlappingLabel", "Overlapping:");
  OverlappingEdit = CreateControl<TMtxFloatEdit>(ControlSheet, "OverlappingEdit");
  OverlappingEdit->SetReFormat("0.00#;-0.00#");
  OverlappingEdit->SetIncrement("0.1");
  OverlappingUnitLabel = CreateControl<QLabel>(ControlSheet, "OverlappingUnitLabel", "[%]");
  Overlapping2Label = CreateControl<QLabel>(ControlSheet, "Overlapping2Label", "Overlapping:");
  Overlapping2Edit = NewEdit(ControlSheet, "Overlapping2Edit", IntegerFormat, IntegerMin, IntegerMax);
  Overlapping2UnitLabel = CreateControl<QLabel>(ControlSheet, "Overlapping2UnitLabel", "[samples]");
  FramingLabel = CreateControl<QLabel>(ControlSheet, "FramingLabel", "Framing:");
  FramingBox = CreateControl<QComboBox>(ControlSheet, "FramingBox");
  FramingBox->addItems({"Single record", "Across records"});
  BlockSizeLabel = CreateControl<QLabel>(ControlSheet, "BlockSizeLabel", "Block size:");
  BlockSizeBox = CreateControl<QComboBox>(ControlSheet, "BlockSizeBox");
  BlockSizeBox->setEditable(true);
  // Typed sizes are not added to the list. They are only read by BlockSizeBoxChange.
  BlockSizeBox->setInsertPolicy(QComboBox::NoInsert);
  // The sizes are powers of two from 16 to 524288, sixteen items in all.
  for (int size = 16; size <= 524288; size *= 2) BlockSizeBox->addItem(QString::number(size));
  // This default is replaced by the reader's Length in FillControls.
  BlockSizeBox->setCurrentText("512");

  auto* grid = new QGridLayout(ControlSheet);
  grid->addWidget(CurrentLabel, 0, 0);
  grid->addWidget(CurrentEdit, 0, 1);
  // One unit label spans rows 0 and 1, because Current and Final always share a unit.
  grid->addWidget(UnitLabels, 0, 2, 2, 1);
  grid->addWidget(SamplesSecsBox, 0, 4, 1, 2);
  grid->addWidget(FinalLabel, 1, 0);
  grid->addWidget(FinalEdit, 1, 1);
  grid->addWidget(LastFrameCheckBox, 1, 4, 1, 2);
  grid->addWidget(RecordNumberLabel, 2, 0);
  grid->addWidget(RecordNumberEdit, 2, 1);
  grid->addWidget(LoopBox, 2, 4, 1, 2);
  grid->addWidget(ScaleFactorLabel, 3, 0);
  grid->addWidget(ScaleFactorEdit, 3, 1);
  grid->addWidget(FramingLabel, 3, 4);
  grid->addWidget(FramingBox, 3, 5);
  grid->addWidget(OverlappingLabel, 4, 0);
  grid->addWidget(OverlappingEdit, 4, 1);
  grid->addWidget(OverlappingUnitLabel, 4, 2);
  grid->addWidget(BlockSizeLabel, 4, 4);
  grid->addWidget(BlockSizeBox, 4, 5);
  grid->addWidget(Overlapping2Label, 5, 0);
  grid->addWidget(Overlapping2Edit, 5, 1);
  grid->addWidget(Overlapping2UnitLabel, 5, 2);
  // Column 3 stays empty, a gap of at least 12 px between the left and right halves.
  grid->setColumnMinimumWidth(3, 12);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(5, 1);
  // The empty row 6 takes the spare height, keeping the fields at the top.
  grid->setRowStretch(6, 1);

  // Page "Info".
  InfoSheet = CreateControl<QWidget>(PageControl1, "InfoSheet");
  PageControl1->addTab(InfoSheet, "Info");
  Taglabel = CreateControl<QLabel>(InfoSheet, "Taglabel");
  DescLabel = CreateControl<QLabel>(InfoSheet, "DescLabel");
  GeneralBox = CreateControl<QGroupBox>(InfoSheet, "GeneralBox", "General");
  RecordsCountLabel = CreateControl<QLabel>(GeneralBox, "RecordsCountLabel");
  ChannelCountLabel = CreateControl<QLabel>(GeneralBox, "ChannelCountLabel");
  RecordLengthTime = CreateControl<QLabel>(GeneralBox, "RecordLengthTime");
  RecordLengthLabel = CreateControl<QLabel>(GeneralBox, "RecordLengthLabel");
  SamplingFreqLabel = CreateControl<QLabel>(GeneralBox, "SamplingFreqLabel");
  auto* generalLayout = new QVBoxLayout(GeneralBox);
  for (QLabel* l : {RecordsCountLabel, ChannelCountLabel, RecordLengthTime, RecordLengthLabel, SamplingFreqLabel})
    generalLayout->addWidget(l);
  generalLayout->addStretch(1);
  FramingGroup = CreateControl<QGroupBox>(InfoSheet, "FramingGroup", "Data/Framing");
  FramesCountLabel = CreateControl<QLabel>(FramingGroup, "FramesCountLabel");
  FrameNumberLabel = CreateControl<QLabel>(FramingGroup, "FrameNumberLabel");
  FramesPerSecLabel = CreateControl<QLabel>(FramingGroup, "FramesPerSecLabel");
  PrecisionLabel = CreateControl<QLabel>(FramingGroup, "PrecisionLabel");
  ComplexLabel = CreateControl<QLabel>(FramingGroup, "ComplexLabel");
  FileSizeLabel = CreateControl<QLabel>(FramingGroup, "FileSizeLabel");
  auto* framingLayout = new QVBoxLayout(FramingGroup);
  for (QLabel* l : {FramesCountLabel, FrameNumberLabel, FramesPerSecLabel, PrecisionLabel, ComplexLabel, FileSizeLabel})
    framingLayout->addWidget(l);
  framingLayout->addStretch(1);
  auto* infoLayout = new QGridLayout(InfoSheet);
  infoLayout->addWidget(Taglabel, 0, 0, 1, 2);
  infoLayout->addWidget(DescLabel, 1, 0, 1, 2);
  infoLayout->addWidget(GeneralBox, 2, 0);
  infoLayout->addWidget(FramingGroup, 2, 1);
  infoLayout->setRowStretch(2, 1);

  // The settings items every window has go by this window's names; its own
  // items follow them.
  SaveItem()->setObjectName("Savesettings1");
  LoadItem()->setObjectName("Loadsettings1");
  WindowEditMenu()->addSeparator();
  ProcessAllItem = WindowEditMenu()->addAction("Process all");
  ProcessAllItem->setObjectName("Processall1");
  OpenFileItem = WindowEditMenu()->addAction("Open file...");
  OpenFileItem->setObjectName("Openfile1");

  // textChanged also fires when the code itself sets a field, so each handler first checks
  // Quiet(). FBusy, set around those writes, keeps them from going back into the reader.
  connect(CurrentEdit, &QLineEdit::textChanged, this, ui::Guarded([this] { CurrentEditChange(); }));
  connect(FinalEdit, &QLineEdit::textChanged, this, ui::Guarded([this] { FinalEditChange(); }));
  connect(SamplesSecsBox, &QCheckBox::clicked, this, ui::Guarded([this] { SamplesSecsBoxClick(); }));
  connect(LastFrameCheckBox, &QCheckBox::clicked, this, ui::Guarded([this] { LastFrameCheckBoxClick(); }));
  connect(LoopBox, &QCheckBox::clicked, this, ui::Guarded([this] { LoopBoxClick(); }));
  connect(RecordNumberEdit, &QLineEdit::textChanged, this, ui::Guarded([this] { RecordNumberEditChange(); }));
  connect(ScaleFactorEdit, &QLineEdit::textChanged, this, ui::Guarded([this] { ScaleFactorEditChange(); }));
  // 0 is kept as 1 by the reader: the field shows that once the user leaves it.
  connect(ScaleFactorEdit, &QLineEdit::editingFinished, this, ui::Guarded([this] {
            // FBusy keeps the SetPosition below from re-entering ScaleFactorEditChange through
            // textChanged.
            if (Quiet()) return;
            TFlagScope busy(FBusy, true);
            ScaleFactorEdit->SetPosition(Reader()->ScaleFactor());
          }));
  connect(OverlappingEdit, &QLineEdit::textChanged, this, ui::Guarded([this] { OverlappingEditChange(); }));
  connect(Overlapping2Edit, &QLineEdit::textChanged, this, ui::Guarded([this] { Overlapping2EditChange(); }));
  // activated fires only on a user choice, so setCurrentIndex in FillControls and ShowInfo does
  // not call these handlers.
  connect(FramingBox, &QComboBox::activated, this, ui::Guarded([this] { FramingBoxChange(); }));
  connect(BlockSizeBox, &QComboBox::activated, this, ui::Guarded([this] { BlockSizeBoxChange(); }));
  // A typed size arrives when editing ends. Both signals may deliver the same size, and the
  // equality check in BlockSizeBoxChange turns the second call into a no-op.
  connect(BlockSizeBox->lineEdit(), &QLineEdit::editingFinished, this, ui::Guarded([this] { BlockSizeBoxChange(); }));
  // After the window's own "Update" recomputed.
  connect(UpdateButton(), &QToolButton::clicked, this, ui::Guarded([this] { UpdateClick(); }));
  connect(ProcessAllItem, &QAction::triggered, this, ui::Guarded([this] { ProcessAllClick(); }));
  connect(OpenFileItem, &QAction::triggered, this, ui::Guarded([this] { OpenFileClick(); }));
}

// The form is quiet before it is ready, during its own writes to fields (FBusy), and when there is
// no reader.
bool TFileReadDialogForm::Quiet() const { return !Ready() || FBusy || Reader() == nullptr; }

bool TFileReadDialogForm::CountsSamples() const { return SamplesSecsBox->isChecked(); }

// In seconds mode the field's value is multiplied by the sampling rate and truncated. For example,
// 0.5 s at 44100 Hz gives 22050 samples.
std::int32_t TFileReadDialogForm::EditSamples(const TMtxFloatEdit& Edit) const {
  if (CountsSamples()) return BoundedIntPosition(Edit);
  return ui::TruncHeld(BoundedPosition(Edit) * Reader()->SamplingFrequency());
}

// Narrows the position bounds and widths of the fields to the open file and the current unit. This
// runs under FBusy, because changing a bound re-shows a field's value.
void TFileReadDialogForm::HoldToFile() {
  const sig::TSignalRead& reader = *Reader();
  TFlagScope busy(FBusy, true);
  // One read block holds Length divided by the channel count samples per channel, never below 1.
  // For example, 1024 with 2 channels gives 512. The max with 1 avoids division by zero channels.
  // The block is 0 when no file is open.
  const std::int32_t block = reader.FileOpen() ? std::max(reader.Length() / std::max(reader.ChannelCount(), 1), 1) : 0;
  // The last position a whole block is read from, so that the frame number
  // stays within the frame count; a block longer than the record is read
  // from any of its samples. Without an open record nothing holds the
  // position but the integers (nor does a record of one sample: equal
  // bounds are none).
  const std::int32_t length = reader.RecordLength();
  // With a record of 10000 samples and a block of 512, the last position is 9488. With a record of
  // 300, it is 299.
  const std::int32_t last = length > block ? length - block : length - 1;
  const double fs = reader.SamplingFrequency();
  // The upper bound defaults to the largest 32-bit integer.
  double maxPosition = 2147483647.0;
  // In seconds mode a sampling rate of 0 keeps the default rather than dividing by zero. A last
  // position of 9488 at 1000 Hz gives 9.488 s.
  if (reader.FileOpen() && last > 0 && (CountsSamples() || fs > 0.0))
    maxPosition = CountsSamples() ? last : last / fs;
  // A bound set re-shows the field's value, which would drop what the user
  // is typing: only bounds that move are set. The upper bound first: the
  // lower one alone would hold the value against a stale one.
  const auto bound = [](TMtxFloatEdit& edit, double min, double max) {
    const std::string minText = numeric::FormatCplx(numeric::TCplx{min, 0}, 0);
    const std::string maxText = numeric::FormatCplx(numeric::TCplx{max, 0}, 0);
    if (edit.MaxValue() != maxText) edit.SetMaxValue(maxText);
    if (edit.MinValue() != minText) edit.SetMinValue(minText);
  };
  bound(*CurrentEdit, 0, maxPosition);
  // The overlap in samples is capped at one block. With no open file its upper bound is the full
  // integer range.
  bound(*Overlapping2Edit, -2147483648.0, block > 0 ? block : 2147483647.0);

  // Wide enough for the largest position, digits and buttons side by side.
  const QString widest = QString::fromStdString(
      numeric::CplxToStr(numeric::TCplx{maxPosition, 0}, CountsSamples() ? SamplesFormat : SecondsFormat, ""));
  const QMargins margins = CurrentEdit->textMargins();
  const int frame = CurrentEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, CurrentEdit);
  // QLineEdit keeps two pixels either side of its text.
  const int width = CurrentEdit->fontMetrics().horizontalAdvance(widest) + margins.left() + margins.right() +
                    2 * frame + 4 + 2;
  // Both position fields share the width and never go below 90 px.
  for (TMtxFloatEdit* edit : {CurrentEdit, FinalEdit}) edit->setMinimumWidth(std::max(width, 90));
}

void TFileReadDialogForm::ShowSamples(TMtxFloatEdit& Edit, std::int32_t Samples) {
  // A field that already gives these samples is left alone, so text the user is typing is not
  // rewritten. An empty field is always filled.
  if (EditSamples(Edit) == Samples && !Edit.text().isEmpty()) return;
  TFlagScope busy(FBusy, true);
  const double fs = Reader()->SamplingFrequency();
  if (CountsSamples())
    Edit.SetIntPosition(Samples);
  else
    Edit.SetPosition(fs > 0.0 ? Samples / fs : 0.0);
}

void TFileReadDialogForm::ShowPositions() {
  ShowSamples(*CurrentEdit, Reader()->RecordPosition());
  ShowSamples(*FinalEdit, Reader()->FinalRecordPosition());
}

// The title names the reader's file, or just "File control" when there is no reader or no file
// name.
void TFileReadDialogForm::ShowCaption() {
  const sig::TSignalRead* reader = Reader();
  if (reader == nullptr || reader->FileName().empty())
    setWindowTitle("File control");
  else
    setWindowTitle(QString::fromStdString("File control - " + reader->FileName()));
}

// Clearing the fields first makes ShowPositions write into them, because ShowSamples always fills
// an empty field. HoldToFile runs before the positions are shown, so the values meet the new
// file's bounds.
void TFileReadDialogForm::FillControls() {
  sig::TSignalRead& reader = *Reader();
  TFlagScope busy(FBusy, true);
  ShowCaption();
  UnitLabels->setText(CountsSamples() ? "[samples]" : "[seconds]");
  for (TMtxFloatEdit* edit : {CurrentEdit, FinalEdit}) edit->SetReFormat(CountsSamples() ? SamplesFormat : SecondsFormat);
  CurrentEdit->clear();
  FinalEdit->clear();
  HoldToFile();
  ShowPositions();
  LastFrameCheckBox->setChecked(reader.LastFrameCheck());
  LoopBox->setChecked(reader.Loop());
  RecordNumberEdit->SetIntPosition(reader.RecordNumber());
  ScaleFactorEdit->SetPosition(reader.ScaleFactor());
  OverlappingEdit->SetPosition(reader.OverlappingPercent());
  Overlapping2Edit->SetIntPosition(reader.OverlappingSamples());
  FramingBox->setCurrentIndex(reader.Framing());
  // The reader's Length is shown even when it is not one of the listed sizes.
  BlockSizeBox->setCurrentText(QString::number(reader.Length()));
}

void TFileReadDialogForm::ShowInfo() {
  sig::TSignalRead* reader = Reader();
  if (reader == nullptr) return;
  // During a run only the progress in the title is updated, and the labels wait until the run
  // ends.
  if (FProcessing) {
    const std::int32_t length = reader->RecordLength();
    // The last frame may end past the record: the run is then done.
    const int percent =
        length > 0 ? std::min(ui::Round(static_cast<double>(reader->RecordPosition()) / length * 100.0), 100) : 0;
    setWindowTitle(QString::fromStdString("File control - Progress " + classlib::IntToStr(percent) + "%"));
    return;
  }
  using classlib::IntToStr;
  RecordsCountLabel->setText(QString::fromStdString("Records count: " + IntToStr(reader->NumberOfRecords())));
  RecordLengthLabel->setText(
      QString::fromStdString("Record length: " + IntToStr(reader->RecordLength()) + " [samples]"));
  ChannelCountLabel->setText(QString::fromStdString("Channel count: " + IntToStr(reader->ChannelCount())));
  RecordLengthTime->setText(QString::fromStdString("Record length: " + General(reader->RecordTime()) + " [s]"));
  PrecisionLabel->setText(QString::fromStdString("Precision: " + numeric::PrecisionToStr(reader->Precision())));
  ComplexLabel->setText(reader->Complex() ? "Complex: True" : "Complex: False");
  // The file size is shown in kilobytes of 1024 bytes, rounded.
  FileSizeLabel->setText(QString::fromStdString(
      "File size: " + IntToStr(ui::Round(static_cast<double>(reader->FileSize()) / 1024.0)) + " [kB]"));
  SamplingFreqLabel->setText(
      QString::fromStdString("Sampling freqency: " + General(reader->SamplingFrequency()) + " [Hz]"));
  FramesCountLabel->setText(QString::fromStdString("Frames count: " + IntToStr(reader->MaxFrames())));
  FrameNumberLabel->setText(QString::fromStdString("Frame number: " + IntToStr(reader->FrameNumber())));
  FramesPerSecLabel->setText(QString::fromStdString("Frames/second: " + General(reader->FramesPerSecond())));
  Taglabel->setText(QString::fromStdString(sig::FileFormatToText(*reader)));
  DescLabel->setText(QString::fromStdString(sig::SignalFileInfoText(*reader)));

  // The record number and framing are usable only when the file holds more than one record.
  const bool records = reader->NumberOfRecords() > 1;
  RecordNumberEdit->setEnabled(records);
  RecordNumberLabel->setEnabled(records);
  FramingBox->setEnabled(records);
  FramingLabel->setEnabled(records);
  // The reset applies only to exactly one record. With zero records the controls are disabled, but
  // their values are kept.
  if (reader->NumberOfRecords() == 1) {
    TFlagScope busy(FBusy, true);
    RecordNumberEdit->SetIntPosition(0);
    FramingBox->setCurrentIndex(sig::frSingleRecord);
    // The box speaks for the reader: one record is read as a single record.
    if (reader->Framing() != sig::frSingleRecord) reader->SetFraming(sig::frSingleRecord);
  }
}

// This is the common tail of every parameter handler. The change is applied, the bounds follow it,
// the current position is re-shown in case the reader moved it, and the info is refreshed.
void TFileReadDialogForm::AfterChange() {
  ApplyChange();
  HoldToFile();
  ShowSamples(*CurrentEdit, Reader()->RecordPosition());
  ShowInfo();
}

void TFileReadDialogForm::CurrentEditChange() {
  if (Quiet()) return;
  sig::TSignalRead& reader = *Reader();
  // The position is set before TNotContinuous is built.
  reader.SetRecordPosition(EditSamples(*CurrentEdit));
  // The frame at the new position is read again rather than the next one.
  TNotContinuous still(reader);
  AfterChange();
}

void TFileReadDialogForm::FinalEditChange() {
  if (Quiet()) return;
  Reader()->SetFinalRecordPosition(EditSamples(*FinalEdit));
  AfterChange();
}

// This runs even when not Ready, since it changes only how the fields show positions and not the
// reader.
void TFileReadDialogForm::SamplesSecsBoxClick() {
  if (Reader() == nullptr) return;
  {
    TFlagScope busy(FBusy, true);
    // The inner scope ends FBusy before the fields are refilled. Clearing them makes ShowPositions
    // write both values in the new unit.
    UnitLabels->setText(CountsSamples() ? "[samples]" : "[seconds]");
    for (TMtxFloatEdit* edit : {CurrentEdit, FinalEdit}) {
      edit->SetReFormat(CountsSamples() ? SamplesFormat : SecondsFormat);
      edit->clear();
    }
  }
  HoldToFile();
  ShowPositions();
}

void TFileReadDialogForm::LastFrameCheckBoxClick() {
  if (Quiet()) return;
  Reader()->SetLastFrameCheck(LastFrameCheckBox->isChecked());
  AfterChange();
}

void TFileReadDialogForm::LoopBoxClick() {
  if (Quiet()) return;
  Reader()->SetLoop(LoopBox->isChecked());
  AfterChange();
}

void TFileReadDialogForm::RecordNumberEditChange() {
  if (Quiet()) return;
  sig::TSignalRead& reader = *Reader();
  // The reader may take a different record number than the one typed.
  reader.SetRecordNumber(RecordNumberEdit->IntPosition());
  // A number beyond the file's records shows the record the reader took.
  if (reader.FileOpen() && reader.RecordNumber() != RecordNumberEdit->IntPosition()) {
    TFlagScope busy(FBusy, true);
    RecordNumberEdit->SetIntPosition(reader.RecordNumber());
  }
  AfterChange();
}

void TFileReadDialogForm::ScaleFactorEditChange() {
  if (Quiet()) return;
  Reader()->SetScaleFactor(ScaleFactorEdit->Position());
  AfterChange();
}

void TFileReadDialogForm::OverlappingEditChange() {
  if (Quiet()) return;
  sig::TSignalRead& reader = *Reader();
  reader.SetOverlappingPercent(OverlappingEdit->Position());
  {
    TFlagScope busy(FBusy, true);
    // The sample count follows the new percentage. Both fields are written under FBusy, so neither
    // handler fires again.
    Overlapping2Edit->SetIntPosition(reader.OverlappingSamples());
    // A percentage above 100 shows the 100 the reader keeps.
    if (reader.OverlappingPercent() != OverlappingEdit->Position())
      OverlappingEdit->SetPosition(reader.OverlappingPercent());
  }
  AfterChange();
}

void TFileReadDialogForm::Overlapping2EditChange() {
  if (Quiet()) return;
  sig::TSignalRead& reader = *Reader();
  reader.SetOverlappingSamples(BoundedIntPosition(*Overlapping2Edit));
  {
    TFlagScope busy(FBusy, true);
    // The percentage follows the sample count.
    OverlappingEdit->SetPosition(reader.OverlappingPercent());
  }
  AfterChange();
}

void TFileReadDialogForm::FramingBoxChange() {
  // The current index is -1 when the box has no selection.
  if (Quiet() || FramingBox->currentIndex() < 0) return;
  Reader()->SetFraming(static_cast<sig::TFraming>(FramingBox->currentIndex()));
  // Framing needs only the info refreshed, not a full AfterChange.
  ShowInfo();
}

void TFileReadDialogForm::BlockSizeBoxChange() {
  if (Quiet()) return;
  sig::TSignalRead& reader = *Reader();
  const std::string text = classlib::Trim(BlockSizeBox->currentText().toStdString());
  std::int32_t size = 0;
  // Text that is not a number, or a size such as "0", is refused. The box shows the reader's
  // Length again under FBusy, and then the error is thrown.
  if (!classlib::TryStrToInt(text, size) || size < 1) {
    {
      TFlagScope busy(FBusy, true);
      BlockSizeBox->setCurrentText(QString::number(reader.Length()));
    }
    throw classlib::EConvertError("'" + text + "' is not a valid block size: a whole number above 0 is needed");
  }
  // An unchanged size does nothing, which also absorbs the second signal for the same edit.
  if (size == reader.Length()) return;
  reader.SetLength(size);
  // The framing follows the new length.
  reader.SetFraming(reader.Framing());
  // A new Length changes the block, so the overlap bound is renewed before the overlap is shown.
  HoldToFile();
  {
    TFlagScope busy(FBusy, true);
    Overlapping2Edit->SetIntPosition(reader.OverlappingSamples());
  }
  AfterChange();
}

// Renews the bounds, the current position and the info after the window's own Update.
void TFileReadDialogForm::UpdateClick() {
  if (Reader() == nullptr) return;
  HoldToFile();
  ShowSamples(*CurrentEdit, Reader()->RecordPosition());
  ShowInfo();
}

void TFileReadDialogForm::ProcessAllClick() {
  // FProcessing blocks a second run started while one is going.
  if (Reader() == nullptr || FProcessing) return;
  sig::TSignalRead& reader = *Reader();
  // Everything below comes back whatever the run does.
  struct TRestore {
    TFileReadDialogForm& Form;
    sig::TSignalRead& Reader;
    bool Continuous = Reader.Continuous();
    bool Loop = Reader.Loop();
    bool Suspended = Reader.SuspendNotify();
    ~TRestore() {
      Reader.SetLoop(Loop);
      Reader.SetContinuous(Continuous);
      Reader.SetSuspendNotify(Suspended);
      Form.FProcessing = false;
      Form.ShowCaption();
      // The cursor is set before TRestore exists, so each override gets exactly one restore, even
      // when the callback throws.
      QApplication::restoreOverrideCursor();
    }
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  {
    TRestore restore{*this, reader};
    // The run reads on continuously, without looping, and with notification suspended.
    reader.SetContinuous(true);
    reader.SetLoop(false);
    reader.SetSuspendNotify(true);
    FProcessing = true;
    // Without a callback the run does nothing, and the settings come straight back.
    if (reader.OnProcessAll()) reader.OnProcessAll()(&reader);
  }
  // The scope has ended by now, so the positions and info show the state after the run.
  HoldToFile();
  ShowPositions();
  ShowInfo();
}

void TFileReadDialogForm::OpenFileClick() {
  if (Reader() == nullptr) return;
  sig::TSignalRead& reader = *Reader();
  ui::TFileDialogOptions options;
  options.Filter = SignalOpenFilter;
  options.FilterIndex = 1;
  // The dialog opens in the folder of the current file, when there is one.
  if (!reader.FileName().empty())
    options.InitialDir = std::filesystem::path(reader.FileName()).parent_path().string();
  const std::optional<ui::TFileChoice> choice = ui::Dialogs().OpenFileDialog(this, options);
  if (!choice) return;

  // The old file, record and position are kept so a failed open can be rolled back.
  const std::string oldName = reader.FileName();
  const bool wasOpen = reader.FileOpen();
  const std::int32_t oldRecord = reader.RecordNumber();
  const std::int32_t oldPosition = reader.RecordPosition();
  try {
    reader.SetFileName(choice->FileName);
    ShowCaption();
    reader.OpenFile();
  } catch (...) {
    // The reader keeps the file it had; the failure is what the user hears of.
    try {
      reader.SetFileName(oldName);
      if (wasOpen) {
        reader.OpenFile();
        reader.SetRecordNumber(oldRecord);
        reader.SetRecordPosition(oldPosition);
      }
    } catch (...) {
    }
    ShowCaption();
    throw;
  }
  // Not Ready makes Quiet() true while FillControls writes every field, so none of those writes
  // goes back into the reader. Ready comes back even when FillControls throws.
  SetReady(false);
  try {
    FillControls();
  } catch (...) {
    SetReady(true);
    throw;
  }
  SetReady(true);
  // When ShowLive() holds, the full AfterChange applies the new file. Otherwise only the info is
  // refreshed.
  if (ShowLive())
    AfterChange();
  else
    ShowInfo();
}

void TFileReadDialogForm::ClosingUpdate() {
  // The reader's parameters are handed on with Continuous off, and the setting returns afterwards.
  TNotContinuous still(*Reader());
  Reader()->ParameterUpdate(this);
}

// The form is registered under its class name, and UnregisterFileReadDialog removes that same
// name.
void RegisterFileReadDialog() {
  chart_editors::RegisterEditorForm("TFileReadDialogForm", chart_editors::EditorFormFactory<TFileReadDialogForm>());
}

void UnregisterFileReadDialog() { chart_editors::UnRegisterEditorForm("TFileReadDialogForm"); }

}  // namespace analysis_ui
