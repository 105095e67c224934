// The function editor.
//
// Tested by: chart_editors/tests/FunctionEditorTest.cpp
#include "chart_editors/series/KivFuncEdit.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "chart/core/KivConst.h"
#include "chart/functions/Functions.h"
#include "chart/series/SeriesRegistry.h"
#include "chart_editors/forms/EditorTexts.h"
#include "chart_editors/forms/KivLisB.h"
#include "chart_editors/forms/KivPenDlg.h"
#include "platform/classlib/TextUtils.h"
#include "platform/ui/Guarded.h"

namespace chart_editors {

using chart::TChartSeries;

namespace {

// Whether series may be fed by candidate: the chart takes it as a source and
// it does not depend on series itself.
bool AcceptsSource(const chart::TCustomAxisPanel& chart, const TChartSeries& series, const TChartSeries& candidate) {
  // A candidate the chart refuses as a source is rejected before the circularity test, so that
  // test only runs on candidates the chart already accepts.
  if (!chart.IsValidDataSource(series, candidate)) return false;
  // CheckCircularSource reports a loop by throwing ChartException. That throw becomes a plain
  // refusal here, so one looping candidate does not stop the lists from filling. Other exceptions
  // still propagate.
  try {
    chart.CheckCircularSource(series, candidate);
  } catch (const chart::ChartException&) {
    return false;
  }
  return true;
}

}  // namespace

// Builds the list of function kinds, the two tab pages and the single-source panel, then wires the
// controls. BApply, CBSources and LLabel belong to TBaseSourceEditor.
TKivFuncEditor::TKivFuncEditor(QWidget* owner) : TBaseSourceEditor(owner) {
  setObjectName("KivFuncEditor");
  LLabel->setText("&Functions:");

  // "Copy" and every registered function kind, by name.
  std::vector<std::pair<QString, const classlib::TClassInfo*>> kinds{
      {QString::fromStdString(chart::KivMsg(txtCopy)), nullptr}};
  // Only registered types that have a function class and no series class are offered. Those
  // entries stand for function kinds, not series kinds.
  for (const auto& type : chart::KivSeriesTypesList().Items()) {
    if (type->FunctionClass == nullptr || type->SeriesClass != nullptr) continue;
    std::string text = type->Description;
    // A description may hold line breaks. Each CR or LF becomes a space so the combo shows one
    // line, e.g. "Moving\r\nAverage" becomes "Moving  Average".
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    kinds.emplace_back(QString::fromStdString(text), type->FunctionClass);
  }
  // "Copy" is sorted along with the rest, so it need not be first. stable_sort keeps registration
  // order among names that CompareText finds equal.
  std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) {
    return classlib::CompareText(a.first.toStdString(), b.first.toStdString()) < 0;
  });
  // Each item carries its function class as data, nullptr for "Copy", which SelectedFunctionClass
  // and FormShow's findData read back.
  for (const auto& [text, kind] : kinds) CBSources->addItem(text, ObjectData(kind));

  PageControl1 = CreateControl<QTabWidget>(this, "PageControl1");
  TabSource = CreateControl<QWidget>(PageControl1, "TabSource");
  TabOptions = CreateControl<QWidget>(PageControl1, "TabOptions");
  PageControl1->addTab(TabSource, "Source Series");
  PageControl1->addTab(TabOptions, "Options");
  auto* options = new QVBoxLayout(TabOptions);
  options->setContentsMargins(0, 0, 0, 0);

  PanSingle = CreateControl<QWidget>(TabSource, "PanSingle");
  Label1 = CreateControl<QLabel>(PanSingle, "Label1", "&Series:");
  CBSingle = CreateControl<chart::TComboFlat>(PanSingle, "CBSingle");
  CBSingle->setMinimumWidth(150);
  Label1->setBuddy(CBSingle);
  BNone = CreateControl<QPushButton>(PanSingle, "BNone", "&None");
  // BNone and CBValues start disabled. CBSingleChange enables them once a source series is picked.
  BNone->setEnabled(false);
  LValues = CreateControl<QLabel>(PanSingle, "LValues", "&Values:");
  CBValues = CreateControl<chart::TComboFlat>(PanSingle, "CBValues");
  CBValues->setEnabled(false);
  LValues->setBuddy(CBValues);
  auto* single = new QGridLayout(PanSingle);
  single->addWidget(Label1, 0, 0);
  single->addWidget(CBSingle, 0, 1);
  single->addWidget(BNone, 0, 2);
  single->addWidget(LValues, 1, 0);
  single->addWidget(CBValues, 1, 1);
  // The stretch in column 3 and row 2 keeps the controls packed at the top left.
  single->setColumnStretch(3, 1);
  single->setRowStretch(2, 1);
  auto* source = new QVBoxLayout(TabSource);
  source->setContentsMargins(0, 0, 0, 0);
  source->addWidget(PanSingle);

  // layout() is the base editor's layout; the tab widget is added after what it already holds.
  layout()->addWidget(PageControl1);

  // activated fires only on a user choice, not on setCurrentIndex. That is why FillSourcesLeaving
  // calls CBSingleChange itself after changing the combo.
  connect(CBSingle, &QComboBox::activated, this, ui::Guarded([this] { CBSingleChange(); }));
  connect(BNone, &QPushButton::clicked, this, ui::Guarded([this] {
            // Index -1 followed by CBSingleChange empties the value list, disables BNone and
            // CBValues and enables Apply. Apply then sets no data source.
            CBSingle->setCurrentIndex(-1);
            CBSingleChange();
          }));
  // A different value list only needs Apply; nothing else changes until then.
  connect(CBValues, &QComboBox::activated, this, [this] { BApply->setEnabled(true); });
  connect(BApply, &QPushButton::clicked, this, ui::Guarded([this] { BApplyClick(); }));
}

