// Covers testing/ChildProcess.cpp and the children of TestSupport.cpp
// (CommandOutput, InFreshProcess), with testing/ProcessWatch.cpp's hanging
// program and a file's first line read once whole: exit codes and output, a
// child past its time limit and one that leaves its output held open, a
// child that reads nothing, the runner's settings kept from every child, the
// child's state read before it is reaped, and a test run again alone
// reporting its failures.
#include "testing/ChildProcess.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testing/ProcessWatch.h"
#include "testing/TestSupport.h"

namespace orvel::testing {
namespace {

// Environment variables set for a scope, restored (or removed) after it.
class TScopedEnvironment {
 public:
  explicit TScopedEnvironment(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name.c_str());
      FSaved.push_back({name, old != nullptr, old != nullptr ? old : ""});
      ::setenv(name.c_str(), value.c_str(), 1);
    }
  }
  ~TScopedEnvironment() {
    for (const auto& saved : FSaved) {
      if (saved.Had) ::setenv(saved.Name.c_str(), saved.Value.c_str(), 1);
      else ::unsetenv(saved.Name.c_str());
    }
  }
  TScopedEnvironment(const TScopedEnvironment&) = delete;
  TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

 private:
  struct TSaved {
    std::string Name;
    bool Had;
    std::string Value;
  };
  std::vector<TSaved> FSaved;
};

TEST(ChildProcess, CommandOutputIsTheWholeStandardOutput) {
  EXPECT_EQ(CommandOutput("printf 'one\\ntwo'"), "one\ntwo");
  EXPECT_THROW(CommandOutput("exit 3"), std::runtime_error);
}

TEST(ChildProcess, RunChildGivesTheExitCodeAndTheOutput) {
  struct TCase {
    std::vector<std::string> Arguments;
    TChildErrors Errors;
    int ExitCode;
    std::string Output;
    std::string ErrorText;
  };
  const TCase cases[] = {
      {{"/bin/sh", "-c", "echo out; echo err >&2; exit 3"}, TChildErrors::InOutput, 3, "out\nerr\n", ""},
      {{"/bin/sh", "-c", "echo out; echo err >&2; exit 3"}, TChildErrors::Apart, 3, "out\n", "err\n"},
      {{"/bin/sh", "-c", "printf out; echo 'a line the child writes to the test run' >&2"}, TChildErrors::Inherited, 0,
       "out", ""},
      // More than a pipe holds on each side, written in turns: neither side
      // may wait for the other to be read.
      {{"/bin/sh", "-c", "i=0; while [ $i -lt 3 ]; do head -c 100000 /dev/zero; head -c 100000 /dev/zero >&2; i=$((i+1)); done"},
       TChildErrors::Apart, 0, std::string(300000, '\0'), std::string(300000, '\0')},
      // Looked up in PATH.
      {{"sh", "-c", "echo found"}, TChildErrors::InOutput, 0, "found\n", ""},
      // Ended by a signal, not started at all, nothing to start.
      {{"/bin/sh", "-c", "echo before; kill -9 $$"}, TChildErrors::InOutput, -1, "before\n", ""},
      {{"/nonexistent/program"}, TChildErrors::InOutput, -1, "", ""},
      {{}, TChildErrors::InOutput, -1, "", ""},
  };
  for (const TCase& c : cases) {
    const TChildRun run = RunChild(c.Arguments, {.Errors = c.Errors});
    const std::string name = c.Arguments.empty() ? "" : c.Arguments.back().substr(0, 60);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << name;
    EXPECT_EQ(run.Output, c.Output) << name;
    EXPECT_EQ(run.Errors, c.ErrorText) << name;
    EXPECT_FALSE(run.TimedOut) << name;
  }
}

