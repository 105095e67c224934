// The repeating speed button and the up/down pair.
//
// Tested by: analysis_ui/tests/MtxFloatEditTest.cpp,
// workbench/forms/tests/SpectrumLongStepsTest.cpp (held during a step),
// workbench/forms/tests/HeldArrowTableTest.cpp (the hold's end against a spin box's)
#include "analysis_ui/controls/SpinButtons.h"

#include <algorithm>
#include <exception>

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/Guarded.h"
#include "platform/ui/RepeatHold.h"

namespace analysis_ui {

// Each row r draws a centred run of 2·half+1 black pixels around column 3. Up: row 0 has half 0
// (only x=3), row 3 has half 3 (x 0..6), a triangle pointing up; down reverses the rows.
QPixmap DefaultSpinGlyph(bool up) {
  QImage image(7, 4, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int row = 0; row < 4; ++row) {
    const int half = up ? row : 3 - row;  // the triangle's half width on this row
    for (int x = 3 - half; x <= 3 + half; ++x) image.setPixel(x, row, qRgb(0, 0, 0));
  }
  return QPixmap::fromImage(image);
}

TTimerSpeedButton::TTimerSpeedButton(QWidget* parent) : QAbstractButton(parent) {
  // With NoFocus a click never takes the keyboard focus; the pair decides where focus goes.
  setFocusPolicy(Qt::NoFocus);
  // Qt's auto-repeat gives the delay and the rate exactly; the hold ends as
  // a spin box's does, where Qt's alone would repeat on.
  setAutoRepeatDelay(400);
  setAutoRepeatInterval(100);
  new ui::TRepeatHold(*this);
  connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TTimerSpeedButton::SetTimeBtnState(unsigned state) {
  // The XOR picks out a change of the tbAllowTimer bit alone. Going from 0 to 2 switches the
  // repeat on; going from 2 to 3 (adding the focus rectangle) gives (3^2)&2 = 0, so a repeat
  // turned off by a failed click stays off.
  if (((state ^ FTimeBtnState) & tbAllowTimer) != 0) setAutoRepeat((state & tbAllowTimer) != 0);
  FTimeBtnState = state;
  update();
}

void TTimerSpeedButton::SetGlyph(const QPixmap& glyph) {
  FGlyph = glyph;
  update();
}

void TTimerSpeedButton::SetNumGlyphs(int count) {
  // E.g. 0 becomes 1 and 6 becomes 4; paintEvent divides the glyph width by this count.
  FNumGlyphs = std::clamp(count, 1, 4);
  update();
}

QSize TTimerSpeedButton::sizeHint() const { return QSize(15, 10); }

void TTimerSpeedButton::mousePressEvent(QMouseEvent* event) {
  const bool allow = (FTimeBtnState & tbAllowTimer) != 0;
  // Runs before Qt's own press handling starts the repeat timer, so each new press turns back on a
  // repeat that Click switched off.
  if (autoRepeat() != allow) setAutoRepeat(allow);
  QAbstractButton::mousePressEvent(event);
}

void TTimerSpeedButton::Click() {
  if (!OnClick) return;
  try {
    OnClick();
  } catch (...) {
    // A step that fails would fail again ten times a second.
    setAutoRepeat(false);
    ui::ShowException(std::current_exception());
  }
}

void TTimerSpeedButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  const QRect r = rect();
  const bool down = isDown();
  painter.fillRect(r, pal.color(QPalette::Button));
  // A raised bevel, sunken while pressed.
  const QColor light = pal.color(down ? QPalette::Dark : QPalette::Light);
  const QColor dark = pal.color(down ? QPalette::Light : QPalette::Dark);
  painter.setPen(light);
  painter.drawLine(r.topLeft(), r.topRight());
  painter.drawLine(r.topLeft(), r.bottomLeft());
  painter.setPen(dark);
  painter.drawLine(r.bottomLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomRight());

  QPixmap glyph = FGlyph;
  if (!glyph.isNull() && FNumGlyphs > 1) {
    // Pictures side by side: up, disabled, down.
    const int w = glyph.width() / FNumGlyphs;
    int frame = 0;
    if (!isEnabled() && FNumGlyphs > 1)
      frame = 1;
    else if (down && FNumGlyphs > 2)
      frame = 2;
    glyph = glyph.copy(frame * w, 0, w, glyph.height());
  } else if (!glyph.isNull() && !isEnabled()) {
    // The picture's shape in the colour of disabled text.
    QPixmap tinted(glyph.size());
    tinted.fill(Qt::transparent);
    QPainter tint(&tinted);
    tint.drawPixmap(0, 0, glyph);
    // SourceIn keeps the glyph's alpha and replaces its colours, so the shape comes out in one
    // flat colour.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(tinted.rect(), pal.color(QPalette::Disabled, QPalette::ButtonText));
    tint.end();
    glyph = tinted;
  }
  // The glyph and the focus rectangle move one pixel down-right while pressed, together with the
  // sunken bevel.
  const QPoint shift = down ? QPoint(1, 1) : QPoint(0, 0);
  if (!glyph.isNull()) {
    // Dividing by the device pixel ratio centres a high-DPI pixmap by its logical size.
    const QSize size = glyph.size() / glyph.devicePixelRatio();
    painter.drawPixmap(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2) + shift, size),
                       glyph);
  }
  if ((FTimeBtnState & tbFocusRect) != 0) {
    // Inset by 3 pixels on every side; a button narrower or lower than 7 pixels gives an invalid
    // rectangle and no focus mark. At 15 x 10 the mark is 9 x 4 at (3,3).
    const QRect focus = r.adjusted(3, 3, -3, -3).translated(shift);
    if (focus.isValid()) {
      painter.setPen(QPen(pal.color(QPalette::WindowText), 1, Qt::DotLine));
      painter.drawRect(focus.adjusted(0, 0, -1, -1));
    }
  }
}

