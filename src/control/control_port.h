// The network control port: Hamlib's rigctld protocol on TCP, so that a
// logger or a digital-mode program shares the radio with the panel. It
// listens only when configuration line 9 names a port, on 127.0.0.1
// unless line 10 names another address. Its sockets never wait: the
// window's wait wakes the panel for them, and each request is served
// between the panel's other events, or while one of them waits for its
// speech or for the radio's answer (speech_wait.h): reads and the
// transmitter's release at once, other sets once the operation in progress
// has ended.
#pragma once

#include "core/panel.h"

namespace pelora {

// Limits that keep the panel's own work on time.
inline constexpr std::size_t kMaxRigctlClients = 8;
inline constexpr std::size_t kMaxRigctlBacklog = 64 * 1024;  // answers a client has not read
// Requests that reach the radio between two timer ticks (about 80 a
// second); more wait for the next tick, so that no client can fill the
// serial line. Releasing the transmitter never waits.
inline constexpr int kRigctlSetsPerTick = 4;

// At start: listens when `rigctl_port` is not 0, on an address of line 10
// that is an address (a refusal, or a failure to listen, is said aloud
// once and written as a fault); an address that reaches beyond this
// computer is said, printed and logged once.
void open_control_port(Panel& p);
// A network event: takes new clients, reads, answers.
void serve_control_port(Panel& p);
// The speech wait's hook (speech_wait.h): serves the clients while the
// panel waits for its speech, between events or inside an operation.
SpeechWaitAction serve_while_speaking(Panel& p, const WhileSpeaking& what);
// After an event: the requests that waited for its operation to end.
void serve_waiting_requests(Panel& p);
// Every timer tick: a new allowance of sets, the requests that waited for
// it, what the clients changed said, and anything the clients sent meanwhile.
void control_port_tick(Panel& p);
// At shutdown: every client goes; a transmitter a client keyed is let go.
void close_control_port(Panel& p);

}  // namespace pelora
