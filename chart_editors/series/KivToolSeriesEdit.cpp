// The series tool editor.
//
// Tested by: chart_editors/tests/SeriesToolEditorTest.cpp
#include "chart_editors/series/KivToolSeriesEdit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "chart/core/KivConst.h"
#include "chart/panel/AxisPanel.h"
#include "chart/series/SeriesRegistry.h"
#include "chart_editors/forms/EditorTexts.h"
#include "chart_editors/forms/KivLisB.h"
#include "platform/ui/Guarded.h"

namespace chart_editors {

// The box is rebuilt from empty. The "(none)" item comes first and carries nullptr, followed by
// one item per series. A null chart leaves only "(none)" in a disabled box.
void FillSeriesChooser(QComboBox& box, const chart::TCustomAxisPanel* chart, const chart::TChartSeries* selected) {
  box.clear();
  std::vector<std::pair<std::string, chart::TChartSeries*>> items;
  if (chart != nullptr) chart::FillSeriesItems(items, *chart);
  AddComboObject(box, QString::fromStdString(chart::KivMsg(txtNone)), nullptr);
  for (const auto& [title, series] : items) AddComboObject(box, QString::fromStdString(title), series);
  box.setEnabled(chart != nullptr && chart->SeriesCount() > 0);
  // When selected is not listed, FindComboObject gives a negative index, which std::max turns into
  // 0, the "(none)" item.
  box.setCurrentIndex(std::max(0, FindComboObject(box, selected)));
}

void DropFromSeriesChooser(QComboBox& box, const chart::TChartSeries* series) {
  // This is read before the item is removed, because removing the current item moves the current
  // index to a different item.
  const bool chosen = ComboObject<chart::TChartSeries>(box, box.currentIndex()) == series;
  RemoveComboObject(box, series);
  // If the removed series was current, or no item is current afterwards, "(none)" is selected.
  if (chosen || box.currentIndex() < 0) box.setCurrentIndex(0);
  // The limit is 1 rather than 0 because "(none)" is never removed; one remaining item means no
  // series is left.
  box.setEnabled(box.count() > 1);
}

TSeriesToolEditor::TSeriesToolEditor(QWidget* owner) : TEditorForm(owner) {
  setObjectName("SeriesToolEditor");
  SetAlignClient(true);
  Label1 = CreateControl<QLabel>(this, "Label1", "&Series:");
  CBSeries = CreateControl<chart::TComboFlat>(this, "CBSeries");
  CBSeries->setMinimumWidth(150);
  Label1->setBuddy(CBSeries);
  FLayout = new QGridLayout(this);
  FLayout->addWidget(Label1, 0, 0);
  FLayout->addWidget(CBSeries, 0, 1);
  FLayout->setColumnStretch(2, 1);
  // Stretching row 10 pushes the series row, and any rows added below it, to the top of the form.
  FLayout->setRowStretch(10, 1);
  connect(CBSeries, &QComboBox::activated, this, ui::Guarded([this](int i) { CBSeriesChange(i); }));
}

// Detaches the form from the chart it was listening to, before the form is destroyed.
TSeriesToolEditor::~TSeriesToolEditor() { FListening.Listen(nullptr); }

void TSeriesToolEditor::FormShow() {
  // While this scope is alive Filling() is true, so CBSeriesChange ignores anything that happens
  // during the refill.
  TFillingScope filling(*this);
  FTool.Set(dynamic_cast<chart::TKivCustomToolSeries*>(Tag()));
  chart::TKivCustomToolSeries* tool = Tool();
  // When the Tag is not a series tool, the chooser keeps whatever it last showed and no chart is
  // listened to.
  if (tool == nullptr) return;
  chart::TCustomAxisPanel* chart = tool->ParentChart();
  // Listening to the tool's chart is how series removals reach KivEvent while the form is shown.
  FListening.Listen(chart);
  FillSeriesChooser(*CBSeries, chart, tool->Series());
}

void TSeriesToolEditor::CBSeriesChange(int index) {
  if (Filling() || Tool() == nullptr) return;
  // Choosing "(none)" hands nullptr to SetSeries, which clears the tool's series.
  Tool()->SetSeries(ComboObject<chart::TChartSeries>(*CBSeries, index));
}

void TSeriesToolEditor::KivEvent(chart::TKivEvent& event) {
  // A series that goes leaves no item to choose it by.
  auto* e = dynamic_cast<chart::TKivSeriesEvent*>(&event);
  // Only the removal of a non-null series is handled; every other chart event is ignored.
  if (e == nullptr || e->Event != chart::seRemove || e->Series == nullptr) return;
  ui::RunGuarded([&] {
    // The chooser is changed under Filling, so the change is not taken as the user's choice; the
    // tool itself is not written here.
    TFillingScope filling(*this);
    DropFromSeriesChooser(*CBSeries, e->Series);
  });
}

}  // namespace chart_editors
