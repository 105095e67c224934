// Series data operations: adding, inserting and deleting points with their
// colours and labels in step, axis binding, the range of points in view,
// sample values (the data links are in SeriesLinks.cpp).
//
// Tested by: chart/tests/SeriesDataTest.cpp
#include "chart/series/SeriesData.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "chart/core/KivConst.h"
#include "chart/core/KivProcsRoutines.h"
#include "chart/core/StoreAndInvalidate.h"
#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/SeriesMarks.h"
#include "platform/classlib/SysUtils.h"
#include "platform/classlib/TextUtils.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

// --- labels -----------------------------------------------------------------

std::string TLabelsList::GetLabel(int index) const {
  // Any index outside 0..Count()-1 gives an empty text instead of throwing, so callers may ask
  // past the end of a sparse list.
  if (index < 0 || index >= Count()) return {};
  // While a source is set, texts come from the callback and FItems is not read.
  if (FSource) return FSource(index);
  const std::optional<std::string>& item = FItems[static_cast<std::size_t>(index)];
  return item ? *item : std::string();
}

// Turns a callback-backed list into stored texts so it can be edited: each of the FSourceCount
// texts is read once, empty ones become empty slots, then the source is dropped. With no source it
// returns at once, so every editing method below calls it before touching FItems.
void TLabelsList::Hold() {
  if (!FSource) return;
  std::vector<std::optional<std::string>> items(static_cast<std::size_t>(FSourceCount));
  for (int i = 0; i < FSourceCount; ++i) {
    std::string text = FSource(i);
    if (!text.empty()) items[static_cast<std::size_t>(i)] = std::move(text);
  }
  FSource = nullptr;
  FSourceCount = 0;
  FItems = std::move(items);
}

// Stored texts are discarded; a null source forces the count to 0, and a negative count is raised
// to 0.
void TLabelsList::SetSource(TSource source, int count) {
  FItems.clear();
  FSource = std::move(source);
  FSourceCount = FSource ? std::max(count, 0) : 0;
}

void TLabelsList::Clear() {
  FItems.clear();
  FSource = nullptr;
  FSourceCount = 0;
}

void TLabelsList::Assign(const TLabelsList& other) {
  // A source may read its own series: the copy holds the texts instead.
  TLabelsList copy = other;
  // Hold runs on the copy, so other keeps its own source while this list ends with plain texts.
  copy.Hold();
  FItems = std::move(copy.FItems);
  FSource = nullptr;
  FSourceCount = 0;
}

// An empty text clears an existing slot without growing the list; a non-empty text past the end
// pads with empty slots, e.g. index 5 on 2 items gives 6 items with slots 2..4 empty.
void TLabelsList::SetLabel(int index, const std::string& text) {
  if (index < 0) return;
  Hold();
  if (text.empty()) {
    if (index < Count()) FItems[static_cast<std::size_t>(index)].reset();
    return;
  }
  if (index >= Count()) FItems.resize(static_cast<std::size_t>(index) + 1);
  FItems[static_cast<std::size_t>(index)] = text;
}

// An index beyond the end first pads with empty slots so the text lands exactly at that index,
// e.g. index 4 on 2 items pads to 4, then inserts, giving 5 items.
void TLabelsList::InsertLabel(int index, const std::string& text) {
  if (index < 0) return;
  Hold();
  if (index > Count()) FItems.resize(static_cast<std::size_t>(index));
  FItems.insert(FItems.begin() + index, text.empty() ? std::nullopt : std::optional<std::string>(text));
}

void TLabelsList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  Hold();
  FItems.erase(FItems.begin() + index);
}

// The end is clipped to Count(), so start 3 with quantity 10 on 5 items erases only items 3 and 4.
void TLabelsList::DeleteRange(int start, int quantity) {
  if (start < 0 || start >= Count() || quantity <= 0) return;
  Hold();
  const int end = std::min(Count(), start + quantity);
  FItems.erase(FItems.begin() + start, FItems.begin() + end);
}

// Indices may lie past the end of a sparse list; the list then grows to cover the larger index
// before swapping.
void TLabelsList::Swap(int a, int b) {
  const int n = std::max(a, b);
  // Two points without labels stay as they are.
  if (n >= Count() && GetLabel(std::min(a, b)).empty()) return;
  Hold();
  if (n >= Count()) FItems.resize(static_cast<std::size_t>(n) + 1);
  std::swap(FItems[static_cast<std::size_t>(a)], FItems[static_cast<std::size_t>(b)]);
}

// --- series -----------------------------------------------------------------

