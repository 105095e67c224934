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
// program has seen the guard end. So that the usual ways of ending a hung
// program by its name (pkill orvel, pkill -f orvel, killall orvel) reach the
// program and never its guard, neither the guard's name nor its command line
// holds the program's name: the guard goes by kFftwGuardName, and takes what
// it starts from the environment (ORVEL_FFTW_PLANNER), not from its
// arguments, since that path may hold any name.
//
// The guard tells its parent how what it started ended, so that the parent
// can say why nothing was measured: a program that failed, not only one that
// could not be started.
//
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#pragma once

namespace spl {

// The guard's name, as ps, top and pgrep show it: no part of the program's
// (the kernel keeps 15 characters of it).
inline constexpr char kFftwGuardName[] = "fftw_plan_guard";

// The first argument of a copy of the program that runs as the guard
// (FftwPlannerProcess.cpp catches it before any of the program's own code).
inline constexpr char kFftwGuardArgument[] = "--fftw-plan-guard";

// The descriptor on which the guard tells its parent whether it started the
// program: one int, 0 or the error of posix_spawn; then, once the program
// has ended, a second, its wait status (as waitpid gives it); then the end of
// the file. No first int at all means it did not start the program either;
// no second, that the guard ended first.
inline constexpr int kFftwGuardReportFd = 3;

// The guard's run, in a copy of the program started with
//   <name> kFftwGuardArgument <parent pid> <the program's arguments after the parent's id>...
// in a process group of its own, with the program to start in the
// environment's ORVEL_FFTW_PLANNER; argv is that command line without
// kFftwGuardArgument.
// It starts the program as orvel_fftw_planner <its own id> <arguments>...,
// reports on kFftwGuardReportFd, reports the program's end when it comes and
// waits for its parent's death, then ends its process group. Returns only
// when it started nothing: 1 when the parent is not the one named (or is gone
// already), 2 for arguments it cannot read or no program named, 127 when the
// program could not be started.
int RunFftwPlannerGuard(int argc, const char* const* argv);

}  // namespace spl
