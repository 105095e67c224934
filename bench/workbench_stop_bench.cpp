// How soon the history readers end once their stop is asked (Cancel of a long
// File > Open): a history file of 16 M bars and a quote CSV file of 4 M rows
// read as the windows' workers read them, the stop asked at points spread
// over the read; printed, the longest and the median time from the stop to
// the reader's return, on an idle core and on a core shared with three busy
// threads (as a loaded machine shares it). Beside it, the time the history's
// seven columns take to fault in in one go (how long the reader ran without a
// look at its stop before it faulted them in by parts) and to be handed back
// (what a stopped reader still does after its last look).
//   workbench_stop_bench [--bars N] [--rows N] [--points N]
// Run pinned to one core (taskset -c 6) under the machine's benchmark lock.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "BenchFolder.h"
#include "SyntheticHistory.h"
#include "platform/classlib/LargeBlocks.h"
#include "workbench/logic/HistoryFile.h"
#include "workbench/logic/QuoteCsv.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// What a reader tells goes to standard error: a refused file is no measurement.
class TTold final : public workbench::TUserMessages {
 public:
  workbench::TMessageResult MessageBox(const std::string& text, const std::string&, workbench::TMessageButtons buttons,
                                       workbench::TMessageIcon) override {
    std::fprintf(stderr, "the reader tells: %s\n", text.c_str());
    return buttons == workbench::mbOK ? workbench::mrOK : workbench::mrCancel;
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

struct TLatencies {
  double WholeMs = 0;
  std::vector<double> AfterStopMs;
};

// read once whole, then with the stop asked at `points` moments spread over
// that time.
TLatencies Measure(const std::function<void(std::stop_token)>& read, int points) {
  TLatencies result;
  const Clock::time_point start = Clock::now();
  read({});
  result.WholeMs = Ms(Clock::now() - start);
  for (int k = 0; k < points; ++k) {
    const auto at = std::chrono::duration<double, std::milli>(result.WholeMs * (k + 0.5) / points);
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
    if (before) result.AfterStopMs.push_back(Ms(returned - asked));
  }
  return result;
}

void Print(const char* what, const char* core, const TLatencies& l) {
  std::vector<double> v = l.AfterStopMs;
  std::sort(v.begin(), v.end());
  const double median = v.empty() ? 0 : v[v.size() / 2];
  const double longest = v.empty() ? 0 : v.back();
  std::printf("%-26s %-22s whole %8.1f ms  stops %2zu  after the stop: median %6.2f ms, longest %6.2f ms\n", what,
              core, l.WholeMs, v.size(), median, longest);
}

std::string HugePageMode() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string mode;
  std::getline(in, mode);
  return mode;
}

}  // namespace

int main(int argc, char** argv) {
  int bars = 16 << 20, rows = 4 << 20, points = 12;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--bars") == 0) bars = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--rows") == 0) rows = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--points") == 0) points = std::atoi(argv[i + 1]);
  }
  // Each line as it comes: a run cut short keeps what it measured.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("transparent huge pages: %s\n", HugePageMode().c_str());
  orvel_bench::TBenchFolder folder("orvel_stop_bench_");
  const std::string hst = folder.Path("SYNTH.hst"), csv = folder.Path("SYNTH.csv");
  orvel_bench::WriteSyntheticHistory(hst, bars);
  orvel_bench::WriteSyntheticQuoteCsv(csv, rows);

  // Read whole (no stop asked), each reader must give every bar.
  const auto readHistory = [&](std::stop_token stop) {
    TTold told;
    workbench::THistory history;
    const bool read = workbench::LoadHistoryFile(hst, told, history, nullptr, stop, true);
    if (!stop.stop_possible() && (!read || history.Bars.size() != static_cast<std::size_t>(bars))) {
      std::fprintf(stderr, "the history file gave %zu bars of %d\n", history.Bars.size(), bars);
      std::exit(1);
    }
  };
  const auto readCsv = [&](std::stop_token stop) {
    const workbench::TQuoteColumns quotes = workbench::ReadQuoteCsv(csv, stop);
    if (!stop.stop_possible() && quotes.size() != static_cast<std::size_t>(rows)) {
      std::fprintf(stderr, "the CSV file gave %zu rows of %d\n", quotes.size(), rows);
      std::exit(1);
    }
  };

  // The seven columns faulted in one after another, with no look at a stop
  // between; then handed back, as a stopped reader hands back what it faulted in.
  {
    const std::size_t bytes = static_cast<std::size_t>(bars) * sizeof(double);
    std::vector<void*> blocks;
    for (int c = 0; c < 7; ++c) blocks.push_back(classlib::AllocateLarge(bytes));
    const Clock::time_point start = Clock::now();
    for (void* block : blocks) classlib::PopulateLarge(block, bytes);
    const double took = Ms(Clock::now() - start);
    const Clock::time_point freeing = Clock::now();
    for (void* block : blocks) classlib::FreeLarge(block, bytes);
    const double freed = Ms(Clock::now() - freeing);
    classlib::ReleaseKeptLarge();
    std::printf("history columns of %d bars: faulted in at once %.1f ms, handed back %.1f ms\n", bars, took, freed);
  }

  const std::string hstName = "history " + std::to_string(bars) + " bars";
  const std::string csvName = "CSV " + std::to_string(rows) + " rows";
  for (const bool busy : {false, true}) {
    const char* core = busy ? "core shared by 3 more" : "core idle";
    const TBusyCore load(busy ? 3 : 0);
    Print(hstName.c_str(), core, Measure(readHistory, points));
    Print(csvName.c_str(), core, Measure(readCsv, points));
  }
  return 0;
}
