// The row types of the models' command tables, and the commands whose form
// several models share. Each model's table (models/*.cpp) lists its rows;
// command_table.cpp runs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "command_table.h"
#include "radio_state.h"

namespace radiosim {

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
// ("?;"); levels are pulled to the nearest end, as the radios do (Hamlib finds
// a level's limits by setting 000 and 255 and reading back what stuck).
enum class Range { refuse, clamp };

// A command whose argument is one number kept in one field of the state.
// Query: letters + prefix + ";". Set: letters + prefix + digits + ";".
// Answer: letters + prefix + digits + suffix + ";".
// Rows that share their letters are told apart by their prefix.
struct NumberCommand {
  const char* letters;
  const char* prefix;      // fixed text after the letters (such as "0" for the main receiver)
  int answer_digits;       // width of the number in the answer
  int set_digits;          // width taken by a set; 0 for a query-only command
  int alt_set_digits;      // a second width a set may use, 0 if none
  Field field;
  std::int64_t min;
  std::int64_t max;
  Range range = Range::refuse;
  bool (*valid)(std::int64_t) = nullptr;     // a check beyond the range
  void (*after_set)(RadioState&) = nullptr;  // what else a set changes
  const char* suffix = "";                   // fixed text after the number in the answer
};

// Commands with their own argument form or answer.
struct SpecialCommand {
  const char* letters;
  Outcome (*run)(std::string_view args, RadioState& state);
};

// Frequencies a model tunes, both ends included.
struct HzRange {
  std::int64_t low;
  std::int64_t high;
};

template <std::size_t N>
constexpr bool in_ranges(const HzRange (&ranges)[N], std::int64_t hz) {
  for (const HzRange& r : ranges) {
    if (hz >= r.low && hz <= r.high) return true;
  }
  return false;
}

// One model: its rows, how far its meters read, and the frequencies it
// tunes (lowest first).
struct ModelTable {
  int id;
  const char* name;
  const NumberCommand* numbers;
  std::size_t number_count;
  const SpecialCommand* specials;
  std::size_t special_count;
  MeterScale scale;
  const HzRange* ranges;
  std::size_t range_count;
};

template <std::size_t N, std::size_t M, std::size_t R>
constexpr ModelTable make_table(int id, const char* name, const NumberCommand (&numbers)[N],
                                const SpecialCommand (&specials)[M], MeterScale scale,
                                const HzRange (&ranges)[R]) {
  return {id, name, numbers, N, specials, M, scale, ranges, R};
}

// ---- answers
inline const Outcome kRefused{false, ""};
inline const Outcome kDone{true, ""};
Outcome answer(std::string text);
std::string padded(std::int64_t value, int width);
bool all_digits(std::string_view text);
std::int64_t to_number(std::string_view digits);

// ---- checks and side effects the rows share
bool only_binary_digits(std::int64_t v);
// FR chooses the receive VFO and makes it the transmit VFO too (ends split).
void receive_vfo_also_transmits(RadioState& s);
// The last AC digit starts (1) or stops (0) a tuning run.
void tuner_changed(RadioState& s);
bool on_the_air(const RadioState& s);

// ---- commands of the same form on every model here
Outcome run_id(std::string_view args, RadioState& s);
Outcome run_information(std::string_view args, RadioState& s);
Outcome run_power(std::string_view args, RadioState& s);
Outcome run_transmit(std::string_view args, RadioState& s);
Outcome run_receive(std::string_view args, RadioState& s);
// "RM1"/"RM2"/"RM3" choose the meter shown (SWR, COMP, ALC) and answer
// nothing; "RM;" answers all three, "RM1" + 4 digits + ";RM2...;RM3...;".
// SWR and ALC read 0 unless the radio transmits or tunes; COMP reads 0.
// The TS-590S/SG and the TS-480 answer so (Hamlib ts590.c, ts480.c).
Outcome run_three_meters(std::string_view args, RadioState& s);
// "EX" + three-digit item + "0000" (+ value): the menu of the models before
// the TS-890S; no value reads the item, absent items read "0".
Outcome run_menu_three_digits(std::string_view args, RadioState& s);

// ---- the five models
extern const ModelTable kTs2000Table;
extern const ModelTable kTs480Table;
extern const ModelTable kTs590STable;
extern const ModelTable kTs590SGTable;
extern const ModelTable kTs890STable;

}  // namespace radiosim
