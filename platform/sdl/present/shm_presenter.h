// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Presenting on Wayland through shared-memory buffers of our own, attached to the window's surface
// at the window's pixel size: only the changed rectangles are copied into the buffer about to be
// shown and only they are damaged, so the compositor repaints no more than changed. No GL: a drag
// step costs the copy of a few card-sized rectangles, and no GL driver is loaded.
//
// The buffers talk to the compositor on an event queue of their own, so SDL's queue and its events
// are left as they are. The surface's buffer scale is SDL's to set: with SDL_WINDOW_ALLOW_HIGHDPI it
// sets the output's scale on the surface, GL or not, and its pixel size is our buffers' size.
#include <SDL.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/sdl/present/buffer_damage.h"
#include "platform/sdl/present/presenter.h"

struct wl_buffer;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_surface;

namespace plat::detail {

class ShmPresenter final : public Presenter {
public:
    // Null when the window is no Wayland window SDL tells us the surface of, or the compositor
    // offers no shared memory: another way must present then.
    static std::unique_ptr<ShmPresenter> create(SDL_Window* window);
    ~ShmPresenter() override;
    ShmPresenter(const ShmPresenter&) = delete;
    ShmPresenter& operator=(const ShmPresenter&) = delete;

    void resized(const Bitmap& frame, int pixelW, int pixelH) override;
    // The buffers keep what they hold; only the compositor must take the whole surface again.
    void screenLost() override { damageAll_ = true; }
    bool wantsWholeFrame() const override { return damageAll_ || !unsent_.empty(); }
    // At a whole scale the frame is composed straight into the buffer to be shown next: no copy of
    // the frame is kept, and a present copies nothing but what the buffer lacks from before.
    bool lendsFrame() const override { return pixels_.whole(); }
    bool prepare(Bitmap& frame, const std::vector<Rect>& toPaint) override;
    void present(const Bitmap& frame, const std::vector<Rect>& changed) override;

    // Called by the compositor's release event.
    void released(wl_buffer* b);

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        uint32_t* pixels = nullptr;
        // The mapping, unmapped when the buffer and every frame lent its pixels let it go.
        std::shared_ptr<void> memory;
        bool busy = false;  // the compositor holds it: not to be written
        std::chrono::steady_clock::time_point attached{};  // when it was last handed to the compositor
    };

    ShmPresenter(wl_display* display, wl_surface* surface) : display_(display), surface_(surface) {}
    bool bindShm();
    static void destroy(Buffer& b);
    // A buffer the compositor does not hold, made or waited for; -1 when none comes in time.
    int freeBuffer();
    bool addBuffer();
    // Destroys a buffer beyond two that has not been needed for a while.
    void letSpareGo(std::chrono::steady_clock::time_point now);
    // Reads and handles what the compositor has sent to our queue, waiting up to timeoutMs for it.
    void dispatch(int timeoutMs);
    void dropBuffers();

    wl_display* display_;
    wl_surface* surface_;
    wl_event_queue* queue_ = nullptr;
    wl_shm* shm_ = nullptr;
    std::vector<Buffer> buffers_;
    std::vector<Buffer> retired_;  // of an old size, destroyed when the compositor gives them back
    BufferDamage damage_;
    PixelFrame pixels_;
    int pixelW_ = 0, pixelH_ = 0;
    std::vector<Rect> unsent_;  // changed since the last commit (pixels): the compositor's damage
    bool takeWhole_ = true;     // the frame's size changed: all of it is new
    bool damageAll_ = true;     // the compositor must take the whole surface
    bool starved_ = false;      // the last wait for a release ran out: do not wait again until one comes
    int lent_ = -1;             // the buffer prepare() made the frame, to be shown by the next present
};

}  // namespace plat::detail
