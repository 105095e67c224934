// The plan cache: first plans at once, measured plans from a background
// thread, the wisdom file read at first use and rewritten after measuring.
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#include "platform/spl/FftPlanCache.h"

#include <sched.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/classlib/Exception.h"
#include "platform/spl/FftPlanning.h"
#include "platform/spl/FftWisdomFile.h"
#include "platform/spl/FftwBuffers.h"
#include "platform/spl/FftwPlannerProcess.h"
#include "platform/spl/FftwPlannerRun.h"

namespace spl {

namespace {

using TClock = std::chrono::steady_clock;

// A quick plan is measured once it has been asked for this long ago: a
// process that transforms for less (a test, a script) is gone before
// measuring would have paid off.
constexpr auto kMeasureDelay = std::chrono::seconds(1);

// Quick plans for more points stay: measuring them takes minutes and
// gigabytes of scratch memory.
constexpr int kLargestMeasured = 1 << 24;

class TPlanner {
 public:
  fftw_plan FirstPlan(TPlanSlot& slot, const TFftwProblem& problem, const void* in, const void* out);
  fftw_plan MeasuredPlan(TPlanSlot& slot, const TFftwProblem& problem, const void* in, const void* out);
  // With otherwise, slot's plan is looked up as MeasuredPlan does, and for
  // want of it otherwise's first plan is made.
  void PlanAhead(TPlanSlot& slot, const TFftwProblem& problem, TPlanSlot* otherwise,
                 const TFftwProblem& otherwiseProblem);
  void HurryAheadThreads();
  bool WaitForPlans(std::chrono::milliseconds limit);
  TFftPlanningStats Stats();
  void SetWisdomFile(const std::string& path);
  std::string WisdomFile();
  std::unique_lock<std::mutex> HoldFftwPlanner();

 private:
  void ImportWisdomFile();
  void CountWait(TClock::time_point start);
  void Enqueue(TPlanSlot& slot);
  void Run();
  void Improve(std::vector<TPlanSlot*>& batch, bool waitedFor);
  void Measure(std::vector<TPlanSlot*>& missing, bool waitedFor);
  bool TryWisdomPlan(TPlanSlot& slot);
  void Install(TPlanSlot& slot, fftw_plan plan);
  void SaveWisdom();

  // FFTW's planner is not re-entrant: every call into it (plans, wisdom
  // import and export) is made under this lock. Executing a plan needs none.
  std::mutex FFftwLock;

