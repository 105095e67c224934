// TSpectrumCZT: the chirp-z range and its setters.
// Tested by: signal/tests/SpectrumAnalyzerTest.cpp.
#include "signal/analyzers/SpectrumCZT.h"

#include <algorithm>
#include <cmath>

#include "signal/core/SignalInternal.h"

namespace sig {

// Registers the five persisted properties with defaults equal to the field initialisers, so a
// freshly built object streams nothing beyond its defaults.
const classlib::TClassInfo& TSpectrumCZT::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSpectrumCZT>("TSpectrumCZT", TPersistent::StaticClassInfo())
          .Property("StartFrequency", &TSpectrumCZT::StartFrequency, &TSpectrumCZT::SetStartFrequency, 0.0)
          .Property("StopFrequency", &TSpectrumCZT::StopFrequency, &TSpectrumCZT::SetStopFrequency, 0.5)
          .Property("FrequencyStep", &TSpectrumCZT::FrequencyStep, &TSpectrumCZT::SetFrequencyStep, 0.0078125)
          .Property("StartRadius", &TSpectrumCZT::StartRadius, &TSpectrumCZT::SetStartRadius, 1.0)
          .Property("StopRadius", &TSpectrumCZT::StopRadius, &TSpectrumCZT::SetStopRadius, 1.0)
          .Build();
  return info;
}

TSpectrumCZT::TSpectrumCZT(TSpectrum* AOwner) : FOwner(AOwner) {}

// Raising the stop first keeps Start <= Stop after every setter call; for example, with Stop 0.5,
// setting Start to 0.8 leaves the range 0.8 .. 0.8.
void TSpectrumCZT::SetStartFrequency(double Value) {
  if (FStopFrequency < Value) FStopFrequency = Value;
  FStartFrequency = Value;
}

void TSpectrumCZT::SetStopFrequency(double Value) {
  if (FStartFrequency > Value) FStartFrequency = Value;
  FStopFrequency = Value;
}

// StopRadius has no such floor; only the step and the start radius are held at zero or above.
void TSpectrumCZT::SetFrequencyStep(double Value) { FFrequencyStep = std::max(Value, 0.0); }

void TSpectrumCZT::SetStartRadius(double Value) { FStartRadius = std::max(Value, 0.0); }

std::int32_t TSpectrumCZT::PointCount() const {
  // The negated comparison also sends a NaN step to 0 points.
  if (!(FFrequencyStep > 0.0)) return 0;
  // With the defaults (0.5 - 0) / 0.0078125 = 64 points.
  const std::int64_t k = detail::TruncIndex((FStopFrequency - FStartFrequency) / FFrequencyStep);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(k, 0, 1000000));
}

}  // namespace sig
