// The value grid: layout over the series, editing, keys and the colour column.
//
// Tested by: chart_editors/tests/ChartGridTest.cpp
#include "chart_editors/grid/KivChartGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "chart/widgets/KivCanvasWidgets.h"
#include "chart_editors/grid/ChartGridHeaders.h"
#include "platform/classlib/SysUtils.h"
#include "platform/classlib/TextUtils.h"
#include "platform/ui/Guarded.h"

namespace chart_editors {

// The in-place editor and the colour column's cells.
class TChartGridDelegate : public QStyledItemDelegate {
 public:
  // The delegate is parented to the grid, which owns it.
  explicit TChartGridDelegate(TCustomChartGrid& grid) : QStyledItemDelegate(&grid), FGrid(grid) {}

  // The grid keeps the editor, and Editing() looks at it. A new editor, and any typing in it,
  // clears the refused text, so the next unreadable text is reported again.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(FGrid.FModel->Column(index.column()).Kind == gcValues ? Qt::AlignRight : Qt::AlignLeft);
    FGrid.FEditor = editor;
    FGrid.FRefusedText.clear();
    QObject::connect(editor, &QLineEdit::textChanged, editor, [this] { FGrid.FRefusedText.clear(); });
    return editor;
  }

  // A new or null point starts with an empty editor; other points start with the full-precision
  // text. Selecting all lets typing replace it.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* line = static_cast<QLineEdit*>(editor);
    line->setText(FGrid.FInserting ? QString() : index.data(Qt::EditRole).toString());
    line->selectAll();
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (FGrid.FModel->Column(index.column()).Kind != gcColors) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // The point's colour fills its cell, selected or not; a null point shows the grid's own.
    const QVariant color = index.data(Qt::BackgroundRole);
    painter->fillRect(option.rect, color.isValid() ? color.value<QBrush>() : option.palette.base());
    // The current cell gets a 2-pixel highlight frame, because a colour cell shows no other focus
    // mark.
    if (option.state & QStyle::State_HasFocus) {
      painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
      painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    }
  }

 private:
  TCustomChartGrid& FGrid;
};

namespace {

// Double-click, the edit key and any typed key open the editor; SetEditingAllowed(false) turns
// them all off.
constexpr QAbstractItemView::EditTriggers GridEditTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

constexpr int DefaultColWidth = 64;

// The smallest row that shows its text whole.
int RowHeightFor(const QFontMetrics& metrics) { return std::max(16, metrics.height() + 4); }

}  // namespace

// The callbacks given to FChart and FSeries run with the chart or series passed to them. The
// chart's callback stops listening when that chart is the one heard, and both lay the grid out
// again.
TCustomChartGrid::TCustomChartGrid(QWidget* parent)
    : QAbstractItemView(parent),
      FModel(new TChartGridModel(this)),
      FChart([this](chart::TCustomAxisPanel* gone) {
        if (FListened.Get() == gone) FListened.Set(nullptr);
        SourceChanged();
      }),
      FSeries([this](chart::TChartSeries*) { SourceChanged(); }) {
  FHeader = new TChartGridHeader(*FModel, this);
  FNumbers = NewNumbers();
  setModel(FModel);
  FHeader->setModel(FModel);
  setItemDelegate(new TChartGridDelegate(*this));
  // The model reports table coordinates; the grid's coordinates add the fixed columns and rows,
  // which SetEditText takes off again.
  FModel->OnSetData = [this](int column, int row, const std::string& text) {
    SetEditText(column + FixedCols, row + FixedRows, text);
  };
  // The row height follows the font, with at least 16 pixels; the header's names row uses the same
  // height.
  FRowHeight = RowHeightFor(fontMetrics());
  FHeader->setDefaultSectionSize(DefaultColWidth);
  FHeader->SetNamesHeight(FRowHeight);
  // A resized column changes the header's length, and so the horizontal scroll range.
  connect(FHeader, &QHeaderView::sectionResized, this, [this] {
    updateGeometries();
    viewport()->update();
  });
  connect(FHeader, &QHeaderView::sectionPressed, this, [this](int column) { SelectColumn(column); });
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(GridEditTriggers);
  setTabKeyNavigation(true);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  ApplyLayout();
}

