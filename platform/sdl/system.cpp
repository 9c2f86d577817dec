// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/error.h"
#include "platform/scale.h"
#include "platform/sdl/loop_internal.h"

// Last: Xlib defines macros (None, Bool, Status) that must not reach the code above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

extern char** environ;

namespace plat {
namespace {

// The X display and window of an SDL window; false for another video driver or no window.
bool x11Of(SDL_Window* w, Display*& display, ::Window& window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
}

}  // namespace
}  // namespace plat

namespace plat::sys {
namespace {

// Test seams. The game asks these from the UI thread only.
int screenWidthOverride = -1, screenHeightOverride = -1;
std::optional<WorkArea> workAreaOverride;  // in screen pixels
int colourDepthOverride = -1;
int logicalDpiOverride = -1;
bool documentsOverridden = false;
std::optional<std::string> documentsOverride;
bool recordOnly = false;
std::string lastTarget, lastProgram;

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    return text.str();
}

std::string trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

// Calls fn on each line of text.
template <typename Fn>
void forEachLine(const std::string& text, Fn fn) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) fn(std::string_view(line));
}

// home joined with a relative tail, without doubling the separator.
std::string underHome(std::string home, std::string_view tail) {
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    if (home == "/") home.clear();
    return home + std::string(tail);
}

std::string passwdHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd record{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &record, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

bool videoStarted() {
    try {
        plat::detail::ensureVideo();
        return true;
    } catch (const plat::Error&) {
        return false;
    }
}

bool desktopMode(SDL_DisplayMode& mode) {
    // The screen facts may be asked before the window exists, so bring up video here when needed,
    // the same way the window does (its hints must be set before video starts).
    if (!videoStarted() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    // Wayland gives the compositor's logical units; the screen's facts are in pixels.
    if (const double unit = plat::detail::outputUnit(); unit != 1) {
        mode.w = int(mode.w * unit);
        mode.h = int(mode.h * unit);
    }
    return true;
}

// The main window's own X connection; null when it has none.
Display* mainXDisplay() {
    Display* own = nullptr;
    ::Window window = 0;
    return x11Of(plat::detail::mainSdlWindow(), own, window) ? own : nullptr;
}

// Runs fn with the X display: the main window's own connection when it has one (a second one costs
// a round of handshakes before the first frame), else the one DISPLAY names; false without either.
template <typename Fn>
bool withXDisplay(Fn fn) {
    if (Display* own = mainXDisplay()) {
        fn(own);
        return true;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    fn(display);
    XCloseDisplay(display);
    return true;
}

bool spawn(const std::string& program, const std::string& argument) {
    lastProgram = program;
    lastTarget = argument;
    if (recordOnly) return true;
    if (program.empty()) return false;

    std::string programCopy = program, argumentCopy = argument;
    char* argv[] = {programCopy.data(), argumentCopy.data(), nullptr};
    // The child starts with a clean signal state whatever our threads have blocked or ignored.
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;
    // Nobody waits for the child, but it must not linger as a zombie: reap it in the background.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

namespace detail {

std::optional<std::string> documentsDirFromUserDirs(const std::string& text, const std::string& home) {
    constexpr std::string_view KEY = "XDG_DOCUMENTS_DIR";
    std::optional<std::string> value;
    forEachLine(text, [&](std::string_view line) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line.substr(start, KEY.size()) != KEY) return;
        line.remove_prefix(start + KEY.size());
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string_view::npos || line[at] != '=') return;
        at = line.find_first_not_of(" \t", at + 1);
        std::string v;
        if (at != std::string_view::npos && line[at] == '"') {
            bool closed = false;
            for (++at; at < line.size(); ++at) {
                if (line[at] == '\\' && at + 1 < line.size()) {
                    v += line[++at];
                } else if (line[at] == '"') {
                    closed = true;
                    break;
                } else {
                    v += line[at];
                }
            }
            if (!closed) return;
        } else if (at != std::string_view::npos) {
            const size_t end = line.find_first_of(" \t#", at);
            v = std::string(line.substr(at, end == std::string_view::npos ? end : end - at));
        }
        value = v;  // as in the shell, the last assignment counts
    });
    if (!value) return std::nullopt;
    if (*value == "$HOME") return underHome(home, "");
    if (value->starts_with("$HOME/")) return underHome(home, std::string_view(*value).substr(5));
    if (value->starts_with("/")) return value;
    return std::nullopt;  // relative, or naming some other variable
}

std::optional<std::string> documentsFolderFor(const char* home, const char* configHome) {
    if (!home || !*home) return std::nullopt;
    const std::string configDir =
        configHome && configHome[0] == '/' ? std::string(configHome) : underHome(home, "/.config");
    if (auto dir = documentsDirFromUserDirs(readWholeFile(configDir + "/user-dirs.dirs"), home)) return dir;
    return underHome(home, "/Documents");
}

std::optional<int> xftDpiFromResources(const std::string& resources) {
    std::optional<int> dpi;
    forEachLine(resources, [&](std::string_view line) {
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != "Xft.dpi") return;
        const std::string value = trimmed(line.substr(colon + 1));
        double number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec != std::errc() || end != value.data() + value.size() || !(number >= 1 && number <= 10000)) return;
        dpi = int(std::lround(number));
    });
    return dpi;
}

