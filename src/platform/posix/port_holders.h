// Whether another program has a device open. A tty takes any number of
// opens, and programs that take no lock on it (Hamlib's rigctld, most
// terminal programs) leave nothing an open could meet: their descriptors
// are found under /proc instead.
#pragma once

#include <string>

namespace pelora {

// True when a process other than this one holds a descriptor of the
// character device at `path`. Processes whose descriptors this user may
// not read (another user's) are passed over.
bool held_by_another_process(const std::string& path);

}  // namespace pelora
