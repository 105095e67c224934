// The candles of a price chart as one set of arrays that every window made
// from the same history shares: it is never changed once made, so a window
// that holds it keeps its bars whatever the history becomes later, and a
// second window over a history of millions of bars writes no copy of them.
// The fields lie in columns, so that a chart series reads a field in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "platform/classlib/LargeBlocks.h"
#include "workbench/logic/IndexIterator.h"

namespace workbench {

// One candle of the price chart; X is its position on the bottom axis.
struct TPriceBar {
  double X = 0;
  double Open = 0, High = 0, Low = 0, Close = 0;
  friend bool operator==(const TPriceBar&, const TPriceBar&) = default;
};

// Bars while they are made one by one.
using TPriceBarList = classlib::TLargeVector<TPriceBar>;

// Bars while they are made field by field: one array per field.
struct TPriceColumns {
  classlib::TLargeVector<double> X, Open, High, Low, Close;

  std::size_t size() const { return X.size(); }
  void reserve(std::size_t n) {
    for (auto* column : {&X, &Open, &High, &Low, &Close}) column->reserve(n);
  }
  void push_back(const TPriceBar& bar) {
    X.push_back(bar.X);
    Open.push_back(bar.Open);
    High.push_back(bar.High);
    Low.push_back(bar.Low);
    Close.push_back(bar.Close);
  }
};

// The fields of bars as arrays of equal length that something else keeps.
struct TPriceSpans {
  std::span<const double> X, Open, High, Low, Close;
};

// Made bars, read only. Copies share the one set of arrays.
class TPriceBars {
 public:
  using const_iterator = TIndexIterator<TPriceBars, TPriceBar>;

  TPriceBars() = default;
  TPriceBars(const TPriceBarList& bars) {
    TPriceColumns columns;
    columns.reserve(bars.size());
    for (const TPriceBar& bar : bars) columns.push_back(bar);
    Hold(std::make_shared<const TPriceColumns>(std::move(columns)));
  }
  TPriceBars(TPriceColumns columns) { Hold(std::make_shared<const TPriceColumns>(std::move(columns))); }
  // Columns that something else holds too (a history's own arrays).
  explicit TPriceBars(std::shared_ptr<const TPriceColumns> columns) { Hold(std::move(columns)); }
  // Arrays that `owner` keeps alive, read in place (a CSV file's columns).
  TPriceBars(std::shared_ptr<const void> owner, const TPriceSpans& spans) : FOwner(std::move(owner)), FSpans(spans) {}

  std::size_t size() const { return FSpans.X.size(); }
  bool empty() const { return size() == 0; }
  TPriceBar operator[](std::size_t i) const {
    return {FSpans.X[i], FSpans.Open[i], FSpans.High[i], FSpans.Low[i], FSpans.Close[i]};
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // A field of every bar, in place.
  std::span<const double> X() const { return FSpans.X; }
  std::span<const double> Open() const { return FSpans.Open; }
  std::span<const double> High() const { return FSpans.High; }
  std::span<const double> Low() const { return FSpans.Low; }
  std::span<const double> Close() const { return FSpans.Close; }
  // What keeps the arrays alive, for whoever reads them in place.
  std::shared_ptr<const void> Owner() const { return FOwner; }
  // Whether both hold the very same arrays.
  bool SharesWith(const TPriceBars& other) const { return FOwner == other.FOwner; }

 private:
  void Hold(std::shared_ptr<const TPriceColumns> columns) {
    const TPriceColumns& c = *columns;
    FSpans = {Span(c.X), Span(c.Open), Span(c.High), Span(c.Low), Span(c.Close)};
    FOwner = std::move(columns);
  }
  static std::span<const double> Span(const classlib::TLargeVector<double>& values) {
    return {values.data(), values.size()};
  }

  std::shared_ptr<const void> FOwner;
  TPriceSpans FSpans;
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
