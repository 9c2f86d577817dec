// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting through shared-memory buffers on Wayland (see shm_presenter.h).
#include "platform/sdl/present/shm_presenter.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <utility>

namespace plat::detail {

namespace {

// Three buffers at most: one on screen, one the compositor may still read, one to fill. Past that
// the compositor is behind, and we wait for it rather than take more memory.
constexpr size_t MAX_BUFFERS = 3;
// The third is needed only while frames come faster than the compositor gives buffers back (a
// drag, a deal); one not handed over for this long is let go (12.6 MB at 2x) until it is needed.
constexpr auto SPARE_KEPT = std::chrono::seconds(3);
// How long a present waits for the compositor to give a buffer back before it leaves the frame for
// the next present (the compositor may not repaint a window it does not show).
constexpr int RELEASE_WAIT_MS = 100;

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* shm = static_cast<wl_shm**>(data);
    if (!*shm && std::strcmp(interface, wl_shm_interface.name) == 0)
        *shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener REGISTRY_LISTENER{onGlobal, onGlobalRemove};

void onRelease(void* data, wl_buffer* buffer) { static_cast<ShmPresenter*>(data)->released(buffer); }

const wl_buffer_listener BUFFER_LISTENER{onRelease};

int64_t area(const Rect& r) { return r.empty() ? 0 : int64_t(r.w) * r.h; }

}  // namespace

std::unique_ptr<ShmPresenter> ShmPresenter::create(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    if (!info.info.wl.display || !info.info.wl.surface) return nullptr;
    std::unique_ptr<ShmPresenter> p(new ShmPresenter(info.info.wl.display, info.info.wl.surface));
    if (!p->bindShm()) return nullptr;
    return p;
}

bool ShmPresenter::bindShm() {
    // The registry on our own queue: its answers, and later the buffers' releases, reach only us.
    queue_ = wl_display_create_queue(display_);
    if (!queue_) return false;
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    if (!wrapped) return false;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue_);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    if (!registry) return false;
    wl_registry_add_listener(registry, &REGISTRY_LISTENER, &shm_);
    const bool answered = wl_display_roundtrip_queue(display_, queue_) >= 0;
    wl_registry_destroy(registry);
    return answered && shm_;
}

ShmPresenter::~ShmPresenter() {
    dropBuffers();
    for (Buffer& b : retired_) destroy(b);
    if (shm_) wl_shm_destroy(shm_);
    if (queue_) wl_event_queue_destroy(queue_);
    if (display_) wl_display_flush(display_);
}

void ShmPresenter::destroy(Buffer& b) {
    if (b.buffer) wl_buffer_destroy(b.buffer);
    b = Buffer{};  // the mapping goes with the last frame lent its pixels
}

void ShmPresenter::dropBuffers() {
    // A buffer the compositor still shows goes when it gives it back: destroyed now, the window
    // could show nothing until the next frame comes.
    for (Buffer& b : buffers_) {
        if (b.busy)
            retired_.push_back(b);
        else
            destroy(b);
    }
    buffers_.clear();
    lent_ = -1;
}

void ShmPresenter::released(wl_buffer* buffer) {
    for (Buffer& b : buffers_)
        if (b.buffer == buffer) {
            b.busy = false;
            starved_ = false;
            return;
        }
    for (auto it = retired_.begin(); it != retired_.end(); ++it)
        if (it->buffer == buffer) {
            destroy(*it);
            retired_.erase(it);
            return;
        }
}

void ShmPresenter::resized(const Bitmap& frame, int pixelW, int pixelH) {
    pixels_.resize(frame, pixelW, pixelH);
    if (pixelW != pixelW_ || pixelH != pixelH_) {
        dropBuffers();
        damage_.reset(pixelW, pixelH);
        pixelW_ = pixelW;
        pixelH_ = pixelH;
    }
    takeWhole_ = true;
    damageAll_ = true;
    unsent_.clear();
}

bool ShmPresenter::addBuffer() {
    const size_t bytes = size_t(pixelW_) * size_t(pixelH_) * 4;
    const int fd = memfd_create("tarvo-frame", MFD_CLOEXEC);
    if (fd < 0) return false;
    Buffer b;
    if (ftruncate(fd, off_t(bytes)) == 0) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            b.pixels = static_cast<uint32_t*>(p);
            b.memory = std::shared_ptr<void>(p, [bytes](void* q) { munmap(q, bytes); });
            wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, int32_t(bytes));
            // Our 0xAARRGGBB is XRGB8888 in memory; the window is opaque, so its alpha is not read.
            b.buffer = wl_shm_pool_create_buffer(pool, 0, pixelW_, pixelH_, pixelW_ * 4, WL_SHM_FORMAT_XRGB8888);
            wl_shm_pool_destroy(pool);
        }
    }
    close(fd);
    if (!b.buffer) {
        destroy(b);
        return false;
    }
    wl_buffer_add_listener(b.buffer, &BUFFER_LISTENER, this);
    buffers_.push_back(b);
    damage_.add();
    return true;
}