TKivFuncEditor::~TKivFuncEditor() {
  // Set before unlistening, so KivEvent ignores any event that still arrives while the editor is
  // torn down.
  FDestroying = true;
  FListening.Listen(nullptr);
}

const classlib::TClassInfo* TKivFuncEditor::SelectedFunctionClass() const {
  // The current item's data: nullptr when "Copy" is chosen.
  return DataObject<const classlib::TClassInfo>(CBSources->currentData());
}

void TKivFuncEditor::ShowTab(QWidget* tab, bool visible) {
  // Tabs are hidden, not removed, so indexOf keeps finding them.
  PageControl1->setTabVisible(PageControl1->indexOf(tab), visible);
}

void TKivFuncEditor::FormShow() {
  TBaseSourceEditor::FormShow();
  PageControl1->setCurrentWidget(TabSource);
  TChartSeries* series = Series();
  FListening.Listen(series != nullptr ? series->ParentChart() : nullptr);
  // Each show makes a new selector. FillSourcesLeaving fills nothing until one exists, so it must
  // come before FillSources.
  FSelector = new TSelectListForm(this);
  FSelector->OnChange = [this](TSelectListForm&) { CBSourcesChange(); };
  EmbedEditorForm(*FSelector, TabSource, Tag());
  if (series != nullptr) {
    FillSources();
    const chart::TKivFunction* function = series->FunctionType();
    // The series' current function class, or nullptr for no function, which matches the "Copy"
    // item. An unlisted class gives -1, and std::max falls back to index 0.
    const int kind = CBSources->findData(ObjectData(function != nullptr ? &function->ClassInfo() : nullptr));
    CBSources->setCurrentIndex(std::max(0, kind));
    // Called directly so the pages, panels and options form match the kind just shown.
    CBSourcesChange();
    // Apply starts enabled only for a series that has neither a function nor a data source.
    BApply->setEnabled(function == nullptr && series->DataSource() == nullptr);
  }
  FSelector->EnableButtons();
}

void TKivFuncEditor::FillSources() {
  FillSourcesLeaving(nullptr);
}

