// Hamlib's network rig control protocol (rigctld, the peer of Hamlib's
// model 2 "NET rigctl") as bytes: commands read from a connection's byte
// stream, answers formatted from values. Pure functions of their
// arguments: no panel state, no I/O.
//
// A connection is a stream of commands, read as rigctld 4.5 reads them:
// one command at a time, not one line. A command is an optional response
// prefix ("+" for the extended answer, or a punctuation character that
// becomes the separator of the values), then one character or "\" and a
// long name, then its arguments, each one character after the command (or
// the argument before it) and then a word up to the next blank or line end.
// Line ends and blanks between commands, bytes that name no command and
// comments ("#" to the line end) are passed over without an answer, so
// "f m v" and "+f +m +v" are three commands each. Plain answers are the
// bare values, or "RPRT n" for a set or an error; extended answers repeat
// the command ("get_freq:"), label each value ("Frequency: 14074000") and
// end with "RPRT n".
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/control_clients.h"

namespace pelora::rigctl {

// Hamlib's result codes, as sent after "RPRT ".
inline constexpr int kOk = 0;
inline constexpr int kInvalid = -1;       // RIG_EINVAL: a malformed request or a value out of range
inline constexpr int kTimeout = -5;       // RIG_ETIMEOUT: the radio does not answer
inline constexpr int kRejected = -9;      // RIG_ERJCTED: the panel refuses it now
inline constexpr int kUnavailable = -11;  // RIG_ENAVAIL: not implemented here

// The commands served here. Every other command of Hamlib's table is read
// with its arguments and answered "not available".
enum class Command {
    none,      // nothing to answer: a line end, a comment, a byte that names no command
    unserved,  // a command of Hamlib's table the panel does not serve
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
    get_split_freq,
    set_split_freq,
    get_split_mode,
    set_split_mode,
    get_split_freq_mode,
    set_split_freq_mode,
    get_level,
    set_level,
    send_morse,
    stop_morse,
    wait_morse,
    get_powerstat,
    set_powerstat,
    get_lock_mode,
    get_vfo_info,
    get_rig_info,
    get_vfo_list,
    get_modes,
    dump_caps,
    dump_state,
    chk_vfo,
    set_vfo_opt,
    quit,
};

// How an answer's values are laid out.
enum class Layout {
    values,      // each value, then the separator; labelled in the extended form
    line_value,  // one value and a line end whatever the separator (Hamlib prints "%d\n")
    bare_value,  // the value and the separator, never labelled (levels)
    vfo_info,    // plain: the values joined by the separator, a line end after the last
    text,        // a text of its own (\dump_state, \dump_caps, \get_rig_info, \get_modes)
};

// One row of Hamlib 4.5's command table (tests/rigctl_parse.c).
struct CommandForm {
    unsigned char code;  // the byte that names it
    std::string_view name;
    Command command;
    int inputs;        // arguments read after it, 0 to 3
    bool whole_line;   // its one argument is the rest of the line (w, b)
    bool reads;        // Hamlib's ARG_OUT: a plain answer carries no "RPRT 0"
    bool no_vfo;       // takes no VFO before its arguments in VFO mode
    Layout layout;
    std::array<std::string_view, 5> labels;  // of the values answered, in order
};

struct Request {
    Command command = Command::none;
    const CommandForm* form = nullptr;  // null for none
    bool extended = false;
    char separator = '\n';
    bool vfo_mode = false;
    std::string vfo;                // in VFO mode: the VFO named before the arguments
    std::vector<std::string> args;  // as read, for the extended answer's first line
};

// The longest command a client may send, with its arguments; a connection
// that sends more without completing one is closed.
inline constexpr std::size_t kMaxLine = 1024;

struct Parsed {
    bool complete = false;   // false: the command's bytes have not all come yet
    std::size_t length = 0;  // the bytes it took from the input
    Request request;
    RigctlSession session;  // the connection's state after reading it
};

// Reads the next command from what a connection has sent and not yet had
// read. Nothing is taken while the command is incomplete.
Parsed parse_next(std::string_view input, const RigctlSession& session);

// What serving a request gave: a result code, the values in the order of
// the command's labels, or the whole text of a text answer.
struct Answer {
    int code = kOk;
    std::vector<std::string> values;
    std::string text;
};

// The bytes sent back for a request, and the connection's state after
// them: a prefix holds for one command, an error ends it.
std::string format_answer(const Request& request, const Answer& answer, RigctlSession& session);

// Hamlib's argument forms, read as its sscanf calls read them: a number at
// the start of the word, anything after it ignored.
bool scan_real(std::string_view word, double& value);     // "%lf"
bool scan_integer(std::string_view word, long& value);    // "%d", "%ld"

// Hamlib's mode names (src/misc.c): the RIG_MODE_ bit of a name, with its
// aliases ("USB-D" is PKTUSB), 0 for a name it does not know; and the name
// Hamlib prints for a bit, the first of its names ("FM-D" for PKTFM).
unsigned long long mode_bit(std::string_view name);
std::string_view mode_name(unsigned long long bit);
// Every name of every mode of a mask, in Hamlib's table order, joined by
// blanks (rig_strrmodes).
std::string mode_names(unsigned long long mask);
// A VFO name as rig_parse_vfo knows it.
bool is_vfo_name(std::string_view name);

}  // namespace pelora::rigctl
