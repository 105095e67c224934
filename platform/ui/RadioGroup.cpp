// The radio group.
//
// Tested by: platform/ui/tests/RadioGroupTest.cpp
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/Guarded.h"

namespace ui {

TRadioGroup::TRadioGroup(QWidget* parent, const QString& name, const QString& caption, const QStringList& items)
    : QGroupBox(caption, parent), FGroup(new QButtonGroup(this)) {
  setObjectName(name);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(2);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    button->setObjectName(name + "_" + QString::number(i));
    // The button's id in the group is its item index, so idClicked reports the index directly; for
    // example, the third item reports 2.
    FGroup->addButton(button, i);
    layout->addWidget(button);
    FButtons.push_back(button);
  }
  connect(FGroup, &QButtonGroup::idClicked, this, Guarded([this](int id) {
            // A click on the item already chosen returns here, so OnClick fires only when the
            // choice changes.
            if (id == FIndex) return;
            FIndex = id;
            if (OnClick) OnClick();
          }));
}

int TRadioGroup::ItemIndex() const { return FIndex; }

void TRadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < Count()) {
    // setChecked does not emit idClicked, which follows user clicks only, so setting the choice
    // from code fires no OnClick.
    FButtons[static_cast<std::size_t>(index)]->setChecked(true);
    FIndex = index;
    return;
  }
  if (QAbstractButton* checked = FGroup->checkedButton()) {
    // An exclusive group keeps one button on; none is chosen only outside it.
    FGroup->setExclusive(false);
    checked->setChecked(false);
    FGroup->setExclusive(true);
  }
  // An index such as -1 or Count() clears the choice.
  FIndex = -1;
}

// Button uses at(), so an index outside the items throws std::out_of_range.
void TRadioGroup::SetItem(int index, const QString& text) { Button(index)->setText(text); }

}  // namespace ui
