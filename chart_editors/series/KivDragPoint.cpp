// The drag point tool's editor.
//
// Tested by: chart_editors/tests/SeriesToolEditorTest.cpp
#include "chart_editors/series/KivDragPoint.h"

namespace chart_editors {

TDragPointToolEdit::TDragPointToolEdit(QWidget* owner) : TSeriesToolEditor(owner) {
  setObjectName("DragPointToolEdit");
  // The item order X, Y, Both must follow the order of chart::TDragPointStyle, because the index
  // is cast straight to and from it.
  RGStyle = new ui::TRadioGroup(this, "RGStyle", "Drag Style:", {"&X", "&Y", "&Both"});
  // Row 1, spanning two columns and kept to the left.
  FLayout->addWidget(RGStyle, 1, 0, 1, 2, Qt::AlignLeft);
  RGStyle->OnClick = [this] { RGStyleClick(); };
}

void TDragPointToolEdit::FormShow() {
  TSeriesToolEditor::FormShow();
  // Runs after the base FormShow, and while Filling() holds, so RGStyleClick does not write the
  // style straight back.
  if (auto* tool = dynamic_cast<chart::TDragPointTool*>(Tool())) RGStyle->SetItemIndex(tool->DragStyle());
}

void TDragPointToolEdit::RGStyleClick() {
  auto* tool = dynamic_cast<chart::TDragPointTool*>(Tool());
  // ItemIndex is below 0 while no button is checked; nothing is written then.
  if (Filling() || tool == nullptr || RGStyle->ItemIndex() < 0) return;
  tool->SetDragStyle(static_cast<chart::TDragPointStyle>(RGStyle->ItemIndex()));
}

}  // namespace chart_editors
