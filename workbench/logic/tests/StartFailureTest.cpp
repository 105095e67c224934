// What the program says when Qt cannot start its platform, from the messages
// Qt writes on the way: display advice only where a display plugin found no
// display, Qt's reason (the plugin, and the plugins there are) otherwise; in
// one line, a platform tried, whatever Qt wrote.
// The messages are Qt's as it writes them; the cases the test machine can
// bring about are also run through the program (workbench/tests/CommandLineTest.cpp).
// Covers: StartFailure.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workbench/logic/StartFailure.h"

namespace workbench {
namespace {

// The plugin list exactly as Qt names it in its last message. The expected lines quote it after
// "available platform plugins are:" without the full stop that QtGaveUp adds after it; the Wayland
// case adds ", wayland" to Qt's list only.
const std::string kPlugins = "minimal, linuxfb, offscreen, xcb, eglfs, vnc, vkkhrdisplay, minimalegl";

// Qt's last word when no platform plugin started: its advice to reinstall,
// then the plugins it found, if any.
std::string QtGaveUp(const std::string& plugins) {
  // With no plugins the message ends at the reinstall advice's line break, which is Qt's wording
  // when a folder holds none. With a list, a blank line comes first. The last case shows these
  // lines joined into one with spaces, the blank line gone.
  return "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
         "application may fix this problem.\n" +
         (plugins.empty() ? std::string() : "\nAvailable platform plugins are: " + plugins + ".\n");
}

// The folder defaults to empty, so the text reads `in ""`. The expected lines quote a folder only
// when one is named, as in the "/opt/none" case, where the empty list becomes "Qt found no
// platform plugins".
TQtMessage NotFound(const std::string& plugin, const std::string& folder = "") {
  // Both helpers use the "qt.qpa.plugin" category. In the expectations, a message in that category
  // that comes before FoundButFailed becomes the plugin's reason, as the xcb-cursor case shows.
  return {"qt.qpa.plugin", "Could not find the Qt platform plugin \"" + plugin + "\" in \"" + folder + "\""};
}
// A found plugin's failure comes last among the messages. What the plugin wrote before it becomes
// the reason after "was found but could not start:". Several such messages are joined with "; ",
// and a sentence's full stop is dropped except on the last.
TQtMessage FoundButFailed(const std::string& plugin) {
  return {"qt.qpa.plugin",
          "Could not load the Qt platform plugin \"" + plugin + "\" in \"\" even though it was found."};
}

// Starts with ")" because it closes the parenthesis that each display line opens, for example `(Qt
// platform "xcb", no display set`. It ends with the line break that every expected line carries.
const std::string kDisplayAdvice =
    "): set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to the display to use, or QT_QPA_PLATFORM=offscreen to run "
    "without one\n";

// Each case gives Qt's messages in the order Qt writes them and then its fatal message. Messages
// such as the XDG_RUNTIME_DIR note never show up in the expected lines. Trailing line breaks
// inside messages are dropped, and each message becomes one part of a line.
TEST(StartFailure, GivesDisplayAdviceOnlyWhereNoDisplayAnswersAndQtsReasonElsewhere) {
  // A local type, so each case can name its own failure through Case without a helper struct
  // elsewhere.
  const struct {
    // Printed with a failing expectation to tell which case broke.
    const char* Case;
    // Category and text of each message before the fatal one. An empty or "default" category
    // stands for messages Qt logs without one.
    std::vector<TQtMessage> Before;
    // Qt's last word, which the lines end with whenever no known pattern explains the failure.
    std::string Fatal;
    // The whole text expected on standard error: one or more lines, each starting "orvel: " and
    // ending with a line break, as the Wayland-then-X11 case shows with two.
    std::string Lines;
  } cases[] = {
      {"X11, no display set",
       {{"qt.qpa.xcb", "could not connect to display "}, FoundButFailed("xcb")},
       QtGaveUp(kPlugins),
       "orvel: no display could be opened (Qt platform \"xcb\", no display set" + kDisplayAdvice},
      {"X11, a display no server answers",
       {{"qt.qpa.xcb", "could not connect to display :99"}, FoundButFailed("xcb")},
       QtGaveUp(kPlugins),
       "orvel: no display could be opened (Qt platform \"xcb\", display \":99\" does not answer" + kDisplayAdvice},
      {"Wayland's plugin, no compositor answering",
       {{"qt.qpa.wayland", "Failed to create wl_display (No such file or directory)"}, FoundButFailed("wayland")},
       QtGaveUp(kPlugins + ", wayland"),
       "orvel: no display could be opened (Qt platform \"wayland\"" + kDisplayAdvice},
      {"a platform that does not exist",
       {NotFound("nosuchplatform")},
       QtGaveUp(kPlugins),
       "orvel: could not find the Qt platform plugin \"nosuchplatform\"; available platform plugins are: " + kPlugins +
           "\n"},
      {"Wayland asked for, without its plugin",
       {{"default", "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-user'"}, NotFound("wayland")},
       QtGaveUp(kPlugins),
       "orvel: could not find the Qt platform plugin \"wayland\"; available platform plugins are: " + kPlugins + "\n"},
      {"a Wayland session without Wayland's plugin and no X11 display: Qt tries both",
       {NotFound("wayland"), {"qt.qpa.xcb", "could not connect to display "}, FoundButFailed("xcb")},
       QtGaveUp(kPlugins),
       "orvel: could not find the Qt platform plugin \"wayland\"; available platform plugins are: " + kPlugins +
           "\norvel: no display could be opened (Qt platform \"xcb\", no display set" + kDisplayAdvice},
      {"a plugin folder with no platform plugin in it",
       {NotFound("xcb", "/opt/none")},
       QtGaveUp(""),
       "orvel: could not find the Qt platform plugin \"xcb\" in \"/opt/none\"; Qt found no platform plugins\n"},
      {"X11's plugin without a library it needs: not the display's fault",
       {{"qt.qpa.plugin", "From 6.5.0, xcb-cursor0 or libxcb-cursor0 is needed to load the Qt xcb platform plugin."},
        FoundButFailed("xcb")},
       QtGaveUp(kPlugins),
       "orvel: the Qt platform plugin \"xcb\" was found but could not start: From 6.5.0, xcb-cursor0 or "
       "libxcb-cursor0 is needed to load the Qt xcb platform plugin.\n"},
      {"another plugin that found but could not start",
       {{"default", "Unable to open the framebuffer"}, FoundButFailed("linuxfb")},
       QtGaveUp(kPlugins),
       "orvel: the Qt platform plugin \"linuxfb\" was found but could not start: Unable to open the framebuffer\n"},
      {"a plugin that ends the start itself; the runtime folder's note is no reason",
       {{"default", "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-user'"}},
       "Could not find DRM device!",
       "orvel: Qt could not start: Could not find DRM device!\n"},
      {"a platform that started with no screen, and gave up on the first window",
       {{"default", "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-user'"},
        {"", "Failed to open framebuffer /dev/fb7 (No such file or directory)"},
        {"default", "linuxfb: Failed to initialize screen"},
        {"default", "no screens available, assuming 24-bit color"}},
       "Cannot create window: no screens available",
       "orvel: Qt could not start: Failed to open framebuffer /dev/fb7 (No such file or directory); linuxfb: Failed "
       "to initialize screen; no screens available, assuming 24-bit color; Cannot create window: no screens "
       "available\n"},
      {"linuxfb with no framebuffer to be found: a sentence's full stop does not stand before a semicolon",
       {{"", "Unable to figure out framebuffer device. Specify it manually."},
        {"default", "linuxfb: Failed to initialize screen"},
        {"default", "no screens available, assuming 24-bit color"}},
       "Cannot create window: no screens available",
       "orvel: Qt could not start: Unable to figure out framebuffer device. Specify it manually; linuxfb: Failed to "
       "initialize screen; no screens available, assuming 24-bit color; Cannot create window: no screens "
       "available\n"},
      {"a plugin that said two sentences; an ellipsis keeps its dots, the last reason its full stop",
       {{"default", "Unable to open the framebuffer."}, {"default", "Waiting for the console..."},
        {"default", "Check the permissions."}, FoundButFailed("linuxfb")},
       QtGaveUp(kPlugins),
       "orvel: the Qt platform plugin \"linuxfb\" was found but could not start: Unable to open the framebuffer; "
       "Waiting for the console...; Check the permissions.\n"},
      {"messages of several lines, each made one",
       {{"default", "Opened display 0x1\n"}, {"default", "Could not initialize egl display\n\n"}},
       "EGL error",
       "orvel: Qt could not start: Opened display 0x1; Could not initialize egl display; EGL error\n"},
      {"Qt's last word, worded as this code does not know",
       {},
       QtGaveUp(kPlugins),
       "orvel: Qt could not start: This application failed to start because no Qt platform plugin could be "
       "initialized. Reinstalling the application may fix this problem. Available platform plugins are: " +
           kPlugins + ".\n"},
  };
  // The cases run independently, each through a fresh StartFailure call, so their order does not
  // matter.
  for (const auto& c : cases) {
    // Only the Lines text is compared; the case's description goes into the failure message.
    EXPECT_EQ(StartFailure(c.Before, c.Fatal).Lines, c.Lines) << c.Case;
  }
}

}  // namespace
}  // namespace workbench
