// Where the program's own files are: the folder of its executable, the data
// folder of an installed program, and the sample price history it offers.
//
// `cmake --install` (and the Debian package) lay the program out as
// <prefix>/bin/orvel with its data in <prefix>/share/orvel; a build folder
// holds the program with the sample next to it and no data folder.
#pragma once

#include <string>

namespace workbench {

// The sample price history that ships with the program.
inline constexpr const char* SampleHistoryName = "SAMPLE60.hst";

// The folder of the running program's executable; empty when it cannot be told.
std::string ExecutableDir();

// <executableDir>/../share/orvel (as the install rules lay it out) when that
// is a folder: the program is installed. Empty otherwise (a build folder).
std::string InstalledDataDir(const std::string& executableDir);

// The folder that holds SampleHistoryName: executableDir itself (a build
// folder), else the installed data folder; empty when neither holds it.
std::string SampleHistoryFolder(const std::string& executableDir);

}  // namespace workbench
