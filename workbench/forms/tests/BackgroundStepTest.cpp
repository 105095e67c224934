// The long steps of the windows on a worker thread: the window answers while
// they run, the user's input waits for their end, their messages reach the
// user on the GUI thread, their failures reach the caller.
// Covers: BackgroundStep.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/classlib/Exception.h"
#include "workbench/forms/BackgroundStep.h"
#include "CursorSpy.h"

namespace workbench {
namespace {

// Waits on the worker until `done` holds, at most 20 s; whether it held.
bool WorkerWaitsFor(const std::atomic<bool>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done.load()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Answers every message with OK, noting its thread and the cursor over it.
class TNotedMessages : public TUserMessages {
 public:
  bool OnGuiThread = false;
  Qt::CursorShape Cursor = Qt::BlankCursor;
  std::string Text;
  TMessageResult MessageBox(const std::string& text, const std::string&, TMessageButtons, TMessageIcon) override {
    OnGuiThread = QThread::currentThread() == qApp->thread();
    Cursor = ProgramCursor();
    Text = text;
    return mrOK;
  }
};

// The window a step runs over, shown.
struct TShownWindow : QWidget {
  TShownWindow() {
    resize(400, 300);
    show();
  }
};

TEST(BackgroundStep, TheWindowAnswersWhileTheWorkRunsWithTheWaitCursor) {
  TShownWindow window;
  TNotedMessages messages;
  std::atomic<bool> timerFired{false};
  Qt::CursorShape cursorDuringStep = Qt::BlankCursor;
  bool stepRunningSeen = false;
  QTimer answer;
  answer.setSingleShot(true);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    cursorDuringStep = ProgramCursor();
    stepRunningSeen = StepRunning();
    timerFired = true;
  });
  answer.start(10);
  bool released = false;
  RunStep(window, messages, [&](TUserMessages&) { released = WorkerWaitsFor(timerFired); });
  EXPECT_TRUE(released) << "the GUI thread did not run its timer during the step";
  EXPECT_EQ(cursorDuringStep, Qt::WaitCursor);
  EXPECT_TRUE(stepRunningSeen);
  EXPECT_FALSE(StepRunning());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BackgroundStep, MessagesAreAskedOnTheGuiThreadWithTheNormalCursor) {
  QWidget window;
  TNotedMessages messages;
  TMessageResult answer = mrCancel;
  RunStep(window, messages, [&](TUserMessages& m) { answer = m.MessageBox("Продолжить?", "Orvel", mbOKCancel, miQuestion); });
  EXPECT_EQ(answer, mrOK);
  EXPECT_TRUE(messages.OnGuiThread);
  EXPECT_EQ(messages.Cursor, Qt::ArrowCursor);
  EXPECT_EQ(messages.Text, "Продолжить?");
}

// A question waits for the user, and the busy bar says the program is busy:
// it is not up while the user reads a question.
TEST(BackgroundStep, NoBusyBarOverAQuestion) {
  TShownWindow window;
  struct TSlowAnswer : TUserMessages {
    QWidget* Window = nullptr;
    bool BarSeen = false;
    TMessageResult MessageBox(const std::string&, const std::string&, TMessageButtons, TMessageIcon) override {
      // The user takes more than the bar's second to answer.
      QTest::qWait(1300);
      BarSeen = Window->findChild<QProgressBar*>("StepBusyBar") != nullptr;
      return mrOK;
    }
  } messages;
  messages.Window = &window;
  RunStep(window, messages, [](TUserMessages& m) { m.MessageBox("Продолжить?", "Orvel", mbOKCancel, miQuestion); });
  EXPECT_FALSE(messages.BarSeen);
}

TEST(BackgroundStep, AFailureOfTheWorkReachesTheCaller) {
  QWidget window;
  TNotedMessages messages;
  try {
    RunStep(window, messages, [](TUserMessages&) { throw classlib::Exception("файл не прочитан"); });
    FAIL() << "no exception";
  } catch (const classlib::Exception& e) {
    EXPECT_EQ(e.Message(), "файл не прочитан");
  }
  EXPECT_FALSE(StepRunning());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BackgroundStep, AStepOfMoreThanASecondShowsABusyBarThatGoesWithIt) {
  TShownWindow window;
  TNotedMessages messages;
  std::atomic<bool> barShown{false};
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const auto* bar = window.findChild<QProgressBar*>("StepBusyBar");
    if (bar != nullptr && bar->isVisible() && bar->minimum() == bar->maximum()) barShown = true;
  });
  poll.start(20);
  bool seen = false;
  RunStep(window, messages, [&](TUserMessages&) { seen = WorkerWaitsFor(barShown); });
  EXPECT_TRUE(seen);
  EXPECT_EQ(window.findChild<QProgressBar*>("StepBusyBar"), nullptr);
}

}  // namespace
}  // namespace workbench
