// The menu's folder on Linux: "pelora" in the home folder ($HOME, or the
// password database's entry when HOME is not set).
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

namespace pelora {

bool enter_menu_folder(std::string& error) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (!home || !*home) {
        error = "no home folder is known (HOME is not set)";
        return false;
    }
    std::string folder = std::string(home) + "/pelora";
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        error = folder + " cannot be made: " + std::strerror(errno);
        return false;
    }
    if (chdir(folder.c_str()) != 0) {
        error = folder + " cannot be entered: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace pelora
