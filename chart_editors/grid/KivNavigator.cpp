// The navigator bar and its buttons.
//
// Tested by: chart_editors/tests/NavigatorTest.cpp,
// chart_editors/tests/NavigatorHeldButtonTableTest.cpp
#include "chart_editors/grid/KivNavigator.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <string>

#include "chart/canvas/KivGraphics.h"
#include "chart/core/KivConst.h"
#include "chart_editors/forms/EditorBitmaps.h"
#include "chart_editors/forms/EditorTexts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/RepeatHold.h"

namespace chart_editors {

// --- buttons ----------------------------------------------------------------

TKivNavButton::TKivNavButton(int index, QWidget* parent) : QAbstractButton(parent), FIndex(index) {
  // The buttons never take the keyboard focus; the bar takes it instead (when TabStop is on), and
  // the dotted focus mark shows which button Space will click.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
  // Qt's auto-repeat gives the pauses exactly and clicks only while the
  // button is down under the pointer; the hold ends as a spin box's does,
  // where Qt's alone would repeat on under a menu or a hidden window.
  setAutoRepeat(true);
  // With these pauses, a held button clicks once on the press, again after 400 ms, and then every
  // 100 ms while it stays down under the pointer.
  setAutoRepeatDelay(InitRepeatPause);
  setAutoRepeatInterval(RepeatPause);
  new ui::TRepeatHold(*this);
}

void TKivNavButton::SetGlyph(const QImage& glyph) {
  FGlyph = glyph;
  update();
}

void TKivNavButton::SetFocusMark(bool v) {
  if (FFocusMark == v) return;
  FFocusMark = v;
  update();
}

void TKivNavButton::mousePressEvent(QMouseEvent* event) {
  QAbstractButton::mousePressEvent(event);
  // The base press sets isDown only for a press that Qt accepts, so OnMouseDown fires only for
  // presses that can lead to a click. The bar uses it to move its focus mark to this button before
  // the click arrives.
  if (isDown() && OnMouseDown) OnMouseDown(*this);
}

void TKivNavButton::enterEvent(QEnterEvent* event) {
  FHover = true;
  update();
  QAbstractButton::enterEvent(event);
}

void TKivNavButton::leaveEvent(QEvent* event) {
  FHover = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void TKivNavButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  const bool down = isDown();
  // The panel is drawn sunken while the button is pressed and raised under the pointer; a disabled
  // button stays flat even when hovered.
  if (down || (FHover && isEnabled())) qDrawShadePanel(&p, r, palette(), down, 1);
  const int shift = down ? 1 : 0;
  if (!FGlyph.isNull()) {
    const int side = FGlyph.height();
    // The glyph holds two square pictures of its height side by side. For example, a 16-high glyph
    // gives the source (0,0,16,16) when enabled and (16,0,16,16) when disabled.
    const QRect source(isEnabled() ? 0 : side, 0, side, side);
    // The picture is centred and moves one pixel right and down while pressed. For example, a
    // 24×18 button with a 16-pixel picture draws at (4,1), or at (5,2) while down.
    const QPoint at((r.width() - side) / 2 + shift, (r.height() - side) / 2 + shift);
    p.drawImage(at, FGlyph, source);
  }
  if (FFocusMark) {
    p.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // The dotted rectangle is inset by 3 pixels at the top-left and 4 at the bottom-right. It
    // moves with the picture when the button is pressed.
    p.drawRect(r.adjusted(3 + shift, 3 + shift, -4 + shift, -4 + shift));
  }
}

// --- the bar ----------------------------------------------------------------

namespace {

// The button names the pictures are loaded by, in button order.
constexpr std::array<const char*, KivNavButtonCount> ButtonNames{"FIRST", "PRIOR", "NEXT", "LAST", "INSERT",
                                                                 "DELETE", "EDIT", "POST", "CANCEL"};
// The default hints, "First" ... "Cancel", in button order.
constexpr std::array<int, KivNavButtonCount> DefaultHints{txtNavFirst, txtNavPrior, txtNavNext,
                                                          txtNavLast,  txtNavInsert, txtNavDelete,
                                                          txtNavEdit,  txtNavPost,   txtNavCancel};

}  // namespace

TCustomKivNavigator::TCustomKivNavigator(QWidget* parent) : QFrame(parent) {
  // Auto-fill makes the Window colour that SetColor puts into the palette actually paint the
  // background.
  setAutoFillBackground(true);
  SetColor(chart::clBtnFace);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  CreateButtons();
  // The bar gets a starting size before its first layout. With the four shown buttons and no
  // frame, the layout gives each 241/4 = 60 pixels, then shrinks the bar to 240 unless a parent
  // layout sizes it.
  resize(241, 25);
  LayoutButtons();
  InitHints();
}

// The bar leaves the panel's listener list before it is destroyed.
TCustomKivNavigator::~TCustomKivNavigator() { SetPanel(nullptr); }

void TCustomKivNavigator::CreateButtons() {
  int x = 0;
  for (int i = 0; i < KivNavButtonCount; ++i) {
    auto* button = new TKivNavButton(i, this);
    button->setObjectName(QString("KivNav_") + ButtonNames[static_cast<std::size_t>(i)]);
    // This is only a provisional side-by-side placement; LayoutButtons replaces it.
    button->setGeometry(x, 0, MinButtonWidth, MinButtonHeight);
    x += MinButtonWidth;
    button->SetGlyph(LoadEditorBitmap(std::string("KivNav_") + ButtonNames[static_cast<std::size_t>(i)]));
    connect(button, &QAbstractButton::clicked, this, ui::Guarded([this, i] { BtnClick(i); }));
    button->OnMouseDown = [this](TKivNavButton& b) {
      SetFocusedButton(b.Index());
      // A mouse press moves the keyboard focus to the bar only when the bar is a tab stop and
      // enabled.
      if (TabStop() && isEnabled()) setFocus(Qt::MouseFocusReason);
    };
    button->installEventFilter(this);
    FButtons[static_cast<std::size_t>(i)] = button;
  }
  // Only first, prior, next and last start out shown. Showing another button later reaches
  // eventFilter and relays the bar.
  for (int i = nbInsert; i <= nbCancel; ++i) Buttons(i)->hide();
}

void TCustomKivNavigator::SetBorderStyle(TKivNavBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  if (v == nbsSingle) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
  } else {
    setFrameStyle(QFrame::NoFrame);
  }
  // Switching the frame changes frameWidth, and therefore the room left for the buttons.
  LayoutButtons();
}

