// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting through a shared-memory image on X11 (see x11_shm_presenter.h).
#include "platform/sdl/present/x11_shm_presenter.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <bit>
#include <utility>

// Last: Xlib defines macros (None, Bool, Status) that must not reach the code above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace plat::detail {

struct X11ShmPresenter::Server {
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
};

struct X11ShmPresenter::Image {
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    uint32_t* pixels = nullptr;
    // Our mapping of the segment, let go once the image and every frame lent its pixels are gone.
    std::shared_ptr<void> memory;
};

namespace {

// The attach's answer, caught while the presenter waits for it: a server on another machine (or in
// another namespace) cannot reach the segment, and its error must not end the program. Other
// errors go on to the handler before.
struct AttachWatch {
    Display* display = nullptr;
    unsigned long request = 0;  // the attach's serial number
    bool failed = false;
    XErrorHandler previous = nullptr;
};
AttachWatch watch;

int onAttachError(Display* display, XErrorEvent* e) {
    if (display == watch.display && e->serial == watch.request) {
        watch.failed = true;
        return 0;
    }
    return watch.previous ? watch.previous(display, e) : 0;
}

// How the frame's 32-bit pixels lie in memory.
constexpr int HOST_ORDER = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

}  // namespace

std::unique_ptr<X11ShmPresenter> X11ShmPresenter::create(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto server = std::make_unique<Server>();
    server->display = info.info.x11.display;
    server->window = info.info.x11.window;
    Display* d = server->display;
    if (!d || !XShmQueryExtension(d)) return nullptr;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, server->window, &attributes) || !attributes.visual) return nullptr;
    const Visual* v = attributes.visual;
    if (v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF) return nullptr;
    server->visual = attributes.visual;
    server->depth = attributes.depth;
    XGCValues values{};
    values.graphics_exposures = False;
    server->gc = XCreateGC(d, server->window, GCGraphicsExposures, &values);
    if (!server->gc) return nullptr;
    std::unique_ptr<X11ShmPresenter> p(new X11ShmPresenter(std::move(server)));
    // The first image now, at the window's size: a server that refuses it leaves the window to the
    // window surface.
    SDL_GetWindowSizeInPixels(window, &p->pixelW_, &p->pixelH_);
    if (p->pixelW_ <= 0 || p->pixelH_ <= 0 || !p->makeImage()) return nullptr;
    return p;
}

X11ShmPresenter::X11ShmPresenter(std::unique_ptr<Server> server) : server_(std::move(server)) {}

X11ShmPresenter::~X11ShmPresenter() {
    dropImage();
    XFreeGC(server_->display, server_->gc);
    XFlush(server_->display);
}

bool X11ShmPresenter::makeImage() {
    dropImage();
    Display* d = server_->display;
    auto made = std::make_unique<Image>();
    XShmSegmentInfo& segment = made->segment;
    XImage* image = XShmCreateImage(d, server_->visual, unsigned(server_->depth), ZPixmap, nullptr, &segment,
                                    unsigned(pixelW_), unsigned(pixelH_));
    if (!image) return false;
    const auto discard = [&] {
        image->data = nullptr;  // not Xlib's to free
        XDestroyImage(image);
    };
    // The server reads the segment in its own byte order, which must be ours for the frame's pixels.
    if (image->bits_per_pixel != 32 || image->bytes_per_line != pixelW_ * 4 || image->byte_order != HOST_ORDER) {
        discard();
        return false;
    }
    const size_t bytes = size_t(image->bytes_per_line) * size_t(pixelH_);
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        discard();
        return false;
    }
    void* memory = shmat(segment.shmid, nullptr, 0);
    bool attached = memory != reinterpret_cast<void*>(-1);
    if (attached) {
        segment.shmaddr = image->data = static_cast<char*>(memory);
        segment.readOnly = False;
        watch = AttachWatch{d, NextRequest(d), false, XSetErrorHandler(onAttachError)};
        XShmAttach(d, &segment);
        XSync(d, False);
        XSetErrorHandler(watch.previous);
        attached = !watch.failed;
    }
    // Marked for removal at once: the segment goes when both sides have let it go, however the
    // program ends.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (memory != reinterpret_cast<void*>(-1)) shmdt(memory);
        discard();
        return false;
    }
    // Every pixel is composed into before the image is first put: its pages are mapped in at once
    // (see Bitmap::prefault). Only advice, which a kernel before 5.14 refuses.
    madvise(memory, bytes, MADV_POPULATE_WRITE);
    made->image = image;
    made->pixels = static_cast<uint32_t*>(memory);
    made->memory = std::shared_ptr<void>(memory, [](void* m) { shmdt(m); });
    image_ = std::move(made);
    lacking_ = true;
    putAll_ = true;
    return true;
}

