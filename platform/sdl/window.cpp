// SPDX-License-Identifier: GPL-3.0-or-later
// The window itself: a borderless SDL window, its place and size, what the window manager does
// with it (minimise, maximise, restore, the compositor's interactive move), its icon and pointer
// shape, the screen scale its sizes and places are turned into pixels at, and starting SDL's video.
//
// Controls, sizes and positions are in points. The frame is composed at the draw scale (a whole
// number of pixels per point); at a fractional screen scale the presenter filters it down to the
// window's pixels as it goes on screen.
#include "platform/window.h"

#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/error.h"
#include "platform/scale.h"
#include "platform/sdl/bitmap_surface.h"
#include "platform/sdl/loop_internal.h"
#include "platform/sdl/window_internal.h"
#include "platform/system.h"
#include "platform/translate.h"

namespace plat {

using detail::fire;
using detail::pixelOf;
using detail::pointOf;

namespace {

constexpr const char* WINDOW_CLASS = "tarvo-solitaire";

Window* modal = nullptr;

}  // namespace

// Never destroyed: controls and windows held in static storage may outlive any other static.
std::vector<Window*>& detail::windows() {
    static auto* list = new std::vector<Window*>;
    return *list;
}

using detail::windows;

void Window::Impl::syncSize(bool fromSystem) {
    int pw = 0, ph = 0;  // in the window's coordinates: screen pixels, or Wayland's logical units
    SDL_GetWindowSize(sdl, &pw, &ph);
    int sw = pw, sh = ph;
    SDL_GetWindowSizeInPixels(sdl, &sw, &sh);
    if (sw == pixelW && sh == pixelH && !frame.empty()) return;
    // On Wayland a buffer of another size for the same logical size is another output's scale: the
    // window went to a screen of another scale, or the desktop's scale changed.
    if (detail::onWayland() && !dialog && pw > 0 && !frame.empty()) {
        const double unit = double(sw) / pw;
        if (std::abs(unit - detail::outputUnit()) > 1e-6) return takeScale(unit, unit);
    }
    pixelW = sw;
    pixelH = sh;
    // The whole points the pixels hold: the inverse of setClientSize's rounding up, so a size set in
    // points reads back as itself.
    const int w = std::max(1, pointOf(pw, scale)), h = std::max(1, pointOf(ph, scale));
    frame.setSizeForOverwrite(w, h, frame.empty() ? drawScale() : frame.scale());  // painted whole at the next present
    presenter->resized(frame, sw, sh);
    dirty.clear();
    self->root().setBounds(0, 0, w, h);
    self->invalidate({0, 0, w, h});
    if (fromSystem) fire(self->onResized);
}

void Window::Impl::takeScale(double desktopScale, double unit) {
    const int w = frame.width(), h = frame.height();  // points, kept
    const double before = screenScale();
    detail::setOutputUnit(unit);
    const double after = detail::rechooseScale(desktopScale, std::max(0, SDL_GetWindowDisplayIndex(sdl)));
    scale = after / unit;
    // Without an override the window's logical size stays (it is the points); with one it follows.
    if (const int lw = pixelOf(w, scale), lh = pixelOf(h, scale); !detail::onWayland() || unit != after) {
        int cw = 0, ch = 0;
        SDL_GetWindowSize(sdl, &cw, &ch);
        if (cw != lw || ch != lh) SDL_SetWindowSize(sdl, std::max(1, lw), std::max(1, lh));
    }
    frame = Bitmap();  // composed anew at the new draw scale
    pixelW = pixelH = 0;
    syncSize();
    if (after != before) fire(self->onScaleChanged);
}

Window::Window(const std::string& title)
    : Window(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480) {}

Window::Window(const std::string& title, int left, int top, int width, int height)
    : impl_(std::make_unique<Impl>()), root_(std::make_unique<Control>(nullptr)) {
    detail::ensureVideo();
    Impl& d = *impl_;
    d.self = this;
    // On Wayland a logical unit is `outputUnit()` screen pixels, so the window's coordinates per
    // point are the screen scale over the unit (1 when the game draws at the output's own scale).
    d.scale = screenScale() / detail::outputUnit();
    const auto placed = [&](int v) { return SDL_WINDOWPOS_ISCENTERED(v) || SDL_WINDOWPOS_ISUNDEFINED(v) ? v : pixelOf(v, d.scale); };
    // On Wayland the buffer takes the output's own pixels and the window's coordinates are the
    // compositor's logical units. No GL: the presenter brings its own buffers (a fallback that
    // needs GL makes its renderer while the window is still hidden).
    const Uint32 highDpi = detail::onWayland() ? SDL_WINDOW_ALLOW_HIGHDPI : 0;
    d.sdl = SDL_CreateWindow(title.c_str(), placed(left), placed(top), std::max(1, pixelOf(width, d.scale)),
                             std::max(1, pixelOf(height, d.scale)), SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | highDpi);
    detail::releaseProbeGl();
    if (!d.sdl) throw Error(withTexts(tr("The window cannot be created: %s"), {SDL_GetError()}));
    d.id = SDL_GetWindowID(d.sdl);
    d.presenter = detail::makePresenter(d.sdl);
    root_->owner_ = this;
    windows().push_back(this);
    d.syncSize();
}

Window::~Window() {
    std::erase(windows(), this);
    if (modal == this) modal = nullptr;
    root_->owner_ = nullptr;
    impl_->presenter.reset();  // a renderer goes before its window, which would take it along
    SDL_DestroyWindow(impl_->sdl);
}

void Window::setIcon(const Bitmap& icon) {
    if (icon.empty()) return;
    if (const SurfacePtr s = surfaceOver(icon)) SDL_SetWindowIcon(impl_->sdl, s.get());
}

void Window::show() {
    // X11 maps a window where it was created, whatever place was asked for while it was hidden:
    // we move it back.
    const int x = left(), y = top();
    // Left unmapped by the manager after 5 s, the window is not shown through SDL, which would wait
    // for it without end: SDL marks it shown when the map comes.
    if (detail::x11Map(impl_->sdl, 5000) != 0) SDL_ShowWindow(impl_->sdl);
    if (left() != x || top() != y) setPosition(x, y);
    impl_->presenter->screenLost();
    present();
}

void Window::hide() { SDL_HideWindow(impl_->sdl); }
bool Window::isShown() const { return SDL_GetWindowFlags(impl_->sdl) & SDL_WINDOW_SHOWN; }

int Window::left() const {
    int x = 0;
    SDL_GetWindowPosition(impl_->sdl, &x, nullptr);
    return pointOf(x, impl_->scale);
}

int Window::top() const {
    int y = 0;
    SDL_GetWindowPosition(impl_->sdl, nullptr, &y);
    return pointOf(y, impl_->scale);
}

int Window::clientWidth() const { return impl_->frame.width(); }
int Window::clientHeight() const { return impl_->frame.height(); }
// Asking for what the window already has is skipped: SDL waits for the X server's answers each time.
void Window::setPosition(int left, int top) {
    if (left != this->left() || top != this->top())
        SDL_SetWindowPosition(impl_->sdl, pixelOf(left, impl_->scale), pixelOf(top, impl_->scale));
}

void Window::setClientSize(int w, int h) {
    w = std::max(1, pixelOf(w, impl_->scale));
    h = std::max(1, pixelOf(h, impl_->scale));
    int nowW = 0, nowH = 0;
    SDL_GetWindowSize(impl_->sdl, &nowW, &nowH);
    if (w != nowW || h != nowH) SDL_SetWindowSize(impl_->sdl, w, h);
    impl_->syncSize();
}

void Window::minimize() {
    ++impl_->minimizeRequests;
    SDL_MinimizeWindow(impl_->sdl);
}

int Window::minimizeRequests() const { return impl_->minimizeRequests; }

namespace {

// Whether maximising is the window manager's business: an X11 manager that keeps to the desktop
// conventions, or a Wayland compositor (where a program cannot place its window anyway). On a
// plain X server, or SDL's headless drivers, the window does it itself.
bool managerMaximizes(SDL_Window* w) {
    if (sys::screenOverridden()) return false;  // tests: the screen is not the driver's
    const int x11 = detail::x11ManagerMaximizes(w);
    if (x11 >= 0) return x11 == 1;
    return detail::onWayland();
}

// Whether the manager shows the window maximised: its own record on X11, else SDL's.
bool shownMaximized(SDL_Window* w) {
    const int x11 = detail::x11ShownMaximized(w);
    if (x11 >= 0) return x11 == 1;
    return SDL_GetWindowFlags(w) & SDL_WINDOW_MAXIMIZED;
}

// Waits for the manager to answer a maximise or restore request: until it shows the window in the
// asked state and the size has changed from w0 x h0, or has shown that state for a moment without
// a size change (there may be nothing to change). False when it has not answered within a second.
// The events that come meanwhile stay queued for the loop.
bool awaitManager(SDL_Window* w, bool maximized, int w0, int h0) {
    const uint32_t start = SDL_GetTicks();
    bool inState = false;
    uint32_t since = 0;
    while (SDL_GetTicks() - start < 1000) {
        SDL_PumpEvents();
        if (shownMaximized(w) == maximized) {
            int cw = 0, ch = 0;
            SDL_GetWindowSize(w, &cw, &ch);
            if (cw != w0 || ch != h0) return true;
            if (!inState) since = SDL_GetTicks();
            inState = true;
            if (SDL_GetTicks() - since >= 100) return true;
        } else {
            inState = false;
        }
        SDL_Delay(2);
    }
    return false;
}

}  // namespace

void Window::maximize() {
    Impl& d = *impl_;
    if (managerMaximizes(d.sdl)) {
        // What the manager shows counts: it may have maximised or restored the window by itself.
        d.managerMaximized = shownMaximized(d.sdl);
        if (d.managerMaximized) {
            d.syncSize();
            return;
        }
        const int w0 = d.pixelW, h0 = d.pixelH;
        // Managers maximise only windows whose size may change; the window is fixed otherwise.
        SDL_SetWindowResizable(d.sdl, SDL_TRUE);
        SDL_MaximizeWindow(d.sdl);
        if (awaitManager(d.sdl, true, w0, h0)) {
            d.managerMaximized = true;
            d.syncSize();
            return;
        }
        // No answer: withdraw the request and do it here.
        SDL_RestoreWindow(d.sdl);
        SDL_SetWindowResizable(d.sdl, SDL_FALSE);
    }
    SDL_Rect area;
    if (!detail::workAreaPixels(SDL_GetWindowDisplayIndex(d.sdl), area)) return;
    area = detail::pointsOf(area, screenScale());  // screen pixels, as sys::workArea() turns them
    if (!d.maximized) {  // in points, as restore() gives it back
        d.normal.x = left();
        d.normal.y = top();
        d.normal.w = clientWidth();
        d.normal.h = clientHeight();
    }
    d.maximized = true;
    setPosition(area.x, area.y);
    setClientSize(area.w, area.h);
}

void Window::restore() {
    Impl& d = *impl_;
    if (isMinimized()) SDL_RestoreWindow(d.sdl);
    // The manager may also have maximised it on its own (a key of its own, say).
    if (d.managerMaximized || (!d.maximized && shownMaximized(d.sdl))) {
        const int w0 = d.pixelW, h0 = d.pixelH;
        SDL_RestoreWindow(d.sdl);
        awaitManager(d.sdl, false, w0, h0);
        SDL_SetWindowResizable(d.sdl, SDL_FALSE);
        d.managerMaximized = false;
        d.syncSize();
    }
    if (d.maximized) {
        d.maximized = false;
        setPosition(d.normal.x, d.normal.y);
        setClientSize(d.normal.w, d.normal.h);
    }
}

void Window::raiseAndFocus() {
    if (isMinimized()) SDL_RestoreWindow(impl_->sdl);
    SDL_RaiseWindow(impl_->sdl);
    SDL_SetWindowInputFocus(impl_->sdl);
    // A Wayland compositor raises a window only on a request it trusts, and may ignore this one:
    // then the window asks for the player's attention (the taskbar entry lights up) instead.
    if (detail::onWayland() && !(SDL_GetWindowFlags(impl_->sdl) & SDL_WINDOW_INPUT_FOCUS))
        SDL_FlashWindow(impl_->sdl, SDL_FLASH_UNTIL_FOCUSED);
}

bool Window::isMinimized() const { return SDL_GetWindowFlags(impl_->sdl) & SDL_WINDOW_MINIMIZED; }

void Window::setCursor(Cursor c) {
    static SDL_Cursor* cursors[2] = {};
    const int i = c == Cursor::SizeNWSE ? 1 : 0;
    if (!cursors[i]) cursors[i] = SDL_CreateSystemCursor(i ? SDL_SYSTEM_CURSOR_SIZENWSE : SDL_SYSTEM_CURSOR_ARROW);
    if (cursors[i]) SDL_SetCursor(cursors[i]);  // none without a display: the shape is still recorded
    impl_->cursor = c;
}

Cursor Window::cursor() const { return impl_->cursor; }

bool Window::canPlaceItself() const { return !detail::onWayland(); }

void Window::setMoveArea(std::function<bool(int x, int y)> moveArea) {
    Impl& d = *impl_;
    d.moveArea = std::move(moveArea);
    if (canPlaceItself()) return;
    SDL_HitTest test = [](SDL_Window*, const SDL_Point* p, void* data) {
        const Impl& d = *static_cast<Impl*>(data);
        return d.moveArea && d.moveArea(detail::pointerPointOf(p->x, d.scale), detail::pointerPointOf(p->y, d.scale))
                   ? SDL_HITTEST_DRAGGABLE
                   : SDL_HITTEST_NORMAL;
    };
    SDL_SetWindowHitTest(d.sdl, d.moveArea ? test : nullptr, &d);
}

// SDL queues the size-change event itself when the size changes behind the frame's back.
void Window::injectSystemResize(int w, int h) { SDL_SetWindowSize(impl_->sdl, std::max(1, w), std::max(1, h)); }

void Window::injectScaleChange(double s) {
    if (!detail::onWayland()) impl_->takeScale(s, 1);
}

Window* mainWindow() {
    for (Window* w : windows())
        if (!w->impl().dialog) return w;
    return nullptr;
}

// ---- shared with the event loop and the message boxes ----

namespace {

// While SDL looks for a display, the libraries it tries (Wayland's client library among them) write
// their own complaints to stderr, several lines for one missing display. The game says what is
// wrong itself, once: what they write is held back, and passed on only when a display was found.
class HeldBackStderr {
public:
    HeldBackStderr() {
        std::fflush(stderr);
        held_ = std::tmpfile();
        if (!held_) return;
        saved_ = dup(STDERR_FILENO);
        if (saved_ >= 0 && dup2(fileno(held_), STDERR_FILENO) < 0) putBack();
    }
    ~HeldBackStderr() {
        putBack();
        if (held_) std::fclose(held_);
    }
    HeldBackStderr(const HeldBackStderr&) = delete;
    HeldBackStderr& operator=(const HeldBackStderr&) = delete;

