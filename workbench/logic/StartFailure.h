// What the program says when Qt cannot start its platform. Qt itself ends
// such a start with advice to reinstall the application, which is seldom what
// is wrong: a display that is not set or does not answer, or a platform
// plugin (-platform, QT_QPA_PLATFORM) that does not exist. The messages Qt
// wrote before it gave up say which.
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
  // platform Qt tried.
  std::string Lines;
  // Whether Lines tell all that Qt's messages before the failure said about
  // it; when not, they should be shown as Qt wrote them.
  bool Explained = false;
};

// The failure Qt reported in `fatal`, after the messages `before`, in the
// user's words: for a plugin that exists but found no display (none set, or
// none answering), what to set; for a plugin that does not exist, its name
// and the plugins that do; otherwise Qt's own reason.
TStartFailure StartFailure(const std::vector<TQtMessage>& before, const std::string& fatal);

}  // namespace workbench
