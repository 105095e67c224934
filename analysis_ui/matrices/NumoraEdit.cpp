// The vector and matrix editor: the window, its menus, its settings, the
// grid and the plug-in items of its Chart menu; the commands are in
// NumoraEditActions.cpp.
//
// Tested by: analysis_ui/tests/NumoraEditTest.cpp
#include "analysis_ui/matrices/NumoraEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "analysis_ui/controls/MtxGridCopy.h"
#include "analysis_ui/controls/StringGrid.h"
#include "numeric/ObjectCache.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/WarningSink.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/RegistryStore.h"
#include "platform/ui/UserDialogs.h"

namespace analysis_ui {

namespace {

// The store key and section under which WriteSettings saves the window's settings, and from which
// ReadSettingsFromStore and ReadSettings read them back.
constexpr const char* EditorStoreKey = "\\Software\\Halvane\\Numora";
constexpr const char* EditorStoreSection = "NumoraEditor";
// Used when the store has no column width, and in place of any stored width below 4.
constexpr std::int32_t DefaultColumnWidth = 64;
// The form styles and positions the store keeps, by their numbers.
constexpr std::int32_t fsStayOnTop = 3;
// ApplyPosition centres the window for any position from poScreenCenter to poOwnerFormCenter; only
// poDesigned moves it to the stored left and top.
constexpr std::int32_t poDesigned = 0;
constexpr std::int32_t poScreenCenter = 4;
constexpr std::int32_t poOwnerFormCenter = 7;

// A function-local static is built on its first call, so a unit that registers during its own
// static initialisation finds the list ready.
std::vector<TMtxEditKivItemClass>& ItemClasses() {
  static std::vector<TMtxEditKivItemClass> classes;
  return classes;
}

// Falls back to the primary screen for a window not yet on a screen, and to a fixed 1024 x 768
// rectangle when there is no screen at all.
QRect ScreenRect(const QWidget& window) {
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// The width that shows every menu of the bar side by side; the bar's own
// size hint counts only the menus that fit the window as it is.
int MenuBarWidth(const QMenuBar& bar) {
  const QStyle& style = *bar.style();
  QStyleOptionMenuItem option;
  option.initFrom(&bar);
  const int spacing = style.pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, &bar);
  // The margin and the panel width count once on each side of the bar.
  int width = 2 * (style.pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, &bar) +
                   style.pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, &bar));
  for (const QAction* action : bar.actions()) {
    // Hidden menus, such as the Chart menu before any items are registered, take no room.
    if (!action->isVisible()) continue;
    const QSize text = bar.fontMetrics().size(Qt::TextShowMnemonic, action->text());
    // Each item is as wide as the style makes its mnemonic text, plus the spacing to the next
    // item.
    width += style.sizeFromContents(QStyle::CT_MenuBarItem, &option, text, &bar).width() + spacing;
  }
  return width;
}

// Value kept within [low, high], the lower bound winning when they cross.
int KeepWithin(int value, int low, int high) { return std::max(std::min(value, high), low); }

}  // namespace

// ---------------------------------------------------------------------------
// Plug-in items

TMtxEditKivItem::TMtxEditKivItem(TNumoraEditForm& Form) : FForm(Form), FAction(new QAction(&Form)) {
  // The window is the connection's context object, so the connection ends with the window.
  QObject::connect(FAction, &QAction::triggered, &Form, ui::Guarded([this] { Execute(); }));
}

// The action is a child of the window, but Qt takes a deleted child out of its parent's list, so
// the window's destructor does not delete it a second time.
TMtxEditKivItem::~TMtxEditKivItem() { delete FAction; }

// Registering a class twice keeps its first place, so the Chart menu shows each class once, in the
// order of first registration.
void RegisterMtxEditItem(TMtxEditKivItemClass ItemClass) {
  std::vector<TMtxEditKivItemClass>& classes = ItemClasses();
  if (std::find(classes.begin(), classes.end(), ItemClass) == classes.end()) classes.push_back(ItemClass);
}

// An absent class is ignored. Windows already open keep their items until their next show.
void UnregisterMtxEditItem(TMtxEditKivItemClass ItemClass) {
  std::vector<TMtxEditKivItemClass>& classes = ItemClasses();
  classes.erase(std::remove(classes.begin(), classes.end(), ItemClass), classes.end());
}

