// The program's command line as a user meets it: the built program run as a
// child process, with its exit status, standard output and standard error.
// -h, --help and --version answer without a display, Qt's own options go to
// Qt, any other argument is refused with status 2, a start without a display
// says in one line what to set, one on a platform Qt has no plugin for says
// so and one on a platform that gives up on the first window says why
// (status 1), and --check-design designs offscreen without writing
// the settings file, tells where its FFT plans came from, waits for their
// measuring only as long as it says, ending the helper it gave up on, says
// how a helper that measured nothing ended, and writes nothing on standard
// error.
// Covers: workbench/main.cpp, workbench/logic/CommandLine.cpp, ProgramVersion.cpp,
// FftPlanCheck.cpp, StartFailure.cpp, workbench/forms/StartMessages.cpp.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QLibraryInfo>

#include "testing/ChildProcess.h"
#include "testing/ProcessWatch.h"
#include "testing/TestSupport.h"
#include "workbench/logic/CommandLine.h"
#include "workbench/logic/FftPlanCheck.h"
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
// The child has no display, and none of the runner's settings (nor the
// session type, with which Qt picks Wayland, nor the runner's settings of
// Qt's plugins and log); `set` is put over its environment (a value of
// nullopt removes the variable). Standard output goes into `outPath` when
// given.
TRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                const std::map<std::string, std::optional<std::string>>& set = {}, const std::string& outPath = {}) {
  orvel::testing::TChildOptions options{
      .Removed = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "QT_QPA_PLATFORMTHEME",
                  "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_LOGGING_RULES"},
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

// The arguments joined by spaces, to name a case.
std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
  return text;
}

TEST(CommandLine, HelpPrintsTheUsageWithoutADisplay) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"--version", "--help"}, {"--help", "--check-design"}, {"-style", "Fusion", "-h"}}) {
    const TRun run = RunProgram(ORVEL_PROGRAM, args);
    EXPECT_EQ(run.Status, 0) << Joined(args) << "\n" << run.Err;
    EXPECT_EQ(run.Out, ProgramUsage()) << Joined(args);
    EXPECT_EQ(run.Err, "") << Joined(args);
  }
  // What the usage states: the options, Qt's, that the check needs no display
  // and that the program takes no file.
  const std::string usage = ProgramUsage();
  EXPECT_EQ(usage.rfind("Usage: orvel [OPTION]... [QT OPTION]...\n", 0), 0u) << usage;
  for (const char* text : {"\n  --check-design ", "\n  -h, --help ", "\n  --version ", "takes no file", "-platform",
                           "-session", "-style", "offscreen", "QT_QPA_PLATFORM"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
  // Status 1 is any failure of the start, each told in one line (the tests below).
  std::string flowing = usage;
  std::replace(flowing.begin(), flowing.end(), '\n', ' ');
  EXPECT_NE(flowing.find("1 when the workbench could not start (no display could be opened, the Qt platform's "
                         "plugin is missing or could not start"),
            std::string::npos)
      << usage;
  // Every line fits a terminal of 80 columns and help2man's manual page
  // without a break of its own: 79 columns at most (a column a character;
  // UTF-8's continuation bytes take none).
  std::istringstream lines(usage);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
    EXPECT_LE(columns, 79) << "line " << number << ": \"" << line << "\"";
  }
  EXPECT_GT(number, 10) << usage;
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
    std::string Said;  // in the one line on standard error
  };
  const std::vector<TCase> cases = {
      {{"--bogus"}, "unknown argument \"--bogus\""},
      {{"prices.hst"}, "unknown argument \"prices.hst\""},
      {{"--version=2"}, "unknown argument \"--version=2\""},
      {{"-H"}, "unknown argument \"-H\""},
      {{""}, "unknown argument \"\""},
      {{"--help", "--verbose"}, "unknown argument \"--verbose\""},
      {{"--check-design", "SAMPLE60.hst"}, "unknown argument \"SAMPLE60.hst\""},
      // Qt takes no value after "=" for these, nor options it does not know.
      {{"-platform=offscreen"}, "unknown argument \"-platform=offscreen\""},
      {{"-platformx", "offscreen"}, "unknown argument \"-platformx\""},
      // A Qt option's value is its own, what follows it is not.
      {{"-style", "Fusion", "prices.hst"}, "unknown argument \"prices.hst\""},
      {{"-platform"}, "option \"-platform\" needs a value"},
      {{"--check-design", "-session"}, "option \"-session\" needs a value"},
  };
  for (const TCase& c : cases) {
    const TRun run = RunProgram(ORVEL_PROGRAM, c.Args);
    EXPECT_EQ(run.Status, 2) << Joined(c.Args);
    EXPECT_EQ(run.Out, "") << Joined(c.Args);
    EXPECT_EQ(run.Err, "orvel: " + c.Said + (c.Said.find("needs") != std::string::npos
                                                  ? " (orvel --help lists the options)\n"
                                                  : ": the program takes no file (orvel --help lists its options)\n"))
        << Joined(c.Args);
  }
}

