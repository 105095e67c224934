// What the mark cursors' editor forms share: the pages, the series boxes and
// "Cursor active".
//
// Tested by: analysis_ui/tests/MarkToolEditorsTest.cpp
#include <QGridLayout>
#include <QVBoxLayout>

#include <utility>

#include "analysis_ui/tools/MarkToolEditors.h"
#include "chart/panel/AxisPanel.h"
#include "chart_editors/forms/KivLisB.h"
#include "chart_editors/series/KivToolSeriesEdit.h"
#include "platform/ui/Guarded.h"

namespace analysis_ui {

using chart_editors::CreateControl;

// Only builds the controls; nothing is read from a tool until FormShow. The link's callback only
// disables the page control, which holds every control the form adds.
TCursorMarkToolEditor::TCursorMarkToolEditor(QWidget* owner)
    : TEditorForm(owner), FTool([this](TCursorMarkTool*) {
        // Nothing is left to write into.
        PageControl1->setEnabled(false);
      }) {
  SetAlignClient(true);
  PageControl1 = CreateControl<QTabWidget>(this, "PageControl1");
  // Every page's tab in sight: the form is never narrower than its tabs.
  PageControl1->setUsesScrollButtons(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  Configuration = AddPage("Configuration", "Configuration");
  Display = AddPage("Display", "Display");

  auto* grid = new QGridLayout(Configuration);
  SpectrumLabel = CreateControl<QLabel>(Configuration, "SpectrumLabel");
  SpectrumBox = AddSeriesBox(
      Configuration, "SpectrumBox", [](TCursorMarkTool& tool) { return tool.Series(); },
      [](TCursorMarkTool& tool, chart::TChartSeries* series) { tool.SetSeries(series); });
  MarkSeriesLabel = CreateControl<QLabel>(Configuration, "MarkSeriesLabel", "Mark series:");
  MarkSeriesBox = AddSeriesBox(
      Configuration, "MarkSeriesBox", [](TCursorMarkTool& tool) { return tool.MarkSeries(); },
      [](TCursorMarkTool& tool, chart::TChartSeries* series) { tool.SetMarkSeries(series); });
  MarkModeLabel = CreateControl<QLabel>(Configuration, "MarkModeLabel", "Mark mode:");
  MarkModeBox = CreateControl<QComboBox>(Configuration, "MarkModeBox");
  ActiveBox = CreateControl<QCheckBox>(Configuration, "ActiveBox", "Cursor active");
  SpectrumLabel->setBuddy(SpectrumBox);
  MarkSeriesLabel->setBuddy(MarkSeriesBox);
  MarkModeLabel->setBuddy(MarkModeBox);
  grid->addWidget(SpectrumLabel, 0, 0);
  grid->addWidget(SpectrumBox, 0, 1);
  grid->addWidget(MarkSeriesLabel, 1, 0);
  grid->addWidget(MarkSeriesBox, 1, 1);
  grid->addWidget(MarkModeLabel, 2, 0);
  grid->addWidget(MarkModeBox, 2, 1);
  grid->addWidget(ActiveBox, 3, 0, 1, 2);
  // Column 2 and row 20 take all spare space, so the used cells stay packed at the top left.
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(20, 1);

  auto* display = new QGridLayout(Display);
  FormatGroup = CreateControl<QGroupBox>(Display, "FormatGroup", "Format");
  auto* format = new QGridLayout(FormatGroup);
  AmplitudeLabel = CreateControl<QLabel>(FormatGroup, "AmplitudeLabel", "Amplitude:");
  // The initial text equals the default amplitude format the mark tools start with.
  AmplitudeEdit = CreateControl<QLineEdit>(FormatGroup, "AmplitudeEdit", "0.00#");
  AmplitudeLabel->setBuddy(AmplitudeEdit);
  format->addWidget(AmplitudeLabel, 0, 0);
  format->addWidget(AmplitudeEdit, 0, 1);
  display->addWidget(FormatGroup, 0, 0, 1, 2);
  display->setColumnStretch(2, 1);
  display->setRowStretch(20, 1);

  // Edit returns while the form fills, so FormShow's setChecked does not write back into the tool.
  connect(ActiveBox, &QCheckBox::toggled, this,
          ui::Guarded([this](bool on) { Edit<TCursorMarkTool>([on](TCursorMarkTool& t) { t.SetCursorActive(on); }); }));
}

// Stops listening to the chart, so no KivEvent reaches a form being destroyed.
TCursorMarkToolEditor::~TCursorMarkToolEditor() { FListening.Listen(nullptr); }

QWidget* TCursorMarkToolEditor::AddPage(const char* name, const QString& caption) {
  auto* page = CreateControl<QWidget>(PageControl1, name);
  PageControl1->addTab(page, caption);
  return page;
}

// The getter is kept for FormShow's fill. The setter lives only in the activated handler, and Qt
// emits activated only for a user's choice, not for programmatic index changes.
chart::TComboFlat* TCursorMarkToolEditor::AddSeriesBox(QWidget* parent, const char* name, TSeriesGet get,
                                                       TSeriesSet set) {
  auto* box = CreateControl<chart::TComboFlat>(parent, name);
  box->setMinimumWidth(150);
  FSeriesBoxes.push_back({box, std::move(get)});
  connect(box, &QComboBox::activated, this, ui::Guarded([this, box, set = std::move(set)](int index) {
            Edit<TCursorMarkTool>([&](TCursorMarkTool& tool) {
              set(tool, chart_editors::ComboObject<chart::TChartSeries>(*box, index));
            });
          }));
  return box;
}

// Everything runs in a filling scope, so the handlers' Edit calls return early. The tool is taken
// from Tag afresh on each show, and listening moves to its chart, or to none.
void TCursorMarkToolEditor::FormShow() {
  TFillingScope filling(*this);
  FTool.Set(ToolOf(Tag()));
  TCursorMarkTool* tool = Tool();
  chart::TCustomAxisPanel* chart = tool != nullptr ? tool->ParentChart() : nullptr;
  FListening.Listen(chart);
  // Boxes are filled even without a tool, with nothing selected. The pages are then disabled and
  // the kind's controls are left as they were.
  for (const TSeriesBox& b : FSeriesBoxes)
    chart_editors::FillSeriesChooser(*b.Box, chart, tool != nullptr ? b.Get(*tool) : nullptr);
  PageControl1->setEnabled(tool != nullptr);
  if (tool == nullptr) return;
  ActiveBox->setChecked(tool->CursorActive());
  FillControls();
}

void TCursorMarkToolEditor::KivEvent(chart::TKivEvent& event) {
  // A series that goes leaves no item to choose it by.
  auto* e = dynamic_cast<chart::TKivSeriesEvent*>(&event);
  if (e == nullptr || e->Event != chart::seRemove || e->Series == nullptr) return;
  // Guarded and inside a filling scope: dropping an item from a box writes nothing into the tool,
  // even if the box's selection changes.
  ui::RunGuarded([&] {
    TFillingScope filling(*this);
    for (const TSeriesBox& b : FSeriesBoxes) chart_editors::DropFromSeriesChooser(*b.Box, e->Series);
  });
}

}  // namespace analysis_ui
