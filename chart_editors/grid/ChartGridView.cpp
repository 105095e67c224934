// The value grid as an item view: where cells stand, scrolling by whole
// rows, selection by rectangle, painting the cells and the fixed column.
// Rows are all one height, so every step is arithmetic on the rows in view.
//
// Tested by: chart_editors/tests/ChartGridTest.cpp
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "chart_editors/grid/ChartGridHeaders.h"
#include "chart_editors/grid/KivChartGrid.h"
#include "platform/ui/Guarded.h"

namespace chart_editors {

// The fixed column left of the cells: the corner over the row numbers.
class TChartGridNumbers : public QWidget {
 public:
  // The widget is a child of the grid, so it is placed and destroyed with it; updateGeometries
  // sets where it stands.
  explicit TChartGridNumbers(TCustomChartGrid& grid) : QWidget(&grid), FGrid(grid) {}

 protected:
  // The corner is painted over the header's full height. Below it go the numbers of the rows in
  // view, from TopPoint down, one FRowHeight each.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int headerHeight = FGrid.FHeader->height();
    PaintGridCorner(painter, QRect(0, 0, width(), headerHeight), TChartGridHeader::TitleHeight, palette());
    const int rows = FGrid.FModel->rowCount(), top = FGrid.TopPoint(), h = FGrid.FRowHeight;
    // The clip keeps the number cells, the last one possibly partial, from painting into the
    // corner.
    painter.setClipRect(0, headerHeight, width(), height() - headerHeight);
    // Stops at the model's last row or the widget's bottom, whichever comes first.
    for (int row = top, y = headerHeight; row < rows && y < height(); ++row, y += h)
      PaintFixedCell(painter, QRect(0, y, width(), h), QString::number(row), palette());
  }

 private:
  TCustomChartGrid& FGrid;
};

TChartGridNumbers* TCustomChartGrid::NewNumbers() { return new TChartGridNumbers(*this); }

// The vertical scroll bar counts whole rows, not pixels: its range and steps are set in rows by
// updateGeometries.
int TCustomChartGrid::TopPoint() const { return verticalScrollBar()->value(); }

// At least 1, so paging and the scroll range never work with zero rows. For example, a 100-pixel
// viewport with 20-pixel rows gives 5.
int TCustomChartGrid::FullRows() const { return std::max(1, viewport()->height() / FRowHeight); }

// Wide enough for the largest row number plus 8 pixels, and never under 30.
int TCustomChartGrid::NumbersWidth() const {
  const int last = std::max(0, FModel->rowCount() - 1);
  return std::max(30, fontMetrics().horizontalAdvance(QString::number(last)) + 8);
}

int TCustomChartGrid::horizontalOffset() const { return horizontalScrollBar()->value(); }

// The pixel offset the base view expects: rows scrolled past times the row height.
int TCustomChartGrid::verticalOffset() const { return TopPoint() * FRowHeight; }

QRect TCustomChartGrid::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != FModel) return {};
  // Computed in 64 bits so that a far row number times the row height cannot overflow an int.
  const long long y = static_cast<long long>(index.row() - TopPoint()) * FRowHeight;
  // Far away rows only need to lie outside the view.
  const int clamped = static_cast<int>(std::clamp<long long>(y, -FRowHeight * 2LL, viewport()->height() + FRowHeight * 2LL));
  // The x position comes from the header, so it already allows for horizontal scrolling.
  return {FHeader->sectionViewportPosition(index.column()), clamped, FHeader->sectionSize(index.column()), FRowHeight};
}

// The point is in viewport coordinates. Points above the cells, beside every section, or below the
// last row give no index.
QModelIndex TCustomChartGrid::indexAt(const QPoint& point) const {
  if (point.y() < 0) return {};
  const int column = FHeader->logicalIndexAt(point.x());
  const int row = TopPoint() + point.y() / FRowHeight;
  if (column < 0 || row >= FModel->rowCount()) return {};
  return FModel->index(row, column);
}

