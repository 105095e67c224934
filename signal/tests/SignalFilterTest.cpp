// The signal filter: its setters, the pass-through of an undesigned filter
// and its message, the continuity of the running states across blocks, the
// rate of its output, and its stream.
// Covers: signal/processing/SignalFilter.cpp, signal/processing/SignalFilterDesign.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "signal/processing/SignalFilter.h"
#include "signal/tests/ProcessingTestSupport.h"
#include "testing/TestSupport.h"

namespace sig {
namespace {

using orvel::testing::RaisedMessage;
using testutil::Band;
using testutil::RunBlocks;
using testutil::UseBands;
using testutil::Values;

// Edges are over FS = 2, each band with its gain and ripple: pass 0 to 0.2 at gain 1 and 1 dB,
// stop 0.3 to 1 at gain 0 and 40 dB.
const std::vector<TFilterBand> LowPass = {Band(0, 0.2, 1, 1), Band(0.3, 1, 0, 40)};

// With its default settings, a filter counts as designed with no message, copies the samples and
// takes the input's rate.
TEST(SignalFilter, ANewFilterCopiesItsInputAtTheInputsRate) {
  TSignal input;
  input.Data().SetIt(false, std::vector<double>{1, -2, 3});
  input.SetSamplingFrequency(250);
  TSignalFilter filter;
  filter.SetInput(&input);
  filter.Update();
  EXPECT_EQ(Values(filter.Data()), (std::vector<double>{1, -2, 3}));
  EXPECT_EQ(filter.SamplingFrequency(), 250);
  EXPECT_TRUE(filter.Designed());
  EXPECT_EQ(filter.ErrorText(), "");
  EXPECT_EQ(filter.EditorClassName(), "TFIRDesignForm");
}

// Setters clamp instead of refusing. UpDelay stays within 0 to UpSample − 1 (9 becomes 3 with
// UpSample 4) and is clamped again when UpSample falls to 2. DownDelay is 0 under DownSample 1.
// FirLength stays within 1 to 10000, and the IIR order within 1 to 50. Under rstSavGolay the
// length is made odd (6 becomes 7) and the order is kept below it: 9 becomes 6, and length 3 pulls
// the order to 2.
TEST(SignalFilter, SettersHoldTheirValuesInRange) {
  TSignalFilter f;
  f.SetUpSample(0);
  EXPECT_EQ(f.UpSample(), 1);
  f.SetUpSample(4);
  f.SetUpDelay(9);
  EXPECT_EQ(f.UpDelay(), 3);
  f.SetUpSample(2);
  EXPECT_EQ(f.UpDelay(), 1);
  f.SetUpDelay(-3);
  EXPECT_EQ(f.UpDelay(), 0);
  f.SetDownSample(-5);
  EXPECT_EQ(f.DownSample(), 1);
  f.SetDownDelay(2);
  EXPECT_EQ(f.DownDelay(), 0);
  f.SetFirLength(20000);
  EXPECT_EQ(f.FirLength(), 10000);
  f.SetFirLength(0);
  EXPECT_EQ(f.FirLength(), 1);
  f.SetResponse(rstIIR);
  f.SetOrder(80);
  EXPECT_EQ(f.Order(), 50);
  f.SetOrder(0);
  EXPECT_EQ(f.Order(), 1);
  f.SetResponse(rstSavGolay);
  f.SetFirLength(6);
  EXPECT_EQ(f.FirLength(), 7);
  f.SetOrder(9);
  EXPECT_EQ(f.Order(), 6);
  f.SetFirLength(3);
  EXPECT_EQ(f.Order(), 2);
}

// Both a response change and ParameterUpdate with the filter itself clear Designed, so the next
// Update designs again.
TEST(SignalFilter, AResponseChangeMakesTheFilterDesignAgain) {
  TSignal input;
  TSignalFilter f;
  f.SetInput(&input);
  f.Update();
  ASSERT_TRUE(f.Designed());
  f.SetResponse(rstMovingAverage);
  EXPECT_FALSE(f.Designed());
  f.Update();
  ASSERT_TRUE(f.Designed());
  f.ParameterUpdate(&f);
  EXPECT_FALSE(f.Designed());
}

// Each case's design fails. The block must come out unchanged, with Designed false and the message
// kept. The differentiator case gives no bands, so no template is made and the template-count
// message comes up.
TEST(SignalFilter, AFailedDesignPassesTheSignalAndKeepsItsMessage) {
  struct TCase {
    TResponseType Response;
    std::vector<TFilterBand> Bands;
    const char* Message;
  };
  const std::vector<TCase> cases = {
      {rstFIR, {Band(0, 0.2, 1, 1)}, "Windowed filter design: 2 or 3 bands required!"},
      {rstIIR,
       {Band(0, 0.1, 0, 40), Band(0.2, 0.3, 1, 1), Band(0.4, 0.5, 0, 40), Band(0.6, 1, 1, 1)},
       "IIR filter design: 2 or 3 bands required!"},
      {rstDifferentiator, {}, "Filters.Templates.Count < 1"},
  };
  for (const TCase& c : cases) {
    TSignal input;
    TSignalFilter f;
    f.SetInput(&input);
    f.SetResponse(c.Response);
    if (!c.Bands.empty()) UseBands(f, c.Bands);
    const std::vector<double> x{0.5, -1, 2, 4};
    EXPECT_EQ(RunBlocks(f, input, {x}), x) << c.Message;
    EXPECT_FALSE(f.Designed()) << c.Message;
    EXPECT_EQ(f.ErrorText(), c.Message);
  }
}

// The second output, 0.5 × 3 + 0.5 × 1 = 2, uses the block's own first sample. The first output,
// 0.5, shows the new taps start from zero, not from the earlier pass-through's 2.
TEST(SignalFilter, ExternalTapsThatAreEmptyPassTheSignal) {
  TSignal input;
  TSignalFilter f;
  f.SetInput(&input);
  f.SetResponse(rstFIR);
  f.SetExternalTaps(true);
  EXPECT_EQ(RunBlocks(f, input, {{1, 2}}), (std::vector<double>{1, 2}));
  EXPECT_EQ(f.ErrorText(), "FIRTaps.Length = 0");
  numeric::TVec taps;
  taps.SetIt(false, std::vector<double>{0.5, 0.5});
  f.SetTaps(taps);
  EXPECT_EQ(RunBlocks(f, input, {{1, 3}}), (std::vector<double>{0.5, 2}));
  EXPECT_EQ(f.ErrorText(), "");
}

TEST(SignalFilter, TheMessageGoesOnceTheDesignSucceeds) {
  TSignal input;
  TSignalFilter f;
  f.SetInput(&input);
  f.SetResponse(rstFIR);
  UseBands(f, {Band(0, 0.2, 1, 1)});
  RunBlocks(f, input, {{1, 2, 3, 4}});
  ASSERT_NE(f.ErrorText(), "");
  f.Filters().Template().AddBand(Band(0.3, 1, 0, 40));
  // A failed design's message stays only until a later block designs successfully.
  RunBlocks(f, input, {std::vector<double>(64, 1.0)});
  EXPECT_TRUE(f.Designed());
  EXPECT_EQ(f.ErrorText(), "");
}

TEST(SignalFilter, AMovingAverageRunsOnAcrossBlocks) {
  TSignal input;
  TSignalFilter f;
  f.SetInput(&input);
  f.SetResponse(rstMovingAverage);
  f.SetFirLength(5);
  // Blocks of three ones through five taps of 0.2. The fourth output, 0.8, sums four ones across
  // both blocks, so the running state carries over the block boundary.
  const std::vector<double> y = RunBlocks(f, input, {{1, 1, 1}, {1, 1, 1}});
  f.Update();
  EXPECT_EQ(f.Taps().Length(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.Taps().Values()[i], 0.2);
  const double expected[] = {0.2, 0.4, 0.6, 0.8, 1.0, 1.0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(y[static_cast<std::size_t>(i)], expected[i], 4e-16) << i;
}

TEST(SignalFilter, AResamplingFirChangesTheRateAndTheLength) {
  TSignal input;
  input.SetSamplingFrequency(1000);
  TSignalFilter f;
  f.SetInput(&input);
  f.SetResponse(rstMovingAverage);
  f.SetFirLength(3);
  f.SetUpSample(3);
  f.SetDownSample(2);
  RunBlocks(f, input, {std::vector<double>(100, 1.0)});
  // Up 3 and down 2 turn 1000 Hz into 1000 × 3 / 2 = 1500 Hz, and 100 samples into 150.
  EXPECT_EQ(f.SamplingFrequency(), 1500);
  EXPECT_EQ(f.Length(), 150);
}

TEST(SignalFilter, OnlyTheFirKindsResample) {
  TSignal input;
  input.SetSamplingFrequency(1000);
  TSignalFilter f;
  f.SetInput(&input);
  f.SetUpSample(3);
  f.SetDownSample(2);
  // These kinds ignore the up and down settings, so rate and length are unchanged.
  for (TResponseType r : {rstUnit, rstIntegerDelay, rstMedian}) {
    f.SetResponse(r);
    f.SetFirLength(3);
    RunBlocks(f, input, {std::vector<double>(100, 1.0)});
    EXPECT_EQ(f.SamplingFrequency(), 1000) << int{r};
    EXPECT_EQ(f.Length(), 100) << int{r};
  }
}

TEST(SignalFilter, TheEnvelopeGivesOneValueAFrameAtTheFramesRate) {
  TSignal input;
  input.SetSamplingFrequency(1000);
  TSignalFilter f;
  f.SetInput(&input);
  f.SetResponse(rstEnvelope);
  f.SetFirLength(4);
  // A length of 4 makes frames of four samples. The outputs 1 and 2 match each frame's largest
  // magnitude. The rate falls to 1000 / 4 = 250 Hz, and 2 values at 250 Hz last as long as 8 at
  // 1000 Hz.
  EXPECT_EQ(RunBlocks(f, input, {{1, -1, 1, -1, 2, 2, -2, 2}}), (std::vector<double>{1, 2}));
  EXPECT_EQ(f.SamplingFrequency(), 250);
  EXPECT_DOUBLE_EQ(f.Duration(), input.Duration());
}

TEST(SignalFilter, MedianAndDelayRunOnAcrossBlocks) {
  TSignal input;
  TSignalFilter f;
  f.SetInput(&input);
  f.SetResponse(rstIntegerDelay);
  f.SetFirLength(2);
  // A delay of 2 gives two zeros first. The outputs 2 and 3 in the second block come from the
  // first block's inputs.
  EXPECT_EQ(RunBlocks(f, input, {{1, 2, 3}, {4, 5}}), (std::vector<double>{0, 0, 1, 2, 3}));
  f.SetResponse(rstMedian);
  f.SetFirLength(3);
  // Each output is the median of the three inputs before it.
  EXPECT_EQ(RunBlocks(f, input, {{1, 9, 2}, {8, 3, 7}}), (std::vector<double>{0, 0, 1, 2, 8, 3}));
}

// Haar by hand: over one level the approximation is the mean of each pair,
// the detail the rest; over two levels the mean of each four.
TEST(SignalFilter, TheWaveletResponseKeepsTheApproximationOrTheDetail) {
  TSignal input;
  input.SetSamplingFrequency(50);
  TSignalFilter f;
  f.SetInput(&input);
  f.SetResponse(rstWavelet);
  f.SetOrder(1);
  struct TCase {
    dsp::TWaveletDecomp Part;
    std::int32_t Level;
    std::vector<double> Block, Expected;
  };
  // Expected values follow the Haar averages: 1.5 is the mean of 1 and 2, and its detail is 1 −
  // 1.5 = −0.5. At level 2, 2.5 is the mean of 1 to 4. For 8, 6, 4 and 2, the mean is 5 and the
  // level-1 detail is 8 − 7 = 1.
  const std::vector<TCase> cases{
      {dsp::wtApproximation, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {1.5, 1.5, 3.5, 3.5, 5.5, 5.5, 7.5, 7.5}},
      {dsp::wtDetail, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {-0.5, 0.5, -0.5, 0.5, -0.5, 0.5, -0.5, 0.5}},
      {dsp::wtApproximation, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {2.5, 2.5, 2.5, 2.5, 6.5, 6.5, 6.5, 6.5}},
      // A block of another length sets the state up again.
      {dsp::wtApproximation, 2, {8, 6, 4, 2}, {5, 5, 5, 5}},
      {dsp::wtDetail, 1, {8, 6, 4, 2}, {1, -1, 1, -1}},
  };
  for (const TCase& c : cases) {
    // The level is read at set-up only; the part and a new block length are
    // left to the filter itself.
    const bool relevel = c.Level != f.Order();
    f.SetWaveletDecomp(c.Part);
    f.SetOrder(c.Level);
    if (relevel) f.SetDesigned(false);
    // All cases run on one filter, so each case starts from the state the previous one left.
    const std::vector<double> y = RunBlocks(f, input, {c.Block});
    ASSERT_EQ(y.size(), c.Expected.size());
    // A few products with 1 / sqrt 2 and sums of two, on values up to 8.
    for (std::size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(y[i], c.Expected[i], 8 * 8 * 0x1p-53) << i;
    EXPECT_TRUE(f.Designed()) << f.ErrorText();
    // The wavelet response keeps the input's rate.
    EXPECT_EQ(f.SamplingFrequency(), 50);
  }
}

TEST(SignalFilter, AWaveletItCannotSetUpPassesTheBlockAndSaysWhy) {
  struct TCase {
    dsp::TWaveletType Wavelet;
    std::int32_t P1, P2, Level;
    std::vector<double> Block;
    const char* Message;
  };
  const std::vector<double> eight{1, 2, 3, 4, 5, 6, 7, 8};
  // Each set-up fails on its own check. Six samples are not a power of two. Level 4 asks more of 8
  // samples than log2 8 = 3. Each wavelet kind rejects a parameter outside its range.
  const std::vector<TCase> cases{
      {dsp::wtHaar, 1, 1, 1, {1, 2, 3, 4, 5, 6}, "DataLength not power of two!"},
      {dsp::wtHaar, 1, 1, 4, eight, "Level > LagestLog2(Src.Length)!"},
      {dsp::wtDaublet, 11, 1, 1, eight, "WtInit: par1 11 outside 1 .. 10"},
      {dsp::wtSymmlet, 8, 1, 1, eight, "WtInit: par1 8 outside 1 .. 7"},
      {dsp::wtCoiflet, 6, 1, 1, eight, "WtInit: par1 6 outside 1 .. 5"},
      {dsp::wtBSpline, 1, 4, 1, eight, "WtInit: par2 4 is not a B-spline order that par1 1 pairs with"},
      {dsp::wtBSplineDual, 4, 1, 1, eight, "WtInit: par1 4 outside 1 .. 3"},
      {dsp::wtByFilter, 1, 1, 1, eight, "WtInit: a wavelet by filter needs filters of its own, and none are given"},
  };
  for (const TCase& c : cases) {
    TSignal input;
    TSignalFilter f;
    f.SetInput(&input);
    f.SetResponse(rstWavelet);
    f.SetWavelet(c.Wavelet);
    f.SetWaveletP1(c.P1);
    f.SetWaveletP2(c.P2);
    f.SetOrder(c.Level);
    // A failed set-up passes the block unchanged and keeps the reason in ErrorText.
    EXPECT_EQ(RunBlocks(f, input, {c.Block}), c.Block) << c.Message;
    EXPECT_FALSE(f.Designed()) << c.Message;
    EXPECT_EQ(f.ErrorText(), c.Message);
  }
}

TEST(SignalFilter, AMultiChannelInputIsRefused) {
  TSignal input;
  input.SetChannelCount(2);
  TSignalFilter f;
  f.SetName("Filter");
  f.SetInput(&input);
  // Update refuses two channels with a raise, and the message is prefixed with the filter's name.
  EXPECT_EQ(RaisedMessage([&] { f.Update(); }), "Filter: MultiRate: Input.ChannelCount > 1 not supported!");
}

TEST(SignalFilter, DataOfTheOtherKindSetsTheStateUpAgain) {
  TSignal input;
  TSignalFilter f;
  f.SetInput(&input);
  f.SetResponse(rstMovingAverage);
  f.SetFirLength(2);
  RunBlocks(f, input, {{2, 2}});
  // The four values become the complex samples 2+4i and 6+8i. The moving average of length 2 gives
  // (0 + 2+4i)/2 = 1+2i, then 4+6i. This matches only if the real state left by the first block
  // (last input 2) was discarded.
  input.Data().SetIt(true, std::vector<double>{2, 4, 6, 8});
  f.Update();
  ASSERT_TRUE(f.Data().Complex());
  EXPECT_EQ(Values(f.Data()), (std::vector<double>{1, 2, 4, 6}));
}

TEST(SignalFilter, RemezOfEvenLengthWithAPassBandLastGrowsByOne) {
  TSignal input;
  input.Data().SetIt(false, std::vector<double>(64, 0.0));
  TSignalFilter f;
  f.SetInput(&input);
  f.SetResponse(rstFIR);
  f.SetFirMethod(fimParksMcClellan);
  f.SetAutoFilterOrder(false);
  f.SetFirLength(20);
  UseBands(f, {Band(0, 0.2, 0, 40), Band(0.3, 1, 1, 1)});
  f.Update();
  ASSERT_TRUE(f.Designed()) << f.ErrorText();
  // Both the taps and FirLength report 21, so the setting itself grows as well as the design.
  EXPECT_EQ(f.Taps().Length(), 21);
  EXPECT_EQ(f.FirLength(), 21);
}

// The gain of Taps at f cycles per sample.
double GainAt(const numeric::TVec& Taps, double f) {
  // Sums h_k·e^(−2πifk) and returns its magnitude. At f = 0 this is the absolute sum of the taps.
  double re = 0, im = 0;
  for (int k = 0; k < Taps.Length(); ++k) {
    re += Taps.Values()[k] * std::cos(2 * std::numbers::pi * f * k);
    im -= Taps.Values()[k] * std::sin(2 * std::numbers::pi * f * k);
  }
  return std::hypot(re, im);
}

TEST(SignalFilter, EveryFirDesignMeetsItsBands) {
  struct TCase {
    const char* What;
    TFirFilterMethod Method;
    std::vector<TFilterBand> Bands;
    double PassAt, StopAt;
  };
  // Bands of 1 dB and 40 dB (0.01 in the stop band), at the lengths the
  // estimates give: Kaiser's for the windows, the exchange's for Remez; both
  // land within a few dB of it.
  const std::vector<TCase> cases = {
      {"window low-pass", fimWindow, LowPass, 0.05, 0.2},
      {"window high-pass", fimWindow, {Band(0, 0.2, 0, 40), Band(0.3, 1, 1, 1)}, 0.4, 0.05},
      {"window band-pass", fimWindow, {Band(0, 0.2, 0, 40), Band(0.3, 0.5, 1, 1), Band(0.6, 1, 0, 40)}, 0.2, 0.45},
      {"window band-stop", fimWindow, {Band(0, 0.2, 1, 1), Band(0.3, 0.5, 0, 40), Band(0.6, 1, 1, 1)}, 0.45, 0.2},
      {"Remez low-pass", fimParksMcClellan, LowPass, 0.05, 0.2},
      {"Remez band-pass", fimParksMcClellan, {Band(0, 0.2, 0, 40), Band(0.3, 0.5, 1, 1), Band(0.6, 1, 0, 40)}, 0.2,
       0.45},
  };
  for (const TCase& c : cases) {
    TSignal input;
    input.Data().SetIt(false, std::vector<double>(16, 0.0));
    TSignalFilter f;
    f.SetInput(&input);
    f.SetResponse(rstFIR);
    f.SetFirMethod(c.Method);
    UseBands(f, c.Bands);
    f.Update();
    // PassAt and StopAt are in cycles per sample. For example, 0.05 lies in the pass band 0 to
    // 0.1, and 0.2 lies in the stop band 0.15 to 0.5. The 0.015 stop limit leaves room above the
    // 0.01 that 40 dB asks.
    ASSERT_TRUE(f.Designed()) << c.What << ": " << f.ErrorText();
    // Frequencies in cycles per sample: the band edges over FS = 2.
    EXPECT_NEAR(GainAt(f.Taps(), c.PassAt), 1.0, 0.12) << c.What;
    EXPECT_LT(GainAt(f.Taps(), c.StopAt), 0.015) << c.What;
  }
}

TEST(SignalFilter, SingleBandDesignsHaveTheirSymmetry) {
  struct TCase {
    TResponseType Response;
    TFirFilterMethod Method;
  };
  const TCase cases[] = {{rstDifferentiator, fimWindow},     {rstDifferentiator, fimParksMcClellan},
                         {rstHilbert, fimWindow},            {rstHilbert, fimParksMcClellan},
                         {rstDoubleDifferentiator, fimWindow}, {rstIntegrator, fimWindow}};
  for (const TCase& c : cases) {
    TSignal input;
    input.Data().SetIt(false, std::vector<double>(16, 0.0));
    TSignalFilter f;
    f.SetInput(&input);
    f.SetResponse(c.Response);
    f.SetFirMethod(c.Method);
    UseBands(f, {Band(0.1, 0.8, 1, 1)});
    f.Update();
    ASSERT_TRUE(f.Designed()) << int{c.Response} << " " << f.ErrorText();
    const numeric::TVec& h = f.Taps();
    ASSERT_GE(h.Length(), 4);
    EXPECT_EQ(h.Length() % 2, 1) << "odd by the estimate";
    // Antisymmetry is checked against the largest tap magnitude, so the tolerance scales with the
    // design: h[k] must equal −h[N−1−k].
    const double scale = std::max(std::fabs(h.Max()), std::fabs(h.Min()));
    for (int k = 0; k < h.Length(); ++k)
      EXPECT_NEAR(h.Values()[k], -h.Values()[h.Length() - 1 - k], 1e-9 * scale) << int{c.Response} << " tap " << k;
  }
}

// The IIR designs take band edges relative to half the design frequency:
// the same bands in Hz at 1000 Hz give the taps of the normalised ones.
TEST(SignalFilter, IirEdgesFollowTheDesignFrequency) {
  struct TCase {
    dsp::TIirFilterMethod Method;
    std::vector<TFilterBand> Bands;
  };
  const std::vector<TCase> cases = {
      {dsp::fimButter, LowPass},
      {dsp::fimChebyshevI, {Band(0, 0.2, 0, 40), Band(0.3, 1, 1, 1)}},
      {dsp::fimElliptic, {Band(0, 0.2, 0, 40), Band(0.3, 0.5, 1, 1), Band(0.6, 1, 0, 40)}},
  };
  for (const TCase& c : cases) {
    TSignal input;
    input.SetSamplingFrequency(1000);
    input.Data().SetIt(false, std::vector<double>(16, 0.0));
    TSignalFilter normalised, inHertz;
    normalised.SetInput(&input);
    inHertz.SetInput(&input);
    // The second filter reads its band edges in Hz. Multiplying by 500, half of 1000 Hz, gives the
    // same bands, so both must design the same coefficients.
    inHertz.SetUseNormalizedFrequency(false);
    UseBands(normalised, c.Bands);
    std::vector<TFilterBand> hertz = c.Bands;
    for (TFilterBand& b : hertz) {
      b.Start *= 500;
      b.Stop *= 500;
    }
    UseBands(inHertz, hertz);
    for (TSignalFilter* f : {&normalised, &inHertz}) {
      f->SetResponse(rstIIR);
      f->SetIirMethod(c.Method);
      f->Update();
      ASSERT_TRUE(f->Designed()) << f->ErrorText();
    }
    ASSERT_EQ(normalised.Taps().Length(), inHertz.Taps().Length());
    // An order above 1 shows that both filters used a real multi-order design.
    EXPECT_GT(normalised.Order(), 1);
    for (int k = 0; k < normalised.Taps().Length(); ++k)
      EXPECT_NEAR(inHertz.Taps().Values()[k], normalised.Taps().Values()[k],
                  1e-12 * std::fabs(normalised.Taps().Values()[k]) + 1e-15)
          << int{c.Method} << " coefficient " << k;
  }
}

TEST(SignalFilter, NotchAndDcRemovalAreFirstOrderDesigns) {
  for (dsp::TIirFilterMethod method : {dsp::fimNotch, dsp::fimDC}) {
    TSignal input;
    input.Data().SetIt(false, std::vector<double>(16, 1.0));
    TSignalFilter f;
    f.SetInput(&input);
    f.SetResponse(rstIIR);
    f.SetIirMethod(method);
    UseBands(f, LowPass);
    f.Update();
    ASSERT_TRUE(f.Designed()) << f.ErrorText();
    EXPECT_EQ(f.Order(), 1);
    // An even tap count fits B and A of equal length stored one after the other.
    EXPECT_EQ(f.Taps().Length() % 2, 0);
  }
}

TEST(SignalFilter, StreamsKeepTheParametersAndTheBands) {
  TSignalFilter f;
  UseBands(f, LowPass);
  f.SetResponse(rstFIR);
  f.SetFirMethod(fimParksMcClellan);
  f.SetUpSample(3);
  f.SetUpDelay(2);
  f.SetIirMethod(dsp::fimElliptic);
  f.SetWindow(dsp::wtHamming);
  f.SetNormalizedFrequency(10);
  classlib::TMemoryStream stream;
  f.SaveToStream(stream);
  stream.SetPosition(0);
  TSignalFilter read;
  read.LoadFromStream(stream);
  EXPECT_EQ(read.Response(), rstFIR);
  EXPECT_EQ(read.FirMethod(), fimParksMcClellan);
  EXPECT_EQ(read.UpSample(), 3);
  EXPECT_EQ(read.UpDelay(), 2);
  EXPECT_EQ(read.IirMethod(), dsp::fimElliptic);
  EXPECT_EQ(read.Window(), dsp::wtHamming);
  EXPECT_EQ(read.NormalizedFrequency(), 10);
  ASSERT_EQ(read.Filters().Templates().Count(), 1);
  read.Filters().SetTemplateIndex(0);
  ASSERT_EQ(read.Filters().Template().Count(), 2);
  // The band read back is the second band, the stop band, and it must keep its 40 dB ripple.
  EXPECT_EQ(read.Filters().Template().GetBand(1).Ripple, 40);
}

}  // namespace
}  // namespace sig
