#include "platform/sdl/x11_link.h"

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

}  // namespace pelora
