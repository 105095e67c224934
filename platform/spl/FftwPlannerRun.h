// Measuring FFTW plans for the process that asked: what the helper
// orvel_fftw_planner does (planner/FftwPlannerMain.cpp), and what a copy of
// any program of this layer does where the helper cannot be started
// (FftwPlannerProcess.cpp).
//
// Each problem is a TFftwProblem in its text form. After measuring each one
// the run writes all of its wisdom to standard output, ended by a NUL, so that
// the parent can put the better plans to use one by one. It dies with its
// parent.
//
// FFTW_MEASURE chooses among plans by timings taken once, each part of the
// plan timed on its own, and two measurings of one problem often choose
// plans 10 to 15 per cent apart, long ones up to a third (the real transform
// of 2^21 values: 11 to 15 ms on one core). Measuring is off the caller's
// path here, so each problem is measured three times afresh, however long
// that takes, and the wisdom of the plan that runs fastest whole is kept,
// the plans timed in turns so that a change in the machine's load between
// two measurings does not choose for them.
//
// It measures at idle priority (SCHED_IDLE, else nice 19): it inherits its
// caller's cores, and at the caller's own priority it would take half of a
// core that a pinned caller transforms on, for as long as it measures. A
// caller that waits for the plans, and so transforms nothing meanwhile, has it
// keep the caller's priority (kFftwPlannerAtCallerPriority).
//
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#pragma once

namespace spl {

// The helper's name: its file's, and the one every measuring process goes by
// (its argv[0]), whatever program it runs.
inline constexpr char kFftwPlannerName[] = "orvel_fftw_planner";

// Given after the parent's id: measure at the priority the process started
// with.
inline constexpr char kFftwPlannerAtCallerPriority[] = "--caller-priority";

// From here on the calling thread (for the helper: the process) runs only on
// time no other program wants: SCHED_IDLE, else nice 19.
void TakeOnlySpareTime();

// args: <parent pid> [--caller-priority] <problem>..., after the name in
// argv[0]. The exit status: 0 when every problem was measured or passed over for want of
// memory, 1 when the parent is not the one named or the output is closed, 2
// for arguments it cannot read.
int RunFftwPlanner(int argc, const char* const* argv);

}  // namespace spl
