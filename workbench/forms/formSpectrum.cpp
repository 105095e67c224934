// The quote spectrum window's controls, layout and event wiring, its range of
// bars and its spectrum.
// Tested by: tests/SpectrumWindowTest.cpp, tests/SpectrumWindowOracleTest.cpp
#include "workbench/forms/formSpectrum.h"

#include <cstring>
#include <functional>
#include <memory>
#include <span>

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "analysis_ui/dialogs/ComponentEditorForm.h"
#include "analysis_ui/windows/SignalToolsDialogs.h"
#include "analysis_ui/charts/SignalToolsKiv.h"
#include "analysis_ui/matrices/NumoraKiv.h"
#include "chart/ChartControl.h"
#include "chart/series/FastLineSeries.h"
#include "chart/series/SeriesMarks.h"
#include "chart/widgets/KivPanelWidget.h"
#include "numeric/MathCore.h"
#include "platform/classlib/LargeBlocks.h"
#include "platform/classlib/Streams.h"
#include "signal/generators/SignalGenerator.h"
#include "signal/analyzers/SpectrumAnalyzer.h"
#include "signal/analyzers/SpectrumCZT.h"
#include "signal/analyzers/SpectrumStats.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/forms/ChartUpdate.h"
#include "workbench/forms/Controls.h"
#include "workbench/forms/Icons.h"
#include "workbench/forms/PriceChartView.h"
#include "workbench/forms/SeriesFill.h"
#include "workbench/forms/UserDialogs.h"
#include "workbench/forms/WaitCursor.h"
#include "workbench/logic/HistoryFile.h"
#include "workbench/logic/formSpectrumRange.h"

namespace workbench {

using namespace chart;

namespace {

// Ends an update of the analyser on the worker once a stop is asked for.
struct TUpdateStopped {};

// Whether two analysers have the same parameters: their templates alike.
bool SameParameters(sig::TSpectrumAnalyzer& a, sig::TSpectrumAnalyzer& b) {
  classlib::TMemoryStream first, second;
  a.SaveTemplateToStream(first);
  b.SaveTemplateToStream(second);
  return first.Size() == second.Size() &&
         std::memcmp(first.Memory(), second.Memory(), static_cast<std::size_t>(first.Size())) == 0;
}

constexpr const char* HistoryOpenFilter = "MetaTrader 3.x, 4.x history (*.hst)|*.hst";

// A chart's window, whose failures show in a message box.
TKivPanelWidget* NewChartWindow(TChart& chart, QWidget* parent, TUserDialogs& dialogs) {
  auto* window = new TKivPanelWidget(chart, parent);
  window->setObjectName(QString::fromStdString(chart.Name()));
  window->setMinimumHeight(120);
  window->OnError = [&dialogs](const std::string& message) { dialogs.MessageBox(message, "Orvel", mbOK, miError); };
  return window;
}

QSlider* NewTrackBar(QWidget* parent, const char* name) {
  auto* bar = new QSlider(Qt::Horizontal, parent);
  bar->setObjectName(name);
  bar->setRange(0, 100);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setEnabled(false);
  return bar;
}

}  // namespace

TfrmSpectrum::TfrmSpectrum(IMainCommands& owner) : QMdiSubWindow(nullptr), FMain(owner), FDialogs(owner.Dialogs()) {
  setObjectName("frmSpectrum");
  setWindowTitle("Анализ спектра");
  setWindowIcon(ToolbarIcon(tiSpectrum, *style()));

  auto* body = new QWidget(this);
  body->setObjectName("pnBody");
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  CreateActions();
  CreateComponents();
  layout->addWidget(CreateHeaderPanel());
  Splitter1 = new QSplitter(Qt::Vertical, body);
  Splitter1->setObjectName("Splitter1");
  Splitter1->addWidget(CreateTimeChart());
  Splitter1->addWidget(CreatePages());
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 1);
  layout->addWidget(Splitter1, 1);
  setWidget(body);

  ConnectEvents();
  FormCreate();
  FMain.AddChild(*this);
  showMaximized();
}

TfrmSpectrum::~TfrmSpectrum() {
  // The worker reads the analyser and the generator: it ends first.
  CancelSteps(*this, true);
  // The main window may be going too, so nothing here reaches it: the
  // parameter window that may still be open goes without a redraw.
  FSpectrumAnalyzer->SetOnParameterUpdate(nullptr);
  FEditedParameters->SetOnParameterUpdate(nullptr);
  FSpectrumAnalyzerDialog.reset();
  // The chart windows show the charts: they go first.
  for (TKivPanelWidget* window : {TimeChart, SpectrumChart, SpectrumChart1}) delete window;
}

