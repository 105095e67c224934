// What `orvel --check-design` says of the FFT plans of the program as it is
// installed: the designed coefficients go through a transform of the signal
// layer, whose plan is measured while the check waits, by the helper the
// program finds relative to itself (platform/spl/FftwPlannerProcess.h), and
// the line tells where the plan came from. So an install test sees the
// installed helper started and its wisdom back in the program (and in the
// wisdom file, for the next start). The check waits for the measurement for
// kFftPlanWait at most (a helper that hangs, a machine with no time to spare)
// and then says that it was still under way. Where the measuring ended with
// nothing measured, the line says how the measuring program ended (its exit
// status, or the signal that ended it), or how its guard did.
#pragma once

#include <chrono>
#include <span>
#include <string>

namespace workbench {

struct TFftPlanCheck {
  bool Right = false;  // the transform gave the spectrum it must
  std::string Line;    // "FFT plans: ...", one line without its break
};

// How long the check waits for measured plans.
inline constexpr std::chrono::seconds kFftPlanWait{5};

// Transforms the coefficients, zero-padded to a power of two, forward and
// waits, for kFftPlanWait at most, for every plan made so far to be measured.
TFftPlanCheck CheckFftPlans(std::span<const double> coefficients);

}  // namespace workbench
