#include "workbench/forms/StartMessages.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <QGuiApplication>
#include <QString>

#include "workbench/logic/StartFailure.h"

namespace workbench {

namespace {

struct THeldMessage {
  QtMsgType Type;
  std::string Category;  // kept beyond the call that gave it
  QString Text;
  QMessageLogContext Context() const { return QMessageLogContext(nullptr, 0, nullptr, Category.c_str()); }
};

// Qt's handler is a plain function: what it needs lives here, as Qt's own
// handler is one for the process.
struct TMessageState {
  QtMessageHandler Previous = nullptr;
  std::mutex HeldLock;
  std::vector<THeldMessage> Held;
  // Set before the handler that reads it is installed; a worker's message may read it.
  std::atomic<bool> OffscreenPlatform = false;
};

TMessageState& MessageState() {
  static TMessageState state;
  return state;
}

void ToPrevious(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (MessageState().Previous != nullptr)
    MessageState().Previous(type, context, text);
  else
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  TMessageState& state = MessageState();
  const std::lock_guard lock(state.HeldLock);
  if (type != QtFatalMsg) {
    state.Held.push_back({type, context.category != nullptr ? context.category : "", text});
    return;
  }
  std::vector<TQtMessage> before;
  for (const THeldMessage& held : state.Held)
    if (held.Type != QtDebugMsg) before.push_back({held.Category, held.Text.toStdString()});
  const TStartFailure failure = StartFailure(before, text.toStdString());
  std::fputs(failure.Lines.c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

// Notes Qt gives on every display-less run where nothing is wrong: QPlatformWindow's
// default, which the offscreen platform keeps, says so on every call; and a session
// with no runtime folder (cron, su, a container) is told of the private one Qt makes
// in its place, which such a run never needs to find again.
bool IsOffscreenNote(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtWarningMsg || context.category == nullptr || std::string_view(context.category) != "default")
    return false;
  return text == QLatin1String("This plugin does not support propagateSizeHints()") ||
         IsRuntimeFolderNote({context.category, text.toStdString()});
}

void Pass(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (MessageState().OffscreenPlatform && IsOffscreenNote(type, context, text)) return;
  ToPrevious(type, context, text);
}

}  // namespace

TStartMessages::TStartMessages() { MessageState().Previous = qInstallMessageHandler(&Hold); }

TStartMessages::~TStartMessages() {
  Started();
  qInstallMessageHandler(MessageState().Previous);
}

void TStartMessages::Started() {
  if (!FHolding) return;
  FHolding = false;
  TMessageState& state = MessageState();
  state.OffscreenPlatform = qGuiApp != nullptr && QGuiApplication::platformName() == QLatin1String("offscreen");
  qInstallMessageHandler(&Pass);
  std::vector<THeldMessage> held;
  {
    const std::lock_guard lock(state.HeldLock);
    held.swap(state.Held);
  }
  for (const THeldMessage& message : held) qt_message_output(message.Type, message.Context(), message.Text);
}

}  // namespace workbench
