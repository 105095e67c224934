// Value lists: ordered adds, checked access, storage growth, statistics.
//
// Tested by: chart/tests/ValueListTest.cpp
#include "chart/core/ValueList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>

#include "chart/core/KivConst.h"
#include "chart/core/KivProcsRoutines.h"
#include "platform/classlib/ComponentStream.h"
#include "platform/classlib/WarningSink.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

const TClassInfo& TChartValueList::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TChartValueList>("TChartValueList", classlib::TPersistent::StaticClassInfo())
          .Property("DateTime", &TChartValueList::DateTime, &TChartValueList::SetDateTime)
          .Stored([](const TChartValueList& l) { return l.DateTime() != l.InitialDateTime(); })
          .Property("Name", &TChartValueList::Name, &TChartValueList::SetName)
          .Property("Order", &TChartValueList::Order, &TChartValueList::SetOrder, loNone)
          .TypeName("TChartListOrder")
          .Names({"loNone", "loAscending", "loDescending"})
          .Property("ValueSource", &TChartValueList::ValueSource, &TChartValueList::SetValueSource,
                    std::string())
          .Build();
  return info;
}

TChartValueList::TChartValueList(IValueListOwner* owner, const std::string& name)
    : FOwner(owner), FName(name) {
  if (FOwner != nullptr) FOwner->AddValueList(*this);
  ClearValues();
}

TChartValueList::~TChartValueList() = default;

// A stored multiplier other than 1 is no longer applied: the user hears so
// through the warning sink, and loading goes on.
void TChartValueList::DefineProperties(classlib::TFiler& filer) {
  classlib::TPersistent::DefineProperties(filer);
  filer.DefineProperty(
      "Multiplier",
      [](classlib::TReader& r) {
        if (r.ReadFloat() != 1.0)
          classlib::ReportWarning(
              "Error: Multiplier property is obsolete.\rModify KivDefs.inc (enable Multiplier) and recompile.");
      },
      nullptr, false);
}

void TChartValueList::SetDateTime(bool v) {
  if (FDateTime == v) return;
  FDateTime = v;
  if (FOwner != nullptr) FOwner->ValueListChanged();
}

void TChartValueList::SetOrder(TChartListOrder v) {
  FOrder = v;
  // A list that was not sorted by the new order is not known to follow it.
  FInOrder = FCount < 2;
}

void TChartValueList::SetValueSource(const std::string& v) {
  if (FValueSource == v) return;
  FValueSource = v;
  if (FOwner != nullptr) FOwner->ValueSourceChanged();
}

void TChartValueList::CheckIndex(int index) const {
  if (index < 0 || index >= FCount)
    throw ChartException("Value list " + FName + ": index " + IntToText(index) +
                         " out of range (count " + IntToText(FCount) + ")");
}

double TChartValueList::Value(int index) const {
  CheckIndex(index);
  return FData[index];
}

void TChartValueList::SetValue(int index, double value) {
  CheckIndex(index);
  OwnValues()[index] = value;
  FStale = FTotalsStale = true;
  FInOrder = false;
  if (FOwner != nullptr) FOwner->ValueListNotify(veModify, index);
}

void TChartValueList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  double* values = OwnValues();
  std::swap(values[index1], values[index2]);
  FStale = FTotalsStale = true;
  FInOrder = false;
  if (FOwner != nullptr) FOwner->ValueListNotify(veModify, index1);
}

// Filling a million points one by one must not copy the storage a thousand
// times: capacities stay multiples of GrowthStep but grow by half at least.
void TChartValueList::Grow(int needed) {
  if (needed <= FCapacity && FShared == nullptr) return;
  const std::int64_t byHalf = (static_cast<std::int64_t>(FCapacity) * 3 / 2 + GrowthStep - 1) /
                              GrowthStep * GrowthStep;
  std::int64_t target = std::max<std::int64_t>(FCapacity + GrowthStep, byHalf);
  if (target < needed) target = (static_cast<std::int64_t>(needed) + GrowthStep - 1) / GrowthStep * GrowthStep;
  if (target > INT32_MAX) throw ChartException("Value list " + FName + ": too many values");
  // Values beyond the count are meaningless: no need to clear them.
  auto values = classlib::MakeLargeArray<double>(static_cast<std::size_t>(target));
  if (FCount > 0) std::memcpy(values.get(), FData, sizeof(double) * static_cast<std::size_t>(FCount));
  FValues = std::move(values);
  FData = FValues.get();
  FShared.reset();
  FCapacity = static_cast<int>(target);
}

double* TChartValueList::OwnValues() {
  if (FShared != nullptr) Grow(FCount);
  return FValues.get();
}