// Returns a copy, so the loop in showEvent is not touched if an item constructor changes the
// registry.
std::vector<TMtxEditKivItemClass> MtxEditItemClasses() { return ItemClasses(); }

// ---------------------------------------------------------------------------
// Delimiters

std::optional<std::string> DecodeDelimiter(const std::string& Text) {
  if (Text.empty()) return std::nullopt;
  // Text with no "#" is returned as it stands, even when it is several characters long.
  if (Text.find('#') == std::string::npos) return Text;
  // A "#" text must be "#" followed by one to three digits. "a#" or "##" gives nothing.
  if (Text.size() < 2 || Text.size() > 4 || Text[0] != '#') return std::nullopt;
  int code = 0;
  for (std::size_t i = 1; i < Text.size(); ++i) {
    if (Text[i] < '0' || Text[i] > '9') return std::nullopt;
    // With at most three digits the code stays at or below 999, so it cannot overflow.
    code = code * 10 + (Text[i] - '0');
  }
  // One byte of plain text: the clipboard and text files carry it as it is.
  if (code < 1 || code > 127) return std::nullopt;
  // For example, "#9" gives code 9 and returns the one character with that code, the tab the read
  // warning falls back to.
  return std::string(1, static_cast<char>(code));
}

std::string EncodeDelimiter(const std::string& Delimiter) {
  // Only a one-character delimiter is encoded. For example, "#" becomes "#35", which
  // DecodeDelimiter turns back into "#" rather than mistaking it for the start of a code.
  if (Delimiter.size() == 1 &&
      (static_cast<unsigned char>(Delimiter[0]) <= ' ' || Delimiter[0] == '#' || Delimiter[0] == '\x7f'))
    return "#" + std::to_string(static_cast<unsigned char>(Delimiter[0]));
  return Delimiter;
}

// ---------------------------------------------------------------------------
// The window

TNumoraEditForm::TNumoraEditForm(QWidget* parent) : QDialog(parent), FData(std::make_unique<numeric::TMtx>()) {
  setObjectName("NumoraEditForm");
  setWindowTitle("View values");
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FMenuBar = new QMenuBar(this);
  FMenuBar->setObjectName("MainMenu");
  // Keeps the bar inside the window, where MenuBarWidth measures it and the layout places it.
  FMenuBar->setNativeMenuBar(false);
  layout->setMenuBar(FMenuBar);
  FGrid = new TStringGrid(this);
  FGrid->setObjectName("StringGrid");
  layout->addWidget(FGrid);
  // The menus must exist before SetEditable, which checks AEditable, and before FillGrid, which
  // measures the bar.
  BuildMenus();
  // Every edit is recorded as a changed cell; the grid's own writes during FillGrid are filtered
  // out in CellChanged.
  connect(FGrid, &QTableWidget::cellChanged, this, [this](int row, int column) { CellChanged(row, column); });
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, ui::Guarded([this] { UpdateActions(); }));
  // FEditable starts false, so this sets the read-only edit triggers without reading the empty
  // grid.
  SetEditable(false);
  FillGrid();
}

TNumoraEditForm::~TNumoraEditForm() {
  // FreeChartItems runs before the base destructor deletes the child actions, so each item deletes
  // its own action while the window is still whole.
  ui::RunGuarded([this] { WriteSettings(); });
  FreeChartItems();
}

// The action is owned by the window, and its handler is called through the member pointer inside
// ui::Guarded.
QAction* TNumoraEditForm::NewAction(const char* name, const char* caption, void (TNumoraEditForm::*handler)()) {
  auto* action = new QAction(QString::fromUtf8(caption), this);
  action->setObjectName(name);
  connect(action, &QAction::triggered, this, ui::Guarded([this, handler] { (this->*handler)(); }));
  return action;
}

