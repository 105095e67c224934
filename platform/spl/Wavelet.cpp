// The wavelet state: the set-up's checks per family, and the periodic
// decomposition and rebuilding.
//
// One analysis step over n samples with filters of length F keeps only the
// outputs it needs: cA[o] = sum_k hr[k] xe[2o + k] (hr the analysis filter
// reversed, xe the samples extended periodically), which splits into the
// even and the odd samples of xe and becomes F/2 runs of two multiply-adds
// over contiguous arrays, vectorised by the compiler (built for AVX2 and
// for the baseline, the same operations in the same order in both). The
// synthesis step is the transposed form, split the same way by the parity
// of its outputs. Both work in chunks that stay in the first-level cache.
//
// Tested by: platform/spl/tests/WaveletTest.cpp, dsp/tests/FilterStatesTest.cpp
#include "platform/spl/Wavelet.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/Exception.h"
#include "platform/spl/SimdLoops.h"

namespace spl {

namespace {

[[noreturn]] void Refuse(const std::string& message) { throw classlib::Exception("WtInit: " + message); }

void CheckRange(const char* what, int value, int low, int high) {
  if (value < low || value > high)
    Refuse(std::string(what) + " " + std::to_string(value) + " outside " + std::to_string(low) + " .. " +
           std::to_string(high));
}

void CheckBSpline(int par1, int par2) {
  CheckRange("par1", par1, 1, 3);
  const std::vector<int> orders = BSplineOrders(par1);
  if (std::find(orders.begin(), orders.end(), par2) == orders.end())
    Refuse("par2 " + std::to_string(par2) + " is not a B-spline order that par1 " + std::to_string(par1) +
           " pairs with");
}

constexpr std::size_t kChunk = 256;

// The index mod n, in [0, n), for an index that may be negative or far
// below -n (a filter longer than the level).
std::size_t Wrap(std::ptrdiff_t index, std::size_t n) {
  const auto m = static_cast<std::ptrdiff_t>(n);
  return static_cast<std::size_t>(((index % m) + m) % m);
}

// even[i] := x[(2i + offset) mod n], odd[i] := x[(2i + 1 + offset) mod n] for
// i < count (n even).
void SplitPeriodic(const double* x, std::size_t n, std::ptrdiff_t offset, std::size_t count, double* even,
                   double* odd) {
  std::size_t at = Wrap(offset, n);
  // Runs of whole pairs up to the end of x, a loop without a test per
  // sample; a pair that straddles the end alone.
  for (std::size_t i = 0; i < count;) {
    if (at + 1 == n) {
      even[i] = x[n - 1];
      odd[i] = x[0];
      at = 1;
      ++i;
      continue;
    }
    const std::size_t run = std::min(count - i, (n - at) / 2);
    const double* from = x + at;
    for (std::size_t j = 0; j < run; ++j) {
      even[i + j] = from[2 * j];
      odd[i + j] = from[2 * j + 1];
    }
    i += run;
    at += 2 * run;
    if (at == n) at = 0;
  }
}

// The length of the scratch for levels of up to n samples (n even) and
// filters of F taps: two levels' worth of samples and the even and odd
// halves of a periodic extension, n / 2 + F / 2 each, which for an odd F
// leaves one to spare (every family's F is even).
std::size_t WorkLength(std::size_t n, std::size_t taps) { return 2 * n + n + taps; }

// The state's scratch, carved into two levels' worth of samples and the
// even and odd halves of a periodic extension.
struct TWork {
  explicit TWork(WtState& state) {
    // nspdWtInit sized it already; a state copied field by field may not be.
    const std::size_t n = std::size_t{1} << state.DataOrder, half = n / 2 + state.Filters.DecLo.size() / 2;
    state.Work.resize(WorkLength(n, state.Filters.DecLo.size()));
    A = state.Work.data();
    B = A + n;
    Even = B + n;
    Odd = Even + half;
  }
  double* A;
  double* B;
  double* Even;
  double* Odd;
};

// The longest filter (Coiflet 5) has 30 taps.
constexpr std::size_t kMaxPairs = 16;

// l[i] += sum_(u < G) a0[u] e[i + u] + a1[u] d[i + u], and h the same with
// b0, b1, for i < len: G tap pairs in one pass, so that each output is
// loaded and stored once per G pairs rather than once per pair.
template <std::size_t G>
[[gnu::always_inline]] inline void AnalysisPass(const double* a0, const double* a1, const double* b0, const double* b1,
                                                const double* e, const double* d, double* __restrict l,
                                                double* __restrict h, std::size_t len) {
  double la[G], lb[G], ha[G], hb[G];
  std::copy(a0, a0 + G, la);
  std::copy(a1, a1 + G, lb);
  std::copy(b0, b0 + G, ha);
  std::copy(b1, b1 + G, hb);
  for (std::size_t i = 0; i < len; ++i) {
    double sl = l[i], sh = h[i];
    for (std::size_t u = 0; u < G; ++u) {
      sl += la[u] * e[i + u] + lb[u] * d[i + u];
      sh += ha[u] * e[i + u] + hb[u] * d[i + u];
    }
    l[i] = sl;
    h[i] = sh;
  }
}

// lo, hi := one analysis step over the n samples of x.
ORVEL_WIDE_LOOP void Analyse(const double* x, std::size_t n, const WtFilters& f, const TWork& w, double* lo,
                             double* hi) {
  const std::size_t taps = f.DecLo.size(), half = n / 2, pairs = taps / 2;
  const auto offset = 1 - static_cast<std::ptrdiff_t>(pairs);
  SplitPeriodic(x, n, offset, half + pairs, w.Even, w.Odd);
  // The reversed filter hr[k] = filter[F - 1 - k], split by the parity of k.
  double l0[kMaxPairs], l1[kMaxPairs], h0[kMaxPairs], h1[kMaxPairs];
  for (std::size_t t = 0; t < pairs; ++t) {
    l0[t] = f.DecLo[taps - 1 - 2 * t];
    l1[t] = f.DecLo[taps - 2 - 2 * t];
    h0[t] = f.DecHi[taps - 1 - 2 * t];
    h1[t] = f.DecHi[taps - 2 - 2 * t];
  }
  for (std::size_t o0 = 0; o0 < half; o0 += kChunk) {
    const std::size_t len = std::min(kChunk, half - o0);
    double* l = lo + o0;
    double* h = hi + o0;
    std::fill(l, l + len, 0.0);
    std::fill(h, h + len, 0.0);
    std::size_t t = 0;
    for (; t + 4 <= pairs; t += 4)
      AnalysisPass<4>(l0 + t, l1 + t, h0 + t, h1 + t, w.Even + o0 + t, w.Odd + o0 + t, l, h, len);
    for (; t < pairs; ++t) AnalysisPass<1>(l0 + t, l1 + t, h0 + t, h1 + t, w.Even + o0 + t, w.Odd + o0 + t, l, h, len);
  }
}

// Whether every value is a zero of either sign: the bits but the sign's,
// or-ed over the whole array in a loop without a branch.
bool AllZero(const double* c, std::size_t n) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < n; ++i) bits |= std::bit_cast<std::uint64_t>(c[i]) << 1;
  return bits == 0;
}

