// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/ui_queue.h"
#include "platform/translate.h"

namespace plat {
namespace {

constexpr char RAISE_REQUEST[] = "raise\n";
constexpr char RAISE_ANSWER[] = "ok\n";
// How long either side waits for the other; a holder that is stuck must not keep a newcomer alive.
constexpr int EXCHANGE_WAIT_MS = 2000;

// The key as a file name: anything but letters, digits, '.', '-' and '_' becomes '_'.
std::string fileNameFor(const std::string& key) {
    std::string name = key.empty() ? "instance" : key;
    for (char& c : name) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '-' || c == '_';
        if (!safe) c = '_';
    }
    return name;
}

// Why a folder will not do for the lock: it must be our own and closed to other users' writes, or
// someone else could take the lock or the socket first and keep every copy of the game from
// starting (or pose as a running copy). Empty when it will do.
std::string folderProblem(const std::string& dir, const struct stat& st, const std::string& remedy) {
    if (st.st_uid != geteuid())
        return withTexts(tr("The folder \"%s\" belongs to another user (user ID %s), so the game cannot keep a "
                            "second copy from starting."),
                         {dir, std::to_string(st.st_uid)}) +
               " " + remedy;
    if ((st.st_mode & 022) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        return withTexts(tr("The folder \"%s\" can be written by other users (mode %s), so the game cannot keep "
                            "a second copy from starting."),
                         {dir, mode}) +
               " " + remedy;
    }
    return {};
}

// XDG_RUNTIME_DIR, else our own folder under /tmp: created private, and used only when it is a real
// directory that belongs to us (the sticky /tmp keeps others from swapping it afterwards). Sets
// failure when the folder there cannot be used.
std::optional<std::string> runtimeFolder(std::string& failure) {
    const char* xdg = getenv("XDG_RUNTIME_DIR");
    struct stat st{};
    if (xdg && xdg[0] == '/' && stat(xdg, &st) == 0 && S_ISDIR(st.st_mode)) {
        failure = folderProblem(xdg, st,
                                tr("Start the game as the user it belongs to, or set XDG_RUNTIME_DIR to a folder "
                                   "of your own that only you can write to."));
        if (!failure.empty()) return std::nullopt;
        return std::string(xdg);
    }

    const std::string dir = "/tmp/tarvo-solitaire-" + std::to_string(getuid());
    const std::string remedy =
        tr("Have its owner or the administrator remove it, or set XDG_RUNTIME_DIR to a folder of your own.");
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        failure = withTexts(tr("The folder \"%s\" cannot be made: %s."), {dir, std::strerror(errno)});
        return std::nullopt;
    }
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        failure = withTexts(tr("\"%s\" is not a folder of the game's own: %s."), {dir, std::strerror(errno)}) + " " +
                  remedy;
        return std::nullopt;
    }
    // A folder of ours that another program left open to others is closed again.
    if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 077) != 0 && fchmod(fd, 0700) == 0)
        st.st_mode &= ~mode_t(077);
    failure = folderProblem(dir, st, remedy);
    close(fd);
    if (!failure.empty()) return std::nullopt;
    return dir;
}

bool fillAddress(const std::string& path, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    path.copy(addr.sun_path, path.size());
    return true;
}

// Waits for fd to become readable; false on timeout or when stopFd (if any) fires first.
bool waitReadable(int fd, int stopFd, int timeoutMs) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        const int n = poll(fds, stopFd >= 0 ? 2 : 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        return n > 0 && fds[0].revents != 0 && (stopFd < 0 || fds[1].revents == 0);
    }
}

// Reads one short line (up to and including '\n', or until the peer closes).
std::string readLine(int fd, int stopFd) {
    std::string line;
    while (line.size() < 16 && (line.empty() || line.back() != '\n') && waitReadable(fd, stopFd, EXCHANGE_WAIT_MS)) {
        char c[16];
        const ssize_t n = recv(fd, c, sizeof c, 0);
        if (n <= 0) break;
        line.append(c, size_t(n));
    }
    return line;
}

// The second copy's side: ask the holder to bring its window forward and wait for its answer, so
// that the request has reached the holder's UI thread when this returns.
void askHolderToRaise(const std::string& socketPath) {
    sockaddr_un addr;
    if (!fillAddress(socketPath, addr)) return;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    timeval limit{EXCHANGE_WAIT_MS / 1000, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);  // also bounds connect()
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        send(fd, RAISE_REQUEST, sizeof RAISE_REQUEST - 1, MSG_NOSIGNAL) > 0)
        readLine(fd, -1);
    close(fd);
}