void TCustomKivNavigator::SetColor(chart::TColor v) {
  FColor = v;
  QPalette p = palette();
  p.setColor(QPalette::Window, chart::ToQColor(v));
  setPalette(p);
}

void TCustomKivNavigator::SetHints(const QStringList& hints) {
  FHints = hints;
  InitHints();
}

void TCustomKivNavigator::InitHints() {
  for (int i = 0; i < KivNavButtonCount; ++i) {
    QString hint = QString::fromStdString(chart::KivMsg(DefaultHints[static_cast<std::size_t>(i)]));
    // A hint list shorter than the buttons, or with an empty entry, keeps the default hint for
    // those buttons.
    if (i < FHints.size() && !FHints[i].isEmpty()) hint = FHints[i];
    Buttons(i)->setToolTip(hint);
  }
}

void TCustomKivNavigator::SetPanel(chart::TCustomKivPanel* panel) {
  // Setting the same panel again does nothing. Otherwise the bar stops listening to the old panel
  // before it starts listening to the new one.
  if (panel == FPanel.Get()) return;
  if (FPanel) FPanel->RemoveListener(this);
  FPanel.Set(panel);
  if (panel != nullptr) panel->AddListener(this);
  EnableButtons();
}

void TCustomKivNavigator::BtnClick(int index) {
  // The buttons are re-enabled before OnButtonClicked runs.
  EnableButtons();
  if (OnButtonClicked) OnButtonClicked(*this, index);
}

int TCustomKivNavigator::VisibleButtons() const {
  // The count is never below 1, so LayoutButtons never divides by zero, even when every button is
  // hidden.
  return std::max<int>(1, static_cast<int>(std::count_if(FButtons.begin(), FButtons.end(),
                                                          [](const TKivNavButton* b) { return !b->isHidden(); })));
}

QSize TCustomKivNavigator::sizeHint() const {
  return {VisibleButtons() * 26 + 2 * frameWidth(), 25};
}

QSize TCustomKivNavigator::minimumSizeHint() const {
  return {VisibleButtons() * MinButtonWidth + 2 * frameWidth(), MinButtonHeight + 2 * frameWidth()};
}

