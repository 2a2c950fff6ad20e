// Koravin: finds the serial port and speed at which the radio answers,
// speaks the result and writes it into the front panel's configuration.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/text.h"
#include "platform/platform.h"

namespace pelora {

// A port that exists but could not be tried, and why: no permission, held
// by another program, or not a serial port.
struct SkippedPort {
    int port = 0;
    PortFault reason = PortFault::none;
};

struct Finder {
    AudioPlayer* audio = nullptr;
    SerialPort* port = nullptr;
    Console* console = nullptr;
    FileSystem* files = nullptr;
    // Standard error: why a configuration file was not rewritten.
    std::ostream* errors = nullptr;
    // Directory that holds the configuration files, with a trailing "/";
    // empty for the working directory.
    std::string file_dir;

    Text clip_dir;
    int scan_result = 0;  // -1 stopped with "q", 0 nothing found, 1 found
    int found_port = 0;
    int found_speed = 0;
    int try_port = 0;
    int try_speed = 0;
    ReplyText reply_text;
    int config_choice = 0;  // 0 none, 1 damura.cfg, 2 sivena.cfg, 3 pelora.cfg
    // The skipped ports in order, and how many of them have been said.
    std::vector<SkippedPort> skipped;
    std::size_t skipped_said = 0;
    // Makes the port on another machine that line 1 of pelora.cfg may name.
    std::function<std::unique_ptr<SerialPort>(const NetworkAddress&)> make_network_port;
};

inline constexpr const char* kFinderVersion = "1.0d";
inline constexpr int kLastPort = 256;
inline constexpr std::array<int, 8> kSpeeds = {115200, 57600, 38400, 19200, 9600, 4800, 2400, 1200};

// The whole run, its result printed as well as spoken. Returns the exit
// code: 0 when the radio was found and the configuration rewritten, 1
// otherwise (nothing found, stopped with "q", nothing written).
int run_finder(Finder& f);
void find_radio(Finder& f);
void probe_radio(Finder& f);
enum class ConfigWrite { written, created, not_written };

// Rewrites the first two lines of the configuration file found and keeps
// every other byte of it. A file that exists but cannot be read whole
// (unreadable, not a regular file, too large) is left as it is, and so is
// one that cannot be replaced (read-only, or the directory does not allow
// it). With none of the files here, a new pelora.cfg is written.
ConfigWrite update_configuration(Finder& f);
// The configuration text with new first two lines, each ended as the
// file's first line is, then the bytes after the old line 2 as they were.
std::string with_port_and_speed(std::string_view text, int port, int speed);
// A new pelora.cfg: the example configuration installed with the programs,
// with the port and speed found, in CR LF lines.
std::string new_configuration(int port, int speed);

// Says the skipped ports not said yet, a run of neighbouring ports with the
// same reason at a time ("ports 33 to 64, no permission").
void say_skipped_ports(Finder& f);

// A radio on another machine (network_search.cpp): the address on line 1
// of pelora.cfg, when it names one.
std::optional<NetworkAddress> configured_network_port(Finder& f);
// Tries the speeds on that one port (never another on the network) and
// rewrites line 2 of pelora.cfg only. Returns the exit code, as run_finder.
int run_network_finder(Finder& f, const NetworkAddress& address);
// The configuration text with line 2 "speed=N", ended as line 1 is; every
// other byte as it was.
std::string with_speed_line(std::string_view text, int speed);

}  // namespace pelora