TEST(ChildProcess, RunChildWritesTheOutputToAFileWhenAskedTo) {
  TTempDir dir;
  const std::string file = dir.File("out");
  const TChildRun run = RunChild({"/bin/sh", "-c", "echo into the file; echo err >&2"},
                                 {.Errors = TChildErrors::Apart, .OutputFile = file});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(run.Errors, "err\n");
  EXPECT_EQ(FileBytes(file), "into the file\n");
  // A file that takes nothing: the child's write fails, as the child sees it.
  EXPECT_EQ(RunChild({"/bin/sh", "-c", "echo x || exit 9"}, {.OutputFile = "/dev/full"}).ExitCode, 9);
}

TEST(ChildProcess, RunChildKillsAChildPastItsTimeLimit) {
  const auto start = std::chrono::steady_clock::now();
  const TChildRun run = RunChild({"/bin/sh", "-c", "echo started; exec sleep 60"},
                                 {.TimeLimit = std::chrono::milliseconds(300)});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(run.TimedOut);
  EXPECT_EQ(run.ExitCode, -1);
  EXPECT_EQ(run.Output, "started\n");
  // A child that ends in time is not marked.
  const TChildRun quick = RunChild({"/bin/sh", "-c", "exit 4"}, {.TimeLimit = std::chrono::seconds(60)});
  EXPECT_FALSE(quick.TimedOut);
  EXPECT_EQ(quick.ExitCode, 4);
}

// A child that leaves a process of its own holding its output open: past
// the time limit the reading ends too.
TEST(ChildProcess, RunChildStopsReadingWhatAChildLeftRunningPastItsTimeLimit) {
  const TTempDir dir;
  const std::string hanging = WriteHangingProgram(dir.Path(), "hanging");
  const auto start = std::chrono::steady_clock::now();
  const TChildRun run = RunChild({hanging}, {.TimeLimit = std::chrono::milliseconds(300)});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(run.TimedOut);
  EXPECT_EQ(run.ExitCode, -1);
  const std::vector<TWatchedProcess> left = HangingProgramProcesses(hanging, std::chrono::seconds(0));
  EXPECT_EQ(left.size(), 2u);
  for (const TWatchedProcess& process : left) ::kill(process.Id, SIGKILL);
}

// A writer that appends makes its file before it writes the line: the line
// is read once it is whole, not the empty file before it.
TEST(ProcessWatch, AFileIsReadOnceItsFirstLineIsWhole) {
  const TTempDir dir;
  const std::string path = dir.File("runs");
  PutFile(path, "");
  std::thread writer([&path] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PutFile(path, "12 half");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PutFile(path, "12 whole\n34 next\n");
  });
  EXPECT_EQ(FirstLineOnceThere(path, std::chrono::seconds(30)), "12 whole");
  writer.join();
  // None comes: empty once the limit has passed.
  PutFile(path, "no end");
  EXPECT_EQ(FirstLineOnceThere(path, std::chrono::milliseconds(20)), "");
  EXPECT_EQ(FirstLineOnceThere(dir.File("none"), std::chrono::milliseconds(20)), "");
}

