#include "control/rigctl_protocol.h"

namespace pelora::rigctl {

namespace {

enum class Args { none, frequency, mode, vfo, ptt, split, level };

struct CommandForm {
    char letter;  // 0: reached by its long name only
    std::string_view name;
    Command command;
    // A plain answer is the values alone; without this flag "RPRT 0"
    // follows them, as it follows a set.
    bool reads;
    Args args;
    // Labels of the values in the extended answer; none for get_level,
    // whose extended answer carries the bare value.
    std::vector<std::string_view> labels;
};

// Hamlib 4.5's rigctl command table (tests/rigctl_parse.c), for the
// commands served here.
const std::vector<CommandForm>& command_forms() {
    static const std::vector<CommandForm> forms = {
        {'f', "get_freq", Command::get_freq, true, Args::none, {"Frequency"}},
        {'F', "set_freq", Command::set_freq, false, Args::frequency, {}},
        {'m', "get_mode", Command::get_mode, true, Args::none, {"Mode", "Passband"}},
        {'M', "set_mode", Command::set_mode, false, Args::mode, {}},
        {'v', "get_vfo", Command::get_vfo, true, Args::none, {"VFO"}},
        {'V', "set_vfo", Command::set_vfo, false, Args::vfo, {}},
        {'t', "get_ptt", Command::get_ptt, true, Args::none, {"PTT"}},
        {'T', "set_ptt", Command::set_ptt, false, Args::ptt, {}},
        {'s', "get_split_vfo", Command::get_split_vfo, true, Args::none, {"Split", "TX VFO"}},
        {'S', "set_split_vfo", Command::set_split_vfo, false, Args::split, {}},
        {'l', "get_level", Command::get_level, true, Args::level, {}},
        {0, "get_powerstat", Command::get_powerstat, true, Args::none, {"Power Status"}},
        // Hamlib 4.5's model 2 asks this before every mode set and skips
        // the set unless the first line reads 0; rigctld follows it with
        // "RPRT 0" even in the plain form.
        {0, "get_lock_mode", Command::get_lock_mode, false, Args::none, {"Locked"}},
        {0, "dump_state", Command::dump_state, true, Args::none, {}},
        {0, "chk_vfo", Command::chk_vfo, true, Args::none, {}},
        {'q', "", Command::quit, false, Args::none, {}},
        {'Q', "", Command::quit, false, Args::none, {}},
    };
    return forms;
}

const CommandForm* form_of(Command command) {
    for (const CommandForm& f : command_forms())
        if (f.command == command) return &f;
    return nullptr;
}

// Hamlib's names (src/misc.c), compared exactly as it does.
constexpr std::string_view kModeNames[] = {
    "AM",     "AM-D",    "CW",      "USB",     "LSB",    "RTTY",  "FM",    "FM-D",
    "WFM",    "CWR",     "CW-R",    "RTTYR",   "RTTY-R", "AMS",   "PKTLSB", "PKTUSB",
    "LSB-D",  "USB-D",   "PKTFM",   "PKTFMN",  "ECSSUSB", "ECSSLSB", "FAX", "SAM",
    "SAL",    "SAH",     "DSB",     "FMN",     "PKTAM",  "P25",   "D-STAR", "DPMR",
    "NXDN-VN", "NXDN-N", "DCR",     "AMN",     "PSK",    "PSKR",  "C4FM",  "SPEC",
    "CWN",    "IQ",      "ISBUSB",  "ISBLSB",
};
constexpr std::string_view kVfoNames[] = {
    "VFOA",  "VFOB",  "VFOC", "currVFO", "MEM",  "VFO",  "TX",       "RX",      "Main",
    "MainA", "MainB", "MainC", "Sub",    "SubA", "SubB", "SubC",     "None",    "otherVFO",
    "AllVFOs",
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!is_digit(c)) return false;
    return true;
}

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Hertz as Hamlib writes them ("14074000", "14074000.000000"), rounded to
// a whole hertz; at most 12 digits before the point.
bool parse_hertz(std::string_view s, long long& hz) {
    std::size_t point = s.find('.');
    std::string_view whole = s.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    if (whole.size() > 12 || (whole.empty() && fraction.empty())) return false;
    if (!whole.empty() && !all_digits(whole)) return false;
    if (!fraction.empty() && !all_digits(fraction)) return false;
    hz = 0;
    for (char c : whole) hz = hz * 10 + (c - '0');
    if (!fraction.empty() && fraction[0] >= '5') hz += 1;
    return true;
}

bool parse_integer(std::string_view s, long long& value, std::size_t max_digits) {
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    if (s.size() > max_digits || !all_digits(s)) return false;
    value = 0;
    for (char c : s) value = value * 10 + (c - '0');
    if (negative) value = -value;
    return true;
}

bool level_name(std::string_view s) {
    if (s.empty() || s.size() > 32) return false;
    for (char c : s)
        if (!(c >= 'A' && c <= 'Z') && !is_digit(c) && c != '_') return false;
    return true;
}

bool parse_args(Request& r, Args kind, const std::vector<std::string_view>& a) {
    auto count = [&](std::size_t n) { return a.size() == n; };
    long long n = 0;
    switch (kind) {
        case Args::none:
            return count(0);
        case Args::frequency:
            return count(1) && parse_hertz(a[0], r.hz);
        case Args::mode:
            if (!count(2) || !is_mode_name(a[0]) || !parse_integer(a[1], r.passband, 9)) return false;
            r.mode = std::string(a[0]);
            return true;
        case Args::vfo:
            if (!count(1) || !is_vfo_name(a[0])) return false;
            r.vfo = std::string(a[0]);
            return true;
        case Args::ptt:
            if (!count(1) || !parse_integer(a[0], n, 1) || n < 0 || n > 3) return false;
            r.ptt = static_cast<int>(n);
            return true;
        case Args::split:
            if (!count(2) || !parse_integer(a[0], n, 1) || n < 0 || n > 1 || !is_vfo_name(a[1])) return false;
            r.split = static_cast<int>(n);
            r.vfo = std::string(a[1]);
            return true;
        case Args::level:
            if (!count(1) || !level_name(a[0])) return false;
            r.level = std::string(a[0]);
            return true;
    }
    return false;
}

bool is_separator(char c) { return c == ';' || c == '|' || c == ','; }

}  // namespace

