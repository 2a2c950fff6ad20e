// An X display for the window tests: the one in DISPLAY, or else a private
// Xvfb that this test program starts (when Xvfb is installed) and that
// ends with it. The window is tested on the driver users run it on.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelora::test {

inline pid_t& private_display_pid() {
    static pid_t pid = -1;
    return pid;
}

inline void stop_private_display() {
    pid_t pid = private_display_pid();
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    private_display_pid() = -1;
}

// True when DISPLAY names a display, started here if need be.
inline bool ensure_display() {
    if (std::getenv("DISPLAY")) return true;
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        // Xvfb's chatter is not the test's; without /dev/null it stays there.
        FILE* quiet = std::freopen("/dev/null", "w", stderr);
        (void)quiet;
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
               "1280x800x24", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    private_display_pid() = pid;
    std::atexit(stop_private_display);
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        stop_private_display();
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

}  // namespace pelora::test
