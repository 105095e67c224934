// Qt's messages while the program starts, and the notes it writes on every
// run on the offscreen platform.
//
// While the program starts (the application object, then the first windows,
// until the event loop runs), Qt's messages are held back. Where Qt gives up
// meanwhile (it cannot start its platform, or the platform has no screen to
// make a window on), it would print its reasons and abort, with advice to
// reinstall or with a core; instead the program says what is wrong in one
// line (one for each platform tried; workbench/logic/StartFailure.h) and
// ends with status 1. Once started, the messages held back are shown as Qt
// would have shown them.
//
// On the offscreen platform two notes are left out, so that a run that went
// well (--check-design) writes nothing on standard error: the platform has no
// window manager to hand a window's size limits to, and Qt warns of that each
// time a shown window's limits change; and a session with no runtime folder
// (cron, su) is told of the private one Qt makes in its place. Those two
// alone.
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

  // The start is over (the event loop runs): shows what was held back, and
  // leaves Qt's last word to Qt from here on.
  void Started();

 private:
  bool FHolding = true;
};

}  // namespace workbench
