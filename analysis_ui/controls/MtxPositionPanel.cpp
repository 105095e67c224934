// The position panel.
//
// Tested by: analysis_ui/tests/MtxPositionPanelTest.cpp
#include "analysis_ui/controls/MtxPositionPanel.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/Colors.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Rounding.h"

namespace analysis_ui {

namespace {

// A 3D frame of `width` pixels around r, which shrinks by it. Raised: light
// top and left, dark bottom and right; lowered the other way round.
void Frame3D(QPainter& painter, QRect& r, chart::TBevelCut cut, int width, const QPalette& palette) {
  // bvNone or a width of 0 or less draws nothing and leaves r unchanged; bvSpace only shrinks it.
  if (cut == chart::bvNone || width <= 0) return;
  if (cut == chart::bvSpace) {
    r.adjust(width, width, -width, -width);
    return;
  }
  const QColor topLeft = palette.color(cut == chart::bvRaised ? QPalette::Light : QPalette::Dark);
  const QColor bottomRight = palette.color(cut == chart::bvRaised ? QPalette::Dark : QPalette::Light);
  // Each pass draws a one-pixel ring and shrinks r by 1 on every side, stopping early once r
  // collapses. Example: width 2 turns 185x15 into 181x11.
  for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
    painter.setPen(topLeft);
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.setPen(bottomRight);
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    r.adjust(1, 1, -1, -1);
  }
}

}  // namespace

TMtxPositionPanel::TMtxPositionPanel(QWidget* parent) : QWidget(parent) { resize(185, 15); }

QSize TMtxPositionPanel::sizeHint() const { return QSize(185, 15); }

// Keeps Min <= Position <= Max and 0 <= Span <= Max - Position; the setters keep Min <= Max, which
// std::clamp requires.
void TMtxPositionPanel::ClampPositionAndSpan() {
  FSliderPosition = std::clamp(FSliderPosition, FSliderMin, FSliderMax);
  FSliderSpan = std::clamp(FSliderSpan, 0.0, FSliderMax - FSliderPosition);
}

void TMtxPositionPanel::SetSliderMax(double value) {
  if (std::isnan(value)) return;
  // Max never goes below 0, and Min is pulled down to it when it lies above.
  FSliderMax = std::max(0.0, value);
  FSliderMin = std::min(FSliderMin, FSliderMax);
  FSliderRange = FSliderMax - FSliderMin;
  ClampPositionAndSpan();
  update();
}

void TMtxPositionPanel::SetSliderMin(double value) {
  if (std::isnan(value)) return;
  // Min may be negative; Max is raised to meet it.
  FSliderMin = value;
  FSliderMax = std::max(FSliderMin, FSliderMax);
  FSliderRange = FSliderMax - FSliderMin;
  ClampPositionAndSpan();
  update();
}

void TMtxPositionPanel::SetSliderRange(double value) {
  if (std::isnan(value)) return;
  FSliderRange = value;
  // Example: Min 2 with range -5 asks for Max -3, which becomes 0, and Min then drops to 0,
  // leaving a range of 0.
  SetSliderMax(FSliderMin + FSliderRange);
}

void TMtxPositionPanel::SetSliderPosition(double value) {
  if (std::isnan(value)) return;
  FSliderPosition = value;
  ClampPositionAndSpan();
  update();
  // OnChangePosition fires on every call, even when clamping leaves the position as it was.
  if (OnChangePosition) OnChangePosition(*this);
}

void TMtxPositionPanel::SetSliderSpan(double value) {
  if (std::isnan(value)) return;
  // The span is clamped to [0, Max - Position] but does not move the position.
  FSliderSpan = std::min(std::max(0.0, value), std::max(0.0, FSliderMax - FSliderPosition));
  update();
}

void TMtxPositionPanel::SetSliderSpanMin(std::int32_t value) {
  FSliderSpanMin = value;
  update();
}

void TMtxPositionPanel::SetSliderColor(chart::TColor value) {
  FSliderColor = value;
  update();
}

void TMtxPositionPanel::SetSliderBevelInner(chart::TBevelCut value) {
  FSliderBevelInner = value;
  update();
}

void TMtxPositionPanel::SetSliderBevelOuter(chart::TBevelCut value) {
  FSliderBevelOuter = value;
  update();
}

void TMtxPositionPanel::SetSliderBevelWidth(std::int32_t value) {
  FSliderBevelWidth = value;
  update();
}

void TMtxPositionPanel::SetCaption(const std::string& value) {
  FCaption = value;
  update();
}

void TMtxPositionPanel::SetAlignment(Qt::Alignment value) {
  FAlignment = value;
  update();
}

void TMtxPositionPanel::SetBevelInner(chart::TBevelCut value) {
  FBevelInner = value;
  update();
}

