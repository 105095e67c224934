// Covers chart/series/Legend.cpp and the legend texts of chart/ChartControl.cpp:
// what the legend lists, its layouts beside, above and below the chart, its
// hit test and check boxes, paging, and the texts handlers may change.
#include <gtest/gtest.h>

#include "chart/ChartControl.h"
#include "chart/core/KivConst.h"
#include "chart/testing/TestPointSeries.h"
#include "testing/TestSupport.h"

namespace chart {
namespace {

using orvel::testing::Raises;
using testing::TTestPointSeries;
using testing::AddPointSeries;

class LegendFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 600 by 400 chart in 2D gives the legend room on the right for all eleven items that are
    // checked below.
    Chart.SetBounds(600, 400);
    Chart.SetView3D(false);
    Series = AddPointSeries(Chart);
    // Running i from 0 to 10 inclusive gives eleven points with y equal to ten times x, so the
    // last y is 100. That gives the row count of 11 and the "100" of the last-values test.
    for (int i = 0; i <= 10; ++i) Series->AddXY(i, i * 10);
    // The fixture renders once so that each test starts from a chart whose legend has already been
    // laid out.
    Chart.RenderToBitmap();
  }
  TChart Chart;
  TTestPointSeries* Series = nullptr;
};

TEST_F(LegendFixture, ListsValuesOrSeriesAndHitTests) {
  Chart.Legend()->SetAlignment(laRight);
  Chart.RenderToBitmap();
  // With one series, the resolved style lists the series' values, one row per point.
  EXPECT_EQ(Chart.Legend()->ResolvedStyle(), lsValues);
  EXPECT_EQ(Chart.Legend()->NumRows(), 11);
  const TRect lr = Chart.Legend()->ShapeBounds();
  const std::int32_t h = Chart.Legend()->ItemHeight();
  // The y offset is the top, plus one, plus three item heights, plus two. That lands inside the
  // fourth row, so the hit test answers index 3. A point left of the box answers -1.
  EXPECT_EQ(Chart.Legend()->Clicked(lr.Left + 5, lr.Top + 1 + h * 3 + 2), 3);
  EXPECT_EQ(Chart.Legend()->Clicked(lr.Left - 5, lr.Top + 5), -1);
  EXPECT_LE(Chart.ChartRect().Right, lr.Left);
  // A second series with a point turns the resolved style from values to series, one item per
  // series.
  auto* second = new TTestPointSeries(&Chart);
  second->SetParentChart(&Chart);
  second->AddXY(0, 1);
  Chart.Legend()->SetCheckBoxes(true);
  Chart.RenderToBitmap();
  EXPECT_EQ(Chart.Legend()->ResolvedStyle(), lsSeries);
  const TRect r2 = Chart.Legend()->ShapeBounds();
  // The point 8 pixels in and 4 pixels into the second item row falls on that item's check box. A
  // left click there switches the second series off.
  Chart.MouseDown(mbLeft, 0, r2.Left + 8, r2.Top + 1 + Chart.Legend()->ItemHeight() + 4);
  EXPECT_FALSE(second->Active());
  Chart.RenderToBitmap();
  EXPECT_EQ(Chart.Legend()->TotalItems(), 2);  // inactive series stay listed
  // A negative first value is refused with this message, while zero is accepted on the next line.
  EXPECT_TRUE(Raises<LegendException>([&] { Chart.Legend()->SetFirstValue(-1); }, "First Legend Value must be > 0"));
  Chart.Legend()->SetFirstValue(0);
}

