// Resampling through a tabulated prototype: one output at a time, the
// weights of its row and the products with the samples four lanes wide, the
// last taps short of a whole four one lane at a time.
// Tested by: signal/tests/RateConverterTest.cpp
#include "platform/spl/TableResample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/spl/SimdLoops.h"

namespace spl {

namespace {

using detail::TV4;
typedef long long TI4 __attribute__((vector_size(32)));

// Where output i reads: the row, the fraction and the first sample.
struct TRead {
  std::size_t Row;
  double Fraction;
  const double* Samples;
};

inline TRead ReadOf(const TableResampleTable& table, const TableResampleSource& v, double position,
                    double factor, double limit, int i, int width) {
  const double t = position + i / factor;
  const double c = std::min(std::ceil(t), limit);
  const double x = (c - t) * table.Oversampling;
  const int j = std::clamp(static_cast<int>(x), 0, table.Oversampling - 1);
  const std::int64_t at = static_cast<std::int64_t>(c);
  const double* samples;
  if (at + table.RowLength <= v.HeadEnd)
    samples = v.Head + at * width;
  else if (at >= v.TailStart)
    samples = v.Tail + (at - v.TailStart) * width;
  else
    samples = v.Middle + (at - v.MiddleStart) * width;
  return {static_cast<std::size_t>(j) * static_cast<std::size_t>(table.RowLength), x - j, samples};
}

}  // namespace

ORVEL_WIDE_LOOP
void nspdbTableResample(const TableResampleTable& table, const TableResampleSource& v, double position,
                        double factor, double limit, int from, int to, double* y) {
  const int whole = table.Taps / 4 * 4;
  for (int i = from; i < to; ++i) {
    const TRead r = ReadOf(table, v, position, factor, limit, i, 1);
    const double* a = table.Table + r.Row;
    const double* d = table.Slopes + r.Row;
    const double* h = r.Samples;
    const TV4 f = {r.Fraction, r.Fraction, r.Fraction, r.Fraction};
    TV4 sum = {0.0, 0.0, 0.0, 0.0};
    for (int m = 0; m < whole; m += 4) {
      TV4 av, dv, hv;
      ORVEL_LOAD4(av, a + m);
      ORVEL_LOAD4(dv, d + m);
      ORVEL_LOAD4(hv, h + m);
      sum += (av + f * dv) * hv;
    }
    double s[4] = {sum[0], sum[1], sum[2], sum[3]};
    for (int m = whole; m < table.Taps; ++m) s[m - whole] += (a[m] + r.Fraction * d[m]) * h[m];
    y[i - from] = (s[0] + s[1]) + (s[2] + s[3]);
  }
}

ORVEL_WIDE_LOOP
void nspzbTableResample(const TableResampleTable& table, const TableResampleSource& v, double position,
                        double factor, double limit, int from, int to, double* y) {
  const int whole = table.Taps / 4 * 4;
  const TI4 low = {0, 0, 1, 1}, high = {2, 2, 3, 3};
  for (int i = from; i < to; ++i) {
    const TRead r = ReadOf(table, v, position, factor, limit, i, 2);
    const double* a = table.Table + r.Row;
    const double* d = table.Slopes + r.Row;
    const TV4 f = {r.Fraction, r.Fraction, r.Fraction, r.Fraction};
    // Lanes re, im of taps m and m + 1, and of m + 2 and m + 3.
    TV4 first = {0.0, 0.0, 0.0, 0.0}, second = {0.0, 0.0, 0.0, 0.0};
    for (int m = 0; m < whole; m += 4) {
      TV4 av, dv, z0, z1;
      ORVEL_LOAD4(av, a + m);
      ORVEL_LOAD4(dv, d + m);
      ORVEL_LOAD4(z0, r.Samples + 2 * m);
      ORVEL_LOAD4(z1, r.Samples + 2 * m + 4);
      const TV4 w = av + f * dv;
      first += __builtin_shuffle(w, low) * z0;
      second += __builtin_shuffle(w, high) * z1;
    }
    // Lane l of the four sums: its real part at s[2 l], its imaginary one at
    // s[2 l + 1].
    double s[8] = {first[0], first[1], first[2], first[3], second[0], second[1], second[2], second[3]};
    for (int m = whole; m < table.Taps; ++m) {
      const double w = a[m] + r.Fraction * d[m];
      s[2 * (m - whole)] += w * r.Samples[2 * m];
      s[2 * (m - whole) + 1] += w * r.Samples[2 * m + 1];
    }
    y[2 * (i - from)] = (s[0] + s[2]) + (s[4] + s[6]);
    y[2 * (i - from) + 1] = (s[1] + s[3]) + (s[5] + s[7]);
  }
}

}  // namespace spl