void TChartValueList::ShareValues(std::shared_ptr<const void> owner, const double* data, int count,
                                  bool knownInOrder) {
  if (count < 0) throw ChartException("Value list " + FName + ": count must be >= 0");
  FValues.reset();
  FShared = std::move(owner);
  FData = data;
  FCount = count;
  FCapacity = count;
  FStale = FTotalsStale = true;
  FInOrder = knownInOrder || count < 2;
}

void TChartValueList::InsertChartValue(int index, double value) {
  if (index < 0 || index > FCount)
    throw ChartException("Value list " + FName + ": insert index " + IntToText(index) +
                         " out of range (count " + IntToText(FCount) + ")");
  Grow(FCount + 1);
  if (index < FCount)
    std::memmove(&FValues[index + 1], &FValues[index], sizeof(double) * static_cast<std::size_t>(FCount - index));
  FValues[index] = value;
  ++FCount;
  FStale = FTotalsStale = true;
  FInOrder = false;
}

int TChartValueList::AddChartValue(double value) {
  int index = FCount;
  if (FOrder != loNone && FCount > 0) {
    const double last = FData[FCount - 1];
    // Equal values keep arrival order: the new one goes after them.
    if (FOrder == loAscending ? value < last : value > last) {
      int i = FCount - 1;
      if (FOrder == loAscending)
        while (i >= 0 && FData[i] > value) --i;
      else
        while (i >= 0 && FData[i] < value) --i;
      index = i + 1;
    }
  }
  const bool inOrder = FInOrder;
  InsertChartValue(index, value);
  // An ordered add keeps the order it found; NaN breaks it.
  FInOrder = inOrder && !std::isnan(value);
  return index;
}

void TChartValueList::Delete(int index) {
  CheckIndex(index);
  DeleteRange(index, 1);
}

void TChartValueList::DeleteRange(int start, int quantity) {
  if (start < 0) {
    quantity += start;
    start = 0;
  }
  if (start >= FCount || quantity <= 0) return;
  quantity = std::min(quantity, FCount - start);
  const int tail = FCount - start - quantity;
  if (tail > 0) {
    double* values = OwnValues();
    std::memmove(&values[start], &values[start + quantity], sizeof(double) * static_cast<std::size_t>(tail));
  }
  FCount -= quantity;
  FStale = FTotalsStale = true;
}

void TChartValueList::ClearValues() {
  FValues.reset();
  FShared.reset();
  FData = nullptr;
  FCapacity = 0;
  FCount = 0;
  FStale = FTotalsStale = true;
  FInOrder = true;
}

int TChartValueList::Locate(double value) const {
  for (int i = 0; i < FCount; ++i)
    if (FData[i] == value) return i;
  return -1;
}

void TChartValueList::FillSequence() {
  double* values = OwnValues();
  for (int i = 0; i < FCount; ++i) values[i] = i;
  FStale = FTotalsStale = true;
  FInOrder = FOrder != loDescending || FCount < 2;
  if (FOwner != nullptr) FOwner->ValueListNotify(veModify, 0);
}

int TChartValueList::CompareValueIndex(int a, int b) const {
  const double va = Value(a), vb = Value(b);
  const int r = va < vb ? -1 : (va > vb ? 1 : 0);
  return FOrder == loDescending ? -r : r;
}

void TChartValueList::Sort() {
  if (FOrder == loNone || FCount < 1) return;
  SortIndexes(0, FCount - 1, [this](int a, int b) { return CompareValueIndex(a, b); },
              [this](int a, int b) {
                if (FOwner != nullptr)
                  FOwner->SwapValueIndex(a, b);
                else
                  SwapValues(a, b);
              });
  FInOrder = true;
}

void TChartValueList::ShiftFirstToLast() {
  if (FCount < 1) return;
  double* values = OwnValues();
  const double first = values[0];
  std::memmove(&values[0], &values[1], sizeof(double) * static_cast<std::size_t>(FCount - 1));
  values[FCount - 1] = first;
  FInOrder = false;
}

std::span<double> TChartValueList::WritableValues() {
  double* values = OwnValues();
  FStale = FTotalsStale = true;
  FInOrder = false;
  return {values, static_cast<std::size_t>(FCount)};
}

void TChartValueList::SetCount(int count) {
  if (count < 0) throw ChartException("Value list " + FName + ": count must be >= 0");
  Grow(count);
  for (int i = FCount; i < count; ++i) FValues[i] = 0;
  FCount = count;
  FStale = FTotalsStale = true;
  FInOrder = false;
}

int TChartValueList::FirstAtOrAbove(double v, int from) const {
  from = std::max(from, 0);
  if (KnownInOrder() && FOrder == loAscending)
    return static_cast<int>(std::lower_bound(FData + std::min(from, FCount), FData + FCount, v) - FData);
  for (int i = from; i < FCount; ++i)
    if (FData[i] >= v) return i;
  return FCount;
}

