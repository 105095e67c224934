// The time-signal analysis window: its pages, their handlers, the statistics
// and the report.
//
// Tested by: analysis_ui/tests/TimeAnaTest.cpp
#include "analysis_ui/windows/TimeAna.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "analysis_ui/dialogs/EditorControls.h"
#include "analysis_ui/controls/MtxFloatEdit.h"
#include "chart_editors/forms/EditorForm.h"
#include "platform/classlib/StringLists.h"
#include "platform/ui/Guarded.h"
#include "signal/analyzers/SignalReport.h"
#include "signal/core/SignalCollections.h"

namespace analysis_ui {

namespace {

using chart_editors::CreateControl;

using editor_controls::AddRow;
using editor_controls::BoundedIntPosition;
using editor_controls::EnableWithLabel;
using editor_controls::InfoNumber;
using editor_controls::IntegerFormat;
using editor_controls::IntegerMax;
using editor_controls::IntegerMin;
using editor_controls::NewCombo;
using editor_controls::NewEdit;

// The most lags a correlation of the analyser's frames can take: the first
// frame's length, or the longer of the two for the cross-correlation; 0 while
// no frame holds samples.
std::int32_t LagLimit(const sig::TSignalAnalyzer& a) {
  const sig::TSignalCollection* inputs = a.Inputs();
  // Without an input collection there are no frames, so the limit is the same 0 as for empty
  // frames.
  if (inputs == nullptr) return 0;
  // In cross-correlation the first two inputs count: frames of 512 and 1024 samples give 1024. Any
  // other transform reads only the first input, and the loop's second bound stops it when there
  // are fewer inputs than that.
  const std::int32_t frames = a.Transform() == sig::ttCrossCorr ? std::min(inputs->Count(), 2) : 1;
  std::int32_t limit = 0;
  for (std::int32_t i = 0; i < frames && i < inputs->Count(); ++i)
    if (const sig::TSignal* frame = inputs->Items(i)->Input()) limit = std::max(limit, frame->Length());
  return limit;
}

}  // namespace

// The three tabs appear in the order they are built below: Parameters, Info and Report.
// FillControls selects the first of them.
TTimeAnaForm::TTimeAnaForm(QWidget* owner) : TComponentEditorForm(owner) {
  setObjectName("TimeAnaForm");
  setWindowTitle("Time domain signal analysis");
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  FPages = CreateControl<QTabWidget>(ClientArea(), "PageControl1");
  layout->addWidget(FPages);
  // Each sheet is a child of the tab widget and becomes the next tab, so the order of the calls
  // below is the order of the tabs.
  const auto page = [this](const char* name, const QString& caption) {
    auto* sheet = CreateControl<QWidget>(FPages, name);
    FPages->addTab(sheet, caption);
    return sheet;
  };
  BuildParametersPage(page("ParametersSheet", "Parameters"));
  BuildInfoPage(page("InfoSheet", "Info"));
  BuildReportPage(page("ReportSheet", "Report"));

  // This is only the starting size. The layouts stretch the pages with the window.
  resize(430, 380);
}

// QComboBox reports index -1 when it has no current item. That index is dropped, so a handler
// never casts -1 into a setting.
void TTimeAnaForm::OnParameter(QComboBox* Box, void (TTimeAnaForm::*Changed)(int)) {
  // The handler and ApplyChange run only while the form is Ready and has an analyser. The handler
  // writes its setting first, so the recomputation sees the new value.
  connect(Box, &QComboBox::currentIndexChanged, this, ui::Guarded([this, Changed](int index) {
            if (!Ready() || Analyzer() == nullptr || index < 0) return;
            (this->*Changed)(index);
            ApplyChange();
          }));
}

void TTimeAnaForm::OnParameter(TMtxFloatEdit* Edit, void (TTimeAnaForm::*Changed)()) {
  // textChanged fires on every keystroke. Each partial number reaches the analyser and is
  // recomputed at once, not only when the field is left.
  connect(Edit, &QLineEdit::textChanged, this, ui::Guarded([this, Changed] {
            if (!Ready() || Analyzer() == nullptr) return;
            (this->*Changed)();
            ApplyChange();
          }));
}

void TTimeAnaForm::BuildParametersPage(QWidget* page) {
  auto* grid = new QGridLayout(page);
  // These items follow the order of sig::TIntegration. FillControls selects the analyser's value
  // as an index, and IntDiffBoxChange casts the index back, so reordering the items changes which
  // setting is written.
  FIntDiffBox =
      NewCombo(page, "IntDiffBox", {"None", "Integrate", "Integrate twice", "Differentiate", "Differentiate twice"});
  AddRow(grid, page, "IntDiffLabel", "Integrate/diff.", FIntDiffBox);
  // These items must keep the order of sig::TTimeTransform, for the same index-to-enum cast in
  // TransformBoxChange.
  FTransformBox = NewCombo(
      page, "TransformBox",
      {"Time series", "Auto correlation", "Cross correlation", "DCT", "IDCT", "Real cepstrum", "Complex cepstrum"});
  AddRow(grid, page, "TransformLabel", "Transform:", FTransformBox);
  // The check box has no caption label of its own. It goes in column 1 of a new row so that it
  // lines up with the other controls.
  FRemoveDCBox = CreateControl<QCheckBox>(page, "RemoveDCBox", "Subtract mean");
  grid->addWidget(FRemoveDCBox, grid->rowCount(), 1);
  FScaleEdit = CreateControl<TMtxFloatEdit>(page, "ScaleEdit");
  AddRow(grid, page, "ScaleLabel", "Scale factor:", FScaleEdit);
  // Rotation accepts any integer the shared integer bounds allow. BoundedIntPosition holds a typed
  // value to those bounds.
  FRotationEdit = NewEdit(page, "RotationEdit", IntegerFormat, IntegerMin, IntegerMax);
  AddRow(grid, page, "RotationLabel", "Rotation:", FRotationEdit);
  // These items must keep the order of sig::TSignalWindowType, because WindowBoxChange casts the
  // index into it.
  FWindowBox = NewCombo(page, "WindowBox",
                        {"Rectangular", "Hanning", "Hamming", "FlatTop", "Bartlet", "Blackman", "BlackmanHarris",
                         "BlackmanExact", "CosineTappered", "Kaiser", "Chebyshev", "Exponent"});
  AddRow(grid, page, "WindowLabel", "Window:", FWindowBox);
  // Leaving a field shows the value the analyser keeps.
  FSidelobeAttEdit = NewEdit(page, "SidelobeAttEdit", IntegerFormat, "13", "300");
  AddRow(grid, page, "SidelobeAttLabel", "Sidelobe. att", FSidelobeAttEdit, "[dB]");
  // Only the lower bounds here are final: 2 lags for Taps 1 and 0 for Taps 2. HoldTapsToFrame
  // replaces the upper bounds with limits taken from the frames.
  FTaps1Edit = NewEdit(page, "Taps1Edit", IntegerFormat, "2", IntegerMax);
  FTaps2Edit = NewEdit(page, "Taps2Edit", IntegerFormat, "0", IntegerMax);
  AddRow(grid, page, "Taps1Label", "Taps 1:", FTaps1Edit);
  AddRow(grid, page, "Taps2Label", "Taps 2:", FTaps2Edit);
  FAutocorrBox = NewCombo(page, "AutocorrBox", {"Normal", "Biased", "Unbiased"});
  AddRow(grid, page, "AutocorrLabel", "Autocorrelation type:", FAutocorrBox);
  // The empty stretching row below the last one keeps the rows at the top of the page. Stretching
  // column 1 widens the controls, not their captions.
  grid->setRowStretch(grid->rowCount(), 1);
  grid->setColumnStretch(1, 1);

  // The handlers are connected only after every control exists, so no handler can reach a control
  // that has not been created yet.
  OnParameter(FIntDiffBox, &TTimeAnaForm::IntDiffBoxChange);
  OnParameter(FTransformBox, &TTimeAnaForm::TransformBoxChange);
  OnParameter(FWindowBox, &TTimeAnaForm::WindowBoxChange);
  OnParameter(FAutocorrBox, &TTimeAnaForm::AutocorrBoxChange);
  OnParameter(FScaleEdit, &TTimeAnaForm::ScaleEditChange);
  OnParameter(FRotationEdit, &TTimeAnaForm::RotationEditChange);
  OnParameter(FSidelobeAttEdit, &TTimeAnaForm::SidelobeAttEditChange);
  OnParameter(FTaps1Edit, &TTimeAnaForm::Taps1EditChange);
  OnParameter(FTaps2Edit, &TTimeAnaForm::Taps2EditChange);
  // The check box uses the same guard as OnParameter, but takes the bool directly, because
  // OnParameter has no overload for check boxes.
  connect(FRemoveDCBox, &QCheckBox::toggled, this, ui::Guarded([this](bool on) {
            if (!Ready() || Analyzer() == nullptr) return;
            Analyzer()->SetRemoveDC(on);
            ApplyChange();
          }));
}

void TTimeAnaForm::BuildInfoPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* statistics = CreateControl<QGroupBox>(page, "StatisticsGroup", "Statistics");
  auto* grid = new QGridLayout(statistics);
  const auto box = [&](const char* name, const char* caption, int row, int column) {
    auto* b = CreateControl<QCheckBox>(statistics, name, caption);
    grid->addWidget(b, row, column);
    // clicked fires only on a user's click, not on setChecked. Checking a measure re-captions the
    // boxes through UpdateStatistics, but it does not recompute the analyser.
    connect(b, &QCheckBox::clicked, this, ui::Guarded([this] { UpdateStatistics(); }));
    return b;
  };
  // The first five boxes fill column 0 and the other four fill column 1.
  FRMSBox = box("RMSBox", "RMS", 0, 0);
  FPeakBox = box("PeakBox", "Peak", 1, 0);
  FCRESTBox = box("CRESTBox", "CREST", 2, 0);
  FStdDevBox = box("StdDevBox", "StdDev", 3, 0);
  FMeanBox = box("MeanBox", "Mean", 4, 0);
  FKurtosisBox = box("KurtosisBox", "Kurtosis", 0, 1);
  FSkewnessBox = box("SkewnessBox", "Skewness", 1, 1);
  FMinBox = box("Minbox", "Min", 2, 1);
  FMaxBox = box("MaxBox", "Max", 3, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  layout->addWidget(statistics);
  auto* general = CreateControl<QGroupBox>(page, "GeneralGroup", "General");
  auto* labels = new QVBoxLayout(general);
  const auto label = [&](const char* name) {
    // UpdateStatistics gives these labels their text.
    auto* l = CreateControl<QLabel>(general, name, " ");
    labels->addWidget(l);
    return l;
  };
  FFSLabel = label("FSLabel");
  FBandwidthLabel = label("BandwidthLabel");
  FSamplesAnaLabel = label("SamplesAnaLabel");
  FSignalLenLabel = label("SignalLenLabel");
  layout->addWidget(general);
  layout->addStretch(1);
}

void TTimeAnaForm::BuildReportPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* include = CreateControl<QGroupBox>(page, "IncludeGroup", "Include:");
  auto* grid = new QGridLayout(include);
  const struct {
    const char* Name;
    const char* Caption;
    sig::TSignalReportItems Item;
  } boxes[] = {{"IncludeInfoBox", "General info", sig::srsGeneralInfo},
               {"IncludePeaksBox", "Marked values", sig::srsMarkedValues},
               {"IncludeValuesBox", "Signal values", sig::srsSignalValues},
               {"DateTimeBox", "Date/Time", sig::srsDateTime},
               {"IncludeMeanBox", "Mean", sig::srsMean},
               {"IncludeStdDevBox", "StdDev", sig::srsStdDev},
               {"IncludeRMSBox", "RMS", sig::srsRMS},
               {"IncludePeakBox", "Peak", sig::srsPeak},
               {"IncludeCRESTBox", "CREST", sig::srsCrest},
               {"IncludeSkewnessBox", "Skewness", sig::srsSkewness},
               {"IncludeKurtosisBox", "Kurtosis", sig::srsKurtosis},
               {"IncludeMaxMinBox", "Max, Min", sig::srsMinMax}};
  // The twelve boxes fill two columns of six with index % 6 as the row and index / 6 as the
  // column. The seventh box, "RMS", has index 6 and lands at row 0 of column 1.
  for (const auto& b : boxes) {
    const int index = static_cast<int>(FReportBoxes.size());
    auto* check = CreateControl<QCheckBox>(include, b.Name, b.Caption);
    grid->addWidget(check, index % 6, index / 6);
    // Each box is stored with its report item. FillControls and ReportBoxClick find the item's bit
    // through this pairing.
    FReportBoxes.push_back({check, b.Item});
  }
  // The lambda copies the TReportBox, so it keeps the box pointer and the item. toggled also fires
  // when FillControls checks a box, but ReportBoxClick returns unless the form is Ready.
  for (const TReportBox& b : FReportBoxes)
    connect(b.Box, &QCheckBox::toggled, this, ui::Guarded([this, b] { ReportBoxClick(b); }));
  layout->addWidget(include);
  auto* formats = CreateControl<QGroupBox>(page, "FormatGroup", "Number formating");
  auto* formatGrid = new QGridLayout(formats);
  FTimeFormatEdit = CreateControl<QLineEdit>(formats, "TimeFormatEdit");
  AddRow(formatGrid, formats, "TimeFormatLabel", "Time:", FTimeFormatEdit);
  FAmpltFormatEdit = CreateControl<QLineEdit>(formats, "AmpltFormatEdit");
  AddRow(formatGrid, formats, "AmpltFormatLabel", "Amplitude:", FAmpltFormatEdit);
  layout->addWidget(formats);
  // The formats go straight into the report on each keystroke without ApplyChange. They only shape
  // the text that the Report button copies.
  connect(FTimeFormatEdit, &QLineEdit::textChanged, this, ui::Guarded([this](const QString& text) {
            if (Ready() && Analyzer() != nullptr) Analyzer()->Report().SetTimeFormat(text.toStdString());
          }));
  connect(FAmpltFormatEdit, &QLineEdit::textChanged, this, ui::Guarded([this](const QString& text) {
            if (Ready() && Analyzer() != nullptr) Analyzer()->Report().SetAmplitudeFormat(text.toStdString());
          }));
  FReportButton = CreateControl<QPushButton>(page, "ReportButton", "Copy to clipboard");
  layout->addWidget(FReportButton, 0, Qt::AlignLeft);
  layout->addStretch(1);
  connect(FReportButton, &QPushButton::clicked, this, ui::Guarded([this] { ReportButtonClick(); }));
}

