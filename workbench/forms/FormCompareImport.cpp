// The set chooser of the coefficient import.
// Tested by: tests/CompareWindowTest.cpp
#include "workbench/forms/FormCompareImport.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/classlib/Cp1251.h"
#include "workbench/forms/Controls.h"
#include "workbench/forms/UserDialogs.h"
#include "workbench/logic/CompareImport.h"

namespace workbench {

namespace {

// The chooser's items, each made when the list asks for it.
class TSetItems : public QAbstractListModel {
 public:
  // Holds a reference, not a copy, so the sets given to the dialog must outlive the combo box that
  // owns this model.
  TSetItems(const TMqlCoefficientSets& sets, QObject* parent) : QAbstractListModel(parent), FSets(sets) {}
  int rowCount(const QModelIndex& parent) const override {
    // A flat list: only the invalid root index has rows, and any valid parent has none.
    return parent.isValid() ? 0 : static_cast<int>(FSets.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // Other roles get an empty QVariant, which views take as no data.
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // Each item's text is built whenever the view asks and is not cached. ImportSetItem's text
    // goes from Cp1251 to UTF-8 because QString::fromStdString reads UTF-8.
    return QString::fromStdString(classlib::Cp1251ToUtf8(ImportSetItem(FSets, static_cast<std::size_t>(index.row()))));
  }

 private:
  const TMqlCoefficientSets& FSets;
};

}  // namespace

TfrmCmpImport::TfrmCmpImport(TUserDialogs& dialogs, const TMqlCoefficientSets& sets, TCoefficientRecord& target,
                             QWidget* parent)
    : QDialog(parent), FDialogs(dialogs), FSets(sets), FTarget(target) {
  // The dialog keeps references to `sets` and `target`, not copies, so both must outlive it; OK
  // writes into `target` in place.
  setObjectName("frmCmpImport");
  setWindowTitle("Выбор набора коэффициентов");
  setModal(true);
  auto* column = new QVBoxLayout(this);
  column->addWidget(NewLabel(this, "Label1", "Наборы коэффициентов в файле"));
  cbxFilterName = new QComboBox(this);
  cbxFilterName->setObjectName("cbxFilterName");
  // Parented to the combo box, the model is deleted with it.
  cbxFilterName->setModel(new TSetItems(FSets, cbxFilterName));
  // Sized by a few characters, not by reading every item.
  cbxFilterName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbxFilterName->setMinimumContentsLength(20);
  column->addWidget(cbxFilterName);
  memFilterText = new QPlainTextEdit(this);
  memFilterText->setObjectName("memFilterText");
  memFilterText->setReadOnly(true);
  QFont fixed("Courier New");
  fixed.setStyleHint(QFont::Monospace);
  memFilterText->setFont(fixed);
  // Stretch factor 1 gives the listing all the spare height.
  column->addWidget(memFilterText, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  column->addLayout(buttons);
  resize(360, 420);

  // The int index is dropped, and the callable that Guarded returns is invoked at once.
  connect(cbxFilterName, &QComboBox::currentIndexChanged, this,
          [this](int) { Guarded(FDialogs, [this] { cbxFilterNameChange(); })(); });
  connect(btnOK, &QPushButton::clicked, this, Guarded(FDialogs, [this] { btnOKClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, Guarded(FDialogs, [this] { btnCancelClick(); }));
  cbxFilterName->setCurrentIndex(0);
  // The setter emits no change signal when the index is already 0, so this direct call is what
  // fills the listing at creation.
  cbxFilterNameChange();
}

void TfrmCmpImport::cbxFilterNameChange() {
  const int index = cbxFilterName->currentIndex();
  // The index is -1 for an empty list, so a file with no sets leaves the listing blank.
  if (index < 0 || index >= static_cast<int>(FSets.size())) return;
  // CRLF line ends of the listing are turned into plain newlines before display.
  memFilterText->setPlainText(
      QString::fromStdString(CoefficientListing(FSets.Record(static_cast<std::size_t>(index)))).replace("\r\n", "\n"));
}

void TfrmCmpImport::btnOKClick() {
  const int index = cbxFilterName->currentIndex();
  // With no valid index, `target` keeps its old value, yet Result() still reports 1.
  if (index >= 0 && index < static_cast<int>(FSets.size())) FTarget = FSets.Record(static_cast<std::size_t>(index));
  FResult = 1;
  accept();
}

void TfrmCmpImport::btnCancelClick() {
  FResult = 0;
  reject();
}

}  // namespace workbench
