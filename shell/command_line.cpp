// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_line.h"

#include <charconv>

#include "platform/translate.h"

namespace {

// The two bounds are inclusive and match the "from 1 to 4" of the error and help texts; changing
// them means changing those texts too.
constexpr double MIN_SCALE = 1;
constexpr double MAX_SCALE = 4;

// Builds an Error result whose message names the program twice. For example, program
// "tarvo-solitaire" and what "unknown option '-x'" give "tarvo-solitaire: unknown option '-x' (try
// 'tarvo-solitaire --help')".
CommandLine failed(std::string_view program, const std::string& what) {
    CommandLine c;
    c.program = program;
    c.action = CommandLineAction::Error;
    c.error = std::string(program) + ": " + what +
              plat::withTexts(plat::tr(" (try '%s --help')"), {std::string(program)});
    return c;
}

// A plain decimal number, read the same in every locale.
std::optional<double> scaleValue(std::string_view text) {
    double value = 0;
    // from_chars reads in the "C" manner whatever the locale, and it takes no leading spaces or
    // '+'.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "2x" stops early at the 'x' and is refused, as is the
    // empty text from "--scale=".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!(value >= MIN_SCALE && value <= MAX_SCALE)) return std::nullopt;  // NaN fails here too
    return value;
}

// Puts the text in single quotes, so an empty or spaced value still shows where it starts and
// ends.
std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

// Arguments are read in order, and the first one that decides wins. "--scale 2 --help" gives Help,
// while "--bogus --help" gives the error for --bogus. A repeated --scale keeps the last value.
CommandLine parseCommandLine(std::string_view program, const std::vector<std::string_view>& arguments) {
    CommandLine result;
    result.program = program;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            result.action = CommandLineAction::Help;
            return result;
        }
        if (argument == "--version") {
            result.action = CommandLineAction::Version;
            return result;
        }
        if (argument == "--scale" || argument.starts_with("--scale=")) {
            std::optional<std::string_view> text;
            // Only "--scale" (7 characters) and "--scale=..." reach here, so a longer argument is
            // the "=" form and its value starts after the '='. Otherwise the next argument is
            // taken as the value even when it looks like an option: "--scale --help" reports
            // '--help' as not a number.
            if (argument.size() > 7)
                text = argument.substr(8);
            else if (i + 1 < arguments.size())
                text = arguments[++i];
            if (!text) return failed(program, plat::tr("option '--scale' needs a number from 1 to 4"));
            const std::optional<double> scale = scaleValue(*text);
            if (!scale) return failed(program, plat::withTexts(plat::tr("--scale %s is not a number from 1 to 4"), {quoted(*text)}));
            result.scale = scale;
            continue;
        }
        // Only "--help=..." and "--version=..." get their own message. Other "=" forms fall
        // through to the unknown-option error, because --scale= was handled above.
        const size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        if (equals != std::string_view::npos && (name == "--help" || name == "--version"))
            return failed(program, plat::withTexts(plat::tr("option %s takes no value"), {quoted(name)}));
        // A lone "-" counts as an argument, not an option, so it gets the unexpected-argument
        // message.
        if (argument.starts_with("-") && argument != "-")
            return failed(program, plat::withTexts(plat::tr("unknown option %s"), {quoted(argument)}));
        return failed(program,
                      plat::withTexts(plat::tr("unexpected argument %s: the game opens no files"), {quoted(argument)}));
    }
    return result;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    // Falls back to the fixed name when argv is empty or argv[0] is null or empty. The directory
    // part is cut off, so "/usr/bin/tarvo-solitaire" becomes "tarvo-solitaire".
    std::string_view program = argc > 0 && argv[0] && *argv[0] ? argv[0] : "tarvo-solitaire";
    if (const size_t slash = program.rfind('/'); slash != std::string_view::npos) program.remove_prefix(slash + 1);
    // The views point into argv itself; argv[0] is left out.
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parseCommandLine(program, arguments);
}

// TARVO_VERSION must be a string literal so that it joins the two literals at compile time.
std::string versionText() { return "tarvo-solitaire " TARVO_VERSION "\n"; }

std::string helpText(std::string_view program) {
    // A section a text, each ending in its blank line: a translator keeps the columns of one section.
    static const char* const sections[] = {
        TR_NOOP("Klondike and Thoughtful patience, drawing one card or three.\n"
                "\n"),
        TR_NOOP("Options:\n"
                "  --scale S     draw the game S times its size, S from 1 to 4, for screens with\n"
                "                many pixels to the inch (overrides TARVO_SCALE and the desktop)\n"
                "  -h, --help    show this help and exit\n"
                "  --version     show the version and exit\n"
                "\n"),
        TR_NOOP("Mouse:\n"
                "  drag a card or a run     move it onto a pile that takes it\n"
                "  click the stock          draw; on the empty stock, turn the waste back over\n"
                "  click a face-down top    turn it face up\n"
                "  right-click a top card   send it to its foundation (a double-click does too)\n"
                "\n"),
        TR_NOOP("Keys:\n"
                "  1-7, W, F     a column, the waste card, the foundations: two keys make a\n"
                "                move, from and then to\n"
                "  D             draw from the stock\n"
                "  Enter, Space  new game (with a panel open: close the panel)\n"
                "  H             hint: the game makes a useful move for you\n"
                "  Backspace     undo the last move\n"
                "  Y             replay the current deal\n"
                "  A             auto-play on or off\n"
                "  S             settings\n"
                "  T             statistics\n"
                "  M             maximise or restore\n"
                "  Esc           minimise\n"
                "  I             facts about the computer\n"
                "  X             exit (the game in progress is saved for the next start)\n"
                "\n"),
        TR_NOOP("Files, in Quennel/Solitaire/ inside the documents folder:\n"
                "  sol.ini       the settings\n"
                "  sol.dat       the statistics of the four modes\n"
                "  solr.dat      the deal of the current game, for Replay\n"
                "  sol.gam       the game in progress, written at exit, read at the next start\n"
                "  ratings.txt   the statistics as text, written by Post Data\n"
                "\n"),
        TR_NOOP("Environment:\n"
                "  HOME             the home folder; the documents folder is $HOME/Documents,\n"
                "                   or XDG_DOCUMENTS_DIR as user-dirs.dirs sets it\n"
                "  XDG_CONFIG_HOME  the folder of user-dirs.dirs (default $HOME/.config)\n"
                "  XDG_RUNTIME_DIR  the folder of the lock that keeps one copy running\n"
                "                   (default /tmp/tarvo-solitaire-UID)\n"
                "  TARVO_SCALE      the game's scale, as --scale\n"),
    };
    std::string text = plat::withTexts(plat::tr("Usage: %s [OPTION]...\n"), {std::string(program)});
    // Each section is translated only here, at show time; TR_NOOP just marks it for the catalog. A
    // language without a catalog therefore shows the English text unchanged.
    for (const char* section : sections) text += plat::tr(section);
    return text;
}
