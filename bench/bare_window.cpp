// SPDX-License-Identifier: GPL-3.0-or-later
// The floor a window costs: a bare SDL2 program that opens a borderless window in the middle of the
// screen (600 x 400, or the width and height given), fills it and waits to be ended. The start-up benchmark times it beside the
// game. On X11, like the game, it asks SDL for the plain window surface rather than a GL-backed one.
//
// On Wayland it draws as the game does there: the window is made hidden with SDL_WINDOW_ALLOW_HIGHDPI
// (the width and height are then the compositor's logical units, the buffer takes the output's
// pixels), shared memory is bound on an event queue of its own, and once shown the window gets one
// wl_shm buffer of its pixel size, filled, attached, damaged whole and committed. SDL has no window
// surface there without GL, and a renderer would load GL the game does not use.
#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr uint32_t FILL = 0xFF2E7D32;

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* shm = static_cast<wl_shm**>(data);
    if (!*shm && std::strcmp(interface, wl_shm_interface.name) == 0)
        *shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener REGISTRY_LISTENER{onGlobal, onGlobalRemove};

struct Wayland {
    wl_display* display = nullptr;
    wl_surface* surface = nullptr;
    wl_event_queue* queue = nullptr;
    wl_shm* shm = nullptr;
};

// The window's surface and the compositor's shared memory, bound while the window is still hidden.
bool bindShm(SDL_Window* window, Wayland& wl) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    wl.display = info.info.wl.display;
    wl.surface = info.info.wl.surface;
    if (!wl.display || !wl.surface || !(wl.queue = wl_display_create_queue(wl.display))) return false;
    // On a queue of our own, so that SDL's queue and events are left as they are.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(wl.display));
    if (!wrapped) return false;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), wl.queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    if (!registry) return false;
    wl_registry_add_listener(registry, &REGISTRY_LISTENER, &wl.shm);
    const bool answered = wl_display_roundtrip_queue(wl.display, wl.queue) >= 0;
    wl_registry_destroy(registry);
    return answered && wl.shm;
}

// One filled buffer of the window's pixel size on its surface.
bool presentShm(SDL_Window* window, const Wayland& wl) {
    int pw = 0, ph = 0;
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    if (pw <= 0 || ph <= 0) return false;
    const size_t bytes = size_t(pw) * size_t(ph) * 4;
    const int fd = memfd_create("bare-window", MFD_CLOEXEC);
    if (fd < 0) return false;
    wl_buffer* buffer = nullptr;
    if (ftruncate(fd, off_t(bytes)) == 0) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            auto* pixels = static_cast<uint32_t*>(p);
            for (size_t i = 0; i < size_t(pw) * size_t(ph); ++i) pixels[i] = FILL;
            wl_shm_pool* pool = wl_shm_create_pool(wl.shm, fd, int32_t(bytes));
            buffer = wl_shm_pool_create_buffer(pool, 0, pw, ph, pw * 4, WL_SHM_FORMAT_XRGB8888);
            wl_shm_pool_destroy(pool);
        }
    }
    close(fd);
    if (!buffer) return false;
    wl_surface_attach(wl.surface, buffer, 0, 0);
    wl_surface_damage(wl.surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(wl.surface);
    wl_display_flush(wl.display);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int w = argc > 2 ? std::atoi(argv[1]) : 600, h = argc > 2 ? std::atoi(argv[2]) : 400;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The game's choice of driver: Wayland where there is a compositor.
    if (const char* wd = std::getenv("WAYLAND_DISPLAY"); wd && *wd) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "wayland") {
        SDL_Window* window = SDL_CreateWindow("Bare Window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                              SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
        Wayland wl;
        if (!window || !bindShm(window, wl)) return 1;
        SDL_ShowWindow(window);
        if (!presentShm(window, wl)) return 1;
        // The compositor keeps the buffer for as long as the window shows: nothing to draw again.
        for (SDL_Event e; SDL_WaitEvent(&e);)
            if (e.type == SDL_QUIT) break;
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
    }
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
