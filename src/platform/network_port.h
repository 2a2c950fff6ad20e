// A serial port on another machine, reached through a serial bridge such
// as ser2net: raw TCP, or telnet with the RFC 2217 options. The same on
// every back end; only the socket (client_socket.h) is the system's.
//
// RFC 2217: nothing is sent until the bridge has asked for the
// COM-PORT-OPTION (IAC DO 44), so a raw port or an echo server never sees
// a telnet byte; then the line's speed, data bits, parity and stop bits are
// set at the far end and each answer compared with what was asked (a value
// the bridge refuses gets no answer at all, so the wait is bounded). Bytes
// the bridge sends before the line is up are its own words ("Port already
// in use"), never the radio's. A far end that sends back the first
// commands it was sent (an echo server, a loop-back plug) is no radio: the
// port closes with the fault echoes before those bytes are read.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/client_socket.h"
#include "platform/platform.h"
#include "platform/telnet.h"

namespace pelora {

class NetworkPort : public SerialPort {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    // How long the bridge has to ask for the COM-PORT-OPTION after the
    // connection is made, and to answer the line settings.
    static constexpr int kOfferLimitMs = 2000;
    static constexpr int kSettingsLimitMs = 2000;
    // Bytes written before the line is up are held up to this many.
    static constexpr std::size_t kMaxHeld = 4096;
    // Received bytes not yet read beyond this are dropped (a far end that
    // floods the line).
    static constexpr std::size_t kMaxWaiting = 64 * 1024;
    // The bridge's own words kept for the fault line.
    static constexpr std::size_t kMaxBridgeWords = 200;

    NetworkPort(NetworkAddress address, std::unique_ptr<ClientSocket> socket, Now now = Clock::now);
    NetworkPort(const NetworkPort&) = delete;
    NetworkPort& operator=(const NetworkPort&) = delete;
    ~NetworkPort() override { close(); }

    bool open(int port_number) override;
    bool set_read_timeouts(const ReadTimeouts& timeouts) override;
    bool set_line(int baud, int data_bits, Parity parity, int stop_bits) override;
    int waiting() override;
    std::string read(int max_bytes) override;
    bool write(std::string_view bytes) override;
    void close() override;
    bool is_open() const override { return state_ != State::closed; }
    PortFault fault() const override { return fault_; }
    std::string device_name(int port_number) const override;
    bool opening() override;
    std::string fault_detail() const override { return detail_; }

private:
    enum class State { closed, connecting, awaiting_offer, setting_line, up };
    struct Line {
        int baud = 0, data_bits = 8;
        Parity parity = Parity::none;
        int stop_bits = 2;
    };

    // Takes the port as far as it goes now, without waiting.
    void advance();
    void take_incoming();
    void take_data(const std::string& data);
    void note_sent(std::string_view data);
    bool echo_or_not();
    void on_option(const telnet::OptionCommand& command);
    void on_answer(const telnet::ComPortAnswer& answer);
    void send_line_settings();
    void go_up();
    void fail(PortFault reason, std::string detail);
    void hang_up_seen();
    void send(std::string bytes);
    void flush();
    std::string read_waiting(int max_bytes);
    std::string take(int max_bytes);
    int ms_since(Clock::time_point t) const;

    NetworkAddress address_;
    std::unique_ptr<ClientSocket> socket_;
    Now now_;
    State state_ = State::closed;
    PortFault fault_ = PortFault::none;
    std::string detail_;
    ReadTimeouts timeouts_;
    std::optional<Line> line_;
    Clock::time_point step_started_{};
    telnet::Decoder decoder_;
    std::set<std::pair<unsigned char, unsigned char>> answered_;  // (verb, option) answered once
    std::string option_answers_;  // held until the bridge asks for COM-PORT
    bool com_port_asked_ = false;
    unsigned answers_due_ = 0;    // bit per setting not yet confirmed
    std::string held_;            // written before the line was up
    std::string outgoing_;        // taken by the port, not yet by the system
    std::string received_;        // the radio's bytes not yet read
    std::string bridge_words_;    // what the far end said before the radio did
    bool radio_spoke_ = false;    // a whole answer (";") came since the connect
    std::string sent_first_;      // the first bytes sent once the line was up
    std::string first_answer_;    // held until it is known not to be an echo
    bool echo_ruled_out_ = false;
};

}  // namespace pelora
