// Windows by their edge cases: short segments, the Kaiser ends, the cosine
// taper's lengths, the dispatcher's normalisation (by the window's own mean
// for the five types whose gain depends on their parameter), the checks that
// run before any sample changes, the captions and the conjugate extension.
//
// Covers: dsp/SignalWindows.cpp, platform/spl/Windows.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "dsp/SignalUtils.h"
#include "testing/TestSupport.h"

namespace dsp {
namespace {

using numeric::TCplx;
using numeric::TVec;
using orvel::testing::NearRel;
using orvel::testing::NearScaled;
using orvel::testing::Raises;

// Resizes v to a real vector of values.size() samples and copies them in; it returns v so that a
// call can be passed straight into a window routine.
TVec& Real(TVec& v, const std::vector<double>& values) {
  v.Size(static_cast<std::int32_t>(values.size()), false);
  std::copy(values.begin(), values.end(), v.Values());
  return v;
}

// Returns the result of SetVal so that a vector of n ones can be windowed in one expression, as in
// ComputedWindowEdgeCases.
TVec& Ones(TVec& v, int n) {
  v.Size(n, false);
  return v.SetVal(1.0);
}

// Copies DoubleLength() doubles from Values(); for a complex vector these come out as interleaved
// real and imaginary parts, which is how the expected list in ConjExtendCompletesTheSpectrum is
// written.
std::vector<double> Doubles(const TVec& v) { return {v.Values(), v.Values() + v.DoubleLength()}; }

::testing::AssertionResult Near(const std::vector<double>& actual, const std::vector<double>& expected,
                                double tol) {
  // A length mismatch is reported before any value, and only the first value out of tolerance is
  // reported.
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " values, expected " << expected.size();
  for (std::size_t i = 0; i < actual.size(); ++i)
    if (!NearScaled(actual[i], expected[i], tol, 1.0))
      return ::testing::AssertionFailure() << "at " << i << ": " << actual[i] << ", expected " << expected[i];
  return ::testing::AssertionSuccess();
}

using TRoutine = std::function<void(TVec&, std::int32_t, std::int32_t)>;

// Fixing the parameter inside each call gives every routine the same three-argument shape:
// Blackman -0.16, Kaiser 4, Chebyshev 60, taper 50 %, exponent 0.1.
struct TNamedRoutine {
  const char* name;
  TRoutine call;
};

// Built once on first use; the vector keeps the order below, so failure messages come in the same
// order every run.
const std::vector<TNamedRoutine>& Routines() {
  static const std::vector<TNamedRoutine> routines{
      {"Bartlett", [](TVec& v, std::int32_t i, std::int32_t n) { WindowBartlett(v, i, n); }},
      {"Blackman", [](TVec& v, std::int32_t i, std::int32_t n) { WindowBlackman(v, i, n, -0.16); }},
      {"Hamming", [](TVec& v, std::int32_t i, std::int32_t n) { WindowHamming(v, i, n); }},
      {"Hann", [](TVec& v, std::int32_t i, std::int32_t n) { WindowHann(v, i, n); }},
      {"BlackmanExact", [](TVec& v, std::int32_t i, std::int32_t n) { WindowBlackmanExact(v, i, n); }},
      {"BlackmanHarris", [](TVec& v, std::int32_t i, std::int32_t n) { WindowBlackmanHarris(v, i, n); }},
      {"FlatTop", [](TVec& v, std::int32_t i, std::int32_t n) { WindowFlatTop(v, i, n); }},
      {"Kaiser", [](TVec& v, std::int32_t i, std::int32_t n) { WindowKaiser(v, i, n, 4); }},
      {"Chebyshev", [](TVec& v, std::int32_t i, std::int32_t n) { WindowChebyshev(v, i, n, 60); }},
      {"CosineTaper", [](TVec& v, std::int32_t i, std::int32_t n) { WindowCosineTaper(v, i, n, 50); }},
      {"Exponent", [](TVec& v, std::int32_t i, std::int32_t n) { WindowExponent(v, i, n, 0.1); }},
  };
  return routines;
}

// The segment is samples 1 and 2 of {5, 1, 1, 5}, so the outer 5s show that nothing outside the
// segment moves; a factor of 1 means both samples stay as they were.
TEST(SignalWindows, TwoSampleSegments) {
  struct Case {
    const char* name;
    double factor;
  };
  // Library windows leave segments below 3 samples alone; the three-term
  // cosine windows multiply both samples by a0 - a1 + a2.
  const std::vector<Case> cases{{"Bartlett", 1},       {"Blackman", 1},          {"Hamming", 1},
                                {"Hann", 1},           {"BlackmanExact", 0.00687876}, {"BlackmanHarris", 0.0049},
                                {"FlatTop", -0.0417934}, {"Chebyshev", 1}};
  for (const Case& c : cases) {
    for (const auto& r : Routines()) {
      // Only the routines named in cases are checked; Kaiser, CosineTaper and Exponent have no
      // entry here and are skipped.
      if (std::string(r.name) != c.name) continue;
      TVec v;
      Real(v, {5, 1, 1, 5});
      r.call(v, 1, 2);
      EXPECT_TRUE(Near(Doubles(v), {5, c.factor, c.factor, 5}, 1e-15)) << c.name;
    }
  }
}

TEST(SignalWindows, ComputedWindowEdgeCases) {
  TVec v;
  // Length -1 windows the whole vector; with beta 0 the interior is exactly 1, and the ends are 0
  // because Kaiser sets them rather than scales them; tolerance 0 demands exact values.
  EXPECT_TRUE(Near(Doubles(WindowKaiser(Ones(v, 5), 0, -1, 0)), {0, 1, 1, 1, 0}, 0));
  // The expected values are 0.5^(k/2) for k = 0, 1, 2: 1 at the start, falling to the parameter at
  // the last sample.
  EXPECT_TRUE(Near(Doubles(WindowExponent(Ones(v, 3), 0, -1, 0.5)), {1, std::sqrt(0.5), 0.5}, 1e-16));
  struct Taper {
    double percent;
    std::vector<double> expected;
  };
  // Each row rises as 0.5(1 - cos(pi k/m)) for k = 0..m from the segment's start and mirrors at
  // its end: m = 4 at 100 % (0, 0.146, 0.5, 0.854, 1), m = 2 at 60 %, m = 1 at 40 and 20 % (only
  // the two end samples become 0), and no change at 10 and 0 %.
  const std::vector<Taper> tapers{
      {60, {0, 0.5, 1, 1, 1, 1, 1, 1, 0.5, 0}}, {40, {0, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
      {20, {0, 1, 1, 1, 1, 1, 1, 1, 1, 0}},     {10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},      {100, {0, 0.5 * (1 - std::cos(std::numbers::pi / 4)), 0.5, 0.5 * (1 + std::cos(std::numbers::pi / 4)), 1, 1,
                                                  0.5 * (1 + std::cos(std::numbers::pi / 4)), 0.5, 0.5 * (1 - std::cos(std::numbers::pi / 4)), 0}},
  };
  for (const Taper& t : tapers) {
    // Eleven ones with the taper over the first ten, so the last sample checks that the segment's
    // end is respected.
    Ones(v, 11);
    WindowCosineTaper(v, 0, 10, t.percent);
    std::vector<double> expected = t.expected;
    expected.push_back(1);  // the sample after the segment
    EXPECT_TRUE(Near(Doubles(v), expected, 1e-15)) << t.percent << " %";
  }
}

TEST(SignalWindows, KaiserEndsAreSetNotMultiplied) {
  TVec v;
  // Infinity times 0 and NaN times anything give NaN, so exact zeros at both ends show that the
  // end samples are assigned.
  Real(v, {INFINITY, 1, 1, 1, NAN});
  WindowKaiser(v, 0, 5, 3);
  EXPECT_EQ(v.Values()[0], 0.0);
  EXPECT_EQ(v.Values()[4], 0.0);
}

TEST(SignalWindows, ChebyshevPeaksAtOneAndIsSymmetric) {
  // Both even and odd lengths, including 2, must peak within about one ulp of 1 and mirror bit for
  // bit.
  for (int n : {2, 3, 10, 11, 64, 65}) {
    TVec v;
    WindowChebyshev(Ones(v, n), 0, -1, 80);
    EXPECT_TRUE(NearRel(v.Max(), 1.0, 2.3e-16)) << n;
    for (int i = 0; i < n; ++i) EXPECT_EQ(v.Values()[i], v.Values()[n - 1 - i]) << n << " at " << i;
  }
}

// A one-point window has no side lobes to shape: it is the sample itself.
TEST(SignalWindows, ChebyshevOfOneSampleIsOne) {
  for (const double atten : {10.0, 60.0, 140.0}) {
    TVec v;
    Real(v, {7, 2.5, 7});
    // Index 1 and length 1 window only the middle sample; the 7s on both sides check that nothing
    // else is touched.
    WindowChebyshev(v, 1, 1, atten);
    EXPECT_EQ(Doubles(v), (std::vector<double>{7, 2.5, 7})) << atten;
  }
}

TEST(SignalWindows, RefusalsComeBeforeAnySampleChanges) {
  for (const auto& r : Routines()) {
    TVec v;
    Real(v, {1, 2, 3, 4, 5});
    // Index 2 plus length 4 is 6, past the 5 samples.
    EXPECT_TRUE(Raises([&] { r.call(v, 2, 4); }, "Index+Len > Src.Length")) << r.name;
    EXPECT_TRUE(Raises([&] { r.call(v, -1, 4); }, "Index < 0")) << r.name;
    // A negative length other than -1 leaves the samples alone.
    r.call(v, 0, -3);
    // This one check follows all three calls, so it also shows that the two refused calls changed
    // nothing.
    EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 3, 4, 5})) << r.name;
  }
  TVec v;
  Real(v, {1, 2, 3});
  // The percentage is checked before the segment.
  EXPECT_TRUE(Raises([&] { WindowCosineTaper(v, 2, 7, 100.5); }, "not (0 < Percent < 100)"));
  EXPECT_TRUE(Raises([&] { WindowCosineTaper(v, 0, 3, -0.5); }, "not (0 < Percent < 100)"));
  EXPECT_TRUE(Raises([&] { WindowCosineTaper(v, 0, 3, NAN); }, "not (0 < Percent < 100)"));
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 3}));
}

