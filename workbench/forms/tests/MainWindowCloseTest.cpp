// Closing the main window ends the program: the windows the program leaves
// open beside it (the analyser's parameter window, the message of the
// libraries' warnings) close with it, each as its own close does and before
// the settings are written, once, and nothing is computed again on the way
// (the spectrum a parameter window's close would redraw); the event loop
// ends, whichever way the close came (the window manager's, queued as the
// window system queues it, also during a long step, or File > Exit); a
// window that refuses to close keeps the program open, and its steps going. The warning message
// on its own: one box for the warnings of a moment.
// Covers: formMain.cpp (the close sequence), formSpectrum.cpp (its redraw), WarningBox.cpp.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "analysis_ui/windows/SignalToolsDialogs.h"
#include "analysis_ui/windows/SpectrumAna.h"
#include "signal/analyzers/SpectrumAnalyzer.h"
#include "platform/classlib/WarningSink.h"
#include "platform/ui/testing/QueuedInput.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/forms/Controls.h"
#include "workbench/forms/WarningBox.h"
#include "workbench/logic/SettingsFile.h"
#include "SpectrumFixture.h"

namespace workbench {
namespace {

// How the user asks the main window to close.
enum class TWay { WindowManager, FileExit };
// What the program has left open beside the main window.
enum class TLeftOpen { ParameterWindow, WarningBox, Both };

struct TCloseCase {
  TLeftOpen Open;
  TWay Way;
};

std::string Name(const TCloseCase& c) {
  const char* open[] = {"ParameterWindow", "WarningBox", "Both"};
  const char* way[] = {"WindowManager", "FileExit"};
  return std::string(open[static_cast<int>(c.Open)]) + "_" + way[static_cast<int>(c.Way)];
}
void PrintTo(const TCloseCase& c, std::ostream* out) { *out << Name(c); }
std::string CaseName(const ::testing::TestParamInfo<TCloseCase>& info) { return Name(info.param); }

// The longest the event loop is given to end once the close is asked; it
// ends in well under a second.
constexpr int LoopBoundMs = 30000;

class TProgramCloseTest : public TSpectrumTest {
 protected:
  void SetUp() override {
    TSpectrumTest::SetUp();
    FPreviousSink = classlib::SetWarningSink(&FWarnings);
  }
  void TearDown() override {
    // The box's warnings reach it from the event loop.
    QCoreApplication::sendPostedEvents();
    classlib::SetWarningSink(FPreviousSink);
    TSpectrumTest::TearDown();
  }

  // The program as it starts, with a generator input the settings keep.
  TfrmMain& Start(const std::string& iniText = {}) {
    TfrmMain& main = StartProgram(iniText);
    Generator().InputT1->SetValue(30);
    return main;
  }

  // The spectrum window over a short history with its spectrum, and its
  // analyser's parameter window opened as Ctrl+P opens it.
  QWidget& OpenParameterWindow() {
    FMain->actFormSpectrum->trigger();
    TfrmSpectrum& spectrum = Spectrum();
    Open(HistoryFile(300));
    QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
    EXPECT_GT(spectrum.Series3->Count(), 0);
    FMain->actSpectrumParameters->trigger();
    auto* form = dynamic_cast<analysis_ui::TSpectrumAnaForm*>(spectrum.SpectrumAnalyzerDialog().EditorForm());
    if (form == nullptr) throw std::runtime_error("no parameter window");
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    return *form;
  }

  // A warning of the libraries, as the program shows it.
  QMessageBox& ShowWarning(const std::string& text) {
    classlib::ReportWarning(text);
    EXPECT_TRUE(WaitUntil([&] { return FWarnings.Box() != nullptr && FWarnings.Box()->isVisible(); }, 5000));
    if (FWarnings.Box() == nullptr) throw std::runtime_error("no warning box");
    return *FWarnings.Box();
  }

  // Asks the main window to close as the user does.
  void AskToClose(TWay way) {
    if (way == TWay::WindowManager)
      ui::QueueClose(FMain->windowHandle());
    else
      Control<QAction>(*FMain, "mnuMainClose").trigger();
  }

