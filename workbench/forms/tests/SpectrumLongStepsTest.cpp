// The spectrum window's long steps as a user pushes them: an arrow of the
// analyser's parameter window held down while each change's step outlasts the
// arrow's repeat and let go during a step; a parameter changed while an update
// computes; "Расчет" pressed again over a spectrum on show, and cancelled.
// Covers: formSpectrum.cpp, BackgroundStep.cpp, the hold of SpinButtons.cpp.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
#include "platform/classlib/LargeBlocks.h"
#include "platform/classlib/PreparedBlocks.h"
#include "platform/ui/testing/QueuedInput.h"
#include "signal/analyzers/SpectrumAnalyzer.h"
#include "signal/generators/SignalGenerator.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/logic/HistoryFile.h"
#include "workbench/logic/formSpectrumRange.h"
#include "SpectrumFixture.h"

namespace workbench {
namespace {

// Enough minute bars that both the analyser's lines (a quarter million of
// them) and the closes run their steps on a worker.
constexpr int LongBars = 300000;

class SpectrumLongSteps : public TSpectrumTest {
 protected:
  // The spectrum window over a long history, its whole range computed once.
  TfrmSpectrum& ComputedOverALongHistory() {
    TfrmSpectrum& spectrum = OpenSpectrumWindow();
    Open(HistoryFile(LongBars, 1));
    QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
    EXPECT_TRUE(WaitForSteps());
    return spectrum;
  }
  // The parameter window opened from the main window, and its scale field;
  // nullptr when it did not open.
  analysis_ui::TMtxFloatEdit* ParameterScaleField(TfrmSpectrum& spectrum) {
    FMain->actSpectrumParameters->trigger();
    if (!WaitForSteps()) return nullptr;
    auto* form = dynamic_cast<analysis_ui::TSpectrumAnaForm*>(spectrum.SpectrumAnalyzerDialog().EditorForm());
    return form != nullptr ? &Control<analysis_ui::TMtxFloatEdit>(*form, "ScaleFactorEdit") : nullptr;
  }
};

// The lines of a series as spans over its lists.
std::span<const double> XOf(const chart::TChartSeries& s) {
  return {s.NotMandatoryValueList()->Values().data(), static_cast<std::size_t>(s.Count())};
}
std::span<const double> YOf(const chart::TChartSeries& s) {
  return {s.MandatoryValueList()->Values().data(), static_cast<std::size_t>(s.Count())};
}

// How many lines of the frequency chart lie apart, beyond the transform's
// error bound, from those of a fresh analyser of the window's parameters
// over the window's closes; -1 when the counts of lines differ.
int LinesApartFromAFreshUpdate(TfrmSpectrum& spectrum) {
  const sig::TSpectrumAnalyzer& analyzer = spectrum.SpectrumAnalyzer();
  sig::TSignalGenerator closes;
  closes.Data().Copy(spectrum.SignalGenerator().Data());
  sig::TSpectrumAnalyzer fresh;
  fresh.Assign(analyzer);
  fresh.SetInput(&closes);
  fresh.Update();
  const numeric::TVec& lines = fresh.Amplt();
  if (spectrum.Series3->Count() != lines.Length()) return -1;
  const std::span<const double> signal(closes.Data().Values(), static_cast<std::size_t>(closes.Data().Length()));
  const TPowerTolerance tolerances(signal, 2 * lines.Length());
  const std::span<const double> shown = YOf(*spectrum.Series3);
  // The power of the closes at 1 times the square of the factor.
  const double factor = analyzer.ScaleFactor() * analyzer.ScaleFactor();
  int differing = 0;
  for (int k = 0; k < lines.Length(); ++k)
    if (std::fabs(shown[static_cast<std::size_t>(k)] - lines.Values()[k]) > factor * tolerances(lines.Values()[k] / factor))
      ++differing;
  return differing;
}

// An arrow of the parameter window held down over a long history: its clicks
// change the analyser, each change's spectrum runs as a step after the one
// running, never inside it. The parameter window stays usable while a step
// computes, so the arrow goes on clicking then, and it is let go during a
// step. Both charts end at the last value.
TEST_F(SpectrumLongSteps, AHeldParameterArrowEndsWithBothChartsOfItsLastValue) {
  TfrmSpectrum& spectrum = ComputedOverALongHistory();
  ASSERT_FALSE(HasFailure());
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
  // The arrow's clicks, those while a step computed, and the window's state
  // then.
  int clicks = 0, clicksDuringSteps = 0, clicksAtLetGo = -1;
  bool disabledDuringAStep = false;
  const std::function<void()> click = up->OnClick;
  up->OnClick = [&] {
    ++clicks;
    if (StepRunning()) {
      ++clicksDuringSteps;
      disabledDuringAStep = disabledDuringAStep || !form->isEnabled() || !scale.isEnabled();
    }
    click();
  };
  // The press and the release come from the window system, over the arrow.
  QWindow* handle = up->window()->windowHandle();
  const QPoint at = up->mapTo(up->window(), up->rect().center());
  QCursor::setPos(handle->mapToGlobal(at));
  ui::QueuePress(handle, at);
  ASSERT_TRUE(WaitUntil([&] { return up->isDown(); }, 5000));
  // Held through some steps, let go while one computes.
  ASSERT_TRUE(WaitUntil([&] { return updates.load() >= 3 && clicksDuringSteps >= 2 && StepRunning(); }, 30000));
  EXPECT_TRUE(up->isDown());
  clicksAtLetGo = clicks;
  ui::QueueRelease(handle, at);
  QWindowSystemInterface::flushWindowSystemEvents();
  ASSERT_TRUE(WaitUntil([&] { return !StepRunning() && !up->isDown(); }, 20000));
  QTest::qWait(300);
  ASSERT_TRUE(WaitForSteps());
  // Up once let go, nothing more than its release's click after it.
  EXPECT_FALSE(up->isDown());
  const int settled = clicks;
  QTest::qWait(300);
  EXPECT_EQ(clicks, settled);
  EXPECT_LE(clicks, clicksAtLetGo + 1);
  EXPECT_FALSE(disabledDuringAStep);
  analyzer.SetOnBeforeUpdate(nullptr);
  analyzer.SetOnAfterUpdate(nullptr);
  // The window edits the analyser itself again.
  EXPECT_EQ(form->Component(), &analyzer);
  EXPECT_TRUE(analyzer.EditorOpen());

  // The changes ran a step at a time.
  EXPECT_GE(updates.load(), 1);
  EXPECT_EQ(nested.load(), 0);
  const double factor = analyzer.ScaleFactor();
  EXPECT_GT(factor, 1.0);
  EXPECT_EQ(scale.Position(), factor);

  // The frequency chart is a fresh computation at the last value...
  EXPECT_EQ(LinesApartFromAFreshUpdate(spectrum), 0);
  const std::span<const double> shown = YOf(*spectrum.Series3);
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
  TfrmSpectrum& spectrum = ComputedOverALongHistory();
  ASSERT_FALSE(HasFailure());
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

// Over a long range the memory of "Расчет" is made ready while the user looks
// at the window: neither the first "Расчет" after the Open nor the second
// over the same range maps a block anew, and both show what an analyser in
// fresh memory computes, the frequency chart reading the analyser's lines in
// place. The window put aside gives what it made ready back.
TEST_F(SpectrumLongSteps, ComputeWritesIntoMemoryMadeReadyWhileTheUserLooks) {
  TfrmSpectrum& spectrum = OpenSpectrumWindow();
  Open(HistoryFile(LongBars, 1));
  for (int run = 0; run < 2; ++run) {
    // Made at idle priority: on a busy machine that may take a while.
    ASSERT_TRUE(WaitUntil([&] { return spectrum.CalcMemory().Complete(); }, 120000)) << "run " << run;
    const std::size_t mapped = classlib::MappedLargeBytes();
    QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
    ASSERT_TRUE(WaitForSteps());
    EXPECT_EQ(classlib::MappedLargeBytes() - mapped, 0u) << "run " << run;
    EXPECT_EQ(spectrum.SignalGenerator().Data().Length(), LongBars);
    EXPECT_EQ(LinesApartFromAFreshUpdate(spectrum), 0) << "run " << run;
    // The frequency chart reads the analyser's lines where they were computed.
    EXPECT_EQ(YOf(*spectrum.Series3).data(), std::as_const(spectrum.SpectrumAnalyzer().Amplt()).Values());
  }
  ASSERT_TRUE(WaitUntil([&] { return spectrum.CalcMemory().Complete(); }, 120000));
  spectrum.close();
  EXPECT_EQ(spectrum.CalcMemory().ReadyBytes(), 0u);
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// A parameter changed in the parameter window while an update computes goes
// to the window's copy of the parameters, not to the analyser the worker
// reads; the analyser takes it after the step, and the spectrum of the
// change follows.
TEST_F(SpectrumLongSteps, AParameterChangedDuringAnUpdateIsTakenAndItsSpectrumShows) {
  TfrmSpectrum& spectrum = ComputedOverALongHistory();
  ASSERT_FALSE(HasFailure());
  analysis_ui::TMtxFloatEdit* scaleField = ParameterScaleField(spectrum);
  ASSERT_NE(scaleField, nullptr);
  auto& scale = *scaleField;
  analysis_ui::TComponentEditorForm* form = spectrum.SpectrumAnalyzerDialog().EditorForm();
  sig::TSpectrumAnalyzer& analyzer = spectrum.SpectrumAnalyzer();
  const double before = analyzer.ScaleFactor();

  // A new range's update, held on the worker until the change is made.
  std::atomic<bool> changed{false};
  std::atomic<int> updates{0};
  analyzer.SetOnBeforeUpdate([&](classlib::TPersistent*) {
    ++updates;
    if (QThread::currentThread() != spectrum.thread()) WorkerWaitsFor(changed);
  });
  spectrum.tbFrom->setValue(LongBars / 4);
  QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return updates.load() >= 1; }, 20000));
  ASSERT_TRUE(StepRunning());
  const bool enabledDuring = form->isEnabled() && scale.isEnabled() && scale.Buttons()->UpButton()->isEnabled();
  QTest::mouseClick(scale.Buttons()->UpButton(), Qt::LeftButton);
  const double edited = scale.Position();
  const double workersDuring = analyzer.ScaleFactor();
  changed = true;
  ASSERT_TRUE(WaitForSteps());
  analyzer.SetOnBeforeUpdate(nullptr);

