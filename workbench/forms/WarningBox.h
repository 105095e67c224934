// The program's sink of the libraries' warnings (a property skipped while
// settings were read, an obsolete value): one message the user can dismiss,
// left open beside the windows; warnings that come while it is up are added
// to it rather than piling up boxes. It closes with the main window, as every
// window of the program does.
//
// Tested by: tests/MainWindowCloseTest.cpp
#pragma once

#include <string>

#include <QMessageBox>
#include <QPointer>

#include "platform/classlib/WarningSink.h"

namespace workbench {

class TWarningBox : public classlib::TWarningSink {
 public:
  // May be called from any thread: the box lives on the GUI thread, where it
  // shows from the event loop.
  void Warning(const std::string& text) override;

  // The box on the screen, or none.
  QMessageBox* Box() const { return FBox.data(); }

 private:
  void Show(const QString& line);

  QPointer<QMessageBox> FBox;
};

}  // namespace workbench
