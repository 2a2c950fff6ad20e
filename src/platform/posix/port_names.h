// Which device is COM port n on Linux.
//
//   COM1  .. COM16   /dev/ttyUSB0 .. /dev/ttyUSB15   USB serial adapters
//   COM17 .. COM32   /dev/ttyACM0 .. /dev/ttyACM15   USB modem-class devices
//   COM33 .. COM64   /dev/ttyS0   .. /dev/ttyS31     built-in serial ports
//   COM65 and above  no device
//
// A working directory may define its own ports instead: an entry named
// "COM" + n (n from 1 to 256 in decimal, no leading zeros), normally a
// symbolic link to a device or a pseudo-terminal, is port n. When the
// directory holds at least one such entry, the table above is not used at
// all, so only the directory's ports exist.
#pragma once

#include <string>
#include <string_view>

namespace pelora {

constexpr int highest_port_number = 256;

// The device of port n in the table above, or "" when there is none.
std::string system_port_device(int n);

// n when name is "COM" + n as described above, else 0.
int local_port_number(std::string_view name);

// True when directory dir holds an entry that names a port.
bool has_local_ports(const std::string& dir);

// The path to open for port n, looking in dir first; "" when port n does
// not exist.
std::string port_device_path(int n, const std::string& dir);

}  // namespace pelora
