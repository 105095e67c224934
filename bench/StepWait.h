// Waiting for the windows' steps in a benchmark that drives the windows. A
// command over a long history starts its step and returns at once, the work
// going on on a worker (workbench/forms/BackgroundStep.h): what the bench
// times or reads afterwards is the step's only once it has ended. The wait
// runs the event loop, as the user's session does meanwhile, and is bounded:
// a step that never ends stops the bench rather than hanging it.
// Used by workbench_history_bench, workbench_spectrum_bench and
// workbench_generator_bench.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <stdexcept>
#include <string>

#include "workbench/forms/BackgroundStep.h"

namespace orvel_bench {

// How long a step of the benchmarks may take before the bench gives up: a
// minute and more of work at the largest sizes on a busy machine.
inline constexpr int StepLimitMs = 600000;

// Runs the event loop until done holds (looked at every 5 ms), at most
// limitMs; whether it held.
template <class Done>
bool WaitUntil(Done done, int limitMs = StepLimitMs) {
  bool held = done();
  if (held) return true;
  QEventLoop loop;
  QTimer check;
  QElapsedTimer clock;
  clock.start();
  QObject::connect(&check, &QTimer::timeout, [&] {
    held = done();
    if (held || clock.elapsed() > limitMs) loop.quit();
  });
  check.start(5);
  loop.exec();
  return held;
}

// Waits until no step of the windows runs or waits; throws, naming what the
// bench waited for, when one is still under way after limitMs.
inline void WaitForSteps(const std::string& what, int limitMs = StepLimitMs) {
  if (!WaitUntil([] { return !workbench::StepRunning(); }, limitMs))
    throw std::runtime_error(what + ": its step had not ended after " + std::to_string(limitMs / 1000) + " s");
}

}  // namespace orvel_bench