  EXPECT_TRUE(enabledDuring);
  EXPECT_GT(edited, before);
  EXPECT_EQ(workersDuring, before);
  EXPECT_EQ(analyzer.ScaleFactor(), edited);
  // The range's update, then the change's.
  EXPECT_EQ(updates.load(), 2);
  EXPECT_EQ(form->Component(), &analyzer);

  // The spectrum on show is that of the changed factor.
  EXPECT_EQ(spectrum.SignalGenerator().Data().Length(), spectrum.tbTo->value() - LongBars / 4 + 1);
  EXPECT_EQ(LinesApartFromAFreshUpdate(spectrum), 0);
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// "Отмена" during an update: the update ends at its next stage, before its
// transform, and both charts and the analyser's lines stay as they were; the
// next "Расчет" computes in full.
TEST_F(SpectrumLongSteps, ACancelledUpdateStopsBeforeItsTransformAndKeepsTheSpectrumOnShow) {
  TfrmSpectrum& spectrum = ComputedOverALongHistory();
  ASSERT_FALSE(HasFailure());
  const TSeriesPoints lines = PointsOf(*spectrum.Series3), periods = PointsOf(*spectrum.Series2);
  ASSERT_GT(periods.X.size(), 0u);
  sig::TSpectrumAnalyzer& analyzer = spectrum.SpectrumAnalyzer();
  const std::vector<double> amplitudes(analyzer.Amplt().Values(), analyzer.Amplt().Values() + analyzer.Amplt().Length());

  // The update is held on the worker until Cancel has been pressed; then it
  // goes on as far as it goes.
  std::atomic<bool> cancelled{false};
  std::atomic<int> begun{0}, transformed{0}, ended{0};
  analyzer.SetOnBeforeUpdate([&](classlib::TPersistent*) {
    ++begun;
    if (QThread::currentThread() != spectrum.thread()) WorkerWaitsFor(cancelled);
  });
  analyzer.SetOnAfterComplexSpectrum([&](classlib::TPersistent*) { ++transformed; });
  analyzer.SetOnAfterUpdate([&](classlib::TPersistent*) { ++ended; });
  spectrum.tbFrom->setValue(LongBars / 4);
  QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return begun.load() >= 1; }, 20000));
  QPushButton* cancel = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        cancel = spectrum.findChild<QPushButton*>("StepCancel");
        return cancel != nullptr && cancel->isVisible();
      },
      5000));
  QTest::mouseClick(cancel, Qt::LeftButton);
  cancelled = true;
  ASSERT_TRUE(WaitForSteps());
  // Neither the transform nor anything after it ran.
  EXPECT_EQ(transformed.load(), 0);
  EXPECT_EQ(ended.load(), 0);
  EXPECT_EQ(PointsOf(*spectrum.Series3).X, lines.X);
  EXPECT_EQ(PointsOf(*spectrum.Series3).Y, lines.Y);
  EXPECT_EQ(PointsOf(*spectrum.Series2).X, periods.X);
  EXPECT_EQ(PointsOf(*spectrum.Series2).Y, periods.Y);
  EXPECT_EQ(std::vector<double>(analyzer.Amplt().Values(), analyzer.Amplt().Values() + analyzer.Amplt().Length()),
            amplitudes);
  // The hooks the update lent itself are the test's again.
  EXPECT_TRUE(static_cast<bool>(analyzer.OnAfterComplexSpectrum()));
  EXPECT_FALSE(static_cast<bool>(analyzer.OnUpdateStage()));

  QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
  ASSERT_TRUE(WaitForSteps());
  analyzer.SetOnBeforeUpdate(nullptr);
  analyzer.SetOnAfterComplexSpectrum(nullptr);
  analyzer.SetOnAfterUpdate(nullptr);
  EXPECT_EQ(ended.load(), 1);
  EXPECT_EQ(spectrum.SignalGenerator().Data().Length(), spectrum.tbTo->value() - LongBars / 4 + 1);
  EXPECT_NE(spectrum.Series3->Count(), static_cast<int>(lines.X.size()));
  EXPECT_GT(spectrum.Series2->Count(), 0);
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// A "Расчет" of another range cancelled during its update leaves the signal
// on the range whose spectrum is on show: a parameter changed next redraws
// the spectrum of that range, not of the one cancelled.
TEST_F(SpectrumLongSteps, ACancelledComputeLeavesTheSignalOnTheRangeOnShow) {
  TfrmSpectrum& spectrum = ComputedOverALongHistory();
  ASSERT_FALSE(HasFailure());
  const numeric::TVec& signal = spectrum.SignalGenerator().Data();
  const double* shownCloses = signal.Values();
  const int shownLength = signal.Length();
  const int lines = spectrum.Series3->Count();
  ASSERT_EQ(shownLength, spectrum.tbTo->value() - spectrum.tbFrom->value() + 1);
  analysis_ui::TMtxFloatEdit* scaleField = ParameterScaleField(spectrum);
  ASSERT_NE(scaleField, nullptr);
  auto& scale = *scaleField;

  // A shorter range, its update held on the worker until "Отмена" is pressed.
  sig::TSpectrumAnalyzer& analyzer = spectrum.SpectrumAnalyzer();
  std::atomic<bool> cancelled{false};
  std::atomic<int> begun{0};
  analyzer.SetOnBeforeUpdate([&](classlib::TPersistent*) {
    ++begun;
    if (QThread::currentThread() != spectrum.thread()) WorkerWaitsFor(cancelled);
  });
  spectrum.tbFrom->setValue(LongBars / 4);
  QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return begun.load() >= 1; }, 20000));
  QPushButton* cancel = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        cancel = spectrum.findChild<QPushButton*>("StepCancel");
        return cancel != nullptr && cancel->isVisible();
      },
      5000));
  QTest::mouseClick(cancel, Qt::LeftButton);
  cancelled = true;
  ASSERT_TRUE(WaitForSteps());
  analyzer.SetOnBeforeUpdate(nullptr);
  EXPECT_EQ(signal.Length(), shownLength);
  EXPECT_EQ(signal.Values(), shownCloses);
  EXPECT_EQ(spectrum.Series3->Count(), lines);

  // A parameter's change: the spectrum of the range on show, anew.
  QTest::mouseClick(scale.Buttons()->UpButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitForSteps());
  EXPECT_EQ(signal.Length(), shownLength);
  EXPECT_EQ(signal.Values(), shownCloses);
  EXPECT_EQ(spectrum.Series3->Count(), lines);
  EXPECT_EQ(LinesApartFromAFreshUpdate(spectrum), 0);
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// "Расчет" is one command, its spectrum and then their periods, and so is a
// parameter's change: cancelled while the periods compute, both charts show
// what they showed before (the frequency chart still reading its lines where
// they lay, the period chart its periods and its scale) and the signal stays
// on the range on show; let run, a parameter's change then shows the
// spectrum of that range on both charts together.
TEST_F(SpectrumLongSteps, ACommandCancelledWhileItsPeriodsComputeLeavesBothChartsAsTheyWere) {
  TfrmSpectrum& spectrum = ComputedOverALongHistory();
  ASSERT_FALSE(HasFailure());
  analysis_ui::TMtxFloatEdit* scaleField = ParameterScaleField(spectrum);
  ASSERT_NE(scaleField, nullptr);
  auto& scale = *scaleField;
  const numeric::TVec& signal = spectrum.SignalGenerator().Data();

  struct TShown {
    TSeriesPoints Lines, Periods;
    const double* LinesAt;
    double PeriodsLow, PeriodsHigh;
    const double* Closes;
    int Signal;
  };
  const auto shown = [&] {
    const chart::TChartAxis& axis = *spectrum.SpectrumChartModel().LeftAxis();
    return TShown{PointsOf(*spectrum.Series3), PointsOf(*spectrum.Series2), YOf(*spectrum.Series3).data(),
                  axis.Minimum(), axis.Maximum(), signal.Values(), signal.Length()};
  };
  const struct {
    const char* Name;
    std::function<void()> Command;
  } commands[] = {{"Расчет of another range",
                   [&] {
                     // Still as many lines as go to the periods on a worker.
                     spectrum.tbFrom->setValue(LongBars / 8);
                     QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
                   }},
                  {"a parameter's change", [&] { QTest::mouseClick(scale.Buttons()->UpButton(), Qt::LeftButton); }}};
  for (const auto& command : commands) {
    const TShown before = shown();
    ASSERT_GT(before.Periods.X.size(), 0u) << command.Name;
    {
      // The spectrum's step runs; the periods' is held until "Отмена".
      TWorkHeld held(2);
      command.Command();
      ASSERT_TRUE(WaitUntil([&] { return held.Held() > 0; }, 60000)) << command.Name;
      QPushButton* cancel = nullptr;
      ASSERT_TRUE(WaitUntil(
          [&] {
            cancel = spectrum.findChild<QPushButton*>("StepCancel");
            return cancel != nullptr && cancel->isVisible();
          },
          5000))
          << command.Name;
      QTest::mouseClick(cancel, Qt::LeftButton);
      ASSERT_TRUE(WaitForSteps());
    }
    const TShown now = shown();
    EXPECT_EQ(now.Lines.X, before.Lines.X) << command.Name;
    EXPECT_EQ(now.Lines.Y, before.Lines.Y) << command.Name;
    EXPECT_EQ(now.LinesAt, before.LinesAt) << command.Name;
    EXPECT_EQ(now.Periods.X, before.Periods.X) << command.Name;
    EXPECT_EQ(now.Periods.Y, before.Periods.Y) << command.Name;
    EXPECT_EQ(now.PeriodsLow, before.PeriodsLow) << command.Name;
    EXPECT_EQ(now.PeriodsHigh, before.PeriodsHigh) << command.Name;
    EXPECT_EQ(now.Closes, before.Closes) << command.Name;
    EXPECT_EQ(now.Signal, before.Signal) << command.Name;
  }

  // Let run: the change's spectrum of the range on show, and its periods.
  const TShown before = shown();
  QTest::mouseClick(scale.Buttons()->UpButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitForSteps());
  EXPECT_EQ(signal.Values(), before.Closes);
  EXPECT_EQ(signal.Length(), before.Signal);
  EXPECT_EQ(LinesApartFromAFreshUpdate(spectrum), 0);
  EXPECT_NE(PointsOf(*spectrum.Series3).Y, before.Lines.Y);
  const TPeriodSpectrum periods = SpectrumByPeriod(XOf(*spectrum.Series3), YOf(*spectrum.Series3),
                                                   spectrum.SpectrumAnalyzer().Logarithmic());
  const std::span<const double> periodsX = periods.Periods.Values(), periodsY = periods.Values.Values();
  EXPECT_EQ(PointsOf(*spectrum.Series2).X, std::vector<double>(periodsX.begin(), periodsX.end()));
  EXPECT_EQ(PointsOf(*spectrum.Series2).Y, std::vector<double>(periodsY.begin(), periodsY.end()));
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

TEST_F(SpectrumLongSteps, AComputeThatFailsLeavesBothChartsEmpty) {
  TfrmSpectrum& spectrum = ComputedOverALongHistory();
  ASSERT_FALSE(HasFailure());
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