// Qt's own options reach Qt, with their values, one dash or two, anywhere on
// the line; --check-design draws offscreen when no platform is named, so none
// of these runs has a display. What Qt made of each shows in its messages
// (a style it does not know, the platform themes it tries when its log of
// them is on) or in the line of a plugin of the test's own that Qt loads
// with -plugin (QtOptionsProbe.cpp): the layout direction, the session and
// the windows' titles.
TEST(CommandLine, QtsOptionsGoToQt) {
  const std::map<std::string, std::optional<std::string>> probed = {{"QT_PLUGIN_PATH", ORVEL_QT_PROBE_PLUGIN_PATH},
                                                                    {"QT_LOGGING_RULES", "qt.qpa.theme.debug=true"}};
  struct TCase {
    std::vector<std::string> Args;
    std::vector<std::string> QtSays;  // each in Qt's messages on standard error
  };
  const std::vector<TCase> cases = {
      {{"-style", "Fusion", "--check-design"}, {}},
      {{"--check-design", "-style=Fusion"}, {}},
      {{"--style", "NoSuchStyle", "--check-design"}, {"invalid style override 'NoSuchStyle'"}},
      {{"--check-design", "-session", "1234567_abc", "-plugin", "orveloptionsprobe"},
       {"Qt options probe: layout=left-to-right session=\"1234567\" session-key=\"abc\" "}},
      {{"-reverse", "-qwindowtitle", "A title", "-qwindowgeometry", "800x600+10+10", "--check-design", "--plugin",
        "orveloptionsprobe"},
       {"Qt options probe: layout=right-to-left session=\"\" ", "\"A title\""}},
      // Qt tries the theme named before its platform's own.
      {{"--check-design", "-platform", "offscreen", "-platformtheme", "none"},
       {"qt.qpa.theme: Attempting to create platform theme \"none\""}},
      // Without them, the same plugin sees Qt's defaults: what the cases
      // above find is the options' doing.
      {{"--check-design", "-plugin", "orveloptionsprobe"},
       {"Qt options probe: layout=left-to-right session=\"\" session-key=\"\" shown="}},
  };
  for (const TCase& c : cases) {
    const TRun run = RunProgram(ORVEL_PROGRAM, c.Args, probed);
    EXPECT_EQ(run.Status, 0) << Joined(c.Args) << "\n" << run.Err;
    EXPECT_EQ(run.Out.rfind("Orvel " + ProgramVersionText() + " at ", 0), 0u) << Joined(c.Args);
    if (c.QtSays.empty()) {
      EXPECT_EQ(run.Err.find("style override"), std::string::npos) << Joined(c.Args) << "\n" << run.Err;
    }
    for (const std::string& said : c.QtSays)
      EXPECT_NE(run.Err.find(said), std::string::npos) << Joined(c.Args) << ": " << said << "\n" << run.Err;
    const bool themed = std::find(c.Args.begin(), c.Args.end(), "-platformtheme") != c.Args.end();
    EXPECT_EQ(run.Err.find("platform theme \"none\"") != std::string::npos, themed) << Joined(c.Args);
    const bool titled = std::find(c.Args.begin(), c.Args.end(), "-qwindowtitle") != c.Args.end();
    EXPECT_EQ(run.Err.find("\"A title\"") != std::string::npos, titled) << Joined(c.Args);
  }
}

