// The program ends with its main window: the built program, run as a child
// process on the offscreen platform, with the analyser's parameter window
// opened beside its main window as a user opens it, then the main window
// closed by the window manager's close and by File > Exit (a Qt plugin of the
// test's own does the user's part, CloseProbe.cpp). The process ends by
// itself, with status 0, every window gone and the settings written.
// Covers: workbench/main.cpp, workbench/forms/formMain.cpp (the close sequence).
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

namespace workbench {
namespace {

using orvel::testing::TTempDir;

// How long the program is given from its start to its end; it takes a few
// seconds. Past it, it is killed.
constexpr std::chrono::seconds ProgramBound(90);

class ProgramEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramEnd, EndsWhenItsMainWindowClosesWithTheParameterWindowOpen) {
  // A copy of the program in a folder of its own, which keeps its settings
  // there, with a home folder of its own.
  const TTempDir dir;
  std::filesystem::create_directory(dir.File("program"));
  std::filesystem::create_directory(dir.File("home"));
  const std::string program = dir.File("program/orvel");
  std::filesystem::copy_file(ORVEL_PROGRAM, program);
  const std::string history = dir.File("SAMPLE60.hst");
  std::filesystem::copy_file(ORVEL_SAMPLE_HISTORY, history);

  const orvel::testing::TChildOptions options{
      .Environment = {{"HOME", dir.File("home")},
                      {"XDG_CACHE_HOME", dir.File("home/.cache")},
                      {"QT_QPA_PLATFORM", "offscreen"},
                      {"QT_PLUGIN_PATH", ORVEL_QT_PROBE_PLUGIN_PATH}},
      .Removed = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CONFIG_HOME", "QT_QPA_PLATFORMTHEME",
                  "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_LOGGING_RULES", "ORVEL_FFTW_PLANNER", "ORVEL_FFTW_WISDOM"},
      .Errors = orvel::testing::TChildErrors::Apart,
      .TimeLimit = ProgramBound};
  const std::string way = GetParam();
  const orvel::testing::TChildRun run =
      orvel::testing::RunChild({program, "-plugin", "orvelcloseprobe:" + way + ":" + history}, options);

  EXPECT_FALSE(run.TimedOut) << "the program still ran " << ProgramBound.count() << " s after it started\n"
                             << run.Errors;
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  const std::string closing = "close probe: open beside the main window as it closes: ";
  const std::size_t at = run.Errors.find(closing);
  ASSERT_NE(at, std::string::npos) << run.Errors;
  EXPECT_EQ(run.Errors.substr(at + closing.size(), run.Errors.find('\n', at) - at - closing.size()),
            "SpectrumAnaForm ")
      << run.Errors;
  EXPECT_NE(run.Errors.find("close probe: the event loop ended; on the screen beside the main window: \n"),
            std::string::npos)
      << run.Errors;
  EXPECT_TRUE(std::filesystem::exists(dir.File("program/orvel.ini")));
}

INSTANTIATE_TEST_SUITE_P(ClosedBy, ProgramEnd, ::testing::Values("window", "menu"));

}  // namespace
}  // namespace workbench
