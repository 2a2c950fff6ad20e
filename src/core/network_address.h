// Line 1 of pelora.cfg naming a port on another machine: "rfc2217://host:port"
// (telnet with the RFC 2217 serial options, the line set from here) or
// "tcp://host:port" (raw bytes, the line as the bridge sets it); an IPv6
// address in brackets. Read by the panel and by Koravin.
#pragma once

#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace pelora {

// The value of line 1 (after "com=") when it has the form of a network
// address: none when it has no "://". A form with "://" that is not whole
// (no host, a TCP port outside 1-65535, another scheme) gives an address
// with port 0, which no connection takes, so that the fault is said.
std::optional<NetworkAddress> network_address_of(std::string_view line);

}  // namespace pelora
