// Covers platform/spl/FftPlanCache.cpp, FftwProblem.cpp, FftWisdomFile.cpp,
// FftwPlannerProcess.cpp, FftwPlannerGuard.cpp, FftwPlannerRun.cpp and
// planner/FftwPlannerMain.cpp through the transforms of Fft.cpp: first plans
// made on many threads at once, quick plans replaced by measured ones while
// threads use them, measuring by the helper and by a copy of this program,
// first plans made while a measurement is held, a waiter that hurries a
// measurement at idle priority, a helper that hangs ended with all it started
// (when stopped, when its guard is killed, when the program exits and when it
// is killed, also before the guard has reported, whichever of the guard's
// threads learns of it, and a guard that pgrep's matching of the program's
// name never finds), where the helper is found (from the running program
// only), the helper's idle priority, the wisdom file (written whole, unusable
// ones passed over, where the environment puts it) and a second start that
// plans nothing, under a runner that shards this program too.
//
// Every test that waits for measured plans waits at its own priority (the
// planner measures so for a caller who waits), for kPlansWait at most.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/spl/Fft.h"
#include "platform/spl/FftPlanning.h"
#include "platform/spl/FftwPlannerGuard.h"
#include "platform/spl/FftwPlannerProcess.h"
#include "platform/spl/FftwPlannerRun.h"
#include "platform/spl/FftwProblem.h"
#include "testing/ChildProcess.h"
#include "testing/ProcessWatch.h"
#include "testing/TestSupport.h"

extern "C" int openblas_get_num_threads(void);

namespace spl {
namespace {

namespace fs = std::filesystem;
using orvel::testing::FileBytes;
using orvel::testing::FirstLineOnceThere;
using orvel::testing::HangingProgramProcesses;
using orvel::testing::ProcessEndsWithin;
using orvel::testing::ProcFile;
using orvel::testing::TTempDir;
using orvel::testing::TWatchedProcess;
using orvel::testing::WatchProcess;
using orvel::testing::WriteHangingProgram;

constexpr double kEps = std::numeric_limits<double>::epsilon();

// This program lies in a tests folder, where no helper is beside it: its
// tests measure through the helper the build made (ORVEL_FFTW_PLANNER_BUILT),
// unless a test says otherwise, and so do the runs of it they start.
const bool kBuiltHelper = ::setenv("ORVEL_FFTW_PLANNER", ORVEL_FFTW_PLANNER_BUILT, 0) == 0;

// How long a test waits for measured plans. They are measured at the test's
// priority, and each test's take a few seconds of a core at most, under a
// sanitizer too: the bound leaves room for a runner whose cores are all busy.
constexpr auto kPlansWait = std::chrono::minutes(2);

// How long a test waits for a helper it named to start its processes, and for
// processes that were killed to end: both take milliseconds.
constexpr auto kStartWait = std::chrono::seconds(30);
constexpr auto kEndWait = std::chrono::seconds(30);

// Rounding of an n-point transform, relative to the largest value.
double FftTol(int n) { return 8.0 * std::max(1.0, std::log2(n)) * kEps; }

// Doubles starting offset doubles past a 64-byte boundary, so that a test
// chooses whether FFTW sees them aligned.
class TArray {
 public:
  TArray(std::size_t doubles, int offset) : FStore(doubles + 16) {
    const auto address = reinterpret_cast<std::uintptr_t>(FStore.data());
    FData = FStore.data() + ((64 - address % 64) % 64) / sizeof(double) + offset;
  }
  double* D() { return FData; }
  DCplx* C() { return reinterpret_cast<DCplx*>(FData); }

