// The program's command line as a user meets it: the built program run as a
// child process, with its exit status, standard output and standard error.
// --help and --version answer without a display, any other argument is refused
// with status 2, and --check-design designs without writing the settings file.
// Covers: workbench/main.cpp, workbench/logic/CommandLine.cpp, ProgramVersion.cpp.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/TestSupport.h"
#include "workbench/logic/CommandLine.h"
#include "workbench/logic/ProgramVersion.h"

extern char** environ;

namespace workbench {
namespace {

using orvel::testing::FileBytes;
using orvel::testing::PutFile;
using orvel::testing::TTempDir;

struct TRun {
  int Status = -1;  // the exit status; -1 when the program did not exit by itself
  std::string Out;
  std::string Err;
};

// The environment of a child: this process's, without the variables the test
// runner hands this process alone (sharding, reports) and without a display,
// with `set` added (a value of nullopt removes the variable).
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::optional<std::string>>& set) {
  std::map<std::string, std::optional<std::string>> changes = {
      {"GTEST_TOTAL_SHARDS", std::nullopt}, {"GTEST_SHARD_INDEX", std::nullopt},
      {"GTEST_SHARD_STATUS_FILE", std::nullopt}, {"GTEST_OUTPUT", std::nullopt},
      {"XML_OUTPUT_FILE", std::nullopt}, {"TEST_PREMATURE_EXIT_FILE", std::nullopt},
      {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}};
  for (const auto& [name, value] : set) changes[name] = value;
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (!changes.contains(text.substr(0, text.find('=')))) environment.push_back(text);
  }
  for (const auto& [name, value] : changes)
    if (value) environment.push_back(name + "=" + *value);
  return environment;
}

// Runs program with args, its output into files of dir (or into `outPath`
// when given), and waits for it to end.
TRun RunProgram(const std::string& program, const std::vector<std::string>& args, const TTempDir& dir,
         const std::map<std::string, std::optional<std::string>>& environmentChanges = {},
         const std::string& outPath = {}) {
  const std::string out = outPath.empty() ? dir.File("stdout") : outPath;
  const std::string err = dir.File("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argStrings = {program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = ChildEnvironment(environmentChanges);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  TRun run;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return run;
  }
  // A program that opened its windows instead of answering would never end.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << program << " did not end within 90 s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) run.Status = WEXITSTATUS(status);
  if (outPath.empty()) run.Out = FileBytes(out);
  run.Err = FileBytes(err);
  return run;
}

// The version the build wrote for the package (orvel-version.txt, version=).
std::string BuildVersionFileText() {
  std::ifstream in(ORVEL_VERSION_FILE);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("version=", 0) == 0) return line.substr(8);
  return "<no version line>";
}

TEST(CommandLine, HelpPrintsTheUsageWithoutADisplay) {
  TTempDir dir;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"--version", "--help"}, {"--help", "--check-design"}}) {
    const TRun run = RunProgram(ORVEL_PROGRAM, args, dir);
    EXPECT_EQ(run.Status, 0) << args[0] << "\n" << run.Err;
    EXPECT_EQ(run.Out, ProgramUsage()) << args[0];
    EXPECT_EQ(run.Err, "") << args[0];
  }
  // What the usage states: the options, and that the program takes no file.
  const std::string usage = ProgramUsage();
  EXPECT_EQ(usage.rfind("Usage: orvel [OPTION]\n", 0), 0u) << usage;
  for (const char* option : {"\n  --check-design ", "\n  --help ", "\n  --version "})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  EXPECT_NE(usage.find("takes no file"), std::string::npos);
}

TEST(CommandLine, VersionPrintsTheBuildsVersionWithoutADisplay) {
  TTempDir dir;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--version"}, {"--check-design", "--version"}}) {
    const TRun run = RunProgram(ORVEL_PROGRAM, args, dir);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "Orvel " + ProgramVersionText() + "\n");
    EXPECT_EQ(run.Err, "");
  }
  // The program's version is the one the package is numbered with.
  EXPECT_EQ(ProgramVersionText(), BuildVersionFileText());
}

