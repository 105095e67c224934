// The wait cursor over the program while a long step (a history of millions
// of bars opening) runs on the window's thread.
#pragma once

#include <string>

#include "workbench/logic/UserMessages.h"

namespace workbench {

// While it lives the program shows the wait cursor. It passes the messages
// of the step on to the user with the normal cursor back over them: a
// question waits for the user, not for the program.
class TWaitCursor final : public TUserMessages {
 public:
  explicit TWaitCursor(TUserMessages& messages);
  ~TWaitCursor() override;
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

  TMessageResult MessageBox(const std::string& text, const std::string& caption, TMessageButtons buttons,
                            TMessageIcon icon) override;

 private:
  TUserMessages& FMessages;
};

}  // namespace workbench