namespace {

// The lowest and highest finite values, inf and -inf where there are none;
// of equal values the first one, as a pass a value at a time gives it (the
// two zeros are equal, and either may come first).
void FiniteValueRange(const double* data, int count, double& lowest, double& highest) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  lowest = inf;
  highest = -inf;
  const auto scan = [&](int from) {
    for (int i = from; i < count; ++i) {
      const double v = data[i];
      const bool finite = std::fabs(v) < inf;
      lowest = finite && v < lowest ? v : lowest;
      highest = finite && v > highest ? v : highest;
    }
  };
#if defined(__SSE2__)
  // Millions of values go eight at a time, in four SSE registers (which
  // every x86-64 has), each lane with its own extremes; unless the lanes'
  // extremes are zeros of both signs, whichever lane holds the extreme holds
  // the value a pass one at a time finds.
  const __m128d zero = _mm_setzero_pd(), up = _mm_set1_pd(inf), down = _mm_set1_pd(-inf);
  __m128d low[4] = {up, up, up, up}, high[4] = {down, down, down, down};
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    for (int part = 0; part < 4; ++part) {
      const __m128d v = _mm_loadu_pd(data + i + 2 * part);
      // v - v is 0 for a finite v alone; a value that is not stands in as
      // the extreme's start.
      const __m128d finite = _mm_cmpeq_pd(_mm_sub_pd(v, v), zero);
      const __m128d kept = _mm_and_pd(finite, v);
      // v < low ? v : low, as the pass one at a time takes it.
      low[part] = _mm_min_pd(_mm_or_pd(kept, _mm_andnot_pd(finite, up)), low[part]);
      high[part] = _mm_max_pd(_mm_or_pd(kept, _mm_andnot_pd(finite, down)), high[part]);
    }
  }
  double lanesLow[8], lanesHigh[8];
  for (int part = 0; part < 4; ++part) {
    _mm_storeu_pd(lanesLow + 2 * part, low[part]);
    _mm_storeu_pd(lanesHigh + 2 * part, high[part]);
  }
  for (int lane = 0; lane < 8; ++lane) {
    lowest = lanesLow[lane] < lowest ? lanesLow[lane] : lowest;
    highest = lanesHigh[lane] > highest ? lanesHigh[lane] : highest;
  }
  for (int lane = 0; lane < 8; ++lane) {
    if ((lanesLow[lane] == lowest && std::signbit(lanesLow[lane]) != std::signbit(lowest)) ||
        (lanesHigh[lane] == highest && std::signbit(lanesHigh[lane]) != std::signbit(highest))) {
      lowest = inf;
      highest = -inf;
      scan(0);
      return;
    }
  }
  scan(i);
#else
  scan(0);
#endif
}

}  // namespace

void TChartValueList::RecalcRange() const {
  FStale = false;
  // Every value compared, none branched on. A value that is not finite is
  // left out.
  constexpr double inf = std::numeric_limits<double>::infinity();
  double lowest = inf, highest = -inf;
  FiniteValueRange(FData, FCount, lowest, highest);
  if (lowest == inf) lowest = highest = 0;
  FMinValue = lowest;
  FMaxValue = highest;
}

void TChartValueList::RecalcTotals() const {
  FTotalsStale = false;
  FTotal = FTotalABS = 0;
  for (int i = 0; i < FCount; ++i) {
    const double v = FData[i];
    if (!std::isfinite(v)) continue;
    FTotal += v;
    FTotalABS += std::fabs(v);
  }
}

double TChartValueList::MinValue() const {
  if (FStale) RecalcRange();
  return FMinValue;
}
double TChartValueList::MaxValue() const {
  if (FStale) RecalcRange();
  return FMaxValue;
}
double TChartValueList::Total() const {
  if (FTotalsStale) RecalcTotals();
  return FTotal;
}
double TChartValueList::TotalABS() const {
  if (FTotalsStale) RecalcTotals();
  return FTotalABS;
}

void TChartValueList::AdjustTotals(double delta) {
  if (FTotalsStale) RecalcTotals();
  FTotal += delta;
  FTotalABS += delta;
}

void TChartValueList::Assign(const classlib::TPersistent& source) {
  if (auto* l = dynamic_cast<const TChartValueList*>(&source)) {
    SetOrder(l->FOrder);
    FDateTime = l->FDateTime;
    FValueSource = l->FValueSource;
    return;
  }
  classlib::TPersistent::Assign(source);
}

void TChartValueLists::Clear() {
  for (TChartValueList* l : FItems) delete l;
  FItems.clear();
}

}  // namespace chart
