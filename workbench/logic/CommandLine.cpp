// Tested by: workbench/tests/CommandLineTest.cpp (the built program run as a
// child process).
#include "workbench/logic/CommandLine.h"

#include <string_view>

namespace workbench {

TProgramCommand ParseProgramArguments(int argc, const char* const* argv) {
  bool help = false;
  bool version = false;
  bool checkDesign = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--check-design") {
      checkDesign = true;
    } else {
      return {TProgramAction::Unknown, std::string(argument)};
    }
  }
  if (help) return {TProgramAction::Help, {}};
  if (version) return {TProgramAction::Version, {}};
  if (checkDesign) return {TProgramAction::CheckDesign, {}};
  return {};
}

std::string ProgramUsage() {
  return "Usage: orvel [OPTION]\n"
         "Start the Orvel workbench, which designs equiripple FIR filters by the Remez\n"
         "exchange from periods in bars, ripple, attenuation and delay, shows their\n"
         "responses, runs them over price history and writes them out as indicator\n"
         "source. It takes no file: price histories, parameter files and quotes open\n"
         "from its File menu. An installed program keeps its settings in\n"
         "~/.config/Orvel/orvel.ini ($XDG_CONFIG_HOME/Orvel when that is set).\n"
         "\n"
         "Options:\n"
         "  --check-design  design the generator's filter from the settings, print the\n"
         "                  version and the indicator text, and exit without writing\n"
         "                  the settings (with QT_QPA_PLATFORM=offscreen it needs no\n"
         "                  display)\n"
         "  --help          print this help and exit\n"
         "  --version       print the version and exit\n"
         "\n"
         "Exit status: 0 on success, 2 for an unknown argument; --check-design gives 1\n"
         "when the design gave no coefficients and 3 when it did not end in a minute.\n";
}

}  // namespace workbench
