// The wavelet response of a block: the set-up of the library's wavelet state
// and the block rebuilt from its approximation or its details.
// Tested by: dsp/tests/FilterStatesTest.cpp, dsp/tests/WaveletOracleTest.cpp
#include <algorithm>
#include <cstdint>
#include <vector>

#include "dsp/SignalUtils.h"
#include "numeric/MathCore.h"

namespace dsp {

using numeric::RaiseError;
using numeric::TVec;

namespace {

// values := the samples rebuilt from the kept part of their coefficients.
void KeepPart(std::vector<double> &values, TWaveletDecomp Decomp, const spl::WtState &State) {
  spl::nspdWtDecompose(State, values.data(), values.data());
  const auto approximation = static_cast<std::ptrdiff_t>(values.size() >> State.Level);
  if (Decomp == wtApproximation)
    std::fill(values.begin() + approximation, values.end(), 0.0);
  else
    std::fill(values.begin(), values.begin() + approximation, 0.0);
  spl::nspdWtReconstruct(State, values.data(), values.data());
}

}  // namespace

void WaveletInit(std::int32_t DataLength, std::int32_t Parameter1, std::int32_t Parameter2, std::int32_t Level,
                 TWaveletType WaveletType, spl::WtState &State) {
  if (DataLength == 0) RaiseError("Src.Length = 0");
  if (DataLength < 0 || (DataLength & (DataLength - 1)) != 0) RaiseError("DataLength not power of two!");
  const std::int32_t order = numeric::IntLog2(DataLength);
  if (Parameter1 < 1) RaiseError("Parameter1 < 1");
  // The periodic transform goes down to a single approximation coefficient,
  // whatever the filter's length.
  if (Level > order) RaiseError("Level > LagestLog2(Src.Length)!");
  spl::nspdWtInit(Parameter1, Parameter2, order, Level, State, static_cast<int>(WaveletType) + 1);
}

void WaveletFilter(const TVec &Src, TVec &Dst, TWaveletDecomp Decomp, const spl::WtState &State) {
  if (!State.Initialized) RaiseError("not WaveletState.Initialized");
  const std::int32_t n = Src.Length();
  if (n != (std::int32_t{1} << State.DataOrder)) RaiseError("Src.Length <> WaveletState length");
  const bool complex = Src.Complex();
  std::vector<double> re(static_cast<std::size_t>(n)), im;
  if (complex) {
    im.resize(re.size());
    for (std::int32_t i = 0; i < n; ++i) {
      re[static_cast<std::size_t>(i)] = Src.CValues()[i].Re;
      im[static_cast<std::size_t>(i)] = Src.CValues()[i].Im;
    }
  } else {
    std::copy(Src.Values(), Src.Values() + n, re.begin());
  }
  KeepPart(re, Decomp, State);
  if (complex) KeepPart(im, Decomp, State);
  Dst.Size(n, complex);
  if (complex) {
    for (std::int32_t i = 0; i < n; ++i)
      Dst.CValues()[i] = {re[static_cast<std::size_t>(i)], im[static_cast<std::size_t>(i)]};
  } else {
    std::copy(re.begin(), re.end(), Dst.Values());
  }
}

}  // namespace dsp
