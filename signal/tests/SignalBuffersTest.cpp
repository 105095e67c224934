// The block buffers: the sliding window of blocks and the block handed out
// in parts.
// Covers: signal/processing/SignalBuffers.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "signal/processing/SignalBuffers.h"
#include "signal/tests/ProcessingTestSupport.h"

namespace sig {
namespace {

using testutil::Values;

// A source that gives the blocks it holds one by one, then reports the end
// of data, and counts how often it was updated.
class TBlockSource : public TSignal {
 public:
  // Takes ownership of the blocks. They are handed out in the given order, one per update.
  explicit TBlockSource(std::vector<std::vector<double>> Blocks) : FBlocks(std::move(Blocks)) {}
  // Returns 2 once every block has been given and 0 otherwise. Updates counts every call,
  // including those that report the end.
  std::uint8_t InternalUpdate() override {
    ++Updates;
    if (FNext >= FBlocks.size()) return 2;
    Data().SetIt(false, FBlocks[FNext++]);
    return 0;
  }
  int Updates = 0;

 private:
  std::vector<std::vector<double>> FBlocks;
  std::size_t FNext = 0;
};

// With factor 3 and blocks of 4, the window grows by one block per pull until it holds 3 blocks
// (12 values). After that the oldest block drops out: the fourth pull gives blocks 2, 3 and 4.
TEST(SignalIncBuffer, KeepsTheLastBlocksOldestFirst) {
  TBlockSource source({{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}});
  TSignalIncBuffer buffer;
  buffer.SetFactor(3);
  buffer.SetInput(&source);
  // Nothing has been pulled yet, so the buffer is empty.
  EXPECT_EQ(buffer.Length(), 0);
  const std::vector<std::vector<double>> expected = {
      {1, 1, 1, 1},
      {1, 1, 1, 1, 2, 2, 2, 2},
      {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3},
      {2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4},
  };
  for (const auto& e : expected) {
    ASSERT_EQ(buffer.Pull(), 0);
    EXPECT_EQ(Values(buffer.Data()), e);
  }
}

// Two blocks of 2 fill the window of factor 2. The third block has only 1 value, so it is not
// appended: the window starts over and holds just {3}.
TEST(SignalIncBuffer, AShorterBlockStartsItOver) {
  TBlockSource source({{1, 1}, {2, 2}, {3}});
  TSignalIncBuffer buffer;
  buffer.SetFactor(2);
  buffer.SetInput(&source);
  buffer.Pull();
  buffer.Pull();
  buffer.Pull();
  EXPECT_EQ(Values(buffer.Data()), (std::vector<double>{3}));
}

// SetFactor clamps 0 and negative factors up to 1.
TEST(SignalIncBuffer, FactorIsAtLeastOne) {
  TSignalIncBuffer buffer;
  buffer.SetFactor(0);
  EXPECT_EQ(buffer.Factor(), 1);
  buffer.SetFactor(-3);
  EXPECT_EQ(buffer.Factor(), 1);
}

// Factor 2 splits each block of 4 into two parts of 2. Only the first part of a block pulls the
// input, so Updates reads 1, 1, 2, 2.
TEST(SignalDecBuffer, HandsOutEachBlockInTimeOrder) {
  TBlockSource source({{1, 2, 3, 4}, {5, 6, 7, 8}});
  TSignalDecBuffer buffer;
  buffer.SetFactor(2);
  buffer.SetInput(&source);
  const std::vector<std::vector<double>> expected = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  const int updates[] = {1, 1, 2, 2};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(buffer.Pull(), 0);
    EXPECT_EQ(Values(buffer.Data()), expected[i]) << i;
    EXPECT_EQ(source.Updates, updates[i]) << "the input is pulled for the first part only";
  }
}

// A block of 6 with factor 3 gives parts of 2. The fourth pull needs a new block, but the source
// reports 2. The buffer passes that 2 on, resets PartCounter to 0 and keeps its last part; later
// Pull and ProcessAll calls also return 2.
TEST(SignalDecBuffer, EndsWithItsInput) {
  TBlockSource source({{1, 2, 3, 4, 5, 6}});
  TSignalDecBuffer buffer;
  buffer.SetFactor(3);
  buffer.SetInput(&source);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(buffer.Pull(), 0);
  EXPECT_EQ(Values(buffer.Data()), (std::vector<double>{5, 6}));
  EXPECT_EQ(buffer.Pull(), 2);
  EXPECT_EQ(buffer.Pull(), 2);
  EXPECT_EQ(buffer.PartCounter(), 0);
  EXPECT_EQ(Values(buffer.Data()), (std::vector<double>{5, 6}));
  EXPECT_EQ(buffer.ProcessAll(), 2);
}

TEST(SignalDecBuffer, FactorIsAtLeastOne) {
  TSignalDecBuffer buffer;
  buffer.SetFactor(0);
  EXPECT_EQ(buffer.Factor(), 1);
}

}  // namespace
}  // namespace sig
