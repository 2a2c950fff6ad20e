// Control lines for the running simulator: words separated by blanks, the
// first naming what to change.
#include "control.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "command_table.h"

namespace radiosim {
namespace {

// Turns one line of text into a change of the simulated radio or of the LineSettings.
// apply_control() cuts the line into words that point into the caller's text, and the first word
// chooses the action: verbs that take raw text come first, then those without a value, then those
// with one, tried as a switch before a number. "front" runs commands on the radio's state through
// execute(). Quitting and reporting are left to the caller, who learns of them, and of errors,
// from the ControlOutcome. unescape() and printable() convert between bytes and their visible
// form.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

// A whole decimal number with an optional sign; nothing else on the word.
std::optional<std::int64_t> parse_number(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
    negative = word[0] == '-';
    word.remove_prefix(1);
  }
  // Twelve digits stay far inside 64 bits, so the loop cannot overflow. Leading zeros count
  // towards the twelve, and a sign alone is refused.
  if (word.empty() || word.size() > 12) return std::nullopt;
  std::int64_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::optional<bool> parse_switch(std::string_view word) {
  if (word == "on") return true;
  if (word == "off") return false;
  return std::nullopt;
}

ControlOutcome refused(std::string why) { return {ControlStatus::error, std::move(why)}; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Runs commands as if made with the radio's own knobs: the state changes,
// nothing is answered or logged.
ControlOutcome front_panel(std::string_view commands, Radio& radio) {
  // Commands run in order and stop at the first refusal, with the earlier ones still in effect;
  // answers to queries are dropped.
  std::size_t at = 0;
  while (at < commands.size()) {
    std::size_t end = commands.find(';', at);
    // The last command may leave out its ";": end becomes the size, and at then passes it, which
    // ends the loop.
    if (end == std::string_view::npos) end = commands.size();
    const std::string_view command = commands.substr(at, end - at);
    if (!command.empty() && !execute(command, radio.state()).accepted) {
      return refused("the radio refuses " + std::string(command));
    }
    at = end + 1;
  }
  return {};
}

}  // namespace

std::string unescape(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    const char next = text[i + 1];
    if (next == 'r' || next == 'n' || next == 't' || next == '\\') {
      bytes += next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
      // Skips the character just used, so that an escaped backslash followed by n gives a
      // backslash and an n, not a line feed.
      ++i;
    } else if (next == 'x' && i + 3 < text.size() && hex_value(text[i + 2]) >= 0 &&
               hex_value(text[i + 3]) >= 0) {
      bytes += static_cast<char>(hex_value(text[i + 2]) * 16 + hex_value(text[i + 3]));
      i += 3;
    } else {
      // Keeps the backslash of an unknown or cut-off escape; the next round handles what follows
      // it, so \q stays \q.
      bytes += '\\';
    }
  }
  return bytes;
}

std::string report_line(const Radio& radio, bool hung_up, std::size_t answers_waiting) {
  const RadioState& s = radio.state();
  return std::string("status: hangup ") + (hung_up ? "yes" : "no") + ", power " +
         (s.power_on ? "on" : "off") + ", id " + std::to_string(s.model_id) + ", FA " +
         std::to_string(s.vfo_a_hz) + ", FB " + std::to_string(s.vfo_b_hz) + ", mode " +
         std::to_string(s.mode) + ", answers waiting " + std::to_string(answers_waiting) + ", refused " +
         std::to_string(radio.refused());
}

std::string printable(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (char c : bytes) {
    // A char may be signed: without the cast, byte 0xe9 could be negative and its shifted value no
    // index into kHex. It becomes \xe9.
    const auto byte = static_cast<unsigned char>(c);
    // Doubled so that unescape() does not take a backslash in the data for the start of an escape.
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '\r' || c == '\n' || c == '\t') {
      text += c == '\r' ? "\\r" : c == '\n' ? "\\n" : "\\t";
    } else if (byte < 0x20 || byte > 0x7e) {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    } else {
      text += c;
    }
  }
  return text;
}

