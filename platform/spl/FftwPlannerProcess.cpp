// Starting the process that measures FFTW plans and reading back its wisdom.
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#include "platform/spl/FftwPlannerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/spl/FftwPlannerGuard.h"
#include "platform/spl/FftwPlannerRun.h"

extern char** environ;

namespace spl {

namespace {

constexpr const char* kPlannerName = kFftwPlannerName;

// The argument that starts a copy of a program as its own planner, followed
// by the parent's process id: a copy run with it measures before any of the
// program's own code starts. The id keeps anyone else who types it from
// getting anything but the program's refusal.
constexpr const char* kOwnCopyArgument = "--orvel-fftw-planner-for";

// How long the program waits for its guard to say whether it started what
// it guards: the guard loads the program's libraries first, which takes
// milliseconds, and seconds on a machine that has none to spare.
constexpr int kGuardReportWaitMs = 60 * 1000;

// How long the reading waits, once the output has ended, for the measuring
// program to end too, so that how it ended can be told: a program's output
// ends as it exits, and its end follows at once; one that closed its output
// and runs on is ended after this.
constexpr int kEndAfterOutputWaitMs = 2 * 1000;

// The program's own path, as the kernel knows it: no argument, working folder
// or environment can point it elsewhere.
constexpr const char* kSelf = "/proc/self/exe";

bool IsProgram(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// The measuring processes running, for EndPlanMeasuring(). Never destroyed:
// the threads that read them may outlive static destruction at exit.
struct TRunning {
  std::mutex Lock;
  std::vector<TPlanMeasuring*> Runs;
  bool Ended = false;
};

TRunning& Running() {
  static TRunning* const running = [] {
    auto* const made = new TRunning;
    std::atexit(&EndPlanMeasuring);
    return made;
  }();
  return *running;
}

// A copy of the program started by TPlanMeasuring measures, or guards what
// measures, here and ends, before the program's own static objects are made
// (the priority runs it ahead of them). glibc hands the program's arguments
// to constructors.
__attribute__((constructor(101))) void MeasureWhenStartedAsPlanner(int argc, char** argv, char**) {
  if (argc < 3) return;
  const bool guard = std::strcmp(argv[1], kFftwGuardArgument) == 0;
  if (!guard && std::strcmp(argv[1], kOwnCopyArgument) != 0) return;
  if (std::to_string(::getppid()) != argv[2]) return;  // not started by its parent to measure
  argv[1] = argv[0];
  ::prctl(PR_SET_NAME, guard ? kFftwGuardName : kPlannerName);  // the name ps and top show
  std::_Exit(guard ? RunFftwPlannerGuard(argc - 1, argv + 1) : RunFftwPlanner(argc - 1, argv + 1));
}

// One int of what the guard reports (FftwPlannerGuard.h), read for waitMs at
// most: whether it started the program, or how that ended; -1 when it said
// nothing (it ended without a word, or the time ran out).
int GuardReport(int report, int waitMs) {
  int value = -1;
  std::size_t got = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (got < sizeof value) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    pollfd wait{report, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(std::max<std::int64_t>(left, 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return -1;
    const ssize_t n = ::read(report, reinterpret_cast<char*>(&value) + got, sizeof value - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;  // it ended without a word
    got += static_cast<std::size_t>(n);
  }
  return value < 0 ? -1 : value;
}

// Waits for fd to be readable (a pidfd: its process has ended), waitMs at most.
void WaitReadable(int fd, int waitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) return;
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left)) >= 0 || errno != EINTR) return;
  }
}

}  // namespace

std::string FftwPlannerDirFromProgram() { return ORVEL_FFTW_PLANNER_DIR_FROM_BIN; }

std::string FftwPlannerBeside(const std::filesystem::path& programDir) {
  for (const std::filesystem::path& path :
       {programDir / kPlannerName, programDir / FftwPlannerDirFromProgram() / kPlannerName})
    if (IsProgram(path)) return path.lexically_normal().string();
  return {};
}

std::string FftwPlannerNamed() {
  // Set but empty is as good as unset: a variable is often emptied to take it back.
  const char* set = std::getenv(kFftwPlannerVariable);
  return set != nullptr ? set : "";
}

