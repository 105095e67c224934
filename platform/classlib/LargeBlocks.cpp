// Large blocks in mappings of their own, hinted to the kernel as huge-page
// memory.
// Tested by: tests/LargeBlocksTest.cpp
#include "platform/classlib/LargeBlocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace classlib {

namespace {

constexpr std::size_t HugePageSize = std::size_t{2} << 20;

std::size_t PageSize() {
  static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

}  // namespace

void* AllocateLarge(std::size_t bytes) {
  if (bytes < LargeBlockSize) return ::operator new(bytes);
  // The block starts on a huge-page boundary, so that every whole 2 MiB of it
  // can be one huge page; its end is the page after the last byte, so that no
  // memory past it becomes resident.
  // A size near the top of the range would wrap round when rounded up.
  if (bytes > static_cast<std::size_t>(-1) / 2) throw std::bad_alloc();
  const std::size_t length = RoundUp(bytes, PageSize());
  const std::size_t mapped = length + HugePageSize;
  void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(base);
  const std::uintptr_t aligned = RoundUp(start, HugePageSize);
  if (aligned > start) munmap(base, aligned - start);
  const std::uintptr_t end = start + mapped;
  if (end > aligned + length) munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
  void* block = reinterpret_cast<void*>(aligned);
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
  // Refused by kernels before 5.14, and where memory runs short: the writes
  // then fault the pages in one by one, as without the call.
  madvise(reinterpret_cast<void*>(first), RoundUp(start + bytes - first, PageSize()), MADV_POPULATE_WRITE);
#endif
}

void FreeLarge(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes < LargeBlockSize) {
    ::operator delete(block);
    return;
  }
  munmap(block, RoundUp(bytes, PageSize()));
}

}  // namespace classlib
