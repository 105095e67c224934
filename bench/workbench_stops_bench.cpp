// How long a long step's work runs between two looks at its stop, over a
// history of 16 M bars by default: what a Cancel, a window's close or the
// program's end waits for at most once the work has been told to stop.
//   Spectrum/<method>  the spectrum window's update of the analyser (its
//                      settings: power spectrum, the mean removed, no phase,
//                      padded to a power of two) over the closes of every bar,
//                      then the frequency chart's points written, as the
//                      window's worker does: each interval between two looks
//                      (the analyser's stages up to its transform, the look
//                      after the transform, the update's end, the points'
//                      end), with the rectangular window the window starts
//                      with and with a Hanning window, which the parameter
//                      form may choose (its build is a stage of its own);
//                      once each, the form's other methods: Burg's model (of
//                      the analyser's order 100), chirp-z and cepstrum, the
//                      first two on whatever FFT plans they have then.
//   Row/<taps>         a comparison row's output over the closes by a filter
//                      of that many taps: the longest block between looks.
//   Design/<method>    a comparison row's design of the longest order
//                      (1 499), stopped at nine moments of its course: the
//                      longest time from the stop to the design's return.
// No peer runs beside it: no other program stops its work so. Each figure is
// the longest over --runs runs (default 3), each run's in brackets after it,
// on one pinned core (ORVEL_BENCH_CPU, else the last core this process may
// use), with the kernel's transparent huge-page mode printed first; the FFT
// plans are measured before (bench/SettledFftPlans.h), as the window has
// them made ahead while the user picks the range.
//
//   workbench_stops_bench [--bars=16000000] [--runs=3]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CpuPinning.h"
#include "LcgNoise.h"
#include "SettledFftPlans.h"
#include "analysis_ui/matrices/NumoraKiv.h"
#include "platform/classlib/LargeBlocks.h"
#include "signal/SignalInit.h"
#include "signal/analyzers/SpectrumAnalyzer.h"
#include "signal/analyzers/SpectrumCZT.h"
#include "signal/analyzers/SpectrumStats.h"
#include "signal/generators/SignalGenerator.h"
#include "workbench/logic/Classes_Remez.h"
#include "workbench/logic/FilterBars.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace workbench;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The longest interval of a run, and what ended it.
struct TGap {
  double Ms = 0;
  std::string Between;
};

// Notes the moments the work looked at its stop: the longest of each
// interval, and each run's.
class TLooks {
 public:
  void Start(const char* what) {
    FLast = Clock::now();
    FLastWhat = what;
    FRuns.emplace_back();
  }
  void Look(const char* what) {
    const Clock::time_point now = Clock::now();
    const double gap = Ms(now - FLast);
    std::string between = FLastWhat + " .. " + what;
    auto found = std::find_if(FGaps.begin(), FGaps.end(), [&](const TGap& g) { return g.Between == between; });
    if (!FRuns.empty()) {
      std::vector<TGap>& run = FRuns.back();
      auto mine = std::find_if(run.begin(), run.end(), [&](const TGap& g) { return g.Between == between; });
      if (mine == run.end())
        run.push_back({gap, between});
      else
        mine->Ms = std::max(mine->Ms, gap);
    }
    if (found == FGaps.end())
      FGaps.push_back({gap, std::move(between)});
    else
      found->Ms = std::max(found->Ms, gap);
    FLast = now;
    FLastWhat = what;
  }
  // The longest of each interval, then each run's in brackets.
  void Print() const {
    for (const TGap& gap : FGaps) {
      std::printf("  %-32s %8.1f ms  [", gap.Between.c_str(), gap.Ms);
      for (const std::vector<TGap>& run : FRuns)
        for (const TGap& g : run)
          if (g.Between == gap.Between) std::printf(" %.1f", g.Ms);
      std::printf(" ]\n");
    }
  }

 private:
  Clock::time_point FLast;
  std::string FLastWhat;
  std::vector<TGap> FGaps;
  std::vector<std::vector<TGap>> FRuns;
};

