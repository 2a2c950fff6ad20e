// The programs connected to the network control port. Changed by control/.
#pragma once

#include <memory>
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
    int rigctl_transmitter = 0;  // the client that keyed the transmitter; 0 none
    int rigctl_sets = 0;         // requests that reached the radio since the last tick
};

}  // namespace pelora
