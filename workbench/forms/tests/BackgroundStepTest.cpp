// The long steps of the windows on a worker thread: the window answers while
// they run, the user's input waits for their end (a question of the step
// neither takes it nor drops it, nor a message after it; a press across a
// question still gets its release, which clicks only where the user let go
// during the question, and a press still down as the question goes is let go
// then, with no click: its release may never come),
// a step asked for meanwhile waits for the running one, their messages reach
// the user on the GUI thread, their failures reach the caller.
// Covers: BackgroundStep.cpp, platform/ui/HeldInput.cpp, InputQueue.cpp.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "analysis_ui/controls/SpinButtons.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/Threads.h"
#include "platform/ui/UserDialogs.h"
#include "platform/ui/testing/QueuedInput.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/forms/Controls.h"
#include "CursorSpy.h"
#include "WorkbenchFixture.h"

namespace workbench {
namespace {

// Processes events until done holds, at most 5 s; whether it held.
template <class Done>
bool WaitUntilDone(Done done) {
  QDeadlineTimer deadline(5000);
  while (!done() && !deadline.hasExpired()) QTest::qWait(5);
  return done();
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

// A step's first action (a window made just now painting) runs from the
// step's own loop, after the timers already due (the window answers between
// its making and its paint), and before the work, whose worker starts after
// it.
TEST(BackgroundStep, AFirstActionRunsFromTheStepsLoopAfterTheTimersDueAndBeforeTheWork) {
  TShownWindow window;
  TNotedMessages messages;
  std::vector<std::string> order;
  QTimer due;
  due.setSingleShot(true);
  QObject::connect(&due, &QTimer::timeout, [&] { order.push_back("timer"); });
  due.start(0);
  bool firstRanBeforeWork = false;
  RunStep(
      window, messages, [&](TUserMessages&) { firstRanBeforeWork = order.size() == 2 && order.back() == "first"; },
      true, [&] { order.push_back(StepRunning() && QApplication::overrideCursor() != nullptr ? "first" : "outside"); });
  EXPECT_EQ(order, (std::vector<std::string>{"timer", "first"}));
  EXPECT_TRUE(firstRanBeforeWork);
  EXPECT_FALSE(StepRunning());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BackgroundStep, AFailureOfTheFirstActionReachesTheCallerAndTheWorkDoesNotRun) {
  TShownWindow window;
  TNotedMessages messages;
  bool workRan = false;
  for (const bool onWorker : {true, false}) {
    try {
      RunStep(
          window, messages, [&](TUserMessages&) { workRan = true; }, onWorker,
          [] { throw classlib::Exception("окно не показано"); });
      ADD_FAILURE() << "no exception, on a worker: " << onWorker;
    } catch (const classlib::Exception& e) {
      EXPECT_EQ(e.Message(), "окно не показано");
    }
    EXPECT_FALSE(workRan) << "on a worker: " << onWorker;
    EXPECT_FALSE(StepRunning());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  // A step asked for next runs as usual.
  RunStep(window, messages, [&](TUserMessages&) { workRan = true; });
  EXPECT_TRUE(workRan);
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

// The question up, once the window manager has put it in front: the user
// answers what he sees, and its activation, which the window system queues,
// has then arrived and cannot overtake the window's own after the answer.
// nullptr while there is none.
QMessageBox* QuestionInFront() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return box != nullptr && box->isActiveWindow() ? box : nullptr;
}

// A window whose button has the focus, with a line edit beside it and a
// shortcut, Ctrl+K; each counts what reached it.
struct TInputWindow : QWidget {
  QPushButton* Button = new QPushButton("Кнопка", this);
  QLineEdit* Edit = new QLineEdit(this);
  int Clicks = 0, Shortcuts = 0;
  TInputWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Button);
    layout->addWidget(Edit);
    auto* shortcut = new QAction(this);
    shortcut->setShortcut(QKeySequence("Ctrl+K"));
    addAction(shortcut);
    connect(Button, &QPushButton::clicked, [this] { ++Clicks; });
    connect(shortcut, &QAction::triggered, [this] { ++Shortcuts; });
    resize(400, 300);
    show();
    QApplication::setActiveWindow(this);
    EXPECT_TRUE(QTest::qWaitForWindowActive(this));
    Button->setFocus();
  }
};

TEST(BackgroundStep, InputTypedDuringAStepGoesWhereItWasAimedAfterIt) {
  for (const bool question : {false, true}) {
    SCOPED_TRACE(question ? "a step that asks a question" : "a step without a question");
    TInputWindow window;
    QWindow* handle = window.windowHandle();
    ui::TQtUserDialogs dialogs;
    std::atomic<bool> typed{false}, pastQuestion{false}, typedAfter{false};
    TMessageResult answer = mrCancel;
    QStringList questions;
    // The user types into the step: a Space for the button with the focus, a
    // click into the edit, "a" and a Return for the window with the focus (a
    // Return would answer a question with its default button), Ctrl+K; and
    // "b" once the question has been answered. A question is answered No by
    // a click of its own, after which the window is active again, as the
    // window manager leaves it.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (!typed) {
        ui::QueueKey(handle, Qt::Key_Space, Qt::NoModifier, " ");
        ui::QueueClick(handle, window.Edit->mapTo(&window, QPoint(5, 5)));
        ui::QueueKey(nullptr, Qt::Key_A, Qt::NoModifier, "a");
        ui::QueueKey(nullptr, Qt::Key_Return, Qt::NoModifier, "\r");
        ui::QueueKey(handle, Qt::Key_K, Qt::ControlModifier);
        typed = true;
      } else if (auto* box = QuestionInFront()) {
        questions << box->text();
        box->button(QMessageBox::No)->click();
        QApplication::setActiveWindow(&window);
      } else if (pastQuestion && !typedAfter) {
        ui::QueueKey(nullptr, Qt::Key_B, Qt::NoModifier, "b");
        typedAfter = true;
      }
    });
    user.start(100);
    RunStep(window, dialogs, [&](TUserMessages& m) {
      WorkerWaitsFor(typed);
      if (question) answer = m.MessageBox("Продолжить?", "Orvel", mbYesNo, miQuestion);
      pastQuestion = true;
      WorkerWaitsFor(typedAfter);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    user.stop();
    // Nothing reached the window during the step...
    EXPECT_EQ(window.Clicks, 0);
    EXPECT_EQ(window.Shortcuts, 0);
    EXPECT_EQ(window.Edit->text(), "");
    if (question) {
      EXPECT_EQ(answer, mrNo);
      EXPECT_EQ(questions, QStringList{"Продолжить?"});
    }
    // ... and all of it after the step, in the order typed.
    EXPECT_TRUE(WaitUntilDone([&] { return window.Edit->text() == "ab"; }));
    EXPECT_EQ(window.Clicks, 1);
    EXPECT_EQ(window.Shortcuts, 1);
    EXPECT_EQ(window.Edit->text(), "ab");
    EXPECT_TRUE(window.Edit->hasFocus());
  }
}

// Where a press and its release fall around a step's question: the press
// before the step or during it, the release before the question, while it
// is up or after it; and the release's click. A button still down as far as
// the program knows when the question goes is let go then, with no click:
// the window system may never send its release (under X it reaches no
// window of the program once another grab has taken the pointer), so the
// release that comes after the answer clicks nothing, and the user presses
// again.
struct TPressAroundAQuestion {
  const char* Name;
  bool PressedBeforeTheStep;
  enum { BeforeTheQuestion, DuringTheQuestion, AfterTheQuestion } LetGo;
  int Clicks;
};

TEST(BackgroundStep, AButtonPressedAcrossAQuestionClicksOnlyWhenLetGoBeforeTheAnswer) {
  const TPressAroundAQuestion cases[] = {
      {"pressed before the step, let go before the question", true, TPressAroundAQuestion::BeforeTheQuestion, 1},
      {"pressed before the step, let go during the question", true, TPressAroundAQuestion::DuringTheQuestion, 1},
      {"pressed before the step, let go after the question", true, TPressAroundAQuestion::AfterTheQuestion, 0},
      {"pressed during the step, let go before the question", false, TPressAroundAQuestion::BeforeTheQuestion, 1},
      {"pressed during the step, let go during the question", false, TPressAroundAQuestion::DuringTheQuestion, 1},
      {"pressed during the step, let go after the question", false, TPressAroundAQuestion::AfterTheQuestion, 0},
  };
  for (const TPressAroundAQuestion& c : cases) {
    SCOPED_TRACE(c.Name);
    TInputWindow window;
    // A button that takes no focus, as a tool bar's: the question's taking
    // the focus does not let it up.
    window.Button->setFocusPolicy(Qt::NoFocus);
    window.Edit->setFocus();
    QWindow* handle = window.windowHandle();
    const QPoint at = window.Button->mapTo(&window, window.Button->rect().center());
    // The pointer over the button, where the press and the release come.
    QCursor::setPos(handle->mapToGlobal(at));
    if (c.PressedBeforeTheStep) {
      ui::QueuePress(handle, at);
      ASSERT_TRUE(WaitUntilDone([&] { return window.Button->isDown(); }));
    }
    ui::TQtUserDialogs dialogs;
    std::atomic<bool> typed{false}, pastQuestion{false}, typedAfter{false};
    bool letGoInQuestion = false;
    // The user, ten times a second: the press (unless it came before), the
    // release where the case has it; the question answered No by a click of
    // its own a tenth of a second after a release into it.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (!typed) {
        if (!c.PressedBeforeTheStep) ui::QueuePress(handle, at);
        if (c.LetGo == TPressAroundAQuestion::BeforeTheQuestion) ui::QueueRelease(handle, at);
        typed = true;
      } else if (auto* box = QuestionInFront()) {
        if (c.LetGo == TPressAroundAQuestion::DuringTheQuestion && !letGoInQuestion) {
          ui::QueueRelease(handle, at);
          letGoInQuestion = true;
          return;
        }
        box->button(QMessageBox::No)->click();
        QApplication::setActiveWindow(&window);
      } else if (pastQuestion && !typedAfter) {
        if (c.LetGo == TPressAroundAQuestion::AfterTheQuestion) ui::QueueRelease(handle, at);
        typedAfter = true;
      }
    });
    user.start(100);
    RunStep(window, dialogs, [&](TUserMessages& m) {
      WorkerWaitsFor(typed);
      m.MessageBox("Продолжить?", "Orvel", mbYesNo, miQuestion);
      pastQuestion = true;
      WorkerWaitsFor(typedAfter);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    user.stop();
    // Let go over it: the button comes up, and clicks once where the case has it.
    EXPECT_TRUE(WaitUntilDone([&] { return !window.Button->isDown() && window.Clicks == c.Clicks; }));
    QTest::qWait(50);
    EXPECT_FALSE(window.Button->isDown());
    EXPECT_EQ(window.Clicks, c.Clicks);
  }
}