void X11ShmPresenter::dropImage() {
    if (!image_) return;
    // The server lets go of the segment now; our mapping stays while a frame still shows it.
    XShmDetach(server_->display, &image_->segment);
    image_->image->data = nullptr;
    XDestroyImage(image_->image);
    image_.reset();
}

void X11ShmPresenter::resized(const Bitmap& frame, int pixelW, int pixelH) {
    pixels_.resize(frame, pixelW, pixelH);
    if (pixelW != pixelW_ || pixelH != pixelH_ || !image_) {
        pixelW_ = pixelW;
        pixelH_ = pixelH;
        makeImage();
    }
    putAll_ = true;
}

bool X11ShmPresenter::prepare(Bitmap& frame, const std::vector<Rect>& toPaint) {
    if (!lendsFrame() || frame.empty() || frame.pixelWidth() != pixelW_ || frame.pixelHeight() != pixelH_) return true;
    // The frame as last composed is its own pixels, before the first present or after a change of
    // size.
    if (std::as_const(frame).data() != image_->pixels) {
        lendBuffer(frame, pixels_, image_->pixels, image_->memory,
                   lacking_ ? std::vector<Rect>{{0, 0, pixelW_, pixelH_}} : std::vector<Rect>{}, toPaint);
        lacking_ = false;
    }
    return true;
}

void X11ShmPresenter::present(const Bitmap& frame, const std::vector<Rect>& changed) {
    if (frame.empty() || pixelW_ <= 0 || pixelH_ <= 0) return;
    std::vector<Rect> rects;
    for (const Rect& r : putAll_ ? std::vector<Rect>{{0, 0, frame.width(), frame.height()}} : changed)
        if (const Rect p = pixels_.onScreen(frame, r); !p.empty()) rects.push_back(p);
    const Bitmap& source = pixels_.pixels(frame);
    if (!image_) {
        putWithoutImage(source, rects);
        putAll_ = false;
        return;
    }
    // Composed into the image prepare() lent, unless a copy of the frame made it take pixels of its
    // own, or the frame is filtered down to the window's pixels: then the changes are copied in.
    if (source.data() != image_->pixels) {
        const Rect within{0, 0, std::min(pixelW_, source.pixelWidth()), std::min(pixelH_, source.pixelHeight())};
        for (const Rect& r : lacking_ ? std::vector<Rect>{within} : rects)
            copyRows(source, image_->pixels, pixelW_, r.intersect(within));
        lacking_ = false;
    }
    Display* d = server_->display;
    for (const Rect& r : rects)
        XShmPutImage(d, server_->window, server_->gc, image_->image, r.x, r.y, r.x, r.y, unsigned(r.w),
                     unsigned(r.h), False);
    // Once the server has answered it has read the image: the next frame may be composed into it.
    XSync(d, False);
    putAll_ = false;
}

void X11ShmPresenter::putWithoutImage(const Bitmap& pixels, const std::vector<Rect>& rects) {
    if (pixels.empty()) return;
    Display* d = server_->display;
    XImage* image = XCreateImage(d, server_->visual, unsigned(server_->depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(pixels.data())),
                                 unsigned(pixels.pixelWidth()), unsigned(pixels.pixelHeight()), 32,
                                 pixels.pixelWidth() * 4);
    if (!image) return;
    image->byte_order = HOST_ORDER;  // Xlib turns it into the server's as it sends it
    const Rect within{0, 0, std::min(pixelW_, pixels.pixelWidth()), std::min(pixelH_, pixels.pixelHeight())};
    for (const Rect& r : rects)
        if (const Rect p = r.intersect(within); !p.empty())
            XPutImage(d, server_->window, server_->gc, image, p.x, p.y, p.x, p.y, unsigned(p.w), unsigned(p.h));
    XSync(d, False);
    image->data = nullptr;  // the frame's
    XDestroyImage(image);
}

}  // namespace plat::detail