// The callbacks are cleared first, so tearing down does not call into the navigator. Then the grid
// stops listening to its chart.
TCustomChartGrid::~TCustomChartGrid() {
  OnStateChange = nullptr;
  OnSelectCell = nullptr;
  Listen(nullptr);
}

// --- source and layout ------------------------------------------------------

void TCustomChartGrid::SetChart(chart::TCustomAxisPanel* chart) {
  // The series is cleared before the chart is set, because the model lets a single series win over
  // the chart. Afterwards the cell goes to the first data column and the top data row.
  FSeries.Set(nullptr);
  FChart.Set(chart);
  SourceChanged();
  SetCell(std::min(ColCount() - 1, 1), FixedRows);
}

void TCustomChartGrid::SetSeries(chart::TChartSeries* series) {
  FChart.Set(nullptr);
  FSeries.Set(series);
  SourceChanged();
  SetCell(std::min(ColCount() - 1, 1), FixedRows);
}

void TCustomChartGrid::SourceChanged() {
  // With a single series, the grid hears that series' parent chart.
  Listen(FChart ? FChart.Get() : FSeries ? FSeries->ParentChart() : nullptr);
  ApplyLayout();
}

// Listening again to the same chart does nothing, so the listener is never added twice.
void TCustomChartGrid::Listen(chart::TCustomAxisPanel* chart) {
  if (FListened.Get() == chart) return;
  if (FListened) FListened->RemoveListener(this);
  FListened.Set(chart);
  if (chart != nullptr) chart->AddListener(this);
}

// Changing what is shown goes through the model and then a full relayout.
void TCustomChartGrid::SetShowColors(bool v) {
  if (v == ShowColors()) return;
  FModel->SetShow(ShowLabels(), v, ShowXValues());
  ApplyLayout();
}

void TCustomChartGrid::SetShowLabels(bool v) {
  if (v == ShowLabels()) return;
  FModel->SetShow(v, ShowColors(), ShowXValues());
  ApplyLayout();
}

// Unlike the other two setters, this one lays out again even when the value is unchanged.
void TCustomChartGrid::SetShowXValues(TChartGridShow v) {
  FModel->SetShow(ShowLabels(), ShowColors(), v);
  ApplyLayout();
}

// Without triggers no editor opens from the mouse or keys, and edit() checks FEditingAllowed for
// StartEdit too.
void TCustomChartGrid::SetEditingAllowed(bool v) {
  FEditingAllowed = v;
  setEditTriggers(v ? GridEditTriggers : QAbstractItemView::NoEditTriggers);
  StateChanged();
}

void TCustomChartGrid::Relayout() { ApplyLayout(); }

// The current cell is saved before the relayout. If a column change resets the model, SetCell puts
// the cell back, clamped to the new size and never onto the numbers column.
void TCustomChartGrid::ApplyLayout(const chart::TChartSeries* leaving) {
  const int col = Col(), row = Row();
  FModel->SetSource(FChart.Get(), FSeries.Get());
  if (FModel->Relayout(leaving)) {
    // New columns take their widths afresh: a date and time is wider than a number.
    const int dateWidth = fontMetrics().horizontalAdvance(QString::fromStdString(classlib::DateTimeToStr(45000.5))) + 10;
    for (int c = 0; c < FModel->columnCount(); ++c) {
      const TGridColumn& column = FModel->Column(c);
      int width = DefaultColWidth;
      // The colours column is narrow unless it is the only column.
      if (column.Kind == gcColors && FModel->columnCount() > 1) width = 40;
      if (column.Kind == gcValues && column.List->DateTime()) width = std::max(DefaultColWidth, dateWidth);
      FHeader->resizeSection(c, width);
    }
  }
  updateGeometries();
  if (!currentIndex().isValid()) SetCell(std::max(col, FixedCols), row);
  viewport()->update();
  FHeader->viewport()->update();
  StateChanged();
}

