// Large blocks: what is written stays, blocks past the threshold start on a
// huge-page boundary, freed ones are taken again by a request of their size,
// and no more of them stay mapped than the limit; they fault in whole, or by
// parts up to a stop.
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/classlib/LargeBlocks.h"

namespace {

// The longest range one call faulted in on request since the last reset: the
// kernel holds the process's memory map for the whole of such a call.
std::atomic<std::size_t> LongestPopulate{0};

}  // namespace

// This program's madvise stands in for the C library's (which makes the same
// system call), so that the tests see each request.
extern "C" int madvise(void* address, std::size_t length, int advice) noexcept {
#ifdef MADV_POPULATE_WRITE
  if (advice == MADV_POPULATE_WRITE) {
    std::size_t longest = LongestPopulate.load();
    while (length > longest && !LongestPopulate.compare_exchange_weak(longest, length)) {
    }
  }
#endif
  return static_cast<int>(syscall(SYS_madvise, address, length, advice));
}

namespace {

using namespace classlib;

constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;

// Whether any page of [block, block + bytes) is still mapped.
bool AnyPageMapped(void* block, std::size_t bytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident((bytes + page - 1) / page);
  for (std::size_t i = 0; i < resident.size(); ++i) {
    // mincore fails with ENOMEM on a page that is not mapped.
    if (mincore(static_cast<char*>(block) + i * page, page, &resident[i]) == 0) return true;
    if (errno != ENOMEM) return true;
  }
  return false;
}

TEST(LargeBlocks, SmallAndLargeBlocksHoldWhatIsWritten) {
  for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096}, LargeBlockSize - 1, LargeBlockSize,
                                  LargeBlockSize + 12345, 3 * LargeBlockSize}) {
    auto* block = static_cast<unsigned char*>(AllocateLarge(bytes));
    ASSERT_NE(block, nullptr);
    for (std::size_t i = 0; i < bytes; ++i) block[i] = static_cast<unsigned char>(i * 7 + 3);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < bytes; ++i) wrong += block[i] != static_cast<unsigned char>(i * 7 + 3);
    EXPECT_EQ(wrong, 0u) << bytes << " bytes";
    FreeLarge(block, bytes);
  }
}

TEST(LargeBlocks, ALargeBlockStartsOnAHugePageAndIsUnmappedOnceReleased) {
  ReleaseKeptLarge();
  const std::size_t bytes = LargeBlockSize + 100000;
  void* block = AllocateLarge(bytes);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % HugePage, 0u);
  EXPECT_TRUE(AnyPageMapped(block, bytes));
  FreeLarge(block, bytes);
  EXPECT_GE(KeptLargeBytes(), bytes);
  ReleaseKeptLarge();
  EXPECT_EQ(KeptLargeBytes(), 0u);
  EXPECT_FALSE(AnyPageMapped(block, bytes));
}

// A step repeated on the same sizes gets back the pages it freed, as they
// were left (not zeroed anew); a request of another size never gets them,
// so that no block is larger than asked.
TEST(LargeBlocks, AFreedBlockIsTakenAgainByARequestOfItsSize) {
  ReleaseKeptLarge();
  const std::size_t bytes = LargeBlockSize + 4321;
  auto* first = static_cast<unsigned char*>(AllocateLarge(bytes));
  first[0] = 17;
  first[bytes - 1] = 42;
  FreeLarge(first, bytes);
  // A size more than a 64th longer leaves the kept block alone.
  const std::size_t other = bytes + bytes / 32;
  void* another = AllocateLarge(other);
  EXPECT_NE(another, static_cast<void*>(first));
  auto* again = static_cast<unsigned char*>(AllocateLarge(bytes));
  EXPECT_EQ(again, first);
  EXPECT_EQ(again[0], 17);
  EXPECT_EQ(again[bytes - 1], 42);
  EXPECT_EQ(KeptLargeBytes(), 0u);
  FreeLarge(again, bytes);
  FreeLarge(another, other);
  ReleaseKeptLarge();
}

