// TSignalFilter: its parameters, the running states and the update. The
// designs of the response kinds are in SignalFilterDesign.cpp.
// Tested by: signal/tests/SignalFilterTest.cpp.
#include "signal/processing/SignalFilter.h"

#include <algorithm>

#include "numeric/MathCore.h"

namespace sig {

const classlib::TClassInfo& TSignalFilter::StaticClassInfo() {
  // UpSample before UpDelay, Response before FirLength before Order: each
  // later setter holds its value within what the earlier ones allow.
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalFilter>("TSignalFilter", TSignal::StaticClassInfo())
          .Property(
              "Input", [](const TSignalFilter& f) { return f.InputSignal(); },
              [](TSignalFilter& f, TSignal* v) { f.SetInput(v); })
          .Stored(&TSignalFilter::InputStored)
          .SubObject("Filters", [](const TSignalFilter& f) { return &f.Filters(); })
          .SubObject("Taps", [](const TSignalFilter& f) { return &f.Taps(); })
          .Property("UpSample", &TSignalFilter::UpSample, &TSignalFilter::SetUpSample, 1)
          .Property("UpDelay", &TSignalFilter::UpDelay, &TSignalFilter::SetUpDelay, 0)
          .Property("DownSample", &TSignalFilter::DownSample, &TSignalFilter::SetDownSample, 1)
          .Property("DownDelay", &TSignalFilter::DownDelay, &TSignalFilter::SetDownDelay, 0)
          .Property("ExternalTaps", &TSignalFilter::ExternalTaps, &TSignalFilter::SetExternalTaps, false)
          .Property("FirMethod", &TSignalFilter::FirMethod, &TSignalFilter::SetFirMethod, fimWindow)
          .TypeName("TFirFilterMethod")
          .Names({"fimWindow", "fimParksMcClellan"})
          .Property("IirMethod", &TSignalFilter::IirMethod, &TSignalFilter::SetIirMethod, dsp::fimButter)
          .TypeName("TIirFilterMethod")
          .Names({"fimButter", "fimChebyshevI", "fimChebyshevII", "fimElliptic", "fimDC", "fimNotch", "fimBessel"})
          .Property("IIRFrequencyTransform", &TSignalFilter::IIRFrequencyTransform,
                    &TSignalFilter::SetIIRFrequencyTransform, dsp::ftStateSpaceAnalog)
          .TypeName("TIirFrequencyTransform")
          .Names({"ftStateSpaceAnalog", "ftZeroPoleAnalog", "ftZeroPoleDiscrete"})
          .Property("Window", &TSignalFilter::Window, &TSignalFilter::SetWindow, dsp::wtKaiser)
          .TypeName("TSignalWindowType")
          .Names({"wtRectangular", "wtHanning", "wtHamming", "wtFlatTop", "wtBartlet", "wtBlackman",
                  "wtBlackmanHarris", "wtBlackmanExact", "wtCosineTappered", "wtKaiser", "wtChebyshev",
                  "wtExponent"})
          .Property("Response", &TSignalFilter::Response, &TSignalFilter::SetResponse)
          .TypeName("TResponseType")
          .Names({"rstUnit", "rstFIR", "rstDifferentiator", "rstDoubleDifferentiator", "rstIntegrator",
                  "rstDoubleIntegrator", "rstHilbert", "rstIIR", "rstSavGolay", "rstMovingAverage", "rstMedian",
                  "rstEnvelope", "rstWavelet", "rstIntegerDelay"})
          .Property("Beta", &TSignalFilter::Beta, &TSignalFilter::SetBeta)
          .Property("GridDensity", &TSignalFilter::GridDensity, &TSignalFilter::SetGridDensity, 16)
          .Property("FirLength", &TSignalFilter::FirLength, &TSignalFilter::SetFirLength, 1)
          .Property("Order", &TSignalFilter::Order, &TSignalFilter::SetOrder, 4)
          .Property("NormalizedFrequency", &TSignalFilter::NormalizedFrequency,
                    &TSignalFilter::SetNormalizedFrequency)
          .Property("UseNormalizedFrequency", &TSignalFilter::UseNormalizedFrequency,
                    &TSignalFilter::SetUseNormalizedFrequency, true)
          .Property("AutoFilterOrder", &TSignalFilter::AutoFilterOrder, &TSignalFilter::SetAutoFilterOrder, true)
          .Property("IgnoreAtt", &TSignalFilter::IgnoreAtt, &TSignalFilter::SetIgnoreAtt, false)
          .Property("Wavelet", &TSignalFilter::Wavelet, &TSignalFilter::SetWavelet, dsp::wtHaar)
          .TypeName("TWaveletType")
          .Names({"wtHaar", "wtDaublet", "wtSymmlet", "wtCoiflet", "wtVaidyanathan", "wtBSpline", "wtBSplineDual",
                  "wtLinSpline", "wtQuadSpline", "wtByFilter"})
          .Property("WaveletP1", &TSignalFilter::WaveletP1, &TSignalFilter::SetWaveletP1, 1)
          .Property("WaveletP2", &TSignalFilter::WaveletP2, &TSignalFilter::SetWaveletP2, 1)
          .Property("WaveletDecomp", &TSignalFilter::WaveletDecomp, &TSignalFilter::SetWaveletDecomp,
                    dsp::wtApproximation)
          .TypeName("TWaveletDecomp")
          .Names({"wtApproximation", "wtDetail"})
          .Creatable()
          .Build();
  return info;
}

// Taps start empty, so FIR and IIR kinds can be set up only once DesignTaps or SetTaps fills them;
// otherwise setup reports the empty taps.
TSignalFilter::TSignalFilter(classlib::TComponent* AOwner)
    : TSignal(AOwner), FFilters(std::make_unique<TFilterList>(this)), FTaps(std::make_unique<numeric::TVec>()) {
  SetUsesInputs(true);
}

// FMedian also serves as the integer delay's state, as DelayInit and DelayFilter use it.
TSignalFilter::~TSignalFilter() {
  dsp::FirFreeState(FFir);
  dsp::IirFreeState(FIir);
  dsp::MedianFree(FMedian);
}

// --- Parameters ------------------------------------------------------------

void TSignalFilter::SetTaps(const numeric::TVec& Value) {
  // Passing Taps() itself is skipped rather than assigned to itself.
  if (&Value != FTaps.get()) FTaps->Assign(Value);
}

void TSignalFilter::SetUpSample(std::int32_t Value) {
  // A factor of 0 would give an infinite rate and a delay of -1.
  FUpSample = std::max(Value, 1);
  // The delay is held again within the new factor: UpSample 4 with UpDelay 3, then UpSample 2,
  // leaves UpDelay 1.
  SetUpDelay(FUpDelay);
}

void TSignalFilter::SetUpDelay(std::int32_t Value) { FUpDelay = std::clamp(Value, 0, FUpSample - 1); }

void TSignalFilter::SetDownSample(std::int32_t Value) {
  FDownSample = std::max(Value, 1);
  // The same rule holds on the output side: the delay stays below DownSample.
  SetDownDelay(FDownDelay);
}

void TSignalFilter::SetDownDelay(std::int32_t Value) { FDownDelay = std::clamp(Value, 0, FDownSample - 1); }

void TSignalFilter::SetResponse(TResponseType Value) {
  if (Value == FResponse) return;
  FResponse = Value;
  FDesigned = false;
  // Switching to rstSavGolay applies its rules at once: an odd FirLength and an Order below it.
  if (FResponse == rstSavGolay) SetFirLength(FFirLength);
}

void TSignalFilter::SetOrder(std::int32_t Value) {
  // For rstSavGolay the order is only held below FirLength; other responses hold it within 1 ..
  // dsp::MaxIirOrder.
  FOrder = FResponse == rstSavGolay ? std::min(Value, FFirLength - 1) : std::clamp(Value, 1, dsp::MaxIirOrder);
}

void TSignalFilter::SetFirLength(std::int32_t Value) {
  FFirLength = std::clamp(Value, 1, 10000);
  if (FResponse == rstSavGolay) {
    // An even length is raised to odd, so 10 becomes 11; the order is then held below the new
    // length.
    if (FFirLength % 2 == 0) ++FFirLength;
    SetOrder(FOrder);
  }
}

// Relies on the enumeration order: rstFIR through rstHilbert covers the FIR, differentiators,
// integrators and Hilbert kinds, which with rstSavGolay and rstMovingAverage run the FIR state and
// its up and down factors.
bool TSignalFilter::IsFirKind() const {
  return (FResponse >= rstFIR && FResponse <= rstHilbert) || FResponse == rstSavGolay ||
         FResponse == rstMovingAverage;
}

double TSignalFilter::DesignFrequency() const {
  if (FUseNormalizedFrequency) return FNormalizedFrequency;
  const TSignal* input = InputSignal();
  // Without an input the filter's own rate is used; a FIR kind at rate 1000 with UpSample 3
  // designs at 3000.
  const double rate = input != nullptr ? input->SamplingFrequency() : SamplingFrequency();
  // An interpolating FIR runs at the raised rate.
  return IsFirKind() ? rate * FUpSample : rate;
}

// --- Running state ---------------------------------------------------------

bool TSignalFilter::InitFilterState() {
  const TSignal* input = InputSignal();
  // Records the reason and reports failure, so UpdateFilter leaves FDesigned false and blocks pass
  // through.
  const auto missing = [this](const char* What) {
    FErrorText = What;
    return false;
  };
  if (input != nullptr) {
    // Kind and length are taken only when there is an input; StateFits compares later blocks with
    // them.
    FStateComplex = input->Data().Complex();
    FStateLength = input->Data().Length();
  }
  switch (FResponse) {
    // No running state: these two work from the block alone.
    case rstUnit:
    case rstEnvelope:
      return true;
    case rstIIR:
      if (input == nullptr) return missing("Input = nil!");
      if (FTaps->Length() == 0) return missing("Taps.Length = 0");
      dsp::IirInitState(*FTaps, FIir, FStateComplex);
      return true;
    // Median and integer delay need only FirLength, not an input.
    case rstMedian:
      dsp::MedianInit(FFirLength, FMedian);
      return true;
    case rstWavelet:
      if (input == nullptr) return missing("Input = nil!");
      // The wavelet state is sized for this block length, so a block of another length makes it be
      // set up again.
      dsp::WaveletInit(FStateLength, FWaveletP1, FWaveletP2, FOrder, FWavelet, FWaveletState);
      return true;
    case rstIntegerDelay:
      dsp::DelayInit(FFirLength, FMedian);
      return true;
    default:
      if (input == nullptr) return missing("Input = nil!");
      if (FTaps->Length() == 0) return missing("FIRTaps.Length = 0");
      // Every FIR kind shares one state, built from the taps, the kind of data, and the up and
      // down factors with their delays.
      dsp::FirInitState(*FTaps, FFir, FStateComplex, FUpSample, FUpDelay, FDownSample, FDownDelay);
      return true;
  }
}

void TSignalFilter::UpdateFilter() {
  // Designs only once until something clears FDesigned; with ExternalTaps the taps as set are
  // used.
  if (FDesigned) return;
  try {
    FErrorText.clear();
    if (!FExternalTaps) DesignTaps();
    FDesigned = InitFilterState();
  } catch (const classlib::Exception& e) {
    FDesigned = false;
    FErrorText = e.Message();
  }
}

bool TSignalFilter::StateFits(const numeric::TVec& Src) const {
  // Only the wavelet depends on block length; IIR and FIR kinds depend on real or complex data;
  // median, envelope, delay and unit take any block.
  switch (FResponse) {
    case rstWavelet:
      return Src.Length() == FStateLength;
    case rstIIR:
      return Src.Complex() == FStateComplex;
    default:
      return !IsFirKind() || Src.Complex() == FStateComplex;
  }
}

void TSignalFilter::ProcessBlock(const numeric::TVec& Src, numeric::TVec& Dst) {
  // A state set up for another kind of data would refuse the block: it is
  // set up again (the filter starts afresh).
  if (FDesigned && !StateFits(Src)) FDesigned = false;
  UpdateFilter();
  if (!FDesigned) {
    // Without a working design the block passes through unchanged, and InternalUpdate keeps the
    // input's rate.
    Dst.Copy(Src);
    return;
  }
  switch (FResponse) {
    case rstIIR:
      dsp::IirFilter(Src, Dst, FIir);
      break;
    case rstMedian:
      dsp::MedianFilter(Src, Dst, FMedian);
      break;
    case rstEnvelope:
      dsp::FrameAverage(Src, Dst, FFirLength);
      break;
    case rstIntegerDelay:
      dsp::DelayFilter(Src, Dst, FMedian);
      break;
    case rstWavelet:
      dsp::WaveletFilter(Src, Dst, FWaveletDecomp, FWaveletState);
      break;
    case rstUnit:
      Dst.Copy(Src);
      break;
    default:
      dsp::FirFilter(Src, Dst, FFir);
      break;
  }
}

// --- Update and streams ----------------------------------------------------

std::uint8_t TSignalFilter::InternalUpdate() {
  TSignal* input = InputSignal();
  if (input == nullptr) numeric::RaiseError("Input = nil!");
  // Interleaved multi-channel input is refused.
  if (input->ChannelCount() > 1) numeric::RaiseError(MultiChannelRefusal);
  ProcessBlock(input->Data(), Data());
  double rate = input->SamplingFrequency();
  // FIR kinds resample: rate 1000 with UpSample 3 and DownSample 2 gives 1500. The envelope
  // averages frames, so FirLength 10 turns 1000 into 100.
  if (FDesigned && IsFirKind())
    rate = rate * FUpSample / FDownSample;
  else if (FDesigned && FResponse == rstEnvelope)
    rate /= FFirLength;
  SetSamplingFrequency(rate);
  return 0;
}

// Any parameter change makes the next block design and set up the filter again.
void TSignalFilter::ParameterChanged(classlib::TPersistent* Sender) {
  TSignal::ParameterChanged(Sender);
  FDesigned = false;
}

void TSignalFilter::SaveToStream(classlib::TStream& Stream) {
  // The filter list's template is refreshed before the base class writes the component.
  FFilters->RefreshTemplate();
  TSignal::SaveToStream(Stream);
}

void TSignalFilter::LoadFromStream(classlib::TStream& Stream) {
  const std::int32_t index = FFilters->TemplateIndex();
  // Deselecting stores the live bands into the selected entry before the stream overwrites them.
  FFilters->SetTemplateIndex(-1);
  try {
    TSignal::LoadFromStream(Stream);
  } catch (...) {
    // Deselecting stored the live bands into their entry: selecting it again
    // brings them back.
    FFilters->SetTemplateIndex(index);
    throw;
  }
  // Only a failed load reselects the template; after a successful one the index stays as loading
  // left it, and the filter is designed afresh at the next block.
  FDesigned = false;
}

}  // namespace sig
