// Power-of-two rate changes: the prototypes and stage chain of
// TSignalMultiRate, the interpolator and the decimator.
// Tested by: signal/tests/MultiRateTest.cpp.
#include "signal/processing/MultiRate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/MathCore.h"
#include "signal/processing/SignalFilter.h"

namespace sig {

namespace {

// Below this a prototype's end taps are the rounding of a zero (half-band
// designs of some lengths end in zeros).
constexpr double ZeroEndTap = 2.220446049250313E-14;
// Lower bound that SetTransBW clamps a transition width to. The upper bound is 1.
constexpr double SmallestTransBW = 2.22044604925031E-16;
// The cap on PowerOfTwoFactor's result is 2^30, because one more doubling would pass the largest
// std::int32_t.
constexpr std::int32_t LargestPowerFactor = std::int32_t{1} << 30;
// A tap within this share of the sum of a prototype's magnitudes is the
// rounding of a zero: it moves an output by less than the rounding of the
// sum of the output's products.
constexpr double RoundingShare = 8.0 * std::numeric_limits<double>::epsilon();

}  // namespace

// The loop doubles from 2 until f reaches Value or the cap. Value 5 gives 2, 4, 8 and returns 8,
// and Value 8 returns 8. Zero, 1 and every negative return 1, and anything beyond 2^30 returns
// 2^30.
std::int32_t PowerOfTwoFactor(std::int64_t Value) {
  if (Value < 2) return 1;
  std::int32_t f = 2;
  while (f < Value && f < LargestPowerFactor) f *= 2;
  return f;
}

// --- TSignalMultiRate ------------------------------------------------------

const classlib::TClassInfo& TSignalMultiRate::StaticClassInfo() {
  // Factor, Ripple and TransBW declare no default: they are always stored.
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalMultiRate>("TSignalMultiRate", TSignal::StaticClassInfo())
          .Property(
              "Input", [](const TSignalMultiRate& m) { return m.InputSignal(); },
              [](TSignalMultiRate& m, TSignal* v) { m.SetInput(v); })
          .Stored(&TSignalMultiRate::InputStored)
          .Property("ExternalTaps", &TSignalMultiRate::ExternalTaps, &TSignalMultiRate::SetExternalTaps, false)
          .Property("Ripple", &TSignalMultiRate::Ripple, &TSignalMultiRate::SetRipple)
          .Property("Factor", &TSignalMultiRate::Factor, &TSignalMultiRate::SetFactor)
          .Property("TransBW", &TSignalMultiRate::TransBW, &TSignalMultiRate::SetTransBW)
          .Build();
  return info;
}

// Both prototype vectors exist from construction, so WideTaps and SharpTaps can be dereferenced
// before any design.
TSignalMultiRate::TSignalMultiRate(classlib::TComponent* AOwner)
    : TSignal(AOwner), FWide(std::make_unique<numeric::TVec>()), FSharp(std::make_unique<numeric::TVec>()) {
  SetUsesInputs(true);
}

TSignalMultiRate::~TSignalMultiRate() {
  // The scratch input goes first, so that nothing is told of it while this
  // component is half taken down.
  if (FScratch && GetInput() == FScratch.get()) SetInput(nullptr);
  FScratch.reset();
  FStages.clear();
}

void TSignalMultiRate::SetRipple(double Value) {
  // The test comes before the store, so setting the same ripple again leaves valid taps alone.
  if (Value == FRipple) return;
  FRipple = Value;
  SetTapsValid(false);
}

void TSignalMultiRate::SetTransBW(double Value) {
  if (Value == FTransBW) return;
  // NaN keeps the old width. Any other value is held within SmallestTransBW .. 1, so 2.0 is stored
  // as 1.
  FTransBW = std::isnan(Value) ? FTransBW : std::clamp(Value, SmallestTransBW, 1.0);
  SetTapsValid(false);
}

void TSignalMultiRate::SetExternalTaps(bool Value) {
  if (Value == FExternalTaps) return;
  FExternalTaps = Value;
  SetTapsValid(false);
}

// Any change of validity, in either direction, clears StagesReady. Invalidating drops the stages,
// and the SetTapsValid(true) that ends a design makes Prepare build fresh stages over the new
// taps.
void TSignalMultiRate::SetTapsValid(bool Value) {
  if (Value == FTapsValid) return;
  FTapsValid = Value;
  FStagesReady = false;
}

void TSignalMultiRate::SetFactor(std::int32_t Value) {
  const std::int32_t factor = PowerOfTwoFactor(Value);
  if (factor == FFactor) return;
  FFactor = factor;
  // Factor 1 needs no stages, so it counts as ready at once and Prepare only frees what is left.
  // Any other factor makes Prepare build the chain again. The taps stay valid, because the same
  // prototypes serve every factor.
  FStagesReady = FFactor == 1;
}

std::int32_t TSignalMultiRate::FactorLog2() const {
  std::int32_t n = 0;
  while ((std::int32_t{1} << n) < FFactor) ++n;
  return n;
}

// The filter state of each stage and of both its branches is released before the stages are
// dropped, so the next InitStages starts from empty delay lines.
void TSignalMultiRate::FreeStages() {
  for (auto& stage : FStages) {
    dsp::FirFreeState(stage->Fir);
    for (TBranch& branch : stage->Branches) dsp::FirFreeState(branch.Fir);
  }
  FStages.clear();
}

void TSignalMultiRate::InitBranch(TBranch& Branch, const numeric::TVec& Taps, bool Complex, double Rounding) {
  const std::int32_t count = Taps.Length();
  const double* taps = Taps.Values();
  std::int32_t largest = 0;
  // The strict > keeps the first of several equally large taps.
  for (std::int32_t k = 0; k < count; ++k)
    if (std::fabs(taps[k]) > std::fabs(taps[largest])) largest = k;
  std::int32_t others = 0;
  for (std::int32_t k = 0; k < count; ++k)
    if (k != largest && std::fabs(taps[k]) > Rounding) ++others;
  Branch.Single = others == 0;
  if (Branch.Single) {
    Branch.Gain = taps[largest];
    // The delay equals the tap's index, counted in doubles. The line starts as zeros, standing for
    // the signal before the first block.
    Branch.Line.assign(static_cast<std::size_t>(largest) * (Complex ? 2 : 1), 0.0);
    return;
  }
  dsp::FirInitState(Taps, Branch.Fir, Complex);
}

void TSignalMultiRate::RunBranch(TBranch& Branch, const numeric::TVec& Src, numeric::TVec& Dst) {
  if (!Branch.Single) {
    dsp::FirFilter(Src, Dst, Branch.Fir);
    return;
  }
  // Dst is sized like Src so that RunSingle can fill every sample with Step 1.
  Dst.Size(Src.Length(), Src.Complex());
  RunSingle(Branch, Src, Dst.Values(), 1);
}

void TSignalMultiRate::RunSingle(TBranch& Branch, const numeric::TVec& Src, double* Dst, std::size_t Step) {
  const std::size_t width = Src.Complex() ? 2 : 1;
  // Both total and delay count doubles, so one index arithmetic serves real and complex data.
  const std::size_t total = static_cast<std::size_t>(Src.Length()) * width;
  const std::size_t delay = Branch.Line.size();
  const double g = Branch.Gain;
  const double* x = Src.Values();
  const std::vector<double>& line = Branch.Line;
  // The first outputs come from the line, which holds the previous block's tail. If the block is
  // shorter than the delay, all of them do.
  const std::size_t early = std::min(delay, total);
  // Sample k / width goes to Dst[(k / width) Step width + k % width].
  const auto at = [&](std::size_t k) { return (k / width) * Step * width + k % width; };
  // For example, with delay 2, five real inputs and Step 1: Dst[0] and Dst[1] are g times the
  // line, Dst[2..4] are g times x[0..2], and the line then holds x[3] and x[4].
  for (std::size_t k = 0; k < early; ++k) Dst[at(k)] = g * line[k];
  if (width == 1) {
    for (std::size_t k = early; k < total; ++k) Dst[k * Step] = g * x[k - delay];
  } else {
    for (std::size_t k = early; k < total; ++k) Dst[at(k)] = g * x[k - delay];
  }
  // The line keeps the last Delay inputs.
  std::vector<double>& keep = Branch.Line;
  // If the block is at least as long as the delay, the line becomes the block's tail. Otherwise it
  // shifts left by the block length and takes the block at its end: line a, b, c with one input x0
  // becomes b, c, x0.
  if (total >= delay) {
    std::copy(x + (total - delay), x + total, keep.begin());
  } else {
    std::copy(keep.begin() + static_cast<std::ptrdiff_t>(total), keep.end(), keep.begin());
    std::copy(x, x + total, keep.end() - static_cast<std::ptrdiff_t>(total));
  }
}

void TSignalMultiRate::AddStage(const numeric::TVec& Taps, double Gain, bool Complex, std::int32_t Up,
                                std::int32_t Down) {
  auto stage = std::make_unique<TStage>();
  numeric::TVec scaled;
  scaled.Copy(Taps);
  // Gain is folded into the taps, so the interpolator's doubling costs no extra pass.
  if (Gain != 1.0) scaled.Scale(Gain);
  // Only real taps changing the rate by exactly 2 split into branches. Complex taps, other ratios
  // or a single tap give one FirInitState filter that applies Up and Down itself.
  const bool byTwo = (Up == 2 && Down == 1) || (Up == 1 && Down == 2);
  if (byTwo && !scaled.Complex() && scaled.Length() >= 2) {
    const std::int32_t n = scaled.Length();
    const double* h = scaled.Values();
    double sum = 0.0;
    for (std::int32_t k = 0; k < n; ++k) sum += std::fabs(h[k]);
    // A tap this small moves an output by less than the rounding of the
    // sum of its products does.
    const double rounding = RoundingShare * sum;
    numeric::TVec even, odd;
    // Taps 0, 2, 4 … form branch 0 and taps 1, 3, 5 … form branch 1. Both branches share the
    // rounding limit taken from the whole filter.
    InitBranch(stage->Branches[0], even.DownSample(scaled, 2, 0), Complex, rounding);
    InitBranch(stage->Branches[1], odd.DownSample(scaled, 2, 1), Complex, rounding);
    stage->Polyphase = true;
    stage->Raises = Up == 2;
    // Lowering, the odd branch's sum before the first input is 0.
    if (!stage->Raises) stage->Pending.assign(Complex ? 2 : 1, 0.0);
  } else {
    dsp::FirInitState(scaled, stage->Fir, Complex, Up, 0, Down, 0);
  }
  FStages.push_back(std::move(stage));
}

void TSignalMultiRate::RunStage(std::int32_t Index, const numeric::TVec& Src, numeric::TVec& Dst) {
  TStage& stage = Stage(Index);
  // A stage set up as one filter changes the rate inside FirFilter.
  if (!stage.Polyphase) {
    dsp::FirFilter(Src, Dst, stage.Fir);
    return;
  }
  const bool complex = Src.Complex();
  const std::size_t width = complex ? 2 : 1;
  if (stage.Raises) {
    const std::size_t n = static_cast<std::size_t>(Src.Length());
    // When raising, n inputs give 2n outputs. Each branch fills every second output from its own
    // offset, which is one double for real data and two for complex.
    Dst.Size(static_cast<std::int32_t>(2 * n), complex);
    // Output 2i from the even branch, 2i + 1 from the odd one; a single tap
    // writes its outputs in place.
    double* y = Dst.Values();
    for (std::size_t b = 0; b < 2; ++b) {
      TBranch& branch = stage.Branches[b];
      double* to = y + b * width;
      if (branch.Single) {
        // With Step 2, a single-tap branch writes straight into its own slots without using Out.
        RunSingle(branch, Src, to, 2);
        continue;
      }
      RunBranch(branch, Src, branch.Out);
      const double* from = branch.Out.Values();
      if (complex) {
        for (std::size_t i = 0; i < n; ++i) {
          // Complex output i of a branch lands at doubles 4i and 4i + 1 past its offset, so the
          // branches interleave as even re, even im, odd re, odd im.
          to[4 * i] = from[2 * i];
          to[4 * i + 1] = from[2 * i + 1];
        }
      } else {
        for (std::size_t i = 0; i < n; ++i) to[2 * i] = from[i];
      }
    }
    return;
  }
  // Lowering: output m is the even taps over the inputs at even positions up
  // to 2m, plus the odd taps over those at odd positions up to 2m - 1.
  const std::size_t n = static_cast<std::size_t>(Src.Length());
  // first records whether the block's first input sits at an odd position of the whole signal, as
  // left by the previous block. This keeps the phases right across blocks of odd length.
  const std::size_t first = stage.OddNext ? 1 : 0;
  // For example, n 5 starting even gives counts 3 and 2 (block positions 0, 2, 4 and 1, 3). The
  // next block of 5 then starts odd and gets counts 2 and 3.
  const std::size_t counts[2] = {(n + 1 - first) / 2, (n + first) / 2};
  const double* x = Src.Values();
  for (std::size_t phase = 0; phase < 2; ++phase) {
    numeric::TVec& part = stage.Phases[phase];
    part.Size(static_cast<std::int32_t>(counts[phase]), complex);
    double* p = part.Values();
    // The first input of this phase in the block.
    const std::size_t from = (phase + first) % 2;
    for (std::size_t i = 0; i < counts[phase]; ++i)
      for (std::size_t w = 0; w < width; ++w) p[i * width + w] = x[(from + 2 * i) * width + w];
  }
  // The next block starts odd when this one started even with an odd length, or started odd with
  // an even length.
  stage.OddNext = (first + n) % 2 == 1;
  TBranch& even = stage.Branches[0];
  TBranch& odd = stage.Branches[1];
  RunBranch(even, stage.Phases[0], even.Out);
  RunBranch(odd, stage.Phases[1], odd.Out);
  const std::size_t outputs = counts[0] * width;
  const std::size_t pending = stage.Pending.size();
  const std::size_t oddSums = counts[1] * width;
  Dst.Size(static_cast<std::int32_t>(counts[0]), complex);
  const double* e = even.Out.Values();
  const double* o = odd.Out.Values();
  double* y = Dst.Values();
  // The odd sums run one sample behind: the pending one first.
  const std::size_t early = std::min(pending, outputs);
  for (std::size_t k = 0; k < early; ++k) y[k] = e[k] + stage.Pending[k];
  for (std::size_t k = early; k < outputs; ++k) y[k] = e[k] + o[k - pending];
  // What is left over (a sample or none: the counts above keep it so) waits
  // for the next block.
  double left[2] = {0.0, 0.0};
  // Worked example, first block n 5 starting even: Pending holds one zero, there are 3 outputs and
  // 2 odd sums, so y0 = e0 + 0, y1 = e1 + o0, y2 = e2 + o1, and nothing is left. The next block
  // has counts 2 and 3: y0 = e0 + o0, y1 = e1 + o1, and o2 waits.
  const std::size_t leftCount = pending + oddSums - outputs;
  for (std::size_t k = 0; k < leftCount; ++k)
    left[k] = outputs + k < pending ? stage.Pending[outputs + k] : o[outputs + k - pending];
  // The leftover replaces Pending, so between blocks Pending holds either one sample (two doubles
  // if complex) or nothing.
  stage.Pending.assign(left, left + leftCount);
}

void TSignalMultiRate::CheckOutputLength(std::int64_t Length, double Ratio) {
  // The product is formed in double so that a long block times a large ratio cannot overflow: 2^26
  // samples times 8 is 2^29 and raises.
  const double length = static_cast<double>(Length) * Ratio;
  if (length > static_cast<double>(MaxOutputLength))
    numeric::RaiseError("MultiRate: an output block of " + numeric::SampleToStr(std::ceil(length)) +
                        " samples exceeds the limit of " + std::to_string(MaxOutputLength) + "!");
}

void TSignalMultiRate::Prepare() {
  const TSignal* input = InputSignal();
  // The channel refusal comes before any design or allocation.
  if (input != nullptr && input->ChannelCount() > 1) numeric::RaiseError(MultiChannelRefusal);
  // Factor 1 keeps no stages. Stages left from an earlier factor are freed here, because SetFactor
  // has already marked the stages ready.
  if (FFactor == 1 && !FStages.empty()) FreeStages();
  // A design ends in SetTapsValid(true), which clears StagesReady, so the block below rebuilds the
  // stages over the new taps.
  if (!FTapsValid) DesignTaps();
  const bool complex = input != nullptr && input->Data().Complex();
  // Stages set up for the other kind of data would refuse the block.
  if (FStagesReady && FFactor > 1 && complex != FStagesComplex) FStagesReady = false;
  if (!FStagesReady) {
    FreeStages();
    // The data kind is recorded before InitStages, which reads it through StagesComplex.
    FStagesComplex = complex;
    InitStages();
    FStagesReady = true;
  }
}

void TSignalMultiRate::DesignPrototype(numeric::TVec& Taps, double Pass, double Stop) const {
  // The negated test also refuses NaN, as well as 0 and 1 themselves.
  if (!(FRipple > 0.0 && FRipple < 1.0)) numeric::RaiseError("MultiRate: Ripple must lie between 0 and 1!");
  const double w[2] = {Pass, Stop};
  if (!dsp::RemezFirAuto(Taps, w, FRipple, dsp::fltLowpass, 1.0, 2.0, true))
    numeric::RaiseError("MultiRate: the design of a prototype filter did not converge!");
}

void TSignalMultiRate::TapsDesigned() {
  if (FOnGetFilterTaps) FOnGetFilterTaps(this);
  SetTapsValid(true);
}

void TSignalMultiRate::DesignTaps() {
  if (!FExternalTaps) {
    // With TransBW 0.1, the sharp transition runs from 0.45 to 0.55 of Nyquist, centred on 0.5.
    const double pass = (1.0 - FTransBW) / 2.0;
    DesignPrototype(*FWide, 0.25, 0.75);
    DesignPrototype(*FSharp, pass, pass + FTransBW);
    for (numeric::TVec* taps : {FWide.get(), FSharp.get()}) {
      const std::int32_t n = taps->Length();
      // When the first tap is the rounding of a zero, the taps move down one place and the length
      // falls by two. This drops both end taps of the symmetric design and keeps its centre in the
      // middle.
      if (n > 2 && std::fabs(taps->Values()[0]) < ZeroEndTap) {
        taps->Shift(-1);
        taps->Resize(n - 2);
      }
    }
  }
  // With ExternalTaps, the taps are used as the host left them, yet the event still fires and the
  // taps are marked valid.
  TapsDesigned();
}

void TSignalMultiRate::Process(const numeric::TVec& Src, numeric::TVec& Dst) {
  // The scratch signal is created once and kept, then refilled with each call's Src.
  if (!FScratch) FScratch = std::make_unique<TSignal>();
  FScratch->Data().Copy(Src);
  TAnalysis* previous = GetInput();
  SetInput(FScratch.get());
  // The previous input is restored both on success and when an exception is rethrown. Data then
  // holds the result.
  try {
    Update();
  } catch (...) {
    SetInput(previous);
    throw;
  }
  SetInput(previous);
  Dst.Copy(Data());
}

// --- TSignalInterpolator ---------------------------------------------------

const classlib::TClassInfo& TSignalInterpolator::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalInterpolator>("TSignalInterpolator", TSignalMultiRate::StaticClassInfo())
          .Creatable()
          .Build();
  return info;
}

