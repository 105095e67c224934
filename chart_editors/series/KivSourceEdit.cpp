// The base of the data-source editors.
//
// Tested by: chart_editors/tests/FunctionEditorTest.cpp
#include "chart_editors/series/KivSourceEdit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "chart/core/KivConst.h"
#include "chart_editors/forms/EditorTexts.h"
#include "platform/ui/Guarded.h"

namespace chart_editors {

TBaseSourceEditor::TBaseSourceEditor(QWidget* owner) : TEditorForm(owner) {
  setObjectName("BaseSourceEditor");
  SetAlignClient(true);
  Pan = CreateControl<QWidget>(this, "Pan");
  LLabel = CreateControl<QLabel>(Pan, "LLabel", "&Source:");
  CBSources = CreateControl<chart::TComboFlat>(Pan, "CBSources");
  CBSources->setMinimumWidth(160);
  LLabel->setBuddy(CBSources);
  BApply = CreateControl<QPushButton>(Pan, "BApply", "&Apply");
  // Apply starts disabled because there is nothing to apply until the user picks a source.
  BApply->setEnabled(false);
  auto* top = new QHBoxLayout(Pan);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(LLabel);
  top->addWidget(CBSources);
  top->addWidget(BApply);
  top->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(Pan);
  // Only the user's choice counts, not the combo being filled.
  connect(CBSources, &QComboBox::activated, this, ui::Guarded([this] { CBSourcesChange(); }));
}

void TBaseSourceEditor::FormShow() {
  // The series is read from the Tag on every show, and becomes null when the Tag is not a
  // TChartSeries. Apply is disabled again so each showing starts with nothing pending.
  FSeries.Set(dynamic_cast<chart::TChartSeries*>(Tag()));
  BApply->setEnabled(false);
}

void TBaseSourceEditor::CBSourcesChange() { BApply->setEnabled(true); }

bool TBaseSourceEditor::CloseQuery() {
  // An enabled Apply is what marks a choice as not yet applied.
  if (!BApply->isEnabled()) return true;
  switch (ui::Dialogs().MessageBox(chart::KivMsg(txtApplyChanges), "Confirm", ui::mbYesNoCancel, ui::miQuestion)) {
    case ui::mrYes:
      // Clicking runs whatever handlers are connected to Apply. The editor closes only if those
      // handlers left Apply disabled.
      BApply->click();
      // Applying may have been refused (a value that does not read): then stay.
      return !BApply->isEnabled();
    case ui::mrNo:
      // Disabling Apply discards the pending choice, so the next CloseQuery lets the editor close
      // without asking.
      BApply->setEnabled(false);
      return true;
    // Cancel, or any other answer, keeps the editor open.
    default:
      return false;
  }
}

}  // namespace chart_editors
