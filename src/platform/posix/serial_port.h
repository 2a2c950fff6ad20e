// COM ports on termios: exclusive open, raw 8-bit framing from the open on,
// any line speed (termios2 where the standard table has none), the Windows
// read time-outs built on poll(), the reason an open failed, and the port's
// settings put back at close. Write time-outs, break and the modem lines
// are left out.
#pragma once

#include <string>

#include <termios.h>

#include "platform/platform.h"

namespace pelora {

class PosixSerialPort : public SerialPort {
public:
    // Ports are looked up in port_dir first (see port_names.h).
    explicit PosixSerialPort(std::string port_dir = ".") : port_dir_(std::move(port_dir)) {}
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;
    ~PosixSerialPort() override { close(); }

    bool open(int port_number) override;
    bool set_read_timeouts(const ReadTimeouts& timeouts) override;
    bool set_line(int baud, int data_bits, Parity parity, int stop_bits) override;
    int waiting() override;
    std::string read(int max_bytes) override;
    bool write(std::string_view bytes) override;
    void close() override;
    bool is_open() const override { return fd_ >= 0; }
    PortFault fault() const override { return fault_; }
    std::string device_name(int port_number) const override;

private:
    std::string read_waiting(int max_bytes);
    // The device failed or vanished: the port closes itself.
    void lose();
    void release(bool restore);

    std::string port_dir_;
    int fd_ = -1;
    ReadTimeouts timeouts_;
    PortFault fault_ = PortFault::none;
    termios found_settings_{};  // as the port was before this open
};

// The reason an open() of a device failed, from its errno.
PortFault open_fault(int error_number);

}  // namespace pelora
