// The long steps of the windows (reading a history of millions of bars,
// computing a line or a spectrum over it). A step is a task: its work runs on
// a worker and what follows it runs on the GUI thread once the work has
// ended, from the event loop. Starting a step returns at once; the window
// answers every input as Qt gives it meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

#include "workbench/logic/UserMessages.h"

class QAction;
class QObject;
class QWidget;

namespace ui {
class TUserDialogs;
}

namespace workbench {

struct THistory;

// The work of a step, on a worker. It reads nothing the GUI thread changes
// and touches no widget: the caller hands it copies (or memory only the
// step's window changes, and only in its turn). It checks stop at least every
// 50 ms of work and returns early once a stop is asked. What it tells through
// messages is shown after the work, before what follows it; a question asked
// there is answered Cancel (a step asks its questions before it starts).
using TStepWork = std::function<void(std::stop_token stop, TUserMessages& messages)>;

// What a step's work writes. soWindow: memory of its window, which the
// window's turns may touch only once the work has ended, a cancelled one
// included. soOwn: only what the work and what follows it alone hold (a file
// read, a preview), so that after a cancel the window's commands run at once
// while the work finishes.
enum TStepOutput : std::uint8_t { soWindow, soOwn };

// Starts a step of window's: work on a worker, then `then` on the GUI thread
// (with window as its context: nothing once window has gone). Returns at
// once. Steps run one at a time, in the order asked: a step asked while
// another runs waits for it; one asked by what follows a step (or by a
// command in its turn) runs next, before what waited already, so that a
// command's steps run together. What the work told and its failure are shown
// in boxes after it (opened, not run in a loop of their own: the queue waits
// for their answer), and after a failure `then` does not run; nor after a
// cancel. A failure of `then` is shown so too. While the work runs
// the program shows the busy cursor, and window a progress bar with a
// "Отмена" button (Escape too) from the step's first 0.3 s until its last
// step has ended. A cancel takes both away at once: the cancelled work ends
// on its own and nothing of it is shown.
// With onWorker false (a step over few bars), work runs at once on the GUI
// thread: a thread would cost more than it saves. A step given a key that
// waits its turn is dropped when another of window's with the same key is
// asked for meanwhile: the last asked runs, once. ended runs on the GUI
// thread once the step is over, whatever its end (done, failed or
// cancelled), before what follows it, while window lives.
void StartStep(QWidget& window, ui::TUserDialogs& dialogs, TStepWork work, std::function<void()> then,
               bool onWorker = true, std::string key = {}, std::function<void()> ended = {},
               TStepOutput output = soWindow);

// Runs action now when no step runs or waits; otherwise in its turn, after
// the steps asked before it, once owner still lives. Asked again for the same
// owner and key meanwhile, only the last one runs. A failure of an action
// that waited goes to the failure handler; one that ran at once reaches the
// caller. For a command or an edit that changes what a step reads or that
// reads what a step makes.
//
// While a turn or what follows a step runs, a modal box it shows (a file
// dialog, a question, a failure) runs a loop of Qt's: what is asked inside
// that loop (a timer's, a design's end) waits for the running turn to end,
// and a step that ends meanwhile shows after it; only what the turn itself
// asks runs next. No step starts beside a turn.
void RunAfterSteps(QObject& owner, const std::string& key, std::function<void()> action);

// Binds a window's command to action so that it runs in its turn
// (RunCommandInTurn); a failure goes to dialogs' failure handler.
void BindStepCommand(ui::TUserDialogs& dialogs, QAction& action, QObject& owner, std::function<void()> command);
// Runs command in owner's turn, keyed by action (asked again while it waits,
// by the action or by another way to the same command, it runs once); a
// failure goes to dialogs' failure handler. For a command reached other than
// through its own action (the main window's commands sent to a child).
void RunCommandInTurn(ui::TUserDialogs& dialogs, const QAction& action, QObject& owner, std::function<void()> command);

// Whether a step runs, waits or is still ending after a cancel.
bool StepRunning();

// What runs on a step's worker before its work, for tests: one holds the
// work there (bounded, and ended by stop) to look at the window while its
// step surely runs, whatever the speed of the worker. Set on the GUI thread;
// a step takes the one set when it starts. Empty: none. Returns the one it
// replaces.
using TStepWorkHold = std::function<void(const std::stop_token& stop)>;
TStepWorkHold SetStepWorkHold(TStepWorkHold hold);

// Cancels window's steps: the running one is asked to stop, and neither it
// nor those waiting reach the screen. With wait, returns once a worker of
// window's has ended (the window is about to free what it reads).
void CancelSteps(QWidget& window, bool wait = false);
// Cancels every step, waiting for the worker: the program ends.
void CancelAllSteps();

// While one lives, nothing of the steps reaches the screen and no turn runs:
// the workers go on, and what follows them waits. For a sequence that ends
// either with every step cancelled or with the steps going on as before (the
// program's close, which asks its windows first).
class TStepsHeld {
 public:
  TStepsHeld();
  ~TStepsHeld();
  TStepsHeld(const TStepsHeld&) = delete;
  TStepsHeld& operator=(const TStepsHeld&) = delete;
};

// From this many bars on, a step over a history runs on a worker: below it
// the step takes a few milliseconds and a thread would cost more than it saves.
inline constexpr std::size_t LongStepBars = 200000;
inline bool IsLongStep(std::size_t bars) { return bars >= LongStepBars; }
// Whether reading fileName is a long step: a file of `bytes` or more. One
// that cannot be measured is read at once, and its read tells why.
bool IsLongFile(const std::string& fileName, std::uintmax_t bytes);

// Reads a history file into the process-wide History as LoadHistoryFile
// does, a long file on a worker, then runs loaded. The size question is asked
// before the work starts. History changes on the GUI thread only, once the
// whole file has been read; a refused or cancelled file leaves it as it was
// and loaded does not run.
void LoadHistory(QWidget& window, ui::TUserDialogs& dialogs, const std::string& fileName,
                 std::function<void()> loaded);
// The same read, which leaves History as it is: read gets the history read,
// for the window to put into History where its command ends.
void ReadHistory(QWidget& window, ui::TUserDialogs& dialogs, const std::string& fileName,
                 std::function<void(THistory& read)> read);

}  // namespace workbench