const TClassInfo& TChartSeries::StaticClassInfo() {
  // Built once on first call. Each TypeName, Names or Stored call applies to the property just
  // before it; DataSource is stored only when exactly one source is linked.
  static const TClassInfo info =
      TClassBuilder<TChartSeries>("TChartSeries", TCustomChartSeries::StaticClassInfo())
          .Property("ColorEachPoint", &TChartSeries::ColorEachPoint, &TChartSeries::SetColorEachPoint, false)
          .Property("ColorSource", &TChartSeries::ColorSource, &TChartSeries::SetColorSource, std::string())
          .Property("Cursor", &TChartSeries::Cursor, &TChartSeries::SetCursor, 0)
          .Property("DataSource", &TChartSeries::DataSource, &TChartSeries::SetDataSource)
          .TypeName("TComponent")
          .Stored([](const TChartSeries& s) { return s.DataSources().size() == 1; })
          .Property("Depth", &TChartSeries::Depth, &TChartSeries::SetDepth, -1)
          .Property("HorizAxis", &TChartSeries::HorizAxis, &TChartSeries::SetHorizAxis, aBottomAxis)
          .TypeName("THorizAxis")
          .Names({"aTopAxis", "aBottomAxis", "aBothHorizAxis", "aCustomHorizAxis"})
          .SubObject("Marks", &TChartSeries::Marks)
          .TypeName("TSeriesMarks")
          .Property("PercentFormat", &TChartSeries::PercentFormat, &TChartSeries::SetPercentFormat,
                    KivMsg(msgPercentFormat))
          .Property("SeriesColor", &TChartSeries::SeriesColor, &TChartSeries::SetSeriesColor, clDefault)
          .TypeName("TColor")
          .Property("ValueFormat", &TChartSeries::ValueFormat, &TChartSeries::SetValueFormat,
                    KivMsg(msgValuesFormat))
          .Property("VertAxis", &TChartSeries::VertAxis, &TChartSeries::SetVertAxis, aLeftAxis)
          .TypeName("TVertAxis")
          .Names({"aLeftAxis", "aRightAxis", "aBothVertAxis", "aCustomVertAxis"})
          .Property("XLabelsSource", &TChartSeries::XLabelsSource, &TChartSeries::SetXLabelsSource, std::string())
          .SubObject("XValues", &TChartSeries::XValues)
          .TypeName("TChartValueList")
          .SubObject("YValues", &TChartSeries::YValues)
          .TypeName("TChartValueList")
          .Property("ZOrder", &TChartSeries::ZOrder, &TChartSeries::SetZOrder, -1)
          .Build();
  return info;
}

TChartSeries::TChartSeries(classlib::TComponent* owner)
    : TCustomChartSeries(owner),
      FPercentFormat(KivMsg(msgPercentFormat)),
      FValueFormat(KivMsg(msgValuesFormat)) {
  // X is kept ascending and Y is the mandatory list, so by default points are ordered by X and
  // plotted upward.
  FX = new TChartValueList(this, "X");
  FX->SetOrder(loAscending);
  FY = new TChartValueList(this, "Y");
  FMandatory = FY;
  FNotMandatory = FX;
  FMarks = std::make_unique<TSeriesMarks>(this);
}

// Marks the series as destroying before unlinking. The loops walk copies of FDataSources and
// FLinkedSeries because RemoveLinkedSeries and RemoveDataSource may edit those lists during the
// walk.
TChartSeries::~TChartSeries() {
  IncludeState(classlib::csDestroying);
  if (FFunction != nullptr) delete &FFunction->Component();
  FFunction = nullptr;
  for (classlib::TComponent* c : std::vector<classlib::TComponent*>(FDataSources)) {
    if (auto* s = dynamic_cast<TChartSeries*>(c)) s->RemoveLinkedSeries(*this);
    // A source object that points back at this series is detached, and deleted only when this
    // series owns it.
    if (auto* src = dynamic_cast<ISeriesSource*>(c); src != nullptr && src->Series() == this) {
      src->SetSeries(nullptr);
      if (c->Owner() == this) delete c;
    }
  }
  FDataSources.clear();
  for (TChartSeries* linked : std::vector<TChartSeries*>(FLinkedSeries)) linked->RemoveDataSource(*this);
  FLinkedSeries.clear();
  SetParentChart(nullptr);
}

// Swaps the roles of the lists: X becomes mandatory, which changes how Add fills the missing
// coordinate, which axis limits the visible range, and how samples are generated.
void TChartSeries::SetHorizontal() {
  FMandatory = FX;
  FNotMandatory = FY;
  FYMandatory = false;
}

// An unchanged colour returns early, so no broadcast or repaint happens.
void TChartSeries::SetSeriesColor(TColor v) {
  if (FSeriesColor == v) return;
  StoreAndInvalidate(*this, FSeriesColor, v);
  if (FParentChart != nullptr) FParentChart->BroadcastSeriesEvent(seChangeColor, this);
  NotifySeriesObserver();
}

void TChartSeries::SetTitle(const std::string& v) {
  if (Title() == v) return;
  TCustomChartSeries::SetTitle(v);
  if (FParentChart != nullptr) FParentChart->BroadcastSeriesEvent(seChangeTitle, this);
  NotifySeriesObserver();
}

void TChartSeries::SetMarks(const TSeriesMarks& v) { FMarks->Assign(v); }

