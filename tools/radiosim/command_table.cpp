// The command table of a TS-590-family radio as the panel and Hamlib use it.
// Leaves out memory channels, scanning, RIT/XIT values and the sub receiver.
#include "command_table.h"

#include <algorithm>
#include <cstdio>

namespace radiosim {
namespace {

// One number of the state, narrow or wide (frequencies need 64 bits).
struct Field {
  Field(int RadioState::*f) : narrow(f) {}
  Field(std::int64_t RadioState::*f) : wide(f) {}
  std::int64_t get(const RadioState& s) const { return narrow ? s.*narrow : s.*wide; }
  void set(RadioState& s, std::int64_t v) const {
    if (narrow) {
      s.*narrow = static_cast<int>(v);
    } else {
      s.*wide = v;
    }
  }
  int RadioState::*narrow = nullptr;
  std::int64_t RadioState::*wide = nullptr;
};

// What a set outside min..max does: selections and frequencies are refused
// ("?;"); levels are pulled to the nearest end, as the radio does (Hamlib finds
// a level's limits by setting 000 and 255 and reading back what stuck).
enum class Range { refuse, clamp };

// A command whose argument is one number kept in one field of the state.
// Query: letters + prefix + ";". Set: letters + prefix + digits + ";".
struct NumberCommand {
  const char* letters;
  const char* prefix;      // fixed text after the letters ("0" selects the main receiver)
  int answer_digits;       // width of the number in the answer
  int set_digits;          // width taken by a set; 0 for a query-only command
  int alt_set_digits;      // a second width a set may use, 0 if none
  Field field;
  std::int64_t min;
  std::int64_t max;
  Range range = Range::refuse;
  bool (*valid)(std::int64_t) = nullptr;        // a check beyond the range
  void (*after_set)(RadioState&) = nullptr;     // what else a set changes
};

// Commands with their own argument form or answer.
struct SpecialCommand {
  const char* letters;
  Outcome (*run)(std::string_view args, RadioState& state);
};

bool only_binary_digits(std::int64_t v) {
  for (; v > 0; v /= 10) {
    if (v % 10 > 1) return false;
  }
  return true;
}

// MD0 and MD8 do not exist on the TS-590.
bool known_mode(std::int64_t v) { return v != 0 && v != 8; }

// FR chooses the receive VFO and makes it the transmit VFO too (ends split).
void receive_vfo_also_transmits(RadioState& s) { s.tx_vfo = s.rx_vfo; }

// The last AC digit starts (1) or stops (0) a tuning run.
void tuner_changed(RadioState& s) { s.tuning_ms_left = s.tuner % 10 == 1 ? kTuneMs : 0; }

const NumberCommand kNumberCommands[] = {
    {"FA", "", 11, 11, 0, &RadioState::vfo_a_hz, kMinHz, kMaxHz},
    {"FB", "", 11, 11, 0, &RadioState::vfo_b_hz, kMinHz, kMaxHz},
    {"FR", "", 1, 1, 0, &RadioState::rx_vfo, 0, 1, Range::refuse, nullptr, receive_vfo_also_transmits},
    {"FT", "", 1, 1, 0, &RadioState::tx_vfo, 0, 1},
    {"MD", "", 1, 1, 0, &RadioState::mode, 1, 9, Range::refuse, known_mode},
    {"DA", "", 1, 1, 0, &RadioState::data_mode, 0, 1},
    {"SH", "", 2, 2, 0, &RadioState::filter_high, 0, 13},
    {"SL", "", 2, 2, 0, &RadioState::filter_low, 0, 11},
    {"FW", "", 4, 4, 0, &RadioState::filter_width, 0, 2500},
    {"PA", "", 1, 1, 0, &RadioState::preamp, 0, 1},
    {"RA", "", 2, 2, 0, &RadioState::attenuator, 0, 1},
    {"NB", "", 1, 1, 0, &RadioState::noise_blanker, 0, 1},
    {"NL", "", 3, 3, 0, &RadioState::nb_level, 0, 10, Range::clamp},
    {"NR", "", 1, 1, 0, &RadioState::noise_reduction, 0, 2},
    {"RL", "", 2, 2, 0, &RadioState::nr_level, 0, 10, Range::clamp},
    {"NT", "", 2, 2, 0, &RadioState::notch, 0, 11, Range::refuse, only_binary_digits},
    {"PR", "", 1, 1, 0, &RadioState::processor, 0, 1},
    {"VX", "", 1, 1, 0, &RadioState::vox, 0, 1},
    {"BI", "", 1, 1, 0, &RadioState::break_in, 0, 1},
    // The panel starts a zero-beat with "CA01"; the radio's own form is "CA1".
    {"CA", "", 1, 1, 2, &RadioState::zero_beat, 0, 1},
    {"PC", "", 3, 3, 0, &RadioState::power_watts, 5, 100, Range::clamp},
    {"AG", "0", 3, 3, 0, &RadioState::af_gain, 0, 255, Range::clamp},
    {"RG", "", 3, 3, 0, &RadioState::rf_gain, 0, 255, Range::clamp},
    {"MG", "", 3, 3, 0, &RadioState::mic_gain, 0, 100, Range::clamp},
    // "KS0" + two digits, as the panel sends it, is the same three-digit form.
    {"KS", "", 3, 3, 0, &RadioState::keyer_speed, 4, 60, Range::clamp},
    {"SQ", "0", 3, 3, 0, &RadioState::squelch, 0, 255, Range::clamp},
    {"TN", "", 2, 2, 0, &RadioState::tone_number, 0, 42},
    {"CN", "", 2, 2, 3, &RadioState::ctcss_number, 0, 41},
    {"CT", "", 1, 1, 0, &RadioState::tone_mode, 0, 2},
    {"AC", "", 3, 3, 0, &RadioState::tuner, 0, 111, Range::refuse, only_binary_digits, tuner_changed},
    {"AI", "", 1, 1, 0, &RadioState::auto_info, 0, 4},
    {"SM", "0", 4, 0, 0, &RadioState::s_meter, 0, 30},
};

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::int64_t to_number(std::string_view digits) {
  std::int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

std::string padded(std::int64_t value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
  return text;
}

const Outcome kRefused{false, ""};
const Outcome kDone{true, ""};

Outcome answer(std::string text) { return {true, std::move(text) + ";"}; }

Outcome run_number(const NumberCommand& c, std::string_view args, RadioState& s) {
  const std::string_view prefix = c.prefix;
  if (args.substr(0, prefix.size()) != prefix) return kRefused;
  const std::string_view digits = args.substr(prefix.size());
  if (digits.empty()) {
    return answer(std::string(c.letters) + c.prefix + padded(c.field.get(s), c.answer_digits));
  }
  const int width = static_cast<int>(digits.size());
  if (c.set_digits == 0 || (width != c.set_digits && width != c.alt_set_digits)) return kRefused;
  if (!all_digits(digits)) return kRefused;
  std::int64_t value = to_number(digits);
  if (value < c.min || value > c.max) {
    if (c.range == Range::refuse) return kRefused;
    value = std::clamp(value, c.min, c.max);
  }
  if (c.valid && !c.valid(value)) return kRefused;
  c.field.set(s, value);
  if (c.after_set) c.after_set(s);
  return kDone;
}

bool on_the_air(const RadioState& s) { return s.transmitting != 0 || s.tuning_ms_left > 0; }

Outcome run_id(std::string_view args, RadioState& s) {
  if (!args.empty()) return kRefused;
  return answer("ID" + padded(s.model_id, 3));
}

Outcome run_firmware(std::string_view args, RadioState&) {
  if (!args.empty()) return kRefused;
  return answer("FV1.04");
}

// "IF;": the transceiver status in the TS-590 layout, 38 characters with the
// ";". Hamlib reads TX at character 28, the mode at 29, the VFO at 30 and
// split at 32 (counting from 0).
Outcome run_information(std::string_view args, RadioState& s) {
  if (!args.empty()) return kRefused;
  const int shown_vfo = s.transmitting ? s.tx_vfo : s.rx_vfo;
  std::string text = "IF";
  text += padded(shown_vfo == 1 ? s.vfo_b_hz : s.vfo_a_hz, 11);
  text += "     ";   // step, unused
  text += "+0000";   // RIT/XIT offset
  text += "00";      // RIT off, XIT off
  text += "000";     // memory bank and channel
  text += s.transmitting ? "1" : "0";
  text += std::to_string(s.mode);
  text += std::to_string(s.rx_vfo);
  text += "0";       // not scanning
  text += s.rx_vfo != s.tx_vfo ? "1" : "0";
  text += std::to_string(s.tone_mode);
  text += padded(s.tone_number, 2);
  text += "0";
  return answer(text);
}

// "PS;" answers "PS1;" (a switched-off radio answers nothing at all);
// PS0 and PS9 switch it off, PS1 is already done.
Outcome run_power(std::string_view args, RadioState& s) {
  if (args.empty()) return answer("PS1");
  if (args == "1") return kDone;
  if (args == "0" || args == "9") {
    s.power_on = 0;
    return kDone;
  }
  return kRefused;
}

// "RM1"/"RM2"/"RM3" choose the meter and answer its reading, as Hamlib reads
// SWR and ALC; "RM;" reads the chosen meter. SWR and ALC read 0 unless the
// radio transmits or tunes; the compression meter always reads 0.
Outcome run_meter(std::string_view args, RadioState& s) {
  if (args.size() == 1 && args[0] >= '1' && args[0] <= '3') {
    s.meter = args[0] - '0';
  } else if (!args.empty()) {
    return kRefused;
  }
  int value = 0;
  if (on_the_air(s)) {
    if (s.meter == 1) value = s.swr;
    if (s.meter == 3) value = s.alc;
  }
  return answer("RM" + std::to_string(s.meter) + padded(value, 4));
}

// "TX;" or "TX" + 0 (mic), 1 (data), 2 (tune).
Outcome run_transmit(std::string_view args, RadioState& s) {
  if (args.size() > 1 || (args.size() == 1 && (args[0] < '0' || args[0] > '2'))) return kRefused;
  s.transmitting = 1;
  s.tx_source = args.empty() ? 0 : args[0] - '0';
  return kDone;
}

Outcome run_receive(std::string_view args, RadioState& s) {
  if (!args.empty() && args != "0") return kRefused;
  s.transmitting = 0;
  return kDone;
}

// Menu items: "EX" + number + "0000" + value on most models, "EX" + number
// of five digits + " " + value on the TS-890S; no value reads the item.
Outcome run_menu(std::string_view args, RadioState& s) {
  const bool five_digit = s.model_id == kTs890S;
  const std::size_t number_digits = five_digit ? 5 : 3;
  const std::string_view separator = five_digit ? " " : "0000";
  const std::string_view number = args.substr(0, number_digits);
  if (number.size() != number_digits || !all_digits(number)) return kRefused;
  const std::string_view rest = args.substr(number_digits);
  if (rest.substr(0, separator.size()) != separator) return kRefused;
  const std::string_view value = rest.substr(separator.size());
  const int item = static_cast<int>(to_number(number));
  if (value.empty()) {
    auto found = s.menu.find(item);
    const std::string current = found == s.menu.end() ? "0" : found->second;
    return answer("EX" + std::string(number) + std::string(separator) + current);
  }
  if (value.size() > 8 || !all_digits(value)) return kRefused;
  s.menu[item] = std::string(value);
  return kDone;
}

const SpecialCommand kSpecialCommands[] = {
    {"ID", run_id},       {"FV", run_firmware}, {"IF", run_information},
    {"PS", run_power},    {"RM", run_meter},    {"TX", run_transmit},
    {"RX", run_receive},  {"EX", run_menu},
};

}  // namespace

Outcome execute(std::string_view command, RadioState& state) {
  if (command.size() < 2) return kRefused;
  const std::string_view letters = command.substr(0, 2);
  const std::string_view args = command.substr(2);
  for (const NumberCommand& c : kNumberCommands) {
    if (letters == c.letters) return run_number(c, args, state);
  }
  for (const SpecialCommand& c : kSpecialCommands) {
    if (letters == c.letters) return c.run(args, state);
  }
  return kRefused;
}

std::vector<std::string> command_letters() {
  std::vector<std::string> letters;
  for (const NumberCommand& c : kNumberCommands) letters.emplace_back(c.letters);
  for (const SpecialCommand& c : kSpecialCommands) letters.emplace_back(c.letters);
  return letters;
}

}  // namespace radiosim
