// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Only one copy runs at a time: a lock file in XDG_RUNTIME_DIR keyed by the application title, and a
// local socket beside it on which a second copy asks the first to bring its window to the front.
#include <functional>
#include <memory>
#include <string>

namespace plat {

class SingleInstance {
public:
    explicit SingleInstance(const std::string& key);
    ~SingleInstance();  // releases the lock and removes the socket
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the guard; its socket then takes requests at once, and they
    // are answered once serve() has been called. False when another copy holds it or it cannot be
    // taken; the running copy has then been asked to restore and raise its window (if it could be
    // reached), and its request is queued for its UI thread by the time this returns.
    bool acquire();
    // After acquire() returned false: why the guard could not be taken, for the player (a folder or
    // lock file that belongs to another user or that others may write into, an error of the
    // system); empty when another copy holds it.
    const std::string& failure() const;
    // Starts answering requests, on a thread of the guard's own. Separate from acquire() so that a
    // program can open its display first: X's input method reads its compose table a character at a
    // time, and once a process has a second thread every such read takes a lock (7 ms more before
    // the game's first frame).
    void serve();
    // Called on the UI thread (through the event loop) when another copy asks to be raised.
    std::function<void()> onRaiseRequest;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
