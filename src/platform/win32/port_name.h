// The Windows device name of a COM port number. Pure: opening the device
// is the serial port's business.
#pragma once

#include <string>

namespace pelora {

// "COM" + n for ports 1 to 9 and "\\.\COM" + n from 10 on: only COM1 to
// COM9 are reserved DOS device names, higher ports need the device
// namespace prefix. "" for a number below 1.
std::string com_device_name(int n);

}  // namespace pelora
