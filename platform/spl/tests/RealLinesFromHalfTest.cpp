// The long real transforms, made by the complex transform of half their
// length: the split itself against the exact sums, and the real transforms
// of the orders that take that way against FFTW's own real transform.
// Covers: RealLinesFromHalf.cpp, Fft.cpp.
#include <gtest/gtest.h>

#include <fftw3.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/classlib/Exception.h"
#include "platform/spl/Fft.h"
#include "platform/spl/FftPlanCache.h"
#include "platform/spl/RealLinesFromHalf.h"

namespace spl {
namespace {

constexpr double Eps = std::numeric_limits<double>::epsilon();

std::vector<double> Noise(std::size_t n, unsigned seed) {
  std::mt19937_64 random(seed);
  std::normal_distribution<double> normal;
  std::vector<double> x(n + 2);
  for (std::size_t i = 0; i < n; ++i) x[i] = normal(random) + (i % 3 == 0 ? 0.5 : 0.0);
  return x;
}

// The n-point transform of x[0..n-1] at line k, summed in long double.
std::complex<long double> Line(const double* x, std::size_t n, std::size_t k, std::size_t stride = 1,
                               const double* y = nullptr) {
  std::complex<long double> sum = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const long double angle = -2.0L * std::numbers::pi_v<long double> * static_cast<long double>((j * k) % n) / n;
    const std::complex<long double> value(x[j * stride], y != nullptr ? y[j * stride] : 0.0L);
    sum += value * std::polar(1.0L, angle);
  }
  return sum;
}

// Every line against the exact sum, for lengths around the twiddles'
// blocks of 64: each line within a few roundings of the sum of |x|.
TEST(RealLinesFromHalf, EveryLineIsTheRealSignalsOwn) {
  for (std::size_t h : {2u, 4u, 8u, 64u, 128u, 256u, 512u}) {
    SCOPED_TRACE(h);
    const std::size_t n = 2 * h;
    const std::vector<double> x = Noise(n, static_cast<unsigned>(h));
    // The pairs' complex transform, exact to the last place.
    std::vector<DCplx> lines(h + 1);
    for (std::size_t k = 0; k < h; ++k) {
      const std::complex<long double> z = Line(x.data(), h, k, 2, x.data() + 1);
      lines[k] = {static_cast<double>(z.real()), static_cast<double>(z.imag())};
    }
    RealLinesFromHalf(lines.data(), h);
    double sumAbs = 0;
    for (std::size_t i = 0; i < n; ++i) sumAbs += std::abs(x[i]);
    const double bound = 8 * Eps * sumAbs;
    for (std::size_t k = 0; k <= h; ++k) {
      const std::complex<long double> exact = Line(x.data(), n, k);
      EXPECT_NEAR(lines[k].re, static_cast<double>(exact.real()), bound) << "line " << k;
      EXPECT_NEAR(lines[k].im, static_cast<double>(exact.imag()), bound) << "line " << k;
    }
    EXPECT_EQ(lines[0].im, 0.0);
    EXPECT_EQ(lines[h].im, 0.0);
  }
}

// The orders that go through the half-length transform, in place and not,
// against FFTW's real transform: the difference within the transforms'
// norm bound, log2 n roundings of the spectrum's norm (sqrt(n) |x| by
// Parseval), four times over for the two of them and the split.
TEST(RealLinesFromHalf, LongRealTransformsAgreeWithFftwsRealOne) {
  for (int order : {HalfComplexRealOrder - 1, HalfComplexRealOrder, HalfComplexRealOrder + 1}) {
    SCOPED_TRACE(order);
    const std::size_t n = std::size_t{1} << order, h = n / 2;
    const std::vector<double> x = Noise(n, static_cast<unsigned>(order));
    std::vector<double> reference(n + 2);
    {
      std::vector<double> in(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
      // The plan cache's thread may be planning for the transforms of the
      // tests before: FFTW's planner is one for the process.
      const auto planner = HoldFftwPlanner();
      fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(n), in.data(),
                                            reinterpret_cast<fftw_complex*>(reference.data()), FFTW_ESTIMATE);
      fftw_execute(plan);
      fftw_destroy_plan(plan);
    }
    std::vector<double> inPlace = x;
    nspdRealFft(inPlace.data(), order, NSP_Forw);
    std::vector<DCplx> notInPlace(h + 1);
    const std::vector<double> source = x;
    nspdRealFftNip(source.data(), notInPlace.data(), order, NSP_Forw);
    // Its source is left as it was.
    EXPECT_EQ(source, x);
    double norm = 0;
    for (std::size_t i = 0; i < n; ++i) norm += x[i] * x[i];
    const double bound = 4 * order * Eps * std::sqrt(static_cast<double>(n) * norm);
    double diffIn = 0, diffOut = 0;
    for (std::size_t i = 0; i < n + 2; ++i) {
      const double out = i % 2 == 0 ? notInPlace[i / 2].re : notInPlace[i / 2].im;
      diffIn += (inPlace[i] - reference[i]) * (inPlace[i] - reference[i]);
      diffOut += (out - reference[i]) * (out - reference[i]);
    }
    EXPECT_LE(std::sqrt(diffIn), bound);
    EXPECT_LE(std::sqrt(diffOut), bound);
    // The mean and the half-rate line are real.
    EXPECT_EQ(inPlace[1], 0.0);
    EXPECT_EQ(inPlace[n + 1], 0.0);
    EXPECT_EQ(notInPlace[h].im, 0.0);
  }
}

// An order beyond the largest is refused before anything is touched, as the
// complex transforms refuse it, rather than taken by halves of the largest.
TEST(RealLinesFromHalf, OrdersBeyondTheLargestAreRefused) {
  double sample = 0;
  DCplx line{};
  for (int order : {MaxFftOrder + 1, 0}) {
    SCOPED_TRACE(order);
    const std::string message = "FFT: order " + std::to_string(order) + " out of range";
    try {
      nspdRealFft(&sample, order, NSP_Forw);
      ADD_FAILURE() << "in place: no exception";
    } catch (const classlib::Exception& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    try {
      nspdRealFftNip(&sample, &line, order, NSP_Forw);
      ADD_FAILURE() << "not in place: no exception";
    } catch (const classlib::Exception& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
}  // namespace spl
