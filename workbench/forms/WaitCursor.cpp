// The wait cursor of long steps.
// Tested by: tests/SpectrumWindowTest.cpp, tests/GeneratorFilesTest.cpp
#include "workbench/forms/WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace workbench {

// Pushes onto Qt's override-cursor stack; the destructor pops it. Nested wait cursors therefore
// unwind in order.
TWaitCursor::TWaitCursor(TUserMessages& messages) : FMessages(messages) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor() { QApplication::restoreOverrideCursor(); }

TMessageResult TWaitCursor::MessageBox(const std::string& text, const std::string& caption, TMessageButtons buttons,
                                       TMessageIcon icon) {
  // An arrow cursor goes over the message. TRestore pops it on return or on a throw, and the wait
  // cursor comes back.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  struct TRestore {
    ~TRestore() { QApplication::restoreOverrideCursor(); }
  } restore;
  return FMessages.MessageBox(text, caption, buttons, icon);
}

}  // namespace workbench
