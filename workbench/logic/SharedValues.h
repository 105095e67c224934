// A row of values, one a bar, that several readers hold without a copy: a
// comparison row's output, the line its chart series draws of it, and what a
// search scores against. Copies share one array; a write to a copy first
// makes the array the copy's own, so no holder ever sees another's write. A
// view holds values that belong to someone else (a column of the candles),
// kept alive by their owner, and is copied only once it is written to.
//
// Tested by: tests/CompareRowsTest.cpp, tests/CompareTableTest.cpp
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/classlib/LargeBlocks.h"

namespace workbench {

class TSharedValues {
 public:
  using TStorage = classlib::TLargeVector<double>;
  using value_type = double;
  using size_type = std::size_t;
  using const_iterator = const double*;
  using iterator = const double*;

  TSharedValues() = default;
  TSharedValues(const TSharedValues&) = default;
  TSharedValues& operator=(const TSharedValues&) = default;
  // The values move on; this holder is left empty.
  TSharedValues(TSharedValues&& other) noexcept
      : FMine(std::exchange(other.FMine, nullptr)),
        FOwner(std::move(other.FOwner)),
        FValues(std::exchange(other.FValues, {})) {}
  TSharedValues& operator=(TSharedValues&& other) noexcept {
    if (this != &other) {
      FMine = std::exchange(other.FMine, nullptr);
      FOwner = std::move(other.FOwner);
      FValues = std::exchange(other.FValues, {});
    }
    return *this;
  }
  TSharedValues(std::initializer_list<double> values) { assign(values.begin(), values.end()); }
  TSharedValues(std::size_t count, double value) { assign(count, value); }
  // Values of their own, taken without a copy.
  explicit TSharedValues(TStorage&& values) { Take(std::move(values)); }
  // The values of `values`, which `owner` keeps alive, read in place.
  static TSharedValues View(std::shared_ptr<const void> owner, std::span<const double> values) {
    TSharedValues view;
    view.FOwner = std::move(owner);
    view.FValues = values;
    return view;
  }

  // reading
  std::size_t size() const { return FValues.size(); }
  bool empty() const { return FValues.empty(); }
  const double* data() const { return FValues.data(); }
  double operator[](std::size_t i) const { return FValues[i]; }
  const double* begin() const { return FValues.data(); }
  const double* end() const { return FValues.data() + FValues.size(); }
  std::span<const double> Values() const { return FValues; }
  // The values from `first` on, at most `count` of them, as a view that
  // keeps the whole array alive.
  TSharedValues Part(std::size_t first, std::size_t count) const {
    first = std::min(first, size());
    return View(FOwner, FValues.subspan(first, std::min(count, size() - first)));
  }
  // What keeps the values alive, for whoever reads them in place.
  std::shared_ptr<const void> Owner() const { return FOwner; }
  // A copy into a vector of one's own.
  operator TStorage() const { return TStorage(begin(), end()); }

  // writing: each makes the values this holder's own first
  void push_back(double value) {
    Own().push_back(value);
    Refresh();
  }
  void reserve(std::size_t count) {
    Own().reserve(count);
    Refresh();
  }
  void resize(std::size_t count, double value = 0.0) {
    Own().resize(count, value);
    Refresh();
  }
  // An element to write: a copy of the values first when they are not this
  // holder's own, so read through a const holder.
  double& operator[](std::size_t i) { return Own()[i]; }
  void clear() { *this = TSharedValues(); }
  void assign(std::size_t count, double value) { Take(TStorage(count, value)); }
  template <class It>
  void assign(It first, It last) {
    Take(TStorage(first, last));
  }
  TSharedValues& operator=(std::initializer_list<double> values) {
    assign(values.begin(), values.end());
    return *this;
  }

  friend bool operator==(const TSharedValues& a, const TSharedValues& b) { return std::ranges::equal(a, b); }
  friend bool operator==(const TSharedValues& a, const TStorage& b) { return std::ranges::equal(a, b); }
  friend bool operator==(const TSharedValues& a, const std::vector<double>& b) { return std::ranges::equal(a, b); }

 private:
  void Take(TStorage&& values) {
    auto own = std::make_shared<TStorage>(std::move(values));
    FMine = own.get();
    FValues = std::span<const double>(FMine->data(), FMine->size());
    FOwner = std::move(own);
  }
  // The array this holder alone holds: a view, or an array another holder
  // shares, is copied.
  TStorage& Own() {
    if (FMine == nullptr || FOwner.use_count() != 1) Take(TStorage(begin(), end()));
    return *FMine;
  }
  void Refresh() { FValues = std::span<const double>(FMine->data(), FMine->size()); }

  // The array FOwner holds when this holder made it (none for a view); its
  // own only while no other holder shares FOwner.
  TStorage* FMine = nullptr;
  std::shared_ptr<const void> FOwner;
  std::span<const double> FValues;
};

}  // namespace workbench
