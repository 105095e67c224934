// The hold of the user's input and its queue: what is set aside, handed
// back in order, and what waits for it.
//
// Tested by: platform/ui/tests/HeldInputTest.cpp,
// workbench/forms/tests/BackgroundStepTest.cpp
#include "platform/ui/InputQueue.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include "platform/ui/UserDialogs.h"

namespace ui {

namespace {

QWidget* TopOf(const QWindow& window) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->windowHandle() == &window) return widget;
  return nullptr;
}

// Whether a window system gives window input: it is mapped and enabled.
bool TakesInput(const QWindow& window) {
  if (!window.isVisible()) return false;
  const QWidget* top = TopOf(window);
  return top == nullptr || top->isEnabled();
}

// The widget a press at `at` in `window` gives the focus to, as a press from
// the window system does: the first of the widget under it and its parents
// that takes the focus by a click, unless one of them has it already.
void FocusAsAPressWould(QWindow& window, QPoint at) {
  QWidget* top = TopOf(window);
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

// Sends a key set aside to window as the window system sent it: through the
// toolkit's own path, which tries the shortcuts first with the modifiers as
// they came (the menu bar's Alt needs them; a key sent to a window straight
// is tried with those of a modifier key turned over) and with the key's
// native codes (a shortcut typed on another keyboard layout). The program
// never has the window system's events delivered at once otherwise.
void SendKey(QWindow& window, const QKeyEvent& key) {
  QWindowSystemInterface::setSynchronousWindowSystemEvents(true);
  QWindowSystemInterface::handleExtendedKeyEvent(&window, key.timestamp(), key.type(), key.key(),
                                                 key.QInputEvent::modifiers(), key.nativeScanCode(),
                                                 key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                                 key.isAutoRepeat(), static_cast<ushort>(key.count()));
  QWindowSystemInterface::setSynchronousWindowSystemEvents(false);
}

bool IsPointer(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove || type == QEvent::Wheel;
}

}  // namespace

TInputQueue::TInputQueue() = default;
TInputQueue::~TInputQueue() = default;

bool TInputQueue::Taking() const {
  if (FState == qsTaking) return true;
  return (FState == qsHandBack || FState == qsWaiting) && !FAside.empty() &&
         QGuiApplication::modalWindow() == nullptr;
}

void TInputQueue::HoldEnds() {
  // What was typed during the step joins what was set aside while the input
  // is still held: a message after the step would block its windows.
  if (FHolds == 1) TakeQueued();
  if (--FHolds == 0 && (!FAside.empty() || !FAfter.empty())) PostHandBack();
}

void TInputQueue::TakeQueued() {
  if (QCoreApplication::instance() == nullptr) return;
  const TState before = std::exchange(FState, qsTaking);
  // The window system hands its queue over a part at a time: rounds until
  // one takes nothing more. Each wakes the event loop as new input would:
  // a queue that a loop leaving input passed over does not wake it again
  // by itself (under X).
  for (int round = 0; round < 10; ++round) {
    const std::size_t count = FAside.size();
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    if (round > 0 && FAside.size() == count) break;
  }
  // A hand-back posted before runs all the same; the state it was posted
  // in is no longer known to be current.
  FState = before == qsHandBack ? qsIdle : before;
}

void TInputQueue::SetAside(QWindow& window, const QEvent& event) {
  TAside input{&window, nullptr, std::nullopt, nullptr};
  if (IsPointer(event.type()))
    input.Pointer = TPointerInput::Of(static_cast<const QSinglePointEvent&>(event));
  else
    input.Event.reset(event.clone());
  FAside.push_back(std::move(input));
}

void TInputQueue::QueueRelease(QWindow& window, TRelease release) {
  FAside.push_back({&window, nullptr, std::nullopt, std::move(release)});
  if (FHolds == 0) PostHandBack();
}

void TInputQueue::After(QObject& owner, std::function<void()> action) {
  if (FHolds == 0 && FAside.empty() && FState != qsHandBack) {
    action();
    return;
  }
  Later(owner, std::move(action));
}

