// The comparison window's rows: their computation, the grid that lists them,
// its colour, parent and on/off editors, and adding and editing Source rows.
// Tested by: tests/CompareWindowTest.cpp
#include <functional>
#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QTableWidget>

#include "analysis_ui/controls/JovCombos.h"
#include "chart/series/FastLineSeries.h"
#include "platform/classlib/Cp1251.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/forms/FormMethodEdit.h"
#include "workbench/forms/UserDialogs.h"
#include "workbench/forms/formCompare.h"

namespace workbench {

namespace {

// These are grid column indices. The on/off column holds a checkbox widget, and the colour and
// parent columns get combo editors laid over the cell.
constexpr int ColumnOnOff = 1;
constexpr int ColumnColor = 4;
constexpr int ColumnParent = 5;

// Rows at even indices (first, third and so on) get the grey colour and the others white. A Source
// row at its iteration limit gets the yellow one instead.
const QColor EvenRowColour(0xFF, 0xFF, 0xFF);
const QColor OddRowColour(0xEB, 0xEB, 0xEB);
const QColor IterationLimitColour(255, 232, 160);

// Record text is stored as CP1251 and converted to UTF-8 for Qt.
QString FromRecord(const std::string& text) { return QString::fromStdString(classlib::Cp1251ToUtf8(text)); }

}  // namespace

void TfrmCompare::ComputeRows(std::function<TRowJob()> makeJob,
                              std::function<void(TRowComputation done, const TRowPoints& points)> shown) {
  // The job is made in its turn, after the steps asked before it (a row fed
  // by another reads that one's new output), and its worker computes into
  // what the job alone holds: the window goes on editing and reading the
  // table meanwhile. The table takes the result after the work.
  RunAfterSteps(*this, {}, [this, makeJob = std::move(makeJob), shown = std::move(shown)] {
    // The job is built inside the deferred call, so makeJob sees the table as the earlier steps
    // left it.
    auto job = std::make_shared<TRowJob>(makeJob());
    StartStep(
        *this, FDialogs, [job](std::stop_token stop, TUserMessages&) { job->Run(stop); },
        [this, job, shown] { shown(FTable->Take(*job), job->Points()); }, IsLongStep(FTable->Candles().Bars.size()));
  });
}

void TfrmCompare::ShowRow(int r, TRowComputation done, const TRowPoints& points) {
  // rcNone and rcStopped show nothing. Any other result makes sure the row has a line, but only
  // rcDrawn replaces its points.
  if (done == rcNone || done == rcStopped) return;
  EnsureRowSeries(r);
  if (done == rcDrawn) DrawRow(r, points);
}

void TfrmCompare::ShowRecomputed(TRecomputeJob job, std::function<void()> shown) {
  // The choice of worker depends on the job's own candles, which may be the new ones.
  const bool onWorker = IsLongStep(job.Candles().Bars.size());
  auto held = std::make_shared<TRecomputeJob>(std::move(job));
  StartStep(
      *this, FDialogs, [held](std::stop_token stop, TUserMessages&) { held->Run(stop); },
      [this, held, shown = std::move(shown)] {
        FTable->Take(*held);
        // The candle series is refilled only when the job brings new candles; a delete keeps the
        // old ones.
        if (held->NewCandles()) FillCandles();
        shown();
        RescaleTimeChart();
        for (const TRecomputeJob::TComputed& computed : held->Computed())
          ShowRow(computed.Row, computed.Done, computed.Points);
        RescaleTimeChart();
        // The rows that could be designed show; the first failure then says
        // why the others kept their lines.
        if (held->Failure()) std::rethrow_exception(held->Failure());
      },
      onWorker);
}

void TfrmCompare::AddRow(TCompareFilterRecord row) {
  // The record is held by a shared pointer so the copyable std::function can own it, and the job
  // moves it out once.
  auto added = std::make_shared<TCompareFilterRecord>(std::move(row));
  ComputeRows([this, added] { return FTable->AddJob(std::move(*added)); },
              [this](TRowComputation done, const TRowPoints& points) {
                // A new row is appended, so its index is Count() - 1.
                ShowRow(FTable->Count() - 1, done, points);
                sgrGroup->setCurrentCell(0, 0);
                RebuildFilterGrid();
              });
}

void TfrmCompare::RebuildFilterGrid() {
  HideEditors();
  const int n = FTable->Count();
  // Signals are blocked so that clearing and refilling the grid does not fire the selection
  // handler for every cell.
  const QSignalBlocker blocker(sgrGroup);
  // The old checkboxes are deleted later rather than at once. Their cell widgets are then taken
  // out of every current row.
  for (QCheckBox* box : FCheckBoxes) box->deleteLater();
  FCheckBoxes.clear();
  for (int r = 0; r < sgrGroup->rowCount(); ++r) sgrGroup->removeCellWidget(r, ColumnOnOff);
  sgrGroup->clearContents();
  // The grid keeps at least one row even when the table is empty.
  sgrGroup->setRowCount(std::max(n, 1));
  const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  // The message's "\n\r" pairs become plain line breaks for the tooltip.
  const QString limitHint = QString::fromUtf8(msgIterationLimit).replace("\n\r", "\n");
  for (int r = 0; r < n; ++r) {
    const std::vector<std::string> cells = FTable->GridRow(r);
    const bool limit = FTable->IsSource(r) && FTable->Row(r).IterationLimit;
    for (int c = 0; c < 7; ++c) {
      // Each GridRow must hold at least seven cells. The on/off cell gets no text because its
      // checkbox is drawn over it.
      auto* item = new QTableWidgetItem(c == ColumnOnOff ? QString() : FromRecord(cells[static_cast<std::size_t>(c)]));
      item->setBackground(limit ? IterationLimitColour : (r % 2 == 0 ? OddRowColour : EvenRowColour));
      if (limit) {
        item->setToolTip(limitHint);
        if (c == 0) item->setIcon(warning);
      }
      sgrGroup->setItem(r, c, item);
    }
    auto* holder = new QWidget(sgrGroup);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    auto* box = new QCheckBox(holder);
    box->setObjectName("chkOnOff" + QString::number(r));
    box->setChecked(FTable->Row(r).On != 0);
    layout->addWidget(box);
    // r is captured by value. This stays correct because every rebuild makes new boxes for the
    // renumbered rows, and a failure in the handler is shown through Guarded.
    connect(box, &QCheckBox::clicked, this, [this, r](bool on) { Guarded(FDialogs, [this, r, on] { chkOnOffClick(r, on); })(); });
    sgrGroup->setCellWidget(r, ColumnOnOff, holder);
    FCheckBoxes.push_back(box);
  }
  // The on/off column is widened to at least 24 pixels so the checkbox fits.
  sgrGroup->setColumnWidth(ColumnOnOff, std::max(sgrGroup->columnWidth(ColumnOnOff), 24));
  actBeginCompare->setEnabled(FTable->CanSearch());
  // FSelectedRow counts from 1, so it is lowered by one to index the table.
  actFilterDelete->setEnabled(FTable->CanDelete(FSelectedRow - 1));
}

void TfrmCompare::HideEditors() {
  cbxColor->hide();
  cbxParent->hide();
}

void TfrmCompare::sgrGroupSelectCell(int row, int column) {
  FSelectedRow = row;
  FSelectedColumn = column;
  // A row outside the table, such as grid row 0 giving r = -1, only hides the editors and leaves
  // the actions as they were.
  const int r = row - 1;
  if (!FTable->Contains(r)) {
    HideEditors();
    return;
  }
  const TCompareFilterRecord& selected = FTable->Row(r);
  const bool source = FTable->IsSource(r);
  actFilterEdit->setEnabled(source);
  actFilterDelete->setEnabled(FTable->CanDelete(r));
  if (FMain.IsActiveChild(*this)) FMain.EnableCommand(mcFileSave, source);
  // The cell rectangle is shrunk by one pixel on each side so the editor sits inside the grid
  // lines.
  const QRect cell = sgrGroup->visualRect(sgrGroup->model()->index(r, column)).adjusted(1, 1, -1, -1);
  if (column == ColumnColor) {
    cbxColor->setGeometry(cell);
    {
      // Blocking signals stops loading the record's index from firing cbxColorChange and writing
      // it back.
      const QSignalBlocker blocker(cbxColor);
      // An index past the list is clamped. For example, ColorIndex 20 with 16 items shows item 15.
      cbxColor->SetItemIndex(std::clamp(selected.ColorIndex, 0, cbxColor->count() - 1));
    }
    cbxColor->show();
    cbxColor->raise();
  } else {
    cbxColor->hide();
  }
  if (column == ColumnParent) {
    cbxParent->clear();
    FParentMap.clear();
    int current = 0;
    for (const auto& [parent, name] : FTable->ParentChoices(r)) {
      // FParentMap maps each combo position to its parent id. If the row's parent is not among the
      // choices, position 0 is shown.
      if (parent == selected.Parent) current = static_cast<int>(FParentMap.size());
      FParentMap.push_back(parent);
      cbxParent->addItem(FromRecord(name));
    }
    cbxParent->setCurrentIndex(current);
    cbxParent->setGeometry(cell);
    cbxParent->show();
    cbxParent->raise();
  } else {
    cbxParent->hide();
  }
}

void TfrmCompare::cbxColorChange() {
  const int r = FSelectedRow - 1;
  // A negative index or a colour the table refuses changes nothing and leaves the editor open.
  if (cbxColor->ItemIndex() < 0 || !FTable->SetColorIndex(r, cbxColor->ItemIndex())) return;
  if (chart::TFastLineSeries* series = RowSeries(r)) series->SetSeriesColor(ColorIndexToColor(FTable->Row(r).ColorIndex));
  if (QTableWidgetItem* item = sgrGroup->item(r, ColumnColor)) item->setText(cbxColor->currentText());
  cbxColor->hide();
  sgrGroup->setFocus();
  sgrGroup->viewport()->update();
}

void TfrmCompare::cbxColorExit() {
  const int r = FSelectedRow - 1;
  // The editor only writes while it is still visible, which is when a change has not already
  // applied the colour and hidden it.
  if (!cbxColor->isVisible() || cbxColor->ItemIndex() < 0 || !FTable->SetColorIndex(r, cbxColor->ItemIndex())) return;
  if (QTableWidgetItem* item = sgrGroup->item(r, ColumnColor)) item->setText(cbxColor->currentText());
  cbxColor->hide();
}

void TfrmCompare::cbxParentChange() {
  const int r = FSelectedRow - 1;
  const int choice = cbxParent->currentIndex();
  if (choice < 0 || choice >= static_cast<int>(FParentMap.size()) || !FTable->Contains(r)) return;
  const std::int32_t parent = FParentMap[static_cast<std::size_t>(choice)];
  const auto choices = FTable->ParentChoices(r);
  // The choices are read again at change time, because the table may have changed since the combo
  // was filled.
  if (std::none_of(choices.begin(), choices.end(), [parent](const auto& c) { return c.first == parent; })) return;
  cbxParent->hide();
  // The row takes its parent with the line computed from it: a cancel while
  // it computes leaves both as they were.
  ComputeRows([this, r, parent] { return FTable->ParentJob(r, parent); },
              [this, r](TRowComputation done, const TRowPoints& points) {
                ShowRow(r, done, points);
                const std::vector<std::string> cells = FTable->GridRow(r);
                if (cells.size() > ColumnParent)
                  if (QTableWidgetItem* item = sgrGroup->item(r, ColumnParent))
                    item->setText(FromRecord(cells[ColumnParent]));
              });
  // Focus returns to the grid at once, before the computation finishes.
  sgrGroup->setFocus();
}

void TfrmCompare::chkOnOffClick(int r, bool on) {
  // The line's visibility follows only when the table accepts the new state.
  if (!FTable->SetOn(r, on)) return;
  if (chart::TFastLineSeries* series = RowSeries(r)) series->SetActive(on);
}

void TfrmCompare::sgrGroupDblClick(int row) {
  const int r = row - 1;
  if (!FTable->Contains(r)) return;
  // Double-clicking a Source row edits it, and any other row opens the search.
  if (FTable->IsSource(r)) {
    actFilterEditExecute();
  } else {
    actBeginCompareExecute();
  }
}

void TfrmCompare::actFilterAddExecute() {
  TfrmMethodEdit dialog(FDialogs, FTable->Workspace(), this);
  dialog.setWindowTitle("Внесение нового фильтра в таблицу сравнений");
  // Record index -1 marks a new filter. The default name counts on from the row count, so 3 rows
  // give "filter4".
  dialog.SetRecordIndex(-1);
  dialog.SetFilterName("filter" + std::to_string(FTable->Count() + 1));
  FDialogs.ExecModal(dialog);
  if (dialog.Cancelled()) {
    // Even a cancelled dialog rebuilds the grid.
    RebuildFilterGrid();
    return;
  }
  AddRow(NewSourceRow(dialog.EditedFilter()));
}

void TfrmCompare::actFilterDeleteExecute() {
  const int r = FSelectedRow - 1;
  if (!FTable->CanDelete(r)) return;
  // The row goes with the new lines of the rows it fed, together: a cancel
  // while they compute leaves it in place.
  ShowRecomputed(FTable->DeleteJob(r), [this, r] {
    // The deleted row's line is freed and its slot removed, so FRowSeries indices keep matching
    // the table rows.
    if (r < static_cast<int>(FRowSeries.size())) {
      delete FRowSeries[static_cast<std::size_t>(r)];
      FRowSeries.erase(FRowSeries.begin() + r);
    }
    // The row that took its place is the selected one, or the last row.
    const int selected = std::min(r, FTable->Count() - 1);
    // For example, deleting row 3 of 4 (r = 3) leaves 3 rows, so table row 2 is selected and
    // FSelectedRow becomes 3.
    FSelectedRow = selected + 1;
    RebuildFilterGrid();
    sgrGroup->setCurrentCell(selected, 0);
  });
}

void TfrmCompare::actFilterEditExecute() {
  // An FSelectedRow of 0 maps to the first row rather than to -1.
  const int r = std::max(FSelectedRow, 1) - 1;
  if (!FTable->IsSource(r)) return;
  TfrmMethodEdit dialog(FDialogs, FTable->Workspace(), this);
  dialog.setWindowTitle("Редактирование параметров фильтра");
  dialog.SetRecordIndex(r);
  dialog.LoadRecord(FTable->Row(r).Filter);
  FDialogs.ExecModal(dialog);
  if (dialog.Cancelled()) {
    RebuildFilterGrid();
    sgrGroup->setCurrentCell(r, 0);
    return;
  }
  // The edited filter is copied into the job maker when the dialog closes, not when the job runs.
  ComputeRows([this, r, edited = dialog.EditedFilter()] { return FTable->ReplaceJob(r, edited); },
              [this, r](TRowComputation done, const TRowPoints& points) {
                ShowRow(r, done, points);
                RebuildFilterGrid();
                sgrGroup->setCurrentCell(r, 0);
              });
}

}  // namespace workbench
