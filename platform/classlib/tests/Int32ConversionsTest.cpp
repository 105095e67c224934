// The three conversions of doubles to 32-bit integers at the edges of the
// range, at the infinities and at NaN, where a plain cast is undefined.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/classlib/Int32Conversions.h"

namespace {

struct TInt32Case {
  double X;
  std::int32_t Trunc;  // TruncIndefinite(X)
  std::int32_t Held;   // HeldInt32(trunc(X))
};

TEST(Int32Conversions, EdgesInfinitiesAndNaN) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr std::int32_t kMin = INT32_MIN;
  constexpr std::int32_t kMax = INT32_MAX;
  const TInt32Case cases[] = {
      {0.0, 0, 0},
      {-0.0, 0, 0},
      {2147483647.0, kMax, kMax},
      {2147483648.0, kMin, kMax},
      {-2147483648.0, kMin, kMin},
      {-2147483649.0, kMin, kMin},
      {2147483647.9, kMax, kMax},
      {-2147483648.9, kMin, kMin},
      {-7.5, -7, -7},
      {7.5, 7, 7},
      {1e300, kMin, kMax},
      {-1e300, kMin, kMin},
      {kInf, kMin, kMax},
      {-kInf, kMin, kMin},
      {kNaN, kMin, 0},
  };
  for (const TInt32Case& c : cases) {
    SCOPED_TRACE(c.X);
    EXPECT_EQ(classlib::TruncIndefinite(c.X), c.Trunc);
    // Truncating first and converting the integral value agrees everywhere.
    EXPECT_EQ(classlib::IndefiniteInt32(std::trunc(c.X)), c.Trunc);
    // Held takes integral values: the callers round first.
    EXPECT_EQ(classlib::HeldInt32(std::trunc(c.X)), c.Held);
  }
}

}  // namespace
