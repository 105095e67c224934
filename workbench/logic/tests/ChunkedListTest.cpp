// The chunked list: every entry reads back where it was put, across the
// growing chunks and the large ones after them, and a short list takes no
// large block.
// Covers: ChunkedList.h.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/classlib/LargeBlocks.h"
#include "workbench/logic/ChunkedList.h"

namespace workbench {
namespace {

TEST(ChunkedList, EveryEntryReadsBackAcrossTheChunks) {
  using TList = TChunkedList<std::uint64_t>;
  // Every growing chunk, then two large ones and part of a third.
  const std::size_t count = TList::GrowingSize + 2 * TList::ChunkSize + 7;
  TList list;
  for (std::size_t i = 0; i < count; ++i) {
    list.push_back(i * 2654435761u);
    ASSERT_EQ(list.back(), i * 2654435761u) << "entry " << i;
  }
  ASSERT_EQ(list.size(), count);
  for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(list[i], i * 2654435761u) << "entry " << i;
  // Written through the index, read back through it.
  list[TList::GrowingSize - 1] = 5;
  list[TList::GrowingSize] = 6;
  EXPECT_EQ(list[TList::GrowingSize - 1], 5u);
  EXPECT_EQ(list[TList::GrowingSize], 6u);
  EXPECT_EQ(list[TList::GrowingSize + 1], (TList::GrowingSize + 1) * 2654435761u);
}

// A file of one set with a few terms: its lists take pages from the heap, not
// a large block each, whose first huge page alone the kernel would zero.
TEST(ChunkedList, AShortListTakesNoLargeBlock) {
  classlib::ReleaseKeptLarge();
  {
    TChunkedList<char> names;
    for (char c : std::string_view("A set's name of many letters")) names.push_back(c);
    TChunkedList<double> terms;
    for (int i = 0; i < 2501; ++i) terms.push_back(i);
    EXPECT_EQ(terms[2500], 2500.0);
    EXPECT_EQ(names[2], 's');
  }
  // A freed large block would be kept for reuse.
  EXPECT_EQ(classlib::KeptLargeBytes(), 0u);
}

}  // namespace
}  // namespace workbench
