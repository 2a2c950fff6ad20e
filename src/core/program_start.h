// The steps both programs take with their command line before they run.
// Compiled into each program (not into pelora_common): it uses the platform.
#pragma once

#include <string_view>

#include "core/command_line.h"

namespace pelora {

// What both programs do with their command line before they run: print the
// text of --help or --version (or of a refused argument), or for --menu
// enter the menu's folder. True when the program is to run; otherwise
// exit_code is the one to end with (1 when the text could not be written or
// the folder entered).
bool ready_to_run(const CommandLine& line, std::string_view program, int& exit_code);

}  // namespace pelora
