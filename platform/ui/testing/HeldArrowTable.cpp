// The held-arrow table's window, its moves and its reference column.
#include "platform/ui/testing/HeldArrowTable.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <qpa/qwindowsysteminterface.h>

#include <memory>
#include <sstream>

#include "platform/ui/testing/QueuedInput.h"
#include "platform/ui/testing/WaitUntil.h"

namespace ui {

namespace {

// A wait long against every repeat interval here (100 ms for the program's
// arrows, 150 ms for the spin box's): a repeat that went on would step in it
// several times, however busy the machine (its timers only come late).
constexpr int QuietMs = 600;

// The spin box's arrows as the user sees them: whether one is drawn down.
class TProbeSpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  bool DrawnDown() const {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return (option.state & QStyle::State_Sunken) != 0;
  }
  QPoint ArrowCentre(bool up) const {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QStyle::SubControl arrow = up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
    return style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, this).center();
  }
};

// The window a row runs in: a menu bar with a File menu, the control under
// test, a combo box that Tab reaches from it, and room elsewhere.
struct THost {
  std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
  QMenuBar* Menus = new QMenuBar(Window.get());
  QWidget* Place = new QWidget(Window.get());
  QComboBox* Combo = new QComboBox(Window.get());
  QLabel* Elsewhere = new QLabel("elsewhere", Window.get());

  THost() {
    Window->setWindowTitle("Held arrow");
    QMenu* file = Menus->addMenu("&File");
    file->addAction("Open");
    file->addAction("Save");
    Combo->addItems({"one", "two", "three"});
    auto* layout = new QVBoxLayout(Window.get());
    layout->setMenuBar(Menus);
    new QVBoxLayout(Place);
    layout->addWidget(Place);
    layout->addWidget(Combo);
    layout->addWidget(Elsewhere, 1);
    Window->resize(360, 260);
  }
  QWindow* Handle() const { return Window->windowHandle(); }
  QPoint InWindow(const QWidget& widget, QPoint local) const {
    return Window->mapFromGlobal(widget.mapToGlobal(local));
  }
};

void SpinBox(QWidget& place, THeldArrow& arrow) {
  auto* spin = new TProbeSpinBox(&place);
  spin->setRange(0, 100000);
  spin->setValue(50000);
  place.layout()->addWidget(spin);
  QObject::connect(spin, &QSpinBox::valueChanged, [&arrow] { ++arrow.Steps; });
  arrow.Widget = spin;
  arrow.Centre = [spin] { return spin->ArrowCentre(true); };
  arrow.DrawnDown = [spin] { return spin->DrawnDown(); };
}

const THeldArrowColumn SpinBoxColumn{"QSpinBox", SpinBox};

enum class TLetGo { OnTheArrow, ElsewhereInTheWindow, OutsideIt, AfterTheAnswerDraggedOntoTheArrow };

const TLetGo LetGos[] = {TLetGo::OnTheArrow, TLetGo::ElsewhereInTheWindow, TLetGo::OutsideIt,
                         TLetGo::AfterTheAnswerDraggedOntoTheArrow};

const char* Name(TLetGo letGo) {
  switch (letGo) {
    case TLetGo::OnTheArrow: return "let go on the arrow";
    case TLetGo::ElsewhereInTheWindow: return "let go elsewhere in the window";
    case TLetGo::OutsideIt: return "let go outside the window";
    case TLetGo::AfterTheAnswerDraggedOntoTheArrow: return "held on, dragged onto the arrow after";
  }
  return "";
}

void Deliver(int ms = 30) {
  QWindowSystemInterface::flushWindowSystemEvents();
  QTest::qWait(ms);
}

// The pointer moved to at with no button down, as a user moves it after
// letting go.
void QueueMove(QWindow* window, QPoint at) {
  QWindowSystemInterface::handleMouseEvent<TQueued>(window, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                                                    QEvent::MouseMove);
}

