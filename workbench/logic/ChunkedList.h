// A list that grows in chunks: what it holds is never copied or moved as it
// grows, and no room is written ahead of it. The first chunk holds 4 KiB and
// each next one twice as much up to classlib's large blocks, so that a short
// file's list takes a few pages; from there on every chunk is one large
// block, whose pages fault in as huge pages where the kernel offers them. (A
// deque's 512-byte nodes cost a heap allocation for every few dozen entries,
// and a page fault every 4 KiB: most of the time of a file of millions of
// small records.)
// Tested by: tests/ChunkedListTest.cpp
#pragma once

#include <algorithm>
#include <bit>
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
  // The entries of a large chunk.
  static constexpr std::size_t ChunkSize = classlib::LargeBlockSize / sizeof(T);
  // The chunks that grow, and the entries of the first of them.
  static constexpr std::size_t GrowingChunks = 10;
  static constexpr std::size_t FirstChunkSize = std::max<std::size_t>(ChunkSize >> GrowingChunks, 1);
  // The entries of all growing chunks together.
  static constexpr std::size_t GrowingSize = FirstChunkSize * ((std::size_t{1} << GrowingChunks) - 1);

  std::size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  T& operator[](std::size_t i) { return *At(i); }
  const T& operator[](std::size_t i) const { return *At(i); }
  T& back() { return (*this)[FSize - 1]; }
  void push_back(const T& value) {
    if (FSize == FLastStart + FLastSize) {
      const std::size_t chunk = FChunks.size();
      const std::size_t size = chunk < GrowingChunks ? FirstChunkSize << chunk : ChunkSize;
      FChunks.push_back(classlib::MakeLargeArray<T>(size));
      FLastStart = FSize;
      FLastSize = size;
    }
    FChunks.back()[FSize - FLastStart] = value;
    ++FSize;
  }

 private:
  T* At(std::size_t i) const {
    if (i < GrowingSize) {
      const std::size_t chunk = static_cast<std::size_t>(std::bit_width(i / FirstChunkSize + 1)) - 1;
      return &FChunks[chunk][i - FirstChunkSize * ((std::size_t{1} << chunk) - 1)];
    }
    i -= GrowingSize;
    return &FChunks[GrowingChunks + i / ChunkSize][i % ChunkSize];
  }

  std::vector<classlib::TLargeArray<T>> FChunks;
  std::size_t FSize = 0;
  // Where the last chunk starts, and its entries.
  std::size_t FLastStart = 0;
  std::size_t FLastSize = 0;
};

}  // namespace workbench
