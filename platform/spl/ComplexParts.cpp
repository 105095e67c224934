// Complex-part kernels: plain loops over interleaved complex samples; the
// angles by the vector arc tangent of VectorTrig.h.
// Tested by: platform/spl/tests/ComplexPartsTest.cpp
#include "platform/spl/ComplexParts.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/spl/VectorTrig.h"

namespace spl {

namespace {

// sqrt(re^2 + im^2) is exact enough and fast for ordinary values; hypot takes
// over where the squares would overflow or lose precision as subnormals
// (and for zeros, infinities and NaN, where it gives the IEEE answers).
inline double Magnitude(double re, double im) {
  const double m = std::sqrt(re * re + im * im);
  if (m > 1e-150 && m < 1e150) return m;
  return std::hypot(re, im);
}

}  // namespace

void nspzbReal(const DCplx* src, double* dst, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[i].re;
}

void nspzbImag(const DCplx* src, double* dst, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[i].im;
}

void nspzbMag(const DCplx* src, double* mag, int n) {
  for (int i = 0; i < n; ++i) mag[i] = Magnitude(src[i].re, src[i].im);
}

void nspzbPhase(const DCplx* src, double* phase, int n) { Phases(src, phase, n); }

void nspzbPowerSpectr(const DCplx* src, double* dst, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[i].re * src[i].re + src[i].im * src[i].im;
}

void nspzbScaledPowerSpectr(const DCplx* src, double scale, double* dst, int n) {
  int i = 0;
  // Two lines at a time, in one SSE register, over millions of them: the
  // same products and sums as a line at a time. Two lines' parts are read
  // before their powers are written, so dst may still be src's own doubles,
  // but not some other overlap of the two.
  const auto* parts = reinterpret_cast<const double*>(src);
  if (dst == parts || dst + n <= parts || parts + 2 * static_cast<std::ptrdiff_t>(n) <= dst) {
    typedef double TPair __attribute__((vector_size(16)));
    const TPair k = {scale, scale};
    for (; i + 2 <= n; i += 2) {
      TPair a, b;
      std::memcpy(&a, parts + 2 * i, sizeof a);
      std::memcpy(&b, parts + 2 * i + 2, sizeof b);
      const TPair re = k * __builtin_shufflevector(a, b, 0, 2);
      const TPair im = k * __builtin_shufflevector(a, b, 1, 3);
      const TPair power = re * re + im * im;
      std::memcpy(dst + i, &power, sizeof power);
    }
  }
  for (; i < n; ++i) {
    const double re = scale * src[i].re;
    const double im = scale * src[i].im;
    dst[i] = re * re + im * im;
  }
}

void nspzbCartToPolar(const DCplx* src, double* mag, double* phase, int n) {
  // By blocks, the angles through a buffer: each block is read whole before
  // either output is written, so that either may start where src does.
  constexpr int kBlock = 256;
  double angles[kBlock];
  for (int start = 0; start < n; start += kBlock) {
    const int count = n - start < kBlock ? n - start : kBlock;
    Phases(src + start, angles, count);
    for (int i = start; i < start + count; ++i) mag[i] = Magnitude(src[i].re, src[i].im);
    for (int i = 0; i < count; ++i) phase[start + i] = angles[i];
  }
}

void nspzb2RealToCplx(const double* srcRe, const double* srcIm, DCplx* dst, int n) {
  for (int i = 0; i < n; ++i)
    dst[i] = DCplx{srcRe != nullptr ? srcRe[i] : 0.0, srcIm != nullptr ? srcIm[i] : 0.0};
}

void nspzbCplxTo2Real(const DCplx* src, double* dstRe, double* dstIm, int n) {
  for (int i = 0; i < n; ++i) {
    const DCplx z = src[i];
    if (dstRe != nullptr) dstRe[i] = z.re;
    if (dstIm != nullptr) dstIm[i] = z.im;
  }
}

}  // namespace spl
