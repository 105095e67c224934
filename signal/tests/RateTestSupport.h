// The rate changers written out the plain way, for the tests to compare the
// components with: a stage as zeros between the samples, a filter and every
// Down-th sample kept; the band-limited interpolator straight from its
// definition, over a prototype made here from the design functions.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "dsp/SignalUtils.h"
#include "numeric/Vec.h"

namespace sig::testutil {

// One stage by hand: zeros between the samples (Up 2) or every other
// filtered sample kept (Down 2), the taps times Gain.
inline std::vector<double> StageByHand(const std::vector<double>& X, const numeric::TVec& Taps, double Gain, int Up,
                                       int Down) {
  std::vector<double> u(X.size() * static_cast<std::size_t>(Up), 0.0);
  for (std::size_t i = 0; i < X.size(); ++i) u[i * static_cast<std::size_t>(Up)] = X[i];
  std::vector<double> y;
  for (std::size_t j = 0; j < u.size(); j += static_cast<std::size_t>(Down)) {
    double acc = 0;
    for (int k = 0; k < Taps.Length() && static_cast<std::size_t>(k) <= j; ++k)
      acc += Gain * Taps.Values()[k] * u[j - static_cast<std::size_t>(k)];
    y.push_back(acc);
  }
  return y;
}

// The band-limited interpolator's prototype as its design defines it: the
// ideal low-pass to 0.8 of the Nyquist frequency over Taps + 2 samples, every
// 1 / Oversampling of a sample, under the Kaiser window of WindowRipple, the
// first sample's points dropped.
inline std::vector<double> BandlimitedPrototype(std::int32_t Taps, std::int32_t Oversampling, double WindowRipple) {
  numeric::TVec h;
  const double edges[2] = {0.8, 1.0};
  dsp::IdealImpulseStep(Taps + 2, h, edges, 0.0, 1.0 / Oversampling, dsp::fltLowpass, 2.0);
  dsp::ApplyWindow(h, dsp::wtKaiser, false, dsp::KaiserBetaFromRipple(WindowRipple), 0, -1);
  return std::vector<double>(h.Values() + Oversampling, h.Values() + h.Length());
}

struct TBandlimitedByHand {
  // Each output (Width doubles), and the sum of |weight x sample| it was
  // made of: the scale of its rounding.
  std::vector<double> Y;
  std::vector<double> Scale;
};

// Blocks of X (Width doubles a sample) resampled by R from the definition:
// output i of a block falls at t = p + i / R (p the read position, 0 at the
// start), takes the weights of the prototype's linear interpolant at d, d + 1,
// ..., d + Taps - 1 (d = c - t, c = ceil(t) but at most the block's length)
// and the samples from c on, counted from Taps samples before the block
// (zeros before the signal). The block gives trunc((N - p) R) + 1 outputs and
// p moves on by their count / R - N (not below 0).
inline TBandlimitedByHand BandlimitedByHand(const std::vector<double>& X, std::size_t Width,
                                            const std::vector<std::size_t>& Blocks, double R,
                                            const std::vector<double>& Points, std::int32_t Taps,
                                            std::int32_t Oversampling) {
  TBandlimitedByHand out;
  double p = 0.0;
  std::size_t start = 0;
  const auto sample = [&](std::int64_t k, std::size_t part) {
    return k < 0 ? 0.0 : X[static_cast<std::size_t>(k) * Width + part];
  };
  for (std::size_t n : Blocks) {
    const auto count = static_cast<std::int64_t>(std::trunc((static_cast<double>(n) - p) * R) + 1.0);
    for (std::int64_t i = 0; i < count; ++i) {
      const double t = p + static_cast<double>(i) / R;
      const double c = std::min(std::ceil(t), static_cast<double>(n));
      const double x = (c - t) * Oversampling;
      const auto j = static_cast<std::int64_t>(std::clamp(std::floor(x), 0.0, Oversampling - 1.0));
      const double f = x - static_cast<double>(j);
      std::vector<double> y(Width, 0.0);
      double scale = 0.0;
      for (std::int32_t m = 0; m < Taps; ++m) {
        const auto at = static_cast<std::size_t>(j + static_cast<std::int64_t>(m) * Oversampling);
        const double w = Points[at] + f * (Points[at + 1] - Points[at]);
        const std::int64_t k = static_cast<std::int64_t>(start) - Taps + static_cast<std::int64_t>(c) + m;
        for (std::size_t part = 0; part < Width; ++part) {
          y[part] += w * sample(k, part);
          scale += std::fabs(w * sample(k, part));
        }
      }
      out.Y.insert(out.Y.end(), y.begin(), y.end());
      out.Scale.push_back(scale);
    }
    p += static_cast<double>(count) / R - static_cast<double>(n);
    p = p < 0.0 ? 0.0 : p;
    start += n;
  }
  return out;
}

}  // namespace sig::testutil
