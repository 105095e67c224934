// Worker threads and the dispatchers of synchronised calls.
// Tested by: tests/ThreadsTest.cpp.
#include "platform/classlib/Threads.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace classlib {

namespace {

// The installed dispatcher and the GUI thread: process-wide by nature, as
// there is one GUI thread. Held by shared_ptr so a call in flight keeps the
// dispatcher it started with when another is installed.
struct TSyncState {
  std::mutex Lock;
  std::shared_ptr<const TSyncDispatcher> Dispatcher;
  std::thread::id MainThread;
};

TSyncState& State() {
  static TSyncState state;
  return state;
}

std::shared_ptr<const TSyncDispatcher> CurrentDispatcher() {
  std::lock_guard lock(State().Lock);
  return State().Dispatcher;
}

// Calls waiting for the GUI thread, each on its worker's stack until it has
// run: the worker waits for Done, and nothing touches the call once Done is
// set. Every hand-over goes through Lock, so a race detector sees the GUI
// thread's reads and writes of a worker's stack ordered between the worker's
// queueing and its return.
struct TSyncQueue {
  struct TPending {
    const std::function<void()>* Call;
    bool Done = false;
    bool Dropped = false;  // no thread will run it
  };
  std::mutex Lock;
  std::condition_variable Arrived;
  std::condition_variable Ran;
  std::deque<TPending*> Pending;

  // Queues call, tells the GUI thread through wake (when given; false: it
  // could not) and waits until the call has run or can no longer run.
  void Dispatch(const std::function<void()>& call, const std::function<bool()>& wake = {}) {
    TPending pending{&call};
    std::unique_lock lock(Lock);
    Pending.push_back(&pending);
    Arrived.notify_all();
    if (wake) {
      lock.unlock();
      std::exception_ptr failure;
      bool woken = false;
      try {
        woken = wake();
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      // Unless the GUI thread has taken the call already, it leaves with us.
      const auto queued = std::find(Pending.begin(), Pending.end(), &pending);
      if (!woken && queued != Pending.end()) {
        Pending.erase(queued);
        if (failure) std::rethrow_exception(failure);
        throw EThread("No application object for synchronised calls");
      }
    }
    Ran.wait(lock, [&] { return pending.Done || pending.Dropped; });
    if (pending.Dropped) throw EThread("The application ended before a synchronised call could run");
  }

  // Runs the oldest call waiting; false when none waits.
  bool RunNext() {
    std::unique_lock lock(Lock);
    if (Pending.empty()) return false;
    TPending* pending = Pending.front();
    Pending.pop_front();
    lock.unlock();
    (*pending->Call)();
    lock.lock();
    pending->Done = true;
    Ran.notify_all();
    return true;
  }

  // Runs the calls waiting now (not those queued meanwhile), after waiting up
  // to timeoutMs for the first; true when any ran.
  bool RunPending(int timeoutMs) {
    std::size_t waiting = 0;
    {
      std::unique_lock lock(Lock);
      if (Pending.empty() && timeoutMs > 0)
        Arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !Pending.empty(); });
      waiting = Pending.size();
    }
    bool ran = false;
    for (; waiting > 0 && RunNext(); --waiting) ran = true;
    return ran;
  }

  // Tells the workers of the calls still queued that none will run.
  void DropPending() {
    std::lock_guard lock(Lock);
    for (TPending* pending : Pending) pending->Dropped = true;
    Pending.clear();
    Ran.notify_all();
  }
};

// The queued dispatcher's calls, run by CheckSynchronize.
TSyncQueue& Queue() {
  static TSyncQueue queue;
  return queue;
}

// The Qt dispatcher's calls. Qt's own blocking call hands the call over and
// back through a semaphore and a reference count inside Qt, which
// ThreadSanitizer cannot see: the worker freed the function object that
// carried the call after the GUI thread had read it, in no order the sanitizer
// knew of. Here Qt carries only a wake-up with nothing of ours in it: what a
// call reads and writes on the worker's stack is ordered by our lock alone,
// and nothing in Qt points into that stack.
TSyncQueue& QtQueue() {
  static TSyncQueue queue;
  return queue;
}

}  // namespace

void InstallSyncDispatcher(TSyncDispatcher dispatcher) {
  auto shared = std::make_shared<const TSyncDispatcher>(std::move(dispatcher));
  std::lock_guard lock(State().Lock);
  State().Dispatcher = std::move(shared);
  State().MainThread = std::this_thread::get_id();
}

void InstallDirectSyncDispatcher() {
  std::lock_guard lock(State().Lock);
  State().Dispatcher.reset();
  State().MainThread = std::thread::id();
}

