// The program's application object.
// Tested by: tests/MainWindowTest.cpp
#include "workbench/forms/OrvelApplication.h"

#include "workbench/forms/Icons.h"
#include "workbench/forms/UserDialogs.h"

namespace workbench {

TOrvelApplication::TOrvelApplication(int& argc, char** argv) : ui::TApplication(argc, argv) {
  // A window without an icon of its own (a dialog, a message) shows this one.
  setWindowIcon(ProgramIcon());
}

void TOrvelApplication::HandleException(const std::exception_ptr& error) {
  if (FDialogs != nullptr)
    FDialogs->ShowException(error);
  else
    ui::TApplication::HandleException(error);
}

}  // namespace workbench
