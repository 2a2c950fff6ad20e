// COM ports on termios: exclusive open, raw 8-bit framing, and the Windows
// read time-outs built on poll(). Write time-outs, break and the modem
// lines are left out.
#pragma once

#include <string>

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

private:
    std::string read_waiting(int max_bytes);

    std::string port_dir_;
    int fd_ = -1;
    ReadTimeouts timeouts_;
};

}  // namespace pelora
