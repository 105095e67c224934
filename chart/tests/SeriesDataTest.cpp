// Covers chart/series/SeriesData.cpp: points with colours and labels in step,
// linked series, the visible range and the axes a series draws against.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chart/ChartControl.h"
#include "chart/canvas/KivGraphics.h"
#include "chart/core/KivConst.h"
#include "chart/functions/Functions.h"
#include "chart/series/SeriesMarks.h"
#include "chart/testing/ChartProbes.h"
#include "chart/testing/RecordingHost.h"
#include "chart/testing/TestPointSeries.h"
#include "platform/classlib/ClassRegistry.h"
#include "testing/TestSupport.h"

namespace chart {
namespace {

using orvel::testing::Raises;
using testing::TTestPointSeries;
using testing::Values;

// Points added out of x order (5, 3, 4) are stored sorted as 3, 4, 5. Their labels and colours
// move with them: "five" ends at index 2 and red at index 0.
TEST(SeriesData, AddXYKeepsXInOrderAndEverythingInStep) {
  TChart chart;
  auto* s = new TTestPointSeries(&chart);
  s->SetParentChart(&chart);
  s->AddXY(5, 50, "five");
  s->AddXY(3, 30, "", clRed);
  s->AddXY(4, 40);
  EXPECT_EQ(Values(*s->XValues()), (std::vector<double>{3, 4, 5}));
  EXPECT_EQ(Values(*s->YValues()), (std::vector<double>{30, 40, 50}));
  EXPECT_EQ(s->Labels().GetLabel(2), "five");
  EXPECT_EQ(s->StoredColor(0), clRed);
  EXPECT_EQ(s->StoredColor(1), clDefault);
  // An unset colour is stored as clDefault, and ValueColor then answers the series colour.
  EXPECT_EQ(s->ValueColor(1), s->SeriesColor());
  s->OnBeforeAdd = [](TChartSeries&) { return false; };
  // A handler returning false refuses the point. AddXY returns -1 and the count stays 3.
  EXPECT_EQ(s->AddXY(1, 1), -1);
  EXPECT_EQ(s->Count(), 3);
  s->OnBeforeAdd = nullptr;
  // AddNullXY returns the new point's index, marks the point null and stores y as 0.
  const int n = s->AddNullXY(6, 0);
  EXPECT_TRUE(s->IsNull(n));
  EXPECT_EQ(s->YValues()->Value(n), 0);
  s->Delete(0);
  // Deleting index 0 shifts labels and colours down. "five" moves to 1 and the red colour leaves
  // with its point.
  EXPECT_EQ(s->Labels().GetLabel(1), "five");
  EXPECT_EQ(s->StoredColor(0), clDefault);
}

// Labels asked of a source read as held ones would, are built only when
// read, and become held ones as soon as a point or label changes, so that
// edits keep labels and points in step either way.
TEST(SeriesData, LabelsFromASourceReadAsHeldOnesAndAreHeldOnceEdited) {
  TChart chart;
  auto* s = new TTestPointSeries(&chart);
  s->SetParentChart(&chart);
  for (int i = 0; i < 5; ++i) s->AddXY(i, 10 * i);
  std::vector<int> asked;
  // The source is given as a function and a count of 5, and it is called only when a label is
  // read. Index 2 yields an empty label.
  s->Labels().SetSource(
      [&asked](int i) {
        asked.push_back(i);
        return i == 2 ? std::string() : "p" + std::to_string(i);
      },
      5);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(s->Labels().Count(), 5);
  EXPECT_EQ(s->Labels().GetLabel(4), "p4");
  EXPECT_EQ(s->Labels().GetLabel(2), "");
  EXPECT_EQ(s->Labels().GetLabel(5), "");
  EXPECT_EQ(s->Labels().GetLabel(-1), "");
  // Indexes 5 and -1 lie outside the count, so they answer "" without asking the source. Only 4
  // and 2 were asked.
  EXPECT_EQ(asked, (std::vector<int>{4, 2}));
  EXPECT_TRUE(s->HasPointLabels());
  s->Marks()->SetStyle(smsLabel);
  // Mark text in label style reads through the source, giving "p3".
  EXPECT_EQ(s->GetMarkText(3), "p3");

  // A deleted point takes its label with it; the others keep theirs.
  s->Delete(1);
  // The delete turns the source into held labels. Four remain, with p4 now at index 3, and reading
  // it again does not call the source.
  EXPECT_FALSE(s->Labels().HasSource());
  EXPECT_EQ(s->Labels().Count(), 4);
  EXPECT_EQ(s->Labels().GetLabel(0), "p0");
  EXPECT_EQ(s->Labels().GetLabel(1), "");
  EXPECT_EQ(s->Labels().GetLabel(3), "p4");
  const std::size_t askedOnce = asked.size();
  EXPECT_EQ(s->Labels().GetLabel(3), "p4");
  EXPECT_EQ(asked.size(), askedOnce);

  // A label set over a source, and a point added over one, do the same.
  const struct {
    const char* What;
    std::function<void(TChartSeries&)> Edit;
    std::vector<std::string> Labels;
  } edits[] = {
      {"set", [](TChartSeries& t) { t.Labels().SetLabel(1, "one"); }, {"p0", "one", "", "p3", "p4"}},
      {"added", [](TChartSeries& t) { t.AddXY(2.5, 0, "new"); }, {"p0", "p1", "", "new", "p3", "p4"}},
      {"cleared", [](TChartSeries& t) { t.Clear(); }, {}},
  };
  // Each edit starts from five fresh points and a fresh source. The added point at x = 2.5 sorts
  // in at index 3, pushing p3 and p4 up, and clearing leaves no labels.
  for (const auto& e : edits) {
    s->Clear();
    for (int i = 0; i < 5; ++i) s->AddXY(i, 10 * i);
    s->Labels().SetSource([](int i) { return i == 2 ? std::string() : "p" + std::to_string(i); }, 5);
    e.Edit(*s);
    std::vector<std::string> labels;
    for (int i = 0; i < s->Count(); ++i) labels.push_back(s->Labels().GetLabel(i));
    EXPECT_EQ(labels, e.Labels) << e.What;
    // Whatever the edit, there are never more labels than points.
    EXPECT_LE(s->Labels().Count(), s->Count()) << e.What;
  }
}

TEST(SeriesData, TheGalleryLookColoursEachSeriesByItsPlace) {
  TChart chart;
  auto* first = new TTestPointSeries(&chart);
  first->SetParentChart(&chart);
  auto* second = new TTestPointSeries(&chart);
  second->SetParentChart(&chart);
  first->Marks()->SetVisible(true);
  first->SetColorEachPoint(true);
  // The gallery look colours each series by its place in the chart through GetDefaultColor. It
  // hides marks, sets marks to every second point and turns off per-point colours.
  first->PrepareForGallery(true);
  second->PrepareForGallery(true);
  EXPECT_EQ(first->SeriesColor(), GetDefaultColor(0));
  EXPECT_EQ(second->SeriesColor(), GetDefaultColor(1));
  EXPECT_FALSE(first->Marks()->Visible());
  EXPECT_EQ(first->Marks()->DrawEvery(), 2);
  EXPECT_FALSE(first->ColorEachPoint());
  second->PrepareForGallery(false);
  // Leaving the gallery look gives the series clSilver.
  EXPECT_EQ(second->SeriesColor(), clSilver);
}

TEST(SeriesData, DeleteChecksBothEnds) {
  TChart chart;
  auto* s = new TTestPointSeries(&chart);
  s->SetParentChart(&chart);
  for (int i = 0; i < 3; ++i) s->Add(i);
  // Both ends are checked, and the message states the valid range 0 to 2 for three points.
  EXPECT_TRUE(Raises<ChartException>([&] { s->Delete(3); }, "Series Delete: ValueIndex 3 out of bounds (0 to 2)."));
  EXPECT_TRUE(Raises<ChartException>([&] { s->Delete(-1); }, "Series Delete: ValueIndex -1 out of bounds (0 to 2)."));
  // A range running past the end stops at the last point, leaving only index 0.
  s->DeleteRange(1, 100);
  EXPECT_EQ(s->Count(), 1);
  EXPECT_TRUE(Raises<ChartException>([&] { s->FillSampleValues(-1); }, "FillSampleValues NumValues must be > 0"));
  s->FillSampleValues(0);
  // A count of 0 is accepted and leaves the series with 25 points.
  EXPECT_EQ(s->Count(), 25);
}

TEST(SeriesData, LinkedSeriesFollowTheirSourceAndCirclesAreRefused) {
  TChart chart;
  auto* a = new TTestPointSeries(&chart);
  auto* b = new TTestPointSeries(&chart);
  auto* c = new TTestPointSeries(&chart);
  for (auto* s : {a, b, c}) s->SetParentChart(&chart);
  a->AddXY(0, 1);
  // The chain runs a → b → c, and each link copies its source's points as they are added.
  b->SetDataSource(a);
  c->SetDataSource(b);
  EXPECT_EQ(Values(*b->YValues()), (std::vector<double>{1}));
  a->AddXY(1, 2, "x");
  EXPECT_EQ(Values(*c->YValues()), (std::vector<double>{1, 2}));
  // Labels travel along the chain with the points.
  EXPECT_EQ(c->Labels().GetLabel(1), "x");
  a->YValues()->SetValue(0, 9);  // a modify re-copies everything
  EXPECT_EQ(Values(*c->YValues()), (std::vector<double>{9, 2}));
  a->Delete(0);
  EXPECT_EQ(Values(*b->YValues()), (std::vector<double>{2}));
  // Making a feed from c would close a circle, so it is refused and a keeps no sources.
  EXPECT_TRUE(Raises<ChartException>([&] { a->SetDataSource(c); }, "Circular Series dependences are not allowed"));
  EXPECT_TRUE(a->DataSources().empty());
  TTestPointSeries loose;
  // A series without a parent chart cannot take a source at all.
  EXPECT_TRUE(Raises<ChartException>([&] { loose.SetDataSource(a); }, "No ParentChart to validate DataSource"));
  a->Clear();
  // Clearing the head of the chain empties every series fed from it.
  EXPECT_EQ(c->Count(), 0);
}

TEST(SeriesData, VisibleRangeAndAxisBinding) {
  TChart chart;
  chart.SetBounds(600, 400);
  chart.SetView3D(false);
  auto* s = new TTestPointSeries(&chart);
  s->SetParentChart(&chart);
  for (int i = 0; i <= 10; ++i) s->AddXY(i, i);
  // With the axis at 2.5 to 7.5, the first point inside is x = 3 and the last is x = 7.
  chart.BottomAxis()->SetMinMax(2.5, 7.5);
  chart.RenderToBitmap();
  s->CalcFirstLastVisibleIndex();
  EXPECT_EQ(s->FirstValueIndex(), 3);
  EXPECT_EQ(s->LastValueIndex(), 7);
  // Drawing between points makes the last visible index reach one past the range, to 8.
  s->SetDrawBetweenPoints(true);
  s->CalcFirstLastVisibleIndex();
  EXPECT_EQ(s->LastValueIndex(), 8);
  s->SetHorizAxis(aTopAxis);
  EXPECT_EQ(s->GetHorizAxis(), chart.TopAxis());
  s->SetHorizAxis(aBottomAxis);
  EXPECT_EQ(s->GetHorizAxis(), chart.BottomAxis());
  TChartAxis* custom = chart.CustomAxes().Add();
  custom->SetHorizontal(false);
  s->SetCustomVertAxis(custom);
  EXPECT_EQ(s->GetVertAxis(), custom);
  // Deleting the custom axis makes the series draw against the left axis again.
  delete custom;  // the series falls back to the left axis
  EXPECT_EQ(s->GetVertAxis(), chart.LeftAxis());
}

TEST(SeriesData, CursorValuesReadTheMousePositionThroughTheSeriesAxes) {
  TChart chart;
  testing::TRecordingHost host;
  chart.SetHost(&host);
  chart.SetBounds(700, 500);
  chart.SetView3D(false);
  auto* s = new TTestPointSeries(&chart);
  s->SetParentChart(&chart);
  s->AddXY(0, 0);
  double x = -1, y = -1;
  chart.BottomAxis()->SetMinMax(0, 10);
  chart.LeftAxis()->SetMinMax(-1, 1);
  chart.RenderToBitmap();
  const TChartAxis& b = *chart.BottomAxis();
  const TChartAxis& l = *chart.LeftAxis();
  // The host's mouse position is what GetCursorValues reads, set here to the pixels of x = 2.5 and
  // y = 0.5.
  host.MousePos = {b.CalcXPosValue(2.5), l.CalcYPosValue(0.5)};
  s->GetCursorValues(x, y);
  // The tolerance is one pixel's worth of the axis range: 10 over the bottom axis size, and 2 over
  // the left one.
  EXPECT_NEAR(x, 2.5, 10.0 / b.IAxisSize());
  EXPECT_NEAR(y, 0.5, 2.0 / l.IAxisSize());
  s->SetHorizAxis(aTopAxis);
  chart.TopAxis()->SetMinMax(100, 200);
  chart.RenderToBitmap();
  // Bound to the top axis at 100 to 200, the x value is read through that axis instead.
  host.MousePos.X = chart.TopAxis()->CalcXPosValue(150);
  s->GetCursorValues(x, y);
  EXPECT_NEAR(x, 150, 100.0 / chart.TopAxis()->IAxisSize());
  // The host is destroyed before the chart, so the chart is detached from it first.
  chart.SetHost(nullptr);
  // A series without a chart has neither cursor nor axes.
  TTestPointSeries loose;
  loose.GetCursorValues(x, y);
  // A series without a chart answers 0 for both values.
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace chart
