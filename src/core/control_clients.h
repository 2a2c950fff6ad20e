// The programs connected to the network control port. Changed by control/.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pelora {

// A program connected to the network control port.
struct RigctlClient {
    std::unique_ptr<TcpConnection> link;
    int id = 0;
    std::string input;   // received, not yet a whole request
    std::string output;  // answers the system has not taken yet
};

struct ControlClients {
    std::vector<RigctlClient> rigctl_clients;
    int rigctl_next_client = 1;
    std::optional<int> rigctl_transmitter;  // the client that keyed the transmitter
    int rigctl_sets = 0;         // requests that reached the radio since the last tick
};

}  // namespace pelora