// Closes of a random walk, 0.1 % a bar, from the benchmarks' noise
// (bench/LcgNoise.h).
std::vector<double> Closes(int bars) {
  numeric::TVec noise;
  orvel_bench::LcgNoise(noise, bars);
  std::vector<double> closes(static_cast<std::size_t>(bars));
  double close = 1.1;
  for (int i = 0; i < bars; ++i) {
    close *= 1 + 0.001 * noise.Values()[i];
    closes[static_cast<std::size_t>(i)] = close;
  }
  return closes;
}

void SpectrumCase(const std::vector<double>& closes, sig::TSpectrumMethod method, dsp::TSignalWindowType window,
                  const char* name, int runs) {
  sig::TSignalGenerator generator;
  generator.Data().SetSubRange(std::shared_ptr<const void>(), closes);
  sig::TSpectrumAnalyzer analyzer;
  analyzer.SetInput(&generator);
  analyzer.SetDt(1);
  analyzer.SetSpectrumType(dsp::spPower);
  analyzer.SetPhaseMode(sig::pmIgnore);
  analyzer.SetSidelobeAtt(40);
  analyzer.Stats().SetAveraging(sig::avNone);
  analyzer.CZT().SetStopFrequency(0.5);
  analyzer.CZT().SetFrequencyStep(0.0078125);
  analyzer.SetMethod(method);
  analyzer.SetWindow(window);
  analyzer.PlanTransformAhead(static_cast<std::int32_t>(closes.size()));
  orvel_bench::SettleFftPlans();
  TLooks looks;
  analyzer.SetOnUpdateStage([&](classlib::TPersistent*) { looks.Look("stage"); });
  analyzer.SetOnAfterComplexSpectrum([&](classlib::TPersistent*) { looks.Look("transformed"); });
  for (int run = 0; run < runs; ++run) {
    // A range of another length each time, as a new "Расчет" takes: a window
    // of its own length is built in the update.
    generator.Data().SetSubRange(std::shared_ptr<const void>(),
                                 std::span<const double>(closes).first(closes.size() - static_cast<std::size_t>(run)));
    looks.Start("update");
    analyzer.Update();
    looks.Look("update's end");
    // The points go where the frame was transformed, as the window's worker
    // writes them, else into an array of their own.
    const numeric::TVec& lines = analyzer.Amplt();
    const auto length = static_cast<std::size_t>(lines.Length());
    std::unique_ptr<numeric::TVec> frame = analyzer.TakeFrameSpectrum();
    classlib::TLargeArray<double> own;
    double* x = nullptr;
    if (frame && static_cast<std::size_t>(frame->DoubleLength()) >= 2 * length) {
      x = frame->Values();
    } else {
      own = classlib::MakeLargeArray<double>(2 * length);
      classlib::PopulateLarge(own.get(), 2 * length * sizeof(double));
      x = own.get();
    }
    analysis_ui::WriteSeriesPoints(lines, x, x + length, analyzer.StartFrequency(), analyzer.HzRes());
    looks.Look("points written");
  }
  std::printf("Spectrum/%s, %zu bars, transform of %d points, %d run(s):\n", name, closes.size(), analyzer.FftLength(),
              runs);
  looks.Print();
}

void RowCase(const std::vector<double>& closes, int taps, int runs) {
  std::vector<double> c(static_cast<std::size_t>(taps));
  for (int k = 0; k < taps; ++k) c[static_cast<std::size_t>(k)] = 1.0 / taps;
  const auto last = static_cast<int>(closes.size()) - 1;
  const int block = FilterBlockBarsFor(c.size());
  TLooks looks;
  for (int run = 0; run < runs; ++run) {
    classlib::TLargeVector<double> out;
    // A stop asked for is looked at once a block: the source's stop_requested
    // is what WriteFilterBars calls, timed through a callback on each look.
    std::stop_source source;
    looks.Start("start");
    std::size_t blocks = 0;
    const bool written = WriteFilterBars(
        out, closes.size() + 1, c, taps + 1, last, TBarCloses{closes.data()},
        [&](int i, double s) {
          // The last bar of a block: the next look follows it.
          if ((i - taps - 1) % block == block - 1) {
            looks.Look("block");
            ++blocks;
          }
          return s;
        },
        source.get_token());
    looks.Look("end");
    if (!written || blocks == 0) std::abort();
  }
  std::printf("Row/%d taps, %zu bars, blocks of %d bars:\n", taps, closes.size(), block);
  looks.Print();
}

