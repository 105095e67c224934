// The spin edit and the radio group of the workbench's windows.
// Tested by: tests/GeneratorInputsTest.cpp, tests/StepInputTableTest.cpp (an arrow held during a step),
// tests/HeldArrowTableTest.cpp (the hold's end against a spin box's)
#include "workbench/forms/Controls.h"

#include <functional>
#include <tuple>
#include <utility>

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>

#include "platform/ui/RepeatHold.h"

namespace workbench {

namespace {

// An arrow of the spin edit: a click steps once, and held down it steps on
// by Qt's own auto-repeat, at the toolkit's delay and rate (dragged off it
// rests, and back on it waits its first delay again), until the hold ends as
// a spin box's does.
QToolButton* NewArrow(QWidget* parent, std::function<void()> step) {
  auto* arrow = new QToolButton(parent);
  arrow->setAutoRepeat(true);
  new ui::TRepeatHold(*arrow);
  QObject::connect(arrow, &QToolButton::clicked, arrow, std::move(step));
  return arrow;
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent, const QString& name, TInputRange range, int value)
    : QLineEdit(parent),
      FRange(range),
      FUp(NewArrow(this, [this] { Step(1); })),
      FDown(NewArrow(this, [this] { Step(-1); })) {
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
