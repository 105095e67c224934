// The hold of the user's input and its queue. While a long step runs, its
// loop leaves the user's input in the window system's queue, and the windows
// take it after the step. A question the step asks runs a loop of its own,
// which would hand that input to the windows the question blocks (they drop
// it) or to the question itself (which it would answer): before such a
// question the input queued so far is set aside, and so is the input still
// queued when the step ends (a message after the step would block its
// windows just the same). Once no step holds the input any more it goes, in
// the order it was typed, to the windows it was aimed at, each as soon as no
// modal window blocks it; what was aimed at a window hidden or disabled
// meanwhile is dropped, as a window system gives nothing to such a window.
// A control that repeats by itself while held down (a spin arrow) waits
// while the input is held or a modal window blocks its own, and goes on only
// once that input has reached the windows: a release among it ends the
// repeat first, so after a question no repeat goes on.
//
// The queue knows nothing of presses: the press under way (PressUnderWay.h)
// asks it whether an input is being handed back, and has it queue a release
// in its turn among the input; the queue tells of a release it dropped with
// a window that takes no input any more (OnReleaseDropped).
//
// Part of the hold of the user's input (HeldInput.h); nothing else uses it.
//
// Tested by: platform/ui/tests/HeldInputTest.cpp,
// workbench/forms/tests/BackgroundStepTest.cpp
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>

#include "platform/ui/HeldPointerInput.h"

class QEvent;
class QWidget;
class QWindow;

namespace ui {

class TInputQueue {
 public:
  // A release that the press under way has queued; told whether its window
  // still takes input when its turn comes.
  using TRelease = std::function<void(bool windowTakesInput)>;

  TInputQueue();
  ~TInputQueue();
  TInputQueue(const TInputQueue&) = delete;
  TInputQueue& operator=(const TInputQueue&) = delete;

  // properties
  // The holds under way (they nest).
  int Holds() const { return FHolds; }
  // Whether spontaneous input goes aside now: while the window system's
  // queue is taken, and until what was set aside has gone back, unless a
  // modal window is up (it takes its own input; the windows it blocks take
  // none).
  bool Taking() const;
  // Whether an input set aside is being handed back to its window now.
  bool Delivering() const { return FState == qsDelivering; }
  // A mouse release dropped with its window, which took no input any more.
  std::function<void(QWindow& window, Qt::MouseButton button)> OnReleaseDropped;

  // operations
  void HoldBegins() { ++FHolds; }
  // The last hold's end takes aside the input still queued, and hands back
  // what was set aside from the event loop.
  void HoldEnds();
  // Runs the event loop until the input the window system has queued has
  // reached the windows, taking it aside on the way (while held).
  void TakeQueued();
  // Keeps event, aimed at window, for the hand-back.
  void SetAside(QWindow& window, const QEvent& event);
  // Queues release in its turn among the input aimed at window.
  void QueueRelease(QWindow& window, TRelease release);
  void After(QObject& owner, std::function<void()> action);
  bool RepeatWaits(QWidget& control, std::function<void()> resume);
  // What the toolkit tells of a modal window blocking window or no longer.
  void NoteBlocking(QWindow& window, bool blocked);

 private:
  // What the queue is doing; one at a time (a nested loop puts back what
  // it found once it has ended).
  enum TState : std::uint8_t {
    qsIdle,        // nothing set aside waits: input goes where it is aimed
    qsTaking,      // the window system's queue is being taken aside
    qsHandBack,    // the hand-back is posted: new input joins what waits
    qsWaiting,     // the hand-back waits for a modal window to go
    qsDelivering,  // an input set aside is going to its window
  };
  struct TAside {
    QPointer<QWindow> Window;
    // The input: a key or a close as it came, the mouse and the wheel by
    // value, or a release the press under way queued.
    std::unique_ptr<QEvent> Event;
    std::optional<TPointerInput> Pointer;
    TRelease Release;
  };
  struct TAfter {
    QPointer<QObject> Owner;
    std::function<void()> Action;
  };

  void Later(QObject& owner, std::function<void()> action);
  // Whether a modal window blocks window (as the toolkit told it; never
  // when no modal window is up).
  bool Blocked(const QWindow& window) const;
  void PostHandBack();
  void HandBack();
  void Deliver(TAside& input);

  int FHolds = 0;
  TState FState = qsIdle;
  std::deque<TAside> FAside;
  std::vector<TAfter> FAfter;
  std::vector<QPointer<QWindow>> FBlocked;
  // What the hand-back is posted with.
  QObject FContext;
};

}  // namespace ui
