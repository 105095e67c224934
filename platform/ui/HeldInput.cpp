// The hold of the user's input as the windows use it: one watcher of every
// window's input, which hands each input to the press under way and to the
// queue of the held input.
//
// Tested by: platform/ui/tests/HeldInputTest.cpp,
// workbench/forms/tests/BackgroundStepTest.cpp, PointerTakenTest.cpp
#include "platform/ui/HeldInput.h"

#include <utility>

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "platform/ui/InputQueue.h"
#include "platform/ui/PressUnderWay.h"

namespace ui {

namespace {

// The input that a window takes from the window system and that is set
// aside: keys, the mouse and a close the window manager asks for.
bool IsSetAside(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Close: return true;
    default: return false;
  }
}

bool IsMouse(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

// A window that takes the pointer while it is up: a menu, a combo box's
// list, a completer's.
bool IsPopup(const QObject& object) {
  return object.isWidgetType() && static_cast<const QWidget&>(object).windowType() == Qt::Popup;
}

class THeldInput final : public QObject {
 public:
  TInputQueue Queue;
  TPressUnderWay Press{Queue};

  THeldInput() {
    Queue.OnReleaseDropped = [this](QWindow& window, Qt::MouseButton button) {
      Press.ReleaseDropped(window, button);
    };
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    switch (type) {
      case QEvent::Show:
        if (IsPopup(*watched)) Press.PopupShown();
        return false;
      case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
          Press.FocusLost();
        return false;
      case QEvent::WindowBlocked:
      case QEvent::WindowUnblocked:
        if (watched->isWindowType()) {
          auto& window = *static_cast<QWindow*>(watched);
          if (type == QEvent::WindowBlocked) {
            Queue.NoteBlocking(window, true);
            Press.WindowBlocked();
          } else {
            Press.WindowUnblocked(window);
            Queue.NoteBlocking(window, false);
          }
        }
        return false;
      case QEvent::ShortcutOverride:
        if (!Queue.Taking()) return false;
        // Taken as the window's own key: the shortcut runs its command when
        // the key is handed back.
        event->accept();
        return true;
      default: break;
    }
    if (!IsSetAside(type)) return false;
    if (!watched->isWindowType()) {
      // The widget that takes a press: the first one it reaches (as a
      // double click, when it is the second press of one).
      if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && watched->isWidgetType())
        Press.WidgetTakes(*static_cast<QWidget*>(watched));
      return false;
    }
    auto& window = *static_cast<QWindow*>(watched);
    const bool aside = event->spontaneous() && Queue.Taking();
    // The user's pointer reached this window; while a button is held the
    // window system gives it only to the window that took the press.
    if (event->spontaneous() && (IsMouse(type) || type == QEvent::Wheel)) Press.PointerReached(window);
    if (IsMouse(type)) {
      if (Press.Arrives(window, *static_cast<QMouseEvent*>(event), aside)) return true;
    } else {
      Press.OtherInputArrives();
    }
    if (!aside) return false;
    Queue.SetAside(window, *event);
    return true;
  }
};

THeldInput& Held() {
  static THeldInput held;
  return held;
}

// The hold watches every window's input from the start: a press may come
// before the step that a question then cuts off from its release.
void WatchInput() { QCoreApplication::instance()->installEventFilter(&Held()); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchInput)

TInputHold::TInputHold() { Held().Queue.HoldBegins(); }

TInputHold::~TInputHold() { Held().Queue.HoldEnds(); }

bool InputHeld() { return Held().Queue.Holds() > 0; }

void SetAsideHeldInput() {
  if (InputHeld()) Held().Queue.TakeQueued();
}

void AfterHeldInput(QObject& owner, std::function<void()> action) { Held().Queue.After(owner, std::move(action)); }

bool RepeatWaits(QWidget& control, std::function<void()> resume) {
  return Held().Queue.RepeatWaits(control, std::move(resume));
}

}  // namespace ui
