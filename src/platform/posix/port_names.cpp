// Port number to device path; the table is in port_names.h. Whether the
// device is there is left to the open.
#include "platform/posix/port_names.h"

#include <dirent.h>
#include <sys/stat.h>

namespace pelora {

std::string system_port_device(int n) {
    struct Range {
        int first_port, last_port;
        const char* device;
    };
    // USB adapters come first: they are how most radios with a computer
    // port are connected today.
    static constexpr Range table[] = {
        {1, 16, "/dev/ttyUSB"},
        {17, 32, "/dev/ttyACM"},
        {33, 64, "/dev/ttyS"},
    };
    for (const Range& r : table)
        if (n >= r.first_port && n <= r.last_port)
            return r.device + std::to_string(n - r.first_port);
    return "";
}

int local_port_number(std::string_view name) {
    constexpr std::string_view prefix = "COM";
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
    std::string_view digits = name.substr(prefix.size());
    if (digits.size() > 3 || digits[0] == '0') return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= highest_port_number ? n : 0;
}

bool has_local_ports(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    bool found = false;
    while (const dirent* entry = readdir(d)) {
        if (local_port_number(entry->d_name) != 0) {
            found = true;
            break;
        }
    }
    closedir(d);
    return found;
}

std::string port_device_path(int n, const std::string& dir) {
    if (n < 1 || n > highest_port_number) return "";
    if (!has_local_ports(dir)) return system_port_device(n);
    std::string path = dir + "/COM" + std::to_string(n);
    // lstat: a link whose target has gone is still the port's entry; the
    // open then fails as for any missing device.
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? path : "";
}

}  // namespace pelora
