// The AVX-512F form of the array cosines and sines: SLEEF's eight-double
// u35 cosines and sines (compiled with -mavx512f), and a sweep's
// angles with the fused multiply-adds that AVX-512F has. Runs only where
// TrigKernels found AVX-512F.
#include <immintrin.h>
#include <sleef.h>

#include "platform/spl/VectorTrigKernels.h"
#include "platform/spl/VectorTrigSweep.h"

namespace spl::detail {

namespace {

// The last n % 8 elements go through masked loads and stores, zeros in the
// lanes beyond, so that they get the same function as the rest.
inline __mmask8 TailMask(int count) { return static_cast<__mmask8>((1u << count) - 1u); }

// SLEEF's functions by plain names (their declarations carry attributes
// that a template argument cannot).
__m512d Cos(__m512d x) { return Sleef_cosd8_u35avx512f(x); }
__m512d SinNear(__m512d x) { return Sleef_sind8_u35avx512f(x); }

// x y - p exactly, for p the rounded product x y: one fused multiply-add.
__m512d ProductError(__m512d x, __m512d y, __m512d p) { return _mm512_fmsub_pd(x, y, p); }

// y[i] := mag F(x[i]).
template <__m512d (*F)(__m512d)>
void Scaled(double mag, const double* x, double* y, int n) {
  const __m512d m = _mm512_set1_pd(mag);
  int i = 0;
  for (; i + 8 <= n; i += 8) _mm512_storeu_pd(y + i, _mm512_mul_pd(m, F(_mm512_loadu_pd(x + i))));
  if (i < n) {
    const __mmask8 k = TailMask(n - i);
    _mm512_mask_storeu_pd(y + i, k, _mm512_mul_pd(m, F(_mm512_maskz_loadu_pd(k, x + i))));
  }
}

// Eight angles (lanes 0..7 of c and s) give the pairs c0 s0 .. c3 s3 and
// c4 s4 .. c7 s7; s is the second operand (indices 8..15).
void CosSin(double mag, const double* x, double* y, int n) {
  const __m512d m = _mm512_set1_pd(mag);
  const __m512i first = _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0);
  const __m512i second = _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4);
  for (int i = 0; i < n; i += 8) {
    const int count = n - i < 8 ? n - i : 8;
    const __mmask8 k = TailMask(count);
    const Sleef___m512d_2 r = Sleef_sincosd8_u35avx512f(_mm512_maskz_loadu_pd(k, x + i));
    const __m512d c = _mm512_mul_pd(m, r.y), s = _mm512_mul_pd(m, r.x);
    const __m512d a = _mm512_permutex2var_pd(c, first, s), b = _mm512_permutex2var_pd(c, second, s);
    if (count == 8) {
      _mm512_storeu_pd(y + 2 * i, a);
      _mm512_storeu_pd(y + 2 * i + 8, b);
    } else {
      const unsigned pairs = (1u << (2 * count)) - 1u;  // 2 count doubles of the 16
      _mm512_mask_storeu_pd(y + 2 * i, static_cast<__mmask8>(pairs & 0xFF), a);
      _mm512_mask_storeu_pd(y + 2 * i + 8, static_cast<__mmask8>(pairs >> 8), b);
    }
  }
}

// Eight angles at a time from the sixteen doubles of eight samples; the
// tail's lanes beyond are zeros.
void Phase(const double* z, double* phase, int n) {
  const __m512d pi = _mm512_set1_pd(3.141592653589793), minusPi = _mm512_set1_pd(-3.141592653589793);
  const __m512i real = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0);
  const __m512i imag = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
  for (int i = 0; i < n; i += 8) {
    const int count = n - i < 8 ? n - i : 8;
    const unsigned parts = (1u << (2 * count)) - 1u;  // 2 count doubles of the 16
    const __m512d a = _mm512_maskz_loadu_pd(static_cast<__mmask8>(parts & 0xFF), z + 2 * i);
    const __m512d b = _mm512_maskz_loadu_pd(static_cast<__mmask8>(parts >> 8), z + 2 * i + 8);
    const __m512d angle = Sleef_atan2d8_u10avx512f(_mm512_permutex2var_pd(a, imag, b), _mm512_permutex2var_pd(a, real, b));
    // min and max with the bound first return a NaN angle as it is (their
    // masked forms: GCC 12 warns of the plain ones' undefined source).
    const __m512d below = _mm512_mask_min_pd(angle, 0xFF, pi, angle);
    _mm512_mask_storeu_pd(phase + i, TailMask(count), _mm512_mask_max_pd(below, 0xFF, minusPi, below));
  }
}

// Eight positions at a time from first on.
void Sweep(const TSweep& s, double first, double* y, int n) {
  const TSweep sweep = s;  // a copy that no store to y can change
  __m512d m = _mm512_add_pd(_mm512_set1_pd(first), _mm512_set_pd(7, 6, 5, 4, 3, 2, 1, 0));
  for (int i = 0; i < n; i += 8) {
    const __m512d v = SweepSample<__m512d, ProductError, SinNear>(m, sweep);
    if (n - i >= 8)
      _mm512_storeu_pd(y + i, v);
    else
      _mm512_mask_storeu_pd(y + i, TailMask(n - i), v);
    m += 8.0;
  }
}

}  // namespace

const TTrigKernels kTrigAvx512 = {"AVX-512F", Scaled<Cos>, CosSin, Sweep, Phase};

}  // namespace spl::detail
