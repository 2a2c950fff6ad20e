#include "finder/finder.h"

#include "core/clip_file.h"

namespace pelora {

namespace {

constexpr int kMaxRead = 255;

void play(Finder& f, std::string_view clip) { play_clip_file(f.audio, f.clip_dir, clip); }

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

bool stop_requested(Finder& f) { return f.console && f.console->poll_key() == 'q'; }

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
        f.port->close();
        if (!exists) continue;
        if (f.console) f.console->write_line("Com: " + std::to_string(f.try_port) + " ");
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
}

}  // namespace pelora
