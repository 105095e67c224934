// Cosines and sines of whole arrays, for the generators: SLEEF's vector
// functions in the widest form the processor runs, chosen once at run time
// (AVX-512F, AVX2 with FMA, or the SSE2 baseline, where SLEEF itself picks
// SSE4.1 or AVX2 when it can). Every form keeps SLEEF's error bound, so
// processors differ within it and never beyond: the tones' cosines and
// sines (whose angles lie within a few turns of 0) take the 3.5-ulp
// functions, twice as fast as the 1-ulp ones and still far below the error
// of the angle. A linear sweep's sines take the 3.5-ulp function too, as
// their angles come reduced to a turn already (VectorTrigSweep.h).
//
// The angles of complex samples take SLEEF's 1-ulp arc tangent: within 1
// ulp of the exact angle, so within 1.5 of the correctly rounded one, on
// every form (the 3.5-ulp one is twice as fast but could stray 4 ulps from
// the rounded angle), about eight times as fast as the C library's.
//
// Tested by: platform/spl/tests/VectorTrigTest.cpp
#pragma once

#include <cstdint>

#include "platform/spl/SplTypes.h"

namespace spl {

// y[i] := mag cos(x[i]), cos within 3.5 ulps for |x| up to 10^5; y may
// be x.
void ScaledCos(double mag, const double* x, double* y, int n);
// y[i] := mag (cos(x[i]), sin(x[i])), both as ScaledCos; y must not
// overlap x.
void ScaledCosSin(double mag, const double* x, DCplx* y, int n);

// A linear sweep at whole positions m: the angle m (Quadratic m + Linear),
// the amplitude Amplitude + m AmplitudeStep, and the offset.
struct TSweep {
  double Quadratic = 0.0;
  double Linear = 0.0;
  double Amplitude = 0.0;
  double AmplitudeStep = 0.0;
  double Offset = 0.0;
};

// y[i] := (Amplitude + m AmplitudeStep) sin(m (Quadratic m + Linear)) +
// Offset for m = first + i, below 2^53. The angle is worked out from exact
// products and its whole turns taken away exactly, whatever the block it
// comes in: where it stays below 2^50 in magnitude, each sine is within
// 2^-51 + 2^-100 (|Quadratic| m^2 + |Linear| m) + 3.5 2^-53 of the sine of
// the exact angle, on every form, and the rest of the sample takes four
// roundings (the amplitude's product and sum, then the product with the
// sine and the sum with the offset).
void SweepSamples(const TSweep& Sweep, std::int64_t first, double* y, int n);

// phase[i] := the angle of z[i] in [-pi, pi] as rounded, atan2(im, re)
// within 1 ulp of the exact angle, with atan2's special values (the angle of
// a negative real follows the sign of its zero imaginary part); phase may
// start where z does.
void Phases(const DCplx* z, double* phase, int n);

}  // namespace spl
