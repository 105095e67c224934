// Benchmarks time transforms on their measured FFT plans: they wait for them
// first, with a bound, and say so when some are still quick plans.
#pragma once

#include <chrono>
#include <cstdio>

#include "platform/spl/FftPlanning.h"

namespace orvel_bench {

// Waits for the measured plans of the transforms made so far: ten minutes at
// most, a plan of millions of points taking minutes to measure.
inline void SettleFftPlans() {
  if (!spl::WaitForFftPlans(std::chrono::minutes(10)))
    std::fputs("FFT plans not all measured within 10 minutes: timed partly on quick plans\n", stderr);
}

}  // namespace orvel_bench
