#include "platform/sdl/x11_link.h"

#include <cstdio>

#include <SDL_syswm.h>

namespace pelora {

X11Link x11_link(SDL_Window* window) {
    X11Link link;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return link;
    link.display = info.info.x11.display;
    link.fd = ConnectionNumber(info.info.x11.display);
    return link;
}

bool x11_events_buffered(const X11Link& link) {
    return link.display && XEventsQueued(static_cast<Display*>(link.display), QueuedAlready) > 0;
}

void x11_flush(const X11Link& link) {
    if (link.display) XFlush(static_cast<Display*>(link.display));
}

namespace {
// Xlib's own handler of a broken connection prints and calls exit(); this
// one only prints, and Xlib then calls the display's exit handler.
int report_broken_connection(Display* display) {
    std::fprintf(stderr, "pelora: the connection to display %s is broken\n", DisplayString(display));
    return 0;
}

// Returning marks the display dead instead of ending the program.
void on_lost_display(Display*, void* lost) { *static_cast<bool*>(lost) = true; }
}  // namespace

void x11_survive_lost_display(const X11Link& link, bool* lost) {
    if (!link.display) return;
    XSetIOErrorHandler(report_broken_connection);
    XSetIOErrorExitHandler(static_cast<Display*>(link.display), on_lost_display, lost);
}

}  // namespace pelora
