// The window's event handler: every event of the main window passes here.
#pragma once

#include <vector>

#include "core/panel.h"
#include "platform/platform.h"

namespace pelora {

// Key presses that may wait while the panel speaks: typing ahead of the
// speech is normal, a longer backlog is a stuck key or a flood.
inline constexpr int kMaxKeysAhead = 16;

void handle_window_event(Panel& p, const WindowEvent& event);
// Every event that queued up while the panel was busy, in order. When more
// than kMaxKeysAhead key presses wait, the first kMaxKeysAhead are handled
// and every key press after them is dropped until a batch comes with none:
// the panel then works through a flood in the time of those few keys and
// its memory does not grow with it. The drop is said once ("keysdrop") and
// written as a fault, with the count of keys dropped when it ends. Q is
// never dropped.
void handle_window_events(Panel& p, const std::vector<WindowEvent>& events);

}  // namespace pelora