// Its standard input is not the test's: a child that reads waits for no
// terminal.
TEST(ChildProcess, TheChildReadsNothing) {
  const TChildRun run = RunChild({"/bin/sh", "-c", "cat; echo end"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Output, "end\n");
}

// A runner that shards this program, filters and repeats it through the
// environment and asks for reports: none of that reaches a child, while
// the rest of the environment does, with the child's own variables over it.
TEST(ChildProcess, TheChildTakesNoneOfTheRunnersSettings) {
  TScopedEnvironment runner({{"GTEST_TOTAL_SHARDS", "3"},
                             {"GTEST_SHARD_INDEX", "2"},
                             {"GTEST_SHARD_STATUS_FILE", "/tmp/shard-status"},
                             {"GTEST_OUTPUT", "xml:/tmp/report.xml"},
                             {"GTEST_FILTER", "Nothing.*"},
                             {"GTEST_REPEAT", "3"},
                             {"XML_OUTPUT_FILE", "/tmp/bazel.xml"},
                             {"TEST_PREMATURE_EXIT_FILE", "/tmp/exit-marker"},
                             {"ORVEL_CHILD_KEPT", "kept"},
                             {"ORVEL_CHILD_REMOVED", "gone"},
                             {"ORVEL_CHILD_REPLACED", "old"}});
  const TChildRun run =
      RunChild({"env"}, {.Environment = {{"ORVEL_CHILD_REPLACED", "new"}, {"ORVEL_CHILD_ADDED", "added"}},
                         .Removed = {"ORVEL_CHILD_REMOVED", "ORVEL_CHILD_NEVER_SET"}});
  ASSERT_EQ(run.ExitCode, 0);
  std::vector<std::string> ours, runners;
  std::istringstream lines(run.Output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("ORVEL_CHILD_")) ours.push_back(line);
    if (line.starts_with("GTEST_") || line.starts_with("XML_OUTPUT_FILE=") ||
        line.starts_with("TEST_PREMATURE_EXIT_FILE="))
      runners.push_back(line);
  }
  std::sort(ours.begin(), ours.end());
  EXPECT_EQ(ours, (std::vector<std::string>{"ORVEL_CHILD_ADDED=added", "ORVEL_CHILD_KEPT=kept",
                                            "ORVEL_CHILD_REPLACED=new"}));
  EXPECT_EQ(runners, std::vector<std::string>{});
}

// Between its end and its reaping the child is a zombie ("Z" in its
// /proc stat), whose scheduling and priority can still be read.
TEST(ChildProcess, WhenEndedSeesTheChildBeforeItIsReaped) {
  std::string state;
  const TChildRun run = RunChild({"/bin/sh", "-c", "exit 7"}, {.WhenEnded = [&](pid_t child) {
                                   std::istringstream stat(FileBytes("/proc/" + std::to_string(child) + "/stat"));
                                   std::string pid, name;
                                   stat >> pid >> name >> state;
                                 }});
  EXPECT_EQ(run.ExitCode, 7);
  EXPECT_EQ(state, "Z");
}

// The test run again alone fails: the test that ran it fails with its
// output, and RunThisTestAlone says so.
bool& AloneRunPassed() {
  static bool passed = true;
  return passed;
}

TEST(ChildProcess, RunThisTestAloneReportsTheRunsFailure) {
  if (std::getenv("ORVEL_CHILD_FAILS") != nullptr) {
    ADD_FAILURE() << "the failure of the run alone";
    return;
  }
  EXPECT_NONFATAL_FAILURE(AloneRunPassed() = RunThisTestAlone({{"ORVEL_CHILD_FAILS", "1"}}),
                          "the failure of the run alone");
  EXPECT_FALSE(AloneRunPassed());
}

int& FreshProcessRuns() {
  static int runs = 0;
  return runs;
}

// However often and in whatever order this program runs its tests, the body
// runs in a process where it is the first.
TEST(ChildProcess, InFreshProcessRunsTheTestFirstInItsProcess) {
  ++FreshProcessRuns();
  if (!InFreshProcess()) return;
  EXPECT_EQ(FreshProcessRuns(), 1);
}

// A runner that shards this program and asks for a report: the one test
// falls into shard 0 of the child's filtered list, so a child that took
// shard 1 of 2 would run nothing, and the report and status files are the
// runner's, not the child's to write.
TEST(ChildProcess, InFreshProcessKeepsTheRunnersShardsAndReportToItself) {
  TTempDir dir;
  const std::string report = dir.File("report.xml");
  const std::string bazelReport = dir.File("bazel.xml");
  const std::string status = dir.File("shard-status");
  TScopedEnvironment runner({{"GTEST_TOTAL_SHARDS", "2"},
                             {"GTEST_SHARD_INDEX", "1"},
                             {"GTEST_SHARD_STATUS_FILE", status},
                             {"GTEST_OUTPUT", "xml:" + report},
                             {"XML_OUTPUT_FILE", bazelReport}});
  if (InFreshProcess()) return;
  EXPECT_EQ(dir.Listing(), "");
}

}  // namespace
}  // namespace orvel::testing
