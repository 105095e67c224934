// The filter generator's controls, layout and event wiring.
// Tested by: tests/GeneratorInputsTest.cpp, tests/GeneratorDesignTest.cpp,
// tests/GeneratorFilesTest.cpp, tests/GeneratorScreenshotTest.cpp
#include "workbench/forms/BackgroundStep.h"
#include "workbench/forms/formRemez.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "chart/ChartControl.h"
#include "chart/widgets/KivPanelWidget.h"
#include "workbench/forms/Controls.h"
#include "workbench/forms/Icons.h"
#include "workbench/forms/RemezThread.h"
#include "workbench/forms/UserDialogs.h"

namespace workbench {

// Opens as a maximised child of the main window: the body is built, the events are wired,
// FormCreate runs, the window registers with the owner through AddChild, and only then does
// showMaximized run. The link is held by shared pointer with Form pointing here, and the
// destructor clears Form, so anything else that still holds the link finds null once the window is
// gone.
TfrmRemez::TfrmRemez(IMainCommands& owner)
    : QMdiSubWindow(nullptr), FMain(owner), FDialogs(owner.Dialogs()), FLink(std::make_shared<TGeneratorLink>()) {
  FLink->Form = this;
  // The main window finds this child by its lower-cased object name, "frmremez", in
  // FindChildWindow and ActiveGenerator, so a changed name stops the main window's View command
  // and its routed File, Copy, Zoom and Refresh commands from reaching this window.
  setObjectName("frmRemez");
  setWindowTitle("Расчет фильтров");
  setWindowIcon(ToolbarIcon(tiGenerator, *style()));
  // Closing deletes the window, which is why the main window closes its children from a list it
  // takes before the loop.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* body = new QWidget(this);
  body->setObjectName("pnBody");
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(2, 2, 2, 2);
  // The actions must exist before the input panel is built, because btnCopy copies
  // actChartCompare's text, tooltip and enabled state when it is made.
  CreateActions();
  row->addWidget(CreateInputPanel());
  row->addWidget(CreateResultPages(), 1);
  // Runs after CreateResultPages, which creates the chart widgets together with the FChartPower,
  // FChartPhase, FLogChart, FTimeChart and FChartFunct members they are bound to.
  CreateChartSeries();
  layout->addLayout(row, 1);
  StatusBar1 = new QStatusBar(body);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  layout->addWidget(StatusBar1);
  setWidget(body);

  // The signals are connected before FormCreate, so values that FormCreate puts into the inputs go
  // through the same handlers that user edits do.
  ConnectEvents();
  FormCreate();
  FMain.AddChild(*this);
  showMaximized();
}

// The run is stopped before the link's Form is cleared, so the order of these two steps matters.
TfrmRemez::~TfrmRemez() {
  // A run still going on when the window goes has nothing to report to.
  StopDesign();
  FLink->Form = nullptr;
  // The chart windows show the charts: they go first.
  for (chart::TKivPanelWidget* window : {ChartPower, ChartPhase, LogChart, TimeChart, ChartFunct}) delete window;
}

// Every signal handler is wrapped by Guarded with the window's dialogs, the same wrapper the event
// overrides use. Because this window is the receiver context, Qt drops the connection when the
// window is destroyed.
template <class Signal, class Sender, class Body>
void TfrmRemez::On(Sender* sender, Signal signal, Body body) {
  connect(sender, signal, this, Guarded(FDialogs, std::move(body)));
}

void TfrmRemez::CreateActions() {
  actFileOpen = NewCommand(this, "actFileOpen", "Открыть ...", "Открыть файл с настройками фильтра", QKeySequence("Ctrl+O"));
  actFileSave = NewCommand(this, "actFileSave", "Сохранить ...",
                          "Сохранить текст индикатора или настройки фильтра  в файл", QKeySequence("Ctrl+S"));
  actCopyToClipboard = NewCommand(this, "actCopyToClipboard", "Копировать",
                                 "Копировать текст индикатора в буфер Windows", QKeySequence("Ctrl+C"));
  actChartRefresh = NewCommand(this, "actChartRefresh", "Обновить график",
                              "Отобразить другие значения в графике (вид в программе теханализа)",
                              QKeySequence("Ctrl+R"));
  actChartZoomIn = NewCommand(this, "actChartZoomIn", "Zoom In", "Увеличение");
  actChartZoomOut = NewCommand(this, "actChartZoomOut", "Zoom Out", "Уменьшение");
  actChartCompare = NewCommand(this, "actChartCompare", "Сравнить >>",
                              "Передать рассчитанный фильтр в окно сравнения нескольких фильтров");
  // Save and Copy start disabled. btnCopy reads actChartCompare's enabled state only once, at
  // construction, so later changes to that action do not reach the button.
  actFileSave->setEnabled(false);
  actCopyToClipboard->setEnabled(false);
}

QWidget* TfrmRemez::CreateInputPanel() {
  // In a window too short for every input the panel scrolls rather than
  // squeezing its rows over one another.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("sbParameters");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  // The width is the panel's 290 plus the style's scroll-bar width. With a 16-pixel bar, for
  // example, the area is 306 wide, so a vertical bar never covers the panel, whose minimum width
  // is also 290. The horizontal bar is off.
  scroll->setFixedWidth(290 + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  auto* panel = new QWidget(scroll);
  panel->setObjectName("pnParameters");
  panel->setMinimumWidth(290);
  scroll->setWidget(panel);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(4);

  // Creates FilterType, FIRGroupBox, the Input spin edits, Method1, Method2, CheckBoxOrder, Label7
  // and LabelOrder. These members are null until this call returns, and the rows below place them.
  CreateBandInputs(*this, panel, 12, false);
  FilterType->setToolTip("Укажите необходимый вам тип цифрового фильтра");
  column->addWidget(FilterType);
  column->addWidget(FIRGroupBox);

  auto* delayRow = new QHBoxLayout;
  delayRow->addWidget(NewLabel(panel, "Label5", "Задержка, бар"));
  delayRow->addWidget(InputDelay);
  column->addLayout(delayRow);

  auto* methods = new QHBoxLayout;
  methods->addWidget(Method1);
  methods->addWidget(Method2);
  column->addLayout(methods);

  auto* orderRow = new QHBoxLayout;
  orderRow->addWidget(CheckBoxOrder);
  orderRow->addWidget(InputOrder);
  column->addLayout(orderRow);

  auto* estimateRow = new QHBoxLayout;
  // The estimate labels start hidden and take no space until they are shown.
  Label7->hide();
  LabelOrder->hide();
  estimateRow->addWidget(Label7);
  estimateRow->addWidget(LabelOrder);
  estimateRow->addStretch();
  column->addLayout(estimateRow);

  CheckBoxAuto = new QCheckBox("Расчет на лету", panel);
  CheckBoxAuto->setObjectName("CheckBoxAuto");
  column->addWidget(CheckBoxAuto);
  ButtonStart = new QPushButton("Расчет параметров", panel);
  ButtonStart->setObjectName("ButtonStart");
  column->addWidget(ButtonStart);
  WarnLabel = NewLabel(panel, "WarnLabel", {});
  WarnLabel->setStyleSheet("color: #c00000");
  WarnLabel->setWordWrap(true);
  WarnLabel->hide();
  column->addWidget(WarnLabel);

  FIRTextMode = new TRadioGroup(panel, "FIRTextMode", "Текст индикаторов в формате",
                                {"Omega ProSuite", "MetaStock", "MetaTrader MQL2", "MetaTrader MQL4",
                                 "Только коэффициенты"});
  FIRTextMode->setToolTip("Укажите форму вывода рассчитанных коэффициентов фильтра \nв одном из четырех форматов");
  FIRTextMode->setEnabled(false);
  column->addWidget(FIRTextMode);

  // chkSeparate, btnCopy and cbxMomentum are created and connected but start hidden. cbxMomentum
  // also starts disabled.
  chkSeparate = new QCheckBox("Separate?", panel);
  chkSeparate->setObjectName("chkSeparate");
  chkSeparate->hide();
  column->addWidget(chkSeparate);
  btnCopy = new QPushButton(actChartCompare->text(), panel);
  btnCopy->setObjectName("btnCopy");
  btnCopy->setToolTip(actChartCompare->toolTip());
  btnCopy->setEnabled(actChartCompare->isEnabled());
  btnCopy->hide();
  column->addWidget(btnCopy);
  cbxMomentum = new QComboBox(panel);
  cbxMomentum->setObjectName("cbxMomentum");
  cbxMomentum->setToolTip("Перечень моментумов и осцилляторов");
  cbxMomentum->setEnabled(false);
  cbxMomentum->hide();
  column->addWidget(cbxMomentum);
  column->addStretch();

  InputT1->setToolTip("Задайте период отсечки Р1 (в барах)");
  InputTransient1->setToolTip("Задайте период отсечки переходного периода D1 (в барах)");
  InputRipple->setToolTip("Задайте величину биений в области пропускания R, Дб");
  InputAtten1->setToolTip("Задайте величину затухания в полосе задерживания A1, Дб");
  InputDelay->setToolTip("Задайте величину задержки фильтра");
  InputT2->setToolTip("Задайте период отсечки Р2 (в барах)");
  InputTransient2->setToolTip("Задайте период отсечки переходного периода D2 (в барах)");
  InputAtten2->setToolTip("Задайте величину затухания в полосе задерживания A2, Дб");
  Method1->setToolTip("Расчет фильтра методом рекурсивного алгоритма Ремеза");
  Method2->setToolTip("Расчет фильтра методом алгоритма Паркса-МакКлилана");
  InputOrder->setToolTip("Задайте требуемый порядок фильтра");
  CheckBoxOrder->setToolTip("Автоматически рассчитать порядок фильтра");
  CheckBoxAuto->setToolTip("При включении расчет параметров будет производиться сразу же на лету");
  ButtonStart->setToolTip("Произвести расчет параметров фильтра");
  return scroll;
}

QWidget* TfrmRemez::CreateResultPages() {
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName("Splitter1");

  pcMain = new QTabWidget(splitter);
  pcMain->setObjectName("pcMain");
  auto* fftPage = new QWidget(pcMain);
  fftPage->setObjectName("tsFFT");
  auto* fftLayout = new QHBoxLayout(fftPage);
  fftLayout->setContentsMargins(0, 0, 0, 0);
  FFTSplitter = new QSplitter(Qt::Horizontal, fftPage);
  FFTSplitter->setObjectName("FFTSplitter");
  pnFFT1 = new QWidget(FFTSplitter);
  pnFFT1->setObjectName("pnFFT1");
  ChartPower = NewChart(pnFFT1, "ChartPower", FChartPower);
  (new QVBoxLayout(pnFFT1))->addWidget(ChartPower);
  pnFFT2 = new QWidget(FFTSplitter);
  pnFFT2->setObjectName("pnFFT2");
  ChartPhase = NewChart(pnFFT2, "ChartPhase", FChartPhase);
  (new QVBoxLayout(pnFFT2))->addWidget(ChartPhase);
  // Each pane received its own QVBoxLayout just above, so layout() is never null at this point.
  for (QWidget* pane : {pnFFT1, pnFFT2}) pane->layout()->setContentsMargins(0, 0, 0, 0);
  fftLayout->addWidget(FFTSplitter);
  pcMain->addTab(fftPage, "Частотная БПФ");

  auto* logPage = new QWidget(pcMain);
  logPage->setObjectName("tsLog");
  auto* logLayout = new QVBoxLayout(logPage);
  logLayout->setContentsMargins(0, 0, 0, 0);
  LogChart = NewChart(logPage, "LogChart", FLogChart);
  logLayout->addWidget(LogChart);
  pcMain->addTab(logPage, "Частотная Log");

  tsTimeChart = new QWidget(pcMain);
  tsTimeChart->setObjectName("tsTimeChart");
  tsTimeChart->setToolTip("Вид индикатора в программе теханализа");
  auto* timeLayout = new QGridLayout(tsTimeChart);
  timeLayout->setContentsMargins(0, 0, 0, 0);
  TimeChart = NewChart(tsTimeChart, "TimeChart", FTimeChart);
  timeLayout->addWidget(TimeChart, 0, 0);
  // The label shares grid cell 0,0 with TimeChart and is aligned top-left, so it floats over the
  // chart with white text on a transparent background.
  HSTLabel = NewLabel(tsTimeChart, "HSTLabel", {});
  HSTLabel->setStyleSheet("color: white; background: transparent");
  HSTLabel->setToolTip("Внешний вид графика загружен из файла с данными");
  HSTLabel->hide();
  timeLayout->addWidget(HSTLabel, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  pcMain->addTab(tsTimeChart, "В программе теханализа");

  pcText = new QTabWidget(splitter);
  pcText->setObjectName("pcText");
  auto* textPage = new QWidget(pcText);
  textPage->setObjectName("tsText");
  auto* textLayout = new QVBoxLayout(textPage);
  textLayout->setContentsMargins(0, 0, 0, 0);
  Memo1 = new QPlainTextEdit(textPage);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  // No wrapping, both scroll bars always on and a monospace font keep the indicator text in its
  // columns.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont fixed("Courier New");
  fixed.setStyleHint(QFont::Monospace);
  Memo1->setFont(fixed);
  textLayout->addWidget(Memo1, 1);
  pnSetPrice = new QWidget(textPage);
  pnSetPrice->setObjectName("pnSetPrice");
  auto* priceRow = new QHBoxLayout(pnSetPrice);
  priceRow->setContentsMargins(4, 0, 4, 0);
  priceRow->addWidget(NewLabel(pnSetPrice, "Label6", "Исходная цена:"));
  rbPrice1 = new QRadioButton("Close", pnSetPrice);
  rbPrice1->setObjectName("rbPrice1");
  // Both price buttons have pnSetPrice as their parent, so they are mutually exclusive, and Close
  // is the one checked at the start.
  rbPrice1->setChecked(true);
  rbPrice2 = new QRadioButton("(High+Low)/2", pnSetPrice);
  rbPrice2->setObjectName("rbPrice2");
  priceRow->addWidget(rbPrice1);
  priceRow->addWidget(rbPrice2);
  priceRow->addStretch();
  textLayout->addWidget(pnSetPrice);
  pcText->addTab(textPage, "Текст индикатора");

  auto* livePage = new QWidget(pcText);
  livePage->setObjectName("tsLive");
  auto* liveLayout = new QVBoxLayout(livePage);
  liveLayout->setContentsMargins(0, 0, 0, 0);
  ChartFunct = NewChart(livePage, "ChartFunct", FChartFunct, false);
  liveLayout->addWidget(ChartFunct);
  pcText->addTab(livePage, "\"Живая\" Имп. Хар.");

  // Space is shared 3:2 between the charts and the text tabs. For example, 500 pixels gained in a
  // resize go about 300 to the charts and 200 to the text.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  return splitter;
}

void TfrmRemez::ConnectEvents() {
  // These two are callbacks assigned to OnClick rather than Qt signals, so they are wrapped with
  // Guarded by hand.
  FilterType->OnClick = Guarded(FDialogs, [this] { FilterTypeClick(); });
  FIRTextMode->OnClick = Guarded(FDialogs, [this] { FIRTextModeClick(); });
  // Any text change in these seven inputs revalidates the parameters. InputDelay has its own
  // handler below.
  for (TSpinEdit* input : {InputT1, InputTransient1, InputAtten1, InputT2, InputTransient2, InputAtten2, InputOrder})
    On(input, &QLineEdit::textChanged, [this] { ValidateParameters(); });
  On(InputDelay, &QLineEdit::textChanged, [this] { InputDelayChange(); });
  On(Method1, &QRadioButton::clicked, [this] { ValidateParameters(); });
  On(Method2, &QRadioButton::clicked, [this] { ValidateParameters(); });
  On(CheckBoxOrder, &QCheckBox::clicked, [this] { CheckBoxOrderClick(); });
  On(CheckBoxAuto, &QCheckBox::clicked, [this] { CheckBoxAutoClick(); });
  On(ButtonStart, &QPushButton::clicked, [this] { ButtonStartClick(); });
  On(rbPrice1, &QRadioButton::clicked, [this] { ChangePriceClick(); });
  On(rbPrice2, &QRadioButton::clicked, [this] { ChangePriceClick(); });
  On(chkSeparate, &QCheckBox::clicked, [this] { chkSeparateClick(); });
  On(btnCopy, &QPushButton::clicked, [this] { actChartCompare->trigger(); });
  // The commands bound as step commands are the ones the main window routes through
  // RunCommandInTurn with the same action. The zoom commands are bound plainly, and the main
  // window calls their Execute methods directly.
  BindStepCommand(FDialogs, *actFileOpen, *this, [this] { actFileOpenExecute(); });
  BindStepCommand(FDialogs, *actFileSave, *this, [this] { actFileSaveExecute(); });
  BindStepCommand(FDialogs, *actCopyToClipboard, *this, [this] { actCopyToClipboardExecute(); });
  BindStepCommand(FDialogs, *actChartRefresh, *this, [this] { actChartRefreshExecute(); });
  BindCommand(FDialogs, actChartZoomIn, this, &TfrmRemez::actChartZoomInExecute);
  BindCommand(FDialogs, actChartZoomOut, this, &TfrmRemez::actChartZoomOutExecute);
  BindStepCommand(FDialogs, *actChartCompare, *this, [this] { actChartCompareExecute(); });

  // The filter is installed on the nine inputs and TimeChart. eventFilter tells them apart by the
  // same Inputs() list, so a field added there is covered in both places.
  for (QWidget* input : Inputs()) input->installEventFilter(this);
  TimeChart->installEventFilter(this);
}

std::array<QWidget*, 9> TfrmRemez::Inputs() const {
  return {InputT1, InputTransient1, InputRipple, InputAtten1, InputDelay, InputT2, InputTransient2, InputAtten2,
          InputOrder};
}

// Returns true only for a key press that a check rejected. Every other event still goes on to the
// base filter.
bool TfrmRemez::eventFilter(QObject* watched, QEvent* event) {
  bool consumed = false;
  Guarded(FDialogs, [&] {
    if (watched == TimeChart) {
      if (event->type() == QEvent::MouseButtonPress) {
        // Only the x coordinate of the mouse reaches the time chart's handlers.
        TimeChartMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint().x());
      } else if (event->type() == QEvent::MouseMove) {
        TimeChartMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint().x());
      } else if (event->type() == QEvent::MouseButtonRelease) {
        TimeChartMouseUp();
      } else if (event->type() == QEvent::Resize) {
        RedrawTimeChart();
      }
      // TimeChart events are handled here and never consumed.
      return;
    }
    // The child window also watches the panel that holds its controls: a key
    // that the indicator text or a button leaves unused comes up to it, and
    // goes down in no input.
    const std::array<QWidget*, 9> inputs = Inputs();
    // Events from objects that are not inputs pass through untouched.
    if (std::find(inputs.begin(), inputs.end(), watched) == inputs.end()) return;
    if (event->type() == QEvent::KeyPress) {
      ControlKeyDown();
      // Only keys that type a character pass the filters: shortcuts (with
      // Ctrl or Alt) and editing keys such as Delete type none.
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->text().isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return;
      // Only the first character of the key's text is checked.
      const int code = key->text().front().unicode();
      // 127, the ASCII delete character, is let through unchecked, as the editing keys above are.
      if (code == 127) return;
      // InputRipple gets the general check and every other input gets the integer check. When a
      // check returns false, consumed becomes true and the character never reaches the field. For
      // example, a character that the integer check refuses in InputOrder is dropped.
      consumed = watched == InputRipple ? !InputControlKeyPress(code) : !InputControlIntegerKeyPress(code);
    } else if (LeavesTheField(event)) {
      // A message box of the check itself takes the focus from the window,
      // which leaves no field: one failure shows once.
      ControlFocusExit();
    }
  })();
  return consumed || QMdiSubWindow::eventFilter(watched, event);
}

// FormClose runs while the controls still exist. The base close runs whatever FormClose does,
// because an exception there is handled by Guarded.
void TfrmRemez::closeEvent(QCloseEvent* event) {
  Guarded(FDialogs, [this] { FormClose(); })();
  QMdiSubWindow::closeEvent(event);
}

// Runs on every show, unlike the main window, which runs its FormShow only once.
void TfrmRemez::showEvent(QShowEvent* event) {
  QMdiSubWindow::showEvent(event);
  Guarded(FDialogs, [this] { FormShow(); })();
}

void TfrmRemez::resizeEvent(QResizeEvent* event) {
  QMdiSubWindow::resizeEvent(event);
  // The amplitude pane takes half the page less 3 pixels, the phase pane the rest.
  const int width = FFTSplitter->width();
  // For a 801-pixel splitter, 400.5 rounds to 400 (nearbyint rounds ties to even by default), so
  // the amplitude pane gets 397. The phase pane gets 801 − 397 − the handle width, which is
  // clamped at 0.
  const int amplitude = static_cast<int>(std::nearbyint(width / 2.0)) - 3;
  FFTSplitter->setSizes({amplitude, std::max(width - amplitude - FFTSplitter->handleWidth(), 0)});
}

// A key that FormKeyUp handles is accepted. Any other key goes to the base class, so it can still
// propagate upward.
void TfrmRemez::keyReleaseEvent(QKeyEvent* event) {
  bool consumed = false;
  Guarded(FDialogs, [&] { consumed = FormKeyUp(event->key()); })();
  if (consumed) {
    event->accept();
  } else {
    QMdiSubWindow::keyReleaseEvent(event);
  }
}

}  // namespace workbench
