// Koravin with a radio on another machine. When line 1 of pelora.cfg names
// a serial bridge's port ("rfc2217://host:port", "tcp://host:port"), the
// search stays on that one port: it never looks for others on the network.
// Over RFC 2217 it tries the speeds there, one connection for all of them,
// and rewrites line 2 only; a raw port runs at the bridge's own speed, so
// it is only asked whether the radio answers.
#include "core/clip_file.h"
#include "core/files.h"
#include "core/network_address.h"
#include "finder/finder.h"

namespace pelora {

namespace {

constexpr const char* kPanelConfig = "pelora.cfg";
constexpr std::size_t kMaxConfigBytes = 64 * 1024;
// How long the port may take to come up (name, connect, the bridge's
// offers, the line's settings), looked at in slices so that q is heard.
constexpr int kComingUpLimitMs = 12000;
constexpr int kComingUpSliceMs = 100;

void play(Finder& f, std::string_view clip) { play_clip_file(f.audio, f.clip_dir, clip); }

void print(Finder& f, const std::string& line) {
    if (f.console) f.console->write_line(line);
}

void speak_digits(Finder& f, int n) {
    for (char c : std::to_string(n)) play(f, std::string_view(&c, 1));
}

bool stop_asked(Finder& f) {
    if (!f.console) return false;
    int key = f.console->poll_key();
    return key == 'q' || key == 'Q';
}

// What the user hears when the port on the network cannot come up: the
// panel's clips for the same faults.
struct NetworkFaultClip {
    PortFault fault;
    ClipName clip;
};
constexpr NetworkFaultClip kFaultClips[] = {
    {PortFault::host_not_found, "hostnf"}, {PortFault::refused, "hostrefused"},
    {PortFault::unreachable, "hostunreach"}, {PortFault::not_a_bridge, "nobridge"},
    {PortFault::bridge_closed, "bridgeclosed"}, {PortFault::echoes, "hostecho"},
};

// ... and what is printed.
std::string fault_words(PortFault fault) {
    switch (fault) {
    case PortFault::host_not_found: return "the host was not found";
    case PortFault::refused: return "the host refused the connection: nothing listens on that TCP port";
    case PortFault::unreachable: return "the host cannot be reached";
    case PortFault::not_a_bridge: return "it does not speak RFC 2217: it is not a serial bridge's telnet port";
    case PortFault::bridge_closed: return "the serial bridge closed the connection";
    case PortFault::echoes: return "it sends back what it is sent: an echo, not a radio";
    default: return "";
    }
}

// Waits, a bounded time, until the port is up or has closed with its
// fault. Short reads are the wait: they move the connection on.
void wait_until_up(Finder& f, SerialPort& port) {
    port.set_read_timeouts(ReadTimeouts::waiting(0, 0, kComingUpSliceMs));
    for (int waited = 0; port.opening() && waited < kComingUpLimitMs; waited += kComingUpSliceMs) {
        if (stop_asked(f)) {
            f.scan_result = -1;
            break;
        }
        port.read(1);
    }
    // The probe's own timeouts: at most 1 s between two bytes and 5 ms per
    // byte asked for in all.
    port.set_read_timeouts(ReadTimeouts::waiting(1000, 5, 0));
}

// Says why the port cannot be used; false when it is not a fault of the
// network port's own (a refused speed, which the next speed may not be).
bool say_network_fault(Finder& f, SerialPort& port) {
    for (const auto& c : kFaultClips) {
        if (c.fault != port.fault()) continue;
        std::string detail = port.fault_detail();
        std::string line = port.device_name(0) + ": " + fault_words(c.fault) + (detail.empty() ? "" : " (" + detail + ")");
        print(f, line + ". Check line 1 of pelora.cfg and the bridge; nothing written.");
        if (f.errors) *f.errors << "koravin: " << line << std::endl;
        play(f, c.clip);
        return true;
    }
    return false;
}

// The speeds to try: the list over RFC 2217; on a raw port one probe at
// whatever the bridge runs (0).
std::vector<int> speeds_for(const NetworkAddress& address) {
    if (address.bridge == Bridge::raw) return {0};
    return std::vector<int>(kSpeeds.begin(), kSpeeds.end());
}

// Leaves scan_result 1 (found_speed set), 0 or -1 (stopped); true when the
// port could not be used and that has been said.
bool search_network_port(Finder& f, SerialPort& port, const NetworkAddress& address) {
    print(f, "Network port: " + network_address_text(address) + " ");
    bool open = false;
    for (int speed : speeds_for(address)) {
        f.try_speed = speed;
        if (stop_asked(f)) {
            f.scan_result = -1;
            return false;
        }
        // A speed the bridge would not set closed the port: the next one
        // goes on a new connection.
        if (!open && !port.open(0)) break;
        open = true;
        if (speed > 0) port.set_line(speed, 8, Parity::none, 1);
        wait_until_up(f, port);
        if (f.scan_result == -1) return false;
        if (!port.is_open()) {
            open = false;
            if (port.fault() == PortFault::unsupported_speed) continue;
            break;
        }
        f.scan_result = 0;
        probe_radio(f);
        if (f.scan_result == 1) {
            f.found_speed = speed;
            return false;
        }
        if (!port.is_open()) break;
    }
    return say_network_fault(f, port);
}

}  // namespace

std::optional<NetworkAddress> configured_network_port(Finder& f) {
    std::string text;
    if (!f.files || !read_file(f.files, f.file_dir + kPanelConfig, text, kMaxConfigBytes).ok()) return std::nullopt;
    std::vector<std::string> lines = split_lines(text);
    if (lines.empty()) return std::nullopt;
    return network_address_of(lines[0]);
}

std::string with_speed_line(std::string_view text, int speed) {
    std::size_t first_end = text.find('\n');
    if (first_end == std::string_view::npos) {
        // One line, and no end to it: the speed becomes line 2.
        return std::string(text) + "\r\nspeed=" + std::to_string(speed) + "\r\n";
    }
    bool crlf = first_end > 0 && text[first_end - 1] == '\r';
    std::string line_end = crlf ? "\r\n" : "\n";
    std::string out(text.substr(0, first_end + 1));
    out += "speed=" + std::to_string(speed) + line_end;
    std::size_t second_end = text.find('\n', first_end + 1);
    if (second_end != std::string_view::npos) out += text.substr(second_end + 1);
    return out;
}

int run_network_finder(Finder& f, const NetworkAddress& address) {
    f.scan_result = 0;
    play(f, address.bridge == Bridge::raw ? "kors" : "fcps");
    std::unique_ptr<SerialPort> port = f.make_network_port ? f.make_network_port(address) : nullptr;
    if (!port) return 1;
    SerialPort* serial = f.port;
    f.port = port.get();
    bool fault_said = search_network_port(f, *port, address);
    port->close();
    f.port = serial;
    const std::string name = network_address_text(address);
    if (fault_said) return 1;
    if (f.scan_result == -1) {
        print(f, "Search stopped: nothing written.");
        play(f, "fcstop");
        return 1;
    }
    if (f.scan_result == 0) {
        print(f, "No radio answered on " + name +
                     (address.bridge == Bridge::raw ? "." : " at any speed.") +
                     " Check that the radio is on and cabled to the bridge's machine, then run koravin again.");
        play(f, "rnf");
        return 1;
    }
    play(f, "radionet");
    if (address.bridge == Bridge::raw) {
        print(f, "Radio found on " + name + " at the bridge's own speed: pelora.cfg left as it is.");
        return 0;
    }
    print(f, "Radio found on " + name + " at " + std::to_string(f.found_speed) + " baud.");
    play(f, "speed");
    speak_digits(f, f.found_speed);
    play(f, "baud");
    play(f, "delay");
    // Line 1 stays as the user wrote it; the rest of the file too.
    std::string text;
    FileResult read = read_file(f.files, f.file_dir + kPanelConfig, text, kMaxConfigBytes);
    FileResult written = read.ok() ? replace_file(f.files, f.file_dir + kPanelConfig, with_speed_line(text, f.found_speed))
                                   : read;
    if (!written.ok()) {
        if (f.errors) *f.errors << "koravin: " << file_problem(kPanelConfig, written) << ": it was not rewritten" << std::endl;
        print(f, std::string(kPanelConfig) + " could not be rewritten: it is left as it was.");
        play(f, "cfnw");
        return 1;
    }
    print(f, std::string(kPanelConfig) + " updated: speed=" + std::to_string(f.found_speed) + ".");
    play(f, "cfuep");
    return 0;
}

}  // namespace pelora
