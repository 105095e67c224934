// Checked rounding, colour conversions, the cursor table and the beep hook.
// Covers: Rounding.cpp, Colors.cpp, Cursors.cpp, Beep.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/Beep.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Rounding.h"

namespace ui {
namespace {

// Round and Trunc give the indefinite value out of range; the held ones the
// nearer end (NaN: 0).
TEST(Rounding, HalvesGoToEvenAndOutOfRangeIsIndefiniteOrHeld) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  // X is IntegerIndefinite, the value Round and Trunc give when the result does not fit in an
  // int32.
  constexpr std::int32_t lo = -2147483648, hi = 2147483647, X = IntegerIndefinite;
  struct TCase {
    double Value;
    std::int32_t Round, Trunc, RoundHeld, TruncHeld;
  };
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The double just below one half
  // still rounds to 0. 2147483647.6 would round to 2147483648, one past hi, so Round gives X while
  // Trunc gives hi. Likewise -2147483648.9 truncates to lo but rounds to -2147483649, which is X.
  // The held forms clamp to hi or lo instead, and give 0 for NaN.
  const TCase cases[] = {
      {2.5, 2, 2, 2, 2},
      {3.5, 4, 3, 4, 3},
      {-2.5, -2, -2, -2, -2},
      {-3.5, -4, -3, -4, -3},
      {0.49999999999999994, 0, 0, 0, 0},
      {-0.7, -1, 0, -1, 0},
      {2147483647.0, hi, hi, hi, hi},
      {2147483647.4, hi, hi, hi, hi},
      {2147483647.6, X, hi, hi, hi},
      {2147483648.0, X, X, hi, hi},
      {99999999999.0, X, X, hi, hi},
      {-2147483648.0, lo, lo, lo, lo},
      {-2147483648.9, X, lo, lo, lo},
      {-2147483649.0, X, X, lo, lo},
      {-99999999999.0, X, X, lo, lo},
      {inf, X, X, hi, hi},
      {-inf, X, X, lo, lo},
      {nan, X, X, 0, 0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Round(c.Value), c.Round) << c.Value;
    EXPECT_EQ(Trunc(c.Value), c.Trunc) << c.Value;
    EXPECT_EQ(RoundHeld(c.Value), c.RoundHeld) << c.Value;
    EXPECT_EQ(TruncHeld(c.Value), c.TruncHeld) << c.Value;
  }
}

// Colours are stored with red in the low byte: RGB(0x12, 0x34, 0x56) packs as 0x563412, so
// 0x800000 is blue 0x80 and 0x0000FF is pure red. Converting from a QRgb drops its alpha, so 0x80
// alpha still gives 0x563412.
TEST(Colors, StoredColoursAreBlueGreenRed) {
  EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
  EXPECT_EQ(ColorToQColor(0x800000), QColor(0, 0, 0x80));  // navy
  EXPECT_EQ(ColorToQColor(0x0000FF), QColor(255, 0, 0));   // red
  EXPECT_EQ(QColorToColor(QColor(255, 0, 0)), 0x0000FFu);
  EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
  EXPECT_EQ(ColorToQRgb(0x563412), qRgb(0x12, 0x34, 0x56));
  EXPECT_EQ(QRgbToColor(qRgba(0x12, 0x34, 0x56, 0x80)), 0x563412u);
  EXPECT_EQ(ColorToQColor(QColorToColor(QColor(1, 2, 3))), QColor(1, 2, 3));
}

// clNone converts to a fully transparent colour, and clDefault to the fallback passed in. Going
// back, both a transparent QColor and an invalid QColor become clNone.
TEST(Colors, TheMarkersAreNoColours) {
  EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
  EXPECT_EQ(ColorToQColor(clDefault, QColor(Qt::darkCyan)), QColor(Qt::darkCyan));
  EXPECT_EQ(QColorToColor(QColor(Qt::transparent)), clNone);
  EXPECT_EQ(QColorToColor(QColor()), clNone);
}

// Each named cursor must map to its Qt shape and convert between number and name in both
// directions. crKivHand and crHandPoint share the pointing-hand shape, so the shape alone does not
// tell cursors apart.
TEST(Cursors, NumbersNamesAndShapes) {
  struct TCase {
    TCursor Cursor;
    const char* Name;
    Qt::CursorShape Shape;
  };
  const TCase cases[] = {
      {crDefault, "crDefault", Qt::ArrowCursor},  {crCross, "crCross", Qt::CrossCursor},
      {crIBeam, "crIBeam", Qt::IBeamCursor},      {crHSplit, "crHSplit", Qt::SplitHCursor},
      {crHandPoint, "crHandPoint", Qt::PointingHandCursor},
      {crSizeAll, "crSizeAll", Qt::SizeAllCursor}, {crKivHand, "crKivHand", Qt::PointingHandCursor},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ScreenCursor(c.Cursor).shape(), c.Shape) << c.Name;
    std::string name;
    ASSERT_TRUE(CursorToIdent(c.Cursor, name)) << c.Name;
    EXPECT_EQ(name, c.Name);
    TCursor cursor = 1;
    ASSERT_TRUE(IdentToCursor(c.Name, cursor));
    EXPECT_EQ(cursor, c.Cursor);
  }
  // Pins crKivHand's number to 2020.
  EXPECT_EQ(crKivHand, 2020);

