// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/system.h"
#include "platform/ui_queue.h"

namespace {

namespace fs = std::filesystem;
const std::string KEY = "Tarvo Solitaire";

class SingleInstanceTest : public ::testing::Test {
protected:
    fs::path runtimeDir;
    std::optional<std::string> oldRuntimeDir;
    int raises = 0;

    void SetUp() override {
        if (const char* old = getenv("XDG_RUNTIME_DIR")) oldRuntimeDir = old;
        char pattern[] = "/tmp/single_instance_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtimeDir = pattern;
        setenv("XDG_RUNTIME_DIR", pattern, 1);
        plat::runPostedUiTasks();
    }
    void TearDown() override {
        plat::runPostedUiTasks();
        oldRuntimeDir ? setenv("XDG_RUNTIME_DIR", oldRuntimeDir->c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(runtimeDir);
    }

    void countRaises(plat::SingleInstance& guard) {
        guard.onRaiseRequest = [this] { ++raises; };
    }
    // Takes the guard with holder, then checks that a second copy is refused and raises holder once.
    void expectSecondCopyRaises(plat::SingleInstance& holder) {
        countRaises(holder);
        ASSERT_TRUE(holder.acquire());
        holder.serve();
        EXPECT_FALSE(plat::SingleInstance(KEY).acquire());
        plat::runPostedUiTasks();
        EXPECT_EQ(raises, 1);
    }
    fs::path socketPath() const { return runtimeDir / "Tarvo_Solitaire.sock"; }

    // Runs fn in a child process and returns its exit code.
    template <typename Fn>
    int inChild(Fn fn) {
        const pid_t child = fork();
        if (child == 0) _exit(fn());
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
};

TEST_F(SingleInstanceTest, SecondCopyIsRefusedAndRaisesTheFirst) {
    plat::SingleInstance first(KEY);
    countRaises(first);
    ASSERT_TRUE(first.acquire());
    first.serve();
    EXPECT_TRUE(first.acquire());  // asking again keeps it

    plat::SingleInstance second(KEY);
    int secondRaises = 0;
    second.onRaiseRequest = [&] { ++secondRaises; };
    EXPECT_FALSE(second.acquire());
    EXPECT_EQ(raises, 0);  // only on the UI thread, through the queue
    plat::runPostedUiTasks();
    EXPECT_EQ(raises, 1);
    EXPECT_EQ(secondRaises, 0);

    plat::SingleInstance other("Another Game");
    EXPECT_TRUE(other.acquire());
    plat::runPostedUiTasks();
    EXPECT_EQ(raises, 1);
}

TEST_F(SingleInstanceTest, AnotherProcessIsRefusedAndRaisesTheHolder) {
    plat::SingleInstance first(KEY);
    countRaises(first);
    ASSERT_TRUE(first.acquire());
    first.serve();
    EXPECT_EQ(inChild([] { return plat::SingleInstance(KEY).acquire() ? 1 : 0; }), 0);
    plat::runPostedUiTasks();
    EXPECT_EQ(raises, 1);
}

TEST_F(SingleInstanceTest, ReleasedGuardCanBeTakenAgainAndItsSocketIsGone) {
    {
        plat::SingleInstance first(KEY);
        ASSERT_TRUE(first.acquire());
        EXPECT_TRUE(fs::exists(socketPath()));
    }
    EXPECT_FALSE(fs::exists(socketPath()));
    EXPECT_EQ(inChild([] { return plat::SingleInstance(KEY).acquire() ? 0 : 1; }), 0);

    plat::SingleInstance next(KEY);
    expectSecondCopyRaises(next);
}

// A holder that crashed leaves its socket file behind; the next holder takes its place.
TEST_F(SingleInstanceTest, StaleSocketOfACrashedHolderIsReplaced) {
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    socketPath().string().copy(addr.sun_path, sizeof addr.sun_path - 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(stale);
    ASSERT_TRUE(fs::is_socket(socketPath()));

    plat::SingleInstance holder(KEY);
    expectSecondCopyRaises(holder);
}

// The game opens its display before it serves: a second copy started meanwhile waits, and is
// answered once the holder serves.
TEST_F(SingleInstanceTest, RequestBeforeServingIsAnsweredOnceServingStarts) {
    plat::SingleInstance first(KEY);
    countRaises(first);
    ASSERT_TRUE(first.acquire());
    std::atomic<int> secondResult{-1};
    std::thread second([&] { secondResult = plat::SingleInstance(KEY).acquire() ? 1 : 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(secondResult, -1);  // still waiting for an answer
    first.serve();
    first.serve();  // asking again changes nothing
    second.join();
    EXPECT_EQ(secondResult, 0);
    plat::runPostedUiTasks();
    EXPECT_EQ(raises, 1);
}

// A request still queued when the guard goes away must not reach the destroyed guard.
TEST_F(SingleInstanceTest, RequestQueuedAfterTheGuardIsGoneIsDropped) {
    auto first = std::make_unique<plat::SingleInstance>(KEY);
    countRaises(*first);
    ASSERT_TRUE(first->acquire());
    first->serve();
    EXPECT_FALSE(plat::SingleInstance(KEY).acquire());
    first.reset();
    EXPECT_EQ(plat::runPostedUiTasks(), 1);
    EXPECT_EQ(raises, 0);
}

// The socket only answers to our own user, even when its folder lets others in.
TEST_F(SingleInstanceTest, RequestFromAnotherUserIsIgnored) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    plat::SingleInstance holder(KEY);
    countRaises(holder);
    ASSERT_TRUE(holder.acquire());
    holder.serve();
    fs::permissions(runtimeDir, fs::perms::all);
    fs::permissions(socketPath(), fs::perms::all);
    uid_t stranger = 54321;
    while (getpwuid(stranger)) ++stranger;
    EXPECT_EQ(inChild([stranger] {
                  if (setgid(stranger) != 0 || setuid(stranger) != 0) return 2;
                  return plat::SingleInstance(KEY).acquire() ? 1 : 0;
              }),
              0);
    plat::runPostedUiTasks();
    EXPECT_EQ(raises, 0);
}

// A guard that cannot be taken because of what lies in its folder says why (another copy holding it
// says nothing: that copy comes forward instead).
TEST_F(SingleInstanceTest, AFolderOrLockFileOthersControlIsRefusedWithTheReason) {
    const bool root = geteuid() == 0;
    uid_t stranger = 54321;
    while (getpwuid(stranger)) ++stranger;
    const fs::path lock = runtimeDir / "Tarvo_Solitaire.lock";
    struct Case {
        const char* name;
        bool needsRoot;  // only root can hand a file to another user
        std::function<void()> arrange;
        std::vector<std::string> reason;  // what the text names
    };
    const Case cases[] = {
        {"the folder belongs to another user", true,
         [&] { ASSERT_EQ(chown(runtimeDir.c_str(), stranger, stranger), 0); },
         {runtimeDir.string(), "belongs to another user", std::to_string(stranger)}},
        {"others may write into the folder", false,
         [&] { fs::permissions(runtimeDir, fs::perms::all | fs::perms::sticky_bit); },
         {runtimeDir.string(), "can be written by other users", "1777"}},
        {"the lock file belongs to another user", true,
         [&] {
             std::ofstream(lock).put('\n');
             ASSERT_EQ(chown(lock.c_str(), stranger, stranger), 0);
         },
         {lock.string(), std::to_string(stranger)}},
        {"the lock file is a link", false,
         [&] { fs::create_symlink(runtimeDir / "elsewhere", lock); },
         {lock.string(), "cannot be opened"}},
        {"the lock file is a pipe", false,
         [&] { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); },
         {lock.string(), "not a file of your own"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) continue;
        fs::remove_all(runtimeDir);
        fs::create_directory(runtimeDir);
        fs::permissions(runtimeDir, fs::perms::owner_all);
        c.arrange();
        plat::SingleInstance guard(KEY);
        EXPECT_FALSE(guard.acquire());
        for (const std::string& part : c.reason) EXPECT_NE(guard.failure().find(part), std::string::npos) << guard.failure();
        EXPECT_FALSE(fs::exists(socketPath())) << "nothing listens for a guard that was not taken";
    }
    // A private folder of our own again: taken, and a second copy is refused without a reason.
    fs::remove_all(runtimeDir);
    fs::create_directory(runtimeDir);
    fs::permissions(runtimeDir, fs::perms::owner_all);
    plat::SingleInstance holder(KEY);
    ASSERT_TRUE(holder.acquire());
    holder.serve();
    EXPECT_TRUE(holder.failure().empty());
    plat::SingleInstance second(KEY);
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.failure().empty());
}

// A program the game starts (an editor, a browser) must not keep the guard alive after the game ends.
TEST_F(SingleInstanceTest, StartedProgramsDoNotInheritTheGuard) {
    plat::SingleInstance holder(KEY);
    ASSERT_TRUE(holder.acquire());
    holder.serve();
    const fs::path script = runtimeDir / "list-fds";
    const fs::path out = runtimeDir / "fds";
    std::ofstream(script) << "#!/bin/sh\nls -l /proc/$$/fd > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n";
    fs::permissions(script, fs::perms::owner_all);
    ASSERT_TRUE(plat::sys::startProgram(script.string(), out.string()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(out);
    std::stringstream fds;
    fds << in.rdbuf();
    ASSERT_NE(fds.str().find("list-fds"), std::string::npos) << fds.str();  // the listing is real
    EXPECT_EQ(fds.str().find("Tarvo_Solitaire.lock"), std::string::npos) << fds.str();
    EXPECT_EQ(fds.str().find("socket:"), std::string::npos) << fds.str();
}

// Without XDG_RUNTIME_DIR the lock lives in a private folder of ours under /tmp.
TEST_F(SingleInstanceTest, WithoutRuntimeDirAPrivateFolderIsUsed) {
    unsetenv("XDG_RUNTIME_DIR");
    const std::string folder = "/tmp/tarvo-solitaire-" + std::to_string(getuid());
    if (fs::is_directory(folder)) fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read |
                                                              fs::perms::others_read);
    const std::string key = "tarvo test " + std::to_string(getpid());
    {
        plat::SingleInstance first(key);
        ASSERT_TRUE(first.acquire());
        first.serve();
        EXPECT_FALSE(plat::SingleInstance(key).acquire());
        struct stat st{};
        ASSERT_EQ(lstat(folder.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, getuid());
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_TRUE(fs::exists(folder + "/tarvo_test_" + std::to_string(getpid()) + ".lock"));
    }
    fs::remove(folder + "/tarvo_test_" + std::to_string(getpid()) + ".lock");
}

}  // namespace
