// The wavelet response against PyWavelets: every family and parameter that
// PyWavelets has (Haar, dbN, symN, coifN, biorP.Q and rbioP.Q; the splines as
// bior2.2 and bior3.3), at several levels and block lengths down to a block
// of two samples, both rebuilt parts of pywt.wavedec / waverec with mode
// "periodization"; and the filters against pywt.Wavelet's. wavelet_oracle.py
// runs the peer with Debian's python3.
//
// Covers: dsp/WaveletFilter.cpp, platform/spl/Wavelet.cpp,
// platform/spl/WaveletFilters.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dsp/SignalUtils.h"
#include "testing/TestSupport.h"

namespace dsp {
namespace {

using numeric::TVec;

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::stringstream s(line);
  std::string field;
  while (std::getline(s, field, separator)) fields.push_back(field);
  return fields;
}

std::vector<double> Numbers(const std::string& field) {
  std::vector<double> v;
  std::istringstream s(field);
  double x;
  while (s >> x) v.push_back(x);
  return v;
}

const std::vector<std::vector<std::string>>& Lines() {
  static const std::vector<std::vector<std::string>> lines = [] {
    std::vector<std::vector<std::string>> all;
    const std::string text =
        orvel::testing::CommandOutput(std::string(ORVEL_PYTHON) + " '" + ORVEL_TEST_SOURCE_DIR + "/wavelet_oracle.py'");
    for (const std::string& line : Split(text, '\n'))
      if (!line.empty()) all.push_back(Split(line, ';'));
    return all;
  }();
  return lines;
}

// The script's input: 100 + 10 v, s := (1103515245 s + 12345) mod 2^31, v = s /
// 2^30 - 1.
std::vector<double> Block(int length, std::uint64_t seed) {
  std::vector<double> x(static_cast<std::size_t>(length));
  std::uint64_t s = seed;
  for (double& v : x) {
    s = (1103515245u * s + 12345u) % (1u << 31);
    v = 100 + 10 * (static_cast<double>(s) / (1u << 30) - 1.0);
  }
  return x;
}

std::string Name(const std::vector<std::string>& f) { return f[1] + " " + f[2] + "." + f[3]; }

TEST(WaveletOracle, TheFiltersAreThePeersToTheirPublishedDigits) {
  int filters = 0;
  for (const auto& f : Lines()) {
    if (f[0] != "filter") continue;
    SCOPED_TRACE(Name(f));
    spl::WtState state;
    WaveletInit(8, std::stoi(f[2]), std::stoi(f[3]), 1, static_cast<TWaveletType>(std::stoi(f[1])), state);
    const std::vector<double> decLo = Numbers(f[4]), recLo = Numbers(f[5]);
    ASSERT_EQ(state.Filters.DecLo.size(), decLo.size());
    ASSERT_EQ(state.Filters.RecLo.size(), recLo.size());
    // The symlet tables are published (and carried by the peer) to about
    // twelve digits; ours are brought to orthonormality in double precision,
    // which moves a tap by less than the last of those digits.
    for (std::size_t k = 0; k < decLo.size(); ++k) {
      EXPECT_NEAR(state.Filters.DecLo[k], decLo[k], 1e-11) << k;
      EXPECT_NEAR(state.Filters.RecLo[k], recLo[k], 1e-11) << k;
    }
    ++filters;
  }
  // Haar, 10 Daublets, 7 Symlets, 5 Coiflets, 12 B-spline pairs each way, 2
  // splines.
  EXPECT_EQ(filters, 1 + 10 + 7 + 5 + 24 + 2);
}

// The approximation and the detail of each block, rebuilt by the response,
// against the peer's. The bound: the requirement's 1e-9 of the block's
// scale; rounding gives at most 2 L F u of it (L levels of F taps each way,
// below 1e-13 here), and the symlet tables' twelve digits move the parts by
// about 1e-11 of it.
TEST(WaveletOracle, BothPartsAreThePeersAtEveryLevelAndLength) {
  int parts = 0;
  std::set<std::string> families;
  for (const auto& f : Lines()) {
    if (f[0] != "part") continue;
    const int length = std::stoi(f[4]), level = std::stoi(f[5]);
    SCOPED_TRACE(Name(f) + " length " + f[4] + " level " + f[5]);
    const std::vector<double> x = Block(length, std::stoull(f[6]));
    const std::vector<double> approximation = Numbers(f[7]), detail = Numbers(f[8]);
    ASSERT_EQ(approximation.size(), x.size());
    ASSERT_EQ(detail.size(), x.size());
    spl::WtState state;
    WaveletInit(length, std::stoi(f[2]), std::stoi(f[3]), level, static_cast<TWaveletType>(std::stoi(f[1])), state);
    TVec src, dst;
    src.SetIt(false, x);
    const double scale =
        *std::max_element(x.begin(), x.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    for (const TWaveletDecomp part : {wtApproximation, wtDetail}) {
      WaveletFilter(src, dst, part, state);
      const std::vector<double>& expected = part == wtApproximation ? approximation : detail;
      ASSERT_EQ(dst.Length(), length);
      ASSERT_FALSE(dst.Complex());
      double worst = 0;
      for (int i = 0; i < length; ++i)
        worst = std::max(worst, std::fabs(dst.Values()[i] - expected[static_cast<std::size_t>(i)]));
      EXPECT_LE(worst, 1e-9 * std::fabs(scale)) << (part == wtApproximation ? "approximation" : "detail");
    }
    families.insert(Name(f));
    ++parts;
  }
  EXPECT_EQ(families.size(), 49u);
  EXPECT_EQ(parts, 49 * 7);
}

}  // namespace
}  // namespace dsp
