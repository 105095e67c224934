#include "testing/ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace orvel::testing {

namespace {

// The runner's settings and files, which no child takes: every GTEST_
// variable (the shards, the report, the repeats and filters a runner may
// set through the environment) and Bazel's report and exit-marker files,
// which the test framework writes too.
bool RunnersOwn(std::string_view name) {
  return name.starts_with("GTEST_") || name == "XML_OUTPUT_FILE" || name == "TEST_PREMATURE_EXIT_FILE";
}

std::vector<std::string> ChildEnvironment(const std::vector<std::pair<std::string, std::string>>& added,
                                          const std::vector<std::string>& removed) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    bool replaced = std::find(removed.begin(), removed.end(), name) != removed.end();
    for (const auto& [addedName, value] : added) replaced = replaced || name == addedName;
    if (!RunnersOwn(name) && !replaced) entries.emplace_back(text);
  }
  for (const auto& [name, value] : added) entries.push_back(name + "=" + value);
  return entries;
}

// Pointers to the strings, ended by a null pointer, as exec takes them.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

class TPipe {
 public:
  TPipe() {
    if (::pipe2(FEnds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  ~TPipe() {
    CloseWriteEnd();
    ::close(FEnds[0]);
  }
  TPipe(const TPipe&) = delete;
  TPipe& operator=(const TPipe&) = delete;

  int ReadEnd() const { return FEnds[0]; }
  int WriteEnd() const { return FEnds[1]; }
  void CloseWriteEnd() {
    if (FEnds[1] >= 0) ::close(FEnds[1]);
    FEnds[1] = -1;
  }

 private:
  int FEnds[2];
};

class TSpawnActions {
 public:
  TSpawnActions() { ::posix_spawn_file_actions_init(&FActions); }
  ~TSpawnActions() { ::posix_spawn_file_actions_destroy(&FActions); }
  TSpawnActions(const TSpawnActions&) = delete;
  TSpawnActions& operator=(const TSpawnActions&) = delete;

  posix_spawn_file_actions_t* Get() { return &FActions; }

 private:
  posix_spawn_file_actions_t FActions;
};

// Once the time limit has passed, what is still written is read until the
// pipes stay silent this long: a process the child started may hold them open
// for ever.
constexpr int kSilenceAfterLimitMs = 1000;

// Reads both pipes as the child writes them (one read at a time would stall
// a child that fills the other), until both are closed or the time limit
// passes; then the child is killed and what it wrote is still read to the end.
void ReadUntilClosed(TPipe& output, TPipe* errors, TChildRun& run, pid_t child, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pollfd ends[2] = {{output.ReadEnd(), POLLIN, 0}, {errors ? errors->ReadEnd() : -1, POLLIN, 0}};
  std::string* texts[2] = {&run.Output, &run.Errors};
  char buffer[65536];
  while (ends[0].fd >= 0 || ends[1].fd >= 0) {
    int wait = run.TimedOut ? kSilenceAfterLimitMs : -1;
    if (limit.count() > 0 && !run.TimedOut) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        ::kill(child, SIGKILL);
        run.TimedOut = true;
        wait = kSilenceAfterLimitMs;
      } else {
        wait = static_cast<int>(left.count());
      }
    }
    const int ready = ::poll(ends, 2, wait);
    if (ready < 0 && errno != EINTR) break;
    if (ready == 0 && run.TimedOut) break;
    for (int i = 0; i < 2; ++i) {
      if (ends[i].fd < 0 || ends[i].revents == 0) continue;
      const ssize_t n = ::read(ends[i].fd, buffer, sizeof buffer);
      if (n > 0) texts[i]->append(buffer, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR) ends[i].fd = -1;
    }
  }
}

}  // namespace

TChildRun RunChild(const std::vector<std::string>& arguments, const TChildOptions& options) {
  TChildRun run;
  if (arguments.empty()) return run;
  std::vector<std::string> argv = arguments;
  std::vector<std::string> environment = ChildEnvironment(options.Environment, options.Removed);
  const std::vector<char*> argvPointers = Pointers(argv), environmentPointers = Pointers(environment);
  TPipe output;
  std::optional<TPipe> errors;
  if (options.Errors == TChildErrors::Apart) errors.emplace();
  TSpawnActions actions;
  // The pipes' ends close in the child on exec (O_CLOEXEC); the copies made
  // onto its standard output and error stay open.
  ::posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (options.OutputFile.empty())
    ::posix_spawn_file_actions_adddup2(actions.Get(), output.WriteEnd(), STDOUT_FILENO);
  else
    ::posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, options.OutputFile.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (options.Errors == TChildErrors::InOutput)
    ::posix_spawn_file_actions_adddup2(actions.Get(), output.WriteEnd(), STDERR_FILENO);
  else if (errors)
    ::posix_spawn_file_actions_adddup2(actions.Get(), errors->WriteEnd(), STDERR_FILENO);
  pid_t child = 0;
  if (::posix_spawnp(&child, argv[0].c_str(), actions.Get(), nullptr, argvPointers.data(),
                     environmentPointers.data()) != 0)
    return run;
  output.CloseWriteEnd();
  if (errors) errors->CloseWriteEnd();
  ReadUntilClosed(output, errors ? &*errors : nullptr, run, child, options.TimeLimit);
  if (options.WhenEnded) {
    siginfo_t ended{};
    while (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    options.WhenEnded(child);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) != child)
    if (errno != EINTR) return run;
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

pid_t StartChild(const std::vector<std::string>& arguments, const TStartOptions& options) {
  if (arguments.empty()) return -1;
  std::vector<std::string> argv = arguments;
  std::vector<std::string> environment = ChildEnvironment({}, {});
  const std::vector<char*> argvPointers = Pointers(argv), environmentPointers = Pointers(environment);
  TSpawnActions actions;
  ::posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(actions.Get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  for (const auto& [ours, theirs] : options.Descriptors)
    ::posix_spawn_file_actions_adddup2(actions.Get(), ours, theirs);
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  if (options.OwnGroup) {
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes, 0);
  }
  const std::string& program = options.Program.empty() ? argv[0] : options.Program;
  pid_t child = -1;
  const int error = ::posix_spawnp(&child, program.c_str(), actions.Get(), &attributes, argvPointers.data(),
                                   environmentPointers.data());
  ::posix_spawnattr_destroy(&attributes);
  return error == 0 ? child : -1;
}

std::string CurrentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

bool RunThisTestAlone(const std::vector<std::pair<std::string, std::string>>& environment) {
  const std::string name = CurrentTestName();
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  const TChildRun run = RunChild({program, "--gtest_filter=" + name}, {.Environment = environment});
  // A filter that matched nothing would pass too: the test must have run and passed.
  const bool passed = run.ExitCode == 0 && run.Output.find("[       OK ] " + name) != std::string::npos;
  if (!passed) ADD_FAILURE() << name << " in a process of its own (exit code " << run.ExitCode << "):\n" << run.Output;
  return passed;
}

}  // namespace orvel::testing
