// Transforms computed without FFTW, in long double, for benchmarks to check
// every bin of the spectra they time: the radix-2 FFT, whose rounding in long
// double (64-bit mantissa) lies some 2 000 times below a double transform's,
// and the orthonormal cosine transform by its definition.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace orvel_bench {

struct TLongComplex {
  long double Re = 0, Im = 0;
};

// The forward DFT of n = 2^k values, X[k] = sum x[j] exp(-2 pi i jk/n):
// iterative radix 2 on bit-reversed input, each twiddle from its exact angle.
inline std::vector<TLongComplex> ReferenceFft(std::vector<TLongComplex> x) {
  const std::size_t n = x.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; (j & bit) != 0; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  const long double pi = 3.141592653589793238462643383279502884L;
  std::vector<TLongComplex> w(n / 2);
  for (std::size_t k = 0; k < n / 2; ++k) {
    const long double angle = -2 * pi * static_cast<long double>(k) / static_cast<long double>(n);
    w[k] = {std::cos(angle), std::sin(angle)};
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::size_t half = length / 2, step = n / length;
    for (std::size_t start = 0; start < n; start += length) {
      for (std::size_t j = 0; j < half; ++j) {
        const TLongComplex& t = w[j * step];
        TLongComplex& a = x[start + j];
        TLongComplex& b = x[start + j + half];
        const TLongComplex v{b.Re * t.Re - b.Im * t.Im, b.Re * t.Im + b.Im * t.Re};
        b = {a.Re - v.Re, a.Im - v.Im};
        a = {a.Re + v.Re, a.Im + v.Im};
      }
    }
  }
  return x;
}

// The orthonormal type II cosine transform of any length n:
// y[k] = w_k sum x[j] cos(pi k (2j + 1) / (2n)), w_0 = sqrt(1/n), else sqrt(2/n).
inline std::vector<long double> ReferenceDct(const std::vector<long double>& x) {
  const std::size_t n = x.size();
  const long double pi = 3.141592653589793238462643383279502884L;
  // cos(pi m / (2n)) for m = 0 .. 4n - 1: each term's angle, reduced by whole turns.
  std::vector<long double> c(4 * n);
  for (std::size_t m = 0; m < c.size(); ++m)
    c[m] = std::cos(pi * static_cast<long double>(m) / static_cast<long double>(2 * n));
  std::vector<long double> y(n);
  for (std::size_t k = 0; k < n; ++k) {
    long double sum = 0;
    // m = k (2j + 1) mod 4n, stepped by 2k.
    for (std::size_t j = 0, m = k % c.size(); j < n; ++j, m = (m + 2 * k) % c.size()) sum += x[j] * c[m];
    y[k] = sum * std::sqrt((k == 0 ? 1.0L : 2.0L) / static_cast<long double>(n));
  }
  return y;
}

}  // namespace orvel_bench
