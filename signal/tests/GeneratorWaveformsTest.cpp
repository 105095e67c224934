// The waveforms of the generator's source lines: their samples, how they run
// on or restart from block to block, and the settings that are errors.
// Covers signal/generators/GeneratorWaveforms.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "numeric/MathCore.h"
#include "signal/generators/SignalGenerator.h"
#include "signal/tests/GeneratorFormulas.h"
#include "testing/ExactPhase.h"

namespace {

using namespace generator_tests;
using sig::TSignalGenerator;

// The samples of Blocks updates of a generator of the one line.
std::vector<std::vector<double>> Blocks(const TFuncSignalLine& Line, int Length, double Fs, int Count) {
  TSignalGenerator g;
  Configure(g, Length, Fs);
  SetFormula(g, {Line});
  std::vector<std::vector<double>> blocks;
  for (int b = 0; b < Count; ++b) {
    g.Update();
    EXPECT_EQ(g.ErrorText(), "");
    blocks.push_back(Samples(g));
  }
  return blocks;
}

std::vector<double> Joined(const std::vector<std::vector<double>>& Blocks) {
  std::vector<double> all;
  for (const std::vector<double>& b : Blocks) all.insert(all.end(), b.begin(), b.end());
  return all;
}

TEST(GeneratorWaveforms, ASineRunsOnWhenContinuousAndRepeatsItsBlockOtherwise) {
  std::vector<double> sine;
  for (int i = 0; i < 20; ++i) sine.push_back(std::sin(2 * std::numbers::pi * 0.1 * i));
  const auto continuous = Blocks(Source(sig::gfSine, {10, 0, 1}, true), 10, 100, 2);
  const auto restarted = Blocks(Source(sig::gfSine, {10, 0, 1}, false), 10, 100, 2);
  // Phases below 4 pi rounded a few times on either side.
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(continuous[0][i], sine[i], 1e-14);
    EXPECT_NEAR(continuous[1][i], sine[10 + i], 1e-14);
    EXPECT_EQ(restarted[1][i], restarted[0][i]);
    EXPECT_NEAR(restarted[1][i], sine[i], 1e-14);
  }
  // A frequency of 10 Hz at 100 Hz repeats after 10 samples: the blocks
  // differ only when the phase runs on at another frequency.
  const auto off = Blocks(Source(sig::gfSine, {7, 0, 1}, true), 10, 100, 2);
  EXPECT_NEAR(off[1][0], std::sin(2 * std::numbers::pi * 0.07 * 10), 1e-14);
}

// The bench's 1000.3 Hz sine at 48 kHz (amplitude 1.5, 30 degrees) over ten
// blocks of 10^6 samples against the sine of the exact phase
// (testing/ExactPhase.h) in long double, every sample; then a resync starts
// the line over at its next block, to the bit.
TEST(GeneratorWaveforms, ASineKeepsItsExactPhaseOverTenMillionSamplesAndRestartsOnResync) {
  constexpr int kLength = 1000000;
  const double f = 1000.3 / 48000, phase = numeric::DegToRad(30);
  TSignalGenerator g;
  Configure(g, kLength, 48000);
  SetFormula(g, {Source(sig::gfSine, {1000.3, 30, 1.5})});
  std::vector<double> first;
  double worst = 0;
  for (int b = 0; b < 10; ++b) {
    g.Update();
    ASSERT_EQ(g.ErrorText(), "");
    const double* x = g.Data().Values();
    for (int i = 0; i < kLength; ++i) {
      const std::int64_t n = std::int64_t{b} * kLength + i;
      const long double expected = 1.5L * std::sin(orvel::testing::ExactAngle(f, phase, n));
      worst = std::max(worst, static_cast<double>(std::fabs(x[i] - expected)));
    }
    if (b == 0) first = Samples(g);
  }
  // The angle's error (4.5e-15, platform/spl/PhaseRamp.h) and that of the
  // phase shifted by -pi/2 and wrapped (two roundings below 2 pi), the
  // cosine's 3.5 ulps and the product's half ulp; margin 2.
  EXPECT_LE(worst, 2 * 1.5 * (4.5e-15 + 2 * 4.4e-16 + 4 * 0x1p-52));
  g.Resync(0);
  g.Update();
  EXPECT_EQ(Samples(g), first);
}

TEST(GeneratorWaveforms, AComplexSineIsTheSineAndMinusTheCosine) {
  const auto blocks = Blocks(Source(sig::gfSine, {10, 30, 2}, true, true), 8, 100, 1);
  ASSERT_EQ(blocks[0].size(), 16u);
  for (int i = 0; i < 8; ++i) {
    const double a = 2 * std::numbers::pi * 0.1 * i + std::numbers::pi / 6;
    EXPECT_NEAR(blocks[0][2 * i], 2 * std::sin(a), 1e-14);
    EXPECT_NEAR(blocks[0][2 * i + 1], -2 * std::cos(a), 1e-14);
  }
}

