// The X connection under an SDL window, for waiting on its descriptor.
// Kept apart because Xlib's headers define names (Window, None, Status)
// that clash with the rest of the back end.
#pragma once

#include <SDL_video.h>

namespace pelora {

struct X11Link {
    void* display = nullptr;  // Xlib's Display; nullptr when not on X11
    int fd = -1;              // the connection's socket
};

// The window's X connection, or an empty link on another video driver.
X11Link x11_link(SDL_Window* window);
// True when Xlib has already read events that SDL has not taken yet, so
// that waiting on the socket would sleep on them.
bool x11_events_buffered(const X11Link& link);
// Sends requests still buffered, so the server is not left waiting on them
// while the program sleeps.
void x11_flush(const X11Link& link);

}  // namespace pelora
