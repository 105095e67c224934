// The candles of a price chart as one array that every window made from the
// same history shares: it is never changed once made, so a window that holds
// it keeps its bars whatever the history becomes later, and a second window
// over a history of millions of bars writes no copy of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/classlib/LargeBlocks.h"

namespace workbench {

// One candle of the price chart; X is its position on the bottom axis.
struct TPriceBar {
  double X = 0;
  double Open = 0, High = 0, Low = 0, Close = 0;
  friend bool operator==(const TPriceBar&, const TPriceBar&) = default;
};

// Bars while they are made.
using TPriceBarList = classlib::TLargeVector<TPriceBar>;

// Made bars, read only. Copies share the one array.
class TPriceBars {
 public:
  TPriceBars() = default;
  TPriceBars(TPriceBarList bars) : FBars(std::make_shared<const TPriceBarList>(std::move(bars))) {}

  std::size_t size() const { return FBars ? FBars->size() : 0; }
  bool empty() const { return size() == 0; }
  const TPriceBar& operator[](std::size_t i) const { return (*FBars)[i]; }
  const TPriceBar* data() const { return FBars ? FBars->data() : nullptr; }
  const TPriceBar* begin() const { return data(); }
  const TPriceBar* end() const { return data() + size(); }
  // Whether both hold the very same array.
  bool SharesWith(const TPriceBars& other) const { return FBars == other.FBars; }

 private:
  std::shared_ptr<const TPriceBarList> FBars;
};

// The times (Unix seconds) of a history's bars, all a label needs beside the
// prices: 4 bytes a bar rather than the text.
using TBarTimes = classlib::TLargeVector<std::int32_t>;

// A history's candles (bar i at X = i + 1) with their times, made once by the
// reader beside the bars and shared by every window that shows them.
struct THistoryCandles {
  TPriceBars Bars;
  std::shared_ptr<const TBarTimes> Times;
};

}  // namespace workbench