std::string FftwPlannerProgram() {
  if (std::string named = FftwPlannerNamed(); !named.empty()) return named;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink(kSelf, error);
  if (error) return {};
  return FftwPlannerBeside(self.parent_path());
}

TPlanMeasuring::TPlanMeasuring(const std::vector<TFftwProblem>& problems, TMeasurePriority priority) {
  std::vector<std::string> arguments{kPlannerName, std::to_string(::getpid())};
  if (priority == TMeasurePriority::Caller) arguments.emplace_back(kFftwPlannerAtCallerPriority);
  for (const TFftwProblem& problem : problems) arguments.push_back(problem.Text());
  const std::string named = FftwPlannerNamed();
  if (!named.empty()) {
    // Whatever it is, under a guard: {guard, argument, pid, the rest}. The
    // guard takes the program from the environment it inherits, where named
    // came from, so that its command line holds no name of the user's.
    std::vector<std::string> guarded{kFftwGuardName, kFftwGuardArgument, arguments[1]};
    guarded.insert(guarded.end(), arguments.begin() + 2, arguments.end());
    if (Start(kSelf, guarded, true)) {
      FWho = TPlanMeasurer::Helper;
      return;
    }
  } else if (const std::string helper = FftwPlannerProgram(); !helper.empty() && Start(helper.c_str(), arguments)) {
    FWho = TPlanMeasurer::Helper;
    return;
  }
  // The copy is told apart by its second argument; its name stays the helper's.
  arguments.insert(arguments.begin() + 1, kOwnCopyArgument);
  if (Start(kSelf, arguments)) FWho = TPlanMeasurer::OwnCopy;
}

TPlanMeasuring::~TPlanMeasuring() { Reap(); }

