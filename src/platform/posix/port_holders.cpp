/*
 * Walks the numeric entries of /proc and, for each process but this one, its open descriptors,
 * stopping at the first that leads to the wanted device. What cannot be opened or examined counts
 * as not holding it.
 */
#include "platform/posix/port_holders.h"

#include <cstdlib>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelora {

namespace {

bool all_digits(const char* s) {
    if (*s == '\0') return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9') return false;
    return true;
}

// Whether one of the process's descriptors leads to the device.
bool holds(const std::string& fd_dir, dev_t device) {
    DIR* fds = opendir(fd_dir.c_str());
    if (!fds) return false;
    bool found = false;
    while (const dirent* entry = readdir(fds)) {
        if (!all_digits(entry->d_name)) continue;
        struct stat st;
        std::string fd = fd_dir + "/" + entry->d_name;
        // stat follows the descriptor's link to what is open. Comparing device numbers, not paths,
        // also finds a holder that opened the same device under another name, such as a symbolic
        // link.
        if (stat(fd.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device) {
            found = true;
            break;
        }
    }
    closedir(fds);
    return found;
}

}  // namespace

bool held_by_another_process(const std::string& path) {
    struct stat target;
    if (stat(path.c_str(), &target) != 0 || !S_ISCHR(target.st_mode)) return false;
    DIR* proc = opendir("/proc");
    if (!proc) return false;
    const std::string self = std::to_string(getpid());
    bool held = false;
    while (const dirent* entry = readdir(proc)) {
        if (!all_digits(entry->d_name) || self == entry->d_name) continue;
        if (holds(std::string("/proc/") + entry->d_name + "/fd", target.st_rdev)) {
            held = true;
            break;
        }
    }
    closedir(proc);
    return held;
}

}  // namespace pelora
