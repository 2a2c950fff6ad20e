// Command transport: one command out of `command`, the bytes already
// received into `reply`, never waiting; `pause` is the only wait. The port
// is kept open: a port that is missing, fails or vanishes is said once and
// tried again every 2 s.
#pragma once

#include "core/panel.h"
#include "link/exchange.h"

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
// contact, and the next answer is first contact again; every command still
// owed an answer is forgotten.
void lose_contact(Panel& p);
// A radio that has not answered since start after 20 silent reads: said
// once a run, as no answer, or as a port that echoes what it is sent.
void say_radio_silent(Panel& p);
// Sends `command`, a set, with ";" appended in place (FA becomes FB on VFO
// B), and notes it in the exchange log. A command that sets a frequency
// makes it the panel's (take_frequency_sent).
void send_command(Panel& p);
// Sends a command exactly as given, with ";" appended: no VFO is swapped
// and `command` is left as it is, so that it may be sent in the middle of
// another operation (a transmitter released at once).
void send_now(Panel& p, std::string_view command);
// Sends `command` as a query whose answer begins with `letters`, and notes
// it in the exchange log with the setting it reads back (none for the
// panel's own reads) and how many answers it gets. Returns the query's
// serial, 0 when nothing went out.
long long send_query(Panel& p, std::string_view letters, Setting reads = Setting::none,
                     Answers answers = Answers::one);
// Empties `reply`, then puts into it an answer still arriving from an
// earlier read and the at most 255 bytes waiting.
void read_reply(Panel& p);
// One play of the clip "delay": the time a radio gets to answer.
void pause(Panel& p);
void close_port(Panel& p);
// Received bytes not yet read; 0 when the port is not open.
int waiting_bytes(Panel& p);

}  // namespace pelora