void DesignCase(std::uint8_t method, const char* name, int runs) {
  TFilterRecord f;
  f.Name = "long";
  f.FilterType = ftLowPass;
  f.P1 = 60, f.D1 = 50, f.A1 = 60, f.P2 = 100, f.D2 = 120, f.A2 = 40;
  f.Ripple = 0.1;
  f.Order = MaxFilterOrder - 1;
  f.Method = method;
  TDesignWorkspace ws;
  TCoefficientRecord result{};
  const Clock::time_point start = Clock::now();
  DesignFilterRecord(ws, 0, f, result);
  const double whole = Ms(Clock::now() - start);
  double longest = 0;
  for (int run = 0; run < runs; ++run)
    for (int tenth = 1; tenth <= 9; ++tenth) {
      std::stop_source source;
      Clock::time_point asked{};
      std::jthread stopper([&] {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(whole * tenth / 10));
        asked = Clock::now();
        source.request_stop();
      });
      TDesignWorkspace own;
      TCoefficientRecord stopped{};
      const bool done = DesignFilterRecord(own, 0, f, stopped, source.get_token());
      const Clock::time_point returned = Clock::now();
      stopper.join();
      if (!done) longest = std::max(longest, Ms(returned - asked));
    }
  std::printf("Design/%s, order %d: whole %.1f ms, longest from a stop to the return %.1f ms\n", name, f.Order, whole,
              longest);
}

int Argument(int argc, char** argv, const char* name, int fallback) {
  const std::string prefix = std::string("--") + name + "=";
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) return std::atoi(argv[i] + prefix.size());
  return fallback;
}

}  // namespace

// The kernel's transparent huge-page mode, as the kernel shows it.
std::string HugePageMode() {
  std::FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
  if (file == nullptr) return "unknown";
  char line[128] = {};
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  std::string mode = read ? line : "unknown";
  if (!mode.empty() && mode.back() == '\n') mode.pop_back();
  return mode;
}

int main(int argc, char** argv) {
  const char* cpu = std::getenv("ORVEL_BENCH_CPU");
  const int pinned = cpu != nullptr ? std::atoi(cpu) : orvel_bench::LastAllowedCpu();
  if (!orvel_bench::PinTo(pinned)) std::fprintf(stderr, "could not pin to core %d\n", pinned);
  std::printf("pinned to core %d; transparent huge pages: %s\n", pinned, HugePageMode().c_str());
  sig::InitSignal();
  const int bars = Argument(argc, argv, "bars", 16000000);
  const int runs = std::max(Argument(argc, argv, "runs", 3), 1);
  const std::vector<double> closes = Closes(bars);
  SpectrumCase(closes, sig::smFFT, dsp::wtRectangular, "FFT, rectangular", runs);
  SpectrumCase(closes, sig::smFFT, dsp::wtHanning, "FFT, Hanning", runs);
  // The other methods the parameter form offers, once each.
  SpectrumCase(closes, sig::smBurg, dsp::wtRectangular, "Burg", 1);
  SpectrumCase(closes, sig::smCZT, dsp::wtRectangular, "chirp-z", 1);
  SpectrumCase(closes, sig::smRealCepstrum, dsp::wtRectangular, "cepstrum", 1);
  for (const int taps : {64, 751, MaxCoefficients}) RowCase(closes, taps, runs);
  DesignCase(dmOwnExchange, "own exchange", runs);
  DesignCase(dmLibrary, "library", runs);
  return 0;
}
