// The bridge to the filter-design library: its Remez design and its length
// estimate, fed from a design workspace.
// Tested by: tests/DesignOracleTest.cpp, tests/DesignTest.cpp,
// tests/GeneratorParametersTest.cpp
#include "workbench/logic/Classes_Remez_Library.h"

#include <array>
#include <span>
#include <string>
#include <utility>

#include "dsp/OptimalFIR.h"
#include "numeric/Numora.h"
#include "platform/lapack/Remez.h"

namespace workbench::detail {

namespace {

// The library takes the deviations themselves as the band weights, in the
// order of the bands.
std::array<double, 3> LibraryDeviations(const TDesignWorkspace& ws, std::uint8_t filterType) {
  const double pass = 2 * ws.PassDeviation;
  switch (filterType) {
    case ftLowPass: return {pass, ws.StopDeviation1, 0};
    case ftHighPass: return {ws.StopDeviation1, pass, 0};
    case ftBandPass: return {ws.StopDeviation1, pass, ws.StopDeviation2};
    default: return {pass, ws.StopDeviation1, pass};
  }
}

int BandsOf(std::uint8_t filterType) { return (filterType == ftLowPass || filterType == ftHighPass) ? 2 : 3; }

// Why a library design of `taps` taps failed with `status`, in the words the
// user can act on: the attenuation, the order or the bands.
std::string FailureReason(const TDesignWorkspace& ws, std::uint8_t filterType, int taps, std::int32_t status) {
  switch (status) {
    case lapack::RemezNoConvergence: {
      // An attenuation whose estimate passes the order limit is one no
      // allowed order reaches; say so rather than blame the exchange alone.
      const int needed = LibraryOrderEstimate(ws, filterType);
      if (needed >= MaxFilterOrder)
        return std::string(msgLibraryOrderNeeded) + std::to_string(needed) + msgLibraryOrderLimit +
               std::to_string(MaxFilterOrder - 1);
      return msgLibraryNoConvergence;
    }
    case lapack::RemezGridTooSmall: return msgLibraryGridTooSmall;
    case lapack::RemezBadInput:
      // A symmetric response of even length is 0 at the Nyquist frequency,
      // so it cannot pass a last band that must.
      if (taps % 2 == 0 && ws.BandGains[static_cast<std::size_t>(BandsOf(filterType) - 1)] != 0)
        return msgLibraryEvenOrder;
      return msgLibraryBadInput;
    case lapack::RemezBreakdown: return msgLibraryBreakdown;
    default: return msgLibraryStatus + std::to_string(status);
  }
}

}  // namespace

bool LibraryImpulseResponse(TDesignWorkspace& ws, std::uint8_t filterType, int taps, std::stop_token stop) {
  const int bands = BandsOf(filterType);
  std::array<double, 6> edges = ws.BandEdges;  // the library divides them in place
  const std::array<double, 3> deviations = LibraryDeviations(ws, filterType);
  numeric::TCachedVec h;
  h->SetLength(taps);
  double achieved = 0;
  const std::int32_t status = dsp::RemezImpulse(
      std::span(h->Values(), static_cast<std::size_t>(taps)), std::span(edges).first(2 * bands),
      std::span(ws.BandGains).first(bands), std::span(deviations).first(bands), dsp::rtMultiband, achieved, 1.0,
      false, ws.GridDensity, std::move(stop));
  for (int i = 0; i < taps; ++i) ws.ImpulseResponse[i] = h->Values()[i];
  if (status < dsp::RemezStatusLimit.load()) return true;
  if (status == lapack::RemezStopped) return false;
  ws.LibraryFailure = FailureReason(ws, filterType, taps, status);
  return false;
}

int LibraryOrderEstimate(const TDesignWorkspace& ws, std::uint8_t filterType) {
  const int bands = BandsOf(filterType);
  const std::array<double, 3> deviations = LibraryDeviations(ws, filterType);
  numeric::TCachedVec weights;  // filled by the estimate, not used
  return dsp::RemezOrder(std::span(ws.BandEdges).first(2 * bands), std::span(ws.BandGains).first(bands),
                         std::span(deviations).first(bands), *weights, 1.0);
}

}  // namespace workbench::detail
