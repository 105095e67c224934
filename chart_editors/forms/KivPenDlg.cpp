// Creating and embedding editor forms, the pen editor and its entry point.
//
// Tested by: chart_editors/tests/PenDialogTest.cpp, chart_editors/tests/EditorFormTest.cpp
#include "chart_editors/forms/KivPenDlg.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "chart/canvas/KivCanvasQt.h"
#include "chart_editors/forms/EditorSamples.h"
#include "chart_editors/forms/EditorTexts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/UserDialogs.h"

namespace chart_editors {

using chart::TChartPen;
using chart::TColor;

// --- creating and embedding -------------------------------------------------

QWidget* ModalEditorOwner(QWidget* owner) { return owner != nullptr ? owner->window() : nullptr; }

// The dialog frame offers a title, system menu and close button, but no minimise or maximise.
// SetFixedSize makes the window follow its layout's size hint. A form without a layout skips that
// step.
void PrepareModalEditorForm(TEditorForm& form) {
  form.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  if (form.layout() != nullptr) form.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// parent is dereferenced below, so it must not be null.
void EmbedEditorForm(TEditorForm& form, QWidget* parent, classlib::TPersistent* tag) {
  form.setParent(parent, Qt::Widget);
  form.SetTag(tag);
  // A client-aligned form joins the parent's layout, and a zero-margin vertical layout is created
  // first when the parent has none. Any other form keeps its own size and is only moved.
  if (form.AlignClient()) {
    QLayout* layout = parent->layout();
    if (layout == nullptr) {
      layout = new QVBoxLayout(parent);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(&form);
  } else {
    form.adjustSize();
    // Example: a page 100 high and a form 60 high give |100-60|/2 = 20, so y = min(4, 20) = 4. A
    // form 95 high gives 5/2 = 2, so y = 2. abs keeps y from going negative when the form is
    // taller than the page.
    form.move(4, std::min(4, std::abs(parent->contentsRect().height() - form.height()) / 2));
  }
  form.show();
  form.EnsureShown();
}

// Null entries are skipped, so controls that were never created can be passed as they are.
void SetControlsVisible(bool visible, std::initializer_list<QWidget*> controls) {
  for (QWidget* c : controls)
    if (c != nullptr) c->setVisible(visible);
}

// --- pen editor -------------------------------------------------------------

namespace {

// The items of the style list: a line in the item's style and the pen's
// colour, then the item's name.
class TPenStyleItems : public QStyledItemDelegate {
 public:
  TPenStyleItems(const TPenDialog& dialog, QObject* parent) : QStyledItemDelegate(parent), FDialog(dialog) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The 34 extra pixels hold the sample line, drawn from x+2 to x+30, in front of the text that
    // PaintItemText starts at offset 34.
    return {QStyledItemDelegate::sizeHint(option, index).width() + 34, SampleItemHeight(option.fontMetrics)};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const TColor background = PaintItemBackground(*painter, option);
    chart::TChartPen sample;
    // Rows 0 to 4 are cast straight to TPenStyle, so the constructor's five names must match the
    // first five enum values in order. Row 5 is the small-dots item that FormShow appends for
    // chart pens.
    if (index.row() == TPenDialog::SmallDotsItem)
      sample.SetSmallDots(true);
    else
      sample.SetStyle(static_cast<chart::TPenStyle>(index.row()));
    // A line in the background's colour would vanish: white instead, or black on white.
    TColor color = FDialog.Pen() != nullptr ? chart::ColorToRGB(FDialog.Pen()->Color()) : chart::clBlack;
    // Example: a white pen on a white item background is drawn black, and a pen matching any other
    // background is drawn white.
    if (color == background) color = color == chart::clWhite ? chart::clBlack : chart::clWhite;
    const QRect& r = option.rect;
    // (height + 3) / 2 puts the line just below the middle: a 16-pixel item gives top + 9.
    const int y = r.top() + (r.height() + 3) / 2;
    DrawPenLine(*painter, sample, color, {r.left() + 2, y}, {r.left() + 30, y});
    PaintItemText(*painter, option, index, 34);
  }

 private:
  // The pen is read through the dialog at every paint, so a new colour shows as soon as the list
  // repaints.
  const TPenDialog& FDialog;
};

}  // namespace

TPenDialog::TPenDialog(QWidget* owner) : TEditorForm(owner) {
  setObjectName("PenDialog");
  setWindowTitle("Border Editor");

  CBVisible = CreateControl<QCheckBox>(this, "CBVisible", "&Visible");
  UDWidth = CreateUpDownEdit(this, "SEWidth", "UDWidth", 1, 100);
  UDWidth->setValue(1);
  // SEWidth is looked up by object name inside the up-down control, and is null if that control
  // names its edit differently.
  SEWidth = UDWidth->findChild<QLineEdit*>("SEWidth");
  LWidth = CreateControl<QLabel>(this, "LWidth", "&Width:");
  LWidth->setBuddy(UDWidth);
  Label1 = CreateControl<QLabel>(this, "Label1", "&Style:");
  CBStyle = CreateControl<chart::TComboFlat>(this, "CBStyle");
  CBStyle->addItems({"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"});
  // The delegate is parented to CBStyle, so it is destroyed with the combo box.
  CBStyle->setItemDelegate(new TPenStyleItems(*this, CBStyle));
  CBStyle->SetOwnerDrawField(true);
  CBStyle->setMinimumWidth(150);
  Label1->setBuddy(CBStyle);
  BColor = CreateControl<chart::TButtonColor>(this, "BColor", "&Color...");
  CBEndStyle = CreateControl<chart::TComboFlat>(this, "CBEndStyle");
  CBEndStyle->addItems({"Round", "Square", "Flat"});
  BOk = CreateControl<QPushButton>(this, "BOk", "OK");
  BOk->setDefault(true);
  BCancel = CreateControl<QPushButton>(this, "BCancel", "Cancel");

  auto* grid = new QGridLayout(this);
  grid->addWidget(CBVisible, 0, 0, 1, 2);
  grid->addWidget(LWidth, 1, 0);
  grid->addWidget(UDWidth, 1, 1, Qt::AlignLeft);
  grid->addWidget(Label1, 2, 0);
  grid->addWidget(CBStyle, 2, 1);
  grid->addWidget(BColor, 3, 0);
  grid->addWidget(CBEndStyle, 3, 1);
  grid->addWidget(BOk, 0, 2);
  grid->addWidget(BCancel, 1, 2);
  grid->setColumnMinimumWidth(2, 80);
  grid->setHorizontalSpacing(8);
  CBVisible->setFocus();

  connect(UDWidth, &QSpinBox::valueChanged, this, ui::Guarded([this] { SEWidthChange(); }));
  connect(CBStyle, &QComboBox::activated, this, ui::Guarded([this](int i) { CBStyleChange(i); }));
  connect(CBEndStyle, &QComboBox::activated, this, ui::Guarded([this](int i) { CBEndStyleChange(i); }));
  connect(CBVisible, &QCheckBox::toggled, this, ui::Guarded([this](bool on) { CBVisibleClick(on); }));
  // After the colour button's own handler has stored the colour.
  connect(BColor, &QPushButton::clicked, this, ui::Guarded([this] { BColorClick(); }));
  // OK keeps the edits already made to the pen; Cancel goes through reject, which puts the backup
  // back.
  connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TPenDialog::FormShow() {
  // Every change handler returns early while Filling() is true, so the control updates made while
  // filling are not taken as edits.
  TFillingScope filling(*this);
  // The backup is made fresh at each showing, so Cancel restores the pen as it was when this
  // showing began.
  FBackup = std::make_unique<TChartPen>();
  FModified = false;
  if (FPen == nullptr) return;
  FBackup->Assign(*FPen);
  // Styles past the list's five (clear, inside frame) select nothing.
  const int style = FPen->Style() <= chart::psDashDotDot ? static_cast<int>(FPen->Style()) : -1;
  if (TChartPen* pen = ChartPen()) {
    CBVisible->setChecked(pen->Visible());
    // reject restores Visible from this copy in a separate step after Assign.
    FBackup->SetVisible(pen->Visible());
    // The small-dots item is appended as row SmallDotsItem (5), after the constructor's five
    // styles, and only for chart pens. For a plain pen, index 5 therefore never reaches
    // CBStyleChange.
    CBStyle->addItem(QString::fromStdString(chart::KivMsg(txtSmallDots)));
    if (!pen->SmallDots()) {
      CBStyle->setCurrentIndex(style);
    } else {
      CBStyle->setCurrentIndex(SmallDotsItem);
      // Small dots turn the width box off; choosing any other style in CBStyleChange turns it back
      // on.
      EnableWidth(false);
    }
    CBEndStyle->setCurrentIndex(pen->EndStyle());
  } else {
    // A plain pen has neither a Visible switch nor line ends.
    CBVisible->hide();
    CBEndStyle->hide();
    CBStyle->setCurrentIndex(style);
  }
  UDWidth->setValue(FPen->Width());
  // The colour button writes the pen's Color directly; BColorClick only notes whether it changed.
  BColor->LinkProperty(FPen, "Color");
}

void TPenDialog::EnableWidth(bool enabled) { UDWidth->setEnabled(enabled); }

void TPenDialog::SEWidthChange() {
  // Shown() also blocks the valueChanged that setValue raises before the form is on screen.
  if (!Shown() || Filling() || FPen == nullptr) return;
  FPen->SetWidth(UDWidth->value());
  FModified = true;
}

void TPenDialog::CBStyleChange(int index) {
  if (Filling() || FPen == nullptr || index < 0) return;
  TChartPen* pen = ChartPen();
  // The else branch casts index straight to a TPenStyle and clears small dots on a chart pen, so
  // the pen ends with exactly one of the two.
  if (pen != nullptr && index == SmallDotsItem) {
    pen->SetSmallDots(true);
    EnableWidth(false);
  } else {
    FPen->SetStyle(static_cast<chart::TPenStyle>(index));
    if (pen != nullptr) pen->SetSmallDots(false);
    EnableWidth(true);
  }
  FModified = true;
}

void TPenDialog::CBEndStyleChange(int index) {
  TChartPen* pen = ChartPen();
  // End style exists only on chart pens, so a plain pen ignores this handler.
  if (Filling() || pen == nullptr || index < 0) return;
  pen->SetEndStyle(static_cast<chart::TPenEndStyle>(index));
  FModified = true;
}

void TPenDialog::CBVisibleClick(bool checked) {
  TChartPen* pen = ChartPen();
  if (!Shown() || Filling() || pen == nullptr) return;
  pen->SetVisible(checked);
  FModified = true;
}

void TPenDialog::BColorClick() {
  // The samples show the new colour.
  CBStyle->update();
  CBStyle->view()->viewport()->update();
  // A colour set back to the backup's value does not clear FModified once it has been set by
  // another edit.
  if (FPen != nullptr && FBackup && FPen->Color() != FBackup->Color()) FModified = true;
}

void TPenDialog::reject() {
  ui::RunGuarded([this] {
    // Nothing is restored when nothing changed or there was no pen. This runs before the base
    // reject closes the dialog.
    if (!FModified || FPen == nullptr || !FBackup) return;
    FPen->Assign(*FBackup);
    if (TChartPen* pen = ChartPen()) pen->SetVisible(FBackup->Visible());
    FModified = false;
  });
  TEditorForm::reject();
}

bool EditChartPen(QWidget* owner, chart::TPen& pen, bool hideVisible) {
  // The unique_ptr frees the form when this function returns, whether it returns normally or
  // through an exception.
  std::unique_ptr<TPenDialog> form = CreateModalEditorForm<TPenDialog>(owner);
  form->SetPen(&pen);
  // FormShow never shows CBVisible again, so this hide holds for a chart pen too.
  if (hideVisible) form->CBVisible->hide();
  // The pen has already been changed in place either way; the result only tells OK from Cancel.
  return ui::ShowModal(*form) == QDialog::Accepted;
}

}  // namespace chart_editors