// A window with a push button, a spin arrow pair, a tool bar and a Cancel
// button, each where a question put beside the window leaves it uncovered;
// counts the clicks of the button and of the up arrow, and the tool bar
// button's. The button takes no focus, as a tool bar's: the question's
// taking the focus does not let it up.
struct TLetGoWindow : QWidget {
  QPushButton* Button = new QPushButton("Кнопка", this);
  analysis_ui::TUDButton* Spin = new analysis_ui::TUDButton(this);
  // The workbench's own spin edit, whose arrows repeat as the toolkit's do.
  TSpinEdit* Edit = new TSpinEdit(this, "Edit", {0, 100000}, 500);
  QToolBar* Bar = new QToolBar(this);
  QPushButton* Cancel = new QPushButton("Отмена", this);
  int Clicks = 0, ToolClicks = 0;
  TLetGoWindow() {
    Button->setFocusPolicy(Qt::NoFocus);
    Button->setGeometry(10, 10, 100, 30);
    Spin->setGeometry(130, 10, 20, 30);
    Edit->setGeometry(170, 10, 80, 24);
    Bar->setGeometry(10, 60, 120, 30);
    QAction* tool = Bar->addAction("Открыть");
    tool->setObjectName("actTool");
    Bar->widgetForAction(tool)->setObjectName("ToolButton");
    connect(tool, &QAction::triggered, [this] { ++ToolClicks; });
    Cancel->setGeometry(250, 200, 100, 30);
    connect(Button, &QPushButton::clicked, [this] { ++Clicks; });
    Spin->OnUpClick = [this] { ++Clicks; };
    setGeometry(20, 40, 400, 300);
    show();
    QApplication::setActiveWindow(this);
    EXPECT_TRUE(QTest::qWaitForWindowActive(this));
  }
};