TSignalInterpolator::TSignalInterpolator(classlib::TComponent* AOwner) : TSignalMultiRate(AOwner) {}

void TSignalInterpolator::InitStages() {
  // Each stage puts a zero between two samples: twice the gain keeps the
  // level.
  const std::int32_t n = FactorLog2();
  // Stage 0 runs at the input rate, the lowest in the chain, and takes the sharp prototype. Later
  // stages use the wide one.
  for (std::int32_t k = 0; k < n; ++k) AddStage(k == 0 ? SharpTaps() : WideTaps(), 2.0, StagesComplex(), 2, 1);
}

std::uint8_t TSignalInterpolator::InternalUpdate() {
  TSignal* input = InputSignal();
  if (input == nullptr) numeric::RaiseError("Input = nil!");
  // The length check comes before Prepare, so no stage is built for a block that would be refused.
  CheckOutputLength(input->Length(), FFactor);
  Prepare();
  SetSamplingFrequency(input->SamplingFrequency() * FFactor);
  const std::int32_t n = StageCount();
  // With Factor 1 there are no stages, and the input is copied unchanged.
  if (n == 0) {
    Data().Copy(input->Data());
    return 0;
  }
  const numeric::TVec* current = &input->Data();
  for (std::int32_t k = 0; k < n; ++k) {
    // Each stage writes into its own Out, which is kept between updates, and the last stage writes
    // into Data. Each stage reads what the previous one wrote.
    numeric::TVec& out = k == n - 1 ? Data() : Stage(k).Out;
    RunStage(k, *current, out);
    current = &out;
  }
  return 0;
}

