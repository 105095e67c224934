// Times the spectrum analyser on the benchmarks' noise (bench/LcgNoise.h), at 48 kHz:
//   PowerHann/N        one Update of N samples (2^20, and 10^6 padded to 2^20 points): spPower,
//                      Hann window, no phase (pmIgnore), the mean removed (DCDump, the default).
//   AmpltPhaseHann/N   the same with spAmplt and the phase (pm360, the default).
//   Welch              60 s (2 880 000 samples) as 4096-sample frames with 50 % overlap (1405
//                      frames), each put into the input and updated: spPower, Hann, no phase,
//                      avLinearInf.
//   LargestPeaks       one Update of 2^20 samples: ten tones (tone k at line 1000 + 40000 k +
//                      0.37 k, amplitude 1 / (k + 1)) over the noise times 1e-3; spAmplt,
//                      rectangular window, the ten largest peaks (ptLargest) refined by
//                      imNumeric at ip8 (1e-8 of a line), then each mark's phase read at its
//                      refined frequency.
// Outputs: Amplt (then Phase) of the last update; for LargestPeaks, each mark's frequency in
// lines, amplitude and phase. bench/spectrum_analyzer_vs_scipy.py times scipy in turns with these
// on one pinned core (spectrum_analyzer_bench --serve, bench/TurnServer.h).
#include <cmath>
#include <string>
#include <vector>

#include "LcgNoise.h"
#include "SettledFftPlans.h"
#include "TurnServer.h"
#include "numeric/MathCore.h"
#include "signal/core/MarkList.h"
#include "signal/analyzers/SpectrumAnalyzer.h"
#include "signal/analyzers/SpectrumPeaks.h"
#include "signal/analyzers/SpectrumStats.h"

namespace {

constexpr double kRate = 48000.0;


class TUpdate : public orvel_bench::TTurnCase {
 public:
  TUpdate(int N, bool WithPhase) {
    orvel_bench::LcgNoise(FInput.Data(), N);
    FInput.SetSamplingFrequency(kRate);
    FAnalyzer.SetInput(&FInput);
    FAnalyzer.SetWindow(dsp::wtHanning);
    FAnalyzer.SetSpectrumType(WithPhase ? dsp::spAmplt : dsp::spPower);
    FAnalyzer.SetPhaseMode(WithPhase ? sig::pm360 : sig::pmIgnore);
    // Plans the transform and waits for its measured plan.
    FAnalyzer.Update();
    orvel_bench::SettleFftPlans();
  }
  void Run() override { FAnalyzer.Update(); }
  std::vector<double> Output() override {
    std::vector<double> out = orvel_bench::Copied(FAnalyzer.Amplt());
    const std::vector<double> phase = orvel_bench::Copied(FAnalyzer.Phase());
    out.insert(out.end(), phase.begin(), phase.end());
    return out;
  }
  std::map<std::string, double> Info() override {
    return {{"lines", FAnalyzer.Amplt().Length()}, {"hzres", FAnalyzer.HzRes()}};
  }

 private:
  sig::TSignal FInput;
  sig::TSpectrumAnalyzer FAnalyzer;
};

class TWelch : public orvel_bench::TTurnCase {
 public:
  TWelch() {
    orvel_bench::LcgNoise(FNoise, kTotal);
    FInput.Data().Size(kFrame, false);
    FInput.SetSamplingFrequency(kRate);
    FAnalyzer.SetInput(&FInput);
    FAnalyzer.SetWindow(dsp::wtHanning);
    FAnalyzer.SetSpectrumType(dsp::spPower);
    FAnalyzer.SetPhaseMode(sig::pmIgnore);
    FAnalyzer.Stats().SetAveraging(sig::avLinearInf);
    FAnalyzer.Update();
    orvel_bench::SettleFftPlans();
  }
  void Run() override {
    FAnalyzer.ResetAveraging();
    FFrames = 0;
    for (int start = 0; start + kFrame <= kTotal; start += kFrame / 2, ++FFrames) {
      FInput.Data().Copy(FNoise, start, 0, kFrame);
      FAnalyzer.Update();
    }
  }
  std::vector<double> Output() override { return orvel_bench::Copied(FAnalyzer.Amplt()); }
  std::map<std::string, double> Info() override { return {{"frames", FFrames}}; }

 private:
  static constexpr int kTotal = 60 * 48000, kFrame = 4096;
  numeric::TVec FNoise;
  sig::TSignal FInput;
  sig::TSpectrumAnalyzer FAnalyzer;
  int FFrames = 0;
};

class TLargestPeaks : public orvel_bench::TTurnCase {
 public:
  TLargestPeaks() {
    constexpr int n = 1 << 20;
    orvel_bench::LcgNoise(FInput.Data(), n);
    double* x = FInput.Data().Values();
    for (int j = 0; j < n; ++j) x[j] *= 1e-3;
    for (int k = 0; k < 10; ++k) {
      const double line = 1000.0 + 40000.0 * k + 0.37 * k;
      for (int j = 0; j < n; ++j) x[j] += std::sin(2.0 * numeric::PI * line * j / n) / (k + 1);
    }
    FInput.SetSamplingFrequency(kRate);
    FAnalyzer.SetInput(&FInput);
    FAnalyzer.Peaks().SetTraceMethod(sig::ptLargest);
    FAnalyzer.Peaks().SetLargestCount(10);
    FAnalyzer.Peaks().Interpolation().SetMethod(sig::imNumeric);
    FAnalyzer.Peaks().Interpolation().SetPrecision(sig::ip8);
    FAnalyzer.Update();
    orvel_bench::SettleFftPlans();
  }
  void Run() override {
    FAnalyzer.Update();
    FPhases.clear();
    for (int i = 0; i < FAnalyzer.Marks().Count(); ++i)
      FPhases.push_back(FAnalyzer.PhaseAt(FAnalyzer.Marks().GetMark(i).First));
  }
  std::vector<double> Output() override {
    std::vector<double> out;
    for (int i = 0; i < FAnalyzer.Marks().Count(); ++i) {
      const sig::TMarkRecord m = FAnalyzer.Marks().GetMark(i);
      out.insert(out.end(), {m.First / FAnalyzer.HzRes(), m.Second, FPhases[static_cast<std::size_t>(i)]});
    }
    return out;
  }

 private:
  sig::TSignal FInput;
  sig::TSpectrumAnalyzer FAnalyzer;
  std::vector<double> FPhases;
};

}  // namespace

int main(int argc, char** argv) {
  return orvel_bench::TurnMain(argc, argv,
                               {{"PowerHann/1048576", orvel_bench::MakeCase<TUpdate>(1 << 20, false)},
                                {"PowerHann/1000000", orvel_bench::MakeCase<TUpdate>(1000000, false)},
                                {"AmpltPhaseHann/1048576", orvel_bench::MakeCase<TUpdate>(1 << 20, true)},
                                {"Welch", orvel_bench::MakeCase<TWelch>()},
                                {"LargestPeaks", orvel_bench::MakeCase<TLargestPeaks>()}});
}
