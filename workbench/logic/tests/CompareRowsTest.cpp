// The comparison rows: the output of a row from the close, the midpoint or a
// parent, the grid's texts, colours, parents, recompute order and the rows
// each command appends.
// Covers: CompareRows.cpp, FilterBars.h, SharedValues.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CompareRowFixtures.h"
#include "workbench/logic/CompareRows.h"
#include "workbench/logic/FilterBars.h"
#include "workbench/logic/SharedValues.h"

namespace workbench {
namespace {

// A row of three coefficients over the candles 0 .. 100, and what its
// computation needs.
struct ThreeTapRowOutput : ::testing::Test {
  const TPriceChart chart = Candles(101, 0, 100);
  TCompareRows rows{CoefficientsRow({0.5, 0.3, 0.2})};
  TDesignWorkspace ws;
  TCoefficientRecord work{};
  TRowPoints points;
  TRowComputation Compute() { return CalculateFilterOutput(ws, rows, 0, chart, work, points); }
};

TEST_F(ThreeTapRowOutput, OverCandlesZeroToHundred) {
  ASSERT_EQ(Compute(), rcDrawn);
  EXPECT_EQ(work.Count, 3);
  const auto& out = rows[0].Output;
  ASSERT_EQ(out.size(), 102u);
  ASSERT_EQ(points.size(), 96u);  // bars 4 .. 99
  EXPECT_EQ(points.front().first, 5);
  EXPECT_EQ(points.back().first, 100);
  for (int i : {0, 1, 2, 3, 100, 101}) EXPECT_EQ(out[i], 0) << i;
  for (int i = 4; i <= 99; ++i) EXPECT_DOUBLE_EQ(out[i], 0.5 * (i + 1) + 0.3 * i + 0.2 * (i - 1)) << i;
}

TEST_F(ThreeTapRowOutput, TheLineReadsTheOutputInPlace) {
  ASSERT_EQ(Compute(), rcDrawn);
  // Bars 4 .. 99 get a point: their values are the output's own entries.
  ASSERT_EQ(points.size(), 96u);
  EXPECT_EQ(points.Y().data(), rows[0].Output.data() + 4);
  const TRowPoints before = points;
  const std::vector<double> values(before.Y().begin(), before.Y().end());
  // The row computed anew with other coefficients: the line handed on keeps
  // its values.
  rows[0].Coefficients.Coef[0] = 2;
  Compute();
  EXPECT_TRUE(std::ranges::equal(before.Y(), values));
  EXPECT_NE(points.Y()[0], values[0]);
}

// Bars summed four at a time get the bits of the sum's definition, bar by
// bar, around every edge: bars before the filter's length, blocks of four
// and the bars left over after them, in order.
TEST(FilterBars, EveryBarGetsTheSumOfItsDefinition) {
  std::vector<double> x(64);
  for (std::size_t j = 0; j < x.size(); ++j) x[j] = std::sin(0.7 * static_cast<double>(j)) * 1e3 + 1.0 / (j + 3.0);
  const std::vector<double> c{0.3, -1.0 / 3, 0.25, 0.1, 1e-7, 0.7};
  const struct {
    int taps, first, last;
  } cases[] = {{6, 0, 63}, {6, 5, 5}, {6, 6, 9}, {6, 6, 10}, {6, 3, 12}, {6, 7, 62}, {1, 0, 63},
               {3, 1, 2},  {6, 9, 8}, {0, 0, 7}};
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << t.taps << " taps, bars " << t.first << " .. " << t.last);
    const std::span<const double> taps(c.data(), static_cast<std::size_t>(t.taps));
    std::vector<int> bars;
    std::vector<double> sums;
    FilterBars(taps, t.first, t.last, [&x](int j) { return x[static_cast<std::size_t>(j)]; },
               [&](int i, double y) {
                 bars.push_back(i);
                 sums.push_back(y);
               });
    ASSERT_EQ(bars.size(), static_cast<std::size_t>(std::max(t.last - t.first + 1, 0)));
    for (std::size_t b = 0; b < bars.size(); ++b) {
      const int i = t.first + static_cast<int>(b);
      EXPECT_EQ(bars[b], i);
      double y = 0;
      for (int k = 0; k < std::min(t.taps, i); ++k) y += c[static_cast<std::size_t>(k)] * x[static_cast<std::size_t>(i - k)];
      EXPECT_EQ(std::bit_cast<std::uint64_t>(sums[b]), std::bit_cast<std::uint64_t>(y)) << "bar " << i;
    }
  }
}