// --- TSignalDecimator ------------------------------------------------------

const classlib::TClassInfo& TSignalDecimator::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalDecimator>("TSignalDecimator", TSignalMultiRate::StaticClassInfo())
          .Property("EnvelopeFactor", &TSignalDecimator::EnvelopeFactor, &TSignalDecimator::SetEnvelopeFactor, 0)
          .Property("LastStageFilterOnly", &TSignalDecimator::LastStageFilterOnly,
                    &TSignalDecimator::SetLastStageFilterOnly, false)
          .Creatable()
          .Build();
  return info;
}

TSignalDecimator::TSignalDecimator(classlib::TComponent* AOwner) : TSignalMultiRate(AOwner) {}

void TSignalDecimator::SetFactor(std::int32_t Value) {
  const std::int32_t factor = PowerOfTwoFactor(Value);
  if (factor == FFactor) return;
  FFactor = factor;
  // EnvelopeFactor never exceeds Factor. Lowering Factor from 8 to 2 lowers an envelope of 4 to 2,
  // while 0 stays 0.
  FEnvelopeFactor = std::min(FFactor, FEnvelopeFactor);
  // Even Factor 1 marks the stages not ready here, so Prepare rebuilds them, which for factor 1
  // means none.
  SetStagesReady(false);
}

