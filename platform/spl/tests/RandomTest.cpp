// Covers platform/spl/Random.cpp: for several fixed seeds, 10^6 values of
// each generator against the exact distribution (the Kolmogorov-Smirnov
// statistic below its 1 % critical value, the mean and the variance within
// six standard errors, the normal tails beyond the ziggurat's base and far
// out in their expected proportion); the complex forms as the real ones
// in pairs; the same seed giving the same values, in pieces of any length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/spl/Random.h"

namespace spl {
namespace {

constexpr int kCount = 1000000;
const double kSeeds[] = {1.0, 65536.0, 2147483646.0, 0.123};

// sup |F_n(x) - F(x)| over the sorted sample.
template <class Cdf>
double KolmogorovSmirnov(std::vector<double> x, Cdf F) {
  std::sort(x.begin(), x.end());
  const double n = static_cast<double>(x.size());
  double d = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double f = F(x[i]);
    d = std::max({d, (i + 1) / n - f, f - i / n});
  }
  return d;
}

// The asymptotic critical value at the 1 % level, exact to three digits
// for 10^6 values.
const double kCritical = 1.6276 / std::sqrt(static_cast<double>(kCount));

double Mean(const std::vector<double>& x) {
  long double s = 0;
  for (double v : x) s += v;
  return static_cast<double>(s / x.size());
}

double Variance(const std::vector<double>& x, double mean) {
  long double s = 0;
  for (double v : x) s += (v - mean) * (v - mean);
  return static_cast<double>(s / x.size());
}

double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

TEST(Random, GaussianValuesFollowTheNormalDistribution) {
  for (double seed : kSeeds) {
    SCOPED_TRACE(seed);
    RandGausState state;
    nspdRandGausInit(seed, 0.0, 1.0, state);
    std::vector<double> x(kCount);
    nspdbRandGaus(state, x.data(), kCount);
    EXPECT_LT(KolmogorovSmirnov(x, NormalCdf), kCritical);
    const double mean = Mean(x);
    EXPECT_LT(std::fabs(mean), 6 / std::sqrt(1.0 * kCount));
    // The sample variance's deviation: sqrt((mu4 - sigma^4) / n) = sqrt(2 / n).
    EXPECT_LT(std::fabs(Variance(x, mean) - 1.0), 6 * std::sqrt(2.0 / kCount));
    // Beyond the base layer's edge the values come from the tail's own
    // method; 4.5 lies far out in it.
    for (double edge : {3.6541528853610088, 4.5}) {
      const double expected = kCount * 2 * NormalCdf(-edge);
      const auto beyond = std::count_if(x.begin(), x.end(), [edge](double v) { return std::fabs(v) > edge; });
      EXPECT_LT(std::fabs(beyond - expected), 6 * std::sqrt(expected) + 1) << edge;
    }
  }
}

TEST(Random, UniformValuesFollowTheUniformDistribution) {
  for (double seed : kSeeds) {
    SCOPED_TRACE(seed);
    RandUniState state;
    nspdRandUniInit(seed, -2.0, 3.0, state);
    std::vector<double> x(kCount);
    nspdbRandUni(state, x.data(), kCount);
    EXPECT_GE(*std::min_element(x.begin(), x.end()), -2.0);
    EXPECT_LT(*std::max_element(x.begin(), x.end()), 3.0);
    EXPECT_LT(KolmogorovSmirnov(x, [](double v) { return (v + 2.0) / 5.0; }), kCritical);
    const double mean = Mean(x);
    // Variance 25 / 12; that of the sample variance sqrt((mu4 - sigma^4) / n),
    // mu4 = 625 / 80.
    EXPECT_LT(std::fabs(mean - 0.5), 6 * std::sqrt(25.0 / 12 / kCount));
    EXPECT_LT(std::fabs(Variance(x, mean) - 25.0 / 12), 6 * std::sqrt((625.0 / 80 - 625.0 / 144) / kCount));
  }
}

TEST(Random, ComplexFormsDrawTheRealThenTheImaginaryPartAndSeedsRepeat) {
  RandGausState g1, g2;
  nspdRandGausInit(42, 1.0, 2.0, g1);
  nspdRandGausInit(42, 1.0, 2.0, g2);
  std::vector<double> real(10);
  std::vector<DCplx> complex(5);
  nspdbRandGaus(g1, real.data(), 10);
  nspzbRandGaus(g2, complex.data(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(complex[i].re, real[2 * i]);
    EXPECT_EQ(complex[i].im, real[2 * i + 1]);
  }
  RandUniState u1, u2;
  nspdRandUniInit(-0.0, 0.0, 1.0, u1);
  nspdRandUniInit(0.0, 0.0, 1.0, u2);
  std::vector<double> a(7), b(7);
  nspdbRandUni(u1, a.data(), 7);
  nspdbRandUni(u2, b.data(), 7);
  EXPECT_EQ(a, b) << "-0 and +0 are one seed";
  nspdRandUniInit(1.0, 0.0, 1.0, u2);
  nspdbRandUni(u2, b.data(), 7);
  EXPECT_NE(a, b);
}

// Each value takes its place in the sequence whatever lengths it is drawn
// in: odd and even pieces, single values and empty calls give the values of
// one long draw, for both generators (the Gaussian with its rare draws).
TEST(Random, PiecesOfAnyLengthContinueOneSequence) {
  constexpr int kTotal = 20000;
  RandGausState whole, pieces;
  nspdRandGausInit(3, 0.0, 1.0, whole);
  nspdRandGausInit(3, 0.0, 1.0, pieces);
  RandUniState uniWhole, uniPieces;
  nspdRandUniInit(3, 0.0, 1.0, uniWhole);
  nspdRandUniInit(3, 0.0, 1.0, uniPieces);
  std::vector<double> expected(kTotal), got(kTotal), uniExpected(kTotal), uniGot(kTotal);
  nspdbRandGaus(whole, expected.data(), kTotal);
  nspdbRandUni(uniWhole, uniExpected.data(), kTotal);
  const int lengths[] = {1, 0, 7, 2, 1, 1, 513, 4, 3, 1000};
  for (int at = 0, k = 0; at < kTotal; ++k) {
    const int n = std::min(lengths[k % 10], kTotal - at);
    nspdbRandGaus(pieces, got.data() + at, n);
    nspdbRandUni(uniPieces, uniGot.data() + at, n);
    at += n;
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(uniGot, uniExpected);
}

}  // namespace
}  // namespace spl
