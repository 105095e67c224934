// A press cut short is cancelled, never completed: over every control that
// acts on a release (the mark cursors of both analysers, a chart's zoom and
// pan, a coefficient point, the spin arrow, a button), a press cut by a
// step's question, a menu opened by the keyboard or a step's hand-back whose
// release place is unknown clicks nothing, and a drag keeps what it last
// showed the user. Another program taking the focus cuts nothing but the
// repeat: the window system still sends the press's moves and release, and
// they act as they would without it. A window moved during a question does
// not move the release either.
// Covers: platform/ui/PressUnderWay.cpp, PressCancel.cpp, chart/ChartControl.cpp
// (MouseCancel), chart/widgets/KivPanelWidget.cpp, analysis_ui/tools/CursorMarkTool.cpp,
// chart/tools/DragPointTool.cpp, Controls.cpp (the spin arrow).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>
#include <cmath>
#include <memory>

#include "analysis_ui/charts/SignalToolsKiv.h"
#include "analysis_ui/tools/MarkTools.h"
#include "chart/ChartControl.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/FastLineSeries.h"
#include "chart/series/LineSeries.h"
#include "chart/tools/DragPointTool.h"
#include "chart/widgets/KivPanelWidget.h"
#include "numeric/MathCore.h"
#include "platform/ui/UserDialogs.h"
#include "platform/ui/testing/QueuedInput.h"
#include "signal/analyzers/SpectrumAnalyzer.h"
#include "signal/core/Signal.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/forms/Controls.h"
#include "WorkbenchFixture.h"

namespace workbench {
namespace {

// A main window with a menu bar and one of each control that acts on a
// release: a spectrum chart with its mark cursor (a 60 Hz tone), a signal
// chart with its mark cursor (a 10 Hz sine), a chart that zooms by the left
// button and pans by the right one (zoomed in already, so that an undone
// zoom shows), a chart of coefficients whose points drag up and down, the
// workbench's spin edit and a button that takes no focus.
struct TReleaseWindow : QMainWindow {
  QMenu* File = menuBar()->addMenu("File");
  QWidget* Panel = new QWidget(this);
  sig::TSignal Tone, Wave;
  sig::TSpectrumAnalyzer Analyzer;
  analysis_ui::TSpectrumChart Spectrum;
  analysis_ui::TSignalChart Signal;
  chart::TChart Zoomable, Coefficients;
  chart::TPointSeries* Taps = nullptr;
  TSpinEdit* Edit = new TSpinEdit(Panel, "Edit", {0, 100000}, 500);
  QPushButton* Button = new QPushButton("Button", Panel);
  int Clicks = 0;
  std::unique_ptr<chart::TKivPanelWidget> SpectrumView, SignalView, ZoomView, CoefficientView;

  TReleaseWindow() {
    File->addAction("Open");
    File->addAction("Exit");
    setCentralWidget(Panel);
    Tone.Data().Size(1024, false);
    for (int j = 0; j < 1024; ++j) Tone.Data().Values()[j] = std::sin(2 * numeric::PI * 60 * j / 1024.0);
    Tone.SetSamplingFrequency(1024);
    Analyzer.SetInput(&Tone);
    Spectrum.Spectrums()->Add()->SetInput(&Analyzer);
    AddMarkTool(Spectrum, new analysis_ui::TSpectrumMarkTool(&Spectrum));
    Analyzer.Update();
    Wave.Data().Size(200, false);
    for (int j = 0; j < 200; ++j) Wave.Data().Values()[j] = std::sin(2 * numeric::PI * 10 * j / 1000.0);
    Wave.SetSamplingFrequency(1000);
    Signal.Signals()->Add()->SetInput(&Wave);
    AddMarkTool(Signal, new analysis_ui::TSignalMarkTool(&Signal));
    Wave.Update();
    Zoomable.SetView3D(false);
    auto* line = new chart::TLineSeries(&Zoomable);
    line->SetParentChart(&Zoomable);
    for (int i = 0; i <= 10; ++i) line->AddXY(i, (i * 7) % 11);
    Coefficients.SetView3D(false);
    Taps = new chart::TPointSeries(&Coefficients);
    Taps->SetParentChart(&Coefficients);
    for (int i = 0; i <= 10; ++i) Taps->AddXY(i, 0);
    Coefficients.BottomAxis()->SetMinMax(-1, 11);
    Coefficients.LeftAxis()->SetMinMax(-10, 10);
    auto* drag = new chart::TDragPointTool(&Coefficients);
    drag->SetParentChart(&Coefficients);
    drag->SetSeries(Taps);
    drag->SetDragStyle(chart::dsY);
    SpectrumView = View(Spectrum, {0, 0, 480, 300});
    SignalView = View(Signal, {500, 0, 480, 300});
    ZoomView = View(Zoomable, {0, 320, 480, 300});
    CoefficientView = View(Coefficients, {500, 320, 480, 300});
    Edit->setGeometry(10, 640, 80, 24);
    Button->setGeometry(200, 640, 100, 30);
    Button->setFocusPolicy(Qt::NoFocus);
    connect(Button, &QPushButton::clicked, [this] { ++Clicks; });
    setGeometry(20, 40, 1000, 720);
    show();
    QApplication::setActiveWindow(this);
    EXPECT_TRUE(QTest::qWaitForWindowActive(this));
    // Drawn once: a chart lays its rectangle out as it draws.
    for (auto* view : {SpectrumView.get(), SignalView.get(), ZoomView.get(), CoefficientView.get()}) view->grab();
    // The user's earlier zoom.
    Zoomable.ZoomRect({ZoomPixel(0.1, 0.1).x(), ZoomPixel(0.1, 0.1).y(), ZoomPixel(0.9, 0.9).x(),
                       ZoomPixel(0.9, 0.9).y()});
    ZoomView->grab();
  }
  ~TReleaseWindow() override {
    SpectrumView.reset();
    SignalView.reset();
    ZoomView.reset();
    CoefficientView.reset();
  }

