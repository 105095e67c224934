// The message that shows the libraries' warnings.
//
// Tested by: tests/MainWindowCloseTest.cpp
#include "workbench/forms/WarningBox.h"

#include <QApplication>
#include <QMessageBox>

namespace workbench {

void TWarningBox::Warning(const std::string& text) {
  // Queued to the application object, so Show runs on the GUI thread from its event loop. The text
  // is copied into the call as a QString.
  QMetaObject::invokeMethod(
      qApp, [this, line = QString::fromStdString(text)] { Show(line); }, Qt::QueuedConnection);
}

void TWarningBox::Show(const QString& line) {
  // An open box takes the new line under the earlier ones.
  if (FBox != nullptr) {
    FBox->setText(FBox->text() + "\n" + line);
    return;
  }
  FBox = new QMessageBox(QMessageBox::Warning, "Orvel", line, QMessageBox::Ok);
  FBox->setObjectName("WarningBox");
  // Deleted when closed, after which FBox reads null. The next warning then opens a new box.
  FBox->setAttribute(Qt::WA_DeleteOnClose);
  FBox->setModal(false);
  FBox->show();
}

}  // namespace workbench
