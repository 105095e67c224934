// The font editor and its colour shape.
//
// Tested by: chart_editors/tests/ShapeEditorTest.cpp
#include "chart_editors/elements/KivEdiFont.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

#include "chart/canvas/KivGraphics.h"
#include "chart_editors/elements/KivBrushDlg.h"
#include "chart_editors/elements/KivEdiGrad.h"
#include "chart_editors/elements/KivShadowEditor.h"
#include "platform/ui/Guarded.h"

namespace chart_editors {

// --- TShape -------------------------------------------------------------------

TShape::TShape(QWidget* parent) : QWidget(parent) {
  // paintEvent draws the frame one pixel inside this fixed 25 by 25 area.
  setFixedSize(25, 25);
  setCursor(Qt::PointingHandCursor);
}

void TShape::SetBrushColor(chart::TColor color) {
  FBrushColor = color;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  p.setBrush(chart::ToQColor(FBrushColor));
  // rect() spans 0 to 24. Shrinking it by one puts the 1-pixel pen's right and bottom lines on
  // pixel 24 instead of 25, which is outside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TShape::mouseReleaseEvent(QMouseEvent* event) {
  // The base handler runs first. The callback runs inside ui::RunGuarded, just as the form's
  // connected slots run inside ui::Guarded.
  QWidget::mouseReleaseEvent(event);
  ui::RunGuarded([this] {
    if (OnMouseUp) OnMouseUp();
  });
}

// --- TKivFontEditor -----------------------------------------------------------

TKivFontEditor::TKivFontEditor(QWidget* owner) : TEditorForm(owner) {
  setObjectName("KivFontEditor");
  setWindowTitle("KivFont Editor");

  Button3 = CreateControl<QPushButton>(this, "Button3", "&Font...");
  SHText = CreateControl<TShape>(this, "SHText");
  Label2 = CreateControl<QLabel>(this, "Label2", "&Inter-char spacing:");
  UDInter = CreateUpDownEdit(this, "Edit2", "UDInter", -100, 100);
  Edit2 = UDInter->findChild<QLineEdit*>("Edit2");
  Label2->setBuddy(UDInter);
  BOutline = CreateControl<TButtonPen>(this, "BOutline", "&Outline...");
  BShadow = CreateControl<QPushButton>(this, "BShadow", "&Shadow...");
  BGradient = CreateControl<QPushButton>(this, "BGradient", "&Gradient...");
  CBOutGrad = CreateControl<QCheckBox>(this, "CBOutGrad", "O&utline gradient");

  auto* grid = new QGridLayout(this);
  grid->addWidget(Button3, 0, 0);
  grid->addWidget(SHText, 0, 1, Qt::AlignLeft);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(UDInter, 1, 1, Qt::AlignLeft);
  grid->addWidget(BOutline, 2, 0);
  grid->addWidget(BShadow, 2, 1);
  grid->addWidget(BGradient, 3, 0);
  grid->addWidget(CBOutGrad, 3, 1);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(2, 1);

  connect(Button3, &QPushButton::clicked, this, ui::Guarded([this] { Button3Click(); }));
  SHText->OnMouseUp = [this] { SHTextMouseUp(); };
  // Spin box changes go through Edit2Change, which writes only while the form is shown and not
  // filling.
  connect(UDInter, &QSpinBox::valueChanged, this, ui::Guarded([this] { Edit2Change(); }));
  // The shadow and gradient editors work on the font's own shadow and gradient objects. Without a
  // font, these buttons do nothing.
  connect(BShadow, &QPushButton::clicked, this, ui::Guarded([this] {
            if (FFont != nullptr) EditShadowModal(this, *FFont->Shadow());
          }));
  connect(BGradient, &QPushButton::clicked, this, ui::Guarded([this] {
            if (FFont != nullptr) EditGradientModal(this, *FFont->Gradient());
          }));
  connect(CBOutGrad, &QCheckBox::toggled, this, ui::Guarded([this](bool on) { CBOutGradClick(on); }));
}

void TKivFontEditor::FormShow() {
  // The form refills on every show, picking up changes made to the font while it was hidden.
  // Without a font, the controls stay as they are.
  if (FFont != nullptr) SetFont(FFont);
}

void TKivFontEditor::SetFont(chart::TKivFont* font) {
  TFillingScope filling(*this);
  FFont = font;
  // A null font clears FFont but leaves the controls showing the old values.
  if (font == nullptr) return;
  SHText->SetBrushColor(font->Color());
  UDInter->setValue(font->InterCharSize());
  BOutline->LinkPen(font->OutLine());
  CBOutGrad->setChecked(font->Gradient()->Outline());
}

void TKivFontEditor::Button3Click() {
  if (FFont == nullptr) return;
  // The dialog's result is ignored, and the swatch is refreshed from the font's colour either way.
  EditFontWithDialog(this, *FFont);
  SHText->SetBrushColor(FFont->Color());
}

void TKivFontEditor::SHTextMouseUp() {
  if (FFont == nullptr) return;
  chart::TColor color = FFont->Color();
  // The colour dialog edits a copy. The font and the swatch change only when it returns true.
  if (!chart::EditColorDialog(this, color)) return;
  FFont->SetColor(color);
  SHText->SetBrushColor(color);
}

void TKivFontEditor::Edit2Change() {
  // Unlike CBOutGradClick, this handler also requires the form to be shown.
  if (!Shown() || Filling() || FFont == nullptr) return;
  FFont->SetInterCharSize(UDInter->value());
}

void TKivFontEditor::CBOutGradClick(bool checked) {
  if (Filling() || FFont == nullptr) return;
  // Sets the Outline flag of the font's gradient.
  FFont->Gradient()->SetOutline(checked);
}

TKivFontEditor* CreateFontEditor(QWidget* page) {
  auto* form = new TKivFontEditor(page);
  EmbedEditorForm(*form, page, nullptr);
  return form;
}

}  // namespace chart_editors