  // Runs the program's event loop, in which `user` acts first, until the
  // loop ends: its exit status, or -1 when it had not ended within the bound
  // (it is ended then).
  static int RunEventLoop(const std::function<void()>& user) {
    bool bounded = false;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&] {
      bounded = true;
      QCoreApplication::exit(1);
    });
    bound.start(LoopBoundMs);
    QTimer::singleShot(0, qApp, user);
    const int status = QApplication::exec();
    return bounded ? -1 : status;
  }

  // The names of the program's windows on the screen.
  static std::vector<std::string> WindowsOnScreen() {
    std::vector<std::string> names;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible()) names.push_back(window->objectName().toStdString());
    return names;
  }

  TWarningBox FWarnings;

 private:
  classlib::TWarningSink* FPreviousSink = nullptr;
};

class MainWindowClose : public TProgramCloseTest, public ::testing::WithParamInterface<TCloseCase> {};

TEST_P(MainWindowClose, ClosesEveryWindowAndEndsTheLoop) {
  const TCloseCase c = GetParam();
  TfrmMain& main = Start();
  QPointer<QWidget> parameters, box;
  if (c.Open != TLeftOpen::WarningBox) parameters = &OpenParameterWindow();
  if (c.Open != TLeftOpen::ParameterWindow) box = &ShowWarning("Property Colour skipped");
  ASSERT_TRUE(main.isVisible());
  int updates = 0;
  if (!parameters.isNull())
    Spectrum().SpectrumAnalyzer().SetOnBeforeUpdate([&updates](classlib::TPersistent*) { ++updates; });

  EXPECT_EQ(RunEventLoop([&] { AskToClose(c.Way); }), 0) << "the event loop did not end";
  EXPECT_FALSE(main.isVisible());
  EXPECT_EQ(WindowsOnScreen(), std::vector<std::string>{});
  // Each window went as its own close has it go, and nothing of it steps on.
  EXPECT_TRUE(parameters.isNull());
  EXPECT_TRUE(box.isNull());
  // The parameter window's close computes no spectrum for a program that ends.
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(ReadWorkbenchSettings(SettingsFile()).P1, 30);
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

INSTANTIATE_TEST_SUITE_P(, MainWindowClose,
                         ::testing::Values(TCloseCase{TLeftOpen::ParameterWindow, TWay::WindowManager},
                                           TCloseCase{TLeftOpen::ParameterWindow, TWay::FileExit},
                                           TCloseCase{TLeftOpen::WarningBox, TWay::WindowManager},
                                           TCloseCase{TLeftOpen::WarningBox, TWay::FileExit},
                                           TCloseCase{TLeftOpen::Both, TWay::WindowManager},
                                           TCloseCase{TLeftOpen::Both, TWay::FileExit}),
                         CaseName);

using ProgramClose = TProgramCloseTest;

// The window manager's close, asked while a long step runs with the
// parameter window open: the step ends at once, nothing of it follows, and
// everything closes with one write of the settings.
TEST_F(ProgramClose, ACloseAskedDuringALongStepCancelsItAndClosesEverything) {
  TfrmMain& main = Start();
  QPointer<QWidget> parameters = &OpenParameterWindow();
  std::atomic<bool> stopped{false};
  bool followed = false;
  const int status = RunEventLoop([&] {
    StartStep(
        Spectrum(), FDialogs,
        [&](std::stop_token stop, TUserMessages&) {
          const QDeadlineTimer deadline(LoopBoundMs);
          while (!stop.stop_requested() && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          stopped = stop.stop_requested();
        },
        [&] { followed = true; });
    QTimer::singleShot(0, &main, [&] { ui::QueueClose(main.windowHandle()); });
  });
  EXPECT_TRUE(stopped.load());
  EXPECT_FALSE(followed) << "what follows the cancelled step ran";
  EXPECT_EQ(status, 0) << "the event loop did not end";
  EXPECT_EQ(WindowsOnScreen(), std::vector<std::string>{});
  EXPECT_TRUE(parameters.isNull());
  EXPECT_EQ(ReadWorkbenchSettings(SettingsFile()).P1, 30);
  EXPECT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
}

// The settings are written once, not once a window: a file that cannot be
// written is reported once, and the program still ends.
TEST_F(ProgramClose, TheSettingsAreWrittenOnceWhateverIsLeftOpen) {
  // A folder where the file should be: neither read nor written as a file.
  std::filesystem::create_directory(SettingsFile());
  TfrmMain& main = Start();
  ASSERT_EQ(FDialogs.Shown.size(), 1u) << FDialogs.ShownTexts();
  FDialogs.Shown.clear();
  OpenParameterWindow();
  ShowWarning("Property Colour skipped");
  EXPECT_EQ(RunEventLoop([&] { AskToClose(TWay::FileExit); }), 0) << "the event loop did not end";
  EXPECT_FALSE(main.isVisible());
  EXPECT_EQ(WindowsOnScreen(), std::vector<std::string>{});
  ASSERT_EQ(FDialogs.Shown.size(), 1u) << FDialogs.ShownTexts();
  EXPECT_NE(FDialogs.Shown[0].Text.find("orvel.ini"), std::string::npos) << FDialogs.Shown[0].Text;
}

// A close once done is done: a close queued behind it (the title bar's close
// clicked twice before the loop takes the first, or the window manager's
// behind File > Exit) reaches the hidden main window and writes nothing more,
// so a settings file that cannot be written is reported once.
class OneClose : public TProgramCloseTest, public ::testing::WithParamInterface<TWay> {};

TEST_P(OneClose, ACloseQueuedBehindTheFirstWritesNothingMore) {
  // A folder where the file should be: neither read nor written as a file.
  std::filesystem::create_directory(SettingsFile());
  TfrmMain& main = Start();
  ASSERT_EQ(FDialogs.Shown.size(), 1u) << FDialogs.ShownTexts();
  FDialogs.Shown.clear();
  const int status = RunEventLoop([&] {
    // Both in the window system's queue before the loop takes either; File >
    // Exit runs at once, ahead of the close queued first.
    ui::QueueClose(main.windowHandle());
    AskToClose(GetParam());
  });
  EXPECT_EQ(status, 0) << "the event loop did not end";
  EXPECT_FALSE(main.isVisible());
  ASSERT_EQ(FDialogs.Shown.size(), 1u) << FDialogs.ShownTexts();
  EXPECT_NE(FDialogs.Shown[0].Text.find("orvel.ini"), std::string::npos) << FDialogs.Shown[0].Text;
}

INSTANTIATE_TEST_SUITE_P(, OneClose, ::testing::Values(TWay::WindowManager, TWay::FileExit),
                         [](const ::testing::TestParamInfo<TWay>& info) {
                           return std::string(info.param == TWay::WindowManager ? "TwoWindowManagerCloses"
                                                                                 : "FileExitThenAWindowManagerClose");
                         });

// The search dialog is modal: while it is up the user can close the main
// window neither by the window manager nor by its menu, but code can (the
// program's check closes it so). The dialog keeps its inputs in the settings
// as it goes: it goes before they are written.
TEST_F(ProgramClose, AWindowClosedWithTheProgramKeepsWhatItKeepsInTheSettings) {
  TfrmMain& main = Start();
  TfrmCmpBruteForce& search = main.SearchDialog();
  search.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
  auto& from = Control<TSpinEdit>(search, "inP1from");
  const int typed = from.Value() + 3;
  from.SetValue(typed);
  main.close();
  EXPECT_FALSE(search.isVisible());
  EXPECT_FALSE(main.isVisible());
  EXPECT_EQ(ReadWorkbenchSettings(SettingsFile()).P1from, typed);
}

// A window that asks whether it may close, as a window with unsaved work
// would: No keeps it, and the program, open, with nothing written; Yes
// closes it with the rest.
class TAsksOnClose : public QWidget {
 public:
  explicit TAsksOnClose(ui::TUserDialogs& dialogs) : FDialogs(dialogs) { setObjectName("AsksOnClose"); }

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (FDialogs.MessageBox("Закрыть окно?", "Orvel", mbYesNo, miQuestion) == mrYes)
      event->accept();
    else
      event->ignore();
  }

 private:
  ui::TUserDialogs& FDialogs;
};

TEST_F(ProgramClose, AWindowThatRefusesToCloseKeepsTheProgramOpen) {
  TfrmMain& main = Start();
  TAsksOnClose asking(FDialogs);
  asking.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&asking));
  FDialogs.Answers = {mrNo, mrYes};
  bool keptOpen = false;
  const int status = RunEventLoop([&] {
    AskToClose(TWay::FileExit);
    keptOpen = main.isVisible() && asking.isVisible() && !std::filesystem::exists(SettingsFile()) &&
               main.FindChildWindow("frmremez") != nullptr;
    AskToClose(TWay::FileExit);
  });
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(status, 0) << "the event loop did not end";
  EXPECT_EQ(FDialogs.Shown.size(), 2u) << FDialogs.ShownTexts();
  EXPECT_FALSE(asking.isVisible());
  EXPECT_FALSE(main.isVisible());
  EXPECT_EQ(ReadWorkbenchSettings(SettingsFile()).P1, 30);
}

