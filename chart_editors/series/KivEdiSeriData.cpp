// The series editor's "Data Source" page: the points typed into the value
// grid, random sample values, or a data-source editor (the function editor,
// or the editor a registered source kind names).
//
// Tested by: chart_editors/tests/SeriesEditorTest.cpp
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <memory>

#include "chart/series/SeriesSource.h"
#include "chart_editors/series/KivEdiSeri.h"
#include "chart_editors/forms/KivLisB.h"
#include "platform/classlib/SysUtils.h"
#include "platform/ui/Guarded.h"

namespace chart_editors {

using chart::TChartSeries;

namespace {

// The source kind of a registered-sources item, made to be asked.
std::unique_ptr<chart::TKivSeriesSource> SourceOfKind(const classlib::TClassInfo* kind) {
  // A null kind yields no source. Otherwise one instance is made with no owner, only so it can be
  // asked, and it is destroyed when the caller's pointer goes out of scope.
  if (kind == nullptr) return nullptr;
  std::unique_ptr<classlib::TPersistent> made(kind->Create(nullptr));
  // When the made object is not a TKivSeriesSource, the unique_ptr still owns it and deletes it on
  // this return.
  if (dynamic_cast<chart::TKivSeriesSource*>(made.get()) == nullptr) return nullptr;
  // Ownership moves from the TPersistent pointer to the returned one; the static_cast rests on the
  // dynamic_cast check just above.
  return std::unique_ptr<chart::TKivSeriesSource>(static_cast<chart::TKivSeriesSource*>(made.release()));
}

}  // namespace

// The combo's item indices double as style values: CurrentDataSourceStyle and
// BuildDataSourceContent compare currentIndex with dsManual, dsRandom and dsFunction. They treat
// any index above dsFunction as a registered source kind, whose TClassInfo is the item's object.
void TFormKivSeries::BuildDataSourcePage() {
  PanTop = CreateControl<QWidget>(TabDataSource, "PanTop");
  CBDataSourcestyle = CreateControl<chart::TComboFlat>(PanTop, "CBDataSourcestyle");
  CBDataSourcestyle->addItems({"Manual", "Random", "Function"});
  CBDataSourcestyle->setMaxVisibleItems(12);
  CBDataSourcestyle->setMinimumWidth(140);
  NewDataButton = CreateControl<TDataSourceButton>(PanTop, "NewDataButton", "&New...");
  EditDataButton = CreateControl<TDataSourceButton>(PanTop, "EditDataButton", "&Edit...");
  DeleteDataButton = CreateControl<TDataSourceButton>(PanTop, "DeleteDataButton", "&Delete");
  // The three buttons start hidden; BuildDataSourceContent shows them only for registered kinds,
  // and only those the embedded editor gave a click handler.
  SetControlsVisible(false, {NewDataButton, EditDataButton, DeleteDataButton});
  auto* top = new QHBoxLayout(PanTop);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(CBDataSourcestyle);
  top->addWidget(NewDataButton);
  top->addWidget(EditDataButton);
  top->addWidget(DeleteDataButton);
  top->addStretch(1);

  Panel2 = CreateControl<QWidget>(TabDataSource, "Panel2");
  ChartGrid1 = CreateControl<TChartGrid>(Panel2, "ChartGrid1");
  ChartGrid1->SetShowColors(true);
  ChartGridNavigator1 = CreateControl<TChartGridNavigator>(Panel2, "ChartGridNavigator1");
  ChartGridNavigator1->SetGrid(ChartGrid1);
  auto* grid = new QVBoxLayout(Panel2);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(ChartGrid1, 1);
  grid->addWidget(ChartGridNavigator1);

  Panel4 = CreateControl<QWidget>(TabDataSource, "Panel4");
  Label2 = CreateControl<QLabel>(Panel4, "Label2", "&Number of sample values:");
  ESamples = CreateControl<QLineEdit>(Panel4, "ESamples");
  // A count: up to six digits, nothing else.
  ESamples->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), ESamples));
  ESamples->setMaximumWidth(80);
  Label2->setBuddy(ESamples);
  CBSamplesDefault = CreateControl<QCheckBox>(Panel4, "CBSamplesDefault", "&Default");
  BApplyRandom = CreateControl<QPushButton>(Panel4, "BApplyRandom", "&Apply");
  // Apply stays off until the sample count is edited; ESamplesChange turns it on.
  BApplyRandom->setEnabled(false);
  auto* random = new QGridLayout(Panel4);
  random->addWidget(Label2, 0, 0);
  random->addWidget(ESamples, 0, 1);
  random->addWidget(CBSamplesDefault, 0, 2);
  random->addWidget(BApplyRandom, 1, 1);
  random->setColumnStretch(3, 1);
  random->setRowStretch(2, 1);
  // Panel2 (grid or embedded editor) and Panel4 (random samples) share the page, and
  // BuildDataSourceContent shows exactly one of them.
  Panel4->hide();

  auto* page = new QVBoxLayout(TabDataSource);
  page->addWidget(PanTop);
  page->addWidget(Panel2, 1);
  page->addWidget(Panel4, 1);
}

