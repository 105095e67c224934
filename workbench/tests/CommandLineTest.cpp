// The program's command line as a user meets it: the built program run as a
// child process, with its exit status, standard output and standard error.
// --help and --version answer without a display, any other argument is refused
// with status 2, and --check-design designs without writing the settings file.
// Covers: workbench/main.cpp, workbench/logic/CommandLine.cpp, ProgramVersion.cpp.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"
#include "workbench/logic/CommandLine.h"
#include "workbench/logic/ProgramVersion.h"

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

// Runs program with args and waits for it to end (a program that opened its
// windows instead of answering would never end: it is killed after 90 s).
// The child has no display, and none of the runner's settings; `set` is put
// over its environment (a value of nullopt removes the variable). Standard
// output goes into `outPath` when given.
TRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                const std::map<std::string, std::optional<std::string>>& set = {}, const std::string& outPath = {}) {
  orvel::testing::TChildOptions options{.Removed = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                                        .Errors = orvel::testing::TChildErrors::Apart,
                                        .OutputFile = outPath,
                                        .TimeLimit = std::chrono::seconds(90)};
  for (const auto& [name, value] : set) {
    if (value) options.Environment.emplace_back(name, *value);
    else options.Removed.push_back(name);
  }
  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), args.begin(), args.end());
  const orvel::testing::TChildRun child = orvel::testing::RunChild(arguments, options);
  if (child.TimedOut) ADD_FAILURE() << program << " did not end within 90 s";
  return TRun{child.ExitCode, child.Output, child.Errors};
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
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"--version", "--help"}, {"--help", "--check-design"}}) {
    const TRun run = RunProgram(ORVEL_PROGRAM, args);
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
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--version"}, {"--check-design", "--version"}}) {
    const TRun run = RunProgram(ORVEL_PROGRAM, args);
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
  for (const TCase& c : cases) {
    const TRun run = RunProgram(ORVEL_PROGRAM, c.Args);
    EXPECT_EQ(run.Status, 2) << c.Named;
    EXPECT_EQ(run.Out, "") << c.Named;
    EXPECT_NE(run.Err.find("unknown argument \"" + c.Named + "\""), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find("Reinstalling"), std::string::npos) << run.Err;
  }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenFails) {
  for (const char* option : {"--help", "--version"})
    EXPECT_EQ(RunProgram(ORVEL_PROGRAM, {option}, {}, "/dev/full").Status, 1) << option;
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
    return RunProgram(FProgram, {"--check-design"},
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
