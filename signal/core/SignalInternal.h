// Helpers shared by the signal layer's sources (not part of its interface):
// float-to-index conversions that never meet undefined behaviour, the
// column padding of the text listings, the sample conversions' rounding flag
// and a scope that holds back a component's chart notification. The
// analysers' own helpers are in analyzers/AnalyzerInternal.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "numeric/SampleStreams.h"
#include "platform/classlib/Int32Conversions.h"
#include "platform/spl/SampleConversions.h"
#include "signal/core/Analysis.h"

namespace sig::detail {

// X rounded by Round (std::nearbyint: halves to even; std::trunc: toward
// zero) as a 64-bit index; NaN gives 0 and the infinities the extremes of
// the 32-bit range, so that a clamp that follows always sees a number.
inline std::int64_t ToIndex(double X, double (*Round)(double)) { return classlib::HeldInt32(Round(X)); }

inline std::int64_t RoundIndex(double X) { return ToIndex(X, [](double v) { return std::nearbyint(v); }); }
inline std::int64_t TruncIndex(double X) { return ToIndex(X, [](double v) { return std::trunc(v); }); }

// Index held within 0 .. Length-1; Length must be at least 1.
// X clamped into the range of a 32-bit integer.
inline std::int32_t ToInt32(std::int64_t X) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(X, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

inline std::int32_t ClampIndex(std::int64_t Index, std::int32_t Length) {
  if (Index < 0) return 0;
  if (Index >= Length) return Length - 1;
  return static_cast<std::int32_t>(Index);
}

// Text padded with blanks to the report column width.
std::string PadColumn(const std::string& Text);
// Holds back a component's chart notification for a scope, restoring what
// it was on every path.
class TSilentScope {
 public:
  explicit TSilentScope(TAnalysis& Component) : FComponent(Component), FWas(Component.SuspendNotify()) {
    Component.SetSuspendNotify(true);
  }
  ~TSilentScope() { FComponent.SetSuspendNotify(FWas); }
  TSilentScope(const TSilentScope&) = delete;
  TSilentScope& operator=(const TSilentScope&) = delete;

 private:
  TAnalysis& FComponent;
  bool FWas;
};

// The sample conversions' flag of a rounding: toward zero unless told otherwise.
inline int RoundingFlag(numeric::TRounding Rounding) {
  switch (Rounding) {
    case numeric::rnTruncNeg: return spl::NSP_TruncNeg;
    case numeric::rnRound: return spl::NSP_Round;
    default: return spl::NSP_TruncZero;
  }
}

}  // namespace sig::detail