  std::unique_ptr<chart::TKivPanelWidget> View(chart::TCustomChart& chart, QRect at) {
    auto view = std::make_unique<chart::TKivPanelWidget>(chart, Panel);
    view->setGeometry(at);
    return view;
  }
  static void AddMarkTool(chart::TCustomChart& chart, analysis_ui::TCursorMarkTool* tool) {
    auto* line = new chart::TFastLineSeries(&chart);
    line->SetParentChart(&chart);
    auto* points = new chart::TPointSeries(&chart);
    points->SetParentChart(&chart);
    tool->SetParentChart(&chart);
    tool->SetSeries(line);
    tool->SetMarkSeries(points);
  }
  // A pixel of the zoomable chart's rectangle, by fractions of it.
  QPoint ZoomPixel(double fx, double fy) const {
    const chart::TRect r = Zoomable.ChartRect();
    return {r.Left + static_cast<int>(fx * (r.Right - r.Left)), r.Top + static_cast<int>(fy * (r.Bottom - r.Top))};
  }
  // A pixel of view in the window's coordinates.
  QPoint InWindow(const QWidget& view, QPoint p) const { return view.mapTo(this, p); }
};

enum class TControl { SpectrumMark, SignalMark, Zoom, Pan, CoefficientPoint, SpinArrow, Button };
enum class TCut { Question, Menu, AnotherProgram, HandBack };

struct TControlCase {
  const char* Name;
  TControl Control;
};
struct TCutCase {
  const char* Name;
  TCut Cut;
};

// Where the user presses, drags to (a control that acts on a click is not
// dragged), and drags on to when the press goes on; with which button.
struct TGesture {
  QPoint From, To, Further;
  Qt::MouseButton Button = Qt::LeftButton;
  bool Drags = false;
};

TGesture GestureOn(const TReleaseWindow& w, TControl control) {
  TGesture g;
  const auto mid = [](const chart::TCustomChart& c) { return (c.ChartRect().Top + c.ChartRect().Bottom) / 2; };
  switch (control) {
    case TControl::SpectrumMark:
      g.From = w.InWindow(*w.SpectrumView, {w.Spectrum.BottomAxis()->CalcXPosValue(60), mid(w.Spectrum)});
      break;
    case TControl::SignalMark:
      g.From = w.InWindow(*w.SignalView, {w.Signal.BottomAxis()->CalcXPosValue(0.020), mid(w.Signal)});
      break;
    case TControl::Zoom:
    case TControl::Pan:
      g.From = w.InWindow(*w.ZoomView, w.ZoomPixel(0.2, 0.2));
      g.To = w.InWindow(*w.ZoomView, w.ZoomPixel(0.4, 0.6));
      g.Further = w.InWindow(*w.ZoomView, w.ZoomPixel(0.8, 0.7));
      g.Button = control == TControl::Pan ? Qt::RightButton : Qt::LeftButton;
      g.Drags = true;
      break;
    case TControl::CoefficientPoint: {
      const chart::TChartAxis& left = *w.Coefficients.LeftAxis();
      const int x = w.Taps->CalcXPos(5);
      g.From = w.InWindow(*w.CoefficientView, {x, left.CalcYPosValue(0)});
      g.To = w.InWindow(*w.CoefficientView, {x, left.CalcYPosValue(4)});
      g.Further = w.InWindow(*w.CoefficientView, {x, left.CalcYPosValue(-6)});
      g.Drags = true;
      break;
    }
    case TControl::SpinArrow: {
      const QWidget& arrow = *w.Edit->findChild<QWidget*>("Edit_Up");
      g.From = arrow.mapTo(&w, arrow.rect().center());
      break;
    }
    case TControl::Button: g.From = w.Button->mapTo(&w, w.Button->rect().center()); break;
  }
  if (!g.Drags) g.To = g.Further = g.From;
  return g;
}

// What the control shows: the marks, the zoomable chart's bottom axis, the
// dragged point, the spin edit's value, the button's clicks.
struct TShown {
  int Marks = 0;
  double Min = 0, Max = 0, Point = 0;
  int Value = 0, Clicks = 0;
  bool Down = false;
};

TShown Shown(const TReleaseWindow& w) {
  const auto* arrow = w.Edit->findChild<QAbstractButton*>("Edit_Up");
  return {w.Analyzer.Marks().Count() + w.Wave.Marks().Count(),
          w.Zoomable.BottomAxis()->Minimum(),
          w.Zoomable.BottomAxis()->Maximum(),
          w.Taps->YValues()->Value(5),
          w.Edit->Value(),
          w.Clicks,
          arrow->isDown() || w.Button->isDown()};
}

// A step's question, answered by a key while the button is still held; run
// puts the user's other input around it, ten times a second, and says when
// the step may end.
void StepWithAQuestion(TReleaseWindow& w, const std::function<bool(QMessageBox* box)>& user) {
  ui::TQtUserDialogs dialogs;
  std::atomic<bool> done{false};
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box != nullptr) box->move(w.geometry().right() + 40, w.geometry().top());
    if (user(box)) done = true;
  });
  timer.start(100);
  RunStep(w, dialogs, [&](TUserMessages& m) {
    m.MessageBox("Продолжить?", "Orvel", mbYesNo, miQuestion);
    WorkerWaitsFor(done);
  });
  timer.stop();
}

