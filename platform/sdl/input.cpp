// SPDX-License-Identifier: GPL-3.0-or-later
// SDL's events turned into the controls' events, routed as desktop toolkits do it: the deepest
// visible control under the pointer, pointer capture from a press until every button is up,
// enter/leave as the pointer crosses controls, a hook that sees every press first. Pointer pixels
// become points here. Also the pointer's grab or release lost to another program, typed text and
// keys as characters, the close request, and the tests' injected input (counted into double-clicks
// as SDL counts real clicks).
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/sdl/loop_internal.h"
#include "platform/sdl/window_internal.h"

namespace plat {

using detail::fire;
using detail::pointerPixelOf;
using detail::pointerPointOf;

namespace {

MouseButton buttonOf(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::None;
    }
}

uint8_t sdlButtonOf(MouseButton b) {
    switch (b) {
    case MouseButton::Left: return SDL_BUTTON_LEFT;
    case MouseButton::Right: return SDL_BUTTON_RIGHT;
    case MouseButton::Middle: return SDL_BUTTON_MIDDLE;
    default: return 0;
    }
}

unsigned bit(MouseButton b) { return 1u << int(b); }

// The deepest visible control at (x, y) given in c's own coordinates; later siblings lie on top.
Control* deepestAt(Control* c, int x, int y) {
    if (!c->visible() || x < 0 || y < 0 || x >= c->width() || y >= c->height()) return nullptr;
    const auto& kids = c->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Control* hit = deepestAt(*it, x - (*it)->left(), y - (*it)->top())) return hit;
    return c;
}

bool isInput(uint32_t type) {
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT || type == SDL_MOUSEWHEEL;
}

// Each code point of UTF-8 text; malformed bytes are skipped.
template <class F>
void forEachCodePoint(const char* s, const F& f) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        int len = *p < 0x80 ? 1 : (*p >> 5) == 6 ? 2 : (*p >> 4) == 14 ? 3 : (*p >> 3) == 30 ? 4 : 0;
        if (len == 0) { ++p; continue; }
        int cp = len == 1 ? *p : *p & (0x7F >> len);
        int i = 1;
        for (; i < len && (p[i] & 0xC0) == 0x80; ++i) cp = cp << 6 | (p[i] & 0x3F);
        if (i == len) f(cp);
        p += i;
    }
}

}  // namespace

bool Window::Impl::blocked() const { return detail::modalWindow() && detail::modalWindow() != self; }

MouseEvent Window::Impl::eventFor(const Control* c, MouseButton b, int clicks) const {
    MouseEvent e;
    e.button = b;
    e.clicks = clicks;
    const SDL_Keymod mod = SDL_GetModState();
    e.shift = mod & KMOD_SHIFT;
    e.ctrl = mod & KMOD_CTRL;
    e.alt = mod & KMOD_ALT;
    e.leftDown = held & bit(MouseButton::Left);
    e.rightDown = held & bit(MouseButton::Right);
    e.middleDown = held & bit(MouseButton::Middle);
    e.x = pointerX - c->windowX();
    e.y = pointerY - c->windowY();
    return e;
}

Control* Window::Impl::controlAt(int x, int y) { return deepestAt(&self->root(), x, y); }

void Window::Impl::setHover(Control* c) {
    if (c == hover) return;
    Control* old = hover;
    hover = c;
    if (old) fire(old->onMouseLeave);
    if (c && hover == c) fire(c->onMouseEnter);
}

// Enter/leave follow the pointer even while a control has the capture, as on desktops.
void Window::Impl::track(int x, int y) {
    pointerX = x;
    pointerY = y;
    setHover(controlAt(x, y));
}

// The buttons the window holds went up where it never heard of it, or will: another program
// took the pointer's grab or the keyboard focus. Nothing stays held or captured, and the game
// hears of it (a drag it started would otherwise wait for that release for ever).
void Window::Impl::pointerLost() {
    held = 0;
    capture = nullptr;
    fire(self->onPointerLost);
}

// A button the window holds is up by the X server's record and its release is not on its way
// to us: it went to another program that took the grab. Asked only while a button is held.
bool Window::Impl::releaseWentElsewhere() const {
    uint32_t real = 0;
    if (!held || !detail::queryHeldButtons(sdl, real)) return false;
    const unsigned stillHeld = (real & SDL_BUTTON_LMASK ? bit(MouseButton::Left) : 0) |
                               (real & SDL_BUTTON_RMASK ? bit(MouseButton::Right) : 0) |
                               (real & SDL_BUTTON_MMASK ? bit(MouseButton::Middle) : 0);
    unsigned up = held & ~stillHeld;
    if (!up) return false;
    // An ordinary release that the server sent before its answer is queued behind the event
    // being handled: pumping brings it into SDL's queue, where it is found and is no loss.
    SDL_PumpEvents();
    SDL_Event queued[64];
    const int n = SDL_PeepEvents(queued, 64, SDL_PEEKEVENT, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP);
    for (int i = 0; i < n; ++i)
        if (queued[i].button.windowID == id) up &= ~bit(buttonOf(queued[i].button.button));
    return up != 0;
}