// Every way of writing to one holder of shared values leaves the others as
// they were: a copy of a row's output, and a view of another's array.
TEST(SharedValues, AWriteChangesOnlyTheHolderWritten) {
  const struct {
    const char* name;
    std::function<void(TSharedValues&)> write;
    std::vector<double> after;
  } writes[] = {
      {"an element", [](TSharedValues& v) { v[1] = 9; }, {1, 9, 3}},
      {"appended", [](TSharedValues& v) { v.push_back(4); }, {1, 2, 3, 4}},
      {"resized", [](TSharedValues& v) { v.resize(2); }, {1, 2}},
      {"reserved, then an element", [](TSharedValues& v) { v.reserve(100), v[0] = 7; }, {7, 2, 3}},
      {"assigned", [](TSharedValues& v) { v.assign(2, 5.0); }, {5, 5}},
      {"cleared", [](TSharedValues& v) { v.clear(); }, {}},
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(w.name);
    const TSharedValues original{1, 2, 3};
    TSharedValues copy = original;
    EXPECT_EQ(copy.data(), original.data());  // no copy until a write
    w.write(copy);
    EXPECT_EQ(copy, w.after);
    EXPECT_EQ(original, (std::vector<double>{1, 2, 3}));

    const auto owner = std::make_shared<std::vector<double>>(std::vector<double>{1, 2, 3});
    TSharedValues view = TSharedValues::View(owner, *owner);
    EXPECT_EQ(view.data(), owner->data());
    w.write(view);
    EXPECT_EQ(view, w.after);
    EXPECT_EQ(*owner, (std::vector<double>{1, 2, 3}));

    // A part of an array is a view like any other: a write to the array
    // leaves it as it was.
    TSharedValues whole{1, 2, 3};
    const TSharedValues part = whole.Part(1, 5);
    EXPECT_EQ(part, (std::vector<double>{2, 3}));
    w.write(whole);
    EXPECT_EQ(whole, w.after);
    EXPECT_EQ(part, (std::vector<double>{2, 3}));
  }
}

TEST(CompareRowOutput, AParentFeedsItsOutputZerosIncluded) {
  const TPriceChart chart = Candles(50, 0, 49);
  TCompareRows rows{CoefficientsRow({1.0}), CoefficientsRow({0.5, 0.5})};
  rows[1].Parent = 0;
  TDesignWorkspace ws;
  TCoefficientRecord work{};
  TRowPoints points;
  CalculateFilterOutput(ws, rows, 0, chart, work, points);
  CalculateFilterOutput(ws, rows, 1, chart, work, points);
  // The parent's output starts at bar 2; the child's first bars mix in its zeros.
  EXPECT_EQ(rows[1].Output[3], 0.5 * rows[0].Output[3] + 0.5 * rows[0].Output[2]);
  EXPECT_EQ(rows[0].Output[2], 3);
  EXPECT_EQ(rows[1].Output[3], 0.5 * 4 + 0.5 * 3);
  // A parent with a shorter output reads 0 beyond it.
  rows[0].Output.resize(10);
  CalculateFilterOutput(ws, rows, 1, chart, work, points);
  EXPECT_EQ(rows[1].Output[12], 0);
  EXPECT_EQ(rows[1].Output[10], 0.5 * 10);
}