// The user answers a step's question: a click on its No, the pointer moved
// there first, or Return.
void AnswerTheQuestion(QMessageBox& box, bool byAClick) {
  if (byAClick) {
    QAbstractButton* no = box.button(QMessageBox::No);
    QCursor::setPos(no->mapToGlobal(no->rect().center()));
    ui::QueueClick(box.windowHandle(), no->mapTo(&box, no->rect().center()));
  } else {
    ui::QueueKey(box.windowHandle(), Qt::Key_Return, Qt::NoModifier, "\r");
  }
}

// A control held across a step's question and let go while the question is
// up, over itself or over the window's Cancel; the question answered by a
// key or by a click of its own.
struct TLetGoAcrossAQuestion {
  const char* Name;
  bool Arrow;  // the up arrow, else the push button
  bool PressedBeforeTheStep;
  bool OverItself;
  bool AnsweredByAClick;
  int Clicks;  // the release's
};

// The window system sends the release to the blocked window, where the
// toolkit drops it: the release made up for it clicks only where the user
// let go over the control. Once the pointer has gone on to the question,
// where it was let go is unknown, and the control comes up without a click.
TEST(BackgroundStep, AControlLetGoDuringAQuestionClicksOnlyWhereTheUserLetGo) {
  const TLetGoAcrossAQuestion cases[] = {
      {"button, over itself, a key", false, true, true, false, 1},
      {"button, over Cancel, a key", false, true, false, false, 0},
      {"button, over itself, a click", false, true, true, true, 0},
      {"button, over Cancel, a click", false, true, false, true, 0},
      {"button pressed during the step, over itself, a key", false, false, true, false, 1},
      {"button pressed during the step, over Cancel, a key", false, false, false, false, 0},
      {"arrow, over itself, a key", true, true, true, false, 1},
      {"arrow, over Cancel, a key", true, true, false, false, 0},
      {"arrow, over itself, a click", true, true, true, true, 0},
      {"arrow, over Cancel, a click", true, true, false, true, 0},
      {"arrow pressed during the step, over Cancel, a key", true, false, false, false, 0},
  };
  for (const TLetGoAcrossAQuestion& c : cases) {
    SCOPED_TRACE(c.Name);
    TLetGoWindow window;
    QWindow* handle = window.windowHandle();
    QAbstractButton* held = c.Arrow ? static_cast<QAbstractButton*>(window.Spin->UpButton()) : window.Button;
    const auto in = [&](const QWidget& w) { return w.mapTo(&window, w.rect().center()); };
    const auto onScreen = [](const QWidget& w) { return w.mapToGlobal(w.rect().center()); };
    QCursor::setPos(onScreen(*held));
    if (c.PressedBeforeTheStep) {
      ui::QueuePress(handle, in(*held));
      ASSERT_TRUE(WaitUntilDone([&] { return held->isDown(); }));
    }
    ui::TQtUserDialogs dialogs;
    std::atomic<bool> typed{false};
    bool letGo = false, answered = false;
    int clicksAtLetGo = -1;
    // The user, ten times a second: the press (unless it came before); once
    // the question is up, put beside the window, the release where the case
    // has it; a tenth of a second later the answer.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!typed) {
        if (!c.PressedBeforeTheStep) ui::QueuePress(handle, in(*held));
        typed = true;
      } else if (box != nullptr && !letGo) {
        box->move(window.geometry().right() + 40, window.geometry().top());
        clicksAtLetGo = window.Clicks;
        if (c.OverItself) {
          ui::QueueRelease(handle, in(*held));
        } else {
          QCursor::setPos(onScreen(*window.Cancel));
          ui::QueueRelease(handle, in(*window.Cancel));
        }
        letGo = true;
      } else if (box != nullptr && !answered) {
        AnswerTheQuestion(*box, c.AnsweredByAClick);
        answered = true;
      } else if (box == nullptr && answered && QApplication::activeWindow() != &window) {
        QApplication::setActiveWindow(&window);
      }
    });
    user.start(100);
    RunStep(window, dialogs, [&](TUserMessages& m) {
      WorkerWaitsFor(typed);
      m.MessageBox("Продолжить?", "Orvel", mbYesNo, miQuestion);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    user.stop();
    ASSERT_TRUE(letGo && answered);
    EXPECT_TRUE(WaitUntilDone([&] { return !held->isDown(); }));
    QTest::qWait(100);
    EXPECT_FALSE(held->isDown());
    EXPECT_EQ(window.Clicks, clicksAtLetGo + c.Clicks);
    const QTimer* repeat = window.Spin->UpButton()->RepeatTimer();
    EXPECT_TRUE(repeat == nullptr || !repeat->isActive());
  }
}

