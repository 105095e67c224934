// Long histories as the user feels them: the real windows driven step by step
// (the generator's File > Open, a design, the first and second
// "Сравнить >>", the comparison's File > Open of the history and an MQL
// import, the spectrum window's Open and "Расчет", a search with its
// Cancel, the generator's Open of the same bars as a CSV quote file), and for
// each step two figures: its wall time, from the command to its result on the
// screen (in place, checked every 5 ms, then repainted), which is what the
// user waits for; and its stall, the longest time the GUI thread did not
// answer meanwhile: a timer of the window's own thread, every 5 ms, notes the
// gaps between its ticks, and the longest one up to the end of the wall time
// counts, so that no stall is longer than its step. With the resident memory
// the windows add per bar of the history, each step's new memory (its peak
// above the memory resident as it began), and the peak of the process; and
// how long after the search's Start its progress line first shows the count
// of combinations, and first one of them done.
//
// Each step runs twice: its first run is a user's first session's, its second
// the same step at once again. A run of the bench is two processes: a user's
// first session (each step once, in the order a user takes them: the Open,
// a design, "Сравнить >>", the MQL import of its text, then the rest; the
// question about a file above 128 MiB shown in its message box and answered),
// which gives each step's first run; then the repeats (each step twice in a
// row, the second "Сравнить >>" adding a second row), which give the second
// runs, the memory of the windows and what the peer checks. A first run in
// the repeats would find the memory the repeats of the steps before it freed
// (the first "Сравнить >>" the block of the preview the second design
// replaced): a user's first session does not.
//
// Each process is a fresh one on one pinned core (ORVEL_BENCH_CPU, else the
// last core this process may use), so that every first Open is a first one.
// Both sides run with the huge pages the system gives every process: the
// bench prints the kernel's transparent huge-page mode
// (/sys/kernel/mm/transparent_hugepage/enabled: always, madvise or never) and
// its defrag setting; run it once in each mode for the program as users' kernels
// have it. The histories (bench/SyntheticHistory.h) go into ORVEL_BENCH_DIR,
// else a temporary folder (bench/BenchFolder.h).
//
// Beside each run of the program, alternating with it (the program first in
// even runs, the peer in odd ones), its peer runs in a fresh process: numpy
// and scipy doing the same work as a first call, in the order of a user's
// first session, and then once more (bench/workbench_history_peer.py: the
// history's load into its columns, the filter of the closes by the designed
// taps, the FFT of the closes that "Расчет" takes), timed inside Python around
// that work. The figures are the medians of both sides and the ratios of the
// medians: a step's first run to the peer's first call, its second run to the
// peer's second call. Before the runs of a size, one run of the program writes
// what it computed (the closes column, the first comparison row's output, the
// spectrum) and the peer checks them against its own within their error
// bounds; a difference ends the bench.
//
// The sizes of --xvfb-sizes also run once more each way on a real X display:
// an Xvfb server of 1600 x 1000, the windows on it, and a probe in another
// process that asks them for the X clipboard they own (copied at the start)
// every 50 ms and notes how long each answer takes: what a user's desktop
// would wait for. Its log lies beside the histories (kept in ORVEL_BENCH_DIR).
//
// The bench fails (exit status 4, after its figures) when any step of any
// run, offscreen or on the display by its own timer, left the windows
// unanswered for longer than --stall-limit-ms (100; 0: no limit). With
// --print-steps each process's own lines go to standard error: its process
// id and, for each step, where its longest stall began (CLOCK_MONOTONIC, as
// perf record -k CLOCK_MONOTONIC stamps its samples).
//
//   workbench_history_bench [--sizes=100000,1000000,4000000] [--runs=5]
//                           [--search-seconds=30] [--xvfb-sizes=4000000]
//                           [--stall-limit-ms=100] [--print-steps]
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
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
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "CpuPinning.h"
#include "SideTurns.h"
#include "StepWait.h"
#include "SyntheticHistory.h"
#include "analysis_ui/AnalysisUiInit.h"
#include "chart/ChartEngine.h"
#include "chart/series/FastLineSeries.h"
#include "numeric/Vec.h"
#include "platform/classlib/LargeBlocks.h"
#include "platform/classlib/Threads.h"
#include "signal/SignalInit.h"
#include "signal/analyzers/SpectrumAnalyzer.h"
#include "signal/generators/SignalGenerator.h"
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

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:") or of
// another such file (/proc/self/smaps_rollup: "AnonHugePages:").
double StatusKiB(const std::string& key, const char* file = "/proc/self/status") {
  std::ifstream status(file);
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size()));
  return 0;
}

