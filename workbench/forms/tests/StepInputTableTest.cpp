// What a user does with Qt's own controls, input queued as the window system
// sends it, in a plain Qt window and in a window of the program's, with no
// step and during a step: the program's result is the plain window's, row by
// row, and what Qt's control does.
// Covers: BackgroundStep.cpp (the program holds no input during a step).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>
#include <cctype>
#include <iterator>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/testing/QueuedInput.h"
#include "workbench/forms/BackgroundStep.h"
#include "WorkbenchFixture.h"

namespace workbench {
namespace {

// The page a row's controls sit on, in its host window, and the host's
// window-system window.
struct TPage {
  // The widget each row adds its controls to through its layout.
  QWidget* Page;
  // The top-level window's window-system window; rows queue their input to it, in its coordinates.
  QWindow* Window;
  // A point of widget (its centre by default) in the window's coordinates.
  QPoint At(const QWidget& widget, std::optional<QPoint> local = std::nullopt) const {
    // Goes through global coordinates, so the widget may sit at any depth. Example: a widget's
    // local (20,10) at global (320,210), with the window's origin at global (250,150), gives
    // (70,60).
    return Window->mapFromGlobal(widget.mapToGlobal(local.value_or(widget.rect().center())));
  }
  // The input queued so far delivered, and the event loop turned for ms.
  static void Deliver(int ms = 30) {
    // Hands the queued window-system events to Qt at once; qWait then lets timers, posted events
    // and repaints run for ms.
    QWindowSystemInterface::flushWindowSystemEvents();
    QTest::qWait(ms);
  }
};

// One case of the table: a label for messages and test names, the result a plain window gives, and
// the actions.
struct TRow {
  const char* Name;
  std::string Expected;
  // Builds the row's controls on page and acts on them as a user does; what
  // came of it.
  std::function<std::string(TPage& page)> Act;
};

// A menu that runs a loop of its own (QMenu::exec): once it shows, the
// pointer moves onto its item and lets go there, from a timer of that loop.
void OnceShownChoose(TPage& p, const std::function<QMenu*()>& shown, int item, Qt::MouseButton button) {
  // Parented to the page, so the timer goes with the page even if the menu never shows.
  auto* timer = new QTimer(p.Page);
  // QMenu::exec blocks in its own loop, but that loop still fires timers, so the choice is made
  // from here, every 20 ms.
  QObject::connect(timer, &QTimer::timeout, timer, [&p, shown, item, button, timer] {
    QMenu* menu = shown();
    // Not shown yet: keep polling.
    if (menu == nullptr || !menu->isVisible()) return;
    timer->stop();
    const QPoint onItem = p.At(*menu, menu->actionGeometry(menu->actions().at(item)).center());
    QWindow* target = menu->windowHandle();
    // The popup is a top-level window of its own, so the point goes from host coordinates to
    // global coordinates and then into the menu's window.
    const QPoint local = target->mapFromGlobal(p.Window->mapToGlobal(onItem));
    // The move comes before the release so the menu sees the pointer over the item when the button
    // lets go.
    ui::QueueDrag(target, local, button);
    ui::QueueRelease(target, local, button);
    // deleteLater, not delete, because the timer's own slot is still running.
    timer->deleteLater();
  });
  timer->start(20);
}

// A press held on a DelayedPopup button opens its menu after a delay. The release then lands on
// item 1 ("Second") in the menu, not on the button, so a plain window gives "Second menu closed"
// and no "clicked".
std::string ToolButtonDelayedMenu(TPage& p) {
  auto* button = new QToolButton(p.Page);
  button->setText("Tool");
  button->setPopupMode(QToolButton::DelayedPopup);
  auto* menu = new QMenu(button);
  std::string what;
  QObject::connect(menu->addAction("First"), &QAction::triggered, [&] { what += "First "; });
  QObject::connect(menu->addAction("Second"), &QAction::triggered, [&] { what += "Second "; });
  button->setMenu(menu);
  QObject::connect(button, &QToolButton::clicked, [&] { what += "clicked "; });
  p.Page->layout()->addWidget(button);
  TPage::Deliver();
  OnceShownChoose(p, [menu] { return menu; }, 1, Qt::LeftButton);
  // Only a press: the button is still held when the menu opens.
  ui::QueuePress(p.Window, p.At(*button));
  TPage::Deliver();
  // Waits up to 3 s for either the action or the click to be noted.
  WaitUntil([&] { return !what.empty(); }, 3000);
  TPage::Deliver(100);
  return what + (menu->isVisible() ? "menu open" : "menu closed");
}

// A press opens the list. A drag onto "three" and a release there choose it and close the list:
// "three list closed".
std::string ComboDraggedOntoAnItem(TPage& p) {
  auto* combo = new QComboBox(p.Page);
  combo->addItems({"one", "two", "three"});
  p.Page->layout()->addWidget(combo);
  TPage::Deliver();
  ui::QueuePress(p.Window, p.At(*combo));
  TPage::Deliver(100);
  QAbstractItemView* list = combo->view();
  // A result that differs from every expected one, so the row fails and says why.
  if (!list->isVisible()) return "the list did not open";
  // Row 2 of the model is "three"; its rect is in the viewport's coordinates.
  const QPoint onThree = p.At(*list->viewport(), list->visualRect(combo->model()->index(2, 0)).center());
  ui::QueueDrag(p.Window, onThree);
  TPage::Deliver();
  ui::QueueRelease(p.Window, onThree);
  TPage::Deliver(100);
  return combo->currentText().toStdString() + (list->isVisible() ? " list open" : " list closed");
}

// Under ActionsContextMenu the field's own actions make its context menu. A right press and
// release open it, and item 1 ("Paste") is chosen in it.
std::string ContextMenuItem(TPage& p) {
  auto* field = new QLineEdit(p.Page);
  p.Page->layout()->addWidget(field);
  field->setContextMenuPolicy(Qt::ActionsContextMenu);
  std::string what;
  for (const char* name : {"Copy", "Paste"}) {
    auto* action = new QAction(name, field);
    // name is captured by value; it points to a string literal.
    QObject::connect(action, &QAction::triggered, [&what, name] { what += std::string(name) + " "; });
    field->addAction(action);
  }
  TPage::Deliver();
  const QPoint at = p.At(*field);
  // The context menu has no handle here, so it is found as the active popup.
  OnceShownChoose(p, [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 1, Qt::LeftButton);
  ui::QueuePress(p.Window, at, Qt::RightButton);
  ui::QueueRelease(p.Window, at, Qt::RightButton);
  TPage::Deliver(100);
  WaitUntil([&] { return !what.empty(); }, 3000);
  TPage::Deliver(100);
  return what + (QApplication::activePopupWidget() != nullptr ? "menu open" : "menu closed");
}

// Rows 1 to 3 start selected. A plain window keeps all three while the button is down on row 2 and
// narrows to row 2 alone at the release: "pressed {123} released {2}".
std::string ExtendedSelectionPressedOnASelectedRow(TPage& p) {
  auto* list = new QListWidget(p.Page);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (int i = 0; i < 5; ++i) list->addItem("row " + QString::number(i));
  // Selection is set before the widget is shown, so no input takes part in it.
  for (int i = 1; i <= 3; ++i) list->item(i)->setSelected(true);
  p.Page->layout()->addWidget(list);
  TPage::Deliver();
  const QPoint onTwo = p.At(*list->viewport(), list->visualItemRect(list->item(2)).center());
  ui::QueuePress(p.Window, onTwo);
  TPage::Deliver();
  std::string during;
  for (int i = 0; i < 5; ++i)
    if (list->item(i)->isSelected()) during += std::to_string(i);
  ui::QueueRelease(p.Window, onTwo);
  TPage::Deliver();
  std::string after;
  for (int i = 0; i < 5; ++i)
    if (list->item(i)->isSelected()) after += std::to_string(i);
  return "pressed {" + during + "} released {" + after + "}";
}

std::string SplitterDragged(TPage& p) {
  auto* splitter = new QSplitter(Qt::Horizontal, p.Page);
  // Without opaque resize the panes keep their sizes until the release, so only the release
  // position counts.
  splitter->setOpaqueResize(false);
  splitter->addWidget(new QWidget);
  splitter->addWidget(new QWidget);
  splitter->setMinimumHeight(60);
  p.Page->layout()->addWidget(splitter);
  TPage::Deliver();
  // Set once the splitter is laid out, so both panes start at 150.
  splitter->setSizes({150, 150});
  TPage::Deliver();
  const int before = splitter->sizes().at(0);
  QSplitterHandle* handle = splitter->handle(1);
  const QPoint from = p.At(*handle);
  ui::QueuePress(p.Window, from);
  // Four moves of 10 px each, as a pointer sends them, ending 40 px right of the handle's centre.
  for (int dx = 10; dx <= 40; dx += 10) ui::QueueDrag(p.Window, from + QPoint(dx, 0));
  ui::QueueRelease(p.Window, from + QPoint(40, 0));
  TPage::Deliver();
  return "moved " + std::to_string(splitter->sizes().at(0) - before);
}

// A middle release pastes the window system's selection at one end of the text. Where the
// clipboard has no selection the text must stay "abc", and both checks still match.
std::string MiddleReleaseOnALineEdit(TPage& p) {
  auto* field = new QLineEdit("abc", p.Page);
  p.Page->layout()->addWidget(field);
  TPage::Deliver();
  const QPoint at = p.At(*field);
  ui::QueuePress(p.Window, at, Qt::MiddleButton);
  ui::QueueRelease(p.Window, at, Qt::MiddleButton);
  TPage::Deliver();
  // The window system's selection, as Qt pastes it on a middle release.
  const QString selection = QGuiApplication::clipboard()->supportsSelection()
                                ? QGuiApplication::clipboard()->text(QClipboard::Selection)
                                : QString();
  // Either end is accepted, since where the paste goes depends on where the click puts the text
  // cursor.
  return field->text() == "abc" + selection || field->text() == selection + "abc" ? "as Qt pastes it" : "other";
}

std::string SpinArrowHeldAndLetGo(TPage& p) {
  auto* spin = new QSpinBox(p.Page);
  spin->setRange(0, 1000);
  p.Page->layout()->addWidget(spin);
  TPage::Deliver();
  // The style places the up arrow, so its rect is asked of the spin's own style with an option
  // that shows it enabled.
  QStyleOptionSpinBox option;
  option.initFrom(spin);
  option.subControls = QStyle::SC_SpinBoxUp;
  option.buttonSymbols = spin->buttonSymbols();
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled;
  const QRect up = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
  const QPoint at = p.At(*spin, up.center());
  ui::QueuePress(p.Window, at);
  // No wait here, so the 900 ms hold starts right at the press.
  TPage::Deliver(0);
  QTest::qWait(900);
  ui::QueueRelease(p.Window, at);
  TPage::Deliver();
  const int atRelease = spin->value();
  QTest::qWait(300);
  // At least 3 steps in 900 ms means auto-repeat ran. No change in the 300 ms after the release
  // means it stopped there.
  return std::string(atRelease >= 3 ? "repeated" : "did not repeat") +
         (spin->value() == atRelease ? ", stopped at the release" : ", went on");
}

// Each Expected is what a plain Qt window gives. The test parameter indexes this table.
const TRow Rows[] = {
    {"tool button's delayed menu", "Second menu closed", ToolButtonDelayedMenu},
    {"combo box dragged onto an item", "three list closed", ComboDraggedOntoAnItem},
    {"context menu", "Paste menu closed", ContextMenuItem},
    {"extended selection pressed on a selected row", "pressed {123} released {2}",
     ExtendedSelectionPressedOnASelectedRow},
    {"splitter dragged", "moved 40", SplitterDragged},
    {"middle release on a line edit", "as Qt pastes it", MiddleReleaseOnALineEdit},
    {"spin arrow held and let go", "repeated, stopped at the release", SpinArrowHeldAndLetGo},
};

enum class THost { Plain, Program };

class StepInputTable : public TWorkbenchTest, public ::testing::WithParamInterface<int> {
 protected:
  // The row in a fresh page of the host, with a step of the host's window
  // (the program's main window for a plain one) under way when step.
  std::string Run(const TRow& row, THost host, bool step) {
    // For a plain host the unique_ptr owns the page until Run returns; in the program's window it
    // is released to the MDI area, which owns it from then on.
    auto page = std::make_unique<QWidget>();
    page->setLayout(new QVBoxLayout);
    page->resize(420, 320);
    QWidget* stepWindow = FMain.get();
    // QPointer turns null if the subwindow is deleted, so the later close is skipped then.
    QPointer<QMdiSubWindow> child;
    if (host == THost::Program) {
      child = FMain->MDIClient->addSubWindow(page.release());
      child->resize(440, 360);
      child->show();
      stepWindow = child;
    } else {
      page->show();
    }
    QWidget& shown = host == THost::Program ? *child->widget() : *page;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.window()));
    shown.window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(shown.window()));
    // Shared with the step's worker thread, hence atomic.
    std::atomic<bool> release{false}, started{false};
    if (step) {
      // The worker spins until the test releases it, a stop is asked for or 20 s pass, so the step
      // lasts the whole row.
      StartStep(
          *stepWindow, FDialogs,
          [&](std::stop_token stop, TUserMessages&) {
            started = true;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!release.load() && !stop.stop_requested() && std::chrono::steady_clock::now() < end)
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
          },
          [] {});
      EXPECT_TRUE(WaitUntil([&] { return started.load(); }, 5000));
      // The progress bar is up too.
      QTest::qWait(350);
    }
    TPage p{&shown, shown.window()->windowHandle()};
    std::string result = row.Act(p);
    if (step) {
      // The step must still run after the row, or the row did not run during it. release then lets
      // the worker end.
      EXPECT_TRUE(StepRunning()) << row.Name << ": the step ended during the row";
      release = true;
      EXPECT_TRUE(WaitForSteps());
    }
    // Whatever popup the row left is closed before the next.
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // The plain page is destroyed by its unique_ptr when Run returns; the program's subwindow is
    // closed here.
    if (child) child->close();
    QTest::qWait(20);
    return result;
  }
};