void InstallQueuedSyncDispatcher() {
  TSyncDispatcher dispatcher;
  dispatcher.Dispatch = [](const std::function<void()>& call) { Queue().Dispatch(call); };
  dispatcher.Pump = [] { Queue().RunPending(0); };
  InstallSyncDispatcher(std::move(dispatcher));
}

void InstallQtSyncDispatcher() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) throw EThread("No application object for synchronised calls");
  if (QThread::currentThread() != app->thread())
    throw EThread("Synchronised calls must be installed from the application's thread");
  // A worker waits for its call as long as the GUI thread takes to run it (a
  // call may ask the user), but no longer than the application lives: its
  // end deletes the wake-ups not yet delivered, and nothing would run the
  // calls they stood for.
  QObject::connect(app, &QObject::destroyed, [] { QtQueue().DropPending(); });
  TSyncDispatcher dispatcher;
  dispatcher.Dispatch = [](const std::function<void()>& call) {
    if (QCoreApplication::instance() == nullptr) throw EThread("No application object for synchronised calls");
    // One wake-up per call, each running one call, as a queued call of its
    // own would: a call that asks the user lets the next run meanwhile.
    QtQueue().Dispatch(call, [] {
      QCoreApplication* application = QCoreApplication::instance();
      return application != nullptr &&
             QMetaObject::invokeMethod(application, [] { QtQueue().RunNext(); }, Qt::QueuedConnection);
    });
  };
  // Only the queued calls, not input events: a click handled while the GUI
  // thread waits for a worker could free what the worker is about to use.
  dispatcher.Pump = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); };
  InstallSyncDispatcher(std::move(dispatcher));
}

std::thread::id MainThreadID() {
  std::lock_guard lock(State().Lock);
  return State().MainThread;
}

bool CheckSynchronize(int timeoutMs) {
  if (std::this_thread::get_id() != MainThreadID()) return false;
  return Queue().RunPending(timeoutMs);
}

void Synchronize(const std::function<void()>& fn) {
  const auto dispatcher = CurrentDispatcher();
  if (!dispatcher || !dispatcher->Dispatch || std::this_thread::get_id() == MainThreadID()) {
    fn();
    return;
  }
  std::exception_ptr error;
  const std::function<void()> call = [&] {
    try {
      fn();
    } catch (...) {
      error = std::current_exception();
    }
  };
  dispatcher->Dispatch(call);
  if (error) std::rethrow_exception(error);
}

// ---------------------------------------------------------------------------
// TThread

TThread::TThread() = default;

TThread::~TThread() {
  // A thread that frees itself is deleted only by itself, after Execute.
  if (!Started() || FreeOnTerminate()) return;
  Terminate();
  try {
    WaitFor();
  } catch (...) {
    // A destructor cannot report; the thread has ended either way.
  }
}

std::exception_ptr TThread::FatalException() const {
  std::lock_guard lock(FLock);
  return FFatal;
}

void TThread::Start() {
  std::lock_guard lock(FLock);
  if (FStarted.exchange(true)) throw EThread("Thread already started");
  // Run waits for this lock, so FThread is assigned before it can detach itself.
  FThread = std::thread(&TThread::Run, this);
}

void TThread::Synchronize(const std::function<void()>& fn) { classlib::Synchronize(fn); }

void TThread::Run() {
  { std::lock_guard wait(FLock); }
  std::exception_ptr error;
  try {
    Execute();
  } catch (...) {
    error = std::current_exception();
  }
  if (OnTerminate) {
    try {
      classlib::Synchronize([this] { OnTerminate(*this); });
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  const bool freeItself = FreeOnTerminate();
  {
    std::lock_guard lock(FLock);
    FFatal = error;
    if (freeItself) FThread.detach();
    FFinished.store(true);
  }
  FFinishedSignal.notify_all();
  if (freeItself) delete this;
}

int TThread::WaitFor() {
  if (!Started()) throw EThread("Cannot wait for a thread that was not started");
  if (FreeOnTerminate()) throw EThread("Cannot wait for a thread that frees itself");
  {
    std::lock_guard lock(FLock);
    if (FThread.get_id() == std::this_thread::get_id()) throw EThread("A thread cannot wait for itself");
  }
  const bool onMainThread = std::this_thread::get_id() == MainThreadID();
  const auto dispatcher = CurrentDispatcher();
  std::unique_lock lock(FLock);
  while (!Finished()) {
    if (onMainThread && dispatcher && dispatcher->Pump) {
      FFinishedSignal.wait_for(lock, std::chrono::milliseconds(5), [&] { return Finished(); });
      lock.unlock();
      dispatcher->Pump();
      lock.lock();
    } else {
      FFinishedSignal.wait(lock, [&] { return Finished(); });
    }
  }
  // Run no longer needs the lock once finished, so joining under it is safe
  // and keeps two waiters from joining at once.
  if (FThread.joinable()) FThread.join();
  return ReturnValue();
}

}  // namespace classlib