bool is_mode_name(std::string_view name) {
    for (std::string_view m : kModeNames)
        if (m == name) return true;
    return false;
}

bool is_vfo_name(std::string_view name) {
    for (std::string_view v : kVfoNames)
        if (v == name) return true;
    return false;
}

Request parse_request(std::string_view line) {
    Request r;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> words = split_words(line);
    if (words.empty()) return r;

    std::string_view head = words.front();
    words.erase(words.begin());
    if (head[0] == '+' || is_separator(head[0])) {
        r.extended = true;
        r.separator = head[0] == '+' ? '\n' : head[0];
        head.remove_prefix(1);
        if (head.empty() && !words.empty()) {
            head = words.front();
            words.erase(words.begin());
        }
    }

    r.command = Command::unknown;
    const CommandForm* form = nullptr;
    if (head.size() >= 2 && head[0] == '\\') {
        for (const CommandForm& f : command_forms())
            if (!f.name.empty() && f.name == head.substr(1)) form = &f;
    } else if (head.size() == 1) {
        for (const CommandForm& f : command_forms())
            if (f.letter != 0 && f.letter == head[0]) form = &f;
    }
    if (!form) return r;

    r.command = form->command;
    for (std::string_view w : words) r.args.emplace_back(w);
    // "q" ends the session whatever follows it.
    if (r.command != Command::quit) r.well_formed = parse_args(r, form->args, words);
    return r;
}

std::string format_answer(const Request& request, const Answer& answer) {
    const char sep = request.separator;
    auto report = [](int code) { return "RPRT " + std::to_string(code) + "\n"; };

    switch (request.command) {
        case Command::none:
            return "";
        case Command::unknown:
            return report(kUnavailable);
        case Command::quit:
            return report(kOk);
        case Command::chk_vfo:
            // No command line and no RPRT, even in the extended form:
            // Hamlib's client reads this one line only.
            return request.extended ? "ChkVFO: 0\n" : "0\n";
        default:
            break;
    }

    const CommandForm* form = form_of(request.command);
    int code = request.well_formed ? answer.code : kInvalid;
    std::string out;
    if (request.extended) {
        out += std::string(form->name) + ":";
        for (const std::string& a : request.args) out += " " + a;
        out += sep;
    }
    if (code != kOk) return out + report(code);

    if (request.command == Command::dump_state) {
        out += answer.text;
    } else {
        for (std::size_t i = 0; i < answer.values.size(); ++i) {
            if (request.extended && i < form->labels.size()) out += std::string(form->labels[i]) + ": ";
            out += answer.values[i];
            out += request.extended ? sep : '\n';
        }
    }
    if (request.extended || !form->reads) out += report(kOk);
    return out;
}

}  // namespace pelora::rigctl
