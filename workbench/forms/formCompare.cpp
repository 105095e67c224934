// The comparison window's controls, layout and event wiring.
// Tested by: tests/CompareWindowTest.cpp
#include "workbench/forms/formCompare.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "analysis_ui/controls/JovCombos.h"
#include "chart/ChartControl.h"
#include "chart/series/CandleSeries.h"
#include "chart/series/FastLineSeries.h"
#include "chart/series/SeriesMarks.h"
#include "chart/tools/MarksTipTool.h"
#include "chart/widgets/KivPanelWidget.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/forms/Controls.h"
#include "workbench/forms/Icons.h"
#include "workbench/forms/PriceChartView.h"
#include "workbench/forms/UserDialogs.h"

namespace workbench {

using namespace chart;

// Made without a parent; AddChild puts it into the main window's area. FDialogs is taken from the
// owner here and used for every guarded handler.
TfrmCompare::TfrmCompare(IMainCommands& owner) : QMdiSubWindow(nullptr), FMain(owner), FDialogs(owner.Dialogs()) {
  setObjectName("frmCompare");
  setWindowTitle("Сравнение фильтров");
  setWindowIcon(ToolbarIcon(tiCompare, *style()));
  // Closing deletes the window, so the destructor runs after closeEvent.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* body = new QWidget(this);
  body->setObjectName("pnBody");
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  // The actions must exist before CreateGridPanel, because it puts four of them on its toolbar.
  CreateActions();
  auto* splitter = new QSplitter(Qt::Vertical, body);
  splitter->setObjectName("Splitter1");
  splitter->addWidget(CreateGridPanel());
  splitter->addWidget(CreateChartPanel());
  // The grid gets one part of the height and the chart three.
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 3);
  layout->addWidget(splitter, 1);
  setWidget(body);

  // ConnectEvents wires sgrGroup, cbxColor, cbxParent and TimeChart, so it runs after both panels
  // are made.
  ConnectEvents();
  FormCreate();
  // Over a long history the window paints for the first time apart from its
  // making: from the event loop once it has answered what waited, and, when
  // a row is computed at once, before the row's worker starts.
  if (IsLongStep(FTable->Candles().Bars.size())) {
    FFirstPaintPending = true;
    setUpdatesEnabled(false);
    auto* firstPaint = new QTimer(this);
    firstPaint->setSingleShot(true);
    // A zero-delay single-shot timer fires from the event loop after the events already waiting.
    // It is the window's child and goes with it, and Guarded hands any failure to the dialogs.
    connect(firstPaint, &QTimer::timeout, this, [this] { Guarded(FDialogs, [this] { ShowFirstPaint(); })(); });
    firstPaint->start(0);
  }
  FMain.AddChild(*this);
  showMaximized();
}

void TfrmCompare::ShowFirstPaint() {
  // The flag makes every call after the first do nothing.
  if (!FFirstPaintPending) return;
  FFirstPaintPending = false;
  setUpdatesEnabled(true);
  // repaint paints at once rather than scheduling a paint.
  repaint();
}

TfrmCompare::~TfrmCompare() {
  // The window's steps are cancelled before any member is destroyed.
  CancelSteps(*this, true);
  // The chart's window shows the chart: it goes first.
  delete TimeChart;
}

void TfrmCompare::CreateActions() {
  actFileOpen = NewAction(this, "actFileOpen", "Открыть файл");
  actFileSave = NewAction(this, "actFileSave", "Сохранить файл");
  actChartZoomIn = NewAction(this, "actChartZoomIn", "Увеличить график", "Увеличить график");
  actChartZoomOut = NewAction(this, "actChartZoomOut", "Уменьшить график", "Уменьшить график");
  actChartRefresh = NewAction(this, "actChartRefresh", "Обновить график");
  actFilterAdd = NewAction(this, "actFilterAdd", "Добавить новый фильтр", "Добавить фильтр в таблицу сравнений");
  actFilterEdit = NewAction(this, "actFilterEdit", "Редактировать параметры фильтра");
  actFilterDelete = NewAction(this, "actFilterDelete", "Удалить фильтр");
  actBeginCompare = NewAction(this, "actBeginCompare", "Начать сравнение",
                              "Автоматический подбор параметров фильтра методом прямого перебора");
  actFilterAdd->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  actFilterEdit->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  actFilterDelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  actBeginCompare->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  // Edit, delete and comparison start switched off, with nothing selected.
  actFilterEdit->setEnabled(false);
  actFilterDelete->setEnabled(false);
  actBeginCompare->setEnabled(false);
}