void TFormKivSeries::ConnectDataSourcePage() {
  // activated fires only on a user choice, not on setCurrentIndex, so FillDataSourcePage's own
  // index change never reaches CBDataSourcestyleChange.
  connect(CBDataSourcestyle, &QComboBox::activated, this, ui::Guarded([this] { CBDataSourcestyleChange(); }));
  // After each cell edit, the series the grid shows is refreshed; a grid with no series does
  // nothing.
  ChartGrid1->OnSetEditText = [](TCustomChartGrid& grid, int, int, const std::string&) {
    if (TChartSeries* series = grid.Series()) series->RefreshSeries();
  };
  connect(ESamples, &QLineEdit::textChanged, this, ui::Guarded([this] { ESamplesChange(); }));
  connect(CBSamplesDefault, &QCheckBox::toggled, this, ui::Guarded([this](bool on) { CBSamplesDefaultClick(on); }));
  connect(BApplyRandom, &QPushButton::clicked, this, ui::Guarded([this] { BApplyRandomClick(); }));
}

int TFormKivSeries::CurrentDataSourceStyle() const {
  const TChartSeries& series = *TheSeries();
  classlib::TComponent* source = series.DataSource();
  // A function type, or a data source that is itself a series, reads as Function. With no source,
  // a series with points not marked manual reads as Random: 10 points with ManualData false gives
  // dsRandom, while 0 points gives dsManual.
  if (series.FunctionType() != nullptr || dynamic_cast<TChartSeries*>(source) != nullptr) return dsFunction;
  if (source == nullptr) return series.Count() > 0 && !series.ManualData() ? dsRandom : dsManual;
  // Otherwise each registered kind listed after Function is made and asked whether it recognises
  // the series. The first yes wins, and if none says yes the style falls back to Manual.
  for (int i = dsFunction + 1; i < CBDataSourcestyle->count(); ++i) {
    const auto kind = SourceOfKind(ComboObject<const classlib::TClassInfo>(*CBDataSourcestyle, i));
    if (kind != nullptr && kind->IsSeriesSource(series)) return i;
  }
  return dsManual;
}

void TFormKivSeries::FillDataSourcePage() {
  const int style = CurrentDataSourceStyle();
  // Nothing is rebuilt when the combo already shows the style, so an open data-source editor
  // survives a refill.
  if (style == CBDataSourcestyle->currentIndex()) return;
  {
    TFillingScope filling(*this);
    CBDataSourcestyle->setCurrentIndex(style);
  }
  BuildDataSourceContent();
}

void TFormKivSeries::BuildDataSourceContent() {
  // When CloseDataSourceEditor returns false, the page's controls stay as they were.
  if (!CloseDataSourceEditor()) return;
  TChartSeries* series = TheSeries();
  const int style = CBDataSourcestyle->currentIndex();
  // Everything is hidden first; then only Manual shows the grid, and in other styles the grid is
  // detached from the series.
  SetControlsVisible(false, {NewDataButton, EditDataButton, DeleteDataButton, ChartGrid1, ChartGridNavigator1});
  ChartGrid1->SetSeries(style == dsManual ? series : nullptr);
  SetControlsVisible(style == dsManual, {ChartGrid1, ChartGridNavigator1});
  Panel2->setVisible(style != dsRandom);
  Panel4->setVisible(style == dsRandom);
  if (style == dsRandom) {
    TFillingScope filling(*this);
    ShowDefaultSamples();
    // A stored count of 0 shows the series' default count instead.
    const int count = series->NumSampleValues();
    ESamples->setText(QString::number(count != 0 ? count : series->DefaultSampleCount()));
    // Setting the text fires ESamplesChange, but under the filling scope it returns at once, so
    // Apply stays off.
    BApplyRandom->setEnabled(false);
  }
  // Styles below dsFunction need no embedded editor.
  if (style < dsFunction) return;
  // Function uses this editor. A registered kind names its own editor, or an empty name when the
  // kind can't be made, and then nothing is embedded.
  std::string editorClass = "TKivFuncEditor";
  if (style > dsFunction) {
    const auto kind = SourceOfKind(ComboObject<const classlib::TClassInfo>(*CBDataSourcestyle, style));
    editorClass = kind != nullptr ? kind->EditorClassName() : std::string();
  }
  if (editorClass.empty() || !EditorFormRegistered(editorClass)) return;
  TEditorForm* form = CreateEditorForm(editorClass, this);
  // A form that is not a TBaseSourceEditor is deleted at once and the panel is left empty.
  FDataSourceEditor = dynamic_cast<TBaseSourceEditor*>(form);
  if (!FDataSourceEditor) {
    delete form;
    return;
  }
  FDataSourceEditor->SetAlignClient(true);
  EmbedEditorForm(*FDataSourceEditor, Panel2, series);
  if (style > dsFunction)
    for (TDataSourceButton* b : {NewDataButton, EditDataButton, DeleteDataButton}) b->setVisible(b->HasClickHandler());
}

