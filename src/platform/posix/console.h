// The finder's console on a terminal, a pipe or a file: lines out, and a
// check for one pending key press that never waits. No colours or cursor
// control.
#pragma once

#include <cstdio>

#include <termios.h>

#include "platform/platform.h"

namespace pelora {

class PosixConsole : public Console {
public:
    // When input is a terminal it is switched to single keys without echo
    // for the console's lifetime (and restored at exit or on a fatal
    // signal, so the operator's shell is not left silent).
    explicit PosixConsole(int input_fd = 0, std::FILE* output = stdout);
    PosixConsole(const PosixConsole&) = delete;
    PosixConsole& operator=(const PosixConsole&) = delete;
    ~PosixConsole() override;

    void write_line(std::string_view text) override;
    int poll_key() override;

private:
    int input_fd_;
    std::FILE* output_;
    bool terminal_changed_ = false;
};

}  // namespace pelora
