// The generator's design thread and the count of running design threads.
// Tested by: tests/GeneratorDesignTest.cpp
#include "workbench/forms/RemezThread.h"

#include "workbench/forms/ThreadCount.h"

namespace workbench {

namespace {

// A single counter for the whole process, made at its first use. Every design thread reports its
// start and its end to it, and both free functions at the end of the file read it.
TThreadCount& DesignThreads() {
  static TThreadCount count;
  return count;
}

}  // namespace

TRemezThread::TRemezThread(std::shared_ptr<TDesignRun> run, std::shared_ptr<TGeneratorLink> link)
    : FRun(std::move(run)), FLink(std::move(link)) {
  // The thread frees itself once Execute returns, and its destructor then reports the end.
  // Counting the start here, before the thread runs, lets WaitForDesignThreads see a thread that
  // has not started yet.
  SetFreeOnTerminate(true);
  DesignThreads().Started();
}

TRemezThread::~TRemezThread() { DesignThreads().Ended(); }

void TRemezThread::Execute() {
  TDesignRun& run = *FRun;
  TExchangeMonitor monitor;
  // The design checks through this whether to go on; setting run.Running to false asks it to stop.
  monitor.Running = [&run] { return run.Running.load(); };
  monitor.OnRound = [&](int round) {
    // Only orders above StatusReportOrder report their rounds in the status line.
    if (run.Order <= StatusReportOrder) return;
    const std::string status = "Расчет импульсной характеристики фильтра [n=" + std::to_string(run.Order) + "] (шаг " +
                               std::to_string(round) + ")...";
    // Runs on the window's thread. A null FLink->Form means the window has gone, and the report is
    // dropped.
    Synchronize([this, &status] {
      if (FLink->Form != nullptr) FLink->Form->SyncShowStatus(FRun->Number, status, false);
    });
  };

  TDesignStatus status = dsDone;
  std::string failure;
  try {
    status = DesignImpulseResponse(run.Workspace, run.FilterType, run.Order, run.Method, &monitor);
    // A failure reported as a status carries its text in the workspace, and a thrown one carries
    // it in the exception. Both end as dsLibraryFailed with the text in failure.
    if (status == dsLibraryFailed) failure = LibraryFailureMessage(run.Workspace);
  } catch (const classlib::Exception& e) {
    status = dsLibraryFailed;
    failure = e.Message();
  } catch (const std::exception& e) {
    status = dsLibraryFailed;
    failure = e.what();
  }
  if (status == dsIterationLimit) {
    Synchronize([this] {
      if (FLink->Form != nullptr) FLink->Form->SyncShowStatus(FRun->Number, {}, true);
    });
  }
  {
    // Status, Failure and Finished are written together under run.Lock, so a reader holding the
    // lock sees all three from the same run.
    std::lock_guard lock(run.Lock);
    run.Status = status;
    run.Failure = failure;
    run.Finished = true;
  }
  // The window hears last, after the run is marked finished.
  Synchronize([this] {
    if (FLink->Form != nullptr) FLink->Form->SyncDesignDone(*FRun);
  });
}

int RunningDesignThreads() { return DesignThreads().Running(); }

void WaitForDesignThreads() { DesignThreads().WaitForAll(); }

}  // namespace workbench