// --- Filling -----------------------------------------------------------------

void TTimeAnaForm::FillControls() {
  const sig::TSignalAnalyzer& a = *Analyzer();
  // A negative FTaps2Backup means no count has been recorded yet. The analyser's Taps 2 is kept
  // once, at the first fill with a backup, before HoldTapsToFrame below can lower it.
  // RestoreBackup writes it back.
  if (FTaps2Backup < 0 && Backup() != nullptr) FTaps2Backup = a.CorrTaps2();
  FPages->setCurrentIndex(0);
  // The analyser's enum values are used directly as list indices, which matches the item orders
  // set up in BuildParametersPage.
  FIntDiffBox->setCurrentIndex(a.Integration());
  FTransformBox->setCurrentIndex(a.Transform());
  FRemoveDCBox->setChecked(a.RemoveDC());
  FScaleEdit->SetPosition(a.ScaleFactor());
  FRotationEdit->SetIntPosition(a.Rotation());
  FWindowBox->setCurrentIndex(a.Window());
  FSidelobeAttEdit->SetPosition(a.SidelobeAtt());
  // The bounds are held and the analyser's counts are lowered before the two fields are set. This
  // way the fields show the counts the analyser will use.
  HoldTapsToFrame();
  FTaps1Edit->SetIntPosition(a.CorrTaps1());
  FTaps2Edit->SetIntPosition(a.CorrTaps2());
  FAutocorrBox->setCurrentIndex(a.AutoCorrType());
  // The sidelobe field's enabled state must follow the window just selected.
  WindowLayout();
  const sig::TSignalReportSet items = a.Report().ReportItems();
  // A box is checked when the bit of its item is set in the report set. For an item value of 2,
  // the set is shifted right by 2 and the lowest bit is tested.
  for (const TReportBox& b : FReportBoxes) b.Box->setChecked((items >> b.Item) & 1u);
  FTimeFormatEdit->setText(QString::fromStdString(a.Report().TimeFormat()));
  FAmpltFormatEdit->setText(QString::fromStdString(a.Report().AmplitudeFormat()));
}

