// Covers platform/spl/Tone.cpp and platform/spl/PhaseRamp.cpp over long
// runs: tones and triangles, real and complex, fetched in blocks of sizes
// that cycle from 1 to near 10^6, against the waveform of the exact phase
// (testing/ExactPhase.h) in long double, sample by sample, so that every
// block boundary is checked: 10^7 samples of the bench's tone and of a
// triangle, 10^6 of the other cases (the long-double cosine takes 0.2 us);
// the same samples whatever the blocks; runs that start far beyond 2^32
// and 2^53 samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/spl/Tone.h"
#include "testing/ExactPhase.h"

namespace spl {
namespace {

using orvel::testing::ExactAngle;

constexpr long double kTwoPiL = 2 * std::numbers::pi_v<long double>;
constexpr double kEps = 0x1p-52;
// PhaseRamp's bound on an angle's error.
constexpr double kAngleError = 4.5e-15;
constexpr std::int64_t kLongRun = 10000000;
constexpr std::int64_t kRun = 1000000;
// Block sizes in turn: single samples, the sizes about the generators'
// inner pieces and PhaseRamp's stretches (2048), and long ones.
const std::vector<int> kBlocks{1, 7, 2047, 2048, 2049, 4096, 65537, 999983, 3};

// The tone's error: the angle's, the cosine's 3.5 ulps (platform/spl/
// VectorTrig.h) and the product by mag's half ulp; margin 2.
double ToneBound(double mag) { return 2 * std::fabs(mag) * (kAngleError + 4 * kEps); }

// The exact triangle (as Tone.h draws it) at the angle theta.
long double ExactTriangle(long double theta, double h) {
  long double t = std::fmod(theta, kTwoPiL);
  if (t < 0) t += kTwoPiL;
  const long double fall = std::numbers::pi_v<long double> + h;
  return t < fall ? 1 - 2 * t / fall : -1 + 2 * (t - fall) / (kTwoPiL - fall);
}

// The triangle's error: its steepest slope times the angle's error and the
// roundings of the wrap and of the corner pi + h, plus four roundings of
// values up to 2 in the straight line; margin 2.
double TriangleBound(double mag, double h) {
  const double fall = std::numbers::pi + h;
  const double slope = 2 / std::min(fall, 2 * std::numbers::pi - fall);
  return 2 * std::fabs(mag) * (slope * (kAngleError + 4 * kEps * 8) + 8 * kEps);
}

// Fetches total samples of one generator in the cycling block sizes and
// hands each with its index to check.
template <class Sample, class Fetch, class Check>
void RunInBlocks(std::int64_t total, Fetch fetch, Check check) {
  std::vector<Sample> block;
  std::int64_t n = 0;
  for (std::size_t b = 0; n < total; ++b) {
    const int size = static_cast<int>(std::min<std::int64_t>(kBlocks[b % kBlocks.size()], total - n));
    block.resize(static_cast<std::size_t>(size));
    fetch(block.data(), size);
    for (int i = 0; i < size; ++i) check(n + i, block[static_cast<std::size_t>(i)]);
    n += size;
  }
}

struct TToneCase {
  double Freq, Phase, Mag;
  std::int64_t Length;
};

// The bench's 1000.3 Hz and 50.7 Hz at 48 kHz, a frequency of many bits,
// one next to half the rate and one of a few cycles per million samples.
const std::vector<TToneCase> kTones{{1000.3 / 48000, 0.5235987755982988, 1.5, kLongRun},
                                    {50.7 / 48000, 6.2, 0.5, kRun},
                                    {0.1234567890123457, 3.0, 1.0, kRun},
                                    {0.4999999999, 0.1, 2.0, kRun},
                                    {3.1e-6, 4.0, 1.0, kRun}};

TEST(ToneLongRun, ARealToneStaysOnTheExactWave) {
  for (const TToneCase& c : kTones) {
    SCOPED_TRACE(std::to_string(c.Freq));
    ToneState state;
    nspdToneInit(c.Freq, c.Phase, c.Mag, state);
    double worst = 0;
    RunInBlocks<double>(
        c.Length, [&](double* dst, int n) { nspdbTone(state, dst, n); },
        [&](std::int64_t n, double got) {
          const long double expected = c.Mag * std::cos(ExactAngle(c.Freq, c.Phase, n));
          worst = std::max(worst, static_cast<double>(std::fabs(got - expected)));
        });
    EXPECT_LE(worst, ToneBound(c.Mag));
    EXPECT_EQ(state.Next, c.Length);
  }
}

TEST(ToneLongRun, AComplexToneStaysOnTheExactCircleBothWays) {
  for (double freq : {0.0211, -0.3141592653589793}) {
    SCOPED_TRACE(std::to_string(freq));
    ToneState state;
    nspzToneInit(freq, 2.5, 1.25, state);
    double worst = 0;
    RunInBlocks<DCplx>(
        kRun, [&](DCplx* dst, int n) { nspzbTone(state, dst, n); },
        [&](std::int64_t n, DCplx got) {
          const long double theta = ExactAngle(freq, 2.5, n);
          worst = std::max({worst, static_cast<double>(std::fabs(got.re - 1.25L * std::cos(theta))),
                            static_cast<double>(std::fabs(got.im - 1.25L * std::sin(theta)))});
        });
    EXPECT_LE(worst, ToneBound(1.25));
  }
}

TEST(ToneLongRun, TrianglesStayOnTheExactShape) {
  struct Case {
    double Freq, Phase, Mag, Asym;
    std::int64_t Length;
  };
  for (const Case& c : {Case{1000.3 / 48000, 0.5, 1.5, 0.5, kLongRun}, Case{0.0123456789, 5.9, 1.0, -1.0, kRun},
                        Case{0.37, 0.0, 2.0, 0.0, kRun}}) {
    SCOPED_TRACE(std::to_string(c.Freq));
    TrnglState state;
    nspdTrnglInit(c.Freq, c.Phase, c.Mag, c.Asym, state);
    double worst = 0;
    RunInBlocks<double>(
        c.Length, [&](double* dst, int n) { nspdbTrngl(state, dst, n); },
        [&](std::int64_t n, double got) {
          const long double expected = c.Mag * ExactTriangle(ExactAngle(c.Freq, c.Phase, n), c.Asym);
          worst = std::max(worst, static_cast<double>(std::fabs(got - expected)));
        });
    EXPECT_LE(worst, TriangleBound(c.Mag, c.Asym));
  }
  // Complex, turning backwards: the imaginary part a quarter period behind.
  TrnglState state;
  nspzTrnglInit(-0.0713, 1.0, 1.0, 0.3, state);
  double worst = 0;
  RunInBlocks<DCplx>(
      kRun, [&](DCplx* dst, int n) { nspzbTrngl(state, dst, n); },
      [&](std::int64_t n, DCplx got) {
        const long double theta = ExactAngle(-0.0713, 1.0, n);
        worst = std::max({worst, static_cast<double>(std::fabs(got.re - ExactTriangle(theta, 0.3))),
                          static_cast<double>(std::fabs(got.im - ExactTriangle(theta - kTwoPiL / 4, 0.3)))});
      });
  EXPECT_LE(worst, TriangleBound(1.0, 0.3));
}

// Each sample comes from its own index: one block or many, the same bits.
TEST(ToneLongRun, BlocksChangeNoBit) {
  constexpr int kTotal = 2000000;
  ToneState whole, pieces;
  nspzToneInit(0.0193, 1.1, 0.75, whole);
  nspzToneInit(0.0193, 1.1, 0.75, pieces);
  std::vector<DCplx> once(kTotal);
  nspzbTone(whole, once.data(), kTotal);
  std::int64_t mismatches = 0;
  RunInBlocks<DCplx>(
      kTotal, [&](DCplx* dst, int n) { nspzbTone(pieces, dst, n); },
      [&](std::int64_t n, DCplx got) {
        const DCplx& want = once[static_cast<std::size_t>(n)];
        mismatches += got.re != want.re || got.im != want.im;
      });
  EXPECT_EQ(mismatches, 0);
}

// A run that has gone on for longer than 2^32 or 2^53 samples keeps its
// phase as well as a new one.
TEST(ToneLongRun, FarIntoARunThePhaseIsAsExact) {
  for (std::int64_t start : {(std::int64_t{1} << 32) - 100, (std::int64_t{1} << 40) + 12345,
                             (std::int64_t{1} << 53) + 1, (std::int64_t{1} << 62) + 777}) {
    SCOPED_TRACE(std::to_string(start));
    ToneState state;
    nspdToneInit(1000.3 / 48000, 0.5, 1.0, state);
    state.Next = start;
    double worst = 0;
    RunInBlocks<double>(
        200000, [&](double* dst, int n) { nspdbTone(state, dst, n); },
        [&](std::int64_t i, double got) {
          const long double expected = std::cos(ExactAngle(1000.3 / 48000, 0.5, start + i));
          worst = std::max(worst, static_cast<double>(std::fabs(got - expected)));
        });
    EXPECT_LE(worst, ToneBound(1.0));
  }
}

}  // namespace
}  // namespace spl
