// The pointer's input kept by value and sent again.
//
// Tested by: platform/ui/tests/HeldInputTest.cpp
#include "platform/ui/HeldPointerInput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

// Falls back to the primary pointing device when no device was recorded, as with a made-up
// release, since ReleaseOf never sets Device.
const QPointingDevice* DeviceOr(const QPointingDevice* device) {
  return device != nullptr ? device : QPointingDevice::primaryPointingDevice();
}

}  // namespace

TPointerInput TPointerInput::Of(const QSinglePointEvent& event) {
  TPointerInput input;
  input.Type = event.type();
  input.Position = event.position();
  input.Global = event.globalPosition();
  input.Button = event.button();
  input.Buttons = event.buttons();
  input.Modifiers = event.modifiers();
  input.Device = event.pointingDevice();
  input.Timestamp = event.timestamp();
  // Only a wheel event carries deltas, phase, inversion and source; for mouse events these keep
  // their defaults.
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

// Global stays null and Timestamp zero here, so SendTo(QWindow&) works the screen point out when
// the release goes. With left and right held, releasing left gives Buttons equal to right alone.
TPointerInput TPointerInput::ReleaseOf(Qt::MouseButton button, QPointF at) {
  TPointerInput release;
  release.Type = QEvent::MouseButtonRelease;
  release.Position = at;
  release.Button = button;
  release.Buttons = QGuiApplication::mouseButtons() & ~button;
  release.Modifiers = QGuiApplication::keyboardModifiers();
  return release;
}

void TPointerInput::SendTo(QWindow& window) const {
  // A null Global marks a made-up release: its screen point is mapped from Position by where the
  // window is at sending time.
  const QPointF global = Global.isNull() ? window.mapToGlobal(Position) : Global;
  if (Type == QEvent::Wheel) {
    QWheelEvent event(Position, global, PixelDelta, AngleDelta, Buttons, Modifiers, Phase, Inverted, Source,
                      DeviceOr(Device));
    event.setTimestamp(Timestamp);
    QCoreApplication::sendEvent(&window, &event);
    return;
  }
  // The local and scene positions are both Position, because in a window the two coincide.
  QMouseEvent event(Type, Position, Position, global, Button, Buttons, Modifiers, DeviceOr(Device));
  event.setTimestamp(Timestamp);
  QCoreApplication::sendEvent(&window, &event);
}

void TPointerInput::SendTo(QWidget& widget) const {
  // The scene position is mapped to the widget's top window, and the screen position is taken from
  // where the widget is now.
  QMouseEvent event(Type, Position, widget.mapTo(widget.window(), Position), widget.mapToGlobal(Position), Button,
                    Buttons, Modifiers, DeviceOr(Device));
  event.setTimestamp(Timestamp);
  QCoreApplication::sendEvent(&widget, &event);
}

}  // namespace ui
