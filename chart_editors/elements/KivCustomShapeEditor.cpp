// The shape editor and the moving of its pages into another editor.
//
// Tested by: chart_editors/tests/ShapeEditorTest.cpp
#include "chart_editors/elements/KivCustomShapeEditor.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "chart_editors/elements/KivBrushDlg.h"
#include "platform/ui/Guarded.h"

namespace chart_editors {

// The constructor starts the form in filling mode. It builds the four pages and embeds the
// gradient, font and shadow editors. Each control then writes into the shape through Write, which
// drops every change until SetShape has filled the form from a shape.
TFormKivShape::TFormKivShape(QWidget* owner) : TEditorForm(owner) {
  setObjectName("FormKivShape");
  // Quiet until a shape fills it.
  SetFilling(true);

  PC1 = CreateControl<QTabWidget>(this, "PC1");
  // Each page is parented to PC1 and added as a tab in call order, so the tabs run Format, Text,
  // Gradient, Shadow. InsertShapeEditorPages later moves them in that same order.
  auto page = [this](const char* name, const char* caption) {
    QWidget* w = CreateControl<QWidget>(PC1, name);
    PC1->addTab(w, caption);
    return w;
  };
  TabFormat = page("TabFormat", "Format");
  TabText = page("TabText", "Text");
  TabGradient = page("TabGradient", "Gradient");
  TabShadow = page("TabShadow", "Shadow");

  BBackColor = CreateControl<chart::TButtonColor>(TabFormat, "BBackColor", "&Color...");
  Button4 = CreateControl<TButtonPen>(TabFormat, "Button4", "&Frame...");
  Button6 = CreateControl<QPushButton>(TabFormat, "Button6", "&Pattern...");
  CBRound = CreateControl<QCheckBox>(TabFormat, "CBRound", "&Round Frame");
  CBTransparent = CreateControl<QCheckBox>(TabFormat, "CBTransparent", "&Transparent");
  Label2 = CreateControl<QLabel>(TabFormat, "Label2", "&Bevel:");
  CBBevel = CreateControl<chart::TComboFlat>(TabFormat, "CBBevel");
  CBBevel->addItems({"None", "Lowered", "Raised"});
  Label2->setBuddy(CBBevel);
  Label3 = CreateControl<QLabel>(TabFormat, "Label3", "Siz&e:");
  // CreateUpDownEdit returns the spin box, and its line edit is looked up by name. The name passed
  // here and to findChild must match, or EBevWidth is null.
  UDBevW = CreateUpDownEdit(TabFormat, "EBevWidth", "UDBevW", 1, 100);
  EBevWidth = UDBevW->findChild<QLineEdit*>("EBevWidth");
  Label3->setBuddy(UDBevW);
  Label4 = CreateControl<QLabel>(TabFormat, "Label4", "&Transparency:");
  UDShadowTransp = CreateUpDownEdit(TabFormat, "EShadowTransp", "UDShadowTransp", 0, 100);
  EShadowTransp = UDShadowTransp->findChild<QLineEdit*>("EShadowTransp");
  Label4->setBuddy(UDShadowTransp);

  auto* format = new QGridLayout(TabFormat);
  format->addWidget(BBackColor, 0, 0);
  format->addWidget(CBRound, 0, 1, 1, 2);
  format->addWidget(Button4, 1, 0);
  format->addWidget(CBTransparent, 1, 1, 1, 2);
  format->addWidget(Button6, 2, 0);
  format->addWidget(Label2, 3, 0);
  format->addWidget(CBBevel, 3, 1);
  format->addWidget(Label3, 3, 2);
  format->addWidget(UDBevW, 3, 3);
  format->addWidget(Label4, 4, 0);
  format->addWidget(UDShadowTransp, 4, 1);
  // Row 5 and column 4 are empty and take the spare space, which keeps the controls packed at the
  // top left.
  format->setRowStretch(5, 1);
  format->setColumnStretch(4, 1);
  auto* form = new QVBoxLayout(this);
  form->addWidget(PC1);

  // The gradient editor starts with no gradient; SetShape hands it the shape's gradient later.
  // CreateEmbedded hides its OK and Cancel, so its edits go straight into that gradient.
  FGradientEditor = TKivGradientEditor::CreateEmbedded(this, nullptr);
  EmbedEditorForm(*FGradientEditor, TabGradient, nullptr);
  FFontEditor = CreateFontEditor(TabText);
  FShadowEditor = CreateShadowEditor(TabShadow);

  connect(BBackColor, &QPushButton::clicked, this, ui::Guarded([this] {
            // A colour chosen makes the shape opaque.
            CBTransparent->setChecked(false);
          }));
  // Checked gives fosRoundRectangle, unchecked gives fosRectangle. Write ignores the toggle that
  // SetShape itself causes.
  connect(CBRound, &QCheckBox::toggled, this, ui::Guarded([this](bool on) {
            Write([&] { FShape->SetShapeStyle(on ? chart::fosRoundRectangle : chart::fosRectangle); });
          }));
  connect(Button6, &QPushButton::clicked, this, ui::Guarded([this] {
            // The brush editor edits the shape's brush in place, so nothing goes through Write
            // here. Without a shape the button does nothing.
            if (FShape != nullptr) EditBrushModal(this, *FShape->Brush());
          }));
  connect(CBTransparent, &QCheckBox::toggled, this,
          ui::Guarded([this](bool on) { Write([&] { FShape->SetTransparent(on); }); }));
  // The combo's row is cast straight to TBevelCut (0 None, 1 Lowered, 2 Raised). EnableBevelSize
  // then reads the new bevel back from the shape.
  connect(CBBevel, &QComboBox::activated, this, ui::Guarded([this](int i) {
            if (i < 0) return;
            Write([&] { FShape->SetBevel(static_cast<chart::TBevelCut>(i)); });
            EnableBevelSize();
          }));
  // valueChanged also fires from setValue in SetShape; Write drops those calls.
  connect(UDBevW, &QSpinBox::valueChanged, this,
          ui::Guarded([this](int v) { Write([&] { FShape->SetBevelWidth(v); }); }));
  connect(UDShadowTransp, &QSpinBox::valueChanged, this,
          ui::Guarded([this](int v) { Write([&] { FShape->SetTransparency(v); }); }));
}

template <class F>
void TFormKivShape::Write(F&& write) {
  // Filling is set in the constructor and cleared only at the end of a SetShape with a shape.
  // Signals raised while the controls are built or filled therefore never reach the shape.
  if (Filling() || FShape == nullptr) return;
  write();
}

void TFormKivShape::FormShow() {
  // After InsertShapeEditorPages has moved the pages away, indexOf returns -1 and the current page
  // is left alone.
  if (PC1->indexOf(TabFormat) >= 0) PC1->setCurrentWidget(TabFormat);
  // The tag holds the shape that CreateShapeEditor stored. A tag that is not a TKivCustomShape
  // leaves the editor as it was.
  if (auto* shape = dynamic_cast<chart::TKivCustomShape*>(Tag())) SetShape(shape);
}

void TFormKivShape::SetShape(chart::TKivCustomShape* shape) {
  {
    TFillingScope filling(*this);
    FShape = shape;
    SetTag(shape);
    // A null shape returns from the whole method. The controls keep the previous values, and the
    // SetFilling(false) below is skipped.
    if (shape == nullptr) return;
    CBRound->setChecked(shape->ShapeStyle() == chart::fosRoundRectangle);
    CBTransparent->setChecked(shape->Transparent());
    // Bevel values past bvRaised have no list entry, so the combo shows no item (-1) for them.
    CBBevel->setCurrentIndex(shape->Bevel() <= chart::bvRaised ? shape->Bevel() : -1);
    UDBevW->setValue(shape->BevelWidth());
    UDShadowTransp->setValue(shape->Transparency());
    // QPointer reads null once an embedded editor is destroyed, so a deleted editor is skipped.
    if (FGradientEditor) FGradientEditor->SetGradient(shape->Gradient());
    if (FFontEditor) FFontEditor->SetFont(shape->Font());
    if (FShadowEditor) FShadowEditor->SetShadow(shape->Shadow());
    Button4->LinkPen(shape->Pen());
    BBackColor->LinkProperty(shape, "Color");
    EnableBevelSize();
  }
  // Filled: the controls speak for the shape from now on.
  SetFilling(false);
}

void TFormKivShape::EnableBevelSize() {
  // The size spin box is enabled only when there is a bevel. For example, bvLowered enables Label3
  // and UDBevW, while bvNone or no shape disables both.
  const bool bevel = FShape != nullptr && FShape->Bevel() != chart::bvNone;
  Label3->setEnabled(bevel);
  UDBevW->setEnabled(bevel);
}

// The shape is only stored as the tag here; FormShow fills the controls when the form is shown.
TFormKivShape* CreateShapeEditor(QWidget* owner, chart::TKivCustomShape* shape) {
  auto* form = new TFormKivShape(owner);
  form->SetTag(shape);
  return form;
}

TFormKivShape* InsertShapeEditorPages(QTabWidget& pageControl, chart::TKivCustomShape* shape) {
  // Parented to pageControl, the form is deleted with it. As a plain hidden widget it never
  // appears as a window, while the moved pages keep their connections to it.
  auto* form = new TFormKivShape(&pageControl);
  form->setWindowFlags(Qt::Widget);
  form->hide();
  // Always taking tab 0 moves the pages in their order. removeTab does not delete the page, and
  // addTab reparents it into pageControl.
  while (form->PC1->count() > 0) {
    QWidget* page = form->PC1->widget(0);
    const QString caption = form->PC1->tabText(0);
    form->PC1->removeTab(0);
    pageControl.addTab(page, caption);
  }
  // Index 0 is pageControl's own first tab, which is Format only if pageControl had no tabs
  // before.
  pageControl.setCurrentIndex(0);
  // The form is filled here directly because it is never shown, so FormShow never runs for it.
  form->SetShape(shape);
  return form;
}

}  // namespace chart_editors
