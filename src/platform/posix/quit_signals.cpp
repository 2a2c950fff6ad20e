/*
 * Turns SIGINT and SIGTERM into a flag by way of a pipe: the handler writes a byte, the wait set's
 * callback drains the pipe and sets came_, and take() hands the flag over once.
 */
#include "platform/posix/quit_signals.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace pelora {
namespace {

// Reached from the signal handler, which can reach nothing else.
int signal_pipe[2] = {-1, -1};

void on_quit_signal(int) {
    // write may change errno, which the interrupted code could be about to read.
    int saved = errno;
    char c = 'q';
    ssize_t ignored = write(signal_pipe[1], &c, 1);  // a full pipe has said enough
    (void)ignored;
    errno = saved;
}

}  // namespace

bool QuitSignals::install(WaitSet& waits) {
    // Undoing an earlier install first keeps this handler from being saved as the old action.
    remove();
    if (pipe2(signal_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        signal_pipe[0] = signal_pipe[1] = -1;
        return false;
    }
    waits_ = &waits;
    waits.add(signal_pipe[0], POLLIN, [this](short) {
        char drained[16];
        while (read(signal_pipe[0], drained, sizeof drained) > 0) {
        }
        came_ = true;
        return false;
    });
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &old_int_);
    sigaction(SIGTERM, &action, &old_term_);
    return true;
}

void QuitSignals::remove() {
    if (!waits_) return;
    // The old actions return before the pipe closes, so a later signal does not write to a closed
    // descriptor.
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
    waits_->remove(signal_pipe[0]);
    close(signal_pipe[0]);
    close(signal_pipe[1]);
    signal_pipe[0] = signal_pipe[1] = -1;
    waits_ = nullptr;
    came_ = false;
}

bool QuitSignals::take() {
    bool came = came_;
    came_ = false;
    return came;
}

}  // namespace pelora