// Starts program with the arguments in a process group of its own, its
// standard output into a pipe; false when it could not be started. A guard
// (FftwPlannerGuard.h) has started what it guards when it says so.
bool TPlanMeasuring::Start(const char* program, std::vector<std::string> arguments, bool guard) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // Close-on-exec, so that programs other threads start meanwhile do not keep
  // the pipe open.
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  int report[2] = {-1, -1};
  if (guard && ::pipe2(report, O_CLOEXEC) != 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return false;
  }
  const int wake = ::eventfd(0, EFD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  bool spawned = false;
  if (wake >= 0 && posix_spawn_file_actions_init(&actions) == 0) {
    if (posix_spawnattr_init(&attributes) == 0) {
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
      posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
      if (guard) posix_spawn_file_actions_adddup2(&actions, report[1], kFftwGuardReportFd);
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
      posix_spawnattr_setpgroup(&attributes, 0);
      // Started and registered under the lock: an exit meanwhile either
      // finds it or keeps it from starting.
      TRunning& running = Running();
      std::lock_guard<std::mutex> lock(running.Lock);
      if (!running.Ended && posix_spawn(&FChild, program, &actions, &attributes, argv.data(), environ) == 0) {
        spawned = true;
        // Set before it is registered: an exit on another thread writes to
        // FWake as soon as it finds the run.
        FOutput = ends[0];
        FWake = wake;
        // Its end seen by Read(); where the system cannot tell it, the group
        // still ends with the program. (The call, not glibc 2.36's wrapper,
        // whose header declares it for C alone.)
        FLeader = static_cast<int>(::syscall(SYS_pidfd_open, FChild, 0));
        FGuarded = guard;
        running.Runs.push_back(this);
        FRegistered = true;
      }
      posix_spawnattr_destroy(&attributes);
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  ::close(ends[1]);
  if (guard) ::close(report[1]);
  if (!spawned) {
    ::close(ends[0]);
    if (guard) ::close(report[0]);
    if (wake >= 0) ::close(wake);
    FChild = -1;
    return false;
  }
  if (guard) {
    // Waited for outside the lock: an exit meanwhile ends the guard, and with
    // it the wait. Kept open for the program's end, which follows.
    FReport = report[0];
    const int error = GuardReport(FReport, kGuardReportWaitMs);
    if (error != 0) {
      FNamedError = error > 0 ? error : 0;
      Reap();
      FGuardStatus = -1;  // the guard's own end when it started nothing
      return false;
    }
  }
  return true;
}

bool TPlanMeasuring::Read(const std::function<void(const std::string& wisdom)>& onWisdom) {
  // Each wisdom ends with a NUL; a part cut off by the measurer's end is dropped.
  std::string pending;
  char buffer[1 << 14];
  pollfd ends[4] = {{FOutput, POLLIN, 0}, {FWake, POLLIN, 0}, {FLeader, POLLIN, 0}, {FReport, POLLIN, 0}};
  bool leaderEnded = false;
  // Ends with the output, or with Stop(): a process that neither writes nor
  // ends is the caller's to give up on.
  while (FOutput >= 0 && !FStopped.load()) {
    // Once the leader has ended, what the group wrote is read without
    // waiting: whatever still holds the output then has left the group (a
    // child started by setsid) and is no measurer of the program's.
    const int ready = ::poll(ends, 4, leaderEnded ? 0 : -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) break;
    if (ends[1].revents != 0) break;
    if (ends[3].revents != 0) {
      TakeReportedEnd(0);
      ends[3].fd = -1;
    }
    if (ends[2].revents != 0) {
      // The process that leads the group has ended (a guard killed, as it
      // may be just before the program): what it started would outlive the
      // program unless ended here. What they wrote is still read; the
      // leader, not yet reaped, keeps the group's id.
      ::kill(-FChild, SIGKILL);
      ends[2].fd = -1;
      leaderEnded = true;
    }
    if (ends[0].revents == 0) continue;
    const ssize_t n = ::read(FOutput, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = pending.find('\0')) != std::string::npos;) {
      onWisdom(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
  }
  // The output has ended: the measuring program's own end follows at once,
  // told by its guard or seen by its pidfd.
  if (!FStopped.load() && !leaderEnded) {
    if (FGuarded)
      TakeReportedEnd(kEndAfterOutputWaitMs);
    else if (FLeader >= 0)
      WaitReadable(FLeader, kEndAfterOutputWaitMs);
  }
  Reap();
  return !FStopped.load();
}

// The program's end as the guard reports it, waitMs at most; the report
// ends with it.
void TPlanMeasuring::TakeReportedEnd(int waitMs) {
  if (FReport < 0) return;
  FEndStatus = GuardReport(FReport, waitMs);
  ::close(FReport);
  FReport = -1;
}

void TPlanMeasuring::Stop() {
  std::lock_guard<std::mutex> lock(Running().Lock);
  StopRegistered();
}

// Under the registry's lock, so that the group is ended only while its
// leader is not yet reaped (and its id not yet anyone else's).
void TPlanMeasuring::StopRegistered() {
  FStopped = true;
  if (!FRegistered) return;
  ::kill(-FChild, SIGKILL);
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(FWake, &one, sizeof one);
}

// Whatever the group still runs once its output has ended (a child of a
// script that closed it, say) has nothing more to give: it ends with it.
void TPlanMeasuring::Reap() {
  if (FChild < 0) return;
  // Whether the leader ended by itself, before the group is ended here:
  // looked at, not reaped, so that its id stays the group's meanwhile.
  siginfo_t ended{};
  const bool endedAlone =
      !FStopped.load() && ::waitid(P_PID, static_cast<id_t>(FChild), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
      ended.si_pid == FChild;
  {
    std::lock_guard<std::mutex> lock(Running().Lock);
    ::kill(-FChild, SIGKILL);
    std::erase(Running().Runs, this);
    FRegistered = false;
  }
  // A program that reaps every child may have taken the status already: what
  // the measurer wrote is all that counts.
  int status = 0;
  pid_t reaped = -1;
  while ((reaped = ::waitpid(FChild, &status, 0)) < 0 && errno == EINTR) {
  }
  if (endedAlone && reaped == FChild) (FGuarded ? FGuardStatus : FEndStatus) = status;
  FChild = -1;
  ::close(FOutput);
  ::close(FWake);
  if (FLeader >= 0) ::close(FLeader);
  if (FReport >= 0) ::close(FReport);
  FOutput = FWake = FLeader = FReport = -1;
}

void EndPlanMeasuring() {
  TRunning& running = Running();
  std::lock_guard<std::mutex> lock(running.Lock);
  running.Ended = true;
  for (TPlanMeasuring* run : running.Runs) run->StopRegistered();
}

bool PlanMeasuringEnded() {
  TRunning& running = Running();
  std::lock_guard<std::mutex> lock(running.Lock);
  return running.Ended;
}

}  // namespace spl