void TfrmSpectrum::CreateActions() {
  actFileOpen = NewCommand(this, "actFileOpen", "Открыть файл", {});
  actChartZoomIn = NewCommand(this, "actChartZoomIn", "Увеличить график", "Увеличить график");
  actChartZoomOut = NewCommand(this, "actChartZoomOut", "Уменьшить график", "Уменьшить график");
  actSpectrumParameters =
      NewCommand(this, "actSpectrumParameters", "Параметры спектра", {}, QKeySequence("Ctrl+P"));
  actChartZoomIn->setIcon(QIcon::fromTheme("zoom-in"));
  actChartZoomOut->setIcon(QIcon::fromTheme("zoom-out"));
}

void TfrmSpectrum::CreateComponents() {
  FSignalGenerator = std::make_unique<sig::TSignalGenerator>();
  FSignalGenerator->SetName("SignalGenerator");
  FSignalGenerator->SetPhaseUnits(sig::puRad);
  FSpectrumAnalyzer = std::make_unique<sig::TSpectrumAnalyzer>();
  sig::TSpectrumAnalyzer& analyzer = *FSpectrumAnalyzer;
  analyzer.SetName("SpectrumAnalyzer");
  analyzer.SetInput(FSignalGenerator.get());
  // One sample a bar: frequencies in cycles per bar.
  analyzer.SetDt(1);
  analyzer.SetSpectrumType(dsp::spPower);
  analyzer.SetPhaseMode(sig::pmIgnore);
  analyzer.SetSidelobeAtt(40);
  analyzer.Stats().SetAveraging(sig::avNone);
  analyzer.Stats().SetConfidenceInterval(99);
  analyzer.CZT().SetStopFrequency(0.5);
  analyzer.CZT().SetFrequencyStep(0.0078125);
  analyzer.SetPhaseRange(sig::prPiPi);
  analyzer.SetScaleFactor(1);
  analyzer.SetHarmonics(10);
  analyzer.SetExpWindow(0.01);
  const auto parameterUpdate = [this](classlib::TPersistent*) {
    Guarded(FDialogs, [this] { SpectrumAnalyzerParameterUpdate(); })();
  };
  analyzer.SetOnParameterUpdate(parameterUpdate);
  // What the parameter window edits while a step computes on the analyser:
  // no input, never updated.
  FEditedParameters = std::make_unique<sig::TSpectrumAnalyzer>();
  FEditedParameters->SetName(analyzer.Name());
  FEditedParameters->SetOnParameterUpdate(parameterUpdate);
  FSpectrumAnalyzerDialog = std::make_unique<analysis_ui::TSpectrumAnalyzerDialog>();
  analysis_ui::TSpectrumAnalyzerDialog& dialog = *FSpectrumAnalyzerDialog;
  dialog.SetName("SpectrumAnalyzerDialog");
  dialog.SetSource(&analyzer);
  dialog.SetShowLive(true);
  dialog.SetRegistryPath(numeric::NumoraSettingsRoot);
  dialog.SetStoreInRegistry(false);
}

