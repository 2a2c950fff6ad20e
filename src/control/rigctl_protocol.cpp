/*
 * Cuts a connection's bytes into rigctl commands and turns results back into bytes, both steered
 * by one table of command rows. parse_next runs read_command over a Reader; the row found by byte
 * or long name decides which arguments follow, and format_answer takes labels, layout and closing
 * code from that same row. Only the RigctlSession carries over between calls: the one in Parsed
 * goes to format_answer, which clears a used prefix, and then to the next parse_next. Input that
 * ends inside a command is read again from its first byte once more has come.
 */
#include "control/rigctl_protocol.h"

#include <cmath>
#include <cstdlib>

namespace pelora::rigctl {

namespace {

using C = Command;
using L = Layout;

// Hamlib 4.5's rigctl command table (tests/rigctl_parse.c), every row: the
// rows the panel does not serve still say how many arguments follow them.
// inputs, whole_line, reads (ARG_OUT) and no_vfo (ARG_NOVFO) are Hamlib's
// flags; an argument is read only where the row also names it.
const CommandForm kForms[] = {
    {'F', "set_freq", C::set_freq, 1, false, false, false, L::values, {}},
    {'f', "get_freq", C::get_freq, 0, false, true, false, L::values, {"Frequency"}},
    {'M', "set_mode", C::set_mode, 2, false, false, false, L::values, {}},
    {'m', "get_mode", C::get_mode, 0, false, true, false, L::values, {"Mode", "Passband"}},
    {'I', "set_split_freq", C::set_split_freq, 1, false, false, false, L::values, {}},
    {'i', "get_split_freq", C::get_split_freq, 0, false, true, false, L::values, {"TX Frequency"}},
    {'X', "set_split_mode", C::set_split_mode, 2, false, false, false, L::values, {}},
    {'x', "get_split_mode", C::get_split_mode, 0, false, true, false, L::values, {"TX Mode", "TX Passband"}},
    {'K', "set_split_freq_mode", C::set_split_freq_mode, 3, false, false, false, L::values, {}},
    {'k', "get_split_freq_mode", C::get_split_freq_mode, 0, false, true, false, L::values,
     {"TX Frequency", "TX Mode", "TX Passband"}},
    {'S', "set_split_vfo", C::set_split_vfo, 2, false, false, false, L::values, {}},
    {'s', "get_split_vfo", C::get_split_vfo, 0, false, true, false, L::values, {"Split", "TX VFO"}},
    {'N', "set_ts", C::unserved, 1, false, false, false, L::values, {}},
    {'n', "get_ts", C::unserved, 0, false, true, false, L::values, {}},
    {'L', "set_level", C::set_level, 2, false, false, false, L::values, {}},
    {'l', "get_level", C::get_level, 1, false, true, false, L::bare_value, {}},
    {'U', "set_func", C::unserved, 2, false, false, false, L::values, {}},
    {'u', "get_func", C::unserved, 1, false, true, false, L::values, {}},
    {'P', "set_parm", C::unserved, 2, false, false, true, L::values, {}},
    {'p', "get_parm", C::unserved, 1, false, true, true, L::values, {}},
    {'G', "vfo_op", C::unserved, 1, false, false, false, L::values, {}},
    {'g', "scan", C::unserved, 2, false, false, false, L::values, {}},
    {'A', "set_trn", C::unserved, 1, false, false, true, L::values, {}},
    {'a', "get_trn", C::unserved, 0, false, true, true, L::values, {}},
    {'R', "set_rptr_shift", C::unserved, 1, false, false, false, L::values, {}},
    {'r', "get_rptr_shift", C::unserved, 0, false, true, false, L::values, {}},
    {'O', "set_rptr_offs", C::unserved, 1, false, false, false, L::values, {}},
    {'o', "get_rptr_offs", C::unserved, 0, false, true, false, L::values, {}},
    {'C', "set_ctcss_tone", C::unserved, 1, false, false, false, L::values, {}},
    {'c', "get_ctcss_tone", C::unserved, 0, false, true, false, L::values, {}},
    {'D', "set_dcs_code", C::unserved, 1, false, false, false, L::values, {}},
    {'d', "get_dcs_code", C::unserved, 0, false, true, false, L::values, {}},
    {0x90, "set_ctcss_sql", C::unserved, 1, false, false, false, L::values, {}},
    {0x91, "get_ctcss_sql", C::unserved, 0, false, true, false, L::values, {}},
    {0x92, "set_dcs_sql", C::unserved, 1, false, false, false, L::values, {}},
    {0x93, "get_dcs_sql", C::unserved, 0, false, true, false, L::values, {}},
    {'V', "set_vfo", C::set_vfo, 1, false, false, true, L::values, {}},
    {'v', "get_vfo", C::get_vfo, 0, false, true, true, L::values, {"VFO"}},
    {'T', "set_ptt", C::set_ptt, 1, false, false, false, L::values, {}},
    {'t', "get_ptt", C::get_ptt, 0, false, true, false, L::values, {"PTT"}},
    {'E', "set_mem", C::unserved, 1, false, false, false, L::values, {}},
    {'e', "get_mem", C::unserved, 0, false, true, false, L::values, {}},
    {'H', "set_channel", C::unserved, 1, false, false, true, L::values, {}},
    {'h', "get_channel", C::unserved, 2, false, false, true, L::values, {}},
    {'B', "set_bank", C::unserved, 1, false, false, false, L::values, {}},
    {'_', "get_info", C::unserved, 0, false, true, true, L::values, {}},
    {'J', "set_rit", C::unserved, 1, false, false, false, L::values, {}},
    {'j', "get_rit", C::unserved, 0, false, true, false, L::values, {}},
    {'Z', "set_xit", C::unserved, 1, false, false, false, L::values, {}},
    {'z', "get_xit", C::unserved, 0, false, true, false, L::values, {}},
    {'Y', "set_ant", C::unserved, 2, false, false, false, L::values, {}},
    {'y', "get_ant", C::unserved, 1, false, true, true, L::values, {}},
    {0x87, "set_powerstat", C::set_powerstat, 1, false, false, true, L::values, {}},
    {0x88, "get_powerstat", C::get_powerstat, 0, false, true, true, L::line_value, {"Power Status"}},
    {0x89, "send_dtmf", C::unserved, 1, false, false, false, L::values, {}},
    {0x8a, "recv_dtmf", C::unserved, 0, false, true, false, L::values, {}},
    {'*', "reset", C::unserved, 1, false, false, false, L::values, {}},
    {'w', "send_cmd", C::unserved, 1, true, true, true, L::values, {}},
    {'W', "send_cmd_rx", C::unserved, 2, false, true, true, L::values, {}},
    {'b', "send_morse", C::send_morse, 1, true, false, true, L::values, {}},
    {0xbb, "stop_morse", C::stop_morse, 0, false, false, false, L::values, {}},
    {0xbc, "wait_morse", C::wait_morse, 0, false, false, false, L::values, {}},
    {0x94, "send_voice_mem", C::unserved, 1, false, false, false, L::values, {}},
    {0x8b, "get_dcd", C::unserved, 0, false, true, false, L::values, {}},
    {0x8d, "set_twiddle", C::unserved, 1, false, false, true, L::values, {}},
    {0x8e, "get_twiddle", C::unserved, 0, false, true, true, L::values, {}},
    {0x97, "uplink", C::unserved, 1, false, false, true, L::values, {}},
    {0x95, "set_cache", C::unserved, 1, false, false, true, L::values, {}},
    {0x96, "get_cache", C::unserved, 0, false, true, true, L::values, {}},
    {'2', "power2mW", C::unserved, 3, false, true, true, L::values, {}},
    {'4', "mW2power", C::unserved, 3, false, true, true, L::values, {}},
    {'1', "dump_caps", C::dump_caps, 0, false, false, true, L::text, {}},
    {'3', "dump_conf", C::unserved, 0, false, false, true, L::values, {}},
    {0x8f, "dump_state", C::dump_state, 0, false, true, true, L::text, {}},
    {0xf0, "chk_vfo", C::chk_vfo, 0, false, false, true, L::line_value, {"ChkVFO"}},
    {0xf2, "set_vfo_opt", C::set_vfo_opt, 1, false, false, true, L::values, {}},
    {0xf3, "get_vfo_info", C::get_vfo_info, 1, false, true, true, L::vfo_info,
     {"Freq", "Mode", "Width", "Split", "SatMode"}},
    {0xf5, "get_rig_info", C::get_rig_info, 0, false, true, true, L::text, {}},
    {0xf4, "get_vfo_list", C::get_vfo_list, 0, false, true, true, L::line_value, {"VFOs"}},
    {0xf6, "get_modes", C::get_modes, 0, false, true, true, L::text, {}},
    {0xf9, "get_clock", C::unserved, 0, false, false, true, L::values, {}},
    {0xf8, "set_clock", C::unserved, 1, false, false, true, L::values, {}},
    {0xf1, "halt", C::unserved, 0, false, false, true, L::values, {}},
    {0x8c, "pause", C::unserved, 1, false, false, false, L::values, {}},
    {0x98, "password", C::unserved, 1, false, false, true, L::values, {}},
    {0xf7, "get_mode_bandwidths", C::unserved, 1, false, false, true, L::values, {}},
    {0xa0, "set_separator", C::unserved, 1, false, false, true, L::values, {}},
    {0xa1, "get_separator", C::unserved, 0, false, false, true, L::values, {}},
    {0xa2, "set_lock_mode", C::unserved, 1, false, false, true, L::values, {}},
    {0xa3, "get_lock_mode", C::get_lock_mode, 0, false, false, true, L::line_value, {"Locked"}},
    {0xa4, "send_raw", C::unserved, 2, false, true, true, L::values, {}},
};

// The rows are static, so a Request may keep the pointer for the whole run. The parameter is
// unsigned because of the codes above 0x7f: 0x87 in a signed char would be -121 and match no row.
const CommandForm* form_by_code(unsigned char code) {
    for (const CommandForm& f : kForms)
        if (f.code == code) return &f;
    return nullptr;
}

// Only the whole name in exact case matches: "get_fre" and "Get_Freq" both give null, which
// read_command turns into a request with nothing to answer.
const CommandForm* form_by_name(std::string_view name) {
    for (const CommandForm& f : kForms)
        if (f.name == name) return &f;
    return nullptr;
}

// Hamlib 4.5's names (src/misc.c): a bit may have several names, and the
// first of them is the one printed.
struct ModeName {
    // Exactly one bit is set, since mode_name compares for equality; rows sharing a bit are
    // aliases.
    unsigned long long bit;
    std::string_view name;
};
// The shift starts from 1ull because the table goes up to bit 37, past the width of a 32-bit int.
constexpr unsigned long long bit(int n) { return 1ull << n; }
// Row order shows in the output: mode_name stops at the first row of a bit. For bit 12 "FM-D"
// stands before "PKTFM"; swapping them would change the name printed, though mode_bit would still
// accept both.
constexpr ModeName kModeNames[] = {
    {bit(0), "AM"},        {bit(22), "AM-D"},     {bit(1), "CW"},        {bit(2), "USB"},
    {bit(3), "LSB"},       {bit(4), "RTTY"},      {bit(5), "FM"},        {bit(12), "FM-D"},
    {bit(6), "WFM"},       {bit(7), "CWR"},       {bit(7), "CW-R"},      {bit(8), "RTTYR"},
    {bit(8), "RTTY-R"},    {bit(9), "AMS"},       {bit(10), "PKTLSB"},   {bit(11), "PKTUSB"},
    {bit(10), "LSB-D"},    {bit(11), "USB-D"},    {bit(12), "PKTFM"},    {bit(13), "PKTFMN"},
    {bit(14), "ECSSUSB"},  {bit(15), "ECSSLSB"},  {bit(16), "FAX"},      {bit(17), "SAM"},
    {bit(18), "SAL"},      {bit(19), "SAH"},      {bit(20), "DSB"},      {bit(21), "FMN"},
    {bit(22), "PKTAM"},    {bit(23), "P25"},      {bit(24), "D-STAR"},   {bit(25), "DPMR"},
    {bit(26), "NXDN-VN"},  {bit(27), "NXDN-N"},   {bit(28), "DCR"},      {bit(29), "AMN"},
    {bit(30), "PSK"},      {bit(31), "PSKR"},     {bit(32), "C4FM"},     {bit(33), "SPEC"},
    {bit(34), "CWN"},      {bit(35), "IQ"},       {bit(36), "ISBUSB"},   {bit(37), "ISBLSB"},
};

// Only membership counts, so the order carries no meaning; is_vfo_name compares spelling and case
// exactly.
constexpr std::string_view kVfoNames[] = {
    "VFOA",  "VFOB",  "VFOC",  "currVFO", "MEM",  "VFO",  "TX",   "RX",       "Main",    "MainA",
    "MainB", "MainC", "Sub",   "SubA",    "SubB", "SubC", "None", "otherVFO", "AllVFOs",
};

// C's isspace and ispunct in the "C" locale, which rigctld's scanf uses.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
// Covers 0x21 to 0x7e without digits and letters. Bytes from 0x80 up fall outside, so a command
// code such as 0x87 is not taken for a separator.
bool is_punct(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f && !((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'));
}
bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// The input as rigctld's stdio reads it. A read past what has arrived
// throws: rigctld would wait there for more.
class Reader {
public:
    // A signal rather than an error: it unwinds from whatever depth the bytes ran out at, and
    // parse_next catches it.
    struct Short {};
    explicit Reader(std::string_view in) : in_(in) {}

    char byte() {
        if (at_ >= in_.size()) throw Short{};
        return in_[at_++];
    }
    // fscanf's "%s": blanks and line ends passed over, then a word up to
    // the next one, which stays unread.
    std::string word() {
        while (true) {
            if (at_ >= in_.size()) throw Short{};
            if (!is_space(in_[at_])) break;
            ++at_;
        }
        std::size_t start = at_;
        while (true) {
            // Running out inside a word also means waiting: "F 1407" may yet become "F 14074000",
            // so a word is finished only when the blank or line end after it has arrived.
            if (at_ >= in_.size()) throw Short{};
            if (is_space(in_[at_])) break;
            ++at_;
        }
        // The word has at least one byte, as the first loop stopped on a non-blank; read_arguments
        // relies on this when it looks at args[0][0].
        return std::string(in_.substr(start, at_ - start));
    }
    // fgets with rigctld's buffer: up to a line end, which is taken and
    // dropped, or 510 bytes.
    std::string line() {
        constexpr std::size_t kMaxArg = 510;
        std::size_t end = in_.find('\n', at_);
        // A newline more than 510 bytes ahead counts as none. With fewer than 510 bytes waiting
        // the line may still grow; otherwise exactly 510 are taken, without a newline, and the
        // rest stays for the next read.
        if (end == std::string_view::npos || end - at_ > kMaxArg) {
            if (in_.size() - at_ < kMaxArg) throw Short{};
            end = at_ + kMaxArg;
            std::string text(in_.substr(at_, kMaxArg));
            at_ = end;
            return text;
        }
        // The newline stays in the returned text, so read_arguments can recognise an empty line as
        // "\n" and removes the newline itself.
        std::string text(in_.substr(at_, end - at_ + 1));
        at_ = end + 1;
        return text;
    }
    std::size_t taken() const { return at_; }

private:
    // A view, not a copy: the bytes must outlive the Reader.
    std::string_view in_;
    // Never passes the end of the input, so the unsigned size difference in line() cannot wrap.
    std::size_t at_ = 0;
};

// An argument: one byte taken whatever it is (rigctld's fgetc), then a word.
std::string argument(Reader& in) {
    // The byte is not looked at, and word() skips further blanks, so one or several blanks read
    // alike. With no blank between them the first character goes: "F14074000" gives "4074000".
    in.byte();
    return in.word();
}

// Needs r.form set and reads in stream order. In VFO mode "F VFOA 14074000" gives vfo "VFOA" and
// the single argument "14074000". A read that throws leaves r half filled, which parse_next
// discards.
void read_arguments(Reader& in, Request& r) {
    const CommandForm& f = *r.form;
    if (r.vfo_mode && !f.no_vfo) r.vfo = argument(in);
    // Comes after the VFO is read: in VFO mode "f VFOB" has no arguments but still names a VFO.
    if (f.inputs == 0) return;
    if (f.whole_line) {
        std::string text = in.line();
        // An empty rest of the line: the argument is the next line.
        if (text == "\n") text = in.line();
        // A text cut at 510 bytes has no newline, hence the test before removing one.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        // send_morse keeps a leading blank, the others drop one.
        if (f.command != Command::send_morse && !text.empty() && text[0] == ' ') text.erase(0, 1);
        r.args.push_back(std::move(text));
        return;
    }
    r.args.push_back(argument(in));
    // A first argument "?" asks for the list of names instead.
    if (r.args[0][0] == '?') return;
    if (f.inputs >= 2) r.args.push_back(argument(in));
    // No separate byte is taken here, but word() skips the blank itself, so "K 14076000 USB 2400"
    // still yields three arguments.
    if (f.inputs >= 3) r.args.push_back(in.word());
}

// One command of rigctld's loop (rigctl_parse), from the first byte.
Parsed read_command(Reader& in, const RigctlSession& session) {
    Parsed p;
    // Prefixes are recorded in this copy, so the caller's session shows no trace of them if the
    // bytes run out and the command has to be read again.
    p.session = session;
    RigctlSession& s = p.session;
    char c = in.byte();
    // Tested before the separator, so both can be given: "+;f" asks for the extended form with ';'
    // between values. A second '+' would itself become the separator.
    if (c == '+') {
        s.extended = true;
        c = in.byte();
    }
    // The excluded characters keep other meanings: '\' opens a long name, '_' is a command code
    // and '#' starts a comment. The parentheses match no row and are passed over.
    if (c != '\\' && c != '_' && c != '#' && c != '(' && c != ')' && is_punct(c)) {
        s.extended = true;
        s.separator = c;
        c = in.byte();
    }
    const CommandForm* form = nullptr;
    if (c == '\\') {
        // The first byte of the name is taken as it is, the rest is a word.
        std::string name(1, in.byte());
        name += in.word();
        form = form_by_name(name);
    } else if (is_line_end(c)) {
        // A line end after a prefix: the prefix waits for the next command.
        p.complete = true;
        return p;
    } else if (c == '#') {
        while (!is_line_end(c)) c = in.byte();
        p.complete = true;
        return p;
    } else if (c == 'q' || c == 'Q') {
        // The form stays null, so format_answer has to deal with quit before it looks at the row.
        p.request.command = Command::quit;
        p.complete = true;
        return p;
    } else {
        form = form_by_code(static_cast<unsigned char>(c));
    }
    p.complete = true;
    // An unknown byte or name still counts as taken, which moves the stream on. With no row to say
    // how many arguments follow, whatever comes next is read as new commands.
    if (!form) return p;
    Request& r = p.request;
    r.form = form;
    r.command = form->command;
    // Copied into the request so that the answer follows the state the command was read under,
    // whatever happens to the session in between.
    r.extended = s.extended;
    r.separator = s.separator;
    r.vfo_mode = s.vfo_mode;
    read_arguments(in, r);
    return p;
}

std::string report(int code) { return "RPRT " + std::to_string(code) + "\n"; }

// The name rig_strvfo prints for a VFO named in VFO mode; a command that
// names none works on the current one.
std::string vfo_text(std::string_view vfo) {
    if (vfo.empty()) return "currVFO";
    return is_vfo_name(vfo) ? std::string(vfo) : "None";
}

}  // namespace

// Meant to be called repeatedly, dropping length bytes and keeping the session each time, until
// complete is false. A complete result took at least one byte, so this moves forward. For "F
// 14074000" and a newline, length is 10; the newline comes back next as command none.
Parsed parse_next(std::string_view input, const RigctlSession& session) {
    Reader in(input);
    Parsed p;
    try {
        p = read_command(in, session);
    } catch (Reader::Short) {
        // A fresh result keeps complete false and length 0 and returns the session as it came in,
        // dropping whatever read_command had gathered.
        Parsed waiting;
        waiting.session = session;
        return waiting;
    }
    p.length = in.taken();
    return p;
}

// For the value 14074000, plain "f" gives just that line; "+f" gives the lines "get_freq:",
// "Frequency: 14074000" and "RPRT 0"; ";f" gives "get_freq:;Frequency: 14074000;RPRT 0" on one
// line.
std::string format_answer(const Request& r, const Answer& a, RigctlSession& session) {
    // Both early returns come before the form is dereferenced, as it is null for them. Here the
    // session is left untouched, which keeps a "+" alone on its line in force for the next
    // command.
    if (r.command == Command::none) return "";
    if (r.command == Command::quit) return report(kOk);
    const CommandForm& f = *r.form;
    const char sep = r.separator;
    // On success chk_vfo has no command line in front, no result code and no reset, so its prefix
    // carries over to the next command; its label still appears in the extended form.
    const bool chk_vfo = r.command == Command::chk_vfo;
    std::string out;
    if (r.extended && !chk_vfo) {
        out += std::string(f.name) + ":";
        if (r.vfo_mode) out += " " + vfo_text(r.vfo);
        for (const std::string& arg : r.args) out += " " + arg;
        out += sep;
    }
    auto end_prefix = [&session] {
        session.extended = false;
        session.separator = '\n';
    };
    // An error drops values and text; in the extended form the command line is already written and
    // stays in front of the code.
    if (a.code != kOk) {
        out += report(a.code);
        end_prefix();
        return out;
    }
    // Labels pair with values by position; a value with no label, or an empty one, is printed
    // bare.
    auto label = [&](std::size_t i) {
        if (r.extended && i < f.labels.size() && !f.labels[i].empty()) out += std::string(f.labels[i]) + ": ";
    };
    // A text wins over values in whatever layout, and a text row never prints its values, even
    // when the text is empty.
    if (!a.text.empty() || f.layout == Layout::text) {
        out += a.text;
    } else {
        for (std::size_t i = 0; i < a.values.size(); ++i) {
            switch (f.layout) {
                case Layout::values:
                    label(i);
                    out += a.values[i] + sep;
                    break;
                case Layout::line_value:
                    label(i);
                    out += a.values[i] + "\n";
                    break;
                case Layout::bare_value:
                    out += a.values[i] + sep;
                    break;
                case Layout::vfo_info:
                    label(i);
                    out += a.values[i];
                    // Groups as (extended or not last) ? sep : '\n'. Five plain values get four
                    // separators and a line end; in the extended form the last one gets the
                    // separator too.
                    out += r.extended || i + 1 < a.values.size() ? sep : '\n';
                    break;
                case Layout::text:
                    break;
            }
        }
    }
    // The row's flag decides, not the name: get_lock_mode and dump_caps have reads false, so their
    // plain answers also end with "RPRT 0".
    if (!f.reads && !r.extended && !chk_vfo) {
        out += report(kOk);
    } else if (r.extended && !chk_vfo) {
        out += report(kOk);
        // The reset also settles the check below: with the session's separator back at '\n', ";f"
        // gets no extra line end.
        end_prefix();
    }
    // A separator still standing ends the answer's line (after \chk_vfo).
    if (session.separator != '\n') out += '\n';
    return out;
}

bool scan_real(std::string_view word, double& value) {
    // The copy supplies the terminating zero that strtod needs and a string_view may lack.
    std::string text(word);
    const char* start = text.c_str();
    char* end = nullptr;
    double v = std::strtod(start, &end);
    // No number at the start, or NaN, fails and leaves value untouched. Infinity passes, so true
    // does not mean the value is finite.
    if (end == start || std::isnan(v)) return false;
    value = v;
    return true;
}

bool scan_integer(std::string_view word, long& value) {
    std::string text(word);
    const char* start = text.c_str();
    char* end = nullptr;
    // Base 10 stops at the first non-digit: "2400.5" gives 2400 and "0x10" gives 0. A number too
    // large for long is clamped to its limit and still returns true.
    long v = std::strtol(start, &end, 10);
    if (end == start) return false;
    value = v;
    return true;
}

unsigned long long mode_bit(std::string_view name) {
    for (const ModeName& m : kModeNames)
        if (m.name == name) return m.bit;
    return 0;
}

// Expects a single bit: a mask of two modes equals no row and gives "". The view points at a
// literal, so it does not expire.
std::string_view mode_name(unsigned long long bit) {
    for (const ModeName& m : kModeNames)
        if (m.bit == bit) return m.name;
    return "";
}

std::string mode_names(unsigned long long mask) {
    std::string names;
    for (const ModeName& m : kModeNames) {
        // Aliases each have a row, so one bit can add several names: bit 10 alone gives "PKTLSB
        // LSB-D". An empty mask gives an empty string.
        if (!(mask & m.bit)) continue;
        if (!names.empty()) names += ' ';
        names += m.name;
    }
    return names;
}

bool is_vfo_name(std::string_view name) {
    for (std::string_view v : kVfoNames)
        if (v == name) return true;
    return false;
}

}  // namespace pelora::rigctl
