// The command line of both programs: no arguments runs the program as
// always, --menu runs it as the desktop's menu starts it; --help and
// --version only print; anything else is refused.
#pragma once

#include <string>
#include <string_view>

namespace pelora {

struct ProgramInfo {
    std::string_view name;     // as typed: "pelora"
    std::string_view version;  // "2.9f"
    std::string_view help;     // the --help text, ending in a line end
};

struct CommandLine {
    bool run = true;      // false: print `text` and end with `exit_code`
    int exit_code = 0;    // 0 after --help or --version, 2 for a refused argument
    bool to_error = false;  // `text` belongs on standard error
    std::string text;
    bool menu = false;  // started from the desktop's menu (--menu)
};

// The exit code when the text of --help or --version could not be written
// (standard output closed, or a full disk).
inline constexpr int kWriteFailedExitCode = 1;

CommandLine read_command_line(const ProgramInfo& program, int argc, const char* const argv[]);

}  // namespace pelora
