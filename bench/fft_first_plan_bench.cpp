// First transforms of new sizes while another size is being measured: how
// long the first transform of a size the planner has not seen takes while the
// plan of 2^22 points (a four-million-bar spectrum) is measured, beside the
// same first transforms with nothing measured, which take what a quick
// (FFTW_ESTIMATE) plan takes to make, plus one transform. The measuring is
// done by the helper, or, where the helper cannot start (ORVEL_FFTW_PLANNER
// naming no program), by whatever stands in for it: a copy of the program
// today, the planner of the process itself before.
//
// Each run of a side is a process of its own, since a size is new only once
// per process: "alone" (nothing measured), "helper" and "no helper". Sides
// take turns run by run. Every side starts alike: the 2^22 transform's quick
// plan made away from the pinned core; the measuring sides then wait until
// the planner measures it, as in a program (a second after the first quick
// plan, at idle priority), the side alone does not. The planner's thread and
// the process it starts stay off the pinned core too, so that the figures
// are waits for the planner, not two programs sharing a core. Once timed, every bin of every spectrum (the
// 2^22 one's too) is checked against a transform in long double
// (ReferenceTransforms.h); a side with a wrong one fails, and so does the
// benchmark.
//
//   fft_first_plan_bench [--cpu=N] [--runs=R]
//       --cpu=N   the core of the first transforms: by default the last one
//                 this process may use
//       --runs=R  runs of each side (default 5)
//   fft_first_plan_bench --side=alone|measuring [--cpu=N]
//       one side (what the above starts): prints "first <case> <seconds>",
//       "still measuring <0|1>" (a measuring side: the process that measures
//       2^22 was still at it when the last first transform ended) or
//       "nothing measured <0|1>" (the side alone), "checked <case> <ratio>"
//       (the largest error of a bin over its bound) and "wrong <case> ..." for
//       a spectrum that is off; exit status 1 after a wrong one
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "CpuPinning.h"
#include "ReferenceTransforms.h"
#include "Spread.h"
#include "platform/spl/Fft.h"
#include "platform/spl/FftPlanning.h"
#include "platform/spl/FftwPlannerProcess.h"

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kMeasuredOrder = 22;

struct TCase {
  const char* Key;
  int Order;  // 2^Order points; the cosine transform takes 2^Order + 7
  enum { Complex, Real, Cosine } Kind;
  int Length() const { return (1 << Order) + (Kind == Cosine ? 7 : 0); }
};

// The first transforms timed while 2^22 is measured: sizes no other call of a
// side uses.
const TCase kCases[] = {
    {"complex-2^13", 13, TCase::Complex}, {"real-2^14", 14, TCase::Real},     {"complex-2^11", 11, TCase::Complex},
    {"real-2^10", 10, TCase::Real},       {"cosine-2^12+7", 12, TCase::Cosine},
};
const TCase kMeasured = {"complex-2^22", kMeasuredOrder, TCase::Complex};

double Seconds(TClock::duration d) { return std::chrono::duration<double>(d).count(); }

// One transform of a case: its input and spectrum, kept to be checked once
// the timing is done, and how long it took.
struct TTransform {
  const TCase* Case = nullptr;
  std::vector<double> In, Out;
  double Took = 0;
};

// A case's input, and room for its spectrum.
TTransform Prepared(const TCase& c) {
  const auto n = static_cast<std::size_t>(c.Length());
  TTransform t{&c, std::vector<double>(2 * n + 2), std::vector<double>(2 * n + 2), 0};
  for (std::size_t i = 0; i < t.In.size(); ++i) t.In[i] = std::sin(0.37 * static_cast<double>(i)) + 0.25;
  return t;
}

// The transform, timed.
void Transform(TTransform& t) {
  const TCase& c = *t.Case;
  const TClock::time_point start = TClock::now();
  switch (c.Kind) {
    case TCase::Complex:
      spl::nspzFftNip(reinterpret_cast<const spl::DCplx*>(t.In.data()), reinterpret_cast<spl::DCplx*>(t.Out.data()),
                      c.Order, spl::NSP_Forw);
      break;
    case TCase::Real:
      spl::nspdRealFftNip(t.In.data(), reinterpret_cast<spl::DCplx*>(t.Out.data()), c.Order, spl::NSP_Forw);
      break;
    case TCase::Cosine:
      spl::nspdDct(t.In.data(), t.Out.data(), c.Length(), 1);
      break;
  }
  t.Took = Seconds(TClock::now() - start);
}

