// Series data links: the data sources a series takes its points from (other
// series, functions, source components), the series linked to it, and the
// copying of a source's points with their colours and labels.
//
// Tested by: chart/tests/SeriesDataTest.cpp
#include "chart/series/SeriesData.h"

#include <algorithm>
#include <vector>

#include "chart/core/KivConst.h"
#include "chart/panel/AxisPanel.h"
#include "platform/classlib/SysUtils.h"

namespace chart {

// --- values from a source ---------------------------------------------------

void TChartSeries::CheckDatasource() {
  // Skips the chart's recheck while updates are batched (update count above zero) or while the
  // series has no chart; AddValues relies on this to avoid a recheck for every copied point.
  if (FUpdateCount > 0 || FParentChart == nullptr) return;
  FParentChart->CheckDatasource(*this);
}

// Returns the index the new point got. The x list chooses the position through AddChartValue, and
// every other value list is inserted at that same index so all lists stay aligned.
int TChartSeries::CopySourcePoint(TChartSeries& source, int index) {
  double x = source.FX->Value(index), y = source.FY->Value(index);
  // When the two series disagree on FYMandatory, the source's y becomes this series' x and the
  // other way round.
  if (source.FYMandatory != FYMandatory) std::swap(x, y);
  const int at = FX->AddChartValue(x);
  FY->InsertChartValue(at, y);
  // Lists from index 2 on are copied from the source's list of the same index; when the source has
  // fewer lists they get 0. For example, with 4 lists here and 3 in the source, list 3 gets 0.
  for (int j = 2; j < FValuesList.Count(); ++j)
    FValuesList[j]->InsertChartValue(at, j < source.FValuesList.Count() ? source.FValuesList[j]->Value(index) : 0);
  return at;
}

void TChartSeries::AddValueFromSource(TChartSeries& source, int index) {
  const int at = CopySourcePoint(source, index);
  // A colour is copied only when the source holds one for this index. The list is first sized to
  // Count() - 1 entries, padding with clDefault, so that the insert at `at` lands inside the list.
  if (source.FColors && index < static_cast<int>(source.FColors->size())) {
    EnsureColors();
    FColors->resize(static_cast<std::size_t>(Count() - 1), clDefault);
    FColors->insert(FColors->begin() + at, (*source.FColors)[static_cast<std::size_t>(index)]);
  } else if (FColors) {
    // Without a source colour, an existing colour list still gets a clDefault entry to stay
    // aligned with the points; std::min turns an insert past the end into an append.
    FColors->insert(FColors->begin() + std::min(at, static_cast<int>(FColors->size())), clDefault);
  }
  const std::string label = source.FLabels.GetLabel(index);
  // An empty label is stored only when the series already has labels, so a series whose sources
  // carry no labels never starts a label list.
  if (!label.empty() || !FLabels.Empty()) FLabels.InsertLabel(at, label);
  NotifyNewValue(at);
}

void TChartSeries::AddValues(TChartSeries* source) {
  // BeginUpdate makes every CheckDatasource call inside return early; EndUpdate ends the batch.
  BeginUpdate();
  try {
    Clear();
    // With a function, the function fills the points from the source (which may be null) after
    // taking its date-time flags. Without one, points are copied one by one, and a source equal to
    // this series leaves the series just cleared.
    if (FFunction != nullptr) {
      if (source != nullptr) {
        FX->SetDateTime(source->FX->DateTime());
        FY->SetDateTime(source->FY->DateTime());
      }
      FFunction->RecalculateFrom(source);
    } else if (source != nullptr && source != this) {
      for (int i = 0; i < source->Count(); ++i) AddValueFromSource(*source, i);
    }
  } catch (...) {
    // On any exception the update count is forced to 0 instead of calling EndUpdate, so the series
    // is not left locked, and the exception is passed on.
    FUpdateCount = 0;
    throw;
  }
  EndUpdate();
}

// --- data sources -----------------------------------------------------------

bool TChartSeries::IsValidSeriesSource(const TChartSeries& source) const {
  // A series is never its own source; with a function attached, the function has the last word.
  return &source != this && (FFunction == nullptr || FFunction->IsValidSource(source));
}

void TChartSeries::SetDataSource(classlib::TComponent* v) {
  // A null source drops every source; points are cleared only when the data was not entered by
  // hand.
  if (v == nullptr) {
    RemoveAllDataSources();
    if (!FManualData) ClearLists();
    CheckDatasource();
    return;
  }
  if (FParentChart == nullptr) throw ChartException(KivMsg(msgNoParentChartDataSource));
  if (!FParentChart->IsValidDataSource(*this, *v))
    throw ChartException(FormatKivMsg(msgInvalidDataSource, {v->Name()}));
  // A source already in the list skips the circular check and replacement and only triggers the
  // recheck. While loading, earlier sources are kept, so several can build up; otherwise the new
  // source replaces all others.
  if (std::find(FDataSources.begin(), FDataSources.end(), v) == FDataSources.end()) {
    FParentChart->CheckCircularSource(*this, *v);
    if (!HasState(classlib::csLoading)) RemoveAllDataSources();
    AddDataSource(*v);
  }
  CheckDatasource();
}

void TChartSeries::AddDataSource(classlib::TComponent& source) {
  // Duplicates are ignored; adding any source marks the data as no longer manual.
  if (std::find(FDataSources.begin(), FDataSources.end(), &source) != FDataSources.end()) return;
  FDataSources.push_back(&source);
  FManualData = false;
  // A series source records this series among its linked series. Any other component asks for a
  // free notification so Notification can drop it.
  if (auto* s = dynamic_cast<TChartSeries*>(&source)) {
    s->AddLinkedSeries(*this);
  } else if (auto* src = dynamic_cast<ISeriesSource*>(&source); src != nullptr && src->Series() != this) {
    // A source that served another series moves here, owner and all.
    source.FreeNotification(*this);
    TChartSeries* old = src->Series();
    // The source is deactivated while it moves and reactivated only if it was active before.
    // Ownership moves only when the old series owned it.
    const bool wasActive = src->Active();
    src->SetActive(false);
    if (old != nullptr && source.Owner() == old) {
      old->RemoveComponent(source);
      InsertComponent(source);
    }
    src->SetSeries(this);
    if (wasActive) src->SetActive(true);
  } else {
    source.FreeNotification(*this);
  }
}

void TChartSeries::ReplaceDataSource(classlib::TComponent& old, TChartSeries& replacement) {
  auto it = std::find(FDataSources.begin(), FDataSources.end(), &old);
  // The replacement keeps the old entry's place in the list; no chart callback or recheck happens
  // here.
  if (it == FDataSources.end()) return;
  *it = &replacement;
  if (auto* s = dynamic_cast<TChartSeries*>(&old)) s->RemoveLinkedSeries(*this);
  replacement.AddLinkedSeries(*this);
}

void TChartSeries::RemoveDataSource(classlib::TComponent& source) {
  auto it = std::find(FDataSources.begin(), FDataSources.end(), &source);
  if (it == FDataSources.end()) return;
  FDataSources.erase(it);
  if (auto* s = dynamic_cast<TChartSeries*>(&source)) s->RemoveLinkedSeries(*this);
  if (FParentChart != nullptr) FParentChart->RemovedDataSource(*this, source);
  // During destruction the recheck is skipped.
  if (!HasState(classlib::csDestroying)) CheckDatasource();
}

void TChartSeries::RemoveAllDataSources() {
  // Iterating a copy keeps the loop independent of any change the chart's callback makes to
  // FDataSources.
  for (classlib::TComponent* c : std::vector<classlib::TComponent*>(FDataSources)) {
    if (auto* s = dynamic_cast<TChartSeries*>(c)) s->RemoveLinkedSeries(*this);
    if (FParentChart != nullptr) FParentChart->RemovedDataSource(*this, *c);
  }
  FDataSources.clear();
}

void TChartSeries::AddLinkedSeries(TChartSeries& series) {
  if (std::find(FLinkedSeries.begin(), FLinkedSeries.end(), &series) == FLinkedSeries.end())
    FLinkedSeries.push_back(&series);
}

void TChartSeries::RemoveLinkedSeries(TChartSeries& series) {
  // Removes every occurrence, not just the first.
  FLinkedSeries.erase(std::remove(FLinkedSeries.begin(), FLinkedSeries.end(), &series), FLinkedSeries.end());
}

void TChartSeries::SetFunction(ISeriesFunction* function) {
  if (FFunction == function) return;
  ISeriesFunction* old = FFunction;
  // FFunction is cleared before the old function's component is deleted, so Notification triggered
  // by that deletion finds no match. The old function is deleted only when its parent series is
  // this one.
  FFunction = nullptr;
  if (old != nullptr && old->ParentSeries() == this) {
    old->SetParentSeries(nullptr);
    delete &old->Component();
  }
  FFunction = function;
  if (function != nullptr) {
    if (function->ParentSeries() != this) function->SetParentSeries(this);
    function->Component().FreeNotification(*this);
  }
  FManualData = false;
  CheckDatasource();
}

void TChartSeries::Notification(classlib::TComponent* component, classlib::TOperation operation) {
  TCustomChartSeries::Notification(component, operation);
  if (operation != classlib::opRemove || component == nullptr) return;
  // A removed component is forgotten as function or data source so no dangling pointer remains.
  // Linked-series lists and the recheck are not touched.
  if (FFunction != nullptr && component == &FFunction->Component()) FFunction = nullptr;
  auto it = std::find(FDataSources.begin(), FDataSources.end(), component);
  if (it != FDataSources.end()) FDataSources.erase(it);
}

}  // namespace chart