bool inputDevicesListMouse(const std::string& text) {
    bool found = false;
    forEachLine(text, [&](std::string_view line) {
        if (!line.starts_with("H: Handlers=")) return;
        std::istringstream handlers{std::string(line.substr(12))};
        for (std::string h; handlers >> h;)
            if (h.size() > 5 && h.starts_with("mouse") &&
                h.find_first_not_of("0123456789", 5) == std::string::npos)
                found = true;
    });
    return found;
}

}  // namespace detail

std::optional<std::string> documentsFolder() {
    if (documentsOverridden) return documentsOverride;
    const char* home = getenv("HOME");
    std::string fromPasswd;
    if (!home || !*home) {
        fromPasswd = passwdHome();
        home = fromPasswd.c_str();
    }
    return detail::documentsFolderFor(home, getenv("XDG_CONFIG_HOME"));
}

bool directoryExists(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool createDirectory(const std::string& path) {
    return mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && directoryExists(path));
}

bool fileExists(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> regularFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = readdir(dir)) {
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st{};
            regular = fstatat(dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular) names.emplace_back(e->d_name);
    }
    closedir(dir);
    return names;
}

bool deleteFile(const std::string& path) { return unlink(path.c_str()) == 0; }

std::string executableFolder() {
    std::vector<char> buffer(PATH_MAX);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || size_t(n) >= buffer.size()) return {};
    std::string path(buffer.data(), size_t(n));
    return path.substr(0, path.rfind('/') + 1);
}

namespace {
// The screen's pixels as the game's points: whole points only.
int inPoints(int pixels) { return int(std::floor(pixels / screenScale() + 1e-9)); }
}  // namespace

int screenWidth() {
    if (screenWidthOverride >= 0) return inPoints(screenWidthOverride);
    SDL_DisplayMode mode{};
    return desktopMode(mode) ? inPoints(mode.w) : 0;
}

int screenHeight() {
    if (screenHeightOverride >= 0) return inPoints(screenHeightOverride);
    SDL_DisplayMode mode{};
    return desktopMode(mode) ? inPoints(mode.h) : 0;
}

WorkArea workArea() {
    const WorkArea screen{0, 0, screenWidth(), screenHeight()};
    if (!workAreaOverride && !screenOverridden() && !videoStarted()) return screen;
    SDL_Window* w = plat::detail::mainSdlWindow();
    SDL_Rect r{};
    if (!plat::detail::workAreaPixels(w ? SDL_GetWindowDisplayIndex(w) : 0, r)) return screen;
    r = plat::detail::pointsOf(r, screenScale());
    return {r.x, r.y, r.w, r.h};
}

int colourDepth() {
    if (colourDepthOverride >= 0) return colourDepthOverride;
    SDL_DisplayMode mode{};
    return desktopMode(mode) ? int(SDL_BITSPERPIXEL(mode.format)) : 0;
}

