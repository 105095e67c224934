// Measuring FFTW plans for a parent process, in the helper or in a copy of
// the parent's program.
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#include "platform/spl/FftwPlannerRun.h"

#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/spl/FftwProblem.h"

namespace spl {

namespace {

using TClock = std::chrono::steady_clock;

// Long problems too: one measuring of FFTW's real plan of 2^23 points takes
// two or three minutes of a core, but a single one may leave the transform a
// third slower than another measuring's plan for as long as the wisdom file
// keeps it, where the minutes are spent once, off the caller's path.
constexpr int kAttempts = 3;

// Enough single runs of a plan for a steady median: at least 15, for at
// least 20 ms.
constexpr int kLeastRuns = 15;
constexpr double kLeastSeconds = 0.02;

// Rounds in which the fastest plan so far and a new one take turns.
constexpr int kRounds = 5;

// Doubles of a problem's input that a run reads.
std::size_t InputDoubles(const TFftwProblem& problem) {
  const auto n = static_cast<std::size_t>(problem.Length);
  switch (problem.Kind) {
    case fkComplexForward:
    case fkComplexInverse:
      return 2 * n;
    case fkRealInverse:
      return 2 * (n / 2 + 1);
    default:
      return n;
  }
}

// The median time of one run of the plan, each on the same small values (an
// in-place plan would otherwise grow them run by run towards overflow).
double RunTime(fftw_plan plan, const TFftwProblem& problem, const TFftwScratch& scratch) {
  const std::size_t doubles = InputDoubles(problem);
  std::vector<double> times;
  const TClock::time_point begin = TClock::now();
  while (static_cast<int>(times.size()) < kLeastRuns ||
         std::chrono::duration<double>(TClock::now() - begin).count() < kLeastSeconds) {
    for (std::size_t i = 0; i < doubles; ++i) scratch.In()[i] = static_cast<double>(i % 7) - 3.0;
    const TClock::time_point start = TClock::now();
    fftw_execute(plan);
    times.push_back(std::chrono::duration<double>(TClock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
  return times[times.size() / 2];
}

// Whether the challenger runs faster than the plan kept so far. The two take
// turns, round by round, rather than each being timed once after its own
// measuring: other programs share the caches and the memory, and their load
// moves a long transform's time by a fifth between two measurings half a
// minute apart, as much as the plans differ.
bool RunsFaster(fftw_plan challenger, fftw_plan kept, const TFftwProblem& problem, const TFftwScratch& scratch) {
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round) {
    const bool challengerFirst = round % 2 == 0;
    const double first = RunTime(challengerFirst ? challenger : kept, problem, scratch);
    const double second = RunTime(challengerFirst ? kept : challenger, problem, scratch);
    ratios.push_back(challengerFirst ? first / second : second / first);
  }
  std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
  return ratios[ratios.size() / 2] < 1;
}

// The wisdom of the fastest of kAttempts fresh measurements of the problem,
// added to kept (that of the problems before); empty when FFTW plans none.
// Only the fastest plan so far is kept beside the new one, for the memory of
// its tables.
std::string MeasureBest(const TFftwProblem& problem, const std::string& kept) {
  TFftwScratch scratch(problem);
  if (!scratch.Ok()) return {};  // no memory for this one: the parent keeps its quick plan
  std::string best;
  fftw_plan bestPlan = nullptr;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    fftw_forget_wisdom();
    if (!kept.empty()) fftw_import_wisdom_from_string(kept.c_str());
    fftw_plan plan = MakeFftwPlan(problem, FFTW_MEASURE, scratch.In(), scratch.Out());
    if (plan == nullptr) continue;
    // The wisdom now holds this measuring's plan, and nothing forgets it
    // before the export.
    char* wisdom = nullptr;
    if (bestPlan == nullptr || RunsFaster(plan, bestPlan, problem, scratch)) wisdom = fftw_export_wisdom_to_string();
    if (wisdom == nullptr) {
      fftw_destroy_plan(plan);
      continue;
    }
    best = wisdom;
    std::free(wisdom);
    if (bestPlan != nullptr) fftw_destroy_plan(bestPlan);
    bestPlan = plan;
  }
  if (bestPlan != nullptr) fftw_destroy_plan(bestPlan);
  return best;
}

bool WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void TakeOnlySpareTime() {
#ifdef SCHED_IDLE
  const sched_param none{};
  if (::sched_setscheduler(0, SCHED_IDLE, &none) == 0) return;
#endif
  ::setpriority(PRIO_PROCESS, 0, 19);
}

int RunFftwPlanner(int argc, const char* const* argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <parent pid> [%s] <problem>...\n", argv[0], kFftwPlannerAtCallerPriority);
    return 2;
  }
  // Measuring for a process that is gone is wasted: die with it, and do not
  // start if it is gone already.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (std::to_string(::getppid()) != argv[1]) return 1;
  int first = 2;
  if (argc > 2 && std::strcmp(argv[2], kFftwPlannerAtCallerPriority) == 0)
    ++first;
  else
    TakeOnlySpareTime();

  fftw_set_timelimit(FFTW_NO_TIMELIMIT);
  std::string kept;
  for (int i = first; i < argc; ++i) {
    const auto problem = TFftwProblem::FromText(argv[i]);
    if (!problem) {
      std::fprintf(stderr, "%s: not a problem: %s\n", argv[0], argv[i]);
      return 2;
    }
    std::string wisdom = MeasureBest(*problem, kept);
    if (wisdom.empty()) continue;
    kept = std::move(wisdom);
    if (!WriteAll(kept.c_str(), kept.size() + 1)) return 1;
  }
  return 0;
}

}  // namespace spl
