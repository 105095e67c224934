// The wavelet state: the set-up's checks per family, and the periodic
// decomposition and rebuilding.
//
// One analysis step over n samples with filters of length F keeps only the
// outputs it needs: cA[o] = sum_k hr[k] xe[2o + k] (hr the analysis filter
// reversed, xe the samples extended periodically), which splits into the
// even and the odd samples of xe and becomes F/2 runs of two multiply-adds
// over contiguous arrays, vectorised by the compiler. The synthesis step is
// the transposed form, split the same way by the parity of its outputs.
// Both work in chunks that stay in the first-level cache.
//
// Tested by: platform/spl/tests/WaveletTest.cpp, dsp/tests/FilterStatesTest.cpp
#include "platform/spl/Wavelet.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/classlib/Exception.h"

namespace spl {

namespace {

[[noreturn]] void Refuse(const std::string &message) { throw classlib::Exception("WtInit: " + message); }

void CheckRange(const char *what, int value, int low, int high) {
  if (value < low || value > high)
    Refuse(std::string(what) + " " + std::to_string(value) + " outside " + std::to_string(low) + " .. " +
           std::to_string(high));
}

void CheckBSpline(int par1, int par2) {
  CheckRange("par1", par1, 1, 3);
  const bool valid = par1 == 2 ? (par2 >= 2 && par2 <= 8 && par2 % 2 == 0)
                               : (par2 >= 1 && par2 <= (par1 == 1 ? 5 : 9) && par2 % 2 == 1);
  if (!valid)
    Refuse("par2 " + std::to_string(par2) + " is not a B-spline order that par1 " + std::to_string(par1) +
           " pairs with");
}

constexpr std::size_t kChunk = 256;

// Position (start + step) mod n for a start that may be negative or far
// below -n (a filter longer than the level).
std::size_t Wrap(std::ptrdiff_t index, std::size_t n) {
  const auto m = static_cast<std::ptrdiff_t>(n);
  return static_cast<std::size_t>(((index % m) + m) % m);
}

// even[i] := x[(2i + offset) mod n], odd[i] := x[(2i + 1 + offset) mod n] for
// i < count (n even).
void SplitPeriodic(const double *x, std::size_t n, std::ptrdiff_t offset, std::size_t count, double *even,
                   double *odd) {
  std::size_t at = Wrap(offset, n);
  for (std::size_t i = 0; i < count; ++i) {
    even[i] = x[at];
    at = at + 1 == n ? 0 : at + 1;
    odd[i] = x[at];
    at = at + 1 == n ? 0 : at + 1;
  }
}

// The buffers of one transform, sized for its first level.
struct TWork {
  explicit TWork(std::size_t n, std::size_t f) : A(n), B(n), Even(n / 2 + f / 2), Odd(n / 2 + f / 2) {}
  std::vector<double> A, B, Even, Odd;
};

// lo, hi := one analysis step over the n samples of x.
void Analyse(const double *x, std::size_t n, const WtFilters &f, TWork &w, double *lo, double *hi) {
  const std::size_t taps = f.DecLo.size(), half = n / 2, pairs = taps / 2;
  const auto offset = 1 - static_cast<std::ptrdiff_t>(pairs);
  SplitPeriodic(x, n, offset, half + pairs, w.Even.data(), w.Odd.data());
  // hr[k] = filter[taps - 1 - k]: hr[2t] = filter[taps - 1 - 2t], hr[2t + 1] =
  // filter[taps - 2 - 2t].
  const double *lf = f.DecLo.data();
  const double *hf = f.DecHi.data();
  for (std::size_t o0 = 0; o0 < half; o0 += kChunk) {
    const std::size_t len = std::min(kChunk, half - o0);
    double *__restrict l = lo + o0;
    double *__restrict h = hi + o0;
    std::fill(l, l + len, 0.0);
    std::fill(h, h + len, 0.0);
    for (std::size_t t = 0; t < pairs; ++t) {
      const double l0 = lf[taps - 1 - 2 * t], l1 = lf[taps - 2 - 2 * t];
      const double h0 = hf[taps - 1 - 2 * t], h1 = hf[taps - 2 - 2 * t];
      const double *__restrict e = w.Even.data() + o0 + t;
      const double *__restrict d = w.Odd.data() + o0 + t;
      for (std::size_t i = 0; i < len; ++i) {
        l[i] += l0 * e[i] + l1 * d[i];
        h[i] += h0 * e[i] + h1 * d[i];
      }
    }
  }
}

bool AllZero(const double *c, std::size_t n) {
  return std::all_of(c, c + n, [](double v) { return v == 0.0; });
}

// The periodic extension of the m coefficients c that a synthesis step reads:
// ext[i] = c[(i + offset) mod m].
void ExtendPeriodic(const double *c, std::size_t m, std::ptrdiff_t offset, std::size_t count, double *ext) {
  std::size_t at = Wrap(offset, m);
  for (std::size_t i = 0; i < count; ++i) {
    ext[i] = c[at];
    at = at + 1 == m ? 0 : at + 1;
  }
}

// out[2p + r] += sum_q g[F - 2 - 2q + e_r] ext[p + shift_r + q] for p in
// [p0, p0 + len), r = 0, 1: the synthesis of one filter, by output parity.
void AddSynthesis(const std::vector<double> &g, const double *ext, std::size_t p0, std::size_t len,
                  const int (&parity)[2], const std::size_t (&shift)[2], double *even, double *odd) {
  const std::size_t taps = g.size();
  for (std::size_t q = 0; q < taps / 2; ++q) {
    const double g0 = g[taps - 2 - 2 * q + static_cast<std::size_t>(parity[0])];
    const double g1 = g[taps - 2 - 2 * q + static_cast<std::size_t>(parity[1])];
    const double *__restrict c0 = ext + p0 + q + shift[0];
    const double *__restrict c1 = ext + p0 + q + shift[1];
    double *__restrict x0 = even;
    double *__restrict x1 = odd;
    for (std::size_t i = 0; i < len; ++i) {
      x0[i] += g0 * c0[i];
      x1[i] += g1 * c1[i];
    }
  }
}

// out := one synthesis step from the m approximation coefficients a and the
// m detail coefficients d (2m samples); out may not overlap a or d.
void Synthesise(const double *a, const double *d, std::size_t m, const WtFilters &f, TWork &w, double *out) {
  const bool withLo = !AllZero(a, m), withHi = !AllZero(d, m);
  const std::size_t taps = f.RecLo.size(), pairs = taps / 2;
  // Output n = 2p + r takes the taps k = 2q + e_r and the coefficients
  // (n + D - k) / 2, D = F/2 - 1.
  const std::ptrdiff_t lag = static_cast<std::ptrdiff_t>(pairs) - 1;
  const int parity[2] = {static_cast<int>(lag & 1), static_cast<int>((lag + 1) & 1)};
  const std::ptrdiff_t b0 = (lag - parity[0]) / 2, b1 = (1 + lag - parity[1]) / 2;
  const std::ptrdiff_t low = std::min(b0, b1);
  const std::size_t shift[2] = {static_cast<std::size_t>(b0 - low), static_cast<std::size_t>(b1 - low)};
  const std::ptrdiff_t offset = low - static_cast<std::ptrdiff_t>(pairs) + 1;
  const std::size_t count = m + pairs;
  double *extLo = w.Even.data();
  double *extHi = w.Odd.data();
  if (withLo) ExtendPeriodic(a, m, offset, count, extLo);
  if (withHi) ExtendPeriodic(d, m, offset, count, extHi);
  double even[kChunk], odd[kChunk];
  for (std::size_t p0 = 0; p0 < m; p0 += kChunk) {
    const std::size_t len = std::min(kChunk, m - p0);
    std::fill(even, even + len, 0.0);
    std::fill(odd, odd + len, 0.0);
    if (withLo) AddSynthesis(f.RecLo, extLo, p0, len, parity, shift, even, odd);
    if (withHi) AddSynthesis(f.RecHi, extHi, p0, len, parity, shift, even, odd);
    for (std::size_t i = 0; i < len; ++i) {
      out[2 * (p0 + i)] = even[i];
      out[2 * (p0 + i) + 1] = odd[i];
    }
  }
}

}  // namespace

void nspdWtInit(int par1, int par2, int dataOrder, int level, WtState &state, int wtType) {
  switch (wtType) {
    case NSP_Haar:
    case NSP_Vaidyanathan:
    case NSP_LinSpline:
    case NSP_QuadSpline: break;
    case NSP_Daublet: CheckRange("par1", par1, 1, 10); break;
    case NSP_Symmlet: CheckRange("par1", par1, 1, 7); break;
    case NSP_Coiflet: CheckRange("par1", par1, 1, 5); break;
    case NSP_BSpline:
    case NSP_BSplineDual: CheckBSpline(par1, par2); break;
    case NSP_WtByFilter: Refuse("a wavelet by filter needs filters of its own, and none are given");
    default: Refuse("unknown wavelet family " + std::to_string(wtType));
  }
  if (dataOrder < 1) Refuse("data order " + std::to_string(dataOrder) + " below 1");
  // Blocks of 2^30 samples and more would not fit the counts of the callers.
  CheckRange("data order", dataOrder, 1, 30);
  CheckRange("level", level, 1, dataOrder);
  state = WtState{true, wtType, par1, par2, dataOrder, level, WaveletFilters(wtType, par1, par2)};
}

void nspdWtDecompose(const WtState &state, const double *src, double *dst) {
  if (!state.Initialized) throw classlib::Exception("WtDecompose: the state is not set up");
  const std::size_t n = std::size_t{1} << state.DataOrder;
  TWork w(n, state.Filters.DecLo.size());
  std::copy(src, src + n, w.A.begin());
  std::size_t length = n;
  for (int level = 0; level < state.Level; ++level, length /= 2) {
    Analyse(w.A.data(), length, state.Filters, w, w.B.data(), dst + length / 2);
    std::swap(w.A, w.B);
  }
  std::copy(w.A.begin(), w.A.begin() + static_cast<std::ptrdiff_t>(length), dst);
}

void nspdWtReconstruct(const WtState &state, const double *src, double *dst) {
  if (!state.Initialized) throw classlib::Exception("WtReconstruct: the state is not set up");
  const std::size_t n = std::size_t{1} << state.DataOrder;
  TWork w(n, state.Filters.RecLo.size());
  // The details are read from a copy: dst may be src.
  std::vector<double> coefficients(src, src + n);
  std::size_t length = n >> state.Level;
  std::copy(coefficients.begin(), coefficients.begin() + static_cast<std::ptrdiff_t>(length), w.A.begin());
  for (; length < n; length *= 2) {
    Synthesise(w.A.data(), coefficients.data() + length, length, state.Filters, w, w.B.data());
    std::swap(w.A, w.B);
  }
  std::copy(w.A.begin(), w.A.end(), dst);
}

}  // namespace spl
