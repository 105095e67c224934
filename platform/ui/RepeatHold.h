// The hold of a button that repeats its click by Qt's auto-repeat
// (QAbstractButton::setAutoRepeat), ended where a spin box ends the hold of
// its arrows: at the release, and when the pointer is taken from the button,
// which then gets no release of its own.
//
// Tested by: workbench/forms/tests/HeldArrowTableTest.cpp (against QSpinBox)
#pragma once

#include <QObject>

class QAbstractButton;
class QEvent;

namespace ui {

// Qt's auto-repeat goes on under a menu or a combo box's list opened while
// the button is held, on a hidden button, and again when the pointer, still
// held, comes back over a button that a modal box or a disabling let up. The
// hold ends instead when the button's window is blocked by a modal window,
// deactivated or hidden, when a popup shows (a popup takes the pointer), or
// when the button is hidden or disabled: the button comes up with no click,
// and the moves and the release of that press pass it by, so that nothing
// steps until the next press. Lives as a child of the button.
class TRepeatHold : public QObject {
 public:
  explicit TRepeatHold(QAbstractButton& button);
  ~TRepeatHold() override;

  // properties
  // From a press of the left button on the button to its release or End.
  bool Held() const { return FHeld; }

  // operations
  // Ends the hold under way, if any.
  void End();

 protected:
  // overrides
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The application's events, watched only while the button is held.
  void WatchApplication(bool on);
  void ApplicationEvent(QObject* watched, const QEvent& event);

  QAbstractButton& FButton;
  QObject* FApplicationWatch;
  bool FHeld = false;
  // Ended before its release: the pointer may still be down.
  bool FEnded = false;
};

}  // namespace ui
