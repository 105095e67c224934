// Starting the process that measures FFTW plans and reading back its wisdom.
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#include "platform/spl/FftwPlannerProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/spl/FftwPlannerRun.h"

extern char** environ;

namespace spl {

namespace {

constexpr const char* kPlannerName = "orvel_fftw_planner";

// The argument that starts a copy of a program as its own planner, followed
// by the parent's process id: a copy run with it measures before any of the
// program's own code starts. The id keeps anyone else who types it from
// getting anything but the program's refusal.
constexpr const char* kOwnCopyArgument = "--orvel-fftw-planner-for";

// The program's own path, as the kernel knows it: no argument, working folder
// or environment can point it elsewhere.
constexpr const char* kSelf = "/proc/self/exe";

bool IsProgram(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// Closes a descriptor when it goes out of scope.
struct TFd {
  int Fd = -1;
  ~TFd() {
    if (Fd >= 0) ::close(Fd);
  }
};

// Starts program with the arguments, reads its wisdom until it ends, and
// reaps it. False when it could not be started.
bool RunMeasurer(const char* program, std::vector<std::string> arguments,
                 const std::function<void(const std::string& wisdom)>& onWisdom) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // Close-on-exec, so that programs other threads start meanwhile do not keep
  // the pipe open.
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  TFd readEnd{ends[0]};
  TFd writeEnd{ends[1]};

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.Fd, STDOUT_FILENO);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  ::close(writeEnd.Fd);
  writeEnd.Fd = -1;

  // Each wisdom ends with a NUL; a part cut off by the measurer's end is dropped.
  std::string pending;
  char buffer[1 << 14];
  for (;;) {
    const ssize_t n = ::read(readEnd.Fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = pending.find('\0')) != std::string::npos;) {
      onWisdom(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
  }
  // A program that reaps every child may have taken the status already: what
  // the measurer wrote is all that counts.
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

// A copy of the program started by MeasureOutside() measures here and ends,
// before the program's own static objects are made (the priority runs it
// ahead of them). glibc hands the program's arguments to constructors.
__attribute__((constructor(101))) void MeasureWhenStartedAsPlanner(int argc, char** argv, char**) {
  if (argc < 3 || std::strcmp(argv[1], kOwnCopyArgument) != 0) return;
  if (std::to_string(::getppid()) != argv[2]) return;  // not started by its parent to measure
  argv[1] = argv[0];
  ::prctl(PR_SET_NAME, kPlannerName);  // the name ps and top show
  std::_Exit(RunFftwPlanner(argc - 1, argv + 1));
}

}  // namespace

std::string FftwPlannerDirFromProgram() { return ORVEL_FFTW_PLANNER_DIR_FROM_BIN; }

std::string FftwPlannerBeside(const std::filesystem::path& programDir) {
  for (const std::filesystem::path& path :
       {programDir / kPlannerName, programDir / FftwPlannerDirFromProgram() / kPlannerName})
    if (IsProgram(path)) return path.lexically_normal().string();
  return {};
}

std::string FftwPlannerProgram() {
  if (const char* set = std::getenv("ORVEL_FFTW_PLANNER")) return set;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink(kSelf, error);
  if (error) return {};
  return FftwPlannerBeside(self.parent_path());
}

TPlanMeasurer MeasureOutside(const std::vector<TFftwProblem>& problems,
                             const std::function<void(const std::string& wisdom)>& onWisdom) {
  std::vector<std::string> arguments{kPlannerName, std::to_string(::getpid())};
  for (const TFftwProblem& problem : problems) arguments.push_back(problem.Text());
  const std::string helper = FftwPlannerProgram();
  if (!helper.empty() && RunMeasurer(helper.c_str(), arguments, onWisdom)) return TPlanMeasurer::Helper;
  // The copy is told apart by its second argument; its name stays the helper's.
  arguments.insert(arguments.begin() + 1, kOwnCopyArgument);
  if (RunMeasurer(kSelf, arguments, onWisdom)) return TPlanMeasurer::OwnCopy;
  return TPlanMeasurer::None;
}

}  // namespace spl