// The row of one column: what the user saw while the pointer was taken and
// after it, or why the row could not run.
std::string RunRow(const THeldArrowColumn& column, THeldArrowTaken taken, TLetGo letGo) {
  // Before the window, so that what counts its steps outlives the control.
  THeldArrow arrow;
  THost host;
  column.Make(*host.Place, arrow);
  QWidget other;
  other.setWindowTitle("Another window");
  other.resize(200, 100);
  if (taken == THeldArrowTaken::OtherWindow) {
    other.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&other));
  }
  host.Window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(host.Window.get()));
  host.Window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(host.Window.get()));
  QWindow* window = host.Handle();
  const QPoint onArrow = host.InWindow(*arrow.Widget, arrow.Centre());
  const QPoint elsewhere = host.InWindow(*host.Elsewhere, host.Elsewhere->rect().center());
  const QPoint outside(host.Window->width() + 120, host.Window->height() + 90);

  // Held until it repeats.
  QCursor::setPos(window->mapToGlobal(onArrow));
  QueuePress(window, onArrow);
  Deliver(0);
  if (!WaitUntil([&] { return arrow.Steps >= 2; }, 10000)) return "did not repeat";
  std::ostringstream seen;
  if (!arrow.DrawnDown()) seen << "held but drawn up; ";

  // The pointer taken.
  QPointer<QMessageBox> box;
  switch (taken) {
    case THeldArrowTaken::ModalBox:
      box = new QMessageBox(QMessageBox::Information, "Orvel", "A step's message", QMessageBox::Ok,
                            host.Window.get());
      box->setWindowModality(Qt::ApplicationModal);
      box->show();
      if (!WaitUntil([&] { return QApplication::activeModalWidget() == box; }, 5000)) return "no modal box";
      break;
    case THeldArrowTaken::Menu:
      QueueKey(window, Qt::Key_F, Qt::AltModifier, "f");
      Deliver(0);
      if (!WaitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 5000))
        return "no menu";
      break;
    case THeldArrowTaken::ComboList:
      // Tabbed to, unless the focus is there already: a button that takes
      // no focus leaves it where it was.
      for (int tabs = 0; !host.Combo->hasFocus(); ++tabs) {
        if (tabs == 8) return "no focus on the combo box";
        QueueKey(window, Qt::Key_Tab);
        Deliver(0);
      }
      QueueKey(window, Qt::Key_F4);
      Deliver(0);
      if (!WaitUntil([&] { return host.Combo->view()->isVisible(); }, 5000)) return "no list";
      break;
    case THeldArrowTaken::OtherWindow:
      other.activateWindow();
      if (!WaitUntil([&] { return other.isActiveWindow(); }, 5000)) return "the other window is not active";
      break;
    case THeldArrowTaken::Hidden: host.Window->hide(); break;
    case THeldArrowTaken::Disabled: host.Place->setEnabled(false); break;
  }
  Deliver();
  const int atTaking = arrow.Steps;
  QTest::qWait(QuietMs);
  switch (letGo) {
    case TLetGo::OnTheArrow: QueueRelease(window, onArrow); break;
    case TLetGo::ElsewhereInTheWindow: QueueRelease(window, elsewhere); break;
    case TLetGo::OutsideIt: QueueRelease(window, outside); break;
    case TLetGo::AfterTheAnswerDraggedOntoTheArrow: break;
  }
  Deliver();
  seen << "taken: " << arrow.Steps - atTaking << " steps, drawn " << (arrow.DrawnDown() ? "down" : "up");

  // The box answered, the popup escaped, the window back.
  switch (taken) {
    case THeldArrowTaken::ModalBox:
      if (box) QueueKey(box->windowHandle(), Qt::Key_Escape);
      Deliver(0);
      if (!WaitUntil([&] { return !box || !box->isVisible(); }, 5000)) return "the box stayed";
      break;
    case THeldArrowTaken::Menu:
    case THeldArrowTaken::ComboList:
      if (QWidget* popup = QApplication::activePopupWidget()) QueueKey(popup->windowHandle(), Qt::Key_Escape);
      Deliver(0);
      if (!WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 5000)) return "the popup stayed";
      break;
    case THeldArrowTaken::OtherWindow:
      host.Window->activateWindow();
      if (!WaitUntil([&] { return host.Window->isActiveWindow(); }, 5000)) return "not active again";
      break;
    case THeldArrowTaken::Hidden:
      host.Window->show();
      host.Window->activateWindow();
      if (!QTest::qWaitForWindowActive(host.Window.get())) return "not shown again";
      break;
    case THeldArrowTaken::Disabled: host.Place->setEnabled(true); break;
  }
  Deliver();
  const int atAnswer = arrow.Steps;
  if (letGo == TLetGo::AfterTheAnswerDraggedOntoTheArrow) {
    QueueDrag(window, elsewhere);
    QueueDrag(window, onArrow);
    Deliver(QuietMs);
    QueueRelease(window, onArrow);
    Deliver();
  }
  QTest::qWait(QuietMs);
  seen << "; after: " << arrow.Steps - atAnswer << " steps, drawn " << (arrow.DrawnDown() ? "down" : "up");
  // The user moves on; the next row starts afresh.
  QueueMove(window, elsewhere);
  Deliver();
  return seen.str();
}

}  // namespace

void THeldArrowTable::TearDown() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  TWindowTest::TearDown();
}

void THeldArrowTable::ExpectRowsOfASpinBox(std::span<const THeldArrowColumn> columns) {
  for (const TLetGo letGo : LetGos) {
    const std::string reference = RunRow(SpinBoxColumn, GetParam(), letGo);
    // The reference itself: held, it stopped when the pointer was taken.
    EXPECT_EQ(reference, "taken: 0 steps, drawn up; after: 0 steps, drawn up") << Name(letGo);
    for (const THeldArrowColumn& column : columns)
      EXPECT_EQ(RunRow(column, GetParam(), letGo), reference) << column.Name << ", " << Name(letGo);
  }
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

std::string HeldArrowRowName(const ::testing::TestParamInfo<THeldArrowTaken>& info) {
  switch (info.param) {
    case THeldArrowTaken::ModalBox: return "ModalBox";
    case THeldArrowTaken::Menu: return "MenuByKeyboard";
    case THeldArrowTaken::ComboList: return "ComboListByKeyboard";
    case THeldArrowTaken::OtherWindow: return "OtherWindowActivated";
    case THeldArrowTaken::Hidden: return "WindowHidden";
    case THeldArrowTaken::Disabled: return "FieldDisabled";
  }
  return "";
}

}  // namespace ui