QWidget* TfrmSpectrum::CreateHeaderPanel() {
  pnGroup1 = new QWidget(this);
  pnGroup1->setObjectName("pnGroup1");
  auto* row = new QHBoxLayout(pnGroup1);
  row->setContentsMargins(4, 2, 4, 2);
  auto* texts = new QVBoxLayout;
  lblHead = NewLabel(pnGroup1, "lblHead", "Спектральный анализ");
  QFont headFont = lblHead->font();
  headFont.setBold(true);
  headFont.setPointSize(headFont.pointSize() + 3);
  lblHead->setFont(headFont);
  texts->addWidget(lblHead);
  Label1 = NewLabel(pnGroup1, "Label1", "Откройте файл котировок и укажите параметры расчета спектра");
  texts->addWidget(Label1);
  tbZoom = new QToolBar(pnGroup1);
  tbZoom->setObjectName("tbZoom");
  tbZoom->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tbZoom->addAction(actChartZoomIn);
  tbZoom->addAction(actChartZoomOut);
  texts->addWidget(tbZoom);
  row->addLayout(texts);

  GroupBox1 = new QGroupBox("Диапазон выборки", pnGroup1);
  GroupBox1->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(GroupBox1);
  grid->addWidget(NewLabel(GroupBox1, "Label2", "От"), 0, 0);
  tbFrom = NewTrackBar(GroupBox1, "tbFrom");
  grid->addWidget(tbFrom, 0, 1);
  lblFrom = NewLabel(GroupBox1, "lblFrom", {});
  lblFrom->hide();
  grid->addWidget(lblFrom, 1, 1);
  grid->addWidget(NewLabel(GroupBox1, "Label3", "до"), 0, 2);
  tbTo = NewTrackBar(GroupBox1, "tbTo");
  grid->addWidget(tbTo, 0, 3);
  lblTo = NewLabel(GroupBox1, "lblTo", {});
  lblTo->hide();
  grid->addWidget(lblTo, 1, 3);
  btnCalc = new QPushButton("Расчет", GroupBox1);
  btnCalc->setObjectName("btnCalc");
  btnCalc->setEnabled(false);
  grid->addWidget(btnCalc, 0, 4, 2, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  // Room for the longest bar text, shown or not, so that nothing moves when
  // a history opens.
  const int labelWidth = lblFrom->fontMetrics().horizontalAdvance("bar 0000000 00.00.00 00:00");
  grid->setColumnMinimumWidth(1, labelWidth);
  grid->setColumnMinimumWidth(3, labelWidth);
  for (QLabel* label : {lblFrom, lblTo}) {
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
  }
  row->addWidget(GroupBox1, 1);
  return pnGroup1;
}

QWidget* TfrmSpectrum::CreateTimeChart() {
  auto* panel = new QWidget(this);
  panel->setObjectName("pnTimeChart");
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  FTimeChart = std::make_unique<TChart>();
  TChart& chart = *FTimeChart;
  chart.SetName("TimeChart");
  MakePriceChart(chart);
  Series1 = NewCandleSeries(chart, "Series1");
  ChartTool1 = NewCandleTip(chart, *Series1, "ChartTool1");
  TimeChart = NewChartWindow(chart, panel, FDialogs);
  TimeChart->setToolTip("Котировки");
  grid->addWidget(TimeChart, 0, 0);
  HSTLabel = NewLabel(panel, "HSTLabel", {});
  HSTLabel->setStyleSheet("color: white; background: transparent");
  HSTLabel->hide();
  grid->addWidget(HSTLabel, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  return panel;
}

QWidget* TfrmSpectrum::CreatePages() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setTabPosition(QTabWidget::South);
  const auto page = [this](const char* name, TKivPanelWidget*& window, TChart& chart) {
    auto* sheet = new QWidget(PageControl1);
    sheet->setObjectName(name);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    window = NewChartWindow(chart, sheet, FDialogs);
    layout->addWidget(window);
    return sheet;
  };
  const auto redLine = [](TChart& chart, const char* name) {
    auto* series = new TFastLineSeries(&chart);
    series->SetName(name);
    series->SetParentChart(&chart);
    series->SetSeriesColor(clRed);
    series->Marks()->SetVisible(false);
    return series;
  };

  FSpectrumChart = std::make_unique<TChart>();
  TChart& byPeriod = *FSpectrumChart;
  byPeriod.SetName("SpectrumChart");
  byPeriod.SetView3D(false);
  byPeriod.Legend()->SetVisible(false);
  byPeriod.Title()->SetText({"Спектр диапазона котировок, бар"});
  byPeriod.Title()->SetVisible(true);
  Series2 = redLine(byPeriod, "Series2");
  FValuesFormat = byPeriod.LeftAxis()->AxisValuesFormat();
  TabSheet1 = page("TabSheet1", SpectrumChart, byPeriod);
  PageControl1->addTab(TabSheet1, "Период, бар");

  // The frequency chart follows the analyser: each update redraws Series3.
  FSpectrumChart1 = std::make_unique<analysis_ui::TSpectrumChart>();
  analysis_ui::TSpectrumChart& byFrequency = *FSpectrumChart1;
  byFrequency.SetName("SpectrumChart1");
  byFrequency.Legend()->SetVisible(false);
  byFrequency.Spectrums()->Add()->SetInput(FSpectrumAnalyzer.get());
  Series3 = redLine(byFrequency, "Series3");
  TabSheet2 = page("TabSheet2", SpectrumChart1, byFrequency);
  PageControl1->addTab(TabSheet2, "Частота, 1/период");
  return PageControl1;
}

void TfrmSpectrum::ConnectEvents() {
  BindStepCommand(FDialogs, *actFileOpen, *this, [this] { actFileOpenExecute(); });
  BindCommand(FDialogs, actChartZoomIn, this, &TfrmSpectrum::actChartZoomInExecute);
  BindCommand(FDialogs, actChartZoomOut, this, &TfrmSpectrum::actChartZoomOutExecute);
  BindCommand(FDialogs, actSpectrumParameters, this, &TfrmSpectrum::actSpectrumParametersExecute);
  for (QSlider* bar : {tbFrom, tbTo})
    connect(bar, &QSlider::valueChanged, this, [this](int) { Guarded(FDialogs, [this] { TrackBarChange(); })(); });
  connect(btnCalc, &QPushButton::clicked, this,
          [this] { RunAfterSteps(*this, "calc", Guarded(FDialogs, [this] { btnCalcClick(); })); });
  TimeChart->installEventFilter(this);
}

void TfrmSpectrum::FormCreate() {
  FPriceChart.ZoomLevel = DefaultZoomLevel;
  actChartZoomIn->setEnabled(false);
  actChartZoomOut->setEnabled(false);
  actSpectrumParameters->setEnabled(false);
  FMain.EnableCommand(mcSpectrumParameters, false);
}

void TfrmSpectrum::UpdateMainCommands() { FMain.EnableCommand(mcSpectrumParameters, HasHistory()); }

void TfrmSpectrum::FormClose() { FMain.EnableCommand(mcSpectrumParameters, false); }

void TfrmSpectrum::closeEvent(QCloseEvent* event) {
  Guarded(FDialogs, [this] { FormClose(); })();
  // Put aside, the window keeps no memory for a step it may never run.
  FCalcMemory.Release();
  // The window lives until the program ends: closing it puts it aside.
  event->ignore();
  showMinimized();
}

void TfrmSpectrum::actFileOpenExecute() {
  const std::optional<TFileChoice> choice =
      FDialogs.OpenFileDialog(this, TFileDialogOptions{HistoryOpenFilter, 1, FMain.TakeSampleFolder(), {}});
  if (choice) OpenFile(choice->FileName);
}

void TfrmSpectrum::OpenFile(const std::string& fileName) {
  // A refused file leaves the window as it was; the candles before show until
  // the new ones are in place.
  LoadHistory(*this, FDialogs, fileName, [this] { ShowOpenedHistory(); });
}

void TfrmSpectrum::ShowOpenedHistory() {
  const TChartUpdate update(*FTimeChart);
  // Nothing of the spectrum of the history before stays to be redrawn.
  ClearSpectrum();
  SetHistoryBars(FPriceChart, History);
  const TRangeTrackBars bars = RangeTrackBars(FPriceChart.LastIndex);
  // The first range's transform is planned while the candles are drawn.
  FSpectrumAnalyzer->PlanTransformAhead(bars.To - bars.From + 1);
  FillCandles();
  HSTLabel->setText(QString::fromStdString(HistoryFileLabel(History)));
  HSTLabel->show();
  RedrawTimeChart();

  for (QSlider* bar : {tbFrom, tbTo}) {
    const QSignalBlocker quiet(bar);
    bar->setMaximum(bars.Maximum);
    bar->setTickInterval(bars.TickFrequency);
  }
  {
    const QSignalBlocker quiet(tbTo);
    tbTo->setMinimum(bars.ToMinimum);
  }
  {
    const QSignalBlocker quietFrom(tbFrom), quietTo(tbTo);
    tbFrom->setValue(bars.From);
    tbTo->setValue(bars.To);
  }
  TrackBarChange();
  for (QWidget* control : {static_cast<QWidget*>(tbFrom), static_cast<QWidget*>(tbTo), static_cast<QWidget*>(btnCalc)})
    control->setEnabled(true);
  lblFrom->show();
  lblTo->show();
  actSpectrumParameters->setEnabled(true);
  FMain.EnableCommand(mcSpectrumParameters, true);
}

void TfrmSpectrum::TrackBarChange() {
  const int from = RangeFrom(tbFrom->value(), tbTo->value());
  if (from != tbFrom->value()) {
    const QSignalBlocker quiet(tbFrom);
    tbFrom->setValue(from);
  }
  if (HasHistory()) PrepareNextCalc();
  lblFrom->setText(QString::fromStdString(RangeBarLabel(FPriceChart, tbFrom->value())));
  lblTo->setText(QString::fromStdString(RangeBarLabel(FPriceChart, tbTo->value())));
}

void TfrmSpectrum::PrepareNextCalc() {
  // The range's transform is planned while the user looks at it: over
  // millions of bars its plan takes longer than the transform itself. So is
  // its memory made ready: new pages cost more than the transform writes in
  // them. The plan and the analyser's blocks are the analyser's: after a
  // step that uses them.
  RunAfterSteps(*this, "plan", [this] {
    if (!HasHistory()) return;
    const int bars = tbTo->value() - tbFrom->value() + 1;
    FSpectrumAnalyzer->PlanTransformAhead(bars);
    sig::TSpectrumAnalyzer::TUpdateBlocks ahead = FSpectrumAnalyzer->UpdateBlocksAhead(bars);
    // The periods are made while both charts still show the spectrum before
    // (a cancel leaves it there): a block of their own.
    if (ahead.Lines > 0) ahead.Blocks.push_back(2 * static_cast<std::size_t>(ahead.Lines) * sizeof(double));
    FCalcMemory.Prepare(ahead.Blocks);
  });
}

void TfrmSpectrum::btnCalcClick() {
  if (!HasHistory()) return;
  const int from = tbFrom->value(), to = tbTo->value();
  if (const std::string refusal = RangeRefusal(FPriceChart, from, to); !refusal.empty()) {
    ClearSpectrum();
    FDialogs.MessageBox(refusal, "Orvel", mbOK, miNone);
    return;
  }
  // Over a long range the spectrum is computed on a worker; the window reads
  // neither the generator nor the analyser meanwhile. The spectrum on show
  // stays until the new one replaces it; a step that fails leaves none, and
  // a cancelled one the range before, which a parameter's change then shows
  // again.
  // The analyser's update transforms the closes itself: a complex spectrum
  // computed apart (CalcComplexSpectrum) would be thrown away unread, at the
  // cost of a second transform, its plan and its memory.
  // The signal reads the range's closes where the candles hold them, which
  // never change while shared: over millions of bars a copy would be as much
  // new memory as the transform's own frame.
  // The spectrum and its periods are one command: both charts change
  // together at its end, and a cancel in either step leaves the signal on the
  // range on show.
  const TSharedValues closes = RangeCloses(FPriceChart, from, to);
  ReadCloses(closes);
  const auto cancelled = [this] { ReadCloses(FCloses); };
  UpdateAnalyser(
      IsLongStep(static_cast<std::size_t>(to - from + 1)),
      [this, closes, cancelled](bool failed, const TNewLines& lines) {
        if (failed) {
          ClearSpectrum();
          return;
        }
        ShowSpectrumLines(
            lines,
            [this, closes] {
              FCloses = closes;
              FComputed = true;
              PrepareNextCalc();
            },
            cancelled);
      },
      cancelled);
}

void TfrmSpectrum::ReadCloses(const TSharedValues& closes) {
  numeric::TVec& data = FSignalGenerator->Data();
  if (closes.empty()) {
    // The candles the signal read in place go with it.
    data.SetFullRange();
    data.Size(0, false);
  } else {
    data.SetSubRange(closes.Owner(), closes.Values());
  }
}

void TfrmSpectrum::UpdateAnalyser(bool onWorker, std::function<void(bool failed, const TNewLines& lines)> then,
                                  std::function<void()> cancelled) {
  sig::TSpectrumAnalyzer& analyzer = *FSpectrumAnalyzer;
  // The analyser is the worker's until the step is over: an open parameter
  // window edits a copy of its parameters meanwhile, which it takes back
  // after the step.
  if (onWorker) LendParameterWindow();
  // An open parameter window shows the update on this thread, after it.
  const sig::TNotifyEvent display = analyzer.OnDisplayUpdate();
  analyzer.SetOnDisplayUpdate(nullptr);
  // Over a long range the worker also writes the frequency chart's points,
  // as the chart would on being told (millions of them), for the chart to
  // read in place.
  const analysis_ui::TSpectrumChart& byFrequency = *FSpectrumChart1;
  const bool pointsOnWorker = onWorker && byFrequency.AutoAnalysisUpdate() && !byFrequency.PixelDownSample() &&
                              byFrequency.SpectrumPart() == analysis_ui::sppAmplt;
  // Written whole before they are read: not zeroed first. They lie where
  // the analyser transformed the frame when it can spare that memory, whose
  // pages are in already: beside the lines, which the frame holds, or over
  // the whole frame; else in arrays of their own.
  struct TPoints {
    std::shared_ptr<numeric::TVec> Lines;
    std::unique_ptr<numeric::TVec> Frame;
    classlib::TLargeArray<double> Own;
    double* X = nullptr;
    double* Y = nullptr;
    std::size_t Count = 0;
  };
  struct TResult {
    std::shared_ptr<TPoints> Points;
    std::exception_ptr Failure;
    // The work's stop, asked for once the step is cancelled (the work done
    // or not), and whether the work began.
    std::stop_token Stop;
    bool Began = false;
  };
  auto result = std::make_shared<TResult>();
  const auto work = [&analyzer, &memory = FCalcMemory, pointsOnWorker, result](const std::stop_token& stop) {
        std::shared_ptr<TPoints>& points = result->Points;
        result->Stop = stop;
        result->Began = true;
        // The blocks made ready for this update, whose requests take them.
        memory.Lend();
        if (stop.stop_requested()) return;
        // The charts hear of the analyser's lines on the window's thread,
        // below, and so does an open parameter window. A stop asked for
        // ends the update at its next stage, at the latest right after the
        // transform, before the lines change.
        const bool suspended = analyzer.SuspendNotify();
        const sig::TNotifyEvent transformed = analyzer.OnAfterComplexSpectrum();
        const sig::TNotifyEvent staged = analyzer.OnUpdateStage();
        struct TRestore {
          sig::TSpectrumAnalyzer& Analyzer;
          bool Suspended;
          sig::TNotifyEvent Transformed, Staged;
          ~TRestore() {
            Analyzer.SetSuspendNotify(Suspended);
            Analyzer.SetOnAfterComplexSpectrum(std::move(Transformed));
            Analyzer.SetOnUpdateStage(std::move(Staged));
          }
        } restore{analyzer, suspended, transformed, staged};
        analyzer.SetSuspendNotify(true);
        analyzer.SetOnAfterComplexSpectrum([&stop, &transformed](classlib::TPersistent* sender) {
          if (transformed) transformed(sender);
          if (stop.stop_requested()) throw TUpdateStopped{};
        });
        analyzer.SetOnUpdateStage([&stop, &staged](classlib::TPersistent* sender) {
          if (staged) staged(sender);
          if (stop.stop_requested()) throw TUpdateStopped{};
        });
        try {
          analyzer.Update();
        } catch (const TUpdateStopped&) {
          return;
        }
        const numeric::TVec& lines = analyzer.Amplt();
        if (!pointsOnWorker || lines.Complex() || stop.stop_requested()) return;
        const auto length = static_cast<std::size_t>(lines.Length());
        points = std::make_shared<TPoints>();
        // The lines in place, their positions written beside them.
        if (const std::shared_ptr<numeric::TVec> frame = analyzer.LinesFrame();
            frame && static_cast<std::size_t>(frame->DoubleLength()) >= 2 * length) {
          double* values = frame->Values();
          if (analysis_ui::WriteSeriesPositions(lines, values + length, analyzer.StartFrequency(), analyzer.HzRes())) {
            points->Lines = frame;
            points->Y = values;
            points->X = values + length;
            points->Count = length;
            return;
          }
        }
        points->Frame = analyzer.TakeFrameSpectrum();
        if (points->Frame && static_cast<std::size_t>(points->Frame->DoubleLength()) >= 2 * length) {
          points->X = points->Frame->Values();
        } else {
          points->Frame.reset();
          points->Own = classlib::MakeLargeArray<double>(2 * length);
          // Written whole next: faulted in at once, not a page at a time.
          classlib::PopulateLarge(points->Own.get(), 2 * length * sizeof(double));
          points->X = points->Own.get();
        }
        points->Y = points->X + length;
        points->Count = static_cast<std::size_t>(analysis_ui::WriteSeriesPoints(
            lines, points->X, points->Y, analyzer.StartFrequency(), analyzer.HzRes()));
  };
  StartStep(
      *this, FDialogs,
      [work, result](std::stop_token stop, TUserMessages&) {
        // A failure leaves no spectrum: what follows clears it, then shows why.
        try {
          work(stop);
        } catch (...) {
          result->Failure = std::current_exception();
        }
      },
      [this, &analyzer, display, result, then = std::move(then)] {
        if (result->Failure) {
          then(true, {});
          std::rethrow_exception(result->Failure);
        }
        // The points written on the worker go to the chart with the periods
        // made of them, at the command's end.
        TNewLines lines;
        const std::shared_ptr<TPoints>& points = result->Points;
        if (!analyzer.SuspendNotify() && points) {
          lines = {points, std::span<const double>(points->X, points->Count),
                   std::span<const double>(points->Y, points->Count)};
        } else {
          if (!analyzer.SuspendNotify()) analyzer.NotifyListener();
          lines = ShownLines();
        }
        // An open parameter window shows the update (one lent meanwhile is
        // back on the analyser by now).
        const sig::TNotifyEvent shown = display ? display : analyzer.OnDisplayUpdate();
        if (shown && analyzer.EditorOpen()) shown(&analyzer);
        then(false, lines);
      },
      onWorker, {}, [this, &analyzer, display, onWorker, result, cancelled = std::move(cancelled)] {
        if (display) analyzer.SetOnDisplayUpdate(display);
        if (onWorker) ReturnParameterWindow();
        // What follows the step runs unless it was cancelled.
        if (cancelled && (!result->Began || result->Stop.stop_requested())) cancelled();
      });
}

void TfrmSpectrum::LendParameterWindow() {
  if (FParameterWindowLent++ > 0) return;
  analysis_ui::TComponentEditorForm* editor = FSpectrumAnalyzerDialog->EditorForm();
  if (editor == nullptr || editor->Closed() || editor->Component() != FSpectrumAnalyzer.get()) return;
  FEditedParameters->AssignTemplate(*FSpectrumAnalyzer);
  editor->Retarget(*FEditedParameters);
  FParametersLent = true;
}

void TfrmSpectrum::ReturnParameterWindow() {
  if (FParameterWindowLent == 0 || --FParameterWindowLent > 0 || !FParametersLent) return;
  FParametersLent = false;
  // What was edited meanwhile, the form closed since (Cancel too) or not.
  // The analyser takes the copy only when it differs: a template assign
  // may restart the analyser's averages.
  if (!SameParameters(*FSpectrumAnalyzer, *FEditedParameters)) FSpectrumAnalyzer->AssignTemplate(*FEditedParameters);
  analysis_ui::TComponentEditorForm* editor = FSpectrumAnalyzerDialog->EditorForm();
  if (editor != nullptr && editor->Component() == FEditedParameters.get()) editor->Retarget(*FSpectrumAnalyzer);
}

void TfrmSpectrum::SpectrumAnalyzerParameterUpdate() {
  // The parameter window closed with the program: a spectrum of millions of
  // lines would be computed for no one, with the main window held up meanwhile.
  if (FMain.Closing()) return;
  // A change made while a step runs (a parameter window's arrow held down
  // over a long history) waits for it: the spectrum of the last change shows.
  RunAfterSteps(*this, "parameters", Guarded(FDialogs, [this] {
                  if (FComputed) ShowSpectrum();
                }));
}

void TfrmSpectrum::ShowSpectrum() {
  UpdateAnalyser(IsLongStep(static_cast<std::size_t>(FSignalGenerator->Data().Length())),
                 [this](bool failed, const TNewLines& lines) {
                   if (failed) return;
                   ShowSpectrumLines(lines, [this] { PrepareNextCalc(); }, {});
                 });
}

TfrmSpectrum::TNewLines TfrmSpectrum::ShownLines() const {
  const auto lines = static_cast<std::size_t>(Series3->Count());
  return {nullptr, std::span<const double>(Series3->NotMandatoryValueList()->Values().data(), lines),
          std::span<const double>(Series3->MandatoryValueList()->Values().data(), lines)};
}

void TfrmSpectrum::ShowSpectrumLines(const TNewLines& lines, std::function<void()> shown,
                                     std::function<void()> cancelled) {
  // The analyser's own lines: the chart leaves out what it cannot draw.
  const numeric::TVec& amplitudes = FSpectrumAnalyzer->Amplt();
  const std::string refusal = SpectrumRefusal(std::span<const double>(
      amplitudes.Values(), static_cast<std::size_t>(amplitudes.Complex() ? 0 : amplitudes.Length())));
  if (!refusal.empty()) {
    ClearSpectrum();
    FDialogs.MessageBox(refusal, "Orvel", mbOK, miNone);
    return;
  }
  PlotSpectrumByPeriod(lines, std::move(shown), std::move(cancelled));
}

void TfrmSpectrum::ClearSpectrum() {
  FComputed = false;
  FCloses = {};
  ReadCloses(FCloses);
  {
    TChartUpdate update(*FSpectrumChart1);
    Series3->Clear();
  }
  // The period chart of no lines: its scales keep nothing of the spectrum
  // before either.
  PlotSpectrumByPeriod();
}

void TfrmSpectrum::actSpectrumParametersExecute() {
  if (!actSpectrumParameters->isEnabled()) return;
  // The parameter window opens after a step that reads the analyser.
  RunAfterSteps(*this, "parameter window", Guarded(FDialogs, [this] { FSpectrumAnalyzerDialog->Execute(false, nullptr); }));
}

void TfrmSpectrum::PlotSpectrumByPeriod() { PlotSpectrumByPeriod(ShownLines(), {}, {}); }

void TfrmSpectrum::PlotSpectrumByPeriod(const TNewLines& lines, std::function<void()> shown,
                                        std::function<void()> cancelled) {
  const bool decibels = FSpectrumAnalyzer->Logarithmic();
  // Millions of lines turn into periods on a worker, which only reads the
  // new points (or the frequency chart's lists); the period chart then reads
  // the result in place. The frequency chart takes its new points only with
  // the periods, so that a cancel here leaves both as they were.
  auto result = std::make_shared<TPeriodSpectrum>();
  struct TRun {
    std::stop_token Stop;
    bool Began = false;
  };
  auto run = std::make_shared<TRun>();
  StartStep(
      *this, FDialogs,
      [lines, decibels, result, run](std::stop_token stop, TUserMessages&) {
        run->Stop = stop;
        run->Began = true;
        *result = SpectrumByPeriod(lines.X, lines.Y, decibels, stop);
      },
      [this, lines, result, shown = std::move(shown)] {
        if (lines.Owner) {
          const TChartUpdate update(*FSpectrumChart1);
          SharePoints(*Series3, lines.Owner, lines.X, lines.Owner, lines.Y);
        }
        ShowPeriodSpectrum(result);
        if (shown) shown();
      },
      IsLongStep(lines.X.size()), "periods", [run, cancelled = std::move(cancelled)] {
        if (cancelled && (!run->Began || run->Stop.stop_requested())) cancelled();
      });
}

void TfrmSpectrum::ShowPeriodSpectrum(const std::shared_ptr<TPeriodSpectrum>& result) {
  const TPeriodSpectrum& periods = *result;
  TChartUpdate update(*FSpectrumChart);
  SharePoints(*Series2, result, periods.Periods.Values(), result, periods.Values.Values());
  FSpectrumChart->LeftAxis()->SetMinMax(periods.Minimum, periods.Maximum);
  FSpectrumChart->BottomAxis()->SetMinMax(0, SpectrumPeriodLimit);
  const auto labels = [this](double lo, double hi) {
    return SpectrumScaleNeedsExponent(lo, hi) ? std::string(SpectrumExponentFormat) : FValuesFormat;
  };
  FSpectrumChart->LeftAxis()->SetAxisValuesFormat(labels(periods.Minimum, periods.Maximum));
  if (Series3->Count() > 0)
    FSpectrumChart1->LeftAxis()->SetAxisValuesFormat(labels(Series3->MinYValue(), Series3->MaxYValue()));
}

bool TfrmSpectrum::eventFilter(QObject* watched, QEvent* event) {
  Guarded(FDialogs, [&] {
    if (watched != TimeChart) return;
    if (event->type() == QEvent::MouseButtonPress) {
      TimeChartMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint().x());
    } else if (event->type() == QEvent::MouseMove) {
      TimeChartMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint().x());
    } else if (event->type() == QEvent::MouseButtonRelease) {
      TimeChartMouseUp();
    } else if (event->type() == QEvent::Resize) {
      RedrawTimeChart();
    }
  })();
  // Over a candle the chart's hint is the candle's label, which the marks
  // tip set: the window's "Котировки" stands for the chart only elsewhere.
  if (watched == TimeChart && event->type() == QEvent::ToolTip && !FTimeChart->Hint().empty()) {
    const QPoint at = static_cast<QHelpEvent*>(event)->globalPos();
    TimeChart->ShowHint(FTimeChart->Hint(), {at.x(), at.y()});
    return true;
  }
  return QMdiSubWindow::eventFilter(watched, event);
}

void TfrmSpectrum::resizeEvent(QResizeEvent* event) {
  QMdiSubWindow::resizeEvent(event);
  Guarded(FDialogs, [this] { RedrawTimeChart(); })();
}

}  // namespace workbench