TEST(PressCutShort, NothingActsOnThePressAsIfLetGoAndADragKeepsWhatItShowed) {
  const TControlCase controls[] = {
      {"the spectrum's mark cursor", TControl::SpectrumMark},
      {"the signal's mark cursor", TControl::SignalMark},
      {"a chart's zoom", TControl::Zoom},
      {"a chart's pan", TControl::Pan},
      {"a coefficient point", TControl::CoefficientPoint},
      {"the spin arrow", TControl::SpinArrow},
      {"a button", TControl::Button},
  };
  const TCutCase cuts[] = {
      {"a step's question, held through", TCut::Question},
      {"a menu opened by the keyboard", TCut::Menu},
      {"another program taking the focus", TCut::AnotherProgram},
      {"a step's hand-back, let go over its question", TCut::HandBack},
  };
  for (const TControlCase& control : controls) {
    for (const TCutCase& cut : cuts) {
      SCOPED_TRACE(std::string(control.Name) + ", " + cut.Name);
      TReleaseWindow w;
      QWindow* handle = w.windowHandle();
      const TGesture g = GestureOn(w, control.Control);
      const TShown before = Shown(w);
      const chart::TChartAxis& bottom = *w.Zoomable.BottomAxis();
      const double fromX = bottom.CalcPosPoint(w.ZoomView->mapFrom(&w, g.From).x());
      const double toX = bottom.CalcPosPoint(w.ZoomView->mapFrom(&w, g.To).x());
      const double furtherX = bottom.CalcPosPoint(w.ZoomView->mapFrom(&w, g.Further).x());
      const chart::TChartAxis& left = *w.Coefficients.LeftAxis();
      const double toY = left.CalcPosPoint(w.CoefficientView->mapFrom(&w, g.To).y());
      const double furtherY = left.CalcPosPoint(w.CoefficientView->mapFrom(&w, g.Further).y());
      const auto press = [&] {
        QCursor::setPos(handle->mapToGlobal(g.From));
        ui::QueuePress(handle, g.From, g.Button);
        if (!g.Drags) return;
        QCursor::setPos(handle->mapToGlobal(g.To));
        ui::QueueDrag(handle, g.To, g.Button);
      };
      const auto letGo = [&](QPoint at) {
        QCursor::setPos(handle->mapToGlobal(at));
        ui::QueueRelease(handle, at, g.Button);
        QTest::qWait(300);
      };
      // The press goes on only when another program took the focus.
      const bool goesOn = cut.Cut == TCut::AnotherProgram;
      TShown cutAt;  // as shown once the cut has come, before any release
      // The pan's leg from To on to Further, on the axis as it is then (the
      // pan's first leg may have laid the chart out anew).
      double panOn = 0;
      switch (cut.Cut) {
        case TCut::Question: {
          press();
          QTest::qWait(150);
          bool answered = false;
          StepWithAQuestion(w, [&](QMessageBox* box) {
            if (box != nullptr && !answered) {
              ui::QueueKey(box->windowHandle(), Qt::Key_Return, Qt::NoModifier, "\r");
              answered = true;
            }
            if (box != nullptr || !answered) return false;
            if (QApplication::activeWindow() != &w) QApplication::setActiveWindow(&w);
            return true;
          });
          QTest::qWait(300);
          cutAt = Shown(w);
          letGo(g.To);
          break;
        }
        case TCut::Menu: {
          press();
          QTest::qWait(150);
          ui::QueueKey(handle, Qt::Key_Alt);
          ui::QueueKey(handle, Qt::Key_Down);
          ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
          QTest::qWait(300);
          cutAt = Shown(w);
          ui::QueueKey(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
          ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
          letGo(g.To);
          break;
        }
        case TCut::AnotherProgram: {
          press();
          QTest::qWait(150);
          QWindowSystemInterface::handleWindowActivated<ui::TQueued>(nullptr, Qt::ActiveWindowFocusReason);
          ASSERT_TRUE(
              WaitUntil([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 5000));
          QTest::qWait(300);
          cutAt = Shown(w);
          QWindowSystemInterface::handleWindowActivated<ui::TQueued>(handle, Qt::ActiveWindowFocusReason);
          ASSERT_TRUE(
              WaitUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000));
          // The window system still sends the moves: the drag goes on.
          if (g.Drags) {
            panOn = bottom.CalcPosPoint(w.ZoomView->mapFrom(&w, g.Further).x()) -
                    bottom.CalcPosPoint(w.ZoomView->mapFrom(&w, g.To).x());
            QCursor::setPos(handle->mapToGlobal(g.Further));
            ui::QueueDrag(handle, g.Further, g.Button);
          }
          letGo(g.Further);
          break;
        }
        case TCut::HandBack: {
          std::atomic<bool> pressed{false};
          bool letGoInQuestion = false, answered = false;
          ui::TQtUserDialogs dialogs;
          std::atomic<bool> done{false};
          QTimer user;
          QObject::connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!pressed) {
              press();
              pressed = true;
            } else if (box != nullptr && !letGoInQuestion) {
              // The pointer went on to the question and was let go there.
              box->move(w.geometry().right() + 40, w.geometry().top());
              const QPoint over = box->rect().center();
              QCursor::setPos(box->mapToGlobal(over));
              ui::QueueDrag(box->windowHandle(), over, g.Button);
              ui::QueueRelease(box->windowHandle(), over, g.Button);
              letGoInQuestion = true;
            } else if (box != nullptr && !answered) {
              ui::QueueKey(box->windowHandle(), Qt::Key_Return, Qt::NoModifier, "\r");
              answered = true;
            } else if (box == nullptr && answered) {
              if (QApplication::activeWindow() != &w) QApplication::setActiveWindow(&w);
              done = true;
            }
          });
          user.start(100);
          RunStep(w, dialogs, [&](TUserMessages& m) {
            WorkerWaitsFor(pressed);
            m.MessageBox("Продолжить?", "Orvel", mbYesNo, miQuestion);
            WorkerWaitsFor(done);
          });
          user.stop();
          ASSERT_TRUE(answered);
          QTest::qWait(300);
          cutAt = Shown(w);
          break;
        }
      }
      const TShown after = Shown(w);
      // Cut short, nothing was let go: no mark, no click, nothing down.
      EXPECT_EQ(cutAt.Marks, 0);
      EXPECT_EQ(cutAt.Clicks, 0);
      EXPECT_FALSE(after.Down);
      // Let go as far as the toolkit knows too: its note of the buttons
      // down decides whether the pointer drags and whether a hint shows.
      EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
      switch (control.Control) {
        case TControl::SpectrumMark:
        case TControl::SignalMark:
          // Let go on the press's pixel: a click only where the press went on.
          EXPECT_EQ(after.Marks, goesOn ? 1 : 0);
          break;
        case TControl::Zoom:
          if (goesOn) {
            // Nothing ended at the focus change; the release zooms.
            EXPECT_EQ(cutAt.Min, before.Min);
            EXPECT_EQ(cutAt.Max, before.Max);
          }
          EXPECT_DOUBLE_EQ(after.Min, fromX);
          EXPECT_DOUBLE_EQ(after.Max, goesOn ? furtherX : toX);
          break;
        case TControl::Pan: {
          // Dragged right by the pan's length: the data moved with it, and
          // on with the drag that went on.
          const double range = before.Max - before.Min;
          EXPECT_NEAR(cutAt.Min, before.Min - (toX - fromX), 1e-9 * range);
          EXPECT_NEAR(cutAt.Max, before.Max - (toX - fromX), 1e-9 * range);
          EXPECT_NEAR(after.Min, cutAt.Min - panOn, 1e-9 * range);
          EXPECT_NEAR(after.Max, cutAt.Max - panOn, 1e-9 * range);
          break;
        }
        case TControl::CoefficientPoint: EXPECT_DOUBLE_EQ(after.Point, goesOn ? furtherY : toY); break;
        case TControl::SpinArrow: {
          // It stepped no further once cut, nor by its release.
          EXPECT_EQ(after.Value, cutAt.Value);
          EXPECT_FALSE(w.Edit->findChild<QTimer*>("RepeatTimer")->isActive());
          break;
        }
        case TControl::Button: EXPECT_EQ(after.Clicks, goesOn ? 1 : 0); break;
      }
    }
  }
}