// Without a display: one line that says what to set, status 1, and no
// advice to reinstall. A platform named for the check is the one it uses.
TEST(CommandLine, NoDisplaySaysWhatToSetInOneLine) {
  struct TCase {
    std::vector<std::string> Args;
    std::map<std::string, std::optional<std::string>> Set;
    std::string Which;  // what the line says of the display
  };
  const std::vector<TCase> cases = {
      {{}, {}, "(Qt platform \"xcb\", no display set)"},
      // A display no server answers.
      {{}, {{"DISPLAY", ":4093"}}, "(Qt platform \"xcb\", display \":4093\" does not answer)"},
      {{"-platform", "xcb", "--check-design"}, {}, "(Qt platform \"xcb\", no display set)"},
      {{"--check-design"}, {{"QT_QPA_PLATFORM", "xcb"}}, "(Qt platform \"xcb\", no display set)"},
  };
  for (const TCase& c : cases) {
    const TRun run = RunProgram(ORVEL_PROGRAM, c.Args, c.Set);
    EXPECT_EQ(run.Status, 1) << Joined(c.Args) << "\n" << run.Err;
    EXPECT_EQ(run.Out, "") << Joined(c.Args);
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_EQ(run.Err.rfind("orvel: no display could be opened " + c.Which + ": ", 0), 0u) << run.Err;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=offscreen"})
      EXPECT_NE(run.Err.find(variable), std::string::npos) << variable << ": " << run.Err;
  }
}

// The names of the files in the platform plugins' folder of the Qt the
// program runs with.
std::vector<std::string> PlatformPluginFiles() {
  std::vector<std::string> files;
  const std::filesystem::path folder =
      std::filesystem::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) / "platforms";
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".so") files.push_back(entry.path().filename().string());
  return files;
}

// A platform Qt has no plugin for: Qt's reason, in one line with status 1,
// naming the plugin and the plugins there are; no display advice, which
// would not help.
TEST(CommandLine, AMissingPlatformIsNamedWithThePluginsThereAre) {
  const std::vector<std::string> files = PlatformPluginFiles();
  const bool wayland = std::any_of(files.begin(), files.end(),
                                   [](const std::string& file) { return file.find("wayland") != std::string::npos; });
  struct TCase {
    std::vector<std::string> Args;
    std::map<std::string, std::optional<std::string>> Set;
    std::string Plugin;
  };
  std::vector<TCase> cases = {
      {{}, {{"QT_QPA_PLATFORM", "nosuchplatform"}}, "nosuchplatform"},
      {{"-platform", "nonsense"}, {}, "nonsense"},
      {{"--check-design", "-platform", "nonsense"}, {}, "nonsense"},
  };
  // A Wayland session forced onto Wayland where Qt has no plugin for it
  // (Debian's qt6-wayland not installed): the display it names is beside
  // the point. With the plugin, no compositor answers at that name.
  const TCase forcedWayland = {
      {}, {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "orvel-test-no-such-wayland-display"}}, "wayland"};
  if (!wayland) cases.push_back(forcedWayland);
  for (const TCase& c : cases) {
    const TRun run = RunProgram(ORVEL_PROGRAM, c.Args, c.Set);
    EXPECT_EQ(run.Status, 1) << Joined(c.Args) << "\n" << run.Err;
    EXPECT_EQ(run.Out, "") << Joined(c.Args);
    const std::string begin =
        "orvel: could not find the Qt platform plugin \"" + c.Plugin + "\"; available platform plugins are: ";
    ASSERT_EQ(run.Err.rfind(begin, 0), 0u) << Joined(c.Args) << "\n" << run.Err;
    ASSERT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    // The plugins named are those in Qt's folder, each once.
    std::vector<std::string> named;
    const std::string list = run.Err.substr(begin.size(), run.Err.size() - begin.size() - 1);
    for (std::size_t at = 0; at <= list.size();) {
      const std::size_t comma = std::min(list.find(", ", at), list.size());
      named.push_back(list.substr(at, comma - at));
      at = comma + 2;
    }
    EXPECT_EQ(named.size(), files.size()) << list;
    for (const std::string& plugin : named)
      EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                              [&](const std::string& file) { return file.find(plugin) != std::string::npos; }))
          << plugin;
    EXPECT_NE(std::find(named.begin(), named.end(), "offscreen"), named.end()) << list;
  }
  if (wayland) {
    const TRun run = RunProgram(ORVEL_PROGRAM, forcedWayland.Args, forcedWayland.Set);
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(run.Err.rfind("orvel: no display could be opened (Qt platform \"wayland\"", 0), 0u) << run.Err;
  }
}

