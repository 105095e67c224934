// An arrow held down, then the pointer taken from it (a modal box, a menu or
// a combo box's list opened by the keyboard, another window activated, the
// window hidden, the field disabled), let go somewhere, then the box answered,
// the popup escaped or the window or field back: on each of the program's arrows and on a stock QSpinBox in the
// same place, the steps while the pointer is taken and after it, and whether
// the arrow is drawn down then, row by row. The input is queued as the window
// system sends it.
// Covers: platform/ui/RepeatHold.cpp, analysis_ui/controls/SpinButtons.cpp,
// workbench/forms/Controls.cpp (the spin edit's arrows).
#include <gtest/gtest.h>

#include <QAbstractButton>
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

#include <cctype>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "analysis_ui/controls/MtxFloatEdit.h"
#include "analysis_ui/controls/SpinButtons.h"
#include "platform/ui/testing/QueuedInput.h"
#include "platform/ui/testing/WindowTest.h"
#include "workbench/forms/Controls.h"
#include "WorkbenchFixture.h"

// A namespace of its own: the test program compiles its sources as one.
namespace workbench::held_arrow_table {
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
// test, a combo box after it in the tab order, and room elsewhere.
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

// The arrow under test, placed in a host: where the pointer presses it,
// whether it is drawn down, and its steps so far.
struct TArrow {
  QWidget* Widget = nullptr;
  // In Widget, once the window has laid it out.
  std::function<QPoint()> Centre;
  std::function<bool()> DrawnDown;
  int Steps = 0;
};

struct TColumn {
  const char* Name;
  // Puts the control in place and fills arrow in.
  std::function<void(QWidget& place, TArrow& arrow)> Make;
};

void SpinBox(QWidget& place, TArrow& arrow, bool up) {
  auto* spin = new TProbeSpinBox(&place);
  spin->setRange(0, 100000);
  spin->setValue(50000);
  place.layout()->addWidget(spin);
  QObject::connect(spin, &QSpinBox::valueChanged, [&arrow] { ++arrow.Steps; });
  arrow.Widget = spin;
  arrow.Centre = [spin, up] { return spin->ArrowCentre(up); };
  arrow.DrawnDown = [spin] { return spin->DrawnDown(); };
}

void SpinEdit(QWidget& place, TArrow& arrow, bool up) {
  auto* edit = new TSpinEdit(&place, "Field", TInputRange{0, 99999}, 50000);
  place.layout()->addWidget(edit);
  QObject::connect(edit, &QLineEdit::textChanged, [&arrow] { ++arrow.Steps; });
  auto* button = edit->findChild<QAbstractButton*>(up ? "Field_Up" : "Field_Down");
  arrow.Widget = button;
  arrow.Centre = [button] { return button->rect().center(); };
  arrow.DrawnDown = [button] { return button->isDown(); };
}

void FloatEdit(QWidget& place, TArrow& arrow, bool up) {
  auto* edit = new analysis_ui::TMtxFloatEdit(&place);
  edit->SetIncrement("1");
  place.layout()->addWidget(edit);
  QObject::connect(edit, &QLineEdit::textChanged, [&arrow] { ++arrow.Steps; });
  QAbstractButton* button = up ? edit->Buttons()->UpButton() : edit->Buttons()->DownButton();
  arrow.Widget = button;
  arrow.Centre = [button] { return button->rect().center(); };
  arrow.DrawnDown = [button] { return button->isDown(); };
}

const TColumn SpinBoxColumn{"QSpinBox", [](QWidget& p, TArrow& a) { SpinBox(p, a, true); }};
const TColumn ProgramColumns[] = {
    {"spin edit up", [](QWidget& p, TArrow& a) { SpinEdit(p, a, true); }},
    {"spin edit down", [](QWidget& p, TArrow& a) { SpinEdit(p, a, false); }},
    {"complex edit up", [](QWidget& p, TArrow& a) { FloatEdit(p, a, true); }},
    {"complex edit down", [](QWidget& p, TArrow& a) { FloatEdit(p, a, false); }},
};

enum class TTaken { ModalBox, Menu, ComboList, OtherWindow, Hidden, Disabled };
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
  QWindowSystemInterface::handleMouseEvent<ui::TQueued>(window, at, window->mapToGlobal(at), Qt::NoButton,
                                                        Qt::NoButton, QEvent::MouseMove);
}

class HeldArrowTable : public ui::TWindowTest, public ::testing::WithParamInterface<TTaken> {
 protected:
  void TearDown() override {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    ui::TWindowTest::TearDown();
  }

