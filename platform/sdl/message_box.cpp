// SPDX-License-Identifier: GPL-3.0-or-later
// Modal message boxes drawn with our own controls in a small window of their own, centred on the
// screen. A nested loop runs while one is open, so the game's timers tick and its window repaints;
// its pointer and keyboard input is dropped until the box is answered.
#include "platform/message_box.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>

#include "platform/error.h"
#include "platform/scale.h"
#include "platform/event_loop.h"
#include "platform/sdl/loop_internal.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "platform/window.h"

namespace plat {

namespace {

bool scripted = false;
std::deque<Answer> script;
std::string commandName;
int64_t answerMs = 0;
std::vector<ShownBox> shown;
Window* openBox = nullptr;

const FontSpec TEXT_FONT{"Arial", 13, false};
const FontSpec TITLE_FONT{"Arial", 13, true};
constexpr int MARGIN = 16, TITLE_H = 28, LINE_H = 18, MIN_W = 300;
constexpr int BUTTON_W = 84, BUTTON_H = 26, BUTTON_GAP = 12;
constexpr uint32_t FACE = 0xFFF2F3F4, BORDER = 0xFF50565C, TEXT = 0x202428;
constexpr uint32_t BUTTON_FACE = 0xFFE2E5E8, BUTTON_HOVER = 0xFFCDD8E4, BUTTON_EDGE = 0xFF8A9098,
                   DEFAULT_EDGE = 0xFF2F5A86;

uint32_t titleColour(BoxKind kind) {
    switch (kind) {
    case BoxKind::Error: return 0xFF8A2E2E;
    case BoxKind::Information: return 0xFF2F5A86;
    default: return 0xFF3A4048;
    }
}

// Lines split at CR LF, LF or CR.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

class Dialog {
public:
    Dialog(BoxKind kind, const std::string& title, const std::string& text, BoxButtons buttons)
        : window_(title), yesNo_(buttons == BoxButtons::YesNo) {
        detail::markDialog(window_);
        const std::vector<std::string> lines = splitLines(text);
        int textW = textWidth(TITLE_FONT, title);
        for (const std::string& l : lines) textW = std::max(textW, textWidth(TEXT_FONT, l));
        const int buttonsW = yesNo_ ? 2 * BUTTON_W + BUTTON_GAP : BUTTON_W;
        const int w = std::max({MIN_W, textW + 2 * MARGIN, buttonsW + 2 * MARGIN});
        const int h = TITLE_H + MARGIN + int(lines.size()) * LINE_H + MARGIN + BUTTON_H + MARGIN;
        window_.setClientSize(w, h);
        SDL_Rect screen{0, 0, w, h};
        if (SDL_GetDisplayBounds(0, &screen) == 0) screen = detail::pointsOf(screen, screenScale());
        window_.setPosition(screen.x + (screen.w - w) / 2, screen.y + (screen.h - h) / 2);

        Control& root = window_.root();
        add<Panel>(root, 0, 0, w, h).colour = BORDER;
        Panel& face = add<Panel>(root, 1, 1, w - 2, h - 2);
        face.colour = FACE;
        add<Panel>(face, 0, 0, w - 2, TITLE_H - 1).colour = titleColour(kind);
        label(face, MARGIN - 1, 6, w - 2 * MARGIN, title, TITLE_FONT, 0xFFFFFF, Align::Left);
        int y = TITLE_H - 1 + MARGIN;
        for (const std::string& l : lines) {
            label(face, MARGIN - 1, y, w - 2 * MARGIN, l, TEXT_FONT, TEXT, Align::Left);
            y += LINE_H;
        }
        int x = (w - 2 - buttonsW) / 2;
        y += MARGIN;
        if (yesNo_) {
            button(face, x, y, tr("Yes"), Answer::Yes, true);
            button(face, x + BUTTON_W + BUTTON_GAP, y, tr("No"), Answer::No, false);
        } else {
            button(face, x, y, tr("OK"), Answer::Ok, true);
        }

        window_.onChar = [this](int ch) {
            if (ch == 13) finish(yesNo_ ? Answer::Yes : Answer::Ok);
            if (ch == 27) finish(yesNo_ ? Answer::No : Answer::Closed);
        };
        window_.onCloseRequest = [this] { finish(Answer::Closed); };
    }

