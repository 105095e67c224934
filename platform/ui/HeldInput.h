// The user's input while a long step runs: it waits. The step's loop leaves
// it in the window system's queue, and the windows take it after the step.
// A question the step asks runs a loop of its own, which would hand the
// queued input to the windows the question blocks (they drop it) or to the
// question itself (which it would answer): before such a question the input
// queued so far is set aside, and once no step holds the input any more it
// goes, in the order it was typed, to the windows it was aimed at. A control
// that repeats by itself while held down (a spin arrow) is input too: its
// repeat waits while the input is held.
//
// Tested by: platform/ui/tests/HeldInputTest.cpp
#pragma once

namespace ui {

// Holds the user's input for its lifetime (on the GUI thread); holds nest.
// The last one to end hands back what was set aside, from the event loop:
// after the handler that ran the step has returned.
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

}  // namespace ui
