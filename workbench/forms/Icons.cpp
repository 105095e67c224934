// The main window's toolbar icons.
// Tested by: tests/MainWindowTest.cpp
#include "workbench/forms/Icons.h"

#include <algorithm>
#include <cmath>

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace workbench {

namespace {

// All painters below draw on this square grid.
constexpr int IconSize = ProgramIconUnits;

// Draws at IconSize exactly, with no scaling, and QIcon scales the pixmap for other sizes.
template <class Paint>
QIcon Painted(Paint paint) {
  QPixmap pixmap(IconSize, IconSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter);
  // The painter is ended before the pixmap is wrapped, so the icon gets the finished picture.
  painter.end();
  return QIcon(pixmap);
}

// The picture drawn at size x size, its 24-pixel coordinates scaled.
template <class Paint>
QImage PaintedImage(Paint paint, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // With a 24-unit grid and size 48 the factor is 2, so a point at (12, 6) lands at (24, 12).
  painter.scale(static_cast<double>(size) / IconSize, static_cast<double>(size) / IconSize);
  paint(painter);
  painter.end();
  return image;
}

// Two sheets, the front one over the back one.
void PaintCopy(QPainter& p) {
  p.setPen(QPen(QColor(60, 60, 60), 1.2));
  p.setBrush(QColor(230, 230, 230));
  // The back sheet comes first, so the front sheet drawn next covers its lower right part. The .5
  // coordinates put the thin outlines on pixel centres.
  p.drawRect(QRectF(3.5, 3.5, 11, 13));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(8.5, 7.5, 11, 13));
  p.setPen(QPen(QColor(120, 120, 120), 1));
  // Three text lines at y 11, 14 and 17.
  for (int y = 11; y <= 17; y += 3) p.drawLine(QPointF(10.5, y), QPointF(17.5, y));
}

// A low-pass amplitude response: flat, a falling edge, ripples in the stop band.
void PaintGenerator(QPainter& p) {
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.drawLine(QPointF(2.5, 21.5), QPointF(21.5, 21.5));
  p.drawLine(QPointF(2.5, 2.5), QPointF(2.5, 21.5));
  QPainterPath curve(QPointF(3, 6));
  curve.lineTo(9, 6);
  // y grows downward: the pass band sits at y 6 up to x 9, then the edge falls to y 19 at x 15.
  curve.cubicTo(12, 6, 12, 19, 15, 19);
  // Steps at x 15, 17 and 19 give three ripples that each rise to y 17 and end at y 19, finishing
  // at x 21.
  for (int x = 15; x < 21; x += 2) curve.quadTo(x + 1, 17, x + 2, 19);
  p.setPen(QPen(QColor(0, 150, 0), 2));
  p.drawPath(curve);
}

// A list of filters.
void PaintMethods(QPainter& p) {
  for (int row = 0; row < 4; ++row) {
    // Rows at y 4.5, 9.5, 14.5 and 19.5.
    const double y = 4.5 + 5 * row;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 110, 190));
    p.drawEllipse(QPointF(4.5, y), 1.8, 1.8);
    p.setPen(QPen(QColor(60, 60, 60), 1.6));
    p.drawLine(QPointF(8, y), QPointF(21, y));
  }
}

// Two curves over each other.
void PaintCompare(QPainter& p) {
  QPainterPath first(QPointF(2, 16)), second(QPointF(2, 12));
  for (int x = 2; x <= 22; ++x) {
    // Both curves sample x from 2 to 22 around y 13. The second has a smaller swing (5 against 7)
    // and lags by 0.9 radians.
    first.lineTo(x, 13 - 7 * std::sin(x / 3.5));
    second.lineTo(x, 13 - 5 * std::sin(x / 3.5 - 0.9));
  }
  p.setPen(QPen(QColor(200, 0, 0), 1.8));
  p.drawPath(first);
  p.setPen(QPen(QColor(0, 0, 200), 1.8));
  p.drawPath(second);
}

// Spectral lines.
void PaintSpectrum(QPainter& p) {
  static constexpr int heights[] = {6, 16, 11, 18, 8, 13, 5};
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(180, 90, 0));
  // Bar i stands at x 2 + 3i and is 2 wide, with its foot at y 22; for example, i = 3 with height
  // 18 reaches up to y 4.
  for (int i = 0; i < 7; ++i) p.drawRect(QRectF(2 + 3 * i, 22 - heights[i], 2, heights[i]));
}

// The program's icon drawn at whatever size it is asked for, and said to
// come in the installed sizes (a window system takes those).
class TProgramIconEngine : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    // The image is drawn fresh at the smaller side of the rectangle, not scaled from a fixed
    // pixmap.
    painter->drawImage(rect, ProgramIconImage(std::min(rect.width(), rect.height())));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    return QPixmap::fromImage(ProgramIconImage(std::min(size.width(), size.height())));
  }
  // Lists only the installed sizes, although paint and pixmap serve any size.
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const int size : ProgramIconSizes) sizes.append(QSize(size, size));
    return sizes;
  }
  // The engine holds no state, so a clone is simply a new engine.
  QIconEngine* clone() const override { return new TProgramIconEngine; }
  QString key() const override { return QStringLiteral("orvel-program-icon"); }
};

}  // namespace

QImage ProgramIconImage(int size) { return PaintedImage(PaintGenerator, size); }

void PaintProgramIcon(QPainter& painter) { PaintGenerator(painter); }

// A theme icon named "orvel" wins when the desktop theme has one; otherwise the painted engine is
// used, and QIcon takes ownership of it.
QIcon ProgramIcon() { return QIcon::fromTheme(QStringLiteral("orvel"), QIcon(new TProgramIconEngine)); }

QIcon ToolbarIcon(TToolbarIcon icon, const QStyle& style) {
  switch (icon) {
    // Open and save come from the style, so they follow the platform's look.
    case tiFileOpen: return style.standardIcon(QStyle::SP_DialogOpenButton);
    case tiFileSave: return style.standardIcon(QStyle::SP_DialogSaveButton);
    case tiCopy: return Painted(PaintCopy);
    case tiGenerator: return Painted(PaintGenerator);
    case tiMethods: return Painted(PaintMethods);
    case tiCompare: return Painted(PaintCompare);
    case tiSpectrum: return Painted(PaintSpectrum);
  }
  // Reached only for a value outside the enumerators, and it gives a null icon.
  return {};
}

}  // namespace workbench
