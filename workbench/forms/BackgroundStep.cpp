// The worker of a window's long step, its wait cursor and busy bar.
// Tested by: tests/BackgroundStepTest.cpp
#include "workbench/forms/BackgroundStep.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include "platform/classlib/Threads.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/UserDialogs.h"
#include "workbench/forms/WaitCursor.h"
#include "workbench/logic/HistoryFile.h"

namespace workbench {

namespace {

// The busy bar shows once a step has run this long.
constexpr int BusyBarDelayMs = 1000;

// The steps that run now, counted on the GUI thread only.
int& RunningSteps() {
  static int count = 0;
  return count;
}

// The step whose worker runs now, and the loops of the steps asked for
// meanwhile, which wait for its work to end.
struct TWorkerStep {
  std::vector<QEventLoop*> Waiting;
};
TWorkerStep*& WorkerStep() {
  static TWorkerStep* step = nullptr;
  return step;
}

// What waits for the steps to end, in the order asked.
struct TAfterSteps {
  QPointer<QObject> Owner;
  std::string Key;
  std::function<void()> Action;
};
std::vector<TAfterSteps>& AfterSteps() {
  static std::vector<TAfterSteps> actions;
  return actions;
}

void RunAfterStepsNow() {
  if (StepRunning()) return;  // the end of that step calls again
  std::vector<TAfterSteps> actions = std::move(AfterSteps());
  AfterSteps().clear();
  for (TAfterSteps& a : actions) {
    if (a.Owner.isNull()) continue;
    try {
      a.Action();
    } catch (...) {
      ui::ShowException(std::current_exception());
    }
  }
}

// The messages of a worker, each asked on the GUI thread. While the user
// reads one the step waits for the user, not the other way round: the busy
// bar goes, and its second starts again after the answer.
class TGuiThreadMessages final : public TUserMessages {
 public:
  TGuiThreadMessages(TUserMessages& target, std::function<void(bool asking)> asking)
      : FTarget(target), FAsking(std::move(asking)) {}
  TMessageResult MessageBox(const std::string& text, const std::string& caption, TMessageButtons buttons,
                            TMessageIcon icon) override {
    TMessageResult result = mrCancel;
    classlib::Synchronize([&] {
      FAsking(true);
      struct TAnswered {
        const std::function<void(bool)>& Asking;
        ~TAnswered() { Asking(false); }
      } answered{FAsking};
      // The question's loop would hand the input typed so far to the
      // windows it blocks, or answer itself with it.
      ui::SetAsideHeldInput();
      result = FTarget.MessageBox(text, caption, buttons, icon);
    });
    return result;
  }

 private:
  TUserMessages& FTarget;
  std::function<void(bool asking)> FAsking;
};

// A bar that runs to and fro, low in the middle of the window.
void ShowBusyBar(QWidget& window, QPointer<QProgressBar>& bar) {
  bar = new QProgressBar(&window);
  bar->setObjectName("StepBusyBar");
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  const int width = std::min(320, std::max(window.width() - 40, 80));
  bar->setGeometry((window.width() - width) / 2, std::max(window.height() - 60, 0), width, 20);
  bar->show();
  bar->raise();
}

}  // namespace

bool StepRunning() { return RunningSteps() > 0; }

void RunAfterSteps(QObject& owner, const std::string& key, std::function<void()> action) {
  if (!StepRunning()) {
    action();
    return;
  }
  std::vector<TAfterSteps>& actions = AfterSteps();
  std::erase_if(actions, [&](const TAfterSteps& a) { return a.Owner == &owner && a.Key == key; });
  actions.push_back({&owner, key, std::move(action)});
}

void RunStep(QWidget& window, TUserMessages& messages, const std::function<void(TUserMessages& messages)>& work,
             bool onWorker, const std::function<void()>& first) {
  TWaitCursor wait(messages);
  if (!onWorker) {
    if (first) first();
    work(wait);
    return;
  }
  ++RunningSteps();
  struct TCount {
    ~TCount() {
      if (--RunningSteps() == 0 && !AfterSteps().empty()) QTimer::singleShot(0, qApp, RunAfterStepsNow);
    }
  } count;
  // Ends before the count: the hold's end turns the event loop to take the
  // input typed during the step aside, and the step still runs there, so
  // that nothing waiting for the steps starts inside its end.
  const ui::TInputHold hold;
  // Asked for while another step's worker runs (by something that did not
  // wait for the steps to end): this one waits for that work first, so that
  // no two workers ever run at once.
  while (TWorkerStep* running = WorkerStep()) {
    QEventLoop waiting;
    running->Waiting.push_back(&waiting);
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
  }
  QEventLoop loop;
  std::exception_ptr failure;
  TWorkerStep step;
  WorkerStep() = &step;
  struct TWorkerEnded {
    TWorkerStep& Step;
    ~TWorkerEnded() {
      if (WorkerStep() == &Step) WorkerStep() = nullptr;
    }
  } ended{step};

  QPointer<QProgressBar> bar;
  QTimer busy;
  busy.setSingleShot(true);
  QObject::connect(&busy, &QTimer::timeout, &loop, [&] { ShowBusyBar(window, bar); });
  busy.start(BusyBarDelayMs);
  TGuiThreadMessages workerMessages(wait, [&](bool asking) {
    delete bar.data();
    if (asking)
      busy.stop();
    else
      busy.start(BusyBarDelayMs);
  });

  const auto workEnded = [&] {
    WorkerStep() = nullptr;
    for (QEventLoop* waiting : step.Waiting) waiting->quit();
    loop.quit();
  };
  std::thread worker;
  const auto startWorker = [&] {
    worker = std::thread([&] {
      try {
        work(workerMessages);
      } catch (...) {
        failure = std::current_exception();
      }
      QMetaObject::invokeMethod(&loop, workEnded, Qt::QueuedConnection);
    });
  };
  // A timer rather than a queued call: the event loop first runs what waited
  // (the repaints queued so far, the timers already due), so that first, a
  // window's first paint, is a stretch of its own.
  QTimer firstTimer;
  if (first) {
    firstTimer.setSingleShot(true);
    QObject::connect(&firstTimer, &QTimer::timeout, &loop, [&] {
      try {
        first();
      } catch (...) {
        failure = std::current_exception();
        workEnded();
        return;
      }
      startWorker();
    });
    firstTimer.start(0);
  } else {
    startWorker();
  }
  // The user's input waits in the queue: the window answers everything else.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (worker.joinable()) worker.join();
  busy.stop();
  delete bar.data();
  if (failure) std::rethrow_exception(failure);
}

bool LoadHistory(QWidget& window, TUserMessages& messages, const std::string& fileName) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(fileName, error);
  const bool longFile = !error && size / static_cast<std::uintmax_t>(HistoryBarSize1) >= LongStepBars;
  THistory loaded;
  bool read = false;
  // Only the GUI thread writes History, and it does not while the step runs.
  const THistory& current = History;
  // The same history again (the file opened in another window) comes back
  // with the loaded arrays, which the windows share.
  RunStep(window, messages, [&](TUserMessages& m) { read = LoadHistoryFile(fileName, m, loaded, &current); },
          longFile);
  if (read) History = std::move(loaded);
  return read;
}

}  // namespace workbench
