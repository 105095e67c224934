// The comparison window's rows computed on a worker over a long history: the
// grid's on/off box and colour box edited while a row is added write the
// table beside the row's worker, which computes on a job of its own, and
// both the edits and the new row are there once the step has ended; a row
// cancelled during its design ends its worker within the design.
// Covers: formCompare_Grid.cpp, formCompare.cpp, CompareTable.cpp,
// CompareRows.cpp, Classes_Remez_Design.cpp.
#include <QCheckBox>
#include <QTableWidget>

#include <chrono>
#include <string>

#include "analysis_ui/controls/JovCombos.h"
#include "chart/series/FastLineSeries.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/forms/formCompare.h"
#include "SpectrumFixture.h"

namespace workbench {
namespace {

class CompareRowSteps : public TSpectrumTest {
 protected:
  // The generator with a design over a history of `bars` minute bars, and
  // the comparison window its compare command opens with that design's row.
  TfrmCompare& CompareOverHistory(int bars) {
    StartProgram(OwnMethodSettings);
    TfrmRemez& g = Generator();
    DesignAndWait(g);
    g.OpenFile(HistoryFile(bars, 1));
    EXPECT_TRUE(WaitForSteps());
    g.actChartCompare->trigger();
    EXPECT_TRUE(WaitForSteps());
    auto* c = dynamic_cast<TfrmCompare*>(FMain->FindChildWindow("frmcompare"));
    if (c == nullptr) throw std::runtime_error("no comparison window");
    return *c;
  }

  // An MQL text of an indicator of `taps` coefficients.
  std::string LongIndicator(int taps) {
    std::string text = "long=\n";
    for (int k = 0; k < taps; ++k)
      text += (k == 0 ? "" : "+") + std::to_string((k % 97 + 1) / 1000.0) + "*close[shift+" + std::to_string(k) + "]\n";
    return FDir.Write("long.mql", text + ";\n");
  }
};

// Under ThreadSanitizer the edits race with nothing: the worker writes no
// row of the window's table.
TEST_F(CompareRowSteps, TheGridsEditsDuringARowsStepStayAndTheRowComesWhole) {
  constexpr int Bars = 2 * static_cast<int>(LongStepBars);
  constexpr int Taps = 2000;
  TfrmCompare& c = CompareOverHistory(Bars);
  ASSERT_EQ(c.Table().Count(), 1);
  ASSERT_NE(c.RowSeries(0), nullptr);
  ASSERT_NE(c.Table().Row(0).On, 0);
  // The colour box open on the first row's colour.
  c.sgrGroup->setCurrentCell(0, 4);
  ASSERT_TRUE(WaitForSteps());
  ASSERT_TRUE(c.cbxColor->isVisible());
  c.cbxColor->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return c.cbxColor->hasFocus(); }, 5000));
  const int colourBefore = c.cbxColor->ItemIndex();

  // A row of many taps, whose output over the bars takes its worker a while.
  FDialogs.FileChoices.push_back(TFileChoice{LongIndicator(Taps), 1});
  FMain->actFileOpen->trigger();
  ASSERT_TRUE(StepRunning());
  // Meanwhile another colour is chosen and the box left, and the first
  // row's line goes off.
  QTest::keyClick(c.cbxColor, Qt::Key_Down);
  const int colour = c.cbxColor->ItemIndex();
  c.sgrGroup->setFocus();
  const bool boxLeft = !c.cbxColor->isVisible();
  auto* box = c.findChild<QCheckBox*>("chkOnOff0");
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box, Qt::LeftButton);
  const bool boxOff = !box->isChecked();
  const bool editedDuringTheStep = StepRunning();
  ASSERT_TRUE(WaitForSteps());

  EXPECT_TRUE(editedDuringTheStep);
  EXPECT_TRUE(boxLeft);
  EXPECT_TRUE(boxOff);
  ASSERT_NE(colour, colourBefore);
  ASSERT_EQ(c.Table().Count(), 2);
  EXPECT_EQ(c.Table().Row(0).On, 0);
  EXPECT_EQ(c.Table().Row(0).ColorIndex, colour);
  EXPECT_FALSE(c.RowSeries(0)->Active());
  EXPECT_EQ(c.RowSeries(0)->SeriesColor(), ColorIndexToColor(colour));
  // The grid, rebuilt after the row came, shows both edits.
  auto* rebuilt = c.findChild<QCheckBox*>("chkOnOff0");
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_FALSE(rebuilt->isChecked());
  ASSERT_NE(c.sgrGroup->item(0, 4), nullptr);
  EXPECT_EQ(c.sgrGroup->item(0, 4)->text().toStdString(), ColorIndexToName(colour));
  // The new row is whole: what the same row computed apart gives.
  TCompareTable apart = c.Table();
  TRowPoints points;
  ASSERT_EQ(apart.Compute(1, points), rcDrawn);
  EXPECT_EQ(c.Table().Row(1).Coefficients.Count, Taps);
  EXPECT_EQ(apart.Rows()[1].Output, c.Table().Rows()[1].Output);
  ASSERT_NE(c.RowSeries(1), nullptr);
  EXPECT_EQ(c.RowSeries(1)->Count(), static_cast<int>(points.size()));
  EXPECT_TRUE(c.RowSeries(1)->Active());
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// A Source row whose design is long (a band-stop filter by the own exchange
// at the longest order, which runs all its rounds), cancelled as its step
// starts: the worker stops within the design, long
// before the design alone would end (timed in the same test), and the table
// and its chart stay as they were. (The library's designs of as many taps
// take a few tens of milliseconds: their stop is tested beside the exchange.)
TEST_F(CompareRowSteps, ARowCancelledDuringItsDesignEndsItsWorkerWithinIt) {
  TfrmCompare& c = CompareOverHistory(static_cast<int>(LongStepBars) + 1000);
  const int rows = c.Table().Count(), series = c.Chart().SeriesCount();
  TFilterRecord f;
  f.Name = "long";
  f.FilterType = ftBandStop;
  f.P1 = 60, f.D1 = 50, f.A1 = 60, f.P2 = 100, f.D2 = 120, f.A2 = 60;
  f.Ripple = 0.1;
  f.Order = MaxFilterOrder - 1;
  f.Method = dmOwnExchange;
  TDesignWorkspace ws;
  TCoefficientRecord designed{};
  const auto designStart = std::chrono::steady_clock::now();
  DesignFilterRecord(ws, 0, f, designed);
  const auto design = std::chrono::steady_clock::now() - designStart;
  ASSERT_GT(designed.Count, 1);

  c.AddRow(NewSourceRow(f));
  ASSERT_TRUE(StepRunning());
  const auto cancelStart = std::chrono::steady_clock::now();
  CancelSteps(c, true);
  const auto cancelled = std::chrono::steady_clock::now() - cancelStart;
  ASSERT_TRUE(WaitForSteps());
  EXPECT_LT(cancelled, design / 2) << "the worker ran on for "
                                   << std::chrono::duration_cast<std::chrono::milliseconds>(cancelled).count()
                                   << " ms of a design of "
                                   << std::chrono::duration_cast<std::chrono::milliseconds>(design).count() << " ms";
  EXPECT_EQ(c.Table().Count(), rows);
  EXPECT_EQ(c.Chart().SeriesCount(), series);
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

}  // namespace
}  // namespace workbench
