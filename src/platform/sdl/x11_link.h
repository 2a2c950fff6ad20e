// The X connection under an SDL window: its descriptor for the event wait,
// and the window's image in memory shared with the X server. Kept apart
// because Xlib's headers define names (Window, None, Status) that clash
// with the rest of the back end.
#pragma once

#include <SDL_rect.h>
#include <SDL_surface.h>
#include <SDL_video.h>

namespace pelora {

struct X11Link {
    void* display = nullptr;  // Xlib's Display; nullptr when not on X11
    unsigned long window = 0;  // the X window
    int fd = -1;              // the connection's socket
};

// The window's X connection, or an empty link on another video driver.
X11Link x11_link(SDL_Window* window);
// True when Xlib has already read events that SDL has not taken yet, so
// that waiting on the socket would sleep on them.
bool x11_events_buffered(const X11Link& link);
// Sends requests still buffered.
void x11_flush(const X11Link& link);

// The window's pixels in a shared memory segment (MIT-SHM). Showing a
// rectangle asks the server to copy it and does not wait for the server,
// as SDL's own window image does on every update: an S-meter that changes
// ten times a second then costs no round trip to the server. The image
// belongs to the program's memory map only as shared memory.
class X11Image {
public:
    X11Image() = default;
    X11Image(const X11Image&) = delete;
    X11Image& operator=(const X11Image&) = delete;
    ~X11Image() { destroy(); }

    // False when the server cannot share memory with us (a remote
    // display): the caller then uses SDL's window image.
    bool create(const X11Link& link, int width, int height);
    void destroy();
    // The pixels as an SDL surface; nullptr before create.
    SDL_Surface* surface() const { return surface_; }
    void show(const SDL_Rect& rect);

private:
    X11Link link_;
    void* image_ = nullptr;  // XImage
    void* gc_ = nullptr;     // GC
    void* shm_ = nullptr;    // XShmSegmentInfo
    SDL_Surface* surface_ = nullptr;
};

}  // namespace pelora
