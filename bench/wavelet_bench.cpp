// Times the wavelet response of the signal filter on one block of 2^16 samples of the
// benchmarks' noise (bench/LcgNoise.h) at 6 levels, the block rebuilt from its approximation
// alone or from its details alone, for the wavelets the peer has too. A case is named after the
// peer's wavelet and the part: haar-approx, db4-detail, sym7-approx, coif5-detail,
// bior3.9-approx, ... The filter sets its wavelet state up at the first block and keeps it, as
// it does block after block. bench/wavelet_vs_pywt.py times pywt's wavedec and waverec in turns
// with these on one pinned core (wavelet_bench --serve, bench/TurnServer.h).
#include <stdexcept>
#include <string>
#include <vector>

#include "LcgNoise.h"
#include "TurnServer.h"
#include "signal/processing/SignalFilter.h"

namespace {

constexpr int kSamples = 1 << 16;
constexpr int kLevels = 6;

class TWaveletCase : public orvel_bench::TTurnCase {
 public:
  TWaveletCase(dsp::TWaveletType Wavelet, int P1, int P2, dsp::TWaveletDecomp Part) {
    orvel_bench::LcgNoise(FInput.Data(), kSamples);
    FFilter.SetInput(&FInput);
    FFilter.SetResponse(sig::rstWavelet);
    FFilter.SetWavelet(Wavelet);
    FFilter.SetWaveletP1(P1);
    FFilter.SetWaveletP2(P2);
    FFilter.SetOrder(kLevels);
    FFilter.SetWaveletDecomp(Part);
  }
  void Run() override {
    FFilter.Update();
    if (!FFilter.Designed()) throw std::runtime_error("not set up: " + FFilter.ErrorText());
  }
  std::vector<double> Output() override {
    return orvel_bench::Copied(FFilter.Data());
  }

 private:
  sig::TSignal FInput;
  sig::TSignalFilter FFilter;
};

}  // namespace

int main(int argc, char** argv) {
  struct TWavelet {
    const char* Name;
    dsp::TWaveletType Type;
    int P1, P2;
  };
  const TWavelet wavelets[] = {{"haar", dsp::wtHaar, 1, 1},     {"db4", dsp::wtDaublet, 4, 1},
                               {"db10", dsp::wtDaublet, 10, 1}, {"sym7", dsp::wtSymmlet, 7, 1},
                               {"coif5", dsp::wtCoiflet, 5, 1}, {"bior3.9", dsp::wtBSpline, 3, 9}};
  orvel_bench::TTurnCases cases;
  for (const TWavelet& w : wavelets)
    for (const auto& part : {std::pair{"approx", dsp::wtApproximation}, std::pair{"detail", dsp::wtDetail}}) {
      // A named copy: clang before 16 captures no structured binding.
      const auto decomp = part.second;
      cases.emplace_back(std::string(w.Name) + "-" + part.first,
                         [w, decomp] { return std::make_unique<TWaveletCase>(w.Type, w.P1, w.P2, decomp); });
    }
  return orvel_bench::TurnMain(argc, argv, cases);
}