void ShmPresenter::dispatch(int timeoutMs) {
    while (wl_display_prepare_read_queue(display_, queue_) != 0) wl_display_dispatch_queue_pending(display_, queue_);
    wl_display_flush(display_);
    pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) > 0)
        wl_display_read_events(display_);  // SDL's events go to its queue, for it to handle
    else
        wl_display_cancel_read(display_);
    wl_display_dispatch_queue_pending(display_, queue_);
}

int ShmPresenter::freeBuffer() {
    // Of the buffers the compositor has given back, the one that lacks least.
    const auto pick = [this] {
        int best = -1;
        int64_t bestLack = 0;
        for (int i = 0; i < int(buffers_.size()); ++i) {
            if (buffers_[size_t(i)].busy) continue;
            int64_t lack = 0;
            for (const Rect& r : damage_.lacks(i)) lack += area(r);
            if (best < 0 || lack < bestLack) best = i, bestLack = lack;
        }
        return best;
    };
    dispatch(0);
    if (const int i = pick(); i >= 0) return i;
    if (buffers_.size() < MAX_BUFFERS && addBuffer()) return int(buffers_.size()) - 1;
    if (starved_) return -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(RELEASE_WAIT_MS);
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        dispatch(int(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
        if (const int i = pick(); i >= 0) return i;
    }
    starved_ = true;
    return -1;
}

bool ShmPresenter::prepare(Bitmap& frame, const std::vector<Rect>& toPaint) {
    lent_ = -1;
    if (!lendsFrame() || frame.empty() || frame.pixelWidth() != pixelW_ || frame.pixelHeight() != pixelH_) return true;
    const int i = freeBuffer();
    if (i < 0) return false;
    Buffer& b = buffers_[size_t(i)];
    // The frame as last composed is the buffer shown last, or the frame's own pixels before the
    // first present.
    if (std::as_const(frame).data() != b.pixels) lendBuffer(frame, pixels_, b.pixels, b.memory, damage_.lacks(i), toPaint);
    lent_ = i;
    return true;
}

void ShmPresenter::present(const Bitmap& frame, const std::vector<Rect>& changed) {
    // Composed into the buffer prepare() lent, unless a copy of the frame made it take pixels of its own.
    const bool lent = lent_ >= 0 && frame.data() == buffers_[size_t(lent_)].pixels;
    const int lentIndex = std::exchange(lent_, -1);
    if (frame.empty() || pixelW_ <= 0 || pixelH_ <= 0) return;
    for (const Rect& r : takeWhole_ ? std::vector<Rect>{{0, 0, frame.width(), frame.height()}} : changed)
        if (const Rect p = pixels_.onScreen(frame, r); !p.empty()) {
            damage_.changed(p);
            unsent_.push_back(p);
        }
    takeWhole_ = false;
    if (!damageAll_ && unsent_.empty()) return;
    // Without a free buffer the changes stay recorded, for the next present to bring.
    const int i = lent ? lentIndex : freeBuffer();
    if (i < 0) return;
    Buffer& b = buffers_[size_t(i)];
    if (!lent) {
        const Bitmap& source = pixels_.pixels(frame);
        const Rect within{0, 0, std::min(pixelW_, source.pixelWidth()), std::min(pixelH_, source.pixelHeight())};
        for (const Rect& lack : damage_.lacks(i)) copyRows(source, b.pixels, pixelW_, lack.intersect(within));
    }
    damage_.filled(i);
    wl_surface_attach(surface_, b.buffer, 0, 0);
    // Damage in buffer pixels needs a surface of version 4; an older one is told the whole surface.
    const bool inPixels = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >=
                          WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    if (damageAll_ || !inPixels)
        wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
    else
        for (const Rect& r : mergeRects(std::move(unsent_))) wl_surface_damage_buffer(surface_, r.x, r.y, r.w, r.h);
    wl_surface_commit(surface_);
    wl_display_flush(display_);
    b.busy = true;
    b.attached = std::chrono::steady_clock::now();
    unsent_.clear();
    damageAll_ = false;
    letSpareGo(b.attached);
}

void ShmPresenter::letSpareGo(std::chrono::steady_clock::time_point now) {
    if (buffers_.size() < MAX_BUFFERS) return;
    for (size_t i = 0; i < buffers_.size(); ++i) {
        Buffer& b = buffers_[i];
        if (b.busy || now - b.attached < SPARE_KEPT) continue;
        destroy(b);
        buffers_.erase(buffers_.begin() + long(i));
        damage_.remove(int(i));
        return;
    }
}

}  // namespace plat::detail