using OwnerToken = std::shared_ptr<SingleInstance*>;

// The holder's side, on its own thread: honour raise requests from our own user until stopFd fires.
void answerRequests(int listenFd, int stopFd, std::weak_ptr<SingleInstance*> owner) {
    for (;;) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))) return;
        const int peer = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) continue;
        ucred cred{};
        socklen_t size = sizeof cred;
        if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == getuid() &&
            readLine(peer, stopFd) == RAISE_REQUEST) {
            postToUi([owner] {
                // The guard may be gone by the time the UI thread gets here.
                if (auto self = owner.lock())
                    if ((*self)->onRaiseRequest) (*self)->onRaiseRequest();
            });
            send(peer, RAISE_ANSWER, sizeof RAISE_ANSWER - 1, MSG_NOSIGNAL);
        }
        close(peer);
    }
}

}  // namespace

struct SingleInstance::Impl {
    std::string key;
    std::string socketPath;
    std::string failure;
    int lockFd = -1;
    int listenFd = -1;
    int stopFd = -1;
    std::thread listener;
    OwnerToken owner;

    // Opens the socket on which later copies reach us. Without it the guard still holds; only the
    // raising of our window is lost.
    void startListening() {
        sockaddr_un addr;
        if (!fillAddress(socketPath, addr)) return;
        unlink(socketPath.c_str());  // we hold the lock, so any socket here was left by a crashed holder
        listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        stopFd = eventfd(0, EFD_CLOEXEC);
        if (listenFd < 0 || stopFd < 0 || bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(listenFd, 8) != 0) {
            stopListening();
            return;
        }
    }

    void startServing() {
        if (listenFd >= 0 && !listener.joinable())
            listener = std::thread(answerRequests, listenFd, stopFd, std::weak_ptr(owner));
    }

    void stopListening() {
        if (listener.joinable()) {
            const uint64_t one = 1;
            if (write(stopFd, &one, sizeof one) == sizeof one) listener.join();
            else listener.detach();  // cannot happen with an eventfd; never hang the exit on it
        }
        if (listenFd >= 0) {
            close(listenFd);
            unlink(socketPath.c_str());  // before the lock goes, so it never removes a successor's socket
        }
        if (stopFd >= 0) close(stopFd);
        listenFd = stopFd = -1;
    }
};

SingleInstance::SingleInstance(const std::string& key) : impl_(std::make_unique<Impl>()) {
    impl_->key = key;
    impl_->owner = std::make_shared<SingleInstance*>(this);
}

SingleInstance::~SingleInstance() {
    impl_->stopListening();
    // Closing the descriptor releases the lock. The lock file itself stays: removing it would let a
    // newcomer that already opened it lock a file nobody else can find.
    if (impl_->lockFd >= 0) close(impl_->lockFd);
}

void SingleInstance::serve() { impl_->startServing(); }

bool SingleInstance::acquire() {
    if (impl_->lockFd >= 0) return true;
    std::string& failure = impl_->failure;
    failure.clear();
    const std::optional<std::string> dir = runtimeFolder(failure);
    if (!dir) return false;
    const std::string base = *dir + "/" + fileNameFor(impl_->key);
    const std::string lockPath = base + ".lock";
    impl_->socketPath = base + ".sock";
    // Non-blocking: a FIFO put in its place must not hang the start.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        failure = withTexts(tr("The lock file \"%s\" cannot be opened: %s. If it belongs to another user, remove it."),
                            {lockPath, std::strerror(errno)});
        return false;
    }
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        failure = S_ISREG(st.st_mode)
                      ? withTexts(tr("The lock file \"%s\" is not a file of your own (it belongs to user ID %s), so "
                                     "the game cannot keep a second copy from starting. Remove it."),
                                  {lockPath, std::to_string(st.st_uid)})
                      : withTexts(tr("The lock file \"%s\" is not a file of your own, so the game cannot keep a "
                                     "second copy from starting. Remove it."),
                                  {lockPath});
        close(fd);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        impl_->lockFd = fd;
        impl_->startListening();
        return true;
    }
    const int error = errno;
    close(fd);
    if (error != EWOULDBLOCK) {
        failure = withTexts(tr("The lock file \"%s\" cannot be locked: %s."), {lockPath, std::strerror(error)});
        return false;
    }
    askHolderToRaise(impl_->socketPath);
    return false;
}

const std::string& SingleInstance::failure() const { return impl_->failure; }

}  // namespace plat
