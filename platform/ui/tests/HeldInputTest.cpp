// The hold of the user's input during a long step: input set aside before a
// question goes back, in order, to the windows it was aimed at once the last
// hold has ended and no modal window blocks them, a window's close with it; a
// window gone, hidden or disabled meanwhile takes nothing; what waits for the
// held input runs after it.
// Covers: HeldInput.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/ui/HeldInput.h"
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

}  // namespace
}  // namespace ui
