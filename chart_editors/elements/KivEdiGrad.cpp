// The gradient editor.
//
// Tested by: chart_editors/tests/GradientEditorTest.cpp
#include "chart_editors/elements/KivEdiGrad.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "chart_editors/forms/EditorTexts.h"
#include "chart_editors/forms/KivPenDlg.h"
#include "platform/classlib/SysUtils.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/UserDialogs.h"

namespace chart_editors {

using chart::TGradientDirection;

namespace {

// Both radial offset sliders share this setup. Their -300 to 300 range matches the "-300" width
// reserved for LRadialX and LRadialY.
QSlider* RadialTrackBar(const char* name, QWidget* parent) {
  auto* t = CreateControl<QSlider>(parent, name);
  t->setOrientation(Qt::Horizontal);
  t->setRange(-300, 300);
  t->setTickInterval(50);
  t->setTickPosition(QSlider::NoTicks);
  t->setMinimumWidth(150);
  return t;
}

}  // namespace

TKivGradientEditor::TKivGradientEditor(QWidget* owner) : TEditorForm(owner) {
  setObjectName("KivGradientEditor");
  setWindowTitle("Gradient Editor");
  SetAlignClient(true);

  CBVisible = CreateControl<QCheckBox>(this, "CBVisible", "&Visible");
  Label1 = CreateControl<QLabel>(this, "Label1", "&Direction:");
  CBDirection = CreateControl<chart::TComboFlat>(this, "CBDirection");
  // The item order must follow TGradientDirection. CBDirectionChange casts the row to the enum,
  // and SetGradient uses the enum as the row. For example, row 7 "Radial" is gdRadial.
  CBDirection->addItems({"Top Bottom", "Bottom Top", "Left Right", "Right Left", "From Center", "From Top Left",
                         "From Bottom Left", "Radial"});
  Label1->setBuddy(CBDirection);
  BOk = CreateControl<QPushButton>(this, "BOk", "OK");
  BOk->setDefault(true);
  BCancel = CreateControl<QPushButton>(this, "BCancel", "Cancel");

  PageControl1 = CreateControl<QTabWidget>(this, "PageControl1");
  TabSheet1 = CreateControl<QWidget>(PageControl1, "TabSheet1");
  TabSheet2 = CreateControl<QWidget>(PageControl1, "TabSheet2");
  PageControl1->addTab(TabSheet1, "Colors");
  PageControl1->addTab(TabSheet2, "Options");

  BStart = CreateControl<chart::TButtonColor>(TabSheet1, "BStart", "&Start...");
  BMid = CreateControl<chart::TButtonColor>(TabSheet1, "BMid", "&Middle...");
  BEnd = CreateControl<chart::TButtonColor>(TabSheet1, "BEnd", "&End...");
  CBMid = CreateControl<QCheckBox>(TabSheet1, "CBMid", "&No Middle");
  BSwap = CreateControl<QPushButton>(TabSheet1, "BSwap", "S&wap");
  auto* colors = new QGridLayout(TabSheet1);
  colors->addWidget(BStart, 0, 0);
  colors->addWidget(BSwap, 0, 1);
  colors->addWidget(BMid, 1, 0);
  colors->addWidget(CBMid, 1, 1);
  colors->addWidget(BEnd, 2, 0);
  colors->setRowStretch(3, 1);

  Label4 = CreateControl<QLabel>(TabSheet2, "Label4", "&Balance:");
  SBBalance = CreateControl<QScrollBar>(TabSheet2, "SBBalance");
  SBBalance->setOrientation(Qt::Horizontal);
  // The range is 0 to 100, starting at 50 to match the label's initial "50 %" until a gradient is
  // set.
  SBBalance->setRange(0, 100);
  SBBalance->setValue(50);
  SBBalance->setMinimumWidth(150);
  Label4->setBuddy(SBBalance);
  LabelBalance = CreateControl<QLabel>(TabSheet2, "LabelBalance", "50 %");
  // The label is sized for its widest text, "100 %", plus 4 pixels, so its width stays the same as
  // the value changes.
  LabelBalance->setMinimumWidth(LabelBalance->fontMetrics().horizontalAdvance("100 %") + 4);
  GroupBox2 = CreateControl<QGroupBox>(TabSheet2, "GroupBox2", "Radial offset:");
  Label2 = CreateControl<QLabel>(GroupBox2, "Label2", "&Horiz:");
  Label3 = CreateControl<QLabel>(GroupBox2, "Label3", "&Vert:");
  TrackBar1 = RadialTrackBar("TrackBar1", GroupBox2);
  TrackBar2 = RadialTrackBar("TrackBar2", GroupBox2);
  Label2->setBuddy(TrackBar1);
  Label3->setBuddy(TrackBar2);
  LRadialX = CreateControl<QLabel>(GroupBox2, "LRadialX", "0");
  LRadialY = CreateControl<QLabel>(GroupBox2, "LRadialY", "0");
  // The same sizing for the offset labels, using "-300", the widest value the sliders give.
  for (QLabel* l : {LRadialX, LRadialY}) l->setMinimumWidth(l->fontMetrics().horizontalAdvance("-300") + 4);
  auto* radial = new QGridLayout(GroupBox2);
  radial->addWidget(Label2, 0, 0);
  radial->addWidget(TrackBar1, 0, 1);
  radial->addWidget(LRadialX, 0, 2);
  radial->addWidget(Label3, 1, 0);
  radial->addWidget(TrackBar2, 1, 1);
  radial->addWidget(LRadialY, 1, 2);
  auto* options = new QGridLayout(TabSheet2);
  options->addWidget(Label4, 0, 0);
  options->addWidget(SBBalance, 0, 1);
  options->addWidget(LabelBalance, 0, 2);
  options->addWidget(GroupBox2, 1, 0, 1, 3);
  options->setRowStretch(2, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(CBVisible);
  top->addSpacing(12);
  top->addWidget(Label1);
  top->addWidget(CBDirection, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BOk);
  buttons->addWidget(BCancel);
  auto* form = new QVBoxLayout(this);
  form->addLayout(top);
  form->addWidget(PageControl1, 1);
  form->addLayout(buttons);

  connect(CBVisible, &QCheckBox::toggled, this, ui::Guarded([this](bool on) { CBVisibleClick(on); }));
  connect(CBDirection, &QComboBox::activated, this, ui::Guarded([this](int i) { CBDirectionChange(i); }));
  connect(BSwap, &QPushButton::clicked, this, ui::Guarded([this] { BSwapClick(); }));
  connect(CBMid, &QCheckBox::toggled, this, ui::Guarded([this](bool on) { CBMidClick(on); }));
  // After the colour buttons' own handlers have stored the colour.
  connect(BMid, &QPushButton::clicked, this, ui::Guarded([this] { BMidClick(); }));
  // The start and end buttons store their colour through their linked property, so only the
  // modified flag is set here.
  for (QPushButton* b : {static_cast<QPushButton*>(BStart), static_cast<QPushButton*>(BEnd)})
    connect(b, &QPushButton::clicked, this, [this] { FModified = true; });
  connect(SBBalance, &QScrollBar::valueChanged, this, ui::Guarded([this](int v) { SBBalanceChange(v); }));
  connect(TrackBar1, &QSlider::valueChanged, this, ui::Guarded([this](int v) { RadialChange(true, v); }));
  connect(TrackBar2, &QSlider::valueChanged, this, ui::Guarded([this](int v) { RadialChange(false, v); }));
  // Cancel, Escape and closing all go through the reject override below, which restores the
  // backup.
  connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The embedded editor has no buttons, so nothing restores its edits. Its controls are filled only
// later, by SetGradient or FormShow.
TKivGradientEditor* TKivGradientEditor::CreateEmbedded(QWidget* owner, chart::TCustomKivGradient* gradient) {
  auto* form = new TKivGradientEditor(owner);
  form->FGradient = gradient;
  form->SetTag(gradient);
  form->BOk->hide();
  form->BCancel->hide();
  return form;
}

void TKivGradientEditor::FormShow() {
  // The form fills from the tag on each show; a tag that is not a TCustomKivGradient clears
  // FGradient. Resetting FModified means Cancel restores only changes made during this showing.
  SetGradient(dynamic_cast<chart::TCustomKivGradient*>(Tag()));
  FModified = false;
}

void TKivGradientEditor::SetGradient(chart::TCustomKivGradient* gradient) {
  TFillingScope filling(*this);
  SetTag(gradient);
  FGradient = gradient;
  if (gradient == nullptr) return;
  // The backup is taken each time a gradient is set, so Cancel returns the gradient to its state
  // at this moment.
  FBackup = std::make_unique<chart::TKivGradient>();
  FBackup->Assign(*gradient);
  // setValue raises SBBalanceChange, which only refreshes the label while filling. ShowBalance is
  // still called explicitly in case the value did not change.
  SBBalance->setValue(gradient->Balance());
  ShowBalance();
  CBVisible->setChecked(gradient->Visible());
  // Directions past gdRadial show no item (-1).
  CBDirection->setCurrentIndex(gradient->Direction() <= chart::gdRadial ? gradient->Direction() : -1);
  CBMid->setChecked(gradient->MidColor() == chart::clNone);
  TrackBar1->setValue(gradient->RadialX());
  LRadialX->setNum(gradient->RadialX());
  TrackBar2->setValue(gradient->RadialY());
  LRadialY->setNum(gradient->RadialY());
  // The colour buttons edit the gradient's properties by name, so these names must match its
  // properties.
  BStart->LinkProperty(gradient, "StartColor");
  BMid->LinkProperty(gradient, "MidColor");
  BEnd->LinkProperty(gradient, "EndColor");
  EnableControls();
}

void TKivGradientEditor::EnableControls() {
  // Once FHideEndColor is set (by EditGradientModal), the colour controls stay enabled even for an
  // invisible gradient. Otherwise they follow Visible.
  const bool visible = FGradient != nullptr && FGradient->Visible();
  const bool colours = FHideEndColor || visible;
  for (QWidget* w : std::initializer_list<QWidget*>{CBDirection, BStart, BEnd, BSwap}) w->setEnabled(colours);
  const TGradientDirection d = FGradient != nullptr ? FGradient->Direction() : chart::gdTopBottom;
  // Centred fills have no middle colour.
  const bool centred = d >= chart::gdFromCenter;
  // The middle colour controls are enabled only for a visible gradient whose direction is below
  // gdFromCenter, or with FHideEndColor. For example, a visible gdFromTopLeft disables them.
  for (QWidget* w : {static_cast<QWidget*>(CBMid), static_cast<QWidget*>(BMid)})
    w->setEnabled(FHideEndColor || (visible && !centred));
  // The offset sliders and their labels are enabled for gdRadial only, whether or not the gradient
  // is visible.
  for (QWidget* w : std::initializer_list<QWidget*>{Label2, Label3, TrackBar1, TrackBar2})
    w->setEnabled(d == chart::gdRadial);
}

void TKivGradientEditor::ShowBalance() {
  if (FGradient == nullptr) return;
  // The balance is formatted with the txtPercentFormat message.
  LabelBalance->setText(
      QString::fromStdString(classlib::FormatFloat(chart::KivMsg(txtPercentFormat), FGradient->Balance())));
}

void TKivGradientEditor::CBVisibleClick(bool checked) {
  // The filling check skips the toggle that SetGradient raises. FModified tells reject that there
  // is something to restore.
  if (Filling() || FGradient == nullptr) return;
  FGradient->SetVisible(checked);
  FModified = true;
  EnableControls();
}

void TKivGradientEditor::CBDirectionChange(int index) {
  // Index -1 (no item) is ignored.
  if (Filling() || FGradient == nullptr || index < 0) return;
  FGradient->SetDirection(static_cast<TGradientDirection>(index));
  FModified = true;
  EnableControls();
}

void TKivGradientEditor::BSwapClick() {
  // There is no filling check because only a click reaches this. The buttons are repainted because
  // they draw the linked colour, which has just changed under them.
  if (FGradient == nullptr) return;
  const chart::TColor start = FGradient->StartColor();
  FGradient->SetStartColor(FGradient->EndColor());
  FGradient->SetEndColor(start);
  BStart->update();
  BEnd->update();
  FModified = true;
}

void TKivGradientEditor::CBMidClick(bool checked) {
  if (Filling() || FGradient == nullptr) return;
  // Checking stores clNone as the middle colour; unchecking lets UseMiddleColor give the gradient
  // a middle colour again.
  if (checked)
    FGradient->SetMidColor(chart::clNone);
  else
    FGradient->UseMiddleColor();
  BMid->update();
  FModified = true;
}

void TKivGradientEditor::BMidClick() {
  if (FGradient == nullptr) return;
  // This runs after BMid has stored the picked colour. The scope keeps setChecked's toggle from
  // reaching CBMidClick, which would overwrite the pick. For example, picking a colour while "No
  // Middle" is checked just unchecks the box.
  TFillingScope filling(*this);
  CBMid->setChecked(FGradient->MidColor() == chart::clNone);
  FModified = true;
}

void TKivGradientEditor::SBBalanceChange(int position) {
  // The label updates even while filling, but only user moves write into the gradient.
  if (!Filling() && FGradient != nullptr) {
    FGradient->SetBalance(position);
    FModified = true;
  }
  ShowBalance();
}

void TKivGradientEditor::RadialChange(bool horizontal, int position) {
  // During filling the labels are set by SetGradient, so this handler skips them.
  if (Filling() || FGradient == nullptr) return;
  if (horizontal) {
    FGradient->SetRadialX(position);
    LRadialX->setNum(position);
  } else {
    FGradient->SetRadialY(position);
    LRadialY->setNum(position);
  }
  FModified = true;
}

void TKivGradientEditor::reject() {
  ui::RunGuarded([this] {
    // The backup is restored only when something changed and a backup exists. Clearing FModified
    // keeps a second reject from restoring again.
    if (!FModified || FGradient == nullptr || !FBackup) return;
    // Assign copies the backup into the same gradient object, so every holder of that object sees
    // the old values.
    FGradient->Assign(*FBackup);
    FModified = false;
  });
  // The base reject runs even when the guarded restore fails.
  TEditorForm::reject();
}

bool EditGradientModal(QWidget* owner, chart::TCustomKivGradient& gradient, bool hideEndColor, bool hideVisible) {
  // The unique_ptr deletes the form when this function returns. The tag set next is what FormShow
  // fills from.
  std::unique_ptr<TKivGradientEditor> form = CreateModalEditorForm<TKivGradientEditor>(owner);
  form->SetTag(&gradient);
  form->SetHideEndColor(hideEndColor);
  // Hiding the end colour also hides Swap, while EnableControls keeps the colour controls enabled.
  SetControlsVisible(!hideEndColor, {form->BEnd, form->BSwap});
  if (hideVisible) form->CBVisible->hide();
  // Edits are applied live, so OK keeps them and returns true. Any other close has already been
  // undone by reject.
  return ui::ShowModal(*form) == QDialog::Accepted;
}

}  // namespace chart_editors