void TNumoraEditForm::BuildMenus() {
  ALoad = NewAction("ALoad", "Load", &TNumoraEditForm::ALoadExecute);
  ASave = NewAction("ASave", "Save", &TNumoraEditForm::ASaveExecute);
  // Close calls close() directly instead of going through a command handler.
  AClose = new QAction("Close", this);
  AClose->setObjectName("AClose");
  connect(AClose, &QAction::triggered, this, [this] { close(); });
  ACopy = NewAction("ACopy", "&Copy", &TNumoraEditForm::ACopyExecute);
  ACopyReal = NewAction("ACopyReal", "Copy as real", &TNumoraEditForm::ACopyRealExecute);
  APaste = NewAction("APaste", "Paste", &TNumoraEditForm::APasteExecute);
  APasteComplex = NewAction("APasteComplex", "Paste as complex", &TNumoraEditForm::APasteComplexExecute);
  ASize = NewAction("ASize", "&Size", &TNumoraEditForm::ASizeExecute);
  ASetZero = NewAction("ASetZero", "Initialize to zero", &TNumoraEditForm::ASetZeroExecute);
  ATransp = NewAction("ATransp", "Transp", &TNumoraEditForm::ATranspExecute);
  AAdjung = NewAction("AAdjung", "Adjung", &TNumoraEditForm::AAdjungExecute);
  ARealPart = NewAction("ARealPart", "Real part", &TNumoraEditForm::ARealPartExecute);
  AImagPart = NewAction("AImagPart", "Imag part", &TNumoraEditForm::AImagPartExecute);
  AMag = NewAction("AMag", "Mag", &TNumoraEditForm::AMagExecute);
  AEditable = NewAction("AEditable", "Editable", &TNumoraEditForm::AEditableExecute);
  AEditable->setCheckable(true);
  AColWidth = NewAction("AColWidth", "Column width", &TNumoraEditForm::AColWidthExecute);
  AStrFmt = NewAction("AStrFmt", "String format", &TNumoraEditForm::AStrFmtExecute);
  // This caption shows the default until ReadSettingsFromStore sets it from the stored delimiter.
  ASetDelimiter = NewAction("ASetDelimiter", "Delimiter = #9", &TNumoraEditForm::ASetDelimiterExecute);
  ScientificFormatItem =
      NewAction("ScientificFormatItem", "Use scientific format", &TNumoraEditForm::ScientificFormatItemClick);
  ScientificFormatItem->setCheckable(true);

  QMenu* file = FMenuBar->addMenu("&File");
  file->setObjectName("FileMenu");
  file->addActions({ALoad, ASave, AClose});
  QMenu* edit = FMenuBar->addMenu("&Edit");
  edit->setObjectName("EditMenu");
  edit->addActions({ACopy, ACopyReal, APaste, APasteComplex, ASize, ASetZero});
  QMenu* operations = edit->addMenu("Operations");
  operations->setObjectName("OperationsMenu");
  operations->addActions({ATransp, AAdjung, ARealPart, AImagPart, AMag});
  QMenu* options = FMenuBar->addMenu("&Options");
  options->setObjectName("OptionsMenu");
  options->addActions({AEditable, AColWidth, ASetDelimiter, AStrFmt, ScientificFormatItem});
  FChartMenu = FMenuBar->addMenu("Chart");
  FChartMenu->setObjectName("ChartMenu");
  // The Chart menu stays hidden until showEvent finds registered items.
  FChartMenu->menuAction()->setVisible(false);
  // The clipboard and the data may have changed since the commands were set.
  for (QMenu* menu : {file, edit, operations, options, FChartMenu})
    connect(menu, &QMenu::aboutToShow, this, ui::Guarded([this] { UpdateActions(); }));
}

void TNumoraEditForm::SetEditable(bool Value) {
  // The grid is read while FEditable is still true, because ReadGrid does nothing on a read-only
  // grid; otherwise the user's changes would be lost.
  if (FEditable && !Value) ReadGrid();
  FEditable = Value;
  AEditable->setChecked(Value);
  FGrid->setEditTriggers(Value ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed
                               : QAbstractItemView::NoEditTriggers);
}

void TNumoraEditForm::SetData(const numeric::TMtx& Value) {
  // The caption is kept across Copy, so the window's caption stays whatever Value brings.
  const std::string caption = FData->Caption();
  FData->Copy(Value);
  FData->SetCaption(caption);
}

void TNumoraEditForm::CellChanged(int row, int column) {
  // The grid's own writes during FillGrid are not user changes.
  if (!FFilling) FChangedCells.insert({row, column});
}

