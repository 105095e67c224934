// Orvel: the filter-design workbench.
//
//   orvel                  starts the workbench
//   orvel --check-design   starts it as usual (offscreen, unless a platform is
//                          given), designs the generator's filter (the inputs
//                          of the settings file), writes the program's version,
//                          where its FFT plans came from and the indicator text
//                          to standard output, and closes without writing the
//                          settings; exit status 0 when the design gave
//                          coefficients and the transform its spectrum. The
//                          install test and CI run the installed program so.
//   orvel -h, --help       prints the usage, orvel --version the version: both
//                          before Qt starts, so without a display
// Qt's own options (-platform, -style, -session ...) go to Qt. Any other
// argument is named on standard error, with exit status 2
// (workbench/logic/CommandLine.h). Where Qt cannot start its platform, or
// gives up before the event loop runs, a line on standard error says why (no
// display: what to set), with exit status 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "analysis_ui/AnalysisUiInit.h"
#include "chart/ChartEngine.h"
#include "chart_editors/ChartEditors.h"
#include "platform/audio/QtAudioEvents.h"
#include "platform/classlib/Threads.h"
#include "platform/classlib/WarningSink.h"
#include "platform/spl/FftwPlannerProcess.h"
#include "signal/SignalInit.h"
#include "workbench/forms/FormCompareBruteForce.h"
#include "workbench/forms/OrvelApplication.h"
#include "workbench/forms/RemezThread.h"
#include "workbench/forms/StartMessages.h"
#include "workbench/forms/UserDialogs.h"
#include "workbench/forms/WarningBox.h"
#include "workbench/forms/formMain.h"
#include "workbench/forms/formRemez.h"
#include "workbench/logic/Classes_Remez.h"
#include "workbench/logic/CommandLine.h"
#include "workbench/logic/FftPlanCheck.h"
#include "workbench/logic/ProgramFolders.h"
#include "workbench/logic/ProgramVersion.h"
#include "workbench/logic/SettingsFile.h"

namespace {

// --check-design: presses the generator's "Расчет параметров" once the main
// window shows, waits for the design, has the FFT plan of its coefficients
// measured (workbench/logic/FftPlanCheck.h), reports both and closes the main
// window. A design that has not ended after a minute (a message box waiting
// for a user, say) ends the process with status 3; the wait for the FFT plans
// that follows has a bound of its own.
class TDesignCheck {
 public:
  explicit TDesignCheck(workbench::TfrmMain& main) : FMain(main) {
    QTimer::singleShot(0, qApp, [this] { Start(); });
    FWatchdog.setSingleShot(true);
    QObject::connect(&FWatchdog, &QTimer::timeout, [] {
      std::fputs("orvel --check-design: the design did not end within a minute\n", stderr);
      // No exit handler runs after _Exit: a measuring process would outlive it.
      spl::EndPlanMeasuring();
      std::_Exit(3);
    });
    FWatchdog.start(60000);
  }
  int Result() const { return FResult; }

 private:
  void Start() {
    FGenerator = dynamic_cast<workbench::TfrmRemez*>(FMain.FindChildWindow("frmremez"));
    if (FGenerator == nullptr) return Finish("no generator window");
    FGenerator->ButtonStart->click();
    Wait();
  }
  void Wait() {
    if (FGenerator->DesignRunning()) {
      QTimer::singleShot(10, qApp, [this] { Wait(); });
      return;
    }
    FWatchdog.stop();
    if (FGenerator->Design().DesignCoefCount <= 0 || FGenerator->IndicatorText().empty())
      return Finish("the design gave no coefficients");
    // The FFT plans' check waits for a measurement, off this thread.
    const auto& design = FGenerator->Design();
    FCoefficients.assign(design.DesignCoefficients.Coef.begin(),
                         design.DesignCoefficients.Coef.begin() + design.DesignCoefCount);
    FFft = std::async(std::launch::async, [this] { return workbench::CheckFftPlans(FCoefficients); });
    WaitForFft();
  }
  void WaitForFft() {
    if (FFft.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      QTimer::singleShot(10, qApp, [this] { WaitForFft(); });
      return;
    }
    const workbench::TFftPlanCheck fft = FFft.get();
    std::printf("Orvel %s\n", workbench::GetFileVersionString().c_str());
    std::printf("%s\n", fft.Line.c_str());
    if (!fft.Right) {
      std::fflush(stdout);
      return Finish("the FFT of the coefficients gave a wrong spectrum");
    }
    const std::string& text = FGenerator->IndicatorText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    // A text file's last line ends with a line break, whatever the text's own lines end with.
    if (text.back() != '\n') std::fputc('\n', stdout);
    std::fflush(stdout);
    FResult = 0;
    Finish(nullptr);
  }
  void Finish(const char* failure) {
    if (failure != nullptr) std::fprintf(stderr, "orvel --check-design: %s\n", failure);
    // Closes as the user does; the settings file stays as it was (read-only).
    FMain.close();
    qApp->quit();
  }

