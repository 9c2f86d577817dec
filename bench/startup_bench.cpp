// SPDX-License-Identifier: GPL-3.0-or-later
// Start of the process to its first splash frame, for the real binary and for a bare SDL2 program
// that opens a borderless window of the splash's pixel size (600 x 400 at scale 1) and fills it,
// alternating the two on one private X server; and the CPU an idle game uses. Prints figures; never
// passes or fails. STARTUP_SCALE=2 runs the game with --scale 2 on a 3840 x 2160 screen against a
// bare window of 1200 x 800.
//
// A frame counts as shown when the middle of the named window, read back from the X server, is no
// longer the black of the server's root (started with -br): the window is mapped and painted.
//
// STARTUP_WAYLAND=1 measures both as native Wayland clients instead: weston (its X11 backend with
// pixman, no XWayland, at the integer STARTUP_SCALE) on the private X server, and the two started
// with WAYLAND_DISPLAY and without DISPLAY, so they cannot fall back to X11. The game gets the same
// --scale; the bare window is 600 x 400 logical units with SDL_WINDOW_ALLOW_HIGHDPI, as the splash,
// and presents one wl_shm buffer of its pixel size the way the game's presenter does (see
// bare_window.cpp). The compositor places a new window anywhere on its output, so a frame counts as
// shown when any pixel of a few screen columns, closer together than the window is wide, differs
// from what they showed before the program started: the desktop is plain black, with no panel and
// no animations.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the bench started and has not stopped: an interrupted bench ends it too, the clients before
// the servers they draw on.
std::array<std::atomic<pid_t>, 8> running{};

void onInterrupt(int sig) {
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if (const pid_t pid = it->load(); pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    signal(sig, SIG_DFL);
    raise(sig);
}

pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    for (auto& slot : running) {
        pid_t none = 0;
        if (slot.compare_exchange_strong(none, pid)) break;
    }
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    for (auto& slot : running) {
        pid_t self = pid;
        if (slot.compare_exchange_strong(self, 0)) break;
    }
}

// The viewable top-level window with this name (and its attributes), or 0.
Window findViewable(Display* d, const char* name, XWindowAttributes& a) {
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (!XFetchName(d, children[i], &title) || !title) continue;
        const bool named = std::strcmp(title, name) == 0;
        XFree(title);
        if (named && XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// The named window is mapped and the middle of it is painted.
bool framePainted(Display* d, const char* name) {
    XWindowAttributes a;
    const Window w = findViewable(d, name, a);
    if (!w) return false;
    // Read through the root: it shows what is on screen there, whoever drew it.
    const Window root = DefaultRootWindow(d);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, w, root, a.width / 2, a.height / 2, &x, &y, &child);
    bool painted = false;
    if (XImage* img = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap)) {
        painted = (XGetPixel(img, 0, 0) & 0xFFFFFF) != 0;
        XDestroyImage(img);
    }
    return painted;
}

// The width of the named window, 0 while it is not viewable.
int windowWidth(Display* d, const char* name) {
    XWindowAttributes a;
    return findViewable(d, name, a) ? a.width : 0;
}

