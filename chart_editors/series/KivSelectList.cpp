// The two-list selection form.
//
// Tested by: chart_editors/tests/SelectListTest.cpp
#include "chart_editors/series/KivSelectList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QVBoxLayout>

#include "chart_editors/forms/KivPenDlg.h"
#include "platform/ui/Guarded.h"

namespace chart_editors {

namespace {

// The arrow as a button shows it: black, or grey while the button is disabled.
QIcon ArrowIcon(const QImage& arrow) {
  // The loaded arrow is converted to ARGB32 so that each pixel's alpha can be read and written.
  // The grey copy then replaces only the colour of pixels that are not fully transparent, using
  // mid grey (128, 128, 128) and keeping each pixel's own alpha, so the arrow's outline and soft
  // edges stay as they were.
  QImage grey = arrow.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) {
      const QRgb p = grey.pixel(x, y);
      if (qAlpha(p) != 0) grey.setPixel(x, y, qRgba(128, 128, 128, qAlpha(p)));
    }
  QIcon icon;
  // The unchanged arrow is the Normal pixmap and the grey copy is the Disabled one, so the tool
  // button shows grey by itself whenever EnableButtons disables it.
  icon.addPixmap(QPixmap::fromImage(arrow), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
  return icon;
}

}  // namespace

TSelectListForm::TSelectListForm(QWidget* owner) : TEditorForm(owner) {
  setObjectName("SelectListForm");
  SetAlignClient(true);
  L22 = CreateControl<QLabel>(this, "L22", "A&vailable:");
  L24 = CreateControl<QLabel>(this, "L24", "&Selected: ");
  FromList = CreateControl<QListWidget>(this, "FromList");
  ToList = CreateControl<QListWidget>(this, "ToList");
  // ExtendedSelection lets shift and ctrl select several items, so "<" and ">" move every selected
  // item rather than a single one.
  for (QListWidget* list : {FromList, ToList}) list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // With buddies set, the & mnemonics in the captions (Alt+V, Alt+S) put focus on the matching
  // list.
  L22->setBuddy(FromList);
  L24->setBuddy(ToList);
  BRightOne = CreateControl<QPushButton>(this, "BRightOne", ">");
  BRightAll = CreateControl<QPushButton>(this, "BRightAll", ">>");
  BLeftOne = CreateControl<QPushButton>(this, "BLeftOne", "<");
  BLeftAll = CreateControl<QPushButton>(this, "BLeftAll", "<<");
  BMoveUP = CreateControl<QToolButton>(this, "BMoveUP");
  BMoveDown = CreateControl<QToolButton>(this, "BMoveDown");
  QImage up, down;
  LoadArrowBitmaps(up, down);
  BMoveUP->setIcon(ArrowIcon(up));
  BMoveDown->setIcon(ArrowIcon(down));
  for (QToolButton* b : {BMoveUP, BMoveDown}) b->setAutoRaise(true);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->addWidget(L22, 0, 0);
  grid->addWidget(L24, 0, 2);
  grid->addWidget(FromList, 1, 0);
  auto* across = new QVBoxLayout;
  across->addStretch();
  // The fixed width of 32 keeps the four move buttons one narrow column between the lists.
  for (QPushButton* b : {BRightOne, BRightAll, BLeftOne, BLeftAll}) {
    b->setFixedWidth(32);
    across->addWidget(b);
  }
  across->addStretch();
  grid->addLayout(across, 1, 1);
  grid->addWidget(ToList, 1, 2);
  auto* order = new QVBoxLayout;
  order->addStretch();
  order->addWidget(BMoveUP);
  order->addWidget(BMoveDown);
  order->addStretch();
  grid->addLayout(order, 1, 3);
  // Only the two list columns stretch, so extra width goes to the lists while the button columns
  // keep their buttons' width.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);

  connect(BMoveUP, &QToolButton::clicked, this, ui::Guarded([this] { MoveUpDown(true); }));
  connect(BMoveDown, &QToolButton::clicked, this, ui::Guarded([this] { MoveUpDown(false); }));
  connect(BRightOne, &QPushButton::clicked, this, ui::Guarded([this] { RightOne(); }));
  connect(BRightAll, &QPushButton::clicked, this, ui::Guarded([this] {
            MoveAllListItems(*FromList, *ToList);
            Changed();
          }));
  connect(BLeftOne, &QPushButton::clicked, this, ui::Guarded([this] {
            MoveSelectedListItems(*ToList, *FromList);
            Changed();
          }));
  connect(BLeftAll, &QPushButton::clicked, this, ui::Guarded([this] {
            MoveAllListItems(*ToList, *FromList);
            Changed();
          }));
  // After the double-clicked item moves across, ToList's last row becomes current. EnableButtons
  // is called again because setCurrentRow emits nothing when that row was already current.
  connect(FromList, &QListWidget::itemDoubleClicked, this, ui::Guarded([this] {
            RightOne();
            ToList->setCurrentRow(ToList->count() - 1);
            EnableButtons();
          }));
  connect(ToList, &QListWidget::itemDoubleClicked, this, ui::Guarded([this] {
            MoveSelectedListItems(*ToList, *FromList);
            Changed();
          }));
  // The buttons follow the lists' selections however they change (mouse or keys).
  for (QListWidget* list : {FromList, ToList}) {
    // Both signals are needed because the current row and the selection can change without each
    // other. MoveUpDown reads the current row, while the across buttons act on the selection.
    connect(list, &QListWidget::currentRowChanged, this, [this] { EnableButtons(); });
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { EnableButtons(); });
  }
  // The lists start empty here, so every button starts disabled until items are added and the form
  // is shown.
  EnableButtons();
}

