// Measuring FFTW plans in another process. FFTW has one planner per process
// and it is not re-entrant: measuring a million-point plan here would hold
// every other thread's first transform of a new size for seconds. The other
// process measures with a planner of its own and hands back its wisdom, which
// this process imports in milliseconds (FftwPlannerRun.h).
//
// That process is the helper orvel_fftw_planner, found from the running
// program alone: beside it (a build folder), else in the folder the install
// rules put it in, relative to the program's own folder (<prefix>/bin/orvel,
// <prefix>/libexec/orvel/orvel_fftw_planner). No path of the build is kept.
// Where the helper cannot be started, a copy of the running program itself
// measures: every program that transforms links this layer, and a copy
// started so runs the measuring before any code of its own.
//
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/spl/FftwProblem.h"

namespace spl {

// The helper's folder relative to the folder of an installed program, as the
// install rules lay them out ("../libexec/orvel").
std::string FftwPlannerDirFromProgram();

// The helper for a program in programDir: beside it, else in its
// FftwPlannerDirFromProgram(); empty when neither holds an executable one.
std::string FftwPlannerBeside(const std::filesystem::path& programDir);

// The helper program: the environment's ORVEL_FFTW_PLANNER if set (empty for
// none), else FftwPlannerBeside() the running program.
std::string FftwPlannerProgram();

// Who measured the problems MeasureOutside() was given.
enum class TPlanMeasurer {
  Helper,   // the helper program
  OwnCopy,  // a copy of the running program, for want of the helper
  None      // neither could be started: the problems keep their quick plans
};

// Runs the helper, else a copy of this program, on the problems and blocks
// until it ends, calling onWisdom with all of its wisdom each time it has
// measured one more problem. The process dies with the thread that started it.
TPlanMeasurer MeasureOutside(const std::vector<TFftwProblem>& problems,
                             const std::function<void(const std::string& wisdom)>& onWisdom);

}  // namespace spl
