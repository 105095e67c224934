// What cursor the program shows while a step runs on the window's thread:
// the cursor over the program at the moment a widget shows during the step.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QObject>
#include <QString>

#include <vector>

namespace workbench {

// The cursor the program shows now: the override cursor's shape, or the
// widgets' own (reported as Qt::ArrowCursor) when there is none.
inline Qt::CursorShape ProgramCursor() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
}

// Notes the program's cursor each time a widget of that name shows.
class TCursorSpy : public QObject {
 public:
  explicit TCursorSpy(QString objectName) : FName(std::move(objectName)) { qApp->installEventFilter(this); }
  ~TCursorSpy() override { qApp->removeEventFilter(this); }
  std::vector<Qt::CursorShape> AtShow;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == FName) AtShow.push_back(ProgramCursor());
    return false;
  }

 private:
  QString FName;
};

}  // namespace workbench
