// A price history's bars as the program holds them: field by field, in the
// very arrays that the windows' candles read (the X positions and the four
// prices) beside the times and the volumes, each bar's values once. Millions
// of bars are written once by the reader and then only read; a change goes to
// arrays of the record's own, copied first while anything else shares them,
// so a window keeps the bars it showed whatever the record becomes later.
// Tested by: tests/HistoryBarsTest.cpp, tests/HistoryFileTest.cpp
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <stop_token>

#include "platform/classlib/LargeBlocks.h"
#include "workbench/logic/IndexIterator.h"
#include "workbench/logic/PriceBars.h"

namespace workbench {

// One bar of price history, as stored in version-1 history files (40 bytes).
struct THistoryBar {
  std::int32_t Time = 0;  // Unix seconds
  double Open = 0, Low = 0, High = 0, Close = 0;
  std::int32_t Volume = 0;
  friend bool operator==(const THistoryBar&, const THistoryBar&) = default;
};

// Bars one after another, as a file is made of them.
using THistoryBars = classlib::TLargeVector<THistoryBar>;

// The file a history's bars were read from, as the file system described it
// just before the read, and the system clock (ns since 1970) read before that.
struct THistorySource {
  std::uint64_t Device = 0, Inode = 0;
  std::int64_t Size = -1;
  std::int64_t ModifiedNs = 0, ChangedNs = 0;
  std::int64_t TakenNs = 0;
};

// The arrays of a history's bars; X (bar i at i + 1) is kept for the candles.
struct THistoryColumns {
  TPriceColumns Prices;
  TBarTimes Times;
  classlib::TLargeVector<std::int32_t> Volumes;

  std::size_t size() const { return Times.size(); }
  void reserve(std::size_t n) {
    Prices.reserve(n);
    Times.reserve(n);
    Volumes.reserve(n);
  }
  // Room for n bars that are written next, faulted in at once.
  void ReserveToWrite(std::size_t n) {
    for (auto* column : {&Prices.X, &Prices.Open, &Prices.High, &Prices.Low, &Prices.Close})
      classlib::ReserveToWrite(*column, n);
    classlib::ReserveToWrite(Times, n);
    classlib::ReserveToWrite(Volumes, n);
  }
  // The same with a look at stop every few MiB faulted in; false once the
  // stop came.
  bool ReserveToWrite(std::size_t n, const std::stop_token& stop) {
    for (auto* column : {&Prices.X, &Prices.Open, &Prices.High, &Prices.Low, &Prices.Close})
      if (!classlib::ReserveToWrite(*column, n, stop)) return false;
    return classlib::ReserveToWrite(Times, n, stop) && classlib::ReserveToWrite(Volumes, n, stop);
  }
  void push_back(const THistoryBar& bar) {
    Prices.push_back({static_cast<double>(Times.size() + 1), bar.Open, bar.High, bar.Low, bar.Close});
    Times.push_back(bar.Time);
    Volumes.push_back(bar.Volume);
  }
};

// Read through a const list: indexing a list that is not const gives the
// fields to change, and so makes the arrays the list's own, a copy of them
// while anything shares them.
class THistoryBarList {
 public:
  // A bar of the list, its fields in place.
  struct TBarRef {
    std::int32_t& Time;
    double &Open, &Low, &High, &Close;
    std::int32_t& Volume;
    operator THistoryBar() const { return {Time, Open, Low, High, Close, Volume}; }
    TBarRef& operator=(const THistoryBar& bar) {
      Time = bar.Time;
      Open = bar.Open;
      Low = bar.Low;
      High = bar.High;
      Close = bar.Close;
      Volume = bar.Volume;
      return *this;
    }
    TBarRef& operator=(const TBarRef& bar) { return *this = THistoryBar(bar); }
    friend bool operator==(const TBarRef& a, const THistoryBar& b) { return THistoryBar(a) == b; }
    friend bool operator==(const TBarRef& a, const TBarRef& b) { return THistoryBar(a) == THistoryBar(b); }
  };

  using const_iterator = TIndexIterator<THistoryBarList, THistoryBar>;
  using iterator = const_iterator;
  using value_type = THistoryBar;

  THistoryBarList() = default;
  THistoryBarList(std::initializer_list<THistoryBar> bars) { Assign(bars.begin(), bars.end()); }
  THistoryBarList& operator=(std::initializer_list<THistoryBar> bars) {
    Assign(bars.begin(), bars.end());
    return *this;
  }
  // Bars the reader wrote, read from source (nullptr: from no file).
  THistoryBarList(THistoryColumns columns, const THistorySource* source)
      : FColumns(std::make_shared<THistoryColumns>(std::move(columns))) {
    if (source != nullptr) FSource = std::make_shared<const THistorySource>(*source);
  }

  std::size_t size() const { return FColumns ? FColumns->size() : 0; }
  bool empty() const { return size() == 0; }
  THistoryBar operator[](std::size_t i) const {
    const THistoryColumns& c = *FColumns;
    return {c.Times[i], c.Prices.Open[i], c.Prices.Low[i], c.Prices.High[i], c.Prices.Close[i], c.Volumes[i]};
  }
  TBarRef operator[](std::size_t i) {
    THistoryColumns& c = Own();
    return {c.Times[i], c.Prices.Open[i], c.Prices.Low[i], c.Prices.High[i], c.Prices.Close[i], c.Volumes[i]};
  }
  THistoryBar front() const { return (*this)[0]; }
  THistoryBar back() const { return (*this)[size() - 1]; }
  TBarRef front() { return (*this)[0]; }
  TBarRef back() { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  void push_back(const THistoryBar& bar) { Own().push_back(bar); }
  void reserve(std::size_t n) { Own().reserve(n); }
  void clear() {
    FColumns.reset();
    FSource.reset();
  }

  // A field of every bar, in place.
  std::span<const std::int32_t> Times() const;
  std::span<const std::int32_t> Volumes() const;
  std::span<const double> Open() const { return Prices().Open(); }
  std::span<const double> Low() const { return Prices().Low(); }
  std::span<const double> High() const { return Prices().High(); }
  std::span<const double> Close() const { return Prices().Close(); }
  // The bars as candles with their times: the same arrays, shared.
  THistoryCandles Candles() const;
  // The file the bars were read from, null once they have changed (or when
  // they were put together otherwise).
  const THistorySource* Source() const { return FSource.get(); }
  // The same arrays, known to be what source holds.
  THistoryBarList WithSource(const THistorySource& source) const {
    THistoryBarList bars = *this;
    bars.FSource = std::make_shared<const THistorySource>(source);
    return bars;
  }
  // Whether both hold the very same arrays.
  bool SharesWith(const THistoryBarList& other) const { return FColumns == other.FColumns; }

  // Bit for bit: every field of every bar.
  friend bool operator==(const THistoryBarList& a, const THistoryBarList& b);
  friend bool operator==(const THistoryBarList& a, const THistoryBars& b);

 private:
  template <class It>
  void Assign(It first, It last) {
    THistoryColumns columns;
    columns.reserve(static_cast<std::size_t>(std::distance(first, last)));
    for (; first != last; ++first) columns.push_back(*first);
    FColumns = std::make_shared<THistoryColumns>(std::move(columns));
    FSource.reset();
  }
  TPriceBars Prices() const;
  // The arrays to change, the record's own from here on.
  THistoryColumns& Own();

  std::shared_ptr<THistoryColumns> FColumns;
  std::shared_ptr<const THistorySource> FSource;
};

}  // namespace workbench
