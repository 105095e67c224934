// Helpers shared by the analysers' sources (not part of the layer's
// interface): the number and date texts of their text reports, their
// windows, and the running averages of the cross- and bispectrum analysers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "dsp/SignalUtils.h"
#include "signal/analyzers/SpectrumStats.h"
#include "signal/core/SignalInternal.h"

namespace sig::detail {

// The reports' general number format: 15 significant digits.
std::string GeneralText(double X);
// The reports' "Date/time: " value: now, in the class library's short date
// and long time formats.
std::string NowText();

// W := the analysers' window of Type over Length real samples, by
// dsp::ApplyWindow with Blackman's -0.16, Kaiser's beta for the side-lobe
// attenuation, Chebyshev's attenuation or the exponential window's end
// value.
void BuildWindow(numeric::TVec& W, std::int32_t Length, dsp::TSignalWindowType Type, double SidelobeAtt,
                 double ExpWindow);
// The value names of TSignalWindowType in the property tables.
std::vector<std::string> WindowTypeNames();

// The averaging modes in which the cross- and bispectrum analysers average
// their frames (every other mode takes the frame alone).
inline bool MeanAveraging(TAveraging Mode) {
  return Mode == avLinearInf || Mode == avExponentInf || Mode == avLinear;
}

// The weight n of the next frame of a running average of those modes:
// Averaged + 1, or ExpDecay for avExponentInf; at most the 32-bit range.
inline double AverageWeight(const TSpectrumStats& Stats) {
  if (Stats.Averaging() == avExponentInf) return Stats.ExpDecay();
  return static_cast<double>(Stats.Averaged()) + 1.0;
}

// Avg := (Avg (n - 1) + Src) / n, the first frame (Count 0) or a weight of
// 1 or less copied.
inline void RunningAverage(numeric::TVec& Avg, const numeric::TVec& Src, std::uint32_t Count, double n) {
  if (Count == 0 || !(n > 1.0)) {
    Avg.Copy(Src);
    return;
  }
  constexpr double most = std::numeric_limits<std::int32_t>::max();
  dsp::AverageVec(Avg, Src, 1, static_cast<std::int32_t>(std::min(n, most)));
}

}  // namespace sig::detail
