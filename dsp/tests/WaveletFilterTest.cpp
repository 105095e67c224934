// The wavelet response of a block: the two rebuilt parts add up to the
// block for every family, the orthonormal families split its energy between
// them, complex data is rebuilt part by part, the block may be its own
// output, and the refusals with their texts.
//
// Covers: dsp/WaveletFilter.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dsp/SignalUtils.h"
#include "testing/TestSupport.h"

namespace dsp {
namespace {

using numeric::TCplx;
using numeric::TVec;
using orvel::testing::Raises;

struct TFamily {
  TWaveletType Type;
  std::int32_t P1, P2;
};

std::vector<TFamily> Families() {
  std::vector<TFamily> all{{wtHaar, 1, 1}, {wtVaidyanathan, 1, 1}, {wtLinSpline, 1, 1}, {wtQuadSpline, 1, 1}};
  for (int n = 1; n <= 10; ++n) all.push_back({wtDaublet, n, 1});
  for (int n = 1; n <= 7; ++n) all.push_back({wtSymmlet, n, 1});
  for (int n = 1; n <= 5; ++n) all.push_back({wtCoiflet, n, 1});
  const int pairs[][2] = {{1, 1}, {1, 3}, {1, 5}, {2, 2}, {2, 4}, {2, 6},
                          {2, 8}, {3, 1}, {3, 3}, {3, 5}, {3, 7}, {3, 9}};
  for (const auto& p : pairs) {
    all.push_back({wtBSpline, p[0], p[1]});
    all.push_back({wtBSplineDual, p[0], p[1]});
  }
  return all;
}

bool Orthonormal(TWaveletType t) { return t <= wtVaidyanathan; }

std::vector<double> Random(std::size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = 50 + 0.1 * static_cast<double>(i) + 5 * value(generator);
  return v;
}

// The parts add up to the block to 1e-12 of its largest value (rounding of
// two transforms: 4 L F u times the pairs' gains, below 1e-13 here). For an
// orthonormal family they are orthogonal projections, so their energies add
// up to the block's to the same relative bound: this is how Vaidyanathan's
// filter, which no peer carries, is checked.
TEST(WaveletFilter, ThePartsAddUpToTheBlock) {
  unsigned seed = 3;
  for (const TFamily& f : Families()) {
    for (const std::int32_t length : {4, 64, 1024}) {
      for (const std::int32_t level : {1, 3, numeric::IntLog2(length)}) {
        if (level > numeric::IntLog2(length)) continue;
        SCOPED_TRACE(std::to_string(f.Type) + " " + std::to_string(f.P1) + "." + std::to_string(f.P2) + " length " +
                     std::to_string(length) + " level " + std::to_string(level));
        spl::WtState state;
        WaveletInit(length, f.P1, f.P2, level, f.Type, state);
        const std::vector<double> x = Random(static_cast<std::size_t>(length), ++seed);
        TVec src, approximation, detail;
        src.SetIt(false, x);
        WaveletFilter(src, approximation, wtApproximation, state);
        WaveletFilter(src, detail, wtDetail, state);
        const double scale = *std::max_element(x.begin(), x.end());
        double worst = 0, energy = 0, parts = 0;
        for (std::int32_t i = 0; i < length; ++i) {
          const double a = approximation.Values()[i], d = detail.Values()[i];
          worst = std::max(worst, std::fabs(a + d - x[static_cast<std::size_t>(i)]));
          energy += x[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(i)];
          parts += a * a + d * d;
        }
        EXPECT_LE(worst, 1e-12 * scale);
        if (Orthonormal(f.Type)) {
          EXPECT_NEAR(parts, energy, 1e-12 * energy);
        }
      }
    }
  }
}

TEST(WaveletFilter, ComplexDataIsRebuiltPartByPart) {
  spl::WtState state;
  WaveletInit(16, 3, 1, 2, wtDaublet, state);
  const std::vector<double> re = Random(16, 1), im = Random(16, 2);
  TVec src, realPart, imagPart, dst;
  src.Size(16, true);
  for (std::int32_t i = 0; i < 16; ++i)
    src.CValues()[i] = {re[static_cast<std::size_t>(i)], im[static_cast<std::size_t>(i)]};
  for (const TWaveletDecomp part : {wtApproximation, wtDetail}) {
    WaveletFilter(TVec().SetIt(false, re), realPart, part, state);
    WaveletFilter(TVec().SetIt(false, im), imagPart, part, state);
    WaveletFilter(src, dst, part, state);
    ASSERT_TRUE(dst.Complex());
    ASSERT_EQ(dst.Length(), 16);
    for (std::int32_t i = 0; i < 16; ++i) {
      EXPECT_EQ(dst.CValues()[i].Re, realPart.Values()[i]) << i;
      EXPECT_EQ(dst.CValues()[i].Im, imagPart.Values()[i]) << i;
    }
  }
}

TEST(WaveletFilter, TheBlockMayBeItsOwnOutput) {
  spl::WtState state;
  WaveletInit(32, 2, 6, 3, wtBSplineDual, state);
  TVec src, dst;
  src.SetIt(false, Random(32, 5));
  WaveletFilter(src, dst, wtDetail, state);
  WaveletFilter(src, src, wtDetail, state);
  for (std::int32_t i = 0; i < 32; ++i) EXPECT_EQ(src.Values()[i], dst.Values()[i]) << i;
}

TEST(WaveletFilter, ABlockTheStateWasNotSetUpForIsRefused) {
  spl::WtState state;
  TVec src, dst;
  src.SetIt(false, Random(8, 9));
  dst.SetIt(false, std::vector<double>{7});
  EXPECT_TRUE(Raises([&] { WaveletFilter(src, dst, wtApproximation, state); }, "not WaveletState.Initialized"));
  WaveletInit(16, 1, 1, 2, wtHaar, state);
  EXPECT_TRUE(Raises([&] { WaveletFilter(src, dst, wtApproximation, state); }, "Src.Length <> WaveletState length"));
  EXPECT_EQ(dst.Length(), 1);
  EXPECT_EQ(dst.Values()[0], 7);
}

}  // namespace
}  // namespace dsp
