// The hold of the user's input during a long step, the input set aside from
// it, and the press that a question, a popup or another program cut off from
// its release.
//
// Tested by: platform/ui/tests/HeldInputTest.cpp,
// workbench/forms/tests/BackgroundStepTest.cpp, PointerTakenTest.cpp
#include "platform/ui/HeldInput.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QTimer>
#include <QWheelEvent>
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

bool IsMouse(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

// The first press of the buttons: none was down before it.
bool IsFirstPress(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
  return type == QEvent::MouseButtonPress && buttons == button;
}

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

// A place just off widget, on the screen: a release there lets it up
// without a click.
QPointF JustOff(const QWidget& widget) { return widget.mapToGlobal(QPointF(-1, -1)); }

// A window that takes the pointer while it is up: a menu, a combo box's
// list, a completer's.
bool IsPopup(const QObject& object) {
  return object.isWidgetType() && static_cast<const QWidget&>(object).windowType() == Qt::Popup;
}

// A mouse or wheel event kept by value: an event of the toolkit shares its
// point with the device's, which the events after it change.
struct TPointerInput {
  QEvent::Type Type = QEvent::None;
  QPointF Position, Global;  // in the window; on the screen
  Qt::MouseButton Button = Qt::NoButton;
  Qt::MouseButtons Buttons;
  Qt::KeyboardModifiers Modifiers;
  const QPointingDevice* Device = nullptr;
  quint64 Timestamp = 0;
  QPoint PixelDelta, AngleDelta;  // a wheel's
  Qt::ScrollPhase Phase = Qt::NoScrollPhase;
  bool Inverted = false;
  Qt::MouseEventSource Source = Qt::MouseEventNotSynthesized;

  static TPointerInput Of(const QSinglePointEvent& event) {
    TPointerInput input;
    input.Type = event.type();
    input.Position = event.position();
    input.Global = event.globalPosition();
    input.Button = event.button();
    input.Buttons = event.buttons();
    input.Modifiers = event.modifiers();
    input.Device = event.pointingDevice();
    input.Timestamp = event.timestamp();
    if (event.type() == QEvent::Wheel) {
      const auto& wheel = static_cast<const QWheelEvent&>(event);
      input.PixelDelta = wheel.pixelDelta();
      input.AngleDelta = wheel.angleDelta();
      input.Phase = wheel.phase();
      input.Inverted = wheel.inverted();
      input.Source = wheel.source();
    }
    return input;
  }

  // A release of button that the program makes up, with the other buttons
  // and the modifiers as they are now; its place is set by whoever sends it.
  static TPointerInput ReleaseOf(Qt::MouseButton button) {
    TPointerInput release;
    release.Type = QEvent::MouseButtonRelease;
    release.Button = button;
    release.Buttons = QGuiApplication::mouseButtons() & ~button;
    release.Modifiers = QGuiApplication::keyboardModifiers();
    return release;
  }

  // Sent to window, at Position in it.
  void SendTo(QWindow& window) const {
    const QPointingDevice* device = Device != nullptr ? Device : QPointingDevice::primaryPointingDevice();
    if (Type == QEvent::Wheel) {
      QWheelEvent event(Position, Global, PixelDelta, AngleDelta, Buttons, Modifiers, Phase, Inverted, Source, device);
      event.setTimestamp(Timestamp);
      QCoreApplication::sendEvent(&window, &event);
      return;
    }
    QMouseEvent event(Type, Position, Position, Global, Button, Buttons, Modifiers, device);
    event.setTimestamp(Timestamp);
    QCoreApplication::sendEvent(&window, &event);
  }

  // Sent to widget itself, at Global on the screen (or at `global`).
  void SendTo(QWidget& widget, std::optional<QPointF> global = std::nullopt) const {
    const QPointF at = global.value_or(Global);
    QMouseEvent event(Type, widget.mapFromGlobal(at), widget.window()->mapFromGlobal(at), at, Button, Buttons,
                      Modifiers, Device != nullptr ? Device : QPointingDevice::primaryPointingDevice());
    event.setTimestamp(Timestamp);
    QCoreApplication::sendEvent(&widget, &event);
  }
};

class THeldInput final : public QObject {
 public:
  int Holds = 0;

  // Runs the event loop until the input the window system has queued has
  // reached the windows, taking it aside on the way.
  void TakeQueued() {
    if (QCoreApplication::instance() == nullptr) return;
    const bool taking = std::exchange(FTaking, true);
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
    FTaking = taking;
  }

  // The last hold has ended: what was set aside goes back from the event
  // loop, and what comes before that joins it.
  void HoldsEnded() {
    if (!FAside.empty()) FAppending = true;
    if (!FAside.empty() || !FAfter.empty()) PostHandBack();
  }

  void After(QObject& owner, std::function<void()> action) {
    if (Holds == 0 && FAside.empty() && !FPosted) {
      action();
      return;
    }
    Later(owner, std::move(action));
  }

  bool RepeatWaits(QWidget& control, std::function<void()> resume) {
    const QWindow* window = control.window()->windowHandle();
    if (Holds == 0 && (window == nullptr || !Blocked(*window))) return false;
    // Runs as the hold ends or the window is unblocked, after what goes back then.
    Later(control, std::move(resume));
    return true;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && IsPopup(*watched)) {
      PointerTaken();
      return false;
    }
    if (type == QEvent::ApplicationStateChange) {
      if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
        PointerTaken();
      return false;
    }
    if (type == QEvent::WindowBlocked || type == QEvent::WindowUnblocked) {
      if (watched->isWindowType()) NoteBlocking(*static_cast<QWindow*>(watched), type == QEvent::WindowBlocked);
      return false;
    }
    if (type == QEvent::ShortcutOverride) {
      if (!Taking()) return false;
      // Taken as the window's own key: the shortcut runs its command when
      // the key is handed back.
      event->accept();
      return true;
    }
    if (!IsSetAside(type)) return false;
    if (!watched->isWindowType()) {
      // The widget that takes a press: the first one it reaches (as a
      // double click, when it is the second press of one).
      if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && FAwaitingReceiver &&
          watched->isWidgetType()) {
        FPressed = static_cast<QWidget*>(watched);
        FAwaitingReceiver = false;
        FPointerOf = FPressed;
        FPointerAt = static_cast<QMouseEvent*>(event)->globalPosition();
      } else if (type == QEvent::MouseMove && watched == FPressed) {
        FPointerAt = static_cast<QMouseEvent*>(event)->globalPosition();
      }
      return false;
    }
    auto& window = *static_cast<QWindow*>(watched);
    auto* mouse = IsMouse(type) ? static_cast<QMouseEvent*>(event) : nullptr;
    // The user's pointer reached this window; while a button is held the
    // window system gives it only to the window that took the press.
    if (event->spontaneous() && (mouse != nullptr || type == QEvent::Wheel)) FPointerWindow = &window;
    // All buttons were up before this press: one whose release no one saw
    // was let go before it, somewhere on the way here.
    if (mouse != nullptr && IsFirstPress(type, mouse->button(), mouse->buttons())) {
      if (const std::optional<TPress> press = PressUnderWay()) LetGo(*press, std::nullopt);
    }
    if (event->spontaneous() && Taking()) {
      TAside input{&window, nullptr, std::nullopt, false, nullptr};
      if (mouse != nullptr || type == QEvent::Wheel)
        input.Pointer = TPointerInput::Of(static_cast<const QSinglePointEvent&>(*event));
      else
        input.Event.reset(event->clone());
      FAside.push_back(std::move(input));
      return true;
    }
    return mouse != nullptr && Track(window, *mouse);
  }

 private:
  struct TAside {
    QPointer<QWindow> Window;
    // The input: a key or a close as it came, the mouse and the wheel by value.
    std::unique_ptr<QEvent> Event;
    std::optional<TPointerInput> Pointer;
    // A release that goes to the widget that took its press, not through
    // Window: its global position is the one that counts.
    bool ToWidget = false;
    QPointer<QWidget> Widget;
    // A release made up where the place the user let go is unknown: it goes
    // where it acts on nothing the user did not reach (LetGoPlace).
    bool PlaceUnknown = false;
  };
  struct TAfter {
    QPointer<QObject> Owner;
    std::function<void()> Action;
  };
  // A press whose release no window has taken: its window, the widget that
  // took it (once one did) and its button.
  struct TPress {
    QPointer<QWindow> Window;
    QPointer<QWidget> Widget;
    Qt::MouseButton Button = Qt::NoButton;
  };

  // Whether spontaneous input goes aside now: while the queue is taken, and
  // until what was set aside has gone back, unless a modal window is up (it
  // takes its own input; the windows it blocks take none).
  bool Taking() const {
    return FTaking || (FAppending && !FDelivering && QGuiApplication::modalWindow() == nullptr);
  }

  void Later(QObject& owner, std::function<void()> action) {
    std::erase_if(FAfter, [&](const TAfter& a) { return a.Owner == &owner; });
    FAfter.push_back({&owner, std::move(action)});
  }

  // Whether a modal window blocks window (as the toolkit told it; never
  // when no modal window is up).
  bool Blocked(const QWindow& window) const {
    return QGuiApplication::modalWindow() != nullptr &&
           std::any_of(FBlocked.begin(), FBlocked.end(), [&](const QPointer<QWindow>& w) { return w == &window; });
  }

  void NoteBlocking(QWindow& window, bool blocked) {
    if (blocked) {
      FBlocked.push_back(&window);
      // Blocking any window clears the toolkit's note of the widget that
      // took the press, to which it sends the release and the moves.
      if (!FPressed.isNull()) FOrphaned = true;
      return;
    }
    std::erase_if(FBlocked, [&](const QPointer<QWindow>& w) { return w.isNull() || w == &window; });
    // The press cut off from its release by the modal window ends as it
    // goes. If the toolkit saw the release (and dropped it), it goes where
    // the user let go, as far as that can be told. If the toolkit still takes
    // the button for down, that is only what it assumes: the window system
    // may never send the release (under X it reaches no window of the
    // program once another grab has taken the pointer, as a file dialog's
    // completer does), and a repeat must not run on it. So the press is let
    // go here, with no click and where nothing acts on a place the user never
    // reached, as a modal window that takes the mouse capture lets it go; a
    // user still holding the button presses again.
    const std::optional<TPress> press = PressUnderWay();
    if (press && press->Window == &window) {
      if ((QGuiApplication::mouseButtons() & press->Button) == 0)
        LetGo(*press, ReleasePlace(window));
      else if (!press->Widget.isNull())
        EndPress(*press->Widget, press->Button);
      else
        LetGo(*press, std::nullopt);
    }
    if (Holds == 0 && (!FAside.empty() || FWaiting || !FAfter.empty())) PostHandBack();
  }

  // The press under way whose release no window has taken: the last one set
  // aside, or one delivered whose widget the toolkit has lost its note of.
  std::optional<TPress> PressUnderWay() const {
    TPress press{FPressWindow, FPressed, FPressButton};
    bool pressed = !FPressed.isNull() && FOrphaned;
    for (const TAside& input : FAside) {
      if (!input.Pointer || !IsMouse(input.Pointer->Type)) continue;
      const TPointerInput& mouse = *input.Pointer;
      if (!input.ToWidget && IsFirstPress(mouse.Type, mouse.Button, mouse.Buttons)) {
        pressed = true;
        press = {input.Window, nullptr, mouse.Button};
      } else if (mouse.Type == QEvent::MouseButtonRelease && mouse.Button == press.Button) {
        pressed = false;
      }
    }
    if (!pressed || press.Window.isNull()) return std::nullopt;
    return press;
  }

  // A release made up for press, in its turn among the input: at `at`, or
  // where that is unknown just off the widget that took the press.
  void LetGo(const TPress& press, std::optional<QPointF> at) {
    // The widget that took the press gets it straight; a press set aside
    // tells the window which one takes its release when it goes back.
    TPointerInput release = TPointerInput::ReleaseOf(press.Button);
    release.Global = at.value_or(QPointF());
    release.Position = press.Window->mapFromGlobal(release.Global);
    FAside.push_back({press.Window, nullptr, release, !press.Widget.isNull(), press.Widget, !at.has_value()});
    if (!press.Widget.isNull() && press.Widget == FPressed) FPressed = nullptr;
    if (Holds == 0) PostHandBack();
  }

  // Lets a widget that has its press go where it acts on nothing the user
  // did not reach (LetGoPlace), from the event loop. The release clicks
  // nothing, so it need not wait for the input held or for the step under
  // way: the control comes up as the modal window goes, not once the step
  // that asked the question has ended.
  void EndPress(QWidget& widget, Qt::MouseButton button) {
    if (&widget == FPressed) FPressed = nullptr;
    const QPointF at = LetGoPlace(widget);
    QMetaObject::invokeMethod(
        this,
        [target = QPointer<QWidget>(&widget), button, at] {
          if (target.isNull()) return;
          try {
            TPointerInput::ReleaseOf(button).SendTo(*target, at);
          } catch (...) {
            ShowException(std::current_exception());
          }
        },
        Qt::QueuedConnection);
  }

  // Where a release made up for widget's press, whose real place is unknown,
  // lets it go. A button goes just off itself: over itself it would click.
  // Anything else goes where the pointer last was for it: a drag (a chart's
  // zoom rectangle, its pan) ends where the user took it, and a place off
  // its corner would read as a drag up and to the left (a chart undoes its
  // zoom on that).
  QPointF LetGoPlace(const QWidget& widget) const {
    if (qobject_cast<const QAbstractButton*>(&widget) == nullptr && FPointerOf == &widget) return FPointerAt;
    return JustOff(widget);
  }

  // The pointer taken from the press under way without its release: a popup
  // grabs it (a menu or a combo box's list opened by the keyboard, a context
  // menu by the Menu key), or the program's windows lose it to another
  // program. The window system sends the release, if ever, to the taker, so
  // the press ends now, as a modal window's going ends it: no click, and a
  // control that repeats while held steps no further; a user still holding
  // the button presses again. A popup that the press itself opens (a combo
  // box, a tool button's or a menu bar's menu) takes the press over by
  // design and ends nothing.
  void PointerTaken() {
    if (FPressed.isNull() || FPressOpening || (QGuiApplication::mouseButtons() & FPressButton) == 0) return;
    EndPress(*FPressed, FPressButton);
  }

  // Where the user let go of the button pressed in `window`, which a question
  // blocked: the toolkit dropped the moves and the release the window system
  // sent there, so only where the pointer is now can tell, and only while it
  // has reached no other window since (it reaches another only once let go,
  // and may have been let go anywhere on the way). Nothing where that cannot
  // be told. A question over the place does not count: outside any question
  // the widget under a window that came up meanwhile clicks all the same.
  std::optional<QPointF> ReleasePlace(const QWindow& window) const {
    if (FPointerWindow != &window) return std::nullopt;
    return QPointF(QCursor::pos());
  }

  // Notes the press under way; sends what goes to its widget once the
  // toolkit has lost its note of it. Whether the event went there.
  bool Track(QWindow& window, const QMouseEvent& mouse) {
    if (IsFirstPress(mouse.type(), mouse.button(), mouse.buttons())) {
      FPressed = nullptr;
      FPressWindow = &window;
      FPressButton = mouse.button();
      FOrphaned = false;
      FAwaitingReceiver = true;
      // What its widget opens as it takes the press is its own; after that
      // (a nested loop of the widget's runs this too) a popup takes the press.
      if (!std::exchange(FPressOpening, true))
        QMetaObject::invokeMethod(this, [this] { FPressOpening = false; }, Qt::QueuedConnection);
      return false;
    }
    const bool release = mouse.type() == QEvent::MouseButtonRelease && mouse.button() == FPressButton;
    const bool drag = mouse.type() == QEvent::MouseMove && (mouse.buttons() & FPressButton) != 0;
    if (release) FAwaitingReceiver = false;
    if (FPressed.isNull() || (!release && !drag)) return false;
    QWidget& widget = *FPressed;
    if (release) FPressed = nullptr;
    if (!FOrphaned) return false;
    TPointerInput::Of(mouse).SendTo(widget);
    return true;
  }

  void PostHandBack() {
    if (FPosted || QCoreApplication::instance() == nullptr) return;
    FPosted = true;
    QMetaObject::invokeMethod(this, [this] { HandBack(); }, Qt::QueuedConnection);
  }

  // Sends what was set aside to the windows it was aimed at, in order, each
  // once no modal window blocks it (until then the rest waits); a window
  // gone, hidden or disabled meanwhile takes nothing.
  void HandBack() {
    FPosted = false;
    if (Holds > 0) return;  // the end of that hold hands it back
    while (!FAside.empty()) {
      const QWindow* window = FAside.front().Window;
      if (window != nullptr && Blocked(*window)) {
        FWaiting = true;  // the window's unblocking hands it back
        return;
      }
      TAside input = std::move(FAside.front());
      FAside.pop_front();
      Deliver(input);
      if (Holds > 0) return;
    }
    FWaiting = false;
    FAppending = false;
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

  // The widget that took the press that a release set aside ends, if known.
  QWidget* PressedBy(const TAside& input) const {
    if (input.ToWidget) return input.Widget;
    return FPressWindow == input.Window ? FPressed.data() : nullptr;
  }

  // A release whose place is unknown goes where it acts on nothing the user
  // did not reach for the widget that took its press, known by now (a press
  // set aside has gone there just before), or off the window when none did.
  void PlaceForThePressed(TAside& input) const {
    const QWidget* pressed = PressedBy(input);
    const QPointF off = pressed != nullptr ? LetGoPlace(*pressed) : input.Window->mapToGlobal(QPointF(-1, -1));
    input.Pointer->Global = off;
    input.Pointer->Position = input.Window->mapFromGlobal(off);
  }

  void Deliver(TAside& input) {
    if (input.Window.isNull() || (input.ToWidget && input.Widget.isNull())) return;
    const bool delivering = std::exchange(FDelivering, true);
    try {
      if (!TakesInput(*input.Window)) {
        // Nothing for it; but the widget that took a press is let go, off
        // itself, so that it clicks nothing.
        QPointer<QWidget> pressed = PressedBy(input);
        if (input.Pointer && input.Pointer->Type == QEvent::MouseButtonRelease && !pressed.isNull()) {
          if (pressed == FPressed) FPressed = nullptr;
          input.Pointer->SendTo(*pressed, LetGoPlace(*pressed));
        }
      } else if (input.ToWidget) {
        if (input.PlaceUnknown) PlaceForThePressed(input);
        input.Pointer->SendTo(*input.Widget);
      } else if (input.Pointer) {
        if (input.PlaceUnknown) PlaceForThePressed(input);
        if (input.Pointer->Type == QEvent::MouseButtonPress)
          FocusAsAPressWould(*input.Window, input.Pointer->Position.toPoint());
        input.Pointer->SendTo(*input.Window);
      } else {
        QCoreApplication::sendEvent(input.Window, input.Event.get());
      }
    } catch (...) {
      ShowException(std::current_exception());
    }
    FDelivering = delivering;
  }

  bool FTaking = false, FAppending = false, FDelivering = false, FPosted = false, FWaiting = false;
  std::deque<TAside> FAside;
  std::vector<TAfter> FAfter;
  std::vector<QPointer<QWindow>> FBlocked;
  // The press under way: its window, the widget that took it (once one did),
  // its button, and whether the toolkit has lost its note of that widget.
  QPointer<QWindow> FPressWindow;
  QPointer<QWidget> FPressed;
  Qt::MouseButton FPressButton = Qt::NoButton;
  bool FOrphaned = false, FAwaitingReceiver = false;
  // Whether the press's widget is taking it still (until the event loop
  // runs again).
  bool FPressOpening = false;
  // Where the user's pointer last was for the widget that took the press.
  QPointer<QWidget> FPointerOf;
  QPointF FPointerAt;
  // The window the user's pointer last reached.
  QPointer<QWindow> FPointerWindow;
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

TInputHold::TInputHold() { ++Held().Holds; }

TInputHold::~TInputHold() {
  THeldInput& held = Held();
  // What was typed during the step joins what was set aside while the input
  // is still held: a message after the step would block its windows.
  if (held.Holds == 1) held.TakeQueued();
  if (--held.Holds == 0) held.HoldsEnded();
}

bool InputHeld() { return Held().Holds > 0; }

void SetAsideHeldInput() {
  if (InputHeld()) Held().TakeQueued();
}

void AfterHeldInput(QObject& owner, std::function<void()> action) { Held().After(owner, std::move(action)); }

bool RepeatWaits(QWidget& control, std::function<void()> resume) {
  return Held().RepeatWaits(control, std::move(resume));
}

}  // namespace ui