// CBSingle gets every acceptable series. FromList gets those not yet sources, and ToList gets the
// current sources in their stored order. leaving is skipped in all three, so a series being
// removed is never offered.
void TKivFuncEditor::FillSourcesLeaving(const TChartSeries* leaving) {
  TChartSeries* series = Series();
  // The lists are cleared even when there is no chart or no selector, so a series without a chart
  // shows empty lists.
  CBSingle->clear();
  if (FSelector != nullptr) {
    FSelector->FromList->clear();
    FSelector->ToList->clear();
  }
  chart::TCustomAxisPanel* chart = series != nullptr ? series->ParentChart() : nullptr;
  if (chart == nullptr || FSelector == nullptr) return;
  const auto& sources = series->DataSources();
  for (TChartSeries* other : chart->SeriesList()) {
    // Series marked DontStore are skipped, as are candidates AcceptsSource refuses.
    if (other == leaving || other->DontStore() || !AcceptsSource(*chart, *series, *other)) continue;
    const QString title = QString::fromStdString(chart::SeriesTitleOrName(*other));
    CBSingle->addItem(title, ObjectData(other));
    if (std::find(sources.begin(), sources.end(), other) == sources.end())
      AddListObject(*FSelector->FromList, title, other);
  }
  CBSingle->setCurrentIndex(-1);  // a combo takes its first item by itself
  TChartSeries* sourceSeries = nullptr;
  // Sources are components, and entries that are not series are skipped. The first series source
  // is remembered for the single-source combo.
  for (classlib::TComponent* c : sources) {
    auto* s = dynamic_cast<TChartSeries*>(c);
    if (s == nullptr || s == leaving) continue;
    if (sourceSeries == nullptr) sourceSeries = s;
    AddListObject(*FSelector->ToList, QString::fromStdString(chart::SeriesTitleOrName(*s)), s);
  }
  // The combo and value list are synced only while the single-source panel is shown.
  if (PanSingle->isHidden()) return;
  if (sourceSeries == nullptr) return;
  const int at = CBSingle->findData(ObjectData(sourceSeries));
  // Only a real change reruns CBSingleChange, which refills CBValues and enables Apply.
  if (at != CBSingle->currentIndex()) {
    CBSingle->setCurrentIndex(at);
    CBSingleChange();
  }
  // Selects the value list the series' Y values read from. An empty or unknown name gives -1, and
  // std::max picks the first list.
  CBValues->setCurrentIndex(std::max(0, CBValues->findText(QString::fromStdString(series->YValues()->ValueSource()))));
}

void TKivFuncEditor::CBSingleChange() {
  // Any change of the single source marks the editor as having something to apply.
  BApply->setEnabled(true);
  CBValues->clear();
  const TChartSeries* source = DataObject<TChartSeries>(CBSingle->currentData());
  CBValues->setEnabled(source != nullptr);
  BNone->setEnabled(source != nullptr);
  if (source == nullptr) return;
  // Its lists after X.
  for (int i = 1; i < source->ValuesList().Count(); ++i)
    CBValues->addItem(QString::fromStdString(source->ValuesList()[i]->Name()));
  // With no value lists after X the combo stays empty.
  CBValues->setCurrentIndex(0);
}

// Returns true only when it replaced the series' function with a new one of the chosen kind.
bool TKivFuncEditor::ApplyFunctionClass(bool removeCopy) {
  TChartSeries* series = Series();
  const classlib::TClassInfo* kind = SelectedFunctionClass();
  if (series == nullptr) return false;
  if (kind == nullptr) {
    // "Copy" removes an existing function only when removeCopy is set. CBSourcesChange passes
    // false, so choosing "Copy" keeps the function until Apply.
    if (removeCopy && series->FunctionType() != nullptr) series->SetFunction(nullptr);
    return false;
  }
  const chart::TKivFunction* function = series->FunctionType();
  // The kind is already set: the function and what its options form holds are kept.
  if (function != nullptr && &function->ClassInfo() == kind) return false;
  // The old function is removed before the new one is created.
  series->SetFunction(nullptr);
  chart::CreateSeriesFunction(*series, *kind);
  return true;
}

void TKivFuncEditor::ShowOptionsForm(const std::string& className) {
  chart::TKivFunction* function = Series() != nullptr ? Series()->FunctionType() : nullptr;
  // A kind whose options form is not built has none to show.
  if (className.empty() || function == nullptr || !EditorFormRegistered(className)) {
    // FOptions is a QPointer, so it reads nullptr once the form is deleted, and deleting nullptr
    // does nothing.
    delete FOptions;
    ShowTab(TabOptions, false);
    return;
  }
  // The same form over the same function keeps what was typed into it.
  if (FOptions == nullptr || FOptions->Tag() != function || !classlib::SameText(FOptionsClass, className)) {
    // Rebuilt when there is no form, when its Tag is another function, or when the class name
    // differs ignoring case.
    delete FOptions;
    FOptions = CreateEditorForm(className, this);
    FOptionsClass = className;
    FOptions->SetAlignClient(true);
    // The function becomes the form's tag, which is what the test above compares.
    EmbedEditorForm(*FOptions, TabOptions, function);
  }
  ShowTab(TabOptions, true);
}