void TNumoraEditForm::FillGrid() {
  const numeric::TMtx& data = *FData;
  // Row 0 and column 0 are headers, and a complex value takes two adjacent columns. For example, a
  // 3 x 2 complex matrix gives 4 rows and 5 columns.
  const int parts = data.Complex() ? 2 : 1;
  const int rows = data.Rows() + 1;
  const int cols = data.Cols() * parts + 1;
  {
    FFilling = true;
    // Clears FFilling when the block ends, even if a grid call throws.
    struct TEnd {
      bool& Flag;
      ~TEnd() { Flag = false; }
    } end{FFilling};
    FGrid->horizontalHeader()->setDefaultSectionSize(FColumnWidth);
    FGrid->SetRowCount(rows);
    FGrid->SetColCount(cols);
    for (int c = 0; c < cols; ++c) FGrid->setColumnWidth(c, FColumnWidth);
    // A header row or column is fixed only when a value row or column lies behind it. A 0 x 0
    // matrix gives a single unfixed cell.
    FGrid->SetFixedRows(rows >= 2 ? 1 : 0);
    FGrid->SetFixedCols(cols >= 2 ? 1 : 0);
    // In scientific mode an empty format is passed instead of FStringFormat.
    MtxToStringGrid(data, *FGrid, true, FScientific ? std::string() : FStringFormat);
    // The corner cell shows the size, for example "3x2".
    FGrid->SetCells(0, 0, std::to_string(data.Rows()) + "x" + std::to_string(data.Cols()));
    // The cursor starts on the first value, not on a header.
    if (rows > FGrid->FixedRows() && cols > FGrid->FixedCols())
      FGrid->setCurrentCell(FGrid->FixedRows(), FGrid->FixedCols());
    // Cleared inside the filling block, after all the writes.
    FChangedCells.clear();
  }
  // The window fits the grid, within most of the screen to its right and below.
  const QRect screen = ScreenRect(*this);
  const int rowHeight = FGrid->verticalHeader()->defaultSectionSize();
  // Narrower than its menu bar, the window would fold the menus away.
  const int width = KeepWithin((FColumnWidth + 1) * cols + 15, std::max(64, MenuBarWidth(*FMenuBar)),
                               static_cast<int>(std::trunc((screen.right() + 1 - x()) * 0.85)));
  // At least one row high, and at most 85 % of the space below the window's top edge.
  const int height = KeepWithin(FMenuBar->sizeHint().height() + (rowHeight + 1) * (rows + 1) - 13, rowHeight + 1,
                                static_cast<int>(std::trunc((screen.bottom() + 1 - y()) * 0.85)));
  resize(width, height);
  UpdateActions();
}

void TNumoraEditForm::GridValues(numeric::TMtx& Dst) const {
  // Nothing to read. The self-copy is skipped because ReadGrid passes the data itself as Dst.
  if (!FEditable || FChangedCells.empty()) {
    if (&Dst != FData.get()) Dst.Copy(*FData);
    return;
  }
  const numeric::TMtx& data = *FData;
  const bool complex = data.Complex();
  const int parts = complex ? 2 : 1;
  numeric::TCachedMtx values;
  // All cells are read into a copy, so a cell that throws leaves Dst untouched.
  values->Copy(data);
  for (const auto& [row, column] : FChangedCells) {
    const int r = row - 1;
    // Value column c starts at grid column 1 + c * parts. For example, with complex data, grid
    // column 4 gives c = (4 - 1) / 2 = 1 and firstColumn = 3, and column 4 holds the imaginary
    // part.
    const int c = (column - 1) / parts;
    // Header cells and cells beyond the data's size are ignored.
    if (r < 0 || column < 1 || r >= data.Rows() || c >= data.Cols()) continue;
    const int firstColumn = 1 + c * parts;
    if (complex) {
      // Both cells of the value are read; a part the user left alone keeps
      // its value, not the rounded text it shows.
      const numeric::TCplx old = values->CRowValues(r)[c];
      StringGridToMtx(*values, *FGrid, row, firstColumn, true, r, c, 1, 1);
      numeric::TCplx& now = values->CRowValues(r)[c];
      if (FChangedCells.count({row, firstColumn}) == 0) now.Re = old.Re;
      if (FChangedCells.count({row, firstColumn + 1}) == 0) now.Im = old.Im;
    } else {
      StringGridToMtx(*values, *FGrid, row, firstColumn, false, r, c, 1, 1);
    }
  }
  // Dst changes only after every changed cell has read.
  Dst.Copy(*values);
}

void TNumoraEditForm::ReadGrid() {
  if (!FEditable) return;
  GridValues(*FData);
  // The cells are now in the data, so the next read does not parse them again.
  FChangedCells.clear();
}

