#include "shell/window_events.h"

#include "control/control_port.h"
#include "core/debug_log.h"
#include "core/voice.h"
#include "keys/key_dispatcher.h"
#include "keys/tuning.h"
#include "link/polling.h"

namespace pelora {

namespace {

bool droppable(const WindowEvent& event) { return event.kind == EventKind::key_down && event.key != 'Q'; }

void end_dropping(Panel& p) {
    if (p.entry.keys_dropped > 0)
        write_fault(p, std::to_string(p.entry.keys_dropped) + " keys typed ahead of the speech were dropped");
    p.entry.keys_dropping = false;
    p.entry.keys_dropped = 0;
}

}  // namespace

void handle_window_events(Panel& p, const std::vector<WindowEvent>& events) {
    int presses = 0;
    for (const WindowEvent& event : events) presses += droppable(event) ? 1 : 0;
    if (p.entry.keys_dropping && presses == 0) end_dropping(p);
    // A batch that overflows keeps its first keys; a batch that comes while
    // the panel is still dropping keeps none.
    int keep = p.entry.keys_dropping ? 0 : presses > kMaxKeysAhead ? kMaxKeysAhead : presses;
    for (const WindowEvent& event : events) {
        if (droppable(event)) {
            if (keep == 0) {
                if (!p.entry.keys_dropping) {
                    p.entry.keys_dropping = true;
                    write_fault(p, "more than " + std::to_string(kMaxKeysAhead) +
                                       " keys typed ahead of the speech: keys are dropped until none wait");
                    play_clip(p, "keysdrop");
                }
                ++p.entry.keys_dropped;
                continue;
            }
            --keep;
        }
        handle_window_event(p, event);
    }
    end_event(p);
}

void handle_window_event(Panel& p, const WindowEvent& event) {
    // After quit (Q or the close box) nothing more reaches the radio: keys
    // typed ahead and ticks already queued are dropped.
    if (!p.main_window.running && (event.kind == EventKind::key_down || event.kind == EventKind::timer)) return;
    switch (event.kind) {
        case EventKind::close_request:
            // The window stays until the shutdown closes it. An end the
            // operator did not ask for is said; the shutdown saves all the same.
            if (p.main_window.running && event.reason == CloseReason::hangup) {
                write_fault(p, "the terminal or session has closed (hangup): shutting down");
                play_clip(p, "hangup");
            }
            if (p.main_window.running && event.reason == CloseReason::display_lost) {
                write_fault(p, "the connection to the display was lost: shutting down");
                play_clip(p, "displost");
            }
            p.main_window.running = false;
            break;
        case EventKind::key_down:
            handle_key_down(p, event.key);
            break;
        case EventKind::key_up:
            handle_key_up(p, event.key);
            break;
        case EventKind::timer:
            handle_timer_tick(p);
            tuning_rest_tick(p);
            control_port_tick(p);
            break;
        case EventKind::network:
            serve_control_port(p);
            break;
        case EventKind::other:
            break;
    }
    end_event(p);
}

}  // namespace pelora
