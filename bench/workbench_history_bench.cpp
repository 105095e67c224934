// Long histories as the user feels them: the real windows driven step by step
// (the generator's File > Open, a design, the first and second
// "Сравнить >>", the comparison's File > Open of the history and an MQL
// import, the spectrum window's Open and "Расчет", a search with its
// Cancel), and for each step two figures: its wall time, from the command to
// its result on the screen (in place, checked every 5 ms, then repainted),
// which is what the user waits for; and its stall, the longest time the GUI
// thread did not answer meanwhile: a timer of the window's own thread, every
// 5 ms, notes the gaps between its ticks, and the longest one up to the end of
// the wall time counts, so that no stall is longer than its step. With the
// resident memory the windows add per bar of the history, and the peak of the
// process; and how long after the search's Start its progress line first
// shows the count of combinations, and first one of them done.
//
// Each run is a process of its own on one pinned core (ORVEL_BENCH_CPU, else
// the last core this process may use), so that every Open is a first one;
// each size runs with the kernel's huge pages as the program asks for them and
// without (the run's own prctl(PR_SET_THP_DISABLE)), as on a kernel or in a
// process that gives none. The histories (bench/SyntheticHistory.h) go into
// ORVEL_BENCH_DIR, else a temporary folder (bench/BenchFolder.h).
//
// The sizes of --xvfb-sizes also run once more each way on a real X display:
// an Xvfb server of 1600 x 1000, the windows on it, and a probe in another
// process that asks them for the X clipboard they own (copied at the start)
// every 50 ms and notes how long each answer takes: what a user's desktop
// would wait for. Its log lies beside the histories (kept in ORVEL_BENCH_DIR).
//
//   workbench_history_bench [--sizes=100000,1000000,4000000] [--runs=3]
//                           [--search-seconds=30] [--xvfb-sizes=4000000]
#include <sys/prctl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "CpuPinning.h"
#include "SideTurns.h"
#include "SyntheticHistory.h"
#include "analysis_ui/AnalysisUiInit.h"
#include "chart/ChartEngine.h"
#include "chart/series/FastLineSeries.h"
#include "platform/classlib/Threads.h"
#include "signal/SignalInit.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/forms/Controls.h"
#include "workbench/forms/FormCompareBruteForce.h"
#include "workbench/forms/RemezThread.h"
#include "workbench/forms/UserDialogs.h"
#include "workbench/forms/formCompare.h"
#include "workbench/forms/formMain.h"
#include "workbench/forms/formRemez.h"
#include "workbench/forms/formSpectrum.h"
#include "workbench/logic/Classes_Remez.h"

namespace {

using namespace workbench;

double MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:").
double StatusKiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size()));
  return 0;
}

// File dialogs answer with the files the bench queues; the question about a
// file above 128 MiB is answered yes; any other message is an error.
class TBenchDialogs : public TQtUserDialogs {
 public:
  using TUserDialogs::OpenFileDialog;
  std::vector<std::string> Files;
  std::optional<TFileChoice> OpenFileDialog(QWidget*, const ui::TFileDialogOptions&) override {
    if (Files.empty()) return std::nullopt;
    TFileChoice choice{Files.front(), 1};
    Files.erase(Files.begin());
    return choice;
  }
  TMessageResult MessageBox(const std::string& text, const std::string&, TMessageButtons buttons,
                            TMessageIcon) override {
    if (buttons == mbOKCancel && text.find("Мбайт") != std::string::npos) return mrOK;
    std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
    std::abort();
  }
};

// The window's own timer: the longest gap between two of its ticks since the
// last Reset, up to a given moment, is the longest the GUI thread left the
// windows unanswered.
class TAnswerProbe {
 public:
  TAnswerProbe() {
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { FTicks.push_back(MonotonicMs()); });
    FTimer.start(5);
  }
  void Reset(double now) {
    FTicks.clear();
    FTicks.push_back(now);
  }
  // The longest gap between Reset and `end`, that up to `end` included.
  double MaxGap(double end) const {
    double longest = 0, last = FTicks.front();
    for (const double tick : FTicks) {
      if (tick > end) break;
      longest = std::max(longest, tick - last);
      last = tick;
    }
    return std::max(longest, end - last);
  }

 private:
  QTimer FTimer;
  std::vector<double> FTicks;
};

// Runs the event loop until done holds (checked every 5 ms), at most limitMs.
template <class Done>
bool WaitUntil(Done done, int limitMs = 600000) {
  QEventLoop loop;
  QTimer check;
  QElapsedTimer clock;
  clock.start();
  bool held = done();
  QObject::connect(&check, &QTimer::timeout, [&] {
    held = done();
    if (held || clock.elapsed() > limitMs) loop.quit();
  });
  if (!held) {
    check.start(5);
    loop.exec();
  }
  return held;
}