// The chart is only 60 pixels wide and the label is long, so not even one item fits across a top
// legend.
TEST(Legend, ATopLegendNarrowerThanOneItemShowsNone) {
  TChart chart;
  chart.SetBounds(60, 300);
  chart.SetView3D(false);
  auto* s = new TTestPointSeries(&chart);
  s->SetParentChart(&chart);
  s->AddXY(0, 1, "a rather long label that cannot fit");
  chart.Legend()->SetAlignment(laTop);
  // The lambda renders with the legend hidden to capture the chart rectangle for comparison.
  const TRect before = [&] {
    chart.Legend()->SetVisible(false);
    chart.RenderToBitmap();
    return chart.ChartRect();
  }();
  chart.Legend()->SetVisible(true);
  chart.RenderToBitmap();
  // With no column laid out, the legend takes no room, so the chart rectangle matches the one
  // without a legend.
  EXPECT_EQ(chart.Legend()->NumCols(), 0);
  EXPECT_EQ(chart.ChartRect(), before);
}

TEST_F(LegendFixture, TextsOfValuesAndSeriesAndTheHandlerThatChangesThem) {
  Series->SetTitle("Close");
  // The "\r" in the label reads as a space in the legend text. The right-value style adds the
  // column separator and y of point 2, which is 2 × 10 = 20.
  Series->Labels().SetLabel(2, "two\rlines");
  Chart.Legend()->SetTextStyle(ltsRightValue);
  EXPECT_EQ(Chart.Legend()->ItemText(2), std::string("two lines") + LegendColumnSeparator + "20");
  // An index of -1 gives an empty text.
  EXPECT_EQ(Chart.LegendValueText(Series, -1), "");
  std::vector<int> indexes;
  // The handler sees the resolved style and the item index and may rewrite the text. The indexes
  // it is called with are recorded here.
  Chart.OnGetLegendText = [&](TCustomAxisPanel&, TLegendStyle style, int index, std::string& text) {
    EXPECT_EQ(style, lsValues);
    indexes.push_back(index);
    text = "#" + std::to_string(index);
  };
  // LegendValueText calls the handler directly, before any render, so 4 is the first recorded
  // index.
  EXPECT_EQ(Chart.LegendValueText(Series, 4), "#4");
  Chart.RenderToBitmap();
  EXPECT_EQ(Chart.Legend()->ItemText(7), "#7");
  EXPECT_EQ(indexes.front(), 4);
  // Series styles word an item by the series' title, or its name, or its place.
  auto* second = AddPointSeries(Chart);
  // The handler is removed so that the series texts below come from the series themselves.
  Chart.OnGetLegendText = nullptr;
  EXPECT_EQ(Chart.Legend()->ResolvedStyle(), lsSeries);
  EXPECT_EQ(Chart.Legend()->ItemText(0), "Close");
  // The second series has no title, so its item reads "Series2".
  EXPECT_EQ(Chart.Legend()->ItemText(1), "Series2");
  // The last values of each series.
  second->AddXY(0, 5);
  // In last-values style with value texts, each item shows its series' last y. That is 100 for the
  // fixture series and 5 for the second.
  Chart.Legend()->SetLegendStyle(lsLastValues);
  Chart.Legend()->SetTextStyle(ltsValue);
  EXPECT_EQ(Chart.Legend()->ItemText(0), "100");
  EXPECT_EQ(Chart.Legend()->ItemText(1), "5");
}

TEST_F(LegendFixture, AValuesLegendListsTheCurrentPage) {
  // The fourteen added points bring the total to 25. With ten points per page, page 2 holds
  // indexes 10 to 19.
  for (int i = 11; i < 25; ++i) Series->AddXY(i, i);
  Chart.SetMaxPointsPerPage(10);
  Chart.SetPage(2);
  Chart.RenderToBitmap();
  EXPECT_EQ(Chart.Legend()->TotalItems(), 10);
  EXPECT_EQ(Chart.Legend()->LastValue(), 19);
  Chart.Legend()->SetTextStyle(ltsXValue);
  // Item indexes stay the series' own. Index 10 is the point with x = 10, so the x-value text is
  // "10".
  EXPECT_EQ(Chart.Legend()->ItemText(10), "10");
}