    Answer run() {
        struct Modal {  // restored however the loop ends
            Window* prevModal = detail::modalWindow();
            Window* prevOpen = openBox;
            explicit Modal(Window& w) {
                detail::setModalWindow(&w);
                openBox = &w;
            }
            ~Modal() {
                openBox = prevOpen;
                detail::setModalWindow(prevModal);
            }
        } modal(window_);
        window_.show();
        window_.raiseAndFocus();
        while (!done_)
            if (!waitAndProcess(-1)) break;  // nothing can answer it any more
        // The keyboard goes back to the window the box was over (without a window manager
        // nothing else would give it back, and typed keys would reach no window).
        Window* owner = modal.prevOpen ? modal.prevOpen : mainWindow();
        if (owner && owner->isShown() && !owner->isMinimized()) owner->raiseAndFocus();
        return answer_;
    }

private:
    template <class T>
    T& add(Control& parent, int x, int y, int w, int h) {
        owned_.push_back(std::make_unique<T>(&parent));
        owned_.back()->setBounds(x, y, w, h);
        return static_cast<T&>(*owned_.back());
    }

    Label& label(Control& parent, int x, int y, int w, const std::string& text, const FontSpec& font, uint32_t rgb,
                 Align align) {
        Label& l = add<Label>(parent, x, y, w, LINE_H);
        l.setFont(font);
        l.setColour(rgb);
        l.setAlign(align);
        l.setText(text);
        return l;
    }

    // A click is a left press and release on the button; the pointer over it lights it.
    void button(Control& parent, int x, int y, const std::string& caption, Answer answer, bool isDefault) {
        Panel& edge = add<Panel>(parent, x, y, BUTTON_W, BUTTON_H);
        edge.colour = isDefault ? DEFAULT_EDGE : BUTTON_EDGE;
        const int inset = isDefault ? 2 : 1;
        Panel& face = add<Panel>(edge, inset, inset, BUTTON_W - 2 * inset, BUTTON_H - 2 * inset);
        face.colour = BUTTON_FACE;
        Label& text = label(face, 0, (face.height() - LINE_H) / 2 + 2, face.width(), caption, TEXT_FONT, TEXT,
                            Align::Centre);
        Panel* lit = &face;
        auto light = [lit](bool on) {
            lit->colour = on ? BUTTON_HOVER : BUTTON_FACE;
            lit->invalidate();
        };
        for (Control* c : {static_cast<Control*>(&edge), static_cast<Control*>(&face), static_cast<Control*>(&text)}) {
            c->onMouseEnter = [light] { light(true); };
            c->onMouseLeave = [light] { light(false); };
            c->onMouseUp = [this, c, area = &edge, answer](const MouseEvent& e) {
                const int wx = c->windowX() + e.x, wy = c->windowY() + e.y;
                const Rect box{area->windowX(), area->windowY(), area->width(), area->height()};
                if (e.button == MouseButton::Left && box.contains(wx, wy)) finish(answer);
            };
        }
    }

    void finish(Answer a) {
        if (done_) return;
        answer_ = a;
        done_ = true;
    }

    Window window_;
    std::vector<std::unique_ptr<Control>> owned_;  // destroyed before the window
    bool yesNo_;
    bool done_ = false;
    Answer answer_ = Answer::Closed;
};

}  // namespace

Answer messageBox(BoxKind kind, const std::string& title, const std::string& text, BoxButtons buttons) {
    if (scripted) {
        shown.push_back({kind, title, text, buttons});
        Answer a = buttons == BoxButtons::YesNo ? Answer::No : Answer::Ok;
        if (!script.empty()) {
            a = script.front();
            script.pop_front();
        }
        // As the nested loop would: timers keep ticking while the box waits for its answer.
        if (answerMs > 0)
            runFor(answerMs);
        else
            processEvents();
        return a;
    }
    std::unique_ptr<Dialog> dialog;
    try {
        dialog = std::make_unique<Dialog>(kind, title, text, buttons);
    } catch (const Error& e) {
        // No display to show it on: the text still reaches the player's terminal.
        // Said once: with no display at all, the reason is the text itself.
        const std::string& name = commandName.empty() ? title : commandName;
        if (text == e.what())
            std::fprintf(stderr, "%s: %s\n", name.c_str(), text.c_str());
        else
            std::fprintf(stderr, "%s: %s\n(%s)\n", name.c_str(), text.c_str(), e.what());
        return buttons == BoxButtons::YesNo ? Answer::No : Answer::Ok;
    }
    return dialog->run();
}

void scriptMessageBoxes(bool on) { scripted = on; }
void setCommandName(const std::string& name) { commandName = name; }
void pushMessageBoxAnswer(Answer a) { script.push_back(a); }
void scriptMessageBoxAnswerMs(int64_t ms) { answerMs = ms; }
const std::vector<ShownBox>& shownMessageBoxes() { return shown; }
void clearShownMessageBoxes() { shown.clear(); }
Window* openMessageBoxWindow() { return openBox; }

}  // namespace plat
