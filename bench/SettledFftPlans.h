// Benchmarks time transforms on their measured FFT plans: they wait for them
// first, with a bound, and say so when some are still quick plans.
#pragma once

#include <chrono>
#include <cstdio>

#include "platform/spl/FftPlanning.h"

namespace orvel_bench {

// Waits for the measured plans of the transforms made so far: ten minutes at
// most by default, a plan of millions of points taking minutes to measure.
inline void SettleFftPlans(std::chrono::minutes limit = std::chrono::minutes(10)) {
  if (!spl::WaitForFftPlans(limit))
    std::fprintf(stderr, "FFT plans not all measured within %lld minutes: timed partly on quick plans\n",
                 static_cast<long long>(limit.count()));
}

}  // namespace orvel_bench
