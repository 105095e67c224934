// TSignalMux and TSignalDemux: interleaving channels and taking one out.
// Tested by: signal/tests/SignalChannelsTest.cpp.
#include "signal/processing/SignalChannels.h"

#include <algorithm>
#include <string>

#include "numeric/MathCore.h"
#include "signal/core/SignalCollections.h"

namespace sig {

// --- TSignalMux ------------------------------------------------------------

const classlib::TClassInfo& TSignalMux::StaticClassInfo() {
  // Built once, on the first call; Inputs is registered as a sub-object, and InputStored decides
  // whether it is stored.
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalMux>("TSignalMux", TSignal::StaticClassInfo())
          .SubObject("Inputs", [](const TSignalMux& m) { return m.Inputs(); })
          .Stored(&TSignalMux::InputStored)
          .Creatable()
          .Build();
  return info;
}

TSignalMux::TSignalMux(classlib::TComponent* AOwner) : TSignal(AOwner) {
  SetMultiChannel(true);
  SetUsesInputs(true);
}

std::int32_t TSignalMux::GetChannelCount() const {
  // No inputs make no channels, but a count of 0 would divide the timing
  // by zero.
  return Inputs() != nullptr ? std::max(Inputs()->Count(), 1) : 1;
}

// The base preparation runs first, so the channel count set after it is the one that stands for
// the update.
void TSignalMux::PrepareUpdate() {
  TSignal::PrepareUpdate();
  // The timing counts the interleaved channels.
  SetChannelCount(GetChannelCount());
}

// Input 0 sets the block length; every input's sample j lands at slot j n + i, so inputs a0 a1 a2
// and b0 b1 b2 give a0 b0 a1 b1 a2 b2.
std::uint8_t TSignalMux::InternalUpdate() {
  const std::int32_t n = Inputs()->Count();
  // No inputs at all is refused with the same text as a missing first input.
  if (n == 0) numeric::RaiseError("Inputs[0] = nil!");
  for (std::int32_t i = 0; i < n; ++i)
    if (Inputs()->Items(i)->Input() == nullptr) numeric::RaiseError("Inputs[" + std::to_string(i) + "] = nil!");
  const std::int32_t length = Inputs()->Items(0)->Input()->Length();
  // Length() / n below equals this length, so each input is checked against input 0.
  SetLength(length * n);
  numeric::TVec& data = Data();
  // A complex sample is a pair of doubles, so every index is scaled by the width.
  const std::int32_t width = data.Complex() ? 2 : 1;
  double* out = data.Values();
  for (std::int32_t i = 0; i < n; ++i) {
    const TSignal& input = *Inputs()->Items(i)->Input();
    const std::string item = "Inputs[" + std::to_string(i) + "]";
    // Each input is checked just before its copy, so when input i is refused the inputs before it
    // are already written.
    if (input.Data().Complex() != data.Complex()) numeric::RaiseError(item + ".Input.Complex <> Self.Complex!");
    if (input.Data().Length() != Length() / n) numeric::RaiseError(item + ".Input.Length <> Self.Length!");
    const double* in = input.Data().Values();
    // With n = 3, sample j = 2 of input i = 1 goes to slot 2 x 3 + 1 = 7, which is doubles 14 and
    // 15 when complex.
    for (std::int32_t j = 0; j < length; ++j)
      std::copy_n(in + static_cast<std::ptrdiff_t>(j) * width, width,
                  out + (static_cast<std::ptrdiff_t>(j) * n + i) * width);
  }
  return 0;
}

// --- TSignalDemux ----------------------------------------------------------

const classlib::TClassInfo& TSignalDemux::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalDemux>("TSignalDemux", TSignal::StaticClassInfo())
          .Property(
              "Input", [](const TSignalDemux& d) { return d.InputSignal(); },
              [](TSignalDemux& d, TSignal* v) { d.SetInput(v); })
          .Stored(&TSignalDemux::InputStored)
          .Property("Channel", &TSignalDemux::Channel, &TSignalDemux::SetChannel)
          .Creatable()
          .Build();
  return info;
}

TSignalDemux::TSignalDemux(classlib::TComponent* AOwner) : TSignal(AOwner) { SetUsesInputs(true); }

std::uint8_t TSignalDemux::InternalUpdate() {
  const TSignal* input = InputSignal();
  if (input == nullptr) numeric::RaiseError("Input = nil!");
  // The output is one channel; with a three-channel input and Channel 1 it takes input samples 1,
  // 4, 7, and so on.
  SetChannelCount(1);
  Data().DownSample(input->Data(), input->ChannelCount(), FChannel);
  return 0;
}

}  // namespace sig