void TMtxPositionPanel::SetBevelOuter(chart::TBevelCut value) {
  FBevelOuter = value;
  update();
}

void TMtxPositionPanel::SetBevelWidth(std::int32_t value) {
  FBevelWidth = value;
  update();
}

void TMtxPositionPanel::SetColor(chart::TColor value) {
  FColor = value;
  update();
}

std::optional<double> TMtxPositionPanel::ValueAt(int x) const {
  if (FSliderRange <= 0 || width() <= 0) return std::nullopt;
  // Maps a pixel to a value: with width 200, Min 0 and range 100, x 50 gives 25. The result is not
  // clamped; SetSliderPosition clamps it.
  return static_cast<double>(x) / width() * FSliderRange + FSliderMin;
}

std::optional<std::pair<std::int32_t, std::int32_t>> TMtxPositionPanel::SliderPixels() const {
  const int w = width();
  if (FSliderRange <= 0 || w <= 0) return std::nullopt;
  // Example: width 200, Min 0, range 100, position 25 and span 10 give pixels 50 to 70.
  std::int32_t left = ui::Trunc((FSliderPosition - FSliderMin) * w / FSliderRange);
  std::int32_t right = left + ui::Trunc(w * FSliderSpan / FSliderRange);
  // SpanMin is a width in pixels. Example: position 95, span 5 and SpanMin 30 give 190 to 220,
  // which overruns 200, so the block becomes 170 to 200.
  if (right - left < FSliderSpanMin) {
    right = left + FSliderSpanMin;
    if (right > w) {
      left = w - FSliderSpanMin;
      right = w;
    }
  }
  return std::pair{left, right};
}

void TMtxPositionPanel::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (FCancelMouse) return;
  const std::optional<double> x = ValueAt(event->position().toPoint().x());
  if (!x) return;
  ui::RunGuarded([&] {
    // A press inside the slider starts a drag, remembering the pressed value and the start
    // position; a press outside jumps the position there and starts no drag.
    if (*x >= FSliderPosition && *x <= FSliderPosition + FSliderSpan) {
      FDragOffset = *x;
      FDragStart = FSliderPosition;
    } else {
      FDragOffset.reset();
      SetSliderPosition(*x);
    }
  });
}

void TMtxPositionPanel::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (FCancelMouse || !(event->buttons() & Qt::LeftButton) || !FDragOffset) return;
  const std::optional<double> x = ValueAt(event->position().toPoint().x());
  // The slider moves by the pointer's change in value: pressed at 30 with position 25, moving to
  // 40 gives 35.
  if (x) ui::RunGuarded([&] { SetSliderPosition(*x - *FDragOffset + FDragStart); });
}

void TMtxPositionPanel::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (FCancelMouse) return;
  FDragOffset.reset();
  // OnSetPosition fires on every release, whether the press jumped the slider or dragged it.
  if (OnSetPosition) ui::RunGuarded([&] { OnSetPosition(*this); });
}

void TMtxPositionPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  QRect inner = rect();
  // Outer bevel, then inner bevel, each shrinks inner; the rest is filled with FColor, or the
  // palette's button color.
  Frame3D(painter, inner, FBevelOuter, FBevelWidth, pal);
  Frame3D(painter, inner, FBevelInner, FBevelWidth, pal);
  painter.fillRect(inner, ui::ColorToQColor(FColor, pal.color(QPalette::Button)));

  if (const auto block = SliderPixels(); block && inner.isValid()) {
    // The block's right edge is exclusive, hence -1. Block pixels are measured across the full
    // width, and the intersection keeps the slider inside the bevels.
    QRect slider(QPoint(block->first, inner.top()), QPoint(block->second - 1, inner.bottom()));
    slider = slider.intersected(inner);
    if (slider.isValid()) {
      painter.save();
      painter.setClipRect(inner);
      Frame3D(painter, slider, FSliderBevelOuter, FSliderBevelWidth, pal);
      Frame3D(painter, slider, FSliderBevelInner, FSliderBevelWidth, pal);
      painter.fillRect(slider, ui::ColorToQColor(FSliderColor, pal.color(QPalette::Button)));
      painter.restore();
    }
  }

  if (!FCaption.empty()) {
    painter.setFont(font());
    painter.setPen(pal.color(QPalette::WindowText));
    // The caption is centered vertically by the height of 'W'; only the horizontal bits of
    // FAlignment apply.
    const int letter = painter.fontMetrics().boundingRect(QLatin1Char('W')).height();
    const QRect line(0, (height() - letter) / 2, width(), letter);
    painter.drawText(line, static_cast<int>(FAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter |
                               Qt::TextExpandTabs | Qt::TextDontClip,
                     QString::fromStdString(FCaption));
  }
}

}  // namespace analysis_ui
