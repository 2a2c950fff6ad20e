// Runs one command through its model's table, and the commands whose form
// the models share.
#include "command_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "command_rows.h"

namespace radiosim {
namespace {

// A command's first two characters pick rows from the table of the state's model, and those rows
// answer a query or change the RadioState passed in. execute() tries the number rows first and
// hands a match to run_number(), which formats or stores one field; letters without number rows go
// to a function of their own. The model is looked up by its id on each call, and nothing is kept
// between calls. A refusal travels back as an Outcome with accepted false.
const ModelTable* const kModels[] = {&kTs2000Table, &kTs480Table, &kTs590STable, &kTs590SGTable,
                                     &kTs890STable};

const ModelTable& table_of(int model_id) {
  for (const ModelTable* model : kModels) {
    if (model->id == model_id) return *model;
  }
  return kTs590STable;
}

Outcome run_number(const NumberCommand& c, std::string_view args, RadioState& s) {
  // The args must begin with the row's prefix, as execute() has checked; substr() throws if they
  // are shorter. With prefix "0", args "0128" leave the digits "128" for a set, and args "0" leave
  // nothing, which makes a query.
  const std::string_view digits = args.substr(std::strlen(c.prefix));
  if (digits.empty()) {
    return answer(std::string(c.letters) + c.prefix + padded(c.field.get(s), c.answer_digits) +
                  c.suffix);
  }
  const int width = static_cast<int>(digits.size());
  if (c.set_digits == 0 || (width != c.set_digits && width != c.alt_set_digits)) return kRefused;
  if (!all_digits(digits)) return kRefused;
  std::int64_t value = to_number(digits);
  if (value < c.min || value > c.max) {
    if (c.range == Range::refuse) return kRefused;
    value = std::clamp(value, c.min, c.max);
  }
  // The check sees the clamped value and comes before the store, so a refused set leaves the state
  // untouched.
  if (c.valid && !c.valid(value)) return kRefused;
  c.field.set(s, value);
  // The hook reads the new value from the state, as tuner_changed() reads s.tuner, so it has to
  // follow the store.
  if (c.after_set) c.after_set(s);
  return kDone;
}

}  // namespace

Outcome answer(std::string text) { return {true, std::move(text) + ";"}; }

std::string padded(std::int64_t value, int width) {
  char text[32];
  // The width is a minimum and a sign counts towards it: in width 3, 7 gives "007", 1234 gives
  // "1234" and -5 gives "-05".
  std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
  return text;
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Checks nothing: callers pass text that all_digits() accepted and keep it short, since more than
// 18 digits may not fit in 64 bits.
std::int64_t to_number(std::string_view digits) {
  std::int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

bool only_binary_digits(std::int64_t v) {
  for (; v > 0; v /= 10) {
    if (v % 10 > 1) return false;
  }
  return true;
}

void receive_vfo_also_transmits(RadioState& s) { s.tx_vfo = s.rx_vfo; }

// A last digit of 1, as in 111, loads the full kTuneMs again even during a run; 110 ends it.
void tuner_changed(RadioState& s) { s.tuning_ms_left = s.tuner % 10 == 1 ? kTuneMs : 0; }

bool on_the_air(const RadioState& s) { return s.transmitting != 0 || s.tuning_ms_left > 0; }

Outcome run_id(std::string_view args, RadioState& s) {
  if (!args.empty()) return kRefused;
  return answer("ID" + padded(s.model_id, 3));
}

// "IF;": the transceiver status, 38 characters with the ";". Hamlib reads TX
// at character 28, the mode at 29, the VFO at 30 and split at 32 (counting
// from 0).
Outcome run_information(std::string_view args, RadioState& s) {
  if (!args.empty()) return kRefused;
  // The frequency shown follows the transmitter, while the VFO digit further down stays that of
  // the receive VFO.
  const int shown_vfo = s.transmitting ? s.tx_vfo : s.rx_vfo;
  std::string text = "IF";
  // Hamlib's positions depend on the widths: 2 letters, then 11 + 5 + 5 + 2 + 3 characters put the
  // TX digit at 28.
  text += padded(shown_vfo == 1 ? s.vfo_b_hz : s.vfo_a_hz, 11);
  text += "     ";   // step, unused
  text += "+0000";   // RIT/XIT offset
  text += "00";      // RIT off, XIT off
  text += "000";     // memory bank and channel
  text += s.transmitting ? "1" : "0";
  text += "0123456789ABCDEF"[s.mode & 15];  // hexadecimal on the TS-890S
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

Outcome run_three_meters(std::string_view args, RadioState& s) {
  if (args.size() == 1 && args[0] >= '1' && args[0] <= '3') {
    s.meter = args[0] - '0';
    return kDone;
  }
  if (!args.empty()) return kRefused;
  const bool air = on_the_air(s);
  // Three answers in one, so the inner ";" are written here: swr 5 and alc 12 on the air give
  // "RM10005;RM20000;RM30012;".
  return {true, "RM1" + padded(air ? s.swr : 0, 4) + ";RM20000;RM3" + padded(air ? s.alc : 0, 4) + ";"};
}

Outcome run_menu_three_digits(std::string_view args, RadioState& s) {
  const std::string_view number = args.substr(0, 3);
  if (number.size() != 3 || !all_digits(number)) return kRefused;
  if (args.substr(3, 4) != "0000") return kRefused;
  const std::string_view value = args.size() > 7 ? args.substr(7) : std::string_view();
  const int item = static_cast<int>(to_number(number));
  if (value.empty()) {
    // find() keeps a query from adding an entry. Values are stored as text, so "05" comes back
    // with its zero.
    const auto found = s.menu.find(item);
    return answer("EX" + std::string(number) + "0000" +
                  (found == s.menu.end() ? std::string("0") : found->second));
  }
  if (value.size() > 8 || !all_digits(value)) return kRefused;
  s.menu[item] = std::string(value);
  return kDone;
}

Outcome execute(std::string_view command, RadioState& state) {
  if (command.size() < 2) return kRefused;
  const ModelTable& model = table_of(state.model_id);
  const std::string_view letters = command.substr(0, 2);
  const std::string_view args = command.substr(2);
  bool letters_known = false;
  for (std::size_t i = 0; i < model.number_count; ++i) {
    const NumberCommand& c = model.numbers[i];
    if (letters != c.letters) continue;
    letters_known = true;
    // The first row whose prefix fits wins, so a row with an empty prefix must come after its
    // siblings with the same letters.
    if (args.substr(0, std::strlen(c.prefix)) == c.prefix) return run_number(c, args, state);
  }
  // Letters with a number row never reach the special rows, so a command cannot be split between
  // the two lists.
  if (letters_known) return kRefused;
  for (std::size_t i = 0; i < model.special_count; ++i) {
    if (letters == model.specials[i].letters) return model.specials[i].run(args, state);
  }
  return kRefused;
}

void fit_to_model(RadioState& state) {
  const ModelTable& model = table_of(state.model_id);
  for (std::size_t i = 0; i < model.number_count; ++i) {
    const NumberCommand& c = model.numbers[i];
    if (c.range == Range::clamp) c.field.set(state, std::clamp(c.field.get(state), c.min, c.max));
  }
}

const char* model_name(int model_id) { return table_of(model_id).name; }
MeterScale meter_scale(int model_id) { return table_of(model_id).scale; }
bool tunes(int model_id, std::int64_t hz) {
  const ModelTable& model = table_of(model_id);
  for (std::size_t i = 0; i < model.range_count; ++i) {
    if (hz >= model.ranges[i].low && hz <= model.ranges[i].high) return true;
  }
  return false;
}

// Relies on the ranges being listed lowest first, as max_hz() does; a frequency between the two
// ends can still lie in a gap.
std::int64_t min_hz(int model_id) { return table_of(model_id).ranges[0].low; }

std::int64_t max_hz(int model_id) {
  const ModelTable& model = table_of(model_id);
  return model.ranges[model.range_count - 1].high;
}

std::vector<std::string> command_letters(int model_id) {
  const ModelTable& model = table_of(model_id);
  std::vector<std::string> letters;
  const auto add = [&letters](const char* l) {
    if (std::find(letters.begin(), letters.end(), l) == letters.end()) letters.emplace_back(l);
  };
  for (std::size_t i = 0; i < model.number_count; ++i) add(model.numbers[i].letters);
  for (std::size_t i = 0; i < model.special_count; ++i) add(model.specials[i].letters);
  return letters;
}

}  // namespace radiosim
