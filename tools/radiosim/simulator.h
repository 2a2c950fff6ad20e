// The radiosim program's loop: the radio model served on a pseudo-terminal,
// with answer latency, a command log and control lines, on a real clock.
#pragma once

#include "options.h"

namespace radiosim {

// Runs until SIGTERM, SIGINT, the control line "quit" or the end of standard
// input (when it is watched); returns the exit code.
int run_simulator(const Options& options);

}  // namespace radiosim