  // Guards everything below.
  std::mutex FLock;
  std::condition_variable FWork;  // the queue has work, or someone waits
  std::condition_variable FIdle;  // a batch is done
  std::vector<TPlanSlot*> FQueue;  // slots with quick plans, to be measured
  TClock::time_point FDue;         // when the queue's oldest slot is due
  int FWaiters = 0;                // callers of WaitForPlans, who want it now
  bool FBusy = false;              // the thread is working on a batch
  TPlanMeasuring* FMeasuring = nullptr;  // the process measuring the batch, if any
  bool FMeasuringIdle = false;           // ... at idle priority
  bool FThread = false;            // the thread has been started
  std::optional<std::string> FWisdomFile;  // chosen at first use
  std::optional<std::string> FImported;    // the file last read
  TFftPlanningStats FStats;
  std::vector<pid_t> FAheadThreads;  // threads making plans ahead, at idle priority
  // Replaced plans may still be running on other threads, so they are never
  // destroyed; kept here, they are not leaks.
  std::vector<fftw_plan> FRetired;
};

// Never destroyed: the background thread and plans in use on other threads
// may outlive static destruction at exit.
TPlanner& Planner() {
  static auto* const planner = new TPlanner;
  return *planner;
}

double Seconds(TClock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string NoPlanMessage(const TFftwProblem& problem) {
  const bool cosine = problem.Kind == fkCosineForward || problem.Kind == fkCosineInverse;
  return std::string(cosine ? "DCT" : "FFT") + ": no plan for length " + std::to_string(problem.Length);
}

// FFTW's planner for a first plan. A thread that makes a plan ahead and
// holds the planner is hurried, and so is one that comes to hold it next.
// Polled rather than a timed lock: ThreadSanitizer's runtime does not see the
// lock a timed wait takes.
std::unique_lock<std::mutex> TPlanner::HoldFftwPlanner() {
  std::unique_lock<std::mutex> fftw(FFftwLock, std::defer_lock);
  while (!fftw.try_lock()) {
    HurryAheadThreads();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return fftw;
}

// Under FLock.
void TPlanner::CountWait(TClock::time_point start) {
  const double wait = Seconds(TClock::now() - start);
  FStats.TotalWait += wait;
  FStats.LongestWait = std::max(FStats.LongestWait, wait);
}

fftw_plan TPlanner::FirstPlan(TPlanSlot& slot, const TFftwProblem& problem, const void* in, const void* out) {
  const TClock::time_point start = TClock::now();
  ImportWisdomFile();
  fftw_plan plan = nullptr;
  bool quick = false;
  {
    const std::unique_lock<std::mutex> fftw = HoldFftwPlanner();
    plan = slot.Plan.load(std::memory_order_acquire);
    if (plan != nullptr) return plan;
    // Neither wisdom-only nor estimating planning writes to the arrays.
    auto* const i = static_cast<double*>(const_cast<void*>(in));
    auto* const o = static_cast<double*>(const_cast<void*>(out));
    plan = MakeFftwPlan(problem, FFTW_MEASURE | FFTW_WISDOM_ONLY, i, o);
    if (plan == nullptr) {
      plan = MakeFftwPlan(problem, FFTW_ESTIMATE, i, o);
      quick = true;
    }
    if (plan == nullptr) throw classlib::Exception(NoPlanMessage(problem));
    slot.Problem = problem;
    slot.Plan.store(plan, std::memory_order_release);
  }
  std::lock_guard<std::mutex> lock(FLock);
  ++(quick ? FStats.QuickPlans : FStats.WisdomPlans);
  CountWait(start);
  if (quick && problem.Length <= kLargestMeasured) Enqueue(slot);
  return plan;
}

fftw_plan TPlanner::MeasuredPlan(TPlanSlot& slot, const TFftwProblem& problem, const void* in, const void* out) {
  const TClock::time_point start = TClock::now();
  ImportWisdomFile();
  fftw_plan plan = nullptr;
  {
    // Under the planner's lock, so that a caller who comes while another
    // looks finds what the look found.
    const std::unique_lock<std::mutex> fftw = HoldFftwPlanner();
    plan = slot.Plan.load(std::memory_order_acquire);
    if (plan != nullptr || slot.LookedUp.load(std::memory_order_acquire)) return plan;
    // Wisdom-only planning does not touch the arrays.
    plan = MakeFftwPlan(problem, FFTW_MEASURE | FFTW_WISDOM_ONLY, static_cast<double*>(const_cast<void*>(in)),
                        static_cast<double*>(const_cast<void*>(out)));
    slot.Problem = problem;
    if (plan != nullptr) {
      slot.BufferBytes.store(FftwBufferBytes(plan), std::memory_order_relaxed);
      slot.Plan.store(plan, std::memory_order_release);
    }
    slot.LookedUp.store(true, std::memory_order_release);
  }
  std::lock_guard<std::mutex> lock(FLock);
  ++(plan != nullptr ? FStats.WisdomPlans : FStats.PutOffPlans);
  CountWait(start);
  if (plan == nullptr && problem.Length <= kLargestMeasured) Enqueue(slot);
  return plan;
}

// A plan made ahead holds FFTW's planner as long as it takes. A caller that
// comes to plan meanwhile would wait for a thread that runs only on spare
// time, for as long as other programs keep the cores busy: from then on the
// thread runs at the normal priority, as the helper does for a caller who
// waits.
void TPlanner::HurryAheadThreads() {
  const auto self = static_cast<pid_t>(::gettid());
  std::lock_guard<std::mutex> lock(FLock);
  for (const pid_t thread : FAheadThreads) {
    if (thread == self) continue;
    const sched_param normal{};
    ::sched_setscheduler(thread, SCHED_OTHER, &normal);
  }
}

void TPlanner::PlanAhead(TPlanSlot& slot, const TFftwProblem& problem, TPlanSlot* otherwise,
                         const TFftwProblem& otherwiseProblem) {
  // Once: a second ask would only wait for the first.
  if (slot.Plan.load(std::memory_order_acquire) != nullptr || slot.LookedUp.load(std::memory_order_acquire) ||
      slot.Ahead.exchange(true))
    return;
  try {
    // Detached: nothing it uses is destroyed at exit.
    std::thread([this, &slot, problem, otherwise, otherwiseProblem] {
      TakeOnlySpareTime();
      {
        std::lock_guard<std::mutex> lock(FLock);
        FAheadThreads.push_back(static_cast<pid_t>(::gettid()));
      }
      bool made = false;
      try {
        // Neither wisdom nor estimating touches the arrays: their pages are
        // never even mapped in.
        const TFftwScratch scratch(problem);
        if (scratch.Ok() && otherwise == nullptr)
          made = FirstPlan(slot, problem, scratch.In(), scratch.Out()) != nullptr;
        else if (scratch.Ok())
          made = MeasuredPlan(slot, problem, scratch.In(), scratch.Out()) != nullptr;
        if (!made && otherwise != nullptr) {
          const TFftwScratch other(otherwiseProblem);
          if (other.Ok()) made = FirstPlan(*otherwise, otherwiseProblem, other.In(), other.Out()) != nullptr;
        }
      } catch (...) {
        // Nothing may leave this thread; the transform makes its plan itself.
      }
      std::lock_guard<std::mutex> lock(FLock);
      std::erase(FAheadThreads, static_cast<pid_t>(::gettid()));
      if (made) ++FStats.AheadPlans;
    }).detach();
  } catch (const std::system_error&) {
    // No thread: the transform makes its plan itself.
  }
}

void TPlanner::ImportWisdomFile() {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(FLock);
    if (!FWisdomFile) FWisdomFile = DefaultFftWisdomFile();
    if (FImported == FWisdomFile) return;
    path = *FWisdomFile;
  }
  // Two first uses at once may both read it; importing twice does no harm.
  const std::string text = ReadWisdomFile(path);
  if (!text.empty()) {
    std::lock_guard<std::mutex> fftw(FFftwLock);
    // Wisdom of another FFTW or another machine is refused as a whole.
    fftw_import_wisdom_from_string(text.c_str());
  }
  std::lock_guard<std::mutex> lock(FLock);
  FImported = path;
}

// Under FLock.
void TPlanner::Enqueue(TPlanSlot& slot) {
  if (FQueue.empty()) FDue = TClock::now() + kMeasureDelay;
  FQueue.push_back(&slot);
  if (!FThread) {
    try {
      // Detached: it never ends, and nothing it uses is destroyed at exit.
      std::thread([this] { Run(); }).detach();
      FThread = true;
    } catch (const std::system_error&) {
      // No thread, no measuring: the quick plans stay.
      FQueue.clear();
      return;
    }
  }
  FWork.notify_one();
}

void TPlanner::Run() {
  for (;;) {
    std::vector<TPlanSlot*> batch;
    bool waitedFor = false;
    {
      std::unique_lock<std::mutex> lock(FLock);
      while (FQueue.empty() || (FWaiters == 0 && TClock::now() < FDue)) {
        if (FQueue.empty())
          FWork.wait(lock);
        else
          FWork.wait_until(lock, FDue);
      }
      batch.swap(FQueue);
      FBusy = true;
      waitedFor = FWaiters > 0;
    }
    try {
      Improve(batch, waitedFor);
    } catch (...) {
      // Nothing may leave this thread; the batch keeps its quick plans.
    }
    {
      std::lock_guard<std::mutex> lock(FLock);
      FBusy = false;
    }
    FIdle.notify_all();
  }
}

void TPlanner::Improve(std::vector<TPlanSlot*>& batch, bool waitedFor) {
  // Small first: they are measured soonest and used most.
  std::sort(batch.begin(), batch.end(),
            [](const TPlanSlot* a, const TPlanSlot* b) { return a->Problem.Length < b->Problem.Length; });
  // Wisdom may have come meanwhile, from the file or with another slot.
  std::vector<TPlanSlot*> missing;
  for (TPlanSlot* slot : batch)
    if (!TryWisdomPlan(*slot)) missing.push_back(slot);
  if (missing.empty()) return;
  Measure(missing, waitedFor);
  // An ending program leaves the file as it is: a write cut short by the end
  // would leave a temporary beside it.
  if (!PlanMeasuringEnded()) SaveWisdom();
}

// Another process measures, with a planner of its own: this one's is held
// only to import what it hands back, so a first transform of another size
// gets its quick plan meanwhile. Where nothing could be started the quick
// plans stay: measuring here would hold them all.
void TPlanner::Measure(std::vector<TPlanSlot*>& missing, bool waitedFor) {
  std::vector<TFftwProblem> problems;
  for (const TPlanSlot* slot : missing) problems.push_back(slot->Problem);
  TPlanMeasuring measuring(problems, waitedFor ? TMeasurePriority::Caller : TMeasurePriority::Idle);
  {
    std::lock_guard<std::mutex> lock(FLock);
    FStats.Measuring = measuring.Who();
    FStats.NamedPlannerError = measuring.NamedError();
    FMeasuring = &measuring;
    FMeasuringIdle = !waitedFor;
    // A caller who came to wait since the batch was taken hurries it.
    if (FMeasuringIdle && FWaiters > 0) measuring.Stop();
  }
  // Shown until the process is reaped, whatever ends the reading.
  struct TShown {
    TPlanner& Planner;
    ~TShown() {
      std::lock_guard<std::mutex> lock(Planner.FLock);
      Planner.FMeasuring = nullptr;
      Planner.FStats.Measuring = TPlanMeasurer::None;
    }
  } shown{*this};
  if (measuring.Who() == TPlanMeasurer::None) return;
  const bool ended = measuring.Read([this, &missing](const std::string& wisdom) {
    {
      std::lock_guard<std::mutex> fftw(FFftwLock);
      fftw_import_wisdom_from_string(wisdom.c_str());
    }
    std::erase_if(missing, [this](TPlanSlot* slot) { return TryWisdomPlan(*slot); });
  });
  std::lock_guard<std::mutex> lock(FLock);
  ++(measuring.Who() == TPlanMeasurer::Helper ? FStats.HelperRuns : FStats.CopyRuns);
  FStats.MeasurerStatus = measuring.EndStatus();
  FStats.GuardStatus = measuring.GuardStatus();
  // Stopped for a caller who waits: what it had not measured yet is measured
  // again at once, at the caller's priority.
  if (!ended && !missing.empty() && !PlanMeasuringEnded()) {
    if (FQueue.empty()) FDue = TClock::now();
    FQueue.insert(FQueue.end(), missing.begin(), missing.end());
  }
}

bool TPlanner::TryWisdomPlan(TPlanSlot& slot) {
  // Scratch, since the caller's arrays are long gone; planning from wisdom
  // does not touch it, so its pages are never even mapped in.
  TFftwScratch scratch(slot.Problem);
  if (!scratch.Ok()) return false;
  fftw_plan plan = nullptr;
  std::size_t bufferBytes = 0;
  {
    std::lock_guard<std::mutex> fftw(FFftwLock);
    plan = MakeFftwPlan(slot.Problem, FFTW_MEASURE | FFTW_WISDOM_ONLY, scratch.In(), scratch.Out());
    bufferBytes = FftwBufferBytes(plan);
  }
  if (plan == nullptr) return false;
  slot.BufferBytes.store(bufferBytes, std::memory_order_relaxed);
  Install(slot, plan);
  return true;
}

void TPlanner::Install(TPlanSlot& slot, fftw_plan plan) {
  const fftw_plan old = slot.Plan.exchange(plan, std::memory_order_acq_rel);
  std::lock_guard<std::mutex> lock(FLock);
  if (old != nullptr) FRetired.push_back(old);
  ++FStats.ReplacedPlans;
}

void TPlanner::SaveWisdom() {
  const std::string path = WisdomFile();
  if (path.empty()) return;
  // Keeps what other processes have added since this one read the file.
  const std::string onDisk = ReadWisdomFile(path);
  std::string text;
  {
    std::lock_guard<std::mutex> fftw(FFftwLock);
    if (!onDisk.empty()) fftw_import_wisdom_from_string(onDisk.c_str());
    char* exported = fftw_export_wisdom_to_string();
    if (exported == nullptr) return;
    text = exported;
    std::free(exported);
  }
  WriteWisdomFile(path, text);
}

bool TPlanner::WaitForPlans(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(FLock);
  ++FWaiters;
  FWork.notify_one();
  if (FMeasuring != nullptr && FMeasuringIdle) FMeasuring->Stop();
  const bool done = FIdle.wait_for(lock, limit, [this] { return FQueue.empty() && !FBusy; });
  --FWaiters;
  return done;
}

TFftPlanningStats TPlanner::Stats() {
  std::lock_guard<std::mutex> lock(FLock);
  return FStats;
}

void TPlanner::SetWisdomFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(FLock);
  FWisdomFile = path;
}

std::string TPlanner::WisdomFile() {
  std::lock_guard<std::mutex> lock(FLock);
  if (!FWisdomFile) FWisdomFile = DefaultFftWisdomFile();
  return *FWisdomFile;
}

}  // namespace

fftw_plan FirstPlan(TPlanSlot& slot, const TFftwProblem& problem, const void* in, const void* out) {
  return Planner().FirstPlan(slot, problem, in, out);
}

fftw_plan MeasuredPlan(TPlanSlot& slot, const TFftwProblem& problem, const void* in, const void* out) {
  return Planner().MeasuredPlan(slot, problem, in, out);
}

void PlanAhead(TPlanSlot& slot, const TFftwProblem& problem) { Planner().PlanAhead(slot, problem, nullptr, {}); }

void PlanMeasuredAhead(TPlanSlot& slot, const TFftwProblem& problem, TPlanSlot& otherwise,
                       const TFftwProblem& otherwiseProblem) {
  Planner().PlanAhead(slot, problem, &otherwise, otherwiseProblem);
}

std::unique_lock<std::mutex> HoldFftwPlanner() { return Planner().HoldFftwPlanner(); }

TFftPlanningStats FftPlanningStats() { return Planner().Stats(); }

bool WaitForFftPlans(std::chrono::milliseconds limit) { return Planner().WaitForPlans(limit); }

std::string DefaultFftWisdomFile() {
  if (const char* set = std::getenv("ORVEL_FFTW_WISDOM")) return set;
  // The cache folder by the XDG base-directory rules, which ignore a relative one.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/Orvel/fftw-wisdom";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.cache/Orvel/fftw-wisdom";
  return {};
}

void SetFftWisdomFile(const std::string& path) { Planner().SetWisdomFile(path); }

std::string FftWisdomFile() { return Planner().WisdomFile(); }

}  // namespace spl
