// SDL connects to the desktop's D-Bus session bus whenever one of its
// subsystems starts, for input methods and the screen saver, neither of
// which the panel uses.
#pragma once

namespace pelora {

// Where no session bus is announced, libdbus would try to start one for the
// display ("autolaunch"): a fork and a search of the PATH on every start
// (about 20 ms on a busy machine), and a bus daemon left behind where
// dbus-x11 is installed. Tells libdbus there is none instead. A session bus
// that exists is left alone.
void no_session_bus_autolaunch();

}  // namespace pelora