// The periodic extension of the m coefficients c that a synthesis step reads:
// ext[i] = c[(i + offset) mod m].
void ExtendPeriodic(const double* c, std::size_t m, std::ptrdiff_t offset, std::size_t count, double* ext) {
  std::size_t at = Wrap(offset, m);
  for (std::size_t i = 0; i < count;) {
    const std::size_t run = std::min(count - i, m - at);
    std::copy(c + at, c + at + run, ext + i);
    i += run;
    at = 0;
  }
}

// x0[i] += sum_(u < G) g0[u] c0[i + u], and x1 the same with g1, c1, for
// i < len: G taps in one pass.
template <std::size_t G>
[[gnu::always_inline]] inline void SynthesisPass(const double* g0, const double* g1, const double* c0, const double* c1,
                                                 double* __restrict x0, double* __restrict x1, std::size_t len) {
  double a[G], b[G];
  std::copy(g0, g0 + G, a);
  std::copy(g1, g1 + G, b);
  for (std::size_t i = 0; i < len; ++i) {
    double s0 = x0[i], s1 = x1[i];
    for (std::size_t u = 0; u < G; ++u) {
      s0 += a[u] * c0[i + u];
      s1 += b[u] * c1[i + u];
    }
    x0[i] = s0;
    x1[i] = s1;
  }
}