  // The control library's hand and drag cursors have numbers only.
  EXPECT_EQ(ScreenCursor(14000).shape(), Qt::PointingHandCursor);
  // 14000 and 14001 have shapes but no names. A failed CursorToIdent leaves its output string
  // untouched, as "kept" shows.
  EXPECT_EQ(ScreenCursor(14001).shape(), Qt::ClosedHandCursor);
  std::string name = "kept";
  EXPECT_FALSE(CursorToIdent(14000, name));
  EXPECT_EQ(name, "kept");

  // Unknown numbers are the arrow; names are found in any case, unknown ones not.
  EXPECT_EQ(ScreenCursor(12345).shape(), Qt::ArrowCursor);
  // Name lookup ignores case, so "CRKIVHAND" is found. A failed lookup, whether of an unknown or
  // an empty name, leaves the output at its earlier value, 7.
  TCursor cursor = 7;
  EXPECT_TRUE(IdentToCursor("CRKIVHAND", cursor));
  EXPECT_EQ(cursor, crKivHand);
  cursor = 7;
  EXPECT_FALSE(IdentToCursor("Arrow", cursor));
  EXPECT_FALSE(IdentToCursor("", cursor));
  EXPECT_EQ(cursor, 7);
}

// GetCursorValues reports every name exactly once, with crDefault first. Each reported name must
// convert to a number and back to the same name.
TEST(Cursors, EveryNameIsListedOnceAndReadsBack) {
  std::vector<std::string> names;
  GetCursorValues([&](const std::string& n) { names.push_back(n); });
  EXPECT_EQ(names.front(), "crDefault");
  EXPECT_NE(std::find(names.begin(), names.end(), "crKivHand"), names.end());
  for (const std::string& n : names) {
    EXPECT_EQ(std::count(names.begin(), names.end(), n), 1) << n;
    TCursor c = 0;
    std::string back;
    ASSERT_TRUE(IdentToCursor(n, c)) << n;
    ASSERT_TRUE(CursorToIdent(c, back)) << n;
    EXPECT_EQ(back, n);
  }
}

// SetBeepHook installs a hook and returns the one it replaced. MessageBeep calls only the current
// hook, so the first hook counts one beep and the second counts two.
TEST(Beep, GoesToTheHookThatIsInstalled) {
  int first = 0, second = 0;
  TBeepHook outer = SetBeepHook([&] { ++first; });
  MessageBeep();
  TBeepHook mine = SetBeepHook([&] { ++second; });
  MessageBeep();
  MessageBeep();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // Handing back the one replaced restores it.
  SetBeepHook(std::move(mine));
  MessageBeep();
  EXPECT_EQ(first, 2);
  // Puts back the hook that was installed before the test, so later tests beep where they did
  // before.
  SetBeepHook(std::move(outer));
}

// LeavesTheField treats a focus-out as leaving the field only when focus went elsewhere by tab,
// backtab, mouse, shortcut or another reason. Losing focus to a popup or to window activation does
// not count, nor does any focus-in.
TEST(Focus, OnlyFocusGivenToAnotherControlLeavesAField) {
  for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::MouseFocusReason,
                                       Qt::ShortcutFocusReason, Qt::OtherFocusReason}) {
    const QFocusEvent out(QEvent::FocusOut, reason);
    EXPECT_TRUE(LeavesTheField(&out)) << reason;
  }
  for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
    const QFocusEvent out(QEvent::FocusOut, reason);
    EXPECT_FALSE(LeavesTheField(&out)) << reason;
  }
  const QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  EXPECT_FALSE(LeavesTheField(&in));
}

}  // namespace
}  // namespace ui