void TChartSeries::SetXValues(const TChartValueList& v) {
  FX->Assign(v);
  Invalidate();
}
void TChartSeries::SetYValues(const TChartValueList& v) {
  FY->Assign(v);
  Invalidate();
}

void TChartSeries::SetColorSource(const std::string& v) {
  if (FColorSource == v) return;
  FColorSource = v;
  CheckDatasource();
}

void TChartSeries::SetXLabelsSource(const std::string& v) {
  if (FXLabelsSource == v) return;
  FXLabelsSource = v;
  CheckDatasource();
}

// clDefault means "no colour of its own"; the colour vector may be shorter than Count(), so
// indices past it also give clDefault.
TColor TChartSeries::StoredColor(int index) const {
  if (!FColors || index < 0 || index >= static_cast<int>(FColors->size())) return clDefault;
  return (*FColors)[static_cast<std::size_t>(index)];
}

// Precedence is a stored point colour, then the palette colour for the index when ColorEachPoint
// is on, else the series colour.
TColor TChartSeries::ValueColor(int index) const {
  const TColor c = StoredColor(index);
  if (c != clDefault) return c;
  return FColorEachPoint ? GetDefaultColor(index) : FSeriesColor;
}

// Creates the vector with Count() defaults, or pads a shorter one with clDefault, so every point
// index is valid afterwards.
void TChartSeries::EnsureColors() {
  if (!FColors) FColors = std::make_unique<std::vector<TColor>>(static_cast<std::size_t>(Count()), clDefault);
  if (static_cast<int>(FColors->size()) < Count()) FColors->resize(static_cast<std::size_t>(Count()), clDefault);
}

// Unlike SetXValue and SetYValue, an invalid index throws here.
void TChartSeries::SetValueColor(int index, TColor color) {
  if (index < 0 || index >= Count())
    throw ChartException(FormatKivMsg(msgSeriesDeleteIndex, {IntToText(index), IntToText(Count() - 1)}));
  // Setting clDefault with no vector is a no-op, so series without point colours never allocate
  // one.
  if (!FColors && color == clDefault) return;
  EnsureColors();
  (*FColors)[static_cast<std::size_t>(index)] = color;
  Invalidate();
}

void TChartSeries::SetXValue(int index, double value) {
  if (index < 0 || index >= Count()) return;
  // Writes the raw value in place without re-sorting the list or notifying linked series.
  FX->WritableValues()[static_cast<std::size_t>(index)] = value;
  Invalidate();
}

void TChartSeries::SetYValue(int index, double value) {
  if (index < 0 || index >= Count()) return;
  FY->WritableValues()[static_cast<std::size_t>(index)] = value;
  Invalidate();
}

// --- adding and deleting ----------------------------------------------------

int TChartSeries::Add(double value, const std::string& label, TColor color) {
  // The missing coordinate is the current count: on a vertical series Add(7) with 3 points calls
  // AddXY(3, 7); a horizontal series gets AddXY(7, 3).
  const double n = Count();
  return FYMandatory ? AddXY(n, value, label, color) : AddXY(value, n, label, color);
}

int TChartSeries::AddXY(double x, double y, const std::string& label, TColor color) {
  return InternalAddXY(x, y, label, color, true);
}

int TChartSeries::InternalAddXY(double x, double y, const std::string& label, TColor color, bool notify) {
  // Values are parked in TempValue first so OnBeforeAdd can read them and every list can insert
  // them at one index.
  FX->TempValue = x;
  FY->TempValue = y;
  // A veto from OnBeforeAdd returns -1 and leaves every list unchanged.
  if (OnBeforeAdd && !OnBeforeAdd(*this)) return -1;
  const int index = FX->AddChartValue();
  // Lists after the first receive their TempValue at the index chosen by FX, keeping all value
  // lists aligned point by point.
  for (int i = 1; i < FValuesList.Count(); ++i) FValuesList[i]->InsertChartValue(index, FValuesList[i]->TempValue);
  if (FColors) {
    // The vector may be shorter than the point count, so the insert position is clamped to its
    // size.
    FColors->insert(FColors->begin() + std::min(index, static_cast<int>(FColors->size())), color);
  } else if (color != clDefault) {
    // Count() already includes the new point, so Count()-1 defaults stand for the older points;
    // e.g. 4 points plus a red one at index 2 gives 4 defaults, then red at 2, 5 entries.
    FColors = std::make_unique<std::vector<TColor>>(static_cast<std::size_t>(Count() - 1), clDefault);
    FColors->insert(FColors->begin() + index, color);
  }
  // A label-free series keeps an empty label list; once any label exists, every insert shifts the
  // labels so they stay with their points.
  if (!label.empty() || !FLabels.Empty()) FLabels.InsertLabel(index, label);
  // Mark positions and items shift too, so each stays attached to its point.
  FMarks->Positions().InsertEmpty(index);
  FMarks->Items().InsertEmpty(index);
  // Inside BeginUpdate/EndUpdate no per-point notice is sent; EndUpdate refreshes linked series in
  // one go.
  if (notify && FUpdateCount == 0) NotifyNewValue(index);
  return index;
}