// A spin arrow held down steps on by itself, but not once a question blocks
// its window: the user may let go meanwhile, over another control, and the
// window takes that release only after the question. So an arrow let go over
// the window's Cancel during the question has stepped no further by the time
// all is over, whether the question is a step's or a dialog's outside any step.
struct TArrowUnderAQuestion {
  const char* Name;
  bool WorkbenchEdit;  // the workbench's spin edit, else the analysers' spin buttons
  bool StepsQuestion;  // asked by a step, else by a dialog outside any step
};

TEST(BackgroundStep, AHeldSpinArrowStepsNoFurtherOnceAQuestionBlocksItsWindow) {
  const TArrowUnderAQuestion cases[] = {
      {"spin edit, a step's question", true, true},
      {"spin edit, a dialog outside any step", true, false},
      {"spin buttons, a step's question", false, true},
      {"spin buttons, a dialog outside any step", false, false},
  };
  for (const TArrowUnderAQuestion& c : cases) {
    SCOPED_TRACE(c.Name);
    TLetGoWindow window;
    QWindow* handle = window.windowHandle();
    QAbstractButton* arrow = c.WorkbenchEdit ? window.Edit->findChild<QAbstractButton*>("Edit_Up")
                                             : static_cast<QAbstractButton*>(window.Spin->UpButton());
    ASSERT_NE(arrow, nullptr);
    const auto steps = [&] { return c.WorkbenchEdit ? window.Edit->Value() : window.Clicks; };
    const auto in = [&](const QWidget& w) { return w.mapTo(&window, w.rect().center()); };
    const auto onScreen = [](const QWidget& w) { return w.mapToGlobal(w.rect().center()); };
    QCursor::setPos(onScreen(*arrow));
    const int before = steps();
    ui::QueuePress(handle, in(*arrow));
    // Held, it repeats.
    ASSERT_TRUE(WaitUntilDone([&] { return arrow->isDown() && steps() >= before + 2; }));
    // The user, ten times a second: once the question is up, put beside the
    // window, seven ticks with the arrow held, then the release over Cancel,
    // then the answer by a key.
    int atQuestion = -1, ticks = 0;
    bool letGo = false, answered = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || answered) return;
      if (atQuestion < 0) {
        box->move(window.geometry().right() + 40, window.geometry().top());
        atQuestion = steps();
        return;
      }
      ++ticks;
      if (ticks == 7) {
        EXPECT_EQ(steps(), atQuestion) << "while the question is up";
        QCursor::setPos(onScreen(*window.Cancel));
        ui::QueueRelease(handle, in(*window.Cancel));
        letGo = true;
      } else if (ticks == 8) {
        ui::QueueKey(box->windowHandle(), Qt::Key_Return, Qt::NoModifier, "\r");
        answered = true;
      }
    });
    user.start(100);
    if (c.StepsQuestion) {
      ui::TQtUserDialogs dialogs;
      RunStep(window, dialogs, [&](TUserMessages& m) {
        m.MessageBox("Продолжить?", "Orvel", mbYesNo, miQuestion);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      });
    } else {
      QMessageBox::question(&window, "Orvel", "Продолжить?");
    }
    user.stop();
    ASSERT_TRUE(letGo && answered);
    EXPECT_TRUE(WaitUntilDone([&] { return !arrow->isDown(); }));
    // Long enough for a repeat that went on to show.
    QTest::qWait(600);
    EXPECT_EQ(steps(), atQuestion);
  }
}

