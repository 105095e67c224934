// The hold of the user's input during a long step: input set aside before a
// question goes back, in order, to the windows it was aimed at once the last
// hold has ended and no modal window blocks them, a window's close with it; a
// window gone, hidden or disabled meanwhile takes nothing; what waits for the
// held input runs after it; a button held while a modal window is up clicks
// only where the user let go over it, and one the program still takes for
// down when the modal window goes comes up then without a click.
// Covers: HeldInput.cpp, InputQueue.cpp, PressUnderWay.cpp, HeldPointerInput.cpp,
// PressCancel.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/HeldInput.h"
#include "platform/ui/PressCancel.h"
#include "platform/ui/testing/QueuedInput.h"

namespace ui {
namespace {

// A line edit of its own window, active, with the focus; counts the closes
// it was asked for.
struct TEditWindow : QLineEdit {
  int Closes = 0;
  TEditWindow() {
    resize(200, 40);
    show();
    QApplication::setActiveWindow(this);
    EXPECT_TRUE(QTest::qWaitForWindowActive(this));
    setFocus();
  }
  void closeEvent(QCloseEvent* event) override {
    ++Closes;
    event->accept();
  }
};

// Runs during as a long step's loop runs: input left queued, under a hold.
void RunHeldLoop(const std::function<void()>& during) {
  const TInputHold hold;
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    during();
    loop.quit();
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500 && !done(); ++i) QTest::qWait(5);
  return done();
}

TEST(HeldInput, HoldsNest) {
  EXPECT_FALSE(InputHeld());
  {
    const TInputHold outer;
    {
      const TInputHold inner;
      EXPECT_TRUE(InputHeld());
    }
    EXPECT_TRUE(InputHeld());
  }
  EXPECT_FALSE(InputHeld());
  // Without a hold nothing is set aside: the input goes as it came.
  TEditWindow edit;
  QueueKey(edit.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
  SetAsideHeldInput();
  EXPECT_TRUE(WaitFor([&] { return edit.text() == "a"; }));
}

TEST(HeldInput, InputSetAsideGoesBackInOrderAfterTheLastHold) {
  TEditWindow edit;
  QWindow* window = edit.windowHandle();
  {
    const TInputHold outer;
    RunHeldLoop([&] {
      QueueKey(window, Qt::Key_A, Qt::NoModifier, "a");
      SetAsideHeldInput();
      // Typed while the question was up: the question's.
      QTest::keyClick(&edit, Qt::Key_X, Qt::NoModifier);
      QueueKey(window, Qt::Key_B, Qt::NoModifier, "b");
    });
    // The inner hold's end hands nothing back yet.
    EXPECT_EQ(edit.text(), "x");
    QueueKey(window, Qt::Key_C, Qt::NoModifier, "c");
  }
  // Not inside the handler that ended the hold: from the event loop.
  EXPECT_EQ(edit.text(), "x");
  EXPECT_TRUE(WaitFor([&] { return edit.text() == "xabc"; })) << edit.text().toStdString();
}

TEST(HeldInput, AWindowManagersCloseSetAsideIsCarriedOutAfterTheHold) {
  TEditWindow edit;
  RunHeldLoop([&] {
    QueueClose(edit.windowHandle());
    SetAsideHeldInput();
  });
  EXPECT_EQ(edit.Closes, 0);
  EXPECT_TRUE(WaitFor([&] { return edit.Closes == 1; }));
  EXPECT_FALSE(edit.isVisible());
}

TEST(HeldInput, AWindowGoneMeanwhileTakesNothing) {
  auto edit = std::make_unique<TEditWindow>();
  TEditWindow other;
  RunHeldLoop([&] {
    QueueKey(edit->windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
    QueueKey(other.windowHandle(), Qt::Key_B, Qt::NoModifier, "b");
    SetAsideHeldInput();
    edit.reset();
  });
  EXPECT_TRUE(WaitFor([&] { return other.text() == "b"; }));
}

TEST(HeldInput, AWindowHiddenOrDisabledMeanwhileTakesNothing) {
  for (const bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hidden" : "disabled");
    TEditWindow edit;
    TEditWindow other;
    RunHeldLoop([&] {
      QueueKey(edit.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
      QueueKey(other.windowHandle(), Qt::Key_B, Qt::NoModifier, "b");
      SetAsideHeldInput();
      if (hide)
        edit.hide();
      else
        edit.setEnabled(false);
    });
    EXPECT_TRUE(WaitFor([&] { return other.text() == "b"; }));
    EXPECT_EQ(edit.text(), "");
  }
}

// A modal window up when the hold ends (a message after the step) blocks the
// windows the input was aimed at: it goes there once the modal window has gone.
TEST(HeldInput, InputGoesBackOnceNoModalWindowBlocksItsWindow) {
  TEditWindow edit;
  RunHeldLoop([&] {
    QueueKey(edit.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
    SetAsideHeldInput();
  });
  QDialog box;
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  QTest::qWait(100);
  EXPECT_EQ(edit.text(), "");
  box.hide();
  EXPECT_TRUE(WaitFor([&] { return edit.text() == "a"; })) << edit.text().toStdString();
}

// What waits for the held input runs once the input set aside has gone back,
// the last one asked for its owner only.
TEST(HeldInput, WhatWaitsForTheHeldInputRunsAfterIt) {
  TEditWindow edit;
  QObject owner;
  QStringList ran;
  RunHeldLoop([&] {
    QueueKey(edit.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
    SetAsideHeldInput();
    AfterHeldInput(owner, [&] { ran << "first"; });
    AfterHeldInput(owner, [&] { ran << "after " + edit.text(); });
  });
  EXPECT_TRUE(ran.isEmpty());
  EXPECT_TRUE(WaitFor([&] { return !ran.isEmpty(); }));
  EXPECT_EQ(ran, QStringList{"after a"});
  // Nothing held: at once.
  AfterHeldInput(owner, [&] { ran << "now"; });
  EXPECT_EQ(ran, (QStringList{"after a", "now"}));
}

// A window with the button the user holds and another control beside it;
// counts the button's clicks. The button takes no focus, as a tool bar's: a
// modal window's taking the focus does not let it up.
struct TPressWindow : QWidget {
  QPushButton* Held = new QPushButton("Held", this);
  QPushButton* Other = new QPushButton("Other", this);
  int Clicks = 0;
  TPressWindow() {
    Held->setObjectName("Held");
    Held->setFocusPolicy(Qt::NoFocus);
    Other->setObjectName("Other");
    Held->setGeometry(10, 10, 100, 30);
    Other->setGeometry(250, 200, 100, 30);
    connect(Held, &QPushButton::clicked, [this] { ++Clicks; });
    setGeometry(20, 40, 400, 300);
    show();
    QApplication::setActiveWindow(this);
    EXPECT_TRUE(QTest::qWaitForWindowActive(this));
  }
  // Where a control's middle is, on the screen and in the window.
  static QPoint ScreenAt(const QWidget& w) { return w.mapToGlobal(w.rect().center()); }
  QPoint At(const QWidget& w) const { return w.mapTo(this, w.rect().center()); }
};

// Where the user lets go of the button held while a modal window is up, and
// how the window is answered: the window system sends the moves and the
// release to the window that took the press, which the modal window blocks;
// or it sends the release to no window of the program (under X once another
// grab has taken the pointer); or the user holds on through the answer and
// lets go over the button after it.
struct TLetGoUnderAModal {
  const char* Name;
  enum { OverItself, OverItselfUnderTheModal, OverTheOther, Nowhere, OverItselfAfterTheAnswer } LetGo;
  bool AnsweredByAClick;
  int Clicks;
};

// The toolkit drops the release, so the one made up for it goes where the
// pointer is once the modal window has gone: a click only where the user let
// go over the button and left the pointer there (a modal window that came up
// over it changes nothing, as outside any modal window); where the pointer
// went on to the modal window, the place of the release is unknown and the
// button comes up without a click. A button that the toolkit still takes for
// down once the modal window has gone is let go then, without a click: its
// release may never come, and the program acts on no state it merely assumes.
TEST(HeldInput, AReleaseUnderAModalWindowClicksOnlyWhereTheUserLetGo) {
  const TLetGoUnderAModal cases[] = {
      {"over itself, answered by a key", TLetGoUnderAModal::OverItself, false, 1},
      {"over itself, answered by a click", TLetGoUnderAModal::OverItself, true, 0},
      {"over the other control, answered by a key", TLetGoUnderAModal::OverTheOther, false, 0},
      {"over the other control, answered by a click", TLetGoUnderAModal::OverTheOther, true, 0},
      {"over itself under the modal window, answered by a key", TLetGoUnderAModal::OverItselfUnderTheModal, false, 1},
      {"where no release arrives, answered by a key", TLetGoUnderAModal::Nowhere, false, 0},
      {"where no release arrives, answered by a click", TLetGoUnderAModal::Nowhere, true, 0},
      {"over itself after the answer by a key", TLetGoUnderAModal::OverItselfAfterTheAnswer, false, 0},
  };
  for (const TLetGoUnderAModal& c : cases) {
    SCOPED_TRACE(c.Name);
    TPressWindow window;
    QWindow* handle = window.windowHandle();
    QCursor::setPos(TPressWindow::ScreenAt(*window.Held));
    QueuePress(handle, window.At(*window.Held));
    ASSERT_TRUE(WaitFor([&] { return window.Held->isDown(); }));

    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    auto* answer = new QPushButton("No", &modal);
    answer->setGeometry(20, 20, 80, 30);
    QObject::connect(answer, &QPushButton::clicked, &modal, &QDialog::reject);
    // Beside the window, or over the button held.
    const QPoint held = TPressWindow::ScreenAt(*window.Held);
    const bool over = c.LetGo == TLetGoUnderAModal::OverItselfUnderTheModal;
    modal.setGeometry(over ? QRect(held - QPoint(60, 60), QSize(200, 120)) : QRect(460, 40, 200, 120));
    QTimer::singleShot(0, &modal, [&] {
      switch (c.LetGo) {
        case TLetGoUnderAModal::OverTheOther:
          QCursor::setPos(TPressWindow::ScreenAt(*window.Other));
          QueueRelease(handle, window.At(*window.Other));
          break;
        case TLetGoUnderAModal::OverItself:
        case TLetGoUnderAModal::OverItselfUnderTheModal: QueueRelease(handle, window.At(*window.Held)); break;
        // Below both windows; nothing queued.
        case TLetGoUnderAModal::Nowhere: QCursor::setPos(window.geometry().bottomLeft() + QPoint(40, 120)); break;
        case TLetGoUnderAModal::OverItselfAfterTheAnswer: break;
      }
      if (c.AnsweredByAClick) {
        QCursor::setPos(TPressWindow::ScreenAt(*answer));
        QueueClick(modal.windowHandle(), answer->mapTo(&modal, answer->rect().center()));
      } else {
        QueueKey(modal.windowHandle(), Qt::Key_Escape);
      }
    });
    QTimer::singleShot(5000, &modal, &QDialog::accept);  // a bound, should the answer not arrive
    EXPECT_EQ(modal.exec(), QDialog::Rejected);
    if (c.LetGo == TLetGoUnderAModal::OverItselfAfterTheAnswer) {
      QTest::qWait(50);
      QueueRelease(handle, window.At(*window.Held));
    }
    EXPECT_TRUE(WaitFor([&] { return !window.Held->isDown(); }));
    QTest::qWait(50);
    EXPECT_EQ(window.Clicks, c.Clicks);
  }
}

// A widget of the program's own that acts on a release: it records the
// releases it gets and the cuts it is told of, and takes the cut when asked
// to (else the hold lets it go off itself).
struct TReleaseRecorder : QWidget {
  bool TakesTheCut = true;
  std::vector<QPoint> Releases;
  std::vector<TPressCancelEvent::TCause> Cuts;
  explicit TReleaseRecorder(QWidget* parent) : QWidget(parent) {}
  bool event(QEvent* event) override {
    if (const TPressCancelEvent* cut = TPressCancelEvent::Of(*event)) {
      Cuts.push_back(cut->Cause());
      if (TakesTheCut) event->accept();
      return true;
    }
    return QWidget::event(event);
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { Releases.push_back(event->position().toPoint()); }
};

// A popup that takes the pointer cuts the press short: the widget is told,
// and gets no release where the press was (a mark cursor would take one
// there for a click); a widget that does not take the cut is let go just off
// itself. Another program taking the focus is told too, and the press goes
// on to the release the user makes.
TEST(HeldInput, APressCutShortIsToldAndNeverLetGoWhereItWas) {
  struct TCase {
    const char* Name;
    bool TakesTheCut, AnotherProgram;
  };
  const TCase cases[] = {
      {"a popup, the cut taken", true, false},
      {"a popup, the cut not taken", false, false},
      {"another program", true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPressWindow window;
    auto* recorder = new TReleaseRecorder(&window);
    recorder->TakesTheCut = c.TakesTheCut;
    recorder->setGeometry(10, 100, 200, 80);
    recorder->show();
    QWindow* handle = window.windowHandle();
    const QPoint at = window.At(*recorder);
    QCursor::setPos(handle->mapToGlobal(at));
    QueuePress(handle, at);
    QTest::qWait(50);
    QMenu menu;
    menu.addAction("Open");
    if (c.AnotherProgram)
      QWindowSystemInterface::handleWindowActivated<TQueued>(nullptr, Qt::ActiveWindowFocusReason);
    else
      menu.popup(TPressWindow::ScreenAt(window));
    ASSERT_TRUE(WaitFor([&] { return !recorder->Cuts.empty(); }));
    QTest::qWait(50);
    EXPECT_EQ(recorder->Cuts.front(),
              c.AnotherProgram ? TPressCancelEvent::pcFocusLost : TPressCancelEvent::pcPointerTaken);
    if (c.TakesTheCut) {
      EXPECT_TRUE(recorder->Releases.empty());
    } else {
      ASSERT_EQ(recorder->Releases.size(), 1U);
      EXPECT_EQ(recorder->Releases.front(), QPoint(-1, -1));
    }
    if (!c.AnotherProgram) continue;
    // The user lets go where the press was: that release is the user's own.
    QueueRelease(handle, at);
    EXPECT_TRUE(WaitFor([&] { return !recorder->Releases.empty(); }));
    ASSERT_EQ(recorder->Releases.size(), 1U);
    EXPECT_EQ(recorder->Releases.front(), recorder->rect().center());
    QWindowSystemInterface::handleWindowActivated<TQueued>(handle, Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(WaitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
  }
}

}  // namespace
}  // namespace ui
