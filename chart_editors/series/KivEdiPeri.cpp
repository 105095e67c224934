// The period options form.
//
// Tested by: chart_editors/tests/FunctionEditorTest.cpp
#include "chart_editors/series/KivEdiPeri.h"

#include <QGridLayout>

#include <algorithm>
#include <cmath>

#include "chart/core/KivConst.h"
#include "chart/core/KivProcsDateTime.h"
#include "chart/series/SeriesData.h"
#include "chart_editors/forms/EditorTexts.h"
#include "chart_editors/elements/KivAxisIncr.h"
#include "chart_editors/forms/KivPenDlg.h"
#include "platform/classlib/SysUtils.h"
#include "platform/classlib/TextUtils.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Rounding.h"

namespace chart_editors {

// Example: pcNumPoints with 4.6 gives "5", with -2 gives "0"; pcRange with 0.5 gives 0.5 as
// FloatToStr writes it.
std::string PeriodText(TPeriodChoice choice, double period) {
  switch (choice) {
    case pcAllPoints: return "";
    case pcNumPoints: return classlib::IntToStr(std::max(0, ui::Round(period)));
    case pcRange: return classlib::FloatToStr(period);
  }
  // Reached for an index outside the enum, such as -1 from an empty CBStyle, which then shows an
  // empty box.
  return "";
}

TKivFunctionEditor::TKivFunctionEditor(QWidget* owner) : TBaseFunctionEditor(owner) {
  setObjectName("KivFunctionEditor");
  Label2 = CreateControl<QLabel>(this, "Label2", "&Calculate using:");
  CBStyle = CreateControl<chart::TComboFlat>(this, "CBStyle");
  CBStyle->addItems({"All points", "Every number of points", "Every range"});
  Label2->setBuddy(CBStyle);
  Label3 = CreateControl<QLabel>(this, "Label3", "&Number of points:");
  ENum = CreateControl<QLineEdit>(this, "ENum");
  // Starts as "All points" would leave it: disabled, until FillFromFunction sets the real choice.
  ENum->setText("0");
  ENum->setEnabled(false);
  Label3->setBuddy(ENum);
  BChange = CreateControl<QPushButton>(this, "BChange", "&Change...");
  BChange->setEnabled(false);
  Label1 = CreateControl<QLabel>(this, "Label1", "&Align:");
  CBAlign = CreateControl<chart::TComboFlat>(this, "CBAlign");
  CBAlign->addItems({"First", "Center", "Last"});
  Label1->setBuddy(CBAlign);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label2, 0, 0);
  grid->addWidget(CBStyle, 0, 1, 1, 2);
  grid->addWidget(Label3, 1, 0);
  grid->addWidget(ENum, 1, 1);
  grid->addWidget(BChange, 1, 2);
  grid->addWidget(Label1, 2, 0);
  grid->addWidget(CBAlign, 2, 1, 1, 2);
  // The stretch in the empty fourth column and row keeps the controls packed at the top left.
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(3, 1);

  // activated fires only on a user's choice, not on setCurrentIndex, so FillFromFunction calls
  // CBStyleChange itself.
  connect(CBStyle, &QComboBox::activated, this, ui::Guarded([this] { CBStyleChange(); }));
  connect(CBAlign, &QComboBox::activated, this, [this] { MarkModified(); });
  // textEdited also fires only for typing, not for the setText calls in CBStyleChange or
  // BChangeClick.
  connect(ENum, &QLineEdit::textEdited, this, [this] { MarkModified(); });
  connect(BChange, &QPushButton::clicked, this, ui::Guarded([this] { BChangeClick(); }));
}

void TKivFunctionEditor::FillFromFunction() {
  const chart::TKivFunction& f = *Function();
  const bool moving = dynamic_cast<const chart::TKivMovingFunction*>(&f) != nullptr;
  // A moving function never shows "Every range". Otherwise a rounded period of 0 means all points:
  // a period of 0.4 rounds to 0 and shows "All points", while 3 shows "Every number of points".
  if (!moving && f.PeriodStyle() == chart::psRange)
    CBStyle->setCurrentIndex(pcRange);
  else if (ui::Round(f.Period()) != 0)
    CBStyle->setCurrentIndex(pcNumPoints);
  else
    CBStyle->setCurrentIndex(pcAllPoints);
  // The align items must follow the order of chart::TFunctionPeriodAlign, since the index is the
  // enum value.
  CBAlign->setCurrentIndex(f.PeriodAlign());
  // Its MarkModified call does nothing here, because FormShow holds the filling scope.
  CBStyleChange();
}

