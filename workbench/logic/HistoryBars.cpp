// A history's bars held field by field.
// Tested by: tests/HistoryBarsTest.cpp
#include "workbench/logic/HistoryBars.h"

#include <cstring>

namespace workbench {

namespace {

// Compares the arrays byte by byte, so two NaNs with equal bits match while 0.0 and -0.0 do not;
// equal-sized empty arrays match without reading data.
template <class T>
bool SameBits(const classlib::TLargeVector<T>& a, const classlib::TLargeVector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

std::span<const std::int32_t> THistoryBarList::Times() const {
  if (!FColumns) return {};
  return {FColumns->Times.data(), FColumns->Times.size()};
}

std::span<const std::int32_t> THistoryBarList::Volumes() const {
  if (!FColumns) return {};
  return {FColumns->Volumes.data(), FColumns->Volumes.size()};
}

TPriceBars THistoryBarList::Prices() const {
  if (!FColumns) return {};
  // The aliasing constructor lets the returned prices share ownership of the whole columns,
  // keeping them alive while any window holds the candles.
  return TPriceBars(std::shared_ptr<const TPriceColumns>(FColumns, &FColumns->Prices));
}

THistoryCandles THistoryBarList::Candles() const {
  // With no bars, the times pointer is still non-null, pointing at an empty array.
  if (!FColumns) return {TPriceBars(), std::make_shared<const TBarTimes>()};
  return {Prices(), std::shared_ptr<const TBarTimes>(FColumns, &FColumns->Times)};
}

THistoryColumns& THistoryBarList::Own() {
  // Changed bars are no longer what any file held.
  FSource.reset();
  if (!FColumns)
    FColumns = std::make_shared<THistoryColumns>();
  else if (FColumns.use_count() > 1)
    FColumns = std::make_shared<THistoryColumns>(*FColumns);
  return *FColumns;
}

bool operator==(const THistoryBarList& a, const THistoryBarList& b) {
  if (a.SharesWith(b) || (a.empty() && b.empty())) return true;
  // Past this, equal sizes imply both are non-empty, so both FColumns are non-null below.
  if (a.size() != b.size()) return false;
  const THistoryColumns &x = *a.FColumns, &y = *b.FColumns;
  // X is each bar's position, the same in both.
  return SameBits(x.Times, y.Times) && SameBits(x.Volumes, y.Volumes) && SameBits(x.Prices.Open, y.Prices.Open) &&
         SameBits(x.Prices.Low, y.Prices.Low) && SameBits(x.Prices.High, y.Prices.High) &&
         SameBits(x.Prices.Close, y.Prices.Close);
}

bool operator==(const THistoryBarList& a, const THistoryBars& b) {
  if (a.size() != b.size()) return false;
  // Uses the const operator[], so no copy is made.
  for (std::size_t i = 0; i < b.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

}  // namespace workbench