TEST(GeneratorWaveforms, AnImpulseOfOneSecondEachAtFourHertzHasSixteenSamples) {
  const std::vector<double> period = {0, 0.5, 1, 1.5, 2, 2, 2, 2, 2, 1.5, 1, 0.5, 0, 0, 0, 0};
  // Two periods in blocks of 10: the counter carries the phase on.
  const std::vector<double> made = Joined(Blocks(Source(sig::gfImpulse, {1, 1, 1, 1, 2}), 10, 4, 4));
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i], period[i % 16]) << i;
}

TEST(GeneratorWaveforms, UnitImpulseIsHalfTheLengthAtTheFirstSampleOfEveryBlock) {
  for (const auto& block : Blocks(Source(sig::gfUnitImpulse), 128, 1000, 2)) {
    EXPECT_EQ(block[0], 64.0);
    for (std::size_t i = 1; i < block.size(); ++i) EXPECT_EQ(block[i], 0.0) << i;
  }
}

TEST(GeneratorWaveforms, ASquareStartsAtItsPhase) {
  // 10 Hz at 80 Hz: eight samples a period, 45 degrees each.
  const std::vector<double> made = Blocks(Source(sig::gfSquare, {10, 90, 2, 0.5}), 16, 80, 1)[0];
  const std::vector<double> expected = {2.5, 2.5, -1.5, -1.5, -1.5, -1.5, 2.5, 2.5,
                                        2.5, 2.5, -1.5, -1.5, -1.5, -1.5, 2.5, 2.5};
  EXPECT_EQ(made, expected);
  // A phase of -270 degrees is one of 90.
  EXPECT_EQ(Blocks(Source(sig::gfSquare, {10, -270, 2, 0.5}), 16, 80, 1)[0], expected);
}

TEST(GeneratorWaveforms, ATriangleFallsFromItsPeakAndRisesBack) {
  // One period in eight samples, symmetric, amplitude 2.
  const std::vector<double> made = Blocks(Source(sig::gfTriangle, {1, 0, 2, 0}), 8, 8, 1)[0];
  const std::vector<double> expected = {2, 1, 0, -1, -2, -1, 0, 1};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(made[i], expected[i], 1e-14) << i;
}

TEST(GeneratorWaveforms, AChirpWithDutyHalfSweepsTwiceABlock) {
  const std::vector<double> made = Blocks(Source(sig::gfChirp, {1, 0, 1, 0, 20, 1, 0.5}), 100, 100, 1)[0];
  for (int i = 0; i < 50; ++i) EXPECT_EQ(made[i], made[i + 50]) << i;
  EXPECT_NE(made[10], made[20]);
}

