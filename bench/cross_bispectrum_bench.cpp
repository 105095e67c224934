// Times the cross-spectrum and bispectrum analysers on the benchmarks' noise (bench/LcgNoise.h):
//   CrossWelch       60 s at 48 kHz (2 880 000 samples) of x and of y[j] = (x[j] + x[j - 1]) / 2
//                    as 4096-sample frames with 50 % overlap (1405 frames), each put into the
//                    input and the output and updated: Hann window, avLinearInf, the coherence
//                    shown (the cross and both power spectra are averaged on the way). Output:
//                    the coherence.
//   BispectrumFrame  one update of an 8192-sample frame (the next slice of the noise, 4096
//                    lines) into the running average of the frames before it (16 at set-up):
//                    modified bicoherence of the whole principal domain (2049 x 2048 pairs),
//                    the row at 1000 Hz shown. Output: the bicoherence matrix, row by row.
//                    Figures: MatrixMB, what the averages and the result hold; PeakRssMB, the
//                    process's largest resident size; frames, those averaged.
// bench/cross_bispectrum_vs_scipy.py times scipy's coherence and numpy's products in turns with
// these on one pinned core (cross_bispectrum_bench --serve, bench/TurnServer.h).
#include <sys/resource.h>

#include <vector>

#include "LcgNoise.h"
#include "SettledFftPlans.h"
#include "TurnServer.h"
#include "signal/analyzers/BispectrumAnalyzer.h"
#include "signal/analyzers/CrossSpectrumAnalyzer.h"
#include "signal/analyzers/SpectrumStats.h"

namespace {

double PeakRssMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

class TCrossWelch : public orvel_bench::TTurnCase {
 public:
  TCrossWelch() {
    orvel_bench::LcgNoise(FX, kTotal);
    FY.Size(kTotal, false);
    FY.Values()[0] = FX.Values()[0] / 2;
    for (int j = 1; j < kTotal; ++j) FY.Values()[j] = (FX.Values()[j] + FX.Values()[j - 1]) / 2;
    for (sig::TSignal* s : {&FInput, &FOutput}) {
      s->Data().Size(kFrame, false);
      s->SetSamplingFrequency(48000.0);
    }
    FAnalyzer.SetInput(&FInput);
    FAnalyzer.SetOutput(&FOutput);
    FAnalyzer.SetWindow(dsp::wtHanning);
    FAnalyzer.CrossAnalyzer().SetTransform(sig::ctCoherence);
    FAnalyzer.Update();
    orvel_bench::SettleFftPlans();
  }
  void Run() override {
    FAnalyzer.ResetAveraging();
    FFrames = 0;
    for (int start = 0; start + kFrame <= kTotal; start += kFrame / 2, ++FFrames) {
      FInput.Data().Copy(FX, start, 0, kFrame);
      FOutput.Data().Copy(FY, start, 0, kFrame);
      FAnalyzer.Update();
    }
  }
  std::vector<double> Output() override {
    const numeric::TVec& a = FAnalyzer.Amplt();
    return orvel_bench::Copied(a);
  }
  std::map<std::string, double> Info() override { return {{"frames", FFrames}}; }

 private:
  static constexpr int kTotal = 60 * 48000, kFrame = 4096;
  numeric::TVec FX, FY;
  sig::TSignal FInput, FOutput;
  sig::TCrossSpectrumAnalyzer FAnalyzer;
  int FFrames = 0;
};

class TBispectrumFrame : public orvel_bench::TTurnCase {
 public:
  TBispectrumFrame() {
    orvel_bench::LcgNoise(FNoise, kFrame * kSlices);
    FInput.Data().Size(kFrame, false);
    FInput.SetSamplingFrequency(8192.0);
    FAnalyzer.SetInput(&FInput);
    Run();
    orvel_bench::SettleFftPlans();
    FAnalyzer.BiAnalyzer().SetFrequency(1000.0);
    for (int f = 0; f < 16; ++f) Run();
  }
  void Run() override {
    FInput.Data().Copy(FNoise, (FSlice++ % kSlices) * kFrame, 0, kFrame);
    FAnalyzer.Update();
  }
  std::vector<double> Output() override {
    const numeric::TMtx& m = FAnalyzer.BiAnalyzer().Bispectrum();
    return std::vector<double>(m.Values(), m.Values() + m.ElementCount() * (m.Complex() ? 2 : 1));
  }
  std::map<std::string, double> Info() override {
    const numeric::TMtx& m = FAnalyzer.BiAnalyzer().Bispectrum();
    // B (complex), N and the result, each of the result's shape.
    return {{"MatrixMB", static_cast<double>(m.ElementCount()) * (16 + 8 + 8) / (1 << 20)},
            {"PeakRssMB", PeakRssMB()},
            {"rows", m.Rows()},
            {"cols", m.Cols()},
            {"slice", FSlice}};
  }

 private:
  static constexpr int kFrame = 8192, kSlices = 64;
  numeric::TVec FNoise;
  sig::TSignal FInput;
  sig::TBiSpectrumAnalyzer FAnalyzer;
  int FSlice = 0;
};

}  // namespace

int main(int argc, char** argv) {
  return orvel_bench::TurnMain(argc, argv,
                               {{"CrossWelch", [] { return std::make_unique<TCrossWelch>(); }},
                                {"BispectrumFrame", [] { return std::make_unique<TBispectrumFrame>(); }}});
}
