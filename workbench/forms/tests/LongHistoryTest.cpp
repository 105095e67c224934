// A history long enough that its steps run on a worker: File > Open in the
// generator with a design in place, the first "Сравнить >>", and the spectrum
// window's Open and "Расчет" give what the same steps give on the window's
// own thread, and the window goes on answering while each runs; an Open
// cancelled in its read or its preview leaves the window as it was; a design
// that ends during another step shows after it; a file changed on disk after one
// window opened it is read again by the next; a comparison row cancelled
// while it computes ends its worker early and leaves the table as it was.
// Covers: BackgroundStep.cpp, formRemez_Files.cpp, formRemez_Preview.cpp,
// formCompare_Grid.cpp, formSpectrum.cpp, formRemez_Design.cpp.
#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "chart/series/CandleSeries.h"
#include "chart/series/FastLineSeries.h"
#include "chart/series/LineSeries.h"
#include "numeric/MathCore.h"
#include "platform/ui/testing/QueuedInput.h"
#include "signal/generators/SignalGenerator.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/forms/RemezThread.h"
#include "workbench/forms/formCompare.h"
#include "workbench/logic/FilterBars.h"
#include "workbench/logic/HistoryFile.h"
#include "workbench/logic/testing/FileTimeStamps.h"
#include "SpectrumFixture.h"

namespace workbench {
namespace {

class LongHistory : public TSpectrumTest {
 protected:
  // The program started, a design made, then a history of minute bars opened
  // in the generator (hourly ones would run past the 32-bit times).
  void OpenWithADesign(int bars) {
    StartProgram(OwnMethodSettings);
    TfrmRemez& g = Generator();
    DesignAndWait(g);
    ASSERT_GT(g.Design().DesignCoefCount, 1);
    g.OpenFile(HistoryFile(bars, 1));
    ASSERT_TRUE(WaitForSteps());
  }

  // The preview and its line as the generator's own thread computes them
  // over the bars it shows.
  static void ExpectTheGeneratorsPreview(TfrmRemez& g) {
    const auto& coef = g.Design().DesignCoefficients.Coef;
    const TPreview expected = ComputePreview(
        g.PriceChart(), std::span<const double>(coef.data(), static_cast<std::size_t>(g.Design().DesignCoefCount)),
        false);
    ASSERT_EQ(g.Preview().Values.size(), expected.Values.size());
    EXPECT_TRUE(std::equal(expected.Values.begin(), expected.Values.end(), g.Preview().Values.begin()));
    ASSERT_EQ(static_cast<std::size_t>(g.Series3->Count()), expected.Points.size());
    EXPECT_EQ(g.Series3->XValues()->Value(g.Series3->Count() - 1), expected.Points.back().first);
    EXPECT_EQ(g.Series3->YValues()->Value(g.Series3->Count() - 1), expected.Points.back().second);
  }