// out[2p + r] += sum_q g[F - 2 - 2q + e_r] ext[p + shift_r + q] for p in
// [p0, p0 + len), r = 0, 1: the synthesis of one filter, by output parity.
ORVEL_WIDE_LOOP void AddSynthesis(const std::vector<double>& g, const double* ext, std::size_t p0, std::size_t len,
                                  const int (&parity)[2], const std::size_t (&shift)[2], double* even, double* odd) {
  const std::size_t taps = g.size(), pairs = taps / 2;
  double g0[kMaxPairs], g1[kMaxPairs];
  for (std::size_t q = 0; q < pairs; ++q) {
    g0[q] = g[taps - 2 - 2 * q + static_cast<std::size_t>(parity[0])];
    g1[q] = g[taps - 2 - 2 * q + static_cast<std::size_t>(parity[1])];
  }
  const double* c0 = ext + p0 + shift[0];
  const double* c1 = ext + p0 + shift[1];
  std::size_t q = 0;
  for (; q + 4 <= pairs; q += 4) SynthesisPass<4>(g0 + q, g1 + q, c0 + q, c1 + q, even, odd, len);
  for (; q < pairs; ++q) SynthesisPass<1>(g0 + q, g1 + q, c0 + q, c1 + q, even, odd, len);
}

// out := one synthesis step from the m approximation coefficients a and the
// m detail coefficients d (2m samples); out may not overlap a or d.
void Synthesise(const double* a, const double* d, std::size_t m, const WtFilters& f, const TWork& w, double* out) {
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
  double* extLo = w.Even;
  double* extHi = w.Odd;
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

void nspdWtInit(int par1, int par2, int dataOrder, int level, WtState& state, int wtType) {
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
  WtFilters filters = WaveletFilters(wtType, par1, par2);
  const std::size_t n = std::size_t{1} << dataOrder;
  std::vector<double> work(WorkLength(n, filters.DecLo.size()));
  state = WtState{true, wtType, par1, par2, dataOrder, level, std::move(filters), std::move(work)};
}

void nspdWtDecompose(WtState& state, const double* src, double* dst) {
  if (!state.Initialized) throw classlib::Exception("WtDecompose: the state is not set up");
  TWork w(state);
  std::size_t length = std::size_t{1} << state.DataOrder;
  std::copy(src, src + length, w.A);
  for (int level = 0; level < state.Level; ++level, length /= 2) {
    Analyse(w.A, length, state.Filters, w, w.B, dst + length / 2);
    std::swap(w.A, w.B);
  }
  std::copy(w.A, w.A + length, dst);
}

void nspdWtReconstruct(WtState& state, const double* src, double* dst) {
  if (!state.Initialized) throw classlib::Exception("WtReconstruct: the state is not set up");
  TWork w(state);
  const std::size_t n = std::size_t{1} << state.DataOrder;
  // The details are read from src as the levels go; dst is written last, so
  // it may be src.
  std::size_t length = n >> state.Level;
  std::copy(src, src + length, w.A);
  for (; length < n; length *= 2) {
    Synthesise(w.A, src + length, length, state.Filters, w, w.B);
    std::swap(w.A, w.B);
  }
  std::copy(w.A, w.A + n, dst);
}

}  // namespace spl
