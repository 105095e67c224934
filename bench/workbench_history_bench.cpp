// Long histories in the windows that show candles, driven offscreen as a user
// drives them: File > Open of a history in the generator, its first
// "Сравнить >>" (the comparison window made over the same history) and the
// spectrum window's Open, each until the window has painted; then the
// resident memory the three windows hold per bar of the history.
//
// Each size runs in processes of its own, one after another on one pinned
// core (ORVEL_BENCH_CPU, else the last core this process may use), so that
// every Open is a first one and the memory of one size says nothing of
// another's. The histories (bench/SyntheticHistory.h, 44 bytes a bar in the
// file) go into ORVEL_BENCH_DIR, else a temporary folder (bench/BenchFolder.h).
//
//   workbench_history_bench [--sizes=100000,1000000,4000000] [--runs=5]
//
// prints, per size and step, the median time with its quartiles, and the
// resident memory added per bar (VmRSS after the three steps less before the
// first, median over the runs) with the peak (VmHWM) of the process.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis_ui/AnalysisUiInit.h"
#include "chart/tools/ChartEngine.h"
#include "platform/classlib/Threads.h"
#include "signal/SignalInit.h"
#include "workbench/forms/RemezThread.h"
#include "workbench/forms/UserDialogs.h"
#include "workbench/forms/formMain.h"
#include "workbench/forms/formRemez.h"
#include "workbench/forms/formSpectrum.h"
#include "workbench/logic/Classes_Remez.h"
#include "BenchFolder.h"
#include "CpuPinning.h"
#include "SideTurns.h"
#include "SyntheticHistory.h"

namespace {

using namespace workbench;

// The question about a file above 128 MiB is answered yes; any other
// message is an error.
class TBenchDialogs : public TQtUserDialogs {
 public:
  TMessageResult MessageBox(const std::string& text, const std::string&, TMessageButtons buttons,
                            TMessageIcon) override {
    if (buttons == mbOKCancel && text.find("Мбайт") != std::string::npos) return mrOK;
    std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
    std::abort();
  }
};

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:").
double StatusKiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size()));
  return 0;
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The milliseconds a step took: on the clock (what the user waits on a
// machine that runs other work too) and on the process' CPU.
struct TStepTime {
  double Wall = 0, Cpu = 0;
};

// Runs the handler, then the events it left (the repaint), until both are done.
template <class Step>
TStepTime Timed(Step step) {
  QElapsedTimer timer;
  const double cpu = ProcessCpuMs();
  timer.start();
  step();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  return {static_cast<double>(timer.nsecsElapsed()) / 1e6, ProcessCpuMs() - cpu};
}

// One run: the three steps over the history in a fresh workbench; prints
// the wall and CPU milliseconds of each step, then "rssBeforeKiB
// rssAfterKiB hwmKiB".
int RunChild(const std::string& fileName) {
  QTemporaryDir dir;
  TBenchDialogs dialogs;
  WorkbenchSettings = TWorkbenchSettings{};
  auto main = std::make_unique<TfrmMain>(dialogs, (dir.path() + "/orvel.ini").toStdString());
  main->CreateStartWindows();
  main->resize(1280, 800);
  main->show();
  if (!QTest::qWaitForWindowExposed(main.get())) return 2;
  auto& generator = *dynamic_cast<TfrmRemez*>(main->FindChildWindow("frmremez"));
  auto& spectrum = *dynamic_cast<TfrmSpectrum*>(main->FindChildWindow("frmspectrum"));
  QCoreApplication::processEvents();
  const double before = StatusKiB("VmRSS:");
  const TStepTime open = Timed([&] { generator.OpenFile(fileName); });
  const TStepTime compare = Timed([&] { generator.actChartCompare->trigger(); });
  main->actFormSpectrum->trigger();
  QCoreApplication::processEvents();
  const TStepTime spectrumOpen = Timed([&] { spectrum.OpenFile(fileName); });
  const double after = StatusKiB("VmRSS:");
  for (const TStepTime& t : {open, compare, spectrumOpen}) std::printf("%.3f %.3f ", t.Wall, t.Cpu);
  std::printf("%.0f %.0f %.0f\n", before, after, StatusKiB("VmHWM:"));
  std::fflush(stdout);
  main.reset();
  WaitForDesignThreads();
  return 0;
}

using orvel_bench::SpreadOf;
using orvel_bench::TSpread;

std::vector<int> ParseSizes(const std::string& list) {
  std::vector<int> sizes;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) sizes.push_back(std::stoi(item));
  return sizes;
}

