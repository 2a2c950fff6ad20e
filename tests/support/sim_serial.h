// Serial ports on simulated time. A port number can carry the simulated
// radio (answers arrive `latency_ms` after the command went out), or exist
// with nothing on the line. Reads follow the port's read timeouts in
// simulated time; nothing here waits on a wall clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "radio.h"
#include "support/sim_clock.h"

namespace pelora::testing {

struct SimLine {
    radiosim::Radio* radio = nullptr;  // nullptr: the port exists, nothing answers
    int latency_ms = 20;
    bool refuses_top_speed = false;    // a driver that will not take 115200
    bool busy = false;                 // in use by another program
    bool no_permission = false;        // this user may not open it
    // Characters take their time on the line at the port's speed and
    // framing, one after another both ways, as on a real serial line; the
    // radio answers `latency_ms` after the last character of a command.
    bool paced = false;
    int refused_speed = 0;             // a speed the driver will not take
    bool not_a_port = false;           // a device that is no serial port
};

class SimSerial : public SerialPort {
public:
    explicit SimSerial(SimClock& clock) : clock_(clock) {}

    void attach(int port_number, SimLine line) { lines_[port_number] = line; }
    // The device goes away (a USB adapter pulled out): an open port on it
    // closes itself with the fault lost at its next use.
    void unplug(int port_number);
    // Bytes that arrive on the open line at the current time, from nowhere
    // (line noise, a radio's answer to someone else).
    void deliver(std::string bytes, int delay_ms = 0);

    bool open(int port_number) override;
    bool set_read_timeouts(const ReadTimeouts& timeouts) override;
    bool set_line(int baud, int data_bits, Parity parity, int stop_bits) override;
    int waiting() override;
    std::string read(int max_bytes) override;
    bool write(std::string_view bytes) override;
    void close() override;
    bool is_open() const override { return open_port_ != 0; }
    PortFault fault() const override { return fault_; }
    std::string device_name(int port_number) const override {
        return "/dev/sim" + std::to_string(port_number);
    }

    // A fault on the radio's answers: the answer to `command` (with its
    // ";") is replaced by `answer` ("" for none), `delay_ms` later than the
    // radio would give it, the next `times` times the command is sent. The
    // radio still runs the command.
    struct AnswerFault {
        std::string command;
        std::string answer;
        int delay_ms = 0;
        int times = 1;
    };
    std::vector<AnswerFault> answer_faults;

    // What the panel asked of the ports.
    std::vector<int> opens;  // every open attempt, by port number
    int baud = 0, data_bits = 0, stop_bits = 0;
    Parity parity = Parity::none;
    ReadTimeouts timeouts;
    std::vector<int> write_bauds;  // line speed of every write
    // Every write, with the simulated time it went out at.
    struct TimedWrite {
        std::int64_t at_ms;
        std::string bytes;
    };
    std::vector<TimedWrite> writes;
    // Told of every chunk of bytes that will arrive on the open line: when,
    // and whether the radio sent it.
    std::function<void(std::int64_t due_ms, std::string_view bytes, bool from_radio)> on_incoming;

private:
    struct Chunk {
        std::int64_t due_us;
        std::string bytes;
    };
    std::string read_line(int max_bytes);
    std::int64_t now_us() const { return clock_.now_ms * 1000; }
    // Microseconds one character takes at the port's speed and framing.
    std::int64_t character_us() const;
    bool vanished();
    void bring_radio_time();
    std::string take_due(std::size_t max);
    void sort_by_due();

    SimClock& clock_;
    std::map<int, SimLine> lines_;
    int open_port_ = 0;
    PortFault fault_ = PortFault::none;
    std::deque<Chunk> incoming_;
    std::int64_t radio_time_ms_ = 0;
    std::int64_t line_out_free_us_ = 0;  // when the last command's characters are out
    std::int64_t line_in_free_us_ = 0;   // when the last answer's characters are in
};

}  // namespace pelora::testing