void TChartSeries::NotifyNewValue(int index) {
  if (OnAfterAdd) OnAfterAdd(*this, index);
  NotifyValue(veAdd, index);
  if (Active()) Invalidate();
}

// Removes the same range from colours, labels and marks so they stay aligned with the value lists;
// an emptied colour vector is dropped, returning to the "no point colours" state.
void TChartSeries::DeletePointExtras(int start, int quantity) {
  if (FColors && start < static_cast<int>(FColors->size())) {
    const int end = std::min(static_cast<int>(FColors->size()), start + quantity);
    FColors->erase(FColors->begin() + start, FColors->begin() + end);
    if (FColors->empty()) FColors.reset();
  }
  FLabels.DeleteRange(start, quantity);
  FMarks->Positions().DeleteRange(start, quantity);
  FMarks->Items().DeleteRange(start, quantity);
}

void TChartSeries::Delete(int index) {
  if (index < 0 || index >= Count())
    throw ChartException(FormatKivMsg(msgSeriesDeleteIndex, {IntToText(index), IntToText(Count() - 1)}));
  for (TChartValueList* l : FValuesList) l->Delete(index);
  DeletePointExtras(index, 1);
  NotifyValue(veDelete, index);
  if (Active()) Invalidate();
}

void TChartSeries::DeleteRange(int start, int quantity) {
  // A negative start trims the range: start -2 with quantity 5 becomes start 0 with quantity 3.
  if (start < 0) {
    quantity += start;
    start = 0;
  }
  if (start >= Count() || quantity <= 0) return;
  // Clipped to the points remaining, so value lists and extras all remove the same count.
  quantity = std::min(quantity, Count() - start);
  for (TChartValueList* l : FValuesList) l->DeleteRange(start, quantity);
  DeletePointExtras(start, quantity);
  // Index -1 tells linked series that a block was removed; NotifyValue then makes them reload
  // everything.
  NotifyValue(veDelete, -1);
  if (Active()) Invalidate();
}

void TChartSeries::ClearLists() {
  for (TChartValueList* l : FValuesList) l->ClearValues();
  FColors.reset();
  FLabels.Clear();
  FMarks->Clear();
}

void TChartSeries::Clear() {
  ClearLists();
  if (OnClearValues) OnClearValues(*this);
  NotifyValue(veClear, 0);
  // Repaint is skipped while the parent chart is being destroyed.
  if (Active() && FParentChart != nullptr && !FParentChart->HasState(classlib::csDestroying)) Invalidate();
}

void TChartSeries::SwapValueIndex(int a, int b) {
  // Every per-point list is swapped so a point's colour, label and marks move with its values; a
  // short colour vector is padded with clDefault first.
  for (TChartValueList* l : FValuesList) l->SwapValues(a, b);
  if (FColors) {
    const int n = std::max(a, b);
    if (n >= static_cast<int>(FColors->size())) FColors->resize(static_cast<std::size_t>(n) + 1, clDefault);
    std::swap((*FColors)[static_cast<std::size_t>(a)], (*FColors)[static_cast<std::size_t>(b)]);
  }
  FLabels.Swap(a, b);
  FMarks->Positions().Swap(a, b);
  FMarks->Items().Swap(a, b);
}

void TChartSeries::CheckOrder() {
  if (FMandatory->Order() == loNone) {
    FNotMandatory->SetKnownInOrder(true);
    if (FNotMandatory->Order() != loNone && !FNotMandatory->KnownInOrder()) FNotMandatory->Sort();
    return;
  }
  // After sorting the mandatory list, a not-mandatory list with no value source has 0,1,2...
  // written into it and is marked in order.
  FMandatory->Sort();
  if (FNotMandatory->ValueSource().empty()) {
    auto v = FNotMandatory->WritableValues();
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i);
    FNotMandatory->SetKnownInOrder(true);
  }
  Invalidate();
}

void TChartSeries::ValueListNotify(TValueEvent event, int index) { NotifyValue(event, index); }

// Skipped entirely inside an update block. Each linked series reacts only to events enabled in its
// FRecalcOptions bits, except veRefresh, which always reloads. The loop walks a copy because
// handlers may change the links.
void TChartSeries::NotifyValue(TValueEvent event, int index) {
  if (FUpdateCount > 0) return;
  for (TChartSeries* s : std::vector<TChartSeries*>(FLinkedSeries)) {
    const auto has = [s](TSeriesRecalcOption o) { return (s->FRecalcOptions & (1u << o)) != 0; };
    switch (event) {
      case veClear:
        if (has(rOnClear)) s->Clear();
        break;
      case veAdd:
        // Series driven by a function ignore single inserts and deletes.
        if (has(rOnInsert) && s->FFunction == nullptr) s->AddValueFromSource(*this, index);
        break;
      case veDelete:
        if (has(rOnDelete) && s->FFunction == nullptr) {
          if (index < 0)
            s->AddValues(this);
          else
            s->DeleteFromSource(*this, index);
        }
        break;
      case veRefresh:
        s->AddValues(this);
        break;
      case veModify:
        if (has(rOnModify)) s->AddValues(this);
        break;
    }
  }
}