void TKivFunctionEditor::EnableControls() {
  ENum->setEnabled(CBStyle->currentIndex() != pcAllPoints);
  BChange->setEnabled(CBStyle->currentIndex() == pcRange);
}

void TKivFunctionEditor::CBStyleChange() {
  EnableControls();
  // The text comes from the stored period, not from what was typed, so switching choice throws
  // away typed text.
  const double period = Function() != nullptr ? Function()->Period() : 0;
  ENum->setText(QString::fromStdString(PeriodText(static_cast<TPeriodChoice>(CBStyle->currentIndex()), period)));
  // Focus moves only on a user's change, and only to a box that is enabled and visible.
  if (!Filling() && ENum->isEnabled() && ENum->isVisible()) ENum->setFocus();
  MarkModified();
}

// Examples: " 3 " gives 3 and true; "" gives 0 and true; "abc" gives false with a not-valid
// reason; "-1" gives false with the period message.
bool TKivFunctionEditor::TypedPeriod(double& period, std::string& reason) const {
  const std::string text = classlib::Trim(ENum->text().toStdString());
  period = 0;
  if (text.empty()) return true;
  if (!classlib::TryStrToFloat(text, period)) {
    reason = "'" + text + "' is not a valid floating point value";
    return false;
  }
  if (period < 0) {
    reason = chart::KivMsg(txtFunctionPeriod);
    return false;
  }
  return true;
}

bool TKivFunctionEditor::ValuesRead() {
  double period = 0;
  std::string reason;
  if (TypedPeriod(period, reason)) return true;
  // The error is shown, then the box is focused and its text selected so the user can retype;
  // CloseQuery returns false and nothing is applied.
  ui::ShowException(std::make_exception_ptr(classlib::EConvertError(chart::FormatKivMsg(txtIncorrectValue, {reason}))));
  if (ENum->isVisible()) ENum->setFocus();
  ENum->selectAll();
  return false;
}

void TKivFunctionEditor::ApplyToFunction() {
  chart::TKivFunction& f = *Function();
  double period = 0;
  std::string reason;
  // Checked again here; the throw goes through CloseQuery's catch, which ends the update first.
  if (!TypedPeriod(period, reason)) throw classlib::EConvertError(reason);
  // An empty align box (index -1) is taken as the first item.
  f.SetPeriodAlign(static_cast<chart::TFunctionPeriodAlign>(std::max(0, CBAlign->currentIndex())));
  // "All points" and "Every number of points" both store psNumPoints; "All points" differs only by
  // its empty, disabled box, which reads as period 0.
  f.SetPeriodStyle(CBStyle->currentIndex() == pcRange ? chart::psRange : chart::psNumPoints);
  f.SetPeriod(period);
}

void TKivFunctionEditor::BChangeClick() {
  const chart::TKivFunction* f = Function();
  double period = f != nullptr ? f->Period() : 0;
  std::string reason;
  double typed = 0;
  // A typed period is used only when the box is non-empty and reads; otherwise the dialog starts
  // from the stored period.
  if (TypedPeriod(typed, reason) && !classlib::Trim(ENum->text().toStdString()).empty()) period = typed;
  // Date-time steps when the function reads a series of dates.
  bool dates = false;
  // Date steps are offered only when the function's source is itself a series whose X values are
  // date-times.
  if (f != nullptr && f->ParentSeries() != nullptr)
    if (const auto* source = dynamic_cast<const chart::TChartSeries*>(f->ParentSeries()->DataSource()))
      dates = source->XValues()->DateTime();
  auto dialog = CreateModalEditorForm<TAxisIncrement>(this);
  dialog->SetIsDateTime(dates);
  dialog->SetIsExact(true);
  dialog->SetIncrement(period);
  // The starting step is derived from the period by FindDateTimeStep.
  dialog->SetStep(static_cast<std::uint8_t>(chart::FindDateTimeStep(period)));
  dialog->setWindowTitle(QString::fromStdString(chart::KivMsg(txtPeriodRange)));
  // Cancel leaves the box and the modified state as they were.
  if (ui::ShowModal(*dialog) != QDialog::Accepted) return;
  // Only the box changes; the function gets the new period on the next apply.
  ENum->setText(QString::fromStdString(classlib::FloatToStr(dialog->Increment())));
  MarkModified();
}

}  // namespace chart_editors