// One step as the user waits for it: from the command to its result on the
// screen (its wall time), that is in place and then repainted: the repaint
// it left waits in the event loop's queue, and runs from there at once. Its
// stall is the longest gap of the probe over the same time. Then 50 ms of an
// idle event loop, for what the step left beside. Prints "step <index>
// <longest unanswered ms> <wall ms> <start> <end>".
template <class Trigger, class Done>
void Step(int index, TAnswerProbe& probe, Trigger trigger, Done done) {
  const double start = MonotonicMs();
  probe.Reset(start);
  trigger();
  if (!WaitUntil(done)) {
    std::fprintf(stderr, "step %d did not end\n", index);
    std::exit(3);
  }
  QCoreApplication::sendPostedEvents();
  const double end = MonotonicMs();
  std::printf("step %d %.1f %.1f %.3f %.3f\n", index, probe.MaxGap(end), end - start, start, end);
  std::fflush(stdout);
  QTest::qWait(50);
}

const char* const StepNames[] = {
    "generator File > Open",         "design (preview over the bars)", "first \"Сравнить >>\"",
    "second \"Сравнить >>\"",        "comparison File > Open",         "MQL import",
    "spectrum window Open",          "spectrum \"Расчет\"",             "search and its Cancel",
};
constexpr int StepCount = 9;

// One run over the history in a fresh workbench; prints its steps, then
// "memory <rss at start KiB> <rss with the three windows KiB> <peak KiB>".
int RunChild(const std::string& fileName, int bars, int searchSeconds, bool onDisplay) {
  const std::string folder = fileName.substr(0, fileName.find_last_of('/') + 1);
  TBenchDialogs dialogs;
  // The settings of the own exchange, which designs on the generator's thread.
  const std::string settings = folder + "orvel-bench-" + std::to_string(getpid()) + ".ini";
  std::ofstream(settings) << "[OrvelParameters]\nMethod=1\n";
  auto main = std::make_unique<TfrmMain>(dialogs, settings);
  main->CreateStartWindows();
  main->resize(1600, 1000);
  main->show();
  if (!QTest::qWaitForWindowExposed(main.get())) return 2;
  QApplication::setActiveWindow(main.get());
  main->actFormRemez->trigger();
  auto& g = *dynamic_cast<TfrmRemez*>(main->FindChildWindow("frmremez"));
  auto& spectrum = *dynamic_cast<TfrmSpectrum*>(main->FindChildWindow("frmspectrum"));
  // The clipboard the probe asks for: the program owns it after a copy.
  QApplication::clipboard()->setText("Orvel");
  QTest::qWait(200);
  if (onDisplay) {
    std::printf("ready\n");
    std::fflush(stdout);
    // The probe starts asking.
    QTest::qWait(500);
  }
  TAnswerProbe probe;
  const double rssStart = StatusKiB("VmRSS:");

  dialogs.Files = {fileName};
  Step(0, probe, [&] { main->actFileOpen->trigger(); }, [&] { return g.PriceChart().Bars.size() == std::size_t(bars); });
  Step(1, probe, [&] { g.ButtonStart->click(); },
       [&] { return !g.DesignRunning() && g.Preview().Bars.size() == std::size_t(bars) && !StepRunning(); });
  Step(2, probe, [&] { g.actChartCompare->trigger(); },
       [&] { return main->FindChildWindow("frmcompare") != nullptr && !StepRunning(); });
  auto& compare = *dynamic_cast<TfrmCompare*>(main->FindChildWindow("frmcompare"));
  main->actFormRemez->trigger();
  Step(3, probe, [&] { g.actChartCompare->trigger(); }, [&] { return compare.Table().Count() == 2; });
  dialogs.Files = {fileName};
  Step(4, probe, [&] { main->actFileOpen->trigger(); }, [&] { return !StepRunning(); });
  // The generator's indicator as MQL 4 text, imported back.
  g.FIRTextMode->SetItemIndex(tmMQL4);
  g.FIRTextModeClick();
  const std::string mql = folder + "BENCH" + std::to_string(getpid()) + ".mq4";
  std::ofstream(mql, std::ios::binary) << g.Memo1->toPlainText().toStdString();
  main->actFormCompare->trigger();
  dialogs.Files = {mql};
  Step(5, probe, [&] { main->actFileOpen->trigger(); }, [&] { return compare.Table().Count() == 3; });
  std::remove(mql.c_str());
  main->actFormSpectrum->trigger();
  dialogs.Files = {fileName};
  Step(6, probe, [&] { main->actFileOpen->trigger(); }, [&] { return spectrum.PriceChart().Bars.size() == std::size_t(bars); });
  const double rssWindows = StatusKiB("VmRSS:");
  Step(7, probe, [&] { spectrum.btnCalc->click(); }, [&] { return spectrum.Series3->Count() > 0 && !StepRunning(); });

  // The search: started in its dialog, cancelled after searchSeconds, closed.
  main->actFormCompare->trigger();
  TfrmCmpBruteForce& search = main->SearchDialog();
  bool searchStarted = false;
  // The first count: how long after Start the progress line first shows the
  // count of combinations, and first shows one of them done.
  double countShown = -1, doneShown = -1, startAt = 0;
  QTimer countProbe;
  QObject::connect(&countProbe, &QTimer::timeout, [&] {
    const QString text = search.lblProcessInfo->text();
    if (!text.startsWith(QString::fromUtf8("Расчет комбинации "))) return;
    if (countShown < 0) countShown = MonotonicMs() - startAt;
    if (doneShown < 0 && text.section(' ', 2, 2).toLongLong() > 0) doneShown = MonotonicMs() - startAt;
    if (doneShown >= 0) countProbe.stop();
  });
  QTimer::singleShot(100, &search, [&] {
    startAt = MonotonicMs();
    countProbe.start(2);
    search.btnStart->click();
    searchStarted = search.SearchRunning();
    QTimer::singleShot(searchSeconds * 1000, &search, [&] {
      search.btnCancel->click();
      WaitUntil([&] { return !search.SearchRunning(); });
      search.btnClose->click();
    });
  });
  Step(8, probe, [&] { compare.actBeginCompare->trigger(); }, [&] { return !search.isVisible(); });
  if (!searchStarted) std::fprintf(stderr, "the search did not start\n");
  std::printf("first-count %.1f %.1f\n", countShown, doneShown);

  std::printf("memory %.0f %.0f %.0f\n", rssStart, rssWindows, StatusKiB("VmHWM:"));
  std::fflush(stdout);
  main.reset();
  WaitForDesignThreads();
  WaitForSearchThreads();
  std::remove(settings.c_str());
  return 0;
}

