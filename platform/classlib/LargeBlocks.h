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
#include <stop_token>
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
// Frees a block as FreeLarge does, but a large one goes back to the kernel at
// once rather than being kept: memory made ready for a step that no longer
// comes.
void ReturnLarge(void* block, std::size_t bytes) noexcept;

// The bytes of the freed large blocks kept for reuse.
std::size_t KeptLargeBytes();
// Returns the kept blocks to the kernel.
void ReleaseKeptLarge() noexcept;
// The bytes of large blocks mapped from the kernel so far, grown ones by what
// they grew: the new memory whose pages the kernel clears once they are
// written. What a step adds to it is the new memory the step cost. Blocks
// made ready ahead of a step (PreparedBlocks.h) count apart, in
// MappedAheadBytes: that thread's requests are marked by CountMappedAhead.
std::size_t MappedLargeBytes();
std::size_t MappedAheadBytes();
void CountMappedAhead(bool ahead) noexcept;

// Faults in the pages of a large block (at least LargeBlockSize bytes, from
// AllocateLarge), or of such a part of one from anywhere within it, that is
// about to be written whole, a call a huge page rather than a page fault each:
// where the kernel gives no huge pages, a page fault per 4 KiB costs more than
// the writing; and no call holds the process's memory map long. A hint: a
// smaller block, or a kernel that cannot, is left as it is.
void PopulateLarge(void* block, std::size_t bytes) noexcept;

// The same, a part of at most PopulatePartBytes at a time, with a look at
// stop before each: a worker that faults in hundreds of MiB sees a stop
// within a few milliseconds (a part takes about 4 ms on one core without
// huge pages). False when the stop came first; the rest is left as it is.
inline constexpr std::size_t PopulatePartBytes = std::size_t{8} << 20;
bool PopulateLarge(void* block, std::size_t bytes, const std::stop_token& stop) noexcept;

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
// The same with a look at stop between parts; false once the stop came.
template <class T>
bool ReserveToWrite(TLargeVector<T>& v, std::size_t n, const std::stop_token& stop) {
  v.reserve(n);
  return PopulateLarge(v.data(), v.capacity() * sizeof(T), stop);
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
