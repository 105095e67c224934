// Large blocks mapped and faulted in ahead, on a thread of idle priority.
// Tested by: tests/PreparedBlocksTest.cpp
#include "platform/classlib/PreparedBlocks.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/classlib/LargeBlocks.h"

namespace classlib {

namespace {

// Faulted in a huge page at a time: the stop is looked at between them, and
// the kernel's lock on the process's mappings is held for no longer.
constexpr std::size_t FaultChunk = std::size_t{2} << 20;

// This thread takes only time no other thread wants: SCHED_IDLE, else nice 19.
void TakeOnlySpareTime() {
#ifdef SCHED_IDLE
  const sched_param none{};
  if (::sched_setscheduler(0, SCHED_IDLE, &none) == 0) return;
#endif
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
}

// Faults in [block, block + bytes) a chunk at a time until stop is set.
void FaultIn(void* block, std::size_t bytes, const std::atomic<bool>& stop) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  auto* start = static_cast<char*>(block);
  for (std::size_t done = 0; done < bytes; done += FaultChunk) {
    if (stop.load(std::memory_order_acquire)) return;
    const std::size_t part = std::min(FaultChunk, bytes - done);
#ifdef MADV_POPULATE_WRITE
    if (::madvise(start + done, (part + page - 1) / page * page, MADV_POPULATE_WRITE) == 0) continue;
#endif
    // A kernel before 5.14: a write a page faults it in. The block is
    // uninitialised memory to its taker, so what is written is no one's.
    for (std::size_t i = 0; i < part; i += page) static_cast<volatile char*>(start + done)[i] = 0;
  }
}

}  // namespace

struct TPreparedBlocks::TState {
  struct TSlot {
    std::size_t Bytes = 0;
    // Ready for a step: mapped and faulted in (or as far as the preparing got
    // before it was stopped).
    std::atomic<void*> Block{nullptr};
  };
  explicit TState(const std::vector<std::size_t>& sizes) : Slots(sizes.size()) {
    for (std::size_t i = 0; i < sizes.size(); ++i) Slots[i].Bytes = sizes[i];
  }
  TState(const TState&) = delete;
  TState& operator=(const TState&) = delete;
  // A block the preparing finished after it was stopped goes back here, with
  // whichever of the owner and the thread lets the state go last.
  ~TState() {
    for (TSlot& slot : Slots) ReturnLarge(slot.Block.exchange(nullptr), slot.Bytes);
  }
  bool SameSizes(const std::vector<std::size_t>& sizes) const {
    return std::equal(Slots.begin(), Slots.end(), sizes.begin(), sizes.end(),
                      [](const TSlot& slot, std::size_t bytes) { return slot.Bytes == bytes; });
  }

  std::vector<TSlot> Slots;
  std::atomic<bool> Stop{false};
};

TPreparedBlocks::~TPreparedBlocks() { Release(); }

std::shared_ptr<TPreparedBlocks::TState> TPreparedBlocks::Take() noexcept {
  std::shared_ptr<TState> state;
  {
    const std::lock_guard lock(FLock);
    state = std::exchange(FState, nullptr);
  }
  if (state) state->Stop.store(true, std::memory_order_release);
  return state;
}

void TPreparedBlocks::Prepare(const std::vector<std::size_t>& asked) {
  // No more than the kept blocks hold: lent beyond that, the oldest of them
  // would go back to the kernel at once.
  std::vector<std::size_t> sizes;
  std::size_t total = 0;
  for (const std::size_t bytes : asked)
    if (bytes >= LargeBlockSize && bytes <= KeptLargeLimit - total) {
      sizes.push_back(bytes);
      total += bytes;
    }
  {
    // Asked again while it prepares the same: it goes on.
    const std::lock_guard lock(FLock);
    if (FState && FState->SameSizes(sizes) && !FState->Stop.load(std::memory_order_acquire)) return;
  }
  const std::shared_ptr<TState> before = Take();
  if (sizes.empty()) return;
  auto state = std::make_shared<TState>(sizes);
  // What was ready of a size asked again stays ready.
  if (before)
    for (TState::TSlot& slot : state->Slots)
      for (TState::TSlot& old : before->Slots)
        if (old.Bytes == slot.Bytes) {
          if (void* block = old.Block.exchange(nullptr)) {
            slot.Block.store(block, std::memory_order_release);
            break;
          }
        }
  const bool complete = std::all_of(state->Slots.begin(), state->Slots.end(), [](const TState::TSlot& slot) {
    return slot.Block.load(std::memory_order_acquire) != nullptr;
  });
  if (!complete) {
    try {
      // Detached: it holds the state it writes, and nothing else.
      std::thread([state] {
        TakeOnlySpareTime();
        // What this thread maps is no step's new memory.
        CountMappedAhead(true);
        for (TState::TSlot& slot : state->Slots) {
          if (state->Stop.load(std::memory_order_acquire)) break;
          if (slot.Block.load(std::memory_order_acquire) != nullptr) continue;
          void* block = nullptr;
          try {
            block = AllocateLarge(slot.Bytes);
          } catch (const std::bad_alloc&) {
            break;
          }
          FaultIn(block, slot.Bytes, state->Stop);
          slot.Block.store(block, std::memory_order_release);
        }
      }).detach();
    } catch (const std::system_error&) {
      // No thread: the step maps its memory itself.
    }
  }
  const std::lock_guard lock(FLock);
  FState = std::move(state);
}

void TPreparedBlocks::Lend() noexcept {
  if (const std::shared_ptr<TState> state = Take())
    for (TState::TSlot& slot : state->Slots)
      if (void* block = slot.Block.exchange(nullptr)) FreeLarge(block, slot.Bytes);
}

void TPreparedBlocks::Release() noexcept {
  if (const std::shared_ptr<TState> state = Take())
    for (TState::TSlot& slot : state->Slots) ReturnLarge(slot.Block.exchange(nullptr), slot.Bytes);
}

std::size_t TPreparedBlocks::ReadyBytes() const {
  const std::lock_guard lock(FLock);
  std::size_t bytes = 0;
  if (FState)
    for (const TState::TSlot& slot : FState->Slots)
      if (slot.Block.load(std::memory_order_acquire) != nullptr) bytes += slot.Bytes;
  return bytes;
}

bool TPreparedBlocks::Complete() const {
  const std::lock_guard lock(FLock);
  return FState && !FState->Slots.empty() &&
         std::all_of(FState->Slots.begin(), FState->Slots.end(), [](const TState::TSlot& slot) {
           return slot.Block.load(std::memory_order_acquire) != nullptr;
         });
}

}  // namespace classlib