 private:
  std::vector<double> FStore;
  double* FData;
};

void FillRandom(double* p, std::size_t count, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (std::size_t i = 0; i < count; ++i) p[i] = u(rng);
}

// max |a - b| over max |b|, over count doubles.
double RelativeError(const double* a, const double* b, std::size_t count) {
  double worst = 0, scale = 0;
  for (std::size_t i = 0; i < count; ++i) {
    worst = std::max(worst, std::fabs(a[i] - b[i]));
    scale = std::max(scale, std::fabs(b[i]));
  }
  return scale == 0 ? worst : worst / scale;
}

// The forward DFT by its definition, in long double, as n complex values.
std::vector<double> Dft(const double* x, int n, bool complex) {
  const long double pi = 3.141592653589793238462643383279502884L;
  std::vector<double> out(2 * static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    long double re = 0, im = 0;
    for (int j = 0; j < n; ++j) {
      const long double angle = -2 * pi * static_cast<long double>((static_cast<long long>(j) * k) % n) / n;
      const long double xr = complex ? x[2 * j] : x[j];
      const long double xi = complex ? x[2 * j + 1] : 0.0L;
      re += xr * std::cos(angle) - xi * std::sin(angle);
      im += xr * std::sin(angle) + xi * std::cos(angle);
    }
    out[2 * static_cast<std::size_t>(k)] = static_cast<double>(re);
    out[2 * static_cast<std::size_t>(k) + 1] = static_cast<double>(im);
  }
  return out;
}

// Every transform of 2^order points on arrays offset by offset doubles:
// forward against the definition (while that is cheap), in place against out
// of place, and back again. Empty when all agree, else what did not.
std::string CheckTransforms(int order, int offset, unsigned seed) {
  const int n = 1 << order;
  const auto un = static_cast<std::size_t>(n);
  const double tol = FftTol(n);
  std::mt19937_64 rng(seed);
  std::ostringstream failures;
  const auto check = [&](const char* what, const double* a, const double* b, std::size_t count, double limit) {
    const double error = RelativeError(a, b, count);
    if (!(error <= limit)) failures << "n " << n << " offset " << offset << ": " << what << " off by " << error << "; ";
  };

  TArray x(2 * un + 2, offset), spectrum(2 * un + 2, offset), back(2 * un + 2, offset);
  FillRandom(x.D(), 2 * un, rng);
  nspzFftNip(x.C(), spectrum.C(), order, NSP_Forw);
  if (n <= 512) check("complex forward", spectrum.D(), Dft(x.D(), n, true).data(), 2 * un, tol);
  nspzFftNip(spectrum.C(), back.C(), order, NSP_Inv);
  check("complex round trip", back.D(), x.D(), 2 * un, 2 * tol);
  std::copy(x.D(), x.D() + 2 * un, back.D());
  nspzFft(back.C(), order, NSP_Forw);
  check("complex in place", back.D(), spectrum.D(), 2 * un, 2 * tol);

  FillRandom(x.D(), un, rng);
  nspdRealFftNip(x.D(), spectrum.C(), order, NSP_Forw);
  if (n <= 512) check("real forward", spectrum.D(), Dft(x.D(), n, false).data(), un + 2, tol);
  nspdCcsFftNip(spectrum.C(), back.D(), order, NSP_Inv);
  check("real round trip", back.D(), x.D(), un, 2 * tol);

  // A cosine transform of a length that is no power of two, there and back.
  const int m = n + 3;
  nspdDct(x.D(), spectrum.D(), m, 1);
  nspdDct(spectrum.D(), back.D(), m, 2);
  check("cosine round trip", back.D(), x.D(), static_cast<std::size_t>(m), 2 * FftTol(m));
  return failures.str();
}

TFftPlanningStats operator-(const TFftPlanningStats& a, const TFftPlanningStats& b) {
  TFftPlanningStats d;
  d.QuickPlans = a.QuickPlans - b.QuickPlans;
  d.WisdomPlans = a.WisdomPlans - b.WisdomPlans;
  d.ReplacedPlans = a.ReplacedPlans - b.ReplacedPlans;
  d.HelperRuns = a.HelperRuns - b.HelperRuns;
  d.CopyRuns = a.CopyRuns - b.CopyRuns;
  return d;
}

// Sets (or, with nullopt, removes) an environment variable for a scope.
class TEnvVar {
 public:
  TEnvVar(const char* name, const std::optional<std::string>& value) : FName(name) {
    if (const char* old = std::getenv(name)) FOld = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~TEnvVar() {
    if (FOld)
      ::setenv(FName, FOld->c_str(), 1);
    else
      ::unsetenv(FName);
  }
  TEnvVar(const TEnvVar&) = delete;
  TEnvVar& operator=(const TEnvVar&) = delete;

 private:
  const char* FName;
  std::optional<std::string> FOld;
};

// Points the wisdom file at path for a scope, then back to none.
class TWisdomFile {
 public:
  explicit TWisdomFile(const std::string& path) { SetFftWisdomFile(path); }
  ~TWisdomFile() { SetFftWisdomFile(""); }
  TWisdomFile(const TWisdomFile&) = delete;
  TWisdomFile& operator=(const TWisdomFile&) = delete;
};

bool IsWisdom(const std::string& text) { return text.rfind("(fftw-3", 0) == 0; }

// A forward cosine transform of a length no other test uses, so that it needs
// a first plan; true when it is right.
bool CosineTransformIsRight(int n) {
  std::mt19937_64 rng(static_cast<unsigned>(n));
  std::vector<double> x(static_cast<std::size_t>(n)), y(x.size()), back(x.size());
  FillRandom(x.data(), x.size(), rng);
  nspdDct(x.data(), y.data(), n, 1);
  nspdDct(y.data(), back.data(), n, 2);
  return RelativeError(back.data(), x.data(), x.size()) <= 2 * FftTol(n);
}

TEST(FftPlanning, FirstUseOfNewSizesOnManyThreadsAtOnce) {
  std::vector<std::string> failures(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &failures] {
      // Odd threads on arrays FFTW sees unaligned, even ones on aligned arrays.
      for (int order = 3; order <= 10; ++order)
        failures[static_cast<std::size_t>(t)] += CheckTransforms(order, t % 2, 1000u * t + order);
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[static_cast<std::size_t>(t)], "") << "thread " << t;
}

// Threads keep transforming while their quick plans are measured and swapped:
// every result stays within rounding of the first, before and after.
TEST(FftPlanning, QuickPlansAreReplacedWhileThreadsUseThem) {
  // Its sizes must be new to the planner.
  if (!orvel::testing::InFreshProcess()) return;
  const TFftPlanningStats before = FftPlanningStats();
  constexpr int kOrder = 11;  // no other test uses it
  constexpr int kWorkers = 5;
  std::atomic<int> started{0};
  std::atomic<bool> replaced{false};
  std::vector<std::string> failures(kWorkers);
  std::vector<int> roundsAfter(kWorkers, 0);
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      const auto n = std::size_t{1} << kOrder;
      TArray x(2 * n + 2, w % 2), y(2 * n + 2, w % 2);
      std::mt19937_64 rng(77u + w);
      FillRandom(x.D(), 2 * n, rng);
      // Complex and real forward on aligned and unaligned arrays, and one
      // cosine transform.
      const auto transform = [&] {
        if (w < 2)
          nspzFftNip(x.C(), y.C(), kOrder, NSP_Forw);
        else if (w < 4)
          nspdRealFftNip(x.D(), y.C(), kOrder, NSP_Forw);
        else
          nspdDct(x.D(), y.D(), 1234, 1);
      };
      transform();
      const std::vector<double> first(y.D(), y.D() + 2 * n);
      ++started;
      while (roundsAfter[static_cast<std::size_t>(w)] < 3) {
        const bool after = replaced.load();
        transform();
        const double error = RelativeError(y.D(), first.data(), w < 4 ? 2 * n : 1234);
        if (!(error <= 2 * FftTol(1 << kOrder)))
          failures[static_cast<std::size_t>(w)] += "off by " + std::to_string(error) + "; ";
        if (after) ++roundsAfter[static_cast<std::size_t>(w)];
        // In use, not hogging the cores the helper measures on.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  while (started.load() < kWorkers) std::this_thread::yield();
  const bool measured = WaitForFftPlans(kPlansWait);
  replaced = true;
  for (auto& worker : workers) worker.join();
  ASSERT_TRUE(measured) << "the plans were not measured within " << kPlansWait.count() << " minutes";
  for (int w = 0; w < kWorkers; ++w) EXPECT_EQ(failures[static_cast<std::size_t>(w)], "") << "worker " << w;

  const TFftPlanningStats done = FftPlanningStats() - before;
  EXPECT_EQ(done.QuickPlans, kWorkers);
  // The unaligned ones too: the helper measured them on arrays offset alike.
  EXPECT_GE(done.ReplacedPlans, kWorkers);
  EXPECT_GE(done.HelperRuns, 1);
  EXPECT_EQ(done.CopyRuns, 0);
  EXPECT_EQ(done.WisdomPlans, 0);
}

TEST(FftPlanning, ACopyOfTheProgramMeasuresWhenTheHelperCannotStart) {
  // Its sizes must be new to the planner.
  if (!orvel::testing::InFreshProcess()) return;
  ASSERT_TRUE(WaitForFftPlans(kPlansWait));  // nothing may read the environment while it changes
  const TEnvVar planner("ORVEL_FFTW_PLANNER", "/nonexistent/orvel_fftw_planner");
  const TFftPlanningStats before = FftPlanningStats();
  EXPECT_TRUE(CosineTransformIsRight(777));
  ASSERT_TRUE(WaitForFftPlans(kPlansWait));
  const TFftPlanningStats done = FftPlanningStats() - before;
  EXPECT_EQ(done.HelperRuns, 0);
  EXPECT_EQ(done.CopyRuns, 1);
  EXPECT_EQ(done.ReplacedPlans, 2);  // the forward and the inverse
  EXPECT_TRUE(CosineTransformIsRight(777));  // now on the measured plan
}

// The parent of a process, from /proc/<id>/stat ("pid (name) state ppid
// ...", where the name may hold anything); empty when it has ended.
std::string ParentOf(const fs::path& proc) {
  const std::string stat = ProcFile(proc / "stat");
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return {};
  std::istringstream rest(stat.substr(nameEnd + 1));
  std::string state, parent;
  return rest >> state >> parent ? parent : std::string();
}

// The process that measures for this one (the helper, or a copy of this
// program: both go by the helper's name), started by this process or by the
// guard this process started; 0 when there is none.
pid_t MeasurerOfThisProcess() {
  const std::string self = std::to_string(::getpid());
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string command = ProcFile(entry.path() / "cmdline");
    if (command.rfind(std::string(kFftwPlannerName) + '\0', 0) != 0) continue;
    const std::string parent = ParentOf(entry.path());
    if (parent.empty()) continue;
    if (parent == self || (ProcFile(fs::path("/proc") / parent / "cmdline").rfind(kFftwGuardName, 0) == 0 &&
                           ParentOf(fs::path("/proc") / parent) == self))
      return std::stoi(entry.path().filename());
  }
  return 0;
}

// While another process measures (held stopped here, so that its measurement
// lasts as long as the test wants), a first transform of another size gets
// its quick plan: nothing in this process waits for the measurement, whoever
// makes it.
TEST(FftPlanning, AFirstPlanWaitsForNoMeasurement) {
  // Its sizes must be new to the planner.
  if (!orvel::testing::InFreshProcess()) return;
  struct TCase {
    const char* What;
    std::string Planner;
    // The length being measured: long enough to be caught at it, and of
    // small factors, so that its quick plans transform in milliseconds and
    // the waiter below comes well within the second after which the planner
    // would measure them at idle priority (and a waiter then hurry it).
    int Measured;
    int First;  // the length of the first transform meanwhile
  };
  const TCase cases[] = {
      {"the helper", ORVEL_FFTW_PLANNER_BUILT, 1 << 18, 1001},
      {"a copy of this program", "/nonexistent/orvel_fftw_planner", 3 << 16, 1003},
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(WaitForFftPlans(kPlansWait));  // nothing may read the environment while it changes
    const TEnvVar planner("ORVEL_FFTW_PLANNER", c.Planner);
    const TFftPlanningStats before = FftPlanningStats();
    EXPECT_TRUE(CosineTransformIsRight(c.Measured)) << c.What;
    bool measured = false;
    std::thread waiter([&measured] { measured = WaitForFftPlans(kPlansWait); });  // measuring starts at once
    pid_t measurer = 0;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         measurer == 0 && std::chrono::steady_clock::now() < end;)
      if ((measurer = MeasurerOfThisProcess()) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (measurer != 0) ::kill(measurer, SIGSTOP);
    std::future<bool> first = std::async(std::launch::async, [&c] { return CosineTransformIsRight(c.First); });
    const bool made = first.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // Ends the measurement; the measured length keeps its quick plan.
    if (measurer != 0) ::kill(measurer, SIGKILL);
    waiter.join();
    ASSERT_TRUE(measured) << c.What << ": the length after it was not measured within " << kPlansWait.count()
                          << " minutes";
    EXPECT_NE(measurer, 0) << c.What << ": no process measured";
    EXPECT_TRUE(made) << c.What << ": the first transform waited for the measurement";
    EXPECT_TRUE(first.get()) << c.What;
    const TFftPlanningStats done = FftPlanningStats() - before;
    EXPECT_EQ(done.QuickPlans, 4) << c.What;  // forward and inverse of each length
    EXPECT_EQ(done.HelperRuns + done.CopyRuns, 2) << c.What;  // the one killed, the one after it
    EXPECT_EQ(c.Planner == ORVEL_FFTW_PLANNER_BUILT ? done.HelperRuns : done.CopyRuns, 2) << c.What;
  }
}

// A program for ORVEL_FFTW_PLANNER: a shell script in dir.
std::string WriteProgram(const TTempDir& dir, const std::string& name, const std::string& script) {
  const std::string path = dir.Write(name, script);
  ::chmod(path.c_str(), 0755);
  return path;
}

// A measurement that makes no progress, as at idle priority beside programs
// that keep every core busy (held stopped here), is ended by a caller who
// comes to wait, and measured again at the caller's priority.
TEST(FftPlanning, AWaiterHurriesAMeasurementAtIdlePriority) {
  // Its sizes must be new to the planner.
  if (!orvel::testing::InFreshProcess()) return;
  const TTempDir dir;
  // The built helper, each run's id, its parent's and its arguments noted
  // first.
  const fs::path runs = dir.File("runs");
  const std::string noting = WriteProgram(
      dir, "noting",
      "#!/bin/sh\necho \"$$ $PPID $*\" >> '" + runs.string() + "'\nexec '" ORVEL_FFTW_PLANNER_BUILT "' \"$@\"\n");
  const TEnvVar planner("ORVEL_FFTW_PLANNER", noting);
  const TFftPlanningStats before = FftPlanningStats();
  // Long enough that its measuring cannot end before it is stopped.
  constexpr int kLength = 3 << 14;
  EXPECT_TRUE(CosineTransformIsRight(kLength));
  // No one waits: the measuring starts a second later, at idle priority.
  std::istringstream first(FirstLineOnceThere(runs, kStartWait));
  pid_t idle = 0;
  ASSERT_TRUE(first >> idle) << "no measuring started";
  ::kill(idle, SIGSTOP);
  const TWatchedProcess stopped = WatchProcess(idle);
  EXPECT_TRUE(WaitForFftPlans(kPlansWait));
  EXPECT_TRUE(ProcessEndsWithin(stopped, kEndWait)) << "the measurement at idle priority was left running";
  const TFftPlanningStats done = FftPlanningStats() - before;
  EXPECT_EQ(done.ReplacedPlans, 2);  // the forward and the inverse
  EXPECT_EQ(done.HelperRuns, 2);
  EXPECT_EQ(done.CopyRuns, 0);
  // Each run is told its parent's id (the guard's, which started it), then
  // whether to measure at the caller's priority.
  std::istringstream lines(FileBytes(runs.string()));
  std::vector<std::string> arguments, parents;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t idEnd = line.find(' '), parentEnd = line.find(' ', idEnd + 1);
    parents.push_back(line.substr(idEnd + 1, parentEnd - idEnd - 1));
    arguments.push_back(line.substr(parentEnd + 1));
  }
  ASSERT_EQ(arguments.size(), 2u) << FileBytes(runs.string());
  EXPECT_EQ(arguments[0].rfind(parents[0] + " ", 0), 0u) << arguments[0];
  EXPECT_EQ(arguments[0].find(kFftwPlannerAtCallerPriority), std::string::npos) << arguments[0];
  EXPECT_EQ(arguments[1].rfind(parents[1] + " " + kFftwPlannerAtCallerPriority + " ", 0), 0u) << arguments[1];
  EXPECT_TRUE(CosineTransformIsRight(kLength));  // now on the measured plan
}

// Whatever ORVEL_FFTW_PLANNER names (here a script that hangs, with a child
// of its own), the measuring ends with everything it started: when its caller
// stops it, when the program exits, and when the program is killed, where no
// code of its own runs any more.
TEST(FftPlanning, AHelperThatHangsEndsWithAllItStarted) {
  if (const char* report = std::getenv("ORVEL_TEST_HANGING_HELPER")) {
    // The program: it waits for its plans a moment, notes the helper's
    // processes, and exits, or is killed.
    EXPECT_TRUE(CosineTransformIsRight(64));
    EXPECT_FALSE(WaitForFftPlans(std::chrono::milliseconds(100)));
    {
      std::ofstream noted(report);
      for (const TWatchedProcess& process : HangingProgramProcesses(std::getenv("ORVEL_FFTW_PLANNER"), kStartWait))
        noted << process.Id << ' ' << process.Started << '\n';
    }
    if (std::getenv("ORVEL_TEST_KILLED") != nullptr) ::kill(::getpid(), SIGKILL);
    return;
  }
  // Nothing else may read the environment while it changes.
  if (!orvel::testing::InFreshProcess()) return;
  const TTempDir dir;
  // Stopped by its caller, or left by its guard: killed, as it may be just
  // before the program is killed too (the helper's script would then outlive
  // both, unless the program ends the group when it sees its guard end).
  for (const bool stopped : {true, false}) {
    const char* what = stopped ? "stopped" : "guard-killed";
    const std::string helper = WriteHangingProgram(dir.Path(), what);
    const TEnvVar planner("ORVEL_FFTW_PLANNER", helper);
    TPlanMeasuring measuring({TFftwProblem{fkCosineForward, 64, false, 0, 0}}, TMeasurePriority::Caller);
    ASSERT_EQ(measuring.Who(), TPlanMeasurer::Helper) << what;
    std::future<bool> read =
        std::async(std::launch::async, [&measuring] { return measuring.Read([](const std::string&) {}); });
    const std::vector<TWatchedProcess> processes = HangingProgramProcesses(helper, kStartWait);
    for (const TWatchedProcess& process : processes)
      EXPECT_FALSE(ProcessEndsWithin(process, std::chrono::milliseconds(0)))
          << what << ": " << process.Id << " ended early";
    if (stopped) {
      measuring.Stop();
    } else if (!processes.empty()) {
      const std::string guard = ParentOf(fs::path("/proc") / std::to_string(processes[0].Id));
      EXPECT_EQ(ProcFile(fs::path("/proc") / guard / "cmdline").rfind(kFftwGuardName, 0), 0u)
          << what << ": the helper's parent is no guard";
      // The usual ways of ending a hung program by its name (pkill orvel,
      // pkill -f orvel: pgrep's matching) reach the program, never its guard,
      // which would leave what it started running.
      // The script's path, in a folder named for the program, is found by
      // its command line: pgrep ran and matched.
      for (const std::vector<std::string>& pgrep :
           {std::vector<std::string>{"pgrep", "orvel"}, std::vector<std::string>{"pgrep", "-f", "orvel"}}) {
        const orvel::testing::TChildRun run = orvel::testing::RunChild(pgrep);
        EXPECT_TRUE(run.ExitCode == 0 || run.ExitCode == 1) << what << ": pgrep did not run\n" << run.Errors;
        std::vector<std::string> found;
        std::istringstream ids(run.Output);
        for (std::string id; ids >> id;) found.push_back(id);
        const char* const command = pgrep.size() == 3 ? "pgrep -f orvel" : "pgrep orvel";
        EXPECT_EQ(std::count(found.begin(), found.end(), guard), 0) << what << ": " << command << " finds the guard";
        if (pgrep.size() == 3 && helper.find("orvel") != std::string::npos) {
          EXPECT_EQ(std::count(found.begin(), found.end(), std::to_string(processes[0].Id)), 1)
              << what << ": " << command << " does not find the script\n" << run.Output;
        }
      }
      EXPECT_EQ(ProcFile(fs::path("/proc") / guard / "comm"), std::string(kFftwGuardName) + "\n") << what;
      if (!guard.empty()) ::kill(std::stoi(guard), SIGKILL);
    }
    for (const TWatchedProcess& process : processes) {
      const bool gone = ProcessEndsWithin(process, kEndWait);
      EXPECT_TRUE(gone) << what << ": process " << process.Id << " left running";
      if (!gone) ::kill(process.Id, SIGKILL);  // else it would outlive the test too
    }
    const bool ended = read.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(ended) << what << ": the reading went on";
    if (!ended) measuring.Stop();  // so that the test itself ends
    EXPECT_EQ(read.get(), !stopped) << what << ": the reading did not say whether it was stopped";
    // Neither ended by itself: the guard did, killed, when it was left.
    EXPECT_EQ(measuring.EndStatus(), -1) << what;
    EXPECT_EQ(measuring.GuardStatus() >= 0 && WIFSIGNALED(measuring.GuardStatus()) &&
                  WTERMSIG(measuring.GuardStatus()) == SIGKILL,
              !stopped)
        << what << ": the guard's status " << measuring.GuardStatus();
    ASSERT_EQ(processes.size(), 2u) << what << ": the helper did not start";
  }
  // A run of this program that exits, or is killed, once the helper runs.
  for (const bool killed : {false, true}) {
    const char* what = killed ? "killed" : "exited";
    const std::string helper = WriteHangingProgram(dir.Path(), what);
    const std::string noted = dir.File(std::string(what) + ".noted");
    const std::vector<std::pair<std::string, std::string>> environment = {{"ORVEL_TEST_HANGING_HELPER", noted},
                                                                          {"ORVEL_FFTW_PLANNER", helper}};
    if (killed) {
      auto killedEnvironment = environment;
      killedEnvironment.emplace_back("ORVEL_TEST_KILLED", "1");
      const orvel::testing::TChildRun run = orvel::testing::RunChild(
          {fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + orvel::testing::CurrentTestName()},
          {.Environment = killedEnvironment, .TimeLimit = kPlansWait});
      EXPECT_EQ(run.ExitCode, -1) << "killed: the run was not killed\n" << run.Output;
    } else {
      EXPECT_TRUE(orvel::testing::RunThisTestAlone(environment));
    }
    std::istringstream lines(FileBytes(noted));
    std::vector<TWatchedProcess> processes;
    for (TWatchedProcess process; lines >> process.Id >> process.Started;) processes.push_back(process);
    ASSERT_EQ(processes.size(), 2u) << what << ": the helper did not start";
    for (const TWatchedProcess& process : processes) {
      const bool ended = ProcessEndsWithin(process, kEndWait);
      EXPECT_TRUE(ended) << what << ": process " << process.Id << " left running";
      if (!ended) ::kill(process.Id, SIGKILL);  // else it would outlive the test too
    }
  }
}

// The guard of a program that ORVEL_FFTW_PLANNER names ends its group when the
// program dies at any moment after it asked to be told: here while it has
// started the program and not yet reported so (its report's pipe kept full
// holds it there). Whichever of its threads the kernel tells (OpenBLAS,
// linked here as in the program, starts threads in every copy of the program
// before any of its code runs), and whether the report's reader died with the
// program or lives on.
TEST(FftPlanning, AGuardEndsItsGroupWhenTheProgramDiesBeforeItsReport) {
  if (const char* noted = std::getenv("ORVEL_TEST_HELD_GUARD")) {
    // The program: it starts a guard over a hanging program, with a report
    // that cannot be written, notes the guard's threads and the processes,
    // and is killed.
    const std::string fifo = std::getenv("ORVEL_TEST_HELD_REPORT");
    int report[2] = {-1, -1};
    if (fifo.empty())
      ASSERT_EQ(::pipe2(report, O_CLOEXEC | O_NONBLOCK), 0);
    else
      ASSERT_GE(report[1] = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK), 0);
    const std::string fill(4096, 'x');
    while (::write(report[1], fill.data(), fill.size()) > 0) {
    }
    ASSERT_EQ(errno, EAGAIN);
    ASSERT_EQ(::fcntl(report[1], F_SETFL, 0), 0);  // the guard's write waits
    const std::string hanging = std::getenv("ORVEL_FFTW_PLANNER");
    const pid_t guard = orvel::testing::StartChild(
        {kFftwGuardName, kFftwGuardArgument, std::to_string(::getpid())},
        {.Program = "/proc/self/exe", .Descriptors = {{report[1], kFftwGuardReportFd}}, .OwnGroup = true});
    ASSERT_GT(guard, 0);
    // Once the program runs, the guard is past its request to the kernel.
    const std::vector<TWatchedProcess> processes = HangingProgramProcesses(hanging, kStartWait);
    std::istringstream status(ProcFile(fs::path("/proc") / std::to_string(guard) / "status"));
    int threads = 0;
    for (std::string line; std::getline(status, line);)
      if (line.rfind("Threads:", 0) == 0) threads = std::stoi(line.substr(8));
    {
      std::ofstream out(noted);
      out << threads << ' ' << openblas_get_num_threads() << '\n';
      const TWatchedProcess watched = WatchProcess(guard);
      out << watched.Id << ' ' << watched.Started << '\n';
      for (const TWatchedProcess& process : processes) out << process.Id << ' ' << process.Started << '\n';
    }
    ::kill(::getpid(), SIGKILL);
    return;
  }
  const TTempDir dir;
  struct TCase {
    const char* Name;
    const char* BlasThreads;  // OPENBLAS_NUM_THREADS
    bool ReaderLivesOn;       // the report's reader: this test, else the program only
  };
  const TCase cases[] = {
      {"one-thread", "1", false},
      {"four-threads", "4", false},
      {"one-thread-read-on", "1", true},
      {"four-threads-read-on", "4", true},
  };
  for (const TCase& c : cases) {
    const std::string hanging = WriteHangingProgram(dir.Path(), c.Name);
    const std::string noted = dir.File(std::string(c.Name) + ".noted");
    std::string fifo;
    int reader = -1;
    if (c.ReaderLivesOn) {
      fifo = dir.File(std::string(c.Name) + ".report");
      ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << c.Name;
      reader = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // never reads
      ASSERT_GE(reader, 0) << c.Name;
    }
    const orvel::testing::TChildRun run = orvel::testing::RunChild(
        {fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + orvel::testing::CurrentTestName()},
        {.Environment = {{"ORVEL_TEST_HELD_GUARD", noted},
                         {"ORVEL_TEST_HELD_REPORT", fifo},
                         {"ORVEL_FFTW_PLANNER", hanging},
                         {"OPENBLAS_NUM_THREADS", c.BlasThreads}},
         .TimeLimit = kPlansWait});
    EXPECT_EQ(run.ExitCode, -1) << c.Name << ": the program was not killed\n" << run.Output;
    std::istringstream lines(FileBytes(noted));
    int guardThreads = 0, blasThreads = 0;
    lines >> guardThreads >> blasThreads;
    std::vector<TWatchedProcess> processes;  // the guard, the program it started and that one's child
    for (TWatchedProcess process; lines >> process.Id >> process.Started;) processes.push_back(process);
    ASSERT_EQ(processes.size(), 3u) << c.Name << ": the guard did not start the program\n" << run.Output;
    EXPECT_GE(guardThreads, blasThreads) << c.Name;
    if (std::string(c.BlasThreads) != "1") {
      EXPECT_GT(guardThreads, 1) << c.Name << ": the guard ran one thread";
    }
    for (const TWatchedProcess& process : processes) {
      const bool ended = ProcessEndsWithin(process, kEndWait);
      EXPECT_TRUE(ended) << c.Name << ": process " << process.Id << " left running";
      if (!ended) ::kill(process.Id, SIGKILL);  // else it would outlive the test too
    }
    if (reader >= 0) ::close(reader);
  }
}

// Where the helper is looked for: by a run of a copy of this program laid out
// in a folder of its own, with the helper beside it, in the install's libexec
// folder relative to it, both or neither. What the build's own folders hold
// never counts, and ORVEL_FFTW_PLANNER set but empty is as if unset.
TEST(FftwPlanner, IsFoundFromTheRunningProgramOnly) {
  if (const char* report = std::getenv("ORVEL_TEST_PLANNER_REPORT")) {
    // As the case has it: this program's start set it to the built helper.
    if (const char* variable = std::getenv("ORVEL_TEST_PLANNER_VARIABLE"))
      ::setenv("ORVEL_FFTW_PLANNER", variable, 1);
    else
      ::unsetenv("ORVEL_FFTW_PLANNER");
    std::ofstream(report) << FftwPlannerProgram();
    return;
  }
  const std::string installed = FftwPlannerDirFromProgram();
  EXPECT_TRUE(fs::path(installed).is_relative()) << installed;
  enum TKind { kNone, kProgram, kNotExecutable, kFolder };
  struct TCase {
    const char* What;
    TKind Beside, Installed;
    const char* Found;  // relative to the layout's top; "" for none
    const char* Variable = nullptr;  // ORVEL_FFTW_PLANNER's value; unset when null
  };
  const std::string installedHelper = (fs::path("bin") / installed / "orvel_fftw_planner").lexically_normal();
  const TCase cases[] = {
      {"neither", kNone, kNone, ""},
      {"beside it", kProgram, kNone, "bin/orvel_fftw_planner"},
      {"installed", kNone, kProgram, installedHelper.c_str()},
      {"both", kProgram, kProgram, "bin/orvel_fftw_planner"},
      {"a file that is no program beside it", kNotExecutable, kProgram, installedHelper.c_str()},
      {"a folder beside it", kFolder, kNone, ""},
      {"beside it, the variable set but empty", kProgram, kNone, "bin/orvel_fftw_planner", ""},
      {"installed, the variable set but empty", kNone, kProgram, installedHelper.c_str(), ""},
  };
  const auto place = [](const fs::path& path, TKind kind) {
    if (kind == kNone) return;
    fs::create_directories(path.parent_path());
    if (kind == kFolder) {
      fs::create_directory(path);
      return;
    }
    fs::copy_file(ORVEL_FFTW_PLANNER_BUILT, path);
    if (kind == kNotExecutable) ::chmod(path.c_str(), 0644);
  };
  for (const TCase& c : cases) {
    const TTempDir dir;
    const fs::path top = fs::canonical(dir.Path());
    fs::create_directories(top / "bin");
    const fs::path program = top / "bin" / "spl_fft_planning_tests";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), program);
    place(top / "bin" / "orvel_fftw_planner", c.Beside);
    place((top / "bin" / installed / "orvel_fftw_planner").lexically_normal(), c.Installed);
    const fs::path report = top / "found";
    orvel::testing::TChildOptions options{.Environment = {{"ORVEL_TEST_PLANNER_REPORT", report.string()}},
                                          .Removed = {"ORVEL_FFTW_PLANNER", "ORVEL_TEST_PLANNER_VARIABLE"}};
    if (c.Variable != nullptr) options.Environment.emplace_back("ORVEL_TEST_PLANNER_VARIABLE", c.Variable);
    const orvel::testing::TChildRun run = orvel::testing::RunChild(
        {program.string(), "--gtest_filter=FftwPlanner.IsFoundFromTheRunningProgramOnly"}, options);
    ASSERT_EQ(run.ExitCode, 0) << c.What << "\n" << run.Output;
    const std::string expected = *c.Found == '\0' ? "" : (top / c.Found).string();
    EXPECT_EQ(FileBytes(report.string()), expected) << c.What;
  }
}

