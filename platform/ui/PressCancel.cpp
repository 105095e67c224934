// The event that cuts a press short, and the release just off a widget.
//
// Tested by: platform/ui/tests/HeldInputTest.cpp
#include "platform/ui/PressCancel.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

namespace ui {

TPressCancelEvent::TPressCancelEvent(Qt::MouseButton button, TCause cause)
    : QEvent(EventType()), FButton(button), FCause(cause) {
  // Taken only by a widget that accepts it: the toolkit's own widgets
  // return true for any event of the program's own.
  setAccepted(false);
}

QEvent::Type TPressCancelEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

const TPressCancelEvent* TPressCancelEvent::Of(const QEvent& event) {
  return event.type() == EventType() ? static_cast<const TPressCancelEvent*>(&event) : nullptr;
}

void LetGoOffItself(QWidget& widget, Qt::MouseButton button) {
  if (auto* pushed = qobject_cast<QAbstractButton*>(&widget)) pushed->setDown(false);
  QMetaObject::invokeMethod(
      &widget,
      [target = &widget, button] {
        const QPointF off(-1, -1);
        QMouseEvent release(QEvent::MouseButtonRelease, off, target->mapTo(target->window(), off),
                            target->mapToGlobal(off), button, QGuiApplication::mouseButtons() & ~button,
                            QGuiApplication::keyboardModifiers(), QPointingDevice::primaryPointingDevice());
        QCoreApplication::sendEvent(target, &release);
      },
      Qt::QueuedConnection);
}

}  // namespace ui