// Milliseconds from starting the program to its first painted frame (10 s at most).
double timeToFirstFrame(Display* d, const std::vector<std::string>& command, const char* windowName) {
    const auto t0 = Clock::now();
    const pid_t pid = spawn(command);
    while (!framePainted(d, windowName) && Clock::now() - t0 < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    stop(pid);
    return ms;
}

// utime + stime of a process, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// An idle table: past the splash, nothing happening; the game's share of a core over 10 s.
void reportIdleCpu(const fs::path& work, const std::vector<std::string>& gameCommand) {
    setenv("HOME", (work / "home0").c_str(), 1);
    const pid_t pid = spawn(gameCommand);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const double before = cpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double used = cpuSeconds(pid) - before;
    std::printf("idle game CPU over 10 s: %.2f%% of a core\n", used / 10.0 * 100.0);
    stop(pid);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void report(const char* what, const std::vector<double>& t) {
    if (t.empty()) {
        std::printf("%-34s no run showed a frame\n", what);
        return;
    }
    std::printf("%-34s median %6.1f ms over %zu runs (min %.1f, max %.1f)\n", what, median(t), t.size(),
                *std::min_element(t.begin(), t.end()), *std::max_element(t.begin(), t.end()));
}

// ---- Wayland: weston's output window on the X server shows what its clients draw ----

// Columns of the screen, their pixels one after another.
struct Columns {
    std::vector<int> xs;
    int height = 0;

    std::vector<unsigned long> read(Display* d) const {
        std::vector<unsigned long> pixels;
        pixels.reserve(xs.size() * size_t(height));
        for (const int x : xs) {
            XImage* img = XGetImage(d, DefaultRootWindow(d), x, 0, 1, unsigned(height), AllPlanes, ZPixmap);
            if (!img) return {};
            // Read straight from the image where it holds 32-bit pixels: the bench polls often, and
            // its time on the two cores is taken from the programs it measures.
            const bool plain = img->bits_per_pixel == 32 && img->byte_order == LSBFirst;
            for (int y = 0; y < height; ++y) {
                uint32_t p = 0;
                if (plain)
                    std::memcpy(&p, img->data + size_t(y) * size_t(img->bytes_per_line), sizeof p);
                else
                    p = uint32_t(XGetPixel(img, 0, y));
                pixels.push_back(p & 0xFFFFFF);
            }
            XDestroyImage(img);
        }
        return pixels;
    }
};

// Waits until the columns hold still for a second (up to `limit`); what they show then.
std::vector<unsigned long> settled(Display* d, const Columns& columns, std::chrono::seconds limit) {
    const auto t0 = Clock::now();
    std::vector<unsigned long> last = columns.read(d);
    auto since = Clock::now();
    while (Clock::now() - since < std::chrono::seconds(1) && Clock::now() - t0 < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (auto now = columns.read(d); now != last) {
            last = std::move(now);
            since = Clock::now();
        }
    }
    return last;
}

// Milliseconds from starting the program to the first change in the columns (10 s at most); none
// when the program ended first.
std::optional<double> timeToFirstChange(Display* d, const Columns& columns, const std::vector<unsigned long>& before,
                                        const std::vector<std::string>& command) {
    const auto t0 = Clock::now();
    const pid_t pid = spawn(command);
    bool ended = false;
    while (columns.read(d) == before && Clock::now() - t0 < std::chrono::seconds(10)) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (ended) {
        for (auto& slot : running) {
            pid_t self = pid;
            if (slot.compare_exchange_strong(self, 0)) break;
        }
        return std::nullopt;
    }
    stop(pid);
    return ms;
}

// Reaps what is left of our children and of what they started: weston's helper clients outlive it
// briefly, and come to us as their subreaper. Those still running after two seconds are ended.
void reapOrphans() {
    const auto t0 = Clock::now();
    while (Clock::now() - t0 < std::chrono::seconds(2)) {
        const pid_t pid = waitpid(-1, nullptr, WNOHANG);
        if (pid < 0) return;  // no child left
        if (pid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const pid_t pid = std::atoi(entry.path().filename().c_str());
        if (pid <= 0) continue;
        std::ifstream in(entry.path() / "stat");
        std::string line;
        std::getline(in, line);
        if (line.rfind(')') == std::string::npos) continue;
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == getpid()) stop(pid);
    }
}

int waylandMain(const fs::path& game, const fs::path& bare, const fs::path& work, double scale, int runs) {
    const int s = int(std::lround(scale));
    if (s < 1 || std::abs(scale - s) > 1e-9) {
        std::printf("startup: weston scales by whole numbers only, not %.2f\n", scale);
        return 0;
    }
    // The output in logical units; the X server's screen is its pixels, the X11 mode's screen.
    const int outW = s > 1 ? 1920 : 1280, outH = s > 1 ? 1080 : 1024;
    const std::string screen = std::to_string(outW * s) + "x" + std::to_string(outH * s) + "x24";
    std::printf("Wayland: weston at scale %d on a %s screen\n", s, screen.c_str());
    const char* socket = "tarvo-bench-wl";
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t xvfb = spawn({"Xvfb", ":143", "-screen", "0", screen, "-dpi", "96", "-br", "-nolisten", "tcp"});
    Display* display = nullptr;
    for (int i = 0; i < 100 && !(display = XOpenDisplay(":143")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!display) {
        std::printf("startup: the private X server did not start\n");
        stop(xvfb);
        reapOrphans();
        return 0;
    }
    // A black desktop with nothing on it and nothing moving: the first change is a client's frame.
    const fs::path config = work / "weston.ini";
    std::ofstream(config) << "[core]\nxwayland=false\nidle-time=0\n"
                             "[shell]\nbackground-color=0xff000000\npanel-position=none\nlocking=false\n"
                             "animation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n";
    setenv("DISPLAY", ":143", 1);
    const pid_t weston =
        spawn({"weston", "--backend=x11-backend.so", "--use-pixman", "--scale=" + std::to_string(s),
               "--width=" + std::to_string(outW), "--height=" + std::to_string(outH), "--socket=" + std::string(socket),
               "--config=" + config.string(), "--log=" + (work / "weston.log").string()});
    unsetenv("DISPLAY");
    const fs::path socketPath = work / "run" / socket;
    for (int i = 0; i < 200 && !fs::exists(socketPath); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!fs::exists(socketPath)) {
        std::printf("startup: weston did not start (see %s)\n", (work / "weston.log").c_str());
        stop(weston);
        XCloseDisplay(display);
        stop(xvfb);
        reapOrphans();
        return 0;
    }
    setenv("WAYLAND_DISPLAY", socket, 1);
    // Each start's files under its own HOME, as in the X11 mode.
    for (const char* dir : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) unsetenv(dir);

    // A window is at least 600 logical units wide: one of these columns crosses it wherever it is.
    Columns columns;
    columns.height = outH * s;
    for (int x = 250 * s; x < outW * s; x += 500 * s) columns.xs.push_back(x);
    const std::vector<unsigned long> desktop = settled(display, columns, std::chrono::seconds(15));

    const std::vector<std::string> gameCommand{game.string(), "--scale", std::to_string(scale)};
    const std::vector<std::string> bareCommand{bare.string(), "600", "400"};
    std::vector<double> gameTimes, bareTimes, ratios;
    int ended = 0;
    // Each start on the empty desktop: the last window gone, whatever the compositor still did.
    auto time = [&](const std::vector<std::string>& command, std::vector<double>& times) {
        const auto t0 = Clock::now();
        std::vector<unsigned long> before = columns.read(display);
        while (before != desktop && Clock::now() - t0 < std::chrono::seconds(5)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            before = columns.read(display);
        }
        const auto ms = timeToFirstChange(display, columns, before, command);
        if (ms)
            times.push_back(*ms);
        else
            ++ended;
        return ms;
    };
    // Alternating, so that a change in the machine's load falls on both alike; the ratio within a
    // round, one start after the other, is the least touched by it.
    for (int run = 0; run < runs; ++run) {
        const fs::path home = work / ("home" + std::to_string(run));
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        const auto g = time(gameCommand, gameTimes);
        const auto b = time(bareCommand, bareTimes);
        if (g && b) ratios.push_back(*g / *b);
    }
    auto list = [](const char* what, const std::vector<double>& t) {
        std::printf("%s", what);
        for (const double ms : t) std::printf(" %.1f", ms);
        std::printf("\n");
    };
    list("game runs (ms):", gameTimes);
    list("bare runs (ms):", bareTimes);
    report("game, start to first splash frame:", gameTimes);
    report("bare SDL2 window, start to frame:", bareTimes);
    if (ended) std::printf("%d starts ended before they showed a frame\n", ended);
    if (!gameTimes.empty() && !bareTimes.empty())
        std::printf("game / bare window: %.2f (target at most 1.20)\n", median(gameTimes) / median(bareTimes));
    if (!ratios.empty()) std::printf("game / bare window within a round: median %.2f\n", median(ratios));

    reportIdleCpu(work, gameCommand);
    stop(weston);
    XCloseDisplay(display);
    stop(xvfb);
    reapOrphans();
    return 0;
}

}  // namespace

int main() {
    const fs::path benchFolder = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path game = benchFolder.parent_path() / "tarvo-solitaire";
    const fs::path bare = benchFolder / "bare_window";
    if (!fs::exists(game) || !fs::exists(bare)) {
        std::printf("startup: %s or %s not built\n", game.c_str(), bare.c_str());
        return 0;
    }
    const fs::path work = fs::temp_directory_path() / ("tarvo-bench-" + std::to_string(getpid()));
    fs::create_directories(work / "run");
    fs::permissions(work / "run", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
    // A compositor of the desktop the bench runs in is not the one measured.
    unsetenv("WAYLAND_DISPLAY");
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, onInterrupt);
    const double scale = std::getenv("STARTUP_SCALE") ? std::atof(std::getenv("STARTUP_SCALE")) : 1.0;
    const int runs = std::getenv("STARTUP_RUNS") ? std::max(1, std::atoi(std::getenv("STARTUP_RUNS"))) : 15;
    if (const char* wayland = std::getenv("STARTUP_WAYLAND"); wayland && std::atoi(wayland) != 0) {
        const int status = waylandMain(game, bare, work, scale, runs);
        fs::remove_all(work);
        return status;
    }
    const std::string scaleText = std::to_string(scale);
    const std::vector<std::string> gameCommand{game.string(), "--scale", scaleText};
    const std::vector<std::string> bareCommand{bare.string(), std::to_string(int(600 * scale)),
                                               std::to_string(int(400 * scale))};
    const char* screen = scale > 1.25 ? "3840x2160x24" : "1280x1024x24";
    std::printf("scale %.2f on a %s screen\n", scale, screen);
    const pid_t xvfb = spawn({"Xvfb", ":87", "-screen", "0", screen, "-dpi", "96", "-br", "-nolisten", "tcp"});
    setenv("DISPLAY", ":87", 1);
    Display* display = nullptr;
    for (int i = 0; i < 100 && !(display = XOpenDisplay(":87")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!display) {
        std::printf("startup: the private X server did not start\n");
        stop(xvfb);
        return 0;
    }

    // Alternating, so that a change in the machine's load falls on both alike.
    std::vector<double> gameTimes, bareTimes;
    for (int run = 0; run < runs; ++run) {
        const fs::path home = work / ("home" + std::to_string(run));
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        gameTimes.push_back(timeToFirstFrame(display, gameCommand, "Tarvo Solitaire"));
        bareTimes.push_back(timeToFirstFrame(display, bareCommand, "Bare Window"));
    }
    report("game, start to first splash frame:", gameTimes);
    report("bare SDL2 window, start to frame:", bareTimes);
    std::printf("game / bare window: %.2f (target at most 1.20)\n", median(gameTimes) / median(bareTimes));

    // How long the splash stays: its 30 ticks of 100 ms are 3000 ms when every tick comes on time;
    // work that holds the event loop while the splash shows makes it longer.
    std::vector<double> splashTimes;
    for (int run = 0; run < std::min(runs, 5); ++run) {
        setenv("HOME", (work / ("home" + std::to_string(run))).c_str(), 1);
        const auto t0 = Clock::now();
        const pid_t pid = spawn(gameCommand);
        while (!framePainted(display, "Tarvo Solitaire") && Clock::now() - t0 < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        const auto shown = Clock::now();
        while (windowWidth(display, "Tarvo Solitaire") != int(1024 * scale) &&
               Clock::now() - shown < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        splashTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - shown).count());
        stop(pid);
    }
    report("splash on screen (3000 ms due):", splashTimes);
    XCloseDisplay(display);

    reportIdleCpu(work, gameCommand);
    stop(xvfb);
    fs::remove_all(work);
    return 0;
}
