// The finder's console: lines out to standard output (a console, a file
// or a pipe), and a check for one pending key press that never waits,
// from a console or a pipe. No colours or cursor control.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace pelora {

class Win32Console : public Console {
public:
    // The process's standard input and output; a process that has no
    // console and no redirected output gets a new console.
    Win32Console();
    // Given handles, which stay the caller's.
    Win32Console(HANDLE input, HANDLE output) : input_(input), output_(output) {}

    void write_line(std::string_view text) override;
    int poll_key() override;

private:
    int poll_console();
    int poll_pipe();

    HANDLE input_ = nullptr;
    HANDLE output_ = nullptr;
};

}  // namespace pelora
