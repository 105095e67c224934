// The process-wide FFTW plans of the transforms, one slot per problem.
// Tested by: platform/spl/tests/FftPlanningTest.cpp
#pragma once

#include <fftw3.h>

#include <atomic>
#include <cstddef>
#include <mutex>

#include "platform/spl/FftwProblem.h"

namespace spl {

// The plan in use for one problem. Read without a lock; set once with the
// first plan, then swapped once for a measured plan.
struct TPlanSlot {
  std::atomic<fftw_plan> Plan{nullptr};
  TFftwProblem Problem;  // set with the first plan, or with the look-up of MeasuredPlan
  std::atomic<bool> Ahead{false};  // its first plan has been asked for ahead
  std::atomic<bool> LookedUp{false};  // MeasuredPlan has looked for its plan in the wisdom
  // The largest buffer a call of the measured plan asks for (FftwBuffers.h),
  // set before the plan.
  std::atomic<std::size_t> BufferBytes{0};
};

// The slot's plan, made now when it has none. in and out are the caller's
// arrays, laid out as the problem says; making the plan does not touch them.
fftw_plan FirstPlan(TPlanSlot& slot, const TFftwProblem& problem, const void* in, const void* out);

// The slot's plan from FFTW's wisdom, else null: no quick plan is made, the
// plan is measured in the background as a quick one would be, and installed
// when it is; meanwhile the caller transforms another way. For the problems
// whose quick plan costs more to make than that other way costs to run (the
// long real transforms, RealLinesFromHalf.h). The wisdom is looked in once.
fftw_plan MeasuredPlan(TPlanSlot& slot, const TFftwProblem& problem, const void* in, const void* out);

// Makes the slot's first plan, as FirstPlan would, on a thread of its own
// that runs only on time no other program wants, for a transform the caller
// expects soon: it then finds its plan made rather than waiting for it.
// Nothing is done for a slot that has a plan.
void PlanAhead(TPlanSlot& slot, const TFftwProblem& problem);

// Looks the slot's plan up ahead in the same way, as MeasuredPlan does, and
// where the wisdom has none makes the first plan of the way the transform
// goes meanwhile (otherwise's).
void PlanMeasuredAhead(TPlanSlot& slot, const TFftwProblem& problem, TPlanSlot& otherwise,
                       const TFftwProblem& otherwiseProblem);

// FFTW's planner, held for as long as the lock lives. FFTW's planner is one
// for the process and not re-entrant, and the cache's thread may import
// wisdom or make a plan at any moment: code that makes or destroys an FFTW
// plan of its own (a test's reference transform) does so under this.
// Executing a plan needs no lock.
std::unique_lock<std::mutex> HoldFftwPlanner();

inline fftw_plan PlanOf(TPlanSlot& slot, const TFftwProblem& problem, const void* in, const void* out) {
  const fftw_plan plan = slot.Plan.load(std::memory_order_acquire);
  return plan != nullptr ? plan : FirstPlan(slot, problem, in, out);
}

inline fftw_plan MeasuredPlanOf(TPlanSlot& slot, const TFftwProblem& problem, const void* in, const void* out) {
  const fftw_plan plan = slot.Plan.load(std::memory_order_acquire);
  if (plan != nullptr) return plan;
  // Looked up: null until the measured plan comes.
  if (slot.LookedUp.load(std::memory_order_acquire)) return slot.Plan.load(std::memory_order_acquire);
  return MeasuredPlan(slot, problem, in, out);
}

}  // namespace spl
