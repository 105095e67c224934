// The windows against their defining formulas (evaluated with numpy) and
// against scipy.signal.windows where the definitions coincide, the Chebyshev
// window against the exact Dolph-Chebyshev window that scipy's chebwin
// computes, through the table data/windows_oracle.txt made by
// data/gen_windows_oracle.py. Each
// window runs over a segment inside a longer vector, real and complex, so
// that the samples around the segment are seen to keep their values.
//
// Covers: dsp/SignalWindows.cpp, platform/spl/Windows.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "dsp/SignalUtils.h"
#include "numeric/tests/OracleLines.h"
#include "testing/TestSupport.h"

namespace dsp {
namespace {

using numeric::TVec;
using numeric::testutil::OracleNumbers;
using numeric::testutil::ReadOracleLines;
using orvel::testing::NearScaled;

using TWindowCall = std::function<void(TVec&, std::int32_t, std::int32_t, double)>;

const std::map<std::string, TWindowCall>& Windows() {
  static const std::map<std::string, TWindowCall> windows{
      {"Bartlett", [](TVec& v, std::int32_t i, std::int32_t n, double) { WindowBartlett(v, i, n); }},
      {"Blackman", [](TVec& v, std::int32_t i, std::int32_t n, double p) { WindowBlackman(v, i, n, p); }},
      {"Hamming", [](TVec& v, std::int32_t i, std::int32_t n, double) { WindowHamming(v, i, n); }},
      {"Hann", [](TVec& v, std::int32_t i, std::int32_t n, double) { WindowHann(v, i, n); }},
      {"BlackmanExact", [](TVec& v, std::int32_t i, std::int32_t n, double) { WindowBlackmanExact(v, i, n); }},
      {"BlackmanHarris", [](TVec& v, std::int32_t i, std::int32_t n, double) { WindowBlackmanHarris(v, i, n); }},
      {"FlatTop", [](TVec& v, std::int32_t i, std::int32_t n, double) { WindowFlatTop(v, i, n); }},
      {"Kaiser", [](TVec& v, std::int32_t i, std::int32_t n, double p) { WindowKaiser(v, i, n, p); }},
      {"KaiserInterior", [](TVec& v, std::int32_t i, std::int32_t n, double p) { WindowKaiser(v, i, n, p); }},
      {"Chebyshev", [](TVec& v, std::int32_t i, std::int32_t n, double p) { WindowChebyshev(v, i, n, p); }},
      {"CosineTaper", [](TVec& v, std::int32_t i, std::int32_t n, double p) { WindowCosineTaper(v, i, n, p); }},
      {"Exponent", [](TVec& v, std::int32_t i, std::int32_t n, double p) { WindowExponent(v, i, n, p); }},
  };
  return windows;
}

// The Chebyshev window's spectrum comes in extended precision; what is left
// is the double sum over it, (n-1)/2 products of at most a few ulps each,
// which at the 1 025 points of the table grows to about 1e-14 of the peak:
// 1e-12 leaves a margin of 100.
constexpr double kChebyshevTolerance = 1e-12;
constexpr double kFormulaTolerance = 4e-15;

TEST(SignalWindowsOracle, WindowsMatchTheirFormulasAndScipy) {
  const auto cases = ReadOracleLines("windows_oracle.txt");
  ASSERT_GT(cases.size(), 200u);
  int checked = 0;
  for (const auto& c : cases) {
    if (c[0] == "i0") continue;
    const std::string& name = c[1];
    const double param = std::stod(c[2]);
    const int n = std::stoi(c[3]);
    const std::vector<double> expected = OracleNumbers(c[4]);
    ASSERT_EQ(static_cast<int>(expected.size()), n);
    const bool interiorOnly = name == "KaiserInterior";
    const double tol = name == "Chebyshev" ? kChebyshevTolerance : kFormulaTolerance;
    for (const bool complex : {false, true}) {
      // The segment sits at 2 .. n+1 of n + 5 elements of value 3 (complex: 3 - 2i).
      const int index = 2, total = n + 5;
      TVec v;
      v.Size(total, complex);
      if (complex)
        v.SetVal(numeric::TCplx{3, -2});
      else
        v.SetVal(3.0);
      Windows().at(name)(v, index, n, param);
      const std::string what = c[0] + " " + name + "(" + c[2] + ") n=" + c[3] + (complex ? " complex" : " real");
      for (int k = 0; k < total; ++k) {
        const bool inside = k >= index && k < index + n;
        const bool atEnd = k == index || k == index + n - 1;
        if (inside && interiorOnly && atEnd) continue;
        const double w = inside ? expected[k - index] : 1.0;
        if (complex) {
          EXPECT_TRUE(NearScaled(v.CValues()[k].Re, 3 * w, tol, 3)) << what << " at " << k;
          EXPECT_TRUE(NearScaled(v.CValues()[k].Im, -2 * w, tol, 2)) << what << " at " << k;
        } else {
          EXPECT_TRUE(NearScaled(v.Values()[k], 3 * w, tol, 3)) << what << " at " << k;
        }
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 400);
}

// The attenuation names the window: its spectrum is T_{n-1}(beta cos(w/2)),
// whose side lobes all peak where beta cos(w/2) = cos(m pi / (n-1)), at
// 10^(-atten/20) of the main lobe. The spectrum is summed here from the
// window's samples, each within about 1e-15 of its value; the main lobe is
// at least n/3 (140 dB), so at 1e-7 of it a side lobe moves by at most
// n 1e-15 / (n/3 1e-7) = 3e-8 of itself, 3e-7 dB: 1e-4 dB leaves a margin of
// 300, and still tells 100 dB from the 105.2 dB of a wrong beta.
TEST(SignalWindowsOracle, ChebyshevSideLobesSitAtTheAttenuation) {
  for (const double atten : {10.0, 40.0, 100.0, 140.0}) {
    for (const int n : {3, 4, 31, 64, 101}) {
      TVec v;
      v.Size(n, false);
      v.SetVal(1.0);
      WindowChebyshev(v, 0, -1, atten);
      const auto spectrum = [&](long double omega) {
        long double sum = 0;
        for (int i = 0; i < n; ++i) sum += v.Values()[i] * std::cos(omega * (i - (n - 1) / 2.0L));
        return sum;
      };
      const long double order = n - 1;
      const long double beta = std::cosh(std::acosh(std::pow(10.0L, atten / 20.0L)) / order);
      const long double mainLobe = spectrum(0);
      for (int m = 1; 2 * m <= n - 1; ++m) {
        const long double omega = 2 * std::acos(std::cos(m * std::numbers::pi_v<long double> / order) / beta);
        const double level = static_cast<double>(20 * std::log10(std::fabs(spectrum(omega) / mainLobe)));
        EXPECT_NEAR(level, -atten, 1e-4) << "n=" << n << " side lobe " << m;
      }
    }
  }
}

TEST(SignalWindowsOracle, BesselI0MatchesScipy) {
  int checked = 0;
  for (const auto& c : ReadOracleLines("windows_oracle.txt")) {
    if (c[0] != "i0") continue;
    const double x = std::stod(c[2]);
    EXPECT_TRUE(orvel::testing::NearRel(BesselI0(x), OracleNumbers(c[4])[0], 2e-15)) << "I0(" << x << ")";
    ++checked;
  }
  EXPECT_GE(checked, 7);
}

}  // namespace
}  // namespace dsp
