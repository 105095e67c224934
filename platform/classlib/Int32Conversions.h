// Doubles to 32-bit integers without undefined behaviour. A conversion from
// double to int of a value outside the int range, or of NaN, is undefined in
// C++; every layer converts through these instead.
//
// Tested by: platform/classlib/tests/Int32ConversionsTest.cpp
#pragma once

#include <cmath>
#include <cstdint>

namespace classlib {

// What the processor's own conversion gives for a value it cannot convert.
constexpr std::int32_t IntegerIndefinite = INT32_MIN;

// An integral double as int32, or IntegerIndefinite when it does not fit
// (NaN too).
inline std::int32_t IndefiniteInt32(double Integral) {
  // NaN fails both comparisons.
  if (Integral >= -2147483648.0 && Integral <= 2147483647.0) return static_cast<std::int32_t>(Integral);
  return IntegerIndefinite;
}

// X toward zero, or IntegerIndefinite when the result does not fit (NaN too).
inline std::int32_t TruncIndefinite(double X) {
  if (X > -2147483649.0 && X < 2147483648.0) return static_cast<std::int32_t>(X);
  return IntegerIndefinite;
}

// An integral double held to the int32 range: past an end gives that end,
// NaN gives 0.
inline std::int32_t HeldInt32(double Integral) {
  if (std::isnan(Integral)) return 0;
  if (Integral >= 2147483647.0) return INT32_MAX;
  if (Integral <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(Integral);
}

}  // namespace classlib
