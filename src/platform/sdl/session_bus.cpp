#include "platform/sdl/session_bus.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace pelora {

void no_session_bus_autolaunch() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    // libdbus's own default before it autolaunches: the per-user bus of a
    // systemd session.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        struct stat s {};
        if (stat((std::string(runtime) + "/bus").c_str(), &s) == 0 && S_ISSOCK(s.st_mode)) return;
    }
    // Not an address type libdbus connects to: the connection fails at once.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

}  // namespace pelora
