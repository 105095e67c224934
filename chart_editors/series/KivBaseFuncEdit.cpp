// The base of the function options forms.
//
// Tested by: chart_editors/tests/FunctionEditorTest.cpp
#include "chart_editors/series/KivBaseFuncEdit.h"

#include "chart/series/SeriesRegistry.h"
#include "chart_editors/series/KivFuncEdit.h"

namespace chart_editors {

TBaseFunctionEditor::TBaseFunctionEditor(QWidget* owner) : TEditorForm(owner) {
  setObjectName("BaseFunctionEditor");
  SetAlignClient(true);
}

// Walks every ancestor rather than only the direct parent, so the form finds the function editor
// even when it sits inside page or panel widgets; standalone it gets nullptr.
TKivFuncEditor* TBaseFunctionEditor::OwnerEditor() const {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
    if (auto* editor = dynamic_cast<TKivFuncEditor*>(w)) return editor;
  return nullptr;
}

void TBaseFunctionEditor::MarkModified() {
  // While the controls are being filled from the function, their change signals must not enable
  // Apply.
  if (Filling()) return;
  if (TKivFuncEditor* editor = OwnerEditor()) editor->BApply->setEnabled(true);
}

void TBaseFunctionEditor::FormShow() {
  // Filling() stays true until this scope ends, so signals raised while FillFromFunction sets the
  // controls do not mark the form modified.
  TFillingScope filling(*this);
  // A Tag that is null or not a function leaves FFunction empty and the controls at their
  // defaults.
  FFunction.Set(dynamic_cast<chart::TKivFunction*>(Tag()));
  if (FFunction) FillFromFunction();
}

bool TBaseFunctionEditor::CloseQuery() {
  // Values are checked before any function is created, so a typing error never leaves the series
  // with a new function.
  if (!ValuesRead()) return false;
  if (!FFunction) {
    TKivFuncEditor* editor = OwnerEditor();
    // Without an editor, a series or a chosen kind there is nothing to create; this counts as a
    // successful close.
    if (editor == nullptr || editor->Series() == nullptr || editor->SelectedFunctionClass() == nullptr) return true;
    FFunction.Set(chart::CreateSeriesFunction(*editor->Series(), *editor->SelectedFunctionClass()));
    // The new function also becomes the Tag, so a later FormShow fills from it.
    SetTag(FFunction.Get());
  }
  chart::TKivFunction& function = *FFunction.Get();
  // BeginUpdate is always paired with EndUpdate: on an exception EndUpdate runs first, then the
  // exception is passed on to the caller.
  function.BeginUpdate();
  try {
    ApplyToFunction();
  } catch (...) {
    function.EndUpdate();
    throw;
  }
  function.EndUpdate();
  return true;
}

}  // namespace chart_editors