// A control held down across a step's question whose release never reaches
// the program: the window system sends it to no window of it (under X once
// another grab has taken the pointer, as a file dialog's completer does), so
// the toolkit still takes the button for down. The user lets go away from
// every window of the program while the question is up and answers it by a
// key or by a click of its own, or holds on through the answer (by a key)
// and lets go so during the rest of the step.
struct TReleaseNeverArrives {
  const char* Name;
  enum { SpeedButton, SpinArrow, ToolBarButton } Control;
  bool HeldThroughTheAnswer;
  bool AnsweredByAClick;
};

// The program never repeats on a state it merely assumes: after the answer
// the control is up and has stepped no further (no release came, so not even
// the release's own click).
TEST(BackgroundStep, AControlWhoseReleaseNeverArrivesIsUpAfterTheQuestionAndStepsNoFurther) {
  const TReleaseNeverArrives cases[] = {
      {"spin buttons, let go during the question, a key", TReleaseNeverArrives::SpeedButton, false, false},
      {"spin buttons, let go during the question, a click", TReleaseNeverArrives::SpeedButton, false, true},
      {"spin buttons, held through the answer", TReleaseNeverArrives::SpeedButton, true, false},
      {"spin edit, let go during the question, a key", TReleaseNeverArrives::SpinArrow, false, false},
      {"spin edit, let go during the question, a click", TReleaseNeverArrives::SpinArrow, false, true},
      {"spin edit, held through the answer", TReleaseNeverArrives::SpinArrow, true, false},
      {"tool bar, let go during the question, a key", TReleaseNeverArrives::ToolBarButton, false, false},
      {"tool bar, let go during the question, a click", TReleaseNeverArrives::ToolBarButton, false, true},
      {"tool bar, held through the answer", TReleaseNeverArrives::ToolBarButton, true, false},
  };
  for (const TReleaseNeverArrives& c : cases) {
    SCOPED_TRACE(c.Name);
    TLetGoWindow window;
    QWindow* handle = window.windowHandle();
    QAbstractButton* held = nullptr;
    switch (c.Control) {
      case TReleaseNeverArrives::SpeedButton: held = window.Spin->UpButton(); break;
      case TReleaseNeverArrives::SpinArrow: held = window.Edit->findChild<QAbstractButton*>("Edit_Up"); break;
      case TReleaseNeverArrives::ToolBarButton: held = window.Bar->findChild<QToolButton*>("ToolButton"); break;
    }
    ASSERT_NE(held, nullptr);
    const bool repeats = c.Control != TReleaseNeverArrives::ToolBarButton;
    const auto steps = [&] {
      switch (c.Control) {
        case TReleaseNeverArrives::SpeedButton: return window.Clicks;
        case TReleaseNeverArrives::SpinArrow: return window.Edit->Value();
        case TReleaseNeverArrives::ToolBarButton: return window.ToolClicks;
      }
      return -1;
    };
    const auto in = [&](const QWidget& w) { return w.mapTo(&window, w.rect().center()); };
    const auto onScreen = [](const QWidget& w) { return w.mapToGlobal(w.rect().center()); };
    // Away from the window and from the question beside it.
    const QPoint desktop = window.geometry().bottomLeft() + QPoint(40, 120);
    QCursor::setPos(onScreen(*held));
    const int before = steps();
    ui::QueuePress(handle, in(*held));
    // Held down; an arrow repeats.
    ASSERT_TRUE(WaitUntilDone([&] { return held->isDown() && (!repeats || steps() >= before + 2); }));
    ui::TQtUserDialogs dialogs;
    int atQuestion = -1, ticksAfterTheAnswer = 0;
    bool answered = false, upDuringTheStep = false;
    std::atomic<bool> restOfTheStepDone{false};
    // The user, ten times a second: once the question is up, put beside the
    // window, the pointer to the desktop and the button let go there (unless
    // held on); a tenth of a second later the answer; once it has gone, the
    // button let go on the desktop if it was held on. The rest of the step
    // lasts until the control is up (or three seconds).
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box != nullptr && atQuestion < 0) {
        box->move(window.geometry().right() + 40, window.geometry().top());
        atQuestion = steps();
        if (!c.HeldThroughTheAnswer) QCursor::setPos(desktop);
      } else if (box != nullptr && !answered) {
        AnswerTheQuestion(*box, c.AnsweredByAClick);
        answered = true;
      } else if (box == nullptr && answered && !restOfTheStepDone) {
        if (QApplication::activeWindow() != &window) QApplication::setActiveWindow(&window);
        if (c.HeldThroughTheAnswer && ticksAfterTheAnswer == 0) QCursor::setPos(desktop);
        if (!held->isDown()) upDuringTheStep = true;
        if (upDuringTheStep || ++ticksAfterTheAnswer >= 30) restOfTheStepDone = true;
      }
    });
    user.start(100);
    RunStep(window, dialogs, [&](TUserMessages& m) {
      m.MessageBox("Продолжить?", "Orvel", mbYesNo, miQuestion);
      WorkerWaitsFor(restOfTheStepDone);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    user.stop();
    ASSERT_TRUE(answered && atQuestion >= 0);
    // Up as the question went, not only once the step had ended.
    EXPECT_TRUE(upDuringTheStep);
    EXPECT_TRUE(WaitUntilDone([&] { return !held->isDown(); }));
    // Long enough for a repeat that went on to show.
    QTest::qWait(600);
    EXPECT_FALSE(held->isDown());
    EXPECT_EQ(steps(), atQuestion);
    const QTimer* repeat = window.Spin->UpButton()->RepeatTimer();
    EXPECT_TRUE(repeat == nullptr || !repeat->isActive());
  }
}

