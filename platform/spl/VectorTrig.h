// Cosines and sines of whole arrays, for the generators: SLEEF's vector
// functions of at most one ulp error (the u10 family), in the widest form
// the processor runs, chosen once at run time (AVX-512F, AVX2 with FMA, or
// the SSE2 baseline, where SLEEF itself picks SSE4.1 or AVX2 when it can).
// Every form keeps the one-ulp bound, so processors differ in the last bit
// at most, never beyond it.
//
// Tested by: platform/spl/tests/VectorTrigTest.cpp
#pragma once

#include "platform/spl/SplTypes.h"

namespace spl {

// y[i] := mag cos(x[i]); y may be x.
void ScaledCos(double mag, const double* x, double* y, int n);
// y[i] := mag sin(x[i]); y may be x.
void ScaledSin(double mag, const double* x, double* y, int n);
// y[i] := mag (cos(x[i]), sin(x[i])); y must not overlap x.
void ScaledCosSin(double mag, const double* x, DCplx* y, int n);

}  // namespace spl
