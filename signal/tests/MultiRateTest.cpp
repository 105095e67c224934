// The power-of-two interpolator and decimator and the sub-band demodulator:
// their settings, stage chains and rates, and what they do to tones: a tone
// at 0.1 of the lower rate keeps its amplitude within 2e-3, and images and
// aliases stay below -60 dB.
// Covers: signal/processing/MultiRate.cpp, signal/processing/SignalDemodulator.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "signal/processing/MultiRate.h"
#include "signal/processing/SignalDemodulator.h"
#include "signal/tests/ProcessingTestSupport.h"
#include "signal/tests/RateTestSupport.h"
#include "testing/TestSupport.h"

namespace sig {
namespace {

using orvel::testing::RaisedMessage;
using testutil::FitTone;
using testutil::RunInBlocks;
using testutil::RunUnevenBlocks;
using testutil::StageByHand;
using testutil::Tone;

// Returns the square root of twice the mean square over Count samples: the amplitude of a sine
// with that power. A sine of amplitude A has mean square A²/2, so it gives A. The alias test uses
// it to bound what leaks through.
double PeakBound(const std::vector<double>& y, std::size_t Start, std::size_t Count) {
  double sum = 0;
  for (std::size_t m = Start; m < Start + Count; ++m) sum += y[m] * y[m];
  return std::sqrt(2.0 * sum / static_cast<double>(Count));
}

TEST(MultiRate, FactorsArePowersOfTwo) {
  // SetFactor rounds up to a power of two, so 5 gives 8, 3 gives 4 and 1000 gives 1024. Values of
  // 1 or less give 1. 2147483647 gives 2^30, the largest power of two an int32 holds.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{5, 8},       {3, 4},    {2, 2},   {1, 1},
                                                         {0, 1},       {-4, 1},   {1000, 1024},
                                                         {2147483647, 1073741824}};
  for (auto [value, factor] : cases) {
    TSignalInterpolator up;
    up.SetFactor(value);
    EXPECT_EQ(up.Factor(), factor) << value;
    TSignalDecimator down;
    down.SetFactor(value);
    EXPECT_EQ(down.Factor(), factor) << value;
  }
}

// The default width is 0.1. A width of 0 is raised to 2.22e-16, the double epsilon, and 3 is
// lowered to 1. The default ripple is 1e-4 and the default factor is 2.
TEST(MultiRate, TransitionWidthIsHeldWithinItsRange) {
  TSignalDecimator d;
  EXPECT_EQ(d.TransBW(), 0.1);
  d.SetTransBW(0);
  EXPECT_EQ(d.TransBW(), 2.22044604925031E-16);
  d.SetTransBW(3);
  EXPECT_EQ(d.TransBW(), 1);
  EXPECT_EQ(d.Ripple(), 0.0001);
  EXPECT_EQ(d.Factor(), 2);
}

// An envelope factor above the factor raises the factor, and a lower factor pulls the envelope
// factor down. The envelope factor rounds up to a power of two, 3 giving 4, but 0 and negatives
// give 0 rather than 1; none of this moves the factor off 4.
TEST(MultiRate, EnvelopeAndFactorFollowEachOther) {
  TSignalDecimator d;
  d.SetFactor(8);
  d.SetEnvelopeFactor(16);
  EXPECT_EQ(d.EnvelopeFactor(), 16);
  EXPECT_EQ(d.Factor(), 16);
  d.SetFactor(4);
  EXPECT_EQ(d.EnvelopeFactor(), 4);
  const std::pair<std::int32_t, std::int32_t> cases[] = {{3, 4}, {1, 1}, {0, 0}, {-2, 0}};
  for (auto [value, envelope] : cases) {
    d.SetEnvelopeFactor(value);
    EXPECT_EQ(d.EnvelopeFactor(), envelope) << value;
  }
  EXPECT_EQ(d.Factor(), 4);
}

// A factor of 1 builds no stages and passes the samples through. SetFactor(0) also lands on factor
// 1.
TEST(MultiRate, FactorOneCopiesTheInput) {
  const std::vector<double> x{1, -2, 3, 4};
  TSignalInterpolator up;
  up.SetFactor(1);
  EXPECT_EQ(RunInBlocks(up, x, 4), x);
  EXPECT_EQ(up.StageCount(), 0);
  TSignalDecimator down;
  down.SetFactor(0);
  EXPECT_EQ(RunInBlocks(down, x, 4), x);
}

// 100 samples at 1000 Hz become 400 at 4000 Hz through two halving-rate stages. The taps callback
// fires once per design, and changing the ripple invalidates the taps so that the next run designs
// them again.
TEST(MultiRate, InterpolatorByFourRunsTwoStages) {
  TSignalInterpolator up;
  up.SetFactor(4);
  int designs = 0;
  up.SetOnGetFilterTaps([&](classlib::TPersistent* Sender) {
    EXPECT_EQ(Sender, &up);
    ++designs;
  });
  const std::vector<double> y = RunInBlocks(up, std::vector<double>(100, 1.0), 100, 1000);
  EXPECT_EQ(y.size(), 400u);
  EXPECT_EQ(up.SamplingFrequency(), 4000);
  EXPECT_EQ(up.StageCount(), 2);
  EXPECT_EQ(designs, 1);
  // The sharp prototype, which serves the first stage, is the longer one.
  EXPECT_GT(up.SharpTaps().Length(), up.WideTaps().Length());
  up.SetRipple(0.001);
  EXPECT_FALSE(up.TapsValid());
  RunInBlocks(up, std::vector<double>(100, 1.0), 100, 1000);
  EXPECT_EQ(designs, 2);
}

// A factor of 8 is three stages. With LastStageFilterOnly the output is twice as long, while the
// reported rate stays 1000.
TEST(MultiRate, DecimatorByEightRunsThreeStages) {
  TSignalDecimator down;
  down.SetFactor(8);
  std::vector<double> y = RunInBlocks(down, std::vector<double>(800, 1.0), 800, 8000);
  EXPECT_EQ(y.size(), 100u);
  EXPECT_EQ(down.StageCount(), 3);
  EXPECT_EQ(down.SamplingFrequency(), 1000);
  down.SetLastStageFilterOnly(true);
  y = RunInBlocks(down, std::vector<double>(800, 1.0), 800, 8000);
  EXPECT_EQ(y.size(), 200u);
  EXPECT_EQ(down.SamplingFrequency(), 1000);
}

// With the envelope factor equal to the factor, each output sample is the magnitude of the plain
// decimator's sample. With both factors at 1, the decimator is a rectifier.
TEST(MultiRate, TheEnvelopeIsTheMagnitudeWhereTheRateHasFallen) {
  const std::vector<double> x = Tone(2048, 0.01);
  TSignalDecimator plain;
  plain.SetFactor(8);
  const std::vector<double> decimated = RunInBlocks(plain, x, 512);
  TSignalDecimator envelope;
  envelope.SetFactor(8);
  envelope.SetEnvelopeFactor(8);
  const std::vector<double> y = RunInBlocks(envelope, x, 512);
  ASSERT_EQ(y.size(), decimated.size());
  for (std::size_t i = 0; i < y.size(); ++i) EXPECT_EQ(y[i], std::fabs(decimated[i])) << i;
  TSignalDecimator rectifier;
  rectifier.SetFactor(1);
  rectifier.SetEnvelopeFactor(1);
  EXPECT_EQ(RunInBlocks(rectifier, {1, -2, 3, -4}, 4), (std::vector<double>{1, 2, 3, 4}));
}

// The 128 doubles are marked complex, so they make 64 complex samples, and a factor of 4 leaves
// 16. An envelope factor of 2 takes the magnitude partway through the chain, which is why the
// output is real.
TEST(MultiRate, AnEnvelopeInsideTheChainFiltersItsMagnitude) {
  TSignal input;
  input.Data().SetIt(true, std::vector<double>(128, 0.5));
  TSignalDecimator d;
  d.SetFactor(4);
  d.SetEnvelopeFactor(2);
  d.SetInput(&input);
  d.Update();
  EXPECT_FALSE(d.Data().Complex());
  EXPECT_EQ(d.Length(), 16);
}

// A multi-channel input is refused on Update, with the component's name before the message.
TEST(MultiRate, TwoChannelsAreRefused) {
  TSignal input;
  input.SetChannelCount(2);
  TSignalInterpolator up;
  up.SetName("Up");
  up.SetInput(&input);
  EXPECT_EQ(RaisedMessage([&] { up.Update(); }), "Up: MultiRate: Input.ChannelCount > 1 not supported!");
  TSignalDecimator down;
  down.SetName("Down");
  down.SetInput(&input);
  EXPECT_EQ(RaisedMessage([&] { down.Update(); }), "Down: MultiRate: Input.ChannelCount > 1 not supported!");
}

// 1024 × 2^20 = 2^30 samples exceeds the 2^28 limit. The check runs before any design, so the taps
// stay invalid.
TEST(MultiRate, AnOutputBeyondTheLimitIsRefusedBeforeItIsMade) {
  TSignal input;
  input.SetLength(1024);
  TSignalInterpolator up;
  up.SetName("Up");
  up.SetFactor(1 << 20);
  up.SetInput(&input);
  EXPECT_EQ(RaisedMessage([&] { up.Update(); }),
            "Up: MultiRate: an output block of 1073741824 samples exceeds the limit of 268435456!");
  EXPECT_FALSE(up.TapsValid());
}

// A ripple of 0 is accepted by SetRipple and refused only when Update runs.
TEST(MultiRate, ABadRippleIsTheUpdatesError) {
  TSignal input;
  TSignalDecimator d;
  d.SetName("Down");
  d.SetRipple(0);
  d.SetInput(&input);
  EXPECT_EQ(RaisedMessage([&] { d.Update(); }), "Down: MultiRate: Ripple must lie between 0 and 1!");
}

// The default factor of 2 turns 50 samples into 100. Process leaves the component's Input pointer
// as it was.
TEST(MultiRate, ProcessRunsAVectorAndKeepsTheInput) {
  TSignal input;
  TSignalInterpolator up;
  up.SetInput(&input);
  numeric::TVec src, dst;
  src.SetIt(false, std::vector<double>(50, 1.0));
  up.Process(src, dst);
  EXPECT_EQ(dst.Length(), 100);
  EXPECT_EQ(up.Input(), &input);
}

// 512 doubles make 256 complex samples, which the default factor doubles to 512. A real input on
// the next Update gives real output again.
TEST(MultiRate, ComplexDataRunsThroughComplexStages) {
  TSignal input;
  std::vector<double> z;
  for (int n = 0; n < 256; ++n) {
    z.push_back(std::cos(0.1 * n));
    z.push_back(std::sin(0.1 * n));
  }
  input.Data().SetIt(true, z);
  TSignalInterpolator up;
  up.SetInput(&input);
  up.Update();
  EXPECT_TRUE(up.Data().Complex());
  EXPECT_EQ(up.Length(), 512);
  input.Data().SetIt(false, std::vector<double>(256, 1.0));
  up.Update();
  EXPECT_FALSE(up.Data().Complex());
}

// The stages against the textbook form, over blocks of uneven lengths: the
// branches of an interpolating stage and the delay lines join them without a
// seam. Each output sums at most |taps| products of the same terms in
// another order, through two stages of gain up to 2 on samples below 1.1:
// 4e-13 of the two tap sets' sums is some hundred times that rounding.
TEST(MultiRate, StagesEqualTheTextbookForm) {
  // The samples lie between -0.9 and 1.1, and the uneven blocks 37, 50 and 13 add up to the 100
  // samples.
  std::vector<double> x(100);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::sin(0.37 * static_cast<double>(i * i % 17)) + 0.1;
  const std::vector<std::size_t> blocks{37, 50, 13};
  TSignal input;
  TSignalInterpolator up;
  up.SetFactor(4);
  TSignalDecimator down;
  down.SetFactor(4);
  for (TSignalMultiRate* part : {static_cast<TSignalMultiRate*>(&up), static_cast<TSignalMultiRate*>(&down)}) {
    part->SetInput(&input);
    const std::vector<double> y = RunUnevenBlocks(*part, input, x, 1, blocks);
    const bool interpolating = part == &up;
    // The interpolator applies the sharp taps first and the wide ones second; the decimator
    // applies them the other way round.
    const numeric::TVec& first = interpolating ? part->SharpTaps() : part->WideTaps();
    const numeric::TVec& second = interpolating ? part->WideTaps() : part->SharpTaps();
    const std::vector<double> reference =
        interpolating ? StageByHand(StageByHand(x, first, 2, 2, 1), second, 2, 2, 1)
                      : StageByHand(StageByHand(x, first, 1, 1, 2), second, 1, 1, 2);
    ASSERT_EQ(y.size(), reference.size()) << (interpolating ? "up" : "down");
    double scale = 0;
    // The tolerance scales with the sum of the absolute taps of both sets, which bounds how far
    // rounding in a different summation order can move an output.
    for (int k = 0; k < first.Length(); ++k) scale += std::fabs(first.Values()[k]);
    for (int k = 0; k < second.Length(); ++k) scale += std::fabs(second.Values()[k]);
    for (std::size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(y[i], reference[i], 4e-13 * scale) << i;
  }
}

// Tone tests: lengths are whole periods of the tones measured, and the
// stretch measured starts after the filters' delays.

TEST(MultiRateTones, InterpolatorByFourKeepsTheToneAndDropsItsImages) {
  TSignalInterpolator up;
  up.SetFactor(4);
  // The input tone is at 0.1 of the input rate, which is 0.025 of the fourfold output rate. The
  // fit starts at sample 2048, after the filters' delay.
  const std::vector<double> y = RunInBlocks(up, Tone(2048, 0.1), 256);
  ASSERT_EQ(y.size(), 8192u);
  const auto fit = FitTone(y, 2048, 4000, 0.1 / 4);
  EXPECT_NEAR(std::abs(fit.Amplitude), 1.0, 2e-3);
  EXPECT_LT(fit.Rest, 1e-3);
}

TEST(MultiRateTones, DecimatorByEightKeepsTheTone) {
  TSignalDecimator down;
  down.SetFactor(8);
  // 16384 samples become 2048. A tone at 0.1/8 of the input rate is at 0.1 of the output rate.
  const std::vector<double> y = RunInBlocks(down, Tone(16384, 0.1 / 8), 1024);
  ASSERT_EQ(y.size(), 2048u);
  const auto fit = FitTone(y, 512, 1500, 0.1);
  EXPECT_NEAR(std::abs(fit.Amplitude), 1.0, 2e-3);
  EXPECT_LT(fit.Rest, 1e-3);
}

TEST(MultiRateTones, DecimatorByEightDropsWhatWouldAlias) {
  // In units of the lower rate: every one folds into the output's band.
  for (double f : {0.6, 0.9, 1.3, 2.1, 2.9, 3.7}) {
    TSignalDecimator down;
    down.SetFactor(8);
    // Folding by the lower rate maps 0.6 to 0.4, 0.9 to 0.1, 1.3 to 0.3, 2.1 to 0.1, 2.9 to 0.1
    // and 3.7 to 0.3. The bound of 1e-3 is -60 dB against a unit tone.
    const std::vector<double> y = RunInBlocks(down, Tone(16384, f / 8), 1024);
    EXPECT_LT(PeakBound(y, 512, 1500), 1e-3) << f;
  }
}

TEST(Demodulator, TheBandGivesTheFactor) {
  struct TCase {
    double Frequency, Width;
    std::int32_t Factor;
  };
  // Halving the width from 0.1 to 0.05 doubles the factor from 8 to 16. A band that runs past 0.5,
  // a zero width or a width of 1e-12 gives factor 1. The envelope factor is 0 in every case.
  const TCase cases[] = {{0.2, 0.1, 8}, {0.2, 0.05, 16}, {0.45, 0.1, 1}, {0.2, 0, 1}, {0, 0.3, 2}, {0.1, 1e-12, 1}};
  for (const TCase& c : cases) {
    TSignalDemodulator d;
    d.SetSubBandFrequency(c.Frequency);
    d.SetSubBandWidth(c.Width);
    EXPECT_EQ(d.Factor(), c.Factor) << c.Frequency << " " << c.Width;
    EXPECT_EQ(d.EnvelopeFactor(), 0);
  }
}

TEST(Demodulator, FactorAndEnvelopeCannotBeSet) {
  TSignalDemodulator d;
  d.SetSubBandWidth(0.1);
  // The demodulator sets its own factor from the band, so these two calls change neither value.
  // The frequency is clamped to 0.5 and a negative width to 0.
  d.SetFactor(64);
  d.SetEnvelopeFactor(4);
  EXPECT_EQ(d.Factor(), 8);
  EXPECT_EQ(d.EnvelopeFactor(), 0);
  d.SetSubBandFrequency(0.7);
  EXPECT_EQ(d.SubBandFrequency(), 0.5);
  d.SetSubBandWidth(-1);
  EXPECT_EQ(d.SubBandWidth(), 0);
}

TEST(Demodulator, ABandThatDoesNotFitPassesTheInput) {
  TSignalDemodulator d;
  d.SetSubBandFrequency(0.45);
  d.SetSubBandWidth(0.1);
  const std::vector<double> x{1, 2, 3, 4};
  // A band from 0.45 reaching past 0.5 gives factor 1, and the samples pass through unchanged.
  EXPECT_EQ(RunInBlocks(d, x, 4), x);
}

TEST(Demodulator, AnOddBlockIsRefused) {
  TSignal input;
  input.SetLength(1001);
  TSignalDemodulator d;
  d.SetName("Zoom");
  d.SetInput(&input);
  // A block of 1001 samples has odd length and is refused.
  EXPECT_EQ(RaisedMessage([&] { d.Update(); }), "Zoom: (Input.Length mod 2) <> 0");
}

TEST(Demodulator, TwoHundredTwentyHertzBecomesTwentyHertz) {
  TSignalDemodulator d;
  d.SetSubBandFrequency(0.2);
  d.SetSubBandWidth(0.05);
  ASSERT_EQ(d.Factor(), 16);
  // The band starts at 0.2 × 1000 = 200 Hz and the factor of 16 leaves 125 Hz, so the 220 Hz tone
  // comes out at 20 Hz, which is 20/125 of the output rate.
  const std::vector<double> y = RunInBlocks(d, Tone(8192, 220.0 / 1000), 1024, 1000);
  ASSERT_EQ(y.size(), 1024u);
  EXPECT_EQ(d.SamplingFrequency(), 125);
  EXPECT_EQ(d.StartFrequency(), 200);
  const auto fit = FitTone(y, 256, 700, 20.0 / 125);
  EXPECT_NEAR(std::abs(fit.Amplitude), 1.0, 1e-2);
  EXPECT_LT(fit.Rest, 1e-2);
}

}  // namespace
}  // namespace sig
