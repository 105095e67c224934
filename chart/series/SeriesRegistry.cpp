// The series-type registry; series creation and replacement.
//
// Tested by: chart/tests/RegistriesTest.cpp
#include "chart/series/SeriesRegistry.h"

#include <algorithm>

#include "chart/core/KivConst.h"
#include "chart/core/KivProcsRoutines.h"
#include "chart/panel/AxisPanel.h"
#include "chart/series/SeriesData.h"
#include "platform/classlib/ClassRegistry.h"
#include "platform/classlib/WarningSink.h"

namespace chart {

namespace {
// The registry sits behind a function-local holder, so it is built on first use. After
// FreeSeriesTypes resets the holder, the next call to KivSeriesTypesList makes a fresh, empty
// registry.
std::unique_ptr<TKivSeriesTypes>& SeriesTypesHolder() {
  static std::unique_ptr<TKivSeriesTypes> holder;
  return holder;
}
void AddType(const classlib::TClassInfo* series, const classlib::TClassInfo* function, const std::string& description,
             const std::string& page, int n) {
  // The class goes to the class library before the duplicate check, so a repeated registration
  // still reaches RegisterClass but adds no second entry.
  classlib::RegisterClass(series != nullptr ? *series : *function);
  auto& items = KivSeriesTypesList().Items();
  // An entry whose series and function classes both match is kept as it stands, so registering
  // again with new texts or a new page does not replace the old ones.
  for (const auto& t : items)
    if (t->SeriesClass == series && t->FunctionClass == function) return;
  items.push_back(std::make_unique<TKivSeriesType>(TKivSeriesType{series, function, description, page, n}));
}
}  // namespace

TKivSeriesTypes& KivSeriesTypesList() {
  if (!SeriesTypesHolder()) SeriesTypesHolder() = std::make_unique<TKivSeriesTypes>();
  return *SeriesTypesHolder();
}

void FreeSeriesTypes() { SeriesTypesHolder().reset(); }

void RegisterSeriesType(const classlib::TClassInfo& seriesClass, int description, int galleryPage, int n) {
  // The message numbers become text through KivMsg at registration time, and the entry keeps that
  // text from then on.
  AddType(&seriesClass, nullptr, KivMsg(description), KivMsg(galleryPage), n);
}

void RegisterSeriesType(const classlib::TClassInfo& seriesClass, const std::string& description,
                        const std::string& galleryPage, int n) {
  AddType(&seriesClass, nullptr, description, galleryPage, n);
}

void RegisterFunction(const classlib::TClassInfo& functionClass, int description, int galleryPage, int n) {
  AddType(nullptr, &functionClass, KivMsg(description), KivMsg(galleryPage), n);
}

void RegisterFunction(const classlib::TClassInfo& functionClass, const std::string& description,
                      const std::string& galleryPage, int n) {
  AddType(nullptr, &functionClass, description, galleryPage, n);
}

void UnregisterSeriesTypes(const std::vector<const classlib::TClassInfo*>& classes) {
  auto& items = KivSeriesTypesList().Items();
  std::erase_if(items, [&](const auto& t) {
    // Only entries with a series class in the list go; function entries have a null SeriesClass
    // and are never removed here.
    return t->SeriesClass != nullptr && std::find(classes.begin(), classes.end(), t->SeriesClass) != classes.end();
  });
}

void UnregisterFunctions(const std::vector<const classlib::TClassInfo*>& classes) {
  auto& items = KivSeriesTypesList().Items();
  std::erase_if(items, [&](const auto& t) {
    return t->FunctionClass != nullptr && std::find(classes.begin(), classes.end(), t->FunctionClass) != classes.end();
  });
}

const TKivSeriesType* FindSeriesType(const classlib::TClassInfo& seriesClass) {
  for (const auto& t : KivSeriesTypesList().Items())
    if (t->SeriesClass == &seriesClass && t->FunctionClass == nullptr) return t.get();
  return nullptr;
}

std::string SeriesTypeDescription(const TChartSeries& series) {
  const TKivSeriesType* t = FindSeriesType(series.ClassInfo());
  // An unregistered class shows under its class name.
  return t != nullptr ? t->Description : series.ClassName();
}

TGalleryCreateSeries& GalleryCreateSeriesHook() {
  static TGalleryCreateSeries hook;
  return hook;
}

TGalleryChangeSeriesKind& GalleryChangeSeriesKindHook() {
  static TGalleryChangeSeriesKind hook;
  return hook;
}

TChartSeries* CreateChartSeries(classlib::TComponent* owner, TCustomAxisPanel& chart,
                                const classlib::TClassInfo& seriesClass, const classlib::TClassInfo* functionClass) {
  if (owner == nullptr) owner = &chart;
  // If any series of the chart is owned by the chart itself, the new series is owned by the chart
  // too, even when the caller named another owner.
  for (TChartSeries* s : chart.SeriesList())
    if (s->Owner() == &chart) owner = &chart;
  auto* series = dynamic_cast<TChartSeries*>(seriesClass.Create(owner));
  // A class that does not create a TChartSeries gets a ChartException.
  if (series == nullptr) throw ChartException(KivMsg(msgInvalidSeriesType));
  series->SetName(UniqueComponentName(owner, "Series"));
  series->SetParentChart(&chart);
  if (functionClass != nullptr) CreateSeriesFunction(*series, *functionClass);
  return series;
}

TKivFunction* CreateSeriesFunction(TChartSeries& series, const classlib::TClassInfo& functionClass) {
  // The function is owned by the series' owner, not by the series.
  auto* f = dynamic_cast<ISeriesFunction*>(functionClass.Create(series.Owner()));
  if (f == nullptr) throw ChartException(KivMsg(msgInvalidSeriesType));
  f->Component().SetName(UniqueComponentName(series.Owner(), "KivFunction"));
  series.SetFunction(f);
  return &f->Function();
}

void ChangeSeriesType(TChartSeries*& series, TChartSeries* newSeries) {
  TChartSeries* old = series;
  // Nothing happens when either pointer is null or both are the same series.
  if (old == nullptr || newSeries == nullptr || old == newSeries) return;
  newSeries->Assign(*old);
  newSeries->AfterDrawValues = old->AfterDrawValues;
  newSeries->BeforeDrawValues = old->BeforeDrawValues;
  newSeries->OnAfterAdd = old->OnAfterAdd;
  newSeries->OnBeforeAdd = old->OnBeforeAdd;
  newSeries->OnClearValues = old->OnClearValues;
  newSeries->OnClick = old->OnClick;
  newSeries->OnDblClick = old->OnDblClick;
  newSeries->OnGetMarkText = old->OnGetMarkText;
  // The loop walks a copy of the list, since each ReplaceDataSource may change old's list of
  // linked series.
  for (TChartSeries* fed : std::vector<TChartSeries*>(old->LinkedSeries())) fed->ReplaceDataSource(*old, *newSeries);
  TCustomAxisPanel* chart = old->ParentChart();
  if (chart != nullptr) {
    chart->SeriesReplaced(*old, *newSeries);
    if (newSeries->ParentChart() != chart) newSeries->SetParentChart(chart);
    const auto& list = chart->SeriesList();
    const auto at = [&](const TChartSeries* s) { return static_cast<int>(std::find(list.begin(), list.end(), s) - list.begin()); };
    // The two series swap places, so the new one takes the old one's index; for example, old at 2
    // and new appended at 5 are exchanged, leaving new at 2.
    chart->ExchangeSeries(at(old), at(newSeries));
  }
  // The name is read before old is freed and given to newSeries only after, so no two series hold
  // it at once.
  const std::string name = old->Name();
  delete old;
  series = newSeries;
  newSeries->SetName(name);
  if (chart != nullptr) chart->BroadcastSeriesEvent(seChangeTitle, newSeries);
  newSeries->RefreshSeries();
}

void ShowChartMessage(const std::string& text) { classlib::ReportWarning(text); }

void FillSeriesItems(std::vector<std::pair<std::string, TChartSeries*>>& items, const TCustomAxisPanel& chart) {
  for (TChartSeries* s : chart.SeriesList())
    if (!s->DontStore()) items.emplace_back(SeriesTitleOrName(*s), s);
}

}  // namespace chart
