// The hold of the user's input during a long step, and the input set aside
// from it.
//
// Tested by: platform/ui/tests/HeldInputTest.cpp
#include "platform/ui/HeldInput.h"

#include <exception>
#include <memory>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/ui/UserDialogs.h"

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

// The widget a press at `at` in `window` gives the focus to, as a press from
// the window system does: the first of the widget under it and its parents
// that takes the focus by a click, unless one of them has it already.
void FocusAsAPressWould(QWindow& window, QPoint at) {
  QWidget* top = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->windowHandle() == &window) top = widget;
  if (top == nullptr) return;
  QWidget* widget = top->childAt(at);
  for (widget = widget != nullptr ? widget : top; widget != nullptr; widget = widget->parentWidget()) {
    if (widget->hasFocus()) return;
    if (widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
      widget->setFocus(Qt::MouseFocusReason);
      return;
    }
    if (widget->isWindow()) return;
  }
}

class THeldInput final : public QObject {
 public:
  int Holds = 0;

  bool Empty() const { return FAside.empty(); }

  // Runs the event loop until the input the window system has queued has
  // reached the windows, taking it aside on the way.
  void TakeQueued() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    app->installEventFilter(this);
    FTaking = true;
    // The window system hands its queue over a part at a time: rounds until
    // one takes nothing more. Each wakes the event loop as new input would:
    // a queue that a loop leaving input passed over does not wake it again
    // by itself (under X).
    for (int round = 0; round < 10; ++round) {
      const std::size_t before = FAside.size();
      if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
      QEventLoop loop;
      QTimer::singleShot(0, &loop, &QEventLoop::quit);
      loop.exec();
      if (round > 0 && FAside.size() == before) break;
    }
    FTaking = false;
    app->removeEventFilter(this);
  }

  // Sends what was set aside to the windows it was aimed at, in order; a
  // window gone meanwhile takes nothing.
  void HandBack() {
    if (Holds > 0) return;  // the end of that hold hands it back
    std::vector<TAside> aside = std::move(FAside);
    FAside.clear();
    for (TAside& input : aside) {
      if (input.Window.isNull()) continue;
      try {
        if (input.Event->type() == QEvent::MouseButtonPress)
          FocusAsAPressWould(*input.Window, static_cast<QMouseEvent&>(*input.Event).position().toPoint());
        QCoreApplication::sendEvent(input.Window, input.Event.get());
      } catch (...) {
        ShowException(std::current_exception());
      }
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!FTaking) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      // Taken as the window's own key: the shortcut runs its command when
      // the key is handed back.
      event->accept();
      return true;
    }
    if (!watched->isWindowType() || !event->spontaneous() || !IsSetAside(event->type())) return false;
    FAside.push_back({QPointer<QWindow>(static_cast<QWindow*>(watched)), std::unique_ptr<QEvent>(event->clone())});
    return true;
  }

 private:
  struct TAside {
    QPointer<QWindow> Window;
    std::unique_ptr<QEvent> Event;
  };
  bool FTaking = false;
  std::vector<TAside> FAside;
};

THeldInput& Held() {
  static THeldInput held;
  return held;
}

}  // namespace

TInputHold::TInputHold() { ++Held().Holds; }

TInputHold::~TInputHold() {
  THeldInput& held = Held();
  // What was typed after the input set aside goes after it: it joins it
  // while the input is still held.
  if (held.Holds == 1 && !held.Empty()) held.TakeQueued();
  if (--held.Holds == 0 && !held.Empty() && qApp != nullptr) QTimer::singleShot(0, qApp, [] { Held().HandBack(); });
}

bool InputHeld() { return Held().Holds > 0; }

void SetAsideHeldInput() {
  if (InputHeld()) Held().TakeQueued();
}

}  // namespace ui