ControlOutcome apply_control(std::string_view line, Radio& radio, LineSettings& line_settings) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  const std::vector<std::string_view> words = split_words(line);
  if (words.empty() || words[0][0] == '#') return {};
  const std::string_view verb = words[0];

  // "garbage" and "front" take the rest of the line as it is.
  if (verb == "garbage" || verb == "front") {
    // Only blanks can precede the verb, so find() hits the first word. The + 1 skips a single
    // separator; further blanks belong to the text, and blanks at its end stay too.
    const std::size_t start = line.find(verb) + verb.size() + 1;
    const std::string_view rest = start < line.size() ? line.substr(start) : std::string_view();
    if (rest.empty()) return refused(std::string(verb) + " needs text");
    if (verb == "front") return front_panel(rest, radio);
    radio.inject(unescape(rest));
    return {};
  }

  if (verb == "quit") return {ControlStatus::quit, ""};
  if (verb == "status") return {ControlStatus::report, ""};
  // "quit" and "status" ignore further words; from here on exactly two are needed, so value always
  // exists below.
  if (words.size() != 2) return refused("expected one value after " + std::string(verb));
  const std::string_view value = words[1];

  if (verb == "dial") {
    const auto hz = parse_number(value);
    if (!hz) return refused("dial needs +hertz, -hertz or hertz");
    // The sign is looked up in the word because parse_number() drops a plus: "+100" is a step,
    // "100" a frequency, and both parse to 100.
    if (value[0] == '+' || value[0] == '-') {
      if (*hz < -kMaxHz || *hz > kMaxHz) return refused("dial step outside the radio's range");
      radio.move_dial(static_cast<int>(*hz));
      return {};
    }
    if (!tunes(radio.state().model_id, *hz)) {
      return refused("frequency outside the radio's range");
    }
    radio.state().vfo_a_hz = *hz;
    return {};
  }
  // Has to come before the parsing below, which would refuse "drift" as not a number.
  if (verb == "smeter" && value == "drift") {
    radio.set_s_meter_drift(true);
    return {};
  }
  // A switch verb given a number, such as "echo 1", passes this branch by and ends as an unknown
  // control at the bottom; "baud on" ends as one in here.
  if (const auto on = parse_switch(value)) {
    if (verb == "power") radio.set_power(*on);
    else if (verb == "echo") radio.set_echo(*on);
    else if (verb == "menu") radio.set_menu_open(*on);
    else if (verb == "half") radio.set_half_answers(*on);
    else if (verb == "tx") radio.set_transmitting(*on);
    else if (verb == "paced") line_settings.paced = *on;
    else return refused("unknown control " + std::string(verb));
    return {};
  }
  const auto number = parse_number(value);
  if (!number) return refused(std::string(verb) + " needs a number");
  // Twelve digits can exceed a 32-bit int: cast as it stands, 4294967297 would wrap to 1 and pass
  // the checks below. Clamped to 1000000000, it is refused as a latency or an id.
  const int n = static_cast<int>(std::clamp<std::int64_t>(*number, -1000000000, 1000000000));
  if (verb == "dialrate") {
    radio.set_dial_rate(n);
  } else if (verb == "smeter" || verb == "swr" || verb == "alc") {
    // The limit comes from the model set at this moment, so an earlier "id" line changes which
    // readings are accepted.
    const MeterScale scale = meter_scale(radio.state().model_id);
    const int top = verb == "smeter" ? scale.s_meter : verb == "swr" ? scale.swr : scale.alc;
    if (n < 0 || n > top) {
      return refused(std::string(verb) + " reads 0 to " + std::to_string(top) + " on the " +
                     model_name(radio.state().model_id));
    }
    if (verb == "smeter") radio.set_s_meter(n);
    if (verb == "swr") radio.set_swr(n);
    if (verb == "alc") radio.set_alc(n);
  } else if (verb == "baud") {
    if (n < 0) return refused("baud needs a speed, or 0 for every speed");
    radio.set_answer_baud(n);
  } else if (verb == "latency") {
    if (n < 0 || n > 60000) return refused("latency is 0 to 60000 ms");
    line_settings.latency_ms = n;
  } else if (verb == "id") {
    // run_id() pads to three digits, and 1000 would make its answer one character longer. A number
    // without a table of its own passes this check, and the lookups by that number use the TS-590S
    // table.
    if (n < 0 || n > 999) return refused("id is a model number of 3 digits");
    radio.set_model(n);
  } else {
    return refused("unknown control " + std::string(verb));
  }
  return {};
}

// Adjacent literals join into one constant string, which the caller must not free. Nothing ties it
// to the code: a new verb in apply_control() or a new full scale in a model's table needs the text
// changed here by hand.
const char* control_help() {
  return "Control lines (standard input, or the --control file):\n"
         "  dial +N | dial -N    turn VFO A up or down by N Hz now\n"
         "  dial N               set VFO A to N Hz\n"
         "  dialrate N           turn VFO A by N Hz every second (negative: down; 0 stops)\n"
         "  power on | off       switch the radio on or off (off: it answers nothing;\n"
         "                       \"PS1;\" from the line switches it on again)\n"
         "  smeter N             fixed S-meter reading, 0 to the model's full scale:\n"
         "                       30 (TS-2000, TS-590S/SG), 20 (TS-480), 70 (TS-890S)\n"
         "  smeter drift         S-meter wandering by a few steps every 200 ms\n"
         "  swr N | alc N        SWR and ALC meter readings while on the air, 0 to\n"
         "                       20 (TS-2000, TS-480), 30 (TS-590S/SG), 70 (TS-890S)\n"
         "  tx on | off          transmit (as with the PTT) or receive\n"
         "  echo on | off        echo every byte back, like a device that is not a radio\n"
         "  menu on | off        a menu open on the radio's front panel: every set is\n"
         "                       refused (\"?;\"), queries are answered\n"
         "  half on | off        cut every answer to its first half\n"
         "  garbage TEXT         send TEXT ahead of the next answer, once; escapes:\n"
         "                       \\r \\n \\t \\\\ \\xHH\n"
         "  baud N               answer only at line speed N (0: at every speed)\n"
         "  latency MS           send answers MS milliseconds after their command\n"
         "  paced on | off       characters take their time at the line speed\n"
         "  id NNN               the model: its number answered to \"ID;\" and its\n"
         "                       command table\n"
         "  front CMD;CMD;...    run commands as if made with the radio's knobs\n"
         "                       (state changes, nothing is answered or logged)\n"
         "  status               print a status line on standard output: \"hangup yes\"\n"
         "                       (the last client closed the port, none opened it\n"
         "                       since), power, model, VFOs, mode, answers waiting,\n"
         "                       and how many commands were answered \"?;\"\n"
         "  quit                 end the simulator\n"
         "Blank lines and lines starting with # are ignored.\n";
}

}  // namespace radiosim
