// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line: the options a Linux player expects (--help, --version) and the
// game's scale for high-resolution screens. Pure: main.cpp prints and exits, nothing here touches
// the display.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class CommandLineAction { Play, Help, Version, Error };

// The status of a command line the program does not understand, as getopt's users end.
inline constexpr int USAGE_ERROR_STATUS = 2;

struct CommandLine {
    CommandLineAction action = CommandLineAction::Play;
    // The name the program was started by, without its folder: the help and errors use it.
    std::string program;
    // --scale S: how many screen pixels the game draws for each of its own, 1 to 4.
    std::optional<double> scale;
    // With Error: one line naming the argument and what is wrong with it.
    std::string error;
};

// The arguments after the program's name, read in order: --help or --version ends the reading
// (what follows them is not looked at), the first argument not understood is the error.
CommandLine parseCommandLine(std::string_view program, const std::vector<std::string_view>& arguments);
CommandLine parseCommandLine(int argc, const char* const* argv);

// The texts --help and --version print, each ending in a newline.
std::string helpText(std::string_view program);
std::string versionText();
