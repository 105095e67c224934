// Cosines and sines of whole arrays, for the generators: SLEEF's vector
// functions in the widest form the processor runs, chosen once at run time
// (AVX-512F, AVX2 with FMA, or the SSE2 baseline, where SLEEF itself picks
// SSE4.1 or AVX2 when it can). Every form keeps SLEEF's error bound, so
// processors differ within it and never beyond: the tone's cosines (whose
// angles lie within a few turns of 0) take the 3.5-ulp functions, twice as
// fast as the 1-ulp ones and still far below the error of the angle; the
// sines take the 1-ulp functions, exact to that for any angle, however
// far out (SLEEF reduces it to a turn exactly).
//
// Tested by: platform/spl/tests/VectorTrigTest.cpp
#pragma once

#include "platform/spl/SplTypes.h"

namespace spl {

// y[i] := mag cos(x[i]), cos within 3.5 ulps for |x| up to 10^5; y may
// be x.
void ScaledCos(double mag, const double* x, double* y, int n);
// y[i] := mag (cos(x[i]), sin(x[i])), both as ScaledCos; y must not
// overlap x.
void ScaledCosSin(double mag, const double* x, DCplx* y, int n);
// y[i] := mag sin(x[i]), sin within 1 ulp for any finite x; y may be x.
void ScaledSin(double mag, const double* x, double* y, int n);

}  // namespace spl
