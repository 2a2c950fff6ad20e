// The window's event handler: every event of the main window passes here.
#pragma once

#include "platform/platform.h"
#include "shell/panel.h"

namespace pelora {

void handle_window_event(Panel& p, const WindowEvent& event);

}  // namespace pelora