  // The comparison's first row draws more than `points` points, its last one
  // its filter over the closes of the candles there.
  static void ExpectTheFirstRowsLastPointIsItsFilter(TfrmCompare& c, int points) {
    const chart::TFastLineSeries* line = c.RowSeries(0);
    ASSERT_NE(line, nullptr);
    ASSERT_GT(line->Count(), points);
    const int lastBar = static_cast<int>(line->XValues()->Last()) - 1;
    const TCoefficientRecord& k = c.Table().Rows()[0].Coefficients;
    double sum = 0;
    FilterBars(std::span<const double>(k.Coef.data(), static_cast<std::size_t>(k.Count)), lastBar, lastBar,
               [&](int j) { return c.Table().Candles().Bars[static_cast<std::size_t>(j)].Close; },
               [&](int, double y) { sum = y; });
    EXPECT_EQ(line->YValues()->Last(), sum);
  }
};

// Runs command and tells whether it returned at once with its step under
// way (its work on a worker), then waits for the steps to end.
template <class Command>
bool AnsweredDuring(Command command) {
  command();
  const bool running = StepRunning();
  EXPECT_TRUE(WaitForSteps());
  return running;
}

TEST_F(LongHistory, ItsStepsRunOnAWorkerAndGiveWhatTheWindowsThreadGives) {
  constexpr int Bars = static_cast<int>(LongStepBars) + 1000;
  StartProgram(OwnMethodSettings);
  TfrmRemez& g = Generator();
  DesignAndWait(g);
  ASSERT_GT(g.Design().DesignCoefCount, 1);
  // Minute bars: hourly ones would run past the 32-bit times.
  const std::string file = HistoryFile(Bars, 1);

  FDialogs.FileChoices.push_back(TFileChoice{file, 1});
  EXPECT_TRUE(AnsweredDuring([&] { FMain->actFileOpen->trigger(); }));
  EXPECT_EQ(History.LastIndex, Bars - 1);
  ASSERT_EQ(g.PriceChart().Bars.size(), static_cast<std::size_t>(Bars));
  EXPECT_EQ(g.HSTLabel->text(), QString::fromStdString(HistoryFileLabel(History)));
  EXPECT_TRUE(g.HSTLabel->text().endsWith(" " + QString::number(Bars) + " записей"));
  EXPECT_EQ(g.Series2->Count(), Bars);
  // The preview is the one the generator's thread computes.
  ExpectTheGeneratorsPreview(g);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  EXPECT_TRUE(AnsweredDuring([&] { g.actChartCompare->trigger(); }));
  auto* c = dynamic_cast<TfrmCompare*>(FMain->FindChildWindow("frmcompare"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->Table().Count(), 1);
  // The row's last point is the row's filter over the closes there.
  ExpectTheFirstRowsLastPointIsItsFilter(*c, Bars / 2);

  FMain->actFormSpectrum->trigger();
  TfrmSpectrum& spectrum = Spectrum();
  ASSERT_EQ(FMain->ActiveChild(), &spectrum);
  EXPECT_TRUE(AnsweredDuring([&] {
    FDialogs.FileChoices.push_back(TFileChoice{file, 1});
    FMain->actFileOpen->trigger();
  }));
  EXPECT_EQ(spectrum.Series1->Count(), Bars);
  EXPECT_TRUE(spectrum.btnCalc->isEnabled());
  EXPECT_TRUE(AnsweredDuring([&] { QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton); }));
  EXPECT_EQ(spectrum.SignalGenerator().Data().Length(), spectrum.tbTo->value() - spectrum.tbFrom->value() + 1);
  EXPECT_GT(spectrum.Series3->Count(), 0);
  EXPECT_GT(spectrum.Series2->Count(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// The first "Сравнить >>" over a long history: the comparison window made
// then paints for the first time apart from its making, the window's thread
// answering between, and while the row's step runs: its work is held on the
// worker until the window has painted and the main window's File menu has
// opened and closed at a user's click and Escape, so that neither a quick
// worker nor a slow paint changes what is looked at. The screen then shows
// the window as a fresh rendering of it does, its row's line drawn.
TEST_F(LongHistory, TheComparisonWindowPaintsApartFromItsMakingAndShowsWhole) {
  constexpr int Bars = static_cast<int>(LongStepBars) + 1000;
  ASSERT_NO_FATAL_FAILURE(OpenWithADesign(Bars));
  TfrmRemez& g = Generator();
  ASSERT_EQ(g.PriceChart().Bars.size(), static_cast<std::size_t>(Bars));
  QCoreApplication::processEvents();

  // Every turn of the event loop ticks.
  int ticks = 0;
  QTimer turn;
  QObject::connect(&turn, &QTimer::timeout, [&] { ++ticks; });
  turn.start(0);
  struct TPaintWatch : QObject {
    int& Ticks;
    int TicksAtShow = -1, TicksAtPaint = -1;
    bool PaintInStep = false;
    explicit TPaintWatch(int& ticks) : Ticks(ticks) {}
    static bool InComparisonChart(const QObject* watched) {
      if (watched->objectName() != "TimeChart") return false;
      for (const QObject* o = watched; o != nullptr; o = o->parent())
        if (o->objectName() == "frmCompare") return true;
      return false;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show && watched->objectName() == "frmCompare" && TicksAtShow < 0)
        TicksAtShow = Ticks;
      if (event->type() == QEvent::Paint && TicksAtPaint < 0 && InComparisonChart(watched)) {
        TicksAtPaint = Ticks;
        PaintInStep = StepRunning();
      }
      return false;
    }
  } watch(ticks);
  qApp->installEventFilter(&watch);
  {
    TWorkHeld held;
    g.actChartCompare->trigger();
    EXPECT_TRUE(WaitUntil([&] { return watch.TicksAtPaint >= 0; }, 30000)) << "the window did not paint during the step";
    EXPECT_TRUE(StepRunning());
    // A click on the File menu's title opens it; Escape closes it.
    QMenuBar& bar = *FMain->menuBar();
    QAction* file = bar.actions().at(0);
    ui::QueueClick(FMain->windowHandle(), bar.mapTo(FMain.get(), bar.actionGeometry(file).center()));
    const auto open = [&] { return QApplication::activePopupWidget() == file->menu(); };
    EXPECT_TRUE(WaitUntil(open, 30000)) << "the File menu did not open during the step";
    if (open()) ui::QueueKey(file->menu()->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 30000))
        << "the File menu did not close during the step";
    EXPECT_TRUE(StepRunning());
    EXPECT_GT(held.Held(), 0) << "the row was not computed on a worker";
    held.Release();
    EXPECT_TRUE(WaitForSteps());
  }
  qApp->removeEventFilter(&watch);
  turn.stop();

  auto* c = dynamic_cast<TfrmCompare*>(FMain->FindChildWindow("frmcompare"));
  ASSERT_NE(c, nullptr);
  ASSERT_GE(watch.TicksAtShow, 0);
  ASSERT_GE(watch.TicksAtPaint, 0);
  EXPECT_GT(watch.TicksAtPaint, watch.TicksAtShow) << "made and painted in one stretch";
  EXPECT_TRUE(watch.PaintInStep);
  ASSERT_EQ(c->Table().Count(), 1);
  ASSERT_NE(c->RowSeries(0), nullptr);
  EXPECT_GT(c->RowSeries(0)->Count(), Bars / 2);
  EXPECT_TRUE(c->updatesEnabled());
  QCoreApplication::processEvents();
  const QImage screen = FMain->screen()->grabWindow(FMain->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage fresh = FMain->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(screen.size(), fresh.size());
  EXPECT_TRUE(screen == fresh) << "the screen shows the window otherwise than it paints";
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// The spectrum window opens a history file that the generator opened before:
// the loaded arrays when the file still holds them, else the file's bars.
TEST_F(LongHistory, AFileChangedOnDiskSinceAnotherWindowOpenedItIsReadAgain) {
  constexpr int Bars = static_cast<int>(LongStepBars) + 1000;
  TfrmSpectrum& spectrum = OpenSpectrumWindow();
  TfrmRemez& g = Generator();
  std::vector<double> original;
  for (int i = 0; i < Bars; ++i) original.push_back(1.2 + 1e-4 * (i % 50));
  struct TCase {
    const char* Change;
    // Changes the file at path and closes to what the file now holds.
    std::function<void(const std::string& path, std::vector<double>& closes)> Apply;
    bool Same;
  };
  const TCase cases[] = {
      {"nothing", [](const std::string&, std::vector<double>&) {}, true},
      {"a newer time stamp alone",
       [](const std::string& path, std::vector<double>&) { testing::ShiftTimeStamps(path, 10); }, true},
      {"a bar appended",
       [this](const std::string&, std::vector<double>& closes) {
         closes.push_back(1.5);
         HistoryFileOf("LONG.hst", closes, 1);
       },
       false},
      {"the last close, at the same size, the time stamps put back",
       [this](const std::string& path, std::vector<double>& closes) {
         closes.back() += 0.01;
         const std::string changed = orvel::testing::FileBytes(HistoryFileOf("CHANGED.hst", closes, 1));
         testing::WriteKeepingTimeStamps(path, changed);
       },
       false},
  };
  for (const TCase& c : cases) {
    std::vector<double> closes = original;
    const std::string file = HistoryFileOf("LONG.hst", closes, 1);
    g.OpenFile(file);
    ASSERT_TRUE(WaitForSteps());
    const TPriceBars before = g.PriceChart().Bars;
    ASSERT_EQ(before.size(), static_cast<std::size_t>(Bars)) << c.Change;
    c.Apply(file, closes);
    FMain->actFormSpectrum->trigger();
    Open(file);
    const TPriceBars& shown = spectrum.PriceChart().Bars;
    EXPECT_EQ(shown.SharesWith(before), c.Same) << c.Change;
    ASSERT_EQ(shown.size(), closes.size()) << c.Change;
    EXPECT_EQ(shown[closes.size() - 1].Close, closes.back()) << c.Change;
    EXPECT_EQ(spectrum.Series1->Count(), static_cast<int>(closes.size())) << c.Change;
    EXPECT_TRUE(History.Bars.Candles().Bars.SharesWith(shown)) << c.Change;
    // The generator keeps the bars it showed.
    EXPECT_TRUE(g.PriceChart().Bars.SharesWith(before)) << c.Change;
    EXPECT_EQ(g.PriceChart().Bars[static_cast<std::size_t>(Bars) - 1].Close, original.back()) << c.Change;
  }
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// The design's end runs a step over the generator's bars: when it comes
// during another window's step, it waits for that one to end.
TEST_F(LongHistory, ADesignThatEndsDuringAnotherStepShowsAfterIt) {
  StartProgram(OwnMethodSettings);
  TfrmRemez& g = Generator();
  QTest::mouseClick(g.ButtonStart, Qt::LeftButton);
  ASSERT_TRUE(g.DesignRunning());
  std::atomic<bool> threadEnded{false};
  bool stepEnded = false, shownDuringTheStep = false;
  StartStep(
      *FMain, FDialogs,
      [&](std::stop_token, TUserMessages&) {
        // The thread ends once the window has taken its report.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (RunningDesignThreads() > 0 && std::chrono::steady_clock::now() < end)
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        threadEnded = RunningDesignThreads() == 0;
      },
      [&] {
        stepEnded = true;
        shownDuringTheStep = g.Design().DesignCoefCount != 0;
      });
  ASSERT_TRUE(WaitUntil([&] { return stepEnded; }, 60000));
  ASSERT_TRUE(threadEnded.load());
  EXPECT_FALSE(shownDuringTheStep);
  WaitForDesign(g);
  EXPECT_GT(g.Design().DesignCoefCount, 1);
  EXPECT_EQ(g.Series2->Count(), static_cast<int>(g.PriceChart().Bars.size()));
  EXPECT_FALSE(g.IndicatorText().empty());
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// Processor seconds of a clock: this thread's or the whole process's.
double CpuSeconds(clockid_t clock) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// An import into the comparison window over a long history, cancelled while
// its row's output is computed: the worker ends long before the whole
// computation would (it stops within a block of bars; the whole computation
// is timed on a copy of the table in the same test), and the table and its
// chart stay as they were. Imported again, the row comes in full. Both are
// timed in processor time, which a busy machine does not stretch as it does
// the clock's: the whole computation on this thread, the cancel by the
// process while this thread waits for the worker.
TEST_F(LongHistory, ACancelledRowEndsItsWorkerEarlyAndLeavesTheTableAsItWas) {
  constexpr int Bars = 8 * FilterBlockBars;
  constexpr int Taps = 2000;
  StartProgram(OwnMethodSettings);
  TfrmRemez& g = Generator();
  g.OpenFile(HistoryFile(Bars, 1));
  ASSERT_TRUE(WaitForSteps());
  ASSERT_EQ(g.PriceChart().Bars.size(), static_cast<std::size_t>(Bars));
  FMain->actFormCompare->trigger();
  ASSERT_TRUE(WaitForSteps());
  auto* c = dynamic_cast<TfrmCompare*>(FMain->FindChildWindow("frmcompare"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->Table().Count(), 0);
  ASSERT_EQ(c->Table().Candles().Bars.size(), static_cast<std::size_t>(Bars));
  const int seriesBefore = c->Chart().SeriesCount();

  // An indicator of many taps, as an MQL text.
  std::string text = "long=\n";
  TCompareFilterRecord row = ImportRow("long.mql");
  row.Coefficients.Count = Taps;
  for (int k = 0; k < Taps; ++k) {
    // Three decimals: the text gives the same double.
    const double tap = (k % 97 + 1) / 1000.0;
    row.Coefficients.Coef[static_cast<std::size_t>(k)] = tap;
    text += (k == 0 ? "" : "+") + std::to_string(tap) + "*close[shift+" + std::to_string(k) + "]\n";
  }
  text += ";\n";
  const std::string file = FDir.Write("long.mql", text);
  // The whole computation of that row. Its memory is freed before the
  // import, which then writes into what it gave back rather than into new
  // pages: the kernel's clearing of those, which a busy machine stretches far
  // more than the sums, is not the stop's to answer for.
  double whole = 0;
  {
    TCompareTable timed = c->Table();
    TRowPoints timedPoints;
    const double wholeStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    ASSERT_EQ(timed.Add(row, timedPoints), rcDrawn);
    whole = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - wholeStart;
  }

  FDialogs.FileChoices.push_back(TFileChoice{file, 1});
  FMain->actFileOpen->trigger();
  ASSERT_TRUE(StepRunning());
  const double cancelStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  CancelSteps(*c, true);
  const double cancelled = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cancelStart;
  ASSERT_TRUE(WaitForSteps());
  EXPECT_LT(cancelled, whole / 2) << "the worker ran on for " << 1000 * cancelled << " ms of a computation of "
                                  << 1000 * whole << " ms";
  EXPECT_EQ(c->Table().Count(), 0);
  EXPECT_EQ(c->RowSeries(0), nullptr);
  EXPECT_EQ(c->Chart().SeriesCount(), seriesBefore);

  TCompareTable copy = c->Table();
  TRowPoints points;
  ASSERT_EQ(copy.Add(row, points), rcDrawn);
  FDialogs.FileChoices.push_back(TFileChoice{file, 1});
  FMain->actFileOpen->trigger();
  ASSERT_TRUE(WaitForSteps());
  ASSERT_EQ(c->Table().Count(), 1);
  EXPECT_EQ(c->Table().Rows()[0].Coefficients.Count, Taps);
  EXPECT_EQ(c->Table().Rows()[0].Output, copy.Rows()[0].Output);
  ASSERT_NE(c->RowSeries(0), nullptr);
  EXPECT_EQ(c->RowSeries(0)->Count(), static_cast<int>(points.size()));
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// File > Open of a history over a chart with a design is one command: the
// read and the preview that follows it. Cancelled in either, the window
// shows what it showed before (the bars, their name, the red preview line)
// and History is as it was; let run, all of it changes at once.
TEST_F(LongHistory, AnOpenCancelledInItsReadOrItsPreviewLeavesTheWindowAsItWas) {
  constexpr int Bars = static_cast<int>(LongStepBars) + 1000;
  ASSERT_NO_FATAL_FAILURE(OpenWithADesign(Bars));
  TfrmRemez& g = Generator();
  struct TShown {
    TPriceBars Bars;
    std::vector<double> Preview;
    TSeriesPoints Line;
    int Candles;
    QString Label;
    int LastIndex;
  };
  const auto shown = [&] {
    const std::span<const double> preview = g.Preview().Values;
    return TShown{g.PriceChart().Bars,
                  std::vector<double>(preview.begin(), preview.end()),
                  PointsOf(*g.Series3),
                  g.Series2->Count(),
                  g.HSTLabel->text(),
                  History.LastIndex};
  };
  const TShown before = shown();
  ASSERT_GT(before.Line.X.size(), 0u);
  ASSERT_EQ(before.Candles, Bars);

  // Another history, with a part of a bar at its end: the reader tells so
  // after its work, before the preview is asked for.
  std::vector<double> closes;
  for (int i = 0; i < 2 * Bars; ++i) closes.push_back(1.5 + 0.0002 * (i % 31));
  const std::string other = HistoryFileOf("OTHER.hst", closes, 1);
  std::ofstream(other, std::ios::binary | std::ios::app) << "abc";
  const auto open = [&] {
    FDialogs.FileChoices.push_back(TFileChoice{other, 1});
    FMain->actFileOpen->trigger();
  };
  const auto expectAsBefore = [&](const char* where) {
    const TShown now = shown();
    EXPECT_TRUE(now.Bars.SharesWith(before.Bars)) << where;
    EXPECT_EQ(now.Preview, before.Preview) << where;
    EXPECT_EQ(now.Line.X, before.Line.X) << where;
    EXPECT_EQ(now.Line.Y, before.Line.Y) << where;
    EXPECT_EQ(now.Candles, before.Candles) << where;
    EXPECT_EQ(now.Label, before.Label) << where;
    EXPECT_EQ(now.LastIndex, before.LastIndex) << where;
  };

  // Cancelled while the file is read.
  open();
  ASSERT_TRUE(StepRunning());
  CancelSteps(g);
  ASSERT_TRUE(WaitForSteps());
  expectAsBefore("cancelled in the read");
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();

  // Cancelled in the preview: the read's message is up, the preview comes
  // once it is answered, and its work is held until the cancel (a cancel
  // merely queued behind the answer could come after a quick preview's end).
  {
    TWorkHeld held(2);
    open();
    ASSERT_TRUE(WaitUntil([&] { return held.Held() > 0; }, 60000));
    ASSERT_EQ(FDialogs.Shown.size(), 1u) << FDialogs.ShownTexts();
    CancelSteps(g);
    ASSERT_TRUE(WaitForSteps());
  }
  ASSERT_EQ(FDialogs.Shown.size(), 1u) << FDialogs.ShownTexts();
  expectAsBefore("cancelled in the preview");

  // Let run: the new bars, their preview and name together.
  open();
  ASSERT_TRUE(WaitForSteps());
  ASSERT_EQ(g.PriceChart().Bars.size(), closes.size());
  EXPECT_EQ(History.LastIndex, 2 * Bars - 1);
  EXPECT_EQ(g.Series2->Count(), 2 * Bars);
  EXPECT_EQ(g.HSTLabel->text(), QString::fromStdString(HistoryFileLabel(History)));
  ExpectTheGeneratorsPreview(g);
}

// File > Open in the comparison window is one command: the read, then every
// row over the new candles. Cancelled while the rows compute, the window
// shows what it showed before (the candles, each row's output and line, the
// table, the time chart's scales, History); let run, all of it changes at
// once. So for a history and for an expert sampling file.
TEST_F(LongHistory, AComparisonOpenCancelledWhileItsRowsComputeLeavesTheWindowAsItWas) {
  constexpr int Bars = static_cast<int>(LongStepBars) + 1000;
  ASSERT_NO_FATAL_FAILURE(OpenWithADesign(Bars));
  TfrmRemez& g = Generator();
  g.actChartCompare->trigger();
  ASSERT_TRUE(WaitForSteps());
  auto* c = dynamic_cast<TfrmCompare*>(FMain->FindChildWindow("frmcompare"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->Table().Count(), 1);
  ASSERT_NE(c->RowSeries(0), nullptr);

  struct TShown {
    TPriceBars Bars;
    int Candles;
    std::vector<TSeriesPoints> Lines;
    std::vector<TSharedValues> Outputs;
    int Series;
    int GridRows;
    QString Label;
    double BottomMin, BottomMax, RightMin, RightMax;
    int LastIndex;
  };
  const auto shown = [&] {
    TShown now{c->Table().Candles().Bars, c->Series1->Count(), {}, {}, c->Chart().SeriesCount(),
               c->sgrGroup->rowCount(), c->HSTLabel->text(), c->Chart().BottomAxis()->Minimum(),
               c->Chart().BottomAxis()->Maximum(), c->Chart().RightAxis()->Minimum(),
               c->Chart().RightAxis()->Maximum(), History.LastIndex};
    for (int r = 0; r < c->Table().Count(); ++r) {
      now.Outputs.push_back(c->Table().Rows()[static_cast<std::size_t>(r)].Output);
      now.Lines.push_back(c->RowSeries(r) ? PointsOf(*c->RowSeries(r)) : TSeriesPoints{});
    }
    return now;
  };

  std::vector<double> closes;
  for (int i = 0; i < Bars + 5000; ++i) closes.push_back(1.5 + 0.0002 * (i % 31));
  std::string sampling;
  for (int b = 0; b < Bars + 7000; ++b) {
    const double close = 1.2 + 0.005 * std::cos(b / 5.0);
    sampling += "20240102,1030," + std::to_string(close - 0.001) + "," + std::to_string(close + 0.003) + "," +
                std::to_string(close - 0.003) + "," + std::to_string(close) + "," + std::to_string(close * 0.99) +
                "\r\n";
  }
  const struct {
    const char* Name;
    std::string File;
    int Bars;
  } opens[] = {{"a history", HistoryFileOf("OTHER.hst", closes, 1), Bars + 5000},
               {"an expert sampling file", FDir.Write("expert.csv", sampling), Bars + 7000}};
  for (const auto& open : opens) {
    const TShown before = shown();
    ASSERT_FALSE(before.Lines.empty());
    ASSERT_GT(before.Lines[0].X.size(), 0u) << open.Name;
    {
      // Every step after the read is held until the cancel.
      TWorkHeld held(2);
      FDialogs.FileChoices.push_back(TFileChoice{open.File, 1});
      c->actFileOpen->trigger();
      ASSERT_TRUE(WaitUntil([&] { return held.Held() > 0; }, 60000)) << open.Name;
      CancelSteps(*c);
      ASSERT_TRUE(WaitForSteps());
    }
    QCoreApplication::processEvents();
    const TShown now = shown();
    EXPECT_TRUE(now.Bars.SharesWith(before.Bars)) << open.Name;
    EXPECT_EQ(now.Candles, before.Candles) << open.Name;
    ASSERT_EQ(now.Lines.size(), before.Lines.size()) << open.Name;
    for (std::size_t r = 0; r < now.Lines.size(); ++r) {
      EXPECT_EQ(now.Outputs[r], before.Outputs[r]) << open.Name << ", row " << r;
      EXPECT_EQ(now.Lines[r].X, before.Lines[r].X) << open.Name << ", row " << r;
      EXPECT_EQ(now.Lines[r].Y, before.Lines[r].Y) << open.Name << ", row " << r;
    }
    EXPECT_EQ(now.Series, before.Series) << open.Name;
    EXPECT_EQ(now.GridRows, before.GridRows) << open.Name;
    EXPECT_EQ(now.Label, before.Label) << open.Name;
    EXPECT_EQ(now.BottomMin, before.BottomMin) << open.Name;
    EXPECT_EQ(now.BottomMax, before.BottomMax) << open.Name;
    EXPECT_EQ(now.RightMin, before.RightMin) << open.Name;
    EXPECT_EQ(now.RightMax, before.RightMax) << open.Name;
    EXPECT_EQ(now.LastIndex, before.LastIndex) << open.Name;

    // Let run: the new candles with every row's line over them.
    FDialogs.FileChoices.push_back(TFileChoice{open.File, 1});
    c->actFileOpen->trigger();
    ASSERT_TRUE(WaitForSteps());
    ASSERT_EQ(c->Table().Candles().Bars.size(), static_cast<std::size_t>(open.Bars)) << open.Name;
    EXPECT_EQ(c->Series1->Count(), open.Bars) << open.Name;
    // The filter row's last point is its filter over the new closes there.
    SCOPED_TRACE(open.Name);
    ExpectTheFirstRowsLastPointIsItsFilter(*c, open.Bars / 2);
  }
  EXPECT_EQ(History.LastIndex, Bars + 5000 - 1);
  ASSERT_EQ(c->Table().Count(), 2);
  ASSERT_NE(c->RowSeries(1), nullptr);
  EXPECT_EQ(c->RowSeries(1)->Count(), Bars + 7000);
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// A row's new parent and "Удалить фильтр" of a row that feeds another are
// each one command: the parent goes into the table with the line computed
// from it, the deleted row goes with the new line of the row it fed.
// Cancelled while that line computes, the table and the chart are as they
// were; let run, both change together.
TEST_F(LongHistory, AParentsChangeOrADeleteCancelledWhileALineComputesLeavesTheTableAsItWas) {
  constexpr int Bars = static_cast<int>(LongStepBars) + 1000;
  StartProgram(OwnMethodSettings);
  TfrmRemez& g = Generator();
  DesignAndWait(g);
  g.OpenFile(HistoryFile(Bars, 1));
  ASSERT_TRUE(WaitForSteps());
  // Three filters of their own periods, so that each row's line is its own.
  for (int row = 0; row < 3; ++row) {
    g.InputT1->SetValue(30 + 10 * row);
    g.actChartCompare->trigger();
    ASSERT_TRUE(WaitForSteps());
  }
  auto* c = dynamic_cast<TfrmCompare*>(FMain->FindChildWindow("frmcompare"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->Table().Count(), 3);
  // The third row takes the first's output, then the second's.
  const auto chooseParent = [&] {
    c->sgrGroup->setCurrentCell(2, 2);
    c->sgrGroup->setCurrentCell(2, 5);
    ASSERT_TRUE(WaitForSteps());
    ASSERT_TRUE(c->cbxParent->isVisible());
    QTest::keyClick(c->cbxParent, Qt::Key_Down);
  };
  chooseParent();
  ASSERT_TRUE(WaitForSteps());
  ASSERT_EQ(c->Table().Rows()[2].Parent, 0);
  const TSharedValues firstFed = c->Table().Rows()[2].Output;
  const TSeriesPoints firstFedLine = PointsOf(*c->RowSeries(2));
  const QString firstParent = c->sgrGroup->item(2, 5)->text();
  {
    TWorkHeld held;
    chooseParent();
    ASSERT_TRUE(WaitUntil([&] { return held.Held() > 0; }, 60000));
    CancelSteps(*c);
    ASSERT_TRUE(WaitForSteps());
  }
  EXPECT_EQ(c->Table().Rows()[2].Parent, 0);
  EXPECT_EQ(c->Table().Rows()[2].Output, firstFed);
  ASSERT_NE(c->Table().Rows()[0].Output, c->Table().Rows()[1].Output);
  EXPECT_EQ(PointsOf(*c->RowSeries(2)).Y, firstFedLine.Y);
  EXPECT_EQ(c->sgrGroup->item(2, 5)->text(), firstParent);
  chooseParent();
  ASSERT_TRUE(WaitForSteps());
  ASSERT_EQ(c->Table().Rows()[2].Parent, 1);
  EXPECT_NE(c->sgrGroup->item(2, 5)->text(), firstParent);
  const TSharedValues fed = c->Table().Rows()[2].Output;
  const TSeriesPoints fedLine = PointsOf(*c->RowSeries(2));
  const int series = c->Chart().SeriesCount();
  c->sgrGroup->setCurrentCell(1, 2);
  ASSERT_TRUE(WaitForSteps());
  ASSERT_EQ(c->SelectedRow(), 2);
  {
    TWorkHeld held;
    c->actFilterDelete->trigger();
    ASSERT_TRUE(WaitUntil([&] { return held.Held() > 0; }, 60000));
    CancelSteps(*c);
    ASSERT_TRUE(WaitForSteps());
  }
  ASSERT_EQ(c->Table().Count(), 3);
  EXPECT_EQ(c->sgrGroup->rowCount(), 3);
  EXPECT_EQ(c->Chart().SeriesCount(), series);
  EXPECT_EQ(c->Table().Rows()[2].Parent, 1);
  EXPECT_EQ(c->Table().Rows()[2].Output, fed);
  ASSERT_NE(c->RowSeries(2), nullptr);
  EXPECT_EQ(PointsOf(*c->RowSeries(2)).Y, fedLine.Y);

  // Let run: the row fed takes the price, and its line is its filter's over
  // the closes, as a table computing it alone gives.
  c->actFilterDelete->trigger();
  ASSERT_TRUE(WaitForSteps());
  ASSERT_EQ(c->Table().Count(), 2);
  EXPECT_EQ(c->sgrGroup->rowCount(), 2);
  EXPECT_EQ(c->Chart().SeriesCount(), series - 1);
  EXPECT_EQ(c->Table().Rows()[1].Parent, -1);
  TCompareTable alone = c->Table();
  TRowPoints points;
  ASSERT_EQ(alone.Compute(1, points), rcDrawn);
  EXPECT_EQ(c->Table().Rows()[1].Output, alone.Rows()[1].Output);
  ASSERT_NE(c->RowSeries(1), nullptr);
  EXPECT_EQ(PointsOf(*c->RowSeries(1)).Y, std::vector<double>(points.Y().begin(), points.Y().end()));
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

}  // namespace
}  // namespace workbench
