// What the program says when Qt cannot start its platform, or gives up
// later in the start (a platform with no screen to make a window on). Qt
// itself ends such a start with advice to reinstall the application, or with
// an abort, which is seldom what is wrong: a display that is not set or does
// not answer, a platform plugin (-platform, QT_QPA_PLATFORM) that does not
// exist, a framebuffer that cannot be opened. The messages Qt wrote before it
// gave up say which, and the program says it in one line (one for each
// platform Qt tried).
//
// Tested by: workbench/logic/tests/StartFailureTest.cpp and, as the program
// meets it, workbench/tests/CommandLineTest.cpp.
#pragma once

#include <string>
#include <vector>

namespace workbench {

// One of Qt's messages: its logging category ("qt.qpa.plugin", "default")
// and its text.
struct TQtMessage {
  std::string Category;
  std::string Text;
};

struct TStartFailure {
  // The lines for standard error, each ending in a line break: one for each
  // platform Qt tried, else one for the failure; together they tell all that
  // Qt's messages before it said about it.
  std::string Lines;
};

// The failure Qt reported in `fatal`, after the messages `before`, in the
// user's words: for a plugin that exists but found no display (none set, or
// none answering), what to set; for a plugin that does not exist, its name
// and the plugins that do; otherwise Qt's own reasons, what it said before
// and then its last word, in one line.
TStartFailure StartFailure(const std::vector<TQtMessage>& before, const std::string& fatal);

// Qt's note, in a session with no runtime folder (cron, su, a container), of
// the private one it makes in its place: never a reason a start fails.
bool IsRuntimeFolderNote(const TQtMessage& message);

}  // namespace workbench
