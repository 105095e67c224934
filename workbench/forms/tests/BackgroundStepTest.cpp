// The long steps of the windows as tasks: starting one returns at once, its
// work runs on a worker and what follows it on the GUI thread after it; steps
// run one at a time in their turn, a command's own steps first; the window
// shows the busy cursor, and after 0.3 s a progress bar whose Cancel (or
// Escape) ends the step with nothing of it shown; a failure and what the
// work told are shown after it.
// Covers: BackgroundStep.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <atomic>
#include <chrono>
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

}  // namespace
}  // namespace workbench
