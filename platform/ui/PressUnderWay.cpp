// The press under way, from the window that takes it to its release or its
// cut.
//
// Tested by: platform/ui/tests/HeldInputTest.cpp,
// workbench/forms/tests/PointerTakenTest.cpp, BackgroundStepTest.cpp
#include "platform/ui/PressUnderWay.h"

#include <exception>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>

#include "platform/ui/HeldPointerInput.h"
#include "platform/ui/InputQueue.h"
#include "platform/ui/UserDialogs.h"

namespace ui {

namespace {

// The first press of the buttons: none was down before it.
bool IsFirstPress(const QMouseEvent& mouse) {
  return mouse.type() == QEvent::MouseButtonPress && mouse.buttons() == mouse.button();
}

bool Down(Qt::MouseButton button) { return (QGuiApplication::mouseButtons() & button) != 0; }

// The toolkit notes a button down as a widget takes its press (a press
// handed back after a step too) and up only as a widget takes a release
// from the window system, which the program does not send to a widget
// itself. A press that ends by a cut or by such a release would stay down
// in that note until the next click: the widgets' moves would carry the
// button and take the pointer for dragging, and no hint would show. The
// press is over, so the note lets go of it too.
void ToolkitLetsGo(Qt::MouseButton button) { QGuiApplicationPrivate::mouse_buttons &= ~button; }

// Tells widget that its press of button is cut short; one that does not take
// the news is let go off itself, where it clicks nothing, unless the press
// may go on.
void SendCut(QWidget& widget, Qt::MouseButton button, TPressCancelEvent::TCause cause) {
  const QPointer<QWidget> alive(&widget);
  TPressCancelEvent cut(button, cause);
  QCoreApplication::sendEvent(&widget, &cut);
  if (cause != TPressCancelEvent::pcPointerTaken) return;
  ToolkitLetsGo(button);
  if (!cut.isAccepted() && !alive.isNull()) LetGoOffItself(widget, button);
}

// The mouse input of window as its widget takes it: at the same place, in
// the widget's own terms.
TPointerInput InWidget(const QMouseEvent& mouse, const QWidget& widget) {
  TPointerInput input = TPointerInput::Of(mouse);
  input.Position = widget.mapFrom(widget.window(), mouse.position());
  return input;
}

}  // namespace

TPressUnderWay::TPressUnderWay(TInputQueue& queue) : FQueue(queue) {}

void TPressUnderWay::Forget() {
  FWindow = nullptr;
  FWidget = nullptr;
  FButton = Qt::NoButton;
  FSetAside = FOrphaned = FAwaitingReceiver = FReleaseQueued = false;
}

bool TPressUnderWay::Arrives(QWindow& window, const QMouseEvent& mouse, bool setAside) {
  if (IsFirstPress(mouse)) {
    // The press set aside, handed back now.
    if (FSetAside && !setAside && FQueue.Delivering() && FWindow == &window && FButton == mouse.button()) {
      FSetAside = false;
      FAwaitingReceiver = true;
      FOpening = true;
      FWindowOrigin = window.mapToGlobal(QPoint());
      QMetaObject::invokeMethod(&FContext, [this] { FOpening = false; }, Qt::QueuedConnection);
      return false;
    }
    // All buttons were up before this press: the one under way, whose
    // release no window saw, was let go before it, somewhere on the way here.
    if (UnderWay() && !FReleaseQueued) {
      if (FSetAside) {
        FQueue.QueueRelease(*FWindow, [this, w = FWindow](bool) {
          if (FWindow == w && !FSetAside) CutShortNow(TPressCancelEvent::pcPointerTaken);
        });
      } else if (!FWidget.isNull()) {
        if (setAside)
          FQueue.QueueRelease(*FWindow, [widget = FWidget, button = FButton](bool) {
            if (!widget.isNull()) SendCut(*widget, button, TPressCancelEvent::pcPointerTaken);
          });
        else
          CutShortNow(TPressCancelEvent::pcPointerTaken);
      }
    }
    Forget();
    FWindow = &window;
    FButton = mouse.button();
    FSetAside = setAside;
    FAwaitingReceiver = !setAside;
    FWindowOrigin = window.mapToGlobal(QPoint());
    // What its widget opens as it takes the press is its own; after that
    // (another input, or the event loop: a nested loop of the widget's runs
    // it too) a popup takes the press.
    FOpening = !setAside;
    if (FOpening) QMetaObject::invokeMethod(&FContext, [this] { FOpening = false; }, Qt::QueuedConnection);
    return false;
  }
  // A double click is the second press's own still.
  if (mouse.type() != QEvent::MouseButtonDblClick) FOpening = false;
  if (!UnderWay()) return false;
  const bool release = mouse.type() == QEvent::MouseButtonRelease && mouse.button() == FButton;
  const bool drag = mouse.type() == QEvent::MouseMove && (mouse.buttons() & FButton) != 0;
  if (setAside) {
    // It ends as it goes back.
    if (release) FReleaseQueued = true;
    return false;
  }
  if (release) FAwaitingReceiver = false;
  if (FWidget.isNull() || (!release && !drag)) return false;
  QWidget& widget = *FWidget;
  const bool orphaned = FOrphaned;
  if (release) Forget();
  if (!orphaned) return false;
  InWidget(mouse, widget).SendTo(widget);
  return true;
}

void TPressUnderWay::WidgetTakes(QWidget& widget) {
  if (!FAwaitingReceiver) return;
  FWidget = &widget;
  FAwaitingReceiver = false;
  FWidgetOrigin = widget.mapToGlobal(QPoint());
}

// A popup grabs the pointer (a menu or a combo box's list opened by the
// keyboard, a context menu by the Menu key): the window system sends the
// release, if ever, to the popup, so the press is cut short now, as a modal
// window's going cuts it. A popup that the press's own delivery opens (a
// combo box, a tool button's or a menu bar's menu) takes the press over by
// design and cuts nothing.
void TPressUnderWay::PointerReached(QWindow& window) { FPointerWindow = &window; }

void TPressUnderWay::PopupShown() {
  if (FWidget.isNull() || FSetAside || FOpening || !Down(FButton)) return;
  CutShortLater(TPressCancelEvent::pcPointerTaken);
}

void TPressUnderWay::FocusLost() {
  if (FWidget.isNull() || FSetAside || !Down(FButton)) return;
  CutShortLater(TPressCancelEvent::pcFocusLost);
}

void TPressUnderWay::WindowBlocked() {
  // Blocking any window clears the toolkit's note of the widget that took
  // the press, to which it sends the release and the moves.
  if (!FWidget.isNull() && !FSetAside) FOrphaned = true;
}

// The press that the modal window cut off from its release ends as it goes.
// If the toolkit saw the release (and dropped it), it goes where the user
// let go, as far as that can be told. If the toolkit still takes the button
// for down, that is only what it assumes: the window system may never send
// the release (under X it reaches no window of the program once another grab
// has taken the pointer, as a file dialog's completer does), and a repeat
// must not run on it. So the press is cut short here, as a modal window that
// takes the mouse capture cuts it; a user still holding the button presses
// again.
void TPressUnderWay::WindowUnblocked(QWindow& window) {
  if (!UnderWay() || FWindow != &window || FReleaseQueued) return;
  if (!FSetAside && (FWidget.isNull() || !FOrphaned)) return;
  if (!Down(FButton)) {
    const std::optional<QPointF> at = ReleasePlace(window);
    if (FSetAside) {
      // The press goes back first, and its release after it.
      FReleaseQueued = true;
      FQueue.QueueRelease(window, [this, w = FWindow, button = FButton, at](bool takes) {
        if (w.isNull()) return;
        if (at && takes)
          TPointerInput::ReleaseOf(button, *at).SendTo(*w);
        else if (FWindow == w && !FSetAside)
          CutShortNow(TPressCancelEvent::pcPointerTaken);
      });
      return;
    }
    // In the widget's own terms now: a window moved after this does not
    // move the release.
    std::optional<QPointF> local;
    if (at) local = FWidget->mapFrom(FWidget->window(), *at);
    FQueue.QueueRelease(window, [widget = FWidget, button = FButton, local](bool takes) {
      if (widget.isNull()) return;
      if (local && takes) {
        TPointerInput::ReleaseOf(button, *local).SendTo(*widget);
        ToolkitLetsGo(button);
      } else {
        SendCut(*widget, button, TPressCancelEvent::pcPointerTaken);
      }
    });
    Forget();
    return;
  }
  // The cut clicks nothing, so it need not wait for the input held or for
  // the step under way: the control comes up as the modal window goes, not
  // once the step that asked the question has ended.
  if (!FSetAside) {
    CutShortLater(TPressCancelEvent::pcPointerTaken);
    return;
  }
  FReleaseQueued = true;
  FQueue.QueueRelease(window, [this, w = FWindow](bool) {
    if (FWindow == w && !FSetAside) CutShortNow(TPressCancelEvent::pcPointerTaken);
  });
}

void TPressUnderWay::ReleaseDropped(QWindow& window, Qt::MouseButton button) {
  if (!UnderWay() || FWindow != &window || FButton != button) return;
  if (FWidget.isNull())
    Forget();
  else
    CutShortNow(TPressCancelEvent::pcPointerTaken);
}

void TPressUnderWay::CutShortNow(TPressCancelEvent::TCause cause) {
  const QPointer<QWidget> widget = FWidget;
  const Qt::MouseButton button = FButton;
  if (cause == TPressCancelEvent::pcPointerTaken) Forget();
  if (!widget.isNull()) SendCut(*widget, button, cause);
}

void TPressUnderWay::CutShortLater(TPressCancelEvent::TCause cause) {
  const QPointer<QWidget> widget = FWidget;
  const Qt::MouseButton button = FButton;
  if (cause == TPressCancelEvent::pcPointerTaken) Forget();
  QMetaObject::invokeMethod(
      &FContext,
      [widget, button, cause] {
        if (widget.isNull()) return;
        try {
          SendCut(*widget, button, cause);
        } catch (...) {
          ShowException(std::current_exception());
        }
      },
      Qt::QueuedConnection);
}

// The toolkit dropped the moves and the release the window system sent to
// the blocked window, so only where the pointer is now can tell, and only
// while it has reached no other window since (it reaches another only once
// let go, and may have been let go anywhere on the way) and the widget is
// where it was on the screen (a window moved meanwhile, by the window
// manager or a layout, would carry the place along). A question over the
// place does not count: outside any question the widget under a window that
// came up meanwhile takes the release all the same.
std::optional<QPointF> TPressUnderWay::ReleasePlace(const QWindow& window) const {
  if (FPointerWindow != &window || !NotMoved()) return std::nullopt;
  return window.mapFromGlobal(QPointF(QCursor::pos()));
}

bool TPressUnderWay::NotMoved() const {
  if (FWindow.isNull() || FWindow->mapToGlobal(QPoint()) != FWindowOrigin) return false;
  return FWidget.isNull() || FWidget->mapToGlobal(QPoint()) == FWidgetOrigin;
}

}  // namespace ui
