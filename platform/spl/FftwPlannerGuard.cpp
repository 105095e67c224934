// The guard that ends a named measuring program's process group when the
// program that started it dies.
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#include "platform/spl/FftwPlannerGuard.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/spl/FftwPlannerRun.h"

extern char** environ;

namespace spl {

namespace {

// What the kernel sends the guard when its parent dies. Blocked before it is
// asked for and taken by sigwaitinfo, so that it is never lost nor acted on
// by a handler; blocked, it stays pending even where the program that started
// the guard ignored it.
constexpr int kParentDied = SIGTERM;

void ReportToParent(int error) {
  [[maybe_unused]] const ssize_t written = ::write(kFftwGuardReportFd, &error, sizeof error);
  ::close(kFftwGuardReportFd);
}

}  // namespace

int RunFftwPlannerGuard(int argc, const char* const* argv) {
  if (argc < 3) return 2;
  sigset_t parentDied;
  sigemptyset(&parentDied);
  sigaddset(&parentDied, kParentDied);
  sigset_t started;  // the mask the program gets, as if started by the parent
  ::sigprocmask(SIG_BLOCK, &parentDied, &started);
  // Asked for first, then the parent checked: a parent that died before the
  // request has already left the guard to init, and nothing is started.
  ::prctl(PR_SET_PDEATHSIG, kParentDied);
  if (std::to_string(::getppid()) != argv[1]) return 1;
  // The report is the guard's alone.
  ::fcntl(kFftwGuardReportFd, F_SETFD, FD_CLOEXEC);

  std::vector<std::string> arguments{kFftwPlannerName, std::to_string(::getpid())};
  for (int i = 3; i < argc; ++i) arguments.emplace_back(argv[i]);
  std::vector<char*> programArgv;
  for (std::string& argument : arguments) programArgv.push_back(argument.data());
  programArgv.push_back(nullptr);
  posix_spawnattr_t attributes;
  int error = posix_spawnattr_init(&attributes);
  if (error == 0) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setsigmask(&attributes, &started);
    pid_t program = -1;
    error = posix_spawn(&program, argv[2], nullptr, &attributes, programArgv.data(), environ);
    posix_spawnattr_destroy(&attributes);
  }
  ReportToParent(error);
  if (error != 0) return 127;
  // The program's output ends when the program and all it started are done
  // with it: the guard holds no end of it.
  ::dup2(STDIN_FILENO, STDOUT_FILENO);

  for (;;) {
    const int got = ::sigwaitinfo(&parentDied, nullptr);
    if (got == kParentDied) break;
    if (got < 0 && errno != EINTR) break;  // cannot wait: end all rather than be left behind
  }
  // The whole group, the guard with it.
  ::kill(0, SIGKILL);
  return 1;
}

}  // namespace spl