// Only series events matter. A title or colour change needs a repaint only, while every other
// series event lays the grid out again.
void TCustomChartGrid::KivEvent(chart::TKivEvent& event) {
  auto* e = dynamic_cast<chart::TKivSeriesEvent*>(&event);
  if (e == nullptr) return;
  ui::RunGuarded([&] {
    switch (e->Event) {
      case chart::seChangeTitle:
      case chart::seChangeColor:
        viewport()->update();
        FHeader->viewport()->update();
        return;
      case chart::seRemove:
        // The series leaves the chart: the one series shown stays, but its chart is no longer ours to hear.
        if (e->Series != nullptr && e->Series == FSeries.Get()) {
          Listen(nullptr);
          ApplyLayout();
        } else {
          // The series is still in the chart's list at this point, so it is left out by hand.
          ApplyLayout(e->Series);
        }
        return;
      default:
        ApplyLayout();
    }
  });
}

// --- cells ------------------------------------------------------------------

int TCustomChartGrid::CurrentColumn() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

// Col and Row are in grid coordinates. Without a current cell they point at the numbers column and
// the first data row.
int TCustomChartGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() + FixedCols : 0; }

int TCustomChartGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() + FixedRows : FixedRows; }

// Takes grid coordinates and clamps them into the table; it does nothing while the table has no
// columns.
void TCustomChartGrid::SetCell(int col, int row) {
  if (FModel->columnCount() == 0) return;
  const int c = std::clamp(col - FixedCols, 0, FModel->columnCount() - 1);
  const int r = std::clamp(row - FixedRows, 0, FModel->rowCount() - 1);
  setCurrentIndex(FModel->index(r, c));
}

// Both the view's state and a live editor are needed; the editor pointer empties once the editor
// is deleted.
bool TCustomChartGrid::Editing() const { return state() == EditingState && !FEditor.isNull(); }

bool TCustomChartGrid::OnLastRow() const { return Row() == RowCount() - 1; }

// The text of any cell in grid coordinates. Column 0 holds "#" in the names row and point numbers
// below. Row 1 holds the column names. Row 0 holds the series title, but only over value columns.
std::string TCustomChartGrid::GetEditText(int col, int row) const {
  if (col == 0) return row == 1 ? "#" : row >= FixedRows ? std::to_string(row - FixedRows) : "";
  if (row == 1) return FModel->headerData(col - FixedCols, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
  if (row == 0) {
    const int column = col - FixedCols;
    if (column < 0 || column >= FModel->columnCount() || FModel->Column(column).Kind != gcValues) return "";
    return chart::SeriesTitleOrName(*FModel->Column(column).Series);
  }
  return FModel->CellText(col - FixedCols, row - FixedRows);
}

// Non-value columns and blank text always read; blank text makes the point null in SetEditText.
// Date lists must parse as a date and time, and other lists as a number.
bool TCustomChartGrid::TextReads(int column, const std::string& text, std::string& reason) const {
  if (column < 0 || column >= FModel->columnCount()) return true;
  const TGridColumn& c = FModel->Column(column);
  if (c.Kind != gcValues) return true;
  const std::string trimmed = classlib::Trim(text);
  if (trimmed.empty()) return true;
  double value = 0;
  if (c.List->DateTime() ? classlib::TryStrToDateTime(trimmed, value) : classlib::TryStrToFloat(trimmed, value))
    return true;
  reason = c.List->DateTime() ? "'" + trimmed + "' is not a valid date and time"
                              : "'" + trimmed + "' is not a valid floating point value";
  return false;
}

// Adds null points until the row exists. For example, Count 3 and row 5 add points 3, 4 and 5.
void TCustomChartGrid::PadSeries(chart::TChartSeries& series, int row) {
  while (series.Count() <= row) series.AddNull();
}

// Takes grid coordinates. Unreadable text throws before any series changes. A label goes to that
// point of every shown series. A value goes to its own list only. Blank text makes the point null,
// and a value on a null point gives it the default colour back.
void TCustomChartGrid::SetEditText(int col, int row, const std::string& value) {
  if (!HasSeries()) return;
  const int column = col - FixedCols, point = row - FixedRows;
  if (column < 0 || column >= FModel->columnCount() || point < 0) return;
  const TGridColumn c = FModel->Column(column);
  const std::vector<chart::TChartSeries*> shown = FModel->Shown();
  std::string reason;
  if (!TextReads(column, value, reason)) throw classlib::EConvertError(reason);
  for (chart::TChartSeries* s : shown) s->SetManualData(true);
  switch (c.Kind) {
    case gcLabels:
      for (chart::TChartSeries* s : shown) {
        PadSeries(*s, point);
        s->Labels().SetLabel(point, value);
      }
      break;
    case gcColors:
      break;
    case gcValues: {
      chart::TChartSeries& s = *c.Series;
      PadSeries(s, point);
      const std::string text = classlib::Trim(value);
      if (text.empty()) {
        s.SetValueColor(point, chart::clNullPoint);
      } else {
        c.List->SetValue(point, c.List->DateTime() ? classlib::StrToDateTime(text) : classlib::StrToFloat(text));
        if (s.IsNull(point)) s.SetValueColor(point, chart::clDefault);
      }
      break;
    }
  }
  // Every shown series is invalidated and the grid is laid out again, since padding may have added
  // rows.
  for (chart::TChartSeries* s : shown) s->Invalidate();
  ApplyLayout();
  if (OnSetEditText) OnSetEditText(*this, col, row, value);
}

// --- editing ----------------------------------------------------------------

bool TCustomChartGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // An index already being edited, or a trigger this grid does not take, is left to the base view.
  if (!index.isValid() || state() == EditingState) return QAbstractItemView::edit(index, trigger, event);
  const bool starts = trigger == AllEditTriggers || (editTriggers() & trigger);
  if (!starts) return QAbstractItemView::edit(index, trigger, event);
  const TGridColumn& c = FModel->Column(index.column());
  // Colour cells open the dialog only on double-click or the edit key, never on a typed key.
  if (c.Kind == gcColors) {
    if (trigger == DoubleClicked || trigger == EditKeyPressed) ui::RunGuarded([&] { EditPointColor(index.row()); });
    return false;
  }
  const chart::TChartSeries* series = FModel->SeriesOfColumn(index.column());
  // No editor opens when editing is off, when no series follows the column, or when the series has
  // a data source.
  if (!FEditingAllowed || series == nullptr || series->DataSource() != nullptr) return false;
  // A point past the end, or a null one, is edited as new: the editor starts empty and the saved
  // text is empty.
  FInserting = index.row() >= series->Count() || series->IsNull(index.row());
  FSavedText = FInserting ? QString() : FModel->data(index, Qt::EditRole).toString();
  FEditIndex = index;
  if (!QAbstractItemView::edit(index, trigger, event)) return false;
  StateChanged();
  return true;
}

