// The one event object that every TCP socket signals (WSAEventSelect);
// the window's wait watches it beside the message queue.
#pragma once

#include <windows.h>

namespace pelora {

// nullptr until the first socket was made.
HANDLE network_event();

}  // namespace pelora
