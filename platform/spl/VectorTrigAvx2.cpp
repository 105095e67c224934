// The AVX2 form of the array cosines and sines: SLEEF's four-double u35
// cosines and sines, which use FMA (compiled with -mavx2 -mfma), and a
// sweep's angles with fused multiply-adds. Runs only where TrigKernels
// found both.
#include <immintrin.h>
#include <sleef.h>

#include "platform/spl/VectorTrigKernels.h"
#include "platform/spl/VectorTrigSweep.h"

namespace spl::detail {

namespace {

// The last n % 4 elements go through a padded vector, so that they get the
// same function as the rest.
inline __m256d LoadTail(const double* x, int count) {
  double pad[4] = {0, 0, 0, 0};
  for (int k = 0; k < count; ++k) pad[k] = x[k];
  return _mm256_loadu_pd(pad);
}

inline void StoreTail(double* y, __m256d v, int count) {
  double pad[4];
  _mm256_storeu_pd(pad, v);
  for (int k = 0; k < count; ++k) y[k] = pad[k];
}

// SLEEF's functions by plain names (their declarations carry attributes
// that a template argument cannot).
__m256d Cos(__m256d x) { return Sleef_cosd4_u35avx2(x); }
__m256d SinNear(__m256d x) { return Sleef_sind4_u35avx2(x); }

// x y - p exactly, for p the rounded product x y: one fused multiply-add.
__m256d ProductError(__m256d x, __m256d y, __m256d p) { return _mm256_fmsub_pd(x, y, p); }

// y[i] := mag F(x[i]).
template <__m256d (*F)(__m256d)>
void Scaled(double mag, const double* x, double* y, int n) {
  const __m256d m = _mm256_set1_pd(mag);
  int i = 0;
  for (; i + 4 <= n; i += 4) _mm256_storeu_pd(y + i, _mm256_mul_pd(m, F(_mm256_loadu_pd(x + i))));
  if (i < n) StoreTail(y + i, _mm256_mul_pd(m, F(LoadTail(x + i, n - i))), n - i);
}

// Four angles give the pairs (c0 s0 c1 s1) and (c2 s2 c3 s3).
inline void Interleave(__m256d c, __m256d s, __m256d& first, __m256d& second) {
  const __m256d low = _mm256_unpacklo_pd(c, s);   // c0 s0 c2 s2
  const __m256d high = _mm256_unpackhi_pd(c, s);  // c1 s1 c3 s3
  first = _mm256_permute2f128_pd(low, high, 0x20);
  second = _mm256_permute2f128_pd(low, high, 0x31);
}

void CosSin(double mag, const double* x, double* y, int n) {
  const __m256d m = _mm256_set1_pd(mag);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const Sleef___m256d_2 r = Sleef_sincosd4_u35avx2(_mm256_loadu_pd(x + i));
    __m256d first, second;
    Interleave(_mm256_mul_pd(m, r.y), _mm256_mul_pd(m, r.x), first, second);
    _mm256_storeu_pd(y + 2 * i, first);
    _mm256_storeu_pd(y + 2 * i + 4, second);
  }
  if (i < n) {
    const Sleef___m256d_2 r = Sleef_sincosd4_u35avx2(LoadTail(x + i, n - i));
    __m256d first, second;
    Interleave(_mm256_mul_pd(m, r.y), _mm256_mul_pd(m, r.x), first, second);
    double pad[8];
    _mm256_storeu_pd(pad, first);
    _mm256_storeu_pd(pad + 4, second);
    for (int k = 0; k < 2 * (n - i); ++k) y[2 * i + k] = pad[k];
  }
}

// Four angles at a time: (re0 im0 re1 im1) and (re2 im2 re3 im3) give the
// parts in the order re0 re2 re1 re3, which a lane permutation puts right.
void Phase(const double* z, double* phase, int n) {
  const __m256d pi = _mm256_set1_pd(3.141592653589793), minusPi = _mm256_set1_pd(-3.141592653589793);
  const auto angles = [&](__m256d a, __m256d b) {
    const __m256d re = _mm256_permute4x64_pd(_mm256_unpacklo_pd(a, b), 0xD8);
    const __m256d im = _mm256_permute4x64_pd(_mm256_unpackhi_pd(a, b), 0xD8);
    // min and max with the bound first return a NaN angle as it is.
    return _mm256_max_pd(minusPi, _mm256_min_pd(pi, Sleef_atan2d4_u10avx2(im, re)));
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) _mm256_storeu_pd(phase + i, angles(_mm256_loadu_pd(z + 2 * i), _mm256_loadu_pd(z + 2 * i + 4)));
  if (i < n) {
    double pad[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 2 * (n - i); ++k) pad[k] = z[2 * i + k];
    StoreTail(phase + i, angles(_mm256_loadu_pd(pad), _mm256_loadu_pd(pad + 4)), n - i);
  }
}

// Four positions at a time from first on.
void Sweep(const TSweep& s, double first, double* y, int n) {
  const TSweep sweep = s;  // a copy that no store to y can change
  __m256d m = _mm256_add_pd(_mm256_set1_pd(first), _mm256_set_pd(3, 2, 1, 0));
  for (int i = 0; i < n; i += 4) {
    const __m256d v = SweepSample<__m256d, ProductError, SinNear>(m, sweep);
    if (n - i >= 4)
      _mm256_storeu_pd(y + i, v);
    else
      StoreTail(y + i, v, n - i);
    m += 4.0;
  }
}

}  // namespace

const TTrigKernels kTrigAvx2 = {"AVX2", Scaled<Cos>, CosSin, Sweep, Phase};

}  // namespace spl::detail
