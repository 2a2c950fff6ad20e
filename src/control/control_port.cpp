#include "control/control_port.h"

#include <algorithm>

#include "control/rig_requests.h"
#include "control/rigctl_protocol.h"
#include "core/debug_log.h"
#include "core/voice.h"
#include "link/transport.h"
#include "radio/commands.h"

namespace pelora {

namespace {

// A whole line at most, with its line end, per client and event: the rest
// stays with the system, which wakes the panel again for it.
constexpr int kReadChunk = static_cast<int>(rigctl::kMaxLine) + 2;

void log(Panel& p, const std::string& text) { write_debug_line(p, "NET=" + text); }

void fault(Panel& p, const std::string& text) {
    write_fault(p, "network control port not opened: " + text);
    play_clip(p, "netfail");
}

// Lets go of the transmitter when the client that keyed it goes: a
// program that crashes mid-transmission must not leave the radio keyed.
void release_transmitter(Panel& p, const RigctlClient& c) {
    if (p.control.rigctl_transmitter != c.id) return;
    p.control.rigctl_transmitter.reset();
    p.link.command = radio::receive;
    send_command(p);
    log(p, c.link->peer() + " left while transmitting: receive");
}

void drop(Panel& p, RigctlClient& c, const std::string& why) {
    if (!c.link) return;
    log(p, c.link->peer() + " " + why);
    release_transmitter(p, c);
    c.link->close();
    c.link.reset();
}

// Hands the client's answers to the system; drops a client that has left
// too much unread.
void flush(Panel& p, RigctlClient& c) {
    if (!c.link) return;
    while (!c.output.empty()) {
        int n = c.link->write(c.output);
        if (n < 0) return drop(p, c, "gone");
        c.output.erase(0, static_cast<std::size_t>(n));
        if (static_cast<std::size_t>(n) == 0) break;
    }
    if (c.output.size() > kMaxRigctlBacklog) return drop(p, c, "dropped: more than 64 KiB of answers unread");
}

bool whole_line_waiting(const RigctlClient& c) { return c.input.find('\n') != std::string::npos; }

// Serves the whole lines the client has sent, in order, while the set
// allowance lasts.
void serve_lines(Panel& p, RigctlClient& c) {
    while (c.link) {
        std::size_t end = c.input.find('\n');
        if (end == std::string::npos) break;
        if (end > rigctl::kMaxLine) return drop(p, c, "dropped: a line longer than 1024 bytes");
        rigctl::Request request = rigctl::parse_request(std::string_view(c.input).substr(0, end));
        if (changes_radio(request)) {
            if (p.control.rigctl_sets >= kRigctlSetsPerTick) break;
            ++p.control.rigctl_sets;
        }
        c.input.erase(0, end + 1);
        Served served = serve_request(p, request, c.id);
        c.output += rigctl::format_answer(request, served.answer);
        if (request.command == rigctl::Command::quit) {
            flush(p, c);
            return drop(p, c, "closed");
        }
        if (served.announcement != Announcement::none) {
            // The answer goes out before the words, which hold the panel.
            flush(p, c);
            make_announcement(p, served.announcement);
        }
    }
    if (c.link && !whole_line_waiting(c) && c.input.size() > rigctl::kMaxLine)
        drop(p, c, "dropped: a line longer than 1024 bytes");
}

void read_client(RigctlClient& c) {
    // Whole requests still waiting (for the set allowance) are served
    // before more is read.
    if (c.link && !whole_line_waiting(c)) c.input += c.link->read(kReadChunk);
}

void accept_clients(Panel& p) {
    while (std::unique_ptr<TcpConnection> link = p.services.rigctl_listener->accept()) {
        if (p.control.rigctl_clients.size() >= kMaxRigctlClients) {
            log(p, link->peer() + " refused: 8 clients already");
            link->close();
            continue;
        }
        RigctlClient c;
        c.id = p.control.rigctl_next_client++;
        c.link = std::move(link);
        log(p, c.link->peer() + " connected");
        p.control.rigctl_clients.push_back(std::move(c));
    }
}

void serve_clients(Panel& p) {
    for (RigctlClient& c : p.control.rigctl_clients) {
        read_client(c);
        serve_lines(p, c);
        flush(p, c);
        if (!c.link) continue;
        // A client gone mid-line leaves its last bytes unserved.
        if (!c.link->is_open()) {
            drop(p, c, "closed by the client");
            continue;
        }
        // What comes while requests wait for the allowance is read later.
        c.link->pause_reading(whole_line_waiting(c));
    }
    p.control.rigctl_clients.erase(std::remove_if(p.control.rigctl_clients.begin(), p.control.rigctl_clients.end(),
                                          [](const RigctlClient& c) { return !c.link; }),
                           p.control.rigctl_clients.end());
}

}  // namespace

void open_control_port(Panel& p) {
    if (!p.config.rigctl_port || !p.services.rigctl_listener) return;
    const int port = *p.config.rigctl_port;
    const std::string address = p.config.rigctl_address.str();
    if (port < 0 || port > 65535)
        return fault(p, "pelora.cfg line 9: " + std::to_string(port) + " is not a TCP port");
    std::string error;
    if (!p.services.rigctl_listener->listen(address, port, error)) return fault(p, error);
    log(p, "listening on " + address + " port " + std::to_string(p.services.rigctl_listener->port()));
}

void serve_control_port(Panel& p) {
    if (!p.services.rigctl_listener || p.services.rigctl_listener->port() == 0) return;
    accept_clients(p);
    serve_clients(p);
}

void control_port_tick(Panel& p) {
    p.control.rigctl_sets = 0;
    // Reading here too: Winsock reports more bytes only after a read.
    if (!p.control.rigctl_clients.empty()) serve_clients(p);
}

void close_control_port(Panel& p) {
    for (RigctlClient& c : p.control.rigctl_clients) drop(p, c, "closed at shutdown");
    p.control.rigctl_clients.clear();
    if (p.services.rigctl_listener) p.services.rigctl_listener->close();
}

}  // namespace pelora
