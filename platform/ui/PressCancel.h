// A press cut short: the widget that took a press learns that its release
// will not come as the user made it. A popup, a question, a step's hand-back
// or the end of the program's hold on the pointer took the press from the
// widget, so what the release would do must not happen: nothing counts the
// press as a click (a button, a mark cursor, anything that compares its
// release with its press), and a drag keeps what it last showed the user.
// The model is a touch screen's cancel: the press is withdrawn, not let go.
//
// A widget of the program's own that acts on a release handles the event
// and accepts it (a chart ends its zoom rectangle as drawn, its tools keep
// what they dragged, a repeating arrow comes up). One that does not
// handle it, as none of the toolkit's own widgets do, is let go just off
// itself (LetGoOffItself), where no release clicks.
//
// Another program taking the focus is told too (pcFocusLost), but it does
// not take the pointer: the window system still sends the press's moves and
// release to the program, so a drag goes on to its real release. A control
// that repeats by itself while held stops all the same; nothing else need
// handle it.
//
// Tested by: platform/ui/tests/HeldInputTest.cpp,
// workbench/forms/tests/PointerTakenTest.cpp
#pragma once

#include <cstdint>

#include <QEvent>

class QWidget;

namespace ui {

class TPressCancelEvent : public QEvent {
 public:
  enum TCause : std::uint8_t {
    pcPointerTaken,  // the press is over: its release will not come as made
    pcFocusLost,     // another program has the focus; the press may go on
  };

  TPressCancelEvent(Qt::MouseButton button, TCause cause);

  // properties
  // The button whose press is cut short.
  Qt::MouseButton Button() const { return FButton; }
  TCause Cause() const { return FCause; }

  // operations
  // The event type, registered with the toolkit once.
  static QEvent::Type EventType();
  // The event as a press cancel, or nullptr.
  static const TPressCancelEvent* Of(const QEvent& event);

 private:
  Qt::MouseButton FButton;
  TCause FCause;
};

// Lets widget's press of button go just off itself (one pixel above and left
// of its corner, in its own coordinates): a button comes up without a click,
// and no release there is taken for one. From the event loop: the cut may
// come while the toolkit delivers another press, whose point a pointer event
// sent meanwhile would change. A button is up at once all the same.
void LetGoOffItself(QWidget& widget, Qt::MouseButton button);

}  // namespace ui