void TTimeAnaForm::HoldTapsToFrame() {
  // With a 1024-sample frame, Taps 1 may reach 1024 and Taps 2 may reach 1023. With a limit of 0
  // or 1, both fields fall back to the shared integer maximum.
  const std::int32_t limit = LagLimit(*Analyzer());
  // Without samples there is nothing to hold the taps to: any count fails
  // alike, and the analyser says so.
  const std::string taps1 = limit >= 2 ? std::to_string(limit) : IntegerMax;
  const std::string taps2 = limit >= 2 ? std::to_string(limit - 1) : IntegerMax;
  // Both bounds land before the value is held within them.
  Quietly([&] {
    FTaps1Edit->SetMaxValue(taps1);
    FTaps1Edit->SetMinValue("2");
    FTaps2Edit->SetMaxValue(taps2);
    FTaps2Edit->SetMinValue("0");
  });
  // The analyser takes the counts the fields now hold, so that the two
  // agree and its next update does not fail on lags the frame lacks.
  sig::TSignalAnalyzer& a = *Analyzer();
  // The counts are lowered only when they exceed the limits, and never raised. An analyser holding
  // Taps 1 at 1500 against a 1024-sample frame is set to 1024, while 300 stays 300.
  if (limit >= 2 && a.CorrTaps1() > limit) a.SetCorrTaps1(limit);
  if (limit >= 2 && a.CorrTaps2() > limit - 1) a.SetCorrTaps2(limit - 1);
}

