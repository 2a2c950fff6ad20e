// COM port numbers to Windows device names.
#include "platform/win32/port_name.h"

namespace pelora {

std::string com_device_name(int n) {
    if (n < 1) return "";
    std::string number = std::to_string(n);
    return n <= 9 ? "COM" + number : "\\\\.\\COM" + number;
}

}  // namespace pelora
