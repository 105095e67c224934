// The long steps of the windows as tasks: starting one returns at once, its
// work runs on a worker and what follows it on the GUI thread after it; steps
// run one at a time in their turn, a command's own steps first; the window
// shows the busy cursor, and after 0.3 s a progress bar whose Cancel (or
// Escape) ends the step with nothing of it shown, the cursor gone at once; a
// failure and what the work told are shown after it, in boxes opened rather
// than run in a loop, the queue waiting for their answer; nothing of the
// queue runs inside a loop that a turn or what follows a step runs.
// Covers: BackgroundStep.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/testing/QueuedInput.h"
#include "workbench/forms/BackgroundStep.h"
#include "CursorSpy.h"
#include "WorkbenchFixture.h"

namespace workbench {
namespace {

// The window a step runs over, shown, with a field to type into.
struct TShownWindow : QWidget {
  QLineEdit* Field = new QLineEdit(this);
  TShownWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Field);
    layout->addStretch();
    resize(400, 300);
    show();
    activateWindow();
  }
};

// Work that runs until released, stopped or 20 s have gone; notes whether a
// stop ended it.
struct THeldWork {
  std::atomic<bool> Started{false}, Released{false}, Stopped{false};
  std::atomic<int> Running{0}, MostAtOnce{0};
  TStepWork operator()() {
    return [this](std::stop_token stop, TUserMessages&) {
      MostAtOnce = std::max(MostAtOnce.load(), ++Running);
      Started = true;
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!Released.load() && !stop.stop_requested() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Stopped = stop.stop_requested();
      --Running;
    };
  }
};

class BackgroundStep : public ::testing::Test {
 protected:
  void TearDown() override {
    CancelAllSteps();
    EXPECT_FALSE(StepRunning());
  }
  TScriptedDialogs FDialogs;
};

