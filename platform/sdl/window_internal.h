// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window's pieces share, not for the game: the window's state and the helpers they all
// use. window.cpp holds the window and the window manager's side, input.cpp turns SDL's events into
// the controls' events, controls.cpp the controls, compose.cpp the frame, present/ puts it on screen.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/sdl/present/presenter.h"
#include "platform/window.h"

namespace plat {

struct Window::Impl {
    Window* self = nullptr;
    SDL_Window* sdl = nullptr;
    uint32_t id = 0;
    bool dialog = false;

    // The frame (compose.cpp) and the scale (window.cpp).
    Bitmap frame;      // composed at the draw scale
    // The window's coordinates per point: the screen scale, over the logical unit's pixels on Wayland.
    double scale = 1;
    int pixelW = 0, pixelH = 0;  // the client area in screen pixels
    std::vector<Rect> dirty;
    std::unique_ptr<detail::Presenter> presenter;

    // The window manager's side (window.cpp).
    Cursor cursor = Cursor::Default;
    bool deferredClose = false;
    bool maximized = false;         // maximize() filled the work area itself
    bool managerMaximized = false;  // the window manager maximised it on maximize()'s request
    int minimizeRequests = 0;
    SDL_Rect normal{};  // geometry before maximize(), in points
    std::function<bool(int, int)> moveArea;

    // Input (input.cpp).
    int pointerX = 0, pointerY = 0;
    unsigned held = 0;  // bit(button) for every button down
    Control* hover = nullptr;
    Control* capture = nullptr;
    Window::Press press;
    // Injected presses, counted into double-clicks as SDL counts real ones (per button).
    struct ClickCount {
        int64_t at = 0;
        int x = 0, y = 0, count = 0;
    } injected[4];

    // window.cpp
    // The frame takes the window's size; fromSystem: a size-change event, which the game hears of.
    void syncSize(bool fromSystem = false);
    // The desktop's scale for this window is now desktopScale (and a logical unit `unit` pixels):
    // the scale chosen anew, the window kept at its size in points, the frame composed anew.
    void takeScale(double desktopScale, double unit);

    // input.cpp
    bool blocked() const;
    MouseEvent eventFor(const Control* c, MouseButton b, int clicks = 1) const;
    Control* controlAt(int x, int y);
    void setHover(Control* c);
    void track(int x, int y);
    void pointerLost();
    bool releaseWentElsewhere() const;
    void mouseMove(int x, int y);
    void mouseDown(MouseButton b, int x, int y, int clicks);
    void mouseUp(MouseButton b, int x, int y, int clicks);
    void character(int ch);
    void key(SDL_Keycode sym, uint16_t mod);
    void closeRequest();
    void handle(const SDL_Event& e);
    void push(SDL_Event& e);
    void pushButton(uint32_t type, MouseButton b, int x, int y);
    int countClick(uint32_t type, MouseButton b, int x, int y);
    void pushKey(uint32_t type, SDL_Keycode sym, uint16_t mod);
};

namespace detail {

// Every window, in the order made (window.cpp).
std::vector<Window*>& windows();

// input.cpp: a control going away is no longer hovered or captured in any window.
void forgetControl(const Control* c);

template <class F, class... A>
void fire(const F& handler, A&&... args) {
    if (!handler) return;
    F copy = handler;  // the handler may replace itself or destroy its control
    copy(std::forward<A>(args)...);
}

// Screen pixels and points, at the screen scale s, for places and sizes: a pixel edge belongs to
// the point it lies in; a point starts at the first pixel edge inside it.
inline int pointOf(int pixel, double s) { return int(std::floor(pixel / s)); }
inline int pixelOf(int point, double s) { return int(std::ceil(point * s - 1e-9)); }
// The pointer: a pixel belongs to the point that covers its centre, so at a fractional scale a pixel
// split between two points goes to the one that holds most of it; a point's own pixel is the one at
// its middle. Both are the identity at scale 1.
inline int pointerPointOf(int pixel, double s) { return int(std::floor((pixel + 0.5) / s)); }
inline int pointerPixelOf(int point, double s) { return int(std::floor((point + 0.5) * s)); }

}  // namespace detail

}  // namespace plat