TEST(FftPlanning, WisdomFileIsWrittenWholeIntoANewFolder) {
  // Its sizes must be new to the planner.
  if (!orvel::testing::InFreshProcess()) return;
  const TTempDir dir;
  const fs::path file = dir.Path() / "cache" / "Orvel" / "fftw-wisdom";
  const TWisdomFile wisdom(file.string());
  EXPECT_EQ(FftWisdomFile(), file.string());
  EXPECT_TRUE(CosineTransformIsRight(555));
  EXPECT_FALSE(fs::exists(file));  // nothing measured yet
  ASSERT_TRUE(WaitForFftPlans(kPlansWait));
  EXPECT_TRUE(IsWisdom(FileBytes(file.string())));
  // Renamed into place: no temporary is left beside it.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"fftw-wisdom"});
}

// The wisdom file is a cache: one that cannot be read or written changes
// nothing but the planning time.
TEST(FftPlanning, UnusableWisdomFilesArePassedOver) {
  // It waits for its own measurements, not for what other tests left.
  if (!orvel::testing::InFreshProcess()) return;
  const TTempDir dir;
  const fs::path garbage = dir.Write("garbage", "(fftw-3.3.10 fftw_wisdom #x0 this is not wisdom");
  const fs::path blocker = dir.Write("blocker", "a file where a folder should be");
  const fs::path folder = dir.File("folder");
  fs::create_directory(folder);

  struct TCase {
    const char* What;
    fs::path File;
    int Length;  // of a transform no other case uses
  };
  const TCase cases[] = {
      {"garbage in the file", garbage, 301},
      {"its folder is a file", blocker / "fftw-wisdom", 302},
      {"it is a folder", folder, 303},
  };
  for (const TCase& c : cases) {
    const TWisdomFile wisdom(c.File.string());
    EXPECT_TRUE(CosineTransformIsRight(c.Length)) << c.What;
    bool measured = false;
    EXPECT_NO_THROW(measured = WaitForFftPlans(kPlansWait)) << c.What;
    EXPECT_TRUE(measured) << c.What;
    EXPECT_TRUE(CosineTransformIsRight(c.Length)) << c.What;
  }
  // The garbage was replaced by good wisdom; the rest stands as it was.
  EXPECT_TRUE(IsWisdom(FileBytes(garbage.string())));
  EXPECT_EQ(FileBytes(blocker.string()), "a file where a folder should be");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
}

