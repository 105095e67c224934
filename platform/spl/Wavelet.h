// The wavelet state of the signal-primitives layer and its transform: a
// periodic wavelet decomposition of 2^dataOrder samples over `level` levels
// with the family's filters (WaveletFilters.h), and the rebuilding of the
// samples from such coefficients.
//
// Families and the parameters they take (a parameter a family does not take
// is kept unchecked):
//   NSP_Haar, NSP_Vaidyanathan, NSP_LinSpline, NSP_QuadSpline   none
//   NSP_Daublet      par1 1 .. 10
//   NSP_Symmlet      par1 1 .. 7
//   NSP_Coiflet      par1 1 .. 5
//   NSP_BSpline, NSP_BSplineDual
//                    par1 1 .. 3 with par2 in {1, 3, 5} (par1 1), {2, 4, 6, 8}
//                    (par1 2) or {1, 3, 5, 7, 9} (par1 3): BSplineOrders
//                    (WaveletFilters.h) gives them
//   NSP_WtByFilter   refused: it names filters of the caller's own, and no
//                    caller supplies any
//
// Every level from 1 to dataOrder is allowed, whatever the filter's length:
// the periodic extension wraps a filter longer than a level's samples round
// them as often as it takes, so the transform stays exactly invertible.
//
// Tested by: platform/spl/tests/WaveletTest.cpp, dsp/tests/FilterStatesTest.cpp
#pragma once

#include <vector>

#include "platform/spl/WaveletFilters.h"

namespace spl {

enum : int {
  NSP_Haar = 1,
  NSP_Daublet,
  NSP_Symmlet,
  NSP_Coiflet,
  NSP_Vaidyanathan,
  NSP_BSpline,
  NSP_BSplineDual,
  NSP_LinSpline,
  NSP_QuadSpline,
  NSP_WtByFilter,
};

struct WtState {
  bool Initialized = false;
  int WtType = 0;
  int Par1 = 0;
  int Par2 = 0;
  int DataOrder = 0;
  int Level = 0;
  WtFilters Filters;
  // The transforms' scratch, kept so that a block costs no allocation.
  std::vector<double> Work;
};

// Refuses (classlib::Exception, the state unchanged) an unknown family, a
// wavelet by filter, parameters the family does not have, a data order below
// 1 or a level outside 1 .. dataOrder.
void nspdWtInit(int par1, int par2, int dataOrder, int level, WtState& state, int wtType);

// dst := the coefficients of the 2^DataOrder samples of src, in the order
// a_L, d_L, d_(L-1), ..., d_1 (L the state's level; a_L holds
// 2^(DataOrder - L) values, d_j 2^(DataOrder - j)). Periodic extension.
// src and dst may be the same array. A state not set up raises.
void nspdWtDecompose(WtState& state, const double* src, double* dst);

// The inverse: dst := the samples whose coefficients are src (laid out as
// above). A block of coefficients that is all zero is not convolved, so
// rebuilding from the approximation or the details alone costs less than
// the whole. src and dst may be the same array.
void nspdWtReconstruct(WtState& state, const double* src, double* dst);

}  // namespace spl
