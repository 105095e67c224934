// Covers platform/spl/ComplexParts.cpp and platform/spl/UpSample.cpp: the
// parts, magnitude, phase and power of complex samples, splitting and
// joining, and zero insertion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/spl/ComplexParts.h"
#include "platform/spl/UpSample.h"
#include "testing/TestSupport.h"

namespace spl {
namespace {

using orvel::testing::kNaN;
using orvel::testing::kInf;

// The double nearest pi, which atan2 returns for a negative real with a zero imaginary part, so
// the phases below can be compared exactly with EXPECT_EQ.
constexpr double kPi = 3.141592653589793;

TEST(ComplexParts, PartsMagnitudePhaseAndPower) {
  // A 3-4-5 triangle keeps magnitude 5 and power 25 exact; the two negative reals differ only in
  // the sign of their zero imaginary part.
  const std::vector<DCplx> z = {{3.0, 4.0}, {-1.0, 0.0}, {-1.0, -0.0}, {0.0, -2.0}, {0.0, 0.0}};
  const int n = static_cast<int>(z.size());
  std::vector<double> re(z.size()), im(z.size()), mag(z.size()), phase(z.size()), power(z.size());
  nspzbReal(z.data(), re.data(), n);
  nspzbImag(z.data(), im.data(), n);
  nspzbMag(z.data(), mag.data(), n);
  nspzbPhase(z.data(), phase.data(), n);
  nspzbPowerSpectr(z.data(), power.data(), n);
  EXPECT_EQ(re, (std::vector<double>{3.0, -1.0, -1.0, 0.0, 0.0}));
  EXPECT_EQ(im, (std::vector<double>{4.0, 0.0, -0.0, -2.0, 0.0}));
  EXPECT_EQ(mag, (std::vector<double>{5.0, 1.0, 1.0, 2.0, 0.0}));
  EXPECT_EQ(power, (std::vector<double>{25.0, 1.0, 1.0, 4.0, 0.0}));
  // The angle of a negative real follows the sign of its zero imaginary part.
  EXPECT_EQ(phase, (std::vector<double>{std::atan2(4.0, 3.0), kPi, -kPi, -kPi / 2, 0.0}));

  // Polar form must give the same bits as the separate magnitude and phase calls.
  std::vector<double> m2(z.size()), p2(z.size());
  nspzbCartToPolar(z.data(), m2.data(), p2.data(), n);
  EXPECT_EQ(m2, mag);
  EXPECT_EQ(p2, phase);
}

TEST(ComplexParts, MagnitudeNeitherOverflowsNorUnderflows) {
  // Squaring 3e200 would overflow and squaring 3e-200 would underflow to zero. An infinite part
  // gives an infinite magnitude even beside a NaN, while a NaN beside a finite part stays NaN.
  const std::vector<DCplx> z = {{3e200, 4e200}, {3e-200, -4e-200}, {kInf, 1.0}, {kNaN, kInf}, {kNaN, 1.0}};
  std::vector<double> mag(z.size());
  nspzbMag(z.data(), mag.data(), static_cast<int>(z.size()));
  EXPECT_DOUBLE_EQ(mag[0], 5e200);
  EXPECT_DOUBLE_EQ(mag[1], 5e-200);
  EXPECT_EQ(mag[2], kInf);
  EXPECT_EQ(mag[3], kInf);
  EXPECT_TRUE(std::isnan(mag[4]));
}

// The gap between |x| and the next double.
double Ulp(double x) {
  // At zero this gives the smallest subnormal, so a zero result still has a nonzero tolerance.
  const double a = std::fabs(x);
  return std::nextafter(a, kInf) - a;
}

// Parts over 600 decades with scales that bring the result back into range:
// the squares scaled first stay finite wherever the scaled magnitude's
// square is, within 2.5 ulps of the long-double value and 7 of the square
// of the scaled magnitude (its bounds: 2.5 + 4.5), margin 1.
TEST(ComplexParts, ScaledPowerIsTheScaledMagnitudeSquaredWithoutItsRoot) {
  // A fixed seed draws the same 4000 values on every run.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-300, 300);
  std::vector<DCplx> z;
  std::vector<double> scales;
  for (int i = 0; i < 4000; ++i) {
    const int e = exponent(random);
    // The imaginary exponent differs from the real one by i % 5 - 2, from -2 to 2, so the parts
    // are of unequal size.
    z.push_back(DCplx{std::ldexp(mantissa(random), e), std::ldexp(mantissa(random), e + i % 5 - 2)});
    // The scale's exponent cancels e up to i % 40 - 20. For example, e = 300 and i = 25 give a
    // scale of 1.3·2^-295, putting the scaled parts near 2^5. The factor 1.3 is not a power of
    // two, so scaling rounds.
    scales.push_back(std::ldexp(1.3, std::clamp(-e + i % 40 - 20, -1000, 1000)));
  }
  for (std::size_t i = 0; i < z.size(); ++i) {
    double power = 0.0, mag = 0.0;
    nspzbScaledPowerSpectr(&z[i], scales[i], &power, 1);
    nspzbMag(&z[i], &mag, 1);
    // The reference scales and squares in long double and rounds to double only once, at the end.
    const long double re = static_cast<long double>(scales[i]) * z[i].re;
    const long double im = static_cast<long double>(scales[i]) * z[i].im;
    const double exact = static_cast<double>(re * re + im * im);
    const double viaRoot = (mag * scales[i]) * (mag * scales[i]);
    // ASSERT stops at the first non-finite power, so that case's index is reported.
    ASSERT_TRUE(std::isfinite(power)) << i;
    EXPECT_LE(std::fabs(power - exact), 2.5 * Ulp(exact)) << i;
    EXPECT_LE(std::fabs(power - viaRoot), 7.0 * Ulp(viaRoot)) << i;
  }
  // Unscaled, 2^600 squared overflows a double. Scaled by 2^-600 first, each part becomes ±1, and
  // the power is exactly 2.
  const std::vector<DCplx> edge = {{0x1p600, -0x1p600}, {0.0, -0.0}, {kInf, 1.0}, {kNaN, 0.0}};
  std::vector<double> power(edge.size());
  nspzbScaledPowerSpectr(edge.data(), 0x1p-600, power.data(), static_cast<int>(edge.size()));
  EXPECT_EQ(power[0], 2.0);
  EXPECT_EQ(power[1], 0.0);
  EXPECT_EQ(power[2], kInf);
  EXPECT_TRUE(std::isnan(power[3]));
  // In place over an odd count of lines, as the spectrum's frame takes its
  // powers: each line as it comes alone.
  std::vector<DCplx> lines = {{1.5, -2.0}, {3.0, 0.25}, {-7.0, 1e-3}, {0.1, 0.2}, {1e200, 1.0}, {-0.0, 4.0}, {2.0, 2.0}};
  // Each line's power is computed alone here, as the reference for the in-place pass.
  std::vector<double> alone(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) nspzbScaledPowerSpectr(&lines[i], 0.3, &alone[i], 1);
  // Power i overlays half of line i / 2, so the in-place pass matches only if every line is read
  // before its slot is written.
  nspzbScaledPowerSpectr(lines.data(), 0.3, reinterpret_cast<double*>(lines.data()), static_cast<int>(lines.size()));
  for (std::size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(reinterpret_cast<const double*>(lines.data())[i], alone[i]) << i;
}

TEST(ComplexParts, SplittingAndJoining) {
  const std::vector<double> re = {1.0, 2.0, 3.0};
  const std::vector<double> im = {-1.0, -2.0, -3.0};
  std::vector<DCplx> z(3);
  nspzb2RealToCplx(re.data(), im.data(), z.data(), 3);
  EXPECT_EQ(z[2].re, 3.0);
  EXPECT_EQ(z[2].im, -3.0);
  // A null real source gives zero real parts, and a null imaginary source gives zero imaginary
  // parts.
  nspzb2RealToCplx(nullptr, im.data(), z.data(), 3);
  EXPECT_EQ(z[1].re, 0.0);
  EXPECT_EQ(z[1].im, -2.0);
  nspzb2RealToCplx(re.data(), nullptr, z.data(), 3);
  EXPECT_EQ(z[0].re, 1.0);
  EXPECT_EQ(z[0].im, 0.0);

  const std::vector<DCplx> w = {{1.5, 2.5}, {-3.5, 4.5}};
  std::vector<double> r(2), i(2);
  nspzbCplxTo2Real(w.data(), r.data(), i.data(), 2);
  EXPECT_EQ(r, (std::vector<double>{1.5, -3.5}));
  EXPECT_EQ(i, (std::vector<double>{2.5, 4.5}));
  // A null real destination is skipped, and the imaginary parts are still written.
  nspzbCplxTo2Real(w.data(), nullptr, i.data(), 2);
  EXPECT_EQ(i, (std::vector<double>{2.5, 4.5}));
}

TEST(ComplexParts, RealPartsMayOverwriteTheirSource) {
  std::vector<double> v = {1, 2, 3, 4, 5, 6};
  // The six doubles read as three complex values. Real part k lands in v[k], which lies inside the
  // already-read value k, at v[2k].
  nspzbReal(reinterpret_cast<const DCplx*>(v.data()), v.data(), 3);
  EXPECT_EQ(v[0], 1.0);
  EXPECT_EQ(v[1], 3.0);
  EXPECT_EQ(v[2], 5.0);
  std::vector<double> w = {3, 4, 0, 1};
  std::vector<double> phase(2);
  // The pairs (3,4) and (0,1) give magnitudes 5 and 1 over w[0] and w[1]; the phase of (0,1) is
  // pi/2.
  nspzbCartToPolar(reinterpret_cast<const DCplx*>(w.data()), w.data(), phase.data(), 2);
  EXPECT_EQ(w[0], 5.0);
  EXPECT_EQ(w[1], 1.0);
  EXPECT_DOUBLE_EQ(phase[1], kPi / 2);
}

TEST(UpSample, InsertsZerosAtThePhase) {
  const std::vector<double> src = {1.0, 2.0, 3.0};
  std::vector<double> dst(9, -1.0);
  int dstLen = -1;
  int phase = 1;
  // With factor 3 and phase 1, sample k lands at index 3k + 1 and every other slot is zero. dstLen
  // becomes 3·3 = 9, and the phase comes back unchanged.
  nspdUpSample(src.data(), 3, dst.data(), dstLen, 3, phase);
  EXPECT_EQ(dstLen, 9);
  EXPECT_EQ(phase, 1);
  EXPECT_EQ(dst, (std::vector<double>{0, 1, 0, 0, 2, 0, 0, 3, 0}));

  phase = 0;
  nspdUpSample(src.data(), 3, dst.data(), dstLen, 2, phase);
  EXPECT_EQ(dstLen, 6);
  EXPECT_EQ(std::vector<double>(dst.begin(), dst.begin() + 6), (std::vector<double>{1, 0, 2, 0, 3, 0}));

  // A phase outside [0, factor), here -1 or 2 for factor 2, sets dstLen to 0 and leaves the
  // destination untouched.
  for (int badPhase : {-1, 2}) {
    phase = badPhase;
    std::vector<double> untouched(6, 7.0);
    nspdUpSample(src.data(), 3, untouched.data(), dstLen, 2, phase);
    EXPECT_EQ(dstLen, 0);
    EXPECT_EQ(untouched, std::vector<double>(6, 7.0));
  }
}

}  // namespace
}  // namespace spl