// The problems a start transforms, in the child runs below.
void TransformAsAStart() {
  std::mt19937_64 rng(5);
  for (int order = 6; order <= 9; ++order) {
    const auto n = std::size_t{1} << order;
    TArray x(2 * n + 2, 0), y(2 * n + 2, 0), u(2 * n + 2, 1), v(2 * n + 2, 1);
    FillRandom(x.D(), 2 * n, rng);
    nspzFftNip(x.C(), y.C(), order, NSP_Forw);
    nspdRealFftNip(x.D(), y.C(), order, NSP_Forw);
    std::copy(x.D(), x.D() + 2 * n, u.D());
    nspzFftNip(u.C(), v.C(), order, NSP_Forw);  // unaligned
  }
  nspdDct(std::vector<double>(100, 1.0).data(), std::vector<double>(100).data(), 100, 1);
}
constexpr int kStartProblems = 4 * 3 + 1;

// Runs this test in a new process as a start with the given wisdom file, and
// returns its planning counts.
std::optional<TFftPlanningStats> RunAStart(const fs::path& wisdom, const fs::path& report) {
  if (!orvel::testing::RunThisTestAlone(
          {{"ORVEL_FFT_PLANNING_START", report.string()}, {"ORVEL_FFTW_WISDOM", wisdom.string()}}))
    return std::nullopt;
  std::istringstream in(FileBytes(report.string()));
  TFftPlanningStats stats;
  if (!(in >> stats.QuickPlans >> stats.WisdomPlans >> stats.ReplacedPlans >> stats.HelperRuns >> stats.CopyRuns))
    return std::nullopt;
  return stats;
}

