// The lines of a real signal from the complex transform of half its length.
// A real signal of n = 2h values, read as h complex pairs x[2j] + i x[2j+1],
// has the complex transform Z of length h; its own n/2 + 1 lines follow from
// Z in one pass, with the pairs k and h - k taken together. FFTW's quick plan
// of a long real transform costs far more to make than its half-length
// complex one (a quarter to half a second and some 40 MB at 2^22, against a
// few milliseconds and MB), so a long real transform's first calls go this
// way. Warm, FFTW's measured real plan runs faster (the split is one more
// pass over all the lines), so the transform takes that plan once it has been
// measured in the background or found in the wisdom file (FftPlanning.h); the
// two ways differ only in the last bits, within the transforms' rounding.
// From wisdom the first call waits while FFTW makes the plan's tables
// rather than go by halves once and change its last bits at the next call:
// at 2^23 some 64 MB of twiddle factors written into new memory, whose
// pages cost most of the wait (FFTW's own allocations, which get huge pages
// only where the kernel gives them to every mapping). 0.05 to 0.5 s at 2^20
// to 2^23 on one core beside other builds, 0.07 s at 2^23 with huge pages
// for every mapping, up to 1.5 s when every core is busy; PlanRealFftAhead
// has that wait off the caller's path.
//
// Tested by: platform/spl/tests/RealLinesFromHalfTest.cpp
#pragma once

#include <cstddef>

#include "platform/spl/SplTypes.h"

namespace spl {

// From this order on, the forward real transforms go through the half-length
// complex transform until FFTW's measured real plan is there.
inline constexpr int HalfComplexRealOrder = 20;

// Turns the complex transform of h pairs at lines[0 .. h-1] into the h + 1
// lines of the real signal of 2h values, in place; lines has room for h + 1.
// h is a power of two, at least 2.
void RealLinesFromHalf(DCplx* lines, std::size_t h);

}  // namespace spl
