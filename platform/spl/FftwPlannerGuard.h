// The guard between the program and a measuring program it did not build:
// whatever ORVEL_FFTW_PLANNER names may be a script that starts processes of
// its own, and those must not outlive the program, however it ends.
//
// Ending the measuring's process group covers an ending the program sees
// (TPlanMeasuring::Stop, an exit). When the program is killed (SIGKILL, a
// crash) nothing of it runs, and the kernel signals no group for it: only a
// process that learns of its parent's death can end the group. The helper and
// a copy of the program die with their parent by themselves and start
// nothing; a program named by the variable is started under this guard, a
// copy of the running program that leads the group, is told by the kernel when
// its parent dies (PR_SET_PDEATHSIG) and then ends the whole group, itself
// with it, from whichever of its threads the kernel tells. A guard that ends
// first (killed) leaves the group to the program, which ends it once it sees
// that. What leaves the group (setsid, setpgid) is beyond reach, and so is the
// group when the guard and the program are killed together, before the
// program has seen the guard end.
//
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#pragma once

namespace spl {

// The guard's name, as ps and top show it.
inline constexpr char kFftwGuardName[] = "orvel_fftw_guard";

// The first argument of a copy of the program that runs as the guard
// (FftwPlannerProcess.cpp catches it before any of the program's own code).
inline constexpr char kFftwGuardArgument[] = "--orvel-fftw-planner-guard";

// The descriptor on which the guard tells its parent whether it started the
// program: one int, 0 or the error of posix_spawn, then the end of the file.
// No end at all means it did not start it either.
inline constexpr int kFftwGuardReportFd = 3;

// The guard's run, in a copy of the program started with
//   <name> kFftwGuardArgument <parent pid> <program> <the program's arguments after the parent's id>...
// in a process group of its own; argv is that command line without
// kFftwGuardArgument.
// It starts the program as orvel_fftw_planner <its own id> <arguments>...,
// reports on kFftwGuardReportFd and waits for its parent's death, then ends
// its process group. Returns only when it started nothing: 1 when the parent
// is not the one named (or is gone already), 2 for arguments it cannot read,
// 127 when the program could not be started.
int RunFftwPlannerGuard(int argc, const char* const* argv);

}  // namespace spl
