// How long a long step's work runs once it has been told to stop: what a
// Cancel, a window's close or the program's end waits for at most. Over a
// history of 16 M bars by default.
//   Spectrum/<method>  the spectrum window's update of the analyser (its
//                      settings: power spectrum, the mean removed, no phase,
//                      padded to a power of two) over the closes of every bar,
//                      then the frequency chart's points written, as the
//                      window's worker does: each interval between two looks
//                      at the stop (the analyser's stages up to its transform,
//                      the look after the transform, the update's end, the
//                      points' end), with the rectangular window the window
//                      starts with and with a Hanning window, which the
//                      parameter form may choose (its build is a stage of its
//                      own); once each, the form's other methods: Burg's model
//                      (of the analyser's order 100), chirp-z and cepstrum, the
//                      first two on whatever FFT plans they have then.
//   Row/<taps>         a comparison row's output over the closes by a filter
//                      of that many taps: the longest block between looks.
//   Design/<method>    a comparison row's design of the longest order
//                      (1 499), stopped at nine moments of its course: the
//                      longest time from the stop to the design's return.
//   Read/history       a history file of --bars bars and, beside it, a quote
//   Read/CSV           CSV file of --rows rows, read as the windows' workers
//                      read them (a File > Open), the stop asked at --points
//                      moments spread over the read: the whole read, and the
//                      median and the longest time from the stop to the
//                      reader's return, on an idle core and on the core shared
//                      with three busy threads (as a loaded machine shares
//                      it). With the history, the time its seven columns take
//                      to fault in in one go (how long the reader would run
//                      without a look at its stop, did it not fault them in by
//                      parts) and to be handed back (what a stopped reader
//                      still does after its last look).
// No peer runs beside it: no other program stops its work so. Each figure is
// the longest over --runs runs (default 3), each run's in brackets after it
// (a read's stops are pooled over the runs), on one pinned core
// (ORVEL_BENCH_CPU, else the last core this process may use; its busy threads
// share that core), with the kernel's transparent huge-page mode printed
// first; the FFT plans are measured before (bench/SettledFftPlans.h), as the
// window has them made ahead while the user picks the range. Each line is
// printed as it comes: a run cut short keeps what it measured.
//
//   workbench_stops_bench [--bars=16000000] [--rows=4000000] [--runs=3] [--points=12]
// Run under the machine's benchmark lock.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchFolder.h"
#include "CpuPinning.h"
#include "LcgNoise.h"
#include "SettledFftPlans.h"
#include "SyntheticHistory.h"
#include "analysis_ui/matrices/NumoraKiv.h"
#include "platform/classlib/LargeBlocks.h"
#include "signal/SignalInit.h"
#include "signal/analyzers/SpectrumAnalyzer.h"
#include "signal/analyzers/SpectrumCZT.h"
#include "signal/analyzers/SpectrumStats.h"
#include "signal/generators/SignalGenerator.h"
#include "workbench/logic/Classes_Remez.h"
#include "workbench/logic/FilterBars.h"
#include "workbench/logic/HistoryFile.h"
#include "workbench/logic/QuoteCsv.h"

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

// The longest of a figure's runs, then each run's in brackets.
std::string LongestOfRuns(const std::vector<double>& runs) {
  char number[32];
  std::snprintf(number, sizeof number, "%.1f ms [", runs.empty() ? 0.0 : *std::max_element(runs.begin(), runs.end()));
  std::string text = number;
  for (const double ms : runs) {
    std::snprintf(number, sizeof number, " %.1f", ms);
    text += number;
  }
  return text + " ]";
}

// What a reader tells goes to standard error: a refused file is no measurement.
class TTold final : public TUserMessages {
 public:
  TMessageResult MessageBox(const std::string& text, const std::string&, TMessageButtons buttons,
                            TMessageIcon) override {
    std::fprintf(stderr, "the reader tells: %s\n", text.c_str());
    return buttons == mbOK ? mrOK : mrCancel;
  }
};

