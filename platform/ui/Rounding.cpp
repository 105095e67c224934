// Checked conversions of doubles to 32-bit integers.
//
// Tested by: platform/ui/tests/UiBasicsTest.cpp
#include "platform/ui/Rounding.h"

#include <cmath>

#include "platform/classlib/Int32Conversions.h"

namespace ui {

std::int32_t Round(double value) { return classlib::IndefiniteInt32(std::nearbyint(value)); }

std::int32_t Trunc(double value) { return classlib::TruncIndefinite(value); }

std::int32_t RoundHeld(double value) { return classlib::HeldInt32(std::nearbyint(value)); }

std::int32_t TruncHeld(double value) { return classlib::HeldInt32(std::trunc(value)); }

}  // namespace ui
