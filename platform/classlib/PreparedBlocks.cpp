// Large blocks mapped ahead and faulted in on a thread of idle priority.
// Tested by: tests/PreparedBlocksTest.cpp
#include "platform/classlib/PreparedBlocks.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/classlib/LargeBlocks.h"

namespace classlib {

namespace {

// The stop is looked at once a huge page.
constexpr std::size_t StopChunk = std::size_t{2} << 20;

// This thread takes only time no other thread wants: SCHED_IDLE, else nice 19.
void TakeOnlySpareTime() {
#ifdef SCHED_IDLE
  const sched_param none{};
  if (::sched_setscheduler(0, SCHED_IDLE, &none) == 0) return;
#endif
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
}

// Faults in [block, block + bytes), a write a page, until stop is set; whether
// it got to the end. The block is uninitialised memory to its taker: what is
// written is no one's.
bool FaultIn(void* block, std::size_t bytes, const std::atomic<bool>& stop) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  auto* start = static_cast<volatile char*>(block);
  for (std::size_t done = 0; done < bytes; done += page) {
    if (done % StopChunk == 0 && stop.load(std::memory_order_acquire)) return false;
    start[done] = 0;
  }
  return true;
}

// What the calling thread maps meanwhile is made ready ahead, no step's.
struct TMappedAhead {
  TMappedAhead() { CountMappedAhead(true); }
  ~TMappedAhead() { CountMappedAhead(false); }
  TMappedAhead(const TMappedAhead&) = delete;
  TMappedAhead& operator=(const TMappedAhead&) = delete;
};

}  // namespace

struct TPreparedBlocks::TState {
  // A block is the state's from its mapping on. The thread writes it until
  // it sets Ready, and never after; the owner takes it only once it is
  // Ready, or once the thread is Done.
  struct TSlot {
    std::size_t Bytes = 0;
    void* Block = nullptr;
    std::atomic<bool> Ready{false};
  };
  explicit TState(const std::vector<std::size_t>& sizes) : Slots(sizes.size()) {
    for (std::size_t i = 0; i < sizes.size(); ++i) Slots[i].Bytes = sizes[i];
  }
  TState(const TState&) = delete;
  TState& operator=(const TState&) = delete;
  ~TState() {
    for (TSlot& slot : Slots) ReturnLarge(slot.Block, slot.Bytes);
  }
  bool SameSizes(const std::vector<std::size_t>& sizes) const {
    return std::equal(Slots.begin(), Slots.end(), sizes.begin(), sizes.end(),
                      [](const TSlot& slot, std::size_t bytes) { return slot.Bytes == bytes; });
  }
  bool Complete() const {
    return !Slots.empty() && std::all_of(Slots.begin(), Slots.end(), [](const TSlot& slot) {
      return slot.Block != nullptr && slot.Ready.load(std::memory_order_acquire);
    });
  }

  std::vector<TSlot> Slots;
  std::atomic<bool> Stop{false};
  // The thread writes no block any more (or there was none).
  std::atomic<bool> Done{true};
};

TPreparedBlocks::~TPreparedBlocks() {
  Release();
  // A thread still faulting in a block it was stopped in gives that block
  // back itself when it ends: nothing here waits for it.
}

std::shared_ptr<TPreparedBlocks::TState> TPreparedBlocks::Take() noexcept {
  std::shared_ptr<TState> state;
  std::vector<std::shared_ptr<TState>> ended;
  {
    const std::lock_guard lock(FLock);
    state = std::exchange(FState, nullptr);
    for (auto it = FRetired.begin(); it != FRetired.end();)
      if ((*it)->Done.load(std::memory_order_acquire)) {
        ended.push_back(std::move(*it));
        it = FRetired.erase(it);
      } else {
        ++it;
      }
  }
  if (state) state->Stop.store(true, std::memory_order_release);
  // Their blocks go back here, outside the lock.
  ended.clear();
  return state;
}

void TPreparedBlocks::Retire(std::shared_ptr<TState> state) noexcept {
  if (!state || state->Done.load(std::memory_order_acquire)) return;
  const std::lock_guard lock(FLock);
  try {
    FRetired.push_back(std::move(state));
  } catch (const std::bad_alloc&) {
    // Left to its thread, which gives its blocks back when it ends.
  }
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
    if (FState && FState->SameSizes(sizes)) return;
  }
  std::shared_ptr<TState> before = Take();
  if (sizes.empty()) {
    Retire(std::move(before));
    return;
  }
  auto state = std::make_shared<TState>(sizes);
  {
    const TMappedAhead ahead;
    for (TState::TSlot& slot : state->Slots) {
      // What was ready of a size asked again stays ready.
      if (before)
        for (TState::TSlot& old : before->Slots)
          if (old.Bytes == slot.Bytes && old.Block != nullptr && old.Ready.load(std::memory_order_acquire)) {
            slot.Block = std::exchange(old.Block, nullptr);
            slot.Ready.store(true, std::memory_order_relaxed);
            break;
          }
      if (slot.Block != nullptr) continue;
      try {
        // Mapped here: the kept blocks' lock is never the idle thread's.
        slot.Block = AllocateLarge(slot.Bytes);
      } catch (const std::bad_alloc&) {
        // No memory for it: its step maps what it can itself.
      }
    }
  }
  Retire(std::move(before));
  if (!state->Complete()) {
    state->Done.store(false, std::memory_order_release);
    try {
      // Detached: it holds the state it writes, and nothing else.
      std::thread([state] {
        TakeOnlySpareTime();
        for (TState::TSlot& slot : state->Slots) {
          if (state->Stop.load(std::memory_order_acquire)) break;
          // A ready block may be taken by the owner meanwhile: not read here.
          if (slot.Ready.load(std::memory_order_acquire) || slot.Block == nullptr) continue;
          if (!FaultIn(slot.Block, slot.Bytes, state->Stop)) break;
          slot.Ready.store(true, std::memory_order_release);
        }
        state->Done.store(true, std::memory_order_release);
      }).detach();
    } catch (const std::system_error&) {
      // No thread: the blocks are faulted in by the step that writes them.
      state->Done.store(true, std::memory_order_release);
    }
  }
  const std::lock_guard lock(FLock);
  FState = std::move(state);
}

void TPreparedBlocks::HandOverReady(void (*give)(void*, std::size_t) noexcept) noexcept {
  std::shared_ptr<TState> state = Take();
  if (!state) return;
  for (TState::TSlot& slot : state->Slots)
    if (slot.Block != nullptr && slot.Ready.load(std::memory_order_acquire))
      give(std::exchange(slot.Block, nullptr), slot.Bytes);
  Retire(std::move(state));
}

void TPreparedBlocks::Lend() noexcept { HandOverReady(FreeLarge); }

void TPreparedBlocks::Release() noexcept { HandOverReady(ReturnLarge); }

std::size_t TPreparedBlocks::ReadyBytes() const {
  const std::lock_guard lock(FLock);
  std::size_t bytes = 0;
  if (FState)
    for (const TState::TSlot& slot : FState->Slots)
      if (slot.Block != nullptr && slot.Ready.load(std::memory_order_acquire)) bytes += slot.Bytes;
  return bytes;
}

bool TPreparedBlocks::Complete() const {
  const std::lock_guard lock(FLock);
  return FState && FState->Complete();
}

}  // namespace classlib