  // The row of one column: what the user saw while the pointer was taken
  // and after it.
  std::string Run(const TColumn& column, TLetGo letGo) {
    THost host;
    TArrow arrow;
    column.Make(*host.Place, arrow);
    QWidget other;
    other.setWindowTitle("Another window");
    other.resize(200, 100);
    if (GetParam() == TTaken::OtherWindow) {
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
    ui::QueuePress(window, onArrow);
    Deliver(0);
    if (!WaitUntil([&] { return arrow.Steps >= 2; }, 10000)) return "did not repeat";
    std::ostringstream seen;
    if (!arrow.DrawnDown()) seen << "held but drawn up; ";

    // The pointer taken.
    QPointer<QMessageBox> box;
    switch (GetParam()) {
      case TTaken::ModalBox:
        box = new QMessageBox(QMessageBox::Information, "Orvel", "A step's message", QMessageBox::Ok,
                              host.Window.get());
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        if (!WaitUntil([&] { return QApplication::activeModalWidget() == box; }, 5000)) return "no modal box";
        break;
      case TTaken::Menu:
        ui::QueueKey(window, Qt::Key_F, Qt::AltModifier, "f");
        Deliver(0);
        if (!WaitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 5000))
          return "no menu";
        break;
      case TTaken::ComboList:
        ui::QueueKey(window, Qt::Key_Tab);
        ui::QueueKey(window, Qt::Key_F4);
        Deliver(0);
        if (!WaitUntil([&] { return host.Combo->view()->isVisible(); }, 5000)) return "no list";
        break;
      case TTaken::OtherWindow:
        other.activateWindow();
        if (!WaitUntil([&] { return other.isActiveWindow(); }, 5000)) return "the other window is not active";
        break;
      case TTaken::Hidden: host.Window->hide(); break;
      case TTaken::Disabled: host.Place->setEnabled(false); break;
    }
    Deliver();
    const int atTaking = arrow.Steps;
    QTest::qWait(QuietMs);
    switch (letGo) {
      case TLetGo::OnTheArrow: ui::QueueRelease(window, onArrow); break;
      case TLetGo::ElsewhereInTheWindow: ui::QueueRelease(window, elsewhere); break;
      case TLetGo::OutsideIt: ui::QueueRelease(window, outside); break;
      case TLetGo::AfterTheAnswerDraggedOntoTheArrow: break;
    }
    Deliver();
    seen << "taken: " << arrow.Steps - atTaking << " steps, drawn " << (arrow.DrawnDown() ? "down" : "up");

    // The box answered, the popup escaped, the window back.
    switch (GetParam()) {
      case TTaken::ModalBox:
        if (box) ui::QueueKey(box->windowHandle(), Qt::Key_Escape);
        Deliver(0);
        if (!WaitUntil([&] { return !box || !box->isVisible(); }, 5000)) return "the box stayed";
        break;
      case TTaken::Menu:
      case TTaken::ComboList:
        if (QWidget* popup = QApplication::activePopupWidget()) ui::QueueKey(popup->windowHandle(), Qt::Key_Escape);
        Deliver(0);
        if (!WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 5000)) return "the popup stayed";
        break;
      case TTaken::OtherWindow:
        host.Window->activateWindow();
        if (!WaitUntil([&] { return host.Window->isActiveWindow(); }, 5000)) return "not active again";
        break;
      case TTaken::Hidden:
        host.Window->show();
        host.Window->activateWindow();
        if (!QTest::qWaitForWindowActive(host.Window.get())) return "not shown again";
        break;
      case TTaken::Disabled: host.Place->setEnabled(true); break;
    }
    Deliver();
    const int atAnswer = arrow.Steps;
    if (letGo == TLetGo::AfterTheAnswerDraggedOntoTheArrow) {
      ui::QueueDrag(window, elsewhere);
      ui::QueueDrag(window, onArrow);
      Deliver(QuietMs);
      ui::QueueRelease(window, onArrow);
      Deliver();
    }
    QTest::qWait(QuietMs);
    seen << "; after: " << arrow.Steps - atAnswer << " steps, drawn " << (arrow.DrawnDown() ? "down" : "up");
    // The user moves on; the next row starts afresh.
    QueueMove(window, elsewhere);
    Deliver();
    return seen.str();
  }
};

TEST_P(HeldArrowTable, EachOfTheProgramsArrowsStopsAsASpinBoxDoes) {
  for (const TLetGo letGo : LetGos) {
    const std::string reference = Run(SpinBoxColumn, letGo);
    // The reference itself: held, it stopped when the pointer was taken.
    EXPECT_EQ(reference, "taken: 0 steps, drawn up; after: 0 steps, drawn up") << Name(letGo);
    for (const TColumn& column : ProgramColumns)
      EXPECT_EQ(Run(column, letGo), reference) << column.Name << ", " << Name(letGo);
  }
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

std::string RowName(const ::testing::TestParamInfo<TTaken>& info) {
  switch (info.param) {
    case TTaken::ModalBox: return "ModalBox";
    case TTaken::Menu: return "MenuByKeyboard";
    case TTaken::ComboList: return "ComboListByKeyboard";
    case TTaken::OtherWindow: return "OtherWindowActivated";
    case TTaken::Hidden: return "WindowHidden";
    case TTaken::Disabled: return "FieldDisabled";
  }
  return "";
}

// One suite a way of taking the pointer, so that each runs as a test of its own.
INSTANTIATE_TEST_SUITE_P(ModalBox, HeldArrowTable, ::testing::Values(TTaken::ModalBox), RowName);
INSTANTIATE_TEST_SUITE_P(Menu, HeldArrowTable, ::testing::Values(TTaken::Menu), RowName);
INSTANTIATE_TEST_SUITE_P(ComboList, HeldArrowTable, ::testing::Values(TTaken::ComboList), RowName);
INSTANTIATE_TEST_SUITE_P(OtherWindow, HeldArrowTable, ::testing::Values(TTaken::OtherWindow), RowName);
INSTANTIATE_TEST_SUITE_P(Hidden, HeldArrowTable, ::testing::Values(TTaken::Hidden), RowName);
INSTANTIATE_TEST_SUITE_P(Disabled, HeldArrowTable, ::testing::Values(TTaken::Disabled), RowName);

}  // namespace
}  // namespace workbench::held_arrow_table
