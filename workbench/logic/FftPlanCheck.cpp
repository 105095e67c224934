// Tested by: workbench/tests/CommandLineTest.cpp (--check-design of the built
// program) and workbench/desktop/tests/install_test.sh (of the installed one).
#include "workbench/logic/FftPlanCheck.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/spl/Fft.h"
#include "platform/spl/FftPlanning.h"
#include "platform/spl/FftwPlannerProcess.h"

namespace workbench {

namespace {

// Doubles at a 64-byte boundary, so that the problem, and with it the plan the
// wisdom file keeps, is the same at every start.
class TAlignedDoubles {
 public:
  explicit TAlignedDoubles(std::size_t count) : FStore(count + 8) {
    const auto address = reinterpret_cast<std::uintptr_t>(FStore.data());
    FData = FStore.data() + ((64 - address % 64) % 64) / sizeof(double);
  }
  double* Data() { return FData; }

 private:
  std::vector<double> FStore;
  double* FData;
};

// The spectrum's first value against the sum of the samples, within the
// transform's rounding; after the measured plan as after the quick one.
bool TransformIsRight(std::span<const double> coefficients, int order) {
  const std::size_t n = std::size_t{1} << order;
  TAlignedDoubles in(n), out(n + 2);
  std::fill(in.Data(), in.Data() + n, 0.0);
  std::copy(coefficients.begin(), coefficients.end(), in.Data());
  spl::nspdRealFftNip(in.Data(), reinterpret_cast<spl::DCplx*>(out.Data()), order, spl::NSP_Forw);
  double sum = 0, scale = 0;
  for (const double c : coefficients) {
    sum += c;
    scale += std::fabs(c);
  }
  return std::fabs(out.Data()[0] - sum) <= 8.0 * order * std::numeric_limits<double>::epsilon() * scale &&
         out.Data()[1] == 0.0;
}

// Who measures, or measured, as the line names it.
std::string MeasurerText(spl::TPlanMeasurer measurer) {
  if (measurer == spl::TPlanMeasurer::Helper) return spl::FftwPlannerProgram();
  return "a copy of the program";
}

// The system's reason for an error, in the line's own language (strerror
// follows the program's locale); empty when there is none.
std::string ReasonText(int error) {
  const char* text = error > 0 ? ::strerrordesc_np(error) : nullptr;
  return text != nullptr ? std::string(": ") + text : std::string();
}

// Why a copy measures, after the line's other words: what the environment
// named could not be started, and why, or no helper was found where the
// program looks.
std::string CopyReason(const spl::TFftPlanningStats& stats) {
  if (const std::string named = spl::FftwPlannerNamed(); !named.empty())
    return ", since " + named + ", which " + spl::kFftwPlannerVariable + " names, could not be started" +
           ReasonText(stats.NamedPlannerError);
  return ", for want of orvel_fftw_planner beside it or in " + spl::FftwPlannerDirFromProgram();
}

// How a process ended, by its wait status.
std::string EndText(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (!WIFSIGNALED(status)) return "ended";
  const int number = WTERMSIG(status);
  const char* text = ::sigdescr_np(number);
  return "was ended by signal " + std::to_string(number) + (text != nullptr ? std::string(" (") + text + ")" : "");
}

// Why nothing was measured, after the line's other words: how the program
// that measured last ended, or its guard, where that is known.
std::string NoneMeasuredReason(const spl::TFftPlanningStats& before, const spl::TFftPlanningStats& after) {
  const bool helper = after.HelperRuns > before.HelperRuns;
  if (!helper && after.CopyRuns == before.CopyRuns) return "";
  std::string who = MeasurerText(helper ? spl::TPlanMeasurer::Helper : spl::TPlanMeasurer::OwnCopy);
  if (helper && !spl::FftwPlannerNamed().empty()) who += std::string(", which ") + spl::kFftwPlannerVariable + " names,";
  if (after.MeasurerStatus >= 0) return ": " + who + " " + EndText(after.MeasurerStatus);
  if (after.GuardStatus >= 0) return ": the guard of " + who + " " + EndText(after.GuardStatus);
  return "";
}

}  // namespace

TFftPlanCheck CheckFftPlans(std::span<const double> coefficients) {
  int order = 6;
  while ((std::size_t{1} << order) < 2 * coefficients.size()) ++order;
  const spl::TFftPlanningStats before = spl::FftPlanningStats();
  bool right = TransformIsRight(coefficients, order);
  const bool measured = spl::WaitForFftPlans(kFftPlanWait);
  right = TransformIsRight(coefficients, order) && right;
  const spl::TFftPlanningStats after = spl::FftPlanningStats();

  TFftPlanCheck check;
  check.Right = right;
  const std::string seconds = std::to_string(kFftPlanWait.count()) + " s";
  if (after.WisdomPlans > before.WisdomPlans)
    check.Line = "FFT plans: read from the wisdom file " + spl::FftWisdomFile();
  else if (!measured && after.Measuring != spl::TPlanMeasurer::None)
    check.Line = "FFT plans: quick plans, still being measured by " + MeasurerText(after.Measuring) + " after " +
                 seconds + (after.Measuring == spl::TPlanMeasurer::OwnCopy ? CopyReason(after) : "");
  else if (!measured)
    check.Line = "FFT plans: quick plans, not measured within " + seconds;
  else if (after.ReplacedPlans == before.ReplacedPlans)
    check.Line = "FFT plans: quick plans only, none could be measured" + NoneMeasuredReason(before, after);
  else if (after.HelperRuns > before.HelperRuns)
    check.Line = "FFT plans: measured by " + MeasurerText(spl::TPlanMeasurer::Helper);
  else
    check.Line = "FFT plans: measured by " + MeasurerText(spl::TPlanMeasurer::OwnCopy) + CopyReason(after);
  if (!right) check.Line += "; the transform gave a WRONG spectrum";
  return check;
}

}  // namespace workbench
