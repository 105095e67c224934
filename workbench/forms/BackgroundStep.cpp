// The steps of the windows: their turns, their worker, the busy cursor and
// the progress bar with its Cancel.
// Tested by: tests/BackgroundStepTest.cpp, tests/StepInputTableTest.cpp
#include "workbench/forms/BackgroundStep.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

#include "platform/ui/Guarded.h"
#include "platform/ui/UserDialogs.h"
#include "workbench/logic/HistoryFile.h"

namespace workbench {

namespace {

// The progress bar shows once a window's command has run this long.
constexpr int ProgressDelayMs = 300;

// What a worker tells, kept for the GUI thread to show after the work.
class TToldMessages final : public TUserMessages {
 public:
  struct TTold {
    std::string Text, Caption;
    TMessageButtons Buttons;
    TMessageIcon Icon;
  };
  std::vector<TTold> Told;

  TMessageResult MessageBox(const std::string& text, const std::string& caption, TMessageButtons buttons,
                            TMessageIcon icon) override {
    Told.push_back({text, caption, buttons, icon});
    return buttons == mbOK ? mrOK : mrCancel;
  }
};

struct TStepOptions {
  bool OnWorker = true;
  std::string Key;
  std::function<void()> Ended;
};

struct TStep {
  QPointer<QWidget> Window;
  ui::TUserDialogs* Dialogs = nullptr;
  TStepWork Work;
  std::function<void()> Then;
  TStepOptions Options;
  std::stop_source Stop;
  std::thread Thread;
  std::exception_ptr Failure;
  TToldMessages Told;
  bool Cancelled = false;
};

// A command, an edit or a step waiting for its turn.
struct TTurn {
  QPointer<QObject> Owner;
  std::string Key;
  std::function<void()> Action;
  // A step's end, when the turn is dropped before it ran.
  std::function<void()> Dropped;
};

// The steps of the GUI thread and what waits for them: one worker at a time.
// A child of the application, so that the worker ends with it.
class TStepQueue final : public QObject {
 public:
  static TStepQueue* Find() {
    return static_cast<TStepQueue*>(qApp->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly));
  }
  static TStepQueue& Of() {
    if (TStepQueue* queue = Find()) return *queue;
    return *new TStepQueue;
  }

  ~TStepQueue() override { CancelAll(); }

  bool Busy() const { return FWorker != nullptr || !FTurns.empty(); }

  TStepWorkHold SetHold(TStepWorkHold hold) { return std::exchange(FHold, std::move(hold)); }

  void Submit(TTurn turn) {
    if (!Busy()) {
      const TGuiPart part(*this);
      turn.Action();
      return;
    }
    if (!turn.Key.empty()) {
      for (std::size_t i = 0; i < FTurns.size();) {
        if (FTurns[i].Owner == turn.Owner && FTurns[i].Key == turn.Key) {
          Drop(i);
          if (i < FFront) --FFront;
        } else {
          ++i;
        }
      }
    }
    // What the running command asks comes before what waited already.
    if (FGuiParts > 0)
      FTurns.insert(FTurns.begin() + static_cast<std::ptrdiff_t>(FFront++), std::move(turn));
    else
      FTurns.push_back(std::move(turn));
  }

  void Begin(const std::shared_ptr<TStep>& step) {
    if (!step->Options.OnWorker) {
      struct TEnded {
        TStep& Step;
        ~TEnded() {
          if (Step.Options.Ended && Step.Window) Step.Options.Ended();
        }
      } ended{*step};
      QApplication::setOverrideCursor(Qt::BusyCursor);
      struct TCursor {
        ~TCursor() { QApplication::restoreOverrideCursor(); }
      } cursor;
      step->Work(std::stop_token(), *step->Dialogs);
      step->Then();
      return;
    }
    FWorker = step;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    ArmProgress(*step->Window);
    step->Thread = std::thread([this, step, hold = FHold] {
      try {
        if (hold) hold(step->Stop.get_token());
        step->Work(step->Stop.get_token(), step->Told);
      } catch (...) {
        step->Failure = std::current_exception();
      }
      QMetaObject::invokeMethod(this, [this, step] { WorkEnded(step); }, Qt::QueuedConnection);
    });
  }

  void Cancel(QWidget& window, bool wait) {
    const auto mine = [&](const TTurn& t) { return t.Owner.data() == &window; };
    for (std::size_t i = 0; i < FTurns.size();) {
      if (mine(FTurns[i])) {
        Drop(i);
        if (i < FFront) --FFront;
      } else {
        ++i;
      }
    }
    if (FWorker != nullptr && FWorker->Window.data() == &window) {
      FWorker->Cancelled = true;
      FWorker->Stop.request_stop();
      if (wait) EndWorkerNow();
    }
    DropProgress(window);
  }

