// Internal to the sources of the array cosines and sines: a linear sweep's
// angle at whole positions m, m (h m + b), less its whole turns, written
// once for every form. V is a vector of doubles as GCC's vector extension
// makes it (SLEEF's __m128d, __m256d and __m512d are such vectors), or a
// plain double. Each source passes its own exact product error, a fused
// multiply-add where it has one, Dekker's splitting where not, so that the
// forms differ in no rounding. Everything here has internal linkage, so
// that a form's instructions never stand in for another form's code.
#pragma once

#include "platform/spl/VectorTrig.h"

namespace spl::detail {
namespace {

// 2 pi as the sum of two doubles (the first the double nearest to it), and
// the double nearest to 1 / (2 pi).
constexpr double kTwoPiHigh = 6.283185307179586;
constexpr double kTwoPiLow = 2.4492935982947064e-16;
constexpr double kInverseTwoPi = 0.15915494309189535;
// x + 1.5 2^52 - 1.5 2^52 is x rounded to a whole number, for |x| < 2^51.
constexpr double kRounder = 6755399441055744.0;

// x y - p exactly, for p the rounded product x y, by splitting each factor
// into halves of 26 bits whose products are exact (Dekker); no over- or
// underflow assumed.
template <typename V>
inline V SplitProductError(V x, V y, V p) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const V cx = x * kSplitter, cy = y * kSplitter;
  const V xh = cx - (cx - x), yh = cy - (cy - y);
  const V xl = x - xh, yl = y - yh;
  return ((xh * yh - p) + xh * yl + xl * yh) + xl * yl;
}

// The angle m (h m + b) of whole numbers m, less the whole turns k 2 pi
// that leave it nearest 0, for angles below 2^50 in magnitude: h m and its
// sum with b, then that sum times m, are kept as pairs of doubles whose
// sums are exact but for roundings of order 2^-104 of the angle's size,
// and the turns go first from the larger of the pair, by the exact
// difference t - k 2pi_high rounded (both multiples of the coarser of
// their last bits' weights, within 4 of each other, so that 52 bits hold
// it). What is left, below 4 in magnitude, takes two roundings (2^-52
// each) and the turns' share of 2 pi's remainder beyond the pair (2^-105
// per turn), so the result is within 2^-51 + 2^-100 (|h| m^2 + |b| m) of
// the exact angle less whole turns.
template <typename V, V (*ProductError)(V, V, V)>
inline V SweepAngle(V m, V h, V b) {
  const V p = h * m, pError = ProductError(h, m, p);
  // p + b as s plus its exact error (Knuth's sum), with that of p added.
  const V s = p + b;
  const V bVirtual = s - p;
  const V sError = ((p - (s - bVirtual)) + (b - bVirtual)) + pError;
  const V t = s * m, tError = ProductError(s, m, t) + sError * m;
  const V k = (t * kInverseTwoPi + kRounder) - kRounder;
  const V turns = k * kTwoPiHigh;
  const V rest = ProductError(k, V{} + kTwoPiHigh, turns) + k * kTwoPiLow;
  return ((t - turns) - rest) + tError;
}

// The sweep's samples at the positions m (SweepSamples), with the form's
// sine of a reduced angle.
template <typename V, V (*ProductError)(V, V, V), V (*Sine)(V)>
inline V SweepSample(V m, const TSweep& s) {
  const V angle = SweepAngle<V, ProductError>(m, V{} + s.Quadratic, V{} + s.Linear);
  return Sine(angle) * (s.Amplitude + m * s.AmplitudeStep) + s.Offset;
}

}  // namespace
}  // namespace spl::detail
