// The panel's run from start to exit: open the window, speak the start-up
// clips, read the configuration, initialise, run the event loop, shut down.
#pragma once

#include "core/panel.h"

namespace pelora {

// The whole run; returns the exit code: 0 after a run that started, 1 when
// the panel could not start (the reason has been said).
int run_panel(Panel& p);

// How a start ended: the panel runs; no pelora.cfg (said); or another
// reason it could not start (said).
enum class Start { started, no_configuration, failed };

// The steps of the run, for tests that drive the panel event by event.
// start_panel claims the working directory, opens the window, speaks the
// start-up clips and, when the configuration file can be read, initialises
// the panel.
Start start_panel(Panel& p);
// Reads pelora.cfg and initialises the panel; a file that is missing or
// cannot be read is said.
Start configure_panel(Panel& p);
// False when the radio's port is held by another program.
bool initialise_panel(Panel& p);
// Blocks for window events and hands each to the panel until `running` is 0.
void run_event_loop(Panel& p);
void shutdown_panel(Panel& p);

}  // namespace pelora
