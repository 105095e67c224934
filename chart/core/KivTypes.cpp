// Colour resolution, darkening and the engine's rounding rules.
//
// Tested by: chart/tests/KivTypesTest.cpp
#include "chart/core/KivTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/classlib/Int32Conversions.h"

namespace chart {

const TColor* DefaultSystemColors() {
  // The classic theme: grey faces, white windows, navy selection, pale yellow hints.
  static const TColor colors[SystemColorCount] = {
      0xC8C8C8, 0x000000, 0x6A240A, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,
      0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x6A240A, 0xFFFFFF, 0xC0C0C0,
      0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x404040, 0xC0C0C0, 0x000000,
      0xE1FFFF};
  return colors;
}

// System colours are looked up by index in the given table, or in the default table when it is
// null; an index past the table's end gives black. The mask drops the top byte, so a table entry
// carrying flag bits there still yields a plain RGB value.
TColor ColorToRGB(TColor c, const TColor* systemColors) {
  if (!IsSystemColor(c)) return c;
  const int index = SystemColorIndex(c);
  if (index >= SystemColorCount) return clBlack;
  return (systemColors != nullptr ? systemColors : DefaultSystemColors())[index] & 0xFFFFFF;
}

// System colours are always resolved against the default table here, never a caller's own. Each
// channel loses amount and stops at 0: a channel of 48 darkened by 64 gives 0.
TColor ApplyDark(TColor c, int amount) {
  c = ColorToRGB(c, nullptr);
  auto channel = [amount](int v) { return std::max(0, v - amount); };
  return RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

// Each channel gains amount and stops at 255, so 200 brightened by 80 gives 255.
TColor ApplyBright(TColor c, int amount) {
  c = ColorToRGB(c, nullptr);
  auto channel = [amount](int v) { return std::min(255, v + amount); };
  return RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

// nearbyint follows the current rounding mode; under the default mode halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
std::int32_t Round(double v) { return classlib::HeldInt32(std::nearbyint(v)); }

std::int32_t Trunc(double v) { return classlib::HeldInt32(std::trunc(v)); }

// A zero divisor gives -1. The product is formed in 64 bits, so a*b may exceed the 32-bit range as
// long as the quotient fits.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return -1;
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  // Half the divisor's magnitude is added away from zero before the truncating division, so halves
  // round away from zero. For 7*1/2: 7+1=8, and 8/2 gives 4. For -7*1/2 the signs differ: -7-1=-8,
  // and -8/2 gives -4.
  const std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
  std::int64_t q = ((p < 0) != (c < 0)) ? (p - ((p < 0) ? half : -half)) / c
                                        : (p + ((p < 0) ? -half : half)) / c;
  return classlib::HeldInt32(static_cast<double>(q));
}

}  // namespace chart
