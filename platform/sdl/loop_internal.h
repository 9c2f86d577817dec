// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window, the event loop and the message boxes share; not for the game.
#include <SDL.h>

#include "platform/window.h"

namespace plat::detail {

// event_loop.cpp: starts SDL's event queue and installs the loop's wake-up for postToUi.
void ensureEvents();

// window.cpp, but for dispatchEvent (input.cpp) and flushLayeredImages and presentWindows (compose.cpp)
void ensureVideo();                       // throws plat::Error when no video is available
void dispatchEvent(const SDL_Event& e);   // hands an SDL event to the window it belongs to
void flushLayeredImages();                // repaints every layered control's image that is not held
void presentWindows();
bool anyWindow();
// The whole points (at screen scale s) inside a rectangle of screen pixels.
SDL_Rect pointsOf(const SDL_Rect& pixels, double s);
void markDialog(Window& w);               // a message box: never the main window
SDL_Window* mainSdlWindow();              // the main window's SDL window, or nullptr
// While a modal window is set, pointer and keyboard input of every other window is dropped and
// their close requests wait until the modal window is gone.
Window* modalWindow();
void setModalWindow(Window* w);

// system.cpp: the work area of a display in screen pixels: the tests' override, else the whole
// overridden screen, else what the system says; false when it says nothing.
bool workAreaPixels(int display, SDL_Rect& out);
// system.cpp: screen pixels per unit of SDL's window coordinates: 1, or on Wayland the output's
// scale (the largest, as SDL sizes a new window's buffer by it).
double outputUnit();
// system.cpp: drops the hold outputUnit's probe kept on SDL's GL library (once a window exists).
void releaseProbeGl();
// system.cpp: the window's buffer told another unit (it went to an output of another scale).
void setOutputUnit(double unit);
// system.cpp: the scale chosen again, as at start-up, for a desktop that now asks for desktopScale
// (the player's override still first), fitted to the work area of the given display; sets it.
double rechooseScale(double desktopScale, int display);
// window.cpp: SDL runs on Wayland (ensureVideo chose it).
bool onWayland();

// signals.cpp: a termination signal has come and its close request has not yet taken it.
bool terminationSignalPending();

// system.cpp: the pointer's place in the window's client area asked of the X server now; false
// when the window is not an X11 one or the pointer is on another screen.
bool queryPointer(SDL_Window* w, int& x, int& y);
// system.cpp: the pointer buttons held now as the X server knows them (SDL_BUTTON_LMASK and the
// like), which a release that went to another program leaves SDL unaware of; false when the window
// is not an X11 one.
bool queryHeldButtons(SDL_Window* w, uint32_t& sdlMask);
// system.cpp: an X error about a window that no longer exists (a closed message box the server
// still hears of) is dropped instead of ending the program, as Xlib's default handler would.
void tolerateStaleX11Windows();
// system.cpp, X11 only: whether a window manager keeping to the desktop conventions runs and can
// maximise windows (1), or none does (0, a plain X server); -1 when the window is not an X11 one.
int x11ManagerMaximizes(SDL_Window* w);
// system.cpp, X11 only: whether the window manager shows the window maximised both ways (its
// _NET_WM_STATE); -1 when the window is not an X11 one.
int x11ShownMaximized(SDL_Window* w);
// system.cpp, X11 only: maps the window and waits up to `timeoutMs` for the X server to report it
// mapped (1) or not (0); -1 when the window is not an X11 one. SDL's own wait for the map has no
// end, and a window manager that drops the request would leave the game hung before its first frame.
int x11Map(SDL_Window* w, int timeoutMs);

}  // namespace plat::detail
