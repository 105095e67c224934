// A framed group of radio buttons, one per item, of which one is chosen
// (ItemIndex); OnClick tells when the user chooses another. The group and its
// buttons are named (the buttons <name>_<index>), so that tests and settings
// find them as a user's window names them.
//
// Tested by: platform/ui/tests/RadioGroupTest.cpp
#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace ui {

class TRadioGroup : public QGroupBox {
 public:
  TRadioGroup(QWidget* parent, const QString& name, const QString& caption, const QStringList& items);

  // properties
  // The chosen item; -1 while none is.
  int ItemIndex() const;
  // Chooses item `index`, or none for an index outside the items; fires no
  // OnClick.
  void SetItemIndex(int index);
  int Count() const { return static_cast<int>(FButtons.size()); }
  QRadioButton* Button(int index) const { return FButtons.at(static_cast<std::size_t>(index)); }
  void SetItem(int index, const QString& text);

  // events
  // The user chose an item; a click on the item already chosen changes
  // nothing and fires nothing.
  std::function<void()> OnClick;

 private:
  std::vector<QRadioButton*> FButtons;
  QButtonGroup* FGroup;
  int FIndex = -1;
};

}  // namespace ui
