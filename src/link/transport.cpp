#include "link/transport.h"

#include "core/debug_log.h"
#include "core/faults.h"
#include "core/voice.h"
#include "link/polling.h"

namespace pelora {

namespace {

constexpr int kMaxRead = 255;
// A closed port is tried again after this many 50 ms ticks (2 s): often
// enough to find a radio soon after it is switched on, rarely enough to
// cost nothing.
constexpr int kRetryTicks = 40;

// Says why the port could not be opened or set up, unless that reason was
// the last one said.
void say_port_fault(Panel& p) {
    PortFault reason = p.port->fault();
    Fault fault;
    if (reason == p.port_fault || !port_open_fault(reason, fault)) return;
    p.port_fault = reason;
    report_fault(p, fault);
}

}  // namespace

bool open_port(Panel& p) {
    if (!p.port) return false;
    p.port->close();
    p.port_wanted = 1;
    p.port_retry_ticks = kRetryTicks;
    p.answer_tail.clear();
    if (!p.port->open(p.com_port)) {
        say_port_fault(p);
        return false;
    }
    p.port->set_read_timeouts(ReadTimeouts::immediate());
    // A speed the port refuses leaves it open at the speed it had.
    if (!p.port->set_line(p.baud_rate, p.data_bits, static_cast<Parity>(p.parity), p.stop_bits)) {
        say_port_fault(p);
        return true;
    }
    if (p.port_fault != PortFault::none) report_note(p, "radio port " + port_name(p) + " is open.");
    p.port_fault = PortFault::none;
    return true;
}

void keep_port_open(Panel& p) {
    if (!p.port || p.port_wanted == 0 || p.port->is_open()) return;
    if (p.port->fault() == PortFault::lost && p.port_fault != PortFault::lost) {
        p.port_fault = PortFault::lost;
        lose_contact(p);
        p.port_retry_ticks = kRetryTicks;
    }
    if (--p.port_retry_ticks > 0) return;
    open_port(p);
}

void lose_contact(Panel& p) {
    p.answer_tail.clear();
    if (p.connected == 0) return;
    p.connected = 0;
    report_fault(p, Fault::connection_lost);
}

void send_command(Panel& p) {
    if (p.skip_next_send == 1) {
        p.skip_next_send = 0;
        return;
    }
    if (p.vfo_b >= 1 && p.command.starts_with("FA")) p.command = "FB" + from(p.command, 3);
    // A command that cannot hold its terminator would reach the radio cut
    // short and run into the next one: it is not sent.
    if (p.command.size() >= Text::capacity) return;
    take_frequency_sent(p, p.command);
    p.command += ';';
    if (p.port && p.port->is_open()) p.port->write(p.command.str());
    write_debug_line(p, "TX=" + p.command);
}

void read_reply(Panel& p) {
    p.reply = p.answer_tail;
    p.answer_tail.clear();
    if (waiting_bytes(p) == 0) return;
    std::string bytes = p.port->read(kMaxRead - static_cast<int>(p.reply.size()));
    if (bytes.empty()) return;
    p.reply += bytes;
    write_debug_line(p, "RX=" + bytes);
}

void pause(Panel& p) { play_clip(p, "delay"); }

void close_port(Panel& p) {
    p.port_wanted = 0;
    if (p.port) p.port->close();
}

int waiting_bytes(Panel& p) {
    if (!p.port || !p.port->is_open()) return 0;
    return p.port->waiting();
}

}  // namespace pelora