  workbench::TfrmMain& FMain;
  QTimer FWatchdog;
  QPointer<workbench::TfrmRemez> FGenerator;
  std::vector<double> FCoefficients;
  std::future<workbench::TFftPlanCheck> FFft;
  int FResult = 1;
};

// The answers of the command line that open no window, given before Qt starts
// (so without a display): the exit status, or -1 when the workbench starts.
int AnswerWithoutWindow(const workbench::TProgramCommand& command) {
  switch (command.Action) {
    case workbench::TProgramAction::Help:
      std::fputs(workbench::ProgramUsage().c_str(), stdout);
      break;
    case workbench::TProgramAction::Version:
      std::printf("Orvel %s\n", workbench::ProgramVersionText().c_str());
      break;
    case workbench::TProgramAction::Refused:
      std::fprintf(stderr, "orvel: %s\n", command.Refusal.c_str());
      return 2;
    case workbench::TProgramAction::Start:
    case workbench::TProgramAction::CheckDesign:
      return -1;
  }
  // An answer that could not be written (a full disk, a closed output) fails.
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const workbench::TProgramCommand command = workbench::ParseProgramArguments(argc, argv);
  if (const int status = AnswerWithoutWindow(command); status >= 0) return status;
  const bool checkDesign = command.Action == workbench::TProgramAction::CheckDesign;
  // Qt gets its own options; the check gets the offscreen platform, which
  // needs no display, when none is named. Qt keeps the arguments for as long
  // as it runs.
  std::vector<std::string> qtArguments{argv[0]};
  qtArguments.insert(qtArguments.end(), command.QtArguments.begin(), command.QtArguments.end());
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (checkDesign && !command.PlatformGiven && (platform == nullptr || *platform == '\0'))
    qtArguments.insert(qtArguments.end(), {"-platform", "offscreen"});
  std::vector<char*> qtArgv;
  for (std::string& argument : qtArguments) qtArgv.push_back(argument.data());
  qtArgv.push_back(nullptr);
  int qtArgc = static_cast<int>(qtArguments.size());
  // Held until the loop runs: a platform that started may still give up on
  // the first window (linuxfb without a framebuffer).
  workbench::TStartMessages startMessages;
  workbench::TOrvelApplication app(qtArgc, qtArgv.data());
  QTimer::singleShot(0, &app, [&startMessages] { startMessages.Started(); });
  // Its menu entry (invalid.orvel.orvel.desktop, workbench/desktop), for the desktops that match
  // windows to entries by it; the X11 docks match by the windows' class,
  // the application's name "Orvel" (platform/ui/Application.cpp), which the
  // entry names as its StartupWMClass.
  QGuiApplication::setDesktopFileName("invalid.orvel.orvel");
  classlib::InstallQtSyncDispatcher();
  // The sound components' device reports run in this event loop.
  audio::InstallQtAudioEvents();
  workbench::TWarningBox warnings;
  classlib::SetWarningSink(&warnings);
  // The chart engine's classes and registries, then what its editors add to
  // them (the standard series kinds, the drag point tool, the gallery),
  // before any window makes a chart.
  chart::InitChartEngine();
  chart_editors::InitChartEditors();
  sig::InitSignal();
  analysis_ui::InitAnalysisUi();
  workbench::TQtUserDialogs dialogs;
  app.SetDialogs(&dialogs);
  int result = 0;
  {
    const std::string settingsFile = workbench::DefaultSettingsFilePath();
    // A user's first run (no settings file yet) offers the sample: the first
    // Open dialog for a price history starts where it lies. Later runs start
    // where the user's dialog was last, as Qt remembers it.
    const bool firstRun = !std::filesystem::exists(settingsFile);
    workbench::TfrmMain frmMain(dialogs, settingsFile);
    if (firstRun) frmMain.SetSampleFolder(workbench::SampleHistoryFolder(workbench::ExecutableDir()));
    frmMain.SetSettingsReadOnly(checkDesign);
    // The search dialog (hidden until the comparison shows it) and the
    // spectrum window live from the start; the generator opens when the main
    // window first shows.
    frmMain.CreateStartWindows();
    frmMain.show();
    std::optional<TDesignCheck> check;
    if (checkDesign) check.emplace(frmMain);
    result = app.exec();
    if (check) result = check->Result();
  }
  // A design stopped by the closing windows may still be on its way out.
  workbench::WaitForDesignThreads();
  workbench::WaitForSearchThreads();
  analysis_ui::DoneAnalysisUi();
  sig::DoneSignal();
  // Its Qt objects go while the application still lives.
  audio::InstallAudioEventSource(nullptr);
  chart_editors::DoneChartEditors();
  app.SetDialogs(nullptr);
  chart::DoneChartEngine();
  classlib::SetWarningSink(nullptr);
  return result;
}
