// Command transport: one command out of `command`, the bytes already
// received into `reply`, never waiting; `pause` is the only wait.
#pragma once

#include "shell/panel.h"

namespace pelora {

// Opens `com_port` at `baud_rate`, reads that never wait, 8 data bits, no
// parity, two stop bits. A failure leaves the port closed, unreported.
void open_port(Panel& p);
// Sends `command` with ";" appended in place (FA becomes FB on VFO B). A
// command that sets a frequency makes it the panel's (take_frequency_sent).
void send_command(Panel& p);
// Empties `reply`, then reads at most 255 waiting bytes into it.
void read_reply(Panel& p);
// One play of the clip "delay": the time a radio gets to answer.
void pause(Panel& p);
void close_port(Panel& p);
// Received bytes not yet read; 0 when the port is not open.
int waiting_bytes(Panel& p);

}  // namespace pelora