  void CancelAll() {
    while (!FTurns.empty()) Drop(0);
    FFront = 0;
    if (FWorker != nullptr) {
      FWorker->Cancelled = true;
      FWorker->Stop.request_stop();
      EndWorkerNow();
    }
    for (TProgress& p : FProgress) Remove(p.Panel);
    FProgress.clear();
  }

 private:
  static constexpr const char* Name = "StepQueue";

  TStepQueue() : QObject(qApp) { setObjectName(Name); }

  // A part of a command that runs on the GUI thread: what it asks runs next.
  struct TGuiPart {
    TStepQueue& Queue;
    explicit TGuiPart(TStepQueue& queue) : Queue(queue) { ++Queue.FGuiParts; }
    ~TGuiPart() {
      if (--Queue.FGuiParts == 0) Queue.FFront = 0;
    }
  };

  // A worker cancelled for a window about to go: it stops within its next
  // check of the stop, and nothing of it is shown.
  // Takes turn i out of the queue; a step's end runs (its window lives).
  void Drop(std::size_t i) {
    TTurn turn = std::move(FTurns[i]);
    FTurns.erase(FTurns.begin() + static_cast<std::ptrdiff_t>(i));
    if (turn.Dropped && !turn.Owner.isNull()) {
      try {
        turn.Dropped();
      } catch (...) {
        ui::ShowException(std::current_exception());
      }
    }
  }

  void EndWorkerNow() {
    const std::shared_ptr<TStep> step = std::move(FWorker);
    FWorker.reset();
    if (step->Thread.joinable()) step->Thread.join();
    QApplication::restoreOverrideCursor();
    QMetaObject::invokeMethod(this, [this] { Dispatch(); }, Qt::QueuedConnection);
  }

  void WorkEnded(const std::shared_ptr<TStep>& step) {
    if (step->Thread.joinable()) step->Thread.join();
    if (FWorker != step) return;  // ended already, cancelled for its window's going
    FWorker.reset();
    QApplication::restoreOverrideCursor();
    if (step->Window) {
      const TGuiPart part(*this);
      ui::TUserDialogs& dialogs = *step->Dialogs;
      const bool shown = !step->Cancelled && !step->Stop.stop_requested();
      try {
        if (step->Options.Ended) step->Options.Ended();
        if (shown) {
          // A question asked on the worker was answered Cancel there: only
          // what it told is shown.
          for (const TToldMessages::TTold& t : step->Told.Told)
            if (t.Buttons == mbOK) dialogs.MessageBox(t.Text, t.Caption, t.Buttons, t.Icon);
          if (step->Failure) std::rethrow_exception(step->Failure);
          step->Then();
        }
      } catch (...) {
        dialogs.ShowException(std::current_exception());
      }
    }
    Dispatch();
  }