TUDButton::TUDButton(QWidget* parent)
    : QWidget(parent),
      FUpButton(new TTimerSpeedButton(this)),
      FDownButton(new TTimerSpeedButton(this)),
      FFocusedButton(FUpButton) {
  setFocusPolicy(Qt::NoFocus);
  FUpButton->setObjectName("UpButton");
  FDownButton->setObjectName("DownButton");
  for (TTimerSpeedButton* button : {FUpButton, FDownButton}) {
    // Raising the bit from 0 switches the button's auto-repeat on.
    button->SetTimeBtnState(TTimerSpeedButton::tbAllowTimer);
    button->installEventFilter(this);
    // Both buttons route through BtnClick, which tells them apart by pointer.
    button->OnClick = [this, button] { BtnClick(button); };
  }
  // Null pictures install the default triangles, each as a single picture.
  SetUpGlyph(QPixmap());
  SetDownGlyph(QPixmap());
  setMinimumWidth(15);
  // resizeEvent splits the 25-pixel height: half = 12, so the up button gets 12 rows and the down
  // button 13.
  resize(20, 25);
}

void TUDButton::SetUpGlyph(const QPixmap& glyph) {
  FUpButton->SetGlyph(glyph.isNull() ? DefaultSpinGlyph(true) : glyph);
  // A real picture keeps the current NumGlyphs, so a strip of several pictures needs its count set
  // separately.
  if (glyph.isNull()) FUpButton->SetNumGlyphs(1);
}

void TUDButton::SetDownGlyph(const QPixmap& glyph) {
  FDownButton->SetGlyph(glyph.isNull() ? DefaultSpinGlyph(false) : glyph);
  if (glyph.isNull()) FDownButton->SetNumGlyphs(1);
}

void TUDButton::BtnClick(TTimerSpeedButton* button) {
  // Any button other than the down button counts as up.
  if (button == FDownButton) {
    if (OnDownClick) OnDownClick();
  } else if (OnUpClick) {
    OnUpClick();
  }
}

bool TUDButton::CanTakeFocus(const QWidget* control) const {
  return control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus;
}

void TUDButton::BtnMouseDown(TTimerSpeedButton* button) {
  SetFocusBtn(button);
  // The focus rectangle moves first. The keyboard focus goes to FocusControl when it is enabled,
  // visible and takes Tab focus; otherwise the pair takes it, but only when it is itself a tab
  // stop.
  if (FFocusControl != nullptr && CanTakeFocus(FFocusControl) && (FFocusControl->focusPolicy() & Qt::TabFocus) &&
      !FFocusControl->hasFocus()) {
    FFocusControl->setFocus(Qt::MouseFocusReason);
  } else if (TabStop() && CanTakeFocus(this) && !hasFocus()) {
    setFocus(Qt::MouseFocusReason);
  }
}

void TUDButton::SetFocusBtn(TTimerSpeedButton* button) {
  // With TabStop false (the default) this returns at once, so the mark stays on the up button.
  if (!TabStop() || !CanTakeFocus(this) || button == FFocusedButton) return;
  FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() & ~TTimerSpeedButton::tbFocusRect);
  FFocusedButton = button;
  if (hasFocus()) FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() | TTimerSpeedButton::tbFocusRect);
}

bool TUDButton::eventFilter(QObject* watched, QEvent* event) {
  // An event filter sees the press before the button's own mousePressEvent, so focus moves before
  // Qt's press handling and the click. The event is passed on, so the button still gets the press.
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      (watched == FUpButton || watched == FDownButton))
    ui::RunGuarded([&] { BtnMouseDown(static_cast<TTimerSpeedButton*>(watched)); });
  return QWidget::eventFilter(watched, event);
}

void TUDButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // These keys reach the pair only while it holds the focus, which needs TabStop; Up and Down
    // move the mark before clicking.
    case Qt::Key_Space: ui::RunGuarded([&] { BtnClick(FFocusedButton); }); return;
    case Qt::Key_Up:
      SetFocusBtn(FUpButton);
      ui::RunGuarded([&] { BtnClick(FUpButton); });
      return;
    case Qt::Key_Down:
      SetFocusBtn(FDownButton);
      ui::RunGuarded([&] { BtnClick(FDownButton); });
      return;
    default: QWidget::keyPressEvent(event);
  }
}

void TUDButton::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() | TTimerSpeedButton::tbFocusRect);
}

void TUDButton::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() & ~TTimerSpeedButton::tbFocusRect);
}

void TUDButton::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The lower button takes the odd pixel, so the two halves always fill the full height.
  const int half = height() / 2;
  FUpButton->setGeometry(0, 0, width(), half);
  FDownButton->setGeometry(0, half, width(), height() - half);
}

}  // namespace analysis_ui
