// Measuring FFTW plans in another process. FFTW has one planner per process
// and it is not re-entrant: measuring a million-point plan here would hold
// every other thread's first transform of a new size for seconds. The other
// process measures with a planner of its own and hands back its wisdom, which
// this process imports in milliseconds (FftwPlannerRun.h).
//
// That process is the helper orvel_fftw_planner, found from the running
// program alone: beside it (a build folder), else in the folder the install
// rules put it in, relative to the program's own folder (<prefix>/bin/orvel,
// <prefix>/libexec/orvel/orvel_fftw_planner). No path of the build is kept.
// Where the helper cannot be started, a copy of the running program itself
// measures: every program that transforms links this layer, and a copy
// started so runs the measuring before any code of its own. Whichever it is,
// it ends when its caller stops it or the program exits, and dies with the
// program when that is killed: the helper and the copy by themselves, a
// program named by ORVEL_FFTW_PLANNER with all it started, by its guard
// (FftwPlannerGuard.h). A process that leaves the measuring's process group
// is beyond its reach.
//
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/spl/FftPlanning.h"
#include "platform/spl/FftwProblem.h"

namespace spl {

// The helper's folder relative to the folder of an installed program, as the
// install rules lay them out ("../libexec/orvel").
std::string FftwPlannerDirFromProgram();

// The helper for a program in programDir: beside it, else in its
// FftwPlannerDirFromProgram(); empty when neither holds an executable one.
std::string FftwPlannerBeside(const std::filesystem::path& programDir);

// The environment variable that names another program to measure.
inline constexpr char kFftwPlannerVariable[] = "ORVEL_FFTW_PLANNER";

// What kFftwPlannerVariable names; empty when it is unset or empty.
std::string FftwPlannerNamed();

// The helper program: FftwPlannerNamed() if not empty, else
// FftwPlannerBeside() the running program.
std::string FftwPlannerProgram();

// The priority a measuring process takes.
enum class TMeasurePriority {
  Idle,   // only time no other program wants (FftwPlannerRun.h)
  Caller  // that of the process that starts it, which waits for its plans
};

// One run of the helper, else of a copy of this program, on problems. It
// starts in a process group of its own, so that ending it ends whatever it
// started as well (ORVEL_FFTW_PLANNER may name a script, whose children the
// helper's own way of dying with its parent does not reach); a program the
// variable names is led by its guard, which ends the group when this process
// dies; should the guard end first, Read() ends the group and reads only what
// the group wrote until then. The thread that
// starts it must outlive it: the kernel tells of the death of that thread.
class TPlanMeasuring {
 public:
  // Starts the process; nothing when EndPlanMeasuring() has run.
  TPlanMeasuring(const std::vector<TFftwProblem>& problems, TMeasurePriority priority);
  // Ends the process group and reaps the process, unless Read() did.
  ~TPlanMeasuring();
  TPlanMeasuring(const TPlanMeasuring&) = delete;
  TPlanMeasuring& operator=(const TPlanMeasuring&) = delete;

  // Who measures; None when neither process could be started.
  TPlanMeasurer Who() const { return FWho; }

  // Why the program kFftwPlannerVariable names could not be started, as its
  // guard reported it: the error of posix_spawn (an errno value: ENOENT,
  // EACCES...); 0 when it was started, when none was named, or when the
  // guard gave no reason.
  int NamedError() const { return FNamedError; }

  // How the measuring program ended by itself, once Read() has returned: its
  // wait status (WIFEXITED, WEXITSTATUS...); -1 when it did not end by itself
  // (Stop(), an exit, an output that ended while it ran on) or nothing tells.
  int EndStatus() const { return FEndStatus; }

  // The wait status of the guard of a program kFftwPlannerVariable names,
  // once Read() has returned, when the guard ended before it (killed); -1
  // otherwise.
  int GuardStatus() const { return FGuardStatus; }

  // Calls onWisdom with all of the process's wisdom each time it has measured
  // one more problem, until its output ends, the process that leads its
  // group ends (what the group wrote until then is read) or Stop() is
  // called; then ends what is left of its group and reaps it. False when
  // Stop() ended it.
  bool Read(const std::function<void(const std::string& wisdom)>& onWisdom);

  // From any thread: ends the process and all it started at once, and with
  // them Read().
  void Stop();

 private:
  friend void EndPlanMeasuring();
  bool Start(const char* program, std::vector<std::string> arguments, bool guard = false);
  void StopRegistered();
  void TakeReportedEnd(int waitMs);
  void Reap();

  TPlanMeasurer FWho = TPlanMeasurer::None;
  pid_t FChild = -1;  // also the id of its process group (the guard, when there is one)
  int FOutput = -1;   // the read end of its standard output
  int FWake = -1;     // written by Stop()
  int FLeader = -1;   // a pidfd of FChild, readable once it has ended; -1 for none
  int FReport = -1;   // the read end of the guard's report, until it has told the program's end
  bool FGuarded = false;  // FChild is a guard
  int FNamedError = 0;  // NamedError()
  int FEndStatus = -1;    // EndStatus()
  int FGuardStatus = -1;  // GuardStatus()
  bool FRegistered = false;  // under the registry's lock: the group may be ended
  std::atomic<bool> FStopped{false};
};

// Ends every measuring process this program has started and not yet reaped,
// with all each of them started, and starts none from here on. Runs by itself
// when the program exits; a program that ends by std::_Exit calls it first.
void EndPlanMeasuring();

// Whether EndPlanMeasuring() has run: the program is ending.
bool PlanMeasuringEnded();

}  // namespace spl
