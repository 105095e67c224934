// Covers platform/spl/Wavelet.cpp and platform/spl/WaveletFilters.cpp: the
// set-up's refusals, the filters' orthonormality and vanishing moments, the
// spline pairs, the order of the coefficients, perfect reconstruction of
// every family at every level (filters longer than a level included), and
// energy kept by the orthonormal families. The comparison with PyWavelets
// is dsp/tests/WaveletOracleTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/spl/Wavelet.h"
#include "testing/TestSupport.h"

namespace spl {
namespace {

using orvel::testing::Raises;

constexpr double kU = std::numeric_limits<double>::epsilon() / 2;

struct TFamily {
  int Type, Par1, Par2;
  int Moments;  // vanishing moments of the wavelet of an orthonormal family; 0:
                // biorthogonal
};

std::string Name(const TFamily& f) {
  return std::to_string(f.Type) + " " + std::to_string(f.Par1) + "." + std::to_string(f.Par2);
}

std::vector<TFamily> Families() {
  std::vector<TFamily> all{
      {NSP_Haar, 1, 1, 1}, {NSP_Vaidyanathan, 1, 1, 0}, {NSP_LinSpline, 1, 1, 0}, {NSP_QuadSpline, 1, 1, 0}};
  for (int n = 1; n <= 10; ++n) all.push_back({NSP_Daublet, n, 1, n});
  for (int n = 1; n <= 7; ++n) all.push_back({NSP_Symmlet, n, 1, n});
  for (int n = 1; n <= 5; ++n) all.push_back({NSP_Coiflet, n, 1, 2 * n});
  const int pairs[][2] = {{1, 1}, {1, 3}, {1, 5}, {2, 2}, {2, 4}, {2, 6},
                          {2, 8}, {3, 1}, {3, 3}, {3, 5}, {3, 7}, {3, 9}};
  for (const auto& p : pairs) {
    all.push_back({NSP_BSpline, p[0], p[1], 0});
    all.push_back({NSP_BSplineDual, p[0], p[1], 0});
  }
  return all;
}

bool Orthonormal(const TFamily& f) { return f.Type <= NSP_Vaidyanathan; }

std::vector<double> Random(std::size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<double> v(n);
  for (double& x : v) x = 20 + 5 * value(generator);
  return v;
}

double MaxAbs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

TEST(Wavelet, TheSetUpRefusesWhatNoFamilyHas) {
  struct TCase {
    int par1, par2, dataOrder, level, type;
    const char* message;
  };
  const TCase cases[] = {
      {1, 1, 6, 1, 0, "WtInit: unknown wavelet family 0"},
      {1, 1, 6, 1, 11, "WtInit: unknown wavelet family 11"},
      {1, 1, 6, 1, NSP_WtByFilter,
       "WtInit: a wavelet by filter needs filters of its own, and none are "
       "given"},
      {0, 1, 6, 1, NSP_Daublet, "WtInit: par1 0 outside 1 .. 10"},
      {11, 1, 6, 1, NSP_Daublet, "WtInit: par1 11 outside 1 .. 10"},
      {8, 1, 6, 1, NSP_Symmlet, "WtInit: par1 8 outside 1 .. 7"},
      {6, 1, 6, 1, NSP_Coiflet, "WtInit: par1 6 outside 1 .. 5"},
      {4, 1, 6, 1, NSP_BSpline, "WtInit: par1 4 outside 1 .. 3"},
      {1, 7, 6, 1, NSP_BSpline, "WtInit: par2 7 is not a B-spline order that par1 1 pairs with"},
      {2, 3, 6, 1, NSP_BSplineDual, "WtInit: par2 3 is not a B-spline order that par1 2 pairs with"},
      {2, 10, 6, 1, NSP_BSpline, "WtInit: par2 10 is not a B-spline order that par1 2 pairs with"},
      {3, 2, 6, 1, NSP_BSpline, "WtInit: par2 2 is not a B-spline order that par1 3 pairs with"},
      {3, 11, 6, 1, NSP_BSplineDual, "WtInit: par2 11 is not a B-spline order that par1 3 pairs with"},
      {1, 1, 0, 1, NSP_Haar, "WtInit: data order 0 below 1"},
      {1, 1, 31, 1, NSP_Haar, "WtInit: data order 31 outside 1 .. 30"},
      {1, 1, 6, 0, NSP_Haar, "WtInit: level 0 outside 1 .. 6"},
      {1, 1, 6, 7, NSP_Coiflet, "WtInit: level 7 outside 1 .. 6"},
  };
  for (const TCase& c : cases) {
    WtState state;
    EXPECT_TRUE(Raises([&] { nspdWtInit(c.par1, c.par2, c.dataOrder, c.level, state, c.type); }, c.message))
        << c.message;
    EXPECT_FALSE(state.Initialized) << c.message;
    EXPECT_TRUE(state.Filters.DecLo.empty()) << c.message;
  }
  // A parameter that a family does not take is not looked at.
  WtState state;
  nspdWtInit(99, -4, 6, 6, state, NSP_Vaidyanathan);
  EXPECT_TRUE(state.Initialized);
  EXPECT_EQ(state.Filters.DecLo.size(), 24u);
}

// The orders a window offers for a B-spline are exactly those the set-up
// takes, for both B-spline families.
TEST(Wavelet, TheBSplineOrdersAreThePairsTheSetUpTakes) {
  const std::vector<int> expected[] = {{}, {1, 3, 5}, {2, 4, 6, 8}, {1, 3, 5, 7, 9}, {}};
  for (int par1 = 0; par1 <= 4; ++par1) {
    const std::vector<int> orders = BSplineOrders(par1);
    EXPECT_EQ(orders, expected[par1]) << par1;
    for (int type : {NSP_BSpline, NSP_BSplineDual})
      for (int par2 = -1; par2 <= 11; ++par2) {
        WtState state;
        const bool offered = std::find(orders.begin(), orders.end(), par2) != orders.end();
        bool taken = true;
        try {
          nspdWtInit(par1, par2, 6, 1, state, type);
        } catch (const classlib::Exception&) {
          taken = false;
        }
        EXPECT_EQ(taken, offered) << type << " " << par1 << "." << par2;
      }
  }
}

TEST(Wavelet, AStateNotSetUpTransformsNothing) {
  WtState state;
  std::vector<double> x(8, 1.0), y(8, 5.0);
  EXPECT_TRUE(Raises([&] { nspdWtDecompose(state, x.data(), y.data()); }, "WtDecompose: the state is not set up"));
  EXPECT_TRUE(Raises([&] { nspdWtReconstruct(state, x.data(), y.data()); }, "WtReconstruct: the state is not set up"));
  EXPECT_EQ(y, std::vector<double>(8, 5.0));
}

// sum_k h_k h_(k+2m) = [m = 0] to the rounding of F products (margin 4); the
// wavelet's moments sum_k k^p g_k vanish for p below the family's count to
// the twelve digits the least-asymmetric tables were published with.
TEST(Wavelet, TheOrthonormalFiltersAreOrthonormalWithTheirMoments) {
  for (const TFamily& f : Families()) {
    if (!Orthonormal(f)) continue;
    SCOPED_TRACE(Name(f));
    WtState state;
    nspdWtInit(f.Par1, f.Par2, 5, 1, state, f.Type);
    const std::vector<double>& h = state.Filters.RecLo;
    const std::size_t taps = h.size();
    ASSERT_EQ(taps % 2, 0u);
    EXPECT_EQ(state.Filters.DecLo, std::vector<double>(h.rbegin(), h.rend()));
    for (std::size_t m = 0; m < taps / 2; ++m) {
      double s = 0;
      for (std::size_t k = 0; k + 2 * m < taps; ++k) s += h[k] * h[k + 2 * m];
      EXPECT_NEAR(s, m == 0 ? 1.0 : 0.0, 4 * static_cast<double>(taps) * kU) << "shift " << m;
    }
    // With one vanishing moment the taps sum to sqrt 2; Vaidyanathan's
    // filter, designed for its stop band, has none.
    double sum = 0;
    for (double v : h) sum += v;
    if (f.Moments > 0) {
      EXPECT_NEAR(sum, std::numbers::sqrt2, 1e-11);
    }
    const std::vector<double>& g = state.Filters.DecHi;
    for (int p = 0; p < f.Moments; ++p) {
      double moment = 0, magnitude = 0;
      for (std::size_t k = 0; k < taps; ++k) {
        moment += std::pow(static_cast<double>(k), p) * g[k];
        magnitude += std::pow(static_cast<double>(k), p) * std::fabs(g[k]);
      }
      EXPECT_LE(std::fabs(moment), 1e-11 * magnitude) << "moment " << p;
    }
  }
}

TEST(Wavelet, TheSplinePairsSynthesiseWithTheBSpline) {
  struct TCase {
    int type, par1, par2;
    std::vector<double> spline;  // the nonzero synthesis low-pass taps over sqrt 2
  };
  const std::vector<TCase> cases{
      {NSP_BSpline, 1, 5, {0.5, 0.5}},
      {NSP_BSpline, 2, 8, {0.25, 0.5, 0.25}},
      {NSP_BSpline, 3, 1, {0.125, 0.375, 0.375, 0.125}},
      {NSP_LinSpline, 1, 1, {0.25, 0.5, 0.25}},
      {NSP_QuadSpline, 1, 1, {0.125, 0.375, 0.375, 0.125}},
  };
  for (const TCase& c : cases) {
    WtState state;
    nspdWtInit(c.par1, c.par2, 4, 1, state, c.type);
    std::vector<double> nonzero;
    for (double v : state.Filters.RecLo)
      if (v != 0) nonzero.push_back(v / std::numbers::sqrt2);
    EXPECT_EQ(nonzero, c.spline) << c.type << " " << c.par1 << "." << c.par2;
  }
  // The dual pair analyses with the spline.
  WtState state;
  nspdWtInit(2, 4, 4, 1, state, NSP_BSplineDual);
  std::vector<double> nonzero;
  for (double v : state.Filters.DecLo)
    if (v != 0) nonzero.push_back(v / std::numbers::sqrt2);
  EXPECT_EQ(nonzero, (std::vector<double>{0.25, 0.5, 0.25}));
}

TEST(Wavelet, TheCoefficientsRunFromTheApproximationToTheFinestDetail) {
  // Haar over two levels, by hand: a1 = (x0 + x1) / sqrt 2 ..., d1 = (x0 - x1)
  // / sqrt 2 ...
  WtState state;
  nspdWtInit(1, 1, 3, 2, state, NSP_Haar);
  const std::vector<double> x{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<double> c(8);
  nspdWtDecompose(state, x.data(), c.data());
  const double r = std::numbers::sqrt2 / 2;
  const std::vector<double> expected{5, 13, -2, -2, -r, -r, -r, -r};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(c[i], expected[i], 8 * kU * 13) << i;
}

TEST(Wavelet, AFilterLongerThanALevelWrapsRoundIt) {
  // Over two samples an orthonormal filter's even and odd taps each sum to
  // 1 / sqrt 2, so every such family gives Haar's coefficients, the detail
  // up to its sign (to the tables' twelve published digits).
  for (const TFamily& f : Families()) {
    if (!Orthonormal(f) || f.Moments == 0) continue;
    SCOPED_TRACE(Name(f));
    WtState state;
    nspdWtInit(f.Par1, f.Par2, 1, 1, state, f.Type);
    const std::vector<double> x{3, -1};
    std::vector<double> c(2);
    nspdWtDecompose(state, x.data(), c.data());
    EXPECT_NEAR(c[0], std::numbers::sqrt2, 1e-11);
    EXPECT_NEAR(std::fabs(c[1]), 2 * std::numbers::sqrt2, 1e-11);
  }
}

// Rebuilding the coefficients gives the block back: at every level of
// blocks of 2 to 256 samples, for every family, to 1e-12 of the block's
// largest value (rounding: 2 L F u, below 2e-14, times the pairs' gains).
// The orthonormal families keep the energy: sum c^2 = sum x^2 to the same
// relative bound. Decomposing and rebuilding in place gives the same.
TEST(Wavelet, EveryFamilyRebuildsItsBlockAtEveryLevel) {
  unsigned seed = 7;
  for (const TFamily& f : Families()) {
    for (int order = 1; order <= 8; order += order < 4 ? 1 : 4) {
      const std::size_t n = std::size_t{1} << order;
      for (int level = 1; level <= order; ++level) {
        SCOPED_TRACE(Name(f) + " length " + std::to_string(n) + " level " + std::to_string(level));
        WtState state;
        nspdWtInit(f.Par1, f.Par2, order, level, state, f.Type);
        const std::vector<double> x = Random(n, ++seed);
        std::vector<double> c(n), y(n);
        nspdWtDecompose(state, x.data(), c.data());
        nspdWtReconstruct(state, c.data(), y.data());
        const double scale = MaxAbs(x);
        double worst = 0;
        for (std::size_t i = 0; i < n; ++i) worst = std::max(worst, std::fabs(y[i] - x[i]));
        EXPECT_LE(worst, 1e-12 * scale);
        if (Orthonormal(f)) {
          double energy = 0, kept = 0;
          for (std::size_t i = 0; i < n; ++i) {
            energy += x[i] * x[i];
            kept += c[i] * c[i];
          }
          EXPECT_NEAR(kept, energy, 1e-12 * energy);
        }
        std::vector<double> inPlace = x;
        nspdWtDecompose(state, inPlace.data(), inPlace.data());
        EXPECT_EQ(inPlace, c);
        nspdWtReconstruct(state, inPlace.data(), inPlace.data());
        EXPECT_EQ(inPlace, y);
      }
    }
  }
}

}  // namespace
}  // namespace spl