// Rows are set directly as scroll values, and the scroll bar clamps them to its range. For
// example, with 10 full rows, PositionAtBottom on row 57 sets the top to 48, making 57 the last
// full row.
void TCustomChartGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int row = index.row(), top = TopPoint(), full = FullRows();
  QScrollBar& v = *verticalScrollBar();
  switch (hint) {
    case PositionAtTop: v.setValue(row); break;
    case PositionAtBottom: v.setValue(row - full + 1); break;
    case PositionAtCenter: v.setValue(row - full / 2); break;
    case EnsureVisible:
      if (row < top)
        v.setValue(row);
      else if (row >= top + full)
        v.setValue(row - full + 1);
      break;
  }
  // Horizontal scrolling is in pixels. When a column is wider than the view, min() keeps its left
  // edge in sight.
  const int left = FHeader->sectionPosition(index.column()), right = left + FHeader->sectionSize(index.column());
  QScrollBar& h = *horizontalScrollBar();
  if (left < h.value())
    h.setValue(left);
  else if (right > h.value() + viewport()->width())
    h.setValue(std::min(left, right - viewport()->width()));
}

// With no current cell, any move lands on the first cell. The result is always clamped into the
// table, so moving past an edge stays on the edge.
QModelIndex TCustomChartGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  const int rows = FModel->rowCount(), cols = FModel->columnCount();
  if (cols == 0) return {};
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return FModel->index(0, 0);
  int row = current.row(), col = current.column();
  const bool ctrl = modifiers & Qt::ControlModifier;
  switch (cursorAction) {
    case MoveUp: --row; break;
    case MoveDown: ++row; break;
    case MoveLeft: --col; break;
    case MoveRight: ++col; break;
    case MovePageUp: row -= FullRows(); break;
    case MovePageDown: row += FullRows(); break;
    // Ctrl+Home and Ctrl+End move between the first and last rows; without Ctrl they move between
    // the first and last columns.
    case MoveHome:
      if (ctrl)
        row = 0;
      else
        col = 0;
      break;
    case MoveEnd:
      if (ctrl)
        row = rows - 1;
      else
        col = cols - 1;
      break;
    // Tab wraps to the start of the next row. On the last row the column runs past the end and the
    // clamp below keeps it on the last cell.
    case MoveNext:
      if (++col == cols && row < rows - 1) {
        col = 0;
        ++row;
      }
      break;
    case MovePrevious:
      if (--col < 0 && row > 0) {
        col = cols - 1;
        --row;
      }
      break;
  }
  return FModel->index(std::clamp(row, 0, rows - 1), std::clamp(col, 0, cols - 1));
}

// The rectangle is in viewport coordinates. A y above the cells maps to the row before the top
// one, so dragging upward selects rows above the view. An x beside all sections maps to the first
// or last column.
void TCustomChartGrid::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  const int rows = FModel->rowCount(), cols = FModel->columnCount();
  if (rows == 0 || cols == 0) return;
  const QRect r = rect.normalized();
  const auto rowAt = [&](int y) { return std::clamp(TopPoint() + (y < 0 ? -1 : y / FRowHeight), 0, rows - 1); };
  const auto colAt = [&](int x) {
    const int c = FHeader->logicalIndexAt(x);
    return c >= 0 ? c : x < FHeader->sectionViewportPosition(0) ? 0 : cols - 1;
  };
  const QModelIndex topLeft = FModel->index(rowAt(r.top()), colAt(r.left()));
  const QModelIndex bottomRight = FModel->index(rowAt(r.bottom()), colAt(r.right()));
  selectionModel()->select(QItemSelection(topLeft, bottomRight), command);
}

// Each range is the union of its two corner cells. visualRect clamps far rows just outside the
// view, so a selection of many rows still gives a small rectangle, which is then cut to the view.
QRegion TCustomChartGrid::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const QRect view = viewport()->rect();
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid()) continue;
    const QRect r = visualRect(range.topLeft()).united(visualRect(range.bottomRight()));
    region += r.intersected(view);
  }
  return region;
}

