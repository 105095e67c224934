// The long forward real transforms' plans: no quick plan of FFTW's real
// transform is made for them, they go by halves meanwhile, on many threads at
// once and planned ahead, and once FFTW's real plan is measured they take it;
// the next start takes it from the wisdom file at its first call.
//
// Both ways round differently in the last bits. Each stays within the
// transforms' norm bound, log2(n) roundings of the spectrum's norm (sqrt(n)
// |x| by Parseval) times a margin of four, so the two lie within twice that
// of each other; within one plan a transform gives the same bits every time.
//
// Covers: platform/spl/Fft.cpp, FftPlanCache.cpp (the put-off plans).
#include <gtest/gtest.h>

#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/spl/Fft.h"
#include "platform/spl/FftPlanCache.h"
#include "platform/spl/FftPlanning.h"
#include "platform/spl/RealLinesFromHalf.h"
#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

namespace spl {
namespace {

namespace fs = std::filesystem;
using orvel::testing::FileBytes;
using orvel::testing::TTempDir;

constexpr int kOrder = HalfComplexRealOrder;
constexpr std::size_t kN = std::size_t{1} << kOrder;

// Doubles from FFTW's allocator, aligned for its SIMD code as the numeric
// core's vectors are.
class TAligned {
 public:
  explicit TAligned(std::size_t doubles) : FData(fftw_alloc_real(doubles)) {}
  ~TAligned() { fftw_free(FData); }
  TAligned(const TAligned&) = delete;
  TAligned& operator=(const TAligned&) = delete;
  double* D() const { return FData; }
  DCplx* C() const { return reinterpret_cast<DCplx*>(FData); }

 private:
  double* FData;
};

void Noise(double* x, std::size_t n, unsigned seed) {
  std::mt19937_64 random(seed);
  std::normal_distribution<double> normal;
  for (std::size_t i = 0; i < n; ++i) x[i] = normal(random);
}

// The norm bound of one n-point transform of x, with a margin of four.
double TransformBound(const double* x, std::size_t n) {
  double norm = 0;
  for (std::size_t i = 0; i < n; ++i) norm += x[i] * x[i];
  return 4 * std::log2(static_cast<double>(n)) * std::numeric_limits<double>::epsilon() *
         std::sqrt(static_cast<double>(n) * norm);
}

double Distance(const double* a, const double* b, std::size_t count) {
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum);
}

bool SameBits(const double* a, const double* b, std::size_t count) {
  return std::memcmp(a, b, count * sizeof(double)) == 0;
}

// The lines by FFTW's own real transform, a plan of its own made here
// before any transform of the test. Under the planner's lock all the same:
// the cache's thread may still be planning for the tests before.
std::vector<double> FftwLines(const double* x) {
  TAligned in(kN + 2), out(kN + 2);
  std::memcpy(in.D(), x, kN * sizeof(double));
  const auto planner = HoldFftwPlanner();
  fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(kN), in.D(), reinterpret_cast<fftw_complex*>(out.D()),
                                        FFTW_ESTIMATE);
  fftw_execute(plan);
  fftw_destroy_plan(plan);
  return {out.D(), out.D() + kN + 2};
}

TFftPlanningStats Since(const TFftPlanningStats& before) {
  TFftPlanningStats d = FftPlanningStats();
  d.QuickPlans -= before.QuickPlans;
  d.WisdomPlans -= before.WisdomPlans;
  d.PutOffPlans -= before.PutOffPlans;
  d.ReplacedPlans -= before.ReplacedPlans;
  return d;
}

// Threads that transform a long real signal at once, none with a plan of
// its own to wait for: the real plan is looked up once and put off, the only
// quick plan made is that of the halves, and every thread's lines are the
// signal's.
TEST(FftPlanning, LongRealTransformsGoByHalvesOnManyThreadsWhileTheirPlanIsPutOff) {
  if (!orvel::testing::InFreshProcess()) return;
  SetFftWisdomFile("");
  TAligned x(kN + 2);
  Noise(x.D(), kN, 3);
  const std::vector<double> expected = FftwLines(x.D());
  const double bound = TransformBound(x.D(), kN);

  const TFftPlanningStats before = FftPlanningStats();
  constexpr int kThreads = 4;
  std::vector<std::unique_ptr<TAligned>> lines;
  for (int t = 0; t < kThreads; ++t) lines.push_back(std::make_unique<TAligned>(kN + 2));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] { nspdRealFftNip(x.D(), lines[static_cast<std::size_t>(t)]->C(), kOrder, NSP_Forw); });
  for (std::thread& thread : threads) thread.join();
  const TFftPlanningStats made = Since(before);
  EXPECT_EQ(made.PutOffPlans, 1);
  EXPECT_EQ(made.QuickPlans, 1);  // the halves' complex transform
  EXPECT_EQ(made.WisdomPlans, 0);
  for (int t = 0; t < kThreads; ++t)
    EXPECT_LE(Distance(lines[static_cast<std::size_t>(t)]->D(), expected.data(), kN + 2), bound) << "thread " << t;
}

