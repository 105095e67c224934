// Large blocks made ready ahead of the step that will ask for them. On a
// virtual machine whose host backs a page only once it is first written, new
// memory costs about 2 ms a MiB: more than the arithmetic a spectrum of
// millions of lines does in it. A window that knows the blocks its next step
// asks for (their sizes) has them mapped, and faulted in while the user looks
// at the window, on a thread of idle priority that takes only the time
// nothing else wants; the step, in its turn, lends them to the large-block
// allocator (LargeBlocks.h), whose next requests of those sizes take them.
//
// Nothing waits for the preparing, and the preparing holds nothing a step
// waits for: the blocks are mapped by the owner's own call, and the thread
// only writes a byte a page of them, whose faults take the lock of that
// mapping alone (MADV_POPULATE_WRITE would hold the lock on all the
// process's mappings, which a step's own mapping waits for, for as long as
// the thread waits for a core). A step lends what is ready; a block still
// being faulted in stays the preparer's, which stops within a huge page of
// faulting, and goes back to the kernel on the owner's next call once the
// thread has let it go. What is prepared goes back to the kernel when its
// owner asks for other sizes, releases them, or goes.
//
// Tested by: tests/PreparedBlocksTest.cpp
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace classlib {

class TPreparedBlocks {
 public:
  TPreparedBlocks() = default;
  TPreparedBlocks(const TPreparedBlocks&) = delete;
  TPreparedBlocks& operator=(const TPreparedBlocks&) = delete;
  // Gives the blocks back, as Release does.
  ~TPreparedBlocks();

  // Maps blocks of these sizes (bytes) and faults them in on a thread at
  // idle priority; returns at once. The blocks ready already of the sizes
  // asked stay; the
  // others go back to the kernel. Sizes below LargeBlockSize, which come from
  // the ordinary heap, are left out, and so are those past KeptLargeLimit
  // bytes in all, which the kept blocks could not take when lent.
  void Prepare(const std::vector<std::size_t>& sizes);
  // Hands the blocks ready now to the large-block allocator and stops the
  // preparing, without waiting for it. For the step the blocks were made
  // ready for, at its start.
  void Lend() noexcept;
  // Gives the blocks back to the kernel and stops the preparing, without
  // waiting for it.
  void Release() noexcept;
  // The bytes of the blocks ready now.
  std::size_t ReadyBytes() const;
  // Whether blocks are asked for and every one of them is ready.
  bool Complete() const;

 private:
  struct TState;
  // Takes the state being prepared, stopping its thread, and gives back the
  // blocks of the states whose threads have ended.
  std::shared_ptr<TState> Take() noexcept;
  // Keeps a stopped state until its thread has let its blocks go.
  void Retire(std::shared_ptr<TState> state) noexcept;
  // Stops the preparing and hands each ready block to `give`.
  void HandOverReady(void (*give)(void*, std::size_t) noexcept) noexcept;

  // Guards the pointers: the preparing thread never takes it, so that a
  // thread of idle priority holds nothing a step could wait for.
  mutable std::mutex FLock;
  std::shared_ptr<TState> FState;
  std::vector<std::shared_ptr<TState>> FRetired;
};

}  // namespace classlib