// File dialogs answer with the files the bench queues; the question about a
// file above 128 MiB is answered yes: in a user's first session in the message
// box the program shows, clicked as soon as it is there, as a user who expects
// it would; in the repeats without a box. Any other message is an error.
class TBenchDialogs : public TQtUserDialogs {
 public:
  using TUserDialogs::OpenFileDialog;
  std::vector<std::string> Files;
  bool ShowQuestions = false;
  std::optional<TFileChoice> OpenFileDialog(QWidget*, const ui::TFileDialogOptions&) override {
    if (Files.empty()) return std::nullopt;
    TFileChoice choice{Files.front(), 1};
    Files.erase(Files.begin());
    return choice;
  }
  TMessageResult MessageBox(const std::string& text, const std::string& caption, TMessageButtons buttons,
                            TMessageIcon icon) override {
    if (buttons != mbOKCancel || text.find("Мбайт") == std::string::npos) {
      std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
      std::abort();
    }
    if (!ShowQuestions) return mrOK;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      answer.stop();
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    answer.start(2);
    const TMessageResult result = TQtUserDialogs::MessageBox(text, caption, buttons, icon);
    if (result != mrOK) {
      std::fprintf(stderr, "the size question was not answered yes\n");
      std::abort();
    }
    return result;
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
  // The longest gap between Reset and `end`, that up to `end` included,
  // and the moment it began (to find it in a profile of the same run).
  struct TGap {
    double Ms = 0, From = 0;
  };
  TGap MaxGap(double end) const {
    TGap longest;
    double last = FTicks.front();
    for (const double tick : FTicks) {
      if (tick > end) break;
      if (tick - last > longest.Ms) longest = {tick - last, last};
      last = tick;
    }
    if (end - last > longest.Ms) longest = {end - last, last};
    return longest;
  }

 private:
  QTimer FTimer;
  std::vector<double> FTicks;
};

using orvel_bench::WaitUntil;

// The peak of the resident memory over each step, above what was resident as
// it began, and over the whole session: the kernel's peak (VmHWM) is set back
// to the memory resident now at each step's start ("5" into
// /proc/self/clear_refs), the session's kept here.
class TPeakWatch {
 public:
  void Begin() {
    FSession = std::max(FSession, StatusKiB("VmHWM:"));
    std::ofstream("/proc/self/clear_refs") << "5";
    FStart = StatusKiB("VmRSS:");
  }
  // KiB above the start.
  double Growth() {
    const double peak = StatusKiB("VmHWM:");
    FSession = std::max(FSession, peak);
    return std::max(peak - FStart, 0.0);
  }
  double Session() { return std::max(FSession, StatusKiB("VmHWM:")); }