TEST_F(BackgroundStep, StartingAStepReturnsAtOnceAndWhatFollowsRunsOnTheGuiThreadAfterTheWork) {
  TShownWindow window;
  THeldWork held;
  const QThread* gui = QThread::currentThread();
  const QThread* workThread = nullptr;
  const QThread* followThread = nullptr;
  StartStep(
      window, FDialogs,
      [&](std::stop_token stop, TUserMessages& m) {
        workThread = QThread::currentThread();
        held()(stop, m);
      },
      [&] { followThread = QThread::currentThread(); });
  ASSERT_TRUE(WaitUntil([&] { return held.Started.load(); }, 5000));
  EXPECT_TRUE(StepRunning());
  // The window answers: a key typed now lands in its field at once.
  QTest::keyClicks(window.Field, "42");
  EXPECT_EQ(window.Field->text(), "42");
  EXPECT_EQ(ProgramCursor(), Qt::BusyCursor);
  EXPECT_EQ(followThread, nullptr);
  held.Released = true;
  ASSERT_TRUE(WaitForSteps());
  EXPECT_NE(workThread, gui);
  EXPECT_EQ(followThread, gui);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

TEST_F(BackgroundStep, StepsRunOneAtATimeInTheirTurnACommandsOwnStepsFirstAndAKeyOnce) {
  TShownWindow window;
  THeldWork held;
  std::vector<std::string> order;
  const auto note = [&](std::string what) {
    return [&order, what] { order.push_back(what); };
  };
  const auto quick = [](std::stop_token, TUserMessages&) {};
  StartStep(window, FDialogs, held(), [&] {
    order.push_back("first");
    // What follows a step asks its own next step: it runs before what waited.
    StartStep(window, FDialogs, quick, note("first's own"));
  });
  ASSERT_TRUE(WaitUntil([&] { return held.Started.load(); }, 5000));
  StartStep(window, FDialogs, quick, note("second"));
  RunAfterSteps(window, "edit", note("edit 1"));
  StartStep(window, FDialogs, quick, note("keyed 1"), true, "preview");
  RunAfterSteps(window, "edit", note("edit 2"));
  StartStep(window, FDialogs, quick, note("keyed 2"), true, "preview");
  StartStep(window, FDialogs, held(), note("third"));
  EXPECT_TRUE(order.empty());
  held.Released = true;
  ASSERT_TRUE(WaitForSteps());
  EXPECT_EQ(order, (std::vector<std::string>{"first", "first's own", "second", "edit 2", "keyed 2", "third"}));
  EXPECT_EQ(held.MostAtOnce.load(), 1);
}

TEST_F(BackgroundStep, WhatTheWorkToldAndItsFailureShowAfterItAndWhatFollowsDoesNot) {
  TShownWindow window;
  struct TCase {
    const char* Name;
    bool Fails;
  };
  for (const TCase& c : {TCase{"told", false}, TCase{"failed", true}}) {
    FDialogs.Shown.clear();
    bool followed = false, ended = false;
    std::atomic<bool> workerWaited{false};
    StartStep(
        window, FDialogs,
        [&](std::stop_token, TUserMessages& m) {
          // A question on the worker is answered Cancel at once: no worker
          // waits for the user.
          workerWaited = m.MessageBox("Продолжить?", "Orvel", mbOKCancel, miQuestion) != mrCancel;
          m.MessageBox("неполный последний бар пропущен", "Orvel", mbOK, miWarning);
          if (c.Fails) throw std::runtime_error("no memory for the lines");
        },
        [&] { followed = true; }, true, {}, [&] { ended = true; });
    ASSERT_TRUE(WaitForSteps()) << c.Name;
    EXPECT_FALSE(workerWaited.load()) << c.Name;
    EXPECT_TRUE(ended) << c.Name;
    EXPECT_EQ(followed, !c.Fails) << c.Name;
    ASSERT_EQ(FDialogs.Shown.size(), c.Fails ? 2u : 1u) << c.Name << FDialogs.ShownTexts();
    EXPECT_EQ(FDialogs.Shown[0].Text, "неполный последний бар пропущен") << c.Name;
    if (c.Fails) {
      EXPECT_EQ(FDialogs.Shown[1].Text, "no memory for the lines") << c.Name;
    }
  }
}

// A step over a few bars runs at once on the GUI thread, what follows it too.
TEST_F(BackgroundStep, AShortStepRunsAtOnce) {
  TShownWindow window;
  const QThread* workThread = nullptr;
  bool followed = false;
  StartStep(
      window, FDialogs, [&](std::stop_token, TUserMessages&) { workThread = QThread::currentThread(); },
      [&] { followed = true; }, false);
  EXPECT_EQ(workThread, QThread::currentThread());
  EXPECT_TRUE(followed);
  EXPECT_FALSE(StepRunning());
}

// The progress bar shows from the command's first 0.3 s, one bar for its
// steps; its Cancel and Escape stop the step's work, nothing of it shown,
// the steps the window asked meanwhile dropped.
TEST_F(BackgroundStep, TheProgressBarShowsAfterAMomentAndItsCancelEndsTheCommand) {
  enum TWay { wButton, wEscape };
  for (const TWay way : {wButton, wEscape}) {
    TShownWindow window;
    THeldWork held;
    bool followed = false, waitingRan = false;
    QElapsedTimer clock;
    clock.start();
    StartStep(window, FDialogs, held(), [&] { followed = true; });
    StartStep(window, FDialogs, [](std::stop_token, TUserMessages&) {}, [&] { waitingRan = true; });
    ASSERT_TRUE(WaitUntil([&] { return window.findChild<QProgressBar*>("StepProgressBar") != nullptr; }, 5000));
    EXPECT_GE(clock.elapsed(), 250);
    auto* cancel = window.findChild<QPushButton*>("StepCancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(cancel->text(), "Отмена");
    clock.restart();
    if (way == wButton) {
      QTest::mouseClick(cancel, Qt::LeftButton);
    } else {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
      window.Field->setFocus();
      QTest::keyClick(window.Field, Qt::Key_Escape);
    }
    EXPECT_FALSE(cancel->isVisible());
    ASSERT_TRUE(WaitForSteps());
    // The work ended by the stop, long before its 20 s hold; how soon is the
    // bench's to measure, since a busy machine or a sanitizer slows any bound.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(held.Stopped.load());
    EXPECT_FALSE(followed);
    EXPECT_FALSE(waitingRan);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// A command asked during a step runs after it without that step's bar: its
// dialog may stay up for as long as the user takes. A step that follows a
// step keeps the one bar.
TEST_F(BackgroundStep, ACommandAfterAStepRunsWithoutItsBarAndAStepAfterItKeepsIt) {
  TShownWindow window;
  const auto barShown = [&] {
    const auto* bar = window.findChild<QProgressBar*>("StepProgressBar");
    return bar != nullptr && bar->isVisible();
  };
  THeldWork first, second;
  bool barInCommand = true, barInSecondWork = false;
  StartStep(window, FDialogs, first(), [&] {
    StartStep(window, FDialogs, second(), [] {});
  });
  ASSERT_TRUE(WaitUntil(barShown, 5000));
  RunAfterSteps(window, "command", [&] { barInCommand = barShown(); });
  first.Released = true;
  ASSERT_TRUE(WaitUntil([&] { return second.Started.load(); }, 5000));
  barInSecondWork = barShown();
  second.Released = true;
  ASSERT_TRUE(WaitForSteps());
  EXPECT_TRUE(barInSecondWork);
  EXPECT_FALSE(barInCommand);
  EXPECT_FALSE(barShown());
}

// A click during a step clicks once, at once.
TEST_F(BackgroundStep, AClickDuringAStepClicksOnceAtOnce) {
  TShownWindow window;
  auto* button = new QPushButton("Сохранить", &window);
  window.layout()->addWidget(button);
  QTest::qWait(20);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  THeldWork held;
  StartStep(window, FDialogs, held(), [] {});
  ASSERT_TRUE(WaitUntil([&] { return held.Started.load(); }, 5000));
  ui::QueueClick(window.windowHandle(), button->mapTo(&window, button->rect().center()));
  ASSERT_TRUE(WaitUntil([&] { return clicks > 0; }, 5000));
  EXPECT_TRUE(StepRunning());
  held.Released = true;
  ASSERT_TRUE(WaitForSteps());
  QTest::qWait(20);
  EXPECT_EQ(clicks, 1);
}

// A loop run by what follows a step, as a modal box runs one, while
// `during` runs from its timers; it ends once `ended` holds or after ms.
void RunModalLoop(int ms, const std::function<void()>& during, const std::function<bool()>& ended = {}) {
  QEventLoop loop;
  QTimer::singleShot(5, &loop, during);
  QTimer poll;
  if (ended) {
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (ended()) loop.quit();
    });
    poll.start(2);
  }
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// What follows a step shows a box (a loop of Qt's, one inside another here):
// nothing of the queue runs inside it. What it asked itself runs first once
// it ends, in its order; then what waited before it; then what was asked
// inside the loops, by timers as a design's end is; one worker at a time.
TEST_F(BackgroundStep, NothingOfTheQueueRunsInsideALoopThatWhatFollowsAStepRuns) {
  TShownWindow window, other;
  std::vector<std::string> order;
  bool inLoop = false;
  std::vector<std::string> ranInLoop;
  std::atomic<int> workInLoop{0}, running{0}, mostAtOnce{0};
  std::atomic<bool> loopFlag{false};
  const auto note = [&](std::string what) {
    return [&, what] {
      order.push_back(what);
      if (inLoop) ranInLoop.push_back(what);
    };
  };
  const TStepWork work = [&](std::stop_token, TUserMessages&) {
    mostAtOnce = std::max(mostAtOnce.load(), ++running);
    if (loopFlag.load()) ++workInLoop;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    --running;
  };
  const auto enterLoop = [&](bool in) {
    inLoop = in;
    loopFlag = in;
  };

  THeldWork held;
  StartStep(window, FDialogs, held(), [&] {
    order.push_back("first");
    StartStep(window, FDialogs, work, note("first's step"));
    RunAfterSteps(window, "own 1", note("own 1"));
    enterLoop(true);
    RunModalLoop(300, [&] {
      RunAfterSteps(window, "asked in the loop", note("asked in the loop"));
      StartStep(window, FDialogs, work, note("step asked in the loop"));
      RunModalLoop(50, [&] { StartStep(other, FDialogs, work, note("step asked in the inner loop")); });
    });
    enterLoop(false);
    RunAfterSteps(window, "own 2", note("own 2"));
  });
  ASSERT_TRUE(WaitUntil([&] { return held.Started.load(); }, 5000));
  RunAfterSteps(window, "waited", note("waited"));
  held.Released = true;
  ASSERT_TRUE(WaitForSteps());
  EXPECT_EQ(order, (std::vector<std::string>{"first", "first's step", "own 1", "own 2", "waited", "asked in the loop",
                                             "step asked in the loop", "step asked in the inner loop"}));
  EXPECT_TRUE(ranInLoop.empty()) << ranInLoop.front();

  // With nothing waiting, a step asked inside the loop does not start at
  // once beside what runs the loop either.
  order.clear();
  THeldWork second;
  StartStep(window, FDialogs, second(), [&] {
    enterLoop(true);
    RunModalLoop(
        300, [&] { StartStep(other, FDialogs, work, note("step asked in the loop")); },
        [&] { return workInLoop.load() > 0; });
    enterLoop(false);
    order.push_back("loop ended");
  });
  ASSERT_TRUE(WaitUntil([&] { return second.Started.load(); }, 5000));
  second.Released = true;
  ASSERT_TRUE(WaitForSteps());
  EXPECT_EQ(workInLoop.load(), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"loop ended", "step asked in the loop"}));
  EXPECT_EQ(mostAtOnce.load(), 1);
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// What the work told is opened after it, not shown in a loop of its own, a
// step's on a worker as a step's at once on the window's thread: the queue
// waits for the answer, a step asked meanwhile (by a timer, a design's end)
// starts after what follows; and what follows runs only while its window lives.
TEST_F(BackgroundStep, WhatTheWorkToldIsOpenedAndTheQueueWaitsForItsAnswer) {
  FDialogs.AnswerOpenedLater = true;
  for (const bool onWorker : {true, false}) {
    SCOPED_TRACE(onWorker ? "on a worker" : "at once");
    FDialogs.Shown.clear();
    TShownWindow window, other;
    bool followed = false, after = false, askedRan = false, askedRanAtOnce = true, askedAfterFollowed = false;
    FDialogs.WhileMessageUp = [&](QDialog&) {
      RunAfterSteps(other, "asked", [&] {
        askedRan = true;
        askedAfterFollowed = followed;
      });
      askedRanAtOnce = askedRan;
    };
    StartStep(
        window, FDialogs,
        [](std::stop_token, TUserMessages& m) {
          m.MessageBox("неполный последний бар пропущен", "Orvel", mbOK, miWarning);
        },
        [&] { followed = true; }, onWorker);
    // Returned without an answer: nothing shown yet, nothing followed.
    EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
    EXPECT_FALSE(followed);
    RunAfterSteps(window, "after", [&] { after = followed; });
    ASSERT_TRUE(WaitForSteps());
    ASSERT_EQ(FDialogs.Shown.size(), 1u);
    EXPECT_EQ(FDialogs.Shown[0].Text, "неполный последний бар пропущен");
    EXPECT_TRUE(followed);
    EXPECT_TRUE(after);
    // A command asked while the box was up waited for what follows the step.
    EXPECT_TRUE(askedRan);
    EXPECT_FALSE(askedRanAtOnce);
    EXPECT_TRUE(askedAfterFollowed);
  }
  FDialogs.WhileMessageUp = {};

  // The window goes while its step's message is up: nothing follows.
  for (const bool onWorker : {true, false}) {
    SCOPED_TRACE(onWorker ? "on a worker" : "at once");
    auto window = std::make_unique<TShownWindow>();
    bool followed = false;
    FDialogs.WhileMessageUp = [&](QDialog&) { window.reset(); };
    StartStep(
        *window, FDialogs,
        [](std::stop_token, TUserMessages& m) { m.MessageBox("Неизвестный формат файла", "Orvel", mbOK, miError); },
        [&] { followed = true; }, onWorker);
    ASSERT_TRUE(WaitForSteps());
    EXPECT_EQ(window, nullptr);
    EXPECT_FALSE(followed);
  }
  FDialogs.WhileMessageUp = {};
}

// A cancel takes the busy cursor away with the bar, and the window's commands
// run at once while a work that writes only its own output still ends; one
// that writes the window's memory holds the window's turns (not another
// window's) until it has ended; the next worker waits for it in any case.
TEST_F(BackgroundStep, ACancelEndsTheBusyCursorAtOnceAndCommandsRunWhileTheWorkEnds) {
  struct TEnding {
    std::atomic<bool> Started{false}, SawStop{false}, LetGo{false}, Ended{false};
    TStepWork operator()() {
      return [this](std::stop_token stop, TUserMessages&) {
        Started = true;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stop.stop_requested() && std::chrono::steady_clock::now() < end)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        SawStop = stop.stop_requested();
        // What a reader does after its last look at the stop (freeing its arrays).
        while (!LetGo.load() && std::chrono::steady_clock::now() < end)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Ended = true;
      };
    }
  };
  for (const TStepOutput output : {soOwn, soWindow}) {
    SCOPED_TRACE(output == soOwn ? "own output" : "the window's memory");
    TShownWindow window, other;
    TEnding ending;
    bool followed = false;
    StartStep(window, FDialogs, ending(), [&] { followed = true; }, true, {}, {}, output);
    ASSERT_TRUE(WaitUntil([&] { return window.findChild<QProgressBar*>("StepProgressBar") != nullptr; }, 5000));
    ASSERT_EQ(ProgramCursor(), Qt::BusyCursor);
    QTest::mouseClick(window.findChild<QPushButton*>("StepCancel"), Qt::LeftButton);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    bool windowsCommand = false, othersCommand = false;
    RunAfterSteps(window, "command", [&] { windowsCommand = true; });
    RunAfterSteps(other, "command", [&] { othersCommand = true; });
    std::atomic<bool> nextStarted{false}, nextSawEnded{false};
    StartStep(other, FDialogs, [&](std::stop_token, TUserMessages&) {
      nextSawEnded = ending.Ended.load();
      nextStarted = true;
    }, [] {});
    EXPECT_TRUE(othersCommand);
    EXPECT_EQ(windowsCommand, output == soOwn);
    ASSERT_TRUE(WorkerWaitsFor(ending.SawStop));
    QTest::qWait(20);
    EXPECT_FALSE(nextStarted.load());
    EXPECT_TRUE(StepRunning());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ending.LetGo = true;
    ASSERT_TRUE(WaitForSteps());
    EXPECT_TRUE(windowsCommand);
    EXPECT_TRUE(nextStarted.load());
    EXPECT_TRUE(nextSawEnded.load());
    EXPECT_FALSE(followed);
  }
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

}  // namespace
}  // namespace workbench
