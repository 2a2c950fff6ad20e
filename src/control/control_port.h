// The network control port: Hamlib's rigctld protocol on TCP, so that a
// logger or a digital-mode program shares the radio with the panel. It
// listens only when configuration line 9 names a port, on 127.0.0.1
// unless line 10 names another address. Its sockets never wait: the
// window's wait wakes the panel for them, and each request is served
// between the panel's other events.
#pragma once

#include "core/panel.h"

namespace pelora {

// Limits that keep the panel's own work on time.
inline constexpr std::size_t kMaxRigctlClients = 8;
inline constexpr std::size_t kMaxRigctlBacklog = 64 * 1024;  // answers a client has not read
// Requests that reach the radio between two timer ticks (about 80 a
// second); more wait for the next tick, so that no client can fill the
// serial line.
inline constexpr int kRigctlSetsPerTick = 4;

// At start: listens when `rigctl_port` is not 0. A failure is said aloud
// once ("netfail") and written as a fault (standard error, debug log).
void open_control_port(Panel& p);
// A network event: takes new clients, reads, answers.
void serve_control_port(Panel& p);
// Every timer tick: a new allowance of sets, the requests that waited for
// it, and anything the clients sent meanwhile.
void control_port_tick(Panel& p);
// At shutdown: every client goes; a transmitter a client keyed is let go.
void close_control_port(Panel& p);

}  // namespace pelora