// A runner that shards this program in two gives shard 1 to the second of
// these two tests, in the order they are declared: SecondStartPlansNothing.
// Its starts, each a run of that test alone, are shard 0 of their own list
// and would run nothing if they took the runner's shards.
TEST(FftPlanning, StartsTakeNoneOfTheRunnersShards) {
  const orvel::testing::TChildRun runner = orvel::testing::RunChild(
      {fs::read_symlink("/proc/self/exe").string(),
       "--gtest_filter=FftPlanning.StartsTakeNoneOfTheRunnersShards:FftPlanning.SecondStartPlansNothing"},
      {.Environment = {{"GTEST_TOTAL_SHARDS", "2"}, {"GTEST_SHARD_INDEX", "1"}}});
  EXPECT_EQ(runner.ExitCode, 0) << runner.Output;
  EXPECT_NE(runner.Output.find("[       OK ] FftPlanning.SecondStartPlansNothing"), std::string::npos)
      << runner.Output;
}

// A transform whose plan was asked for ahead, twice, finds the one plan made:
// it makes none of its own, and transforms as the definition says.
TEST(FftPlanning, APlanMadeAheadIsTheOneTheTransformFinds) {
  // Its length must be new to the planner.
  if (!orvel::testing::InFreshProcess()) return;
  constexpr int order = 10, n = 1 << order;
  const TFftPlanningStats before = FftPlanningStats();
  PlanRealFftAhead(order);
  PlanRealFftAhead(order);
  bool made = false;
  for (const auto end = std::chrono::steady_clock::now() + kPlansWait;
       !made && std::chrono::steady_clock::now() < end;) {
    made = FftPlanningStats().AheadPlans > before.AheadPlans;
    if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(made) << "no plan made ahead within " << kPlansWait.count() << " minutes";
  const TFftPlanningStats ahead = FftPlanningStats();
  EXPECT_EQ(ahead.QuickPlans + ahead.WisdomPlans - before.QuickPlans - before.WisdomPlans, 1);

  std::mt19937_64 rng(7);
  TArray data(n + 2, 0);
  FillRandom(data.D(), n, rng);
  const std::vector<double> expected = Dft(data.D(), n, false);
  nspdRealFft(data.D(), order, NSP_Forw);
  const TFftPlanningStats after = FftPlanningStats();
  EXPECT_EQ(after.QuickPlans + after.WisdomPlans, ahead.QuickPlans + ahead.WisdomPlans);
  EXPECT_EQ(after.AheadPlans, ahead.AheadPlans);
  EXPECT_LE(RelativeError(data.D(), expected.data(), n + 2), FftTol(n));
}

TEST(FftPlanning, SecondStartPlansNothing) {
  if (const char* report = std::getenv("ORVEL_FFT_PLANNING_START")) {
    // One start: transform, let the measuring finish, report the counts.
    TransformAsAStart();
    EXPECT_TRUE(WaitForFftPlans(kPlansWait));
    const TFftPlanningStats s = FftPlanningStats();
    std::ofstream(report) << s.QuickPlans << ' ' << s.WisdomPlans << ' ' << s.ReplacedPlans << ' ' << s.HelperRuns
                          << ' ' << s.CopyRuns << '\n';
    return;
  }
  const TTempDir dir;
  const fs::path wisdom = dir.Path() / "fftw-wisdom";
  const auto first = RunAStart(wisdom, dir.Path() / "first");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->QuickPlans, kStartProblems);
  EXPECT_EQ(first->ReplacedPlans, kStartProblems);
  EXPECT_EQ(first->HelperRuns, 1);
  ASSERT_TRUE(IsWisdom(FileBytes(wisdom.string())));

  const auto second = RunAStart(wisdom, dir.Path() / "second");
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->WisdomPlans, kStartProblems);
  EXPECT_EQ(second->QuickPlans, 0);
  EXPECT_EQ(second->ReplacedPlans, 0);
  EXPECT_EQ(second->HelperRuns, 0);
  EXPECT_EQ(second->CopyRuns, 0);
}

