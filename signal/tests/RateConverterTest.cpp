// The band-limited interpolator and the sampling-rate converter: settings,
// the chain each factor takes, the number of samples and the rate of the
// output, and a tone that keeps its frequency through every chain.
// Covers: signal/processing/BandlimitedInterpolator.cpp, signal/processing/RateConverter.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numeric>
#include <string>
#include <vector>

#include "signal/processing/RateConverter.h"
#include "signal/tests/ProcessingTestSupport.h"
#include "signal/tests/RateTestSupport.h"
#include "testing/TestSupport.h"

namespace sig {
namespace {

using orvel::testing::RaisedMessage;
using testutil::BandlimitedByHand;
using testutil::BandlimitedPrototype;
using testutil::FitTone;
using testutil::RunInBlocks;
using testutil::RunUnevenBlocks;
using testutil::StageByHand;
using testutil::Tone;

constexpr double Eps = std::numeric_limits<double>::epsilon();

// Noise in -1 .. 1, Count samples of Width doubles.
std::vector<double> Noise(std::size_t Count, std::size_t Width) {
  std::vector<double> x(Count * Width);
  std::uint32_t s = 7;
  for (double& v : x) {
    s = s * 1664525u + 1013904223u;
    v = static_cast<double>(s) / 2147483648.0 - 1.0;
  }
  return x;
}

// The doubles of one part (0 real, 1 imaginary) of X, Width doubles a
// sample.
std::vector<double> PartOf(const std::vector<double>& X, std::size_t Width, std::size_t Part) {
  std::vector<double> y;
  for (std::size_t k = Part; k < X.size(); k += Width) y.push_back(X[k]);
  return y;
}

// The window ripple of the band-limited interpolator's table of Taps taps.
double WindowRippleOf(std::int32_t Taps) {
  switch (Taps) {
    case 13: return 1e-5;
    case 17:
    case 21: return 1e-8;
    case 27: return 1e-9;
    default: return 1e-11;
  }
}

// X (Width doubles a sample) in Blocks through each part of the converter's
// chain written out by hand. Bound receives what both ways of computing may
// round apart: the sum of the parts' tap counts times 16 eps, times the
// product of the parts' largest gains (the sums of their weights'
// magnitudes), times the largest input. Each output's rounding in either way
// is at most about its tap count times eps times that product, and a tap a
// half-band part drops is below 8 eps of its sum: 16 eps leaves a margin of
// about three.
std::vector<double> ChainByHand(const TSignalRateConverter& Conv, const std::vector<double>& X, std::size_t Width,
                                std::vector<std::size_t> Blocks, double& Bound) {
  std::vector<double> x = X;
  double taps = 0.0, gain = 1.0;
  const auto stage = [&](const numeric::TVec& Taps, double Gain, int Up, int Down) {
    std::vector<double> parts[2];
    for (std::size_t part = 0; part < Width; ++part)
      parts[part] = StageByHand(PartOf(x, Width, part), Taps, Gain, Up, Down);
    x.assign(parts[0].size() * Width, 0.0);
    for (std::size_t part = 0; part < Width; ++part)
      for (std::size_t k = 0; k < parts[0].size(); ++k) x[k * Width + part] = parts[part][k];
    double sum = 0.0;
    for (std::int32_t k = 0; k < Taps.Length(); ++k) sum += std::fabs(Gain * Taps.Values()[k]);
    taps += Taps.Length();
    gain *= sum;
    for (std::size_t& n : Blocks) n = n * static_cast<std::size_t>(Up) / static_cast<std::size_t>(Down);
  };
  for (TSignal* part : Conv.Chain()) {
    if (auto* up = dynamic_cast<TSignalInterpolator*>(part)) {
      for (std::int32_t k = 0; k < up->StageCount(); ++k) stage(k == 0 ? up->SharpTaps() : up->WideTaps(), 2.0, 2, 1);
    } else if (auto* down = dynamic_cast<TSignalDecimator*>(part)) {
      for (std::int32_t k = 0; k < down->StageCount(); ++k) {
        const bool last = k == down->StageCount() - 1;
        stage(last ? down->SharpTaps() : down->WideTaps(), 1.0, 1, last && down->LastStageFilterOnly() ? 1 : 2);
      }
    } else {
      auto& b = dynamic_cast<TBandlimitedInterpolator&>(*part);
      const std::int32_t f = b.FilterLength(), os = b.Oversampling();
      const std::vector<double> points = BandlimitedPrototype(f, os, WindowRippleOf(f));
      double largest = 0.0;
      for (std::int32_t j = 0; j < os; ++j) {
        double sum = 0.0;
        for (std::int32_t m = 0; m < f; ++m) sum += std::fabs(points[static_cast<std::size_t>(j + m * os)]);
        largest = std::max(largest, sum);
      }
      x = BandlimitedByHand(x, Width, Blocks, b.ResampleFactor(), points, f, os).Y;
      taps += f;
      gain *= largest;
      // The blocks after it are not needed: no chain resamples twice.
    }
  }
  double peak = 0.0;
  for (double v : X) peak = std::max(peak, std::fabs(v));
  Bound = 16.0 * Eps * taps * gain * peak;
  return x;
}

TEST(BandlimitedInterpolator, RippleChoosesTheTable) {
  struct TCase {
    double Ripple, Stored;
    std::int32_t Taps, Oversampling;
  };
  const TCase cases[] = {{0.01, 0.001, 13, 60},   {0.0005, 0.0005, 13, 60}, {1e-4, 1e-4, 17, 400},
                         {1e-5, 1e-5, 21, 600},   {1e-6, 1e-6, 27, 2000},   {1e-7, 1e-7, 37, 10000},
                         {1e-12, 1e-8, 37, 10000}};
  for (const TCase& c : cases) {
    TBandlimitedInterpolator b;
    b.SetRipple(c.Ripple);
    EXPECT_EQ(b.Ripple(), c.Stored);
    b.Design();
    EXPECT_EQ(b.FilterLength(), c.Taps) << c.Ripple;
    EXPECT_EQ(b.Oversampling(), c.Oversampling) << c.Ripple;
    EXPECT_EQ(b.PassBand(), 0.8);
  }
}

TEST(BandlimitedInterpolator, SettersHoldTheirRanges) {
  TBandlimitedInterpolator b;
  EXPECT_EQ(b.ResampleFactor(), 1.0);
  b.SetResampleFactor(0);
  EXPECT_EQ(b.ResampleFactor(), 2.22044604925031E-16);
  b.SetResampleFactor(1e12);
  EXPECT_EQ(b.ResampleFactor(), 2147483647.0);
  b.SetFilterLength(1);
  EXPECT_EQ(b.FilterLength(), 3);
  EXPECT_FALSE(b.Designed());
}

TEST(BandlimitedInterpolator, ABlockShorterThanTheFilterIsRefused) {
  TSignal input;
  input.SetLength(12);
  TBandlimitedInterpolator b;
  b.SetName("Resampler");
  b.SetInput(&input);
  EXPECT_EQ(RaisedMessage([&] { b.Update(); }), "Resampler: Input.Length < FilterLength");
  input.SetChannelCount(2);
  input.SetLength(100);
  EXPECT_EQ(RaisedMessage([&] { b.Update(); }), "Resampler: MultiRate: Input.ChannelCount > 1 not supported!");
}

TEST(BandlimitedInterpolator, ATinyFactorGivesOneSampleThenNone) {
  TBandlimitedInterpolator b;
  b.SetResampleFactor(1e-6);
  std::vector<std::int32_t> lengths;
  RunInBlocks(b, std::vector<double>(500, 1.0), 100, 1.0, &lengths);
  EXPECT_EQ(lengths, (std::vector<std::int32_t>{1, 0, 0, 0, 0}));
  EXPECT_NEAR(b.Position(), 1e6 - 500, 1e-6);
}

TEST(BandlimitedInterpolator, AnOutputBeyondTheLimitIsRefused) {
  TSignal input;
  input.SetLength(100);
  TBandlimitedInterpolator b;
  b.SetName("Resampler");
  b.SetResampleFactor(1e9);
  b.SetInput(&input);
  EXPECT_EQ(RaisedMessage([&] { b.Update(); }),
            "Resampler: Band-limited interpolator: an output block of 100000000001 samples exceeds the limit of "
            "268435456!");
}

TEST(BandlimitedInterpolator, TheFirstBlockHoldsOneSampleMore) {
  TBandlimitedInterpolator b;
  b.SetResampleFactor(0.75);
  std::vector<std::int32_t> lengths;
  RunInBlocks(b, std::vector<double>(400, 1.0), 100, 2000, &lengths);
  EXPECT_EQ(lengths, (std::vector<std::int32_t>{76, 75, 75, 75}));
  EXPECT_EQ(b.SamplingFrequency(), 1500);
}

TEST(BandlimitedInterpolator, ComplexBlocksKeepTheirParts) {
  TSignal input;
  std::vector<double> z;
  for (int n = 0; n < 200; ++n) {
    z.push_back(std::cos(0.05 * n));
    z.push_back(std::sin(0.05 * n));
  }
  input.Data().SetIt(true, z);
  TBandlimitedInterpolator b;
  b.SetResampleFactor(2);
  b.SetInput(&input);
  b.Update();
  ASSERT_TRUE(b.Data().Complex());
  EXPECT_EQ(b.Length(), 401);
  // Past the start-up, a unit phasor keeps its magnitude.
  const numeric::TCplx* v = b.Data().CValues();
  for (int i = 100; i < 380; ++i) EXPECT_NEAR(std::hypot(v[i].Re, v[i].Im), 1.0, 2e-3) << i;
}

// An output reads its FilterLength samples and no more: an infinite sample
// spoils the outputs whose taps reach it (factor 1: outputs 51 .. 63 for
// sample 50 of the block behind 13 samples of history), and its neighbours
// stay finite.
TEST(BandlimitedInterpolator, ASampleReachesOnlyTheOutputsOverIt) {
  TBandlimitedInterpolator b;
  b.SetResampleFactor(1.0);
  std::vector<double> x(100, 0.0);
  x[50] = std::numeric_limits<double>::infinity();
  const std::vector<double> y = RunInBlocks(b, x, 100);
  ASSERT_EQ(b.FilterLength(), 13);
  ASSERT_EQ(y.size(), 101u);
  for (std::size_t i = 0; i < y.size(); ++i) EXPECT_EQ(std::isfinite(y[i]), i < 51 || i > 63) << i;
}

struct TChainCase {
  double Factor;
  std::vector<std::string> Chain;
  double Resample;  // the band-limited interpolator's factor, when it runs
  std::int32_t MultiRateFactor;  // of the last power-of-two part in the chain
};

TEST(RateConverter, EachFactorTakesItsChain) {
  const std::vector<TChainCase> cases = {
      {4, {"Interpolator"}, 0, 4},
      {0.25, {"Decimator"}, 0, 4},
      {0.125, {"Decimator"}, 0, 8},
      {4.00001, {"Interpolator"}, 0, 4},
      {1, {}, 0, 0},
      {1.5, {"Interpolator2", "BandlimitedInterpolator"}, 0.75, 2},
      {0.3, {"Decimator", "BandlimitedInterpolator"}, 0.3, 2},
      {0.7, {"Interpolator2", "BandlimitedInterpolator"}, 0.35, 2},
      {3, {"Interpolator2", "BandlimitedInterpolator", "Interpolator"}, 0.75, 2},
      {4.5, {"Interpolator2", "BandlimitedInterpolator", "Interpolator"}, 1.125, 2},
      {5, {"Interpolator2", "BandlimitedInterpolator", "Interpolator"}, 0.625, 4},
      {0.24, {"Decimator", "BandlimitedInterpolator"}, 0.24, 2},
      {0.4, {"Decimator", "BandlimitedInterpolator"}, 0.4, 2},
      {0.1, {"Decimator", "BandlimitedInterpolator"}, 0.4, 8},
  };
  for (const TChainCase& c : cases) {
    TSignalRateConverter conv;
    conv.SetFactor(c.Factor);
    conv.Configure();
    std::vector<std::string> names;
    for (TSignal* part : conv.Chain()) names.push_back(part->Name());
    EXPECT_EQ(names, c.Chain) << c.Factor;
    const TSignalMultiRate* last = nullptr;
    for (TSignal* part : conv.Chain()) {
      if (auto* b = dynamic_cast<TBandlimitedInterpolator*>(part)) {
        EXPECT_NEAR(b->ResampleFactor(), c.Resample, 1e-15) << c.Factor;
      }
      if (auto* m = dynamic_cast<TSignalMultiRate*>(part)) last = m;
    }
    if (last != nullptr) {
      EXPECT_EQ(last->Factor(), c.MultiRateFactor) << c.Factor;
    }
  }
}

TEST(RateConverter, TheFilterOnlyDecimatorAndTheSecondInterpolatorTakeTheirTaps) {
  TSignalRateConverter conv;
  conv.SetFactor(0.3);
  conv.Configure();
  EXPECT_TRUE(conv.Decimator().LastStageFilterOnly());
  EXPECT_TRUE(conv.Decimator().ExternalTaps());
  EXPECT_GT(conv.Decimator().SharpTaps().Length(), 0);
  conv.SetFactor(0.25);
  conv.Configure();
  EXPECT_FALSE(conv.Decimator().LastStageFilterOnly());
  EXPECT_FALSE(conv.Decimator().ExternalTaps());
  conv.SetFactor(0.7);
  conv.Configure();
  EXPECT_TRUE(conv.Interpolator2().ExternalTaps());
  conv.SetFactor(1.5);
  conv.Configure();
  EXPECT_FALSE(conv.Interpolator2().ExternalTaps());
}

TEST(RateConverter, SettersHoldTheirRangesAndConfigureAgain) {
  TSignalRateConverter conv;
  conv.Configure();
  ASSERT_TRUE(conv.Configured());
  conv.SetRipple(1);
  EXPECT_EQ(conv.Ripple(), 0.1);
  EXPECT_FALSE(conv.Configured());
  conv.SetRipple(0);
  EXPECT_EQ(conv.Ripple(), 1e-12);
  conv.SetTransBW(2);
  EXPECT_EQ(conv.TransBW(), 1);
  conv.SetFactor(-1);
  EXPECT_EQ(conv.Factor(), 2.22044604925031E-16);
  conv.SetFactor(1e300);
  EXPECT_EQ(conv.Factor(), 2147483647.0);
}

TEST(RateConverter, FactorOneCopiesTheInput) {
  TSignalRateConverter conv;
  const std::vector<double> x{1, -2, 3, 5};
  EXPECT_EQ(RunInBlocks(conv, x, 4, 100), x);
  EXPECT_EQ(conv.SamplingFrequency(), 100);
}

TEST(RateConverter, FourTimesAHundredSamplesAreFourHundred) {
  TSignalRateConverter conv;
  conv.SetFactor(4);
  EXPECT_EQ(RunInBlocks(conv, std::vector<double>(100, 0.0), 100, 1000).size(), 400u);
  EXPECT_EQ(conv.SamplingFrequency(), 4000);
}

TEST(RateConverter, TwoChannelsAreRefused) {
  TSignal input;
  input.SetChannelCount(2);
  TSignalRateConverter conv;
  conv.SetName("Conv");
  conv.SetFactor(1.5);
  conv.SetInput(&input);
  EXPECT_EQ(RaisedMessage([&] { conv.Update(); }), "Conv: MultiRate: Input.ChannelCount > 1 not supported!");
}

TEST(RateConverter, APartsErrorNamesThePart) {
  TSignal input;
  input.SetLength(4);
  TSignalRateConverter conv;
  conv.SetName("Conv");
  conv.SetFactor(1.5);
  conv.SetInput(&input);
  EXPECT_EQ(RaisedMessage([&] { conv.Update(); }), "Conv: BandlimitedInterpolator: Input.Length < FilterLength");
}

// Every chain, ten blocks of a 30 Hz tone at 1000 Hz: the output holds Factor
// times the samples (the band-limited stage's first block one more), says
// so in its rate, and the tone is still at 30 Hz with its amplitude.
TEST(RateConverter, ToneKeepsItsFrequencyThroughEveryChain) {
  for (double factor : {4.0, 0.25, 0.125, 1.5, 0.3, 0.4, 0.7, 3.0, 4.5, 5.0, 0.24}) {
    TSignalRateConverter conv;
    conv.SetFactor(factor);
    const std::vector<double> y = RunInBlocks(conv, Tone(10000, 30.0 / 1000), 1000, 1000);
    const double rate = 1000 * factor;
    EXPECT_NEAR(conv.SamplingFrequency(), rate, 1e-9 * rate) << factor;
    EXPECT_NEAR(static_cast<double>(y.size()), 10000 * factor, 4) << factor;
    const auto r = static_cast<std::size_t>(std::lround(rate));
    const std::size_t period = r / std::gcd(r, std::size_t{30});
    const std::size_t start = y.size() / 4;
    const std::size_t count = (y.size() - start - 10) / period * period;
    const auto fit = FitTone(y, start, count, 30.0 / rate);
    EXPECT_NEAR(std::abs(fit.Amplitude), 1.0, 1e-2) << factor;
    EXPECT_LT(fit.Rest, 1e-2) << factor;
  }
}

// The band-limited interpolator against its definition over a prototype made
// here: tables of 13 and 27 taps (a row ending one and three taps short of a
// whole four), real and complex, blocks as short as the filter and uneven.
// Both ways sum Taps products whose weights carry a few roundings each: 64
// eps of the sum of the products' magnitudes is about twice what they may
// differ by.
TEST(BandlimitedInterpolator, EqualsItsDefinition) {
  struct TCase {
    double Ripple, Factor;
    std::vector<std::size_t> Blocks;
  };
  const TCase cases[] = {
      {0.001, 0.75, {400, 13, 250, 37}},   {0.001, 1.0 / 3.0, {300, 300, 301}}, {0.001, 0.459375, {64, 999, 27}},
      {1e-6, 0.75, {27, 500, 81}},         {1e-6, 2.5, {120, 200}},             {0.001, 1.0, {100, 50}},
  };
  for (const TCase& c : cases)
    for (std::size_t width : {1, 2}) {
      TBandlimitedInterpolator b;
      b.SetRipple(c.Ripple);
      b.SetResampleFactor(c.Factor);
      std::size_t total = 0;
      for (std::size_t n : c.Blocks) total += n;
      const std::vector<double> x = Noise(total, width);
      TSignal input;
      b.SetInput(&input);
      const std::vector<double> y = RunUnevenBlocks(b, input, x, width, c.Blocks);
      const std::int32_t f = b.FilterLength(), os = b.Oversampling();
      const auto reference =
          BandlimitedByHand(x, width, c.Blocks, c.Factor, BandlimitedPrototype(f, os, WindowRippleOf(f)), f, os);
      ASSERT_EQ(y.size(), reference.Y.size()) << c.Factor;
      for (std::size_t k = 0; k < y.size(); ++k)
        ASSERT_NEAR(y[k], reference.Y[k], 64 * Eps * reference.Scale[k / width])
            << "factor " << c.Factor << " taps " << f << " width " << width << " output " << k;
    }
}

// Every kind of chain against its parts written out by hand, real and
// complex, in blocks of uneven lengths: 3/2, 2/3, 147/160, 3 (band-limited
// between two interpolators), 0.3 (after the filter-only decimator), the
// powers of two 4 and 1/8, and 3/2 at a ripple whose table ends three taps
// short of a whole four.
TEST(RateConverter, EveryChainEqualsItsPartsByHand) {
  struct TCase {
    double Factor, Ripple;
  };
  const TCase cases[] = {{1.5, 0.001}, {2.0 / 3.0, 0.001}, {147.0 / 160.0, 0.001}, {3.0, 0.001},
                         {0.3, 0.001}, {4.0, 0.001},       {0.125, 0.001},         {1.5, 1e-6}};
  const std::vector<std::size_t> blocks = {480, 37, 616, 101, 206};
  std::size_t total = 0;
  for (std::size_t n : blocks) total += n;
  for (const TCase& c : cases)
    for (std::size_t width : {1, 2}) {
      const std::vector<double> x = Noise(total, width);
      TSignal input;
      TSignalRateConverter conv;
      conv.SetFactor(c.Factor);
      conv.SetRipple(c.Ripple);
      conv.SetInput(&input);
      const std::vector<double> y = RunUnevenBlocks(conv, input, x, width, blocks);
      double bound = 0.0;
      const std::vector<double> reference = ChainByHand(conv, x, width, blocks, bound);
      ASSERT_EQ(y.size(), reference.size()) << c.Factor;
      double worst = 0.0;
      for (std::size_t k = 0; k < y.size(); ++k) worst = std::max(worst, std::fabs(y[k] - reference[k]));
      EXPECT_LE(worst, bound) << "factor " << c.Factor << " ripple " << c.Ripple << " width " << width;
    }
}

}  // namespace
}  // namespace sig
