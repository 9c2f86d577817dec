// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal message boxes. While one is open a nested event loop runs, so timers keep ticking.
// Tests answer them from a script instead of showing anything.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class Window;

enum class BoxKind { Error, Information, Confirmation };
enum class BoxButtons { Ok, YesNo };
enum class Answer { Ok, Yes, No, Closed };

Answer messageBox(BoxKind kind, const std::string& title, const std::string& text,
                  BoxButtons buttons = BoxButtons::Ok);

// Test seam. While scripted, boxes show nothing: each takes the next scripted answer (Ok or, for
// Yes/No boxes without a scripted answer, No) and is recorded.
struct ShownBox {
    BoxKind kind;
    std::string title, text;
    BoxButtons buttons;
};
void scriptMessageBoxes(bool on);
// The name that begins what a box says on stderr when there is no display to show it on, as the
// program's other command-line messages begin; the box's title until one is set.
void setCommandName(const std::string& name);
void pushMessageBoxAnswer(Answer a);
// Scripted boxes take this long (on plat::clock, the loop running meanwhile) to be answered, as a
// player reading them would; 0 (at once) until set.
void scriptMessageBoxAnswerMs(int64_t ms);
const std::vector<ShownBox>& shownMessageBoxes();
void clearShownMessageBoxes();
// Test seam: the window of the box open now (not scripted), nullptr when none.
Window* openMessageBoxWindow();

}  // namespace plat
