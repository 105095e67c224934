// Compiled on its own (never in a unity batch): a new commit renumbers the
// build and recompiles this source alone.
#include "workbench/logic/ProgramVersion.h"

// Written into the build folder at each build.
#include "OrvelVersion.h"

namespace workbench {

std::string ProgramVersionText() { return ORVEL_VERSION_TEXT; }

}  // namespace workbench