// Setting the viewport margins and the header's geometry can call back into updateGeometries; the
// flag stops that from re-entering.
void TCustomChartGrid::updateGeometries() {
  if (FUpdatingGeometries) return;
  FUpdatingGeometries = true;
  const int headerHeight = FHeader->sizeHint().height(), numbers = NumbersWidth();
  const QMargins margins(numbers, headerHeight, 0, 0);
  // Margins are set only on change, to avoid another round of layout.
  if (viewportMargins() != margins) setViewportMargins(margins);
  const QRect view = viewport()->geometry();
  // The header sits just above the viewport. The numbers column sits to its left and spans the
  // header's height too, so it also holds the corner.
  FHeader->setGeometry(view.left(), view.top() - headerHeight, view.width(), headerHeight);
  FNumbers->setGeometry(view.left() - numbers, view.top() - headerHeight, numbers, view.height() + headerHeight);
  const int full = FullRows();
  QScrollBar& v = *verticalScrollBar();
  // Range in rows: the top row can go as far as the last full page. For example, 100 rows with 10
  // full in view give 0 to 90, and the last page shows rows 90 to 99.
  v.setRange(0, std::max(0, FModel->rowCount() - full));
  v.setPageStep(full);
  v.setSingleStep(1);
  QScrollBar& h = *horizontalScrollBar();
  // Range in pixels: the total width of all sections beyond what the viewport shows.
  h.setRange(0, std::max(0, FHeader->length() - view.width()));
  h.setPageStep(view.width());
  h.setSingleStep(20);
  // The header is kept at the same horizontal offset as the cells.
  FHeader->setOffset(h.value());
  QAbstractItemView::updateGeometries();
  FNumbers->update();
  FUpdatingGeometries = false;
}

// The deltas are ignored: whole rows scroll at once, so the view repaints everything from the
// scroll values rather than shifting pixels. Open editors are moved with the cells.
void TCustomChartGrid::scrollContentsBy(int, int) {
  FHeader->setOffset(horizontalScrollBar()->value());
  viewport()->update();
  FNumbers->update();
  updateEditorGeometries();
}

// Only rows in view and columns crossing the dirty area are painted. Each cell goes through the
// delegate, then gets its right and bottom grid lines.
void TCustomChartGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  painter.fillRect(area, palette().base());
  const int rows = FModel->rowCount(), cols = FModel->columnCount();
  if (cols == 0) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QStyle::State base = option.state | (isEnabled() ? QStyle::State_Enabled : QStyle::State_None) |
                             (window()->isActiveWindow() ? QStyle::State_Active : QStyle::State_None);
  const QModelIndex current = currentIndex();
  // One row more than fit whole, so a partial row at the bottom is painted too.
  const int top = TopPoint(), last = std::min(rows - 1, top + viewport()->height() / FRowHeight);
  // An area starting left of all sections begins at column 0; one ending past the last section
  // runs to the last column.
  const int firstCol = std::max(0, FHeader->logicalIndexAt(area.left()));
  int lastCol = FHeader->logicalIndexAt(area.right());
  if (lastCol < 0) lastCol = cols - 1;
  painter.setPen(palette().color(QPalette::Mid));
  for (int row = top; row <= last; ++row) {
    for (int col = firstCol; col <= lastCol; ++col) {
      const QModelIndex index = FModel->index(row, col);
      const QRect cell = visualRect(index);
      // The cell's content stops one pixel short, so it leaves the grid lines drawn below
      // untouched.
      option.rect = cell.adjusted(0, 0, -1, -1);
      option.state = base;
      if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
      if (index == current && hasFocus()) option.state |= QStyle::State_HasFocus;
      itemDelegateForIndex(index)->paint(&painter, option, index);
      // The pen is set again because the delegate may leave another pen on the painter.
      painter.setPen(palette().color(QPalette::Mid));
      painter.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
      painter.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
    }
  }
}

// A header click lands here: the current cell moves to the column, in the same row, without
// selecting. Then the whole column replaces the selection.
void TCustomChartGrid::SelectColumn(int column) {
  if (column < 0 || column >= FModel->columnCount()) return;
  const int row = currentIndex().isValid() ? currentIndex().row() : 0;
  selectionModel()->setCurrentIndex(FModel->index(row, column), QItemSelectionModel::NoUpdate);
  selectionModel()->select(QItemSelection(FModel->index(0, column), FModel->index(FModel->rowCount() - 1, column)),
                           QItemSelectionModel::ClearAndSelect);
}

}  // namespace chart_editors