// A spin arrow held down when the step hides its window or disables it takes
// no release: the user lets go where the window no longer is. Shown or
// enabled again after the step, the arrow is up, steps no further by itself,
// and a click steps it once.
TEST(BackgroundStep, AHeldSpinArrowWhoseWindowTheStepHidOrDisabledStepsNoFurther) {
  for (const bool workbenchEdit : {true, false}) {
    for (const bool hide : {true, false}) {
      SCOPED_TRACE(std::string(workbenchEdit ? "spin edit, " : "spin buttons, ") + (hide ? "hidden" : "disabled"));
      TLetGoWindow window;
      QAbstractButton* arrow = workbenchEdit ? window.Edit->findChild<QAbstractButton*>("Edit_Up")
                                             : static_cast<QAbstractButton*>(window.Spin->UpButton());
      ASSERT_NE(arrow, nullptr);
      const auto steps = [&] { return workbenchEdit ? window.Edit->Value() : window.Clicks; };
      QCursor::setPos(arrow->mapToGlobal(arrow->rect().center()));
      const int before = steps();
      ui::QueuePress(window.windowHandle(), arrow->mapTo(&window, arrow->rect().center()));
      ASSERT_TRUE(WaitUntilDone([&] { return arrow->isDown() && steps() >= before + 2; }));
      int atStep = -1;
      TNotedMessages messages;
      RunStep(window, messages, [&](TUserMessages&) {
        classlib::Synchronize([&] {
          atStep = steps();
          if (hide)
            window.hide();
          else
            arrow->setEnabled(false);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        classlib::Synchronize([&] {
          if (hide)
            window.show();
          else
            arrow->setEnabled(true);
        });
      });
      // Long enough for a repeat that went on to show.
      QTest::qWait(600);
      EXPECT_FALSE(arrow->isDown());
      EXPECT_EQ(steps(), atStep);
      // Its repeat ended with the press.
      const QTimer* repeat =
          workbenchEdit ? arrow->findChild<QTimer*>("RepeatTimer") : window.Spin->UpButton()->RepeatTimer();
      EXPECT_TRUE(repeat == nullptr || !repeat->isActive());
      QTest::mouseClick(arrow, Qt::LeftButton);
      EXPECT_EQ(steps(), atStep + 1);
    }
  }
}

// A step that fails after the user typed into it: its message blocks the
// window the keys were aimed at; they go there once it has been answered,
// whether a question of the step set them aside or not.
TEST(BackgroundStep, InputTypedIntoAStepThatFailsGoesWhereItWasAimedAfterTheMessage) {
  for (const bool question : {false, true}) {
    SCOPED_TRACE(question ? "a step that asks a question" : "a step without a question");
    TInputWindow window;
    window.Edit->setFocus();
    QWindow* handle = window.windowHandle();
    ui::TQtUserDialogs dialogs;
    std::atomic<bool> typed{false};
    QStringList boxes;
    // "a" typed into the step; the question answered No by a click, the
    // failure's message by a Return typed into it, as the user does.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (!typed) {
        ui::QueueKey(handle, Qt::Key_A, Qt::NoModifier, "a");
        typed = true;
      } else if (auto* box = QuestionInFront()) {
        if (!boxes.empty() && boxes.back() == box->text()) return;  // its answer is on its way
        boxes << box->text();
        if (box->button(QMessageBox::No) != nullptr) {
          box->button(QMessageBox::No)->click();
          QApplication::setActiveWindow(&window);
        } else {
          ui::QueueKey(box->windowHandle(), Qt::Key_Return, Qt::NoModifier, "\r");
        }
      }
    });
    user.start(100);
    try {
      RunStep(window, dialogs, [&](TUserMessages& m) {
        WorkerWaitsFor(typed);
        if (question) m.MessageBox("Продолжить?", "Orvel", mbYesNo, miQuestion);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        throw classlib::Exception("шаг не удался");
      });
      ADD_FAILURE() << "no exception";
    } catch (...) {
      // The failure handler of the event loop: a box of its own.
      dialogs.ShowException(std::current_exception());
    }
    EXPECT_TRUE(WaitUntilDone([&] { return window.Edit->text() == "a"; })) << window.Edit->text().toStdString();
    user.stop();
    EXPECT_EQ(boxes.size(), question ? 2 : 1) << boxes.join(" | ").toStdString();
    EXPECT_TRUE(boxes.back().contains("шаг не удался")) << boxes.join(" | ").toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

// The end of a step takes the input typed into it aside, which turns the
// event loop; what waits for the steps to end (here a step of its own) runs
// after that end, once the caller has taken the step's results.
TEST(BackgroundStep, NothingThatWaitsForTheStepsStartsInsideAStepsEnd) {
  TInputWindow window;
  QWindow* handle = window.windowHandle();
  ui::TQtUserDialogs dialogs;
  TNotedMessages notes;
  std::atomic<bool> typed{false};
  bool resultsTaken = false, ran = false, ranAfterResults = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (!typed) {
      ui::QueueKey(handle, Qt::Key_A, Qt::NoModifier, "a");
      RunAfterSteps(window, "next step", [&] {
        RunStep(window, notes, [&](TUserMessages&) { ranAfterResults = resultsTaken; });
        ran = true;
      });
      typed = true;
    } else if (auto* box = QuestionInFront()) {
      box->button(QMessageBox::No)->click();
      QApplication::setActiveWindow(&window);
    }
  });
  user.start(100);
  RunStep(window, dialogs, [&](TUserMessages& m) {
    WorkerWaitsFor(typed);
    m.MessageBox("Продолжить?", "Orvel", mbYesNo, miQuestion);
  });
  resultsTaken = true;
  user.stop();
  EXPECT_TRUE(WaitUntilDone([&] { return ran; }));
  EXPECT_TRUE(ranAfterResults);
}

