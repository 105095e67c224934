// A history's bars held field by field: every field reads back as written,
// the candles are the same arrays, a change leaves whatever shared the bars
// as it was and forgets the file they came from, and two lists are equal bit
// for bit.
// Covers: HistoryBars.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "workbench/logic/HistoryBars.h"

namespace workbench {
namespace {

// Three fixed bars serve every test below: Second carries a negative volume and Third the largest
// int32 volume, so volumes are shown to pass through untouched. The tests fill a THistoryBarList,
// read it by index, by back() and by range-for, and then take its Candles(), which must view the
// list's own close and time arrays rather than copies. A copy of a list shares its storage with
// the original until one side is changed. That change detaches the copy and clears its source.
// Equality compares bit patterns, so a NaN equals itself and -0.0 differs from 0.0.
const THistoryBar First{1700000000, 1.1, 1.0, 1.2, 1.15, 10};
const THistoryBar Second{1700003600, 1.15, 1.12, 1.3, 1.25, -7};
const THistoryBar Third{1700007200, 1.25, 1.2, 1.26, 1.21, 2147483647};

TEST(HistoryBars, EveryFieldReadsBackAsWrittenAndTheCandlesAreTheSameArrays) {
  THistoryBarList bars = {First, Second};
  bars.push_back(Third);
  ASSERT_EQ(bars.size(), 3u);
  const THistoryBarList& read = bars;
  EXPECT_EQ(read[0], First);
  EXPECT_EQ(read[1], Second);
  EXPECT_EQ(read.back(), Third);
  std::vector<THistoryBar> walked;
  for (const THistoryBar& bar : read) walked.push_back(bar);
  EXPECT_EQ(walked, (std::vector<THistoryBar>{First, Second, Third}));

  const THistoryCandles candles = bars.Candles();
  ASSERT_EQ(candles.Bars.size(), 3u);
  // Candle X is the 1-based bar position, so the bar at index 1 gets X = 2 and the one at index 2
  // gets X = 3.
  EXPECT_EQ(candles.Bars[1], (TPriceBar{2, Second.Open, Second.High, Second.Low, Second.Close}));
  EXPECT_EQ(candles.Bars[2].X, 3);
  EXPECT_EQ((*candles.Times)[2], Third.Time);
  // Equal data() pointers prove the candles reuse the list's column arrays; a copy would have its
  // own address.
  EXPECT_EQ(candles.Bars.Close().data(), read.Close().data());
  EXPECT_EQ(candles.Times->data(), read.Times().data());
  EXPECT_EQ(read.Volumes()[1], -7);

  // Even an empty list yields a non-null, empty Times vector, so callers may dereference Times
  // without a null check.
  const THistoryCandles none = THistoryBarList().Candles();
  EXPECT_TRUE(none.Bars.empty());
  ASSERT_NE(none.Times, nullptr);
  EXPECT_TRUE(none.Times->empty());
}

TEST(HistoryBars, AChangeLeavesWhatSharedTheBarsAsItWas) {
  struct TCase {
    const char* Change;
    void (*Apply)(THistoryBarList& bars);
  };
  // Each case is one kind of write, and every one must detach the copy, including clear() and
  // whole-list assignment, which touch no single element.
  const TCase cases[] = {
      {"a close in place", [](THistoryBarList& bars) { bars[1].Close = 5.0; }},
      {"a time in place", [](THistoryBarList& bars) { bars[0].Time += 60; }},
      {"a whole bar", [](THistoryBarList& bars) { bars[2] = First; }},
      {"a bar appended", [](THistoryBarList& bars) { bars.push_back(bars.back()); }},
      {"all bars anew", [](THistoryBarList& bars) { bars = {Third}; }},
      {"emptied", [](THistoryBarList& bars) { bars.clear(); }},
  };
  for (const TCase& c : cases) {
    THistorySource source;
    source.Size = 1234;
    THistoryColumns columns;
    for (const THistoryBar& bar : {First, Second, Third}) columns.push_back(bar);
    // The source is given by address; the list reports it through Source(), and a plain copy keeps
    // it until changed.
    const THistoryBarList read(std::move(columns), &source);
    ASSERT_NE(read.Source(), nullptr);
    const THistoryCandles shown = read.Candles();
    // The copy shares its columns with read, so the change below must copy them before writing
    // into them.
    THistoryBarList changed = read;
    EXPECT_TRUE(changed.SharesWith(read)) << c.Change;
    EXPECT_NE(changed.Source(), nullptr) << c.Change << ": a copy comes from the same file";
    c.Apply(changed);
    EXPECT_FALSE(changed.SharesWith(read)) << c.Change;
    EXPECT_EQ(changed.Source(), nullptr) << c.Change << ": changed bars come from no file";
    EXPECT_FALSE(changed == read) << c.Change;
    // The record read and the candles shown keep every bar.
    EXPECT_EQ(read, (THistoryBars{First, Second, Third})) << c.Change;
    EXPECT_EQ(shown.Bars[1].Close, Second.Close) << c.Change;
    EXPECT_EQ((*shown.Times)[0], First.Time) << c.Change;
    EXPECT_EQ(shown.Bars.size(), 3u) << c.Change;
  }
}

TEST(HistoryBars, ListsAreEqualBitForBit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  THistoryBar odd = First;
  odd.High = nan;
  // The NaN sits at the same place with the same bits in both lists, so bitwise equality holds
  // where double == would be false.
  EXPECT_EQ((THistoryBarList{First, odd}), (THistoryBarList{First, odd})) << "the same NaN is the same price";
  THistoryBar negativeZero = First, positiveZero = First;
  negativeZero.Low = -0.0;
  positiveZero.Low = 0.0;
  // As doubles -0.0 == 0.0 is true, so these lists differ only because equality compares bit
  // patterns.
  EXPECT_FALSE((THistoryBarList{negativeZero}) == (THistoryBarList{positiveZero}));
  EXPECT_FALSE((THistoryBarList{First, Second}) == (THistoryBarList{First}));
  EXPECT_FALSE((THistoryBarList{First, Second}) == (THistoryBarList{Second, First}));
  EXPECT_EQ(THistoryBarList(), THistoryBarList{});
  THistoryBar volume = Second;
  volume.Volume += 1;
  // A volume one higher is enough: volumes take part in equality as well as prices and times.
  EXPECT_FALSE((THistoryBarList{First, Second}) == (THistoryBarList{First, volume}));
}

}  // namespace
}  // namespace workbench