TEST(CompareRowOutput, ThePriceARowReads) {
  const TPriceChart chart = Candles(40, 0, 39);
  TDesignWorkspace ws;
  TCoefficientRecord work{};
  TRowPoints points;
  // A Coefficients row reads the close whatever its filter record says.
  TCompareRows rows{CoefficientsRow({1.0})};
  rows[0].Filter.Price = 1;
  CalculateFilterOutput(ws, rows, 0, chart, work, points);
  EXPECT_EQ(rows[0].Output[10], 11);
  // A Source row on the midpoint reads (high + low) / 2.
  TFilterRecord f = LowPass(dmOwnExchange, 8);
  f.P1 = 8, f.D1 = 4;
  f.Price = 1;
  rows = {NewSourceRow(f)};
  CalculateFilterOutput(ws, rows, 0, chart, work, points);
  TCoefficientRecord designed{};
  TDesignWorkspace alone;
  DesignFilterRecord(alone, 0, f, designed);
  ASSERT_EQ(rows[0].Coefficients.Count, designed.Count);
  const int n = designed.Count;
  double s = 0;
  for (int k = 0; k < n; ++k) s += designed.Coef[k] * 100.0 * (30 - k + 1);
  EXPECT_DOUBLE_EQ(rows[0].Output[30], s);
  EXPECT_EQ(work.Count, n);
  EXPECT_FALSE(rows[0].IterationLimit);
}

TEST(CompareRowOutput, RowsThatDrawNothing) {
  const TPriceChart chart = Candles(20, 0, 19);
  TDesignWorkspace ws;
  TCoefficientRecord work{};
  TRowPoints points{{1, 1}};
  TCompareRows rows{CoefficientsRow({}), ImportResponseRow("/a/b/expert.csv")};
  rows[0].Output = {7, 7};
  EXPECT_EQ(CalculateFilterOutput(ws, rows, 0, chart, work, points), rcNoCoefficients);
  EXPECT_EQ(rows[0].Output, (classlib::TLargeVector<double>{7, 7}));  // the old line stays
  EXPECT_EQ(CalculateFilterOutput(ws, rows, 1, chart, work, points), rcNone);
  EXPECT_EQ(CalculateFilterOutput(ws, rows, 2, chart, work, points), rcNone);
  EXPECT_EQ(CalculateFilterOutput(ws, rows, -1, chart, work, points), rcNone);
  // Too few bars for the coefficients: a cleared line.
  rows[0] = CoefficientsRow({0.25, 0.25, 0.25, 0.25});
  const TPriceChart few = Candles(5, 0, 4);
  EXPECT_EQ(CalculateFilterOutput(ws, rows, 0, few, work, points), rcDrawn);
  EXPECT_TRUE(points.empty());
  EXPECT_EQ(rows[0].Output, classlib::TLargeVector<double>(6, 0.0));
  // A record that cannot be designed raises and keeps the row.
  TFilterRecord bad = LowPass(dmOwnExchange, 30);
  bad.P1 = 0;
  rows = {NewSourceRow(bad)};
  EXPECT_THROW(CalculateFilterOutput(ws, rows, 0, chart, work, points), EFilterCheck);
  EXPECT_EQ(rows[0].Coefficients.Count, 0);
}

