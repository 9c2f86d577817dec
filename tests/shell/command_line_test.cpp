// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// One parse scenario: the arguments after the program name, and the action and scale expected
// back. name becomes the test's name and what failures print.
struct Case {
    const char* name;
    std::vector<std::string_view> arguments;
    CommandLineAction action;
    std::optional<double> scale;
    // With an error: a part of the message that names the culprit.
    const char* errorNames = "";
};

// gtest uses this overload to print a Case, so failure messages show only its name instead of a
// byte dump.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Parse : public testing::TestWithParam<Case> {};

TEST_P(Parse, ReadsTheArgumentsInOrder) {
    const Case& c = GetParam();
    const CommandLine line = parseCommandLine("tarvo-solitaire", c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.scale, c.scale);
    // Only the Error action carries a message. Every other action must leave error empty, so a
    // caller can test error alone.
    if (c.action == CommandLineAction::Error) {
        EXPECT_NE(line.error.find(c.errorNames), std::string::npos) << line.error;
        // One line, led by the program's name, as a terminal user reads such errors.
        EXPECT_TRUE(line.error.starts_with("tarvo-solitaire: ")) << line.error;
        EXPECT_EQ(line.error.find('\n'), std::string::npos) << line.error;
    } else {
        EXPECT_EQ(line.error, "");
    }
}

using A = CommandLineAction;
// Taken together, the cases fix several rules. Help and version stop the reading, so later junk is
// ignored, but an error met first still wins. Scale accepts 1 to 4 inclusive. With several good
// scales the last one counts, but any bad one makes the line an Error with no scale. Help after a
// scale keeps that scale. The last lambda names each test after Case::name, so names must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CommandLine, Parse, testing::Values(
    Case{"nothing", {}, A::Play, std::nullopt},
    Case{"help", {"--help"}, A::Help, std::nullopt},
    Case{"short_help", {"-h"}, A::Help, std::nullopt},
    Case{"version", {"--version"}, A::Version, std::nullopt},
    Case{"help_ends_the_reading", {"--help", "--bogus"}, A::Help, std::nullopt},
    Case{"version_ends_the_reading", {"--version", "--scale", "9"}, A::Version, std::nullopt},
    Case{"an_error_before_help_stands", {"--bogus", "--help"}, A::Error, std::nullopt, "'--bogus'"},
    Case{"scale_as_next_argument", {"--scale", "2"}, A::Play, 2.0},
    Case{"scale_after_equals", {"--scale=1.5"}, A::Play, 1.5},
    Case{"scale_lowest", {"--scale", "1"}, A::Play, 1.0},
    Case{"scale_highest", {"--scale", "4"}, A::Play, 4.0},
    Case{"the_last_scale_counts", {"--scale", "2", "--scale=3.25"}, A::Play, 3.25},
    Case{"scale_then_help", {"--scale", "2", "--help"}, A::Help, 2.0},
    Case{"scale_without_value", {"--scale"}, A::Error, std::nullopt, "'--scale'"},
    Case{"scale_empty_after_equals", {"--scale="}, A::Error, std::nullopt, "''"},
    Case{"scale_empty_argument", {"--scale", ""}, A::Error, std::nullopt, "''"},
    Case{"scale_below_one", {"--scale", "0.75"}, A::Error, std::nullopt, "'0.75'"},
    Case{"scale_above_four", {"--scale", "4.01"}, A::Error, std::nullopt, "'4.01'"},
    Case{"scale_negative", {"--scale", "-2"}, A::Error, std::nullopt, "'-2'"},
    Case{"scale_not_a_number", {"--scale", "big"}, A::Error, std::nullopt, "'big'"},
    Case{"scale_with_trailing_text", {"--scale", "2x"}, A::Error, std::nullopt, "'2x'"},
    Case{"scale_with_a_comma", {"--scale", "1,5"}, A::Error, std::nullopt, "'1,5'"},
    Case{"scale_nan", {"--scale", "nan"}, A::Error, std::nullopt, "'nan'"},
    Case{"scale_infinite", {"--scale", "inf"}, A::Error, std::nullopt, "'inf'"},
    Case{"a_bad_scale_after_a_good_one", {"--scale", "2", "--scale", "5"}, A::Error, std::nullopt, "'5'"},
    Case{"unknown_long_option", {"--bogus"}, A::Error, std::nullopt, "unknown option '--bogus'"},
    Case{"unknown_short_option", {"-x"}, A::Error, std::nullopt, "unknown option '-x'"},
    Case{"a_longer_name_is_another_option", {"--scaled", "2"}, A::Error, std::nullopt, "'--scaled'"},
    Case{"help_with_a_value", {"--help=all"}, A::Error, std::nullopt, "'--help' takes no value"},
    Case{"a_file_name", {"game.gam"}, A::Error, std::nullopt, "'game.gam'"},
    Case{"a_lone_dash", {"-"}, A::Error, std::nullopt, "'-'"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The argc/argv form counts the program name in argc and reads it from argv[0]. The folder is cut
// off, whether absolute ("/usr/games/") or relative ("./").
TEST(CommandLine, TakesTheProgramNameWithoutItsFolder) {
    const char* argv[] = {"/usr/games/tarvo-solitaire", "--bogus", nullptr};
    const CommandLine line = parseCommandLine(2, argv);
    ASSERT_EQ(line.action, CommandLineAction::Error);
    EXPECT_EQ(line.program, "tarvo-solitaire");
    EXPECT_TRUE(line.error.starts_with("tarvo-solitaire: unknown option '--bogus'")) << line.error;

    const char* scaled[] = {"./tarvo-solitaire", "--scale", "2.5", nullptr};
    // Three entries: the program, "--scale" and "2.5", so the value is taken as the separate
    // argument that follows.
    EXPECT_EQ(parseCommandLine(3, scaled).scale, 2.5);
    EXPECT_EQ(parseCommandLine(3, scaled).program, "tarvo-solitaire");
}

TEST(CommandLine, HelpNamesEveryOptionAndFitsATerminal) {
    const std::string text = helpText("tarvo-solitaire");
    EXPECT_TRUE(text.starts_with("Usage: tarvo-solitaire [OPTION]...\n"));
    EXPECT_TRUE(text.ends_with("\n"));
    // The help must mention the options and also the keys, file names and environment variables it
    // documents.
    for (const char* item : {"--scale S", "-h, --help", "--version", "Backspace", "sol.ini", "sol.gam",
                             "HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR", "TARVO_SCALE"})
        EXPECT_NE(text.find(item), std::string::npos) << item;
    // Every option the help names is one the parser takes.
    for (const char* option : {"--help", "-h", "--version"})
        EXPECT_NE(parseCommandLine("tarvo-solitaire", {option}).action, CommandLineAction::Error) << option;
    // Each line of the help, split on newlines, must fit 79 columns and use no tabs. Tabs would
    // make the width depend on the terminal's tab stops.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 79u) << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    }
}

TEST(CommandLine, VersionIsTheProgramAndItsNumber) {
    // Exactly one line: the program name, a space, the number, and a trailing newline.
    EXPECT_EQ(versionText(), "tarvo-solitaire 5.0\n");
}

}  // namespace