// The probe on the display: asks for the clipboard every 50 ms and writes
// "<start ms> <wait ms>" a line (CLOCK_MONOTONIC) to logName until killed.
int RunProbe(const std::string& logName) {
  std::ofstream log(logName);
  QClipboard& clipboard = *QGuiApplication::clipboard();
  for (;;) {
    const double start = MonotonicMs();
    const QString text = clipboard.text();
    const double wait = MonotonicMs() - start;
    log << std::fixed << start << ' ' << wait << ' ' << (text == "Orvel" ? 1 : 0) << '\n' << std::flush;
    const double rest = 50 - wait;
    if (rest > 0) QThread::usleep(static_cast<unsigned long>(rest * 1000));
  }
}

// The name padded to `width` characters (not bytes: the names are UTF-8).
std::string Padded(const char* name, std::size_t width) {
  std::string text = name;
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  if (characters < width) text.append(width - characters, ' ');
  return text;
}

// Median (bench/SideTurns.h) and maximum.
struct TMedianMax {
  double Median, Max;
};
TMedianMax MedianMaxOf(const std::vector<double>& v) {
  return {orvel_bench::SpreadOf(v).Median, v.empty() ? 0.0 : *std::max_element(v.begin(), v.end())};
}

std::vector<int> ParseList(const std::string& list) {
  std::vector<int> items;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) items.push_back(std::stoi(item));
  return items;
}

struct TRunResult {
  std::vector<double> Gap;                   // per step: the stall
  std::vector<double> Wall;                  // per step: the wall time
  std::vector<std::pair<double, double>> At;  // per step: start, end
  double RssStart = 0, RssWindows = 0, Peak = 0;
  double CountShown = -1, DoneShown = -1;  // the search's first count, ms after Start
};

bool ParseRun(const std::string& out, TRunResult& run) {
  run.Gap.assign(StepCount, -1);
  run.Wall.assign(StepCount, -1);
  run.At.assign(StepCount, {0, 0});
  std::istringstream in(out);
  std::string word;
  while (in >> word) {
    if (word == "step") {
      int i = 0;
      double gap = 0, wall = 0, start = 0, end = 0;
      in >> i >> gap >> wall >> start >> end;
      if (i >= 0 && i < StepCount) {
        run.Gap[std::size_t(i)] = gap;
        run.Wall[std::size_t(i)] = wall;
        run.At[std::size_t(i)] = {start, end};
      }
    } else if (word == "memory") {
      in >> run.RssStart >> run.RssWindows >> run.Peak;
    } else if (word == "first-count") {
      in >> run.CountShown >> run.DoneShown;
    }
  }
  return std::all_of(run.Gap.begin(), run.Gap.end(), [](double g) { return g >= 0; }) && run.Peak > 0;
}

