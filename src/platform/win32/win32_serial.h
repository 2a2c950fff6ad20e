// COM ports through the Windows communication device functions: exclusive
// open, line settings on top of the port's current ones, read time-outs,
// the received-byte count, the reason an open failed, and the port's
// settings put back at close. Write time-outs, flow control and the modem
// lines stay as the driver has them.
#pragma once

#include <string>

#include <windows.h>

#include "platform/platform.h"

namespace pelora {

class Win32SerialPort : public SerialPort {
public:
    Win32SerialPort() = default;
    Win32SerialPort(const Win32SerialPort&) = delete;
    Win32SerialPort& operator=(const Win32SerialPort&) = delete;
    ~Win32SerialPort() override { close(); }

    bool open(int port_number) override;
    bool set_read_timeouts(const ReadTimeouts& timeouts) override;
    bool set_line(int baud, int data_bits, Parity parity, int stop_bits) override;
    int waiting() override;
    std::string read(int max_bytes) override;
    bool write(std::string_view bytes) override;
    void close() override;
    bool is_open() const override { return handle_ != INVALID_HANDLE_VALUE; }
    PortFault fault() const override { return fault_; }
    std::string device_name(int port_number) const override;

    // The device handle, for tests; INVALID_HANDLE_VALUE while closed.
    HANDLE handle() const { return handle_; }

private:
    // The device failed or vanished: the port closes itself.
    void lose();
    bool line_error_cleared();
    void release(bool restore);

    HANDLE handle_ = INVALID_HANDLE_VALUE;
    PortFault fault_ = PortFault::none;
    DCB found_state_{};               // as the port was before this open
    COMMTIMEOUTS found_timeouts_{};
};

// The reason a CreateFile of a COM device failed, from GetLastError.
PortFault open_fault(DWORD error);

}  // namespace pelora
