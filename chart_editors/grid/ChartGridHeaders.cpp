// The value grid's headers.
//
// Tested by: chart_editors/tests/ChartGridTest.cpp
#include "chart_editors/grid/ChartGridHeaders.h"

#include <QPainter>

#include "chart/SeriesLegendSymbol.h"
#include "chart/canvas/KivGraphics.h"
#include "chart_editors/grid/ChartGridModel.h"
#include "platform/ui/Guarded.h"

namespace chart_editors {

namespace {

// A header cell: the fixed colour, the grid's lines on its right and bottom.
void PaintCell(QPainter& painter, const QRect& rect, const QPalette& palette, bool rightLine) {
  // Each cell is filled with the Button colour, a Mid-coloured line is drawn along its bottom, and
  // a line along its right edge only when rightLine is set.
  painter.fillRect(rect, palette.color(QPalette::Button));
  painter.setPen(palette.color(QPalette::Mid));
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  if (rightLine) painter.drawLine(rect.topRight(), rect.bottomRight());
}

void PaintText(QPainter& painter, const QRect& rect, const QString& text, const QPalette& palette) {
  painter.setPen(palette.color(QPalette::ButtonText));
  // The text is inset 2 pixels on each side and centred vertically.
  painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

}  // namespace

TChartGridHeader::TChartGridHeader(TChartGridModel& model, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), FModel(model) {
  setSectionsClickable(true);
  setHighlightSections(false);
}

void TChartGridHeader::SetNamesHeight(int v) {
  FNamesHeight = v;
  updateGeometry();
}

QSize TChartGridHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  // The height is the title row plus the names row; the width stays QHeaderView's own.
  size.setHeight(TitleHeight + FNamesHeight);
  return size;
}

// Finds the run of adjacent value columns that belong to the same series. Example: with columns
// [X, A, A, B] where both A columns are one series, column 2 gives {1, 2}. Other columns, and
// indices out of range, give {column, column}.
std::pair<int, int> TChartGridHeader::SeriesSpan(int column) const {
  const auto& columns = FModel.Columns();
  if (column < 0 || column >= static_cast<int>(columns.size()) || columns[static_cast<std::size_t>(column)].Kind != gcValues)
    return {column, column};
  const chart::TChartSeries* series = columns[static_cast<std::size_t>(column)].Series;
  const auto same = [&](int c) {
    return c >= 0 && c < static_cast<int>(columns.size()) && columns[static_cast<std::size_t>(c)].Kind == gcValues &&
           columns[static_cast<std::size_t>(c)].Series == series;
  };
  int first = column, last = column;
  while (same(first - 1)) --first;
  while (same(last + 1)) ++last;
  return {first, last};
}

void TChartGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // Sections the model has no column for are left unpainted.
  if (logicalIndex < 0 || logicalIndex >= FModel.columnCount()) return;
  ui::RunGuarded([&] {
    painter->save();
    // The section is split into a title row of TitleHeight at the top and the names cell below it.
    const QRect title(rect.left(), rect.top(), rect.width(), TitleHeight);
    const QRect names(rect.left(), rect.top() + TitleHeight, rect.width(), rect.height() - TitleHeight);
    const auto [first, last] = SeriesSpan(logicalIndex);
    // The title row is one cell across a series' columns: each column paints its slice.
    PaintCell(*painter, title, palette(), logicalIndex == last);
    const TGridColumn& c = FModel.Column(logicalIndex);
    if (c.Kind == gcValues) {
      // left and right are the viewport edges of the whole span, so every column of a series lays
      // out the same symbol and title. The clip then keeps only this section's slice, and the
      // slices line up into one title.
      const int left = sectionViewportPosition(first);
      const int right = sectionViewportPosition(last) + sectionSize(last);
      // The clip stops one pixel short of the bottom, and of the right edge on the span's last
      // column, so that the cell lines painted just before stay visible.
      painter->setClipRect(title.adjusted(0, 0, logicalIndex == last ? -1 : 0, -1));
      chart::TCanvas canvas(*painter);
      // The legend symbol sits in a 12x12 square 4 pixels in from the span's left edge, and the
      // title text starts at left + 16.
      chart::DrawSeriesLegendSymbol(*c.Series, canvas, chart::TRect{left + 4, rect.top() + 4, left + 16, rect.top() + 16});
      painter->setFont(font());
      PaintText(*painter, QRect(left + 16, rect.top(), right - left - 16, TitleHeight),
                QString::fromStdString(chart::SeriesTitleOrName(*c.Series)), palette());
      // Clipping is switched off before the names cell is painted over its full rectangle.
      painter->setClipping(false);
    }
    PaintFixedCell(*painter, names, FModel.headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString(),
                   palette());
    painter->restore();
  });
}

// With empty text only the cell itself is painted.
void PaintFixedCell(QPainter& painter, const QRect& rect, const QString& text, const QPalette& palette,
                    bool rightLine) {
  PaintCell(painter, rect, palette, rightLine);
  if (!text.isEmpty()) PaintText(painter, rect, text, palette);
}

void PaintGridCorner(QPainter& painter, const QRect& rect, int titleHeight, const QPalette& palette) {
  // The corner is a blank cell over the title rows, above a "#" cell beside the column names.
  PaintFixedCell(painter, QRect(rect.left(), rect.top(), rect.width(), titleHeight), {}, palette);
  PaintFixedCell(painter, QRect(rect.left(), rect.top() + titleHeight, rect.width(), rect.height() - titleHeight),
                 "#", palette);
}

}  // namespace chart_editors