void TChartSeries::EndUpdate() {
  // Unbalanced calls are ignored; only the outermost EndUpdate refreshes.
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount == 0) RefreshSeries();
}

void TChartSeries::RefreshSeries() {
  NotifyValue(veRefresh, 0);
  if (FParentChart != nullptr) FParentChart->BroadcastSeriesEvent(seDataChanged, this);
}

// --- axes -------------------------------------------------------------------

void TChartSeries::RecalcGetAxis() {
  // Without a chart both bound axes are null. Any setting other than top or a set custom axis
  // binds the bottom axis, including aBothHorizAxis; the vertical side works the same with right
  // and left.
  if (FParentChart == nullptr) {
    FBoundHorizAxis = FBoundVertAxis = nullptr;
    return;
  }
  if (FHorizAxis == aTopAxis)
    FBoundHorizAxis = FParentChart->TopAxis();
  else if (FHorizAxis == aCustomHorizAxis && FCustomHorizAxis != nullptr)
    FBoundHorizAxis = FCustomHorizAxis;
  else
    FBoundHorizAxis = FParentChart->BottomAxis();
  if (FVertAxis == aRightAxis)
    FBoundVertAxis = FParentChart->RightAxis();
  else if (FVertAxis == aCustomVertAxis && FCustomVertAxis != nullptr)
    FBoundVertAxis = FCustomVertAxis;
  else
    FBoundVertAxis = FParentChart->LeftAxis();
}

void TChartSeries::SetHorizAxis(THorizAxis v) {
  if (FHorizAxis == v) return;
  FHorizAxis = v;
  // Outside loading, choosing a non-custom axis forgets the custom one; during loading it is kept.
  if (!HasState(classlib::csLoading) && v != aCustomHorizAxis) FCustomHorizAxis = nullptr;
  RecalcGetAxis();
  Invalidate();
}

void TChartSeries::SetVertAxis(TVertAxis v) {
  if (FVertAxis == v) return;
  FVertAxis = v;
  if (!HasState(classlib::csLoading) && v != aCustomVertAxis) FCustomVertAxis = nullptr;
  RecalcGetAxis();
  Invalidate();
}

void TChartSeries::SetCustomHorizAxis(TChartAxis* v) {
  FCustomHorizAxis = v;
  // A null axis sends the series back to the bottom axis.
  FHorizAxis = v != nullptr ? aCustomHorizAxis : aBottomAxis;
  RecalcGetAxis();
  Invalidate();
}

void TChartSeries::SetCustomVertAxis(TChartAxis* v) {
  FCustomVertAxis = v;
  // A null axis sends the series back to the left axis.
  FVertAxis = v != nullptr ? aCustomVertAxis : aLeftAxis;
  RecalcGetAxis();
  Invalidate();
}

bool TChartSeries::AssociatedToAxis(const TChartAxis* axis) const {
  if (!UseAxis() || axis == nullptr) return false;
  // The "both" settings match every axis of that direction.
  if (axis->Horizontal()) return FHorizAxis == aBothHorizAxis || axis == FBoundHorizAxis;
  return FVertAxis == aBothVertAxis || axis == FBoundVertAxis;
}

std::int32_t TChartSeries::CalcXPos(int index) const {
  // An unbound axis gives position 0.
  return FBoundHorizAxis != nullptr ? FBoundHorizAxis->CalcXPosValue(GetXValue(index)) : 0;
}

std::int32_t TChartSeries::CalcYPos(int index) const {
  return FBoundVertAxis != nullptr ? FBoundVertAxis->CalcYPosValue(GetYValue(index)) : 0;
}

void TChartSeries::GetCursorValues(double& x, double& y) const {
  const TPoint p = FParentChart != nullptr ? FParentChart->GetCursorPos() : TPoint{};
  x = FBoundHorizAxis != nullptr ? FBoundHorizAxis->CalcPosPoint(p.X) : 0;
  y = FBoundVertAxis != nullptr ? FBoundVertAxis->CalcPosPoint(p.Y) : 0;
}

TChartValueList* TChartSeries::GetYValueList(const std::string& name) const {
  // Only lists from position 2 on are searched, names compared without case; an unknown name falls
  // back to FY.
  for (int i = 2; i < FValuesList.Count(); ++i)
    if (classlib::SameText(FValuesList[i]->Name(), name)) return FValuesList[i];
  return FY;
}

bool TChartSeries::DrawValuesForward() const {
  const bool reversed = FParentChart != nullptr && FParentChart->ReversedView();
  // On a vertical series the order follows the horizontal axis, flipped by the reversed view:
  // forward when neither is set, or when both are. Horizontal series ignore the reversed view.
  if (FYMandatory) {
    const bool inv = FBoundHorizAxis != nullptr && FBoundHorizAxis->Inverted();
    return reversed ? inv : !inv;
  }
  return !(FBoundVertAxis != nullptr && FBoundVertAxis->Inverted());
}

