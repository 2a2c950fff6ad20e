#include "link/transport.h"

#include "core/debug_log.h"
#include "core/faults.h"
#include "core/voice.h"
#include "link/polling.h"
#include "speech/numbers.h"

namespace pelora {

namespace {

constexpr int kMaxRead = 255;
// The panel's line: 8 data bits, no parity, two stop bits.
constexpr int kDataBits = 8;
constexpr int kStopBits = 2;
// A closed port is tried again after this many 50 ms ticks (2 s): often
// enough to find a radio soon after it is switched on, rarely enough to
// cost nothing.
constexpr int kRetryTicks = 40;

// Says why the port could not be opened or set up, unless that reason was
// the last one said.
void say_port_fault(Panel& p) {
    PortFault reason = p.services.port->fault();
    Fault fault;
    if (reason == p.link.port_fault || !port_open_fault(reason, fault)) return;
    p.link.port_fault = reason;
    report_fault(p, fault);
}

// Faults of a port on another machine found only once the connection is
// made (an echo, the bridge hanging up): a new connection does not show
// them gone; the radio's answer through it does.
bool found_after_connecting(PortFault fault) {
    return fault == PortFault::echoes || fault == PortFault::bridge_closed;
}

}  // namespace

bool open_port(Panel& p) {
    if (!p.services.port) return false;
    p.services.port->close();
    p.link.port_wanted = true;
    p.link.port_retry_ticks = kRetryTicks;
    p.link.answer_tail.clear();
    forget_exchanges(p.link);
    if (!p.services.port->open(p.config.com_port)) {
        say_port_fault(p);
        return false;
    }
    p.services.port->set_read_timeouts(ReadTimeouts::immediate());
    // A speed the port refuses leaves it open at the speed it had.
    if (!p.services.port->set_line(p.config.baud_rate, kDataBits, Parity::none, kStopBits)) {
        say_port_fault(p);
        return true;
    }
    p.link.silent_polls = 0;
    // A port on another machine is open once its line is up, and may
    // already have found that it cannot come up.
    p.link.port_coming_up = p.services.port->opening();
    if (p.link.port_coming_up) return true;
    if (!p.services.port->is_open()) {
        say_port_fault(p);
        return false;
    }
    port_is_up(p);
    return true;
}

void port_is_up(Panel& p) {
    if (found_after_connecting(p.link.port_fault) && !p.link.connected) return;
    if (p.link.port_fault != PortFault::none) report_note(p, "radio port " + port_name(p) + " is open.");
    p.link.port_fault = PortFault::none;
}

void keep_port_open(Panel& p) {
    if (!p.services.port || !p.link.port_wanted) return;
    if (p.link.port_coming_up) {
        p.link.port_coming_up = p.services.port->opening();
        if (!p.link.port_coming_up && p.services.port->is_open()) port_is_up(p);
    }
    if (p.services.port->is_open()) {
        if (found_after_connecting(p.link.port_fault)) port_is_up(p);
        return;
    }
    if (p.services.port->fault() == PortFault::lost && p.link.port_fault != PortFault::lost) {
        p.link.port_fault = PortFault::lost;
        lose_contact(p);
        p.link.port_retry_ticks = kRetryTicks;
    } else {
        // A port on another machine that could not come up says why.
        say_port_fault(p);
    }
    if (--p.link.port_retry_ticks > 0) return;
    open_port(p);
}

void lose_contact(Panel& p) {
    p.link.answer_tail.clear();
    forget_exchanges(p.link);
    if (!p.link.connected) return;
    p.link.connected = false;
    report_fault(p, Fault::connection_lost);
}

void say_radio_silent(Panel& p) {
    if (p.link.port_echoes) {
        if (p.link.echo_said) return;
        p.link.echo_said = true;
        report_fault(p, Fault::port_echoes);
        return;
    }
    // A port that could not be opened, or not at the speed, is said already.
    if (p.link.ever_answered || p.link.no_answer_said || p.link.port_fault != PortFault::none || !p.services.port ||
        !p.services.port->is_open())
        return;
    p.link.no_answer_said = true;
    // Said with the port and speed tried, as it is printed.
    write_fault_line(p, Fault::no_answer);
    play_clip(p, "noanswer");
    speak_digits(p, std::to_string(p.config.com_port));
    play_clip(p, "atrate");
    speak_digits(p, std::to_string(p.config.baud_rate));
    play_clip(p, "baud");
    play_clip(p, "chkradio");
}

namespace {

// Writes `command` with its ";"; false when nothing was sent.
bool write_command(Panel& p) {
    if (split_on(p.radio.vfo_b) && p.link.command.starts_with("FA")) p.link.command = "FB" + from(p.link.command, 3);
    // A command that cannot hold its terminator would reach the radio cut
    // short and run into the next one: it is not sent.
    if (p.link.command.size() >= Text::capacity) return false;
    // The words before a command are one phrase, said before it goes out.
    end_phrase(p);
    p.link.command += ';';
    bool open = p.services.port && p.services.port->is_open();
    if (open) p.services.port->write(p.link.command.str());
    write_debug_line(p, "TX=" + p.link.command);
    return open;
}

}  // namespace

void send_command(Panel& p) {
    if (p.link.skip_next_send) {
        p.link.skip_next_send = false;
        return;
    }
    std::string_view letters = std::string_view(p.link.command).substr(0, 2);
    bool vfo_b = letters == "FB" || (letters == "FA" && split_on(p.radio.vfo_b));
    long long before = vfo_b ? p.radio.vfo_b_hz : p.radio.vfo_a_hz;
    std::string command = split_on(p.radio.vfo_b) && letters == "FA" ? "FB" + from(p.link.command, 3)
                                                                        : p.link.command.str();
    if (command.size() < Text::capacity) take_frequency_sent(p, command);
    if (!write_command(p)) return;
    note_set(p, p.link.command);
    if (frequency_answer(p.link.command)) p.link.exchanges.back().hz_before = before;
}

long long send_query(Panel& p, std::string_view letters, Setting reads, Answers answers) {
    if (!write_command(p)) return 0;
    note_query(p, p.link.command, letters, reads, answers);
    return last_sent(p.link);
}

void send_now(Panel& p, std::string_view command) {
    if (command.size() >= Text::capacity) return;
    take_frequency_sent(p, command);
    std::string bytes = std::string(command) + ";";
    if (p.services.port && p.services.port->is_open()) p.services.port->write(bytes);
    write_debug_line(p, "TX=" + bytes);
    note_set(p, bytes);
}

void read_reply(Panel& p) {
    p.link.reply = p.link.answer_tail;
    p.link.answer_tail.clear();
    if (waiting_bytes(p) == 0) return;
    std::string bytes = p.services.port->read(kMaxRead - static_cast<int>(p.link.reply.size()));
    if (bytes.empty()) return;
    p.link.reply += bytes;
    write_debug_line(p, "RX=" + bytes);
}

void pause(Panel& p) { play_clip(p, "delay"); }

void close_port(Panel& p) {
    p.link.port_wanted = false;
    p.link.port_coming_up = false;
    if (p.services.port) p.services.port->close();
}

int waiting_bytes(Panel& p) {
    if (!p.services.port || !p.services.port->is_open()) return 0;
    return p.services.port->waiting();
}

}  // namespace pelora