// While a refusal is on screen, focus changes can commit again; FReporting ignores those.
// Unchanged text writes nothing. Unreadable text sets FKeepEditing, so the close that follows
// keeps the editor open.
void TCustomChartGrid::commitData(QWidget* editor) {
  if (FReporting) return;
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (line == nullptr) return QAbstractItemView::commitData(editor);
  // Confirming the text as it came changes nothing, not even a digit lost in it.
  if (line->text() == FSavedText) return;
  std::string reason;
  if (!TextReads(FEditIndex.column(), line->text().toStdString(), reason)) {
    FKeepEditing = true;
    // Leaving the cell can try several ways at once (the focus, the current
    // cell): the text is reported once until it changes.
    if (line->text() != FRefusedText) {
      FRefusedText = line->text();
      FReporting = true;
      ui::ShowException(std::make_exception_ptr(classlib::EConvertError(reason)));
      FReporting = false;
    }
    line->setFocus();
    return;
  }
  QAbstractItemView::commitData(editor);
}

// A close right after a refused commit is turned down once. FRefusedClose then tells
// currentChanged to move back to the cell.
void TCustomChartGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (FReporting) return;
  if (FKeepEditing) {
    FKeepEditing = false;
    FRefusedClose = true;
    editor->setFocus();
    return;
  }
  QAbstractItemView::closeEditor(editor, hint);
  // The editor may have lost the focus to a message and its window not have
  // it back yet: the keys go to the grid again, not to the closed editor.
  const QWidget* focus = window()->focusWidget();
  if (!hasFocus() && (focus == nullptr || focus == editor || !focus->isVisible())) setFocus();
  // The editor is gone, so the next edit decides afresh whether it inserts.
  FInserting = false;
  StateChanged();
}

