// What `orvel --check-design` says of the FFT plans of the program as it is
// installed: the designed coefficients go through a transform of the signal
// layer, whose plan is measured while the check waits, by the helper the
// program finds relative to itself (platform/spl/FftwPlannerProcess.h), and
// the line tells where the plan came from. So an install test sees the
// installed helper started and its wisdom back in the program (and in the
// wisdom file, for the next start).
#pragma once

#include <span>
#include <string>

namespace workbench {

struct TFftPlanCheck {
  bool Right = false;  // the transform gave the spectrum it must
  std::string Line;    // "FFT plans: ...", one line without its break
};

// Transforms the coefficients, zero-padded to a power of two, forward and
// waits for the measured plan; blocks until every plan made so far is
// measured.
TFftPlanCheck CheckFftPlans(std::span<const double> coefficients);

}  // namespace workbench