// Expected data come from the plain window scaled by a fixed factor over the same segment, 1..6;
// EXPECT_EQ asks for identical bits, so ApplyWindow must reach exactly these products. Factors do
// not depend on length, e.g. 2 for Hann and 1.85185185, about 1/0.54, for Hamming.
TEST(SignalWindows, ApplyWindowFixedFactors) {
  struct Case {
    TSignalWindowType type;
    double factor;
    std::function<void(TVec&)> window;
  };
  const std::vector<Case> cases{
      {wtRectangular, 1.0, [](TVec&) {}},
      {wtHanning, 2.0, [](TVec& v) { WindowHann(v, 1, 6); }},
      {wtBartlet, 2.0, [](TVec& v) { WindowBartlett(v, 1, 6); }},
      {wtHamming, 1.85185185, [](TVec& v) { WindowHamming(v, 1, 6); }},
      {wtFlatTop, 3.55790978, [](TVec& v) { WindowFlatTop(v, 1, 6); }},
      {wtBlackmanHarris, 2.362782, [](TVec& v) { WindowBlackmanHarris(v, 1, 6); }},
      {wtBlackmanExact, 2.344168, [](TVec& v) { WindowBlackmanExact(v, 1, 6); }},
      {static_cast<TSignalWindowType>(12), 1.0, [](TVec&) {}},
  };
  // The first and last samples lie outside the segment and must come back unchanged.
  const std::vector<double> data{7, 1, -2, 3, -4, 5, -6, 9};
  for (const Case& c : cases) {
    TVec applied, expected;
    Real(applied, data);
    ApplyWindow(applied, c.type, true, 0, 1, 6);
    Real(expected, data);
    c.window(expected);
    expected.Scale(c.factor, 1, 6);
    EXPECT_EQ(Doubles(applied), Doubles(expected)) << int(c.type);
  }
}