void TSignalDecimator::SetEnvelopeFactor(std::int32_t Value) {
  // For example, 3 becomes 4, and with Factor 2 the call below raises Factor to 4. Zero or a
  // negative value turns the envelope off.
  const std::int32_t envelope = Value < 1 ? 0 : PowerOfTwoFactor(Value);
  if (envelope == FEnvelopeFactor) return;
  FEnvelopeFactor = envelope;
  SetFactor(std::max(FFactor, FEnvelopeFactor));
  SetStagesReady(false);
}

void TSignalDecimator::SetLastStageFilterOnly(bool Value) {
  if (Value == FLastStageFilterOnly) return;
  FLastStageFilterOnly = Value;
  SetStagesReady(false);
}

bool TSignalDecimator::RectifiedBefore(std::int32_t Stage) const {
  // With EnvelopeFactor 4, stages 0 and 1 give false and stage 2 onward gives true. With 0, every
  // stage gives false.
  return FEnvelopeFactor >= 1 && FEnvelopeFactor <= (std::int32_t{1} << Stage);
}

void TSignalDecimator::InitStages() {
  const std::int32_t n = FactorLog2();
  for (std::int32_t k = 0; k < n; ++k) {
    const bool last = k == n - 1;
    // The magnitude is real: the stages after it filter real data.
    const bool complex = StagesComplex() && !RectifiedBefore(k);
    // With LastStageFilterOnly, the last stage has Down 1: it filters without halving the rate.
    AddStage(last ? SharpTaps() : WideTaps(), 1.0, complex, 1, last && LastStageFilterOnly() ? 1 : 2);
  }
}

