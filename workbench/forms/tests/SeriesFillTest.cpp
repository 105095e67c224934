// Filling a series list by list against filling it point by point: the
// points of a series that keeps its X ascending end sorted as adds would put
// them, a series the editor set to no order keeps the given order, one that
// keeps its X descending turns ascending points round, and a series with
// lists beyond X and Y is filled point by point.
// Covers: SeriesFill.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "chart/series/ErrorSeries.h"
#include "chart/series/FastLineSeries.h"
#include "workbench/forms/SeriesFill.h"

namespace workbench {
namespace {

using chart::TChartSeries;

struct TFillCase {
  std::string Name;
  std::function<std::unique_ptr<TChartSeries>()> MakeSeries;
  std::vector<double> Xs, Ys;
};

void PrintTo(const TFillCase& c, std::ostream* os) { *os << c.Name; }

std::unique_ptr<TChartSeries> AscendingLine() { return std::make_unique<chart::TFastLineSeries>(); }

std::unique_ptr<TChartSeries> UnorderedLine() {
  auto series = std::make_unique<chart::TFastLineSeries>();
  series->NotMandatoryValueList()->SetOrder(chart::loNone);
  return series;
}

std::unique_ptr<TChartSeries> DescendingLine() {
  auto series = std::make_unique<chart::TFastLineSeries>();
  series->NotMandatoryValueList()->SetOrder(chart::loDescending);
  return series;
}

std::unique_ptr<TChartSeries> HighLow() { return std::make_unique<chart::THighLowSeries>(); }

// Every list of a series, by name, value by value.
std::vector<std::pair<std::string, std::vector<double>>> Lists(const TChartSeries& series) {
  std::vector<std::pair<std::string, std::vector<double>>> lists;
  for (const chart::TChartValueList* list : series.ValuesList())
    lists.emplace_back(list->Name(), std::vector<double>(list->Values().begin(), list->Values().end()));
  return lists;
}

const std::vector<TFillCase>& FillCases() {
  static const std::vector<TFillCase> cases = {
      {"UnsortedIntoAscending", AscendingLine, {3, 1, 2, 1, 0.5}, {30, 10, 20, 11, 5}},
      {"AscendingWithTies", AscendingLine, {1, 2, 2, 5}, {10, 20, 21, 50}},
      {"UnsortedIntoNoOrder", UnorderedLine, {3, 1, 2, 1}, {30, 10, 20, 11}},
      {"AscendingIntoNoOrder", UnorderedLine, {1, 2, 4}, {10, 20, 40}},
      {"AscendingIntoDescending", DescendingLine, {1, 2, 2, 5}, {10, 20, 21, 50}},
      {"AscendingIntoThreeLists", HighLow, {1, 2, 4}, {10, 20, 40}},
  };
  return cases;
}

class SeriesFill : public ::testing::TestWithParam<TFillCase> {};

TEST_P(SeriesFill, EndsAsAddingPointByPointGives) {
  const TFillCase& c = GetParam();
  ASSERT_EQ(c.Xs.size(), c.Ys.size());
  const std::unique_ptr<TChartSeries> expected = c.MakeSeries();
  for (std::size_t i = 0; i < c.Xs.size(); ++i) expected->AddXY(c.Xs[i], c.Ys[i]);

  // Points already there are replaced, both by lists read in place and by
  // lists copied.
  const std::unique_ptr<TChartSeries> shared = c.MakeSeries();
  shared->AddXY(100, 1);
  const auto sharedXs = std::make_shared<std::vector<double>>(c.Xs);
  const auto sharedYs = std::make_shared<std::vector<double>>(c.Ys);
  SharePoints(*shared, sharedXs, *sharedXs, sharedYs, *sharedYs);
  EXPECT_EQ(Lists(*shared), Lists(*expected));
  // In place exactly where the X list ascends and so do the points.
  const bool inPlace = shared->NotMandatoryValueList()->Order() == chart::loAscending &&
                       shared->ValuesList().Count() == 2 && std::is_sorted(c.Xs.begin(), c.Xs.end());
  EXPECT_EQ(shared->NotMandatoryValueList()->Values().data() == sharedXs->data(), inPlace);
  EXPECT_EQ(shared->MandatoryValueList()->Values().data() == sharedYs->data(), inPlace);

  const std::unique_ptr<TChartSeries> separate = c.MakeSeries();
  separate->AddXY(100, 1);
  FillPoints(*separate, c.Xs, c.Ys);
  EXPECT_EQ(Lists(*separate), Lists(*expected));

  // The order the X list asks for, or the given one when it asks for none.
  const chart::TChartValueList& x = *separate->NotMandatoryValueList();
  const std::vector<double> xs(x.Values().begin(), x.Values().end());
  if (x.Order() == chart::loNone)
    EXPECT_EQ(xs, c.Xs);
  else if (x.Order() == chart::loAscending)
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
  else
    EXPECT_TRUE(std::is_sorted(xs.rbegin(), xs.rend()));
}

INSTANTIATE_TEST_SUITE_P(Cases, SeriesFill, ::testing::ValuesIn(FillCases()),
                         [](const ::testing::TestParamInfo<TFillCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace workbench
