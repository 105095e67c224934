// Memory for the arrays that grow with a price history (bars, candle
// columns): a block of several MiB is asked to be backed by huge pages, so
// that the first write to it takes one page fault per 2 MiB rather than one
// per 4 KiB. Over millions of bars those faults, not the arithmetic, are what
// a user waits on. The request is a hint: where the kernel offers no huge
// pages the block is ordinary memory.
//
// A freed large block is kept for reuse rather than returned to the kernel:
// a step repeated on the same sizes (a filter over the same samples,
// "Расчет" over the same range) gets back pages that are resident already,
// where new ones would each be zeroed by the kernel first, which over
// millions of values costs more than the work. Only a block of the size
// asked, or at most a 64th larger, is taken again, so that little memory is
// resident beyond what the block needs; or one at most a 64th shorter, grown
// where it lies by the pages it lacks. The kept blocks are bounded in bytes
// (KeptLargeLimit), the oldest freed going back to the kernel first. They
// are the process's as the heap's free lists are, shared by every thread.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace classlib {

// Blocks of at least this many bytes get their own mapping with the hint;
// smaller ones come from the ordinary heap.
inline constexpr std::size_t LargeBlockSize = std::size_t{4} << 20;

// At most this many bytes of freed large blocks are kept.
inline constexpr std::size_t KeptLargeLimit = std::size_t{128} << 20;

// Raises std::bad_alloc when there is no memory. The block is uninitialised:
// a kept one holds what was written into it before.
void* AllocateLarge(std::size_t bytes);
// bytes must be what the block was allocated with.
void FreeLarge(void* block, std::size_t bytes) noexcept;

// The bytes of the freed large blocks kept for reuse.
std::size_t KeptLargeBytes();
// Returns the kept blocks to the kernel.
void ReleaseKeptLarge() noexcept;

// Faults in the pages of a large block (at least LargeBlockSize bytes, from
// AllocateLarge), or of such a part of one from anywhere within it, that is
// about to be written whole, a call a huge page rather than a page fault each:
// where the kernel gives no huge pages, a page fault per 4 KiB costs more than
// the writing; and no call holds the process's memory map long. A hint: a
// smaller block, or a kernel that cannot, is left as it is.
void PopulateLarge(void* block, std::size_t bytes) noexcept;

// An allocator for containers that may hold millions of elements.
template <class T>
struct TLargeAllocator {
  using value_type = T;
  TLargeAllocator() = default;
  template <class U>
  TLargeAllocator(const TLargeAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocateLarge(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeLarge(p, n * sizeof(T)); }
  friend bool operator==(const TLargeAllocator&, const TLargeAllocator&) { return true; }
};

// A vector that may hold millions of elements.
template <class T>
using TLargeVector = std::vector<T, TLargeAllocator<T>>;

// Reserves room for n elements of v that are written next (PopulateLarge).
template <class T>
void ReserveToWrite(TLargeVector<T>& v, std::size_t n) {
  v.reserve(n);
  PopulateLarge(v.data(), v.capacity() * sizeof(T));
}

// Frees an array of count T allocated by AllocateLarge.
template <class T>
struct TLargeArrayDeleter {
  std::size_t Count = 0;
  void operator()(T* p) const noexcept { FreeLarge(p, Count * sizeof(T)); }
};

template <class T>
using TLargeArray = std::unique_ptr<T[], TLargeArrayDeleter<T>>;

// An uninitialised array of count trivially copyable T.
template <class T>
TLargeArray<T> MakeLargeArray(std::size_t count) {
  TLargeAllocator<T> allocator;
  return TLargeArray<T>(allocator.allocate(count), TLargeArrayDeleter<T>{count});
}

}  // namespace classlib