void TSelectListForm::FormShow() {
  EnableButtons();
  (FromList->count() == 0 ? ToList : FromList)->setFocus();
}

void TSelectListForm::EnableButtons() {
  // The across buttons depend only on whether their source list has items, not on its selection.
  // Up needs a current row above the first, and down needs one above the last. For example, with 3
  // chosen items and row 2 current, up is enabled and down is not (2 < 2 is false). With no
  // current row (-1), both are disabled.
  const bool from = FromList->count() > 0, to = ToList->count() > 0;
  const int chosen = ToList->currentRow();
  BRightOne->setEnabled(from);
  BRightAll->setEnabled(from);
  BLeftOne->setEnabled(to);
  BLeftAll->setEnabled(to);
  BMoveUP->setEnabled(chosen > 0);
  BMoveDown->setEnabled(chosen >= 0 && chosen < ToList->count() - 1);
}

void TSelectListForm::Changed() {
  EnableButtons();
  if (OnChange) OnChange(*this);
}

void TSelectListForm::RightOne() {
  MoveSelectedListItems(*FromList, *ToList);
  Changed();
  // Once FromList is empty, focus moves to ToList so the keyboard stays on a list that still holds
  // items.
  if (FromList->count() == 0) ToList->setFocus();
}

void TSelectListForm::MoveUpDown(bool up) {
  const int row = ToList->currentRow();
  const int other = up ? row - 1 : row + 1;
  // Nothing happens, and OnChange is not raised, when no row is current or the item is already at
  // that end. For example, up on row 0 gives other = -1 and returns.
  if (row < 0 || other < 0 || other >= ToList->count()) return;
  // takeItem removes the item without deleting it, so the same item, with the object it carries,
  // is inserted at the neighbouring row.
  QListWidgetItem* item = ToList->takeItem(row);
  ToList->insertItem(other, item);
  // Clearing the selection first leaves the moved item as the only one selected, so a following
  // "<" moves just that item.
  ToList->clearSelection();
  ToList->setCurrentItem(item);
  ToList->setFocus();
  Changed();
}

}  // namespace chart_editors
