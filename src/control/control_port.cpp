#include "control/control_port.h"

#include <algorithm>

#include "control/client_changes.h"
#include "control/listen_address.h"
#include "control/rig_requests.h"
#include "control/rigctl_protocol.h"
#include "core/debug_log.h"
#include "core/faults.h"
#include "core/voice.h"
#include "link/transport.h"
#include "radio/commands.h"
#include "speech/numbers.h"

namespace pelora {

namespace {

// A whole command at most, with its line end, per client and event: the
// rest stays with the system, which wakes the panel again for it.
constexpr int kReadChunk = static_cast<int>(rigctl::kMaxLine) + 2;

// Where a client is served from.
enum class Moment {
    between_events,    // any request
    during_operation,  // an operation waits: reads and the transmitter only
};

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
    send_now(p, radio::receive);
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
        if (n == 0) break;
    }
    if (c.output.size() > kMaxRigctlBacklog) return drop(p, c, "dropped: more than 64 KiB of answers unread");
}

// Whether a request may be served now; a set counts against the allowance.
bool may_serve(Panel& p, RequestKind kind, Moment moment) {
    switch (kind) {
        case RequestKind::read:
        case RequestKind::release:
            return true;
        case RequestKind::set:
            if (moment == Moment::during_operation) return false;
            [[fallthrough]];
        case RequestKind::ptt:
            if (p.control.rigctl_sets >= kRigctlSetsPerTick) return false;
            ++p.control.rigctl_sets;
            return true;
    }
    return false;
}

// Serves the client's commands in order, as far as they may be served now.
void serve_commands(Panel& p, RigctlClient& c, Moment moment) {
    c.waiting = false;
    while (c.link) {
        rigctl::Parsed next = rigctl::parse_next(c.input, c.session);
        if (!next.complete) {
            if (c.input.size() > rigctl::kMaxLine) drop(p, c, "dropped: a command longer than 1024 bytes");
            return;
        }
        if (next.length > rigctl::kMaxLine) return drop(p, c, "dropped: a command longer than 1024 bytes");
        const rigctl::Request& request = next.request;
        if (!may_serve(p, kind_of(request), moment)) {
            c.waiting = true;
            return;
        }
        c.input.erase(0, next.length);
        c.session = next.session;
        if (request.command == rigctl::Command::none) continue;
        rigctl::Answer answer = serve_request(p, request, c);
        c.output += rigctl::format_answer(request, answer, c.session);
        if (request.command == rigctl::Command::quit) {
            flush(p, c);
            return drop(p, c, "closed");
        }
    }
}

void read_client(RigctlClient& c) {
    // Commands still waiting for their turn are served before more is read.
    if (c.link && !c.waiting) c.input += c.link->read(kReadChunk);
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

void serve_clients(Panel& p, Moment moment) {
    // Served once at a time: a set's own wait does not serve them again.
    if (p.control.serving) return;
    p.control.serving = true;
    for (RigctlClient& c : p.control.rigctl_clients) {
        read_client(c);
        serve_commands(p, c, moment);
        flush(p, c);
        if (!c.link) continue;
        // A client gone mid-command leaves its last bytes unserved.
        if (!c.link->is_open()) {
            drop(p, c, "closed by the client");
            continue;
        }
        // What comes while a command waits for its turn is read later.
        c.link->pause_reading(c.waiting);
    }
    p.control.rigctl_clients.erase(std::remove_if(p.control.rigctl_clients.begin(), p.control.rigctl_clients.end(),
                                                  [](const RigctlClient& c) { return !c.link; }),
                                   p.control.rigctl_clients.end());
    p.control.serving = false;
}

bool listening(const Panel& p) { return p.services.rigctl_listener && p.services.rigctl_listener->port() != 0; }

bool requests_waiting(const Panel& p) {
    return std::any_of(p.control.rigctl_clients.begin(), p.control.rigctl_clients.end(),
                       [](const RigctlClient& c) { return c.waiting; });
}

// An address that other computers reach is said once, with its numbers
// where it is IPv4.
void say_open_to_network(Panel& p, const std::string& address, const AddressBytes& bytes) {
    report_note(p, "control port open to the network on " + address);
    play_clip(p, "netopen");
    if (auto numbers = ipv4_numbers(bytes)) {
        for (int i = 0; i < 4; ++i) {
            if (i > 0) play_clip(p, "point");
            speak_number(p, (*numbers)[i]);
        }
    }
}

}  // namespace

void open_control_port(Panel& p) {
    if (!p.config.rigctl_port || !p.services.rigctl_listener) return;
    const int port = *p.config.rigctl_port;
    const std::string address = p.config.rigctl_address.str();
    if (port < 0 || port > 65535)
        return fault(p, "pelora.cfg line 9: " + std::to_string(port) + " is not a TCP port");
    std::optional<AddressBytes> bytes = parse_listen_address(address);
    if (!bytes)
        return fault(p, "pelora.cfg line 10: \"" + address +
                            "\" is not a numeric IPv4 or IPv6 address (127.0.0.1 keeps the port to this computer)");
    std::string error;
    if (!p.services.rigctl_listener->listen(address, port, error)) return fault(p, error);
    log(p, "listening on " + address + " port " + std::to_string(p.services.rigctl_listener->port()));
    if (!is_loopback(*bytes)) say_open_to_network(p, address, *bytes);
}

void serve_control_port(Panel& p) {
    if (!listening(p)) return;
    accept_clients(p);
    serve_clients(p, Moment::between_events);
}

SpeechWaitAction serve_while_speaking(Panel& p, const WhileSpeaking& what) {
    if (!listening(p)) return SpeechWaitAction::keep_waiting;
    Moment moment = p.main_window.in_event ? Moment::during_operation : Moment::between_events;
    if (what.network) accept_clients(p);
    if (what.network || (moment == Moment::between_events && requests_waiting(p))) serve_clients(p, moment);
    return SpeechWaitAction::keep_waiting;
}

void serve_waiting_requests(Panel& p) {
    if (!listening(p) || !requests_waiting(p)) return;
    // While speech plays, the speech wait's hook serves them at once;
    // otherwise nothing holds them.
    wait_for_speech();
    serve_clients(p, Moment::between_events);
}

void control_port_tick(Panel& p) {
    p.control.rigctl_sets = 0;
    if (p.control.power_on_ticks > 0 && --p.control.power_on_ticks == 0) send_now(p, radio::power_on);
    // Reading here too: Winsock reports more bytes only after a read.
    if (!p.control.rigctl_clients.empty()) serve_clients(p, Moment::between_events);
    say_client_changes(p);
}

void close_control_port(Panel& p) {
    for (RigctlClient& c : p.control.rigctl_clients) drop(p, c, "closed at shutdown");
    p.control.rigctl_clients.clear();
    if (p.services.rigctl_listener) p.services.rigctl_listener->close();
}

}  // namespace pelora