TEST(FftWisdomFile, DefaultFollowsTheEnvironment) {
  using Env = std::optional<std::string>;
  struct TCase {
    Env Wisdom, Cache, Home;
    std::string Expected;
  };
  const TCase cases[] = {
      {std::nullopt, "/x/cache", "/h", "/x/cache/Orvel/fftw-wisdom"},
      {std::nullopt, "relative/cache", "/h", "/h/.cache/Orvel/fftw-wisdom"},  // not a valid cache folder
      {std::nullopt, std::nullopt, "/h", "/h/.cache/Orvel/fftw-wisdom"},
      {std::nullopt, std::nullopt, std::nullopt, ""},
      {"/w/wisdom", "/x/cache", "/h", "/w/wisdom"},
      {"", "/x/cache", "/h", ""},  // set but empty: no file
  };
  // Nothing else may read the environment while it changes: nothing has
  // planned in a process of its own.
  if (!orvel::testing::InFreshProcess()) return;
  for (const TCase& c : cases) {
    const TEnvVar wisdom("ORVEL_FFTW_WISDOM", c.Wisdom);
    const TEnvVar cache("XDG_CACHE_HOME", c.Cache);
    const TEnvVar home("HOME", c.Home);
    EXPECT_EQ(DefaultFftWisdomFile(), c.Expected) << c.Wisdom.value_or("-") << " " << c.Cache.value_or("-") << " "
                                                  << c.Home.value_or("-");
  }
}

