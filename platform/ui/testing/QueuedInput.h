// Input as the window system hands it over: queued for the event loop (QTest
// delivers its input at once), so that a loop that leaves the user's input
// queued, as a long step's does, leaves this input queued too. Needs Qt's
// platform interface (Qt6::GuiPrivate).
#pragma once

#include <QPoint>
#include <QString>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace ui {

using TQueued = QWindowSystemInterface::AsynchronousDelivery;

// A key pressed and let go in window (nullptr: the window with the focus
// when the key is taken from the queue).
inline void QueueKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {}) {
  QWindowSystemInterface::handleKeyEvent<TQueued>(window, QEvent::KeyPress, key, modifiers, text);
  QWindowSystemInterface::handleKeyEvent<TQueued>(window, QEvent::KeyRelease, key, modifiers, text);
}

// The button pressed at `at`, in window's coordinates.
inline void QueuePress(QWindow* window, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QWindowSystemInterface::handleMouseEvent<TQueued>(window, at, window->mapToGlobal(at), button, button,
                                                    QEvent::MouseButtonPress);
}

// The pointer moved to `at`, in window's coordinates, with the button held
// down; the window that took its press gets it, as under X.
inline void QueueDrag(QWindow* window, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QWindowSystemInterface::handleMouseEvent<TQueued>(window, at, window->mapToGlobal(at), button, Qt::NoButton,
                                                    QEvent::MouseMove);
}

// The button let go at `at`, in window's coordinates; the window that took
// its press gets it, as under X.
inline void QueueRelease(QWindow* window, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QWindowSystemInterface::handleMouseEvent<TQueued>(window, at, window->mapToGlobal(at), Qt::NoButton, button,
                                                    QEvent::MouseButtonRelease);
}

// The left button pressed and let go at `at`, in window's coordinates.
inline void QueueClick(QWindow* window, QPoint at) {
  QueuePress(window, at);
  QueueRelease(window, at);
}

// The Menu key pressed and let go in window, with the context menu that the
// window system asks for with it (at the focus widget: pos and globalPos
// say nothing then).
inline void QueueMenuKey(QWindow* window) {
  QWindowSystemInterface::handleKeyEvent<TQueued>(window, QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
  QWindowSystemInterface::handleContextMenuEvent(window, false, QPoint(), window->mapToGlobal(QPoint()),
                                              Qt::NoModifier);
  QWindowSystemInterface::handleKeyEvent<TQueued>(window, QEvent::KeyRelease, Qt::Key_Menu, Qt::NoModifier);
}

// The window manager's close of window.
inline void QueueClose(QWindow* window) { QWindowSystemInterface::handleCloseEvent<TQueued>(window); }

}  // namespace ui
