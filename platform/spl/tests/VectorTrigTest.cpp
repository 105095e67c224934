// Covers platform/spl/VectorTrig.cpp, VectorTrigAvx2.cpp and
// VectorTrigAvx512.cpp: every form this processor runs (not only the one
// chosen) against long-double cosines and sines, at every length up to
// two vectors and more so that each tail is taken, in place and into
// another array, without a write beyond the last element; the sweeps'
// samples against the exact angle (testing/ExactPhase.h), in blocks of
// cycling sizes; the angles of complex samples against long-double arc
// tangents over a table of hard cases, at every length and in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/spl/VectorTrig.h"
#include "platform/spl/VectorTrigKernels.h"
#include "testing/ExactPhase.h"

namespace spl {
namespace {

using detail::TTrigKernels;

std::vector<const TTrigKernels*> FormsThisProcessorRuns() {
  std::vector<const TTrigKernels*> forms{&detail::kTrigBaseline};
#if defined(__x86_64__)
  for (const TTrigKernels* k : {&detail::kTrigAvx2, &detail::kTrigAvx512})
    if (detail::Runs(*k)) forms.push_back(k);
#endif
  return forms;
}

// The gap between |x| and the next double.
double Ulp(long double x) {
  const double a = std::fabs(static_cast<double>(x));
  return std::nextafter(a, std::numeric_limits<double>::infinity()) - a;
}

// Angles over four turns both ways, beside zeros of the cosine and the
// sine (where the result is small and its ulp too), and out to 10^5.
std::vector<double> Angles() {
  std::vector<double> x;
  for (int i = -2000; i <= 2000; ++i) x.push_back(i * (4 * std::numbers::pi / 2000) + 1e-3 * (i % 7));
  for (int k = -8; k <= 8; ++k) {
    const double zero = k * (std::numbers::pi / 2);
    x.push_back(zero);
    x.push_back(std::nextafter(zero, 100.0));
    x.push_back(std::nextafter(zero, -100.0));
  }
  for (double out : {1e5, -98765.4321}) x.push_back(out);
  return x;
}

// SLEEF's u35 cosines and sines are within 3.5 ulps; the product by mag
// adds half an ulp of the result; margin 1.5 over the sum.
constexpr double kCosUlps = 1.5 * (3.5 + 0.5);

TEST(VectorTrig, EveryFormIsWithinItsUlpsOfTheLongDoubleFunctions) {
  for (const TTrigKernels* form : FormsThisProcessorRuns()) {
    SCOPED_TRACE(form->Name);
    for (double mag : {1.0, -2.5}) {
      const std::vector<double> x = Angles();
      const int n = static_cast<int>(x.size());
      std::vector<double> c(n), pairs(2 * n);
      form->Cos(mag, x.data(), c.data(), n);
      form->CosSin(mag, x.data(), pairs.data(), n);
      for (int i = 0; i < n; ++i) {
        const long double rc = mag * std::cos(static_cast<long double>(x[i]));
        const long double rs = mag * std::sin(static_cast<long double>(x[i]));
        EXPECT_LE(std::fabs(c[i] - rc), kCosUlps * Ulp(rc)) << "cos " << x[i];
        EXPECT_LE(std::fabs(pairs[2 * i] - rc), kCosUlps * Ulp(rc)) << "cos of a pair " << x[i];
        EXPECT_LE(std::fabs(pairs[2 * i + 1] - rs), kCosUlps * Ulp(rs)) << "sin of a pair " << x[i];
      }
    }
  }
}

TEST(VectorTrig, EveryLengthInPlaceOrNotWritesItsElementsAndNoMore) {
  constexpr double kGuard = 777.0;
  for (const TTrigKernels* form : FormsThisProcessorRuns()) {
    SCOPED_TRACE(form->Name);
    for (int n = 0; n <= 19; ++n) {
      std::vector<double> x(n);
      for (int i = 0; i < n; ++i) x[i] = 0.37 * i - 2;
      std::vector<double> c(n + 3, kGuard), inPlace(x), pairs(2 * n + 3, kGuard);
      inPlace.resize(n + 3, kGuard);
      form->Cos(2.0, x.data(), c.data(), n);
      form->Cos(2.0, inPlace.data(), inPlace.data(), n);
      form->CosSin(2.0, x.data(), pairs.data(), n);
      for (int i = 0; i < n; ++i) {
        EXPECT_LE(std::fabs(c[i] - 2 * std::cos(static_cast<long double>(x[i]))), 4 * kCosUlps * 0x1p-53) << n;
        EXPECT_LE(std::fabs(inPlace[i] - 2 * std::cos(static_cast<long double>(x[i]))), 4 * kCosUlps * 0x1p-53) << n;
        EXPECT_LE(std::fabs(pairs[2 * i] - 2 * std::cos(static_cast<long double>(x[i]))), 4 * kCosUlps * 0x1p-53) << n;
        EXPECT_LE(std::fabs(pairs[2 * i + 1] - 2 * std::sin(static_cast<long double>(x[i]))), 4 * kCosUlps * 0x1p-53)
            << n;
      }
      for (int i = n; i < n + 3; ++i) {
        EXPECT_EQ(c[i], kGuard) << n;
        EXPECT_EQ(inPlace[i], kGuard) << n;
      }
      for (int i = 2 * n; i < 2 * n + 3; ++i) EXPECT_EQ(pairs[i], kGuard) << n;
    }
  }
}

// The bench's chirp (a/2 and b of 100 Hz to 5000 Hz over 250000 samples
// at 48 kHz, amplitude 1 to 0.5, offset 0.1), one that sweeps down through
// 0 Hz, and one whose angle reaches 10^9 rad.
std::vector<TSweep> Sweeps() {
  TSweep bench{0.5 * (2 * std::numbers::pi * 4900 * (250000 / 48000.0) / (250000.0 * 250000.0)),
               2 * std::numbers::pi * 100 * (250000 / 48000.0) / 250000, 1, -0.5 / 250000, 0.1};
  TSweep down{-3e-5, 2.9, -2, 1e-5, 0};
  TSweep far{7.3e-6, 0.3, 0.25, 0, -1};
  return {bench, down, far};
}

// The bound on a sample's distance from (A + m step) sin(exact angle) +
// offset, in long double: the sine's (SweepSamples' bound, for Theta = |h|
// m^2 + |b| m) and the reference angle's (ExactSweepAngle's, with sinl's
// own rounding), times the amplitude; the four roundings of values up to
// the amplitude and the sample; margin 2.
double SweepBound(const TSweep& s, std::int64_t m) {
  const double size = std::fabs(s.Quadratic) * m * m + std::fabs(s.Linear) * m;
  const double amplitude = std::fabs(s.Amplitude) + std::fabs(s.AmplitudeStep) * m;
  const double sine = 0x1p-51 + 0x1p-100 * size + 3.5 * 0x1p-53;
  const double reference = 0x1p-62 + 0x1p-110 * size + 0x1p-63;
  return 2 * (amplitude * (sine + reference) + 4 * 0x1p-53 * (amplitude + std::fabs(s.Offset)));
}

long double ExactSweepSample(const TSweep& s, std::int64_t m) {
  const long double amplitude = s.Amplitude + static_cast<long double>(m) * s.AmplitudeStep;
  return amplitude * std::sin(orvel::testing::ExactSweepAngle(s.Quadratic, s.Linear, m)) + s.Offset;
}

TEST(VectorTrig, EveryFormSweepsWithinItsBoundOfTheExactAngleInBlocksOfAnySize) {
  const std::vector<int> blocks{1, 7, 2, 511, 512, 513, 3, 4096, 9, 65537, 5};
  for (const TTrigKernels* form : FormsThisProcessorRuns()) {
    SCOPED_TRACE(form->Name);
    for (const TSweep& s : Sweeps()) {
      // Positions from 0, then from far into a sweep.
      for (std::int64_t start : {std::int64_t{0}, std::int64_t{11000000}}) {
        std::vector<double> y;
        double worst = 0;
        std::int64_t m = start;
        for (std::size_t b = 0; m < start + 50000; ++b) {
          const int size = blocks[b % blocks.size()];
          y.assign(static_cast<std::size_t>(size), 0.0);
          form->Sweep(s, static_cast<double>(m), y.data(), size);
          for (int i = 0; i < size; ++i, ++m) {
            const double d = static_cast<double>(std::fabs(y[static_cast<std::size_t>(i)] - ExactSweepSample(s, m)));
            worst = std::max(worst, d / SweepBound(s, m));
          }
        }
        EXPECT_LE(worst, 1.0) << "from " << start << ": the largest difference as a share of its bound";
      }
    }
  }
}

TEST(VectorTrig, EverySweepLengthWritesItsElementsAndNoMore) {
  constexpr double kGuard = 777.0;
  const TSweep s = Sweeps()[0];
  for (const TTrigKernels* form : FormsThisProcessorRuns()) {
    SCOPED_TRACE(form->Name);
    for (int n = 0; n <= 19; ++n) {
      std::vector<double> y(n + 3, kGuard);
      form->Sweep(s, 1000.0, y.data(), n);
      for (int i = 0; i < n; ++i)
        EXPECT_LE(std::fabs(y[i] - ExactSweepSample(s, 1000 + i)), SweepBound(s, 1000 + i)) << n;
      for (int i = n; i < n + 3; ++i) EXPECT_EQ(y[i], kGuard) << n;
    }
  }
}

// Angles of hard cases: the axes with both signs of zero, the corners of
// infinities, NaN, ratios from 10^-320 to 10^308, beside the branch cut
// (a negative real with the smallest imaginary parts), beside the quarter
// turns and the diagonals, and spread over 600 decades.
std::vector<DCplx> HardSamples() {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = std::numeric_limits<double>::denorm_min(), small = std::numeric_limits<double>::min();
  const double huge = std::numeric_limits<double>::max();
  std::vector<DCplx> z;
  for (double re : {0.0, -0.0, 1.0, -1.0, inf, -inf, tiny, -tiny, huge, -huge})
    for (double im : {0.0, -0.0, 1.0, -1.0, inf, -inf, tiny, -tiny, huge, -huge}) z.push_back({re, im});
  for (double v : {nan, 1.0}) z.insert(z.end(), {{nan, v}, {v, nan}});
  for (double im : {tiny, small, 1e-300, 1e-200, 1e-17, 1e-16, 1e-8}) {
    z.insert(z.end(), {{-1.0, im}, {-1.0, -im}, {-1e300, im}, {-3.0, -im}, {im, 1.0}, {-im, -1.0}, {im, -2.5}});
    z.insert(z.end(), {{1.0, im}, {1e308, -im}});
  }
  for (double d : {1.0, 3e-300, 7e300}) {
    z.insert(z.end(), {{d, d}, {-d, d}, {-d, -d}, {d, std::nextafter(d, inf)}, {std::nextafter(d, 0.0), -d}});
  }
  std::uint64_t state = 12345;
  const auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  for (int i = 0; i < 20000; ++i) {
    const double re = std::ldexp(next() - 0.5, static_cast<int>(next() * 2000) - 1000);
    const double im = std::ldexp(next() - 0.5, static_cast<int>(next() * 2000) - 1000);
    z.push_back({i % 3 == 0 ? re : re * 1e-3, i % 5 == 0 ? im * 7.0 : im});
    z.push_back({next() - 0.5, next() - 0.5});
  }
  return z;
}

// SLEEF's 1-ulp arc tangent: within 1 ulp of the exact angle, and the long
// double reference within 2^-11 ulp of it, so within 1.5 ulps (margin 2^-6)
// of the correctly rounded angle, never past the rounded pi; the special
// values exactly as the C library's, zeros with their sign.
TEST(VectorTrig, EveryFormsAnglesAreWithinOneAndAHalfUlpsOfTheRoundedArcTangent) {
  const std::vector<DCplx> z = HardSamples();
  const int n = static_cast<int>(z.size());
  for (const TTrigKernels* form : FormsThisProcessorRuns()) {
    SCOPED_TRACE(form->Name);
    std::vector<double> phase(z.size());
    form->Phase(reinterpret_cast<const double*>(z.data()), phase.data(), n);
    double worst = 0;
    for (int i = 0; i < n; ++i) {
      const long double exact = std::atan2(static_cast<long double>(z[i].im), static_cast<long double>(z[i].re));
      const double rounded = static_cast<double>(exact);
      const double reference = std::atan2(z[i].im, z[i].re);
      if (std::isnan(reference)) {
        EXPECT_TRUE(std::isnan(phase[i])) << z[i].re << " " << z[i].im;
        continue;
      }
      if (rounded == 0 || !std::isfinite(z[i].re) || !std::isfinite(z[i].im) || (z[i].re == 0 && z[i].im == 0)) {
        EXPECT_EQ(phase[i], reference) << z[i].re << " " << z[i].im;
        EXPECT_EQ(std::signbit(phase[i]), std::signbit(reference)) << z[i].re << " " << z[i].im;
      }
      const double ulps = std::fabs(phase[i] - rounded) / Ulp(rounded);
      worst = std::max(worst, ulps);
      EXPECT_LE(ulps, 1.5 + 0x1p-6) << z[i].re << " " << z[i].im;
      EXPECT_LE(std::fabs(phase[i]), std::numbers::pi) << z[i].re << " " << z[i].im;
    }
    RecordProperty(std::string("worst ulps ") + form->Name, std::to_string(worst));
  }
}

TEST(VectorTrig, EveryAngleLengthInPlaceOrNotWritesItsElementsAndNoMore) {
  constexpr double kGuard = 777.0;
  for (const TTrigKernels* form : FormsThisProcessorRuns()) {
    SCOPED_TRACE(form->Name);
    for (int n = 0; n <= 19; ++n) {
      std::vector<double> z(2 * n);
      for (int i = 0; i < 2 * n; ++i) z[i] = std::cos(0.7 * i + 0.1) * (i % 3 + 1);
      std::vector<double> phase(n + 3, kGuard), inPlace(z);
      inPlace.resize(2 * n + 3, kGuard);
      form->Phase(z.data(), phase.data(), n);
      form->Phase(inPlace.data(), inPlace.data(), n);
      for (int i = 0; i < n; ++i) {
        const double reference = std::atan2(z[2 * i + 1], z[2 * i]);
        EXPECT_LE(std::fabs(phase[i] - reference), 2 * Ulp(reference)) << n;
        EXPECT_EQ(inPlace[i], phase[i]) << n;
      }
      for (int i = n; i < n + 3; ++i) EXPECT_EQ(phase[i], kGuard) << n;
      for (int i = 2 * n; i < 2 * n + 3; ++i) EXPECT_EQ(inPlace[i], kGuard) << n;
    }
  }
}

// The widest form the processor runs carries the calls: a choice that fell
// back to a narrower one would be right and two to four times slower.
TEST(VectorTrig, TheCallsGoToTheWidestFormThisProcessorRuns) {
  EXPECT_STREQ(detail::TrigKernels().Name, FormsThisProcessorRuns().back()->Name);
}

}  // namespace
}  // namespace spl
