// Hamlib's network rig control protocol (rigctld, the peer of Hamlib's
// model 2 "NET rigctl") as text: requests parsed from one line each,
// answers formatted from values. Pure functions of their arguments: no
// panel state, no I/O.
//
// A request is one line: an optional response prefix ("+" for the
// extended response, or ";", "|", "," to use that separator), then a
// one-character command or "\" and a long command name, then arguments
// separated by blanks. Plain answers are the bare values, one a line,
// or "RPRT n" for a set or an error; extended answers repeat the command
// ("get_freq:"), label each value ("Frequency: 14074000") and end with
// "RPRT n".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelora::rigctl {

// Hamlib's result codes, as sent after "RPRT ".
inline constexpr int kOk = 0;
inline constexpr int kInvalid = -1;       // RIG_EINVAL: a malformed request or a value out of range
inline constexpr int kTimeout = -5;       // RIG_ETIMEOUT: the radio does not answer
inline constexpr int kRejected = -9;      // RIG_ERJCTED: the panel refuses it now
inline constexpr int kUnavailable = -11;  // RIG_ENAVAIL: not implemented here

enum class Command {
    none,     // an empty line: no answer at all
    unknown,  // any command not served here
    get_freq,
    set_freq,
    get_mode,
    set_mode,
    get_vfo,
    set_vfo,
    get_ptt,
    set_ptt,
    get_split_vfo,
    set_split_vfo,
    get_level,
    get_powerstat,
    get_lock_mode,
    dump_state,
    chk_vfo,
    quit,
};

struct Request {
    Command command = Command::none;
    bool extended = false;
    char separator = '\n';
    // False for a known command whose arguments are missing, extra or not
    // of their form.
    bool well_formed = true;
    // The arguments as they came, for the extended answer's first line.
    std::vector<std::string> args;

    // Parsed arguments, each valid when well_formed.
    long long hz = 0;        // set_freq: rounded to whole hertz
    std::string mode;        // set_mode: a Hamlib mode name ("USB", "PKTUSB")
    long long passband = 0;  // set_mode: hertz; 0 the mode's normal width, -1 unchanged
    std::string vfo;         // set_vfo; set_split_vfo's transmit VFO: a Hamlib VFO name
    int ptt = 0;             // set_ptt: 0 receive, 1 transmit, 2 from the mic, 3 data
    int split = 0;           // set_split_vfo: 0 or 1
    std::string level;       // get_level: the level name as sent ("STRENGTH")
};

// The longest line a client may send, without its line end.
inline constexpr std::size_t kMaxLine = 1024;

// One line without its "\n"; a "\r" before it is dropped too.
Request parse_request(std::string_view line);

// What serving a request gave: a result code, and for a read its values
// in the protocol's order ("USB", "2400"), or the whole text of
// \dump_state. The labels of the extended answer come from the command.
struct Answer {
    int code = kOk;
    std::vector<std::string> values;
    std::string text;
};

// The bytes sent back for a request; "" for an empty line. Every answer
// ends with "\n".
std::string format_answer(const Request& request, const Answer& answer);

// Hamlib's names.
bool is_mode_name(std::string_view name);
bool is_vfo_name(std::string_view name);

}  // namespace pelora::rigctl