void TNumoraEditForm::UpdateActions() {
  const bool complex = FData->Complex();
  const QClipboard* clipboard = QGuiApplication::clipboard();
  // Both paste commands need text on the clipboard.
  const bool text = clipboard != nullptr && clipboard->mimeData() != nullptr && clipboard->mimeData()->hasText();
  ACopyReal->setEnabled(complex);
  APaste->setEnabled(text);
  APasteComplex->setEnabled(text);
  // A vector window is kept as one column, so it cannot be transposed.
  ATransp->setEnabled(!FIsVector);
  AAdjung->setEnabled(!FIsVector);
  ARealPart->setEnabled(complex);
  AImagPart->setEnabled(complex);
  AMag->setEnabled(complex);
  // Each plug-in item enables its own action.
  for (const auto& item : FChartItems) item->Update();
}

void TNumoraEditForm::FreeChartItems() {
  // Destroying the items deletes their actions, and clearing the menu drops any entries left.
  FChartItems.clear();
  if (FChartMenu != nullptr) FChartMenu->clear();
}

void TNumoraEditForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ui::RunGuarded([this] {
    const std::vector<TMtxEditKivItemClass> classes = MtxEditItemClasses();
    // With nothing registered and nothing built, the Chart menu stays as it is.
    if (classes.empty() && FChartItems.empty()) return;
    FreeChartItems();
    FChartMenu->menuAction()->setVisible(!classes.empty());
    for (TMtxEditKivItemClass itemClass : classes) {
      // The items are rebuilt on every show, so a class registered after the window was made
      // appears on its next show.
      FChartItems.push_back(itemClass(*this));
      FChartMenu->addAction(FChartItems.back()->Action());
    }
    const int menus = MenuBarWidth(*FMenuBar);
    // Widens the window so the menus, the Chart menu now among them, do not fold away.
    if (width() < menus) resize(menus, height());
    UpdateActions();
  });
}

void TNumoraEditForm::done(int r) {
  // Only a modal window holds FSourceVector; ViewValues sets it only on that path.
  if (FModal && FEditable && FSourceVector != nullptr) {
    try {
      ReadGrid();
      FSourceVector->CopyFromMtx(*FData);
    } catch (...) {
      // The window stays open on the cell that does not read.
      ui::ShowException(std::current_exception());
      // Returning here skips QDialog::done, so the dialog stays open.
      return;
    }
  }
  QDialog::done(r);
}

// ---------------------------------------------------------------------------
// Settings

void TNumoraEditForm::ReadSettingsFromStore() {
  const ui::TRegIniFile store(EditorStoreKey);
  // With no stored position, the window is centred on the screen.
  FFormPosition = store.ReadInteger(EditorStoreSection, "FormPosition", poScreenCenter);
  const int left = store.ReadInteger(EditorStoreSection, "FormLeft", x());
  const int top = store.ReadInteger(EditorStoreSection, "FormTop", y());
  // The stored left and top are used only for the designed position; ApplyPosition handles the
  // centred ones later.
  if (FFormPosition == poDesigned) move(left, top);
  const std::string delimiter = store.ReadString(EditorStoreSection, "Delimiter", "#9");
  if (const std::optional<std::string> decoded = DecodeDelimiter(delimiter))
    FDelimiter = *decoded;
  else
    classlib::ReportWarning("The stored delimiter \"" + delimiter + "\" is no delimiter; a tab is used.");
  ASetDelimiter->setText(QString::fromStdString("Delimiter = " + EncodeDelimiter(FDelimiter)));
  FStringFormat = store.ReadString(EditorStoreSection, "StringFormat", "0.0000");
  FColumnWidth = store.ReadInteger(EditorStoreSection, "ColumnWidth", DefaultColumnWidth);
  if (FColumnWidth < 4) FColumnWidth = DefaultColumnWidth;
  FScientific = store.ReadBool(EditorStoreSection, "Scientific", false);
  ScientificFormatItem->setChecked(FScientific);
  FLastSaveDir = store.ReadString(EditorStoreSection, "LastSaveDir", "");
  FLastOpenDir = store.ReadString(EditorStoreSection, "LastOpenDir", "");
  const QRect screen = ScreenRect(*this);
  // The default is half the screen. ReadSettings calls FillGrid after this, which resizes the
  // window again to fit the grid.
  resize(store.ReadInteger(EditorStoreSection, "Width", screen.width() / 2),
         store.ReadInteger(EditorStoreSection, "Height", screen.height() / 2));
}

