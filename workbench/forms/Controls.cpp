// The spin edit and the radio group of the workbench's windows.
// Tested by: tests/GeneratorInputsTest.cpp, tests/StepInputTableTest.cpp (an arrow held during a step)
#include "workbench/forms/Controls.h"

#include <functional>
#include <tuple>
#include <utility>

#include <QAction>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>


namespace workbench {

namespace {

// An arrow of the spin edit: a click steps once, and held down it steps on
// by itself, as a toolkit's auto-repeating button does (dragged off it rests,
// and back on it waits its first delay again), step or no step.
class TSpinArrow : public QToolButton {
 public:
  TSpinArrow(QWidget* parent, std::function<void()> step)
      : QToolButton(parent), FStep(std::move(step)), FRepeat(new QTimer(this)) {
    FRepeat->setObjectName("RepeatTimer");
    connect(this, &QToolButton::clicked, this, [this] { FStep(); });
    connect(FRepeat, &QTimer::timeout, this, [this] { Repeat(); });
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QToolButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isDown()) return;
    FHeld = true;
    FRepeat->start(autoRepeatDelay());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const bool wasDown = isDown();
    QToolButton::mouseMoveEvent(event);
    if (!FHeld || isDown() == wasDown) return;
    if (isDown())
      FRepeat->start(autoRepeatDelay());
    else
      FRepeat->stop();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) LetGo();
    QToolButton::mouseReleaseEvent(event);
  }
  void hideEvent(QHideEvent* event) override {
    // A hidden button takes no release either, and the toolkit would show it
    // again still down.
    LetGo();
    if (isDown()) setDown(false);
    QToolButton::hideEvent(event);
  }
  void changeEvent(QEvent* event) override {
    // A disabled button takes no release.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) LetGo();
    QToolButton::changeEvent(event);
  }

 private:
  void LetGo() {
    FHeld = false;
    FRepeat->stop();
  }

  void Repeat() {
    // Up while held (dragged off) it rests until it is back on the arrow.
    if (!isDown()) {
      FRepeat->stop();
      return;
    }
    FRepeat->start(autoRepeatInterval());
    FStep();
  }

  std::function<void()> FStep;
  QTimer* FRepeat;
  bool FHeld = false;
};

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent, const QString& name, TInputRange range, int value)
    : QLineEdit(parent),
      FRange(range),
      FUp(new TSpinArrow(this, [this] { Step(1); })),
      FDown(new TSpinArrow(this, [this] { Step(-1); })) {
  setObjectName(name);
  for (auto [button, arrow, delta] : {std::tuple{FUp, Qt::UpArrow, 1}, std::tuple{FDown, Qt::DownArrow, -1}}) {
    button->setObjectName(name + (delta > 0 ? "_Up" : "_Down"));
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
  }
  setTextMargins(0, 0, 16, 0);
  // The ranges are of counts and periods, none below 0.
  setMaxLength(static_cast<int>(QString::number(range.Max).size()));
  SetValue(value);
}

int TSpinEdit::Value() const {
  bool ok = false;
  const int value = Text().trimmed().toInt(&ok);
  return ok ? FRange.Clamp(value) : FRange.Min;
}

void TSpinEdit::SetValue(int value) { SetText(QString::number(FRange.Clamp(value))); }

void TSpinEdit::Step(int delta) {
  if (isReadOnly() || !isEnabled()) return;
  SetValue(Value() + delta);
}

void TSpinEdit::Settle() {
  const QString value = QString::number(Value());
  if (Text() != value) SetText(value);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (LeavesTheField(event)) Settle();
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    Step(event->key() == Qt::Key_Up ? 1 : -1);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TSpinEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  const int half = height() / 2;
  FUp->setGeometry(width() - 16, 0, 16, half);
  FDown->setGeometry(width() - 16, half, 16, height() - half);
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QAction* NewAction(QObject* owner, const char* name, const QString& caption, const QString& hint) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(name);
  action->setToolTip(hint.isEmpty() ? caption : hint);
  action->setStatusTip(hint);
  return action;
}

QAction* NewCommand(QWidget* owner, const char* name, const QString& caption, const QString& hint,
                    const QKeySequence& shortcut) {
  QAction* action = NewAction(owner, name, caption, hint);
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  owner->addAction(action);
  return action;
}

}  // namespace workbench
