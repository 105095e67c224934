// The series gallery dialog and the gallery's entry points.
//
// Tested by: chart_editors/tests/GalleryTest.cpp
#include "chart_editors/series/KivGally.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/KivConst.h"
#include "chart/series/SeriesRegistry.h"
#include "chart/widgets/KivProcsWidgets.h"
#include "chart_editors/forms/EditorForm.h"
#include "chart_editors/forms/EditorTexts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/UserDialogs.h"

namespace chart_editors {

TKivGallery::TKivGallery(QWidget* owner) : QDialog(owner) {
  setObjectName("KivGallery");
  setWindowTitle("Kiv Gallery");

  TabTypes = CreateControl<QTabBar>(this, "TabTypes");
  TabTypes->addTab(Msg(txtSeries));
  TabTypes->addTab(Msg(txtFunctions));
  TabPages = CreateControl<QTabBar>(this, "TabPages");
  ChartGalleryPanel1 = CreateControl<TChartGalleryPanel>(this, "ChartGalleryPanel1");
  // The dialog's panel is drawn without the raised frame a plain gallery panel has.
  ChartGalleryPanel1->BevelOuter = false;
  P1 = CreateControl<QWidget>(this, "P1");
  CB3D = CreateControl<QCheckBox>(P1, "CB3D", "&3D");
  // The 3D switch starts on; ShowGalleryDialog sets it from the caller's view3D before the dialog
  // is shown.
  CB3D->setChecked(true);
  BOk = CreateControl<QPushButton>(P1, "BOk", "OK");
  BOk->setDefault(true);
  BCancel = CreateControl<QPushButton>(P1, "BCancel", "Cancel");
  auto* bottom = new QHBoxLayout(P1);
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->addWidget(CB3D);
  bottom->addStretch(1);
  bottom->addWidget(BOk);
  bottom->addWidget(BCancel);
  auto* form = new QVBoxLayout(this);
  form->addWidget(TabTypes);
  form->addWidget(TabPages);
  form->addWidget(ChartGalleryPanel1, 1);
  form->addWidget(P1);
  resize(480, 360);

  // Changing the type tab rebuilds the list of pages, and changing the page tab rebuilds the
  // sample charts; the 3D switch goes straight to the panel.
  connect(TabTypes, &QTabBar::currentChanged, this, ui::Guarded([this] { TabTypesChange(); }));
  connect(TabPages, &QTabBar::currentChanged, this, ui::Guarded([this] { TabPagesChange(); }));
  connect(CB3D, &QCheckBox::toggled, this, ui::Guarded([this](bool on) { ChartGalleryPanel1->SetView3D(on); }));
  connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Choosing a chart with a double click or Enter closes the dialog as Accepted, just as OK does.
  ChartGalleryPanel1->OnSelectedChart = [this] { accept(); };
}

void TKivGallery::RemoveFunctions() {
  // Index 1 is the "Functions" tab, so a second call finds one tab and does nothing.
  if (TabTypes->count() > 1) TabTypes->removeTab(1);
}

void TKivGallery::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first page is built only on the first show; later shows keep the page the user was on.
  if (FShown) return;
  FShown = true;
  ui::RunGuarded([this] {
    // With its signals blocked, setCurrentIndex cannot start TabTypesChange itself, so it runs
    // just once, by the explicit call below, even when index 0 was already current and no signal
    // would have fired.
    const QSignalBlocker quiet(TabTypes);
    TabTypes->setCurrentIndex(0);
    TabTypesChange();
    chart::CallOptionalGlobalHook(*this);
    BOk->setFocus();
  });
}

// Collects each distinct gallery page, in registration order, from the kinds that have at least
// one gallery series and whose function class matches the tab (set on the Functions tab, absent on
// the Series tab).
void TKivGallery::TabTypesChange() {
  const bool functions = TabTypes->currentIndex() == 1;
  std::vector<std::string> pages;
  const chart::TKivSeriesTypes& types = chart::KivSeriesTypesList();
  for (int i = 0; i < types.Count(); ++i) {
    const chart::TKivSeriesType& t = types.Get(i);
    if (t.NumGallerySeries < 1 || (t.FunctionClass != nullptr) != functions) continue;
    if (std::find(pages.begin(), pages.end(), t.GalleryPage) == pages.end()) pages.push_back(t.GalleryPage);
  }
  // The standard kinds come first, whoever registered what before them.
  const auto standard = std::find(pages.begin(), pages.end(), chart::KivMsg(txtStandard));
  // rotate moves the standard page to the front and shifts the pages before it one place right:
  // registered pages "Extra", "Standard", "Stats" become "Standard", "Extra", "Stats".
  if (standard != pages.end()) std::rotate(pages.begin(), standard, standard + 1);
  {
    // Blocked while the tabs are rebuilt, so that removing and adding tabs does not rebuild the
    // charts at each step; the single TabPagesChange call after the block does it once. With no
    // pages the index is -1, and the panel is cleared.
    const QSignalBlocker quiet(TabPages);
    while (TabPages->count() > 0) TabPages->removeTab(0);
    for (const std::string& page : pages) TabPages->addTab(QString::fromStdString(page));
    TabPages->setCurrentIndex(pages.empty() ? -1 : 0);
  }
  TabPagesChange();
}