// Planned ahead with no wisdom, a long real transform's real plan is looked up
// and put off, and the plan of its halves is made: the transform then finds
// every plan it asks for, and makes none.
TEST(FftPlanning, ALongRealTransformPlannedAheadFindsItsHalvesPlanMade) {
  if (!orvel::testing::InFreshProcess()) return;
  SetFftWisdomFile("");
  TAligned x(kN + 2);
  Noise(x.D(), kN, 5);
  const std::vector<double> expected = FftwLines(x.D());
  const double bound = TransformBound(x.D(), kN);
  const TFftPlanningStats before = FftPlanningStats();
  PlanRealFftAhead(kOrder);
  PlanRealFftAhead(kOrder);
  bool made = false;
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
       !made && std::chrono::steady_clock::now() < end;) {
    made = FftPlanningStats().AheadPlans > before.AheadPlans;
    if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(made) << "no plan made ahead within 2 minutes";
  const TFftPlanningStats ahead = Since(before);
  EXPECT_EQ(ahead.PutOffPlans, 1);
  EXPECT_EQ(ahead.QuickPlans, 1);
  nspdRealFft(x.D(), kOrder, NSP_Forw);
  const TFftPlanningStats after = Since(before);
  EXPECT_EQ(after.PutOffPlans, 1);
  EXPECT_EQ(after.QuickPlans, 1);
  EXPECT_EQ(after.WisdomPlans, 0);
  EXPECT_LE(Distance(x.D(), expected.data(), kN + 2), bound);
}

// An FNV-1a hash of the lines' bits, to tell one start's lines to another.
std::uint64_t Hash(const double* p, std::size_t count) {
  std::uint64_t h = 1469598103934665603ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < count * sizeof(double); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

struct TStartReport {
  std::int64_t PutOff = 0, Replaced = 0, Wisdom = 0;
  std::uint64_t Measured = 0;  // the hash of the lines by the real plan
};

// One start with the wisdom file the environment names: a long real
// transform, its plans measured, the transform again. What the start saw goes
// to the report file.
void TransformLongAsAStart(const char* report) {
  TAligned x(kN + 2), first(kN + 2), second(kN + 2), third(kN + 2);
  Noise(x.D(), kN, 4);
  const double bound = TransformBound(x.D(), kN);
  const TFftPlanningStats before = FftPlanningStats();
  nspdRealFftNip(x.D(), first.C(), kOrder, NSP_Forw);
  ASSERT_TRUE(WaitForFftPlans(std::chrono::minutes(10))) << "the plans were not measured within 10 minutes";
  nspdRealFftNip(x.D(), second.C(), kOrder, NSP_Forw);
  nspdRealFftNip(x.D(), third.C(), kOrder, NSP_Forw);
  const TFftPlanningStats made = Since(before);
  // Whichever way the first call went, the second is within the bound of
  // twice the transform's, and the third has the second's bits.
  EXPECT_LE(Distance(first.D(), second.D(), kN + 2), 2 * bound);
  EXPECT_TRUE(SameBits(second.D(), third.D(), kN + 2));
  // With its plan there from the start, the first call had it too.
  if (made.PutOffPlans == 0) {
    EXPECT_TRUE(SameBits(first.D(), second.D(), kN + 2));
  }
  std::ofstream(report) << made.PutOffPlans << ' ' << made.ReplacedPlans << ' ' << made.WisdomPlans << ' '
                        << Hash(second.D(), kN + 2) << '\n';
}

std::optional<TStartReport> RunALongStart(const fs::path& wisdom, const fs::path& report) {
  if (!orvel::testing::RunThisTestAlone(
          {{"ORVEL_LONG_REAL_START", report.string()}, {"ORVEL_FFTW_WISDOM", wisdom.string()}}))
    return std::nullopt;
  std::istringstream in(FileBytes(report.string()));
  TStartReport r;
  if (!(in >> r.PutOff >> r.Replaced >> r.Wisdom >> r.Measured)) return std::nullopt;
  return r;
}

// Measuring FFTW's real plan of 2^20 points takes 10 to 30 s of a core, three
// times over: this test is a slow one.
TEST(LongRealPlan, TheMeasuredRealPlanTakesOverAndTheNextStartHasItFromTheFirstCall) {
  if (const char* report = std::getenv("ORVEL_LONG_REAL_START")) {
    TransformLongAsAStart(report);
    return;
  }
  const TTempDir dir;
  const fs::path wisdom = dir.Path() / "fftw-wisdom";
  const auto first = RunALongStart(wisdom, dir.Path() / "first");
  ASSERT_TRUE(first.has_value());
  // The real plan was put off, then measured and put in.
  EXPECT_EQ(first->PutOff, 1);
  EXPECT_GE(first->Replaced, 2);  // the halves' complex plan and the real one
  const auto second = RunALongStart(wisdom, dir.Path() / "second");
  ASSERT_TRUE(second.has_value());
  // The wisdom had it: nothing put off, measured or replaced, and the lines
  // have the bits of the first start's measured plan.
  EXPECT_EQ(second->PutOff, 0);
  EXPECT_EQ(second->Replaced, 0);
  EXPECT_EQ(second->Wisdom, 1);
  EXPECT_EQ(second->Measured, first->Measured);
}

}  // namespace
}  // namespace spl