// The bench's chirp (100 Hz to 5000 Hz, amplitude 1 to 0.5, DC 0.1, at
// 48 kHz in blocks of 10^6 samples) with sweeps of 3 10^5 samples, so that
// blocks break into sweeps at changing positions, over 10^7 samples
// against the formula with the same double a and b in exact arithmetic
// (the angle from testing/ExactPhase.h, the rest in long double), every
// sample; then a resync starts the line over at its next block, to the bit.
TEST(GeneratorWaveforms, AChirpKeepsToItsExactFormulaOverTenMillionSamplesAndRestartsOnResync) {
  constexpr int kLength = 1000000;
  constexpr double kFs = 48000, kDuty = 0.3;
  constexpr double kF1 = 100, kA1 = 1, kDc = 0.1, kF2 = 5000, kA2 = 0.5;
  constexpr std::int64_t kSweep = 300000;
  // The generator's own a and b.
  const double ls = static_cast<double>(kSweep), seconds = kLength / kFs * kDuty;
  const double a = 2.0 * std::numbers::pi * (kF2 - kF1) * seconds / (ls * ls);
  const double b = 2.0 * std::numbers::pi * kF1 * seconds / ls;
  TSignalGenerator g;
  Configure(g, kLength, kFs);
  SetFormula(g, {Source(sig::gfChirp, {kF1, 0, kA1, kDc, kF2, kA2, kDuty})});
  std::vector<double> first;
  double worst = 0;
  for (int block = 0; block < 10; ++block) {
    g.Update();
    ASSERT_EQ(g.ErrorText(), "");
    const double* x = g.Data().Values();
    for (int i = 0; i < kLength; ++i) {
      const std::int64_t m = (std::int64_t{block} * kLength + i) % kSweep;
      const long double amplitude = ((ls - m) * static_cast<long double>(kA1) + m * static_cast<long double>(kA2)) / ls;
      const long double expected =
          amplitude * std::sin(orvel::testing::ExactSweepAngle(a / 2, b, m)) + static_cast<long double>(kDc);
      // The sine within 2^-51 + 2^-100 Theta + 3.5 2^-53 of the exact
      // angle's (platform/spl/VectorTrig.h), Theta = |a / 2| m^2 + |b| m,
      // and the reference's angle within 2^-62 + 2^-110 Theta (its sine
      // half an ulp more), times the amplitude; the amplitude as P3 + m (P6
      // - P3) / ls takes four roundings of up to |P6 - P3| and of the
      // amplitude, the sample two more of up to it plus the DC; margin 2.
      const double theta = std::fabs(a / 2) * m * m + std::fabs(b) * m;
      const double bound = 2 * (kA1 * (0x1p-51 + 0x1p-100 * theta + 3.5 * 0x1p-53 + 0x1p-62 + 0x1p-110 * theta +
                                       0x1p-63) +
                                4 * 0x1p-53 * (std::fabs(kA2 - kA1) + kA1) + 2 * 0x1p-53 * (kA1 + kDc));
      worst = std::max(worst, static_cast<double>(std::fabs(x[i] - expected)) / bound);
    }
    if (block == 0) first = Samples(g);
  }
  EXPECT_LE(worst, 1.0) << "the largest difference as a share of its bound";
  g.Resync(0);
  g.Update();
  EXPECT_EQ(Samples(g), first);
}

// The bench's impulse (high 2 ms, low 3 ms, rise 0.5 ms, fall 1.5 ms,
// height 2, at 48 kHz in blocks of 65 536) over 10^7 samples against the
// trapezoid drawn, in long double, at the exact phase of the generator's
// own double step (testing/ExactPhase.h), every sample; then a resync
// starts the line over at its next block, to the bit.
TEST(GeneratorWaveforms, AnImpulseKeepsToItsExactPhaseOverTenMillionSamplesAndRestartsOnResync) {
  constexpr int kLength = 65536;
  constexpr double kFs = 48000, kHigh = 0.002, kLow = 0.003, kRise = 0.0005, kFall = 0.0015, kHeight = 2;
  // The generator's own doubles.
  const double period = kHigh + kLow + kRise + kFall, k = 360.0 / period;
  const double rise = kRise * k, high = rise + kHigh * k, fall = kFall * k, end = high + fall;
  const double step = 360.0 / period * (1.0 / (1 * kFs));
  TSignalGenerator g;
  Configure(g, kLength, kFs);
  SetFormula(g, {Source(sig::gfImpulse, {kHigh, kLow, kRise, kFall, kHeight})});
  std::vector<double> first;
  double worst = 0;
  const std::int64_t blocks = 10000000 / kLength + 1;
  for (std::int64_t b = 0; b < blocks; ++b) {
    g.Update();
    ASSERT_EQ(g.ErrorText(), "");
    const double* x = g.Data().Values();
    for (int i = 0; i < kLength; ++i) {
      const long double a = orvel::testing::ExactDegrees(step, 0.0, b * kLength + i);
      const long double expected = a < rise   ? a / rise * kHeight
                                   : a < high ? kHeight
                                   : a < end  ? (1 - (a - high) / fall) * kHeight
                                              : 0.0L;
      worst = std::max(worst, static_cast<double>(std::fabs(x[i] - expected)));
    }
    if (b == 0) first = Samples(g);
  }
  // The phase within three roundings below 512 (platform/spl/PhaseRamp.h)
  // moves the trapezoid by at most its steepest slope times that; the
  // sample's own formula rounds four times values up to the height; margin
  // 2. That is 1.2e-14, well within the 1e-13 asked of it.
  const double slope = kHeight / std::min(rise, fall);
  EXPECT_LE(worst, 2 * (slope * 3 * 0x1p-45 + 4 * 0x1p-53 * kHeight));
  EXPECT_LE(worst, 1e-13);
  g.Resync(0);
  g.Update();
  EXPECT_EQ(Samples(g), first);
}

