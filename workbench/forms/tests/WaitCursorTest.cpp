// The wait cursor of long steps, and the normal cursor over the messages
// such a step shows.
// Covers: WaitCursor.cpp.
#include <gtest/gtest.h>

#include <vector>

#include "workbench/forms/WaitCursor.h"
#include "CursorSpy.h"

namespace workbench {
namespace {

// Answers every message with OK and notes the cursor over it.
class TCursorAtMessage : public TUserMessages {
 public:
  std::vector<Qt::CursorShape> Cursors;
  TMessageResult MessageBox(const std::string&, const std::string&, TMessageButtons, TMessageIcon) override {
    Cursors.push_back(ProgramCursor());
    return mrOK;
  }
};

TEST(WaitCursor, ShowsWhileItLivesButNotOverAMessage) {
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  TCursorAtMessage messages;
  {
    TWaitCursor wait(messages);
    EXPECT_EQ(ProgramCursor(), Qt::WaitCursor);
    EXPECT_EQ(wait.MessageBox("Продолжить?", "Orvel", mbOKCancel, miQuestion), mrOK);
    EXPECT_EQ(ProgramCursor(), Qt::WaitCursor);
    {
      // A step within a step: the cursor goes when the outer one ends.
      TWaitCursor inner(static_cast<TUserMessages&>(wait));
      inner.MessageBox("text", "Orvel", mbOK, miNone);
    }
    EXPECT_EQ(ProgramCursor(), Qt::WaitCursor);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(messages.Cursors, (std::vector<Qt::CursorShape>{Qt::ArrowCursor, Qt::ArrowCursor}));
}

}  // namespace
}  // namespace workbench