void TTimeAnaForm::WindowLayout() {
  // Only these windows have a sidelobe attenuation to choose.
  const sig::TSignalWindowType w = Analyzer()->Window();
  EnableWithLabel(FSidelobeAttEdit, w == dsp::wtKaiser || w == dsp::wtChebyshev);
}

void TTimeAnaForm::DisplayUpdate() {
  // The frames may have changed length.
  HoldTapsToFrame();
  // The Info page is refreshed after the bounds are held, so both show the same update of the
  // analyser.
  UpdateStatistics();
}

void TTimeAnaForm::RestoreBackup() {
  // The base restores the settings first. The Taps 2 count recorded at the first fill is then
  // written over whatever that restore left.
  TComponentEditorForm::RestoreBackup();
  if (FTaps2Backup >= 0) Analyzer()->SetCorrTaps2(FTaps2Backup);
}

void TTimeAnaForm::UpdateStatistics() {
  const sig::TSignalAnalyzer* a = Analyzer();
  // Without an analyser the captions keep their last text.
  if (a == nullptr) return;
  const numeric::TVec& data = a->Data();
  struct TCaption {
    QCheckBox* Box;
    const char* Name;
    // A pointer to a member picks which field of the statistics each box shows. One loop then
    // captions all nine boxes.
    double sig::TSignalStatistics::*Value;
  };
  const TCaption captions[] = {{FMeanBox, "Mean", &sig::TSignalStatistics::Mean},
                               {FMinBox, "Min", &sig::TSignalStatistics::Minimum},
                               {FMaxBox, "Max", &sig::TSignalStatistics::Maximum},
                               {FStdDevBox, "StdDev", &sig::TSignalStatistics::StdDev},
                               {FRMSBox, "RMS", &sig::TSignalStatistics::RMS},
                               {FPeakBox, "Peak", &sig::TSignalStatistics::Peak},
                               {FCRESTBox, "CREST", &sig::TSignalStatistics::Crest},
                               {FSkewnessBox, "Skewness", &sig::TSignalStatistics::Skewness},
                               {FKurtosisBox, "Kurtosis", &sig::TSignalStatistics::Kurtosis}};
  // Complex samples have no statistics of this kind: the boxes show their names.
  const bool real = !data.Complex();
  // This default value is read only when the samples are real.
  sig::TSignalStatistics s;
  // Each of the three flags is raised when any of the boxes listed for it is checked. With only
  // Peak checked, just the second flag is true.
  if (real)
    s = sig::SignalStatistics(
        data,
        FCRESTBox->isChecked() || FStdDevBox->isChecked() || FSkewnessBox->isChecked() || FKurtosisBox->isChecked(),
        FPeakBox->isChecked() || FCRESTBox->isChecked() || FMinBox->isChecked() || FMaxBox->isChecked(),
        FRMSBox->isChecked() || FSkewnessBox->isChecked() || FKurtosisBox->isChecked());
  for (const TCaption& c : captions) {
    // Each caption starts from the bare name. An unchecked box, or any box over complex samples,
    // drops a value it showed before.
    QString text = c.Name;
    if (real && c.Box->isChecked()) text += " = " + InfoNumber(s.*c.Value);
    c.Box->setText(text);
  }
  FFSLabel->setText("Sampling frequency: " + InfoNumber(a->SamplingFrequency()) + " [Hz]");
  // The bandwidth is half the sampling frequency: 1000 Hz gives 500 Hz.
  FBandwidthLabel->setText("Bandwidth: " + InfoNumber(a->SamplingFrequency() / 2.0) + " [Hz]");
  FSamplesAnaLabel->setText("Samples analyzed: " + QString::number(a->Length()));
  FSignalLenLabel->setText("Signal length: " + InfoNumber(a->Duration()) + " [s]");
}

