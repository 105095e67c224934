// The signal generator form: its controls, the layout of each source and
// operator, and committing a line into the generator.
//
// Tested by: analysis_ui/tests/SignalGenTest.cpp
#include "analysis_ui/windows/SignalGen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "analysis_ui/dialogs/EditorControls.h"
#include "analysis_ui/controls/MtxFloatEdit.h"
#include "analysis_ui/controls/MtxGridView.h"
#include "chart_editors/forms/EditorForm.h"
#include "platform/classlib/Exception.h"
#include "platform/ui/Guarded.h"

namespace analysis_ui {

using namespace editor_controls;

namespace {

constexpr const char* ParamFormat = "0.00##########;-0.00##########";

// The item of a code, or none when the list has no item for it.
void SelectCode(QComboBox* box, int code) { box->setCurrentIndex(code < box->count() ? code : -1); }

}  // namespace

TSignalGenForm::TSignalGenForm(QWidget* owner) : TComponentEditorForm(owner) {
  setObjectName("SignalGenForm");
  setWindowTitle("Signal Generator/Mixer/Modulator");
  CreateControls();
  ConnectHandlers();
  // Both combos start at their first item before the first layout. With no line selected,
  // LineControlsLayout then leaves every line control disabled.
  FOpBox->setCurrentIndex(0);
  FSignalTypeBox->setCurrentIndex(0);
  LineControlsLayout();
  resize(560, 340);
}

TSignalGenForm::~TSignalGenForm() = default;

void TSignalGenForm::CreateControls() {
  QWidget* p = ClientArea();
  auto* layout = new QVBoxLayout(p);
  layout->setContentsMargins(0, 0, 0, 0);
  // The template combo and its three buttons are kept as fields so that ConnectHandlers can hand
  // them to the list's template calls.
  const TTemplateRow templates = NewTemplateRow(p, "New signal template...");
  FTemplateCombo = templates.Combo;
  FNewButton = templates.New;
  FDeleteTemplateButton = templates.Delete;
  FSaveAsButton = templates.SaveAs;
  layout->addLayout(templates.Layout);

  auto* body = new QHBoxLayout;
  auto* list = new QVBoxLayout;
  FSignalBox = new TMtxGridView(p);
  FSignalBox->setObjectName("SignalBox");
  FSignalBox->setColumnCount(2);
  FSignalBox->setHeaderLabels({"   Nr.", "Signal type"});
  // Widths are in pixels: 35 for the line number and 150 for the type name.
  FSignalBox->header()->resizeSection(0, 35);
  FSignalBox->header()->resizeSection(1, 150);
  FSignalBox->headerItem()->setTextAlignment(1, Qt::AlignCenter);
  list->addWidget(FSignalBox, 1);
  auto* lineButtons = new QHBoxLayout;
  FAddSignalButton = NewButton(p, "AddSignalButton", "&Add signal", "Add a signal source to the formula");
  FAddOpButton = NewButton(p, "AddOpButton", "Add &op", "Add an operator to the formula");
  FDeleteSignalButton = NewButton(p, "DeleteSignalButton", "D&elete", "Delete the selected line");
  for (QPushButton* b : {FAddSignalButton, FAddOpButton, FDeleteSignalButton}) lineButtons->addWidget(b);
  lineButtons->addStretch(1);
  list->addLayout(lineButtons);
  body->addLayout(list, 1);

  auto* source = new QGroupBox("Signal source", p);
  source->setObjectName("SourceGroup");
  auto* grid = new QGridLayout(source);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  // Item order must match the signal type codes. ReadControls stores currentIndex as SignalType,
  // and SelectCode selects index SignalType, so item i stands for code i.
  FSignalTypeBox = NewCombo(source, "SignalTypeBox",
                            {"Sine", "Impulse", "Unit impulse", "Triangle", "Square", "RandGauss", "RandUniform",
                             "Chirp", "Constant", "Input 0", "Input 1", "Input 2", "Input 3", "Input 4", "Input 5",
                             "Input 6", "Input 7"});
  // Item order must match the operator codes, for the same reason: ReadControls stores
  // currentIndex as Operator, and ShowLine selects index Operator.
  FOpBox = NewCombo(source, "OpBox",
                    {"+", "-", "*", "/", "Sin", "Cos", "Tan", "Exp", "Ln", "Log", "Abs", "Round", "Trunc", "Limit"});
  grid->addWidget(NewLabel(source, "SignalTypeBoxLabel", "Type:"), 0, 0);
  grid->addWidget(FSignalTypeBox, 0, 1);
  grid->addWidget(NewLabel(source, "OpBoxLabel", "Op:"), 0, 2);
  grid->addWidget(FOpBox, 0, 3);
  // Four fields on the left, three on the right.
  for (int k = 0; k < ParamCount; ++k) {
    const std::string n = std::to_string(k);
    // Field k is named after its index, e.g. "Label3x" and "Edit3x" for k = 3.
    FParamLabels[k] = NewLabel(source, QString::fromStdString("Label" + n + "x"), "");
    FParamEdits[k] = NewEdit(source, ("Edit" + n + "x").c_str(), ParamFormat);
    FParamEdits[k]->SetScientific(true);
    FParamEdits[k]->SetIncrement("1");
    FParamLabels[k]->setBuddy(FParamEdits[k]);
    // Fields 0 to 3 go to rows 1 to 4 in columns 0 and 1, and fields 4 to 6 go to rows 1 to 3 in
    // columns 2 and 3. For example, k = 5 gives row 2, column 2. Row 4 of the right half stays
    // free.
    const int row = 1 + k % 4, col = k < 4 ? 0 : 2;
    grid->addWidget(FParamLabels[k], row, col);
    grid->addWidget(FParamEdits[k], row, col + 1);
  }
  FCplxCheckBox = NewCheck(source, "CplxCheckBox", "Cplx");
  FContinuousBox = NewCheck(source, "ContinuousBox", "Continuous");
  FContinuousBox->setChecked(true);
  // This is the free row 4 of the right half, under the last of the seven fields.
  grid->addWidget(FCplxCheckBox, 4, 2);
  grid->addWidget(FContinuousBox, 4, 3);
  auto* resync = new QHBoxLayout;
  FResyncButton = NewButton(source, "ResyncButton", "&Resync", "Restart the selected line at its next block");
  FResyncAllButton = NewButton(source, "ResyncAllButton", "&Resync all", "Restart every line at its next block");
  resync->addWidget(FResyncButton);
  resync->addWidget(FResyncAllButton);
  resync->addStretch(1);
  // The resync buttons, and the message label below them, span all four grid columns.
  grid->addLayout(resync, 5, 0, 1, 4);
  FMessageLabel = NewLabel(source, "MessageLabel", "");
  FMessageLabel->setWordWrap(true);
  FMessageLabel->setStyleSheet("color: #a00000;");
  grid->addWidget(FMessageLabel, 6, 0, 1, 4);
  // Row 7 takes the spare height, which keeps the controls at the top. Columns 1 and 3, which hold
  // the fields, take the spare width.
  grid->setRowStretch(7, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  // The source group gets twice the stretch of the line list.
  body->addWidget(source, 2);
  layout->addLayout(body, 1);
}

void TSignalGenForm::ConnectHandlers() {
  FSignalBox->SetComboBox(FTemplateCombo);
  // The list calls this for line i to fill the controls and that line's list text.
  FSignalBox->SetOnMtxUpdateEdits([this](QObject*, std::int32_t i, QTreeWidgetItem* item) { ShowLine(i, item); });
  FSignalBox->SetOnMtxLineDefinition([this](QObject*, std::int32_t i, QTreeWidgetItem* item) {
    // The list asks as its selection moves too; what the user typed was
    // committed as the field was left, and a line of a code the lists do not
    // offer must not take the first item's: only a line just added is defined.
    if (i == FNewLine) DefineLine(i, item);
  });
  // Any change the list reports to its lines counts as a change of the whole formula.
  FSignalBox->SetOnMtxDataIsDirty([this](QObject*) { FormulaChanged(); });
  connect(FNewButton, &QPushButton::clicked, this, ui::Guarded([this] { FSignalBox->NewTemplate(); }));
  connect(FDeleteTemplateButton, &QPushButton::clicked, this, ui::Guarded([this] { FSignalBox->DeleteTemplate(); }));
  connect(FSaveAsButton, &QPushButton::clicked, this, ui::Guarded([this] { FSignalBox->SaveTemplateAs(); }));
  connect(FAddSignalButton, &QPushButton::clicked, this, ui::Guarded([this] { AddLineClick(false); }));
  connect(FAddOpButton, &QPushButton::clicked, this, ui::Guarded([this] { AddLineClick(true); }));
  connect(FDeleteSignalButton, &QPushButton::clicked, this, ui::Guarded([this] {
            FSignalBox->DeleteLine();
            // The lines after it moved up: every line is set up again.
            FormulaChanged();
            LineControlsLayout();
          }));
  connect(FResyncButton, &QPushButton::clicked, this, ui::Guarded([this] {
            const std::int32_t line = FSignalBox->SelectedLine();
            // A negative SelectedLine means no line is selected, and then nothing is resynced.
            if (Generator() != nullptr && line >= 0) Generator()->Resync(line);
          }));
  connect(FResyncAllButton, &QPushButton::clicked, this, ui::Guarded([this] {
            if (Generator() != nullptr) Generator()->ResyncAll();
          }));
  // A line's check box switches the line on or off at once.
  connect(FSignalBox, &QTreeWidget::itemChanged, this, ui::Guarded([this](QTreeWidgetItem* item, int column) {
            // Only column 0 carries a line's check box. Changes that arrive while the form or the
            // list is not Ready, or while there is no generator, are ignored.
            if (column != 0 || !Ready() || !FSignalBox->Ready() || Generator() == nullptr) return;
            sig::TFuncSignalList& lines = Generator()->Sounds().Template();
            const std::int32_t i = FSignalBox->indexOfTopLevelItem(item);
            // An item whose index has no line in the template changes nothing.
            if (i < 0 || i >= lines.Count()) return;
            lines.GetLine(i).Enabled = item->checkState(0) == Qt::Checked;
            FormulaChanged();
          }));

  // This filter is installed on every line control below, and its callback commits the selected
  // line. This is the commit on leaving a control or pressing Enter.
  auto* commit = new TCommitFilter(this, [this](QObject*) { Apply(); });
  // This commits only while Live is on. Otherwise the change waits for the filter's commit.
  const auto live = [this] {
    if (ShowLive()) Apply();
  };
  for (TMtxFloatEdit* edit : FParamEdits) {
    edit->installEventFilter(commit);
    // A field emptied or holding a lone sign is not yet a value.
    connect(edit, &QLineEdit::textChanged, this, ui::Guarded([this, edit] {
              if (ShowLive() && HoldsNumber(*edit)) Apply();
            }));
  }
  for (QWidget* c : std::initializer_list<QWidget*>{FSignalTypeBox, FOpBox, FCplxCheckBox, FContinuousBox})
    c->installEventFilter(commit);
  // A new source commits at once, whatever Live says, because Apply also lays out the fields that
  // source reads.
  connect(FSignalTypeBox, &QComboBox::currentIndexChanged, this, ui::Guarded([this] { Apply(); }));
  connect(FContinuousBox, &QCheckBox::toggled, this, ui::Guarded([this] { Apply(); }));
  // Operator and "Cplx" changes commit at once only while Live is on.
  connect(FOpBox, &QComboBox::currentIndexChanged, this, ui::Guarded(live));
  connect(FCplxCheckBox, &QCheckBox::toggled, this, ui::Guarded(live));
}

// --- Life ------------------------------------------------------------------

void TSignalGenForm::FillControls() {
  // The template names fill the combo in the order the sounds list them.
  sig::TSignalSounds& sounds = Generator()->Sounds();
  const sig::TStringStreamList& names = sounds.Templates();
  FTemplateCombo->clear();
  for (int i = 0; i < names.Count(); ++i) FTemplateCombo->addItem(QString::fromStdString(names.Strings(i)));
  // An index past the combo selects no item. For example, TemplateIndex 3 with two names gives -1.
  FTemplateCombo->setCurrentIndex(sounds.TemplateIndex() < FTemplateCombo->count() ? sounds.TemplateIndex() : -1);
  // The list reads its lines from the generator's sounds.
  FSignalBox->SetTemplates(&sounds);
  // Without templates there is nothing to list, whatever was listed before.
  if (FTemplateCombo->count() == 0) FSignalBox->clear();
  FSignalBox->Refresh();
  // The refresh may change the selection, so the enabled states follow it.
  LineControlsLayout();
  FTemplateCombo->setFocus();
}

void TSignalGenForm::DisplayUpdate() {
  if (Generator() != nullptr) ShowMessage(Generator()->ErrorText());
}

void TSignalGenForm::KeepChanges() {
  Quietly([this] { FSignalBox->Refresh(); });
}

void TSignalGenForm::AfterClose() { Generator()->Sounds().RefreshTemplate(); }

void TSignalGenForm::UpdateClick() {
  // The controls are committed first so that the update works on what the fields show.
  Apply();
  Generator()->ParameterUpdate(this);
}

void TSignalGenForm::ShowMessage(const std::string& Text) { FMessageLabel->setText(QString::fromStdString(Text)); }

// --- Layout ----------------------------------------------------------------

void TSignalGenForm::ShowParams(std::initializer_list<const char*> Captions) {
  // Callers pass at most ParamCount captions; the chirp's seven use every field. Captions fill
  // fields from 0 upward, and the remaining fields are uncaptioned and hidden.
  int k = 0;
  for (const char* caption : Captions) {
    FParamLabels[k]->setText(caption);
    FParamEdits[k]->setVisible(true);
    ++k;
  }
  for (; k < ParamCount; ++k) {
    FParamLabels[k]->setText("");
    FParamEdits[k]->setVisible(false);
  }
}

void TSignalGenForm::SourceLayout(std::uint8_t SignalType) {
  // ShowLine hides "Continuous" for an operator, so each source shows it again here.
  FContinuousBox->setVisible(true);
  // The caption count is how many of P1 to P7 the source reads. A sine reads three, so fields 3 to
  // 6 hide. "Cplx" shows only for sine, triangle, the two random sources and constant.
  switch (SignalType) {
    case sig::gfSine:
      ShowParams({"Freq:", "Phase:", "Amplt:"});
      FCplxCheckBox->setVisible(true);
      break;
    case sig::gfImpulse:
      ShowParams({"High:", "Low:", "Raise:", "Fall:", "Amplt:"});
      FCplxCheckBox->setVisible(false);
      break;
    case sig::gfUnitImpulse:
      ShowParams({});
      FCplxCheckBox->setVisible(false);
      break;
    case sig::gfTriangle:
      ShowParams({"Freq:", "Phase:", "Amplt:", "Asym:"});
      FCplxCheckBox->setVisible(true);
      break;
    case sig::gfSquare:
      ShowParams({"Freq:", "Phase:", "Amplt:", "DC:"});
      FCplxCheckBox->setVisible(false);
      break;
    case sig::gfRandGauss:
      ShowParams({"Mean:", "StdDev:"});
      FCplxCheckBox->setVisible(true);
      break;
    case sig::gfRandUniform:
      ShowParams({"Low:", "Hi:"});
      FCplxCheckBox->setVisible(true);
      break;
    case sig::gfChirp:
      ShowParams({"Freq:", "Phase:", "Amplt:", "DC:", "Freq2:", "Amplt2:", "Duty:"});
      FCplxCheckBox->setVisible(false);
      break;
    case sig::gfConstant:
      ShowParams({"Re:", "Im:"});
      FCplxCheckBox->setVisible(true);
      break;
    default:
      // An input reads no parameter; "Cplx" stays as it was.
      ShowParams({});
      break;
  }
}

void TSignalGenForm::OperatorLayout(std::uint8_t Operator) {
  // Only Limit reads parameters: Upper lands in P1 and Lower in P2 through ReadControls.
  if (Operator == sig::goLimit)
    ShowParams({"Upper:", "Lower:"});
  else
    ShowParams({});
}

void TSignalGenForm::LineControlsLayout() {
  const std::int32_t line = FSignalBox->SelectedLine();
  const bool shown = line >= 0;
  // A selected line counts as a source unless the template shows it to be an operator, for example
  // while no generator is set or the index is past the template.
  bool source = shown;
  if (shown && Generator() != nullptr && line < Generator()->Sounds().Template().Count())
    source = Generator()->Sounds().Template().GetLine(line).Kind == 0;
  FSignalTypeBox->setEnabled(shown && source);
  FOpBox->setEnabled(shown && !source);
  // These controls are enabled whenever a line is selected, even when they are hidden for it.
  for (QWidget* c : std::initializer_list<QWidget*>{FCplxCheckBox, FContinuousBox, FResyncButton}) c->setEnabled(shown);
  for (TMtxFloatEdit* edit : FParamEdits) edit->setEnabled(shown);
  FDeleteSignalButton->setEnabled(shown);
}

// --- Lines -----------------------------------------------------------------

void TSignalGenForm::ReadControls(sig::TFuncSignalLine& Line) const {
  // A source takes all seven fields, hidden ones included. Those hold whatever ShowLine last put
  // there.
  if (Line.Kind == 0) {
    // currentIndex is -1 when no item is selected, and max turns that into code 0.
    Line.SignalType = static_cast<std::uint8_t>(std::max(FSignalTypeBox->currentIndex(), 0));
    Line.Complex = FCplxCheckBox->isChecked();
    Line.Continuous = FContinuousBox->isChecked();
    double* params[] = {&Line.P1, &Line.P2, &Line.P3, &Line.P4, &Line.P5, &Line.P6, &Line.P7};
    for (int k = 0; k < ParamCount; ++k) *params[k] = FParamEdits[k]->Position();
  } else {
    Line.P1 = FParamEdits[0]->Position();
    Line.P2 = FParamEdits[1]->Position();
    Line.Operator = static_cast<std::uint8_t>(std::max(FOpBox->currentIndex(), 0));
    Line.Kind = 1;
  }
}

void TSignalGenForm::Apply() {
  // This also returns while ShowLine fills the controls, because ShowLine clears Ready. Without
  // that, the setters' signals would write the half-filled controls back into the line.
  if (!Ready() || !FSignalBox->Ready() || Generator() == nullptr) return;
  const std::int32_t line = FSignalBox->SelectedLine();
  sig::TFuncSignalList& lines = Generator()->Sounds().Template();
  // With no selection, or an index past the template, nothing is committed.
  if (line < 0 || line >= lines.Count()) return;
  sig::TFuncSignalLine& l = lines.GetLine(line);
  ReadControls(l);
  // The layout follows the stored line, so a source just changed shows the fields it reads.
  if (l.Kind == 0)
    SourceLayout(l.SignalType);
  else
    OperatorLayout(l.Operator);
  // A line that cannot be set up yet (no sampling frequency, an input the
  // generator does not have) is kept as typed; the reason shows where the
  // generator's own errors do, rather than in a box at every key.
  try {
    Generator()->SetupLine(line);
    ShowMessage(Generator()->ErrorText());
  } catch (const classlib::Exception& e) {
    ShowMessage(e.Message());
  }
  ApplyChange();
  // The list text is written from the stored line after setup, so it names the type or operator
  // just committed.
  WriteLine(line, FSignalBox->Line(line));
}

void TSignalGenForm::ShowLine(std::int32_t LineIndex, QTreeWidgetItem* Item) {
  if (Generator() == nullptr) return;
  const sig::TFuncSignalList& lines = Generator()->Sounds().Template();
  if (LineIndex < 0 || LineIndex >= lines.Count()) return;
  const sig::TFuncSignalLine& l = lines.GetLine(LineIndex);
  // The saved state is restored afterwards, rather than true, so a call made while the form is not
  // Ready leaves it not Ready.
  const bool ready = Ready();
  SetReady(false);
  if (l.Kind == 0) {
    // A code past the combo's items leaves the combo with no selection instead of the first item.
    SelectCode(FSignalTypeBox, l.SignalType);
    SourceLayout(l.SignalType);
    FCplxCheckBox->setChecked(l.Complex);
    FContinuousBox->setChecked(l.Continuous);
  } else {
    SelectCode(FOpBox, l.Operator);
    OperatorLayout(l.Operator);
    // An operator hides "Cplx" and "Continuous"; SourceLayout shows "Continuous" again for a
    // source.
    FCplxCheckBox->setVisible(false);
    FContinuousBox->setVisible(false);
  }
  const double params[] = {l.P1, l.P2, l.P3, l.P4, l.P5, l.P6, l.P7};
  // All seven fields get the line's values, the hidden ones too, so that ReadControls writes them
  // back unchanged.
  for (int k = 0; k < ParamCount; ++k) FParamEdits[k]->SetPosition(params[k]);
  SetReady(ready);
  // This runs after Ready is restored, so the enabled states follow the line just shown.
  LineControlsLayout();
  WriteLine(LineIndex, Item);
}

void TSignalGenForm::DefineLine(std::int32_t LineIndex, QTreeWidgetItem* Item) {
  if (Generator() == nullptr) return;
  sig::TFuncSignalList& lines = Generator()->Sounds().Template();
  if (LineIndex < 0 || LineIndex >= lines.Count()) return;
  sig::TFuncSignalLine& l = lines.GetLine(LineIndex);
  ReadControls(l);
  // The line is enabled only if it has a list item and that item is checked.
  l.Enabled = Item != nullptr && Item->checkState(0) == Qt::Checked;
}

void TSignalGenForm::WriteLine(std::int32_t LineIndex, QTreeWidgetItem* Item) {
  if (Item == nullptr) return;
  // Callers pass an index already checked against the template.
  const sig::TFuncSignalLine& l = Generator()->Sounds().Template().GetLine(LineIndex);
  std::string text;
  if (l.Kind == 0)
    sig::GeneratorFunctionToText(l.SignalType, text);
  else
    sig::GeneratorOperatorToText(l.Operator, text);
  FSignalBox->SetLine(Item, l.Enabled, {text});
  // Column 1 is centred again after SetLine has written the item.
  Item->setTextAlignment(1, Qt::AlignCenter);
}

void TSignalGenForm::AddLineClick(bool Operator) {
  // Checked first, so that a refused line leaves no record behind.
  FSignalBox->CheckTemplateDefined();
  sig::TFuncSignalLine line;
  line.Kind = Operator ? 1 : 0;
  // The code of the other kind is set to none, since that line never uses it.
  if (Operator)
    line.SignalType = sig::gfNone;
  else
    line.Operator = sig::goNone;
  sig::TFuncSignalList& lines = Generator()->Sounds().Template();
  // FNewLine lets the line-definition callback recognise this line while AddLine runs, so the new
  // line is filled from the controls.
  FNewLine = lines.AddLine(line);
  try {
    FSignalBox->AddLine(true);
  } catch (...) {
    // On failure the marker is cleared before rethrowing, so later selection moves define no line.
    FNewLine = -1;
    throw;
  }
  FNewLine = -1;
  // A new line shifts nothing, but the generator must set the formula up again.
  FormulaChanged();
}

void TSignalGenForm::FormulaChanged() {
  if (Generator() == nullptr) return;
  // Clearing the prepared flag makes the generator set every line up again.
  Generator()->SetPrepared(false);
  ApplyChange();
}

sig::TStreamTemplates* TSignalGenForm::AppendableTemplates() const {
  // Without a generator, no templates are offered for appending.
  return Generator() != nullptr ? &Generator()->Sounds() : nullptr;
}

// --- Registration ----------------------------------------------------------

void RegisterSignalGenForm() {
  chart_editors::RegisterEditorForm("TSignalGenForm", chart_editors::EditorFormFactory<TSignalGenForm>());
}

void UnregisterSignalGenForm() { chart_editors::UnRegisterEditorForm("TSignalGenForm"); }

}  // namespace analysis_ui
