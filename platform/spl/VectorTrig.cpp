// Array cosines and sines: the baseline form and the choice of form.
// Tested by: platform/spl/tests/VectorTrigTest.cpp
#include "platform/spl/VectorTrig.h"

#include <cmath>

#include "platform/spl/VectorTrigKernels.h"
#include "platform/spl/VectorTrigSweep.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#include <sleef.h>
#endif

namespace spl {

namespace detail {

namespace {

#if defined(__x86_64__)
// SSE2, two doubles at a time (u35 cosines and sines); SLEEF's two-double
// entry points run its SSE4.1 or AVX2 (128-bit) code where the processor
// has them. An odd last element goes alone in the first lane.

// SLEEF's functions by plain names (their declarations carry attributes
// that a template argument cannot).
__m128d Cos(__m128d x) { return Sleef_cosd2_u35(x); }
__m128d SinNear(__m128d x) { return Sleef_sind2_u35(x); }

// y[i] := mag F(x[i]).
template <__m128d (*F)(__m128d)>
void Scaled(double mag, const double* x, double* y, int n) {
  const __m128d m = _mm_set1_pd(mag);
  int i = 0;
  for (; i + 2 <= n; i += 2) _mm_storeu_pd(y + i, _mm_mul_pd(m, F(_mm_loadu_pd(x + i))));
  if (i < n) y[i] = _mm_cvtsd_f64(_mm_mul_sd(m, F(_mm_set_sd(x[i]))));
}

void CosSin(double mag, const double* x, double* y, int n) {
  const __m128d m = _mm_set1_pd(mag);
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const Sleef___m128d_2 r = Sleef_sincosd2_u35(_mm_loadu_pd(x + i));
    const __m128d c = _mm_mul_pd(m, r.y), s = _mm_mul_pd(m, r.x);
    _mm_storeu_pd(y + 2 * i, _mm_unpacklo_pd(c, s));
    _mm_storeu_pd(y + 2 * i + 2, _mm_unpackhi_pd(c, s));
  }
  if (i < n) {
    const Sleef___m128d_2 r = Sleef_sincosd2_u35(_mm_set_sd(x[i]));
    _mm_storeu_pd(y + 2 * i, _mm_unpacklo_pd(_mm_mul_pd(m, r.y), _mm_mul_pd(m, r.x)));
  }
}

// The rounded pi: SLEEF's angles may round past it beside the branch cut.
constexpr double kPi = 3.141592653589793;

// Two angles at a time; an odd last one goes alone in the first lane.
void Phase(const double* z, double* phase, int n) {
  const __m128d pi = _mm_set1_pd(kPi), minusPi = _mm_set1_pd(-kPi);
  // min and max with the bound first return a NaN angle as it is.
  const auto held = [&](__m128d a) { return _mm_max_pd(minusPi, _mm_min_pd(pi, a)); };
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m128d a = _mm_loadu_pd(z + 2 * i), b = _mm_loadu_pd(z + 2 * i + 2);
    _mm_storeu_pd(phase + i, held(Sleef_atan2d2_u10(_mm_unpackhi_pd(a, b), _mm_unpacklo_pd(a, b))));
  }
  if (i < n) {
    const __m128d a = _mm_loadu_pd(z + 2 * i);
    phase[i] = _mm_cvtsd_f64(held(Sleef_atan2d2_u10(_mm_unpackhi_pd(a, a), a)));
  }
}

// Two positions at a time from first on, the products' errors by splitting
// (the baseline has no fused multiply-add); an odd last one goes alone in
// the first lane.
void Sweep(const TSweep& s, double first, double* y, int n) {
  const TSweep sweep = s;  // a copy that no store to y can change
  __m128d m = _mm_set_pd(first + 1, first);
  for (int i = 0; i < n; i += 2) {
    const __m128d v = SweepSample<__m128d, SplitProductError<__m128d>, SinNear>(m, sweep);
    if (n - i >= 2)
      _mm_storeu_pd(y + i, v);
    else
      _mm_store_sd(y + i, v);
    m += 2.0;
  }
}
#else
// Elsewhere the C library's functions, one element at a time.
void Cos(double mag, const double* x, double* y, int n) {
  for (int i = 0; i < n; ++i) y[i] = mag * std::cos(x[i]);
}
void CosSin(double mag, const double* x, double* y, int n) {
  for (int i = 0; i < n; ++i) {
    y[2 * i] = mag * std::cos(x[i]);
    y[2 * i + 1] = mag * std::sin(x[i]);
  }
}
double ProductError(double x, double y, double p) { return std::fma(x, y, -p); }
double SinNear(double x) { return std::sin(x); }
void Sweep(const TSweep& s, double first, double* y, int n) {
  for (int i = 0; i < n; ++i) y[i] = SweepSample<double, ProductError, SinNear>(first + i, s);
}
void Phase(const double* z, double* phase, int n) {
  for (int i = 0; i < n; ++i) phase[i] = std::atan2(z[2 * i + 1], z[2 * i]);
}
#endif

}  // namespace

#if defined(__x86_64__)
const TTrigKernels kTrigBaseline = {"baseline", Scaled<Cos>, CosSin, Sweep, Phase};
#else
const TTrigKernels kTrigBaseline = {"baseline", Cos, CosSin, Sweep, Phase};
#endif

bool Runs(const TTrigKernels& Kernels) {
#if defined(__x86_64__)
  if (&Kernels == &kTrigAvx512) return __builtin_cpu_supports("avx512f");
  if (&Kernels == &kTrigAvx2) return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#endif
  return &Kernels == &kTrigBaseline;
}

const TTrigKernels& TrigKernels() {
#if defined(__x86_64__)
  static const TTrigKernels& best = Runs(kTrigAvx512) ? kTrigAvx512 : Runs(kTrigAvx2) ? kTrigAvx2 : kTrigBaseline;
  return best;
#else
  return kTrigBaseline;
#endif
}

}  // namespace detail

void ScaledCos(double mag, const double* x, double* y, int n) { detail::TrigKernels().Cos(mag, x, y, n); }

void ScaledCosSin(double mag, const double* x, DCplx* y, int n) {
  detail::TrigKernels().CosSin(mag, x, reinterpret_cast<double*>(y), n);
}

void SweepSamples(const TSweep& Sweep, std::int64_t first, double* y, int n) {
  detail::TrigKernels().Sweep(Sweep, static_cast<double>(first), y, n);
}

void Phases(const DCplx* z, double* phase, int n) {
  if (n > 0) detail::TrigKernels().Phase(reinterpret_cast<const double*>(z), phase, n);
}

}  // namespace spl
