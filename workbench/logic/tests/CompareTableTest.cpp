// The comparison table: edits of rows that are not there change nothing, a
// parent must be one the row may take, an added or replaced row whose design
// fails leaves the table as it was, rows computed anew as one job give what
// computing them in turn gives, an expert sampling file fills one Import
// response row, and what a search reads of the table.
// Covers: CompareTable.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "CompareRowFixtures.h"
#include "testing/TestSupport.h"
#include "workbench/logic/CompareTable.h"

namespace workbench {
namespace {

using orvel::testing::Raises;

// A low-pass record of the library, P1 and D1 as given.
TFilterRecord LibraryLowPass(std::int32_t p1, std::int32_t d1) {
  TFilterRecord f = LowPass(dmLibrary, 30);
  f.P1 = p1, f.D1 = d1;
  return f;
}

// Two Coefficients rows over 60 candles, the second fed by the first.
TCompareTable TwoRows() {
  TCompareTable table;
  table.Candles() = Candles(60, 0, 59);
  TRowPoints points;
  table.Add(CoefficientsRow({0.5, 0.5}), points);
  table.Add(CoefficientsRow({1.0}), points);
  EXPECT_TRUE(table.SetParent(1, 0));
  return table;
}

// What an edit may change of a row, to see that nothing changed.
struct TRowState {
  std::int32_t Parent, ColorIndex, SeriesIndex;
  std::uint8_t On;
  std::string ParamText;
  classlib::TLargeVector<double> Output;
  friend bool operator==(const TRowState&, const TRowState&) = default;
};
// 200 candles, a Source row designed by the library and a Coefficients row.
void FillTwoRows(TCompareTable& table) {
  table.Candles() = Candles(200, 0, 199);
  TRowPoints points;
  ASSERT_EQ(table.Add(NewSourceRow(LibraryLowPass(30, 15)), points), rcDrawn);
  ASSERT_EQ(table.Add(CoefficientsRow({0.25, 0.75}), points), rcDrawn);
}

std::vector<TRowState> StateOf(const TCompareTable& table) {
  std::vector<TRowState> state;
  for (const TCompareFilterRecord& row : table.Rows())
    state.push_back({row.Parent, row.ColorIndex, row.SeriesIndex, row.On, row.ParamText.Str(), row.Output});
  return state;
}

TEST(CompareTable, EditsOfARowNotThereChangeNothing) {
  const struct {
    const char* name;
    std::function<bool(TCompareTable&, int)> edit;
  } edits[] = {
      {"colour", [](TCompareTable& t, int r) { return t.SetColorIndex(r, 3); }},
      {"on/off", [](TCompareTable& t, int r) { return t.SetOn(r, false); }},
      {"series", [](TCompareTable& t, int r) { return t.SetSeriesIndex(r, 4); }},
      {"parent", [](TCompareTable& t, int r) { return t.SetParent(r, -1); }},
      {"grid texts", [](TCompareTable& t, int r) { return !t.GridRow(r).empty(); }},
      {"text", [](TCompareTable& t, int r) { return !t.SourceRowText(r, tmMQL4).empty(); }},
      {"filter",
       [](TCompareTable& t, int r) {
         TRowPoints points{{1, 1}};
         const bool done = t.ReplaceFilter(r, LibraryLowPass(30, 15), points) != rcNone;
         return done || !points.empty();
       }},
      {"delete", [](TCompareTable& t, int r) { return t.CanDelete(r) || !t.Delete(r).empty(); }},
  };
  for (const auto& e : edits) {
    for (const int r : {-1, 2, 1000}) {
      SCOPED_TRACE(std::string(e.name) + " of row " + std::to_string(r));
      TCompareTable table = TwoRows();
      const std::vector<TRowState> before = StateOf(table);
      EXPECT_FALSE(e.edit(table, r));
      EXPECT_EQ(StateOf(table), before);
      EXPECT_TRUE(Raises<ECompareTable>([&] { table.Row(r); }, "List index out of bounds (" + std::to_string(r) + ")"));
    }
  }
  TCompareTable table = TwoRows();
  EXPECT_TRUE(table.SetColorIndex(1, 3));
  EXPECT_TRUE(table.SetOn(1, false));
  EXPECT_TRUE(table.SetSeriesIndex(1, 4));
  EXPECT_EQ(table.Row(1).ColorIndex, 3);
  EXPECT_EQ(table.Row(1).On, 0);
  EXPECT_EQ(table.Row(1).SeriesIndex, 4);
  // Only a Source row has a filter and an indicator text.
  TRowPoints points;
  EXPECT_EQ(table.ReplaceFilter(0, LibraryLowPass(30, 15), points), rcNone);
  EXPECT_EQ(table.SourceRowText(0, tmMQL4), "");
}

TEST(CompareTable, AParentIsOneTheRowMayTake) {
  TCompareTable table = TwoRows();
  TRowPoints points;
  table.Add(CoefficientsRow({1.0}), points);
  const struct {
    const char* name;
    int row, parent;
    bool taken;
  } cases[] = {
      {"itself", 2, 2, false},
      {"a row fed by a parent", 2, 1, false},
      {"a row not there", 2, 3, false},
      {"below the price", 2, -2, false},
      // A row that feeds another takes the price only.
      {"for a row that feeds another", 0, 2, false},
      {"a row fed by the price", 2, 0, true},
      {"the price", 1, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCompareTable t = table;
    const std::int32_t before = t.Row(c.row).Parent;
    EXPECT_EQ(t.SetParent(c.row, c.parent), c.taken);
    EXPECT_EQ(t.Row(c.row).Parent, c.taken ? c.parent : before);
  }
}

TEST(CompareTable, ARowWhoseDesignFailsIsNotAdded) {
  TCompareTable table = TwoRows();
  const std::vector<TRowState> before = StateOf(table);
  TRowPoints points;
  EXPECT_THROW(table.Add(NewSourceRow(LibraryLowPass(10, 20)), points), EFilterCheck);
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(StateOf(table), before);

  EXPECT_EQ(table.Add(NewSourceRow(LibraryLowPass(30, 15)), points), rcDrawn);
  ASSERT_EQ(table.Count(), 3);
  EXPECT_GT(table.Row(2).Coefficients.Count, 0);
  EXPECT_EQ(table.WorkCoefficients().Count, table.Row(2).Coefficients.Count);
  EXPECT_FALSE(points.empty());
}

TEST(CompareTable, AFilterWhoseDesignFailsLeavesTheRowAsItWas) {
  TCompareTable table;
  table.Candles() = Candles(200, 0, 199);
  TRowPoints points;
  table.Add(NewSourceRow(LibraryLowPass(30, 15)), points);
  const TCompareFilterRecord before = table.Row(0);
  const std::vector<TRowState> state = StateOf(table);

  EXPECT_THROW(table.ReplaceFilter(0, LibraryLowPass(10, 20), points), EFilterCheck);
  EXPECT_EQ(table.Row(0).Filter, before.Filter);
  EXPECT_EQ(table.Row(0).Coefficients.Count, before.Coefficients.Count);
  EXPECT_EQ(StateOf(table), state);

  const TFilterRecord wider = LibraryLowPass(40, 20);
  EXPECT_EQ(table.ReplaceFilter(0, wider, points), rcDrawn);
  EXPECT_EQ(table.Row(0).Filter, wider);
  EXPECT_EQ(table.Row(0).ParamText.Str(), FilterDescription(wider));
  EXPECT_NE(table.Row(0).Output, before.Output);

  // The text notes the count of the coefficients in the row's filter.
  EXPECT_EQ(table.SourceRowText(0, tmMQL2), CompareRowText(table.Row(0), tmMQL2));
  EXPECT_EQ(table.Row(0).Filter.CoefCount, table.Row(0).Coefficients.Count);
}

// A stop asked for leaves every row as it was, whichever computation it
// ends: a recompute, an added row (not kept) or a row's new filter.
TEST(CompareTable, AStoppedComputationLeavesTheRowsAsTheyWere) {
  TCompareTable table;
  ASSERT_NO_FATAL_FAILURE(FillTwoRows(table));
  const TCompareFilterRecord source = table.Row(0);
  const std::vector<TRowState> state = StateOf(table);
  const TCoefficientRecord work = table.WorkCoefficients();
  std::stop_source stop;
  stop.request_stop();
  const struct {
    const char* What;
    std::function<TRowComputation(TCompareTable&, TRowPoints&)> Compute;
  } cases[] = {
      {"a Source row's recompute", [&](TCompareTable& t, TRowPoints& p) { return t.Compute(0, p, stop.get_token()); }},
      {"a Coefficients row's recompute", [&](TCompareTable& t, TRowPoints& p) { return t.Compute(1, p, stop.get_token()); }},
      {"an added row",
       [&](TCompareTable& t, TRowPoints& p) { return t.Add(CoefficientsRow({1.0}), p, stop.get_token()); }},
      {"a new filter",
       [&](TCompareTable& t, TRowPoints& p) { return t.ReplaceFilter(0, LibraryLowPass(40, 20), p, stop.get_token()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TRowPoints got{{1, 1}};
    EXPECT_EQ(c.Compute(table, got), rcStopped);
    EXPECT_TRUE(got.empty());
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(StateOf(table), state);
    EXPECT_EQ(table.Row(0).Filter, source.Filter);
    EXPECT_EQ(table.Row(0).Coefficients.Count, source.Coefficients.Count);
    EXPECT_TRUE(std::equal(source.Coefficients.Coef.begin(), source.Coefficients.Coef.end(),
                           table.Row(0).Coefficients.Coef.begin()));
    EXPECT_EQ(table.Row(0).IterationLimit, source.IterationLimit);
    EXPECT_EQ(table.WorkCoefficients().Count, work.Count);
  }
}

// A row's computation taken out of the table as a job, the table edited
// while it runs: the table takes back what the job computed and keeps the
// edits, as when the same edits and the computation are made in turn; a job
// not taken changes nothing.
TEST(CompareTable, AJobPutsBackWhatItComputedAndKeepsTheEditsMeanwhile) {
  TCompareTable table;
  ASSERT_NO_FATAL_FAILURE(FillTwoRows(table));
  const auto edit = [](TCompareTable& t) {
    EXPECT_TRUE(t.SetOn(0, false));
    EXPECT_TRUE(t.SetColorIndex(0, 4));
    EXPECT_TRUE(t.SetOn(1, false));
  };
  const struct {
    const char* What;
    std::function<TRowJob(TCompareTable&)> Job;
    std::function<TRowComputation(TCompareTable&, TRowPoints&)> InTurn;
  } cases[] = {
      {"a Source row's new filter", [](TCompareTable& t) { return t.ReplaceJob(0, LibraryLowPass(40, 20)); },
       [](TCompareTable& t, TRowPoints& p) { return t.ReplaceFilter(0, LibraryLowPass(40, 20), p); }},
      {"a recompute", [](TCompareTable& t) { return t.ComputeJob(1); },
       [](TCompareTable& t, TRowPoints& p) { return t.Compute(1, p); }},
      {"an added row", [](TCompareTable& t) { return t.AddJob(NewSourceRow(LibraryLowPass(50, 25))); },
       [](TCompareTable& t, TRowPoints& p) { return t.Add(NewSourceRow(LibraryLowPass(50, 25)), p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TCompareTable jobs = table, inTurn = table;
    TRowJob job = c.Job(jobs);
    edit(jobs);
    const std::vector<TRowState> edited = StateOf(jobs);
    ASSERT_EQ(job.Run(), rcDrawn);
    EXPECT_EQ(StateOf(jobs), edited) << "changed before it was taken";
    EXPECT_EQ(jobs.Take(job), rcDrawn);

    edit(inTurn);
    TRowPoints expected;
    ASSERT_EQ(c.InTurn(inTurn, expected), rcDrawn);
    EXPECT_EQ(StateOf(jobs), StateOf(inTurn));
    ASSERT_EQ(jobs.Count(), inTurn.Count());
    for (int r = 0; r < jobs.Count(); ++r) {
      EXPECT_EQ(jobs.Row(r).Filter, inTurn.Row(r).Filter) << r;
      EXPECT_EQ(jobs.Row(r).Coefficients.Count, inTurn.Row(r).Coefficients.Count) << r;
      EXPECT_TRUE(std::equal(jobs.Row(r).Coefficients.Coef.begin(), jobs.Row(r).Coefficients.Coef.end(),
                             inTurn.Row(r).Coefficients.Coef.begin()))
          << r;
    }
    EXPECT_EQ(jobs.WorkCoefficients().Count, inTurn.WorkCoefficients().Count);
    EXPECT_EQ(job.Points(), expected);
  }

  TRowJob untaken = table.ComputeJob(0);
  const std::vector<TRowState> before = StateOf(table);
  ASSERT_EQ(untaken.Run(), rcDrawn);
  EXPECT_EQ(StateOf(table), before);
}

// The rows computed anew as one job (over other candles, or after a delete),
// the table edited while it runs: the table takes the candles and every
// row's result as computing the rows one after another in the table gives,
// a row fed by another reading that one's new output, and keeps the edits; a
// stopped job changes nothing.
TEST(CompareTable, ARecomputeJobGivesWhatTheRowsComputedInTurnGive) {
  TCompareTable table;
  table.Candles() = Candles(200, 0, 199);
  TRowPoints points;
  ASSERT_EQ(table.Add(NewSourceRow(LibraryLowPass(30, 15)), points), rcDrawn);
  ASSERT_EQ(table.Add(CoefficientsRow({0.25, 0.75}), points), rcDrawn);
  ASSERT_EQ(table.Add(CoefficientsRow({0.5, 0.5}), points), rcDrawn);
  ASSERT_TRUE(table.SetParent(2, 1));
  ASSERT_EQ(table.Compute(2, points), rcDrawn);
  const auto edit = [](TCompareTable& t) {
    EXPECT_TRUE(t.SetOn(0, false));
    EXPECT_TRUE(t.SetColorIndex(0, 4));
  };
  const struct {
    const char* What;
    std::function<TRecomputeJob(TCompareTable&)> Job;
    std::function<void(TCompareTable&)> InTurn;
  } cases[] = {
      {"other candles", [](TCompareTable& t) { return t.RecomputeJob(Candles(300, 0, 299), true); },
       [](TCompareTable& t) {
         t.Candles() = Candles(300, 0, 299);
         TRowPoints p;
         for (const int r : t.RecomputeOrder(true)) t.Compute(r, p);
       }},
      {"a delete", [](TCompareTable& t) { return t.DeleteJob(1); },
       [](TCompareTable& t) {
         TRowPoints p;
         for (const int r : t.Delete(1)) t.Compute(r, p);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TCompareTable jobs = table, inTurn = table;
    TRecomputeJob job = c.Job(jobs);
    edit(jobs);
    const std::vector<TRowState> edited = StateOf(jobs);
    job.Run();
    EXPECT_FALSE(job.Stopped());
    EXPECT_FALSE(job.Failure());
    EXPECT_EQ(StateOf(jobs), edited) << "changed before it was taken";
    jobs.Take(job);

    edit(inTurn);
    c.InTurn(inTurn);
    EXPECT_EQ(StateOf(jobs), StateOf(inTurn));
    EXPECT_EQ(jobs.Candles().Bars.size(), inTurn.Candles().Bars.size());
    ASSERT_EQ(jobs.Count(), inTurn.Count());
    for (int r = 0; r < jobs.Count(); ++r) {
      EXPECT_EQ(jobs.Row(r).Coefficients.Count, inTurn.Row(r).Coefficients.Count) << r;
      EXPECT_TRUE(std::equal(jobs.Row(r).Coefficients.Coef.begin(), jobs.Row(r).Coefficients.Coef.end(),
                             inTurn.Row(r).Coefficients.Coef.begin()))
          << r;
    }
    EXPECT_EQ(jobs.WorkCoefficients().Count, inTurn.WorkCoefficients().Count);
  }

  std::stop_source stop;
  stop.request_stop();
  TCompareTable stopped = table;
  TRecomputeJob job = stopped.RecomputeJob(Candles(300, 0, 299), true);
  job.Run(stop.get_token());
  EXPECT_TRUE(job.Stopped());
  stopped.Take(job);
  EXPECT_EQ(StateOf(stopped), StateOf(table));
  EXPECT_EQ(stopped.Candles().Bars.size(), 200u);
}

TEST(CompareTable, AnExpertSamplingFileFillsOneImportResponseRow) {
  TCompareTable table = TwoRows();
  const auto sampling = [](const std::string& responses) {
    std::string text;
    for (int b = 0; b < 4; ++b)
      text += "d,t," + std::to_string(1 + b) + "," + std::to_string(2 + b) + "," + std::to_string(b) + ".5," +
              std::to_string(1 + b) + ".5," + responses.substr(4 * b, 3) + "\n";
    return ParseExpertSampling(text, "/data/expert.csv");
  };
  TRowPoints points;
  EXPECT_EQ(table.TakeExpertSampling(sampling("0.1 0.2 0.3 0.4"), "/data/expert.csv", points), 2);
  ASSERT_EQ(table.Count(), 3);
  EXPECT_EQ(table.Row(2).Kind, rkImportResponse);
  EXPECT_EQ(table.Row(2).Name.Str(), "expert.csv");
  EXPECT_TRUE(std::ranges::equal(table.Row(2).Output, std::vector<double>{0.1, 0.2, 0.3, 0.4}));
  EXPECT_EQ(points, (TRowPoints{{1, 0.1}, {2, 0.2}, {3, 0.3}, {4, 0.4}}));
  ASSERT_EQ(table.Candles().Bars.size(), 4u);
  EXPECT_EQ(table.Candles().Bars[3].Close, 4.5);

  // A second file replaces the response of the same row.
  EXPECT_EQ(table.TakeExpertSampling(sampling("0.5 0.6 0.7 0.8"), "/data/other.csv", points), 2);
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(table.Row(2).Name.Str(), "expert.csv");
  EXPECT_TRUE(std::ranges::equal(table.Row(2).Output, std::vector<double>{0.5, 0.6, 0.7, 0.8}));
}

TEST(CompareTable, WhatASearchReads) {
  TCompareTable table;
  TRowPoints points;
  table.Add(CoefficientsRow({0.5, 0.5}), points);
  EXPECT_TRUE(Raises<ESearch>([&] { table.SearchData(0, 100); }, msgSearchNoCandles));
  EXPECT_FALSE(table.CanSearch());

  table.Candles() = Candles(120, 0, MinSearchLastBar - 1);
  table.Compute(0, points);
  EXPECT_FALSE(table.CanSearch());
  EXPECT_FALSE(table.EnoughBarsToSearch());
  table.Candles() = Candles(120, 0, MinSearchLastBar);
  table.Compute(0, points);
  EXPECT_TRUE(table.CanSearch());
  table.Workspace().GridDensity = 20;

  const struct {
    const char* name;
    int referenceRow;
    std::size_t referenceSize;
  } cases[] = {{"the row, up to the last bar", 0, MinSearchLastBar}, {"no row", -1, 0}, {"a row not there", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TSearchData data = table.SearchData(c.referenceRow, 150);
    ASSERT_EQ(data.Closes.size(), 120u);
    EXPECT_EQ(data.Closes[119], 120);
    EXPECT_EQ(data.LastBar, MinSearchLastBar);
    EXPECT_EQ(data.CorrelationBars, 150);
    EXPECT_EQ(data.GridDensity, 20);
    ASSERT_EQ(data.Reference.size(), c.referenceSize);
    for (std::size_t i = 0; i < c.referenceSize; ++i) EXPECT_EQ(data.Reference[i], table.Row(0).Output[i]) << i;
  }
  // A reference shorter than the last bar is taken whole.
  table.Candles().LastIndex = 500;
  EXPECT_EQ(table.SearchData(0, 100).Reference.size(), table.Row(0).Output.size());

  // Only Coefficients and Import response rows are references.
  TCompareTable sources;
  sources.Candles() = Candles(200, 0, 199);
  sources.Add(NewSourceRow(LibraryLowPass(30, 15)), points);
  EXPECT_TRUE(sources.SearchReferences().empty());
  EXPECT_FALSE(sources.CanSearch());
}

// A search over thousands of bars reads a few hundred of them: what it is
// handed are the table's own closes and reference, not copies, and it
// scores as it does over copies of them.
TEST(CompareTable, TheSearchReadsTheClosesAndTheReferenceInPlace) {
  TCompareTable table;
  SetSyntheticBars(table.Candles(), GenerateSyntheticBars(7), 45000.0);
  TRowPoints points;
  table.Add(CoefficientsRow({0.2, 0.2, 0.2, 0.2, 0.2}), points);
  const TSearchData data = table.SearchData(0, 100);
  EXPECT_EQ(data.Closes.data(), table.Candles().Bars.Close().data());
  EXPECT_EQ(data.Reference.data(), table.Row(0).Output.data());

  TSearchData copies;
  for (const double close : table.Candles().Bars.Close()) copies.Closes.push_back(close);
  copies.Reference.assign(table.Row(0).Output.begin(), table.Row(0).Output.begin() + data.LastBar);
  copies.LastBar = data.LastBar;
  copies.CorrelationBars = data.CorrelationBars;
  copies.GridDensity = data.GridDensity;
  TSearchRanges ranges;
  ranges.P1from = 4, ranges.P1to = 12, ranges.D1from = 3, ranges.D1to = 8;
  ranges.A1from = 20, ranges.A1to = 40, ranges.A1step = 20;
  ranges.Rfrom = 0.5, ranges.Rto = 0.5;
  const auto results = [&ranges](const TSearchData& d) {
    TBruteForceSearch search(ranges, d);
    search.CountCombinations();
    search.Search(2);
    return search.TakeResults();
  };
  const std::vector<TBruteForceResult> inPlace = results(data), copied = results(copies);
  ASSERT_FALSE(copied.empty());
  ASSERT_EQ(inPlace.size(), copied.size());
  for (std::size_t i = 0; i < copied.size(); ++i) {
    EXPECT_EQ(inPlace[i].Combination, copied[i].Combination) << i;
    EXPECT_EQ(inPlace[i].Correlation, copied[i].Correlation) << i;
    EXPECT_EQ(inPlace[i].Error, copied[i].Error) << i;
  }

  // The row computed anew while a search holds its output: the search's
  // reference stays as it was handed.
  const std::vector<double> before(data.Reference.begin(), data.Reference.end());
  table.Candles().LastIndex -= 50;
  table.Compute(0, points);
  EXPECT_TRUE(std::ranges::equal(data.Reference, before));
  EXPECT_NE(table.Row(0).Output.data(), data.Reference.data());
}

}  // namespace
}  // namespace workbench
