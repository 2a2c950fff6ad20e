// The panel's run from start to exit: open the window, speak the start-up
// clips, read the configuration, initialise, run the event loop, shut down.
#pragma once

#include "shell/panel.h"

namespace pelora {

// The whole run; always returns the exit code 0.
int run_panel(Panel& p);

// The steps of the run, for tests that drive the panel event by event.
// start_panel opens the window, speaks the start-up clips and, when the
// configuration file can be read, initialises the panel; false when it
// could not be read ("cfgnf" has been played).
bool start_panel(Panel& p);
void initialise_panel(Panel& p);
// Blocks for window events and hands each to the panel until `running` is 0.
void run_event_loop(Panel& p);
void shutdown_panel(Panel& p);

}  // namespace pelora