bool TChartSeries::DrawSeriesForward() const { return !(FParentChart != nullptr && FParentChart->ReversedView()); }

// --- Z order ----------------------------------------------------------------

void TChartSeries::CalcZOrder() {
  if (FParentChart == nullptr) return;
  // An explicit ZOrder only raises the chart maximum. An automatic one takes the next slot in a 3D
  // view, so slots depend on the order series are processed; in 2D all automatic series share slot
  // 0.
  if (FZOrder != -1) {
    if (FZOrder > FParentChart->MaxZOrder()) FParentChart->SetMaxZOrder(FZOrder);
  } else if (FParentChart->View3D()) {
    FAutoZOrder = FParentChart->MaxZOrder() + 1;
    FParentChart->SetMaxZOrder(FAutoZOrder);
  } else {
    FAutoZOrder = 0;
  }
}

bool TChartSeries::MoreSameZOrder() const {
  // True only when the chart applies Z order and another active series shares this slot.
  if (FParentChart == nullptr || !FParentChart->ApplyZOrder()) return false;
  for (TChartSeries* s : FParentChart->SeriesList())
    if (s != this && s->Active() && s->GetZOrder() == GetZOrder()) return true;
  return false;
}

bool TChartSeries::FirstInZOrder() const {
  if (!Active()) return false;
  if (FParentChart == nullptr) return true;
  // Walks the chart's list in order: an earlier active series with the same slot makes this one
  // not first.
  for (TChartSeries* s : FParentChart->SeriesList()) {
    if (s == this) return true;
    if (s->Active() && s->GetZOrder() == GetZOrder()) return false;
  }
  return true;
}

// --- visible range ----------------------------------------------------------

void TChartSeries::CalcFirstLastVisibleIndex() {
  // Both stay -1 for an empty series or when every point lies before the view.
  FFirstVisible = FLastVisible = -1;
  const int count = Count();
  if (count == 0) return;
  TChartValueList& v = *FNotMandatory;
  // The range search needs an ordered list, so without ordering, visible-point calculation or a
  // chart, the whole series counts as visible.
  if (!FCalcVisiblePoints || v.Order() == loNone || FParentChart == nullptr) {
    FFirstVisible = 0;
    FLastVisible = count - 1;
    return;
  }
  TChartAxis* axis = FYMandatory ? FBoundHorizAxis : FBoundVertAxis;
  if (axis == nullptr) {
    FFirstVisible = 0;
    FLastVisible = count - 1;
    return;
  }
  const TRect& r = FParentChart->ChartRect();
  double low, high;
  if (FYMandatory) {
    // Screen edges are turned into axis values, swapped when inverted; screen Y grows downward, so
    // the bottom edge gives the low value.
    low = axis->CalcPosPoint(axis->Inverted() ? r.Right : r.Left);
    high = axis->CalcPosPoint(axis->Inverted() ? r.Left : r.Right);
  } else {
    low = axis->CalcPosPoint(axis->Inverted() ? r.Top : r.Bottom);
    high = axis->CalcPosPoint(axis->Inverted() ? r.Bottom : r.Top);
  }
  // Example: values 0..9 with the view from 2.5 to 6.5 give first 3; the search for 6.5 gives 7,
  // which lies beyond the view, so last becomes 6 unless FDrawBetweenPoints keeps 7 to draw the
  // segment leading out of view.
  const int first = v.FirstAtOrAbove(low);
  if (first >= count) return;
  FFirstVisible = first;
  if (v[count - 1] > high) {
    int last = v.FirstAtOrAbove(high, first);
    if (last >= count) last = count - 1;
    if (!FDrawBetweenPoints && v[last] > high) --last;
    FLastVisible = last;
  } else {
    FLastVisible = count - 1;
  }
}

void TChartSeries::SetActive(bool v) {
  // Compared before the base call, which changes Active().
  const bool changed = v != Active();
  TCustomChartSeries::SetActive(v);
  if (!changed) return;
  if (FParentChart != nullptr) FParentChart->BroadcastSeriesEvent(seChangeActive, this);
  NotifySeriesObserver();
}

// --- chart membership -------------------------------------------------------

void TChartSeries::SetParentChart(TCustomAxisPanel* chart) {
  if (FParentChart == chart) return;
  // The old chart drops the series before the new one adds it; marks follow the chart and axes are
  // rebound.
  if (FParentChart != nullptr) FParentChart->RemoveSeries(this);
  FParentChart = chart;
  FMarks->SetParent(chart);
  if (chart != nullptr) chart->InternalAddSeries(*this);
  RecalcGetAxis();
}

void TChartSeries::Added() {
  // A free chart colour is given only when no colour was chosen.
  if (FSeriesColor == clDefault && FParentChart != nullptr) FSeriesColor = FParentChart->GetFreeSeriesColor(true);
  RecalcGetAxis();
  CheckDatasource();
}