 private:
  double FSession = 0, FStart = 0;
};

// One step as the user waits for it: from the command to its result on the
// screen (its wall time), that is in place and then repainted: the repaint
// it left waits in the event loop's queue, and runs from there at once. Its
// stall is the longest gap of the probe over the same time. Then 50 ms of an
// idle event loop, for what the step left beside. Prints "step <index>
// <longest unanswered ms> <wall ms> <start> <end> <peak growth KiB> <new KiB>
// <the longest stall's start>" (CLOCK_MONOTONIC ms, as perf -k CLOCK_MONOTONIC),
// <new KiB> the large blocks the kernel mapped meanwhile: new memory, whose
// pages it clears as they are first written.
template <class Trigger, class Done>
void Step(int index, TAnswerProbe& probe, TPeakWatch& peak, Trigger trigger, Done done) {
  peak.Begin();
  const std::size_t mapped = classlib::MappedLargeBytes();
  const double start = MonotonicMs();
  probe.Reset(start);
  trigger();
  if (!WaitUntil(done)) {
    std::fprintf(stderr, "step %d did not end\n", index);
    std::exit(3);
  }
  QCoreApplication::sendPostedEvents();
  const double end = MonotonicMs();
  const double mappedKiB = static_cast<double>(classlib::MappedLargeBytes() - mapped) / 1024;
  const TAnswerProbe::TGap gap = probe.MaxGap(end);
  std::printf("step %d %.1f %.1f %.3f %.3f %.0f %.0f %.3f\n", index, gap.Ms, end - start, start, end, peak.Growth(),
              mappedKiB, gap.From);
  std::fflush(stdout);
  QTest::qWait(50);
}

// The steps in their order; "again" is the same step run once more at once.
enum TStep {
  stOpen, stOpenAgain, stDesign, stDesignAgain, stCompare, stCompareAgain, stCompareOpen, stCompareOpenAgain,
  stImport, stImportAgain, stSpectrumOpen, stSpectrumOpenAgain, stCalc, stCalcAgain, stSearch, stSearchAgain,
  stCsvOpen, stCsvOpenAgain, StepCount
};
const char* const StepNames[StepCount] = {
    "generator File > Open",  "  again",   "design (preview over the bars)", "  again",
    "first \"Сравнить >>\"",   "second \"Сравнить >>\"",
    "comparison File > Open", "  again",   "MQL import",                     "  again",
    "spectrum window Open",   "  again",   "spectrum \"Расчет\"",            "  again",
    "search and its Cancel",  "  again",   "generator File > Open, CSV",     "  again",
};
// The step's name on a line of its own.
std::string StepName(int step) {
  return StepNames[step][0] != ' ' ? StepNames[step] : std::string(StepNames[step - 1]) + ", again";
}

// The CSV quote file of the same bars beside a history file.
std::string QuoteCsvOf(const std::string& historyFile) {
  return historyFile.substr(0, historyFile.find_last_of('.')) + ".csv";
}

// Writes count doubles into the file, little-endian as the machine's.
void WriteDoubles(const std::string& fileName, const double* values, std::size_t count) {
  std::ofstream(fileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(values), static_cast<std::streamsize>(count * sizeof(double)));
}

// How long a user looks at the spectrum window before each "Расчет" (ms):
// less than a hand takes to the button.
constexpr int CalcPauseMs = 500;

// What the windows computed, for the peer's checks (bench/workbench_history_peer.py).
void DumpOutputs(const std::string& folder, TfrmCompare& compare, TfrmSpectrum& spectrum) {
  const std::span<const double> closes = History.Bars.Close();
  WriteDoubles(folder + "/closes.f64", closes.data(), closes.size());
  const TCoefficientRecord& taps = compare.Table().Rows()[0].Coefficients;
  WriteDoubles(folder + "/taps.f64", taps.Coef.data(), static_cast<std::size_t>(taps.Count));
  // The row's points: at X = bar + 1, the taps' sum there.
  const chart::TFastLineSeries& row = *compare.RowSeries(0);
  std::vector<double> rowBars, rowValues;
  for (int i = 0; i < row.Count(); ++i) {
    rowBars.push_back(row.XValues()->Value(i) - 1);
    rowValues.push_back(row.YValues()->Value(i));
  }
  WriteDoubles(folder + "/filter_bars.f64", rowBars.data(), rowBars.size());
  WriteDoubles(folder + "/filter.f64", rowValues.data(), rowValues.size());
  const numeric::TVec& taken = spectrum.SignalGenerator().Data();
  WriteDoubles(folder + "/spectrum_closes.f64", taken.Values(), static_cast<std::size_t>(taken.Length()));
  const numeric::TVec& power = spectrum.SpectrumAnalyzer().Amplt();
  WriteDoubles(folder + "/spectrum.f64", power.Values(), static_cast<std::size_t>(power.Length()));
  // The period chart's points, which no peer checks: for a change to compare
  // them bit for bit with a build before it.
  const chart::TFastLineSeries& byPeriod = *spectrum.Series2;
  const std::span<const double> periods = byPeriod.XValues()->Values();
  const std::span<const double> levels = byPeriod.YValues()->Values();
  WriteDoubles(folder + "/periods.f64", periods.data(), static_cast<std::size_t>(byPeriod.Count()));
  WriteDoubles(folder + "/period_levels.f64", levels.data(), static_cast<std::size_t>(byPeriod.Count()));
}

// One run over the history in a fresh workbench; prints its steps, then
// "memory <rss at start KiB> <rss with the three windows KiB> <peak KiB>
// <kept KiB> <huge pages KiB>". As a user's first session (firstSession):
// each step once, in the order a user takes them, the size question shown;
// else each step twice in a row (the second "Сравнить >>" its own step), the
// second run being what the bench reports of it. With a dump folder, then
// writes what the windows computed into it.
int RunChild(const std::string& fileName, int bars, int searchSeconds, bool onDisplay, const std::string& dump,
             bool firstSession) {
  const std::string folder = fileName.substr(0, fileName.find_last_of('/') + 1);
  TBenchDialogs dialogs;
  dialogs.ShowQuestions = firstSession;
  const bool twice = !firstSession;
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
  std::printf("process %d\n", static_cast<int>(getpid()));
  TAnswerProbe probe;
  TPeakWatch peak;
  const double rssStart = StatusKiB("VmRSS:");
  // A step and, in the repeats, the same again at once.
  const auto runs = [twice](TStep first) {
    return twice ? std::vector<TStep>{first, TStep(first + 1)} : std::vector<TStep>{first};
  };

  // A step run again is done once no step runs and its result is in place.
  for (const TStep step : runs(stOpen)) {
    dialogs.Files = {fileName};
    Step(step, probe, peak, [&] { main->actFileOpen->trigger(); },
         [&] { return g.PriceChart().Bars.size() == std::size_t(bars) && !StepRunning(); });
  }
  // A design is done when its preview replaced the one before.
  for (const TStep step : runs(stDesign)) {
    const void* before = g.Preview().ValuesArray.get();
    Step(step, probe, peak, [&] { g.ButtonStart->click(); }, [&] {
      return !g.DesignRunning() && g.Preview().ValuesArray.get() != before &&
             g.Preview().Bars.size() == std::size_t(bars) && !StepRunning();
    });
  }
  Step(stCompare, probe, peak, [&] { g.actChartCompare->trigger(); },
       [&] { return main->FindChildWindow("frmcompare") != nullptr && !StepRunning(); });
  auto& compare = *dynamic_cast<TfrmCompare*>(main->FindChildWindow("frmcompare"));
  if (twice) {
    main->actFormRemez->trigger();
    Step(stCompareAgain, probe, peak, [&] { g.actChartCompare->trigger(); },
         [&] { return compare.Table().Count() == 2 && !StepRunning(); });
  }
  const auto openInComparison = [&] {
    for (const TStep step : runs(stCompareOpen)) {
      dialogs.Files = {fileName};
      Step(step, probe, peak, [&] { main->actFileOpen->trigger(); }, [&] { return !StepRunning(); });
    }
  };
  // The generator's indicator as MQL 4 text, imported back: in a first
  // session right after "Сравнить >>", as a user compares the text with the
  // filter it came from; the comparison's Open of the same history comes after.
  if (twice) openInComparison();
  g.FIRTextMode->SetItemIndex(tmMQL4);
  g.FIRTextModeClick();
  const std::string mql = folder + "BENCH" + std::to_string(getpid()) + ".mq4";
  std::ofstream(mql, std::ios::binary) << g.Memo1->toPlainText().toStdString();
  main->actFormCompare->trigger();
  for (const TStep step : runs(stImport)) {
    const int rows = compare.Table().Count() + 1;
    dialogs.Files = {mql};
    Step(step, probe, peak, [&] { main->actFileOpen->trigger(); },
         [&] { return compare.Table().Count() == rows && !StepRunning(); });
  }
  std::remove(mql.c_str());
  if (!twice) openInComparison();
  main->actFormSpectrum->trigger();
  double rssWindows = 0, keptWindows = 0;
  for (const TStep step : runs(stSpectrumOpen)) {
    dialogs.Files = {fileName};
    Step(step, probe, peak, [&] { main->actFileOpen->trigger(); },
         [&] { return spectrum.PriceChart().Bars.size() == std::size_t(bars) && !StepRunning(); });
    if (step == stSpectrumOpen) {
      rssWindows = StatusKiB("VmRSS:");
      // Of it, the freed large blocks kept for reuse (platform/classlib/LargeBlocks.h).
      keptWindows = static_cast<double>(classlib::KeptLargeBytes()) / 1024;
    }
  }
  // The click runs the command at once when no step runs, and queues it
  // otherwise: done once no step is left. The lines' address tells nothing
  // here: a short range's lines of the same length may be rewritten where the
  // first ones lay, and the run then waited for a change that never came.
  for (const TStep step : runs(stCalc)) {
    // A user looks at the range before "Расчет": the window makes its memory
    // ready meanwhile.
    QTest::qWait(CalcPauseMs);
    Step(step, probe, peak, [&] { spectrum.btnCalc->click(); },
         [&] { return spectrum.Series3->Count() > 0 && !StepRunning(); });
  }

  // The search: started in its dialog, cancelled after searchSeconds, closed.
  main->actFormCompare->trigger();
  TfrmCmpBruteForce& search = main->SearchDialog();
  // The first count of the first search: how long after Start the progress
  // line first shows the count of combinations, and first shows one of them
  // done.
  double countShown = -1, doneShown = -1;
  for (const TStep step : runs(stSearch)) {
    bool searchStarted = false;
    double startAt = 0;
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
      if (step == stSearch) countProbe.start(2);
      search.btnStart->click();
      searchStarted = search.SearchRunning();
      QTimer::singleShot(searchSeconds * 1000, &search, [&] {
        search.btnCancel->click();
        WaitUntil([&] { return !search.SearchRunning(); });
        search.btnClose->click();
      });
    });
    Step(step, probe, peak, [&] { compare.actBeginCompare->trigger(); }, [&] { return !search.isVisible(); });
    if (!searchStarted) std::fprintf(stderr, "the search did not start\n");
  }
  std::printf("first-count %.1f %.1f\n", countShown, doneShown);

  // With the huge pages the process holds at its end: what the system gave it.
  std::printf("memory %.0f %.0f %.0f %.0f %.0f\n", rssStart, rssWindows, peak.Session(), keptWindows,
              StatusKiB("AnonHugePages:", "/proc/self/smaps_rollup"));
  std::fflush(stdout);
  if (!dump.empty()) DumpOutputs(dump, compare, spectrum);
  // After the session's figures: the same bars as a CSV quote file, opened in
  // the generator. Each Open reads the file anew (only history files are
  // kept while unchanged), and is done once the generator shows candles of
  // arrays of their own.
  main->actFormRemez->trigger();
  const std::string csvName = QuoteCsvOf(fileName);
  for (const TStep step : runs(stCsvOpen)) {
    const void* before = g.PriceChart().Bars.Owner().get();
    dialogs.Files = {csvName};
    Step(step, probe, peak, [&] { main->actFileOpen->trigger(); }, [&] {
      return g.PriceChart().Bars.Owner().get() != before && g.PriceChart().Bars.size() == std::size_t(bars) &&
             !StepRunning();
    });
  }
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
  std::vector<double> Growth;                // per step: its peak above its start, KiB
  std::vector<double> Mapped;                // per step: large blocks mapped anew, KiB
  double RssStart = 0, RssWindows = 0, Peak = 0, KeptWindows = 0, HugeAtEnd = 0;
  double CountShown = -1, DoneShown = -1;  // the search's first count, ms after Start
};

