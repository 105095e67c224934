// Blocks made ready ahead: they are faulted in before a step asks for them,
// the step's requests of their sizes take them once lent, and what no step
// takes goes back to the kernel, not to the kept blocks.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/LargeBlocks.h"
#include "platform/classlib/PreparedBlocks.h"

namespace {

using namespace classlib;

// The preparing runs at idle priority: on a busy machine it may wait long
// for a core, so the bound is generous.
bool WaitUntilComplete(const TPreparedBlocks& blocks) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!blocks.Complete()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Whether every page of [block, block + bytes) is resident.
bool AllResident(const void* block, std::size_t bytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident((bytes + page - 1) / page);
  if (mincore(const_cast<void*>(block), bytes, resident.data()) != 0) return false;
  for (const unsigned char r : resident)
    if ((r & 1) == 0) return false;
  return true;
}

// The process's anonymous resident memory, KiB.
double ResidentAnonKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("RssAnon:", 0) == 0) return std::stod(line.substr(8));
  return 0;
}

constexpr std::size_t MiB = std::size_t{1} << 20;

TEST(PreparedBlocks, ALentBlockIsWhatTheStepsRequestOfItsSizeTakesFaultedInAlready) {
  ReleaseKeptLarge();
  // A frame and its lines, as a spectrum's update asks for them.
  const std::size_t frame = 8 * MiB + 4096, lines = 4 * MiB + 4096;
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t ahead = MappedAheadBytes();
  TPreparedBlocks blocks;
  blocks.Prepare({frame, lines});
  ASSERT_TRUE(WaitUntilComplete(blocks));
  EXPECT_EQ(blocks.ReadyBytes(), frame + lines);
  // Mapped ahead, none of it the step's new memory.
  EXPECT_EQ(MappedAheadBytes() - ahead, (frame + page - 1) / page * page + (lines + page - 1) / page * page);
  const std::size_t mapped = MappedLargeBytes();
  blocks.Lend();
  EXPECT_EQ(blocks.ReadyBytes(), 0u);
  EXPECT_FALSE(blocks.Complete());
  // Taken before the step writes a byte: every page is in already, where a
  // new mapping has none.
  void* first = AllocateLarge(frame);
  void* second = AllocateLarge(lines);
  EXPECT_TRUE(AllResident(first, frame));
  EXPECT_TRUE(AllResident(second, lines));
  EXPECT_EQ(MappedLargeBytes(), mapped);
  EXPECT_EQ(KeptLargeBytes(), 0u);
  FreeLarge(first, frame);
  FreeLarge(second, lines);
  ReleaseKeptLarge();
}

TEST(PreparedBlocks, ReleasedBlocksGoBackToTheKernel) {
  ReleaseKeptLarge();
  const std::size_t bytes = 32 * MiB;
  const double before = ResidentAnonKiB();
  {
    TPreparedBlocks blocks;
    blocks.Prepare({bytes});
    ASSERT_TRUE(WaitUntilComplete(blocks));
    EXPECT_GE(ResidentAnonKiB() - before, 0.9 * bytes / 1024);
    blocks.Release();
    EXPECT_EQ(blocks.ReadyBytes(), 0u);
    EXPECT_LT(ResidentAnonKiB() - before, 0.25 * bytes / 1024);
    // And the owner's end gives back what is prepared as well.
    blocks.Prepare({bytes});
    ASSERT_TRUE(WaitUntilComplete(blocks));
    EXPECT_GE(ResidentAnonKiB() - before, 0.9 * bytes / 1024);
  }
  EXPECT_LT(ResidentAnonKiB() - before, 0.25 * bytes / 1024);
  EXPECT_EQ(KeptLargeBytes(), 0u);
}

TEST(PreparedBlocks, OtherSizesGiveBackTheBlocksNoLongerAskedForAndKeepTheOthers) {
  ReleaseKeptLarge();
  const std::size_t kept = 16 * MiB, dropped = 24 * MiB, added = 8 * MiB;
  TPreparedBlocks blocks;
  blocks.Prepare({kept, dropped});
  ASSERT_TRUE(WaitUntilComplete(blocks));
  const double before = ResidentAnonKiB();
  // The block asked for again is ready at once.
  blocks.Prepare({kept, added});
  EXPECT_GE(blocks.ReadyBytes(), kept);
  ASSERT_TRUE(WaitUntilComplete(blocks));
  EXPECT_EQ(blocks.ReadyBytes(), kept + added);
  EXPECT_LT(ResidentAnonKiB() - before, (added - dropped / 2.0) / 1024);
  // Asked for the same again, nothing changes.
  blocks.Prepare({kept, added});
  EXPECT_TRUE(blocks.Complete());
  EXPECT_EQ(KeptLargeBytes(), 0u);
}

TEST(PreparedBlocks, NoBlockIsMadeReadyForTheHeapOrPastTheKeptLimitAndALendWaitsForNothing) {
  ReleaseKeptLarge();
  TPreparedBlocks blocks;
  blocks.Prepare({4096, LargeBlockSize - 1});
  EXPECT_FALSE(blocks.Complete());
  EXPECT_EQ(blocks.ReadyBytes(), 0u);
  // Nor is more made ready than the kept blocks could take when lent.
  blocks.Prepare({KeptLargeLimit + 4096});
  EXPECT_FALSE(blocks.Complete());
  // Lent at once, while the thread has hardly begun: the step goes on, and
  // what the thread finishes afterwards is no one's but the kernel's.
  const std::size_t bytes = 64 * MiB;
  blocks.Prepare({bytes});
  blocks.Lend();
  void* block = AllocateLarge(bytes);
  static_cast<char*>(block)[bytes - 1] = 1;
  FreeLarge(block, bytes);
  ReleaseKeptLarge();
  EXPECT_FALSE(blocks.Complete());
}

}  // namespace