// A window the step hid or disabled takes none of the input aimed at it, as
// a window system gives it none. The rest goes where it was aimed.
TEST(BackgroundStep, InputAimedAtAWindowTheStepHidOrDisabledIsDropped) {
  for (const bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hidden" : "disabled");
    TInputWindow window;
    QLineEdit other;
    other.resize(200, 40);
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    ui::TQtUserDialogs dialogs;
    std::atomic<bool> typed{false};
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (!typed) {
        ui::QueueKey(other.windowHandle(), Qt::Key_X, Qt::NoModifier, "x");
        ui::QueueClick(window.windowHandle(), window.Edit->mapTo(&window, QPoint(5, 5)));
        ui::QueueKey(window.windowHandle(), Qt::Key_B, Qt::NoModifier, "b");
        typed = true;
      } else if (auto* box = QuestionInFront()) {
        box->button(QMessageBox::No)->click();
      }
    });
    user.start(100);
    RunStep(window, dialogs, [&](TUserMessages& m) {
      WorkerWaitsFor(typed);
      m.MessageBox("Продолжить?", "Orvel", mbYesNo, miQuestion);
      classlib::Synchronize([&] {
        if (hide)
          other.hide();
        else
          other.setEnabled(false);
      });
    });
    user.stop();
    EXPECT_TRUE(WaitUntilDone([&] { return window.Edit->text() == "b"; })) << window.Edit->text().toStdString();
    QTest::qWait(50);
    EXPECT_EQ(other.text(), "");
  }
}

