// The signal mark cursor's editor form.
//
// Tested by: analysis_ui/tests/MarkToolEditorsTest.cpp
#include <QGridLayout>

#include "analysis_ui/tools/MarkToolEditors.h"
#include "platform/ui/Guarded.h"

namespace analysis_ui {

using chart_editors::CreateControl;

TSignalMarkToolEditor::TSignalMarkToolEditor(QWidget* owner) : TCursorMarkToolEditor(owner) {
  setObjectName("SignalMarkToolEditor");
  setWindowTitle("SignalMarkToolEditor");
  // The base editor's series label is reused and renamed for a signal.
  SpectrumLabel->setText("Signal:");
  // The handler below casts the combo index straight to TSignalMarkMode, so these items must stay
  // in the enum's order: Maximum, Minimum, Zero crossing, Free style.
  MarkModeBox->addItems({"Maximum", "Minimum", "Zero crossing", "Free style"});
  // The base form's Configuration layout is used as a grid. The two new controls take rows 4 and 5
  // of that grid.
  auto& config = *static_cast<QGridLayout*>(Configuration->layout());
  ClearMarksDblClickBox = CreateControl<QCheckBox>(Configuration, "ClearMarksDblClickBox", "Clear marks on double click");
  SpeedButton1 = CreateControl<QPushButton>(Configuration, "SpeedButton1", "Clear peaks");
  config.addWidget(ClearMarksDblClickBox, 4, 0, 1, 2);
  config.addWidget(SpeedButton1, 5, 0);

  // The time format row sits at row 1 of the format group's grid, in the row after the amplitude
  // edit the base form provides.
  auto& format = *static_cast<QGridLayout*>(FormatGroup->layout());
  TimeLabel = CreateControl<QLabel>(FormatGroup, "TimeLabel", "Time");
  TimeEdit = CreateControl<QLineEdit>(FormatGroup, "TimeEdit", "0.00#");
  TimeLabel->setBuddy(TimeEdit);
  format.addWidget(TimeLabel, 1, 0);
  format.addWidget(TimeEdit, 1, 1);

  using T = TSignalMarkTool;
  // Every handler runs inside ui::Guarded and applies its change through Edit<T> to the edited
  // TSignalMarkTool.
  connect(MarkModeBox, &QComboBox::activated, this, ui::Guarded([this](int i) {
            Edit<T>([i](T& t) { t.SetMarkMode(static_cast<TSignalMarkMode>(i)); });
          }));
  connect(ClearMarksDblClickBox, &QCheckBox::toggled, this,
          ui::Guarded([this](bool on) { Edit<T>([on](T& t) { t.SetDoubleClickClear(on); }); }));
  // The "Clear peaks" button clears the signal's marks, the same action as a double click with
  // clearing on.
  connect(SpeedButton1, &QPushButton::clicked, this, ui::Guarded([this] { Edit<T>([](T& t) { t.ClearMarks(); }); }));
  connect(AmplitudeEdit, &QLineEdit::textChanged, this, ui::Guarded([this](const QString& s) {
            Edit<T>([&](T& t) { t.SetAmpltFormat(s.toStdString()); });
          }));
  connect(TimeEdit, &QLineEdit::textChanged, this, ui::Guarded([this](const QString& s) {
            Edit<T>([&](T& t) { t.SetTimeFormat(s.toStdString()); });
          }));
}

// A tag that is not a TSignalMarkTool gives null.
TCursorMarkTool* TSignalMarkToolEditor::ToolOf(classlib::TPersistent* tag) const {
  return dynamic_cast<TSignalMarkTool*>(tag);
}

// Controls are loaded from the tool in the same order the handlers write them back: mode,
// double-click clearing, amplitude format and time format.
void TSignalMarkToolEditor::FillControls() {
  const auto& tool = static_cast<const TSignalMarkTool&>(*Tool());
  MarkModeBox->setCurrentIndex(tool.MarkMode());
  ClearMarksDblClickBox->setChecked(tool.DoubleClickClear());
  AmplitudeEdit->setText(QString::fromStdString(tool.AmpltFormat()));
  TimeEdit->setText(QString::fromStdString(tool.TimeFormat()));
}

}  // namespace analysis_ui
