// A Qt plugin for the test of the program's end (ProgramEndTest.cpp): Qt
// loads it into the program when the program hands Qt the option
// -plugin orvelcloseprobe:<way>:<history file> (with QT_PLUGIN_PATH naming
// the folder it was built in). It does what a user does, through the
// program's own commands found by name: once the main window shows, View >
// "Спектральный анализ", File > Open of the history in the file dialog, the
// analyser's parameter window (Edit > "Параметры спектра", Ctrl+P); with that
// window open beside the main window, it closes the main window by <way>:
// "window", the window manager's close, or "menu", File > Exit. It writes on
// standard error which windows were open beside the main window when it
// closed it, and, when the event loop ends, which were still on the screen.
// The program has no word of its own for this, and none is added for the
// test.
#include <cstdio>
#include <string>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace {

QWidget* VisibleWindow(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->objectName() == name) return window;
  return nullptr;
}

// The names of the windows on the screen but the main window, each followed
// by a blank.
std::string OthersOnScreen() {
  std::string names;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->objectName() != "frmMain") names += window->objectName().toStdString() + " ";
  return names;
}

void Say(const std::string& line) {
  std::fprintf(stderr, "close probe: %s\n", line.c_str());
  std::fflush(stderr);
}

// Triggers the main window's command `name` from the event loop: a command
// that opens a modal dialog returns only once the dialog has gone.
void Trigger(QWidget& main, const char* name) {
  auto* action = main.findChild<QAction*>(name);
  if (action == nullptr) return Say(std::string("no command ") + name);
  QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
}

class TCloseProbe : public QObject {
 public:
  TCloseProbe(QString way, QString history) : FWay(std::move(way)), FHistory(std::move(history)) {
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Step(); });
    FTimer.start(20);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, this,
                     [] { Say("the event loop ended; on the screen beside the main window: " + OthersOnScreen()); });
  }

 private:
  enum TStage { sStart, sOpening, sLoading, sParameters, sDone };

  void Step() {
    QWidget* main = VisibleWindow("frmMain");
    if (main == nullptr) return;
    switch (FStage) {
      case sStart:
        Trigger(*main, "actFormSpectrum");
        Trigger(*main, "actFileOpen");
        FStage = sOpening;
        break;
      case sOpening:
        for (QWidget* window : QApplication::topLevelWidgets()) {
          auto* dialog = qobject_cast<QFileDialog*>(window);
          if (dialog == nullptr || !dialog->isVisible()) continue;
          dialog->selectFile(FHistory);
          static_cast<QDialog*>(dialog)->accept();  // Open, as its button does
          FStage = sLoading;
        }
        break;
      case sLoading:
        if (auto* parameters = main->findChild<QAction*>("actSpectrumParameters");
            parameters != nullptr && parameters->isEnabled()) {
          Trigger(*main, "actSpectrumParameters");
          FStage = sParameters;
        }
        break;
      case sParameters:
        if (VisibleWindow("SpectrumAnaForm") == nullptr) break;
        Say("open beside the main window as it closes: " + OthersOnScreen());
        if (FWay == "window")
          QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(main->windowHandle());
        else
          Trigger(*main, "mnuMainClose");
        FStage = sDone;
        FTimer.stop();
        break;
      case sDone: break;
    }
  }

  QString FWay, FHistory;
  QTimer FTimer;
  TStage FStage = sStart;
};

class TCloseProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "CloseProbe.json")

 public:
  QObject* create(const QString& name, const QString& spec) override {
    const qsizetype colon = spec.indexOf(':');
    // Qt owns what a generic plugin creates, for as long as the application lives.
    return new TCloseProbe(spec.left(colon), spec.mid(colon + 1));
  }
};

}  // namespace

#include "CloseProbe.moc"