// The largest error of the spectrum's bins, over what the transform's
// rounding allows, and its bin: above 1 the spectrum is wrong. The bound is
// the normwise one of a fast transform (Higham, Accuracy and Stability of
// Numerical Algorithms, 2nd ed., Thm. 24.2: ||y' - y|| <= log2(n) eta ||y||
// to first order, eta = mu + gamma_4 (sqrt 2 + mu), 3 to 4 eps with
// twiddles good to an ulp), with room for FFTW's other algorithms: 8 log2(n)
// eps ||y||. No bin's error exceeds the norm of all of them. The spectrum's
// norm is the input's times sqrt(n) for the Fourier transforms (Parseval),
// the input's for the orthonormal cosine transform.
struct TCheck {
  double Ratio = 0;
  std::size_t Bin = 0;
};

TCheck Check(const TTransform& t) {
  const TCase& c = *t.Case;
  const auto n = static_cast<std::size_t>(c.Length());
  const bool complex = c.Kind == TCase::Complex;
  long double energy = 0;
  for (std::size_t i = 0; i < (complex ? 2 * n : n); ++i) energy += static_cast<long double>(t.In[i]) * t.In[i];
  std::vector<orvel_bench::TLongComplex> reference;
  std::size_t bins = n;
  long double norm = std::sqrt(energy);
  if (c.Kind == TCase::Cosine) {
    const std::vector<long double> x(t.In.begin(), t.In.begin() + static_cast<std::ptrdiff_t>(n));
    for (const long double v : orvel_bench::ReferenceDct(x)) reference.push_back({v, 0});
  } else {
    std::vector<orvel_bench::TLongComplex> x(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = complex ? orvel_bench::TLongComplex{t.In[2 * i], t.In[2 * i + 1]}
                                                       : orvel_bench::TLongComplex{t.In[i], 0};
    reference = orvel_bench::ReferenceFft(std::move(x));
    norm *= std::sqrt(static_cast<long double>(n));
    if (!complex) bins = n / 2 + 1;  // the real spectrum's stored half
  }
  const long double bound = 8 * std::log2(static_cast<long double>(n)) * std::numeric_limits<double>::epsilon() * norm;
  TCheck worst;
  for (std::size_t k = 0; k < bins; ++k) {
    const long double re = c.Kind == TCase::Cosine ? t.Out[k] : t.Out[2 * k];
    const long double im = c.Kind == TCase::Cosine ? 0 : t.Out[2 * k + 1];
    const auto ratio = static_cast<double>(std::hypot(re - reference[k].Re, im - reference[k].Im) / bound);
    // A NaN is as wrong as can be.
    if (!(ratio <= worst.Ratio)) worst = {std::isnan(ratio) ? std::numeric_limits<double>::infinity() : ratio, k};
  }
  return worst;
}

// Ends a side: a helper it started ends with it.
[[noreturn]] void EndSide(int status) {
  std::fflush(stdout);
  spl::EndPlanMeasuring();
  std::_Exit(status);
}

[[noreturn]] void Side(bool measuring, int cpu) {
  spl::SetFftWisdomFile("");
  // Every input is made first: the planner measures a quick plan a second
  // after it was made, and on the side alone none may be measured before the
  // first transforms have ended.
  TTransform measured = Prepared(kMeasured);
  std::vector<TTransform> firsts;
  for (const TCase& c : kCases) firsts.push_back(Prepared(c));
  const TCase warmUp{"complex-2^5", 5, TCase::Complex};
  TTransform warm = Prepared(warmUp);
  // Away from the pinned core: the first transform, which starts the
  // planner's thread (and with it the measuring, which inherits its cores),
  // then the 2^22 one; on every side, so that every side times its first
  // transforms beside the same quick plan. That first transform takes FFTW's
  // own start-up, which a program pays once, off the figures too.
  std::atomic<int> made{0};  // 1 made, -1 not (no core to run it on)
  std::thread([cpu, &warm, &measured, &made] {
    if (!orvel_bench::AvoidCpu(cpu)) {
      made = -1;
      return;
    }
    Transform(warm);
    Transform(measured);
    made = 1;
  }).detach();
  for (const auto end = TClock::now() + std::chrono::minutes(1); made == 0 && TClock::now() < end;)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (made != 1) {
    std::fprintf(stderr, "fft_first_plan_bench: the 2^%d transform was not made off CPU %d\n", kMeasuredOrder, cpu);
    EndSide(1);
  }
  // The measuring sides wait for the planner to start measuring, as it does
  // in a program: a second after the first quick plan, at idle priority
  // (nobody waits for the plans). The side alone starts its first transforms
  // before that.
  if (measuring) {
    for (const auto end = TClock::now() + std::chrono::minutes(1);
         spl::FftPlanningStats().Measuring == spl::TPlanMeasurer::None && TClock::now() < end;)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Past the measuring's start-up, which takes milliseconds; the side alone
  // waits as long.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  if (!orvel_bench::PinTo(cpu)) {
    std::fprintf(stderr, "fft_first_plan_bench: cannot pin to CPU %d\n", cpu);
    EndSide(1);
  }
  const spl::TFftPlanningStats before = spl::FftPlanningStats();
  for (TTransform& t : firsts) {
    Transform(t);
    std::printf("first %s %.9e\n", t.Case->Key, t.Took);
  }
  // Measuring 2^22 takes seconds: the process that measures it must not have
  // ended before the last of the first transforms did, else they were not
  // timed while it ran (or they waited for it). Nothing may have measured on
  // the side alone.
  const spl::TFftPlanningStats after = spl::FftPlanningStats();
  const auto runs = [](const spl::TFftPlanningStats& s) { return s.HelperRuns + s.CopyRuns; };
  if (measuring)
    std::printf("still measuring %d\n", runs(after) == runs(before) && after.Measuring != spl::TPlanMeasurer::None);
  else
    std::printf("nothing measured %d\n",
                runs(after) == 0 && after.Measuring == spl::TPlanMeasurer::None && after.ReplacedPlans == 0);
  firsts.push_back(std::move(measured));
  bool wrong = false;
  for (const TTransform& t : firsts) {
    const TCheck check = Check(t);
    std::printf("checked %s %.3g\n", t.Case->Key, check.Ratio);
    if (check.Ratio <= 1) continue;
    std::printf("wrong %s: bin %zu is off by %.3g times the rounding bound\n", t.Case->Key, check.Bin, check.Ratio);
    wrong = true;
  }
  EndSide(wrong ? 1 : 0);
}

// One run of a side: its output, and its exit status (-1 when it could not
// be started, a signal ended it or it ran past its time).
struct TSideRun {
  std::string Output;
  int Status = -1;
};

// A side ends within seconds, the check of its 2^22-point spectrum taking the
// longest; one still running after this long is killed.
constexpr auto kSideLimit = std::chrono::minutes(10);

// Runs one side in a process of its own.
TSideRun RunSide(const std::string& side, int cpu, bool noHelper) {
  std::vector<std::string> args{"fft_first_plan_bench", "--side=" + side, "--cpu=" + std::to_string(cpu)};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("ORVEL_FFTW_PLANNER=", 0) != 0) environment.emplace_back(*e);
  if (noHelper) environment.emplace_back("ORVEL_FFTW_PLANNER=/nonexistent/orvel_fftw_planner");
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  TSideRun run;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  bool killed = false;
  char buffer[4096];
  pollfd end{out[0], POLLIN, 0};
  for (const auto deadline = TClock::now() + kSideLimit; spawned;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    const int ready = left <= 0 ? 0 : poll(&end, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    const ssize_t n = ready < 0 ? -1 : read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.Output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  if (spawned && waitpid(pid, &status, 0) == pid && !killed && WIFEXITED(status)) run.Status = WEXITSTATUS(status);
  return run;
}

int Run(int cpu, int runs) {
  struct TSideSpec {
    const char* Name;
    const char* Side;
    bool NoHelper;
  };
  const TSideSpec sides[] = {{"alone", "alone", false}, {"helper", "measuring", false}, {"no helper", "measuring", true}};
  std::map<std::string, std::map<std::string, std::vector<double>>> times;  // side, case
  std::map<std::string, int> notMeasuring, measuredAlone, wrong, failed;
  double largestRatio = 0;
  for (int run = 0; run < runs; ++run) {
    for (int k = 0; k < 3; ++k) {
      const TSideSpec& s = sides[(run + k) % 3];
      const TSideRun side = RunSide(s.Side, cpu, s.NoHelper);
      int wrongHere = 0;
      std::size_t begin = 0;
      for (std::size_t end; (end = side.Output.find('\n', begin)) != std::string::npos; begin = end + 1) {
        const std::string line = side.Output.substr(begin, end - begin);
        char key[64];
        double value = 0;
        int flag = 0;
        if (std::sscanf(line.c_str(), "first %63s %lf", key, &value) == 2) times[s.Name][key].push_back(value);
        if (std::sscanf(line.c_str(), "checked %63s %lf", key, &value) == 2)
          largestRatio = std::max(largestRatio, value);
        if (std::sscanf(line.c_str(), "still measuring %d", &flag) == 1 && flag == 0) ++notMeasuring[s.Name];
        if (std::sscanf(line.c_str(), "nothing measured %d", &flag) == 1 && flag == 0) ++measuredAlone[s.Name];
        if (line.rfind("wrong ", 0) == 0) {
          std::printf("%s, run %d: %s\n", s.Name, run + 1, line.c_str());
          ++wrongHere;
        }
      }
      wrong[s.Name] += wrongHere;
      if (side.Status != 0 && wrongHere == 0) {
        std::printf("%s, run %d: the side failed (exit status %d)\n", s.Name, run + 1, side.Status);
        ++failed[s.Name];
      }
    }
  }
  std::printf("First transforms of new sizes on CPU %d, while 2^%d points are measured; %d runs of each side\n", cpu,
              kMeasuredOrder, runs);
  std::printf("ms, median [q1, q3] of the runs\n");
  std::printf("%-16s %26s %26s %26s\n", "case", "alone", "helper", "no helper");
  for (const TCase& c : kCases) {
    std::printf("%-16s", c.Key);
    for (const TSideSpec& s : sides) {
      const orvel_bench::TSpread spread = orvel_bench::SpreadOf(times[s.Name][c.Key]);
      std::printf(" %9.3f [%6.3f, %6.3f]", spread.Median * 1e3, spread.Q1 * 1e3, spread.Q3 * 1e3);
    }
    std::printf("\n");
  }
  std::printf("every bin of every spectrum checked: the largest error is %.3g of its rounding bound\n", largestRatio);
  int failures = 0;
  for (const TSideSpec& s : sides) {
    if (notMeasuring[s.Name] > 0)
      std::printf("%s: in %d runs the measuring of 2^%d ended before the first transforms did\n", s.Name,
                  notMeasuring[s.Name], kMeasuredOrder);
    if (measuredAlone[s.Name] > 0)
      std::printf("%s: in %d runs a plan was measured meanwhile\n", s.Name, measuredAlone[s.Name]);
    if (wrong[s.Name] > 0) std::printf("%s: %d spectra were WRONG\n", s.Name, wrong[s.Name]);
    if (failed[s.Name] > 0) std::printf("%s: %d runs FAILED\n", s.Name, failed[s.Name]);
    failures += wrong[s.Name] + failed[s.Name];
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string side;
  int cpu = orvel_bench::LastAllowedCpu();
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--side=", 0) == 0) {
      side = a.substr(7);
    } else if (a.rfind("--cpu=", 0) == 0) {
      cpu = std::atoi(a.c_str() + 6);
    } else if (a.rfind("--runs=", 0) == 0) {
      runs = std::atoi(a.c_str() + 7);
    } else {
      std::fprintf(stderr, "usage: fft_first_plan_bench [--cpu=N] [--runs=R]\n");
      return 2;
    }
  }
  if (side == "alone" || side == "measuring") Side(side == "measuring", cpu);
  if (!side.empty() || runs < 1) {
    std::fprintf(stderr, "fft_first_plan_bench: --side is alone or measuring, --runs 1 or more\n");
    return 2;
  }
  return Run(cpu, runs);
}
