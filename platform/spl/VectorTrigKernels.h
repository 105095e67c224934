// Internal to the signal-primitives layer: the forms of the array cosines,
// sines and angles (VectorTrig.h), one table per instruction set. The AVX2 and
// AVX-512 tables live in sources compiled for those sets alone, which hold
// no inline code of other headers, so that nothing of theirs can stand in
// for a baseline function.
#pragma once

#include "platform/spl/VectorTrig.h"

namespace spl::detail {

struct TTrigKernels {
  const char* Name;
  // y[i] := mag cos(x[i]) (3.5 ulps); y may be x.
  void (*Cos)(double mag, const double* x, double* y, int n);
  // y[2i], y[2i+1] := mag cos(x[i]), mag sin(x[i]) (3.5 ulps).
  void (*CosSin)(double mag, const double* x, double* y, int n);
  // y[i] := SweepSamples' samples at m = first + i (first a whole number).
  void (*Sweep)(const TSweep& Sweep, double first, double* y, int n);
  // phase[i] := atan2(z[2i+1], z[2i]) (1 ulp), held to [-pi, pi] as
  // rounded; phase may start where z does.
  void (*Phase)(const double* z, double* phase, int n);
};

extern const TTrigKernels kTrigBaseline;
#if defined(__x86_64__)
extern const TTrigKernels kTrigAvx2;
extern const TTrigKernels kTrigAvx512;
#endif

// The form this processor runs best; the tests also try every other it runs.
const TTrigKernels& TrigKernels();
// Whether this processor runs the form.
bool Runs(const TTrigKernels& Kernels);

}  // namespace spl::detail