// The plain window without a step sets the baseline, checked against Expected. The other three
// cases are compared with that baseline, so a failure names the host and whether a step ran.
TEST_P(StepInputTable, TheProgramsWindowsAnswerAsAPlainQtWindowStepOrNoStep) {
  StartWorkbench();
  const TRow& row = Rows[GetParam()];
  const std::string plain = Run(row, THost::Plain, false);
  EXPECT_EQ(plain, row.Expected) << row.Name << " (plain window)";
  for (const THost host : {THost::Plain, THost::Program})
    for (const bool step : {false, true}) {
      // That case is the baseline already run.
      if (host == THost::Plain && !step) continue;
      EXPECT_EQ(Run(row, host, step), plain) << row.Name << (host == THost::Program ? " (program's window" : " (plain window")
                                             << (step ? ", during a step)" : ")");
    }
  // No case may make the program show a message.
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// One test per row, with the row's index as parameter.
INSTANTIATE_TEST_SUITE_P(Rows, StepInputTable, ::testing::Range(0, static_cast<int>(std::size(Rows))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name;
                           // gtest names allow only letters, digits and underscores, so only
                           // alphanumerics are kept: "splitter dragged" becomes "splitterdragged".
                           for (const char c : std::string(Rows[info.param].Name))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
}  // namespace workbench