// --- Handlers ----------------------------------------------------------------

void TTimeAnaForm::IntDiffBoxChange(int Index) { Analyzer()->SetIntegration(static_cast<sig::TIntegration>(Index)); }

void TTimeAnaForm::TransformBoxChange(int Index) {
  Analyzer()->SetTransform(static_cast<sig::TTimeTransform>(Index));
  // Switching to or from cross-correlation changes how many frames LagLimit reads, so the taps'
  // bounds are held again before ApplyChange.
  HoldTapsToFrame();
}

void TTimeAnaForm::WindowBoxChange(int Index) {
  Analyzer()->SetWindow(static_cast<sig::TSignalWindowType>(Index));
  // A new window may add or remove the sidelobe attenuation, so the field's enabled state is
  // updated here.
  WindowLayout();
}

void TTimeAnaForm::AutocorrBoxChange(int Index) { Analyzer()->SetAutoCorrType(static_cast<sig::TAutoCorrType>(Index)); }

// The scale factor has no bounds to hold, so the edit's position is written as it is.
void TTimeAnaForm::ScaleEditChange() { Analyzer()->SetScaleFactor(FScaleEdit->Position()); }

// A number typed past a field's bounds reaches the analyser as the bound it
// shows when the user leaves the field.
void TTimeAnaForm::RotationEditChange() { Analyzer()->SetRotation(BoundedIntPosition(*FRotationEdit)); }

