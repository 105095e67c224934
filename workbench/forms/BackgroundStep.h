// The long steps of the windows (reading a history of millions of bars,
// computing a line or a spectrum over it) run on a worker thread, so that the
// window goes on painting and answering while they run.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "workbench/logic/UserMessages.h"

class QObject;
class QWidget;

namespace workbench {

// Runs work on a worker thread and returns once it has ended. Meanwhile the
// GUI thread goes on with everything but the user's input (painting, timers,
// what the system asks of the windows, such as the clipboard they own): the
// input waits until the step has ended, so a second command runs after it,
// never beside it (platform/ui/HeldInput.h: a held spin arrow waits too). The
// wait cursor shows for the whole step and a busy bar over `window` once the
// step has run for a second. A question or message of the step goes through
// `messages` on the GUI thread, with the normal cursor, and the worker waits
// for the answer; the input typed before it waits on, and neither reaches
// nor answers the question, nor a message shown after the step (its
// failure's): it goes where it was aimed once that is answered. An exception
// of work is raised here.
// What the GUI thread runs during a step and would start another one (a
// thread's report, a parameter window's change) waits for it through
// RunAfterSteps; a step asked for all the same waits for the running step's
// work before its own starts, so no two workers run at once.
// work reads nothing that the GUI thread changes while it runs and touches no
// widget: the caller hands it copies and takes its results after it.
// With onWorker false (a step over few bars), work runs at once on the GUI
// thread under the wait cursor.
// With first, the step runs it on the GUI thread before the work: from the
// step's own event loop, once the timers already due have run (a window made
// just now paints there, apart from its making), and the worker starts after
// it (the paint has the core to itself rather than sharing it with the work).
// A failure of first is raised here and the work does not run.
void RunStep(QWidget& window, TUserMessages& messages, const std::function<void(TUserMessages& messages)>& work,
             bool onWorker = true, const std::function<void()>& first = {});

// From this many bars on, a step over a history runs on a worker: below it
// the step takes a few milliseconds and a thread would cost more than it saves.
inline constexpr std::size_t LongStepBars = 200000;
inline bool IsLongStep(std::size_t bars) { return bars >= LongStepBars; }

// Whether a step runs now (on the GUI thread: one of this thread's steps).
bool StepRunning();

// Runs action now when no step runs. Asked while one runs (by a timer, a
// thread's report or a window that changes something a worker reads), it
// waits for the steps to end and runs from the event loop after them, once
// owner still lives; asked again for the same owner and key meanwhile, only
// the last one runs. A failure of an action that waited goes to the failure
// handler; one that ran at once reaches the caller.
void RunAfterSteps(QObject& owner, const std::string& key, std::function<void()> action);

// Reads a history file into the process-wide History as LoadHistoryFile does,
// a long file on a worker. History changes on the GUI thread only, once the
// whole file has been read; a refused file leaves it as it was.
bool LoadHistory(QWidget& window, TUserMessages& messages, const std::string& fileName);

}  // namespace workbench