  void Dispatch() {
    while (FWorker == nullptr && !FTurns.empty()) {
      TTurn turn = std::move(FTurns.front());
      FTurns.pop_front();
      if (turn.Owner.isNull()) continue;
      const TGuiPart part(*this);
      try {
        turn.Action();
      } catch (...) {
        ui::ShowException(std::current_exception());
      }
    }
    for (std::size_t i = 0; i < FProgress.size();) {
      QWidget* window = FProgress[i].Window.data();
      if (window == nullptr || !WindowBusy(*window)) {
        Remove(FProgress[i].Panel);
        FProgress.erase(FProgress.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }

  bool WindowBusy(const QWidget& window) const {
    if (FWorker != nullptr && FWorker->Window.data() == &window) return true;
    return std::any_of(FTurns.begin(), FTurns.end(), [&](const TTurn& t) { return t.Owner.data() == &window; });
  }

  // The progress of a window's command: armed by its first worker, shown
  // after a delay while the window still has a step, gone once it has none.
  struct TProgress {
    QPointer<QWidget> Window;
    QPointer<QWidget> Panel;  // the timer at first, then the bar, its button and Escape
  };
  std::vector<TProgress> FProgress;

  void ArmProgress(QWidget& window) {
    for (const TProgress& p : FProgress)
      if (p.Window.data() == &window) return;
    // The timer lives on the window's panel slot: one object goes with it.
    auto* holder = new QWidget(&window);
    holder->setObjectName("StepProgress");
    holder->hide();
    auto* timer = new QTimer(holder);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, holder, [this, holder, w = QPointer<QWidget>(&window)] {
      if (w && WindowBusy(*w)) ShowProgress(*w, *holder);
    });
    timer->start(ProgressDelayMs);
    FProgress.push_back({&window, holder});
  }

  void ShowProgress(QWidget& window, QWidget& panel) {
    auto* layout = new QHBoxLayout(&panel);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QProgressBar(&panel);
    bar->setObjectName("StepProgressBar");
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    auto* cancel = new QPushButton("Отмена", &panel);
    cancel->setObjectName("StepCancel");
    cancel->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(bar, 1);
    layout->addWidget(cancel);
    const QPointer<QWidget> w(&window);
    const auto cancelNow = [this, w] {
      if (w) Cancel(*w, false);
    };
    connect(cancel, &QPushButton::clicked, this, cancelNow);
    // Escape anywhere in the window, while the bar is there: the shortcut
    // belongs to the window and goes with the panel.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    escape->setObjectName("StepCancelShortcut");
    connect(&panel, &QObject::destroyed, escape, &QObject::deleteLater);
    connect(escape, &QShortcut::activated, this, cancelNow);
    const int width = std::min(400, std::max(window.width() - 40, 120));
    panel.setGeometry((window.width() - width) / 2, std::max(window.height() - 70, 0), width, 32);
    panel.setAutoFillBackground(true);
    panel.show();
    panel.raise();
  }

  // Hidden now, freed from the event loop: its Cancel may be what asks.
  static void Remove(const QPointer<QWidget>& panel) {
    if (panel.isNull()) return;
    panel->hide();
    panel->deleteLater();
  }

  void DropProgress(QWidget& window) {
    for (std::size_t i = 0; i < FProgress.size(); ++i)
      if (FProgress[i].Window.data() == &window) {
        Remove(FProgress[i].Panel);
        FProgress.erase(FProgress.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }

  std::shared_ptr<TStep> FWorker;
  std::deque<TTurn> FTurns;
  TStepWorkHold FHold;
  // The GUI parts of the command under way (they nest), and how many turns
  // they have asked for at the queue's front.
  int FGuiParts = 0;
  std::size_t FFront = 0;
};

}  // namespace

void StartStep(QWidget& window, ui::TUserDialogs& dialogs, TStepWork work, std::function<void()> then,
               bool onWorker, std::string key, std::function<void()> ended) {
  auto step = std::make_shared<TStep>();
  step->Window = &window;
  step->Dialogs = &dialogs;
  step->Work = std::move(work);
  step->Then = std::move(then);
  step->Options = {onWorker, key, std::move(ended)};
  TStepQueue& queue = TStepQueue::Of();
  std::function<void()> dropped = step->Options.Ended;
  queue.Submit({&window, std::move(key), [&queue, step] { queue.Begin(step); }, std::move(dropped)});
}

void RunAfterSteps(QObject& owner, const std::string& key, std::function<void()> action) {
  TStepQueue::Of().Submit({&owner, key, std::move(action), {}});
}

void BindStepCommand(ui::TUserDialogs& dialogs, QAction& action, QObject& owner, std::function<void()> command) {
  const std::string key = "command:" + action.objectName().toStdString();
  QObject::connect(&action, &QAction::triggered, &owner,
                   [&owner, key, guarded = ui::Guarded(dialogs, std::move(command))] {
                     RunAfterSteps(owner, key, guarded);
                   });
}

bool StepRunning() {
  const TStepQueue* queue = TStepQueue::Find();
  return queue != nullptr && queue->Busy();
}

TStepWorkHold SetStepWorkHold(TStepWorkHold hold) { return TStepQueue::Of().SetHold(std::move(hold)); }

void CancelSteps(QWidget& window, bool wait) {
  if (TStepQueue* queue = TStepQueue::Find()) queue->Cancel(window, wait);
}

void CancelAllSteps() {
  if (TStepQueue* queue = TStepQueue::Find()) queue->CancelAll();
}

void LoadHistory(QWidget& window, ui::TUserDialogs& dialogs, const std::string& fileName,
                 std::function<void()> loaded) {
  if (!ConfirmLargeHistoryFile(fileName, dialogs)) return;
  const bool longFile = IsLongFile(fileName, LongStepBars * static_cast<std::uintmax_t>(HistoryBarSize1));
  struct TLoad {
    THistory Read;
    bool Done = false;
  };
  auto load = std::make_shared<TLoad>();
  // The same history again (the file opened in another window) comes back
  // with the loaded arrays, which the windows share; History itself changes
  // on the GUI thread only.
  auto known = std::make_shared<const THistory>(History);
  StartStep(
      window, dialogs,
      [fileName, load, known](std::stop_token stop, TUserMessages& m) {
        load->Done = LoadHistoryFile(fileName, m, load->Read, known.get(), stop, true);
      },
      [load, loaded = std::move(loaded)] {
        if (!load->Done) return;
        History = std::move(load->Read);
        loaded();
      },
      longFile);
}

bool IsLongFile(const std::string& fileName, std::uintmax_t bytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(fileName, error);
  return !error && size >= bytes;
}

}  // namespace workbench
