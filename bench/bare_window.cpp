// SPDX-License-Identifier: GPL-3.0-or-later
// The floor a window costs: a bare SDL2 program that opens a borderless window in the middle of the
// screen (600 x 400, or the width and height given), fills it and waits to be ended. The start-up benchmark times it beside the
// game. Like the game, it asks SDL for the plain window surface rather than a GL-backed one.
#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
    const int w = argc > 2 ? std::atoi(argv[1]) : 600, h = argc > 2 ? std::atoi(argv[2]) : 400;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Bare Window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_BORDERLESS);
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x2E, 0x7D, 0x32));
    SDL_UpdateWindowSurface(window);
    for (SDL_Event e; SDL_WaitEvent(&e);) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(window);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