// The steps a child of that kind runs: a user's first session, each step's
// first run; the repeats, all of them.
bool RunsStep(bool firstSession, int step) { return !firstSession || step % 2 == 0; }

bool ParseRun(const std::string& out, TRunResult& run, bool firstSession) {
  run.Gap.assign(StepCount, -1);
  run.Wall.assign(StepCount, -1);
  run.At.assign(StepCount, {0, 0});
  run.Growth.assign(StepCount, 0);
  run.Mapped.assign(StepCount, 0);
  std::istringstream in(out);
  std::string word;
  while (in >> word) {
    if (word == "step") {
      int i = 0;
      double gap = 0, wall = 0, start = 0, end = 0, growth = 0, mapped = 0, gapFrom = 0;
      in >> i >> gap >> wall >> start >> end >> growth >> mapped >> gapFrom;
      if (i >= 0 && i < StepCount) {
        run.Growth[std::size_t(i)] = growth;
        run.Mapped[std::size_t(i)] = mapped;
        run.Gap[std::size_t(i)] = gap;
        run.Wall[std::size_t(i)] = wall;
        run.At[std::size_t(i)] = {start, end};
      }
    } else if (word == "memory") {
      in >> run.RssStart >> run.RssWindows >> run.Peak >> run.KeptWindows >> run.HugeAtEnd;
    } else if (word == "first-count") {
      in >> run.CountShown >> run.DoneShown;
    }
  }
  for (int i = 0; i < StepCount; ++i)
    if (RunsStep(firstSession, i) && run.Gap[std::size_t(i)] < 0) return false;
  return run.Peak > 0;
}

