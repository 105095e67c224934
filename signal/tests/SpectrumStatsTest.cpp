// The averaging stage on hand-built frames: the mean, exponential, peak-hold
// and peak-and-decay averages, restarts, the deviation and limits, and the
// setters' clamps.
// Covers signal/analyzers/SpectrumStats.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "signal/core/Spectrum.h"
#include "signal/analyzers/SpectrumStats.h"
#include "testing/TestSupport.h"

namespace sig {
namespace {

using orvel::testing::NearRel;

// An owner whose frame is set by hand: amplitudes and phases.
struct TFrames {
  // Owner is declared before Stats, so it is already constructed when Stats{Owner} takes it.
  TSpectrum Owner;
  TSpectrumStats Stats{Owner};

  // Writes real-valued amplitude and phase vectors into the owner, then folds them into the
  // average with one Update.
  void Frame(const std::vector<double>& Amplt, const std::vector<double>& Phase) {
    Owner.Amplt().SetIt(false, Amplt);
    Owner.Phase().SetIt(false, Phase);
    Stats.Update();
  }
  // Reads the averaged spectrum kept by the stats, not the owner's current frame.
  double Held(int i) const { return Stats.AveragedSpectrum().Amplt().GetValue(i); }
  double HeldPhase(int i) const { return Stats.AveragedSpectrum().Phase().GetValue(i); }
};

TEST(SpectrumStats, NoAveragingCountsNothingAndKeepsNoAverage) {
  TFrames f;
  f.Frame({1, 2}, {3, 4});
  f.Frame({5, 6}, {7, 8});
  EXPECT_EQ(f.Stats.Averaged(), 0u);
  // Without averaging, the held spectrum keeps a new spectrum's default length of 64.
  EXPECT_EQ(f.Stats.AveragedSpectrum().Length(), 64);
  EXPECT_EQ(f.Stats.StdDev().Count(), 0);
}

TEST(SpectrumStats, LinearMeanOfThreeFrames) {
  TFrames f;
  f.Stats.SetAveraging(avLinearInf);
  f.Frame({1, 2}, {10, 20});
  f.Frame({3, 6}, {30, 40});
  f.Frame({8, 1}, {50, 0});
  EXPECT_EQ(f.Stats.Averaged(), 3u);
  // The means per bin are (1 + 3 + 8) / 3 = 4 and (2 + 6 + 1) / 3 = 3. The phases average the same
  // way, (10 + 30 + 50) / 3 = 30.
  EXPECT_TRUE(NearRel(f.Held(0), 4.0, 1e-15));
  EXPECT_TRUE(NearRel(f.Held(1), 3.0, 1e-15));
  EXPECT_TRUE(NearRel(f.HeldPhase(0), 30.0, 1e-15));
  EXPECT_TRUE(NearRel(f.HeldPhase(1), 20.0, 1e-15));
}

TEST(SpectrumStats, ExponentialAverageWeighsTheNewestFrameByOneOverExpDecay) {
  TFrames f;
  f.Stats.SetAveraging(avExponentInf);
  f.Stats.SetExpDecay(4);
  f.Frame({8}, {0});
  f.Frame({4}, {40});
  // With ExpDecay 4, the past weighs 3 and the new frame 1: (8 × 3 + 4) / 4 = 7. The phase gives
  // (0 × 3 + 40) / 4 = 10.
  EXPECT_TRUE(NearRel(f.Held(0), (8.0 * 3 + 4) / 4, 1e-15));
  EXPECT_TRUE(NearRel(f.HeldPhase(0), 10.0, 1e-15));
  // ExpDecay 1 gives the newest frame alone (weight n - 1 = 0 on the past).
  f.Stats.SetExpDecay(1);
  f.Frame({8}, {0});
  f.Frame({2}, {5});
  EXPECT_EQ(f.Held(0), 2.0);
  EXPECT_EQ(f.HeldPhase(0), 5.0);
}

TEST(SpectrumStats, PeakHoldWithNoAveragesReplacesAPeakOnTheSecondFrameAfterIt) {
  TFrames f;
  f.Stats.SetAveraging(avPeakHold);
  // With Averages 0, a peak survives one lower frame and is replaced on the second.
  f.Stats.SetAverages(0);
  f.Frame({5}, {1});
  EXPECT_EQ(f.Held(0), 5.0);
  f.Frame({1}, {1});
  EXPECT_EQ(f.Held(0), 5.0);
  f.Frame({1}, {1});
  EXPECT_EQ(f.Held(0), 1.0);
}

TEST(SpectrumStats, HeldPeakOutlivesAveragesPlusOneFramesAtMost) {
  TFrames f;
  f.Stats.SetAveraging(avPeakHoldInf);
  // With Averages 2, the 9 survives three lower frames, which is Averages + 1. The fourth frame
  // replaces it. Bin 1 rises to 3 and holds there.
  f.Stats.SetAverages(2);
  f.Frame({9, 1}, {0, 0});
  for (int frame = 0; frame < 3; ++frame) {
    f.Frame({2, 3}, {0, 0});
    EXPECT_EQ(f.Held(0), 9.0) << frame;
    EXPECT_EQ(f.Held(1), 3.0) << frame;
  }
  f.Frame({2, 3}, {0, 0});
  EXPECT_EQ(f.Held(0), 2.0);
}

TEST(SpectrumStats, PeakAndDecayDecaysByOneOverExpDecayAFrame) {
  TFrames f;
  f.Stats.SetAveraging(avPeakAndDecay);
  f.Stats.SetExpDecay(4);
  f.Frame({8}, {4});
  f.Frame({1}, {1});
  // The held 8 decays by a quarter to 8 × 3/4 = 6, which beats the new 1. The phase 4 decays the
  // same way to 3.
  EXPECT_EQ(f.Held(0), 6.0);
  EXPECT_EQ(f.HeldPhase(0), 3.0);
  f.Frame({7}, {1});
  // A new value above the decayed one (7 > 6) replaces it.
  EXPECT_EQ(f.Held(0), 7.0);
}

// Without a phase the owner's Phase is empty: the held phase follows it and
// no phase bin is read or written.
TEST(SpectrumStats, PeakModesOfASpectrumWithoutPhaseTouchOnlyItsAmplitudes) {
  for (TAveraging mode : {avPeakHold, avPeakHoldInf, avPeakAndDecay}) {
    TFrames f;
    // pmIgnore leaves the owner's Phase empty.
    f.Owner.SetPhaseMode(pmIgnore);
    f.Stats.SetAveraging(mode);
    for (int frame = 0; frame < 3; ++frame) f.Frame({1, 2, 3, 4}, {});
    EXPECT_EQ(f.Stats.AveragedSpectrum().Phase().Length(), 0) << mode;
    EXPECT_EQ(f.Held(3), 4.0) << mode;
  }
}

TEST(SpectrumStats, ALengthChangeRestartsTheAverage) {
  TFrames f;
  f.Stats.SetAveraging(avLinearInf);
  f.Frame({1, 1}, {0, 0});
  f.Frame({3, 3}, {0, 0});
  // The third frame has 3 bins instead of 2, so the average restarts: the count drops to 1 and the
  // held values are that frame's.
  f.Frame({5, 5, 5}, {0, 0, 0});
  EXPECT_EQ(f.Stats.Averaged(), 1u);
  EXPECT_EQ(f.Held(2), 5.0);
}

TEST(SpectrumStats, StandardDeviationFromTheSecondFrameOnAndLimitsWithIt) {
  TFrames f;
  f.Stats.SetAveraging(avLinear);
  f.Stats.SetCalcStdDev(true);
  f.Stats.SetCalcLimits(true);
  // The amplitudes 1 and 3 have a mean of 2 and a sample deviation of sqrt((1 + 1) / (2 - 1)) =
  // sqrt(2). The phases 10 and 30 give sqrt(200). Item 0 of the deviation is the amplitude and
  // item 1 the phase.
  f.Frame({1, 2}, {10, 10});
  f.Frame({3, 2}, {30, 10});
  ASSERT_EQ(f.Stats.StdDev().Count(), 2);
  EXPECT_TRUE(NearRel(f.Stats.StdDev().Items(0).GetValue(0), std::sqrt(2.0), 1e-15));
  EXPECT_EQ(f.Stats.StdDev().Items(0).GetValue(1), 0.0);
  EXPECT_TRUE(NearRel(f.Stats.StdDev().Items(1).GetValue(0), std::sqrt(200.0), 1e-15));
  const double z = f.Stats.LimitFactor();
  // The limits are the mean plus or minus LimitFactor times the deviation.
  EXPECT_TRUE(NearRel(f.Stats.UpperLimit().Items(0).GetValue(0), 2.0 + z * std::sqrt(2.0), 1e-15));
  EXPECT_TRUE(NearRel(f.Stats.LowerLimit().Items(1).GetValue(0), 20.0 - z * std::sqrt(200.0), 1e-15));
}

TEST(SpectrumStats, LimitsNeedTheDeviationAndTheExponentialModeKeepsNone) {
  TFrames f;
  f.Stats.SetAveraging(avLinearInf);
  f.Stats.SetCalcLimits(true);
  f.Frame({1}, {1});
  f.Frame({3}, {1});
  // Limits are asked for but the deviation is not, so no limits are kept.
  EXPECT_EQ(f.Stats.UpperLimit().Count(), 0);
  EXPECT_EQ(f.Stats.LowerLimit().Count(), 0);
  TFrames e;
  e.Stats.SetAveraging(avExponentInf);
  e.Stats.SetCalcStdDev(true);
  e.Stats.SetCalcLimits(true);
  for (double v : {1.0, 3.0, 2.0}) e.Frame({v}, {v});
  // The exponential mode keeps no deviation and no limits even when both are asked for.
  EXPECT_EQ(e.Stats.StdDev().Count(), 0);
  EXPECT_EQ(e.Stats.UpperLimit().Count(), 0);
}

TEST(SpectrumStats, ResetRestartsAndClearsHeldPeaks) {
  TFrames f;
  f.Stats.SetAveraging(avPeakHoldInf);
  f.Frame({4, 5}, {1, 1});
  f.Stats.Reset();
  EXPECT_EQ(f.Stats.Averaged(), 0u);
  // Reset zeroes the held peaks as well as the count.
  EXPECT_EQ(f.Held(0), 0.0);
  EXPECT_EQ(f.Held(1), 0.0);
}

// The analyser averages these modes and counts their frames itself: the
// stats' own (unused) spectrum must not restart that count.
TEST(SpectrumStats, ComplexModesLeaveTheCountToTheAnalyser) {
  TFrames f;
  f.Stats.SetAveraging(avCplxLinearInf);
  // The length change from 64 to 3 bins would restart any other mode's count; here it stays at 7.
  f.Stats.SetAveraged(7);
  f.Frame({1, 2, 3}, {0, 0, 0});
  EXPECT_EQ(f.Stats.Averaged(), 7u);
}

TEST(SpectrumStats, TheCountWrapsAfterTheLargestCardinal) {
  TFrames f;
  f.Stats.SetAveraged(std::numeric_limits<std::uint32_t>::max());
  // The count is a 32-bit unsigned value, so one frame past its maximum gives 0.
  f.Stats.CountFrame();
  EXPECT_EQ(f.Stats.Averaged(), 0u);
}

TEST(SpectrumStats, SettersClampAndRestart) {
  TSpectrum owner;
  TSpectrumStats s(owner);
  EXPECT_EQ(s.ExpDecay(), 5);
  EXPECT_EQ(s.Averages(), 30u);
  EXPECT_EQ(s.ConfidenceInterval(), 99.0);
  // The default 99 % interval gives the two-sided normal quantile 2.5758.
  EXPECT_TRUE(NearRel(s.LimitFactor(), 2.5758293035489, 1e-12));
  s.SetAveraged(3);
  // ExpDecay has a floor of 1 for zero and negative values alike, and setting it restarts the
  // count.
  s.SetExpDecay(0);
  EXPECT_EQ(s.ExpDecay(), 1);
  EXPECT_EQ(s.Averaged(), 0u);
  s.SetExpDecay(-4);
  EXPECT_EQ(s.ExpDecay(), 1);
  // The interval is clamped to [1, 99.99999]. A NaN leaves it at 1.0.
  s.SetConfidenceInterval(100.0);
  EXPECT_EQ(s.ConfidenceInterval(), 99.99999);
  EXPECT_TRUE(NearRel(s.LimitFactor(), 5.326723886, 1e-9));
  s.SetConfidenceInterval(0.5);
  EXPECT_EQ(s.ConfidenceInterval(), 1.0);
  EXPECT_TRUE(NearRel(s.LimitFactor(), 0.01253347, 1e-6));
  s.SetConfidenceInterval(std::nan(""));
  EXPECT_EQ(s.ConfidenceInterval(), 1.0);
  s.SetAveraged(3);
  // Turning on the deviation restarts the count, and so does changing the averaging mode.
  s.SetCalcStdDev(true);
  EXPECT_EQ(s.Averaged(), 0u);
  s.SetAveraged(3);
  s.SetAveraging(avLinear);
  EXPECT_EQ(s.Averaged(), 0u);
}

}  // namespace
}  // namespace sig