void TTimeAnaForm::SidelobeAttEditChange() { Analyzer()->SetSidelobeAtt(BoundedIntPosition(*FSidelobeAttEdit)); }

// With a 1024-sample frame, typing 5000 sends 1024, the maximum that HoldTapsToFrame gave the
// field.
void TTimeAnaForm::Taps1EditChange() { Analyzer()->SetCorrTaps1(BoundedIntPosition(*FTaps1Edit)); }

void TTimeAnaForm::Taps2EditChange() { Analyzer()->SetCorrTaps2(BoundedIntPosition(*FTaps2Edit)); }

void TTimeAnaForm::ReportBoxClick(const TReportBox& Box) {
  if (!Ready() || Analyzer() == nullptr) return;
  sig::TSignalReport& report = Analyzer()->Report();
  // The item value is the bit's position: an item of 2 gives a mask of 4. The box's state then
  // sets or clears just that bit and leaves the other items alone.
  const sig::TSignalReportSet bit = static_cast<sig::TSignalReportSet>(1u << Box.Item);
  // No ApplyChange follows, because the items affect only the copied report, not the analysis.
  report.SetReportItems(Box.Box->isChecked() ? (report.ReportItems() | bit) : (report.ReportItems() & ~bit));
}

void TTimeAnaForm::ReportButtonClick() {
  // The report is built from the analyser as it stands, even while the form is not Ready.
  if (Analyzer() == nullptr) return;
  classlib::TStringList lines;
  Analyzer()->Report().BuildReport(lines);
  editor_controls::CopyToClipboard(lines);
}

// --- Registration ------------------------------------------------------------

void RegisterTimeAna() {
  // The form is registered under its class name, and the factory creates the form for that name.
  chart_editors::RegisterEditorForm("TTimeAnaForm", chart_editors::EditorFormFactory<TTimeAnaForm>());
}

// The form is removed under the same name that RegisterTimeAna used.
void UnregisterTimeAna() { chart_editors::UnRegisterEditorForm("TTimeAnaForm"); }

}  // namespace analysis_ui
