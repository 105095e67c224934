// An input iterator over a container of bars held column by column: no bar
// exists as an object to refer to, so it reads the container by index and
// gives the bar by value.
#pragma once

#include <cstddef>
#include <iterator>

namespace workbench {

template <class TContainer, class TValue>
class TIndexIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = TValue;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = TValue;
  TIndexIterator() = default;
  TIndexIterator(const TContainer* container, std::size_t index) : FContainer(container), FIndex(index) {}
  TValue operator*() const { return (*FContainer)[FIndex]; }
  TIndexIterator& operator++() {
    ++FIndex;
    return *this;
  }
  TIndexIterator operator++(int) {
    TIndexIterator before = *this;
    ++FIndex;
    return before;
  }
  friend bool operator==(const TIndexIterator& a, const TIndexIterator& b) { return a.FIndex == b.FIndex; }

 private:
  const TContainer* FContainer = nullptr;
  std::size_t FIndex = 0;
};

}  // namespace workbench