// The close asks the windows first and cancels the steps only once it goes
// through: refused, it leaves the step under way going, and what follows
// the step shows after the refusal; a close let through later ends the program.
TEST_F(ProgramClose, AWindowThatRefusesToCloseKeepsTheRunningStep) {
  TfrmMain& main = Start();
  TAsksOnClose asking(FDialogs);
  asking.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&asking));
  FDialogs.Answers = {mrNo, mrYes};
  std::atomic<bool> started{false}, released{false}, stopped{false};
  bool followed = false, keptRunning = false;
  StartStep(
      Generator(), FDialogs,
      [&](std::stop_token stop, TUserMessages&) {
        started = true;
        const QDeadlineTimer deadline(LoopBoundMs);
        while (!released.load() && !stop.stop_requested() && !deadline.hasExpired())
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stopped = stop.stop_requested();
      },
      [&] { followed = true; });
  ASSERT_TRUE(WaitUntil([&] { return started.load(); }, 5000));
  QTimer poll;
  const int status = RunEventLoop([&] {
    AskToClose(TWay::FileExit);
    keptRunning = main.isVisible() && StepRunning() && !stopped.load();
    released = true;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!followed && !stopped.load() && StepRunning()) return;
      poll.stop();
      AskToClose(TWay::FileExit);
    });
    poll.start(5);
  });
  EXPECT_TRUE(keptRunning);
  EXPECT_FALSE(stopped.load());
  EXPECT_TRUE(followed);
  EXPECT_EQ(status, 0) << "the event loop did not end";
  EXPECT_FALSE(main.isVisible());
  EXPECT_EQ(FDialogs.Shown.size(), 2u) << FDialogs.ShownTexts();
}