// A platform that starts but has no screen to make a window on (linuxfb
// without its framebuffer) gives up on the first window: as every other
// failure of the start, one line with Qt's reasons and status 1, not Qt's
// abort.
TEST(CommandLine, APlatformThatGivesUpOnTheFirstWindowSaysWhyInOneLine) {
  struct TCase {
    const char* What;
    std::vector<std::string> Args;
    std::map<std::string, std::optional<std::string>> Set;
    std::string Reason;  // what Qt said first, which the line must hold
  };
  std::vector<TCase> cases = {
      {"no such framebuffer",
       {},
       {{"QT_QPA_PLATFORM", "linuxfb:fb=/dev/orvel-no-such-framebuffer"}},
       "Failed to open framebuffer /dev/orvel-no-such-framebuffer"},
      {"a file that is no framebuffer, for the check",
       {"--check-design", "-platform", "linuxfb:fb=/dev/null"},
       {},
       "Error reading fixed information"},
  };
  // linuxfb looks for a framebuffer where none is named; a machine with one
  // might start on it.
  if (!std::filesystem::exists("/dev/fb0") && !std::filesystem::exists("/dev/graphics/fb0"))
    cases.push_back({"no framebuffer named, none to be found: Qt's two sentences, no stray mark between reasons",
                     {"--check-design", "-platform", "linuxfb"},
                     {},
                     "Unable to figure out framebuffer device. Specify it manually; linuxfb: Failed to initialize "
                     "screen; "});
  for (const TCase& c : cases) {
    const TRun run = RunProgram(ORVEL_PROGRAM, c.Args, c.Set);
    EXPECT_EQ(run.Status, 1) << c.What << "\n" << run.Err;
    EXPECT_EQ(run.Out, "") << c.What;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << c.What << "\n" << run.Err;
    EXPECT_EQ(run.Err.rfind("orvel: Qt could not start: ", 0), 0u) << c.What << "\n" << run.Err;
    EXPECT_NE(run.Err.find(c.Reason), std::string::npos) << c.What << "\n" << run.Err;
    EXPECT_NE(run.Err.find("Cannot create window: no screens available"), std::string::npos)
        << c.What << "\n" << run.Err;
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

// The line after the version: where the FFT plans came from.
std::string FftLine(const std::string& out) {
  const std::size_t begin = out.find('\n') + 1;
  return out.substr(begin, out.find('\n', begin) - begin);
}

TEST_F(CheckDesign, PrintsTheVersionAndTheTextEndingWithALineBreak) {
  const TRun run = CheckDesignRun();
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string firstLine = "Orvel " + ProgramVersionText() + " at ";
  EXPECT_EQ(run.Out.rfind(firstLine, 0), 0u) << run.Out.substr(0, 80);
  EXPECT_NE(run.Out.find("\n#property"), std::string::npos);
  ASSERT_FALSE(run.Out.empty());
  EXPECT_EQ(run.Out.back(), '\n');
}

// The built program measures through the helper beside it; a copy of it
// alone, with no helper in reach, through a copy of itself; a second start
// reads the plan from the wisdom file the first one wrote. ORVEL_FFTW_PLANNER
// set but empty is as if unset; naming a program that cannot be started, it
// is what the line names as the reason for the copy, not the helper's
// absence.
TEST_F(CheckDesign, TellsWhereItsFftPlansCameFrom) {
  const TTempDir cache;
  const std::string wisdom = (cache.Path() / "Orvel" / "fftw-wisdom").string();
  const auto run = [&](const std::string& program, const std::optional<std::string>& planner = std::nullopt) {
    return RunProgram(program, {"--check-design"},
                      {{"HOME", FDir.File("home")}, {"XDG_CACHE_HOME", cache.Path().string()},
                       {"ORVEL_FFTW_WISDOM", std::nullopt}, {"ORVEL_FFTW_PLANNER", planner}});
  };
  const TRun built = run(ORVEL_PROGRAM);
  ASSERT_EQ(built.Status, 0) << built.Err;
  const std::string helper = (std::filesystem::path(ORVEL_PROGRAM).parent_path() / "orvel_fftw_planner").string();
  EXPECT_EQ(FftLine(built.Out), "FFT plans: measured by " + helper);
  const TRun again = run(ORVEL_PROGRAM);
  ASSERT_EQ(again.Status, 0) << again.Err;
  EXPECT_EQ(FftLine(again.Out), "FFT plans: read from the wisdom file " + wisdom);
  std::filesystem::remove(wisdom);
  const TRun alone = run(FProgram);
  ASSERT_EQ(alone.Status, 0) << alone.Err;
  EXPECT_EQ(FftLine(alone.Out).rfind("FFT plans: measured by a copy of the program", 0), 0u) << FftLine(alone.Out);
  std::filesystem::remove(wisdom);
  const TRun emptied = run(ORVEL_PROGRAM, "");
  ASSERT_EQ(emptied.Status, 0) << emptied.Err;
  EXPECT_EQ(FftLine(emptied.Out), "FFT plans: measured by " + helper);
  // What the variable names and cannot be started, with the system's reason.
  struct TNamed {
    std::string Path;
    const char* Reason;
  };
  const TNamed unstartable[] = {
      {FDir.File("no_such_planner"), "No such file or directory"},
      {FDir.Write("unexecutable_planner", "#!/bin/sh\nexit 0\n"), "Permission denied"},
      {FDir.Path().string(), "Permission denied"},  // a folder
  };
  for (const TNamed& c : unstartable) {
    std::filesystem::remove(wisdom);
    const TRun named = run(ORVEL_PROGRAM, c.Path);
    ASSERT_EQ(named.Status, 0) << c.Path << "\n" << named.Err;
    EXPECT_EQ(FftLine(named.Out), "FFT plans: measured by a copy of the program, since " + c.Path +
                                      ", which ORVEL_FFTW_PLANNER names, could not be started: " + c.Reason);
  }
}

// A helper that hangs (ORVEL_FFTW_PLANNER naming a script that sleeps, with a
// child that sleeps too): the check waits for it as long as it says, reports
// the quick plans, succeeds with the design, and leaves nothing running.
TEST_F(CheckDesign, GivesUpOnAHelperThatHangsAndEndsIt) {
  const TTempDir cache;
  const std::string hanging = orvel::testing::WriteHangingProgram(FDir.Path(), "hanging_planner");
  const TRun run = RunProgram(FProgram, {"--check-design"},
                              {{"HOME", FDir.File("home")}, {"XDG_CACHE_HOME", cache.Path().string()},
                               {"ORVEL_FFTW_WISDOM", std::nullopt}, {"ORVEL_FFTW_PLANNER", hanging}});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(FftLine(run.Out), "FFT plans: quick plans, still being measured by " + hanging + " after " +
                                  std::to_string(kFftPlanWait.count()) + " s");
  EXPECT_NE(run.Out.find("\n#property"), std::string::npos);
  // Started before the program ended, so they are found at once.
  const std::vector<orvel::testing::TWatchedProcess> processes =
      orvel::testing::HangingProgramProcesses(hanging, std::chrono::seconds(0));
  ASSERT_EQ(processes.size(), 2u) << "the helper did not start";
  for (const orvel::testing::TWatchedProcess& process : processes)
    EXPECT_TRUE(orvel::testing::ProcessEndsWithin(process, std::chrono::seconds(30)))
        << "process " << process.Id << " of the helper left running";
}

// What ORVEL_FFTW_PLANNER names starts but measures nothing: the line names
// it and says how it ended, or how its guard ended when that went first.
// The guard is killed by the script itself (its parent), which leaves a child
// of its own outside the group (setsid) holding the output: the program ends
// the group and gives up on the output at once, as nothing in the group can
// write to it any more. Before, the line said "none could be measured" alone,
// and the killed guard's line said, after 5 s, that the script measured still.
TEST_F(CheckDesign, SaysHowAPlannerThatMeasuredNothingEnded) {
  const TTempDir cache;
  const std::string held = FDir.File("guard_killer.held");
  const struct {
    const char* Name;
    std::string Script;  // after "#!/bin/sh"
    const char* Ended;   // after the program's path, or its guard's
  } cases[] = {
      {"failing_planner", "exit 3\n", ", which ORVEL_FFTW_PLANNER names, exited with status 3"},
      {"killed_planner", "kill -TERM $$\n", ", which ORVEL_FFTW_PLANNER names, was ended by signal 15 (Terminated)"},
      {"guard_killer",
       "exec 2>/dev/null\n"
       "setsid sh -c 'echo $$ > \"$0.part\" && mv \"$0.part\" \"$0.held\" && exec sleep 600' \"$0\" &\n"
       "i=0; while [ ! -e \"$0.held\" ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i + 1)); done\n"
       "kill -KILL $PPID\n"
       "sleep 600\n",
       ", which ORVEL_FFTW_PLANNER names, was ended by signal 9 (Killed)"},
  };
  for (const auto& c : cases) {
    const std::string planner = FDir.Write(c.Name, std::string("#!/bin/sh\n") + c.Script);
    std::filesystem::permissions(planner, std::filesystem::perms::owner_all);
    const TRun run = RunProgram(FProgram, {"--check-design"},
                                {{"HOME", FDir.File("home")}, {"XDG_CACHE_HOME", cache.Path().string()},
                                 {"ORVEL_FFTW_WISDOM", std::nullopt}, {"ORVEL_FFTW_PLANNER", planner}});
    EXPECT_EQ(run.Status, 0) << c.Name << "\n" << run.Err;
    const std::string who = std::string(c.Name) == "guard_killer" ? "the guard of " + planner : planner;
    EXPECT_EQ(FftLine(run.Out), "FFT plans: quick plans only, none could be measured: " + who + c.Ended) << c.Name;
    EXPECT_NE(run.Out.find("\n#property"), std::string::npos) << c.Name;
  }
  // The child that left the group is beyond the program's reach, and the test's to end.
  const std::string heldId = orvel::testing::FirstLineOnceThere(held, std::chrono::seconds(0));
  ASSERT_FALSE(heldId.empty()) << "the guard killer's child did not start";
  const orvel::testing::TWatchedProcess child = orvel::testing::WatchProcess(std::stoi(heldId));
  EXPECT_FALSE(orvel::testing::ProcessEndsWithin(child, std::chrono::milliseconds(0)))
      << "the child that left the group ended: the case shows nothing";
  if (!child.Started.empty()) ::kill(child.Id, SIGKILL);
}

// A check that goes well writes nothing on standard error (a script may
// take any line there for a failure), on the offscreen platform it takes
// itself or one named. The user's session gives it a runtime folder, as Qt
// expects.
TEST_F(CheckDesign, WritesNothingOnStandardErrorWhenItGoesWell) {
  const TTempDir runtime;
  struct TCase {
    std::vector<std::string> Args;
    std::optional<std::string> RuntimeDir;  // unset, as under cron or su
  };
  const std::vector<TCase> cases = {
      {{"--check-design"}, runtime.Path().string()},
      {{"--check-design", "-platform", "offscreen"}, runtime.Path().string()},
      {{"--check-design"}, std::nullopt}};
  for (const TCase& c : cases) {
    const std::string what = Joined(c.Args) + (c.RuntimeDir ? "" : " without XDG_RUNTIME_DIR");
    const TRun run = RunProgram(
        FProgram, c.Args,
        {{"HOME", FDir.File("home")}, {"XDG_CONFIG_HOME", std::nullopt}, {"XDG_RUNTIME_DIR", c.RuntimeDir}});
    EXPECT_EQ(run.Status, 0) << what;
    EXPECT_NE(run.Out.find("\n#property"), std::string::npos) << what;
    EXPECT_EQ(run.Err, "") << what;
  }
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
