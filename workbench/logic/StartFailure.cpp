#include "workbench/logic/StartFailure.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace workbench {

namespace {

// A platform Qt tried, as its plugin loader reported it.
struct TAttempt {
  std::string Plugin;
  std::string Folder;             // where Qt looked; empty for its own plugin folders
  bool Found = false;             // the plugin exists (and failed to start)
  std::vector<std::string> Said;  // what Qt said between the previous attempt and this one
};

// The text between the quotes that open right at `at`, or nullopt; at moves past the closing quote.
std::optional<std::string> QuotedAt(std::string_view text, std::size_t& at) {
  if (at >= text.size() || text[at] != '"') return std::nullopt;
  const std::size_t end = text.find('"', at + 1);
  if (end == std::string_view::npos) return std::nullopt;
  std::string quoted(text.substr(at + 1, end - at - 1));
  at = end + 1;
  return quoted;
}

// Qt's plugin loader (its category qt.qpa.plugin): 'Could not find the Qt platform plugin "N" in "P"' or
// 'Could not load the Qt platform plugin "N" in "P" even though it was found.'
std::optional<TAttempt> AttemptOf(const TQtMessage& message) {
  constexpr std::string_view kMissing = "Could not find the Qt platform plugin ";
  constexpr std::string_view kFailed = "Could not load the Qt platform plugin ";
  constexpr std::string_view kIn = " in ";
  if (message.Category != "qt.qpa.plugin") return std::nullopt;
  const std::string_view text = message.Text;
  TAttempt attempt;
  std::size_t at = 0;
  if (text.substr(0, kMissing.size()) == kMissing) {
    at = kMissing.size();
  } else if (text.substr(0, kFailed.size()) == kFailed) {
    at = kFailed.size();
    attempt.Found = true;
  } else {
    return std::nullopt;
  }
  const std::optional<std::string> plugin = QuotedAt(text, at);
  if (!plugin) return std::nullopt;
  attempt.Plugin = *plugin;
  if (text.substr(at, kIn.size()) == kIn) {
    at += kIn.size();
    attempt.Folder = QuotedAt(text, at).value_or("");
  }
  return attempt;
}

// The platforms that show windows on a display server.
bool IsDisplayPlugin(const std::string& plugin) { return plugin == "xcb" || plugin.rfind("wayland", 0) == 0; }

// X11's "could not connect to display :99" (an empty name when no display is
// set) and Wayland's "Failed to create wl_display (...)".
bool SaysNoConnection(const std::string& text) {
  return text.find("connect to display") != std::string::npos || text.find("wl_display") != std::string::npos;
}

// The display X11 could not connect to: "" when none is set, nullopt when it did not say.
std::optional<std::string> UnansweredX11Display(const std::vector<std::string>& said) {
  constexpr std::string_view kCouldNot = "could not connect to display";
  for (const std::string& text : said) {
    if (text.rfind(kCouldNot, 0) != 0) continue;
    std::string display = text.substr(kCouldNot.size());
    while (!display.empty() && display.front() == ' ') display.erase(0, 1);
    while (!display.empty() && (display.back() == ' ' || display.back() == '\n')) display.pop_back();
    return display;
  }
  return std::nullopt;
}

// The list after Qt's "Available platform plugins are: ", without its full stop.
std::string AvailablePlugins(const std::string& fatal) {
  constexpr std::string_view kAvailable = "Available platform plugins are: ";
  const std::size_t begin = fatal.find(kAvailable);
  if (begin == std::string::npos) return {};
  std::string list = fatal.substr(begin + kAvailable.size());
  list = list.substr(0, list.find('\n'));
  if (!list.empty() && list.back() == '.') list.pop_back();
  return list;
}

// Qt's lines, joined into one. Before a semicolon a sentence's full stop
// goes (linuxfb's "Specify it manually." would read "manually.;"); an
// ellipsis stays.
std::string OneLine(const std::vector<std::string>& texts, std::string_view separator) {
  std::string line;
  for (const std::string& text : texts) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string_view part = std::string_view(text).substr(start, end - start);
      if (part.find_first_not_of(' ') != std::string_view::npos) {
        if (!line.empty()) {
          const bool fullStop = line.size() >= 2 && line.back() == '.' && line[line.size() - 2] != '.';
          if (fullStop && separator.starts_with(';')) line.pop_back();
          line += separator;
        }
        line += part;
      }
      start = end + 1;
    }
  }
  return line;
}

std::string AttemptLine(const TAttempt& attempt, const std::string& available) {
  const std::string plugin = "\"" + attempt.Plugin + "\"";
  if (!attempt.Found) {
    return "orvel: could not find the Qt platform plugin " + plugin +
           (attempt.Folder.empty() ? "" : " in \"" + attempt.Folder + "\"") + "; " +
           (available.empty() ? "Qt found no platform plugins" : "available platform plugins are: " + available) + "\n";
  }
  const bool noConnection =
      attempt.Said.empty() || std::any_of(attempt.Said.begin(), attempt.Said.end(), SaysNoConnection);
  if (IsDisplayPlugin(attempt.Plugin) && noConnection) {
    std::string which;
    if (const std::optional<std::string> display = UnansweredX11Display(attempt.Said))
      which = display->empty() ? ", no display set" : ", display \"" + *display + "\" does not answer";
    return "orvel: no display could be opened (Qt platform " + plugin + which +
           "): set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to the display to use, or QT_QPA_PLATFORM=offscreen to "
           "run without one\n";
  }
  const std::string reason = OneLine(attempt.Said, "; ");
  return "orvel: the Qt platform plugin " + plugin + " was found but could not start" +
         (reason.empty() ? "" : ": " + reason) + "\n";
}

}  // namespace

TStartFailure StartFailure(const std::vector<TQtMessage>& before, const std::string& fatal) {
  std::vector<TAttempt> attempts;
  std::vector<std::string> said;
  for (const TQtMessage& message : before) {
    std::optional<TAttempt> attempt = AttemptOf(message);
    if (!attempt) {
      said.push_back(message.Text);
      continue;
    }
    attempt->Said = std::move(said);
    said.clear();
    attempts.push_back(std::move(*attempt));
  }
  // Any other failure (a plugin that ends the start itself, a platform with
  // no screen to make a window on) is told in Qt's words: what it said before
  // and then its last word, one line of each message.
  if (attempts.empty() || fatal.find("platform plugin") == std::string::npos) {
    std::vector<std::string> reasons;
    for (const TQtMessage& message : before)
      if (!IsRuntimeFolderNote(message)) reasons.push_back(OneLine({message.Text}, " "));
    reasons.push_back(OneLine({fatal}, " "));
    return TStartFailure{"orvel: Qt could not start: " + OneLine(reasons, "; ") + "\n"};
  }
  const std::string available = AvailablePlugins(fatal);
  TStartFailure failure;
  for (const TAttempt& attempt : attempts) failure.Lines += AttemptLine(attempt, available);
  return failure;
}

bool IsRuntimeFolderNote(const TQtMessage& message) {
  return message.Category == "default" &&
         message.Text.rfind("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '", 0) == 0;
}

}  // namespace workbench
