#include "testing/ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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

std::vector<std::string> ChildEnvironment(const std::vector<std::pair<std::string, std::string>>& added) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    bool replaced = false;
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

}  // namespace

TChildRun RunChild(const std::vector<std::string>& arguments, const TChildOptions& options) {
  TChildRun run;
  if (arguments.empty()) return run;
  std::vector<std::string> argv = arguments;
  std::vector<std::string> environment = ChildEnvironment(options.Environment);
  const std::vector<char*> argvPointers = Pointers(argv), environmentPointers = Pointers(environment);
  TPipe output;
  TSpawnActions actions;
  // The pipe's ends close in the child on exec (O_CLOEXEC); the copies made
  // onto its standard output and error stay open.
  ::posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(actions.Get(), output.WriteEnd(), STDOUT_FILENO);
  if (options.ErrorsInOutput) ::posix_spawn_file_actions_adddup2(actions.Get(), output.WriteEnd(), STDERR_FILENO);
  pid_t child = 0;
  if (::posix_spawnp(&child, argv[0].c_str(), actions.Get(), nullptr, argvPointers.data(),
                     environmentPointers.data()) != 0)
    return run;
  output.CloseWriteEnd();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(output.ReadEnd(), buffer, sizeof buffer);
    if (n > 0) run.Output.append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR) break;
  }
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
