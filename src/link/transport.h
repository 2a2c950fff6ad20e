// Command transport: one command out of `command`, the bytes already
// received into `reply`, never waiting; `pause` is the only wait. The port
// is kept open: a port that is missing, fails or vanishes is said once and
// tried again every 2 s.
#pragma once

#include "core/panel.h"

namespace pelora {

// Opens `com_port` at `baud_rate`, reads that never wait, 8 data bits, no
// parity, two stop bits. A port that cannot be opened, or refuses the
// speed, is said (once for each new reason); keep_port_open tries a closed
// one again. False when the port is not open.
bool open_port(Panel& p);
// One step of keeping the port open, run every timer tick: a port that
// closed itself (the device failed or vanished) loses the contact, and a
// closed port is opened again every 2 s. A port on another machine that is
// coming up is watched until it is up, or says why it cannot be.
void keep_port_open(Panel& p);
// The port is up: after a fault, a note says so.
void port_is_up(Panel& p);
// Contact with the radio is gone: "connection lost" is said when there was
// contact, and the next answer is first contact again.
void lose_contact(Panel& p);
// Sends `command` with ";" appended in place (FA becomes FB on VFO B). A
// command that sets a frequency makes it the panel's (take_frequency_sent).
void send_command(Panel& p);
// Empties `reply`, then puts into it an answer still arriving from an
// earlier read and the at most 255 bytes waiting.
void read_reply(Panel& p);
// One play of the clip "delay": the time a radio gets to answer.
void pause(Panel& p);
void close_port(Panel& p);
// Received bytes not yet read; 0 when the port is not open.
int waiting_bytes(Panel& p);
// Bytes read from the radio that hold the answer to the poll query in
// flight end its wait, whichever operation read them.
void note_poll_answer(Link& link, std::string_view bytes);

}  // namespace pelora
