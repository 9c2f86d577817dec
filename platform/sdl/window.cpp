// The window on SDL: a borderless SDL window whose client area is composed on the CPU from the
// control tree into frame() and put on screen through the window surface, invalidated areas only.
// Input is routed the way desktop toolkits do it: the deepest visible control under the pointer,
// pointer capture from a press until every button is up, enter/leave as the pointer crosses
// controls, a hook that sees every press first.
//
// Controls, sizes and positions are in points. The frame is composed at the draw scale (a whole
// number of pixels per point); at a fractional screen scale it is filtered down to the window's
// pixels with an area filter as it goes on screen. Pointer pixels become points here.
#include "platform/window.h"

#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string_view>
#include <utility>

#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/scale.h"
#include "platform/sdl/bitmap_surface.h"
#include "platform/sdl/loop_internal.h"
#include "platform/system.h"
#include "platform/text.h"

namespace plat {

namespace {

constexpr uint32_t BACKGROUND = 0xFF000000;
constexpr const char* WINDOW_CLASS = "tarvo-solitaire";
constexpr size_t MAX_DIRTY = 32;  // beyond this many separate areas, one bounding box is cheaper

// Never destroyed: controls and windows held in static storage may outlive any other static.
std::vector<Window*>& windows() {
    static auto* list = new std::vector<Window*>;
    return *list;
}
Window* modal = nullptr;

template <class F, class... A>
void fire(const F& handler, A&&... args) {
    if (!handler) return;
    F copy = handler;  // the handler may replace itself or destroy its control
    copy(std::forward<A>(args)...);
}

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

void paintTree(Control& c, Bitmap& target, int ox, int oy, const Rect& clip) {
    if (!c.visible()) return;
    const Rect box = clip.intersect({ox, oy, c.width(), c.height()});
    if (box.empty()) return;
    c.paint(target, ox, oy, box);
    for (Control* child : c.children()) paintTree(*child, target, ox + child->left(), oy + child->top(), box);
}

// The window areas that opaque controls paint over whole, each within its parents' boxes; only
// large ones, the few worth not filling behind.
void collectCovers(Control& c, int ox, int oy, const Rect& box, std::vector<Rect>& out) {
    if (!c.visible()) return;
    const Rect area = box.intersect({ox, oy, c.width(), c.height()});
    if (area.empty()) return;
    if (c.opaque() && int64_t(area.w) * area.h >= 16384) out.push_back(area);
    for (Control* child : c.children()) collectCovers(*child, ox + child->left(), oy + child->top(), area, out);
}

// r less the covers, as rectangles that do not overlap.
std::vector<Rect> uncovered(const Rect& r, const std::vector<Rect>& covers) {
    std::vector<Rect> parts{r};
    for (const Rect& c : covers) {
        std::vector<Rect> next;
        for (const Rect& p : parts) {
            const Rect i = p.intersect(c);
            if (i.empty()) {
                next.push_back(p);
                continue;
            }
            const Rect pieces[] = {{p.x, p.y, p.w, i.y - p.y},                          // above
                                   {p.x, i.bottom(), p.w, p.bottom() - i.bottom()},     // below
                                   {p.x, i.y, i.x - p.x, i.h},                          // left
                                   {i.right(), i.y, p.right() - i.right(), i.h}};       // right
            for (const Rect& q : pieces)
                if (!q.empty()) next.push_back(q);
        }
        parts = std::move(next);
    }
    return parts;
}

template <class F>
void forEachControl(Control& c, const F& f) {
    f(c);
    for (Control* child : c.children()) forEachControl(*child, f);
}

// Screen pixels and points, at the screen scale s: a pixel belongs to the point it lies in; a point
// starts at the first pixel inside it.
int pointOf(int pixel, double s) { return int(std::floor(pixel / s)); }
int pixelOf(int point, double s) { return int(std::ceil(point * s - 1e-9)); }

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

struct Window::Impl {
    Window* self = nullptr;
    SDL_Window* sdl = nullptr;
    uint32_t id = 0;
    bool dialog = false;
    Bitmap frame;      // composed at the draw scale
    double scale = 1;  // screen pixels per point
    int pixelW = 0, pixelH = 0;  // the client area in screen pixels
    Bitmap screen;     // at a fractional scale: the frame filtered down to the window's pixels
    AreaFilter filter;
    std::vector<Rect> dirty;
    bool uploadAll = true;  // the window surface lost or never had the frame
    Cursor cursor = Cursor::Default;
    int pointerX = 0, pointerY = 0;
    unsigned held = 0;  // bit(button) for every button down
    Control* hover = nullptr;
    Control* capture = nullptr;
    bool deferredClose = false;
    bool maximized = false;         // maximize() filled the work area itself
    bool managerMaximized = false;  // the window manager maximised it on maximize()'s request
    int minimizeRequests = 0;
    SDL_Rect normal{};  // geometry before maximize()
    std::function<bool(int, int)> moveArea;
    Window::Press press;
    // Injected presses, counted into double-clicks as SDL counts real ones (per button).
    struct ClickCount {
        int64_t at = 0;
        int x = 0, y = 0, count = 0;
    } injected[4];

