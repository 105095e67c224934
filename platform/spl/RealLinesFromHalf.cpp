// The lines of a real signal from the complex transform of half its length.
//
// Tested by: platform/spl/tests/RealLinesFromHalfTest.cpp
#include "platform/spl/RealLinesFromHalf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace spl {

namespace {

// exp(-2 pi i k / n).
DCplx Twiddle(std::size_t k, std::size_t n) {
  const double angle = -2.0 * std::numbers::pi * (static_cast<double>(k) / static_cast<double>(n));
  return {std::cos(angle), std::sin(angle)};
}

DCplx Times(DCplx a, DCplx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

}  // namespace

// With E[k] = (Z[k] + conj Z[h-k]) / 2, the transform of the even values,
// and O[k] = -i (Z[k] - conj Z[h-k]) / 2, that of the odd ones:
// X[k] = E[k] + w^k O[k] and X[h-k] = conj(E[k] - w^k O[k]), w = exp(-2 pi i/n).
void RealLinesFromHalf(DCplx* lines, std::size_t h) {
  const std::size_t n = 2 * h;
  const DCplx z0 = lines[0];
  lines[0] = {z0.re + z0.im, 0.0};
  lines[h] = {z0.re - z0.im, 0.0};
  // The twiddles by blocks, each the product of the block's first one and
  // a step, both from the sine and cosine: within a couple of units in the
  // last place, where a running product would drift, and a sine a line
  // would cost as much as the lines themselves.
  constexpr std::size_t Block = 64;
  std::array<DCplx, Block> steps;
  for (std::size_t j = 0; j < Block; ++j) steps[j] = Twiddle(j, n);
  for (std::size_t first = 0; first <= h / 2; first += Block) {
    const DCplx base = Twiddle(first, n);
    const std::size_t end = std::min(first + Block, h / 2 + 1);
    for (std::size_t k = std::max<std::size_t>(first, 1); k < end; ++k) {
      const DCplx a = lines[k], b = lines[h - k];
      const DCplx even{0.5 * (a.re + b.re), 0.5 * (a.im - b.im)};
      const DCplx odd{0.5 * (a.im + b.im), -0.5 * (a.re - b.re)};
      const DCplx turned = Times(Times(base, steps[k - first]), odd);
      lines[k] = {even.re + turned.re, even.im + turned.im};
      lines[h - k] = {even.re - turned.re, turned.im - even.im};
    }
  }
}

}  // namespace spl