// The base call commits and closes the previous cell's editor. If that close was refused, the
// current cell goes back, so the editor and its cell stay together.
void TCustomChartGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  FRefusedClose = false;
  QAbstractItemView::currentChanged(current, previous);
  if (FRefusedClose && previous.isValid()) {
    // The edit left behind did not read: the cell stays current with its editor.
    FRefusedClose = false;
    setCurrentIndex(previous);
    return;
  }
  if (OnSelectCell) OnSelectCell(Row());
}

// AllEditTriggers always passes the trigger check in edit().
void TCustomChartGrid::StartEdit() {
  if (!FEditingAllowed || Editing() || Col() < FixedCols || !currentIndex().isValid()) return;
  edit(currentIndex(), AllEditTriggers, nullptr);
}

// Cancel closes without committing. Post commits first, and a refused commit keeps the editor open
// through FKeepEditing.
void TCustomChartGrid::PostOrCancel(bool cancel) {
  if (!Editing()) return;
  QLineEdit* editor = FEditor;
  if (cancel) {
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  } else {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
  }
}

// For the colours column, the series is the first value column's series after it. Points past the
// series' end, or a cancelled dialog, change nothing.
void TCustomChartGrid::EditPointColor(int row) {
  chart::TChartSeries* series = FModel->SeriesOfColumn(CurrentColumn() < 0 ? 0 : CurrentColumn());
  if (series == nullptr || row >= series->Count()) return;
  chart::TColor color = series->ValueColor(row);
  if (!chart::EditColorDialog(this, color)) return;
  series->SetValueColor(row, color);
  series->SetManualData(true);
  viewport()->update();
  if (OnChangeColor) OnChangeColor(*this);
}

// --- rows -------------------------------------------------------------------

void TCustomChartGrid::AppendRow() {
  // Every shown series grows by one null point, so rows stay in step across series. The loop runs
  // over a copy of the shown list.
  for (chart::TChartSeries* s : std::vector<chart::TChartSeries*>(FModel->Shown())) s->AddNull();
  ApplyLayout();
  SetCell(Col(), RowCount() - 1);
}

// Series too short for the row are skipped. A series not showing its X list gets its X values
// renumbered, so they stay 0, 1, 2 ...
void TCustomChartGrid::DeleteRow() {
  const int point = Row() - FixedRows;
  for (chart::TChartSeries* s : std::vector<chart::TChartSeries*>(FModel->Shown())) {
    if (point >= s->Count()) continue;
    s->Delete(point);
    if (!FModel->ShowsX(*s)) s->XValues()->FillSequence();
  }
  ApplyLayout();
}

void TCustomChartGrid::StateChanged() {
  if (OnStateChange) OnStateChange();
}

// --- keys -------------------------------------------------------------------

void TCustomChartGrid::keyPressEvent(QKeyEvent* event) {
  ui::RunGuarded([&] {
    if ((event->modifiers() & Qt::ControlModifier) || Editing() || !currentIndex().isValid())
      return QAbstractItemView::keyPressEvent(event);
    const int column = CurrentColumn(), point = Row() - FixedRows;
    const bool colors = FModel->Column(column).Kind == gcColors;
    chart::TChartSeries* series = FModel->SeriesOfColumn(column);
    const bool appendable = FEditingAllowed && series != nullptr && series->DataSource() == nullptr;
    switch (event->key()) {
      case Qt::Key_Insert:
        if (FEditingAllowed && HasSeries()) AppendRow();
        return;
      // Delete starts editing as a typed key would; on a colour cell edit() ignores it.
      case Qt::Key_Delete:
        edit(currentIndex(), AnyKeyPressed, event);
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (colors) return EditPointColor(point);
        StartEdit();
        return;
      case Qt::Key_Space:
      // On other cells F2 falls through to the base view, which opens the editor through the edit
      // key.
      case Qt::Key_F2:
        if (colors) return EditPointColor(point);
        break;
      case Qt::Key_Down:
        // Down on the last row adds a null point to the current column's series only, so the grid
        // gets a row to move into.
        if (OnLastRow() && appendable) {
          series->AddNull();
          ApplyLayout();
          SetCell(Col(), RowCount() - 1);
          return;
        }
        break;
      case Qt::Key_Up:
        // Leaving an appended row untouched takes it back.
        if (OnLastRow() && appendable && point > 0 && point < series->Count() && series->IsNull(point) &&
            series->Labels().GetLabel(point).empty()) {
          series->Delete(point);
          ApplyLayout();
          SetCell(Col(), point - 1 + FixedRows);
          return;
        }
        break;
      default:
        break;
    }
    QAbstractItemView::keyPressEvent(event);
  });
}

