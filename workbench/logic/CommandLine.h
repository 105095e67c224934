// The program's command line. It takes no file (histories, parameter files and
// quotes open from its File menu), only these options:
//   orvel                  starts the workbench
//   orvel --check-design   designs the generator's filter, prints the version
//                          and the indicator text, and exits
//   orvel --help           prints the usage and exits
//   orvel --version        prints the version and exits
// Any other argument is refused. The program reads its command line before Qt
// starts, so the answers that open no window need no display.
#pragma once

#include <string>

namespace workbench {

enum class TProgramAction { Start, CheckDesign, Help, Version, Unknown };

struct TProgramCommand {
  TProgramAction Action = TProgramAction::Start;
  // The first argument that is none of the options (Action Unknown).
  std::string Unknown;
};

// An unknown argument anywhere wins; else --help, then --version, then
// --check-design, whatever their order.
TProgramCommand ParseProgramArguments(int argc, const char* const* argv);

// The text `orvel --help` prints, in the form help2man reads.
std::string ProgramUsage();

}  // namespace workbench
