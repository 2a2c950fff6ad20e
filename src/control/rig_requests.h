// Serving a parsed rigctld request against the panel: reads come from the
// panel's own state (the polls keep frequency and S-meter current), sets
// go through the panel's own operations and command path.
#pragma once

#include "control/rigctl_protocol.h"
#include "core/panel.h"

namespace pelora {

// What a set leaves to be said, after its answer has gone out.
enum class Announcement { none, mode, band };

struct Served {
    rigctl::Answer answer;
    Announcement announcement = Announcement::none;
};

// True for requests that change the radio (they send commands).
bool changes_radio(const rigctl::Request& request);
// Serves one request for the client with this id (the client that keys
// the transmitter owns it until it lets go or leaves).
Served serve_request(Panel& p, const rigctl::Request& request, int client);
void make_announcement(Panel& p, Announcement announcement);

}  // namespace pelora
