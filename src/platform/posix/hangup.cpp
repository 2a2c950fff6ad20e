/*
 * Turns SIGHUP into a flag and a byte in a pipe. The handler sets the flag and writes the byte,
 * the wait set wakes and empties the pipe, and take() then reports the flag once. The pipe is made
 * on the first start and kept for later ones.
 */
#include "platform/posix/hangup.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace pelora {
namespace {

// What the signal handler reaches: a process has one SIGHUP action.
int wake_fds[2] = {-1, -1};
volatile std::sig_atomic_t hung_up = 0;
struct sigaction previous {};

// The interrupted code may be about to read errno, so the write must not change it.
extern "C" void on_hangup(int) {
    int saved = errno;
    hung_up = 1;
    // Non-blocking: with a byte already waiting, one more changes nothing.
    if (wake_fds[1] >= 0) (void)!::write(wake_fds[1], "h", 1);
    errno = saved;
}

void drain(int fd) {
    char buffer[64];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace

void HangupWatch::start(WaitSet& waits) {
    if (waits_) return;
    struct sigaction current {};
    sigaction(SIGHUP, nullptr, &current);
    if (current.sa_handler == SIG_IGN) return;
    if (wake_fds[0] < 0 && pipe2(wake_fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    hung_up = 0;
    struct sigaction action {};
    action.sa_handler = on_hangup;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGHUP, &action, &previous) != 0) return;
    waits_ = &waits;
    waits.add(wake_fds[0], POLLIN, [](short) {
        drain(wake_fds[0]);
        return true;
    });
}

void HangupWatch::stop() {
    if (!waits_) return;
    // The old action returns first, so no new byte can follow the drain.
    sigaction(SIGHUP, &previous, nullptr);
    waits_->remove(wake_fds[0]);
    waits_ = nullptr;
    drain(wake_fds[0]);
    hung_up = 0;
}

bool HangupWatch::take() {
    if (!hung_up) return false;
    hung_up = 0;
    return true;
}

}  // namespace pelora
