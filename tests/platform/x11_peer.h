// Another client of the window's X display, for tests: it sends the window
// events as a second program would. Kept apart from the tests because
// Xlib's headers define names (Window, None, Status) that clash with theirs.
#pragma once

namespace pelora::test {

// Sends the window a press of F1 through a connection of its own, as the
// server would deliver a key; false when the display cannot be reached.
bool send_f1_press(const char* display_name, unsigned long window);

}  // namespace pelora::test
