// A Qt plugin for the command line's tests: Qt loads it into the program when
// the program hands Qt the option -plugin orveloptionsprobe (with
// QT_PLUGIN_PATH naming the folder it was built in), and when the event loop
// ends it writes one line on standard error with what Qt made of the other
// options: the layout direction (-reverse), the session (-session) and the
// titles the top-level windows had when they first showed (-qwindowtitle,
// which Qt gives the first window shown; the main window's own title comes
// back when a child window in it is maximised). The program has no word of
// its own for these, and none is added for the tests.
#include <cstdio>
#include <set>
#include <string>

#include <QEvent>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QWindow>

namespace {

class TOptionsProbe : public QObject {
 public:
  TOptionsProbe() {
    qApp->installEventFilter(this);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { WriteWhatQtMadeOfItsOptions(); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    const auto* window = qobject_cast<const QWindow*>(watched);
    if (window != nullptr && window->isTopLevel() && FShown.insert(window).second)
      FTitles += "\"" + window->title().toStdString() + "\"";
    return false;
  }

 private:
  void WriteWhatQtMadeOfItsOptions() const {
    std::string line = "Qt options probe: layout=";
    line += QGuiApplication::layoutDirection() == Qt::RightToLeft ? "right-to-left" : "left-to-right";
    line += " session=\"" + qGuiApp->sessionId().toStdString() + "\"";
    line += " session-key=\"" + qGuiApp->sessionKey().toStdString() + "\"";
    line += " shown=" + FTitles;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }

  std::set<const QWindow*> FShown;
  std::string FTitles;  // each quoted, in the order the windows showed
};

class TOptionsProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "QtOptionsProbe.json")

 public:
  QObject* create(const QString& name, const QString& spec) override {
    // Qt owns what a generic plugin creates, for as long as the application lives.
    return new TOptionsProbe;
  }
};

}  // namespace

#include "QtOptionsProbe.moc"
