// The filters of the wavelet families: an analysis and a synthesis pair of
// low-pass and high-pass filters of one even length, laid out so that a
// periodic transform with them matches the usual "periodization" layout.
//
// Where the numbers come from:
//   Haar            1/sqrt 2, twice.
//   Daublet n       Daubechies' extremal-phase filters with n vanishing
//                   moments (Ten Lectures on Wavelets, Table 6.1); n = 1 is
//                   Haar.
//   Symlet n        Daubechies' least-asymmetric filters (Ten Lectures,
//                   Table 6.3); n = 1, 2, 3 coincide with Daublet n.
//   Coiflet n       Daubechies' coiflets with 2n vanishing moments for the
//                   wavelet and 2n - 1 for the scaling function (Ten Lectures,
//                   Table 8.1), normalised to sum sqrt 2.
//   Vaidyanathan    the 24-tap orthonormal filter of Vaidyanathan and Huong
//                   (1988) as published to 12 digits.
//   BSpline p.q     the Cohen-Daubechies-Feauveau biorthogonal pair: the
//                   B-spline of degree p - 1 on the synthesis side, its dual
//                   (q zeros at z = -1) on the analysis side (Cohen,
//                   Daubechies and Feauveau 1992; Ten Lectures, Table 8.2:
//                   dyadic fractions, exact, times sqrt 2).
//   BSpline dual    the same pair with the two sides exchanged.
//   LinSpline       the linear (hat) B-spline pair with the shortest dual,
//                   CDF 2.2 (the 5/3 pair).
//   QuadSpline      the quadratic B-spline pair with the shortest regular
//                   dual, CDF 3.3.
// The tables of the orthonormal families carry as many digits as were
// published; some (the symlets, Vaidyanathan's filter) are orthonormal only
// to about 1e-12, so each is brought to orthonormality in double precision
// by Newton steps of least change, which move no tap by more than its last
// published digit. Without that, rebuilding a block from its coefficients
// would leave errors a thousand times the rounding.
//
// Tested by: platform/spl/tests/WaveletTest.cpp
#pragma once

#include <vector>

namespace spl {

struct WtFilters {
  // cA[o] = sum_j DecLo[j] x[(2o + F/2 - j) mod n] over a level of n samples
  // (F the length), the same with DecHi for the detail; the synthesis is the
  // transposed form with RecLo and RecHi.
  std::vector<double> DecLo, DecHi, RecLo, RecHi;
};

// The filters of a family (the NSP_ codes of Wavelet.h) with parameters
// already checked by nspdWtInit.
WtFilters WaveletFilters(int wtType, int par1, int par2);

// The orders par2 that a B-spline pair of order par1 exists for, ascending:
// those the table of dual filters holds; none for a par1 it has no pair of.
// nspdWtInit refuses every other pair, and a window that offers the pairs
// offers these.
std::vector<int> BSplineOrders(int par1);

}  // namespace spl
