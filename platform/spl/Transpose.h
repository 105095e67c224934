// Transposes of dense row-major blocks, for the matrix code that hands its
// row-major storage to column-major LAPACK routines and back.
//
// They only move numbers: the result holds the same bits as the source.
#pragma once

#include "platform/spl/SplTypes.h"

namespace spl {

// dst (cols x rows, row-major) := src (rows x cols, row-major) transposed;
// dst must not overlap src. Rows or columns of zero or less do nothing.
void TransposeBlock(const double* src, int rows, int cols, double* dst);
void TransposeBlock(const DCplx* src, int rows, int cols, DCplx* dst);

}  // namespace spl
