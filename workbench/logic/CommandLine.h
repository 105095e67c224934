// The program's command line. It takes no file (histories, parameter files and
// quotes open from its File menu), only these options:
//   orvel                  starts the workbench
//   orvel --check-design   designs the generator's filter, prints the version
//                          and the indicator text, and exits; offscreen unless
//                          a platform is given (-platform, QT_QPA_PLATFORM)
//   orvel -h, --help       prints the usage and exits
//   orvel --version        prints the version and exits
// and Qt's own options, which go to Qt as in every Qt program (a session
// manager restarts the program with -session <id>). Any other argument is
// refused. The program reads its command line before Qt starts, so the answers
// that open no window need no display.
#pragma once

#include <string>
#include <vector>

namespace workbench {

enum class TProgramAction { Start, CheckDesign, Help, Version, Refused };

struct TProgramCommand {
  TProgramAction Action = TProgramAction::Start;
  // Why the command line was refused (Action Refused): one line, without the
  // program's name.
  std::string Refusal;
  // Qt's options with their values, in the order given, as Qt reads them.
  std::vector<std::string> QtArguments;
  // A platform was named on the command line (-platform).
  bool PlatformGiven = false;
};

// A refusal anywhere wins; else --help, then --version, then --check-design,
// whatever their order.
TProgramCommand ParseProgramArguments(int argc, const char* const* argv);

// The text `orvel --help` prints, in the form help2man reads.
std::string ProgramUsage();

}  // namespace workbench