// A second row of the same filter over the same candles and price (the
// second "Сравнить >>" of one filter) takes the first row's output, without
// a copy; anything that changes what the output would be computes its own.
TEST(CompareRowOutput, ARowOfTheSameFilterOverTheSameCandlesSharesTheOutput) {
  const TPriceChart chart = Candles(120, 0, 110);
  TFilterRecord f = LowPass(dmOwnExchange, 8);
  f.P1 = 8, f.D1 = 4;
  TFilterRecord mid = f;
  mid.Price = 1;
  // The candles with another first or last bar.
  const auto bars = [&chart](int firstIndex, int lastIndex) {
    TPriceChart other = chart;
    other.FirstIndex = firstIndex;
    other.LastIndex = lastIndex;
    return other;
  };
  const struct {
    const char* name;
    TCompareRows rows;  // the last row is computed after the others
    TPriceChart chartOfLast;
    bool shared;
  } cases[] = {
      {"the same coefficients", {CoefficientsRow({0.5, 0.3, 0.2}), CoefficientsRow({0.5, 0.3, 0.2})}, chart, true},
      {"the same Source filter", {NewSourceRow(f), NewSourceRow(f)}, chart, true},
      {"a coefficient a bit apart", {CoefficientsRow({0.5, 0.3, 0.2}), CoefficientsRow({0.5, 0.3, std::nextafter(0.2, 1.0)})},
       chart, false},
      {"a zero of the other sign", {CoefficientsRow({0.5, 0.0, 0.5}), CoefficientsRow({0.5, -0.0, 0.5})}, chart, false},
      {"one coefficient more", {CoefficientsRow({0.5, 0.5}), CoefficientsRow({0.5, 0.5, 0.0})}, chart, false},
      {"the midpoint, not the close", {NewSourceRow(f), NewSourceRow(mid)}, chart, false},
      {"another last bar", {CoefficientsRow({0.5, 0.5}), CoefficientsRow({0.5, 0.5})}, bars(0, 100), false},
      {"another first bar", {CoefficientsRow({0.5, 0.5}), CoefficientsRow({0.5, 0.5})}, bars(10, 110), false},
      {"candles of the same prices in other arrays", {CoefficientsRow({0.5, 0.5}), CoefficientsRow({0.5, 0.5})},
       Candles(120, 0, 110), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCompareRows rows = c.rows;
    TDesignWorkspace ws;
    TCoefficientRecord work{};
    TRowPoints points;
    const int last = static_cast<int>(rows.size()) - 1;
    for (int r = 0; r < last; ++r) ASSERT_EQ(CalculateFilterOutput(ws, rows, r, chart, work, points), rcDrawn);
    const TPriceChart& lastChart = c.chartOfLast;
    ASSERT_EQ(CalculateFilterOutput(ws, rows, last, lastChart, work, points), rcDrawn);
    EXPECT_EQ(rows[last].Output.data() == rows[0].Output.data(), c.shared);
    // Whichever way, the row's output and line are what it computes alone.
    TCompareRows alone{rows[last]};
    alone[0].Output = {};
    alone[0].OutputSource = {};
    TRowPoints alonePoints;
    ASSERT_EQ(CalculateFilterOutput(ws, alone, 0, lastChart, work, alonePoints), rcDrawn);
    EXPECT_TRUE(std::ranges::equal(alone[0].Output, rows[last].Output, [](double a, double b) {
      return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    }));
    EXPECT_EQ(alonePoints, points);
    EXPECT_EQ(work.Count, rows[last].Coefficients.Count);
  }
}

// A row fed by a parent is nobody's source, and a row whose source's candles
// are gone computes its own; a shared output computed anew for one row stays
// as it was for the other.
TEST(CompareRowOutput, ASharedOutputIsTheRowsOwnOnceEitherChanges) {
  TDesignWorkspace ws;
  TCoefficientRecord work{};
  TRowPoints points;
  {
    const TPriceChart chart = Candles(60, 0, 59);
    TCompareRows rows{CoefficientsRow({1.0}), CoefficientsRow({1.0}), CoefficientsRow({1.0})};
    rows[1].Parent = 0;
    CalculateFilterOutput(ws, rows, 0, chart, work, points);
    CalculateFilterOutput(ws, rows, 1, chart, work, points);
    rows[0].Output = {};
    rows[0].OutputSource = {};
    CalculateFilterOutput(ws, rows, 2, chart, work, points);
    EXPECT_NE(rows[2].Output.data(), rows[1].Output.data());
    EXPECT_EQ(rows[2].Output[10], 11);
  }
  TCompareRows rows{CoefficientsRow({0.5, 0.5}), CoefficientsRow({0.5, 0.5})};
  {
    const TPriceChart gone = Candles(60, 0, 59);
    CalculateFilterOutput(ws, rows, 0, gone, work, points);
  }
  const TPriceChart chart = Candles(60, 0, 59);
  CalculateFilterOutput(ws, rows, 1, chart, work, points);
  EXPECT_NE(rows[1].Output.data(), rows[0].Output.data());
  CalculateFilterOutput(ws, rows, 0, chart, work, points);
  ASSERT_EQ(rows[0].Output.data(), rows[1].Output.data());
  const std::vector<double> before(rows[1].Output.begin(), rows[1].Output.end());
  rows[0].Coefficients.Coef[0] = 2;
  CalculateFilterOutput(ws, rows, 0, chart, work, points);
  EXPECT_TRUE(std::ranges::equal(rows[1].Output, before));
  EXPECT_EQ(rows[0].Output[10], 2 * 11 + 0.5 * 10);
}

TEST(CompareRowOutput, NoBarPastTheLastCandle) {
  // An expert sampling file's last bar counts its bars: one past the last candle.
  const TPriceChart chart = Candles(30, 0, 30);
  TCompareRows rows{CoefficientsRow({1.0, 1.0})};
  TDesignWorkspace ws;
  TCoefficientRecord work{};
  TRowPoints points;
  CalculateFilterOutput(ws, rows, 0, chart, work, points);
  ASSERT_EQ(rows[0].Output.size(), 31u);
  EXPECT_EQ(rows[0].Output[29], 30 + 29);
  EXPECT_EQ(points.back().first, 30);
}

TEST(CompareGrid, RowTextsAndColours) {
  TCompareRows rows{NewSourceRow(LowPass(dmLibrary, 40)), ImportRow("c:\\m.mql"), ImportResponseRow("/x/e.csv")};
  rows[1].Name = "fatl";
  rows[1].Parent = 0;
  std::vector<std::string> cells = CompareGridRow(rows, 0);
  EXPECT_EQ(cells, (std::vector<std::string>{"1", "", "lp", "Source", "White", "Close price",
                                             FilterDescription(rows[0].Filter)}));
  EXPECT_EQ(rows[0].ColorIndex, 15);
  // Colour index 0 shows as white once, and is red from then on.
  EXPECT_EQ(CompareGridRow(rows, 1), (std::vector<std::string>{"2", "", "fatl", "Coefficients", "White", "lp",
                                                               "c:\\m.mql"}));
  EXPECT_EQ(rows[1].ColorIndex, 9);
  EXPECT_EQ(CompareGridRow(rows, 1)[4], "Red");
  EXPECT_EQ(CompareGridRow(rows, 2)[3], "Import response");
  EXPECT_EQ(rows[2].Name.Str(), "e.csv");
  EXPECT_EQ(ColorIndexToColor(rows[2].ColorIndex), 0xFFFFFFu);

  const char* names[] = {"White", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray",
                         "Silver", "Red", "Lime", "Yellow", "Blue", "Fuchsia", "Aqua"};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ColorIndexToName(i), names[i]);
  for (int i : {15, 16, -1, 0xFFFFFF}) {
    EXPECT_EQ(ColorIndexToName(i), "White");
    EXPECT_EQ(ColorIndexToColor(i), 0xFFFFFFu);
  }
  EXPECT_EQ(ColorIndexToColor(9), 0x0000FFu);
  EXPECT_EQ(ColorIndexToColor(12), 0xFF0000u);
}