bool TCustomKivNavigator::LaidOutByParent() const {
  const QWidget* parent = parentWidget();
  // The bar counts as laid out by its parent only when it is an item of the parent's layout. In
  // that case LayoutButtons must not change its width.
  return parent != nullptr && parent->layout() != nullptr && parent->layout()->indexOf(this) >= 0;
}

void TCustomKivNavigator::LayoutButtons() {
  // The resize calls below raise resizeEvent, which calls back in here; this flag stops that
  // re-entry.
  if (FLayingOut) return;
  FLayingOut = true;
  const int n = VisibleButtons();
  const int frame = frameWidth();
  const int minWidth = n * MinButtonWidth + 2 * frame, minHeight = MinButtonHeight + 2 * frame;
  // The bar never stays smaller than its visible buttons at their minimum size plus the frame.
  if (width() < minWidth || height() < minHeight) resize(std::max(width(), minWidth), std::max(height(), minHeight));
  const QRect client = contentsRect();
  const int w = client.width() / n;
  // Without a parent layout, the bar shrinks to a whole number of equal buttons, so spare is 0.
  // Spare is nonzero only when a layout fixes the width.
  if (!LaidOutByParent()) resize(n * w + 2 * frame, height());
  const int spare = contentsRect().width() - n * w;
  // The leftover pixels are spread by an error term. For example, with 4 buttons over 243 pixels,
  // w is 60 and spare is 3, and the error steps 2→−1→3→0→−3→1→−2→2. That gives widths 61, 60, 61,
  // 61, which total 243.
  int error = n / 2;
  int x = client.left();
  for (TKivNavButton* button : FButtons) {
    if (button->isHidden()) {
      // A hidden button is parked just beyond the right edge, out of the laid-out row.
      button->move(width() + 1, client.top());
      continue;
    }
    int extra = 0;
    error -= spare;
    if (error < 0) {
      extra = 1;
      error += n;
    }
    button->setGeometry(x, client.top(), w + extra, client.height());
    x += w + extra;
  }
  FLayingOut = false;
}

bool TCustomKivNavigator::eventFilter(QObject* watched, QEvent* event) {
  // A button shown or hidden changes the share of the others.
  if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
      std::find(FButtons.begin(), FButtons.end(), watched) != FButtons.end())
    LayoutButtons();
  return QFrame::eventFilter(watched, event);
}

void TCustomKivNavigator::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  LayoutButtons();
}

void TCustomKivNavigator::SetFocusedButton(int index) {
  if (index == FFocusedButton) return;
  FFocusedButton = index;
  ShowFocusMark();
}

void TCustomKivNavigator::ShowFocusMark() {
  // A button shows the mark only while the bar itself holds the focus, so focusIn and focusOut
  // repaint it.
  for (TKivNavButton* button : FButtons) button->SetFocusMark(hasFocus() && button->Index() == FFocusedButton);
}

void TCustomKivNavigator::keyPressEvent(QKeyEvent* event) {
  ui::RunGuarded([&] {
    const auto visible = [this](int i) { return !Buttons(i)->isHidden(); };
    switch (event->key()) {
      case Qt::Key_Space:
        // Space clicks the marked button only when that button is enabled.
        if (Buttons(FFocusedButton)->isEnabled()) Buttons(FFocusedButton)->click();
        return;
      case Qt::Key_Left:
        // The arrow keys skip hidden buttons, and the mark stays put when no visible button lies
        // in that direction.
        for (int i = FFocusedButton - 1; i >= 0; --i)
          if (visible(i)) return SetFocusedButton(i);
        return;
      case Qt::Key_Right:
        for (int i = FFocusedButton + 1; i < KivNavButtonCount; ++i)
          if (visible(i)) return SetFocusedButton(i);
        return;
      default:
        // All other keys, Tab included, go on to QFrame.
        QFrame::keyPressEvent(event);
    }
  });
}

void TCustomKivNavigator::focusInEvent(QFocusEvent* event) {
  QFrame::focusInEvent(event);
  ShowFocusMark();
}

void TCustomKivNavigator::focusOutEvent(QFocusEvent* event) {
  QFrame::focusOutEvent(event);
  ShowFocusMark();
}

void TCustomKivNavigator::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  // Enabling or disabling the whole bar lets EnableButtons recompute each button's state.
  if (event->type() == QEvent::EnabledChange) ui::RunGuarded([this] { EnableButtons(); });
}

}  // namespace chart_editors