namespace {
// The X resources (the first screen's RESOURCE_MANAGER, as Xlib reads it when it opens a display)
// over a bare connection of their own: at start-up, before SDL has opened its display, Xlib's
// set-up of a whole display (its extensions and keyboard) would double what one property costs.
std::optional<std::string> resourcesOfDisplay() {
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    std::optional<std::string> text;
    if (!xcb_connection_has_error(c))
        if (const xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(c)); roots.rem > 0) {
            const xcb_get_property_cookie_t asked = xcb_get_property(c, 0, roots.data->root, XCB_ATOM_RESOURCE_MANAGER,
                                                                     XCB_ATOM_STRING, 0, 100000000);
            if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, asked, nullptr)) {
                if (reply->type == XCB_ATOM_STRING && reply->format == 8)
                    text.emplace(static_cast<const char*>(xcb_get_property_value(reply)),
                                 size_t(xcb_get_property_value_length(reply)));
                std::free(reply);
            }
        }
    xcb_disconnect(c);
    return text;
}

// Xft.dpi when the desktop configures one.
std::optional<int> configuredDpi() {
    if (logicalDpiOverride >= 0) return logicalDpiOverride;
    if (Display* display = mainXDisplay()) {
        const char* resources = XResourceManagerString(display);
        return resources ? detail::xftDpiFromResources(resources) : std::nullopt;
    }
    const std::optional<std::string> resources = resourcesOfDisplay();
    return resources ? detail::xftDpiFromResources(*resources) : std::nullopt;
}
}  // namespace

int logicalDpi() { return configuredDpi().value_or(96); }

// A mouse handler among the kernel's input devices, or else an X display: X always gives its clients a
// core pointer, which is what the game would be driven with.
bool mousePresent() {
    if (detail::inputDevicesListMouse(readWholeFile("/proc/bus/input/devices"))) return true;
    return withXDisplay([](Display*) {});
}

// A touch screen or pad known to the video driver.
bool tabletPc() {
    if (!videoStarted()) return false;
    return SDL_GetNumTouchDevices() > 0;
}

bool osVersion(VersionRecord& out) {
    utsname names{};
    if (uname(&names) != 0) return false;
    out = VersionRecord{};
    out.platform = VersionRecord::Platform::Other;
    const char* p = names.release;
    const char* end = p + strnlen(names.release, sizeof names.release);
    auto r = std::from_chars(p, end, out.major);
    if (r.ec == std::errc() && r.ptr < end && *r.ptr == '.') std::from_chars(r.ptr + 1, end, out.minor);
    return true;
}

bool openWithDesktop(const std::string& target) { return spawn("xdg-open", target); }
bool startProgram(const std::string& program, const std::string& argument) { return spawn(program, argument); }

void overrideScreen(int width, int height) {
    screenWidthOverride = width < 0 ? -1 : width;
    screenHeightOverride = height < 0 ? -1 : height;
}
bool screenOverridden() { return screenWidthOverride >= 0 && screenHeightOverride >= 0; }
void overrideWorkArea(std::optional<WorkArea> pixels) { workAreaOverride = pixels; }
void overrideColourDepth(int bits) { colourDepthOverride = bits < 0 ? -1 : bits; }
void overrideLogicalDpi(int dpi) { logicalDpiOverride = dpi < 0 ? -1 : dpi; }
void overrideDocumentsFolder(std::optional<std::string> folder, bool clear) {
    documentsOverridden = !clear;
    documentsOverride = clear ? std::nullopt : std::move(folder);
}
void recordOpenedTargets(bool on) { recordOnly = on; }
const std::string& lastOpenedTarget() { return lastTarget; }
const std::string& lastStartedProgram() { return lastProgram; }

}  // namespace plat::sys