    bool blocked() const { return modal && modal != self; }

    // The frame takes the window's size; fromSystem: a size-change event, which the game hears of.
    void syncSize(bool fromSystem = false) {
        int pw = 0, ph = 0;
        SDL_GetWindowSize(sdl, &pw, &ph);
        if (pw == pixelW && ph == pixelH && !frame.empty()) return;
        pixelW = pw;
        pixelH = ph;
        const int w = std::max(1, int(std::lround(pw / scale))), h = std::max(1, int(std::lround(ph / scale)));
        frame.setSizeForOverwrite(w, h, frame.empty() ? drawScale() : frame.scale());  // painted whole at the next present
        if (frame.pixelWidth() != pw || frame.pixelHeight() != ph) {
            screen.setSizeForOverwrite(pw, ph, 1);
            filter = AreaFilter(frame.pixelWidth(), frame.pixelHeight(), pw, ph);
        } else {
            screen = Bitmap();
        }
        dirty.clear();
        uploadAll = true;
        self->root().setBounds(0, 0, w, h);
        self->invalidate({0, 0, w, h});
        if (fromSystem) fire(self->onResized);
    }

    MouseEvent eventFor(const Control* c, MouseButton b, int clicks = 1) const {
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

    Control* controlAt(int x, int y) { return deepestAt(&self->root(), x, y); }

    void setHover(Control* c) {
        if (c == hover) return;
        Control* old = hover;
        hover = c;
        if (old) fire(old->onMouseLeave);
        if (c && hover == c) fire(c->onMouseEnter);
    }

    // Enter/leave follow the pointer even while a control has the capture, as on desktops.
    void track(int x, int y) {
        pointerX = x;
        pointerY = y;
        setHover(controlAt(x, y));
    }

    // The buttons the window holds went up where it never heard of it, or will: another program
    // took the pointer's grab or the keyboard focus. Nothing stays held or captured, and the game
    // hears of it (a drag it started would otherwise wait for that release for ever).
    void pointerLost() {
        held = 0;
        capture = nullptr;
        fire(self->onPointerLost);
    }

    // A button the window holds is up by the X server's record and its release is not on its way
    // to us: it went to another program that took the grab. Asked only while a button is held.
    bool releaseWentElsewhere() const {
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

    void mouseMove(int x, int y) {
        if (releaseWentElsewhere()) pointerLost();
        track(x, y);
        if (Control* target = capture ? capture : hover) fire(target->onMouseMove, eventFor(target, MouseButton::None));
    }

    void mouseDown(MouseButton b, int x, int y, int clicks) {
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

    void mouseUp(MouseButton b, int x, int y, int clicks) {
        track(x, y);
        held &= ~bit(b);
        Control* target = capture ? capture : controlAt(x, y);
        if (!held) capture = nullptr;  // released before the handler runs: it may pause and see moves
        if (target) fire(target->onMouseUp, eventFor(target, b, clicks));
    }

    void character(int ch) { fire(self->onChar, ch); }

    void key(SDL_Keycode sym, uint16_t mod) {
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

    void closeRequest() {
        if (blocked()) {
            deferredClose = true;
            return;
        }
        // A close that would wait for a release which already went elsewhere must not wait for ever.
        if (releaseWentElsewhere()) pointerLost();
        fire(self->onCloseRequest);
    }

    void handle(const SDL_Event& e) {
        if (blocked() && isInput(e.type)) {
            // Dropped, but a button let go must not stay held (or keep a capture) afterwards.
            if (e.type == SDL_MOUSEBUTTONUP) {
                held &= ~bit(buttonOf(e.button.button));
                if (!held) capture = nullptr;
            }
            return;
        }
        switch (e.type) {
        case SDL_MOUSEMOTION: mouseMove(pointOf(e.motion.x, scale), pointOf(e.motion.y, scale)); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const MouseButton b = buttonOf(e.button.button);
            if (b == MouseButton::None) break;
            const int clicks = std::max(1, int(e.button.clicks));
            const int x = pointOf(e.button.x, scale), y = pointOf(e.button.y, scale);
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
            case SDL_WINDOWEVENT_RESTORED: uploadAll = true; break;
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

    // The window pixels a frame rectangle (points) lands on, filtered down first at a fractional scale.
    Rect onScreen(const Rect& r) {
        const int s = frame.scale();
        if (screen.empty()) return Rect{r.x * s, r.y * s, r.w * s, r.h * s}.intersect({0, 0, pixelW, pixelH});
        const Rect out = filter.reach({r.x * s, r.y * s, r.w * s, r.h * s});
        if (!out.empty()) filter.apply(frame, screen, out);
        return out;
    }

    void upload(const std::vector<Rect>& rects) {
        SDL_Surface* target = SDL_GetWindowSurface(sdl);
        if (!target || frame.empty()) return;
        std::vector<Rect> pixels;
        for (const Rect& r : uploadAll ? std::vector<Rect>{{0, 0, frame.width(), frame.height()}} : rects)
            if (const Rect p = onScreen(r); !p.empty()) pixels.push_back(p);
        const SurfacePtr src = surfaceOver(screen.empty() ? frame : screen);
        if (!src) return;
        SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_NONE);
        std::vector<SDL_Rect> done;
        for (const Rect& r : pixels) {
            SDL_Rect from{r.x, r.y, r.w, r.h}, to = from;
            if (SDL_BlitSurface(src.get(), &from, target, &to) == 0) done.push_back(to);
        }
        if (!done.empty()) SDL_UpdateWindowSurfaceRects(sdl, done.data(), int(done.size()));
        uploadAll = false;
    }

    void push(SDL_Event& e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }

    void pushButton(uint32_t type, MouseButton b, int x, int y) {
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
    int countClick(uint32_t type, MouseButton b, int x, int y) {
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

    void pushKey(uint32_t type, SDL_Keycode sym, uint16_t mod) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        e.key.keysym.mod = mod;
        push(e);
    }
};

// ---- Control ----

Control::Control(Control* parent) : parent_(parent) {
    if (parent_) parent_->children_.push_back(this);
}

Control::~Control() {
    invalidate();
    for (Window* w : windows()) {
        Window::Impl& d = w->impl();
        if (d.hover == this) d.hover = nullptr;
        if (d.capture == this) d.capture = nullptr;
    }
    for (Control* c : children_) c->parent_ = nullptr;
    if (parent_) std::erase(parent_->children_, this);
}

void Control::setBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    invalidate();
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    invalidate();
    visible_ = v;
    invalidate();
}

void Control::bringToFront() {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    list.push_back(this);
    invalidate();
}

Window* Control::window() const {
    const Control* c = this;
    while (c->parent_) c = c->parent_;
    return c->owner_;
}

int Control::windowX() const { return left_ + (parent_ ? parent_->windowX() : 0); }
int Control::windowY() const { return top_ + (parent_ ? parent_->windowY() : 0); }
bool Control::shown() const { return visible_ && (!parent_ || parent_->shown()); }

void Control::invalidate() {
    Window* w = window();
    if (w && shown()) w->invalidate({windowX(), windowY(), width_, height_});
}

void Control::paint(Bitmap&, int, int, const Rect&) {}

void Panel::paint(Bitmap& target, int ox, int oy, const Rect& clip) {
    const uint8_t a = alphaOf(colour);
    if (a == 255) {
        target.fillRect(clip, colour);
    } else if (a > 0) {
        const Bitmap dot(1, 1, colour);
        target.drawStretched(dot, {double(ox), double(oy), double(ox + width()), double(oy + height())},
                             Filter::Nearest, true, &clip);
    }
}

void ImageControl::setPicture(Bitmap picture) {
    picture_ = std::move(picture);
    // One AND over every pixel rather than a test of each: it runs on vector lanes, and the splash
    // is checked before the first frame.
    const uint32_t* px = picture_.data();
    const uint32_t all = std::reduce(px, px + size_t(picture_.pixelWidth()) * size_t(picture_.pixelHeight()), ~0u,
                                     std::bit_and<uint32_t>());
    opaque_ = !picture_.empty() && alphaOf(all) == 255;
    setFit(fit_);
    invalidate();
}

void ImageControl::setFit(Fit f) {
    fit_ = f;
    middle_ = Bitmap();
    if (fit_ == Fit::SpreadMiddle && !picture_.empty()) {
        middle_.setSize(1, picture_.height(), 0, picture_.scale());
        middle_.copyRect(picture_, {picture_.width() / 2, 0, 1, picture_.height()}, 0, 0);
    }
    invalidate();
}

void ImageControl::paint(Bitmap& target, int ox, int oy, const Rect& clip) {
    if (picture_.empty()) return;
    const int pw = picture_.width(), ph = picture_.height();
    if (pw == width() && ph == height() && opaque_) {  // a plain copy: the splash's first frame
        const Rect r = clip.intersect({ox, oy, pw, ph});
        if (!r.empty()) target.copyRect(picture_, {r.x - ox, r.y - oy, r.w, r.h}, r.x, r.y);
    } else if (pw == width() && ph == height()) {
        target.drawBlended(picture_, {0, 0, width(), height()}, ox, oy, 255, &clip);
    } else if (fit_ == Fit::SpreadMiddle && ph == height() && pw < width()) {
        const int left = pw / 2, right = pw - left;
        target.drawBlended(picture_, {0, 0, left, ph}, ox, oy, 255, &clip);
        target.drawBlended(picture_, {left, 0, right, ph}, ox + width() - right, oy, 255, &clip);
        // One column repeated: each pixel is the column's own, unscaled.
        target.drawStretched(middle_, {double(ox + left), double(oy), double(ox + width() - right), double(oy + ph)},
                             Filter::Nearest, true, &clip);
    } else {
        target.drawStretched(picture_, {double(ox), double(oy), double(ox + width()), double(oy + height())},
                             Filter::Bilinear, true, &clip);
    }
}

void Label::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    stale_ = true;
    invalidate();
}

void Label::setFont(const FontSpec& f) {
    if (f.family == font_.family && f.pixelHeight == font_.pixelHeight && f.bold == font_.bold) return;
    font_ = f;
    stale_ = true;
    invalidate();
}

void Label::setColour(uint32_t rgb) {
    if (rgb == colour_) return;
    colour_ = rgb;
    stale_ = true;
    invalidate();
}

void Label::setAlign(Align a) {
    if (a == align_) return;
    align_ = a;
    invalidate();
}

void Label::paint(Bitmap& target, int ox, int oy, const Rect& clip) {
    if (stale_) {
        rendered_ = text_.empty() ? Bitmap() : renderText(font_, text_, colour_);
        stale_ = false;
    }
    if (rendered_.empty()) return;
    const int spare = width() - rendered_.width();
    const int x = align_ == Align::Left ? 0 : align_ == Align::Centre ? spare / 2 : spare;
    target.drawBlended(rendered_, {0, 0, rendered_.width(), rendered_.height()}, ox + x, oy, 255, &clip);
}

LayeredControl::LayeredControl(Control* parent) : Control(parent) {
    image_.setPresentHook([this](const std::vector<Rect>& rects) {
        Window* w = window();
        if (!w || !shown()) return;
        const Rect box{windowX(), windowY(), width(), height()};
        for (const Rect& r : rects) w->invalidate(box.intersect({box.x + r.x, box.y + r.y, r.w, r.h}));
    });
}

bool LayeredControl::opaque() const {
    const Bitmap& f = image_.frame();
    return f.width() >= width() && f.height() >= height();
}

void LayeredControl::paint(Bitmap& target, int ox, int oy, const Rect& clip) {
    const Bitmap& f = image_.frame();
    const Rect src = Rect{clip.x - ox, clip.y - oy, clip.w, clip.h}.intersect({0, 0, f.width(), f.height()});
    if (!src.empty()) target.copyRect(f, src, ox + src.x, oy + src.y);
}

// ---- Window ----

Window::Window(const std::string& title)
    : Window(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480) {}

Window::Window(const std::string& title, int left, int top, int width, int height)
    : impl_(std::make_unique<Impl>()), root_(std::make_unique<Control>(nullptr)) {
    detail::ensureVideo();
    Impl& d = *impl_;
    d.self = this;
    d.scale = screenScale();
    const auto placed = [&](int v) { return SDL_WINDOWPOS_ISCENTERED(v) || SDL_WINDOWPOS_ISUNDEFINED(v) ? v : pixelOf(v, d.scale); };
    d.sdl = SDL_CreateWindow(title.c_str(), placed(left), placed(top), std::max(1, pixelOf(width, d.scale)),
                             std::max(1, pixelOf(height, d.scale)), SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!d.sdl) throw Error(std::string("The window cannot be created: ") + SDL_GetError());
    d.id = SDL_GetWindowID(d.sdl);
    root_->owner_ = this;
    windows().push_back(this);
    d.syncSize();
}

Window::~Window() {
    std::erase(windows(), this);
    if (modal == this) modal = nullptr;
    root_->owner_ = nullptr;
    SDL_DestroyWindow(impl_->sdl);
}

void Window::setIcon(const Bitmap& icon) {
    if (icon.empty()) return;
    if (const SurfacePtr s = surfaceOver(icon)) SDL_SetWindowIcon(impl_->sdl, s.get());
}

void Window::show() {
    // X11 maps a window where it was created, whatever place was asked for while it was hidden;
    // SDL learns the real place when the window's surface is made, and we move it back.
    const int x = left(), y = top();
    SDL_ShowWindow(impl_->sdl);
    SDL_GetWindowSurface(impl_->sdl);
    if (left() != x || top() != y) setPosition(x, y);
    impl_->uploadAll = true;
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
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "wayland";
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
    const int display = SDL_GetWindowDisplayIndex(d.sdl);
    if (sys::screenOverridden())
        area = {0, 0, sys::screenWidth(), sys::screenHeight()};  // in points already
    else if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0)
        return;
    else
        area = detail::pointsOf(area, d.scale);
    if (!d.maximized) {
        SDL_GetWindowPosition(d.sdl, &d.normal.x, &d.normal.y);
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
    x = pointOf(px, impl_->scale);
    y = pointOf(py, impl_->scale);
    return true;
}

bool Window::canPlaceItself() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::string_view(driver) != "wayland";
}

void Window::setMoveArea(std::function<bool(int x, int y)> moveArea) {
    Impl& d = *impl_;
    d.moveArea = std::move(moveArea);
    if (canPlaceItself()) return;
    SDL_HitTest test = [](SDL_Window*, const SDL_Point* p, void* data) {
        const Impl& d = *static_cast<Impl*>(data);
        return d.moveArea && d.moveArea(pointOf(p->x, d.scale), pointOf(p->y, d.scale)) ? SDL_HITTEST_DRAGGABLE
                                                                                      : SDL_HITTEST_NORMAL;
    };
    SDL_SetWindowHitTest(d.sdl, d.moveArea ? test : nullptr, &d);
}

void Window::warpPointer(int x, int y) {
    Impl& d = *impl_;
    if (x == d.pointerX && y == d.pointerY) return;  // moving to where it is reports no move anywhere
    d.pointerX = x;
    d.pointerY = y;
    SDL_WarpMouseInWindow(d.sdl, pixelOf(x, d.scale), pixelOf(y, d.scale));
}

const Bitmap& Window::frame() const { return impl_->frame; }

void Window::present() {
    Impl& d = *impl_;
    if (d.dirty.empty() && !d.uploadAll) return;
    const std::vector<Rect> rects = std::move(d.dirty);
    d.dirty.clear();
    std::vector<Rect> covers;
    collectCovers(*root_, 0, 0, {0, 0, d.frame.width(), d.frame.height()}, covers);
    for (const Rect& r : rects) {
        for (const Rect& bare : uncovered(r, covers)) d.frame.fillRect(bare, BACKGROUND);
        paintTree(*root_, d.frame, 0, 0, r);
    }
    if (isShown()) d.upload(rects);
}

void Window::invalidate(Rect r) {
    Impl& d = *impl_;
    r = r.intersect({0, 0, d.frame.width(), d.frame.height()});
    if (r.empty()) return;
    for (size_t i = 0; i < d.dirty.size();) {  // merge overlapping areas so nothing is painted twice
        if (d.dirty[i].intersect(r).empty()) {
            ++i;
        } else {
            r = r.unite(d.dirty[i]);
            d.dirty.erase(d.dirty.begin() + long(i));
            i = 0;
        }
    }
    d.dirty.push_back(r);
    if (d.dirty.size() > MAX_DIRTY) {
        Rect all;
        for (const Rect& x : d.dirty) all = all.unite(x);
        d.dirty = {all};
    }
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

// SDL queues the size-change event itself when the size changes behind the frame's back.
void Window::injectSystemResize(int w, int h) { SDL_SetWindowSize(impl_->sdl, std::max(1, w), std::max(1, h)); }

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
    HeldBackStderr libraryNoise;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Error(std::string("No display is available: ") + SDL_GetError());
    // With no display to reach, SDL falls back to a driver that draws nowhere: the game would run
    // with no window at all. Only the tests ask for such a driver by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("No display is available: the X server or the Wayland compositor cannot be reached");
    }
    libraryNoise.passOn();
    tolerateStaleX11Windows();
}

SDL_Window* mainSdlWindow() {
    Window* w = mainWindow();
    return w ? w->impl().sdl : nullptr;
}

void dispatchEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {  // a signal or the session ending: the main window's close request
        Window* main = mainWindow();
        if (main) main->impl().closeRequest();
        // At a logout nobody may be there to answer an open box: it ends as if closed, and the
        // close request waiting behind it runs (the game would otherwise wait for the kill).
        if (modal && modal != main && terminationSignalPending()) modal->impl().closeRequest();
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

void flushLayeredImages() {
    for (Window* w : windows())
        forEachControl(w->root(), [](Control& c) {
            if (auto* l = dynamic_cast<LayeredControl*>(&c); l && l->image().pendingRepaint() && !l->image().held())
                l->image().repaint();
        });
}

void presentWindows() {
    for (Window* w : std::vector<Window*>(windows())) w->present();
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
