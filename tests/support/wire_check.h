// What may go out on the line: every write of the panel is one command of
// the radio's language, whatever the radio answered and whatever keys were
// typed. The rules are the command set's general form, checked here apart
// from the panel's own command building.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace pelora::testing {

// The longest command the panel has reason to send: a menu item with the
// longest value the radios take ("EX031" + "0000" + 8 digits + ";").
inline constexpr std::size_t kMaxCommandBytes = 18;

// Why the bytes of one write are not one well-formed command; empty when
// they are: two letters first, printable ASCII, one ";" and only at the end,
// at most kMaxCommandBytes in all.
std::string malformed_command(std::string_view bytes);

// A serial port that passes everything to another one and hands every
// malformed write to on_malformed (the write still goes through).
class CheckedPort : public SerialPort {
public:
    using Report = std::function<void(std::string_view bytes, const std::string& why)>;
    CheckedPort(SerialPort& inner, Report on_malformed) : inner_(inner), report_(std::move(on_malformed)) {}

    bool open(int port_number) override { return inner_.open(port_number); }
    bool set_read_timeouts(const ReadTimeouts& timeouts) override { return inner_.set_read_timeouts(timeouts); }
    bool set_line(int baud, int data_bits, Parity parity, int stop_bits) override {
        return inner_.set_line(baud, data_bits, parity, stop_bits);
    }
    int waiting() override { return inner_.waiting(); }
    std::string read(int max_bytes) override { return inner_.read(max_bytes); }
    bool write(std::string_view bytes) override;
    void close() override { inner_.close(); }
    bool is_open() const override { return inner_.is_open(); }
    PortFault fault() const override { return inner_.fault(); }
    std::string device_name(int port_number) const override { return inner_.device_name(port_number); }

private:
    SerialPort& inner_;
    Report report_;
};

}  // namespace pelora::testing