// A run of the bench: each step's first run from a user's first session,
// its second from the repeats; the session's figures (memory, the outputs)
// from the repeats, which hold every row; the search's first count from the
// first session.
TRunResult Merged(const TRunResult& session, const TRunResult& repeats) {
  TRunResult run = repeats;
  for (std::size_t i = 0; i < std::size_t(StepCount); i += 2) {
    run.Gap[i] = session.Gap[i];
    run.Wall[i] = session.Wall[i];
    run.At[i] = session.At[i];
    run.Growth[i] = session.Growth[i];
  }
  run.CountShown = session.CountShown;
  run.DoneShown = session.DoneShown;
  return run;
}

QStringList ChildArguments(const std::string& fileName, int bars, int searchSeconds, bool firstSession,
                           const std::string& dump = {}) {
  QStringList args{"--child=" + QString::fromStdString(fileName), "--bars=" + QString::number(bars),
                   "--search-seconds=" + QString::number(searchSeconds)};
  if (firstSession) args << "--first-session";
  if (!dump.empty()) args << "--dump=" + QString::fromStdString(dump);
  return args;
}

// The peer's work, as it names it, each done twice.
enum TPeerWork { pwLoad, pwFft, pwFir, PeerWorkCount };
const char* const PeerWorkNames[PeerWorkCount] = {"load", "fft", "fir"};

// The peer's figures of one run (ms): its first and its second call of each
// work, -1 where it printed none.
struct TPeerRun {
  double First[PeerWorkCount] = {-1, -1, -1};
  double Second[PeerWorkCount] = {-1, -1, -1};
  double HugeAtEnd = 0;  // KiB of huge pages it holds at its end
};

// A Python process of the peer (ORVEL_PYTHON, bench/workbench_history_peer.py) on this core with
// the huge pages the system gives it, one OpenBLAS thread.
void StartPeer(QProcess& peer, const QStringList& arguments) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("OPENBLAS_NUM_THREADS", "1");
  env.insert("OMP_NUM_THREADS", "1");
  peer.setProcessEnvironment(env);
  peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  peer.start(ORVEL_PYTHON, QStringList{ORVEL_HISTORY_PEER} + arguments);
}

bool RunPeer(const std::string& fileName, const std::string& taps, TPeerRun& run) {
  QProcess peer;
  StartPeer(peer, {"run", QString::fromStdString(fileName), QString::fromStdString(taps)});
  if (!peer.waitForFinished(-1) || peer.exitCode() != 0) return false;
  std::istringstream in(peer.readAllStandardOutput().toStdString());
  std::string word;
  double ms = 0;
  while (in >> word >> ms) {
    if (word == "huge-kib") run.HugeAtEnd = ms;
    for (int w = 0; w < PeerWorkCount; ++w) {
      if (word == PeerWorkNames[w]) run.First[w] = ms;
      if (word == std::string(PeerWorkNames[w]) + "-again") run.Second[w] = ms;
    }
  }
  for (int w = 0; w < PeerWorkCount; ++w)
    if (run.First[w] < 0 || run.Second[w] < 0) return false;
  return true;
}

// The kernel's transparent huge-page setting of the file (the word in
// brackets of /sys/kernel/mm/transparent_hugepage/<name>), "none" where the
// kernel has none.
std::string HugePageSetting(const char* name) {
  std::ifstream file(std::string("/sys/kernel/mm/transparent_hugepage/") + name);
  std::string text;
  std::getline(file, text);
  const std::size_t open = text.find('['), close = text.find(']');
  return open != std::string::npos && close > open ? text.substr(open + 1, close - open - 1) : "none";
}

