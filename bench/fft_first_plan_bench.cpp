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
// take turns run by run. In a side the first transforms run on the pinned
// core, and the measuring (the planner's thread and any process it starts) on
// the other cores, so that the figures are waits for the planner, not two
// programs sharing a core. Each first transform's spectrum is checked against
// its input (the sum of the samples is the spectrum's first value).
//
//   fft_first_plan_bench [--cpu=N] [--runs=R]
//       --cpu=N   the core of the first transforms: by default the last one
//                 this process may use
//       --runs=R  runs of each side (default 5)
//   fft_first_plan_bench --side=alone|measuring [--cpu=N]
//       one side (what the above starts): prints "first <case> <seconds>",
//       "still measuring <0|1>" and "wrong <case>" for a spectrum that is off
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
#include "Spread.h"
#include "platform/spl/Fft.h"
#include "platform/spl/FftPlanning.h"

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kMeasuredOrder = 22;

// The first transforms timed while 2^22 is measured: sizes no other call of a
// side uses.
struct TCase {
  const char* Key;
  int Order;  // 2^Order points; the cosine transform takes 2^Order + 7
  enum { Complex, Real, Cosine } Kind;
};
const TCase kCases[] = {
    {"complex-2^13", 13, TCase::Complex}, {"real-2^14", 14, TCase::Real},     {"complex-2^11", 11, TCase::Complex},
    {"real-2^10", 10, TCase::Real},       {"cosine-2^12+7", 12, TCase::Cosine},
};

double Seconds(TClock::duration d) { return std::chrono::duration<double>(d).count(); }

// One first transform of the case, timed; false in wrong when its spectrum's
// first value is not the sum of its samples within rounding.
double FirstTransform(const TCase& c, bool& wrong) {
  const int n = (1 << c.Order) + (c.Kind == TCase::Cosine ? 7 : 0);
  const auto un = static_cast<std::size_t>(n);
  std::vector<double> x(2 * un + 2), y(2 * un + 2);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::sin(0.37 * static_cast<double>(i)) + 0.25;
  const TClock::time_point start = TClock::now();
  switch (c.Kind) {
    case TCase::Complex:
      spl::nspzFftNip(reinterpret_cast<const spl::DCplx*>(x.data()), reinterpret_cast<spl::DCplx*>(y.data()), c.Order,
                      spl::NSP_Forw);
      break;
    case TCase::Real:
      spl::nspdRealFftNip(x.data(), reinterpret_cast<spl::DCplx*>(y.data()), c.Order, spl::NSP_Forw);
      break;
    case TCase::Cosine:
      spl::nspdDct(x.data(), y.data(), n, 1);
      break;
  }
  const double took = Seconds(TClock::now() - start);
  // The first value: the sum of the samples (of the real parts of a complex
  // input); the orthonormal cosine transform's is that over sqrt(n).
  double sum = 0, scale = 0;
  for (std::size_t i = 0; i < un; ++i) {
    const double v = c.Kind == TCase::Complex ? x[2 * i] : x[i];
    sum += v;
    scale += std::fabs(v);
  }
  const double first = c.Kind == TCase::Cosine ? y[0] * std::sqrt(static_cast<double>(n)) : y[0];
  wrong = !(std::fabs(first - sum) <= 64.0 * std::numeric_limits<double>::epsilon() * scale * c.Order);
  return took;
}

int Side(bool measuring, int cpu) {
  spl::SetFftWisdomFile("");
  // FFTW's own start-up, which a first transform of a program pays once,
  // falls on neither side's figures.
  bool unused = false;
  FirstTransform({"complex-2^5", 5, TCase::Complex}, unused);
  if (measuring) {
    // The 2^22 transform, and with it the planner's thread and the measuring
    // it starts, away from the pinned core.
    std::atomic<bool> asked{false};
    std::thread([cpu, &asked] {
      if (!orvel_bench::AvoidCpu(cpu)) return;
      bool wrong = false;
      FirstTransform({"complex-2^22", kMeasuredOrder, TCase::Complex}, wrong);
      asked = true;
      spl::WaitForFftPlans();  // starts the measuring at once
    }).detach();
    while (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Past the measuring's start, which takes milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  if (!orvel_bench::PinTo(cpu)) {
    std::fprintf(stderr, "fft_first_plan_bench: cannot pin to CPU %d\n", cpu);
    return 1;
  }
  // The warm-up's plan is measured within milliseconds, before these.
  const auto replaced = spl::FftPlanningStats().ReplacedPlans;
  for (const TCase& c : kCases) {
    bool wrong = false;
    std::printf("first %s %.9e\n", c.Key, FirstTransform(c, wrong));
    if (wrong) std::printf("wrong %s\n", c.Key);
  }
  // Measuring 2^22 takes seconds: it must not have ended before the last of
  // the first transforms did, else they were not timed while it ran (or they
  // waited for it).
  if (measuring) std::printf("still measuring %d\n", spl::FftPlanningStats().ReplacedPlans == replaced ? 1 : 0);
  std::fflush(stdout);
  // The measuring dies with the process.
  std::_Exit(0);
}

// Runs one side in a process of its own; its output.
std::string RunSide(const std::string& side, int cpu, bool noHelper) {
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
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; spawned && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  if (spawned) waitpid(pid, nullptr, 0);
  return text;
}

int Run(int cpu, int runs) {
  struct TSideSpec {
    const char* Name;
    const char* Side;
    bool NoHelper;
  };
  const TSideSpec sides[] = {{"alone", "alone", false}, {"helper", "measuring", false}, {"no helper", "measuring", true}};
  std::map<std::string, std::map<std::string, std::vector<double>>> times;  // side, case
  std::map<std::string, int> notMeasuring, wrong;
  for (int run = 0; run < runs; ++run) {
    for (int k = 0; k < 3; ++k) {
      const TSideSpec& s = sides[(run + k) % 3];
      const std::string output = RunSide(s.Side, cpu, s.NoHelper);
      std::size_t begin = 0;
      for (std::size_t end; (end = output.find('\n', begin)) != std::string::npos; begin = end + 1) {
        const std::string line = output.substr(begin, end - begin);
        char key[64];
        double seconds = 0;
        int still = 0;
        if (std::sscanf(line.c_str(), "first %63s %lf", key, &seconds) == 2) times[s.Name][key].push_back(seconds);
        if (std::sscanf(line.c_str(), "still measuring %d", &still) == 1 && still == 0) ++notMeasuring[s.Name];
        if (line.rfind("wrong ", 0) == 0) ++wrong[s.Name];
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
  for (const TSideSpec& s : sides) {
    if (notMeasuring[s.Name] > 0)
      std::printf("%s: in %d runs the measuring of 2^%d ended before the first transforms did\n", s.Name,
                  notMeasuring[s.Name], kMeasuredOrder);
    if (wrong[s.Name] > 0) std::printf("%s: %d spectra were WRONG\n", s.Name, wrong[s.Name]);
  }
  return 0;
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
  if (side == "alone" || side == "measuring") return Side(side == "measuring", cpu);
  if (!side.empty() || runs < 1) {
    std::fprintf(stderr, "fft_first_plan_bench: --side is alone or measuring, --runs 1 or more\n");
    return 2;
  }
  return Run(cpu, runs);
}
