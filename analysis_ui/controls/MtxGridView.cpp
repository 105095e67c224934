// The template list view.
//
// Tested by: analysis_ui/tests/MtxGridViewTest.cpp
#include "analysis_ui/controls/MtxGridView.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <algorithm>

#include "platform/classlib/Exception.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/UserDialogs.h"
#include "signal/core/StreamTemplates.h"

namespace analysis_ui {

namespace {

void Raise(const char* text) { throw classlib::Exception(text); }

QString ToQ(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// FReady stays false until the end, so selection changes made while the view is set up raise no
// events.
TMtxGridView::TMtxGridView(QWidget* parent) : QTreeWidget(parent) {
  // A report: one row a record, no tree.
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Lines are reordered by dragging them onto another line.
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  // With the copy action, Qt leaves the dragged item in place; dropEvent rebuilds the lines from
  // the reordered records.
  setDefaultDropAction(Qt::CopyAction);
  setHeaderLabels({"#"});
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          ui::Guarded([this](const QItemSelection& selected, const QItemSelection& deselected) {
            SelectionChanged(selected, deselected);
          }));
  FReady = true;
}

// Setting FDestroying stops SelectionChanged while the base class removes the items.
TMtxGridView::~TMtxGridView() {
  // Lines that go with the view are not deselected by the user.
  FDestroying = true;
  // Once the connection is dropped, activating the combo box no longer calls Refresh on this view.
  disconnect(FComboConnection);
}

void TMtxGridView::SetComboBox(QComboBox* Value) {
  if (FComboBox == Value) return;
  // Only one combo box at a time drives Refresh; a null Value just detaches the old one.
  disconnect(FComboConnection);
  FComboBox = Value;
  if (Value != nullptr)
    FComboConnection = connect(Value, &QComboBox::activated, this, ui::Guarded([this] { Refresh(); }));
}

std::int32_t TMtxGridView::SelectedLine() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  // Selection is single, so the first selected item is the only one.
  return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

bool TMtxGridView::TemplateDefined() const { return FComboBox != nullptr && FComboBox->count() > 0; }

void TMtxGridView::CheckTemplateDefined() const {
  if (!TemplateDefined()) Raise("Define template name first.");
}

void TMtxGridView::SelectionChanged(const QItemSelection& Selected, const QItemSelection& Deselected) {
  if (!FReady || FDestroying) return;
  // The old line takes the edits before the new line shows its record.
  for (const QModelIndex& index : Deselected.indexes())
    if (index.column() == 0) RaiseEvent(FOnMtxLineDefinition, index.row());
  for (const QModelIndex& index : Selected.indexes())
    if (index.column() == 0) RaiseEvent(FOnMtxUpdateEdits, index.row());
}

// Nothing is raised when there is no handler or no line at Index.
void TMtxGridView::RaiseEvent(const TOnLineDefinition& Event, std::int32_t Index) {
  if (!Event) return;
  QTreeWidgetItem* item = topLevelItem(Index);
  if (item == nullptr) return;
  // The flag is lowered while the handler runs, so lines it changes or selects do not raise nested
  // events; the scope puts the old value back even when the handler throws.
  TReadyScope ready(*this, false);
  Event(this, Index, item);
}

void TMtxGridView::SelectLine(std::int32_t Index) {
  QTreeWidgetItem* item = topLevelItem(Index);
  if (item == nullptr) return;
  // Selecting this way raises SelectionChanged, so the line events follow when the ready flag is
  // up.
  selectionModel()->setCurrentIndex(indexFromItem(item),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollToItem(item);
  setFocus();
}

void TMtxGridView::ClearLines() {
  // Lowering the flag keeps the removed lines from being defined from the edits as they lose the
  // selection.
  TReadyScope ready(*this, false);
  clear();
}

void TMtxGridView::Renumber() {
  for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setText(0, QString::number(i + 1));
}

void TMtxGridView::Refresh() {
  if (FComboBox == nullptr || FComboBox->count() == 0) return;
  ClearLines();
  // The flag is raised so selecting each new line raises events; selecting line i+1 also defines
  // line i from the edits just loaded from its own record.
  TReadyScope ready(*this, true);
  // The collection's current template follows the combo box before its records are counted.
  if (FTemplates != nullptr) FTemplates->SetTemplateIndex(FComboBox->currentIndex());
  const std::int32_t records =
      FTemplates != nullptr && FTemplates->Template() != nullptr ? FTemplates->Template()->Count() : 0;
  // Each line gets its texts from the form as it is selected in turn.
  for (std::int32_t i = 0; i < records; ++i) AddLine(false);
  if (topLevelItemCount() > 0) SelectLine(0);
  if (FOnMtxDataIsDirty) {
    TReadyScope quiet(*this, false);
    FOnMtxDataIsDirty(this);
  }
}

void TMtxGridView::AddLine(bool Define) {
  // The throw comes before any item is created.
  CheckTemplateDefined();
  auto* item = new QTreeWidgetItem();
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, Qt::Checked);
  {
    TReadyScope quiet(*this, false);
    addTopLevelItem(item);
    // The line is appended at the end, so the count equals its 1-based number.
    item->setText(0, QString::number(topLevelItemCount()));
  }
  // With Define, the form stores its edits in the new record before selecting the line raises its
  // events.
  if (Define) RaiseEvent(FOnMtxLineDefinition, indexOfTopLevelItem(item));
  SelectLine(indexOfTopLevelItem(item));
}

void TMtxGridView::DeleteLine() {
  // With no selection, the last line is selected first (with events when ready); an empty list
  // then throws.
  if (SelectedLine() < 0) SelectLine(topLevelItemCount() - 1);
  if (topLevelItemCount() == 0) Raise("Nothing to Delete");
  const std::int32_t i = SelectedLine();
  {
    TReadyScope quiet(*this, false);
    // The record is deleted before the item, at the same index, so records and lines stay in step.
    if (FTemplates != nullptr && FTemplates->Template() != nullptr) FTemplates->Template()->Delete(i);
    delete takeTopLevelItem(i);
    // The line to select next is selected below, with its events.
    clearSelection();
    Renumber();
  }
  const std::int32_t n = topLevelItemCount();
  // The line now at the deleted position is selected, or the new last line: deleting index 4 of 5
  // selects index 3.
  if (n > 0) SelectLine(std::min(i, n - 1));
}

int TMtxGridView::FindName(const std::string& Name) const {
  return FComboBox->findText(ToQ(Name), Qt::MatchFixedString);
}

void TMtxGridView::CheckNewName(const std::string& Name) const {
  // An empty name cannot be chosen from the combo box again.
  if (Name.empty()) Raise("Define template name first.");
  if (FindName(Name) >= 0) Raise("Name already exists!");
}

void TMtxGridView::NewTemplate() {
  if (FComboBox == nullptr || FTemplates == nullptr) return;
  const std::optional<std::string> name =
      ui::Dialogs().InputQuery("New template:", "Save this template as:", "Template 1");
  // A cancelled dialog changes nothing.
  if (!name) return;
  CheckNewName(*name);
  // The collection first: a name it refuses leaves the combo box alone.
  FTemplates->AddEmptyTemplate(*name);
  FComboBox->addItem(ToQ(*name));
  // setCurrentIndex does not emit activated, so Refresh is not called; ClearLines empties the list
  // for the new, empty template.
  FComboBox->setCurrentIndex(FComboBox->count() - 1);
  ClearLines();
}

void TMtxGridView::SaveTemplateAs() {
  if (FComboBox == nullptr || FTemplates == nullptr) return;
  const std::string current = FComboBox->currentText().toStdString();
  const std::string name = ui::Dialogs().InputBox("New template:", "Name:", current);
  // Keeping the current name leaves everything as it was.
  if (name == current) return;
  CheckNewName(name);
  FTemplates->AddTemplate(name);
  FComboBox->addItem(ToQ(name));
  FComboBox->setCurrentIndex(FComboBox->count() - 1);
  // Refresh loads the new copy and shows its records.
  Refresh();
}

void TMtxGridView::DeleteTemplate() {
  if (FComboBox == nullptr || FTemplates == nullptr) return;
  // The flag is lowered for the whole deletion; Refresh raises its own flag while it reloads.
  TReadyScope quiet(*this, false);
  if (FComboBox->count() < 2) {
    // The only template is deleted and the combo box emptied; the Refresh below then returns at
    // once.
    if (FComboBox->count() == 1) {
      FTemplates->DeleteTemplate(0);
      FComboBox->clear();
      ClearLines();
    }
  } else {
    const int i = FComboBox->currentIndex();
    // The combo box moves off the doomed index first: to 1 when the collection's current template
    // is 0, otherwise to 0.
    FComboBox->setCurrentIndex(FTemplates->TemplateIndex() == 0 ? 1 : 0);
    FTemplates->DeleteTemplate(i);
    FComboBox->removeItem(i);
    // Removing an item below the combo box's current index shifts that index, so the collection is
    // set from the combo box afterwards. Example: current 0 of 3, the combo box moves to 1, and
    // after removal it sits at 0 on the former template 1.
    FTemplates->SetTemplateIndex(FComboBox->currentIndex());
  }
  Refresh();
}

void TMtxGridView::UpdateAllLines() {
  if (!FOnMtxUpdateEdits) return;
  const std::int32_t s = SelectedLine();
  const std::int32_t n = topLevelItemCount();
  // The edits end showing the selected line.
  for (std::int32_t i = 0; i < n; ++i)
    if (i != s) RaiseEvent(FOnMtxUpdateEdits, i);
  // Updating the selected line last leaves the edits showing it.
  if (s >= 0) RaiseEvent(FOnMtxUpdateEdits, s);
}

void TMtxGridView::SetLine(QTreeWidgetItem* Item, bool Checked, const std::vector<std::string>& Texts) {
  if (Item == nullptr) return;
  TReadyScope quiet(*this, false);
  const int columns = static_cast<int>(Texts.size()) + 1;
  // Columns only grow, so a line with fewer texts leaves the extra columns empty.
  if (columnCount() < columns) setColumnCount(columns);
  Item->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
  Item->setText(0, QString::number(indexOfTopLevelItem(Item) + 1));
  for (std::size_t k = 0; k < Texts.size(); ++k) Item->setText(static_cast<int>(k) + 1, ToQ(Texts[k]));
}

void TMtxGridView::DropLine(std::int32_t Target) {
  const std::int32_t source = SelectedLine();
  // Nothing happens without a selection or with a target outside the list.
  if (source < 0 || Target < 0 || Target >= topLevelItemCount()) return;
  if (FTemplates != nullptr && FTemplates->Template() != nullptr) FTemplates->Template()->Move(source, Target);
  ClearLines();
  Refresh();
  SelectLine(Target);
}

// Every proposed drag is accepted, so the list takes drops on its own lines.
void TMtxGridView::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void TMtxGridView::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void TMtxGridView::dropEvent(QDropEvent* event) {
  // The lines are rebuilt from the records; the drag itself moves nothing.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  ui::RunGuarded([&] {
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // A drop on empty space below the lines finds no item and does nothing.
    if (target != nullptr) DropLine(indexOfTopLevelItem(target));
  });
}

}  // namespace analysis_ui