// The peer's checks of what a run of the program wrote into folder; prints them.
bool CheckOutputs(const std::string& fileName, const std::string& folder) {
  QProcess peer;
  StartPeer(peer, {"check", QString::fromStdString(fileName), QString::fromStdString(folder)});
  if (!peer.waitForFinished(-1)) return false;
  std::istringstream in(peer.readAllStandardOutput().toStdString());
  for (std::string line; std::getline(in, line);) std::printf("  outputs agree: %s\n", line.c_str());
  std::fflush(stdout);
  return peer.exitStatus() == QProcess::NormalExit && peer.exitCode() == 0;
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

// Each side starts this long after the other ended, so that neither is given
// the memory the other just freed. A virtual machine that reports free
// memory to its host (free page reporting, 2 s after it is freed) has the
// host take it back: the next first touch of each page then waits for the
// host, 40 to 190 MB/s on the machine of the figures in the docs, where
// memory freed a moment before is written at several GB/s. Without the
// pause the side that starts right after the other would have the better
// memory.
constexpr unsigned long SettleMs = 3000;

// Both children of a run, one after the other, on an Xvfb server of their
// own, each with the probe asking it; the probe's waits merged as the runs.
int RunOnDisplay(const char* self, const std::string& fileName, int bars, int searchSeconds, const std::string& logName,
                 TRunResult& run, std::vector<double>& waits) {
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
  TRunResult kinds[2];
  std::vector<double> kindWaits[2];
  bool failed = false;
  for (const bool firstSession : {true, false}) {
    QThread::msleep(SettleMs);
    const std::string log = logName + (firstSession ? ".first" : ".repeats");
    QProcess child, probe;
    child.setProcessEnvironment(env);
    probe.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, ChildArguments(fileName, bars, searchSeconds, firstSession) << "--on-display");
    std::string out;
    while (out.find("ready") == std::string::npos && child.waitForReadyRead(60000)) out += child.readAll().toStdString();
    probe.start(self, {"--probe=" + QString::fromStdString(log)});
    probe.waitForStarted();
    const bool finished = child.waitForFinished(-1) && child.exitCode() == 0;
    out += child.readAllStandardOutput().toStdString();
    probe.kill();
    probe.waitForFinished();
    TRunResult& kind = kinds[firstSession ? 0 : 1];
    if (!finished || !ParseRun(out, kind, firstSession)) {
      failed = true;
      break;
    }
    kindWaits[firstSession ? 0 : 1] = ProbeWaits(log, kind);
  }
  server.terminate();
  server.waitForFinished();
  if (failed) {
    std::fprintf(stderr, "the run on the display failed\n");
    return 1;
  }
  run = Merged(kinds[0], kinds[1]);
  waits = kindWaits[1];
  for (std::size_t i = 0; i < std::size_t(StepCount); i += 2) waits[i] = kindWaits[0][i];
  return 0;
}

// The peer's figures beside the program's: the medians and maxima of its
// runs, the ratio of the program's median wall time of a step to the peer's
// median of the same work (a step's second run to the peer's second call),
// and of each step's second run to its first.
void PrintPeer(const std::vector<TRunResult>& results, const std::vector<TPeerRun>& peers) {
  const auto peerSpread = [&](int work, bool second) {
    std::vector<double> values;
    for (const TPeerRun& run : peers) values.push_back(second ? run.Second[work] : run.First[work]);
    return MedianMaxOf(values);
  };
  const auto wall = [&](int step) {
    std::vector<double> values;
    for (const TRunResult& run : results) values.push_back(run.Wall[std::size_t(step)]);
    return MedianMaxOf(values).Median;
  };
  const char* const workNames[PeerWorkCount] = {"load: np.fromfile, five float64 columns, int32 times",
                                                "FFT: scipy.fft.rfft of the closes at 2^k, |X|^2",
                                                "FIR: scipy.signal.lfilter of the closes by the taps"};
  std::printf("  numpy/scipy, a fresh process a run (ms): %20s %8s %14s %8s\n", "first call", "max", "second call", "max");
  double first[PeerWorkCount], second[PeerWorkCount];
  for (int w = 0; w < PeerWorkCount; ++w) {
    const TMedianMax f = peerSpread(w, false), g = peerSpread(w, true);
    first[w] = f.Median;
    second[w] = g.Median;
    std::printf("  %s %8.0f %8.0f %14.0f %8.0f\n", Padded(workNames[w], 54).c_str(), f.Median, f.Max, g.Median, g.Max);
  }
  // The second "Сравнить >>" adds a row of its own: it is the first's run again.
  struct TRatio {
    int Step;
    int Work;
    const char* Name;
  };
  const TRatio ratios[] = {{stOpen, pwLoad, "generator File > Open / load"},
                           {stOpenAgain, pwLoad, "  again / load again"},
                           {stSpectrumOpen, pwLoad, "spectrum window Open / load"},
                           {stSpectrumOpenAgain, pwLoad, "  again / load again"},
                           {stCalc, pwFft, "spectrum \"Расчет\" / FFT"},
                           {stCalcAgain, pwFft, "  again / FFT again"},
                           {stCompare, pwFir, "first \"Сравнить >>\" / FIR"},
                           {stCompareAgain, pwFir, "second \"Сравнить >>\" / FIR again"},
                           {stImport, pwFir, "MQL import / FIR"},
                           {stImportAgain, pwFir, "  again / FIR again"}};
  std::printf("  ratio of the medians, the step's wall time to the peer's:\n");
  for (const TRatio& r : ratios) {
    const double peerMs = r.Step % 2 == 0 ? first[r.Work] : second[r.Work];
    std::printf("  %s %8.2f  (%.0f / %.0f ms)\n", Padded(r.Name, 45).c_str(), wall(r.Step) / peerMs, wall(r.Step),
                peerMs);
  }
  std::printf("  ratio of the medians, a step's second run to its first:\n");
  for (int i = 0; i + 1 < StepCount; i += 2)
    std::printf("  %s %8.2f  (%.0f / %.0f ms)\n", Padded(StepNames[i], 52).c_str(), wall(i + 1) / wall(i), wall(i + 1),
                wall(i));
}

// The longest stall of any step in any run, and where it was.
struct TWorstStall {
  double Ms = 0;
  int Step = -1, Bars = 0;
  bool OnDisplay = false;
  void Note(const TRunResult& run, int bars, bool onDisplay) {
    for (int i = 0; i < StepCount; ++i)
      if (run.Gap[std::size_t(i)] > Ms) *this = {run.Gap[std::size_t(i)], i, bars, onDisplay};
  }
};

