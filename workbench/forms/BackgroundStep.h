// The long steps of the windows (reading a history of millions of bars,
// computing a line or a spectrum over it) run on a worker thread, so that the
// window goes on painting and answering while they run.
#pragma once

#include <functional>

#include "workbench/logic/UserMessages.h"

class QWidget;

namespace workbench {

// Runs work on a worker thread and returns once it has ended. Meanwhile the
// GUI thread goes on with everything but the user's input (painting, timers,
// what the system asks of the windows, such as the clipboard they own): the
// input waits until the step has ended, so a second command runs after it,
// never beside it. The wait cursor shows for the whole step and a busy bar
// over `window` once the step has run for a second. A question or message of
// the step goes through `messages` on the GUI thread, with the normal cursor,
// and the worker waits for the answer; an exception of work is raised here.
// work reads nothing that the GUI thread changes while it runs and touches no
// widget: the caller hands it copies and takes its results after it.
void RunStep(QWidget& window, TUserMessages& messages, const std::function<void(TUserMessages& messages)>& work);

// Whether a step runs now (on the GUI thread: one of this thread's steps).
bool StepRunning();

}  // namespace workbench