void TFormKivSeries::CBDataSourcestyleChange() {
  if (Filling() || TheSeries() == nullptr) return;
  // The kind changes: what the editor had not applied goes without a question,
  // and the editor goes before the series changes under it.
  if (FDataSourceEditor) FDataSourceEditor->BApply->setEnabled(false);
  CloseDataSourceEditor();
  const int style = CBDataSourcestyle->currentIndex();
  // Only Manual and Random strip the current source and function. Other styles keep the source as
  // it is and build their editor on it.
  if (style == dsManual || style == dsRandom) RemoveOwnDataSource(style == dsManual);
  BuildDataSourceContent();
}

void TFormKivSeries::RemoveOwnDataSource(bool manual) {
  TChartSeries& series = *TheSeries();
  classlib::TComponent* source = series.DataSource();
  auto* own = dynamic_cast<chart::TKivSeriesSource*>(source);
  // Only a source that both feeds this series and is owned by it is deleted. The link is cut on
  // both sides before the delete, and the points it produced are cleared.
  if (own != nullptr && own->Series() == &series && own->Owner() == &series) {
    own->SetSeries(nullptr);
    series.SetDataSource(nullptr);
    delete own;
    series.Clear();
  }
  // The function goes in every case, even when the source was not the series' own.
  series.SetFunction(nullptr);
  // Points typed or drawn at random are the series' own: other series feed it no more.
  if (dynamic_cast<TChartSeries*>(series.DataSource()) != nullptr) series.RemoveAllDataSources();
  // Only Manual sets the flag. With it set, a series that has points reads back as Manual rather
  // than Random.
  if (manual) series.SetManualData(true);
}

void TFormKivSeries::ShowDefaultSamples() {
  const TChartSeries& series = *TheSeries();
  const int count = series.NumSampleValues();
  // A count of 0 stands for the default; with a default of 25, both 0 and 25 tick the box.
  const bool isDefault = count == 0 || count == series.DefaultSampleCount();
  {
    TFillingScope filling(*this);
    // The filling scope keeps CBSamplesDefaultClick from rewriting the edit.
    CBSamplesDefault->setChecked(isDefault);
  }
  // A ticked box is disabled, so the user can only tick it to return to the default, never untick
  // it.
  CBSamplesDefault->setEnabled(!isDefault);
}

void TFormKivSeries::ESamplesChange() {
  if (Filling() || TheSeries() == nullptr) return;
  std::int32_t count = 0;
  // Empty or unparsable text stores 0, which ShowDefaultSamples reads as the default.
  if (!classlib::TryStrToInt(ESamples->text().toStdString(), count)) count = 0;
  TheSeries()->SetNumSampleValues(count);
  ShowDefaultSamples();
  // The new count is stored at once but draws nothing until Apply.
  BApplyRandom->setEnabled(true);
}

void TFormKivSeries::CBSamplesDefaultClick(bool checked) {
  // Unticking does nothing. Ticking writes the default into the edit, and through ESamplesChange
  // that stores it and enables Apply.
  if (Filling() || TheSeries() == nullptr || !checked) return;
  ESamples->setText(QString::number(TheSeries()->DefaultSampleCount()));
  CBSamplesDefault->setEnabled(false);
}

void TFormKivSeries::BApplyRandomClick() {
  if (TheSeries() != nullptr) TheSeries()->FillSampleValues(0);
}

}  // namespace chart_editors
