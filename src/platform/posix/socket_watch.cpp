// The watched socket set with a self-pipe that signals changes.
#include "platform/posix/socket_watch.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace pelora {

SocketWatch& SocketWatch::instance() {
    static SocketWatch watch;
    return watch;
}

// When no pipe can be made both ends stay -1: the set still works, but notify() and drain() do
// nothing.
SocketWatch::SocketWatch() {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        change_read_ = fds[0];
        change_write_ = fds[1];
    }
}

void SocketWatch::add(int fd) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        watched_.push_back({fd, POLLIN, 0});
    }
    notify();
}

// Drops every entry of fd, should it have been added twice.
void SocketWatch::remove(int fd) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        watched_.erase(std::remove_if(watched_.begin(), watched_.end(),
                                      [fd](const pollfd& p) { return p.fd == fd; }),
                       watched_.end());
    }
    notify();
}

// An fd outside the set is ignored, and a socket that already has the wanted events causes no
// notice.
void SocketWatch::want_write(int fd, bool on) {
    bool change = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (pollfd& p : watched_) {
            if (p.fd != fd) continue;
            short events = static_cast<short>(on ? POLLIN | POLLOUT : POLLIN);
            change = p.events != events;
            p.events = events;
        }
    }
    if (change) notify();
}

bool SocketWatch::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return watched_.empty();
}

// A copy, so poll() can run on it without the lock while the set changes; the revents it writes do
// not reach watched_.
std::vector<pollfd> SocketWatch::descriptors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return watched_;
}

void SocketWatch::notify() {
    if (change_write_ < 0) return;
    char c = 1;
    // A full pipe already says that something changed.
    [[maybe_unused]] ssize_t n = ::write(change_write_, &c, 1);
}

// The read end does not block, so the loop ends once the pipe is empty: 70 notices take reads of
// 64 and 6 bytes, and a third finds nothing.
void SocketWatch::drain() {
    char buffer[64];
    while (change_read_ >= 0 && ::read(change_read_, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace pelora
