#include "core/config.h"

#include "core/debug_log.h"
#include "core/files.h"

namespace pelora {

namespace {

// Line 1 as people write it: "com=3" as the finder writes it, and also
// "com = 3", "com=COM3" or "COM=3  ": the number after the "=" (after the
// four-character label when there is none), blanks and a "COM" before it
// skipped, so that ports above 9 and the finder's three-digit ports read
// whole.
int port_number(std::string_view line) {
    std::size_t eq = line.find('=');
    std::string value = eq == std::string_view::npos ? from(line, 5) : std::string(line.substr(eq + 1));
    std::size_t at = value.find_first_not_of(" \t");
    if (at == std::string::npos) return 0;
    std::string_view rest = std::string_view(value).substr(at);
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (rest.size() >= 3 && upper(rest[0]) == 'C' && upper(rest[1]) == 'O' && upper(rest[2]) == 'M')
        rest.remove_prefix(3);
    return text_to_number(rest);
}

constexpr std::size_t kConfigLines = 10;

std::string trim_blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

void apply_configuration(Panel& p, const std::vector<std::string>& lines) {
    auto line = [&](std::size_t n) -> std::string_view {
        return n <= lines.size() ? std::string_view(lines[n - 1]) : std::string_view();
    };
    p.config.com_port = port_number(line(1));
    p.config.baud_rate = text_to_number(from(line(2), 7));
    p.radio.power_watts = 100;
    std::string_view power = line(3);
    if (power.size() >= 7 && power.size() <= 9)
        p.radio.power_watts = text_to_number(right(power, static_cast<int>(power.size()) - 6));
    p.config.max_power_watts = p.radio.power_watts > 100 ? p.radio.power_watts : 100;
    p.config.swr_speech = text_to_number(mid(line(4), 5, 1));
    p.config.tuner_mode = text_to_number(mid(line(5), 5, 1));
    p.config.top_band_code = mid(line(6), 9, 1);
    p.config.power_switching = text_to_number(mid(line(7), 8, 1));
    p.config.debug_log = 0;
    p.config.debug_log = text_to_number(mid(line(8), 7, 1));
    // Line 9, "rigctl=" + the network control port's TCP port (empty or 0:
    // off); line 10, "rigctladdr=" + the address it listens on.
    p.config.rigctl_port = text_to_number(from(line(9), 8));
    p.config.rigctl_address = trim_blanks(from(line(10), 12));
}

bool read_configuration(Panel& p) {
    std::string text;
    // Ten short lines are all that is read; a stray huge file is not
    // taken into memory whole, its start will do.
    FileResult read = read_file(p.services.files, p.services.file_dir + "pelora.cfg", text, 64 * 1024);
    if (!read.ok() && read.status != FileStatus::too_large) {
        if (read.status != FileStatus::missing) write_fault(p, file_problem("pelora.cfg", read));
        return false;
    }
    // An editor's UTF-8 byte-order mark is not part of line 1.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines = split_lines(text);
    if (lines.size() > kConfigLines) lines.resize(kConfigLines);
    for (auto& l : lines)
        if (l.size() > Text::capacity) l.resize(Text::capacity);
    apply_configuration(p, lines);
    return true;
}

}  // namespace pelora
