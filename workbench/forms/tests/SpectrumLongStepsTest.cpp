// The spectrum window's long steps as a user pushes them: an arrow of the
// analyser's parameter window held down while each change's step outlasts the
// arrow's repeat, let go outside the steps, during one or during another
// step's question; and "Расчет" pressed again over a spectrum on show.
// Covers: formSpectrum.cpp, BackgroundStep.cpp, the hold of SpinButtons.cpp.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <thread>

#include <QCursor>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <QTimer>

#include "analysis_ui/controls/MtxFloatEdit.h"
#include "analysis_ui/controls/SpinButtons.h"
#include "analysis_ui/windows/SignalToolsDialogs.h"
#include "analysis_ui/windows/SpectrumAna.h"
#include "chart/ChartControl.h"
#include "chart/widgets/KivPanelWidget.h"
#include "platform/ui/testing/QueuedInput.h"
#include "signal/analyzers/SpectrumAnalyzer.h"
#include "signal/generators/SignalGenerator.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/logic/HistoryFile.h"
#include "workbench/logic/formSpectrumRange.h"
#include "SpectrumFixture.h"

namespace workbench {
namespace {

using SpectrumLongSteps = TSpectrumTest;

// Enough minute bars that both the analyser's lines (a quarter million of
// them) and the closes run their steps on a worker.
constexpr int LongBars = 300000;

// The lines of a series as spans over its lists.
std::span<const double> XOf(const chart::TChartSeries& s) {
  return {s.NotMandatoryValueList()->Values().data(), static_cast<std::size_t>(s.Count())};
}
std::span<const double> YOf(const chart::TChartSeries& s) {
  return {s.MandatoryValueList()->Values().data(), static_cast<std::size_t>(s.Count())};
}

// An arrow of the parameter window held down over a long history: its clicks
// change the analyser, each change's spectrum runs as a step after the one
// running, never inside it; the parameter window takes no change while a
// step reads the analyser, so the arrow comes up then. Both charts end at
// the last value.
TEST_F(SpectrumLongSteps, AHeldParameterArrowEndsWithBothChartsOfItsLastValue) {
  TfrmSpectrum& spectrum = OpenSpectrumWindow();
  Open(HistoryFile(LongBars, 1));
  QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
  ASSERT_TRUE(WaitForSteps());
  ASSERT_GE(static_cast<std::size_t>(spectrum.Series3->Count()), LongStepBars);

  // Each update a step longer than the arrow's repeat. An update that
  // starts while another runs, or on the window's thread while a step runs,
  // is one inside another (and the updates are no longer slowed then: steps
  // that nest, each slowed, would nest without end).
  sig::TSpectrumAnalyzer& analyzer = spectrum.SpectrumAnalyzer();
  const QThread* gui = QThread::currentThread();
  std::atomic<int> updates{0}, running{0}, nested{0};
  analyzer.SetOnBeforeUpdate([&](classlib::TPersistent*) {
    ++updates;
    if (running.fetch_add(1) > 0 || (QThread::currentThread() == gui && StepRunning())) ++nested;
  });
  analyzer.SetOnAfterUpdate([&](classlib::TPersistent*) {
    if (nested.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(150));
    --running;
  });

  FMain->actSpectrumParameters->trigger();
  auto* form = dynamic_cast<analysis_ui::TSpectrumAnaForm*>(spectrum.SpectrumAnalyzerDialog().EditorForm());
  ASSERT_NE(form, nullptr);
  auto& scale = Control<analysis_ui::TMtxFloatEdit>(*form, "ScaleFactorEdit");
  analysis_ui::TTimerSpeedButton* up = scale.Buttons()->UpButton();
  // The arrow's clicks, its repeat's and its release's.
  int clicks = 0, clicksAtLetGo = -1;
  const std::function<void()> click = up->OnClick;
  up->OnClick = [&clicks, click] {
    ++clicks;
    click();
  };
  // The press and the release come from the window system, over the arrow.
  QWindow* handle = up->window()->windowHandle();
  const QPoint at = up->mapTo(up->window(), up->rect().center());
  QCursor::setPos(handle->mapToGlobal(at));
  ui::QueuePress(handle, at);
  ASSERT_TRUE(WaitUntil([&] { return up->isDown(); }, 5000));
  ASSERT_TRUE(WaitUntil([&] { return updates.load() >= 1; }, 30000));
  ASSERT_TRUE(WaitForSteps());
  clicksAtLetGo = clicks;
  ui::QueueRelease(handle, at);
  QWindowSystemInterface::flushWindowSystemEvents();
  ASSERT_GE(clicksAtLetGo, 0);
  QTest::qWait(300);
  ASSERT_TRUE(WaitUntil([&] { return !StepRunning() && !up->isDown(); }, 20000));
  // Up once let go, nothing more than its release's click after it.
  EXPECT_FALSE(up->isDown());
  EXPECT_TRUE(up->RepeatTimer() == nullptr || !up->RepeatTimer()->isActive());
  EXPECT_LE(clicks, clicksAtLetGo + 1);
  analyzer.SetOnBeforeUpdate(nullptr);
  analyzer.SetOnAfterUpdate(nullptr);

  // The changes ran a step at a time.
  EXPECT_GE(updates.load(), 1);
  EXPECT_EQ(nested.load(), 0);
  const double factor = analyzer.ScaleFactor();
  EXPECT_GT(factor, 1.0);
  EXPECT_EQ(scale.Position(), factor);

  // The frequency chart is a fresh computation at the last value...
  sig::TSignalGenerator closes;
  closes.Data().Copy(spectrum.SignalGenerator().Data());
  sig::TSpectrumAnalyzer fresh;
  fresh.Assign(analyzer);
  fresh.SetInput(&closes);
  fresh.Update();
  const numeric::TVec& lines = fresh.Amplt();
  ASSERT_EQ(spectrum.Series3->Count(), lines.Length());
  const std::span<const double> signal(closes.Data().Values(), static_cast<std::size_t>(closes.Data().Length()));
  const int points = 2 * (lines.Length());
  const std::span<const double> shown = YOf(*spectrum.Series3);
  const TPowerTolerance tolerances(signal, points);
  int differing = 0;
  for (int k = 0; k < lines.Length(); ++k) {
    // The power of the closes at 1 times the square of the factor.
    const double tolerance = factor * factor * tolerances(lines.Values()[k] / (factor * factor));
    if (std::fabs(shown[static_cast<std::size_t>(k)] - lines.Values()[k]) > tolerance) ++differing;
  }
  EXPECT_EQ(differing, 0);
  // ... and the period chart shows the frequency chart's lines.
  const TPeriodSpectrum periods = SpectrumByPeriod(XOf(*spectrum.Series3), shown, analyzer.Logarithmic());
  ASSERT_EQ(static_cast<std::size_t>(spectrum.Series2->Count()), periods.Values.size());
  EXPECT_TRUE(std::equal(periods.Values.begin(), periods.Values.end(), YOf(*spectrum.Series2).begin()));
  EXPECT_TRUE(std::equal(periods.Periods.begin(), periods.Periods.end(), XOf(*spectrum.Series2).begin()));
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// Waits on the worker until `released` holds, at most 20 s.
void WorkerHeldUntil(const std::atomic<bool>& released) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!released.load() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST_F(SpectrumLongSteps, ComputeKeepsTheSpectrumOnShowUntilTheNewOneReplacesIt) {
  TfrmSpectrum& spectrum = OpenSpectrumWindow();
  Open(HistoryFile(LongBars, 1));
  QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
  ASSERT_TRUE(WaitForSteps());
  const int lines = spectrum.Series3->Count(), periods = spectrum.Series2->Count();
  ASSERT_GT(periods, 0);
  const TSeriesPoints shown = PointsOf(*spectrum.Series3);

  // A shorter range, whose step is held on the worker until the window has
  // been looked at.
  sig::TSpectrumAnalyzer& analyzer = spectrum.SpectrumAnalyzer();
  std::atomic<bool> looked{false};
  analyzer.SetOnAfterUpdate([&](classlib::TPersistent*) {
    if (QThread::currentThread() != spectrum.thread()) WorkerHeldUntil(looked);
  });
  spectrum.tbFrom->setValue(LongBars / 4);
  int linesDuring = -1, periodsDuring = -1, redDuring = -1;
  TSeriesPoints shownDuring;
  QTimer::singleShot(300, &spectrum, [&] {
    linesDuring = spectrum.Series3->Count();
    // The new range's transform has the same length: it was made elsewhere
    // than where the points on show lie.
    shownDuring = PointsOf(*spectrum.Series3);
    periodsDuring = spectrum.Series2->Count();
    redDuring = CountPixels(Screenshot(spectrum, "spectrum_compute_during_step"), spectrum, *spectrum.SpectrumChart,
                            StrongRed);
    looked = true;
  });
  QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
  ASSERT_TRUE(WaitForSteps());
  analyzer.SetOnAfterUpdate(nullptr);
  ASSERT_TRUE(looked.load());
  EXPECT_EQ(linesDuring, lines);
  EXPECT_EQ(shownDuring.X, shown.X);
  EXPECT_EQ(shownDuring.Y, shown.Y);
  EXPECT_EQ(periodsDuring, periods);
  EXPECT_GT(redDuring, 200);
  // Then the new spectrum: the closes of the shorter range.
  EXPECT_EQ(spectrum.SignalGenerator().Data().Length(), spectrum.tbTo->value() - LongBars / 4 + 1);
  EXPECT_GT(spectrum.Series3->Count(), 0);
  EXPECT_NE(spectrum.Series3->Count(), lines);
  EXPECT_GT(spectrum.Series2->Count(), 0);
  // The worker wrote the frequency chart's points: those the chart writes
  // when the analyser tells it.
  const TSeriesPoints written = PointsOf(*spectrum.Series3);
  analyzer.NotifyListener();
  const TSeriesPoints told = PointsOf(*spectrum.Series3);
  EXPECT_EQ(written.X, told.X);
  EXPECT_EQ(written.Y, told.Y);
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

TEST_F(SpectrumLongSteps, AComputeThatFailsLeavesBothChartsEmpty) {
  TfrmSpectrum& spectrum = OpenSpectrumWindow();
  Open(HistoryFile(LongBars, 1));
  QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
  ASSERT_TRUE(WaitForSteps());
  ASSERT_GT(spectrum.Series2->Count(), 0);
  sig::TSpectrumAnalyzer& analyzer = spectrum.SpectrumAnalyzer();
  analyzer.SetOnAfterUpdate([](classlib::TPersistent*) { throw classlib::Exception("no memory for the lines"); });
  QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
  ASSERT_TRUE(WaitForSteps());
  analyzer.SetOnAfterUpdate(nullptr);
  ASSERT_EQ(FDialogs.Shown.size(), 1u) << FDialogs.ShownTexts();
  EXPECT_NE(FDialogs.Shown[0].Text.find("no memory for the lines"), std::string::npos) << FDialogs.Shown[0].Text;
  EXPECT_EQ(spectrum.Series3->Count(), 0);
  EXPECT_EQ(spectrum.Series2->Count(), 0);
  // Nor does a parameter change bring the failed spectrum back.
  analyzer.SetWindow(dsp::wtHanning);
  analyzer.ParameterUpdate(nullptr);
  ASSERT_TRUE(WaitForSteps());
  EXPECT_EQ(spectrum.Series3->Count(), 0);
  EXPECT_EQ(spectrum.Series2->Count(), 0);
}

}  // namespace
}  // namespace workbench