TEST(CompareGrid, ParentsAndRecomputeOrder) {
  TCompareRows rows(4);
  for (int r = 0; r < 4; ++r) rows[r].Name = "r" + std::to_string(r);
  rows[2].Parent = 0;
  EXPECT_EQ(RecomputeOrder(rows, true), (std::vector<int>{0, 1, 3, 2}));
  EXPECT_EQ(RecomputeOrder(rows, false), (std::vector<int>{0, 1, 2, 3}));
  using TChoices = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(ParentChoices(rows, 1), (TChoices{{-1, "Close price"}, {0, "r0"}, {3, "r3"}}));
  EXPECT_EQ(ParentChoices(rows, 2), (TChoices{{-1, "Close price"}, {0, "r0"}, {1, "r1"}, {3, "r3"}}));
  // Row 0 feeds row 2: it can take no parent of its own.
  EXPECT_EQ(ParentChoices(rows, 0), (TChoices{{-1, "Close price"}}));
}

TEST(CompareRowsDeleted, TheRowsAfterMoveUpAndItsChildrenTakeThePrice) {
  // r0 and r1 feed others; series 1 .. 4 in table order, r3 has none.
  TCompareRows rows(5);
  for (int r = 0; r < 5; ++r) rows[r].Name = "r" + std::to_string(r);
  const std::int32_t series[] = {1, 2, 3, -1, 4};
  for (int r = 0; r < 5; ++r) rows[r].SeriesIndex = series[r];
  rows[2].Parent = 1;
  rows[3].Parent = 0;
  rows[4].Parent = 1;
  const auto names = [&] {
    std::string all;
    for (const auto& row : rows) all += row.Name.Str() + " ";
    return all;
  };

  EXPECT_EQ(DeleteCompareRow(rows, 1), (std::vector<int>{1, 3}));  // r2 and r4, now rows 1 and 3
  EXPECT_EQ(names(), "r0 r2 r3 r4 ");
  EXPECT_EQ(rows[1].Parent, -1);
  EXPECT_EQ(rows[2].Parent, 0);
  EXPECT_EQ(rows[3].Parent, -1);
  EXPECT_EQ(rows[0].SeriesIndex, 1);
  EXPECT_EQ(rows[1].SeriesIndex, 2);
  EXPECT_EQ(rows[2].SeriesIndex, -1);
  EXPECT_EQ(rows[3].SeriesIndex, 3);

  // A row fed by a row after the deleted one follows its parent up.
  rows[3].Parent = 2;
  EXPECT_TRUE(DeleteCompareRow(rows, 1).empty());
  EXPECT_EQ(names(), "r0 r3 r4 ");
  EXPECT_EQ(rows[1].Parent, 0);
  EXPECT_EQ(rows[2].Parent, 1);
  EXPECT_EQ(rows[1].SeriesIndex, -1);
  EXPECT_EQ(rows[2].SeriesIndex, 2);  // the line of r2 is gone

  // The first row stays, and so does what is not there.
  for (const int r : {0, 3, -1}) {
    EXPECT_FALSE(CanDeleteCompareRow(rows, r)) << r;
    EXPECT_TRUE(DeleteCompareRow(rows, r).empty()) << r;
    EXPECT_EQ(names(), "r0 r3 r4 ") << r;
  }
  EXPECT_TRUE(CanDeleteCompareRow(rows, 2));
}

