// The indicator's sum over the bars, shared by the generator's preview, the
// comparison's rows and the brute-force search, so that all three give the
// same value of a bar to the last bit.
// Tested by: tests/FilterBarsTest.cpp, tests/GeneratorPreviewTest.cpp, tests/CompareRowsTest.cpp,
// tests/BruteForceSearchTest.cpp
#pragma once

// "The same value to the last bit" needs every sum rounded to double after
// each operation. x87 arithmetic (32-bit x86 without SSE2 math, Debian i386's
// default) keeps intermediates in 80 bits and rounds them whenever a register
// spills, so the many-bar and the one-bar paths below, and the callers' inlined
// copies, would round a bar's sum apart.
#if (defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0 && __FLT_EVAL_METHOD__ != 1) || \
    (defined(__i386__) && !defined(__SSE2_MATH__))
#error "Orvel's indicator sums need double arithmetic rounded to double: build with SSE2 math (-msse2 -mfpmath=sse), not x87"
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stop_token>
#include <type_traits>

#include "platform/classlib/LargeBlocks.h"
#include "workbench/logic/PriceBars.h"

namespace workbench {

// Sixteen bars at a time in a build for AVX2 where the processor has it, as
// GCC's optimised builds give; the sanitizer builds (clang) run the baseline.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define ORVEL_FILTER_BARS_AVX2 1
#endif

// Inputs read in place from the candles' arrays: the sixteen-bar path loads
// four bars of them at once where another input is read a bar at a time.
// A close.
struct TBarCloses {
  const double* Values;
  double operator()(int j) const { return Values[j]; }
};
// (high + low) / 2.
struct TBarMidPrices {
  const double* High;
  const double* Low;
  double operator()(int j) const { return (High[j] + Low[j]) / 2; }
};

namespace detail {

// The sum of bar i alone: its terms one by one in the order of the
// coefficients, the bound worked out once.
template <class Input, class Done>
[[gnu::always_inline]] inline void FilterOneBar(std::span<const double> c, int i, const Input& input, Done& done) {
  const int count = std::min(static_cast<int>(c.size()), i);
  double y = 0;
  for (int k = 0; k < count; ++k) y += c[static_cast<std::size_t>(k)] * input(i - k);
  done(i, y);
}

#ifdef ORVEL_FILTER_BARS_AVX2
// Sixteen bars a block, as four vectors of four sums: each sum still adds its
// terms one by one in the order of the coefficients (no fused multiply-add),
// so every bar gets the value the one-bar path gives to the last bit. Four
// sums a register and four registers hide the additions' latency, which
// bounds the baseline's eight-bar path.
template <class Input, class Done>
[[gnu::noinline, gnu::target("avx2")]] void FilterBarsAvx2(std::span<const double> c, int first, int last,
                                                            const Input& input, Done& done) {
  typedef double TQuad __attribute__((vector_size(32)));
  const int taps = static_cast<int>(c.size());
  int i = first;
  for (; i <= last && i < taps; ++i) FilterOneBar(c, i, input, done);
  for (; i + 15 <= last; i += 16) {
    TQuad y[4] = {};
    for (int k = 0; k < taps; ++k) {
      const double ck = c[static_cast<std::size_t>(k)];
      const TQuad cc{ck, ck, ck, ck};
      const int j = i - k;
#pragma GCC unroll 4
      for (int a = 0; a < 4; ++a) {
        const int at = j + 4 * a;
        TQuad x;
        if constexpr (std::is_same_v<Input, TBarCloses>) {
          std::memcpy(&x, input.Values + at, sizeof x);
        } else if constexpr (std::is_same_v<Input, TBarMidPrices>) {
          TQuad high, low;
          std::memcpy(&high, input.High + at, sizeof high);
          std::memcpy(&low, input.Low + at, sizeof low);
          x = (high + low) / 2;
        } else {
          x = TQuad{input(at), input(at + 1), input(at + 2), input(at + 3)};
        }
        y[a] += cc * x;
      }
    }
#pragma GCC unroll 4
    for (int a = 0; a < 4; ++a)
#pragma GCC unroll 4
      for (int l = 0; l < 4; ++l) done(i + 4 * a + l, y[a][l]);
  }
  for (; i <= last; ++i) FilterOneBar(c, i, input, done);
}
#endif

}  // namespace detail

// The indicator's sum at each bar i of first .. last, in order: done(i, y)
// with y the sum of c[k] times input(i - k) over the k below c.size() with
// i - k > 0, added in the order of the coefficients. The bound is worked out
// once a bar and the input is the caller's own function, so that the sum
// over millions of bars is a plain loop.
// Kept out of its callers: inlined into a long function, the four sums lose
// their registers to it and wait on the stack.
template <class Input, class Done>
[[gnu::noinline]] void FilterBars(std::span<const double> c, int first, int last, Input input, Done done) {
#ifdef ORVEL_FILTER_BARS_AVX2
  if (__builtin_cpu_supports("avx2")) {
    detail::FilterBarsAvx2(c, first, last, input, done);
    return;
  }
#endif
  const int taps = static_cast<int>(c.size());
  int i = first;
  for (; i <= last && i < taps; ++i) detail::FilterOneBar(c, i, input, done);
  // Eight bars at a time once every coefficient has a bar, as four pairs,
  // each pair's two sums in one register: each sum still adds its terms one
  // by one in the order of the coefficients (no fused multiply-add), so every
  // bar gets the same value to the last bit; the sums only run side by side
  // rather than each waiting for its own last addition.
  typedef double TPair __attribute__((vector_size(16)));
  for (; i + 7 <= last; i += 8) {
    TPair y0{}, y1{}, y2{}, y3{};
    for (int k = 0; k < taps; ++k) {
      const double ck = c[static_cast<std::size_t>(k)];
      const TPair cc{ck, ck};
      const int j = i - k;
      y0 += cc * TPair{input(j), input(j + 1)};
      y1 += cc * TPair{input(j + 2), input(j + 3)};
      y2 += cc * TPair{input(j + 4), input(j + 5)};
      y3 += cc * TPair{input(j + 6), input(j + 7)};
    }
    done(i, y0[0]);
    done(i + 1, y0[1]);
    done(i + 2, y1[0]);
    done(i + 3, y1[1]);
    done(i + 4, y2[0]);
    done(i + 5, y2[1]);
    done(i + 6, y3[0]);
    done(i + 7, y3[1]);
  }
  for (; i <= last; ++i) detail::FilterOneBar(c, i, input, done);
}

// The bars a stop waits for at most: a few milliseconds of sums whatever the
// filter, about FilterBlockProducts products (65 536 bars of up to 256
// taps, 6 704 of 2 501), and a test of the stop per block costs nothing
// against the sums. A multiple of sixteen, so that a block runs the
// many-bar path whole.
inline constexpr int FilterBlockBars = 65536;
inline constexpr std::int64_t FilterBlockProducts = std::int64_t{1} << 24;
inline int FilterBlockBarsFor(std::size_t taps) {
  const std::int64_t bars = FilterBlockProducts / std::max<std::int64_t>(static_cast<std::int64_t>(taps), 1);
  return static_cast<int>(std::clamp<std::int64_t>(bars / 16 * 16, 16, FilterBlockBars));
}

// The sums of bars first .. last, each as value(i, sum), into out: zeros for
// the bars before first, the sums, zeros after them up to size entries (last
// below size). Each entry is written once, in order, into memory faulted in
// at once: millions of them are not zeroed first. Once `stop` is asked for,
// returns false before the next block of FilterBlockBarsFor(c.size()) bars,
// with out partly written, to discard; true once every entry is written.
template <class Input, class Value>
bool WriteFilterBars(classlib::TLargeVector<double>& out, std::size_t size, std::span<const double> c, int first,
                     int last, Input input, Value value, const std::stop_token& stop = {}) {
  classlib::ReserveToWrite(out, size);
  out.resize(std::min(static_cast<std::size_t>(std::max(first, 0)), size), 0.0);
  const auto done = [&](int i, double sum) { out.push_back(value(i, sum)); };
  // Each bar's sum is the same on either path of FilterBars, so blocks
  // change no value.
  const int block = FilterBlockBarsFor(c.size());
  for (int from = first; from <= last;) {
    if (stop.stop_requested()) return false;
    const int to = last - from < block ? last : from + (block - 1);
    FilterBars(c, from, to, input, done);
    if (to == last) break;
    from = to + 1;
  }
  out.resize(size, 0.0);
  return true;
}

// The price a filter reads of a bar: its close, or (high + low) / 2 with
// midPrice; calls run with the function that reads it.
template <class Run>
void WithBarPrice(const TPriceBars& candles, bool midPrice, Run run) {
  if (midPrice)
    run(TBarMidPrices{candles.High().data(), candles.Low().data()});
  else
    run(TBarCloses{candles.Close().data()});
}

}  // namespace workbench