TEST(SignalWindows, ApplyWindowNormalisesByTheWindowsOwnMean) {
  struct Case {
    TSignalWindowType type;
    double param;
  };
  const std::vector<Case> cases{
      {wtBlackman, -0.16}, {wtCosineTappered, 0}, {wtKaiser, 6}, {wtChebyshev, 70}, {wtExponent, 0.2}};
  // For these five types the factor is the window's own mean over the segment, so an odd n of 33
  // is fine for every parameter.
  const int n = 33;
  for (const Case& c : cases) {
    // A segment of ones ends with mean 1.
    TVec ones;
    Ones(ones, n);
    ApplyWindow(ones, c.type, true, c.param, 0, -1);
    EXPECT_TRUE(NearRel(ones.Mean(), 1.0, 1e-14)) << int(c.type);
    // A signal of zero mean gets the same factor, not an infinite one.
    TVec ac;
    ac.Size(n + 2, false);
    // Alternating ±1 from index 0, so the segment starting at index 1 begins with -1, hence the
    // sign flip in the expectation below.
    for (int i = 0; i < n + 2; ++i) ac.Values()[i] = i % 2 == 0 ? 1.0 : -1.0;
    ApplyWindow(ac, c.type, true, c.param, 1, n);
    // Each sample equals ±ones[i], so the factor depends on the window alone and not on this
    // signal, whose mean is near zero.
    for (int i = 0; i < n; ++i)
      EXPECT_TRUE(NearRel(ac.Values()[i + 1], (i % 2 == 0 ? -1.0 : 1.0) * ones.Values()[i], 1e-15))
          << int(c.type) << " at " << i;
    EXPECT_EQ(ac.Values()[0], 1.0);
    // Index n + 1 = 34 is even, so the sample after the segment must still be 1.
    EXPECT_EQ(ac.Values()[n + 1], (n + 1) % 2 == 0 ? 1.0 : -1.0);
    // Complex data are normalised too, both parts by one factor.
    TVec z;
    z.Size(n, true);
    z.SetVal(TCplx{2, -1});
    ApplyWindow(z, c.type, true, c.param, 0, -1);
    for (int i = 0; i < n; ++i) {
      EXPECT_TRUE(NearRel(z.CValues()[i].Re, 2 * ones.Values()[i], 1e-15)) << int(c.type);
      EXPECT_TRUE(NearRel(z.CValues()[i].Im, -ones.Values()[i], 1e-15)) << int(c.type);
    }
  }
  // A window of zeros (Kaiser over two samples) is not scaled into NaN.
  TVec two;
  Real(two, {4, 5});
  ApplyWindow(two, wtKaiser, true, 3, 0, -1);
  EXPECT_EQ(Doubles(two), (std::vector<double>{0, 0}));
}