QWidget* TfrmCompare::CreateGridPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("pnGrid");
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* head = new QHBoxLayout;
  auto* texts = new QVBoxLayout;
  QLabel* lblHead = NewLabel(panel, "lblHead", "Сравнение параметров фильтров");
  QFont headFont = lblHead->font();
  headFont.setBold(true);
  headFont.setPointSize(headFont.pointSize() + 3);
  lblHead->setFont(headFont);
  texts->addWidget(lblHead);
  texts->addWidget(NewLabel(panel, "lblHint", "Создайте фильтры или откройте коэффициенты из файла"));
  head->addLayout(texts);
  head->addStretch();
  auto* tools = new QToolBar(panel);
  tools->setObjectName("tbCompare");
  tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (QAction* action : {actFilterAdd, actFilterEdit, actFilterDelete, actBeginCompare}) tools->addAction(action);
  head->addWidget(tools);
  column->addLayout(head);

  // One row and seven columns. The seven widths below and the loop bound of 7 match this count.
  sgrGroup = new QTableWidget(1, 7, panel);
  sgrGroup->setObjectName("sgrGroup");
  QStringList headers;
  for (const char* header : CompareGridHeaders) headers << header;
  sgrGroup->setHorizontalHeaderLabels(headers);
  sgrGroup->verticalHeader()->hide();
  sgrGroup->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgrGroup->setSelectionMode(QAbstractItemView::SingleSelection);
  sgrGroup->horizontalHeader()->setStretchLastSection(true);
  const int widths[] = {40, 50, 150, 110, 110, 150, 300};  // the number fits beside a warning mark
  for (int c = 0; c < 7; ++c) sgrGroup->setColumnWidth(c, widths[c]);
  column->addWidget(sgrGroup, 1);

  // Both editors are children of the grid's viewport so they can be placed over a cell. They stay
  // hidden until used.
  cbxColor = new analysis_ui::TColorComboBox(sgrGroup->viewport());
  cbxColor->setObjectName("cbxColor");
  cbxColor->hide();
  cbxParent = new QComboBox(sgrGroup->viewport());
  cbxParent->setObjectName("cbxParent");
  cbxParent->hide();
  // Rows as high as the colour editor.
  sgrGroup->verticalHeader()->setDefaultSectionSize(cbxColor->sizeHint().height());
  return panel;
}

QWidget* TfrmCompare::CreateChartPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("pnChart");
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);

  FChart = std::make_unique<TChart>();
  TChart& chart = *FChart;
  chart.SetName("TimeChart");
  MakePriceChart(chart);
  Series1 = NewCandleSeries(chart, "Series1");
  Series1->SetTitle("OHLCSeries");
  // Overrides the lime of NewCandleSeries: the series and its rising candles are drawn red, and
  // falling candles stay black.
  Series1->SetSeriesColor(clRed);
  Series1->SetUpCloseColor(clRed);
  ChartTool1 = NewCandleTip(chart, *Series1, "ChartTool1");

  TimeChart = new TKivPanelWidget(chart, panel);
  TimeChart->setObjectName("TimeChart");
  // The chart's own errors reach the user as error messages through the window's dialogs.
  TimeChart->OnError = [this](const std::string& message) { FDialogs.MessageBox(message, "Orvel", mbOK, miError); };
  TimeChart->setMinimumHeight(120);
  grid->addWidget(TimeChart, 0, 0);
  // Shares the chart's grid cell, at its top left, with a transparent background over the chart.
  // It starts hidden.
  HSTLabel = NewLabel(panel, "HSTLabel", {});
  HSTLabel->setStyleSheet("color: white; background: transparent");
  HSTLabel->hide();
  grid->addWidget(HSTLabel, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  return panel;
}