TEST(FftwProblem, TextRoundTripsAndRefusesAnythingElse) {
  const TFftwProblem problem{fkRealInverse, 4096, false, 8, 0};
  const auto read = TFftwProblem::FromText(problem.Text());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Text(), problem.Text());
  EXPECT_EQ(read->Kind, fkRealInverse);
  EXPECT_EQ(read->Length, 4096);
  EXPECT_FALSE(read->InPlace);
  EXPECT_EQ(read->InOffset, 8);
  EXPECT_EQ(read->OutOffset, 0);
  for (const char* bad : {"", "6:8:0:0:0", "-1:8:0:0:0", "0:0:0:0:0", "0:8:2:0:0", "0:8:0:64:0", "0:8:1:0:8",
                          "0:8:0:0", "0:8:0:0:0:0", "0:8:0:0:0x", "a:8:0:0:0", "0:8 :0:0:0"})
    EXPECT_FALSE(TFftwProblem::FromText(bad).has_value()) << bad;
}

// The helper takes idle priority before anything else, so that a caller
// pinned to the core it inherits keeps that core while it measures
// (bench/fft_helper_priority_bench.cpp gives the caller's speed meanwhile);
// for a caller that waits for its plans it keeps the caller's. Given nothing
// it can measure it ends at once; its policy is read while it waits to be
// reaped.
TEST(FftwPlanner, TakesOnlySpareTimeUnlessTheCallerWaits) {
  const std::string helper = FftwPlannerProgram();
  ASSERT_FALSE(helper.empty());
  const int ownPolicy = ::sched_getscheduler(0);
  errno = 0;
  const int ownNice = ::getpriority(PRIO_PROCESS, 0);
  ASSERT_EQ(errno, 0);
  ASSERT_NE(ownPolicy, SCHED_IDLE) << "this test runs at idle priority itself";
  struct TCase {
    bool CallerWaits;
  };
  for (const TCase c : {TCase{false}, TCase{true}}) {
    std::vector<std::string> arguments{helper, std::to_string(::getpid())};
    if (c.CallerWaits) arguments.emplace_back(kFftwPlannerAtCallerPriority);
    arguments.emplace_back("not a problem");
    int policy = -1, nice = 0, niceError = 0;
    const orvel::testing::TChildRun run =
        orvel::testing::RunChild(arguments, {.WhenEnded = [&](pid_t child) {
                                   policy = ::sched_getscheduler(child);
                                   errno = 0;
                                   nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(child));
                                   niceError = errno;
                                 }});
    EXPECT_EQ(run.ExitCode, 2) << run.Output;
    if (c.CallerWaits) {
      EXPECT_TRUE(policy == ownPolicy && niceError == 0 && nice == ownNice)
          << "caller waits: policy " << policy << ", nice " << nice << "; the caller's " << ownPolicy << ", "
          << ownNice;
    } else {
      // Idle where the system has that policy, else the lowest priority.
      EXPECT_TRUE(policy == SCHED_IDLE || (policy == SCHED_OTHER && niceError == 0 && nice == 19))
          << "policy " << policy << ", nice " << nice;
    }
  }
}

TEST(FftwPlanner, RefusesWhatItIsNotMeantFor) {
  const std::string helper = FftwPlannerProgram();
  ASSERT_FALSE(helper.empty());
  // Told of a parent it does not have: it does not start measuring.
  EXPECT_EQ(orvel::testing::RunChild({helper, "0", "0:8:0:0:0"}).ExitCode, 1);
  EXPECT_EQ(orvel::testing::RunChild({helper}).ExitCode, 2);
}

}  // namespace
}  // namespace spl
