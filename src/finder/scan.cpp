#include "finder/finder.h"

#include "core/clip_file.h"

namespace pelora {

namespace {

constexpr int kMaxRead = 255;

void play(Finder& f, std::string_view clip) { play_clip_file(f.audio, f.clip_dir, clip); }

void speak_digits(Finder& f, int n) {
    for (char c : std::to_string(n)) play(f, std::string_view(&c, 1));
}

// The reasons a port that exists is passed over; any other failed open
// (no such device, a speed the driver refuses) passes it over unsaid.
struct SkipClip {
    PortFault reason;
    ClipName clip;
};
constexpr SkipClip kSkipClips[] = {
    {PortFault::no_permission, "noperm"},
    {PortFault::busy, "inuse"},
    {PortFault::not_a_port, "notport"},
};

bool is_skip_reason(PortFault reason) {
    for (const SkipClip& s : kSkipClips)
        if (s.reason == reason) return true;
    return false;
}

ClipName skip_clip(PortFault reason) {
    for (const SkipClip& s : kSkipClips)
        if (s.reason == reason) return s.clip;
    return {};
}

std::string skip_line(PortFault reason, const std::string& device) {
    switch (reason) {
    case PortFault::no_permission: return "no permission to open " + device;
    case PortFault::busy: return device + " is in use by another program";
    default: return device + " is not a serial port";
    }
}

void print(Finder& f, const std::string& line) {
    if (f.console) f.console->write_line(line);
}

// A port that exists but cannot be used is printed at once and said with
// its neighbours: the ports before it are said first unless it continues
// their run.
void skip_port(Finder& f, PortFault reason) {
    const std::vector<SkippedPort>& s = f.skipped;
    bool continues = f.skipped_said < s.size() && s.back().port + 1 == f.try_port && s.back().reason == reason;
    if (!continues) say_skipped_ports(f);
    f.skipped.push_back({f.try_port, reason});
    print(f, "Com: " + std::to_string(f.try_port) + " skipped: " +
                 skip_line(reason, f.port->device_name(f.try_port)) + ".");
}

// A well-formed frequency answer somewhere in the read, by the panel's
// rule: "FA", eleven digits, ";". A device that echoes the probe sends
// "FA;" back, which is none.
bool holds_frequency_answer(std::string_view reply) {
    for (std::size_t at = reply.find("FA"); at != std::string_view::npos; at = reply.find("FA", at + 1)) {
        std::string_view answer = reply.substr(at);
        if (find_text(answer, ";") == 14 && all_digits(mid(answer, 3, 11))) return true;
    }
    return false;
}

// Caps Lock makes the operator's q a Q: either stops the scan.
bool stop_requested(Finder& f) {
    if (!f.console) return false;
    int key = f.console->poll_key();
    return key == 'q' || key == 'Q';
}

// One stop bit for the probe; at most 1 s between two bytes and 5 ms per
// byte asked for in all. A port whose driver refuses the speed is closed
// again: left open, it would run at whatever speed the driver kept, and an
// answer there would be reported at the speed asked for.
bool open_at(Finder& f, int speed) {
    if (!f.port->open(f.try_port)) return false;
    if (f.port->set_read_timeouts(ReadTimeouts::waiting(1000, 5, 0)) &&
        f.port->set_line(speed, 8, Parity::none, 1))
        return true;
    f.port->close();
    return false;
}

}  // namespace

void say_skipped_ports(Finder& f) {
    const std::vector<SkippedPort>& s = f.skipped;
    std::size_t i = f.skipped_said;
    while (i < s.size()) {
        std::size_t last = i;
        while (last + 1 < s.size() && s[last + 1].port == s[last].port + 1 && s[last + 1].reason == s[i].reason)
            ++last;
        play(f, last == i ? "port" : "ports");
        speak_digits(f, s[i].port);
        if (last != i) {
            play(f, "to");
            speak_digits(f, s[last].port);
        }
        play(f, skip_clip(s[i].reason));
        i = last + 1;
    }
    f.skipped_said = s.size();
}

void probe_radio(Finder& f) {
    if (!f.port) return;
    // ";;;" ends whatever half command the radio holds.
    f.port->write(";;;");
    play(f, "delay");
    f.port->write("FA;");
    play(f, "delay");
    f.reply_text.clear();
    f.reply_text = f.port->read(kMaxRead);
    if (holds_frequency_answer(f.reply_text)) f.scan_result = 1;
}

void find_radio(Finder& f) {
    f.scan_result = 0;
    play(f, "fcps");
    if (!f.port) return;
    for (f.try_port = 1; f.try_port <= kLastPort; ++f.try_port) {
        if (stop_requested(f)) {
            f.scan_result = -1;
            return;
        }
        // Only tells whether the port exists and takes the top speed.
        bool exists = open_at(f, kSpeeds[0]);
        PortFault why = f.port->fault();
        f.port->close();
        if (!exists) {
            if (is_skip_reason(why)) skip_port(f, why);
            else say_skipped_ports(f);
            continue;
        }
        say_skipped_ports(f);
        print(f, "Com: " + std::to_string(f.try_port) + " ");
        for (int speed : kSpeeds) {
            f.try_speed = speed;
            if (stop_requested(f)) {
                f.scan_result = -1;
                return;
            }
            // A failed open leaves the port closed: the probe hears nothing.
            open_at(f, speed);
            f.scan_result = 0;
            probe_radio(f);
            f.port->close();
            if (f.scan_result == 1) {
                f.found_port = f.try_port;
                f.found_speed = f.try_speed;
                return;
            }
        }
    }
    say_skipped_ports(f);
}

}  // namespace pelora
