// Tested by: workbench/tests/CommandLineTest.cpp (the built program run as a
// child process).
#include "workbench/logic/CommandLine.h"

#include <string>
#include <string_view>

#include "workbench/logic/FftPlanCheck.h"

namespace workbench {

namespace {

// Qt's own options, as QGuiApplication and QApplication document them (and the
// X11 platform reads): each goes to Qt with its value. Qt takes them with one
// dash or two.
struct TQtOption {
  std::string_view Name;  // without its dash
  bool TakesValue;        // the next argument
  bool TakesAttached;     // also as -name=value
};
// Only style, stylesheet and qmljsdebugger accept the "=value" form. reverse, widgetcount, nograb
// and dograb take no value.
constexpr TQtOption kQtOptions[] = {
    {"platform", true, false},      {"platformpluginpath", true, false}, {"platformtheme", true, false},
    {"plugin", true, false},        {"qwindowgeometry", true, false},    {"qwindowicon", true, false},
    {"qwindowtitle", true, false},  {"session", true, false},            {"display", true, false},
    {"geometry", true, false},      {"style", true, true},               {"stylesheet", true, true},
    {"qmljsdebugger", true, true},  {"reverse", false, false},           {"widgetcount", false, false},
    {"nograb", false, false},       {"dograb", false, false},
};

// The option the argument names, the dashes taken off; null for none. attached
// is set when it carries its value after "=".
const TQtOption* QtOptionOf(std::string_view argument, bool& attached) {
  // The argument needs a dash and at least one more character, so "-" alone and arguments without
  // a dash name no option.
  if (argument.size() < 2 || argument[0] != '-') return nullptr;
  // One or two dashes are dropped, so "-style" and "--style" both name style. Three dashes leave
  // "-style", which names nothing.
  std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
  const std::size_t equals = name.find('=');
  attached = equals != std::string_view::npos;
  // The name ends at the first "=": "-style=Fusion" looks up "style" with attached set. An
  // attached value for an option that does not take one, such as "-platform=xcb", matches nothing,
  // and the caller refuses it as unknown.
  if (attached) name = name.substr(0, equals);
  for (const TQtOption& option : kQtOptions)
    if (option.Name == name && (!attached || option.TakesAttached)) return &option;
  return nullptr;
}

}  // namespace

// argv[0] is skipped. The first unknown argument or missing value returns at once as Refused,
// dropping any help, version or check-design flags already seen.
TProgramCommand ParseProgramArguments(int argc, const char* const* argv) {
  TProgramCommand command;
  bool help = false;
  bool version = false;
  bool checkDesign = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    bool attached = false;
    if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--check-design") {
      checkDesign = true;
    } else if (const TQtOption* option = QtOptionOf(argument, attached)) {
      // The argument is kept as written, with its dashes and any "=value", so Qt reads it
      // unchanged.
      command.QtArguments.emplace_back(argument);
      // The next argument is taken as the value even when it starts with a dash: "-style --help"
      // gives style the value "--help" and does not ask for help.
      if (option->TakesValue && !attached) {
        // An option that needs a separate value cannot be the last argument.
        if (i + 1 == argc) {
          command.Action = TProgramAction::Refused;
          command.Refusal = "option \"" + std::string(argument) + "\" needs a value (orvel --help lists the options)";
          return command;
        }
        command.QtArguments.emplace_back(argv[++i]);
      }
      // Set for both "-platform" and "--platform". The attached form never reaches here, because
      // QtOptionOf rejects it.
      if (option->Name == "platform") command.PlatformGiven = true;
    } else {
      // Anything else is refused, a file name included.
      command.Action = TProgramAction::Refused;
      command.Refusal = "unknown argument \"" + std::string(argument) +
                        "\": the program takes no file (orvel --help lists its options)";
      return command;
    }
  }
  // Help wins over version, and version over check-design, whatever their order; "--version
  // --help" gives Help. With none of them, the action stays Start.
  if (help) command.Action = TProgramAction::Help;
  else if (version) command.Action = TProgramAction::Version;
  else if (checkDesign) command.Action = TProgramAction::CheckDesign;
  return command;
}

std::string ProgramUsage() {
  // The wait limit is inserted from kFftPlanWait at each call, so the text follows that constant.
  return "Usage: orvel [OPTION]... [QT OPTION]...\n"
         "Start the Orvel workbench, which designs equiripple FIR filters by the Remez\n"
         "exchange from periods in bars, ripple, attenuation and delay, shows their\n"
         "responses, runs them over price history and writes them out as indicator\n"
         "source. It takes no file: price histories, parameter files and quotes open\n"
         "from its File menu. An installed program keeps its settings in\n"
         "~/.config/Orvel/orvel.ini ($XDG_CONFIG_HOME/Orvel when that is set).\n"
         "\n"
         "Options:\n"
         "  --check-design  design the generator's filter from the settings, print the\n"
         "                  version, where the FFT plans came from (their measuring\n"
         "                  waited for " +
         std::to_string(kFftPlanWait.count()) +
         " s at most) and the indicator text, and exit\n"
         "                  without writing the settings; it needs no display: without\n"
         "                  -platform or QT_QPA_PLATFORM it draws offscreen\n"
         "  -h, --help      print this help and exit\n"
         "  --version       print the version and exit\n"
         "\n"
         "Qt's own options go to Qt, as in every Qt program: -platform, -platformtheme,\n"
         "-platformpluginpath, -plugin, -style, -stylesheet, -session, -display,\n"
         "-geometry, -qwindowgeometry, -qwindowicon, -qwindowtitle, -qmljsdebugger,\n"
         "-reverse, -widgetcount, -nograb and -dograb, each with its value where it\n"
         "takes one (-style Fusion, -session <id>).\n"
         "\n"
         "Exit status: 0 on success; 1 when the workbench could not start (no display\n"
         "could be opened, the Qt platform's plugin is missing or could not start: one\n"
         "line on standard error says which); 2 for an unknown argument; --check-design\n"
         "gives 1 when the design gave no coefficients and 3 when it did not end in a\n"
         "minute.\n";
}

}  // namespace workbench
