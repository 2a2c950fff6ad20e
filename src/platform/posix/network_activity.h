// The TCP sockets' wait-set handlers note here that a socket is ready;
// the window's wait turns that into one network event. Event thread only.
#pragma once

namespace pelora {

void note_network_activity();
// True once after one or more notes.
bool take_network_activity();

}  // namespace pelora
