#include "core/config.h"

#include "core/debug_log.h"
#include "core/faults.h"
#include "core/files.h"
#include "core/network_address.h"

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

// Lines 1 to 10 are read by position; from line 11 on, settings by name.
constexpr std::size_t kPositionalLines = 10;
constexpr std::size_t kConfigLines = 64;

constexpr const char* kDefaultRigctlAddress = "127.0.0.1";

TunerMode tuner_mode_of(int digit) {
    switch (digit) {
        case 0: return TunerMode::radio_tunes;
        case 1: return TunerMode::carrier_only;
        case 2: return TunerMode::tune_then_carrier;
        default: return TunerMode::tuner_in_carrier;
    }
}

// "1" 10 m, "6" 6 m, "2" 2 m, "7" 70 cm; any other text names none.
std::optional<Band> top_band_of(std::string_view code) {
    if (code == "1") return Band::m10;
    if (code == "6") return Band::m6;
    if (code == "2") return Band::m2;
    if (code == "7") return Band::cm70;
    return std::nullopt;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string trim_blanks(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// A named setting's value: "1"/"0" and the words a setting allows.
struct NamedSetting {
    std::string_view name;
    std::string_view values;  // what the line may say, for the fault line
    bool (*apply)(Configuration& c, std::string_view value);
};

bool apply_voice(Configuration& c, std::string_view value) {
    if (value == "clips") c.voice = VoiceKind::clips;
    else if (value == "system") c.voice = VoiceKind::system;
    else return false;
    return true;
}

bool apply_flag(bool& flag, std::string_view value) {
    if (value != "0" && value != "1") return false;
    flag = value == "1";
    return true;
}

constexpr NamedSetting kNamedSettings[] = {
    {"voice", "clips or system", apply_voice},
    {"interrupt", "0 or 1", [](Configuration& c, std::string_view v) { return apply_flag(c.interrupt, v); }},
    {"saytune", "0 or 1", [](Configuration& c, std::string_view v) { return apply_flag(c.say_tuned_frequency, v); }},
};

// Lines from 11 on: "name=value", blanks around either allowed; comment
// lines ("#") and empty lines are passed over. A name or value the panel
// does not know is said once, and that setting keeps its default.
void apply_named_settings(Panel& p, const std::vector<std::string>& lines) {
    for (std::size_t n = kPositionalLines + 1; n <= lines.size(); ++n) {
        std::string line = trim_blanks(lines[n - 1]);
        if (line.empty() || line[0] == '#') continue;
        std::size_t eq = line.find('=');
        std::string name = trim_blanks(std::string_view(line).substr(0, eq));
        std::string value = eq == std::string::npos ? "" : trim_blanks(std::string_view(line).substr(eq + 1));
        const NamedSetting* setting = nullptr;
        for (const NamedSetting& s : kNamedSettings)
            if (name == s.name) setting = &s;
        if (setting && setting->apply(p.config, value)) continue;
        std::string where = "pelora.cfg line " + std::to_string(n) + " \"" + line + "\"";
        report_fault(p, Fault::config_setting,
                     setting ? where + ": " + std::string(setting->name) + "= takes " + std::string(setting->values)
                             : where + ": not a setting Pelora knows (voice=, interrupt=, saytune=)");
    }
}

// A line as written by hand, "speed = 4800 ", read as "speed=4800": the
// values stand at fixed columns after their labels, so blanks around the
// first "=" and at the end would shift or lengthen them.
std::string without_stray_blanks(std::string_view line) {
    while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::string(line);
    std::string_view label = line.substr(0, eq);
    while (!label.empty() && is_blank(label.back())) label.remove_suffix(1);
    std::string_view value = line.substr(eq + 1);
    while (!value.empty() && is_blank(value.front())) value.remove_prefix(1);
    return std::string(label) + "=" + std::string(value);
}

}  // namespace

void apply_configuration(Panel& p, const std::vector<std::string>& written) {
    std::vector<std::string> lines;
    for (const std::string& l : written) lines.push_back(without_stray_blanks(l));
    auto line = [&](std::size_t n) -> std::string_view {
        return n <= lines.size() ? std::string_view(lines[n - 1]) : std::string_view();
    };
    Configuration& c = p.config;
    c.network_port = network_address_of(line(1));
    c.com_port = c.network_port ? 0 : port_number(line(1));
    c.baud_rate = text_to_number(from(line(2), 7));
    int power = 100;
    std::string_view power_line = line(3);
    if (power_line.size() >= 7 && power_line.size() <= 9)
        power = text_to_number(right(power_line, static_cast<int>(power_line.size()) - 6));
    p.radio.power_watts = power;
    c.max_power_watts = power > 100 ? power : 100;
    // Lines 4 to 8 are one character at a column: "swr=1", "tun=0", ...
    c.swr_speech = text_to_number(mid(line(4), 5, 1)) > 0;
    c.tuner_mode = tuner_mode_of(text_to_number(mid(line(5), 5, 1)));
    c.top_band = top_band_of(mid(line(6), 9, 1));
    c.power_switching = text_to_number(mid(line(7), 8, 1)) == 1;
    c.debug_log = text_to_number(mid(line(8), 7, 1)) == 1;
    // Line 9, "rigctl=" + the network control port's TCP port (empty or 0:
    // off); line 10, "rigctladdr=" + the address it listens on.
    int rigctl_port = text_to_number(from(line(9), 8));
    c.rigctl_port = rigctl_port != 0 ? std::optional<int>(rigctl_port) : std::nullopt;
    std::string address = trim_blanks(from(line(10), 12));
    c.rigctl_address = address.empty() ? kDefaultRigctlAddress : address;
    apply_named_settings(p, lines);
}

FileResult read_configuration(Panel& p) {
    std::string text;
    // Ten short lines are all that is read; a stray huge file is not
    // taken into memory whole, its start will do.
    FileResult read = read_file(p.services.files, p.services.file_dir + "pelora.cfg", text, 64 * 1024);
    if (!read.ok() && read.status != FileStatus::too_large) return read;
    // An editor's UTF-8 byte-order mark is not part of line 1.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines = split_lines(text);
    if (lines.size() > kConfigLines) lines.resize(kConfigLines);
    for (auto& l : lines)
        if (l.size() > Text::capacity) l.resize(Text::capacity);
    apply_configuration(p, lines);
    return {};
}

}  // namespace pelora