TEST(BackgroundStep, AStepAskedForDuringAnotherWaitsForItsWork) {
  TShownWindow window;
  TNotedMessages messages;
  std::atomic<bool> asked{false}, outerEnded{false};
  bool innerRan = false, outerHadEnded = false;
  QTimer::singleShot(20, &window, [&] {
    asked = true;
    RunStep(window, messages, [&](TUserMessages&) {
      innerRan = true;
      outerHadEnded = outerEnded.load();
    });
  });
  RunStep(window, messages, [&](TUserMessages&) {
    WorkerWaitsFor(asked);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    outerEnded = true;
  });
  EXPECT_TRUE(innerRan);
  EXPECT_TRUE(outerHadEnded);
  EXPECT_FALSE(StepRunning());
}

TEST(BackgroundStep, WhatWaitsForTheStepsRunsAfterThemOnceAKey) {
  TShownWindow window;
  TNotedMessages messages;
  QObject owner;
  std::vector<int> ran;
  // With no step it runs at once.
  RunAfterSteps(owner, "redraw", [&] { ran.push_back(0); });
  EXPECT_EQ(ran, std::vector<int>{0});
  std::atomic<bool> asked{false};
  QTimer::singleShot(0, &window, [&] {
    RunAfterSteps(owner, "redraw", [&] { ran.push_back(1); });
    RunAfterSteps(owner, "status", [&] { ran.push_back(2); });
    RunAfterSteps(owner, "redraw", [&] { ran.push_back(3); });
    {
      QObject gone;
      RunAfterSteps(gone, "redraw", [&] { ran.push_back(4); });
    }
    asked = true;
  });
  RunStep(window, messages, [&](TUserMessages&) { WorkerWaitsFor(asked); });
  // After the handler that ran the step, from the event loop.
  EXPECT_EQ(ran, std::vector<int>{0});
  EXPECT_TRUE(WaitUntilDone([&] { return ran.size() > 1; }));
  EXPECT_EQ(ran, (std::vector<int>{0, 2, 3}));
}

}  // namespace
}  // namespace workbench