    void passOn() {
        if (!putBack()) return;
        std::rewind(held_);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, held_)) > 0;) std::fwrite(buffer, 1, n, stderr);
        std::fflush(stderr);
    }

private:
    // Gives stderr back; true when it had been taken.
    bool putBack() {
        if (saved_ < 0) return false;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        return true;
    }
    std::FILE* held_ = nullptr;
    int saved_ = -1;
};

}  // namespace

namespace detail {

SDL_Rect pointsOf(const SDL_Rect& pixels, double s) {
    // The whole points inside the pixels.
    const int x0 = int(std::ceil(pixels.x / s - 1e-9)), y0 = int(std::ceil(pixels.y / s - 1e-9));
    const int x1 = pointOf(pixels.x + pixels.w, s), y1 = pointOf(pixels.y + pixels.h, s);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool onWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "wayland";
}

void ensureVideo() {
    ensureEvents();
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    // A close request is the game's to answer; a card game must not keep the screen saver away;
    // the first click on an inactive window is a real click.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // We compose every frame ourselves: the plain window surface is all we need, and asking for an
    // accelerated one would start a GL renderer (a software one on most X servers) that costs a
    // tenth of a second before the first frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // At a large scale the frame and the window's surface are tens of megabytes, beyond what the
    // allocator keeps for reuse: every new window size (each grip step) would map fresh pages and
    // fault each one in. Kept in the heap, a new size reuses what the last one freed.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    // The window class the desktop entry names (StartupWMClass), so the menu, the taskbar and the
    // window switcher know the window as the game's, whatever the executable is called. SDL reads
    // it from the environment; a value the user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", WINDOW_CLASS, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", WINDOW_CLASS, 0);
    // Where there is a Wayland compositor the game is its native client, sharp at the output's
    // scale, and falls back to X11 only when the connection fails; a driver the player chose with
    // SDL_VIDEODRIVER decides (the environment comes before a hint).
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    if (waylandDisplay && *waylandDisplay) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
    HeldBackStderr libraryNoise;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Error(withTexts(tr("No display is available: %s"), {SDL_GetError()}));
    // With no display to reach, SDL falls back to a driver that draws nowhere: the game would run
    // with no window at all. Only the tests ask for such a driver by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error(tr("No display is available: the X server or the Wayland compositor cannot be reached"));
    }
    libraryNoise.passOn();
    tolerateStaleX11Windows();
}

SDL_Window* mainSdlWindow() {
    Window* w = mainWindow();
    return w ? w->impl().sdl : nullptr;
}

bool anyWindow() { return !windows().empty(); }
void markDialog(Window& w) { w.impl().dialog = true; }
Window* modalWindow() { return modal; }

void setModalWindow(Window* w) {
    modal = w;
    if (modal) {  // window managers keep it above the main window
        if (Window* m = mainWindow(); m && m != modal && m->isShown())
            SDL_SetWindowModalFor(modal->impl().sdl, m->impl().sdl);
        return;
    }
    for (Window* x : windows())
        if (std::exchange(x->impl().deferredClose, false)) x->injectCloseRequest();
}

}  // namespace detail

}  // namespace plat
