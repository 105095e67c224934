// The guard that ends a named measuring program's process group when the
// program that started it dies.
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#include "platform/spl/FftwPlannerGuard.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/spl/FftwPlannerProcess.h"
#include "platform/spl/FftwPlannerRun.h"

extern char** environ;

namespace spl {

namespace {

// What the kernel sends the guard when its parent dies. The guard is a copy
// of the program, and libraries the program links start threads in it before
// any of its code runs (OpenBLAS does): the kernel hands the signal to any
// thread that does not block it, and blocking it in them all cannot be done.
// So it is caught, in whichever thread takes it, by a handler that ends the
// group; one that the program ignored is caught all the same.
constexpr int kParentDied = SIGTERM;

// The whole group, the guard with it. Async-signal-safe.
void EndGroup(int) { ::kill(0, SIGKILL); }

// A parent that died while the guard starts the program has closed the
// report's other end: writing it then raises SIGPIPE, whose default would end
// the guard and leave the group. Blocked in the thread that writes (the
// signal goes to that thread alone), the write fails instead and the guard
// waits for kParentDied.
void ReportToParent(int value) {
  [[maybe_unused]] const ssize_t written = ::write(kFftwGuardReportFd, &value, sizeof value);
}

}  // namespace

int RunFftwPlannerGuard(int argc, const char* const* argv) {
  const char* const program = std::getenv(kFftwPlannerVariable);
  if (argc < 2 || program == nullptr || program[0] == '\0') return 2;
  struct sigaction ending = {};
  ending.sa_handler = &EndGroup;
  sigfillset(&ending.sa_mask);
  ::sigaction(kParentDied, &ending, nullptr);
  sigset_t parentDied, reportUnread;
  sigemptyset(&parentDied);
  sigaddset(&parentDied, kParentDied);
  sigemptyset(&reportUnread);
  sigaddset(&reportUnread, SIGPIPE);
  sigset_t started;  // the mask the program gets, as if started by the parent
  ::pthread_sigmask(SIG_BLOCK, &reportUnread, &started);
  // Taken in this thread whatever the thread that started the guard blocked
  // (the mask is each thread's own).
  ::pthread_sigmask(SIG_UNBLOCK, &parentDied, nullptr);
  // Asked for first, then the parent checked: a parent that died before the
  // request has already left the guard to init, and nothing is started.
  ::prctl(PR_SET_PDEATHSIG, kParentDied);
  if (std::to_string(::getppid()) != argv[1]) return 1;
  // The report is the guard's alone.
  ::fcntl(kFftwGuardReportFd, F_SETFD, FD_CLOEXEC);

  std::vector<std::string> arguments{kFftwPlannerName, std::to_string(::getpid())};
  for (int i = 2; i < argc; ++i) arguments.emplace_back(argv[i]);
  std::vector<char*> programArgv;
  for (std::string& argument : arguments) programArgv.push_back(argument.data());
  programArgv.push_back(nullptr);
  posix_spawnattr_t attributes;
  pid_t child = -1;
  int error = posix_spawnattr_init(&attributes);
  if (error == 0) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setsigmask(&attributes, &started);
    error = posix_spawn(&child, program, nullptr, &attributes, programArgv.data(), environ);
    posix_spawnattr_destroy(&attributes);
  }
  ReportToParent(error);
  if (error != 0) return 127;
  // The program's output ends when the program and all it started are done
  // with it: the guard holds no end of it.
  ::dup2(STDIN_FILENO, STDOUT_FILENO);

  // How the program ended, for the parent to tell; kParentDied's handler
  // ends the wait, and all, should the parent die first.
  int status = 0;
  pid_t ended = -1;
  while ((ended = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  if (ended == child) ReportToParent(status);
  ::close(kFftwGuardReportFd);

  // Until kParentDied's handler ends the group.
  sigset_t waiting;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &waiting);
  sigdelset(&waiting, kParentDied);
  for (;;) ::sigsuspend(&waiting);
}

}  // namespace spl
