// Rounding of the windows' numbers to integers. A conversion from double to
// int of a value outside the int range (or of NaN) is undefined in C++. Round
// and Trunc give the integer-indefinite value -2147483648 there instead, as
// the processor's own conversion does; RoundHeld and TruncHeld, for numbers a
// user typed, give the nearest end of the range, so that 99 999 999 999
// reaches a component as 2147483647 and not as a large negative number.
//
// Tested by: platform/ui/tests/UiBasicsTest.cpp
#pragma once

#include <cstdint>

#include "platform/classlib/Int32Conversions.h"

namespace ui {

constexpr std::int32_t IntegerIndefinite = classlib::IntegerIndefinite;

// To the nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4).
std::int32_t Round(double value);
// Toward zero.
std::int32_t Trunc(double value);
// As Round and Trunc, but a value past an end of the range gives that end,
// and NaN gives 0.
std::int32_t RoundHeld(double value);
std::int32_t TruncHeld(double value);

}  // namespace ui