TEST(SignalWindows, ApplyWindowChecksBeforeWindowing) {
  for (TSignalWindowType type : {wtHanning, wtKaiser, wtExponent, wtRectangular}) {
    TVec v;
    Real(v, {1, 2, 3, 4, 5});
    // Index 6 is not negative, so the same message for the next call means a length of -1 taken
    // from index 6 of 5 samples counts as not positive.
    EXPECT_TRUE(Raises([&] { ApplyWindow(v, type, true, 0.5, 0, -2); }, "(Len <= 0) or (Index < 0)"));
    EXPECT_TRUE(Raises([&] { ApplyWindow(v, type, true, 0.5, 6, -1); }, "(Len <= 0) or (Index < 0)"));
    EXPECT_TRUE(Raises([&] { ApplyWindow(v, type, true, 0.5, 3, 4); }, "Index+Len > Src.Length"));
    // Rectangular is in the loop too, so even the type that changes nothing refuses bad segments.
    EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 3, 4, 5}));
  }
}

TEST(SignalWindows, Captions) {
  const std::vector<std::string> captions{"Rectangular",  "Hanning",         "Hamming", "Flat top",
                                          "Bartlet",      "Blackman",        "Blackman-Harris",
                                          "Blackman exact", "Cosine tappered", "Kaiser",  "Chebyshev",
                                          "Exponent down"};
  // Types 0..11 map to captions in enum order; 12, one past the last, gets an empty caption.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(WindowCaption(static_cast<TSignalWindowType>(i)), captions[i]);
  EXPECT_EQ(WindowCaption(static_cast<TSignalWindowType>(12)), "");
}