void TfrmCompare::ConnectEvents() {
  // The commands and the grid's edits change the table or read it: while a
  // step computes rows over it they run in their turn, after it.
  const auto bind = [this](QAction* action, void (TfrmCompare::*handler)()) {
    // Each action runs its handler through BindStepCommand, given as a member pointer.
    BindStepCommand(FDialogs, *action, *this, [this, handler] { (this->*handler)(); });
  };
  bind(actFileOpen, &TfrmCompare::actFileOpenExecute);
  bind(actFileSave, &TfrmCompare::actFileSaveExecute);
  bind(actChartZoomIn, &TfrmCompare::actChartZoomInExecute);
  bind(actChartZoomOut, &TfrmCompare::actChartZoomOutExecute);
  bind(actChartRefresh, &TfrmCompare::actChartRefreshExecute);
  bind(actFilterAdd, &TfrmCompare::actFilterAddExecute);
  bind(actFilterEdit, &TfrmCompare::actFilterEditExecute);
  bind(actFilterDelete, &TfrmCompare::actFilterDeleteExecute);
  bind(actBeginCompare, &TfrmCompare::actBeginCompareExecute);
  connect(sgrGroup, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
    // Qt's rows count from 0 and the handlers take rows counting from 1, so 0 becomes 1. A row of
    // -1, with no current cell, is ignored.
    if (row >= 0) InTurn("select", [this, row, column] { sgrGroupSelectCell(row + 1, column); });
  });
  connect(sgrGroup, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { InTurn("double click", [this, row] { sgrGroupDblClick(row + 1); }); });
  cbxColor->OnChange = [this](analysis_ui::TColorComboBox&) {
    // A change that comes while the editor is hidden is ignored.
    if (cbxColor->isVisible()) InTurn("colour", [this] { cbxColorChange(); });
  };
  connect(cbxParent, &QComboBox::activated, this, [this](int) { InTurn("parent", [this] { cbxParentChange(); }); });
  // Mouse and resize events on the chart and focus loss on the editors reach eventFilter.
  TimeChart->installEventFilter(this);
  cbxColor->installEventFilter(this);
  cbxParent->installEventFilter(this);
}

void TfrmCompare::FormShow() {
  // The zoom is applied before the chart is rescaled to it.
  ApplyChartZoom();
  RescaleTimeChart();
}

void TfrmCompare::showEvent(QShowEvent* event) {
  QMdiSubWindow::showEvent(event);
  // Qt's show handling runs first, and any failure in FormShow goes to the dialogs.
  Guarded(FDialogs, [this] { FormShow(); })();
}

void TfrmCompare::resizeEvent(QResizeEvent* event) {
  QMdiSubWindow::resizeEvent(event);
  Guarded(FDialogs, [this] { RescaleTimeChart(); })();
}

void TfrmCompare::FormClose() {
  // A second close does nothing.
  if (FClosed) return;
  FClosed = true;
  // A row's worker computes on a job of its own: cancelled, it leaves the
  // table alone, and the window's going waits for it.
  CancelSteps(*this);
  FTable->ClearRows();
  // Open stays on, and the four commands that need this window's data go off.
  for (const TMainCommand command : {mcFileSave, mcZoomIn, mcZoomOut, mcRefresh}) FMain.EnableCommand(command, false);
}

void TfrmCompare::closeEvent(QCloseEvent* event) {
  Guarded(FDialogs, [this] { FormClose(); })();
  // The base handler runs after FormClose.
  QMdiSubWindow::closeEvent(event);
}

void TfrmCompare::InTurn(const char* key, std::function<void()> action) {
  // The action waits behind running steps under the name key, and any failure it raises goes to
  // the dialogs.
  RunAfterSteps(*this, key, Guarded(FDialogs, std::move(action)));
}

bool TfrmCompare::eventFilter(QObject* watched, QEvent* event) {
  Guarded(FDialogs, [&] {
    if (watched == TimeChart) {
      // The drag scrolls the table's candles: in its turn after a step.
      const auto x = [event] { return static_cast<QMouseEvent*>(event)->position().toPoint().x(); };
      if (event->type() == QEvent::MouseButtonPress) {
        InTurn("chart press", [this, at = x()] { TimeChartMouseDown(at); });
      } else if (event->type() == QEvent::MouseMove) {
        InTurn("chart move", [this, at = x()] { TimeChartMouseMove(at); });
      } else if (event->type() == QEvent::MouseButtonRelease) {
        // A release carries no position.
        InTurn("chart release", [this] { TimeChartMouseUp(); });
      } else if (event->type() == QEvent::Resize) {
        InTurn("chart resize", [this] { RescaleTimeChart(); });
      }
    } else if (watched == cbxColor && event->type() == QEvent::FocusOut) {
      cbxColorExit();
    } else if (watched == cbxParent && event->type() == QEvent::FocusOut && !cbxParent->view()->isVisible()) {
      cbxParent->hide();
    }
  })();
  // No event is eaten: the watched widgets still get every event.
  return QMdiSubWindow::eventFilter(watched, event);
}

}  // namespace workbench
