// The end of a repeating button's hold.
//
// Tested by: workbench/forms/tests/HeldArrowTableTest.cpp
#include "platform/ui/RepeatHold.h"

#include <functional>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

// Hands every event of the application to a function, leaving it to go on.
class TApplicationWatch : public QObject {
 public:
  TApplicationWatch(QObject* parent, std::function<void(QObject*, const QEvent&)> onEvent)
      : QObject(parent), FOnEvent(std::move(onEvent)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    FOnEvent(watched, *event);
    return false;
  }

 private:
  std::function<void(QObject*, const QEvent&)> FOnEvent;
};

bool IsLeftButton(const QEvent& event) {
  return static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
}

}  // namespace

TRepeatHold::TRepeatHold(QAbstractButton& button)
    : QObject(&button),
      FButton(button),
      FApplicationWatch(new TApplicationWatch(this, [this](QObject* watched, const QEvent& event) {
        ApplicationEvent(watched, event);
      })) {
  button.installEventFilter(this);
}

TRepeatHold::~TRepeatHold() { WatchApplication(false); }

void TRepeatHold::WatchApplication(bool on) {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    // Removing first keeps one filter however often a press comes.
    application->removeEventFilter(FApplicationWatch);
    if (on) application->installEventFilter(FApplicationWatch);
  }
}

void TRepeatHold::End() {
  if (!FHeld && !FButton.isDown()) return;
  FEnded = FHeld;
  FHeld = false;
  WatchApplication(false);
  // Stops Qt's repeat and draws the button up; no click, no release signal.
  if (FButton.isDown()) FButton.setDown(false);
}

bool TRepeatHold::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &FButton) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // a button takes it as a press too
      if (IsLeftButton(*event)) {
        FHeld = true;
        FEnded = false;
        WatchApplication(true);
      }
      break;
    case QEvent::MouseButtonRelease:
      // The button takes it as its own: up already after an end, it clicks
      // no more.
      if (IsLeftButton(*event)) {
        FHeld = false;
        FEnded = false;
        WatchApplication(false);
      }
      break;
    case QEvent::MouseMove:
      if (FEnded) {
        // Qt's button still counts itself pressed and would go down again
        // under the pointer, repeating, until a release it may never get.
        if (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) return true;
        FEnded = false;  // let go where the button did not see it
      }
      break;
    case QEvent::Hide: End(); break;
    case QEvent::EnabledChange:
      if (!FButton.isEnabled()) End();
      break;
    default: break;
  }
  return false;
}

void TRepeatHold::ApplicationEvent(QObject* watched, const QEvent& event) {
  switch (event.type()) {
    case QEvent::Show:
      // A popup (a menu, a combo box's list) takes the pointer as it shows;
      // a tool tip is no popup.
      if (const auto* widget = qobject_cast<const QWidget*>(watched);
          widget != nullptr && widget->isWindow() && widget->windowType() == Qt::Popup)
        End();
      break;
    case QEvent::WindowBlocked:
    case QEvent::WindowDeactivate: {
      const QWidget* window = FButton.window();
      if (watched == window || watched == window->windowHandle()) End();
      break;
    }
    default: break;
  }
}

}  // namespace ui
