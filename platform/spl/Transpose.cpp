// Blocked transposes. A transpose reads rows and writes columns: done
// element by element, every write of a large block lands in another cache
// line and another page. Tiles of 32 x 32 doubles keep the lines read and
// written in the first-level cache, and within a tile 4 x 4 (real) or 2 x 2
// (complex) blocks go through vector registers, so each load and store moves
// four doubles. With AVX2 that is one instruction each (ORVEL_WIDE_LOOP).
// Tested by: platform/spl/tests/TransposeTest.cpp
#include "platform/spl/Transpose.h"

#include <algorithm>
#include <cstddef>

#include "platform/spl/SimdLoops.h"

namespace spl {

namespace {

using detail::TV4;

constexpr std::ptrdiff_t kTile = 32;  // doubles a tile side (real; complex: 16 elements)

// The tile [i0, i1) x [j0, j1) of a real block, with the 4 x 4 blocks it
// holds through registers and the rest element by element.
ORVEL_WIDE_LOOP void RealTile(const double* src, std::ptrdiff_t r, std::ptrdiff_t c, double* dst, std::ptrdiff_t i0,
                              std::ptrdiff_t i1, std::ptrdiff_t j0, std::ptrdiff_t j1) {
  const std::ptrdiff_t iFull = i0 + (i1 - i0) / 4 * 4, jFull = j0 + (j1 - j0) / 4 * 4;
  for (std::ptrdiff_t i = i0; i < iFull; i += 4) {
    for (std::ptrdiff_t j = j0; j < jFull; j += 4) {
      // Written out rather than looped: -O2 would keep looped rows in memory.
      TV4 rows[4], cols[4];
      const double* from = src + i * c + j;
      ORVEL_LOAD4(rows[0], from);
      ORVEL_LOAD4(rows[1], from + c);
      ORVEL_LOAD4(rows[2], from + 2 * c);
      ORVEL_LOAD4(rows[3], from + 3 * c);
      ORVEL_TRANSPOSE4(cols, rows);
      double* to = dst + j * r + i;
      ORVEL_STORE4(to, cols[0]);
      ORVEL_STORE4(to + r, cols[1]);
      ORVEL_STORE4(to + 2 * r, cols[2]);
      ORVEL_STORE4(to + 3 * r, cols[3]);
    }
    for (std::ptrdiff_t j = jFull; j < j1; ++j)
      for (std::ptrdiff_t k = i; k < i + 4; ++k) dst[j * r + k] = src[k * c + j];
  }
  for (std::ptrdiff_t i = iFull; i < i1; ++i)
    for (std::ptrdiff_t j = j0; j < j1; ++j) dst[j * r + i] = src[i * c + j];
}

// The same for complex elements (two doubles each), in 2 x 2 blocks.
ORVEL_WIDE_LOOP void ComplexTile(const double* src, std::ptrdiff_t r, std::ptrdiff_t c, double* dst, std::ptrdiff_t i0,
                                 std::ptrdiff_t i1, std::ptrdiff_t j0, std::ptrdiff_t j1) {
  const std::ptrdiff_t iFull = i0 + (i1 - i0) / 2 * 2, jFull = j0 + (j1 - j0) / 2 * 2;
  auto one = [&](std::ptrdiff_t i, std::ptrdiff_t j) {
    dst[2 * (j * r + i)] = src[2 * (i * c + j)];
    dst[2 * (j * r + i) + 1] = src[2 * (i * c + j) + 1];
  };
  for (std::ptrdiff_t i = i0; i < iFull; i += 2) {
    for (std::ptrdiff_t j = j0; j < jFull; j += 2) {
      TV4 top, bottom;
      ORVEL_LOAD4(top, src + 2 * (i * c + j));
      ORVEL_LOAD4(bottom, src + 2 * ((i + 1) * c + j));
      const TV4 left = __builtin_shufflevector(top, bottom, 0, 1, 4, 5);
      const TV4 right = __builtin_shufflevector(top, bottom, 2, 3, 6, 7);
      ORVEL_STORE4(dst + 2 * (j * r + i), left);
      ORVEL_STORE4(dst + 2 * ((j + 1) * r + i), right);
    }
    for (std::ptrdiff_t j = jFull; j < j1; ++j) {
      one(i, j);
      one(i + 1, j);
    }
  }
  for (std::ptrdiff_t i = iFull; i < i1; ++i)
    for (std::ptrdiff_t j = j0; j < j1; ++j) one(i, j);
}

template <class Tile>
void Tiled(const double* src, int rows, int cols, double* dst, std::ptrdiff_t tile, Tile kernel) {
  const std::ptrdiff_t r = rows, c = cols;
  for (std::ptrdiff_t i = 0; i < r; i += tile)
    for (std::ptrdiff_t j = 0; j < c; j += tile)
      kernel(src, r, c, dst, i, std::min(i + tile, r), j, std::min(j + tile, c));
}

}  // namespace

void TransposeBlock(const double* src, int rows, int cols, double* dst) {
  if (rows <= 0 || cols <= 0) return;
  Tiled(src, rows, cols, dst, kTile, RealTile);
}

void TransposeBlock(const DCplx* src, int rows, int cols, DCplx* dst) {
  if (rows <= 0 || cols <= 0) return;
  Tiled(reinterpret_cast<const double*>(src), rows, cols, reinterpret_cast<double*>(dst), kTile / 2, ComplexTile);
}

}  // namespace spl