int RunParent(const char* self, const std::vector<int>& sizes, int runs) {
  const char* cpuText = std::getenv("ORVEL_BENCH_CPU");
  const int cpu = cpuText != nullptr ? std::atoi(cpuText) : orvel_bench::LastAllowedCpu();
  if (!orvel_bench::PinTo(cpu)) std::fprintf(stderr, "could not pin to core %d\n", cpu);
  const orvel_bench::TBenchFolder folder("orvel-history-bench-");
  std::printf("core %d, %d runs a size; times in ms as median [first quartile, third quartile],\n"
              "on the clock / on the process' CPU\n", cpu, runs);
  std::printf("%10s %-40s %-40s %-40s %10s %9s\n", "bars", "generator File > Open", "first \"Сравнить >>\"",
              "spectrum window Open", "RSS B/bar", "VmHWM MB");
  for (const int bars : sizes) {
    const std::string fileName = folder.Path("SYNTH" + std::to_string(bars) + ".hst");
    orvel_bench::WriteSyntheticHistory(fileName, bars);
    std::vector<double> wall[3], cpuTime[3], perBar, peak;
    for (int run = 0; run < runs; ++run) {
      QProcess child;
      child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      child.start(self, {"--child=" + QString::fromStdString(fileName)});
      if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "run %d of %d bars failed\n", run, bars);
        return 1;
      }
      std::istringstream out(child.readAllStandardOutput().toStdString());
      for (int step = 0; step < 3; ++step) {
        double w = 0, c = 0;
        out >> w >> c;
        wall[step].push_back(w);
        cpuTime[step].push_back(c);
      }
      double before = 0, after = 0, hwm = 0;
      out >> before >> after >> hwm;
      perBar.push_back((after - before) * 1024 / bars);
      peak.push_back(hwm / 1024);
    }
    const auto cell = [&](int step) {
      const TSpread w = SpreadOf(wall[step]), c = SpreadOf(cpuTime[step]);
      char text[96];
      std::snprintf(text, sizeof text, "%.0f [%.0f, %.0f] / %.0f [%.0f, %.0f]", w.Median, w.Q1, w.Q3, c.Median, c.Q1,
                    c.Q3);
      return std::string(text);
    };
    std::printf("%10d %-40s %-40s %-40s %10.0f %9.0f\n", bars, cell(0).c_str(), cell(1).c_str(), cell(2).c_str(),
                SpreadOf(perBar).Median, SpreadOf(peak).Median);
    std::fflush(stdout);
    std::remove(fileName.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string child, sizes = "100000,1000000,4000000";
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--child=", 0) == 0) child = arg.substr(8);
    if (arg.rfind("--sizes=", 0) == 0) sizes = arg.substr(8);
    if (arg.rfind("--runs=", 0) == 0) runs = std::max(1, std::stoi(arg.substr(7)));
  }
  if (child.empty()) {
    QCoreApplication app(argc, argv);
    return RunParent(argv[0], ParseSizes(sizes), runs);
  }
  QApplication app(argc, argv);
  classlib::InstallQtSyncDispatcher();
  chart::InitChartEngine();
  sig::InitSignal();
  analysis_ui::InitAnalysisUi();
  const int result = RunChild(child);
  analysis_ui::DoneAnalysisUi();
  sig::DoneSignal();
  chart::DoneChartEngine();
  return result;
}