int RunParent(const char* self, const std::vector<int>& sizes, int runs, int searchSeconds,
              const std::vector<int>& displaySizes, int stallLimitMs, bool printSteps) {
  const char* cpuText = std::getenv("ORVEL_BENCH_CPU");
  const int cpu = cpuText != nullptr ? std::atoi(cpuText) : orvel_bench::LastAllowedCpu();
  if (!orvel_bench::PinTo(cpu)) std::fprintf(stderr, "could not pin to core %d\n", cpu);
  const orvel_bench::TBenchFolder folder("orvel-history-bench-");
  const std::string mode = HugePageSetting("enabled"), defrag = HugePageSetting("defrag");
  std::printf("transparent huge pages: %s (defrag %s), both sides as the system gives them\n"
              "core %d, %d runs a size; a search of %d s. For each step, median and maximum over the runs:\n"
              "its stall, the longest time (ms) the GUI thread left the windows unanswered, and its wall\n"
              "time (ms), from the command to its result on the screen, which the user waits for. A step's\n"
              "first run is a user's first session's (each step once, a process of its own, the size question\n"
              "shown and answered); \"again\" is its second run at once, in another process that runs each\n"
              "step twice in a row\n",
              mode.c_str(), defrag.c_str(), cpu, runs, searchSeconds);
  TWorstStall worst;
  for (const int bars : sizes) {
    const std::string fileName = folder.Path("SYNTH" + std::to_string(bars) + ".hst");
    orvel_bench::WriteSyntheticHistory(fileName, bars);
    const std::string csvName = QuoteCsvOf(fileName);
    orvel_bench::WriteSyntheticQuoteCsv(csvName, bars);
    // The first run writes what the windows computed, and the peer checks it
    // before any of its own runs.
    const std::string dump = folder.Path("outputs-" + std::to_string(bars));
    std::filesystem::create_directories(dump);
    bool checked = false;
    std::vector<TRunResult> results;
    std::vector<TPeerRun> peers;
    for (int r = 0; r < runs; ++r) {
      // A user's first session, then the repeats, each a process of its own.
      const auto program = [&] {
        TRunResult kinds[2];
        for (const bool firstSession : {true, false}) {
          QThread::msleep(SettleMs);
          QProcess child;
          child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
          child.start(self, ChildArguments(fileName, bars, searchSeconds, firstSession,
                                           checked || firstSession ? "" : dump));
          const bool ended = child.waitForFinished(-1) && child.exitCode() == 0;
          const std::string out = child.readAllStandardOutput().toStdString();
          if (printSteps) std::fprintf(stderr, "run %d, %s:\n%s", r, firstSession ? "first session" : "repeats", out.c_str());
          if (!ended || !ParseRun(out, kinds[firstSession ? 0 : 1], firstSession)) {
            std::fprintf(stderr, "run %d of %d bars failed\n", r, bars);
            return false;
          }
        }
        results.push_back(Merged(kinds[0], kinds[1]));
        worst.Note(results.back(), bars, false);
        if (!checked && !CheckOutputs(fileName, dump)) {
          std::fprintf(stderr, "the program's outputs over %d bars disagree with the peer's\n", bars);
          return false;
        }
        checked = true;
        return true;
      };
      const auto peer = [&] {
        QThread::msleep(SettleMs);
        TPeerRun run;
        if (!RunPeer(fileName, dump + "/taps.f64", run)) {
          std::fprintf(stderr, "the peer's run %d of %d bars failed\n", r, bars);
          return false;
        }
        peers.push_back(run);
        return true;
      };
      if (!(r % 2 == 0 ? program() && peer() : peer() && program())) return 1;
    }
    std::printf("\n%d bars, huge pages %s, offscreen (ms; the step's peak above the memory resident at its\n"
                "start, and the large blocks it mapped anew, MiB, median and maximum):\n"
                "  %-34s %8s %8s %12s %8s %10s %8s %8s\n",
                bars, mode.c_str(), "", "stall", "max", "wall", "max", "peak +MiB", "new MiB", "max");
    for (int i = 0; i < StepCount; ++i) {
      std::vector<double> gaps, walls, growths, mapped;
      for (const TRunResult& run : results) {
        gaps.push_back(run.Gap[std::size_t(i)]);
        walls.push_back(run.Wall[std::size_t(i)]);
        growths.push_back(run.Growth[std::size_t(i)] / 1024);
        mapped.push_back(run.Mapped[std::size_t(i)] / 1024);
      }
      const TMedianMax st = MedianMaxOf(gaps), w = MedianMaxOf(walls), g = MedianMaxOf(growths),
                       m = MedianMaxOf(mapped);
      std::printf("  %s %8.0f %8.0f %12.0f %8.0f %10.1f %8.1f %8.1f\n", Padded(StepNames[i], 34).c_str(), st.Median,
                  st.Max, w.Median, w.Max, g.Median, m.Median, m.Max);
    }
    std::vector<double> countShown, doneShown;
    for (const TRunResult& run : results) {
      countShown.push_back(run.CountShown);
      doneShown.push_back(run.DoneShown);
    }
    std::printf("  the search's first count after Start: %.0f ms (max %.0f), with a combination done %.0f ms (max %.0f)\n",
                MedianMaxOf(countShown).Median, MedianMaxOf(countShown).Max, MedianMaxOf(doneShown).Median,
                MedianMaxOf(doneShown).Max);
    PrintPeer(results, peers);
    std::vector<double> perBar, keptPerBar, peak;
    for (const TRunResult& run : results) {
      perBar.push_back((run.RssWindows - run.RssStart) * 1024 / bars);
      keptPerBar.push_back(run.KeptWindows * 1024 / bars);
      peak.push_back(run.Peak / 1024);
    }
    std::printf("  resident memory the three windows add: %.0f B/bar (max %.0f), of it freed blocks kept for reuse %.0f;\n"
                "  peak %.0f MiB (max %.0f)\n",
                MedianMaxOf(perBar).Median, MedianMaxOf(perBar).Max, MedianMaxOf(keptPerBar).Median,
                MedianMaxOf(peak).Median, MedianMaxOf(peak).Max);
    std::vector<double> ourHuge, peerHuge;
    for (const TRunResult& run : results) ourHuge.push_back(run.HugeAtEnd / 1024);
    for (const TPeerRun& run : peers) peerHuge.push_back(run.HugeAtEnd / 1024);
    std::printf("  huge pages held at the end (MiB, median [min max]): the program %.0f [%.0f %.0f], the peer %.0f [%.0f %.0f]\n",
                MedianMaxOf(ourHuge).Median, *std::min_element(ourHuge.begin(), ourHuge.end()), MedianMaxOf(ourHuge).Max,
                MedianMaxOf(peerHuge).Median, *std::min_element(peerHuge.begin(), peerHuge.end()),
                MedianMaxOf(peerHuge).Max);
    std::fflush(stdout);
    if (std::find(displaySizes.begin(), displaySizes.end(), bars) != displaySizes.end()) {
      const std::string logName = folder.Path("probe-" + std::to_string(bars) + "-" + mode + ".log");
      TRunResult run;
      std::vector<double> waits;
      if (RunOnDisplay(self, fileName, bars, searchSeconds, logName, run, waits) != 0) return 1;
      worst.Note(run, bars, true);
      std::printf("%d bars, huge pages %s, on Xvfb 1600 x 1000 (ms): stall by the own timer and by the outside\n"
                  "probe's longest wait, wall time\n  %-34s %8s %8s %12s\n",
                  bars, mode.c_str(), "", "stall", "probe", "wall");
      for (int i = 0; i < StepCount; ++i)
        std::printf("  %s %8.0f %8.0f %12.0f\n", Padded(StepNames[i], 34).c_str(), run.Gap[std::size_t(i)],
                    waits[std::size_t(i)], run.Wall[std::size_t(i)]);
      std::printf("  resident memory the three windows add: %.0f B/bar; peak %.0f MiB; probe log %s\n",
                  (run.RssWindows - run.RssStart) * 1024 / bars, run.Peak / 1024, logName.c_str());
      std::fflush(stdout);
    }
    std::remove(fileName.c_str());
    std::remove(csvName.c_str());
  }
  if (worst.Step >= 0)
    std::printf("longest stall of any step in any run: %.0f ms (%s, %d bars%s)\n", worst.Ms, StepName(worst.Step).c_str(),
                worst.Bars, worst.OnDisplay ? ", on Xvfb" : "");
  if (stallLimitMs > 0 && worst.Ms > stallLimitMs) {
    std::printf("FAILED: a step left the windows unanswered for more than %d ms\n", stallLimitMs);
    return 4;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string child, probe, dump, sizes = "100000,1000000,4000000", displaySizes = "4000000";
  int runs = 5, bars = 0, searchSeconds = 30, stallLimitMs = 100;
  bool onDisplay = false, firstSession = false, printSteps = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](const char* key) {
      const std::string k = key;
      return arg.rfind(k, 0) == 0 ? std::optional<std::string>(arg.substr(k.size())) : std::nullopt;
    };
    if (auto v = value("--child=")) child = *v;
    if (auto v = value("--probe=")) probe = *v;
    if (auto v = value("--dump=")) dump = *v;
    if (auto v = value("--sizes=")) sizes = *v;
    if (auto v = value("--xvfb-sizes=")) displaySizes = *v;
    if (auto v = value("--runs=")) runs = std::max(1, std::stoi(*v));
    if (auto v = value("--bars=")) bars = std::stoi(*v);
    if (auto v = value("--search-seconds=")) searchSeconds = std::max(1, std::stoi(*v));
    if (auto v = value("--stall-limit-ms=")) stallLimitMs = std::max(0, std::stoi(*v));
    if (arg == "--on-display") onDisplay = true;
    if (arg == "--first-session") firstSession = true;
    if (arg == "--print-steps") printSteps = true;
  }
  if (!probe.empty()) {
    QGuiApplication app(argc, argv);
    return RunProbe(probe);
  }
  if (child.empty()) {
    QCoreApplication app(argc, argv);
    return RunParent(argv[0], ParseList(sizes), runs, searchSeconds, ParseList(displaySizes), stallLimitMs,
                     printSteps);
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  classlib::InstallQtSyncDispatcher();
  chart::InitChartEngine();
  sig::InitSignal();
  analysis_ui::InitAnalysisUi();
  const int result = RunChild(child, bars, searchSeconds, onDisplay, dump, firstSession);
  analysis_ui::DoneAnalysisUi();
  sig::DoneSignal();
  chart::DoneChartEngine();
  return result;
}