// Threads that keep the core busy while they live.
class TBusyCore {
 public:
  explicit TBusyCore(int threads) {
    for (int i = 0; i < threads; ++i)
      FThreads.emplace_back([this] {
        while (!FDone.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~TBusyCore() {
    FDone = true;
    for (std::thread& t : FThreads) t.join();
  }

 private:
  std::atomic<bool> FDone{false};
  std::vector<std::thread> FThreads;
};

// A read's whole time in each run, and the time from each stop asked while it
// still ran to its return.
struct TLatencies {
  std::vector<double> WholeMs;
  std::vector<double> AfterStopMs;
};

// Reads once whole, then with the stop asked at `points` moments spread over
// that time.
void MeasureRun(const std::function<void(std::stop_token)>& read, int points, TLatencies& into) {
  const Clock::time_point start = Clock::now();
  read({});
  const double whole = Ms(Clock::now() - start);
  into.WholeMs.push_back(whole);
  for (int k = 0; k < points; ++k) {
    const auto at = std::chrono::duration<double, std::milli>(whole * (k + 0.5) / points);
    std::stop_source stop;
    std::atomic<bool> ended{false};
    Clock::time_point returned;
    std::thread worker([&] {
      read(stop.get_token());
      returned = Clock::now();
      ended = true;
    });
    std::this_thread::sleep_until(Clock::now() + std::chrono::duration_cast<Clock::duration>(at));
    const Clock::time_point asked = Clock::now();
    const bool before = !ended.load();
    stop.request_stop();
    worker.join();
    if (before) into.AfterStopMs.push_back(Ms(returned - asked));
  }
}

// A reader's figures on an idle core and on the core shared with three busy
// threads.
void ReadCase(const std::function<void(std::stop_token)>& read, int runs, int points) {
  for (const bool busy : {false, true}) {
    TLatencies l;
    {
      const TBusyCore load(busy ? 3 : 0);
      for (int run = 0; run < runs; ++run) MeasureRun(read, points, l);
    }
    std::vector<double> v = l.AfterStopMs;
    std::sort(v.begin(), v.end());
    const double median = v.empty() ? 0 : v[v.size() / 2];
    const double longest = v.empty() ? 0 : v.back();
    std::printf("  %-22s whole %s  stops %2zu  after the stop: median %6.2f ms, longest %6.2f ms\n",
                busy ? "core shared by 3 more" : "core idle", LongestOfRuns(l.WholeMs).c_str(), v.size(), median,
                longest);
  }
}

// The history's seven columns faulted in one after another, with no look at a
// stop between; then handed back, as a stopped reader hands back what it
// faulted in.
void ColumnsFaultIn(int bars, int runs) {
  const std::size_t bytes = static_cast<std::size_t>(bars) * sizeof(double);
  std::vector<double> took, freed;
  for (int run = 0; run < runs; ++run) {
    std::vector<void*> blocks;
    for (int c = 0; c < 7; ++c) blocks.push_back(classlib::AllocateLarge(bytes));
    const Clock::time_point start = Clock::now();
    for (void* block : blocks) classlib::PopulateLarge(block, bytes);
    took.push_back(Ms(Clock::now() - start));
    const Clock::time_point freeing = Clock::now();
    for (void* block : blocks) classlib::FreeLarge(block, bytes);
    freed.push_back(Ms(Clock::now() - freeing));
    classlib::ReleaseKeptLarge();
  }
  std::printf("  columns: faulted in at once %s, handed back %s\n", LongestOfRuns(took).c_str(),
              LongestOfRuns(freed).c_str());
}

void ReadCases(int bars, int rows, int runs, int points) {
  // The blocks the cases before kept for reuse go back, so that the reads and
  // the columns start on new memory, as a first Open does.
  classlib::ReleaseKeptLarge();
  orvel_bench::TBenchFolder folder("orvel_stops_bench_");
  const std::string hst = folder.Path("SYNTH.hst"), csv = folder.Path("SYNTH.csv");
  orvel_bench::WriteSyntheticHistory(hst, bars);
  orvel_bench::WriteSyntheticQuoteCsv(csv, rows);
  // Read whole (no stop asked), each reader must give every bar. That read is
  // this thread's, so that what it throws removes the folder on its way out.
  const auto readHistory = [&](std::stop_token stop) {
    TTold told;
    THistory history;
    const bool read = LoadHistoryFile(hst, told, history, nullptr, stop, true);
    if (!stop.stop_possible() && (!read || history.Bars.size() != static_cast<std::size_t>(bars))) {
      throw std::runtime_error("the history file gave " + std::to_string(history.Bars.size()) + " bars of " +
                               std::to_string(bars));
    }
  };
  const auto readCsv = [&](std::stop_token stop) {
    const TQuoteColumns quotes = ReadQuoteCsv(csv, stop);
    if (!stop.stop_possible() && quotes.size() != static_cast<std::size_t>(rows)) {
      throw std::runtime_error("the CSV file gave " + std::to_string(quotes.size()) + " rows of " +
                               std::to_string(rows));
    }
  };
  std::printf("Read/history, %d bars, %d stops a run, %d run(s):\n", bars, points, runs);
  ColumnsFaultIn(bars, runs);
  ReadCase(readHistory, runs, points);
  std::printf("Read/CSV, %d rows, %d stops a run, %d run(s):\n", rows, points, runs);
  ReadCase(readCsv, runs, points);
}

// The filters' lengths of the comparison rows timed.
constexpr int RowTaps[] = {64, 751, MaxCoefficients};

// The value of --name=N, fallback when it is not given.
int Argument(int argc, char** argv, const char* name, int fallback) {
  const std::string prefix = std::string("--") + name + "=";
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) return std::atoi(argv[i] + prefix.size());
  return fallback;
}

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

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* usage = "workbench_stops_bench [--bars=N] [--rows=N] [--runs=N] [--points=N]";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (!a.starts_with("--bars=") && !a.starts_with("--rows=") && !a.starts_with("--runs=") &&
        !a.starts_with("--points=")) {
      std::fprintf(stderr, "unknown argument %s\nusage: %s\n", argv[i], usage);
      return 2;
    }
  }
  const int bars = Argument(argc, argv, "bars", 16000000);
  const int rows = Argument(argc, argv, "rows", 4000000);
  const int runs = Argument(argc, argv, "runs", 3);
  const int points = Argument(argc, argv, "points", 12);
  // Each row needs a whole block of bars after its first sum, and the
  // spectrum a range one bar shorter each run.
  int fewestBars = runs + 1;
  for (const int taps : RowTaps)
    fewestBars = std::max(fewestBars, taps + 1 + FilterBlockBarsFor(static_cast<std::size_t>(taps)));
  if (bars < fewestBars || rows < 1 || runs < 1 || points < 1) {
    std::fprintf(stderr, "--bars must be at least %d, --rows, --runs and --points at least 1\nusage: %s\n",
                 fewestBars, usage);
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const char* cpu = std::getenv("ORVEL_BENCH_CPU");
  const int pinned = cpu != nullptr ? std::atoi(cpu) : orvel_bench::LastAllowedCpu();
  if (!orvel_bench::PinTo(pinned)) std::fprintf(stderr, "could not pin to core %d\n", pinned);
  std::printf("pinned to core %d; transparent huge pages: %s\n", pinned, HugePageMode().c_str());
  sig::InitSignal();
  {
    const std::vector<double> closes = Closes(bars);
    SpectrumCase(closes, sig::smFFT, dsp::wtRectangular, "FFT, rectangular", runs);
    SpectrumCase(closes, sig::smFFT, dsp::wtHanning, "FFT, Hanning", runs);
    // The other methods the parameter form offers, once each.
    SpectrumCase(closes, sig::smBurg, dsp::wtRectangular, "Burg", 1);
    SpectrumCase(closes, sig::smCZT, dsp::wtRectangular, "chirp-z", 1);
    SpectrumCase(closes, sig::smRealCepstrum, dsp::wtRectangular, "cepstrum", 1);
    for (const int taps : RowTaps) RowCase(closes, taps, runs);
  }
  DesignCase(dmOwnExchange, "own exchange", runs);
  DesignCase(dmLibrary, "library", runs);
  try {
    ReadCases(bars, rows, runs, points);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
