// TBandlimitedInterpolator: the tabulated prototype and the resampling of
// each block.
// Tested by: signal/tests/RateConverterTest.cpp, signal/tests/RateConverterOracleTest.cpp.
#include <algorithm>
#include <cmath>

#include "numeric/MathCore.h"
#include "platform/spl/TableResample.h"
#include "signal/processing/RateConverter.h"
#include "signal/processing/SignalFilter.h"

namespace sig {

namespace {

constexpr double SmallestFactor = 2.22044604925031E-16;
constexpr double LargestFactor = 2147483647.0;

struct TTableRow {
  double Ripple;  // the row serves ripples above this one
  std::int32_t Oversampling;
  double WindowRipple;
  std::int32_t Taps;
};

// Finer tables and longer filters for smaller ripples.
constexpr TTableRow Rows[] = {
    {1E-4, 60, 1E-5, 13}, {1E-5, 400, 1E-8, 17}, {1E-6, 600, 1E-8, 21}, {1E-7, 2000, 1E-9, 27}, {0.0, 10000, 1E-11, 37},
};

}  // namespace

const classlib::TClassInfo& TBandlimitedInterpolator::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TBandlimitedInterpolator>("TBandlimitedInterpolator", TSignal::StaticClassInfo())
          .Property(
              "Input", [](const TBandlimitedInterpolator& b) { return b.InputSignal(); },
              [](TBandlimitedInterpolator& b, TSignal* v) { b.SetInput(v); })
          .Stored(&TBandlimitedInterpolator::InputStored)
          .Property("Ripple", &TBandlimitedInterpolator::Ripple, &TBandlimitedInterpolator::SetRipple, 0.001)
          .Property("ResampleFactor", &TBandlimitedInterpolator::ResampleFactor,
                    &TBandlimitedInterpolator::SetResampleFactor, 1.0)
          .Creatable()
          .Build();
  return info;
}

TBandlimitedInterpolator::TBandlimitedInterpolator(classlib::TComponent* AOwner) : TSignal(AOwner) {
  SetUsesInputs(true);
}

void TBandlimitedInterpolator::SetRipple(double Value) {
  if (Value == FRipple || std::isnan(Value)) return;
  FRipple = std::clamp(Value, 1E-8, 0.001);
  FDesigned = false;
}

void TBandlimitedInterpolator::SetResampleFactor(double Value) {
  if (std::isnan(Value)) return;
  FResampleFactor = std::clamp(Value, SmallestFactor, LargestFactor);
}

void TBandlimitedInterpolator::SetFilterLength(std::int32_t Value) {
  FFilterLength = std::clamp(Value, 3, 10000);
  FDesigned = false;
}

void TBandlimitedInterpolator::Design() {
  FPosition = 0.0;
  FPassBand = 0.8;
  const TTableRow* choice = &Rows[0];
  while (FRipple <= choice->Ripple && choice->Ripple > 0.0) ++choice;
  FOversampling = choice->Oversampling;
  FFilterLength = choice->Taps;
  const std::int32_t taps = FFilterLength;
  const std::int32_t os = FOversampling;
  // The ideal low-pass over taps + 2 input samples, so that the Kaiser
  // window's zeros fall one sample outside the taps.
  const double edges[2] = {FPassBand, std::max(1.0, FPassBand)};
  numeric::TVec h;
  dsp::IdealImpulseStep(taps + 2, h, edges, 0.0, 1.0 / os, dsp::fltLowpass, 2.0);
  dsp::ApplyWindow(h, dsp::wtKaiser, false, dsp::KaiserBetaFromRipple(choice->WindowRipple), 0, -1);
  // The first input sample's points go; the table runs over taps input
  // samples and keeps the window's zero at its end, so that every weight a
  // read needs lies inside it.
  const double* points = h.Values() + os;
  const std::size_t row = static_cast<std::size_t>(taps);
  FTable.assign(static_cast<std::size_t>(os) * row, 0.0);
  FSlopes.assign(static_cast<std::size_t>(os) * row, 0.0);
  for (std::int32_t j = 0; j < os; ++j)
    for (std::int32_t m = 0; m < taps; ++m) {
      const std::size_t at = static_cast<std::size_t>(j + m * os);
      const std::size_t to = static_cast<std::size_t>(j) * row + static_cast<std::size_t>(m);
      FTable[to] = points[at];
      FSlopes[to] = points[at + 1] - points[at];
    }
  FHistory.assign(static_cast<std::size_t>(taps), 0.0);
  FHistoryComplex = false;
  FDesigned = true;
}