void TKivFuncEditor::CBSourcesChange() {
  TBaseSourceEditor::CBSourcesChange();
  TChartSeries* series = Series();
  if (series == nullptr) return;
  bool created = false;
  if (SelectedFunctionClass() != nullptr) {
    // false: choosing a kind here never removes a function, but a new kind's function is created
    // at once. After this call the series has a function of the chosen kind, which the following
    // lines read.
    created = ApplyFunctionClass(false);
    const chart::TKivFunction& function = *series->FunctionType();
    const bool noSource = function.NoSourceRequired();
    // The single-source panel shows only for a kind that needs a source and takes exactly one.
    PanSingle->setHidden(noSource || !function.SingleSource());
    LValues->setHidden(function.HideValueList());
    CBValues->setHidden(function.HideValueList());
    ShowOptionsForm(function.EditorClassName());
    // A kind that needs no source hides the Source page and opens on Options.
    ShowTab(TabSource, !noSource);
    if (noSource) {
      ShowTab(TabOptions, true);
      PageControl1->setCurrentWidget(TabOptions);
    }
  } else {
    // "Copy": the function goes when the sources are applied.
    delete FOptions;
    ShowTab(TabOptions, false);
    ShowTab(TabSource, true);
    PanSingle->setHidden(true);
  }
  // The multi-source selector shows exactly when the single panel is hidden: for "Copy" and for
  // kinds taking several sources.
  if (FSelector != nullptr) FSelector->setHidden(!PanSingle->isHidden());
  if (created) {
    // A kind may take only some series (price bars): offer those.
    FillSources();
    // The refill leaves nothing changed yet, so Apply is disabled.
    BApply->setEnabled(false);
  }
}

void TKivFuncEditor::BApplyClick() {
  // The options first: a value they refuse stops the whole apply.
  if (FOptions != nullptr && !FOptions->CloseQuery()) return;
  TChartSeries* series = Series();
  if (series == nullptr) return;
  // The update is ended on both paths; on failure it is ended before the exception is rethrown.
  series->BeginUpdate();
  try {
    ApplySources();
  } catch (...) {
    series->EndUpdate();
    throw;
  }
  series->EndUpdate();
  // Checked only after the update ends. The lists are then refilled to show what was applied.
  series->CheckDatasource();
  FillSources();
  BApply->setEnabled(false);
}

void TKivFuncEditor::ApplySources() {
  // Dereferenced unchecked; BApplyClick has already returned when Series() is nullptr.
  TChartSeries& series = *Series();
  if (!PanSingle->isHidden()) {
    auto* source = DataObject<TChartSeries>(CBSingle->currentData());
    series.SetDataSource(source);
    // A value source is set only when a source is picked and the value list is shown; otherwise it
    // is the empty string.
    series.YValues()->SetValueSource(source != nullptr && !CBValues->isHidden() ? CBValues->currentText().toStdString()
                                                                                : std::string());
  } else if (FSelector->ToList->count() == 0) {
    series.SetDataSource(nullptr);
  } else {
    std::vector<TChartSeries*> listed;
    for (int i = 0; i < FSelector->ToList->count(); ++i)
      listed.push_back(static_cast<TChartSeries*>(ListItemObject(*FSelector->ToList->item(i))));
    // Every one is checked before any is taken, so a refused one changes nothing.
    for (TChartSeries* s : listed) series.ParentChart()->CheckCircularSource(series, *s);
    // All old sources go, then the listed ones are added in ToList order.
    series.RemoveAllDataSources();
    for (TChartSeries* s : listed) series.AddDataSource(*s);
  }
  // Runs last with removeCopy set, so "Copy" drops the function only now, after the sources are
  // set.
  ApplyFunctionClass(true);
}

void TKivFuncEditor::KivEvent(chart::TKivEvent& event) {
  auto* e = dynamic_cast<chart::TKivSeriesEvent*>(&event);
  if (FDestroying || e == nullptr) return;
  // Only add, remove and swap events change which sources can be offered.
  if (e->Event != chart::seAdd && e->Event != chart::seRemove && e->Event != chart::seSwap) return;
  ui::RunGuarded([&] {
    // An event about the edited series itself only disables Apply. Any other refills the lists,
    // leaving out a series being removed.
    if (e->Series != nullptr && e->Series == Series())
      BApply->setEnabled(false);
    else
      FillSourcesLeaving(e->Event == chart::seRemove ? e->Series : nullptr);
  });
}

}  // namespace chart_editors
