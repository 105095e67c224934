// orvel_fftw_planner: measures FFTW plans for the process that started it.
//
//   orvel_fftw_planner <parent pid> <problem>...
//
// Installed with the program in <prefix>/libexec/orvel, where the program
// looks for it (platform/spl/FftwPlannerProcess.h); what it does is
// platform/spl/FftwPlannerRun.h's.
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#include "platform/spl/FftwPlannerRun.h"

int main(int argc, char** argv) { return spl::RunFftwPlanner(argc, argv); }
