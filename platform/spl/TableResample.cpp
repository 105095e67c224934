// Resampling through a tabulated prototype. The outputs go in batches: first
// where each reads (row, fraction, first sample), four outputs at a time,
// then for each output the weights of its row and the products with the
// samples, four taps at a time, the last taps short of a whole four one lane
// at a time.
// Tested by: signal/tests/RateConverterTest.cpp
#include "platform/spl/TableResample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/spl/SimdLoops.h"

namespace spl {

namespace {

using detail::TV4;
typedef long long TI4 __attribute__((vector_size(32)));
typedef int TJ4 __attribute__((vector_size(16)));

constexpr int kBatch = 64;
// 2^52: adding it and taking it away rounds a double in 0 .. 2^52 to a whole
// number.
constexpr double kWhole = 4503599627370496.0;

// The time of output i, and the first sample it reads, one output alone.
inline double TimeOf(const TableResampleSpan& span, int i) { return span.Position + i / span.Factor; }
inline double FirstOf(const TableResampleSpan& span, double t) { return std::min(std::ceil(t), span.Limit); }

// Where outputs i0 .. i0 + count - 1 read (and up to three past them): the
// offset of their row, their fraction, their first sample. Four at a time,
// each lane the same operations as one output alone: t, then ceil(t) as t
// rounded to a whole number by adding and taking away 2^52, plus 1 where that
// fell below t (exact for the 0 <= t < 2^31 the outputs fall at), and the
// truncations to 32-bit lanes.
__attribute__((always_inline)) inline void Reads(const TableResampleTable& table, const TableResampleSpan& span, int i0,
                                                 int count, int* row, double* fraction, int* at) {
  const TV4 position = {span.Position, span.Position, span.Position, span.Position};
  const TV4 factor = {span.Factor, span.Factor, span.Factor, span.Factor};
  const TV4 limit = {span.Limit, span.Limit, span.Limit, span.Limit};
  const double os = table.Oversampling;
  const TV4 oversampling = {os, os, os, os};
  const TV4 whole = {kWhole, kWhole, kWhole, kWhole};
  const TV4 one = {1.0, 1.0, 1.0, 1.0};
  const TJ4 first = {0, 0, 0, 0};
  const TJ4 last = {table.Oversampling - 1, table.Oversampling - 1, table.Oversampling - 1, table.Oversampling - 1};
  const TJ4 rowLength = {table.Taps, table.Taps, table.Taps, table.Taps};
  for (int k = 0; k < count; k += 4) {
    const double i = i0 + k;
    const TV4 index = {i, i + 1.0, i + 2.0, i + 3.0};
    const TV4 t = position + index / factor;
    TV4 c = (t + whole) - whole;
    c = c < t ? c + one : c;
    c = c < limit ? c : limit;
    const TV4 x = (c - t) * oversampling;
    TJ4 j = __builtin_convertvector(x, TJ4);
    j = j < first ? first : j;
    j = j > last ? last : j;
    const TV4 f = x - __builtin_convertvector(j, TV4);
    const TJ4 offset = j * rowLength;
    const TJ4 sample = __builtin_convertvector(c, TJ4);
    ORVEL_STORE4(fraction + k, f);
    std::memcpy(row + k, &offset, sizeof offset);
    std::memcpy(at + k, &sample, sizeof sample);
  }
}

// Calls Sum(i - From, row's weights, row's slopes, first sample, fraction)
// for every output, a batch's reads found before its sums. Always inlined,
// and so are Reads and Sum: each build of the loop then compiles them for its
// own instruction set.
template <typename TSum>
__attribute__((always_inline)) inline void ForEachOutput(const TableResampleTable& table, const TableResampleSpan& span,
                                                         TSum&& Sum) {
  int row[kBatch];
  double fraction[kBatch];
  int at[kBatch];
  for (int i0 = span.From; i0 < span.To; i0 += kBatch) {
    const int count = std::min(kBatch, span.To - i0);
    Reads(table, span, i0, count, row, fraction, at);
    for (int k = 0; k < count; ++k)
      Sum(i0 + k - span.From, table.Table + row[k], table.Slopes + row[k], at[k], fraction[k]);
  }
}

}  // namespace

ORVEL_WIDE_LOOP
void nspdbTableResample(const TableResampleTable& table, const TableResampleSpan& span, const double* src,
                        std::int64_t origin, double* y) {
  const int whole = table.Taps / 4 * 4;
  const int rest = table.Taps - whole;
  const auto one = [&](int i, const double* a, const double* d, std::int64_t at, double f1)
      __attribute__((always_inline)) {
    const double* h = src + (at - origin);
    const TV4 f = {f1, f1, f1, f1};
    TV4 sum = {0.0, 0.0, 0.0, 0.0};
    for (int m = 0; m < whole; m += 4) {
      TV4 av, dv, hv;
      ORVEL_LOAD4(av, a + m);
      ORVEL_LOAD4(dv, d + m);
      ORVEL_LOAD4(hv, h + m);
      sum += (av + f * dv) * hv;
    }
    // Named lanes, not an indexed array: that would go through memory.
    double s0 = sum[0], s1 = sum[1], s2 = sum[2];
    const double s3 = sum[3];
    const int m = whole;
    if (rest > 0) s0 += (a[m] + f1 * d[m]) * h[m];
    if (rest > 1) s1 += (a[m + 1] + f1 * d[m + 1]) * h[m + 1];
    if (rest > 2) s2 += (a[m + 2] + f1 * d[m + 2]) * h[m + 2];
    y[i] = (s0 + s1) + (s2 + s3);
  };
  ForEachOutput(table, span, one);
}

ORVEL_WIDE_LOOP
void nspzbTableResample(const TableResampleTable& table, const TableResampleSpan& span, const double* src,
                        std::int64_t origin, double* y) {
  const int whole = table.Taps / 4 * 4;
  const int rest = table.Taps - whole;
#if !defined(__clang__)
  const TI4 low = {0, 0, 1, 1}, high = {2, 2, 3, 3};
#endif
  const auto one = [&](int i, const double* a, const double* d, std::int64_t at, double f1)
      __attribute__((always_inline)) {
    const double* z = src + 2 * (at - origin);
    const TV4 f = {f1, f1, f1, f1};
    // Lanes re, im of taps m and m + 1, and of m + 2 and m + 3.
    TV4 first = {0.0, 0.0, 0.0, 0.0}, second = {0.0, 0.0, 0.0, 0.0};
    for (int m = 0; m < whole; m += 4) {
      TV4 av, dv, z0, z1;
      ORVEL_LOAD4(av, a + m);
      ORVEL_LOAD4(dv, d + m);
      ORVEL_LOAD4(z0, z + 2 * m);
      ORVEL_LOAD4(z1, z + 2 * m + 4);
      const TV4 w = av + f * dv;
#if defined(__clang__)
      // clang (the sanitizer builds) has only the shuffle that names its vector
      // twice; GCC's one-vector form keeps the code the release build measured.
      first += __builtin_shufflevector(w, w, 0, 0, 1, 1) * z0;
      second += __builtin_shufflevector(w, w, 2, 2, 3, 3) * z1;
#else
      first += __builtin_shuffle(w, low) * z0;
      second += __builtin_shuffle(w, high) * z1;
#endif
    }
    // Lanes 0 .. 3 of the four sums, real and imaginary.
    double r0 = first[0], i0 = first[1], r1 = first[2], i1 = first[3], r2 = second[0], i2 = second[1];
    const double r3 = second[2], i3 = second[3];
    const int m = whole;
    const double* zm = z + 2 * m;
    if (rest > 0) {
      const double w = a[m] + f1 * d[m];
      r0 += w * zm[0];
      i0 += w * zm[1];
    }
    if (rest > 1) {
      const double w = a[m + 1] + f1 * d[m + 1];
      r1 += w * zm[2];
      i1 += w * zm[3];
    }
    if (rest > 2) {
      const double w = a[m + 2] + f1 * d[m + 2];
      r2 += w * zm[4];
      i2 += w * zm[5];
    }
    y[2 * i] = (r0 + r1) + (r2 + r3);
    y[2 * i + 1] = (i0 + i1) + (i2 + i3);
  };
  ForEachOutput(table, span, one);
}

int nspTableResampleReaching(const TableResampleSpan& span, std::int64_t sample) {
  int low = span.From, high = span.To;
  const double target = static_cast<double>(sample);
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (FirstOf(span, TimeOf(span, middle)) >= target)
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

}  // namespace spl
