// The value grid's table over the series' lists.
//
// Tested by: chart_editors/tests/ChartGridTest.cpp
#include "chart_editors/grid/ChartGridModel.h"

#include <QBrush>

#include <algorithm>
#include <cstring>
#include <span>

#include "chart/canvas/KivGraphics.h"
#include "chart/core/KivConst.h"
#include "chart_editors/forms/EditorTexts.h"
#include "platform/classlib/SysUtils.h"
#include "platform/ui/Guarded.h"

namespace chart_editors {

namespace {

// Two doubles at a time, one SSE register (GCC's vector types).
typedef double TV2 __attribute__((vector_size(16)));
// The mask a comparison of two TV2 values yields: each lane is all ones (-1) where the compared
// pair is equal and 0 where it is not.
typedef long long TM2 __attribute__((vector_size(16)));

}  // namespace

// Compared two values a step and a block of them before each look at the
// result: a million points take about as long as reading them from memory.
bool HasOwnXValues(const chart::TChartSeries& series) {
  // The X list is read in place through a span; nothing is copied, which is what makes the scan
  // cheap on large series.
  const std::span<const double> x = series.XValues()->Values();
  constexpr std::size_t Block = 512;
  std::size_t i = 0;
  // The values expected at positions i and i+1 when the series has no X values of its own; both
  // lanes advance by two each step.
  TV2 index = {0, 1};
  const TV2 two = {2, 2};
  // Only whole blocks go through the paired loop. For example, 1300 values give two blocks (0 to
  // 1023), and the 276 left are checked one by one below. Block is even, so pairs never run past a
  // block's end.
  while (i + Block <= x.size()) {
    TM2 differs = {0, 0};
    for (const std::size_t end = i + Block; i < end; i += 2) {
      TV2 v;
      // memcpy loads the pair without assuming the list's data is 16-byte aligned.
      std::memcpy(&v, x.data() + i, sizeof v);
      // Once a lane differs, its mask stays set for the rest of the block. A NaN never equals its
      // index, so it also counts as an own X value.
      differs |= v != index;
      index += two;
    }
    // The masks are tested once per block, so the scan reads at most one block past the first
    // differing value before it returns.
    if ((differs[0] | differs[1]) != 0) return true;
  }
  // The tail left after the last whole block, and the whole list when it holds fewer than 512
  // values.
  for (; i < x.size(); ++i)
    if (x[i] != static_cast<double>(i)) return true;
  // An empty X list falls through to here, so it counts as 0, 1, 2 ...
  return false;
}

// Only stores the source; columns and rows change on the next Relayout.
void TChartGridModel::SetSource(chart::TCustomAxisPanel* chart, chart::TChartSeries* series) {
  FChart = chart;
  FSeries = series;
}

// Like SetSource, this takes effect only at the next Relayout.
void TChartGridModel::SetShow(bool labels, bool colors, TChartGridShow xValues) {
  FShowLabels = labels;
  FShowColors = colors;
  FShowXValues = xValues;
}

// Linear search over the series Relayout found showing X; it is false for any series that was not
// in the last layout.
bool TChartGridModel::ShowsX(const chart::TChartSeries& series) const {
  return std::find(FShowingX.begin(), FShowingX.end(), &series) != FShowingX.end();
}

// A single series set with SetSource wins over the chart. If that series is the one leaving, the
// grid shows no series at all.
std::vector<chart::TChartSeries*> TChartGridModel::SeriesNow(const chart::TChartSeries* leaving) const {
  std::vector<chart::TChartSeries*> shown;
  if (FSeries != nullptr) {
    if (FSeries != leaving) shown.push_back(FSeries);
  } else if (FChart != nullptr) {
    for (chart::TChartSeries* s : FChart->SeriesList())
      if (s != leaving) shown.push_back(s);
  }
  return shown;
}

// Columns go: labels, colours, then for each series its X list (when shown) and its other lists in
// the series' own order, with the X list never repeated. The labels and colours columns carry the
// first shown series, or null when none is shown.
bool TChartGridModel::Relayout(const chart::TChartSeries* leaving) {
  std::vector<chart::TChartSeries*> shown = SeriesNow(leaving);
  std::vector<const chart::TChartSeries*> showingX;
  std::vector<TGridColumn> columns;
  chart::TChartSeries* first = shown.empty() ? nullptr : shown.front();
  if (FShowLabels) columns.push_back({gcLabels, first, nullptr});
  if (FShowColors) columns.push_back({gcColors, first, nullptr});
  // At least one row even with no series or only empty ones, so the grid always has a cell to
  // stand on and edit.
  int rows = 1;
  for (chart::TChartSeries* s : shown) {
    // Under cgsAuto each series' X list is scanned again on every relayout.
    const bool x = FShowXValues == cgsYes || (FShowXValues == cgsAuto && HasOwnXValues(*s));
    if (x) {
      showingX.push_back(s);
      columns.push_back({gcValues, s, s->XValues()});
    }
    for (chart::TChartValueList* list : s->ValuesList())
      if (list != s->XValues()) columns.push_back({gcValues, s, list});
    rows = std::max(rows, s->Count());
  }
  // Columns compare by kind, series and list pointers. When they are unchanged, the model is not
  // reset, so the views keep their current cell and selection, and only the row count is reported.
  if (columns != FColumns) {
    // A reset makes the views drop their current index and selection; ApplyLayout in the grid
    // restores the cell afterwards.
    beginResetModel();
    FShown = std::move(shown);
    FShowingX = std::move(showingX);
    FColumns = std::move(columns);
    FRows = rows;
    endResetModel();
    return true;
  }
  // The shown list is still taken even when columns are unchanged, since the labels column and the
  // grid's row operations read FShown.
  FShown = std::move(shown);
  FShowingX = std::move(showingX);
  // A growing or shrinking point count is reported as inserted or removed rows at the end. For
  // example, going from 5 rows to 7 inserts rows 5 and 6.
  if (rows > FRows) {
    beginInsertRows({}, FRows, rows - 1);
    FRows = rows;
    endInsertRows();
  } else if (rows < FRows) {
    beginRemoveRows({}, rows, FRows - 1);
    FRows = rows;
    endRemoveRows();
  }
  // Values may have changed in place even when the shape did not.
  Refresh();
  return false;
}

void TChartGridModel::Refresh() {
  // With no columns, index() would give invalid indexes to the signal.
  if (FColumns.empty()) return;
  // FRows is at least 1 after any Relayout, so FRows - 1 is never negative.
  emit dataChanged(index(0, 0), index(FRows - 1, columnCount() - 1));
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Searches forward from the column to the first value column. For the labels or colours column,
// this gives the series of the first value column after them. A negative column starts at 0. The
// result is null when no value column follows.
chart::TChartSeries* TChartGridModel::SeriesOfColumn(int column) const {
  for (int c = std::max(0, column); c < columnCount(); ++c)
    if (FColumns[static_cast<std::size_t>(c)].Kind == gcValues) return FColumns[static_cast<std::size_t>(c)].Series;
  return nullptr;
}

// The cell is empty past the end of the series or of the list, and for a null point. Date lists
// show a date and time for values of 1 or more, and only the time below 1.
std::string TChartGridModel::ValueText(const TGridColumn& c, int row, bool forEditing) const {
  const chart::TChartSeries& s = *c.Series;
  if (row < 0 || row >= s.Count() || row >= c.List->Count() || s.IsNull(row)) return "";
  const double v = (*c.List)[row];
  if (c.List->DateTime()) {
    try {
      return v >= 1 ? classlib::DateTimeToStr(v) : classlib::TimeToStr(v);
    } catch (const classlib::EConvertError&) {
      return classlib::FloatToStr(v);  // no date the calendar knows
    }
  }
  // The editor starts from every digit, so that confirming it changes nothing.
  return forEditing ? classlib::FloatToStr(v) : classlib::FormatFloat(s.ValueFormat(), v);
}

// A labels cell shows the first non-empty label at that row among the shown series, in chart
// order, skipping series too short to have the row.
std::string TChartGridModel::CellText(int column, int row) const {
  if (column < 0 || column >= columnCount()) return "";
  const TGridColumn& c = Column(column);
  switch (c.Kind) {
    case gcLabels:
      for (const chart::TChartSeries* s : FShown) {
        if (row >= s->Count()) continue;
        std::string label = s->Labels().GetLabel(row);
        if (!label.empty()) return label;
      }
      return "";
    case gcColors:
      // Colours show through the BackgroundRole, not as text.
      return "";
    case gcValues:
      return ValueText(c, row, false);
  }
  return "";
}

// Value cells give the editor full precision; every other cell edits the text it shows.
std::string TChartGridModel::EditText(int column, int row) const {
  if (column >= 0 && column < columnCount() && Column(column).Kind == gcValues)
    return ValueText(Column(column), row, true);
  return CellText(column, row);
}

// A flat table: no index has children.
int TChartGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FRows; }

int TChartGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

// Column() uses at(), so a column outside the table throws; valid indexes from this model always
// lie inside it.
QVariant TChartGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row(), column = index.column();
  const TGridColumn& c = Column(column);
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(CellText(column, row));
    case Qt::EditRole:
      return QString::fromStdString(EditText(column, row));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter | (c.Kind == gcValues ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::BackgroundRole:
      // A colour only for points that exist and are not null; otherwise no brush is given, and the
      // delegate paints the base colour.
      if (c.Kind == gcColors && c.Series != nullptr && row < c.Series->Count() && !c.Series->IsNull(row))
        return QBrush(chart::ToQColor(c.Series->ValueColor(row)));
      return {};
    default:
      return {};
  }
}

QVariant TChartGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row headers are the 0-based point numbers.
  if (orientation == Qt::Vertical) return section;
  if (section < 0 || section >= columnCount()) return {};
  const TGridColumn& c = Column(section);
  switch (c.Kind) {
    case gcLabels: return QString::fromStdString(chart::KivMsg(txtGridText));
    case gcColors: return QString::fromStdString(chart::KivMsg(txtGridColors));
    case gcValues: return QString::fromStdString(c.List->Name());
  }
  return {};
}

// Colour cells are not editable as text; the grid's edit() opens a colour dialog for them instead.
Qt::ItemFlags TChartGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (Column(index.column()).Kind != gcColors) f |= Qt::ItemIsEditable;
  return f;
}

// The model writes nothing itself. It hands the text to OnSetData, which is the grid's
// SetEditText, and that throws on unreadable text. written turns true only once OnSetData has
// returned.
bool TChartGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !OnSetData) return false;
  bool written = false;
  ui::RunGuarded([&] {
    OnSetData(index.column(), index.row(), value.toString().toStdString());
    written = true;
  });
  return written;
}

}  // namespace chart_editors