void TChartSeries::Removed() {
  // The cursor is restored only if the one shown is this series' cursor.
  if (FParentChart != nullptr && FCursor != 0 && FParentChart->ShownCursor() == FCursor) FParentChart->RestoreCursor();
  FMouseInside = false;
  for (classlib::TComponent* c : FDataSources)
    if (auto* s = dynamic_cast<TChartSeries*>(c)) s->RemoveLinkedSeries(*this);
  TCustomChartSeries::Removed();
  RecalcGetAxis();
}

void TChartSeries::Loaded() {
  TCustomChartSeries::Loaded();
  // Names collected while loading are resolved through the owner's FindComponent; names that find
  // nothing are dropped. The swap empties FPendingSources before relinking.
  if (!FPendingSources.empty()) {
    std::vector<std::string> names;
    names.swap(FPendingSources);
    RemoveAllDataSources();
    const classlib::TComponent* owner = Owner();
    for (const std::string& name : names)
      if (classlib::TComponent* c = owner != nullptr ? owner->FindComponent(name) : nullptr) AddDataSource(*c);
  }
  CheckDatasource();
}

void TChartSeries::Assign(const classlib::TPersistent& source) {
  auto* s = dynamic_cast<const TChartSeries*>(&source);
  if (s == nullptr) {
    TCustomChartSeries::Assign(source);
    return;
  }
  TCustomChartSeries::Assign(source);
  RemoveAllDataSources();
  // When orientations differ, X and Y are swapped so the copied values keep their roles.
  if (s->FYMandatory == FYMandatory) {
    FX->Assign(*s->FX);
    FY->Assign(*s->FY);
  } else {
    FX->Assign(*s->FY);
    FY->Assign(*s->FX);
  }
  FXLabelsSource = s->FXLabelsSource;
  FColorSource = s->FColorSource;
  // Extra lists are copied pairwise up to the shorter list count.
  for (int j = 2; j < std::min(FValuesList.Count(), s->FValuesList.Count()); ++j)
    FValuesList[j]->Assign(*s->FValuesList[j]);
  FMarks->Assign(*s->FMarks);
  FSeriesColor = s->FSeriesColor;
  FColorEachPoint = s->FColorEachPoint;
  FValueFormat = s->FValueFormat;
  FPercentFormat = s->FPercentFormat;
  FHorizAxis = s->FHorizAxis;
  FVertAxis = s->FVertAxis;
  FCustomHorizAxis = s->FCustomHorizAxis;
  FCustomVertAxis = s->FCustomVertAxis;
  FRecalcOptions = s->FRecalcOptions;
  FCursor = s->FCursor;
  FDepth = s->FDepth;
  RecalcGetAxis();
  // A function is cloned only when this series has none.
  if (FFunction == nullptr && s->FFunction != nullptr) {
    auto* f = dynamic_cast<ISeriesFunction*>(s->FFunction->Component().ClassInfo().Create(Owner()));
    if (f != nullptr) {
      f->Component().Assign(s->FFunction->Component());
      SetFunction(f);
    }
  }
  FManualData = s->FManualData;
  // A source with data links is relinked to the same sources instead of copying points.
  if (!s->FDataSources.empty()) {
    for (classlib::TComponent* c : s->FDataSources) AddDataSource(*c);
  } else {
    ClearLists();
    if (s->FColors) FColors = std::make_unique<std::vector<TColor>>(*s->FColors);
    FLabels.Assign(s->FLabels);
    for (TChartValueList* l : FValuesList) l->ClearValues();
    // Points are copied one by one, swapped per orientation; extra lists the source lacks get 0.
    for (int i = 0; i < s->Count(); ++i) {
      double x = s->FX->Value(i), y = s->FY->Value(i);
      if (s->FYMandatory != FYMandatory) std::swap(x, y);
      FX->InsertChartValue(i, x);
      FY->InsertChartValue(i, y);
      for (int j = 2; j < FValuesList.Count(); ++j)
        FValuesList[j]->InsertChartValue(i, j < s->FValuesList.Count() ? s->FValuesList[j]->Value(i) : 0);
    }
    FX->SetKnownInOrder(s->FX->KnownInOrder());
  }
  CheckDatasource();
}

// --- samples ----------------------------------------------------------------

namespace {

std::mt19937& SampleGenerator() {
  // One generator with a fixed seed is shared by every series, so samples repeat from run to run.
  static std::mt19937 generator(12345);
  return generator;
}

}  // namespace

void TChartSeries::FillSampleValues(int numValues) {
  if (numValues < 0) throw ChartException(KivMsg(msgFillSampleValues));
  // Zero asks for FNumSampleValues, or DefaultSampleCount() when that is not positive.
  if (numValues == 0) numValues = FNumSampleValues > 0 ? FNumSampleValues : DefaultSampleCount();
  Clear();
  BeginUpdate();
  SampleGenerator().seed(static_cast<std::uint32_t>(SampleRandom(7774444)));
  try {
    AddSampleValues(numValues);
    CheckOrder();
  } catch (...) {
    // On failure the update count is reset so the series is not left in update mode, and no
    // refresh is sent.
    FUpdateCount = 0;
    throw;
  }
  EndUpdate();
  FManualData = false;
}

