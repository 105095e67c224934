// Resampling through a tabulated prototype filter, read by linear
// interpolation between its table points.
//
// The signal read is a sequence V of samples (doubles, or complex samples as
// pairs of doubles). Output i falls at t = Position + i / Factor (in samples
// of V) and reads V[c .. c + Taps - 1] from c = min(ceil(t), Limit):
//   x = (c - t) Oversampling, j = trunc(x) held within 0 .. Oversampling - 1,
//   f = x - j, weights w[m] = Table[j][m] + f Slopes[j][m],
//   y[i] = sum_m w[m] V[c + m] over m < Taps,
// summed in four running sums (m mod 4), added as (s0 + s1) + (s2 + s3).
// Every build of the loop gives the same bits. c never falls as i rises, so
// a caller that holds V in pieces (a history, a long block read where it
// lies) finds with nspTableResampleReaching where each piece's outputs
// begin.
//
// Tested by: signal/tests/RateConverterTest.cpp (through the band-limited
// interpolator, against a direct computation of its prototype).
#pragma once

#include <cstdint>

namespace spl {

struct TableResampleTable {
  // Oversampling rows of Taps weights each, one after another, and the
  // steps from each row's weights to the next row's.
  const double* Table = nullptr;
  const double* Slopes = nullptr;
  int Taps = 0;
  int Oversampling = 0;
};

// Where the outputs fall and which of them a call makes: Position at least
// 0, Factor above 0, Limit below 2^31.
struct TableResampleSpan {
  double Position = 0.0;
  double Factor = 1.0;
  double Limit = 0.0;
  int From = 0;
  int To = 0;
};

// Outputs From .. To - 1 into y[0 ..] (real: one double each; complex: two),
// V[k] read at src[k - origin] (in samples).
void nspdbTableResample(const TableResampleTable& table, const TableResampleSpan& span, const double* src,
                        std::int64_t origin, double* y);
void nspzbTableResample(const TableResampleTable& table, const TableResampleSpan& span, const double* src,
                        std::int64_t origin, double* y);

// The first output of From .. To - 1 whose c is at least Sample (To when
// none is).
int nspTableResampleReaching(const TableResampleSpan& span, std::int64_t sample);

}  // namespace spl
