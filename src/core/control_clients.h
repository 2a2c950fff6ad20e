// The programs connected to the network control port. Changed by control/.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pelora {

// The rigctld protocol's state of one connection between its commands:
// the answer form a prefix asked for, which holds until a command has
// been answered, and whether each command names a VFO first.
struct RigctlSession {
    bool extended = false;
    char separator = '\n';
    bool vfo_mode = false;
};

// A program connected to the network control port.
struct RigctlClient {
    std::unique_ptr<TcpConnection> link;
    int id = 0;
    std::string input;   // received, not yet served
    std::string output;  // answers the system has not taken yet
    RigctlSession session;
    bool waiting = false;  // a whole command waits for its turn
};

// What the clients' sets changed that the operator has not yet been told.
struct ClientChanges {
    bool band = false;
    bool mode = false;
    bool split = false;

    bool any() const { return band || mode || split; }
};

struct ControlClients {
    std::vector<RigctlClient> rigctl_clients;
    int rigctl_next_client = 1;
    std::optional<int> rigctl_transmitter;  // the client that keyed the transmitter
    int rigctl_ptt = 0;          // how it keyed it (1 on, 2 from the microphone, 3 with data audio)
    int rigctl_sets = 0;         // requests that reached the radio since the last tick
    bool serving = false;        // the clients are being served now
    int power_on_ticks = 0;      // ticks until "PS1" follows the radio's wake-up bytes
    ClientChanges unsaid;
    // Timer ticks since the clients' changes were last said; they are said
    // at most once a second.
    int ticks_since_said = 1000;
};

}  // namespace pelora
