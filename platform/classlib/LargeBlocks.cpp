// Large blocks in mappings of their own, hinted to the kernel as huge-page
// memory, and the freed ones kept for reuse.
// Tested by: tests/LargeBlocksTest.cpp
#include "platform/classlib/LargeBlocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace classlib {

namespace {

constexpr std::size_t HugePageSize = std::size_t{2} << 20;

std::size_t PageSize() {
  static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// The freed blocks kept, the oldest first, and their bytes. Process-wide as
// the heap's free lists are, and for the same reason: a block freed by one
// window's step is the block the next step of any window asks for. Blocks
// are freed on workers and on the window's thread alike: every use holds
// the lock, and no system call is made under it.
struct TKeptBlock {
  void* Block;
  std::size_t Length;
};

class TKeptBlocks {
 public:
  // A kept block of `length` bytes up to a 64th more (two lists of a
  // million values and a vector of two million with its header differ by a
  // page), the last freed of them; else one up to a 64th shorter, for the
  // caller to grow; {nullptr, 0} when there is neither.
  TKeptBlock Take(std::size_t length) {
    const std::lock_guard lock(FLock);
    std::size_t best = FBlocks.size();
    for (std::size_t i = FBlocks.size(); i-- > 0;) {
      const std::size_t kept = FBlocks[i].Length;
      if (kept >= length && kept - length <= length / 64) {
        best = i;
        break;
      }
      if (kept < length && length - kept <= length / 64 && best == FBlocks.size()) best = i;
    }
    if (best == FBlocks.size()) return {nullptr, 0};
    const TKeptBlock kept = FBlocks[best];
    // Its own length is what goes back to the kernel in the end.
    if (kept.Length > length) FLonger.push_back(kept);
    FBytes -= kept.Length;
    FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(best));
    return kept;
  }
  // Keeps the block, and returns to the kernel the oldest ones that leave
  // the kept bytes over the limit (this one itself when it is larger).
  void Keep(void* block, std::size_t length) noexcept {
    std::vector<TKeptBlock> released;
    {
      const std::lock_guard lock(FLock);
      length = TakenLength(block, length);
      try {
        if (length <= KeptLargeLimit) {
          FBlocks.push_back({block, length});
          FBytes += length;
          block = nullptr;
        }
        while (FBytes > KeptLargeLimit) {
          released.push_back(FBlocks.front());
          FBytes -= FBlocks.front().Length;
          FBlocks.erase(FBlocks.begin());
        }
      } catch (const std::bad_alloc&) {
        // No room for the list's entry: the block goes back at once.
      }
    }
    if (block != nullptr) munmap(block, length);
    for (const TKeptBlock& kept : released) munmap(kept.Block, kept.Length);
  }
  // Gives a block in use back to the kernel: its own length, when it was
  // taken longer than asked.
  void Return(void* block, std::size_t length) noexcept {
    {
      const std::lock_guard lock(FLock);
      length = TakenLength(block, length);
    }
    munmap(block, length);
  }
  std::size_t Bytes() {
    const std::lock_guard lock(FLock);
    return FBytes;
  }
  void ReleaseAll() noexcept {
    std::vector<TKeptBlock> released;
    {
      const std::lock_guard lock(FLock);
      released.swap(FBlocks);
      FBytes = 0;
    }
    for (const TKeptBlock& kept : released) munmap(kept.Block, kept.Length);
  }

 private:
  // The length a block in use was taken with: longer than asked when a kept
  // block served it. Under FLock.
  std::size_t TakenLength(void* block, std::size_t length) noexcept {
    for (auto it = FLonger.begin(); it != FLonger.end(); ++it)
      if (it->Block == block) {
        length = it->Length;
        FLonger.erase(it);
        break;
      }
    return length;
  }

  std::mutex FLock;
  std::vector<TKeptBlock> FBlocks;
  std::size_t FBytes = 0;
  // The blocks in use that are longer than asked, with their lengths.
  std::vector<TKeptBlock> FLonger;
};

// What the kernel mapped for large blocks so far, for the steps' accounts,
// and apart what it mapped for blocks made ready ahead.
std::atomic<std::size_t> Mapped{0};
std::atomic<std::size_t> MappedAhead{0};
thread_local bool ThreadMapsAhead = false;

void CountMapped(std::size_t bytes) {
  (ThreadMapsAhead ? MappedAhead : Mapped).fetch_add(bytes, std::memory_order_relaxed);
}

// Never destroyed: blocks are freed by static objects' destructors too,
// whose order against this one's is not known.
TKeptBlocks& Kept() {
  static auto* kept = new TKeptBlocks;
  return *kept;
}

}  // namespace