// A zoom rectangle drawn before a step's question and the window moved by
// the window manager while the question is up: the press ends in the chart's
// own terms, zoomed to what was drawn, whether the user held on through the
// answer or let go over the window meanwhile (where the pointer rests then
// is no longer where it was over the chart).
TEST(PressCutShort, AWindowMovedDuringAQuestionDoesNotMoveTheRelease) {
  struct TCase {
    const char* Name;
    int Moved;  // pixels to the right
    bool LetGoDuringTheQuestion;
  };
  const TCase cases[] = {
      {"moved left, held through the answer", -200, false},
      {"moved right, held through the answer", 150, false},
      {"moved left, let go over the window", -200, true},
      {"moved right, let go over the window", 150, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TReleaseWindow w;
    QWindow* handle = w.windowHandle();
    const TGesture g = GestureOn(w, TControl::Zoom);
    const chart::TChartAxis& bottom = *w.Zoomable.BottomAxis();
    const double fromX = bottom.CalcPosPoint(w.ZoomView->mapFrom(&w, g.From).x());
    const double toX = bottom.CalcPosPoint(w.ZoomView->mapFrom(&w, g.To).x());
    QCursor::setPos(handle->mapToGlobal(g.From));
    ui::QueuePress(handle, g.From);
    const QPoint letGoAt = handle->mapToGlobal(g.To);
    QCursor::setPos(letGoAt);
    ui::QueueDrag(handle, g.To);
    QTest::qWait(150);
    bool answered = false;
    StepWithAQuestion(w, [&](QMessageBox* box) {
      if (box != nullptr && !answered) {
        if (c.LetGoDuringTheQuestion) ui::QueueRelease(handle, g.To);
        w.move(w.pos() + QPoint(c.Moved, 0));
        ui::QueueKey(box->windowHandle(), Qt::Key_Return, Qt::NoModifier, "\r");
        answered = true;
      }
      return box == nullptr && answered;
    });
    ASSERT_TRUE(answered);
    // (The screen may stop the window short of the whole way.)
    ASSERT_TRUE(c.Moved < 0 ? w.pos().x() < 20 - 100 : w.pos().x() > 20 + 100) << w.pos().x();
    // Held on, let go where the pointer rests, now elsewhere over the window.
    if (!c.LetGoDuringTheQuestion) ui::QueueRelease(handle, handle->mapFromGlobal(letGoAt));
    QTest::qWait(300);
    EXPECT_DOUBLE_EQ(bottom.Minimum(), fromX);
    EXPECT_DOUBLE_EQ(bottom.Maximum(), toX);
  }
}

}  // namespace
}  // namespace workbench
