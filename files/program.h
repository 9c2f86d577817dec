// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every room above knows of the program: its title and name, the data folder it keeps its
// files in, the machine it runs on (learnt at start-up), and the boxes that speak under its title.
#include <cstdint>
#include <string>

#include "platform/translate.h"

// The application title: the window's title, the single-instance key and the title of the boxes.
inline constexpr const char* APPLICATION_TITLE = "Tarvo Solitaire";

// The command's name, which begins every line the program writes on stderr.
inline constexpr const char* COMMAND_NAME = "tarvo-solitaire";

extern std::string dataFolder;  // ends with '/'
extern std::string gameName;
extern uint8_t mousePresent;
extern uint8_t tabletPC;

// Builds the data folder path (documents folder + "Quennel/Solitaire/"), creating the folders when
// missing; false only when the documents folder cannot be found.
bool lookupDataFolder();
// The data folder's place is unknown: no home folder, in the environment or the user database.
// English, as the catalog knows it: the places that show it translate it.
inline constexpr const char* UNKNOWN_HOME_TEXT = TR_NOOP(
    "Your home folder is unknown, so the game has nowhere to keep its files.\n"
    "Set HOME to your home folder and start the game again.");

// An error box with a single OK button.
void errorBox(const std::string& text);
// A confirmation box with Yes and No; true for Yes.
bool confirm(const std::string& text);

// The system's name as the System Data box shows it, English ("Unknown" is translated where shown).
std::string windowsName();

// Start values: the game's name; the machine unknown until start-up asks.
void resetProgramState();
