// A press whose pointer is taken from it is cut short there: a popup opened
// by the keyboard (a menu, a combo box's list, a context menu) takes the
// pointer, and the release, if the window system sends one at all, goes to
// the popup. The control comes up with no click, a repeating arrow steps no
// further (nor once another program has taken the focus), and what the press
// had started (a chart's zoom rectangle or pan) ends where the user had taken
// it, also when a step's question cut the press off, never at a place the
// user did not reach. Keys typed during a step act after it as without it.
// Covers: platform/ui/PressUnderWay.cpp, InputQueue.cpp (keys handed back), Controls.cpp and
// analysis_ui/controls/SpinButtons.cpp (the repeats), chart/ChartControl.cpp
// (the release that ends a drag).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "analysis_ui/controls/SpinButtons.h"
#include "chart/ChartControl.h"
#include "chart/series/LineSeries.h"
#include "chart/widgets/KivPanelWidget.h"
#include "platform/ui/UserDialogs.h"
#include "platform/ui/testing/QueuedInput.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/forms/Controls.h"
#include "WorkbenchFixture.h"

namespace workbench {
namespace {

QPoint CentreOnScreen(const QWidget& w) { return w.mapToGlobal(w.rect().center()); }

// A main window with a menu bar, the workbench's spin edit, the analysers'
// spin buttons and a combo box; counts the up arrow's clicks of the latter.
struct TRepeatsWindow : QMainWindow {
  QMenu* File = menuBar()->addMenu("File");
  QWidget* Panel = new QWidget(this);
  TSpinEdit* Edit = new TSpinEdit(Panel, "Edit", {0, 100000}, 500);
  analysis_ui::TUDButton* Spin = new analysis_ui::TUDButton(Panel);
  QComboBox* Combo = new QComboBox(Panel);
  int Clicks = 0;
  TRepeatsWindow() {
    File->addAction("Open");
    File->addAction("Exit");
    setCentralWidget(Panel);
    Edit->setGeometry(10, 10, 80, 24);
    Spin->setGeometry(110, 10, 20, 30);
    Combo->setGeometry(150, 10, 120, 24);
    Combo->addItems({"Один", "Два", "Три"});
    Spin->OnUpClick = [this] { ++Clicks; };
    setGeometry(20, 40, 400, 300);
    show();
    QApplication::setActiveWindow(this);
    EXPECT_TRUE(QTest::qWaitForWindowActive(this));
  }
};

enum class TPointerTaker { MenuByTheKeyboard, ComboBoxList, ContextMenu, AnotherProgram };
enum class TLetGoWhere { OverThePopup, OverTheDesktop, OverTheControl, AfterThePopup };

struct TPointerTakenCase {
  const char* Name;
  bool WorkbenchEdit;  // the workbench's spin arrow, else the analysers' speed button
  TPointerTaker Taker;
  TLetGoWhere LetGo;
};

// Takes the pointer as the user does while the arrow is held: by the
// keyboard, or by going over to another program (the program's windows lose
// the focus to a window that is none of the program's).
void TakeThePointer(TRepeatsWindow& window, TPointerTaker taker) {
  QWindow* handle = window.windowHandle();
  switch (taker) {
    case TPointerTaker::MenuByTheKeyboard:
      ui::QueueKey(handle, Qt::Key_Alt);
      ui::QueueKey(handle, Qt::Key_Down);
      break;
    case TPointerTaker::ComboBoxList:
      window.Combo->setFocus();
      ui::QueueKey(handle, Qt::Key_Down, Qt::AltModifier);
      break;
    case TPointerTaker::ContextMenu:
      window.Edit->setFocus();
      ui::QueueMenuKey(handle);
      break;
    case TPointerTaker::AnotherProgram:
      QWindowSystemInterface::handleWindowActivated<ui::TQueued>(nullptr, Qt::ActiveWindowFocusReason);
      break;
  }
}

// While the pointer is taken the arrow steps at most once more (the step
// already under way), not at all once the taker has gone, and is up.
TEST(PointerTaken, AHeldArrowStopsWhenAPopupOrAnotherProgramTakesThePointer) {
  const TPointerTakenCase cases[] = {
      {"spin edit, menu, let go over it", true, TPointerTaker::MenuByTheKeyboard, TLetGoWhere::OverThePopup},
      {"spin edit, menu, let go over the desktop", true, TPointerTaker::MenuByTheKeyboard, TLetGoWhere::OverTheDesktop},
      {"spin edit, menu, let go over the arrow", true, TPointerTaker::MenuByTheKeyboard, TLetGoWhere::OverTheControl},
      {"spin edit, menu, held through it", true, TPointerTaker::MenuByTheKeyboard, TLetGoWhere::AfterThePopup},
      {"spin edit, combo box's list, let go over it", true, TPointerTaker::ComboBoxList, TLetGoWhere::OverThePopup},
      {"spin edit, combo box's list, let go over the desktop", true, TPointerTaker::ComboBoxList, TLetGoWhere::OverTheDesktop},
      {"spin edit, combo box's list, let go over the arrow", true, TPointerTaker::ComboBoxList, TLetGoWhere::OverTheControl},
      {"spin edit, context menu, let go over it", true, TPointerTaker::ContextMenu, TLetGoWhere::OverThePopup},
      {"spin edit, context menu, let go over the desktop", true, TPointerTaker::ContextMenu, TLetGoWhere::OverTheDesktop},
      {"spin edit, context menu, let go over the arrow", true, TPointerTaker::ContextMenu, TLetGoWhere::OverTheControl},
      {"spin edit, another program, held through it", true, TPointerTaker::AnotherProgram, TLetGoWhere::AfterThePopup},
      {"spin buttons, menu, let go over it", false, TPointerTaker::MenuByTheKeyboard, TLetGoWhere::OverThePopup},
      {"spin buttons, menu, let go over the desktop", false, TPointerTaker::MenuByTheKeyboard, TLetGoWhere::OverTheDesktop},
      {"spin buttons, menu, let go over the arrow", false, TPointerTaker::MenuByTheKeyboard, TLetGoWhere::OverTheControl},
      {"spin buttons, menu, held through it", false, TPointerTaker::MenuByTheKeyboard, TLetGoWhere::AfterThePopup},
      {"spin buttons, combo box's list, let go over it", false, TPointerTaker::ComboBoxList, TLetGoWhere::OverThePopup},
      {"spin buttons, combo box's list, let go over the desktop", false, TPointerTaker::ComboBoxList, TLetGoWhere::OverTheDesktop},
      {"spin buttons, combo box's list, let go over the arrow", false, TPointerTaker::ComboBoxList, TLetGoWhere::OverTheControl},
      {"spin buttons, context menu, let go over it", false, TPointerTaker::ContextMenu, TLetGoWhere::OverThePopup},
      {"spin buttons, context menu, let go over the desktop", false, TPointerTaker::ContextMenu, TLetGoWhere::OverTheDesktop},
      {"spin buttons, context menu, let go over the arrow", false, TPointerTaker::ContextMenu, TLetGoWhere::OverTheControl},
      {"spin buttons, another program, held through it", false, TPointerTaker::AnotherProgram, TLetGoWhere::AfterThePopup},
  };
  for (const TPointerTakenCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRepeatsWindow window;
    QWindow* handle = window.windowHandle();
    QAbstractButton* arrow = c.WorkbenchEdit ? window.Edit->findChild<QAbstractButton*>("Edit_Up")
                                             : static_cast<QAbstractButton*>(window.Spin->UpButton());
    ASSERT_NE(arrow, nullptr);
    const auto steps = [&] { return c.WorkbenchEdit ? window.Edit->Value() : window.Clicks; };
    const auto in = [&](const QWidget& w) { return w.mapTo(&window, w.rect().center()); };
    QCursor::setPos(CentreOnScreen(*arrow));
    const int before = steps();
    ui::QueuePress(handle, in(*arrow));
    // Held, it repeats.
    ASSERT_TRUE(WaitUntil([&] { return arrow->isDown() && steps() >= before + 2; }, 5000));

    const int atTaking = steps();
    TakeThePointer(window, c.Taker);
    const auto taken = [&] {
      return c.Taker == TPointerTaker::AnotherProgram ? QGuiApplication::applicationState() != Qt::ApplicationActive
                                               : QApplication::activePopupWidget() != nullptr;
    };
    ASSERT_TRUE(WaitUntil(taken, 5000));
    QWidget* popup = QApplication::activePopupWidget();
    // Under the popup's grab the window system sends the release to the
    // popup, wherever it is let go.
    const QPoint desktop = window.geometry().bottomRight() + QPoint(60, 60);
    switch (c.LetGo) {
      case TLetGoWhere::OverThePopup:
        QCursor::setPos(CentreOnScreen(*popup));
        ui::QueueRelease(popup->windowHandle(), popup->rect().center());
        break;
      case TLetGoWhere::OverTheDesktop:
        QCursor::setPos(desktop);
        ui::QueueRelease(popup->windowHandle(), popup->mapFromGlobal(desktop));
        break;
      case TLetGoWhere::OverTheControl:
        ui::QueueRelease(popup->windowHandle(), popup->mapFromGlobal(CentreOnScreen(*arrow)));
        break;
      case TLetGoWhere::AfterThePopup: break;
    }
    // Long enough for several repeats.
    QTest::qWait(500);
    EXPECT_LE(steps(), atTaking + 1) << "while the pointer is taken";
    EXPECT_FALSE(arrow->isDown());
    const int whileTaken = steps();
    if (popup != nullptr) {
      ui::QueueKey(popup->windowHandle(), Qt::Key_Escape);
      ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    } else {
      // The user comes back to the program.
      QWindowSystemInterface::handleWindowActivated<ui::TQueued>(handle, Qt::ActiveWindowFocusReason);
      ASSERT_TRUE(WaitUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000));
    }
    if (c.LetGo == TLetGoWhere::AfterThePopup) ui::QueueRelease(handle, in(*arrow));
    QTest::qWait(600);
    EXPECT_FALSE(arrow->isDown());
    EXPECT_EQ(steps(), whileTaken) << "after the pointer came back";
    const QTimer* repeat =
        c.WorkbenchEdit ? arrow->findChild<QTimer*>("RepeatTimer") : window.Spin->UpButton()->RepeatTimer();
    EXPECT_TRUE(repeat == nullptr || !repeat->isActive());
    // The arrow still answers: a click steps it once.
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_EQ(steps(), whileTaken + 1);
  }
}

// A popup that the press itself opens is the press's own: a combo box's list
// opened by a press takes the release that picks an item.
TEST(PointerTaken, APopupThatThePressOpensTakesItsRelease) {
  TRepeatsWindow window;
  QWindow* handle = window.windowHandle();
  QCursor::setPos(CentreOnScreen(*window.Combo));
  ui::QueuePress(handle, window.Combo->mapTo(&window, window.Combo->rect().center()));
  ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
  QAbstractItemView* list = window.Combo->view();
  const QRect third = list->visualRect(list->model()->index(2, 0));
  const QPoint at = list->viewport()->mapToGlobal(third.center());
  QWidget* popup = QApplication::activePopupWidget();
  // Dragged down the list, past Qt's guard against a release at once.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QCursor::setPos(at);
  ui::QueueDrag(popup->windowHandle(), popup->mapFromGlobal(at));
  ui::QueueRelease(popup->windowHandle(), popup->mapFromGlobal(at));
  EXPECT_TRUE(WaitUntil([&] { return window.Combo->currentIndex() == 2; }, 5000));
  EXPECT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
}

// Keys typed during a step act after it as they would have without it: Alt
// then Down open the menu bar's menu (the spin edit with the focus keeps its
// value). A press on the speed button typed before them comes back with
// them in one batch: the menu is no popup of the press's own, so it takes
// the press, and the arrow repeats no further.
TEST(PointerTaken, AltAndDownTypedDuringAStepOpenTheMenuAfterIt) {
  for (const bool pressed : {false, true}) {
    SCOPED_TRACE(pressed ? "a press on the speed button first" : "the keys alone");
    TRepeatsWindow window;
    QWindow* handle = window.windowHandle();
    window.Edit->setFocus();
    QAbstractButton* arrow = window.Spin->UpButton();
    ui::TQtUserDialogs dialogs;
    std::atomic<bool> typed{false};
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (typed) return;
      if (pressed) {
        QCursor::setPos(CentreOnScreen(*arrow));
        ui::QueuePress(handle, arrow->mapTo(&window, arrow->rect().center()));
      }
      ui::QueueKey(handle, Qt::Key_Alt);
      ui::QueueKey(handle, Qt::Key_Down);
      typed = true;
    });
    user.start(50);
    RunStep(window, dialogs, [&](TUserMessages&) {
      WorkerWaitsFor(typed);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    user.stop();
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    EXPECT_EQ(QApplication::activePopupWidget(), window.File);
    EXPECT_EQ(window.Edit->Value(), 500);
    // Long enough for several repeats.
    QTest::qWait(600);
    const int whileOpen = window.Clicks;
    EXPECT_LE(whileOpen, 1);
    ui::QueueKey(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    QTest::qWait(600);
    EXPECT_EQ(window.Clicks, whileOpen) << "after the menu";
    EXPECT_FALSE(arrow->isDown());
  }
}

// A window with a chart of ten points, the zoom by the left button and the
// pan by the right one.
struct TDragChartWindow : QWidget {
  chart::TChart Chart;
  std::unique_ptr<chart::TKivPanelWidget> View;
  TDragChartWindow() {
    Chart.SetView3D(false);
    auto* series = new chart::TLineSeries(&Chart);
    series->SetParentChart(&Chart);
    for (int i = 0; i <= 10; ++i) series->AddXY(i, (i * 7) % 11);
    View = std::make_unique<chart::TKivPanelWidget>(Chart, this);
    View->setGeometry(0, 0, 500, 350);
    setGeometry(20, 40, 500, 350);
    show();
    QApplication::setActiveWindow(this);
    EXPECT_TRUE(QTest::qWaitForWindowActive(this));
    // Drawn once: the chart's rectangle is laid out as it draws.
    View->grab();
  }
  ~TDragChartWindow() override { View.reset(); }
  QPoint At(double fx, double fy) const {
    const chart::TRect r = Chart.ChartRect();
    return {r.Left + static_cast<int>(fx * (r.Right - r.Left)), r.Top + static_cast<int>(fy * (r.Bottom - r.Top))};
  }
};

struct TDragCutCase {
  const char* Name;
  bool Pan;  // the right button's pan, else the left button's zoom rectangle
  bool HeldThroughTheAnswer;  // else let go away from the program during the question
};

// A drag on a chart that a step's question cuts off ends where the user had
// taken it before the question: a zoom rectangle zooms to what was drawn (the
// earlier zoom is not undone), a pan stays where it was dragged.
TEST(PointerTaken, AChartDragCutByAQuestionEndsWhereTheUserTookIt) {
  const TDragCutCase cases[] = {
      {"zoom, held through the answer", false, true},
      {"zoom, let go during the question", false, false},
      {"pan, held through the answer", true, true},
      {"pan, let go during the question", true, false},
  };
  for (const TDragCutCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDragChartWindow window;
    QWindow* handle = window.windowHandle();
    // The user's earlier zoom.
    window.Chart.ZoomRect({window.At(0.1, 0.1).x(), window.At(0.1, 0.1).y(), window.At(0.9, 0.9).x(),
                           window.At(0.9, 0.9).y()});
    ASSERT_TRUE(window.Chart.Zoomed());
    window.View->grab();
    const QPoint from = window.At(0.2, 0.2), to = window.At(0.6, 0.7);
    const Qt::MouseButton button = c.Pan ? Qt::RightButton : Qt::LeftButton;
    const double fromX = window.Chart.BottomAxis()->CalcPosPoint(from.x());
    const double toX = window.Chart.BottomAxis()->CalcPosPoint(to.x());
    const double min = window.Chart.BottomAxis()->Minimum(), max = window.Chart.BottomAxis()->Maximum();
    QCursor::setPos(handle->mapToGlobal(from));
    ui::QueuePress(handle, from, button);
    QCursor::setPos(handle->mapToGlobal(to));
    ui::QueueDrag(handle, to, button);
    ui::TQtUserDialogs dialogs;
    const QPoint desktop = window.geometry().bottomLeft() + QPoint(40, 120);
    bool answered = false;
    std::atomic<bool> restOfTheStepDone{false};
    int ticksAfter = 0;
    // The user, ten times a second: once the question is up, put beside the
    // window, the pointer off to the desktop and let go there (unless held
    // on); then the answer by a key; once it has gone, held on a little and
    // let go on the desktop.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box != nullptr && !answered) {
        box->move(window.geometry().right() + 40, window.geometry().top());
        if (!c.HeldThroughTheAnswer) {
          QCursor::setPos(desktop);
          ui::QueueDrag(box->windowHandle(), box->mapFromGlobal(desktop), button);
          ui::QueueRelease(box->windowHandle(), box->mapFromGlobal(desktop), button);
        }
        ui::QueueKey(box->windowHandle(), Qt::Key_Return, Qt::NoModifier, "\r");
        answered = true;
      } else if (box == nullptr && answered && !restOfTheStepDone) {
        if (QApplication::activeWindow() != &window) QApplication::setActiveWindow(&window);
        if (++ticksAfter == 2 && c.HeldThroughTheAnswer) {
          QCursor::setPos(desktop);
          ui::QueueRelease(handle, handle->mapFromGlobal(desktop), button);
        }
        if (ticksAfter >= 4) restOfTheStepDone = true;
      }
    });
    user.start(100);
    RunStep(window, dialogs, [&](TUserMessages& m) {
      m.MessageBox("Продолжить?", "Orvel", mbYesNo, miQuestion);
      WorkerWaitsFor(restOfTheStepDone);
    });
    user.stop();
    ASSERT_TRUE(answered);
    QTest::qWait(200);
    EXPECT_TRUE(window.Chart.Zoomed());
    // Let go as far as the toolkit knows too, as the user did: a chart's
    // moves would carry the button and take the pointer for dragging.
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    const double shownMin = window.Chart.BottomAxis()->Minimum(), shownMax = window.Chart.BottomAxis()->Maximum();
    if (c.Pan) {
      // Dragged right by toX - fromX of the axis: the data moved with it.
      EXPECT_NEAR(shownMin, min - (toX - fromX), 1e-9 * (max - min));
      EXPECT_NEAR(shownMax, max - (toX - fromX), 1e-9 * (max - min));
    } else {
      EXPECT_DOUBLE_EQ(shownMin, fromX);
      EXPECT_DOUBLE_EQ(shownMax, toX);
    }
  }
}

}  // namespace
}  // namespace workbench