std::uint8_t TBandlimitedInterpolator::InternalUpdate() {
  TSignal* input = InputSignal();
  if (input == nullptr) numeric::RaiseError("Input = nil!");
  if (input->ChannelCount() > 1) numeric::RaiseError(MultiChannelRefusal);
  if (!FDesigned) Design();
  const numeric::TVec& src = input->Data();
  const std::int32_t taps = FFilterLength;
  const std::int32_t n = src.Length();
  const double r = FResampleFactor;
  double p = FPosition;
  if (n < taps) numeric::RaiseError("Input.Length < FilterLength");
  // Outputs fall at t = p + i / r up to the block's end; a read position
  // beyond the block gives none.
  const double outputs = p > n ? 0.0 : std::trunc((n - p) * r) + 1.0;
  if (outputs > static_cast<double>(MaxOutputLength))
    numeric::RaiseError("Band-limited interpolator: an output block of " + numeric::SampleToStr(outputs) +
                        " samples exceeds the limit of " + std::to_string(MaxOutputLength) + "!");
  const bool complex = src.Complex();
  const std::size_t width = complex ? 2 : 1;
  const std::size_t keep = static_cast<std::size_t>(taps) * width;
  if (complex != FHistoryComplex || FHistory.size() != keep) {
    // The other kind of data starts a new signal.
    FHistory.assign(keep, 0.0);
    FHistoryComplex = complex;
  }
  // The samples read are the history, then the block. Reads from the block
  // alone (the first sample at or past the history) take it where it lies;
  // the few that start in the history read a copy of it and the block's
  // first taps (the block holds at least that many).
  const std::size_t head = 2 * keep;
  FHead.resize(head);
  std::copy(FHistory.begin(), FHistory.end(), FHead.begin());
  std::copy(src.Values(), src.Values() + keep, FHead.begin() + static_cast<std::ptrdiff_t>(keep));

  const std::int32_t count = static_cast<std::int32_t>(outputs);
  numeric::TVec& out = Data();
  out.Size(count, complex);
  spl::TableResampleTable table;
  table.Table = FTable.data();
  table.Slopes = FSlopes.data();
  table.Taps = taps;
  table.Oversampling = FOversampling;
  spl::TableResampleSpan span;
  span.Position = p;
  span.Factor = r;
  span.Limit = static_cast<double>(n);
  span.From = 0;
  span.To = count;
  const std::int32_t fromBlock = spl::nspTableResampleReaching(span, taps);
  const auto resample = complex ? spl::nspzbTableResample : spl::nspdbTableResample;
  span.To = fromBlock;
  resample(table, span, FHead.data(), 0, out.Values());
  span.From = fromBlock;
  span.To = count;
  resample(table, span, src.Values(), taps, out.Values() + static_cast<std::size_t>(fromBlock) * width);
  // The last taps' worth of samples reach into the next block.
  std::copy(src.Values() + (static_cast<std::size_t>(n) - static_cast<std::size_t>(taps)) * width,
            src.Values() + static_cast<std::size_t>(n) * width, FHistory.begin());
  p += count / r - n;
  FPosition = p < 0.0 ? 0.0 : p;
  SetSamplingFrequency(input->SamplingFrequency() * r);
  return 0;
}

}  // namespace sig
