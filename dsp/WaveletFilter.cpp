// The wavelet response of a block: the set-up of the library's wavelet state
// and the block rebuilt from its approximation or its details.
// Tested by: dsp/tests/WaveletFilterTest.cpp, dsp/tests/FilterStatesTest.cpp,
// dsp/tests/WaveletOracleTest.cpp
#include <algorithm>
#include <cstdint>
#include <vector>

#include "dsp/SignalUtils.h"
#include "numeric/MathCore.h"

namespace dsp {

using numeric::RaiseError;
using numeric::TVec;

namespace {

// dst := the n samples of src rebuilt from the kept part of their
// coefficients (dst may be src).
void KeepPart(const double* src, double* dst, std::int32_t n, TWaveletDecomp Decomp, spl::WtState& State) {
  spl::nspdWtDecompose(State, src, dst);
  const std::int32_t approximation = n >> State.Level;
  if (Decomp == wtApproximation)
    std::fill(dst + approximation, dst + n, 0.0);
  else
    std::fill(dst, dst + approximation, 0.0);
  spl::nspdWtReconstruct(State, dst, dst);
}

}  // namespace

void WaveletInit(std::int32_t DataLength, std::int32_t Parameter1, std::int32_t Parameter2, std::int32_t Level,
                 TWaveletType WaveletType, spl::WtState& State) {
  if (DataLength == 0) RaiseError("Src.Length = 0");
  if (DataLength < 0 || (DataLength & (DataLength - 1)) != 0) RaiseError("DataLength not power of two!");
  const std::int32_t order = numeric::IntLog2(DataLength);
  if (Parameter1 < 1) RaiseError("Parameter1 < 1");
  // The periodic transform goes down to a single approximation coefficient,
  // whatever the filter's length.
  if (Level > order) RaiseError("Level > LagestLog2(Src.Length)!");
  spl::nspdWtInit(Parameter1, Parameter2, order, Level, State, static_cast<int>(WaveletType) + 1);
}

void WaveletFilter(const TVec& Src, TVec& Dst, TWaveletDecomp Decomp, spl::WtState& State) {
  if (!State.Initialized) RaiseError("not WaveletState.Initialized");
  const std::int32_t n = Src.Length();
  if (n != (std::int32_t{1} << State.DataOrder)) RaiseError("Src.Length <> WaveletState length");
  if (!Src.Complex()) {
    if (&Dst != &Src) Dst.Size(n, false);
    KeepPart(Src.Values(), Dst.Values(), n, Decomp, State);
    return;
  }
  // The filters are real: the real and the imaginary parts go each on their own.
  std::vector<double> re(static_cast<std::size_t>(n)), im(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    re[static_cast<std::size_t>(i)] = Src.CValues()[i].Re;
    im[static_cast<std::size_t>(i)] = Src.CValues()[i].Im;
  }
  KeepPart(re.data(), re.data(), n, Decomp, State);
  KeepPart(im.data(), im.data(), n, Decomp, State);
  Dst.Size(n, true);
  for (std::int32_t i = 0; i < n; ++i)
    Dst.CValues()[i] = {re[static_cast<std::size_t>(i)], im[static_cast<std::size_t>(i)]};
}

}  // namespace dsp
