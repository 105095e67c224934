// A list that grows in chunks of classlib's large blocks: what it holds is
// never copied or moved as it grows, no room is written ahead of it, and a
// chunk is one allocation whose pages fault in as huge pages where the
// kernel offers them. (A deque's 512-byte nodes cost a heap allocation for
// every few dozen entries, and a page fault every 4 KiB: most of the time of
// a file of millions of small records.)
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/classlib/LargeBlocks.h"

namespace workbench {

template <class T>
class TChunkedList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "a chunk is raw memory, written entry by entry");

 public:
  static constexpr std::size_t ChunkSize = classlib::LargeBlockSize / sizeof(T);

  std::size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  T& operator[](std::size_t i) { return FChunks[i / ChunkSize][i % ChunkSize]; }
  const T& operator[](std::size_t i) const { return FChunks[i / ChunkSize][i % ChunkSize]; }
  T& back() { return (*this)[FSize - 1]; }
  void push_back(const T& value) {
    if (FSize == FChunks.size() * ChunkSize) FChunks.push_back(classlib::MakeLargeArray<T>(ChunkSize));
    FChunks.back()[FSize % ChunkSize] = value;
    ++FSize;
  }

 private:
  std::vector<classlib::TLargeArray<T>> FChunks;
  std::size_t FSize = 0;
};

}  // namespace workbench
