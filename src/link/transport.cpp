#include "link/transport.h"

#include "link/polling.h"
#include "shell/debug_log.h"
#include "speech/clip_player.h"

namespace pelora {

namespace {
constexpr int kMaxRead = 255;
}

void open_port(Panel& p) {
    if (!p.port) return;
    p.port->close();
    if (!p.port->open(p.com_port)) return;
    p.port->set_read_timeouts(ReadTimeouts::immediate());
    p.port->set_line(p.baud_rate, p.data_bits, static_cast<Parity>(p.parity), p.stop_bits);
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
    p.reply.clear();
    if (waiting_bytes(p) > 0) p.reply = p.port->read(kMaxRead);
    if (!p.reply.empty()) write_debug_line(p, "RX=" + p.reply);
}

void pause(Panel& p) { play_clip(p, "delay"); }

void close_port(Panel& p) {
    if (p.port) p.port->close();
}

int waiting_bytes(Panel& p) {
    if (!p.port || !p.port->is_open()) return 0;
    return p.port->waiting();
}

}  // namespace pelora
