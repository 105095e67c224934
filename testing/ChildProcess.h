// Processes a test starts: every child of a test goes through RunChild, so
// that none takes the test runner's settings for its own. A runner that
// shards a program tells each of its processes which share of the tests to
// run (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX) and where to write its report
// and status files; a child run of the same program told the same would run
// another share of its own list (often nothing) and write over the runner's
// files.
//
// CommandOutput and InFreshProcess (TestSupport.h) start theirs through it.
//
//   const TChildRun run = RunChild({helper, "0", "8:0:0:0"});
//   EXPECT_EQ(run.ExitCode, 2) << run.Output;
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvel::testing {

// Where a child's standard error goes.
enum class TChildErrors {
  InOutput,  // into TChildRun::Output, beside standard output
  Apart,     // into TChildRun::Errors
  Inherited  // where the test's own goes
};

struct TChildOptions {
  // Set in the child over the test's own environment.
  std::vector<std::pair<std::string, std::string>> Environment = {};
  // Left out of the child's environment (a display, say, that a test must
  // not lend to the program it runs).
  std::vector<std::string> Removed = {};
  TChildErrors Errors = TChildErrors::InOutput;
  // Standard output into this file instead of TChildRun::Output.
  std::string OutputFile = {};
  // A child still running after this long is killed (its exit code is then
  // -1 and TimedOut is set), and the reading of its output ends once it stays
  // silent for a second (a process it started may keep it open); zero waits
  // for ever.
  std::chrono::milliseconds TimeLimit{0};
  // Called with the child's id once it has ended and before it is reaped,
  // while what the system keeps of it can still be read.
  std::function<void(pid_t)> WhenEnded = {};
};

struct TChildRun {
  // The child's exit code; -1 when it could not be started or a signal
  // ended it.
  int ExitCode = -1;
  std::string Output;
  std::string Errors;
  bool TimedOut = false;
};

// Runs a program to its end: arguments[0] is a path, or a name looked up in
// PATH; no shell comes between. The child reads nothing (its standard input
// is /dev/null) and gets the test's environment without any GTEST_ setting
// and without the runner's report and exit-marker files (XML_OUTPUT_FILE,
// TEST_PREMATURE_EXIT_FILE) nor options.Removed, with options.Environment
// over it.
TChildRun RunChild(const std::vector<std::string>& arguments, const TChildOptions& options = {});

struct TStartOptions {
  // The file to run, where it is not arguments[0] (a copy of this program
  // started under another name: "/proc/self/exe").
  std::string Program = {};
  // Descriptors of the test handed to the child, each under the number the
  // child knows it by: {the test's, the child's}.
  std::vector<std::pair<int, int>> Descriptors = {};
  // The child leads a process group of its own.
  bool OwnGroup = false;
};

// Starts a program and leaves it running: what RunChild does to start one
// (no shell, the same environment, nothing to read), with its standard output
// and error thrown away. Its id, or -1 when it could not be started; the
// caller reaps it, or leaves that to its own end.
pid_t StartChild(const std::vector<std::string>& arguments, const TStartOptions& options = {});

// "Suite.Name" of the test now running.
std::string CurrentTestName();

// Runs the test now running, alone, in a new run of this program (through
// RunChild, with the given variables set), and fails the test with the new
// run's output unless that run ran the test and it passed. Returns whether
// it did.
bool RunThisTestAlone(const std::vector<std::pair<std::string, std::string>>& environment);

}  // namespace orvel::testing
