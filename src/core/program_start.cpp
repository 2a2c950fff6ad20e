/*
 * Settles whether a program runs at all: a command line that only prints ends here, and a menu
 * start must first enter its folder.
 */
#include <iostream>

#include "core/program_start.h"
#include "platform/platform.h"

namespace pelora {

bool ready_to_run(const CommandLine& line, std::string_view program, int& exit_code) {
    exit_code = 0;
    if (!line.run) {
        bool written = write_program_text(line.text, line.to_error);
        // A failed write to standard error keeps the command line's own exit code.
        exit_code = written || line.to_error ? line.exit_code : kWriteFailedExitCode;
        return false;
    }
    std::string error;
    if (line.menu && !enter_menu_folder(error)) {
        std::cerr << program << ": " << error << std::endl;
        exit_code = 1;
        return false;
    }
    return true;
}

}  // namespace pelora
