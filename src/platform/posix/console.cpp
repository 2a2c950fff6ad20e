// Keys are read with poll() and a zero timeout. The terminal state is kept
// in one process-wide record because a signal handler has to reach it.
#include "platform/posix/console.h"

#include <csignal>
#include <cstdlib>

#include <poll.h>
#include <unistd.h>

#include "platform/speech_wait.h"

namespace pelora {
namespace {

struct SavedTerminal {
    int fd = -1;
    termios settings{};
    volatile std::sig_atomic_t active = 0;
};
SavedTerminal saved_terminal;

void restore_terminal() {
    if (saved_terminal.active) {
        tcsetattr(saved_terminal.fd, TCSANOW, &saved_terminal.settings);
        saved_terminal.active = 0;
    }
}

extern "C" void restore_terminal_on_signal(int sig) {
    restore_terminal();  // tcsetattr is async-signal-safe
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void install_restore_hooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(restore_terminal);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction current{};
        sigaction(sig, nullptr, &current);
        // A signal the program ignores or handles itself is left alone.
        if (current.sa_handler != SIG_DFL) continue;
        struct sigaction action{};
        action.sa_handler = restore_terminal_on_signal;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, nullptr);
    }
}

}  // namespace

PosixConsole::PosixConsole(int input_fd, std::FILE* output)
    : input_fd_(input_fd), output_(output) {
    termios t{};
    if (!isatty(input_fd_) || saved_terminal.active || tcgetattr(input_fd_, &t) != 0) return;
    saved_terminal.fd = input_fd_;
    saved_terminal.settings = t;
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    install_restore_hooks();
    saved_terminal.active = 1;
    if (tcsetattr(input_fd_, TCSANOW, &t) != 0) {
        saved_terminal.active = 0;
        return;
    }
    terminal_changed_ = true;
}

PosixConsole::~PosixConsole() {
    if (terminal_changed_) restore_terminal();
}

void PosixConsole::write_line(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), output_);
    std::fputs("\r\n", output_);
    std::fflush(output_);
}

int PosixConsole::poll_key() {
    // A key pressed while the speech before this check played counts.
    wait_for_speech();
    auto readable = [this] {
        pollfd p{input_fd_, POLLIN, 0};
        return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP)) != 0;
    };
    if (!readable()) return -1;
    unsigned char buffer[256];
    ssize_t n = ::read(input_fd_, buffer, sizeof buffer);
    if (n <= 0) return -1;  // end of input
    int key = buffer[0];
    // The rest of what waits (more keys, the tail of an escape sequence)
    // is dropped; the bound keeps an endless producer from holding us.
    for (int i = 0; i < 64 && readable(); ++i)
        if (::read(input_fd_, buffer, sizeof buffer) <= 0) break;
    return key;
}

std::unique_ptr<Console> make_console() { return std::make_unique<PosixConsole>(); }

bool write_program_text(std::string_view text, bool error) {
    std::FILE* out = error ? stderr : stdout;
    bool whole = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // A full disk shows only when the buffer reaches it.
    return std::fflush(out) == 0 && whole && !std::ferror(out);
}

}  // namespace pelora
