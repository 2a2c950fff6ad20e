// The telnet layer of a serial bridge's RFC 2217 port (ser2net's
// "telnet(rfc2217)"): bytes from the network split into the radio's data,
// option commands and subnegotiations, and the client's commands built.
// Pure byte work, no sockets: the network port (network_port.h) drives it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelora::telnet {

// RFC 854 command bytes and the options a serial bridge offers.
inline constexpr unsigned char IAC = 0xFF, DONT = 0xFE, DO = 0xFD, WONT = 0xFC, WILL = 0xFB, SB = 0xFA,
                               SE = 0xF0;
inline constexpr unsigned char BINARY = 0x00, ECHO = 0x01, SGA = 0x03;
// RFC 2217: the COM-PORT-OPTION and the commands the client sends; the
// server answers each with the command + 100 and the value it set.
inline constexpr unsigned char COM_PORT = 0x2C;
inline constexpr unsigned char SET_BAUDRATE = 1, SET_DATASIZE = 2, SET_PARITY = 3, SET_STOPSIZE = 4;
inline constexpr unsigned char SERVER_OFFSET = 100;
// RFC 2217 parity and stop-size values.
inline constexpr unsigned char PARITY_NONE = 1, PARITY_ODD = 2, PARITY_EVEN = 3;
inline constexpr unsigned char STOPSIZE_1 = 1, STOPSIZE_2 = 2;

// WILL/WONT/DO/DONT and its option.
struct OptionCommand {
    unsigned char verb = 0;
    unsigned char option = 0;
    bool operator==(const OptionCommand& o) const { return verb == o.verb && option == o.option; }
};

// What one stretch of bytes from the server held, in its three kinds.
struct Received {
    std::string data;                     // the device's bytes, 0xFF undoubled
    std::vector<OptionCommand> options;   // in the order they came
    std::vector<std::string> subnegotiations;  // the bytes between SB and IAC SE, undoubled
};

// Splits the server's byte stream. A command or subnegotiation cut between
// two reads is kept and finished by the next feed. Other two-byte commands
// (NOP, GA, ...) are dropped; a subnegotiation longer than kMaxSubnegotiation
// is dropped whole.
class Decoder {
public:
    static constexpr std::size_t kMaxSubnegotiation = 64;
    void feed(std::string_view bytes, Received& out);
    void reset() { *this = Decoder(); }

private:
    enum class State { data, iac, verb, sub, sub_iac };
    State state_ = State::data;
    unsigned char verb_ = 0;
    std::string sub_;
    bool sub_overflow_ = false;
};

// Data for the device with every 0xFF doubled.
std::string escape(std::string_view data);
// IAC verb option.
std::string option(unsigned char verb, unsigned char opt);
// IAC SB COM-PORT-OPTION command value IAC SE, 0xFF in the value doubled.
std::string com_port_command(unsigned char command, std::string_view value);
// SET-BAUDRATE's value: four bytes, most significant first.
std::string baud_value(std::uint32_t baud);

// A server's RFC 2217 answer (a subnegotiation of COM-PORT-OPTION): which
// client command it answers (1..4) and its value; command 0 when it is
// something else (a modem-state notice, a signature).
struct ComPortAnswer {
    unsigned char command = 0;
    std::uint32_t value = 0;
};
ComPortAnswer com_port_answer(std::string_view subnegotiation);

// The client's answer to an option the server offered or asked for, or ""
// when none is due: a client of a serial bridge agrees to binary, suppress
// go-ahead and the COM-PORT-OPTION, wants no echo, and refuses the rest.
std::string answer_to(const OptionCommand& offer);

}  // namespace pelora::telnet
