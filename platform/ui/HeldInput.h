// The user's input while a long step runs: it waits. The step's loop leaves
// it in the window system's queue, and the windows take it after the step.
// A question the step asks runs a loop of its own, which would hand the
// queued input to the windows the question blocks (they drop it) or to the
// question itself (which it would answer): before such a question the input
// queued so far is set aside, and so is the input still queued when the step
// ends (a message after the step would block its windows just the same).
// Once no step holds the input any more it goes, in the order it was typed,
// to the windows it was aimed at, each as soon as no modal window blocks it;
// what was aimed at a window hidden or disabled meanwhile is dropped, as a
// window system gives nothing to such a window.
// A press is input too: the widget that took it gets its release where the
// user let go, whatever blocked its window meanwhile. A release that reached
// no one because a question blocked the window (the toolkit drops it, and the
// question clears its note of the widget under the press) reaches that
// widget in its turn among the input: where the pointer is once the question
// has gone, if the pointer has reached no other window meanwhile; otherwise
// where the user let go cannot be told, and the widget is let go where it
// acts on nothing the user did not reach: a button just off itself, with no
// click; anything else where the pointer last was for it (a chart's zoom
// rectangle or pan ends as drawn so far). A press that the toolkit still
// takes for down when the question goes ends then too, so: the window
// system may never send its release (under X it reaches no window of the
// program once another grab has taken the pointer), and nothing may act on
// a button state merely assumed; a user still holding the button presses
// again. So does a press whose pointer is taken otherwise, at once: by a
// popup (a menu or a combo box's list opened by the keyboard, a context menu
// by the Menu key; not one that the press itself opens) or by another
// program (no window of the program is active any more). A control that repeats by itself while held down (a spin arrow)
// waits while the input is held or a modal window blocks its own, and goes
// on only once that input has reached the windows (RepeatWaits): a release
// among it ends the repeat first, so after a question no repeat goes on.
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
