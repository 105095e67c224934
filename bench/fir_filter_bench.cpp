// Times the running filters on 10^6 samples of the benchmarks' noise (bench/LcgNoise.h) in one
// block: FirFilter with 64 and 512 taps h[k] = sin(0.3 (k + 1)) / (k + 1), and IirFilter with the
// 6th-order Butterworth low-pass at 0.2 of the Nyquist frequency (scipy.signal.butter(6, 0.2)).
//   Fir/64, Fir/512, IirButter6
// Each runs on from block to block, as over one signal of all the blocks (the figure "blocks"
// counts them); the output is the last block. bench/fir_filter_vs_scipy.py times scipy.signal in
// turns with these on one pinned core (fir_filter_bench --serve, bench/TurnServer.h).
#include <cmath>
#include <vector>

#include "LcgNoise.h"
#include "TurnServer.h"
#include "dsp/SignalUtils.h"
#include "platform/spl/FftPlanning.h"

namespace {

constexpr int kSamples = 1000000;

class TFilterCase : public orvel_bench::TTurnCase {
 public:
  TFilterCase() { orvel_bench::LcgNoise(FX, kSamples); }
  std::vector<double> Output() override { return orvel_bench::Copied(FY); }
  std::map<std::string, double> Info() override { return {{"blocks", FBlocks}}; }

 protected:
  numeric::TVec FX, FY;
  int FBlocks = 0;
};

class TFir : public TFilterCase {
 public:
  explicit TFir(int Taps) {
    numeric::TVec h;
    h.Size(Taps, false);
    for (int k = 0; k < Taps; ++k) h.Values()[k] = std::sin(0.3 * (k + 1)) / (k + 1);
    dsp::FirInitState(h, FState, false);
    // Plans the transforms a long filter uses, and waits for the measured plans.
    Run();
    spl::WaitForFftPlans();
  }
  void Run() override {
    dsp::FirFilter(FX, FY, FState);
    ++FBlocks;
  }

 private:
  dsp::TFirState FState;
};

class TIirButter6 : public TFilterCase {
 public:
  TIirButter6() {
    // scipy.signal.butter(6, 0.2): numerator, then denominator.
    const double taps[] = {0.00034053765272012797, 0.0020432259163207676, 0.0051080647908019194,
                           0.0068107530544025598,  0.0051080647908019194, 0.0020432259163207676,
                           0.00034053765272012797, 1,                     -3.5794347983311914,
                           5.6586671659336236,     -4.9654152287785678,   2.529494905841446,
                           -0.70527411450990019,   0.083756479618678881};
    numeric::TVec h;
    h.SetIt(false, taps);
    dsp::IirInitState(h, FState, false);
  }
  void Run() override {
    dsp::IirFilter(FX, FY, FState);
    ++FBlocks;
  }

 private:
  dsp::TIirState FState;
};

}  // namespace

int main(int argc, char** argv) {
  return orvel_bench::TurnMain(argc, argv,
                               {{"Fir/64", [] { return std::make_unique<TFir>(64); }},
                                {"Fir/512", [] { return std::make_unique<TFir>(512); }},
                                {"IirButter6", [] { return std::make_unique<TIirButter6>(); }}});
}