TEST_F(LegendFixture, ABottomLegendShowsNoMoreThanItsRows) {
  // These thirty series plus the fixture's make 31 items, far more than two rows can hold.
  for (int i = 0; i < 30; ++i) AddPointSeries(Chart)->AddXY(0, i);
  Chart.Legend()->SetAlignment(laBottom);
  Chart.Legend()->SetMaxNumRows(2);
  Chart.RenderToBitmap();
  const TChartLegend& l = *Chart.Legend();
  ASSERT_GT(l.NumCols(), 0);
  EXPECT_EQ(l.NumRows(), 2);
  // With two rows and n columns, the last item shown is 2n − 1. For example, 4 columns show items
  // 0 to 7.
  EXPECT_EQ(l.LastValue(), l.NumCols() * 2 - 1);
  EXPECT_LT(l.NumCols() * 2, l.TotalItems());
  // The chart rectangle gives way above the legend.
  EXPECT_LE(Chart.ChartRect().Bottom, l.ShapeBounds().Top);
  // The hit test splits the box evenly into the columns.
  const TRect r = l.ShapeBounds();
  // Items run across a row first, so row 1 starts at index n. With 4 columns, the second cell of
  // the second row is 5, which is n + 1.
  const std::int32_t colWidth = r.Width() / l.NumCols();
  EXPECT_EQ(l.Clicked(r.Left + colWidth + 2, r.Top + 2 + l.ItemHeight()), l.NumCols() + 1);
  // l is a reference, so the next hit test already sees the inversion without a new render. With
  // it, the top-left cell answers n − 1.
  Chart.Legend()->SetInverted(true);
  EXPECT_EQ(l.Clicked(r.Left + 2, r.Top + 2), l.NumCols() - 1);
}

TEST_F(LegendFixture, ACustomPositionedLegendLeavesTheChartRectangle) {
  Chart.Legend()->SetVisible(false);
  Chart.RenderToBitmap();
  const TRect without = Chart.ChartRect();
  Chart.Legend()->SetVisible(true);
  Chart.Legend()->SetLeft(20);
  Chart.Legend()->SetTop(30);
  Chart.RenderToBitmap();
  // Setting an explicit left and top places the legend there without taking room from the chart
  // rectangle.
  EXPECT_EQ(Chart.ChartRect(), without);
  EXPECT_EQ(Chart.Legend()->ShapeBounds().Left, 20);
  EXPECT_EQ(Chart.Legend()->ShapeBounds().Top, 30);
  EXPECT_GT(Chart.Legend()->TotalItems(), 0);
}

TEST(Legend, AssignAndSymbolWidth) {
  TChart a, b;
  a.Legend()->SetAlignment(laLeft);
  a.Legend()->SetCheckBoxes(true);
  a.Legend()->SetTopPos(30);
  a.Legend()->SetColorWidth(40);
  a.Legend()->Symbol()->SetWidthUnits(lcsPixels);
  // Assign copies alignment, check boxes, top position, colour width and the symbol's width units
  // into the second legend.
  b.Legend()->Assign(*a.Legend());
  EXPECT_EQ(b.Legend()->Alignment(), laLeft);
  EXPECT_TRUE(b.Legend()->CheckBoxes());
  EXPECT_EQ(b.Legend()->TopPos(), 30);
  EXPECT_EQ(b.Legend()->Symbol()->CalcWidth(100, 17), 40);
  b.Legend()->Symbol()->SetWidthUnits(lcsPercent);
  // At a first argument of 100, the width of 40 gives 40 in pixels and also in percent.
  EXPECT_EQ(b.Legend()->Symbol()->CalcWidth(100, 17), 40);
  b.Legend()->Symbol()->SetWidth(25);
  // With the width set to 25, the result is 25.
  EXPECT_EQ(b.Legend()->Symbol()->CalcWidth(100, 17), 25);
  b.Legend()->Symbol()->SetSquared(true);
  // A squared symbol gives 12 at the same arguments, and a hidden one gives 0.
  EXPECT_EQ(b.Legend()->Symbol()->CalcWidth(100, 17), 12);
  b.Legend()->Symbol()->SetVisible(false);
  EXPECT_EQ(b.Legend()->Symbol()->CalcWidth(100, 17), 0);
}

}  // namespace
}  // namespace chart
