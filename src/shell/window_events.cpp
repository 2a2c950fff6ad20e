#include "shell/window_events.h"

#include "control/control_port.h"
#include "keys/key_dispatcher.h"
#include "link/polling.h"

namespace pelora {

void handle_window_event(Panel& p, const WindowEvent& event) {
    // After quit (Q or the close box) nothing more reaches the radio: keys
    // typed ahead and ticks already queued are dropped.
    if (p.running == 0 && (event.kind == EventKind::key_down || event.kind == EventKind::timer)) return;
    switch (event.kind) {
        case EventKind::close_request:
            // The window stays until the shutdown closes it.
            p.running = 0;
            break;
        case EventKind::key_down:
            handle_key_down(p, event.key);
            break;
        case EventKind::key_up:
            handle_key_up(p, event.key);
            break;
        case EventKind::timer:
            handle_timer_tick(p);
            control_port_tick(p);
            break;
        case EventKind::network:
            serve_control_port(p);
            break;
        case EventKind::other:
            break;
    }
}

}  // namespace pelora
