// Times the signal filter and the sampling-rate converter, each on one block of 10^6 samples of
// the benchmarks' noise (bench/LcgNoise.h):
//   Fir2001      a filter component with 2001 external taps h[k] = sin(0.3 (k + 1)) / (k + 1).
//   IirButter8   a filter component that designs the 8th-order Butterworth low-pass at 0.2 of
//                the Nyquist frequency; its coefficients are among its figures (b0 .. b8,
//                a0 .. a8), for the peer to run the very same recursion.
//   Rate3over2   the rate converter at factor 1.5 (its default ripple and transition), the
//                block at 48 kHz.
// and, untimed by the script but made alike, the converter's answer to a tone of amplitude 1 at
// 48 kHz (10^6 samples), from which the script reads its sharpness and gain:
//   Rate3over2Tone/F   F in Hz.
// The outputs are the last block's; the filter runs on from block to block, as over one signal
// of all the blocks (the figure "blocks" counts them). bench/signal_filters_vs_scipy.py times scipy.signal in
// turns with these on one pinned core (signal_filters_bench --serve, bench/TurnServer.h).
#include <cmath>
#include <string>
#include <vector>

#include "LcgNoise.h"
#include "SettledFftPlans.h"
#include "TurnServer.h"
#include "numeric/MathCore.h"
#include "signal/processing/RateConverter.h"
#include "signal/processing/SignalFilter.h"

namespace {

constexpr int kSamples = 1000000;
constexpr double kRate = 48000.0;


class TFilterCase : public orvel_bench::TTurnCase {
 public:
  TFilterCase() {
    orvel_bench::LcgNoise(FInput.Data(), kSamples);
    FFilter.SetInput(&FInput);
  }
  void Run() override {
    FFilter.Update();
    if (!FFilter.Designed()) throw std::runtime_error("not designed: " + FFilter.ErrorText());
    ++FBlocks;
  }
  std::vector<double> Output() override { return orvel_bench::Copied(FFilter.Data()); }
  std::map<std::string, double> Info() override { return {{"blocks", FBlocks}}; }

 protected:
  int FBlocks = 0;
  sig::TSignal FInput;
  sig::TSignalFilter FFilter;
};

class TFir2001 : public TFilterCase {
 public:
  TFir2001() {
    FFilter.SetResponse(sig::rstFIR);
    FFilter.SetExternalTaps(true);
    numeric::TVec taps;
    taps.Size(2001, false);
    for (int k = 0; k < 2001; ++k) taps.Values()[k] = std::sin(0.3 * (k + 1)) / (k + 1);
    FFilter.SetTaps(taps);
    // Plans the transforms of the long filter and waits for the measured plans.
    Run();
    orvel_bench::SettleFftPlans();
  }
};

class TIirButter8 : public TFilterCase {
 public:
  TIirButter8() {
    FFilter.SetResponse(sig::rstIIR);
    FFilter.SetAutoFilterOrder(false);
    FFilter.SetOrder(8);
    FFilter.Filters().AddEmptyTemplate("low-pass");
    sig::TFilterBand pass, stop;
    pass.Stop = 0.2;
    pass.Gain = 1;
    pass.Ripple = 1;
    stop.Start = 0.3;
    stop.Stop = 1;
    stop.Ripple = 40;
    FFilter.Filters().Template().AddBand(pass);
    FFilter.Filters().Template().AddBand(stop);
    Run();
  }
  std::map<std::string, double> Info() override {
    // The running IIR's taps: the numerator, then the denominator of the same length.
    const numeric::TVec& taps = FFilter.Taps();
    const int half = taps.Length() / 2;
    std::map<std::string, double> info = TFilterCase::Info();
    for (int k = 0; k < half; ++k) {
      info["b" + std::to_string(k)] = taps.Values()[k];
      info["a" + std::to_string(k)] = taps.Values()[half + k];
    }
    return info;
  }
};

class TRate3over2 : public orvel_bench::TTurnCase {
 public:
  // ToneHz 0: the noise.
  explicit TRate3over2(double ToneHz) {
    if (ToneHz == 0) {
      orvel_bench::LcgNoise(FInput.Data(), kSamples);
    } else {
      FInput.Data().Size(kSamples, false);
      for (int j = 0; j < kSamples; ++j) FInput.Data().Values()[j] = std::cos(2 * numeric::PI * ToneHz * j / kRate);
    }
    FInput.SetSamplingFrequency(kRate);
    FConverter.SetFactor(1.5);
    FConverter.SetInput(&FInput);
  }
  void Run() override { FConverter.Update(); }
  std::vector<double> Output() override { return orvel_bench::Copied(FConverter.Data()); }
  std::map<std::string, double> Info() override {
    return {{"rate", FConverter.SamplingFrequency()}, {"ripple", FConverter.Ripple()},
            {"transition", FConverter.TransBW()}};
  }

 private:
  sig::TSignal FInput;
  sig::TSignalRateConverter FConverter;
};

}  // namespace

int main(int argc, char** argv) {
  orvel_bench::TTurnCases cases{{"Fir2001", orvel_bench::MakeCase<TFir2001>()},
                                {"IirButter8", orvel_bench::MakeCase<TIirButter8>()},
                                {"Rate3over2", orvel_bench::MakeCase<TRate3over2>(0.0)}};
  for (const int hz : {1000, 9000, 15000, 22000})
    cases.emplace_back("Rate3over2Tone/" + std::to_string(hz),
                       orvel_bench::MakeCase<TRate3over2>(static_cast<double>(hz)));
  return orvel_bench::TurnMain(argc, argv, cases);
}
