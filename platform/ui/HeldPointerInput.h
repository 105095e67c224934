// The pointer's input kept by value and sent again: a mouse or wheel event
// that the hold of the user's input sets aside, or a release that it makes
// up. An event of the toolkit shares its point with the device's, which the
// events after it change, so the hold keeps its own copy.
//
// Part of the hold of the user's input (HeldInput.h); nothing else uses it.
//
// Tested by: platform/ui/tests/HeldInputTest.cpp
#pragma once

#include <QEvent>
#include <QPoint>
#include <QPointF>

class QPointingDevice;
class QSinglePointEvent;
class QWidget;
class QWindow;

namespace ui {

struct TPointerInput {
  QEvent::Type Type = QEvent::None;
  // Where it goes: in the window, or in the widget it is sent to straight;
  // and on the screen, as it came (a made-up release has none).
  QPointF Position, Global;
  Qt::MouseButton Button = Qt::NoButton;
  Qt::MouseButtons Buttons;
  Qt::KeyboardModifiers Modifiers;
  const QPointingDevice* Device = nullptr;
  quint64 Timestamp = 0;
  QPoint PixelDelta, AngleDelta;  // a wheel's
  Qt::ScrollPhase Phase = Qt::NoScrollPhase;
  bool Inverted = false;
  Qt::MouseEventSource Source = Qt::MouseEventNotSynthesized;

  static TPointerInput Of(const QSinglePointEvent& event);
  // A release of button that the program makes up, at `at` in the
  // coordinates of whatever takes it, with the other buttons and the
  // modifiers as they are now.
  static TPointerInput ReleaseOf(Qt::MouseButton button, QPointF at);

  // Sent to window, at Position in it.
  void SendTo(QWindow& window) const;
  // Sent to widget itself, at Position in it: where the widget is on the
  // screen when it goes does not move it.
  void SendTo(QWidget& widget) const;
};

}  // namespace ui
