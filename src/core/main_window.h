// The window as the panel draws on it, and the event loop it runs.
// Changed by core/screen and the application.
#pragma once

#include "platform/platform.h"

namespace pelora {

// The back end's window, the current text position and the current font.
struct MainWindow {
    Window* native = nullptr;
    bool is_open = false;
    int x = 0, y = 0;
    FontSpec font;  // empty face: the system's default window font
    // The event loop runs while this holds; Q and the close box end it.
    bool running = false;
    // An event is being handled: its operation is in progress, also while
    // it waits for its speech or the radio's answer.
    bool in_event = false;
};

}  // namespace pelora