void* AllocateLarge(std::size_t bytes) {
  if (bytes < LargeBlockSize) return ::operator new(bytes);
  // The block starts on a huge-page boundary, so that every whole 2 MiB of it
  // can be one huge page; its end is the page after the last byte, so that no
  // memory past it becomes resident.
  // A size near the top of the range would wrap round when rounded up.
  if (bytes > static_cast<std::size_t>(-1) / 2) throw std::bad_alloc();
  const std::size_t length = RoundUp(bytes, PageSize());
  // A block of this size freed before: its pages are resident already, where
  // new ones would cost the kernel's zeroing of every page first.
  if (const TKeptBlock kept = Kept().Take(length); kept.Block != nullptr) {
    if (kept.Length >= length) return kept.Block;
    // One a page or a few shorter (the lists of a million values each beside
    // a vector of two million with its header, freed in turns): grown where
    // it lies, it costs the kernel the missing pages only. Where another
    // mapping follows it, it stays kept.
    if (mremap(kept.Block, kept.Length, length, 0) != MAP_FAILED) {
      CountMapped(length - kept.Length);
      return kept.Block;
    }
    Kept().Keep(kept.Block, kept.Length);
  }
  const std::size_t mapped = length + HugePageSize;
  void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(base);
  const std::uintptr_t aligned = RoundUp(start, HugePageSize);
  if (aligned > start) munmap(base, aligned - start);
  const std::uintptr_t end = start + mapped;
  if (end > aligned + length) munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
  void* block = reinterpret_cast<void*>(aligned);
  CountMapped(length);
#ifdef MADV_HUGEPAGE
  // Refused where the kernel has no huge pages: the block works the same.
  madvise(block, length, MADV_HUGEPAGE);
#endif
  return block;
}

void PopulateLarge(void* block, std::size_t bytes) noexcept {
  if (block == nullptr || bytes < LargeBlockSize) return;
#ifdef MADV_POPULATE_WRITE
  // A part of a block (a vector's values behind its header) starts within a
  // page of the block's mapping: from that page's start to the part's end.
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = start / PageSize() * PageSize();
  const std::uintptr_t end = first + RoundUp(start + bytes - first, PageSize());
  // A huge page a call: the kernel holds the process's memory map for the
  // whole of a call, and a worker's tens of MiB of new pages (tens of ms on
  // a virtual machine whose host backs them on first write) would keep the
  // window's thread from mapping or unmapping anything meanwhile. Between
  // calls it gets its turn. Refused by kernels before 5.14, and where memory
  // runs short: the writes then fault the pages in one by one, as without it.
  for (std::uintptr_t from = first; from < end;) {
    const std::uintptr_t to = std::min(end, (from / HugePageSize + 1) * HugePageSize);
    if (madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0) break;
    from = to;
  }
#endif
}

bool PopulateLarge(void* block, std::size_t bytes, const std::stop_token& stop) noexcept {
  auto* at = static_cast<std::byte*>(block);
  while (bytes > 0) {
    if (stop.stop_requested()) return false;
    // A short rest goes with the part before it: PopulateLarge leaves a
    // part below LargeBlockSize to the writes.
    const std::size_t part = bytes < PopulatePartBytes + LargeBlockSize ? bytes : PopulatePartBytes;
    PopulateLarge(at, part);
    at += part;
    bytes -= part;
  }
  return !stop.stop_requested();
}

namespace {

// A block below LargeBlockSize came from the heap and goes back to it; true
// when nothing is left for the kept mappings to do.
bool GaveBackToTheHeap(void* block, std::size_t bytes) noexcept {
  if (block != nullptr && bytes < LargeBlockSize) ::operator delete(block);
  return block == nullptr || bytes < LargeBlockSize;
}

}  // namespace

void FreeLarge(void* block, std::size_t bytes) noexcept {
  if (!GaveBackToTheHeap(block, bytes)) Kept().Keep(block, RoundUp(bytes, PageSize()));
}

void ReturnLarge(void* block, std::size_t bytes) noexcept {
  if (!GaveBackToTheHeap(block, bytes)) Kept().Return(block, RoundUp(bytes, PageSize()));
}

std::size_t KeptLargeBytes() { return Kept().Bytes(); }

std::size_t MappedLargeBytes() { return Mapped.load(std::memory_order_relaxed); }

std::size_t MappedAheadBytes() { return MappedAhead.load(std::memory_order_relaxed); }

void CountMappedAhead(bool ahead) noexcept { ThreadMapsAhead = ahead; }

void ReleaseKeptLarge() noexcept { Kept().ReleaseAll(); }

}  // namespace classlib