void TKivGallery::TabPagesChange() {
  TChartGalleryPanel& panel = *ChartGalleryPanel1;
  // FunctionsOnly and the 3D view are set before the page is built, so the samples are made with
  // them.
  panel.FunctionsOnly = TabTypes->currentIndex() == 1;
  panel.SetView3D(CB3D->isChecked());
  if (TabPages->currentIndex() < 0)
    panel.ClearCharts();
  else
    panel.CreateGalleryPage(TabPages->tabText(TabPages->currentIndex()).toStdString());
}

bool ShowGalleryDialog(QWidget* owner, chart::TChartSeries* changingSeries, bool allowFunctions, int& subIndex,
                       bool checkCompatible, const classlib::TClassInfo*& functionClass, bool& view3D,
                       const classlib::TClassInfo*& seriesClass) {
  // A child of the owner's window, which Qt centres it on (on the screen without one).
  TKivGallery dialog(owner != nullptr ? owner->window() : nullptr);
  // The panel is set up before ShowModal, and so before the first showEvent builds the first page
  // with these settings.
  dialog.CB3D->setChecked(view3D);
  dialog.ChartGalleryPanel1->SetChangingSeries(changingSeries);
  if (!allowFunctions) dialog.RemoveFunctions();
  dialog.ChartGalleryPanel1->CheckCompatible = checkCompatible;
  if (ui::ShowModal(dialog) != QDialog::Accepted) return false;
  // The choice is read into locals, and the caller's arguments are written only when both the
  // dialog and GetSelected succeed; otherwise they keep their values.
  const classlib::TClassInfo* chosenSeries = nullptr;
  const classlib::TClassInfo* chosenFunction = nullptr;
  int chosenSub = -1;
  if (!dialog.ChartGalleryPanel1->GetSelected(chosenSeries, chosenFunction, chosenSub)) return false;
  seriesClass = chosenSeries;
  functionClass = chosenFunction;
  subIndex = chosenSub;
  // GetSelected returned true, so a chart is selected; 3D is reported only when the switch is on
  // and the chosen sample itself was drawn in 3D.
  view3D = dialog.CB3D->isChecked() && dialog.ChartGalleryPanel1->Selected()->View3D();
  return true;
}

chart::TChartSeries* CreateSeriesFromGallery(QWidget* owner, chart::TChartSeries* series,
                                             chart::TCustomAxisPanel* chart, int& subIndex, bool checkCompatible,
                                             bool allowFunctions) {
  if (chart == nullptr) return nullptr;
  // The chart's current 3D view seeds the dialog's switch, and after OK the chart takes the
  // switch's result.
  bool view3D = chart->View3D();
  const classlib::TClassInfo* seriesClass = nullptr;
  const classlib::TClassInfo* functionClass = nullptr;
  if (!ShowGalleryDialog(owner, series, allowFunctions, subIndex, checkCompatible, functionClass, view3D,
                         seriesClass))
    return nullptr;
  chart->SetView3D(view3D);
  // The kind the series has already, as it is: nothing to change.
  if (series != nullptr && !allowFunctions && seriesClass == &series->ClassInfo() && subIndex == -1) return nullptr;
  // The new series gets the old series' owner when one is being changed, otherwise the chart's
  // owner.
  classlib::TComponent* seriesOwner = series != nullptr ? series->Owner() : chart->Owner();
  chart::TChartSeries* made = chart::CreateChartSeries(seriesOwner, *chart, *seriesClass, functionClass);
  if (subIndex != -1) made->ApplySubStyle(subIndex);
  return made;
}

namespace {
// The window the user works in: the gallery's owner when the engine calls.
QWidget* ActiveWindow() { return QApplication::activeWindow(); }
}  // namespace

chart::TChartSeries* GalleryCreateSeries(classlib::TComponent*, chart::TCustomAxisPanel* chart,
                                         chart::TChartSeries* series) {
  // The owner argument is not used; a new series may be of a function kind, and no compatibility
  // check is made.
  if (chart == nullptr) return nullptr;
  int subIndex = -1;
  return CreateSeriesFromGallery(ActiveWindow(), series, chart, subIndex, false, true);
}

const classlib::TClassInfo* GalleryChangeSeriesKind(classlib::TComponent*, chart::TChartSeries*& series) {
  if (series == nullptr) return nullptr;
  int subIndex = -1;
  // Changing a kind offers only compatible series kinds, without functions.
  chart::TChartSeries* made = CreateSeriesFromGallery(ActiveWindow(), series, series->ParentChart(), subIndex, true, false);
  if (made != nullptr) {
    chart::ChangeSeriesType(series, made);
    // The old series' settings came over it: the sub-style again.
    if (subIndex != -1) series->ApplySubStyle(subIndex);
  }
  // Gives the series' class after any change; when the user cancelled or chose the same kind, it
  // is the class it had before.
  return &series->ClassInfo();
}

void InstallGalleryHooks() {
  chart::GalleryCreateSeriesHook() = GalleryCreateSeries;
  chart::GalleryChangeSeriesKindHook() = GalleryChangeSeriesKind;
}

void RemoveGalleryHooks() {
  chart::GalleryCreateSeriesHook() = nullptr;
  chart::GalleryChangeSeriesKindHook() = nullptr;
}

}  // namespace chart_editors
