// The list-box routines.
//
// Tested by: chart_editors/tests/SelectListTest.cpp
#include "chart_editors/forms/KivLisB.h"

#include <QVariant>

namespace chart_editors {

namespace {

// AddListObject stores the object pointer under this role and ListItemObject reads it back from
// the same role, so the two must agree on it.
constexpr int ObjectRole = Qt::UserRole;

bool MultiSelect(const QListWidget& list) {
  return list.selectionMode() == QAbstractItemView::MultiSelection ||
         list.selectionMode() == QAbstractItemView::ExtendedSelection;
}

}  // namespace

QListWidgetItem* AddListObject(QListWidget& list, const QString& text, classlib::TPersistent* object) {
  auto* item = new QListWidgetItem(text, &list);
  // The pointer goes in as a plain void*, and ListItemObject casts it straight back to
  // TPersistent*. An item without this data reads back as nullptr, because value<void*>() of an
  // empty variant is null.
  item->setData(ObjectRole, QVariant::fromValue(static_cast<void*>(object)));
  return item;
}

classlib::TPersistent* ListItemObject(const QListWidgetItem& item) {
  return static_cast<classlib::TPersistent*>(item.data(ObjectRole).value<void*>());
}

void SelectListObject(QListWidget& list, const classlib::TPersistent* object) {
  for (int i = 0; i < list.count(); ++i) {
    QListWidgetItem* item = list.item(i);
    if (ListItemObject(*item) != object) continue;
    // NoUpdate moves the current item without changing the selection, so other selected items of a
    // multi-select list stay selected; the next line then selects the match itself.
    list.setCurrentItem(item, QItemSelectionModel::NoUpdate);
    item->setSelected(true);
    return;
  }
  // No item holds object: the list is left with no current row. A multi-select list keeps its
  // selection, and any other list loses it.
  list.setCurrentRow(-1, QItemSelectionModel::NoUpdate);
  if (!MultiSelect(list)) list.clearSelection();
}

void ClearListSelection(QListWidget& list) {
  list.clearSelection();
  if (!MultiSelect(list)) list.setCurrentRow(-1, QItemSelectionModel::NoUpdate);
}

void RemoveComboObject(QComboBox& combo, const void* object) {
  // Walking from the last index down keeps the indices not yet visited valid when an item is
  // removed before them.
  for (int i = combo.count() - 1; i >= 0; --i)
    if (ComboObject<const void>(combo, i) == object) combo.removeItem(i);
}

}  // namespace chart_editors