void TNumoraEditForm::WriteSettings() {
  ui::TRegIniFile store(EditorStoreKey);
  // The form style is read back by ReadSettings, not by ReadSettingsFromStore.
  store.WriteInteger(EditorStoreSection, "FormStyle", FFormStyle);
  store.WriteInteger(EditorStoreSection, "FormPosition", FFormPosition);
  store.WriteInteger(EditorStoreSection, "FormLeft", x());
  store.WriteInteger(EditorStoreSection, "FormTop", y());
  store.WriteString(EditorStoreSection, "Delimiter", EncodeDelimiter(FDelimiter));
  store.WriteString(EditorStoreSection, "StringFormat", FStringFormat);
  store.WriteInteger(EditorStoreSection, "ColumnWidth", FColumnWidth);
  store.WriteBool(EditorStoreSection, "Scientific", FScientific);
  store.WriteString(EditorStoreSection, "LastSaveDir", FLastSaveDir);
  store.WriteString(EditorStoreSection, "LastOpenDir", FLastOpenDir);
  store.WriteInteger(EditorStoreSection, "Width", width());
  store.WriteInteger(EditorStoreSection, "Height", height());
  // Writes the collected values out to the store.
  store.UpdateFile();
}

void TNumoraEditForm::ApplyPosition() {
  // Centred positions centre on the screen: the window has no owner to centre on.
  if (FFormPosition < poScreenCenter || FFormPosition > poOwnerFormCenter) return;
  const QRect screen = ScreenRect(*this);
  move(screen.center() - QPoint(width() / 2, height() / 2));
}

void ReadSettings(TNumoraEditForm& Form, const numeric::TMtx& Data, const std::string& Caption, bool Modal,
                  bool StayOnTop, bool Editable) {
  // Copying the window's own data onto itself is skipped, and the caption is copied explicitly
  // alongside the values.
  if (&Data != &Form.Data()) {
    Form.Data().Copy(Data);
    Form.Data().SetCaption(Data.Caption());
  }
  // Set before anything can close the window, because done checks FModal.
  Form.FModal = Modal;
  Form.SetEditable(Editable);
  const ui::TRegIniFile store(EditorStoreKey);
  // StayOnTop overrides the stored style.
  Form.FFormStyle = StayOnTop ? fsStayOnTop : store.ReadInteger(EditorStoreSection, "FormStyle", 0);
  Form.setWindowFlag(Qt::WindowStaysOnTopHint, Form.FFormStyle == fsStayOnTop);
  Form.setWindowTitle(QString::fromStdString(Caption.empty() ? Data.Caption() : Caption));
  // The stored column width, format and delimiter must be in place before FillGrid uses them.
  Form.ReadSettingsFromStore();
  Form.FillGrid();
  // Centring comes after FillGrid, because it uses the window's final size.
  Form.ApplyPosition();
  if (Modal)
    ui::ShowModal(Form);
  else
    Form.show();
}

void ViewValues(numeric::TVec& Values, const std::string& Caption, bool Modal, bool StayOnTop, bool Editable) {
  // A modal window is destroyed when this returns, after ShowModal has come back.
  auto form = std::make_unique<TNumoraEditForm>();
  form->FDefaultExt = "vec";
  // Filter index 2 and the "vec" extension select vector files in the load and save dialogs.
  form->FOpenFilterIndex = 2;
  form->FSaveFilterIndex = 2;
  form->FIsVector = true;
  numeric::TMtx& data = form->Data();
  // One column of the vector's length, complex when the vector is.
  data.Size(Values.Length(), 1, Values.Complex());
  // An empty vector leaves the matrix at 0 x 1, with no column to set.
  if (Values.Length() > 0) data.SetCol(Values, 0);
  data.SetCaption(Values.Caption());
  if (Modal) {
    // Only a modal window writes back: the caller's vector outlives it.
    form->FSourceVector = &Values;
    ReadSettings(*form, data, Caption, true, StayOnTop, Editable);
    return;
  }
  // A modeless window is released from the unique_ptr; Qt deletes it when it is closed.
  form->setAttribute(Qt::WA_DeleteOnClose);
  ReadSettings(*form.release(), data, Caption, false, StayOnTop, Editable);
}

}  // namespace analysis_ui
