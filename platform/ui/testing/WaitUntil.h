// A test's bounded wait for what the event loop brings about: Qt's own wait
// between looks, so that the window answers its input meanwhile.
#pragma once

#include <QDeadlineTimer>
#include <QTest>

namespace ui {

// Processes events until `done` holds; false when the time ran out first.
template <class Predicate>
bool WaitUntil(Predicate done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(2);
  }
  return true;
}

}  // namespace ui