// The bench's square (50.7 Hz, phase 10 degrees, amplitude 1, DC 0.25, at
// 48 kHz) in blocks of 100 003 samples over 10^7: every sample on the level
// that the exact phase of the generator's own step and offset gives it.
// Then phases chosen so that sample 9 999 001 lies 5e-12 degrees to
// either side of either jump: far beyond the phase's error now, but within
// what adding up the steps once lost there.
TEST(GeneratorWaveforms, ASquareKeepsEverySampleOnItsExactSideOfTheJumpsOverTenMillionSamples) {
  constexpr int kLength = 100003;
  constexpr double kFs = 48000, kF = 50.7, kAmplitude = 1, kDc = 0.25;
  constexpr std::int64_t kNear = 9999001, kRun = 10000000;
  const double step = 360.0 * kF * (1.0 / (1 * kFs));
  struct TCase {
    double Phase;
    std::int64_t From;  // the first sample checked
  };
  std::vector<TCase> cases{{10.0, 0}};
  const long double atNear = orvel::testing::ExactDegrees(step, 0.0, kNear);
  for (long double jump : {180.0L, 360.0L})
    for (long double side : {5e-12L, -5e-12L})
      cases.push_back({static_cast<double>(jump + side - atNear), kNear - 2 * kLength});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Phase);
    TSignalGenerator g;
    Configure(g, kLength, kFs);
    SetFormula(g, {Source(sig::gfSquare, {kF, c.Phase, kAmplitude, kDc})});
    std::int64_t wrong = 0, firstWrong = -1;
    long double closest = 360;
    for (std::int64_t b = 0; b * kLength < kRun; ++b) {
      g.Update();
      ASSERT_EQ(g.ErrorText(), "");
      if ((b + 1) * kLength <= c.From) continue;
      const double* x = g.Data().Values();
      for (int i = 0; i < kLength; ++i) {
        const long double a = orvel::testing::ExactDegrees(step, c.Phase, b * kLength + i);
        const double expected = a < 180 ? kAmplitude + kDc : -kAmplitude + kDc;
        if (x[i] != expected && ++wrong == 1) firstWrong = b * kLength + i;
        closest = std::min({closest, std::fabs(a - 180), a, 360 - a});
      }
    }
    EXPECT_EQ(wrong, 0) << "first at sample " << firstWrong;
    // No sample comes nearer a jump than the phase's error (three roundings
    // below 512, platform/spl/PhaseRamp.h): one on the wrong side would be
    // a fault, not a rounding.
    EXPECT_GT(static_cast<double>(closest), 3 * 0x1p-45);
  }
}

// A generator of two channels interleaves them: sample m of channel c is
// element 2 m + c of the block, T / L = 1 / (2 Fs) apart, and each line
// steps by d(F) = 360 F T / L degrees per element. So each channel holds
// the tone at F, channel 1 half a sample period after channel 0, for the
// sine, the triangle, the square and the impulse alike.
TEST(GeneratorWaveforms, TwoChannelsEachHoldTheToneAtItsFrequency) {
  constexpr int kLength = 64;
  constexpr double kFs = 1000, kF = 50;
  struct TCase {
    TFuncSignalLine Line;
    // The value at a time t in seconds.
    double (*Wave)(double t);
  };
  const TCase cases[] = {
      {Source(sig::gfSine, {kF, 30, 1.5}),
       [](double t) { return 1.5 * std::sin(2 * std::numbers::pi * kF * t + std::numbers::pi / 6); }},
      // Symmetric, from its peak at phase 0.
      {Source(sig::gfTriangle, {kF, 0, 2, 0}),
       [](double t) { return 2 * (std::fabs(4 * std::fmod(kF * t, 1.0) - 2) - 1); }},
      {Source(sig::gfSquare, {kF, 10, 1, 0.25}),
       [](double t) { return std::fmod(360 * kF * t + 10, 360.0) < 180 ? 1.25 : -0.75; }},
      {Source(sig::gfImpulse, {0.004, 0.004, 0.006, 0.006, 2}),
       [](double t) {
         const double x = std::fmod(t / 0.02, 1.0) * 20;  // milliseconds into the period
         return x < 6 ? x / 6 * 2 : x < 10 ? 2 : x < 16 ? (1 - (x - 10) / 6) * 2 : 0;
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Line.SignalType));
    TSignalGenerator g;
    Configure(g, kLength, kFs);
    g.SetChannelCount(2);
    SetFormula(g, {c.Line});
    g.Update();
    ASSERT_EQ(g.ErrorText(), "");
    const std::vector<double> x = Samples(g);
    for (int m = 0; m < kLength / 2; ++m)
      for (int ch = 0; ch < 2; ++ch) {
        const double t = (m + 0.5 * ch) / kFs;
        EXPECT_NEAR(x[static_cast<std::size_t>(2 * m + ch)], c.Wave(t), 1e-12) << m << " " << ch;
      }
  }
}

