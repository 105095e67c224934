// Covers platform/spl/Transpose.cpp: real and complex blocks of the shapes
// around the tile and register-block edges (one element, one row or column,
// sizes one short of, at and one past a multiple of 4 and of a tile), each
// element moved to its place bit for bit (NaN payloads and signed zeros
// included), and nothing written outside the destination.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/spl/Transpose.h"

namespace spl {
namespace {

struct TShape {
  int Rows, Cols;
};

const TShape kShapes[] = {{1, 1},  {1, 9},   {9, 1},   {2, 2},   {3, 5},   {4, 4},   {5, 3},  {7, 8},
                          {8, 7},  {15, 17}, {16, 16}, {31, 32}, {32, 32}, {33, 31}, {32, 65}, {65, 33},
                          {64, 3}, {3, 64},  {100, 37}};

// Distinct bit patterns, among them NaNs with payloads and negative zeros,
// which an arithmetic copy could change.
std::vector<double> Values(std::size_t count, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::vector<double> v(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint64_t bits = generator();
    if (i % 7 == 3) bits = 0x7ff8000000000000ull | (i + 1);  // quiet NaN, payload i + 1
    if (i % 11 == 5) bits = 0x8000000000000000ull;           // -0
    std::memcpy(&v[i], &bits, sizeof bits);
  }
  return v;
}

bool Identical(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Guards of this many doubles on both sides of the destination.
constexpr std::size_t kGuard = 8;

TEST(Transpose, RealBlocksMoveEveryElementToItsPlace) {
  for (const TShape& s : kShapes) {
    SCOPED_TRACE(testing::Message() << s.Rows << " x " << s.Cols);
    const std::size_t n = static_cast<std::size_t>(s.Rows) * s.Cols;
    const std::vector<double> src = Values(n, static_cast<unsigned>(n));
    std::vector<double> dst(n + 2 * kGuard, 12345.0);
    TransposeBlock(src.data(), s.Rows, s.Cols, dst.data() + kGuard);
    for (int i = 0; i < s.Rows; ++i)
      for (int j = 0; j < s.Cols; ++j)
        ASSERT_TRUE(Identical(dst[kGuard + static_cast<std::size_t>(j) * s.Rows + i],
                             src[static_cast<std::size_t>(i) * s.Cols + j]))
            << "element (" << i << ", " << j << ")";
    for (std::size_t g = 0; g < kGuard; ++g) {
      EXPECT_EQ(dst[g], 12345.0);
      EXPECT_EQ(dst[kGuard + n + g], 12345.0);
    }
  }
}

TEST(Transpose, ComplexBlocksMoveEveryElementToItsPlace) {
  for (const TShape& s : kShapes) {
    SCOPED_TRACE(testing::Message() << s.Rows << " x " << s.Cols);
    const std::size_t n = static_cast<std::size_t>(s.Rows) * s.Cols;
    const std::vector<double> src = Values(2 * n, static_cast<unsigned>(n) + 1);
    std::vector<double> dst(2 * n + 2 * kGuard, 12345.0);
    TransposeBlock(reinterpret_cast<const DCplx*>(src.data()), s.Rows, s.Cols,
                   reinterpret_cast<DCplx*>(dst.data() + kGuard));
    for (int i = 0; i < s.Rows; ++i)
      for (int j = 0; j < s.Cols; ++j)
        for (int part = 0; part < 2; ++part)
          ASSERT_TRUE(Identical(dst[kGuard + 2 * (static_cast<std::size_t>(j) * s.Rows + i) + part],
                               src[2 * (static_cast<std::size_t>(i) * s.Cols + j) + part]))
              << "element (" << i << ", " << j << ") part " << part;
    for (std::size_t g = 0; g < kGuard; ++g) {
      EXPECT_EQ(dst[g], 12345.0);
      EXPECT_EQ(dst[kGuard + 2 * n + g], 12345.0);
    }
  }
}

TEST(Transpose, EmptyShapesWriteNothing) {
  const double src[4] = {1, 2, 3, 4};
  double dst[4] = {9, 9, 9, 9};
  for (const TShape& s : {TShape{0, 4}, TShape{4, 0}, TShape{-1, 3}, TShape{3, -1}}) {
    TransposeBlock(src, s.Rows, s.Cols, dst);
    TransposeBlock(reinterpret_cast<const DCplx*>(src), s.Rows, s.Cols, reinterpret_cast<DCplx*>(dst));
  }
  for (double d : dst) EXPECT_EQ(d, 9.0);
}

}  // namespace
}  // namespace spl