// --- navigator --------------------------------------------------------------

TChartGridNavigator::TChartGridNavigator(QWidget* parent) : TCustomKivNavigator(parent) {
  // Shows the buttons from nbInsert through nbCancel in the enum's order.
  for (int i = nbInsert; i <= nbCancel; ++i) Buttons(i)->show();
  EnableButtons();
}

// Detaching clears the callbacks set on the grid.
TChartGridNavigator::~TChartGridNavigator() { SetGrid(nullptr); }

// Only one navigator drives a grid's callbacks. Attaching clears the old grid's callbacks and sets
// the new grid's.
void TChartGridNavigator::SetGrid(TCustomChartGrid* grid) {
  if (FGrid == grid) return;
  if (FGrid) {
    FGrid->OnStateChange = nullptr;
    FGrid->OnSelectCell = nullptr;
  }
  FGrid = grid;
  if (grid != nullptr) {
    grid->OnStateChange = [this] { EnableButtons(); };
    grid->OnSelectCell = [this](int row) { EnableButtonsForRow(row); };
  }
  EnableButtons();
}

void TChartGridNavigator::EnableButtons() { EnableButtonsForRow(FGrid ? FGrid->Row() : TCustomChartGrid::FixedRows); }

void TChartGridNavigator::EnableButtonsForRow(int row) {
  const TCustomChartGrid* g = FGrid;
  const bool hasGrid = g != nullptr;
  // Rows are in grid coordinates. First and Prior need a row below the first data row; Next and
  // Last need one above the last.
  const bool past = hasGrid && row > TCustomChartGrid::FixedRows;
  const bool before = hasGrid && row < g->RowCount() - 1;
  const bool editing = hasGrid && g->Editing();
  const bool insert = hasGrid && g->EditingAllowed() && !editing && g->HasSeries();
  const auto& shown = hasGrid ? g->ShownSeries() : std::vector<chart::TChartSeries*>{};
  const bool points = std::any_of(shown.begin(), shown.end(), [](const chart::TChartSeries* s) { return s->Count() > 0; });
  Buttons(nbFirst)->setEnabled(past);
  Buttons(nbPrior)->setEnabled(past);
  Buttons(nbNext)->setEnabled(before);
  Buttons(nbLast)->setEnabled(before);
  Buttons(nbInsert)->setEnabled(insert);
  // Delete also needs more than one grid row and at least one shown series with points.
  Buttons(nbDelete)->setEnabled(hasGrid && g->RowCount() > 1 && insert && points);
  Buttons(nbEdit)->setEnabled(insert);
  Buttons(nbPost)->setEnabled(editing);
  Buttons(nbCancel)->setEnabled(editing);
}

// Moves are made in grid coordinates through SetCell, then the button goes to the base navigator
// as well.
void TChartGridNavigator::BtnClick(int index) {
  TCustomChartGrid* g = FGrid;
  if (g != nullptr) {
    const int first = TCustomChartGrid::FixedRows, last = g->RowCount() - 1;
    switch (index) {
      case nbFirst:
        if (g->Row() > first) g->SetCell(g->Col(), first);
        break;
      case nbPrior:
        if (g->Row() > first) g->SetCell(g->Col(), g->Row() - 1);
        break;
      case nbNext:
        if (g->Row() < last) g->SetCell(g->Col(), g->Row() + 1);
        break;
      case nbLast:
        g->SetCell(g->Col(), last);
        break;
      case nbInsert:
        g->AppendRow();
        break;
      case nbDelete:
        g->DeleteRow();
        break;
      case nbEdit:
        g->setFocus();
        g->StartEdit();
        break;
      case nbPost:
        g->PostOrCancel(false);
        break;
      case nbCancel:
        g->PostOrCancel(true);
        break;
      default:
        break;
    }
  }
  TCustomKivNavigator::BtnClick(index);
}

}  // namespace chart_editors
