// The program's version as the build numbered it (cmake/OrvelVersion.cmake):
// major.minor.release.build, e.g. "0.1.0.631", where the build is the number
// of commits behind the source's commit. The About box, the main caption,
// `orvel --version` and the Debian package all show this text.
#pragma once

#include <string>

namespace workbench {

std::string ProgramVersionText();

}  // namespace workbench
