// How the Fourier and cosine transforms get their FFTW plans.
//
// The first transform of a size, kind and array layout gets a plan at once:
// from FFTW's wisdom (plans measured before, kept in the wisdom file) when it
// has some, else a quick FFTW_ESTIMATE plan, made in a millisecond or two.
// Once a quick plan has been in use for a second, a background thread has it
// measured by a helper process, else by a copy of the running program
// (FFTW_MEASURE with no time limit, three times, keeping the fastest;
// FftwPlannerProcess.h), and swaps the measured plan in; transforms running
// meanwhile go on with the quick one. That process measures at idle priority,
// unless a caller waits for its plans (WaitForFftPlans). Nothing is measured in this process, so
// no first plan ever waits for a measurement: FFTW's planner, which every
// plan is made under, is held only for milliseconds at a time.
// Measured plans are added to the wisdom file, so the next run plans nothing.
// A long forward real transform makes no quick plan of FFTW's real transform,
// which costs more to make than the transform costs another way: it takes
// that way (RealLinesFromHalf.h) until FFTW's plan, from wisdom or measured
// in the background as above, is there.
//
// Two plans for one problem may differ in the last bits of their results:
// between machines and, once a quick plan is replaced, between two calls in
// one run. No result may depend on an FFT's last bits: they stay within the
// transforms' error bound, a few times log2(n) roundings of the spectrum's
// norm.
//
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace spl {

// Who measures, or measured, plans.
enum class TPlanMeasurer {
  Helper,   // the helper program
  OwnCopy,  // a copy of the running program, for want of the helper
  None      // neither (could be started)
};

// What planning has done in this process so far.
struct TFftPlanningStats {
  std::int64_t QuickPlans = 0;     // first plans made with FFTW_ESTIMATE
  std::int64_t WisdomPlans = 0;    // first plans made from wisdom
  std::int64_t AheadPlans = 0;     // first plans made ahead (of either kind), counted once made
  std::int64_t PutOffPlans = 0;    // long real transforms' plans found in no wisdom, left to be measured
  std::int64_t ReplacedPlans = 0;  // quick plans replaced by measured ones, and put-off plans measured
  std::int64_t HelperRuns = 0;     // helper processes that measured plans, counted when they end
  std::int64_t CopyRuns = 0;       // copies of this program that measured plans, for want of the helper
  TPlanMeasurer Measuring = TPlanMeasurer::None;  // the process measuring at this moment
  // Why the program ORVEL_FFTW_PLANNER names could not be started for the
  // latest measuring (an errno value); 0 when it was, when none was named, or
  // when no reason is known (FftwPlannerProcess.h).
  int NamedPlannerError = 0;
  // How the program that measured latest ended by itself: its wait status
  // (WIFEXITED, WEXITSTATUS...); -1 when it was ended here or nothing tells.
  int MeasurerStatus = -1;
  // The wait status of that program's guard (ORVEL_FFTW_PLANNER's) when the
  // guard ended first, killed; -1 otherwise.
  int GuardStatus = -1;
  double LongestWait = 0;          // the longest a transform waited for its plan, seconds
  double TotalWait = 0;            // all transforms' waits for their plans, seconds
};

TFftPlanningStats FftPlanningStats();

// Blocks until every quick plan made so far has been measured and replaced,
// and every put-off plan measured (or measuring it has failed), for at most
// limit; true when they all were.
// Measuring starts at once rather than after the second, and at the caller's
// priority: a caller that waits transforms nothing meanwhile, and at idle
// priority the wait would last for as long as other programs keep the cores
// busy. A measurement already under way at idle priority is ended, and what it
// had not measured yet is measured again so. The measuring goes on after a
// wait that ran out.
bool WaitForFftPlans(std::chrono::milliseconds limit);

// The wisdom file the environment asks for: ORVEL_FFTW_WISDOM if it is set
// (empty for none), else $XDG_CACHE_HOME/Orvel/fftw-wisdom, else
// $HOME/.cache/Orvel/fftw-wisdom; empty when none of these is set.
std::string DefaultFftWisdomFile();

// The wisdom file in use: DefaultFftWisdomFile() unless set here; "" for none.
// A new file is read before the next plan is made.
void SetFftWisdomFile(const std::string& path);
std::string FftWisdomFile();

}  // namespace spl