bool TInputQueue::RepeatWaits(QWidget& control, std::function<void()> resume) {
  const QWindow* window = control.window()->windowHandle();
  if (FHolds == 0 && (window == nullptr || !Blocked(*window))) return false;
  // Runs as the hold ends or the window is unblocked, after what goes back
  // then.
  Later(control, std::move(resume));
  return true;
}

void TInputQueue::Later(QObject& owner, std::function<void()> action) {
  std::erase_if(FAfter, [&](const TAfter& a) { return a.Owner == &owner; });
  FAfter.push_back({&owner, std::move(action)});
}

bool TInputQueue::Blocked(const QWindow& window) const {
  return QGuiApplication::modalWindow() != nullptr &&
         std::any_of(FBlocked.begin(), FBlocked.end(), [&](const QPointer<QWindow>& w) { return w == &window; });
}

void TInputQueue::NoteBlocking(QWindow& window, bool blocked) {
  if (blocked) {
    FBlocked.push_back(&window);
    return;
  }
  std::erase_if(FBlocked, [&](const QPointer<QWindow>& w) { return w.isNull() || w == &window; });
  if (FHolds == 0 && (!FAside.empty() || FState == qsWaiting || !FAfter.empty())) PostHandBack();
}

void TInputQueue::PostHandBack() {
  if (FState == qsHandBack || QCoreApplication::instance() == nullptr) return;
  if (FState != qsDelivering) FState = qsHandBack;
  QMetaObject::invokeMethod(&FContext, [this] { HandBack(); }, Qt::QueuedConnection);
}

// Sends what was set aside to the windows it was aimed at, in order, each
// once no modal window blocks it (until then the rest waits); a window
// gone, hidden or disabled meanwhile takes nothing.
void TInputQueue::HandBack() {
  if (FState == qsHandBack) FState = qsIdle;
  if (FHolds > 0) return;  // the end of that hold hands it back
  while (!FAside.empty()) {
    const QWindow* window = FAside.front().Window;
    if (window != nullptr && Blocked(*window)) {
      FState = qsWaiting;  // the window's unblocking hands it back
      return;
    }
    TAside input = std::move(FAside.front());
    FAside.pop_front();
    const TState before = std::exchange(FState, qsDelivering);
    Deliver(input);
    FState = before == qsDelivering ? qsDelivering : qsHandBack;
    if (FHolds > 0) {
      if (FState == qsHandBack) FState = qsIdle;
      return;
    }
  }
  if (FState != qsDelivering) FState = qsIdle;
  std::vector<TAfter> after = std::move(FAfter);
  FAfter.clear();
  for (TAfter& a : after) {
    if (a.Owner.isNull()) continue;
    try {
      a.Action();
    } catch (...) {
      ShowException(std::current_exception());
    }
  }
}

void TInputQueue::Deliver(TAside& input) {
  if (input.Window.isNull()) return;
  try {
    QWindow& window = *input.Window;
    const bool takes = TakesInput(window);
    if (input.Release) {
      input.Release(takes);
    } else if (!takes) {
      // Nothing for it; but a release tells the press under way that it
      // will not come.
      if (input.Pointer && input.Pointer->Type == QEvent::MouseButtonRelease && OnReleaseDropped)
        OnReleaseDropped(window, input.Pointer->Button);
    } else if (input.Pointer) {
      if (input.Pointer->Type == QEvent::MouseButtonPress)
        FocusAsAPressWould(window, input.Pointer->Position.toPoint());
      input.Pointer->SendTo(window);
    } else if (input.Event->type() == QEvent::KeyPress || input.Event->type() == QEvent::KeyRelease) {
      SendKey(window, static_cast<const QKeyEvent&>(*input.Event));
    } else {
      QCoreApplication::sendEvent(&window, input.Event.get());
    }
  } catch (...) {
    ShowException(std::current_exception());
  }
}

}  // namespace ui
