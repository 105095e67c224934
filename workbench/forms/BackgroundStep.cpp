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
#include <QThread>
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
  TStepOutput Output = soWindow;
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
  // Its worker has ended (its end came from the worker's last call).
  bool WorkDone = false;
  // The busy cursor is up for it.
  bool Cursor = false;
};

// A command, an edit or a step waiting for its turn.
struct TTurn {
  QPointer<QObject> Owner;
  std::string Key;
  std::function<void()> Action;
  // A step's end, when the turn is dropped before it ran.
  std::function<void()> Dropped;
  // The turn begins a step on a worker.
  bool StartsWorker = false;
};

// The steps of the GUI thread and what waits for them: one worker at a time.
// A child of the application, so that the worker ends with it.
//
// Everything runs from one place, Advance: a worker's end, what follows it,
// the turns in order. While a turn, or what follows a step, runs (a GUI
// part, FGuiParts), Advance waits for it to end: a modal box that the part
// shows runs a loop of Qt's, and nothing of the queue runs inside it. What
// the part itself asks (at its own loop level) goes to the queue's front;
// what is asked from inside such a loop goes to the back.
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

  bool Busy() const { return FWorker != nullptr || FShowing != nullptr || !FTurns.empty() || !FFinishing.empty(); }

  void Hold() { ++FHeld; }
  void Release() {
    if (--FHeld > 0 || !FAdvanceWaits) return;
    FAdvanceWaits = false;
    PostAdvance();
  }

  TStepWorkHold SetWorkHold(TStepWorkHold hold) { return std::exchange(FWorkHold, std::move(hold)); }

  void Submit(TTurn turn) {
    const bool nested = InNestedLoop();
    if (!nested && FHeld == 0 && FWorker == nullptr && FShowing == nullptr && !Blocked(turn) &&
        NextTurn() == NoTurn && !Waits(turn.Owner.data())) {
      const TGuiPart part(*this);
      turn.Action();
      return;
    }
    if (!turn.Key.empty()) {
      for (std::size_t i = 0; i < FTurns.size();) {
        if (FTurns[i].Owner == turn.Owner && FTurns[i].Key == turn.Key) {
          Drop(i);
        } else {
          ++i;
        }
      }
    }
    // What the running part asks comes before what waited already; what is
    // asked inside a loop it runs waits for it like the rest.
    if (FGuiParts > 0 && !nested)
      FTurns.insert(FTurns.begin() + static_cast<std::ptrdiff_t>(FFront++), std::move(turn));
    else
      FTurns.push_back(std::move(turn));
    PostAdvance();
  }

  void Begin(const std::shared_ptr<TStep>& step) {
    if (!step->Options.OnWorker) {
      // The busy cursor stays over what follows too, the windows it shows.
      QApplication::setOverrideCursor(Qt::BusyCursor);
      struct TCursor {
        ~TCursor() { QApplication::restoreOverrideCursor(); }
      } cursor;
      try {
        step->Work(std::stop_token(), step->Told);
      } catch (...) {
        step->Failure = std::current_exception();
      }
      step->WorkDone = true;
      Conclude(step);
      return;
    }
    FWorker = step;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    step->Cursor = true;
    ArmProgress(*step->Window);
    step->Thread = std::thread([this, step, hold = FWorkHold] {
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
      } else {
        ++i;
      }
    }
    if (FWorker != nullptr && FWorker->Window.data() == &window) {
      const std::shared_ptr<TStep> step = std::move(FWorker);
      FWorker.reset();
      step->Cancelled = true;
      step->Stop.request_stop();
      // The cursor and the bar go now. Unless the window is going, the work
      // ends on its own within its next look at the stop, and the queue goes
      // on meanwhile (Blocked).
      RestoreCursor(*step);
      if (wait)
        JoinWorker(*step);
      else
        FFinishing.push_back(step);
    }
    if (FShowing != nullptr && FShowing->Window.data() == &window) FShowing->Cancelled = true;
    if (wait) {
      // The window is about to free what its work reads.
      for (std::size_t i = 0; i < FFinishing.size();) {
        if (FFinishing[i]->Window.data() == &window || FFinishing[i]->Window.isNull()) {
          JoinWorker(*FFinishing[i]);
          FFinishing.erase(FFinishing.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          ++i;
        }
      }
    }
    DropProgress(window);
    PostAdvance();
  }

  void CancelAll() {
    while (!FTurns.empty()) Drop(0);
    FFront = 0;
    if (FWorker != nullptr) {
      FWorker->Cancelled = true;
      FWorker->Stop.request_stop();
      FFinishing.push_back(std::move(FWorker));
      FWorker.reset();
    }
    for (const std::shared_ptr<TStep>& step : FFinishing) {
      step->Cancelled = true;
      step->Stop.request_stop();
    }
    for (const std::shared_ptr<TStep>& step : FFinishing) JoinWorker(*step);
    FFinishing.clear();
    if (FShowing != nullptr) {
      FShowing->Cancelled = true;
      FShowing.reset();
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
    explicit TGuiPart(TStepQueue& queue) : Queue(queue) {
      if (Queue.FGuiParts++ == 0) Queue.FPartLoopLevel = LoopLevel();
    }
    ~TGuiPart() {
      if (--Queue.FGuiParts > 0) return;
      Queue.FFront = 0;
      if (Queue.FAdvanceWaits && Queue.FHeld == 0) {
        Queue.FAdvanceWaits = false;
        Queue.PostAdvance();
      }
    }
  };

  static int LoopLevel() { return QThread::currentThread()->loopLevel(); }

  // Whether this runs inside a loop that a GUI part runs (its modal box).
  bool InNestedLoop() const { return FGuiParts > 0 && LoopLevel() > FPartLoopLevel; }

  // A turn that may not run before a cancelled worker has ended: the next
  // worker (one at a time), and a turn of a window whose memory that work
  // writes.
  bool Blocked(const TTurn& turn) const {
    for (const std::shared_ptr<TStep>& step : FFinishing) {
      if (turn.StartsWorker) return true;
      if (step->Options.Output == soWindow && step->Window.data() == turn.Owner.data()) return true;
    }
    return false;
  }

  static constexpr std::size_t NoTurn = static_cast<std::size_t>(-1);

  // The first turn that may run now: turns run in the order asked, but one
  // held by a cancelled worker's end (Blocked) holds only its owner's later
  // turns, and the steps.
  std::size_t NextTurn() const {
    std::vector<const QObject*> held;
    for (std::size_t i = 0; i < FTurns.size(); ++i) {
      const QObject* owner = FTurns[i].Owner.data();
      if (std::find(held.begin(), held.end(), owner) != held.end()) continue;
      if (!Blocked(FTurns[i])) return i;
      held.push_back(owner);
    }
    return NoTurn;
  }

  // Whether a turn of owner's waits.
  bool Waits(const QObject* owner) const {
    return std::any_of(FTurns.begin(), FTurns.end(), [&](const TTurn& t) { return t.Owner.data() == owner; });
  }

  // Takes turn i out of the queue; a step's end runs (its window lives).
  void Drop(std::size_t i) {
    TTurn turn = std::move(FTurns[i]);
    FTurns.erase(FTurns.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < FFront) --FFront;
    if (turn.Dropped && !turn.Owner.isNull()) {
      try {
        turn.Dropped();
      } catch (...) {
        ui::ShowException(std::current_exception());
      }
    }
  }

  static void RestoreCursor(TStep& step) {
    if (!step.Cursor) return;
    step.Cursor = false;
    QApplication::restoreOverrideCursor();
  }

  static void JoinWorker(TStep& step) {
    if (step.Thread.joinable()) step.Thread.join();
    RestoreCursor(step);
  }

  void WorkEnded(const std::shared_ptr<TStep>& step) {
    JoinWorker(*step);
    step->WorkDone = true;
    Advance();
  }

  void PostAdvance() {
    if (FAdvancePosted) return;
    FAdvancePosted = true;
    QMetaObject::invokeMethod(this, [this] { Advance(); }, Qt::QueuedConnection);
  }

  // Runs what may run now: the ends of cancelled workers, the end of the
  // worker, then the turns in order.
  void Advance() {
    FAdvancePosted = false;
    if (FGuiParts > 0 || FHeld > 0) {
      FAdvanceWaits = true;
      return;
    }
    for (std::size_t i = 0; i < FFinishing.size();) {
      const std::shared_ptr<TStep> step = FFinishing[i];
      if (!step->WorkDone) {
        ++i;
        continue;
      }
      FFinishing.erase(FFinishing.begin() + static_cast<std::ptrdiff_t>(i));
      RunEnded(*step);
    }
    if (FWorker != nullptr && FWorker->WorkDone) {
      const std::shared_ptr<TStep> step = std::move(FWorker);
      FWorker.reset();
      Conclude(step);
    }
    for (std::size_t i; FWorker == nullptr && FShowing == nullptr && (i = NextTurn()) != NoTurn;) {
      TTurn turn = std::move(FTurns[i]);
      FTurns.erase(FTurns.begin() + static_cast<std::ptrdiff_t>(i));
      if (turn.Owner.isNull()) continue;
      // A command that runs after a step (its dialog up for as long as the
      // user takes) shows no bar of that step.
      DropIdleProgress(&turn);
      const TGuiPart part(*this);
      try {
        turn.Action();
      } catch (...) {
        ui::ShowException(std::current_exception());
      }
    }
    DropIdleProgress(nullptr);
  }

  // The bars of windows with no step under way, none waiting, and none about
  // to begin (running).
  void DropIdleProgress(const TTurn* running) {
    for (std::size_t i = 0; i < FProgress.size();) {
      QWidget* window = FProgress[i].Window.data();
      const bool begins = running != nullptr && running->StartsWorker && running->Owner.data() == window;
      if (window == nullptr || (!begins && !WindowBusy(*window))) {
        Remove(FProgress[i].Panel);
        FProgress.erase(FProgress.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }

  // A cancelled step's end, once its work is over.
  void RunEnded(TStep& step) {
    if (!step.Options.Ended || !step.Window) return;
    const TGuiPart part(*this);
    try {
      step.Options.Ended();
    } catch (...) {
      ui::ShowException(std::current_exception());
    }
  }

  // A step whose work is over: what it told, one box after another, then
  // what follows it. The queue waits meanwhile (FShowing).
  void Conclude(const std::shared_ptr<TStep>& step) {
    if (!step->Window || step->Cancelled || step->Stop.stop_requested()) {
      RunEnded(*step);
      PostAdvance();
      return;
    }
    FShowing = step;
    Tell(step, 0);
  }

  // The told messages from the i-th on. A question asked on the worker was
  // answered Cancel there: only what it told is shown.
  void Tell(const std::shared_ptr<TStep>& step, std::size_t i) {
    const std::vector<TToldMessages::TTold>& told = step->Told.Told;
    while (i < told.size() && told[i].Buttons != mbOK) ++i;
    if (i == told.size() || step->Cancelled || !step->Window) {
      Follow(step);
      return;
    }
    const TToldMessages::TTold& t = told[i];
    step->Dialogs->OpenMessage(t.Text, t.Caption, t.Icon, [this, step, i] { Tell(step, i + 1); });
  }

  // What follows a step: its end, then (unless it failed or was cancelled)
  // its continuation; a failure shows in a box of its own.
  void Follow(const std::shared_ptr<TStep>& step) {
    // What follows runs as the step's part: what it asks runs at once or next.
    if (FShowing == step) FShowing.reset();
    std::exception_ptr failure = step->Failure;
    const bool shown = step->Window && !step->Cancelled;
    if (step->Window) {
      const TGuiPart part(*this);
      try {
        if (step->Options.Ended) step->Options.Ended();
        if (shown && !failure) step->Then();
      } catch (...) {
        failure = std::current_exception();
      }
    }
    if (failure && shown) {
      FShowing = step;
      step->Dialogs->OpenException(failure, [this, step] { Shown(step); });
      return;
    }
    Shown(step);
  }

  void Shown(const std::shared_ptr<TStep>& step) {
    if (FShowing == step) FShowing.reset();
    Advance();
  }

  // Whether a step of window's runs, shows what it told, or waits to begin.
  bool WindowBusy(const QWidget& window) const {
    for (const std::shared_ptr<TStep>& step : {FWorker, FShowing})
      if (step != nullptr && step->Window.data() == &window) return true;
    return std::any_of(FTurns.begin(), FTurns.end(),
                       [&](const TTurn& t) { return t.StartsWorker && t.Owner.data() == &window; });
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
  // A step whose messages or failure are on the screen.
  std::shared_ptr<TStep> FShowing;
  // Cancelled workers still on their way out.
  std::vector<std::shared_ptr<TStep>> FFinishing;
  std::deque<TTurn> FTurns;
  // What a test runs on each worker before its work.
  TStepWorkHold FWorkHold;
  // The GUI parts under way (they nest), the loop level the outermost runs
  // at, and how many turns they have asked for at the queue's front.
  int FGuiParts = 0;
  int FPartLoopLevel = 0;
  std::size_t FFront = 0;
  bool FAdvancePosted = false;
  // Advance was asked during a GUI part or a hold: it runs once they have ended.
  bool FAdvanceWaits = false;
  int FHeld = 0;
};

}  // namespace

void StartStep(QWidget& window, ui::TUserDialogs& dialogs, TStepWork work, std::function<void()> then,
               bool onWorker, std::string key, std::function<void()> ended, TStepOutput output) {
  auto step = std::make_shared<TStep>();
  step->Window = &window;
  step->Dialogs = &dialogs;
  step->Work = std::move(work);
  step->Then = std::move(then);
  step->Options = {onWorker, key, std::move(ended), output};
  TStepQueue& queue = TStepQueue::Of();
  std::function<void()> dropped = step->Options.Ended;
  queue.Submit({&window, std::move(key), [&queue, step] { queue.Begin(step); }, std::move(dropped), onWorker});
}

void RunAfterSteps(QObject& owner, const std::string& key, std::function<void()> action) {
  TStepQueue::Of().Submit({&owner, key, std::move(action), {}});
}

namespace {

std::string CommandKey(const QAction& action) { return "command:" + action.objectName().toStdString(); }

}  // namespace

void BindStepCommand(ui::TUserDialogs& dialogs, QAction& action, QObject& owner, std::function<void()> command) {
  QObject::connect(&action, &QAction::triggered, &owner,
                   [&owner, key = CommandKey(action), guarded = ui::Guarded(dialogs, std::move(command))] {
                     RunAfterSteps(owner, key, guarded);
                   });
}

void RunCommandInTurn(ui::TUserDialogs& dialogs, const QAction& action, QObject& owner, std::function<void()> command) {
  RunAfterSteps(owner, CommandKey(action), ui::Guarded(dialogs, std::move(command)));
}

bool StepRunning() {
  const TStepQueue* queue = TStepQueue::Find();
  return queue != nullptr && queue->Busy();
}

TStepWorkHold SetStepWorkHold(TStepWorkHold hold) { return TStepQueue::Of().SetWorkHold(std::move(hold)); }

void CancelSteps(QWidget& window, bool wait) {
  if (TStepQueue* queue = TStepQueue::Find()) queue->Cancel(window, wait);
}

void CancelAllSteps() {
  if (TStepQueue* queue = TStepQueue::Find()) queue->CancelAll();
}

TStepsHeld::TStepsHeld() { TStepQueue::Of().Hold(); }

TStepsHeld::~TStepsHeld() {
  if (TStepQueue* queue = TStepQueue::Find()) queue->Release();
}

void LoadHistory(QWidget& window, ui::TUserDialogs& dialogs, const std::string& fileName,
                 std::function<void()> loaded) {
  ReadHistory(window, dialogs, fileName, [loaded = std::move(loaded)](THistory& read) {
    History = std::move(read);
    loaded();
  });
}

void ReadHistory(QWidget& window, ui::TUserDialogs& dialogs, const std::string& fileName,
                 std::function<void(THistory& read)> read) {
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
      [load, read = std::move(read)] {
        if (load->Done) read(load->Read);
      },
      longFile, {}, {}, soOwn);
}

bool IsLongFile(const std::string& fileName, std::uintmax_t bytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(fileName, error);
  return !error && size >= bytes;
}

}  // namespace workbench