TEST(SignalWindows, ConjExtendCompletesTheSpectrum) {
  // The spectrum of 8 real samples: the full one is the complex FFT of the signal.
  const std::vector<double> x{1, -2, 3.5, 0.25, -1, 4, 2, -3};
  TVec signal, half, full;
  Real(signal, x);
  half.FFT(signal);
  // The transform of 8 real samples holds 4 complex bins.
  ASSERT_EQ(half.Length(), 4);
  full.Size(8, true);
  for (int i = 0; i < 8; ++i) full.CValues()[i] = TCplx{x[i], 0};
  full.FFT();
  ConjExtend(half);
  ASSERT_EQ(half.Length(), 8);
  for (int k = 0; k < 8; ++k) {
    EXPECT_TRUE(NearScaled(half.CValues()[k].Re, full.CValues()[k].Re, 1e-14, 10)) << k;
    EXPECT_TRUE(NearScaled(half.CValues()[k].Im, full.CValues()[k].Im, 1e-14, 10)) << k;
  }
  // Without a known half-rate bin, bin M is 0; the first M bins are kept.
  TVec z;
  z.Size(4, true);
  for (int i = 0; i < 4; ++i) z.CValues()[i] = TCplx{double(i + 1), double(-i)};
  ConjExtend(z);
  ASSERT_EQ(z.Length(), 8);
  // Bins 0..3 are kept, bin 4 is 0, and bin k above 4 is the conjugate of bin 8 - k: bin 5 =
  // conj(bin 3) = (4, 3), bin 7 = conj(bin 1) = (2, 1).
  const std::vector<double> expected{1, 0, 2, -1, 3, -2, 4, -3, 0, 0, 4, 3, 3, 2, 2, 1};
  EXPECT_EQ(Doubles(z), expected);
  TVec empty, real;
  empty.Size(0, false);
  // An empty vector extends to an empty one without raising.
  EXPECT_EQ(ConjExtend(empty).Length(), 0);
  Real(real, {1, 2});
  EXPECT_TRUE(Raises([&] { ConjExtend(real); }, "not Src.Complex"));
}

TEST(SignalWindows, BesselI0Values) {
  EXPECT_EQ(BesselI0(0), 1.0);
  // The series in extended precision rounds to the double nearest I0(1) =
  // 1.26606587775200833560...; 1.2660658777520082 lies a unit lower and farther.
  EXPECT_EQ(BesselI0(1), 1.2660658777520084);
  // I0 is even, so -1 must give the same bits as 1.
  EXPECT_EQ(BesselI0(-1), 1.2660658777520084);
}

}  // namespace
}  // namespace dsp