TEST(GeneratorWaveforms, SettingsThatLeaveNothingToDivideAreErrorsOfTheFormula) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const TFuncSignalLine cases[] = {
      Source(sig::gfChirp, {1, 0, 1, 0, 20, 1, 0.004}),  // 100 x 0.004 rounds to no sample
      Source(sig::gfChirp, {1, 0, 1, 0, 20, 1, 0.005}),  // 0.5 rounds to the even 0
      Source(sig::gfChirp, {1, 0, 1, 0, 20, 1, -0.5}),   // a negative duty
      Source(sig::gfChirp, {1, 0, 1, 0, 20, 1, nan}),
      Source(sig::gfImpulse, {1, 1, -1, -1, 2}),         // a period of 0
      Source(sig::gfImpulse, {0, 0, 0, 0, 2}),
  };
  for (const TFuncSignalLine& line : cases) {
    SCOPED_TRACE(line.P7);
    TSignalGenerator g;
    Configure(g, 100, 100);
    g.Data().SetVal(1.0);
    SetFormula(g, {line});
    EXPECT_EQ(g.Update(), 0);
    EXPECT_EQ(g.ErrorText(), "Invalid expression!");
    for (double x : Samples(g)) ASSERT_EQ(x, 0.0);
  }
  // 0.015 of 100 rounds to 2 samples: a sweep.
  TSignalGenerator g;
  Configure(g, 100, 100);
  SetFormula(g, {Source(sig::gfChirp, {1, 0, 1, 0, 20, 1, 0.015})});
  g.Update();
  EXPECT_EQ(g.ErrorText(), "");
}

TEST(GeneratorWaveforms, ANegativeImpulsePeriodRunsTheTrainBackwards) {
  TSignalGenerator g;
  Configure(g, 16, 4);
  // The slot's vector holds 5s from the first formula when the second one
  // is set up: none of them may show through.
  SetFormula(g, {Source(sig::gfConstant, {5})});
  g.Update();
  SetFormula(g, {Source(sig::gfImpulse, {-1, -1, -1, -1, 2})});
  g.Update();
  EXPECT_EQ(g.ErrorText(), "");
  const std::vector<double> period = {0, 0.5, 1, 1.5, 2, 2, 2, 2, 2, 1.5, 1, 0.5, 0, 0, 0, 0};
  const std::vector<double> made = Samples(g);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(made[n], period[(16 - n) % 16]) << n;
}

TEST(GeneratorWaveforms, RandomLinesRepeatWhenRestartedAndRunOnWhenContinuous) {
  for (std::uint8_t type : {sig::gfRandGauss, sig::gfRandUniform}) {
    SCOPED_TRACE(int(type));
    const auto restarted = Blocks(Source(type, {2, 3}, false), 64, 100, 2);
    EXPECT_EQ(restarted[0], restarted[1]);
    // Each restart starts the same sequence, also in another generator.
    EXPECT_EQ(Blocks(Source(type, {2, 3}, false), 64, 100, 1)[0], restarted[0]);
    const auto continuous = Blocks(Source(type, {2, 3}, true), 64, 100, 2);
    EXPECT_NE(continuous[0], continuous[1]);
  }
  for (double x : Joined(Blocks(Source(sig::gfRandUniform, {2, 3}, true), 64, 100, 3))) {
    EXPECT_GE(x, 2.0);
    EXPECT_LE(x, 3.0);
  }
  const std::vector<double> g = Blocks(Source(sig::gfRandGauss, {2, 3}, false, true), 64, 100, 1)[0];
  EXPECT_EQ(g.size(), 128u);
}

TEST(GeneratorWaveforms, AConstantIsRealOrComplex) {
  EXPECT_EQ(Blocks(Source(sig::gfConstant, {1.5, 2}), 3, 10, 1)[0], (std::vector<double>{1.5, 1.5, 1.5}));
  EXPECT_EQ(Blocks(Source(sig::gfConstant, {1.5, 2}, true, true), 2, 10, 1)[0], (std::vector<double>{1.5, 2, 1.5, 2}));
}

TEST(GeneratorWaveforms, ImpulseSquareAndChirpAreRealWhateverTheLineSays) {
  for (std::uint8_t type : {sig::gfImpulse, sig::gfSquare, sig::gfChirp}) {
    TSignalGenerator g;
    Configure(g, 12, 100);
    SetFormula(g, {Source(type, {10, 1, 1, 1, 5, 1, 0}, true, true)});
    g.Update();
    EXPECT_EQ(g.ErrorText(), "") << int(type);
    EXPECT_FALSE(g.Data().Complex()) << int(type);
    EXPECT_EQ(g.Length(), 12);
  }
}

}  // namespace
