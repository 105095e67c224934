// The user's input while a long step runs: it waits, and goes to the
// windows it was aimed at after the step, in the order it was typed. Three
// rooms hold it, each opening with what it does:
// - InputQueue.h: the hold and its queue, what is set aside before a
//   question and handed back after the step, and what waits for it;
// - PressUnderWay.h: the press followed to its release, or cut short
//   (PressCancel.h: cancelled, never completed) where a question, a popup,
//   a step's hand-back or another program took it;
// - HeldPointerInput.h: the pointer's input kept by value and sent again.
// This file is what the windows use of them.
//
// Tested by: platform/ui/tests/HeldInputTest.cpp,
// workbench/forms/tests/PointerTakenTest.cpp
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace ui {

// Holds the user's input for its lifetime (on the GUI thread); holds nest.
// The last one to end takes aside the input still queued and hands back
// what was set aside, from the event loop: after the handler that ran the
// step has returned.
class TInputHold {
 public:
  TInputHold();
  ~TInputHold();
  TInputHold(const TInputHold&) = delete;
  TInputHold& operator=(const TInputHold&) = delete;
};

// Whether some TInputHold holds the input now.
bool InputHeld();

// While the input is held: takes the input queued so far aside, for the
// moment before a modal loop (a question) runs. Its shortcuts run when it is
// handed back, not now. Does nothing while the input is not held.
void SetAsideHeldInput();

// Runs action, from the event loop, once no hold holds the input and what was
// set aside has been handed back; nothing if owner has gone by then. Asked
// again for the same owner meanwhile, only the last action runs. Asked while
// nothing is held or waits, it runs at once.
void AfterHeldInput(QObject& owner, std::function<void()> action);

// For a control that repeats by itself while held down, before each repeat:
// whether it must wait, as it must while a step holds the input or a modal
// window blocks the control's window (the user may have let go meanwhile:
// the release reaches the control only once its window takes input again,
// or, after a modal window, is made up as it goes). When it must, resume
// runs, from the event loop, once neither holds and what was held has
// reached the windows (its release first); asked again for the same control
// meanwhile, only the last resume runs.
bool RepeatWaits(QWidget& control, std::function<void()> resume);

}  // namespace ui