TEST(CompareRowsAdded, ByEachCommand) {
  const TFilterRecord f = LowPass(dmOwnExchange, 50);
  const TCompareFilterRecord source = NewSourceRow(f);
  EXPECT_EQ(source.Kind, rkSource);
  EXPECT_EQ(source.Parent, -1);
  EXPECT_EQ(source.On, 1);
  EXPECT_EQ(source.SeriesIndex, -1);
  EXPECT_EQ(source.ColorIndex, 15);
  EXPECT_EQ(source.Filter, f);
  EXPECT_EQ(source.ParamText.Str(), FilterDescription(f).substr(0, 200));

  EXPECT_EQ(GeneratorRow(f, 0).Name.Str(), "From Orvel window 1");
  EXPECT_EQ(GeneratorRow(f, 1).Name.Str(), "From Orvel window 2");
  EXPECT_EQ(GeneratorRow(f, 1).Filter.Name.Str(), "From Orvel window 2");
  EXPECT_EQ(GeneratorRow(f, 0).ColorIndex, 9);
  const TCompareFilterRecord found = SearchResultRow(f);
  EXPECT_EQ(found.Name.Str(), "AutoOptimize");
  EXPECT_EQ(found.Filter.Name.Str(), "AutoOptimize");
  EXPECT_EQ(found.Kind, rkSource);

  TCompareRows rows{source, ImportRow("a.mql"), ImportResponseRow("e.csv"), ImportRow("b.mql")};
  rows[1].Name = "fatl";
  rows[3].On = 0;
  EXPECT_FALSE(HasSearchReference({source}));
  using TItems = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(SearchReferenceItems(rows), (TItems{{1, "fatl (Coefficients)"},
                                                {2, "e.csv (Import response)"},
                                                {3, "No name (Coefficients) (Off)"}}));
}

TEST(CompareRowsAdded, ASourceRowsText) {
  TCompareRows rows{NewSourceRow(LowPass(dmLibrary, 40))};
  const TPriceChart chart = Candles(200, 0, 199);
  TDesignWorkspace ws;
  TCoefficientRecord work{};
  TRowPoints points;
  CalculateFilterOutput(ws, rows, 0, chart, work, points);
  TFilterRecord f = rows[0].Filter;
  f.CoefCount = rows[0].Coefficients.Count;
  TCoefficientRecord c = rows[0].Coefficients;
  c.TextMode = tmMQL4;
  EXPECT_EQ(CompareRowText(rows[0], tmMQL4), GenerateIndicatorText(f, c));
  c.TextMode = tmMQL2;
  EXPECT_EQ(CompareRowText(rows[0], tmMQL2), GenerateIndicatorText(f, c));
  EXPECT_NE(CompareRowText(rows[0], tmMQL2).find("digf="), std::string::npos);
}

}  // namespace
}  // namespace workbench
