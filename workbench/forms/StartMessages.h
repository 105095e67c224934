// Qt's messages while the program starts, and the one it writes on every run
// on the offscreen platform.
//
// While the application object starts, Qt's messages are held back. Where Qt
// cannot start its platform, it would print its reasons and abort with advice
// to reinstall; instead the program says what is wrong in a line for each
// platform tried (workbench/logic/StartFailure.h) and ends with status 1.
// Once started, the messages held back are shown as Qt would have shown them.
//
// The offscreen platform has no window manager to hand a window's size limits
// to, and Qt warns of that each time a shown window's limits change: that
// warning alone is left out there, so that a run that went well
// (--check-design) writes nothing on standard error.
//
// Tested by: workbench/tests/CommandLineTest.cpp (the built program run as a
// child process).
#pragma once

namespace workbench {

// Holds Qt's messages from its construction to Started(); Qt's handler as it
// was comes back when it goes.
class TStartMessages {
 public:
  TStartMessages();
  ~TStartMessages();
  TStartMessages(const TStartMessages&) = delete;
  TStartMessages& operator=(const TStartMessages&) = delete;

  // The application object exists: shows what was held back.
  void Started();

 private:
  bool FHolding = true;
};

}  // namespace workbench
