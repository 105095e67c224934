// Resampling through a tabulated prototype filter, read by linear
// interpolation between its table points.
//
// The signal read is a sequence V of samples (doubles, or complex samples as
// pairs of doubles) that the caller may hold in three pieces, so that a long
// block is read where it lies rather than copied behind its history.
// Output i falls at t = Position + i / Factor (in samples of V) and reads
// V[c .. c + RowLength - 1] from c = min(ceil(t), Limit):
//   x = (c - t) Oversampling, j = trunc(x) held within 0 .. Oversampling - 1,
//   f = x - j, weights w[m] = Table[j][m] + f Slopes[j][m],
//   y[i] = sum_m w[m] V[c + m] over m < Taps,
// summed in four running sums (m mod 4), added as (s0 + s1) + (s2 + s3).
// Every build of the loop gives the same bits.
//
// Tested by: signal/tests/RateConverterTest.cpp (through the band-limited
// interpolator, against a direct computation of its prototype).
#pragma once

#include <cstdint>

namespace spl {

struct TableResampleTable {
  // Oversampling rows of RowLength weights each (RowLength a multiple of 4),
  // and the steps from each row's weights to the next row's; the weights
  // past the first Taps of a row are 0 and are not read.
  const double* Table = nullptr;
  const double* Slopes = nullptr;
  int RowLength = 0;
  int Taps = 0;
  int Oversampling = 0;
};

// V in three pieces (indices in samples): V[k] = Head[k] for k + RowLength <=
// HeadEnd reads; Tail[k - TailStart] for reads from TailStart on; else
// Middle[k - MiddleStart]. A read from c takes the first piece that holds all
// of V[c .. c + RowLength - 1].
struct TableResampleSource {
  const double* Head = nullptr;
  std::int64_t HeadEnd = 0;
  const double* Middle = nullptr;
  std::int64_t MiddleStart = 0;
  const double* Tail = nullptr;
  std::int64_t TailStart = 0;
};

// Outputs From .. To - 1 into y[0 ..] (real: one double each; complex: two).
void nspdbTableResample(const TableResampleTable& table, const TableResampleSource& v, double position,
                        double factor, double limit, int from, int to, double* y);
void nspzbTableResample(const TableResampleTable& table, const TableResampleSource& v, double position,
                        double factor, double limit, int from, int to, double* y);

}  // namespace spl
