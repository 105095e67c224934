// The band page of the spectrum analysers' windows: the band templates, the
// list of the current template's bands, the edits of the selected band and
// the reference.
//
// Tested by: analysis_ui/tests/SpectrumAnaTest.cpp,
// analysis_ui/tests/CrossSpectrumAnaTest.cpp
#include "analysis_ui/windows/SpectrumAnaPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis_ui/dialogs/EditorControls.h"
#include "analysis_ui/controls/MtxFloatEdit.h"
#include "analysis_ui/controls/MtxGridView.h"
#include "chart_editors/forms/EditorForm.h"
#include "platform/classlib/SysUtils.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/UserDialogs.h"
#include "signal/analyzers/SpectrumBands.h"
#include "signal/core/StreamTemplates.h"

namespace analysis_ui {

namespace {

using chart_editors::CreateControl;

using editor_controls::BoundedIntPosition;
using editor_controls::IntegerFormat;
using editor_controls::IntegerMax;
using editor_controls::NewCombo;
using editor_controls::NewEdit;

}  // namespace

// --- Bands -------------------------------------------------------------------

void TSpectrumPagesForm::BuildBandsPage(QWidget* Page) {
  // The page has three parts. The template row is at the top, the band list with its Add and
  // Delete buttons is on the left, and the selected band's parameter group is on the right. The
  // handlers are wired at the end, once every control exists.
  auto* layout = new QVBoxLayout(Page);
  editor_controls::TTemplateRow templates = editor_controls::NewTemplateRow(Page, "New frequency band template...");
  FTemplateCombo = templates.Combo;
  templates.Delete->setToolTip("Delete currently selected template");
  templates.SaveAs->setToolTip("Save template under a different name...");
  layout->addLayout(templates.Layout);

  auto* middle = new QHBoxLayout();
  auto* listColumn = new QVBoxLayout();
  FBandsBox = CreateControl<TMtxGridView>(Page, "BandsBox");
  FBandsBox->setHeaderLabels({"Band", "Range", "RMS"});
  // The list is given the template combo so that the two work together.
  FBandsBox->SetComboBox(FTemplateCombo);
  listColumn->addWidget(FBandsBox, 1);
  auto* lineButtons = new QHBoxLayout();
  auto* add = CreateControl<QPushButton>(Page, "AddSignalButton", "&Add band");
  auto* deleteBand = CreateControl<QPushButton>(Page, "DeleteBandButton", "D&elete");
  deleteBand->setToolTip("Delete selected frequency band definition");
  lineButtons->addWidget(add);
  lineButtons->addWidget(deleteBand);
  lineButtons->addStretch(1);
  listColumn->addLayout(lineButtons);
  middle->addLayout(listColumn, 1);

  auto* band = CreateControl<QGroupBox>(Page, "BandGroup", "Band parameters");
  auto* grid = new QGridLayout(band);
  // Each call adds one edit row and puts its "[Hz]" label in column 2 of that same row (rowCount()
  // - 1). The label is collected in FHzLabels so that ReferenceLayout and EnableBandEdits can show
  // and enable all four labels together.
  const auto frequency = [&](const char* name, const char* labelName, const char* caption, const char* hint,
                             const char* hzName) {
    TMtxFloatEdit* edit = NewEdit(band, name, FrequencyFormat);
    edit->setToolTip(hint);
    AddRow(grid, band, labelName, caption, edit);
    auto* hz = CreateControl<QLabel>(band, hzName, "[Hz]");
    grid->addWidget(hz, grid->rowCount() - 1, 2);
    FHzLabels.push_back(hz);
    return edit;
  };
  // Created in edge order F1 to F4; StoreBand and ShowBand rely on this order in their parallel
  // arrays.
  FStartTransEdit = frequency("StartTransEdit", "StartTransLabel",
                              "Start transition:", "Transition region start frequency", "HzLabel1");
  FStartEdit = frequency("StartEdit", "StartLabel", "Start:", "Constant region start frequency", "HzLabel2");
  FEndEdit = frequency("EndEdit", "EndLabel", "End:", "Transition region start frequency", "HzLabel3");
  FEndTransEdit =
      frequency("EndTransEdit", "EndTransLabel", "End transition:", "Transition region end frequency", "HzLabel4");
  // Reference index 0 shows the "[Hz]" labels, and index 3 shows the peak number row (see
  // ReferenceLayout).
  FReferenceBox = NewCombo(band, "ReferenceBox", {"Sampling freq.", "Nyquist freq.", "Order freq.", "N'th peak"});
  FReferenceBox->setToolTip("The frequency band can be selected with a reference");
  AddRow(grid, band, "ReferenceLabel", "Reference:", FReferenceBox);
  FBandsPeakNumberEdit = NewEdit(band, "BandsPeakNumberEdit", IntegerFormat, "0", IntegerMax);
  FBandsPeakNumberEdit->setToolTip(
      "If the reference of the frequency band is a selected peak, this defines the peak number.");
  // Its label keeps its own name: it is shown and hidden with the edit.
  FPeakNumberLabel =
      editor_controls::AddRow(grid, band, "PeakNumberLabel", "Peak number:", FBandsPeakNumberEdit);
  FBandsRMSBox = CreateControl<QCheckBox>(band, "BandsRMSBox", "Adjust for spectrum type");
  FBandsRMSBox->setToolTip(
      "The RMS of the frequency bands will always be the same, regardless of the spectrum type, if checked.");
  // The check box spans all three columns on a new row below the last.
  grid->addWidget(FBandsRMSBox, grid->rowCount(), 0, 1, 3);
  // The empty row after the last control takes the spare height.
  grid->setRowStretch(grid->rowCount(), 1);
  middle->addWidget(band);
  layout->addLayout(middle, 1);

  // Selecting a line copies its band into the edits.
  FBandsBox->SetOnMtxUpdateEdits([this](QObject*, std::int32_t i, QTreeWidgetItem* item) { ShowBand(i, item); });
  // A line definition stores the edits into the band with the edges kept in order, then rewrites
  // the line's text.
  FBandsBox->SetOnMtxLineDefinition([this](QObject* sender, std::int32_t i, QTreeWidgetItem* item) {
    StoreBand(sender, i, true);
    WriteBandLine(i, item);
  });
  FBandsBox->SetOnMtxDataIsDirty([this](QObject*) { ApplyChange(); });
  // The line's check box is the band's Active.
  connect(FBandsBox, &QTreeWidget::itemChanged, this, ui::Guarded([this](QTreeWidgetItem* item, int column) {
            // Only column 0 carries the check box. The readiness tests skip the itemChanged that
            // SetLine causes while the list is being filled.
            if (column != 0 || !FBandsBox->Ready() || !Ready() || Spectrum() == nullptr) return;
            const std::int32_t i = FBandsBox->indexOfTopLevelItem(item);
            sig::TSpectrumBands& bands = Spectrum()->Bands().Template();
            // Checked against the record count, so a line with no matching record changes nothing.
            if (i < 0 || i >= bands.Count()) return;
            bands.GetBand(i).Active = item->checkState(0) == Qt::Checked;
            ApplyChange();
          }));
  connect(FBandsBox, &QTreeWidget::itemDoubleClicked, this, ui::Guarded([this] { BandsDoubleClick(); }));
  connect(templates.New, &QPushButton::clicked, this, ui::Guarded([this] { FBandsBox->NewTemplate(); }));
  connect(templates.Delete, &QPushButton::clicked, this, ui::Guarded([this] { FBandsBox->DeleteTemplate(); }));
  connect(templates.SaveAs, &QPushButton::clicked, this, ui::Guarded([this] { FBandsBox->SaveTemplateAs(); }));
  connect(add, &QPushButton::clicked, this, ui::Guarded([this] { AddBandClick(); }));
  connect(deleteBand, &QPushButton::clicked, this, ui::Guarded([this] {
            FBandsBox->DeleteLine();
            ApplyChange();
          }));

  // The filter commits a field: BandEditChanged with Commit true, so the other edges may move.
  auto* commit = new editor_controls::TCommitFilter(this, [this](QObject* field) { BandEditChanged(field, true); });
  for (TMtxFloatEdit* edit : {FStartTransEdit, FStartEdit, FEndEdit, FEndTransEdit, FBandsPeakNumberEdit}) {
    edit->installEventFilter(commit);
    // Each keystroke is an uncommitted change; BandEditChanged stores it only while Live is on.
    connect(edit, &QLineEdit::textChanged, this, ui::Guarded([this, edit] { BandEditChanged(edit, false); }));
  }
  // A choice is whole once made: it is committed at once.
  connect(FReferenceBox, &QComboBox::currentIndexChanged, this, ui::Guarded([this] {
            // The layout is updated before the store, so the peak number row is shown as soon as
            // "N'th peak" is chosen.
            ReferenceLayout();
            BandEditChanged(FReferenceBox, true);
          }));
  connect(FBandsRMSBox, &QCheckBox::toggled, this, ui::Guarded([this] { BandEditChanged(FBandsRMSBox, true); }));
  // Without a selected band the edits would edit nothing.
  connect(FBandsBox, &QTreeWidget::itemSelectionChanged, this,
          ui::Guarded([this] { EnableBandEdits(FBandsBox->SelectedLine() >= 0); }));
  // The edits start disabled, because no band is selected yet.
  EnableBandEdits(false);
  ReferenceLayout();
}

void TSpectrumPagesForm::EnableBandEdits(bool Value) {
  // Returns when the page has not been built, as on forms without a Bands page.
  if (FBandsBox == nullptr) return;
  for (QWidget* w : std::initializer_list<QWidget*>{FStartTransEdit, FStartEdit, FEndEdit, FEndTransEdit, FReferenceBox,
                                                    FBandsPeakNumberEdit, FBandsRMSBox})
    EnableWithLabel(w, Value);
  for (QLabel* hz : FHzLabels) hz->setEnabled(Value);
}

void TSpectrumPagesForm::ReferenceLayout() {
  // The "[Hz]" labels are visible only for reference 0; the peak number label and edit only for
  // reference 3.
  for (QLabel* hz : FHzLabels) hz->setVisible(FReferenceBox->currentIndex() == 0);
  FPeakNumberLabel->setVisible(FReferenceBox->currentIndex() == 3);
  FBandsPeakNumberEdit->setVisible(FReferenceBox->currentIndex() == 3);
}

void TSpectrumPagesForm::ShowBand(std::int32_t LineIndex, QTreeWidgetItem* Item, const QObject* Typing) {
  if (Spectrum() == nullptr) return;
  const sig::TSpectrumBands& bands = Spectrum()->Bands().Template();
  if (LineIndex < 0 || LineIndex >= bands.Count()) return;
  // While FReportRefresh is set, the edits are left alone and only the line's text is rewritten.
  if (!FReportRefresh) {
    const sig::TSpectrumBandRecord& band = bands.GetBand(LineIndex);
    EnableBandEdits(true);
    // The previous Ready is saved and restored, rather than set to true, so that a caller which
    // had turned it off keeps it off. While it is off, the setters below cannot run
    // BandEditChanged.
    const bool ready = Ready();
    SetReady(false);
    const std::pair<TMtxFloatEdit*, double> frequencies[] = {
        {FStartTransEdit, band.F1}, {FStartEdit, band.F2}, {FEndEdit, band.F3}, {FEndTransEdit, band.F4}};
    // The field being typed in is skipped, so partial input such as "2" on the way to "25" is not
    // reformatted under the cursor.
    for (const auto& [edit, value] : frequencies)
      if (edit != Typing) edit->SetPosition(value);
    // A reference this list does not know (a damaged file) shows as the last it does.
    FReferenceBox->setCurrentIndex(std::min<int>(band.Reference, FReferenceBox->count() - 1));
    if (FBandsPeakNumberEdit != Typing) FBandsPeakNumberEdit->SetIntPosition(band.PeakIndex);
    FBandsRMSBox->setChecked(band.AdjustForType);
    SetReady(ready);
  }
  WriteBandLine(LineIndex, Item);
}

void TSpectrumPagesForm::WriteBandLine(std::int32_t LineIndex, QTreeWidgetItem* Item) {
  // There is no bounds check here: the caller must pass a valid index and have a spectrum.
  const sig::TSpectrumBandRecord& band = Spectrum()->Bands().Template().GetBand(LineIndex);
  const auto general = [](double x) { return numeric::FloatToStrPrec(x, 15, 0); };
  // The Range column shows the constant region, F2 to F3, with 15 significant digits; RMS uses the
  // user's format.
  FBandsBox->SetLine(Item, band.Active,
                     {general(band.F2) + "<->" + general(band.F3), classlib::FormatFloat(FFormatFloatRMS, band.Rms)});
}

void TSpectrumPagesForm::StoreBand(QObject* Sender, std::int32_t LineIndex, bool Order) {
  if (Spectrum() == nullptr) return;
  sig::TSpectrumBands& bands = Spectrum()->Bands().Template();
  if (LineIndex < 0 || LineIndex >= bands.Count()) return;
  sig::TSpectrumBandRecord& b = bands.GetBand(LineIndex);
  // These are parallel arrays: edges[k] edits the field F(k + 1).
  TMtxFloatEdit* const edges[] = {FStartTransEdit, FStartEdit, FEndEdit, FEndTransEdit};
  double* const fields[] = {&b.F1, &b.F2, &b.F3, &b.F4};
  for (std::int32_t k = 0; k < 4; ++k) {
    // Only the edge that sent the change is written. A change from the reference, RMS or peak
    // controls writes no frequency.
    if (Sender != edges[k]) continue;
    // Ordered, the value typed stays and the others move to keep F1 <= F2 <= F3 <= F4.
    if (Order)
      sig::SetBandEdge(b, k + 1, edges[k]->Position());
    else
      *fields[k] = edges[k]->Position();
  }
  // An index of -1 (no selection) is stored as reference 0.
  b.Reference = static_cast<std::uint8_t>(std::max(FReferenceBox->currentIndex(), 0));
  b.AdjustForType = FBandsRMSBox->isChecked();
  // Active is taken from the line's check box only when the line exists; otherwise the record
  // keeps its value.
  if (QTreeWidgetItem* line = FBandsBox->Line(LineIndex)) b.Active = line->checkState(0) == Qt::Checked;
  b.PeakIndex = BoundedIntPosition(*FBandsPeakNumberEdit);
}

void TSpectrumPagesForm::BandEditChanged(QObject* Sender, bool Commit) {
  // Typing is ignored unless Live is on; committed changes pass either way.
  if (!Commit && !ShowLive()) return;
  if (!Ready() || Spectrum() == nullptr || !FBandsBox->Ready()) return;
  const std::int32_t i = FBandsBox->SelectedLine();
  // With no selected line there is no band to write to.
  if (i < 0) return;
  // While a number is being typed its first digits must not push the other
  // edges away (typing 25 passes through 2): they move when the field is
  // left or Enter is pressed.
  StoreBand(Sender, i, Commit);
  ApplyChange();
  // The edits show the band as kept (the other frequencies may have moved);
  // the field being typed in keeps its text until it is left.
  ShowBand(i, FBandsBox->Line(i), Commit ? nullptr : Sender);
}

void TSpectrumPagesForm::AddBandClick() {
  if (Spectrum() == nullptr) return;
  // A refused line leaves no record behind.
  FBandsBox->CheckTemplateDefined();
  Spectrum()->Bands().Template().AddBand(sig::TSpectrumBandRecord{});
  FBandsBox->AddLine(true);
  ApplyChange();
}

void TSpectrumPagesForm::BandsDoubleClick() {
  const std::optional<std::string> format =
      ui::Dialogs().InputQuery("Change RMS number format", "New float format:", FFormatFloatRMS);
  if (!format) return;
  FFormatFloatRMS = *format;
  // Every line is redrawn, so the RMS column shows the new format.
  FBandsBox->UpdateAllLines();
}

void TSpectrumPagesForm::FillBands() {
  // Dereferences Spectrum() without a check; this needs a filled form.
  sig::TSpectrumBandsAnalyzer& bands = Spectrum()->Bands();
  const sig::TStringStreamList& names = bands.Templates();
  FTemplateCombo->clear();
  for (int i = 0; i < names.Count(); ++i) FTemplateCombo->addItem(QString::fromStdString(names.Strings(i)));
  // The current template is selected only after all the names have been added, so the index refers
  // to a filled combo.
  FTemplateCombo->setCurrentIndex(bands.TemplateIndex());
  FBandsBox->SetTemplates(&bands);
  // The list is cleared and the edits disabled before Refresh, since no line is selected at that
  // point.
  FBandsBox->clear();
  EnableBandEdits(false);
  FBandsBox->Refresh();
}

}  // namespace analysis_ui
