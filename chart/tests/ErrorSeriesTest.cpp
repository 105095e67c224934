// Covers chart/series/ErrorSeries.cpp, chart/functions/FinancialFunctions.cpp and
// chart/series/StandardSeries.cpp: whiskers by style and width, error bars below
// their origin, extremes, copies with their own pens; the high-low band;
// ADX (worked by hand, and over flat prices) and RSI; the registered kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/ChartEngine.h"
#include "chart/core/KivConst.h"
#include "chart/functions/FinancialFunctions.h"
#include "chart/series/CandleSeries.h"
#include "chart/series/ErrorSeries.h"
#include "chart/series/FastLineSeries.h"
#include "chart/series/LineSeries.h"
#include "chart/series/PieSeries.h"
#include "chart/series/SeriesRegistry.h"
#include "chart/series/StandardSeries.h"
#include "chart/testing/RecordedChart.h"
#include "chart/tools/KivTools.h"
#include "testing/TestSupport.h"

namespace chart {
namespace {

using testing::Seg;
using testing::TRecordedChart;

// Two bars are drawn: value 50 with error 10, and value 60 with error 0. The four lines asserted
// below all come from the first bar: upper whisker, its cap, lower whisker, its cap. The
// zero-error bar adds none.
TEST(ErrorSeries, WhiskersAndCapsFollowTheStyleAndWidth) {
  TRecordedChart rc;
  rc.Chart.LeftAxis()->SetMinMax(0, 100);
  auto* e = rc.Add<TErrorSeries>();
  e->SetSeriesColor(clRed);
  // Setting the series colour also colours the error pen.
  EXPECT_EQ(e->ErrorPen()->Color(), clRed);
  e->AddErrorBar(1, 50, 10);
  e->AddErrorBar(2, 60, 0);  // no whisker
  rc.Draw();
  const TRect bar = e->BarBounds();
  (void)bar;
  TChartAxis* left = rc.Chart.LeftAxis();
  // len is the pixel length of an error of 10 on the left axis, and y is the pixel row of the
  // value 50. The whisker ends below are derived from these two.
  const std::int32_t len = left->CalcSizeValue(10);
  const std::int32_t y = left->CalcYPosValue(50);
  const auto lines = rc.Lines(*e);
  ASSERT_EQ(lines.size(), 4u);
  // The bar's x pixel is not computed here. It is read from the first drawn segment, whose text
  // starts with its x coordinate before the first comma.
  const std::int32_t x = std::stoi(lines[0].substr(0, lines[0].find(',')));
  const std::int32_t w = e->BarWidth() + 1;  // the whisker is as wide as the bar at 100 %
  // Screen y grows downward, so the upper whisker runs from y to y - len.
  EXPECT_EQ(lines[0], Seg(x, y, x, y - len));
  // The cap is centred on x and spans w / 2 each side. With w = 20 it runs from x - 10 to x + 10.
  EXPECT_EQ(lines[1], Seg(x - w / 2, y - len, x + w / 2, y - len));
  EXPECT_EQ(lines[2], Seg(x, y, x, y + len));
  e->SetErrorWidth(50);
  // Width is now 50 % of the bar width and only the left whisker is drawn. The next draw is
  // expected to give two lines: the horizontal whisker and its vertical cap.
  e->SetErrorStyle(essLeft);
  rc.Draw();
  const auto left50 = rc.Lines(*e);
  ASSERT_EQ(left50.size(), 2u);
  // A left whisker lies along x, so its length comes from the bottom axis, not the left one.
  const std::int32_t lenX = rc.Chart.BottomAxis()->CalcSizeValue(10);
  // The cap height is half the 100 % width, halved again per side. With w = 20: Round(10) / 2 = 5
  // pixels above and below y.
  const std::int32_t half = Round(50 * w * 0.01) / 2;
  EXPECT_EQ(left50[0], Seg(x, y, x - lenX, y));
  EXPECT_EQ(left50[1], Seg(x - lenX, y - half, x - lenX, y + half));
  // The maximum 60 is the zero-error bar's value and the minimum 40 is 50 - 10, so the extremes
  // include the errors.
  EXPECT_EQ(e->MaxYValue(), 60);
  EXPECT_EQ(e->MinYValue(), 40);
  TErrorSeries empty;
  // A series with no points reports 0 as its maximum.
  EXPECT_EQ(empty.MaxYValue(), 0);
}

// For the bar series the default style is top only. A value of -40 must still put its whisker
// below the bar, away from the origin.
TEST(ErrorBarSeries, ANegativeValueHasItsWhiskerBelowTheBar) {
  TRecordedChart rc;
  rc.Chart.LeftAxis()->SetMinMax(-100, 100);
  auto* e = rc.Add<TErrorBarSeries>();
  EXPECT_EQ(e->ErrorStyle(), essTop);
  e->ErrorPen()->SetColor(clBlack);
  e->AddErrorBar(1, -40, 10);
  rc.Draw();
  // The bar itself is one rectangle. The two lines are the whisker and its cap.
  EXPECT_EQ(rc.Of(*e, "Rectangle").size(), 1u);
  TChartAxis* left = rc.Chart.LeftAxis();
  const auto lines = rc.Lines(*e);
  ASSERT_EQ(lines.size(), 2u);
  const std::string& whisker = lines[0];
  // The whisker's far end sits at the pixel of -40 plus the pixel size of 10, that is further down
  // the screen. The test looks for that y coordinate in the segment text.
  EXPECT_NE(whisker.find("," + std::to_string(left->CalcYPosValue(-40) + left->CalcSizeValue(10))), std::string::npos);
  // The minimum counts the error below the negative value: -40 - 10 = -50.
  EXPECT_EQ(e->MinYValue(), -50);
  // Copies keep their own pen.
  TErrorBarSeries copy;
  copy.Assign(*e);
  // Assign gives the copy a pen object of its own, so widening the copy's pen leaves the original
  // at width 1.
  EXPECT_NE(copy.ErrorPen(), e->ErrorPen());
  copy.ErrorPen()->SetWidth(4);
  EXPECT_EQ(e->ErrorPen()->Width(), 1);
  std::vector<std::string> names;
  // The callback receives each sub-style name in order; eight are expected.
  copy.ListSubStyles([&](const std::string& n) { names.push_back(n); });
  EXPECT_EQ(names, (std::vector<std::string>{"Normal", "Colors", "Pyramid", "Ellipse", "Inv. Pyramid", "Gradient",
                                             "Sides", "Side All"}));
  // Index 7 is the eighth name, "Side All", which selects mbSideAll.
  copy.ApplySubStyle(7);
  EXPECT_EQ(copy.MultiBar(), mbSideAll);
}

// The extremes come from the highs and lows together: 70 is the third high and 20 the third low.
TEST(HighLowSeries, FillsBetweenTheLinesWithTheBrushOfItsDirection) {
  TRecordedChart rc;
  auto* hl = rc.Add<THighLowSeries>();
  hl->AddHighLow(1, 50, 30);
  hl->AddHighLow(2, 40, 40);  // equal: the low brush
  hl->AddHighLow(3, 70, 20);
  EXPECT_EQ(hl->MaxYValue(), 70);
  EXPECT_EQ(hl->MinYValue(), 20);
  hl->LowBrush()->SetStyle(bsSolid);
  hl->LowBrush()->SetColor(clYellow);
  // Only the low brush is solid. The polygon count therefore shows which segments pick the low
  // brush: only the one into the equal point does.
  rc.Draw();
  // Only the segment into the equal point is filled (the high brush is clear).
  EXPECT_EQ(rc.Of(*hl, "Polygon").size(), 1u);
  // Two segments of two lines each, and the vertical lines of all points but the last.
  EXPECT_EQ(rc.Lines(*hl).size(), 6u);
  // Only another high-low series is accepted as a data source.
  EXPECT_FALSE(hl->IsValidSeriesSource(TLineSeries()));
  EXPECT_TRUE(hl->IsValidSeriesSource(THighLowSeries()));
}

// --- functions --------------------------------------------------------------------

struct TFunctionChart {
  // A chart holding a candle series as source and a line series to carry a function's result. Both
  // are parented to the chart, and the functions below reach their extra lines through it.
  TChart Chart;
  TCandleSeries* Bars;
  TLineSeries* Result;
  TFunctionChart() {
    Bars = new TCandleSeries(&Chart);
    Bars->SetParentChart(&Chart);
    Result = new TLineSeries(&Chart);
    Result->SetParentChart(&Chart);
  }
};

// Read as high, low, open, close per row. The true ranges of bars 1 to 3 are 3, 2 and 4.5, the up
// moves 2, 0, 0 and the down moves 0, 0, 2. The first DIs are 100 * 2 / 5 = 40 and 0. Smoothing
// gives a range of 5 - 2.5 + 4.5 = 7, an up move of 1 and a down move of 2, hence 100 / 7 and 200
// / 7. The DX values are 100 and 100 / 3.
TEST(ADXFunction, HandWorkedValuesOfPeriodTwo) {
  TFunctionChart f;
  const double bars[4][4] = {{10, 8, 9, 9}, {12, 9, 11, 11}, {11, 9, 10, 10}, {11.5, 7, 10, 10}};
  for (int i = 0; i < 4; ++i) f.Bars->AddOHLC(i, bars[i][2], bars[i][0], bars[i][1], bars[i][3]);
  auto* adx = new TADXFunction(&f.Chart);
  adx->SetPeriod(2);
  f.Result->SetFunction(adx);
  f.Result->SetDataSource(f.Bars);
  // With period 2 the DI lines start at index 2, the first bar with two preceding changes.
  ASSERT_EQ(adx->UpLine()->Count(), 2);
  EXPECT_EQ(adx->UpLine()->XValues()->Value(0), 2);
  EXPECT_DOUBLE_EQ(adx->UpLine()->YValues()->Value(0), 40);
  EXPECT_DOUBLE_EQ(adx->DownLine()->YValues()->Value(0), 0);
  EXPECT_NEAR(adx->UpLine()->YValues()->Value(1), 100.0 / 7, 1e-12);
  EXPECT_NEAR(adx->DownLine()->YValues()->Value(1), 200.0 / 7, 1e-12);
  ASSERT_EQ(f.Result->Count(), 2);
  // The first result is the first DX alone. The second is the mean of the first two DX values.
  EXPECT_DOUBLE_EQ(f.Result->YValues()->Value(0), 100);
  EXPECT_NEAR(f.Result->YValues()->Value(1), (100 + 100.0 / 3) / 2, 1e-12);
  EXPECT_EQ(adx->UpLine()->SeriesColor(), clGreen);
  EXPECT_EQ(adx->DownLine()->SeriesColor(), clRed);
  EXPECT_FALSE(adx->UpLine()->ShowInLegend());
  // The up and down lines belong to the same chart, but they are hidden from the legend.
  EXPECT_EQ(adx->UpLine()->ParentChart(), &f.Chart);
  // A line series is no source for it.
  TLineSeries line;
  // The result series, now carrying ADX, refuses a plain line series as its source.
  EXPECT_FALSE(f.Result->IsValidSeriesSource(line));
}

// The default period gives 14 DI points starting at X 14, and the result starts at X 26, 2 * 14 -
// 2. Zero ranges over flat prices must still yield 0s.
TEST(ADXFunction, StartsAfterTwoPeriodsAndStaysFiniteOverFlatPrices) {
  TFunctionChart f;
  for (int i = 0; i < 28; ++i) f.Bars->AddOHLC(i, 5, 5, 5, 5);
  auto* adx = new TADXFunction(&f.Chart);
  f.Result->SetFunction(adx);
  f.Result->SetDataSource(f.Bars);
  ASSERT_EQ(adx->UpLine()->Count(), 14);
  EXPECT_EQ(adx->UpLine()->XValues()->Value(0), 14);
  ASSERT_EQ(f.Result->Count(), 2);
  EXPECT_EQ(f.Result->XValues()->Value(0), 26);
  for (int i = 0; i < f.Result->Count(); ++i) EXPECT_EQ(f.Result->YValues()->Value(i), 0);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(adx->DownLine()->YValues()->Value(i), 0);
  // With 27 bars, fewer than twice the period, both the result and the up line come out empty.
  f.Bars->Delete(27);
  f.Result->CheckDatasource();
  EXPECT_EQ(f.Result->Count(), 0);
  EXPECT_EQ(adx->UpLine()->Count(), 0);
  // A period below 2 leaves the lines as they were.
  f.Bars->AddOHLC(27, 5, 6, 4, 5);
  const int before = adx->UpLine()->Count();
  // A period of 1 is ignored without recalculating.
  adx->SetPeriod(1);
  EXPECT_EQ(adx->UpLine()->Count(), before);
}

// With period 3, three closes give one result. Three rises give 100 and three falls give 0. For
// 10, 11, 10.5 the ups sum to 1 and the downs to 0.5: RS = 2, so the value is 100 - 100 / 3.
TEST(RSIFunction, RisesToAHundredFallsToZeroAndWeighsUpsAgainstDowns) {
  TFunctionChart f;
  auto* rsi = new TRSIFunction(&f.Chart);
  rsi->SetPeriod(3);
  rsi->SetStyle(rsiClose);
  f.Result->SetFunction(rsi);
  for (double c : {10.0, 11.0, 12.0}) f.Bars->AddOHLC(f.Bars->Count(), c, c, c, c);
  f.Result->SetDataSource(f.Bars);
  ASSERT_EQ(f.Result->Count(), 1);
  EXPECT_EQ(f.Result->YValues()->Value(0), 100);
  f.Bars->Clear();
  for (double c : {12.0, 11.0, 10.0}) f.Bars->AddOHLC(f.Bars->Count(), c, c, c, c);
  f.Result->CheckDatasource();
  EXPECT_EQ(f.Result->YValues()->Value(0), 0);
  f.Bars->Clear();
  for (double c : {10.0, 11.0, 10.5}) f.Bars->AddOHLC(f.Bars->Count(), c, c, c, c);
  f.Result->CheckDatasource();
  EXPECT_NEAR(f.Result->YValues()->Value(0), 100 - 100.0 / 3, 1e-12);
  // Open-close: a bar whose open equals its close counts its close as up.
  rsi->SetStyle(rsiOpenClose);
  EXPECT_EQ(f.Result->YValues()->Value(0), 100);
}

// --- registrations ----------------------------------------------------------------

TEST(Registrations, TheEngineLeavesTheStandardKindsToTheGallery) {
  // The test main registered them as the gallery's start-up does: from a
  // fresh start, the engine's own start-up lists none of them.
  DoneChartEngine();
  InitChartEngine();
  // After a fresh start the engine has registered the candle kind but not the line kind.
  EXPECT_EQ(FindSeriesType(TLineSeries::StaticClassInfo()), nullptr);
  EXPECT_NE(FindSeriesType(TCandleSeries::StaticClassInfo()), nullptr);
  const auto& tools = KivToolTypesList();
  EXPECT_EQ(std::find(tools.begin(), tools.end(), &TDragPointTool::StaticClassInfo()), tools.end());
  // Registering appends the drag-point tool at the end of the tool list.
  RegisterStandardSeries();
  RegisterDragPointTool();
  EXPECT_NE(FindSeriesType(TLineSeries::StaticClassInfo()), nullptr);
  EXPECT_EQ(KivToolTypesList().back(), &TDragPointTool::StaticClassInfo());
  UnregisterStandardSeries();
  UnregisterDragPointTool();
  // Unregistering removes every standard kind, pie included.
  EXPECT_EQ(FindSeriesType(TPieSeries::StaticClassInfo()), nullptr);
  // This puts back the state the test main set up, so later tests find the standard kinds
  // registered.
  RegisterStandardSeries();
  RegisterDragPointTool();
}

TEST(Registrations, StandardKindsKeepTheirGalleryOrder) {
  InitChartEngine();
  const TKivSeriesTypes& types = KivSeriesTypesList();
  // At least 16 kinds are registered across all pages.
  ASSERT_GE(types.Count(), 16);
  const std::vector<std::string> expected = {"TLineSeries",  "TBarSeries",      "THorizBarSeries",
                                             "TAreaSeries",  "TPointSeries",    "TPieSeries",
                                             "TFastLineSeries", "THorizLineSeries", "THorizAreaSeries"};
  const std::vector<std::string> names = {"Line", "Bar", "Horizontal\rBar", "Area", "Point",
                                          "Pie",  "Fast Line", "Horizontal\rLine", "Horizontal\rArea"};
  // They stand together, in their order, wherever the start-ups put them.
  std::vector<const TKivSeriesType*> standard;
  std::vector<int> at;
  for (int i = 0; i < types.Count(); ++i)
    if (types.Get(i).GalleryPage == "Standard") {
      standard.push_back(&types.Get(i));
      at.push_back(i);
    }
  // Exactly nine entries are on the "Standard" page. Their indices must be consecutive and follow
  // the order of expected and names.
  ASSERT_EQ(standard.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(standard[i]->SeriesClass->ClassName(), expected[i]);
    EXPECT_EQ(standard[i]->Description, names[i]);
    EXPECT_EQ(at[i], at[0] + static_cast<int>(i));
  }
  // Line shows two series in its gallery sample and Pie one.
  EXPECT_EQ(standard[0]->NumGallerySeries, 2);
  EXPECT_EQ(standard[5]->NumGallerySeries, 1);
  const TKivSeriesType* candle = FindSeriesType(TCandleSeries::StaticClassInfo());
  ASSERT_NE(candle, nullptr);
  EXPECT_EQ(candle->GalleryPage, "Financial");
  const TKivSeriesType* highLow = FindSeriesType(THighLowSeries::StaticClassInfo());
  ASSERT_NE(highLow, nullptr);
  EXPECT_EQ(highLow->Description, "High-Low");
  EXPECT_EQ(highLow->GalleryPage, "Stats");
  // Registering again keeps one entry.
  const int count = types.Count();
  // Registering an already listed class leaves the count as it was.
  RegisterSeriesType(TLineSeries::StaticClassInfo(), 27, 47, 2);
  EXPECT_EQ(KivSeriesTypesList().Count(), count);
  // Every registered series kind can be made by name and draws its samples.
  TRecordedChart rc;
  for (int i = 0; i < types.Count(); ++i) {
    // Entries that only carry a function have no series class and are skipped.
    if (types.Get(i).SeriesClass == nullptr) continue;
    TChartSeries* s = CreateChartSeries(&rc.Chart, rc.Chart, *types.Get(i).SeriesClass);
    // Even when asked with 0, each kind must produce some sample points.
    s->FillSampleValues(0);
    EXPECT_GT(s->Count(), 0) << types.Get(i).SeriesClass->ClassName();
  }
  rc.Draw();
  DoneChartEngine();
}

TEST(Registrations, TheFinancialPageListsItsKindsThenItsFunctions) {
  // The series kinds and the functions register from their own folders; the
  // engine's start-up keeps the page's order.
  InitChartEngine();
  std::vector<const classlib::TClassInfo*> page;
  const TKivSeriesTypes& types = KivSeriesTypesList();
  for (int i = 0; i < types.Count(); ++i)
    if (types.Get(i).GalleryPage == "Financial")
      page.push_back(types.Get(i).SeriesClass != nullptr ? types.Get(i).SeriesClass : types.Get(i).FunctionClass);
  const std::vector<const classlib::TClassInfo*> expected = {
      &TCandleSeries::StaticClassInfo(), &TVolumeSeries::StaticClassInfo(), &TADXFunction::StaticClassInfo(),
      &TRSIFunction::StaticClassInfo()};
  EXPECT_EQ(page, expected);
  DoneChartEngine();
}

}  // namespace
}  // namespace chart