void Window::Impl::mouseMove(int x, int y) {
    if (releaseWentElsewhere()) pointerLost();
    track(x, y);
    if (Control* target = capture ? capture : hover) fire(target->onMouseMove, eventFor(target, MouseButton::None));
}

void Window::Impl::mouseDown(MouseButton b, int x, int y, int clicks) {
    track(x, y);
    press = {b, x, y, clicks, press.serial + 1};
    if (held & bit(b)) pointerLost();  // its release was lost (taken by another program): start afresh
    held |= bit(b);
    if (self->pressHook) {
        auto hook = self->pressHook;
        if (!hook(b, x, y)) return;  // swallowed: no control sees it, nothing is captured
    }
    Control* target = capture ? capture : controlAt(pointerX, pointerY);
    if (!target) return;
    capture = target;
    fire(target->onMouseDown, eventFor(target, b, clicks));
}

void Window::Impl::mouseUp(MouseButton b, int x, int y, int clicks) {
    track(x, y);
    held &= ~bit(b);
    Control* target = capture ? capture : controlAt(x, y);
    if (!held) capture = nullptr;  // released before the handler runs: it may pause and see moves
    if (target) fire(target->onMouseUp, eventFor(target, b, clicks));
}

void Window::Impl::character(int ch) { fire(self->onChar, ch); }

void Window::Impl::key(SDL_Keycode sym, uint16_t mod) {
    // The keypad's digits type text only with Num Lock on (or Shift held instead); without it
    // they still give their digit, so the keypad plays as the top row does.
    const bool typesDigit = bool(mod & KMOD_NUM) != bool(mod & KMOD_SHIFT);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9 && !typesDigit) {
        character('1' + int(sym - SDLK_KP_1));
        return;
    }
    // Space and printable keys come as text input; these give no text.
    switch (sym) {
    case SDLK_ESCAPE: character(27); break;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: character(13); break;
    case SDLK_BACKSPACE: character(8); break;
    default: break;
    }
}

void Window::Impl::closeRequest() {
    if (blocked()) {
        deferredClose = true;
        return;
    }
    // A close that would wait for a release which already went elsewhere must not wait for ever.
    if (releaseWentElsewhere()) pointerLost();
    fire(self->onCloseRequest);
}

void Window::Impl::handle(const SDL_Event& e) {
    if (blocked() && isInput(e.type)) {
        // Dropped, but a button let go must not stay held (or keep a capture) afterwards.
        if (e.type == SDL_MOUSEBUTTONUP) {
            held &= ~bit(buttonOf(e.button.button));
            if (!held) capture = nullptr;
        }
        return;
    }
    switch (e.type) {
    case SDL_MOUSEMOTION: mouseMove(pointerPointOf(e.motion.x, scale), pointerPointOf(e.motion.y, scale)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const MouseButton b = buttonOf(e.button.button);
        if (b == MouseButton::None) break;
        const int clicks = std::max(1, int(e.button.clicks));
        const int x = pointerPointOf(e.button.x, scale), y = pointerPointOf(e.button.y, scale);
        if (e.type == SDL_MOUSEBUTTONDOWN)
            mouseDown(b, x, y, clicks);
        else
            mouseUp(b, x, y, clicks);
        break;
    }
    case SDL_KEYDOWN: key(e.key.keysym.sym, e.key.keysym.mod); break;
    case SDL_TEXTINPUT: forEachCodePoint(e.text.text, [&](int cp) { character(cp); }); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeRequest(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: syncSize(true); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: presenter->screenLost(); break;
        case SDL_WINDOWEVENT_LEAVE: setHover(nullptr); break;
        // The keyboard focus gone (another window raised, the screen locked) or the window off
        // the screen: a button held now may come up where the window never hears of it.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: pointerLost(); break;
        default: break;
        }
        break;
    default: break;
    }
}

void Window::Impl::push(SDL_Event& e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
}

void Window::Impl::pushButton(uint32_t type, MouseButton b, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = id;
    e.button.button = sdlButtonOf(b);
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = uint8_t(countClick(type, b, x, y));
    e.button.x = x;
    e.button.y = y;
    push(e);
}

// SDL's own rule: a press within the double-click time and radius of the same button's last press
// counts on; the release reports the count of its press.
int Window::Impl::countClick(uint32_t type, MouseButton b, int x, int y) {
    ClickCount& c = injected[int(b) & 3];
    if (type != SDL_MOUSEBUTTONDOWN) return std::max(1, c.count);
    auto hint = [](const char* name, int fallback) {
        const char* v = SDL_GetHint(name);
        return v && *v ? std::atoi(v) : fallback;
    };
    const int64_t now = clock::monotonicMs();
    const int radius = hint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, 32);
    if (now - c.at >= hint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, 500) || std::abs(x - c.x) > radius ||
        std::abs(y - c.y) > radius)
        c.count = 0;
    c = {now, x, y, std::min(c.count + 1, 255)};
    return c.count;
}