// Lists of as many values as another's header and values differ by a page:
// the longer block serves the shorter request, and goes back whole; a block
// of far more than asked stays kept.
TEST(LargeBlocks, ABlockALittleLongerServesTheRequestAndGoesBackWhole) {
  ReleaseKeptLarge();
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t longer = 8 * LargeBlockSize + page, bytes = 8 * LargeBlockSize;
  void* block = AllocateLarge(longer);
  FreeLarge(block, longer);
  void* twice = AllocateLarge(2 * LargeBlockSize);
  EXPECT_NE(twice, block) << "four times the bytes asked";
  void* taken = AllocateLarge(bytes);
  EXPECT_EQ(taken, block);
  FreeLarge(taken, bytes);
  EXPECT_EQ(KeptLargeBytes(), longer);
  FreeLarge(twice, 2 * LargeBlockSize);
  ReleaseKeptLarge();
  EXPECT_FALSE(AnyPageMapped(block, longer));
}

// A vector of two million values with its header after two lists of a
// million freed: the kept block a page short grows where it lies, keeping
// what it held, and goes back at its new length. With another mapping right
// after it, it cannot grow: it stays kept and the request gets a block of
// its own.
TEST(LargeBlocks, ABlockALittleShorterGrowsWhereItLies) {
  ReleaseKeptLarge();
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t shorter = 8 * LargeBlockSize, bytes = shorter + page + 100;
  auto* block = static_cast<unsigned char*>(AllocateLarge(shorter));
  block[0] = 17;
  block[shorter - 1] = 42;
  FreeLarge(block, shorter);
  auto* grown = static_cast<unsigned char*>(AllocateLarge(bytes));
  EXPECT_EQ(grown, block);
  EXPECT_EQ(KeptLargeBytes(), 0u);
  EXPECT_EQ(grown[0], 17);
  EXPECT_EQ(grown[shorter - 1], 42);
  grown[bytes - 1] = 99;  // the page it grew by takes a write
  FreeLarge(grown, bytes);
  EXPECT_EQ(KeptLargeBytes(), shorter + 2 * page);
  ReleaseKeptLarge();
  EXPECT_FALSE(AnyPageMapped(block, bytes));

  block = static_cast<unsigned char*>(AllocateLarge(shorter));
  FreeLarge(block, shorter);
  void* after = mmap(block + shorter, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  ASSERT_EQ(after, static_cast<void*>(block + shorter));
  void* own = AllocateLarge(bytes);
  EXPECT_NE(own, static_cast<void*>(block));
  EXPECT_EQ(KeptLargeBytes(), shorter);
  FreeLarge(own, bytes);
  munmap(after, page);
  ReleaseKeptLarge();
}

// What a step costs in new memory: a new mapping counts whole, a kept block
// taken again nothing, one grown where it lies the page it grew by.
TEST(LargeBlocks, TheMappedBytesCountOnlyWhatTheKernelMapsAnew) {
  ReleaseKeptLarge();
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t bytes = 8 * LargeBlockSize;
  std::size_t mapped = MappedLargeBytes();
  void* block = AllocateLarge(bytes);
  EXPECT_EQ(MappedLargeBytes() - mapped, bytes);
  FreeLarge(block, bytes);
  mapped = MappedLargeBytes();
  void* again = AllocateLarge(bytes);
  EXPECT_EQ(again, block);
  EXPECT_EQ(MappedLargeBytes(), mapped);
  FreeLarge(again, bytes);
  void* grown = AllocateLarge(bytes + page);
  // Where another mapping took the page after the block, a new block.
  const std::size_t expected = grown == block ? page : bytes + page;
  EXPECT_EQ(MappedLargeBytes() - mapped, expected);
  void* small = AllocateLarge(100);
  EXPECT_EQ(MappedLargeBytes() - mapped, expected) << "the heap's blocks are not counted";
  FreeLarge(small, 100);
  FreeLarge(grown, bytes + page);
  ReleaseKeptLarge();
}

// A block made ready for a step that does not come goes back to the kernel,
// whole even when it was taken longer than asked, and is not kept.
TEST(LargeBlocks, AReturnedBlockGoesBackToTheKernelWhole) {
  ReleaseKeptLarge();
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t bytes = 8 * LargeBlockSize, longer = bytes + page;
  void* block = AllocateLarge(longer);
  FreeLarge(block, longer);
  void* taken = AllocateLarge(bytes);
  ASSERT_EQ(taken, block);
  ReturnLarge(taken, bytes);
  EXPECT_EQ(KeptLargeBytes(), 0u);
  EXPECT_FALSE(AnyPageMapped(block, longer));
  void* small = AllocateLarge(100);
  ReturnLarge(small, 100);
  ReturnLarge(nullptr, bytes);
  EXPECT_EQ(KeptLargeBytes(), 0u);
}

// The kept bytes stay within the limit: the oldest freed go back to the
// kernel first, and a block above the limit at once.
TEST(LargeBlocks, TheKeptBlocksStayWithinTheLimitTheOldestReleasedFirst) {
  ReleaseKeptLarge();
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t bytes = KeptLargeLimit / 3 + 5 * page;
  std::vector<void*> blocks;
  // Sizes a page apart, so that each request maps a block of its own.
  for (std::size_t i = 0; i < 4; ++i) blocks.push_back(AllocateLarge(bytes + i * page));
  for (std::size_t i = 0; i < 4; ++i) {
    FreeLarge(blocks[i], bytes + i * page);
    EXPECT_LE(KeptLargeBytes(), KeptLargeLimit) << i;
  }
  // Three of them exceed the limit: the first two freed are gone.
  EXPECT_FALSE(AnyPageMapped(blocks[0], bytes));
  EXPECT_FALSE(AnyPageMapped(blocks[1], bytes + page));
  EXPECT_TRUE(AnyPageMapped(blocks[2], bytes + 2 * page));
  EXPECT_TRUE(AnyPageMapped(blocks[3], bytes + 3 * page));

  const std::size_t huge = KeptLargeLimit + page;
  void* above = AllocateLarge(huge);
  FreeLarge(above, huge);
  EXPECT_FALSE(AnyPageMapped(above, huge));
  EXPECT_TRUE(AnyPageMapped(blocks[3], bytes + 3 * page)) << "a block above the limit displaces none";
  ReleaseKeptLarge();
  EXPECT_FALSE(AnyPageMapped(blocks[3], bytes + 3 * page));
}

// Workers free and take blocks of the same sizes at once: each block is
// one thread's at a time, and holds what that thread wrote.
TEST(LargeBlocks, ThreadsTakeAndFreeBlocksApart) {
  ReleaseKeptLarge();
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<std::thread> workers;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([t, page, &wrong] {
      for (int round = 0; round < 50; ++round) {
        const std::size_t bytes = LargeBlockSize + static_cast<std::size_t>(round % 2) * page;
        auto* block = static_cast<int*>(AllocateLarge(bytes));
        const std::size_t count = bytes / sizeof(int);
        // Every 1024th int: enough to see another thread's writes.
        for (std::size_t i = 0; i < count; i += 1024) block[i] = t * 1000 + round;
        for (std::size_t i = 0; i < count; i += 1024) wrong[static_cast<std::size_t>(t)] += block[i] != t * 1000 + round;
        FreeLarge(block, bytes);
      }
    });
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "thread " << t;
  EXPECT_LE(KeptLargeBytes(), KeptLargeLimit);
  ReleaseKeptLarge();
}

TEST(LargeBlocks, VectorsAndArraysGrowAcrossTheThreshold) {
  std::vector<std::int64_t, TLargeAllocator<std::int64_t>> values;
  const std::int64_t count = static_cast<std::int64_t>(3 * LargeBlockSize / sizeof(std::int64_t));
  for (std::int64_t i = 0; i < count; ++i) values.push_back(i * i);
  ASSERT_EQ(values.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(values[12345], std::int64_t{12345} * 12345);
  EXPECT_EQ(values.back(), (count - 1) * (count - 1));

  TLargeArray<double> array = MakeLargeArray<double>(static_cast<std::size_t>(count));
  array[static_cast<std::size_t>(count) - 1] = 2.5;
  EXPECT_EQ(array[static_cast<std::size_t>(count) - 1], 2.5);
  EXPECT_EQ(array.get_deleter().Count, static_cast<std::size_t>(count));
}

// Whether this kernel faults pages in on request (from Linux 5.14).
bool KernelPopulates() {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return false;
  const bool populates = madvise(probe, page, MADV_POPULATE_WRITE) == 0;
  munmap(probe, page);
  return populates;
#else
  return false;
#endif
}

// How many pages of [block, block + bytes) are resident.
std::size_t ResidentPages(const void* block, std::size_t bytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident((bytes + page - 1) / page);
  if (mincore(const_cast<void*>(block), bytes, resident.data()) != 0) return 0;
  std::size_t count = 0;
  for (const unsigned char r : resident) count += r & 1;
  return count;
}

TEST(LargeBlocks, RoomReservedToWriteIsResidentBeforeItIsWritten) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  for (const std::size_t count : {std::size_t{1000}, 3 * LargeBlockSize / sizeof(double) + 5}) {
    TLargeVector<double> values;
    ReserveToWrite(values, count);
    ASSERT_EQ(values.capacity(), count);
    const std::size_t bytes = count * sizeof(double);
    if (bytes >= LargeBlockSize && KernelPopulates()) {
      EXPECT_EQ(ResidentPages(values.data(), bytes), (bytes + page - 1) / page) << count;
    }
    for (std::size_t i = 0; i < count; ++i) values.push_back(static_cast<double>(i) / 3);
    EXPECT_EQ(values.data() + count, &values.back() + 1);
    EXPECT_EQ(values[count - 1], static_cast<double>(count - 1) / 3);
    EXPECT_EQ(values.capacity(), count) << "the room reserved was enough";
  }
}

// A vector's values lie behind its header, off a page's start: the part
// about to be written is faulted in all the same, every page it touches.
TEST(LargeBlocks, APartOfABlockFromWithinAPageIsResidentBeforeItIsWritten) {
  if (!KernelPopulates()) GTEST_SKIP() << "this kernel faults no pages in on request";
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t blockBytes = 2 * LargeBlockSize + 3 * page;
  for (const std::size_t offset : {std::size_t{64}, page + 8}) {
    void* block = AllocateLarge(blockBytes);
    char* part = static_cast<char*>(block) + offset;
    const std::size_t bytes = LargeBlockSize + 100;
    PopulateLarge(part, bytes);
    char* first = static_cast<char*>(block) + offset / page * page;
    const auto span = static_cast<std::size_t>(part + bytes - first);
    EXPECT_EQ(ResidentPages(first, span), (span + page - 1) / page) << offset;
    FreeLarge(block, blockBytes);
  }
}

// Faulted in by parts with a look at a stop between: a stop asked before
// leaves the block as it was; without one every page is in, a rest shorter
// than a large block's threshold too (it goes with the part before it).
TEST(LargeBlocks, ABlockFaultedInByPartsStopsBeforeAPartAndOtherwiseIsWhole) {
  if (!KernelPopulates()) GTEST_SKIP() << "this kernel faults no pages in on request";
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  for (const std::size_t bytes : {PopulatePartBytes + LargeBlockSize - page, 2 * PopulatePartBytes + 3 * page,
                                  3 * PopulatePartBytes}) {
    ReleaseKeptLarge();
    void* block = AllocateLarge(bytes);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(PopulateLarge(block, bytes, stop.get_token())) << bytes;
    EXPECT_EQ(ResidentPages(block, bytes), 0u) << bytes;
    EXPECT_TRUE(PopulateLarge(block, bytes, std::stop_source().get_token())) << bytes;
    EXPECT_EQ(ResidentPages(block, bytes), (bytes + page - 1) / page) << bytes;
    FreeLarge(block, bytes);
  }
  ReleaseKeptLarge();
}

// A worker faulting in tens of MiB would otherwise keep every other thread
// of the process (the window's among them) from mapping or unmapping memory
// until all of it is in: a call covers a huge page at most.
TEST(LargeBlocks, PagesAreFaultedInAHugePageACall) {
  if (!KernelPopulates()) GTEST_SKIP() << "this kernel faults no pages in on request";
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t blockBytes = 5 * HugePage + 3 * page;
  void* block = AllocateLarge(blockBytes);
  char* part = static_cast<char*>(block) + 64;
  const std::size_t bytes = blockBytes - 64;
  LongestPopulate = 0;
  PopulateLarge(part, bytes);
  EXPECT_GT(LongestPopulate.load(), 0u) << "nothing was faulted in on request";
  EXPECT_LE(LongestPopulate.load(), HugePage);
  EXPECT_EQ(ResidentPages(block, blockBytes), blockBytes / page);
  FreeLarge(block, blockBytes);
}

TEST(LargeBlocks, AnImpossibleSizeIsRefused) {
  TLargeAllocator<double> allocator;
  EXPECT_THROW(static_cast<void>(allocator.allocate(static_cast<std::size_t>(-1) / 4)), std::bad_alloc);
  EXPECT_THROW(AllocateLarge(static_cast<std::size_t>(-1) - 100), std::bad_alloc);
}

}  // namespace
