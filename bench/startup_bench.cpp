// SPDX-License-Identifier: GPL-3.0-or-later
// Start of the process to its first splash frame, for the real binary and for a bare SDL2 program
// that opens a borderless window of the splash's pixel size (600 x 400 at scale 1) and fills it,
// alternating the two on one private X server; and the CPU an idle game uses. Prints figures; never
// passes or fails. STARTUP_SCALE=2 runs the game with --scale 2 on a 3840 x 2160 screen against a
// bare window of 1200 x 800.
//
// A frame counts as shown when the middle of the named window, read back from the X server, is no
// longer the black of the server's root (started with -br): the window is mapped and painted.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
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
    const double scale = std::getenv("STARTUP_SCALE") ? std::atof(std::getenv("STARTUP_SCALE")) : 1.0;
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
    const int runs = std::getenv("STARTUP_RUNS") ? std::max(1, std::atoi(std::getenv("STARTUP_RUNS"))) : 15;
    std::vector<double> gameTimes, bareTimes;
    for (int run = 0; run < runs; ++run) {
        const fs::path home = work / ("home" + std::to_string(run));
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        gameTimes.push_back(timeToFirstFrame(display, gameCommand, "Tarvo Solitaire"));
        bareTimes.push_back(timeToFirstFrame(display, bareCommand, "Bare Window"));
    }
    auto report = [](const char* what, const std::vector<double>& t) {
        std::printf("%-34s median %6.1f ms over %zu runs (min %.1f, max %.1f)\n", what, median(t), t.size(),
                    *std::min_element(t.begin(), t.end()), *std::max_element(t.begin(), t.end()));
    };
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

    // An idle table: past the splash, nothing happening.
    setenv("HOME", (work / "home0").c_str(), 1);
    const pid_t pid = spawn(gameCommand);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const double before = cpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double used = cpuSeconds(pid) - before;
    std::printf("idle game CPU over 10 s: %.2f%% of a core\n", used / 10.0 * 100.0);
    stop(pid);
    stop(xvfb);
    fs::remove_all(work);
    return 0;
}