namespace plat {

namespace {
// What the start-up chose from, for a change of the desktop's scale while the game runs.
ScaleInputs startInputs;
}  // namespace

ScaleChoice detectScale(std::optional<double> override) {
    ScaleInputs in;
    in.override = override;
    if (!in.override)
        if (const char* env = std::getenv("TARVO_SCALE")) in.override = parseScale(env);
    // The player's own scale comes before the desktop's: the X server is not asked for a DPI that
    // would go unused (a connection of its own before the first frame).
    if (!in.override) in.xftDpi = sys::configuredDpi();
    in.gdkScale = std::getenv("GDK_SCALE");
    in.gdkDpiScale = std::getenv("GDK_DPI_SCALE");
    if (!sys::screenOverridden()) detail::ensureVideo();
    if (detail::onWayland()) in.outputScale = detail::outputUnit();
    if (SDL_Rect area{}; detail::workAreaPixels(0, area)) {
        in.workWidth = area.w;
        in.workHeight = area.h;
    }
    startInputs = in;
    const ScaleChoice c = chooseScale(in);
    detail::setDetectedScale(c);
    return c;
}

double detail::rechooseScale(double desktopScale, int display) {
    ScaleInputs in = startInputs;
    in.outputScale = desktopScale;
    in.workWidth = in.workHeight = 0;
    if (SDL_Rect area{}; workAreaPixels(display, area)) {
        in.workWidth = area.w;
        in.workHeight = area.h;
    }
    const double s = chooseScale(in).scale;
    setScreenScale(s);
    return s;
}

}  // namespace plat

namespace plat::detail {

bool workAreaPixels(int display, SDL_Rect& out) {
    if (const auto& o = sys::workAreaOverride) {
        out = {o->left, o->top, o->width, o->height};
        return true;
    }
    if (sys::screenOverridden()) {
        out = {0, 0, sys::screenWidthOverride, sys::screenHeightOverride};
        return true;
    }
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &out) != 0 || out.w <= 0 || out.h <= 0) return false;
    // Wayland gives the compositor's logical units.
    if (const double unit = outputUnit(); unit != 1)
        out = {int(out.x * unit), int(out.y * unit), int(out.w * unit), int(out.h * unit)};
    return true;
}

namespace {
double unit = 0;  // measured once, then told by the main window's buffer
bool probeHoldsGl = false;
}  // namespace

void releaseProbeGl() {
    if (!probeHoldsGl) return;
    probeHoldsGl = false;
    SDL_GL_UnloadLibrary();
}

void setOutputUnit(double u) { unit = u; }

double outputUnit() {
    if (unit > 0) return unit;
    unit = 1;
    if (!onWayland()) return unit;
    // SDL tells a Wayland output's scale only through a window's buffer: a hidden one, never shown.
    if (SDL_Window* probe = SDL_CreateWindow("", 0, 0, 64, 64,
                                             SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI)) {
        int lw = 0, pw = 0;
        SDL_GetWindowSize(probe, &lw, nullptr);
        SDL_GetWindowSizeInPixels(probe, &pw, nullptr);
        if (lw > 0 && pw > 0) unit = double(pw) / lw;
        // SDL loads GL with every Wayland window and unloads it with the last: held on until the
        // first real window exists, it is loaded once at start-up, not twice.
        probeHoldsGl = SDL_GL_LoadLibrary(nullptr) == 0;
        SDL_DestroyWindow(probe);
    }
    return unit;
}

namespace {
XErrorHandler previousX11Handler = nullptr;

int x11ErrorHandler(Display* display, XErrorEvent* e) {
    if (e->error_code == BadWindow) return 0;
    return previousX11Handler ? previousX11Handler(display, e) : 0;
}
}  // namespace

void tolerateStaleX11Windows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11" || previousX11Handler) return;
    previousX11Handler = XSetErrorHandler(x11ErrorHandler);
}

namespace {

// The values of a 32-bit list property (ATOM[] or WINDOW); empty when it is absent, of another
// type, or its window is gone.
std::vector<unsigned long> listProperty(Display* d, ::Window w, const char* name, Atom type) {
    std::vector<unsigned long> out;
    const Atom property = XInternAtom(d, name, False);
    for (long offset = 0;;) {
        Atom actual = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, property, offset, 256, False, type, &actual, &format, &n, &after, &data) !=
            Success)
            return out;
        const bool fits = data && actual == type && format == 32;
        if (fits) {
            const auto* v = reinterpret_cast<const unsigned long*>(data);  // format 32 comes as longs
            out.insert(out.end(), v, v + n);
        }
        if (data) XFree(data);
        if (!fits || after == 0) return out;
        offset += long(n);
    }
}