// The warnings that come while the box is up join it: one box, a line each.
TEST_F(ProgramClose, TheWarningsOfAMomentShowInOneBox) {
  Start();
  QMessageBox& box = ShowWarning("Property Colour skipped");
  classlib::ReportWarning("Obsolete property Docking ignored");
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(FWarnings.Box(), &box);
  EXPECT_EQ(box.text(), "Property Colour skipped\nObsolete property Docking ignored");
  EXPECT_EQ(box.objectName(), "WarningBox");
  EXPECT_FALSE(box.isModal());
  // The two lines on the screen: two bands of dark text pixels in the label.
  auto& label = Control<QLabel>(box, "qt_msgbox_label");
  const QImage shot = Screenshot(box, "warning_box");
  const QRect area(label.mapTo(&box, QPoint(0, 0)), label.size());
  int bands = 0;
  bool inText = false;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    bool dark = false;
    for (int x = area.left(); x <= area.right() && !dark; ++x) dark = shot.pixelColor(x, y).lightness() < 100;
    if (dark && !inText) ++bands;
    inText = dark;
  }
  EXPECT_EQ(bands, 2);
  // OK dismisses it, and the next warning opens a new box.
  ClickButton(box.button(QMessageBox::Ok));
  EXPECT_TRUE(WaitUntil([&] { return FWarnings.Box() == nullptr; }, 5000));
  EXPECT_EQ(ShowWarning("Property Pen skipped").text(), "Property Pen skipped");
}

}  // namespace
}  // namespace workbench
