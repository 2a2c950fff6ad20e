#include "support/sim_serial.h"

#include <algorithm>

#include "support/seed_recorder.h"

namespace pelora::testing {

bool SimSerial::open(int port_number) {
    close();
    opens.push_back(port_number);
    auto it = lines_.find(port_number);
    if (it == lines_.end() || it->second.busy) return false;
    open_port_ = port_number;
    radio_time_ms_ = clock_.now_ms;
    return true;
}

bool SimSerial::set_read_timeouts(const ReadTimeouts& t) {
    if (!is_open()) return false;
    timeouts = t;
    return true;
}

bool SimSerial::set_line(int b, int bits, Parity par, int stops) {
    if (!is_open()) return false;
    if (b == 115200 && lines_[open_port_].refuses_top_speed) return false;
    baud = b;
    data_bits = bits;
    parity = par;
    stop_bits = stops;
    return true;
}

void SimSerial::deliver(std::string bytes, int delay_ms) {
    if (on_incoming) on_incoming(clock_.now_ms + delay_ms, bytes, false);
    incoming_.push_back({clock_.now_ms + delay_ms, std::move(bytes)});
}

void SimSerial::bring_radio_time() {
    if (!is_open()) return;
    radiosim::Radio* radio = lines_[open_port_].radio;
    if (radio && clock_.now_ms > radio_time_ms_) radio->advance(static_cast<int>(clock_.now_ms - radio_time_ms_));
    radio_time_ms_ = clock_.now_ms;
}

bool SimSerial::write(std::string_view bytes) {
    if (!is_open()) return false;
    bring_radio_time();
    write_bauds.push_back(baud);
    const SimLine& line = lines_[open_port_];
    if (!line.radio) return true;
    std::string answer = line.radio->receive(bytes, baud);
    if (answer.empty()) return true;
    if (on_incoming) on_incoming(clock_.now_ms + line.latency_ms, answer, true);
    incoming_.push_back({clock_.now_ms + line.latency_ms, answer});
    return true;
}

std::string SimSerial::take_due(std::size_t max) {
    std::string out;
    while (!incoming_.empty() && incoming_.front().due_ms <= clock_.now_ms && out.size() < max) {
        Chunk& c = incoming_.front();
        std::size_t n = std::min(max - out.size(), c.bytes.size());
        out += c.bytes.substr(0, n);
        c.bytes.erase(0, n);
        if (c.bytes.empty()) incoming_.pop_front();
    }
    return out;
}

int SimSerial::waiting() {
    if (!is_open()) return 0;
    bring_radio_time();
    int n = 0;
    for (const Chunk& c : incoming_)
        if (c.due_ms <= clock_.now_ms) n += static_cast<int>(c.bytes.size());
    return n;
}

std::string SimSerial::read(int max_bytes) {
    std::string out = read_line(max_bytes);
    record_seed("reads", out);
    return out;
}

std::string SimSerial::read_line(int max_bytes) {
    if (!is_open() || max_bytes <= 0) return {};
    std::size_t max = static_cast<std::size_t>(max_bytes);
    std::string out = take_due(max);
    if (timeouts.no_wait) return out;
    // A waiting read: more bytes may arrive, in simulated time, until the
    // total or the gap between bytes runs out.
    std::int64_t deadline =
        clock_.now_ms + static_cast<std::int64_t>(timeouts.per_byte_ms) * max_bytes + timeouts.constant_ms;
    std::int64_t last_byte = clock_.now_ms;
    while (out.size() < max) {
        if (incoming_.empty() || incoming_.front().due_ms > deadline ||
            (!out.empty() && incoming_.front().due_ms - last_byte > timeouts.interval_ms)) {
            std::int64_t end = deadline;
            if (!out.empty()) end = std::min(deadline, last_byte + timeouts.interval_ms);
            clock_.now_ms = std::max(clock_.now_ms, end);
            break;
        }
        clock_.now_ms = std::max(clock_.now_ms, incoming_.front().due_ms);
        last_byte = clock_.now_ms;
        out += take_due(max - out.size());
    }
    return out;
}

void SimSerial::close() {
    // Closing a port drops what it had received and not yet read.
    open_port_ = 0;
    incoming_.clear();
}

}  // namespace pelora::testing
