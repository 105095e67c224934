// How early a timer of Qt's default kind may fire: a test that holds a
// button and checks that its repeat waited the delay asks no more than this.
#pragma once

namespace ui {

// The least time, in the whole milliseconds a QElapsedTimer counts, from
// starting a coarse timer of `ms` to its firing: Qt may fire it up to 5 %
// early to group wake-ups, and the timer's clock and the test's each count
// whole milliseconds, which can take one more off. A busy machine only makes
// a timer late.
constexpr long long EarliestCoarseTimeout(int ms) { return ms * 95LL / 100 - 1; }

}  // namespace ui