void Window::Impl::pushKey(uint32_t type, SDL_Keycode sym, uint16_t mod) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = id;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    push(e);
}

int Window::pointerX() const { return impl_->pointerX; }
int Window::pointerY() const { return impl_->pointerY; }

void Window::capturePointer(Control* c) {
    if (impl_->held) impl_->capture = c;
}

bool Window::pointerFromSystem(int& x, int& y) const {
    // Asked of the X server itself: SDL's own global position is a cache that pointer moves made
    // by other clients (or before the window moved) need not have refreshed.
    int px = 0, py = 0;
    if (!detail::queryPointer(impl_->sdl, px, py)) return false;
    x = pointerPointOf(px, impl_->scale);
    y = pointerPointOf(py, impl_->scale);
    return true;
}

void Window::warpPointer(int x, int y) {
    Impl& d = *impl_;
    if (x == d.pointerX && y == d.pointerY) return;  // moving to where it is reports no move anywhere
    d.pointerX = x;
    d.pointerY = y;
    SDL_WarpMouseInWindow(d.sdl, pointerPixelOf(x, d.scale), pointerPixelOf(y, d.scale));
}

void Window::injectMouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = impl_->id;
    e.motion.x = x;
    e.motion.y = y;
    impl_->push(e);
}

namespace {
SDL_Event windowEvent(uint32_t windowId, SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = uint8_t(what);
    return e;
}
}  // namespace

void Window::injectPointerLeave() {
    SDL_Event e = windowEvent(impl_->id, SDL_WINDOWEVENT_LEAVE);
    impl_->push(e);
}

const Window::Press& Window::lastPress() const { return impl_->press; }

void Window::injectMouseDown(MouseButton b, int x, int y) { impl_->pushButton(SDL_MOUSEBUTTONDOWN, b, x, y); }
void Window::injectMouseUp(MouseButton b, int x, int y) { impl_->pushButton(SDL_MOUSEBUTTONUP, b, x, y); }

// As a keyboard gives them: Esc, Enter and Backspace as keys alone; anything else as its key (when
// it has one) followed by the text it types.
void Window::injectChar(int ch) {
    Impl& d = *impl_;
    const SDL_Keycode special = ch == 27 ? SDLK_ESCAPE : ch == 13 ? SDLK_RETURN : ch == 8 ? SDLK_BACKSPACE : 0;
    const bool ascii = ch > 32 && ch < 127;
    const SDL_Keycode sym = special ? special : ch == ' ' ? SDLK_SPACE : ascii ? SDL_Keycode(std::tolower(ch)) : 0;
    const uint16_t mod = ascii && std::isupper(ch) ? KMOD_LSHIFT : KMOD_NONE;
    if (sym) d.pushKey(SDL_KEYDOWN, sym, mod);
    if (!special) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = d.id;
        // UTF-8: a lead byte, then six bits in each of n continuation bytes.
        const auto cp = unsigned(ch);
        const int n = cp < 0x80 ? 0 : cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
        e.text.text[0] = char(n ? (0xFFu << (7 - n)) | cp >> 6 * n : cp);
        for (int i = 1; i <= n; ++i) e.text.text[i] = char(0x80 | (cp >> 6 * (n - i) & 0x3F));
        d.push(e);
    }
    if (sym) d.pushKey(SDL_KEYUP, sym, mod);
}

void Window::injectFocusLost() {
    SDL_Event e = windowEvent(impl_->id, SDL_WINDOWEVENT_FOCUS_LOST);
    impl_->push(e);
}

void Window::injectCloseRequest() {
    SDL_Event e = windowEvent(impl_->id, SDL_WINDOWEVENT_CLOSE);
    impl_->push(e);
}

namespace detail {

void forgetControl(const Control* c) {
    for (Window* w : windows()) {
        Window::Impl& d = w->impl();
        if (d.hover == c) d.hover = nullptr;
        if (d.capture == c) d.capture = nullptr;
    }
}

void dispatchEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {  // a signal or the session ending: the main window's close request
        Window* main = mainWindow();
        if (main) main->impl().closeRequest();
        // At a logout nobody may be there to answer an open box: it ends as if closed, and the
        // close request waiting behind it runs (the game would otherwise wait for the kill).
        if (Window* modal = modalWindow(); modal && modal != main && terminationSignalPending())
            modal->impl().closeRequest();
        return;
    }
    uint32_t id = 0;
    switch (e.type) {
    case SDL_WINDOWEVENT: id = e.window.windowID; break;
    case SDL_MOUSEMOTION: id = e.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: id = e.button.windowID; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: id = e.key.windowID; break;
    case SDL_TEXTINPUT: id = e.text.windowID; break;
    default: return;
    }
    for (Window* w : windows())
        if (w->impl().id == id) {
            w->impl().handle(e);
            return;
        }
}

}  // namespace detail

}  // namespace plat