bool hasAtoms(Display* d, const std::vector<unsigned long>& list, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (std::find(list.begin(), list.end(), XInternAtom(d, name, False)) == list.end()) return false;
    return true;
}

}  // namespace

int x11ManagerMaximizes(SDL_Window* w) {
    Display* d = nullptr;
    ::Window win = 0;
    if (!x11Of(w, d, win)) return -1;
    // A running manager names its check window on the root and on the check window itself; a
    // name left behind by a manager that has ended points at a window that is gone or says nothing.
    const ::Window root = DefaultRootWindow(d);
    const auto check = listProperty(d, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.size() != 1) return 0;
    const auto self = listProperty(d, ::Window(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (self.size() != 1 || self[0] != check[0]) return 0;
    const auto supported = listProperty(d, root, "_NET_SUPPORTED", XA_ATOM);
    return hasAtoms(d, supported, {"_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
}

namespace {
// Whether an event is the MapNotify of the window passed in `arg`.
Bool isMapNotifyOf(Display*, XEvent* e, XPointer arg) {
    return e->type == MapNotify && e->xmap.window == *reinterpret_cast<::Window*>(arg);
}
}  // namespace

int x11Map(SDL_Window* w, int timeoutMs) {
    Display* d = nullptr;
    ::Window win = 0;
    if (!x11Of(w, d, win)) return -1;
    const auto mapped = [&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(d, win, &attributes) && attributes.map_state != IsUnmapped;
    };
    if (mapped()) return 1;
    XMapRaised(d, win);
    XFlush(d);
    const Uint64 start = SDL_GetTicks64();
    Uint64 asked = start;
    for (;;) {
        XEvent e;
        // SDL's own wait takes this event off the queue too; it reports the window shown itself.
        if (XCheckIfEvent(d, &e, isMapNotifyOf, reinterpret_cast<XPointer>(&win))) return 1;
        const Uint64 now = SDL_GetTicks64();
        if (now - start >= Uint64(timeoutMs)) return mapped() ? 1 : 0;
        // A request the manager let drop is asked again, once the window is seen still unmapped.
        if (now - asked >= 500) {
            if (mapped()) return 1;
            XMapRaised(d, win);
            XFlush(d);
            asked = now;
        }
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, 50);
    }
}

int x11ShownMaximized(SDL_Window* w) {
    Display* d = nullptr;
    ::Window win = 0;
    if (!x11Of(w, d, win)) return -1;
    const auto state = listProperty(d, win, "_NET_WM_STATE", XA_ATOM);
    return hasAtoms(d, state, {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
}

namespace {
// XQueryPointer on the window: false when it is no X11 window; onScreen tells whether the pointer is
// on the window's screen (the buttons are reported either way).
bool queryX11Pointer(SDL_Window* w, bool& onScreen, int& x, int& y, unsigned& mask) {
    Display* display = nullptr;
    ::Window window = 0;
    if (!x11Of(w, display, window)) return false;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    onScreen = XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask);
    return true;
}
}  // namespace

bool queryPointer(SDL_Window* w, int& x, int& y) {
    bool onScreen = false;
    unsigned mask = 0;
    return queryX11Pointer(w, onScreen, x, y, mask) && onScreen;
}

bool queryHeldButtons(SDL_Window* w, uint32_t& sdlMask) {
    bool onScreen = false;
    int x = 0, y = 0;
    unsigned mask = 0;
    if (!queryX11Pointer(w, onScreen, x, y, mask)) return false;
    sdlMask = (mask & Button1Mask ? SDL_BUTTON_LMASK : 0) | (mask & Button2Mask ? SDL_BUTTON_MMASK : 0) |
              (mask & Button3Mask ? SDL_BUTTON_RMASK : 0);
    return true;
}

}  // namespace plat::detail
