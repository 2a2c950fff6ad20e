/*
 * Plays the serial port against the simulated clock: a write hands the command to the attached
 * radio and queues its answer with a due time, and the count and the reads release just what is
 * due by now. A read that may wait moves the shared clock forward itself, so time passes for the
 * other fakes too. Due times are kept in microseconds while the clock counts milliseconds. The
 * queue must stay ordered by due time, because reading looks at its front alone.
 */
#include "support/sim_serial.h"

#include <algorithm>

#include "platform/speech_wait.h"
#include "support/seed_recorder.h"

namespace pelora::testing {

bool SimSerial::open(int port_number) {
    // The old port is closed before the new one is tried, so a failed open leaves no port open.
    // The attempt is logged even when it fails.
    close();
    opens.push_back(port_number);
    auto it = lines_.find(port_number);
    fault_ = PortFault::none;
    if (it == lines_.end()) fault_ = PortFault::not_found;
    else if (it->second.busy) fault_ = PortFault::busy;
    else if (it->second.no_permission) fault_ = PortFault::no_permission;
    else if (it->second.not_a_port) fault_ = PortFault::not_a_port;
    if (fault_ != PortFault::none) return false;
    open_port_ = port_number;
    // The radio's time is counted from here, so this class does not pass on the time the port was
    // closed.
    radio_time_ms_ = clock_.now_ms;
    line_out_free_us_ = line_in_free_us_ = now_us();
    return true;
}

void SimSerial::unplug(int port_number) { lines_.erase(port_number); }

// True once per unplugging: closing sets the open port to 0, so the next call returns false at the
// first test. The fault stays readable until the next open.
bool SimSerial::vanished() {
    if (open_port_ == 0 || lines_.count(open_port_)) return false;
    close();
    fault_ = PortFault::lost;
    return true;
}

bool SimSerial::set_read_timeouts(const ReadTimeouts& t) {
    if (!is_open()) return false;
    timeouts = t;
    return true;
}

bool SimSerial::set_line(int b, int bits, Parity par, int stops) {
    if (!is_open()) return false;
    const SimLine& line = lines_[open_port_];
    // A refusal returns before baud and framing are stored, so the earlier settings stay in force.
    // A refused speed of 0 means none is refused.
    if ((b == 115200 && line.refuses_top_speed) || (line.refused_speed != 0 && b == line.refused_speed)) {
        fault_ = PortFault::unsupported_speed;
        return false;
    }
    fault_ = PortFault::none;
    baud = b;
    data_bits = bits;
    parity = par;
    stop_bits = stops;
    return true;
}

std::int64_t SimSerial::character_us() const {
    if (baud <= 0) return 0;
    // One start bit, the data bits, a parity bit if used, and the stop bits. At 9600 baud with 8
    // data bits, no parity and 1 stop bit that is 10 bits, or 1041 µs after the integer division.
    int bits = 1 + data_bits + (parity != Parity::none ? 1 : 0) + stop_bits;
    return 1000000LL * bits / baud;
}

void SimSerial::deliver(std::string bytes, int delay_ms) {
    if (on_incoming) on_incoming(clock_.now_ms + delay_ms, bytes, false);
    incoming_.push_back({now_us() + delay_ms * 1000LL, std::move(bytes)});
}

// Hands the radio the time passed since the last call. Callers run vanished() first, so the lookup
// finds an existing line instead of adding one.
void SimSerial::bring_radio_time() {
    if (!is_open()) return;
    radiosim::Radio* radio = lines_[open_port_].radio;
    if (radio && clock_.now_ms > radio_time_ms_) radio->advance(static_cast<int>(clock_.now_ms - radio_time_ms_));
    radio_time_ms_ = clock_.now_ms;
}

// Reads, writes and the count wait for the speech asked for before them,
// as the real ports do (a no-op unless the speech is queued).
bool SimSerial::write(std::string_view bytes) {
    wait_for_speech();
    if (vanished() || !is_open()) return false;
    bring_radio_time();
    write_bauds.push_back(baud);
    writes.push_back({clock_.now_ms, std::string(bytes)});
    const SimLine& line = lines_[open_port_];
    const std::int64_t latency_us = line.latency_ms * 1000LL;
    const std::int64_t char_us = line.paced ? character_us() : 0;
    // A command starts once the earlier ones are out, or now if the line is idle. Unpaced lines
    // have a character time of 0, so the command is out at once.
    line_out_free_us_ = std::max(line_out_free_us_, now_us()) +
                        char_us * static_cast<std::int64_t>(bytes.size());
    if (!line.radio) return true;
    std::string answer = line.radio->receive(bytes, baud);
    std::int64_t fault_delay_us = 0;
    // The first entry that matches and has uses left is taken, and one write uses up one entry at
    // most. Spent entries stay in the list and are passed over.
    for (AnswerFault& fault : answer_faults) {
        if (fault.times <= 0 || bytes != fault.command) continue;
        --fault.times;
        answer = fault.answer;
        fault_delay_us = fault.delay_ms * 1000LL;
        break;
    }
    if (answer.empty()) return true;
    if (on_incoming) on_incoming(clock_.now_ms + line.latency_ms, answer, true);
    if (char_us == 0) {
        incoming_.push_back({now_us() + latency_us + fault_delay_us, answer});
        sort_by_due();  // a late answer is overtaken by those due before it
        return true;
    }
    // The answer waits for the command's last character plus the latency, and for any earlier
    // answer still coming in. With 1041 µs a character, "FA;" sent at 0 is out at 3123; 20 ms of
    // latency make 23123, and the first answer character is due at 24164.
    std::int64_t at = std::max(line_out_free_us_ + latency_us, line_in_free_us_);
    for (char c : answer) {
        at += char_us;
        incoming_.push_back({at, std::string(1, c)});
    }
    line_in_free_us_ = at;
    sort_by_due();
    return true;
}

void SimSerial::sort_by_due() {
    // The sort is stable so that chunks due at the same moment keep the order they were queued in.
    std::stable_sort(incoming_.begin(), incoming_.end(),
                     [](const Chunk& a, const Chunk& b) { return a.due_us < b.due_us; });
}

std::string SimSerial::take_due(std::size_t max) {
    std::string out;
    // A chunk larger than the room left is split, and its rest stays at the front for the next
    // read.
    while (!incoming_.empty() && incoming_.front().due_us <= now_us() && out.size() < max) {
        Chunk& c = incoming_.front();
        std::size_t n = std::min(max - out.size(), c.bytes.size());
        out += c.bytes.substr(0, n);
        c.bytes.erase(0, n);
        if (c.bytes.empty()) incoming_.pop_front();
    }
    return out;
}

int SimSerial::waiting() {
    wait_for_speech();
    if (vanished() || !is_open()) return 0;
    bring_radio_time();
    int n = 0;
    for (const Chunk& c : incoming_)
        if (c.due_us <= now_us()) n += static_cast<int>(c.bytes.size());
    return n;
}

std::string SimSerial::read(int max_bytes) {
    std::string out = read_line(max_bytes);
    record_seed("reads", out);
    return out;
}

// Takes what is due, then, unless the timeouts say no_wait, jumps the clock from one arrival to
// the next. The total limit grows with the bytes asked for: 2 ms per byte plus a constant 50 ms
// gives 70 ms for 10 bytes.
std::string SimSerial::read_line(int max_bytes) {
    wait_for_speech();
    if (vanished() || !is_open() || max_bytes <= 0) return {};
    std::size_t max = static_cast<std::size_t>(max_bytes);
    std::string out = take_due(max);
    if (timeouts.no_wait) return out;
    // A waiting read: more bytes may arrive, in simulated time, until the
    // total or the gap between bytes runs out.
    std::int64_t deadline =
        now_us() + (static_cast<std::int64_t>(timeouts.per_byte_ms) * max_bytes + timeouts.constant_ms) * 1000;
    std::int64_t last_byte = now_us();
    const std::int64_t interval_us = timeouts.interval_ms * 1000LL;
    // Rounds up to whole milliseconds: a chunk due at 24164 µs moves the clock to 25 ms. Rounded
    // down to 24 ms, the chunk would not be due yet and the loop would never get past it.
    auto advance_to = [&](std::int64_t us) { clock_.now_ms = std::max(clock_.now_ms, (us + 999) / 1000); };
    while (out.size() < max) {
        // The gap limit counts only once a byte is in; until then just the total limit ends the
        // read.
        if (incoming_.empty() || incoming_.front().due_us > deadline ||
            (!out.empty() && incoming_.front().due_us - last_byte > interval_us)) {
            std::int64_t end = deadline;
            if (!out.empty()) end = std::min(deadline, last_byte + interval_us);
            advance_to(end);
            break;
        }
        advance_to(incoming_.front().due_us);
        // The gap is measured from the due time, not from the clock, which may have been rounded
        // up.
        last_byte = incoming_.front().due_us;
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