QStringList ChildArguments(const std::string& fileName, int bars, int searchSeconds, bool noHugePages) {
  QStringList args{"--child=" + QString::fromStdString(fileName), "--bars=" + QString::number(bars),
                   "--search-seconds=" + QString::number(searchSeconds)};
  if (noHugePages) args << "--no-huge-pages";
  return args;
}

// Longest probe wait that overlaps [start, end] of each step.
std::vector<double> ProbeWaits(const std::string& logName, const TRunResult& run) {
  std::vector<double> longest(StepCount, 0);
  std::ifstream log(logName);
  double start = 0, wait = 0;
  int answered = 0;
  while (log >> start >> wait >> answered)
    for (int i = 0; i < StepCount; ++i) {
      const auto [from, to] = run.At[std::size_t(i)];
      if (start <= to && start + wait >= from) longest[std::size_t(i)] = std::max(longest[std::size_t(i)], wait);
    }
  return longest;
}

int RunOnDisplay(const char* self, const std::string& fileName, int bars, int searchSeconds, bool noHugePages,
                 const std::string& logName, TRunResult& run, std::vector<double>& waits) {
  const QString display = ":" + QString::number(90 + getpid() % 9);
  QProcess server;
  server.start("Xvfb", {display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
  if (!server.waitForStarted(5000)) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  QThread::msleep(1000);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  env.insert("QT_QPA_PLATFORM", "xcb");
  QProcess child, probe;
  child.setProcessEnvironment(env);
  probe.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(self, ChildArguments(fileName, bars, searchSeconds, noHugePages) << "--on-display");
  std::string out;
  while (out.find("ready") == std::string::npos && child.waitForReadyRead(60000)) out += child.readAll().toStdString();
  probe.start(self, {"--probe=" + QString::fromStdString(logName)});
  probe.waitForStarted();
  const bool finished = child.waitForFinished(-1) && child.exitCode() == 0;
  out += child.readAllStandardOutput().toStdString();
  probe.kill();
  probe.waitForFinished();
  server.terminate();
  server.waitForFinished();
  if (!finished || !ParseRun(out, run)) {
    std::fprintf(stderr, "the run on the display failed\n");
    return 1;
  }
  waits = ProbeWaits(logName, run);
  return 0;
}

int RunParent(const char* self, const std::vector<int>& sizes, int runs, int searchSeconds,
              const std::vector<int>& displaySizes) {
  const char* cpuText = std::getenv("ORVEL_BENCH_CPU");
  const int cpu = cpuText != nullptr ? std::atoi(cpuText) : orvel_bench::LastAllowedCpu();
  if (!orvel_bench::PinTo(cpu)) std::fprintf(stderr, "could not pin to core %d\n", cpu);
  const orvel_bench::TBenchFolder folder("orvel-history-bench-");
  std::printf("core %d, %d runs a size and way; a search of %d s. For each step, median and maximum over\n"
              "the runs: its stall, the longest time (ms) the GUI thread left the windows unanswered, and\n"
              "its wall time (ms), from the command to its result on the screen, which the user waits for\n",
              cpu, runs, searchSeconds);
  for (const int bars : sizes) {
    const std::string fileName = folder.Path("SYNTH" + std::to_string(bars) + ".hst");
    orvel_bench::WriteSyntheticHistory(fileName, bars);
    for (const bool noHugePages : {false, true}) {
      std::vector<TRunResult> results;
      for (int r = 0; r < runs; ++r) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(self, ChildArguments(fileName, bars, searchSeconds, noHugePages));
        TRunResult run;
        if (!child.waitForFinished(-1) || child.exitCode() != 0 ||
            !ParseRun(child.readAllStandardOutput().toStdString(), run)) {
          std::fprintf(stderr, "run %d of %d bars failed\n", r, bars);
          return 1;
        }
        results.push_back(run);
      }
      std::printf("\n%d bars, %s huge pages, offscreen (ms):\n  %-34s %8s %8s %12s %8s\n", bars,
                  noHugePages ? "without" : "with", "", "stall", "max", "wall", "max");
      for (int i = 0; i < StepCount; ++i) {
        std::vector<double> gaps, walls;
        for (const TRunResult& run : results) {
          gaps.push_back(run.Gap[std::size_t(i)]);
          walls.push_back(run.Wall[std::size_t(i)]);
        }
        const TMedianMax s = MedianMaxOf(gaps), w = MedianMaxOf(walls);
        std::printf("  %s %8.0f %8.0f %12.0f %8.0f\n", Padded(StepNames[i], 34).c_str(), s.Median, s.Max, w.Median,
                    w.Max);
      }
      std::vector<double> countShown, doneShown;
      for (const TRunResult& run : results) {
        countShown.push_back(run.CountShown);
        doneShown.push_back(run.DoneShown);
      }
      std::printf("  the search's first count after Start: %.0f ms (max %.0f), with a combination done %.0f ms (max %.0f)\n",
                  MedianMaxOf(countShown).Median, MedianMaxOf(countShown).Max, MedianMaxOf(doneShown).Median,
                  MedianMaxOf(doneShown).Max);
      std::vector<double> perBar, peak;
      for (const TRunResult& run : results) {
        perBar.push_back((run.RssWindows - run.RssStart) * 1024 / bars);
        peak.push_back(run.Peak / 1024);
      }
      std::printf("  resident memory the three windows add: %.0f B/bar (max %.0f); peak %.0f MiB (max %.0f)\n",
                  MedianMaxOf(perBar).Median, MedianMaxOf(perBar).Max, MedianMaxOf(peak).Median,
                  MedianMaxOf(peak).Max);
      std::fflush(stdout);
      if (std::find(displaySizes.begin(), displaySizes.end(), bars) == displaySizes.end()) continue;
      const std::string logName =
          folder.Path("probe-" + std::to_string(bars) + (noHugePages ? "-nothp" : "-thp") + ".log");
      TRunResult run;
      std::vector<double> waits;
      if (RunOnDisplay(self, fileName, bars, searchSeconds, noHugePages, logName, run, waits) != 0) return 1;
      std::printf("%d bars, %s huge pages, on Xvfb 1600 x 1000 (ms): stall by the own timer and by the outside\n"
                  "probe's longest wait, wall time\n  %-34s %8s %8s %12s\n",
                  bars, noHugePages ? "without" : "with", "", "stall", "probe", "wall");
      for (int i = 0; i < StepCount; ++i)
        std::printf("  %s %8.0f %8.0f %12.0f\n", Padded(StepNames[i], 34).c_str(), run.Gap[std::size_t(i)],
                    waits[std::size_t(i)], run.Wall[std::size_t(i)]);
      std::printf("  resident memory the three windows add: %.0f B/bar; peak %.0f MiB; probe log %s\n",
                  (run.RssWindows - run.RssStart) * 1024 / bars, run.Peak / 1024, logName.c_str());
      std::fflush(stdout);
    }
    std::remove(fileName.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string child, probe, sizes = "100000,1000000,4000000", displaySizes = "4000000";
  int runs = 3, bars = 0, searchSeconds = 30;
  bool noHugePages = false, onDisplay = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](const char* key) {
      const std::string k = key;
      return arg.rfind(k, 0) == 0 ? std::optional<std::string>(arg.substr(k.size())) : std::nullopt;
    };
    if (auto v = value("--child=")) child = *v;
    if (auto v = value("--probe=")) probe = *v;
    if (auto v = value("--sizes=")) sizes = *v;
    if (auto v = value("--xvfb-sizes=")) displaySizes = *v;
    if (auto v = value("--runs=")) runs = std::max(1, std::stoi(*v));
    if (auto v = value("--bars=")) bars = std::stoi(*v);
    if (auto v = value("--search-seconds=")) searchSeconds = std::max(1, std::stoi(*v));
    if (arg == "--no-huge-pages") noHugePages = true;
    if (arg == "--on-display") onDisplay = true;
  }
  if (!probe.empty()) {
    QGuiApplication app(argc, argv);
    return RunProbe(probe);
  }
  if (child.empty()) {
    QCoreApplication app(argc, argv);
    return RunParent(argv[0], ParseList(sizes), runs, searchSeconds, ParseList(displaySizes));
  }
  // Before anything is allocated: no huge page for this process.
  if (noHugePages && prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
    std::perror("prctl(PR_SET_THP_DISABLE)");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  classlib::InstallQtSyncDispatcher();
  chart::InitChartEngine();
  sig::InitSignal();
  analysis_ui::InitAnalysisUi();
  const int result = RunChild(child, bars, searchSeconds, onDisplay);
  analysis_ui::DoneAnalysisUi();
  sig::DoneSignal();
  chart::DoneChartEngine();
  return result;
}