void TSignalDecimator::Decimate(const numeric::TVec& Src) {
  const std::int32_t n = StageCount();
  numeric::TCachedVec magnitude;
  const numeric::TVec* current = &Src;
  // The signal is rectified where the rate has fallen by EnvelopeFactor:
  // before stage log2(EnvelopeFactor), or after the last one.
  const auto rectifyAt = [this](std::int32_t Position) {
    // With EnvelopeFactor between 1 and Factor, one position matches. An envelope of 1 rectifies
    // Src before stage 0 into a cached vector, leaving Src unchanged. An envelope equal to Factor
    // rectifies Data after the last stage.
    return FEnvelopeFactor >= 1 && FEnvelopeFactor == (std::int32_t{1} << Position);
  };
  if (rectifyAt(0)) {
    magnitude->Abs(Src);
    current = &*magnitude;
  }
  if (n == 0) {
    // With Factor 1 there are no stages, and the input, rectified if the envelope is 1, is copied.
    Data().Copy(*current);
    return;
  }
  for (std::int32_t k = 0; k < n; ++k) {
    numeric::TVec& out = k == n - 1 ? Data() : Stage(k).Out;
    RunStage(k, *current, out);
    // Rectification happens in place, in the vector the next stage reads.
    if (rectifyAt(k + 1)) out.Abs();
    current = &out;
  }
}

std::uint8_t TSignalDecimator::InternalUpdate() {
  TSignal* input = InputSignal();
  if (input == nullptr) numeric::RaiseError("Input = nil!");
  // There is no length check here, because the output never holds more samples than the input.
  Prepare();
  Decimate(input->Data());
  SetSamplingFrequency(input->SamplingFrequency() / FFactor);
  return 0;
}

}  // namespace sig
