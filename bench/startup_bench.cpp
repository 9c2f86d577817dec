// Start of the process to its first splash frame, and the CPU an idle game uses, for the real binary
// under a private X server. Prints figures; never passes or fails.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

bool windowViewable() {
    return std::system("xwininfo -name 'Tarvo Solitaire' 2>/dev/null | grep -q IsViewable") == 0;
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
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tarvo-solitaire";
    if (!fs::exists(game)) {
        std::printf("startup: %s not built\n", game.c_str());
        return 0;
    }
    const fs::path work = fs::temp_directory_path() / ("tarvo-bench-" + std::to_string(getpid()));
    fs::create_directories(work / "run");
    fs::permissions(work / "run", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
    const pid_t xvfb = spawn({"Xvfb", ":87", "-screen", "0", "1280x1024x24", "-dpi", "96", "-nolisten", "tcp"});
    setenv("DISPLAY", ":87", 1);
    for (int i = 0; i < 100 && std::system("xdpyinfo >/dev/null 2>&1") != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    std::vector<double> firstFrame;
    for (int run = 0; run < 9; ++run) {
        const fs::path home = work / ("home" + std::to_string(run));
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        const auto t0 = Clock::now();
        const pid_t pid = spawn({game.string()});
        while (!windowViewable() && Clock::now() - t0 < std::chrono::seconds(10)) {
        }
        firstFrame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        stop(pid);
    }
    std::printf("start to first splash frame: median %.1f ms over %zu runs (min %.1f, max %.1f)\n",
                median(firstFrame), firstFrame.size(), *std::min_element(firstFrame.begin(), firstFrame.end()),
                *std::max_element(firstFrame.begin(), firstFrame.end()));

    // An idle table: past the splash, nothing happening.
    setenv("HOME", (work / "home0").c_str(), 1);
    const pid_t pid = spawn({game.string()});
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