int TChartSeries::SampleRandom(double k) {
  // Returns an integer in 0..k-1 with k capped at the int maximum; k below 1, or NaN, gives 0.
  if (!(k >= 1)) return 0;
  const double n = std::min(k, 2147483647.0);
  return static_cast<int>(std::uniform_int_distribution<std::int64_t>(0, static_cast<std::int64_t>(n) - 1)(
      SampleGenerator()));
}

double TChartSeries::SampleRandomReal(double k) {
  // Returns a real in [0, k); k of zero, negative or NaN gives 0.
  if (!(k > 0)) return 0;
  return std::uniform_real_distribution<double>(0, k)(SampleGenerator());
}

TChartSeries::TSampleBounds TChartSeries::CalcRandomBounds(int numValues) const {
  // Defaults are x 0..numValues-1 and y 0..1000. Axis limits are used when either axis has a
  // non-zero range; a zero y-range becomes 1000, or twice the minimum when that is non-zero.
  // Date-time lists start today.
  double xMin = 0, xMax = numValues - 1, yMin = 0, yRange = 1000;
  TChartAxis* hAxis = FYMandatory ? FBoundHorizAxis : FBoundVertAxis;
  TChartAxis* vAxis = FYMandatory ? FBoundVertAxis : FBoundHorizAxis;
  if (FParentChart != nullptr && hAxis != nullptr && vAxis != nullptr &&
      (hAxis->Maximum() != hAxis->Minimum() || vAxis->Maximum() != vAxis->Minimum())) {
    xMin = hAxis->Minimum();
    xMax = hAxis->Maximum();
    yMin = vAxis->Minimum();
    yRange = vAxis->Maximum() - vAxis->Minimum();
    if (yRange == 0) {
      yRange = yMin == 0 ? 1000 : 2 * yMin;
      if (yMin == 0) yMin = 0;
    }
    if (xMax == xMin) xMax = xMin + numValues - 1;
  } else if (FNotMandatory->DateTime()) {
    xMin = classlib::Date();
    xMax = xMin + numValues - 1;
  }
  TSampleBounds b;
  b.XMin = xMin;
  // E.g. 5 values over x 0..100 give a step of 25; a single value gives step 0.
  b.Step = numValues > 1 ? (xMax - xMin) / (numValues - 1) : 0;
  b.YMin = yMin;
  b.YRange = std::clamp(yRange, -2147483647.0, 2147483647.0);
  return b;
}

void TChartSeries::AddSampleValues(int numValues) {
  const TSampleBounds b = CalcRandomBounds(numValues);
  // Random walk: each step adds a value in [0, q) and subtracts q/2, then takes the absolute
  // value; a 1000 range gives q 250 and steps in [-125, 125).
  const std::int64_t q = static_cast<std::int64_t>(b.YRange) / 4;
  double y = b.YMin + SampleRandomReal(b.YRange);
  for (int i = 0; i < numValues; ++i) {
    const double x = b.XMin + b.Step * i;
    if (FYMandatory)
      AddXY(x, y);
    else
      AddXY(y, x);
    y = std::fabs(y + SampleRandomReal(static_cast<double>(q)) - q / 2.0);
  }
}

void TChartSeries::PrepareForGallery(bool enabled) {
  FMarks->SetVisible(false);
  FMarks->Font()->SetSize(7);
  FMarks->SetArrowLength(4);
  FMarks->SetDrawEvery(2);
  FColorEachPoint = false;
  // The colour of the series' own place: two samples of one kind differ.
  int position = 0;
  if (FParentChart != nullptr) {
    const auto& list = FParentChart->SeriesList();
    // The series' index in the chart list; a series not in the list gets the list size.
    position = std::max(0, static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin()));
  }
  // Disabled samples are drawn in silver.
  FSeriesColor = enabled ? GetDefaultColor(position) : clSilver;
}

bool TChartSeries::CheckMouse(std::int32_t x, std::int32_t y) {
  // Nothing to do without a cursor or mouse handlers.
  if (FCursor == 0 && !OnMouseEnter && !OnMouseLeave) return false;
  const bool hit = Clicked(x, y) != -1;
  if (hit) {
    if (FCursor != 0 && FParentChart != nullptr) FParentChart->ShowCursor(FCursor);
    // Enter fires only on the move from outside to inside, and leave only when the mouse was
    // inside before.
    if (!FMouseInside && OnMouseEnter) OnMouseEnter(*this);
  } else if (FMouseInside && OnMouseLeave) {
    OnMouseLeave(*this);
  }
  FMouseInside = hit;
  return hit;
}

}  // namespace chart
