// The press under way, followed from the window that takes it to its
// release: a widget that takes a press gets its release where the user let
// go, whatever blocked its window meanwhile, or, where that cannot be told,
// learns that the press was cut short (PressCancel.h): it is cancelled,
// never completed.
//
// A release that reached no one because a question blocked the window (the
// toolkit drops it, and the question clears its note of the widget under the
// press) reaches that widget in its turn among the input: where the pointer
// is once the question has gone, in the widget's own terms, if the pointer
// has reached no other window and the widget has not moved on the screen
// meanwhile. Otherwise where the user let go cannot be told, and the press
// is cut short. A press that the toolkit still takes for down when the
// question goes is cut short then too: the window system may never send its
// release (under X it reaches no window of the program once another grab has
// taken the pointer), and nothing may act on a button state merely assumed;
// a user still holding the button presses again. So is a press whose pointer
// a popup takes (a menu or a combo box's list opened by the keyboard, a
// context menu by the Menu key), unless the press's own delivery opened it;
// and one whose release no window saw before the next press.
//
// Another program taking the focus does not take the pointer (the window
// system still sends the moves and the release to the program), so the
// press goes on to its real release; the widget is told, and a control that
// repeats while held stops.
//
// It speaks to the queue of the held input (InputQueue.h) only to queue a
// release in its turn among the input, and to ask whether an input is being
// handed back.
//
// Part of the hold of the user's input (HeldInput.h); nothing else uses it.
//
// Tested by: platform/ui/tests/HeldInputTest.cpp,
// workbench/forms/tests/PointerTakenTest.cpp, BackgroundStepTest.cpp
#pragma once

#include <optional>

#include <QObject>
#include <QPoint>
#include <QPointer>

#include "platform/ui/PressCancel.h"

class QMouseEvent;
class QWidget;
class QWindow;

namespace ui {

class TInputQueue;

class TPressUnderWay {
 public:
  explicit TPressUnderWay(TInputQueue& queue);

  // events
  // A mouse input at window, before the queue sets it aside (setAside) or
  // it goes on. True when it went to the pressed widget straight (the
  // toolkit has lost its note of that widget): it goes no further.
  bool Arrives(QWindow& window, const QMouseEvent& mouse, bool setAside);
  // Any other input at a window: what comes now is no part of the press's
  // own delivery.
  void OtherInputArrives() { FOpening = false; }
  // A press or a double click that reached widget.
  void WidgetTakes(QWidget& widget);
  // The user's pointer reached window.
  void PointerReached(QWindow& window);
  // A popup came up: it takes the pointer.
  void PopupShown();
  // Another program took the focus.
  void FocusLost();
  // A modal window blocks window or no longer.
  void WindowBlocked();
  void WindowUnblocked(QWindow& window);
  // The release of button, aimed at window, was dropped with it.
  void ReleaseDropped(QWindow& window, Qt::MouseButton button);

 private:
  bool UnderWay() const { return !FWindow.isNull() && FButton != Qt::NoButton; }
  void Forget();
  // The press cut short: its widget told now, or from the event loop.
  void CutShortNow(TPressCancelEvent::TCause cause);
  void CutShortLater(TPressCancelEvent::TCause cause);
  // Where the user let go of the button pressed in window, which a
  // question blocked, in window's terms: where the pointer is now, if that
  // can tell.
  std::optional<QPointF> ReleasePlace(const QWindow& window) const;
  // Whether the press's widget (or window) is where it was on the screen.
  bool NotMoved() const;

  TInputQueue& FQueue;
  // The press: its window, the widget that took it (once one did), its
  // button.
  QPointer<QWindow> FWindow;
  QPointer<QWidget> FWidget;
  Qt::MouseButton FButton = Qt::NoButton;
  // Set aside: the queue hands it back later.
  bool FSetAside = false;
  // Its release (or its cut) waits among the input set aside.
  bool FReleaseQueued = false;
  // The toolkit has lost its note of the widget (a window was blocked).
  bool FOrphaned = false;
  // No widget has taken it yet.
  bool FAwaitingReceiver = false;
  // Its own delivery is under way: a popup shown now is its widget's own.
  bool FOpening = false;
  // Where the window and the widget were on the screen at the press.
  QPoint FWindowOrigin, FWidgetOrigin;
  // The window the user's pointer last reached.
  QPointer<QWindow> FPointerWindow;
  // What the press's cut is sent from the event loop with.
  QObject FContext;
};

}  // namespace ui