TEST(CommandLine, AnyOtherArgumentIsNamedWithStatus2) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Named;
  };
  const std::vector<TCase> cases = {
      {{"--bogus"}, "--bogus"},
      {{"prices.hst"}, "prices.hst"},
      {{"-platform", "offscreen"}, "-platform"},
      {{"--version=2"}, "--version=2"},
      {{"-h"}, "-h"},
      {{""}, ""},
      {{"--help", "--verbose"}, "--verbose"},
      {{"--check-design", "SAMPLE60.hst"}, "SAMPLE60.hst"},
  };
  TTempDir dir;
  for (const TCase& c : cases) {
    const TRun run = RunProgram(ORVEL_PROGRAM, c.Args, dir);
    EXPECT_EQ(run.Status, 2) << c.Named;
    EXPECT_EQ(run.Out, "") << c.Named;
    EXPECT_NE(run.Err.find("unknown argument \"" + c.Named + "\""), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find("Reinstalling"), std::string::npos) << run.Err;
  }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenFails) {
  TTempDir dir;
  for (const char* option : {"--help", "--version"})
    EXPECT_EQ(RunProgram(ORVEL_PROGRAM, {option}, dir, {}, "/dev/full").Status, 1) << option;
}

// The entries under folder, relative to it, sorted; ";" after each.
std::string TreeListing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    names.push_back(std::filesystem::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) listing += name + ";";
  return listing;
}

// --check-design of a copy of the program in a folder of its own, with a home
// folder of its own: what it prints, and that it writes no settings.
class CheckDesign : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(FDir.File("program"));
    std::filesystem::create_directory(FDir.File("home"));
    FProgram = FDir.File("program/orvel");
    std::filesystem::copy_file(ORVEL_PROGRAM, FProgram);
  }
  TRun CheckDesignRun() {
    return RunProgram(FProgram, {"--check-design"}, FDir,
               {{"HOME", FDir.File("home")}, {"XDG_CONFIG_HOME", std::nullopt}, {"QT_QPA_PLATFORM", "offscreen"}});
  }
  // What a user's settings folders hold: the configuration folder and the
  // program's own folder (a program outside an installed layout, in a folder
  // of the user's own, keeps its settings next to itself).
  std::string SettingsPlaces() {
    return "config: " + (std::filesystem::exists(FDir.File("home/.config")) ? TreeListing(FDir.File("home/.config")) : "") +
           " program: " + TreeListing(FDir.File("program"));
  }

  TTempDir FDir;
  std::string FProgram;
};

TEST_F(CheckDesign, PrintsTheVersionAndTheTextEndingWithALineBreak) {
  const TRun run = CheckDesignRun();
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string firstLine = "Orvel " + ProgramVersionText() + " at ";
  EXPECT_EQ(run.Out.rfind(firstLine, 0), 0u) << run.Out.substr(0, 80);
  EXPECT_NE(run.Out.find("\n#property"), std::string::npos);
  ASSERT_FALSE(run.Out.empty());
  EXPECT_EQ(run.Out.back(), '\n');
}

TEST_F(CheckDesign, AFirstRunLeavesNoSettingsFile) {
  const TRun run = CheckDesignRun();
  ASSERT_EQ(run.Status, 0) << run.Err;
  // The default inputs designed; nothing written where the next start would
  // find it, so that start is still the user's first (it offers the sample).
  EXPECT_NE(run.Out.find("P1=24,"), std::string::npos);
  EXPECT_EQ(SettingsPlaces(), "config:  program: orvel;");
}

TEST_F(CheckDesign, DesignsFromTheSettingsAndLeavesThemAsTheyWere) {
  const std::string settings = "[OrvelParameters]\nP1=30\n";
  PutFile(FDir.File("program/orvel.ini"), settings);
  const TRun run = CheckDesignRun();
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("P1=30,"), std::string::npos) << run.Out.substr(0, 400);
  EXPECT_EQ(FileBytes(FDir.File("program/orvel.ini")), settings);
  EXPECT_EQ(SettingsPlaces(), "config:  program: orvel;orvel.ini;");
}

}  // namespace
}  // namespace workbench
