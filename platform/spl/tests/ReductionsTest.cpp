// Covers platform/spl/Reductions.cpp: means and dot products against long
// double sums (error model: a blocked sum of n terms is within n EPS of the
// exact sum relative to the sum of magnitudes), the extremes and their
// positions, NaN propagation, and norms without overflow or underflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/spl/Reductions.h"
#include "testing/TestSupport.h"

namespace spl {
namespace {

using orvel::testing::kNaN;

// Machine epsilon, 2^-52, is the unit of every tolerance below: n of it for a sum of n terms, four
// of it for a two-term norm.
constexpr double kEps = std::numeric_limits<double>::epsilon();

// Values are uniform in [-10, 10) and fixed by the seed, so each length's vectors repeat from run
// to run; mixed signs let sums cancel, which is why tolerances scale with magnitudes rather than
// with the result.
std::vector<double> Random(int n, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> value(-10.0, 10.0);
  std::vector<double> v(static_cast<std::size_t>(n));
  for (double& x : v) x = value(generator);
  return v;
}

TEST(Reductions, MeanAndDotProductAgreeWithExtendedSums) {
  // The lengths fall on both sides of 4 and 8 and include a long odd one and a long even one, so
  // every leftover count after whole groups of four or eight is summed.
  for (int n : {1, 3, 4, 5, 7, 8, 9, 1023, 100000}) {
    const std::vector<double> a = Random(n, 7u + static_cast<unsigned>(n));
    const std::vector<double> b = Random(n, 11u + static_cast<unsigned>(n));
    // Long double accumulators give the reference; the magnitude sums give the scale, so a sum
    // that cancels to near zero does not shrink the tolerance to nothing.
    long double sum = 0, magnitudes = 0, dot = 0, dotMagnitudes = 0;
    for (int i = 0; i < n; ++i) {
      sum += a[static_cast<std::size_t>(i)];
      magnitudes += std::fabs(a[static_cast<std::size_t>(i)]);
      // The cast comes before the multiply, so the reference product is not first rounded to
      // double.
      dot += static_cast<long double>(a[static_cast<std::size_t>(i)]) * b[static_cast<std::size_t>(i)];
      dotMagnitudes += std::fabs(a[static_cast<std::size_t>(i)] * b[static_cast<std::size_t>(i)]);
    }
    // The mean's scale is the mean of |a| (magnitudes / n), to match the division of the sum by n.
    EXPECT_TRUE(orvel::testing::NearScaled(nspdMean(a.data(), n), static_cast<double>(sum / n), n * kEps,
                                               static_cast<double>(magnitudes / n)))
        << "n = " << n;
    EXPECT_TRUE(orvel::testing::NearScaled(nspdDotProd(a.data(), b.data(), n), static_cast<double>(dot), n * kEps,
                                               static_cast<double>(dotMagnitudes)))
        << "n = " << n;
  }
}

// Without conjugation the first pair is (1+2i)(2-i) = 4+3i; conjugating b would have given
// (1+2i)(2+i) = 0+5i.
TEST(Reductions, ComplexDotProductsWithoutConjugation) {
  const std::vector<DCplx> a = {{1, 2}, {3, -1}, {0.5, 0.25}, {-2, 4}, {1, 1}};
  const std::vector<DCplx> b = {{2, -1}, {1, 1}, {4, 8}, {0.5, -0.5}, {3, 0}};
  const std::vector<double> r = {2, -1, 0.5, 3, -4};
  // sum a*b = (4+3i) + (4+2i) + (0+5i) + (1+3i) + (3+3i)
  const DCplx zz = nspzDotProd(a.data(), b.data(), 5);
  // Every input is a small dyadic number, so each product and partial sum is exact and whole
  // equality is expected.
  EXPECT_EQ(zz.re, 12.0);
  EXPECT_EQ(zz.im, 16.0);
  // sum r*b = (4-2i) + (-1-i) + (2+4i) + (1.5-1.5i) + (-12+0i)
  const DCplx dz = nspdzDotProd(r.data(), b.data(), 5);
  EXPECT_EQ(dz.re, -5.5);
  EXPECT_EQ(dz.im, -0.5);
  // The mixed real-complex product commutes, so swapping the argument order must give the same
  // bits.
  const DCplx zd = nspzdDotProd(b.data(), r.data(), 5);
  EXPECT_EQ(zd.re, dz.re);
  EXPECT_EQ(zd.im, dz.im);
  EXPECT_TRUE(std::isnan(nspzDotProd(a.data(), b.data(), 0).re));
}

// Both 7s (at 2 and 3) and both -1s (at 1 and 4) tie; the index starts at -2 so that a missing
// write shows.
TEST(Reductions, ExtremesReportTheFirstPosition) {
  const std::vector<double> v = {3, -1, 7, 7, -1, 2};
  int index = -2;
  EXPECT_EQ(nspdMaxExt(v.data(), 6, index), 7.0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(nspdMinExt(v.data(), 6, index), -1.0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(nspdMax(v.data(), 6), 7.0);
  EXPECT_EQ(nspdMin(v.data(), 6), -1.0);
  // With n = 1 only the first element is looked at.
  EXPECT_EQ(nspdMax(v.data(), 1), 3.0);
}

// Lengths around the vector blocks, each extreme planted at the start, inside
// a block, in the tail and repeated, against the standard library's first
// largest and smallest elements.
TEST(Reductions, ExtremesOfLongVectorsMatchTheFirstElementSearch) {
  for (int n : {1, 2, 7, 8, 9, 15, 16, 17, 33, 100}) {
    // A +5 is planted at 'at', a -5 at its mirror n-1-at, and a second +5 three places on. For n =
    // 1 the -5 overwrites the +5, so the only element is -5.
    for (int at : {0, n / 2, n - 1}) {
      std::vector<double> v(static_cast<std::size_t>(n));
      // sin values stay within [-1, 1], below the planted ±5, so the planted values are the
      // extremes.
      for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = std::sin(1.7 * i);
      v[static_cast<std::size_t>(at)] = 5.0;
      v[static_cast<std::size_t>(n - 1 - at)] = -5.0;
      if (at + 3 < n) v[static_cast<std::size_t>(at + 3)] = 5.0;
      int index = -2;
      // std::max_element and std::min_element return the first of equal elements, giving the
      // expected first position.
      const auto largest = std::max_element(v.begin(), v.end());
      EXPECT_EQ(nspdMaxExt(v.data(), n, index), *largest) << n << " " << at;
      EXPECT_EQ(index, largest - v.begin()) << n << " " << at;
      const auto smallest = std::min_element(v.begin(), v.end());
      EXPECT_EQ(nspdMinExt(v.data(), n, index), *smallest) << n << " " << at;
      EXPECT_EQ(index, smallest - v.begin()) << n << " " << at;
    }
  }
}

// -0.0 and 0.0 compare equal and lie above -1; the set sign bit shows that the result is the
// element at 5 itself.
TEST(Reductions, ExtremesKeepTheFirstZerosSignAndFindLateNaN) {
  std::vector<double> v(20, -1.0);
  v[5] = -0.0;
  v[11] = 0.0;
  int index = -2;
  const double largest = nspdMaxExt(v.data(), 20, index);
  EXPECT_EQ(index, 5);
  EXPECT_TRUE(std::signbit(largest));
  // A single NaN near the end, past both zeros, still wins and is reported at 18.
  v[18] = kNaN;
  EXPECT_TRUE(std::isnan(nspdMinExt(v.data(), 20, index)));
  EXPECT_EQ(index, 18);
  // With NaNs at 3 and 18, the first one, at 3, is reported.
  v[3] = kNaN;
  EXPECT_TRUE(std::isnan(nspdMax(v.data(), 20)));
  EXPECT_TRUE(std::isnan(nspdMaxExt(v.data(), 20, index)));
  EXPECT_EQ(index, 3);
}

TEST(Reductions, NaNPropagatesAndEmptyGivesNaN) {
  const std::vector<double> v = {1, kNaN, 5, kNaN};
  int index = -2;
  EXPECT_TRUE(std::isnan(nspdMaxExt(v.data(), 4, index)));
  EXPECT_EQ(index, 1);
  // The index is relative to the pointer passed: {5, NaN} gives 1.
  EXPECT_TRUE(std::isnan(nspdMinExt(v.data() + 2, 2, index)));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(std::isnan(nspdMean(v.data(), 4)));
  EXPECT_TRUE(std::isnan(nspdNorm(v.data(), nullptr, 4, NSP_L2)));

  // Zero and negative counts give NaN; a negative count also sets the index to -1.
  EXPECT_TRUE(std::isnan(nspdMean(v.data(), 0)));
  EXPECT_TRUE(std::isnan(nspdMax(v.data(), 0)));
  EXPECT_TRUE(std::isnan(nspdMinExt(v.data(), -1, index)));
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(std::isnan(nspdDotProd(v.data(), v.data(), 0)));
  EXPECT_TRUE(std::isnan(nspdNorm(v.data(), nullptr, 0, NSP_L2)));
}

TEST(Reductions, NormsByFlag) {
  const std::vector<double> a = {3, -4, 0, 12};
  const std::vector<double> b = {1, -1, 2, 0};
  // The L2 norm is sqrt(9+16+0+144) = 13; L1 is 3+4+0+12 = 19; NSP_C is the largest magnitude, 12.
  EXPECT_EQ(nspdNorm(a.data(), nullptr, 4, NSP_L2), 13.0);
  EXPECT_EQ(nspdNorm(a.data(), nullptr, 4, NSP_L1), 19.0);
  EXPECT_EQ(nspdNorm(a.data(), nullptr, 4, NSP_C), 12.0);
  // a - b = (2, -3, -2, 12)
  EXPECT_DOUBLE_EQ(nspdNorm(a.data(), b.data(), 4, NSP_L2), std::sqrt(161.0));
  EXPECT_EQ(nspdNorm(a.data(), b.data(), 4, NSP_L1), 19.0);
  // Flag 3 is none of the three norms and gives NaN.
  EXPECT_TRUE(std::isnan(nspdNorm(a.data(), nullptr, 4, 3)));

  const std::vector<DCplx> z = {{3, 4}, {0, -12}, {-5, 0}};
  const std::vector<DCplx> w = {{3, 3}, {0, 0}, {0, 0}};
  // The magnitudes are 5, 12 and 5: L2 is sqrt(25+144+25), L1 is 22, the largest is 12; z - w =
  // (0,1), (0,-12), (-5,0) gives L1 18 and L2 sqrt(1+144+25).
  EXPECT_EQ(nspzNorm(z.data(), nullptr, 3, NSP_L2), std::sqrt(194.0));
  EXPECT_EQ(nspzNorm(z.data(), nullptr, 3, NSP_L1), 22.0);
  EXPECT_EQ(nspzNorm(z.data(), nullptr, 3, NSP_C), 12.0);
  EXPECT_EQ(nspzNorm(z.data(), w.data(), 3, NSP_L1), 18.0);
  EXPECT_DOUBLE_EQ(nspzNorm(z.data(), w.data(), 3, NSP_L2), std::sqrt(170.0));
}

TEST(Reductions, EuclideanNormNeitherOverflowsNorUnderflows) {
  // Squared, 1e200 overflows to infinity, 1e-160 becomes subnormal and 1e-300 underflows to zero,
  // so a plain sum of squares would fail each case.
  for (double scale : {1e200, 1e-160, 1e-300}) {
    const std::vector<double> a = {3 * scale, -4 * scale};
    EXPECT_TRUE(orvel::testing::NearRel(nspdNorm(a.data(), nullptr, 2, NSP_L2), 5 * scale, 4 * kEps)) << scale;
    const std::vector<DCplx> z = {{3 * scale, 0}, {0, 4 * scale}};
    EXPECT_TRUE(orvel::testing::NearRel(nspzNorm(z.data(), nullptr, 2, NSP_L2), 5 * scale, 4 * kEps)) << scale;
  }
  // A zero vector gives exactly 0, and an infinite element gives infinity.
  const std::vector<double> zeros = {0, 0, 0};
  EXPECT_EQ(nspdNorm(zeros.data(), nullptr, 3, NSP_L2), 0.0);
  const std::vector<double> infinite = {1, std::numeric_limits<double>::infinity()};
  EXPECT_EQ(nspdNorm(infinite.data(), nullptr, 2, NSP_L2), std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace spl
