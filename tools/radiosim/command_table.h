// The radio's command language: one table per model (letters, argument form,
// what a set changes, what a query answers). Framing, power and the line
// behaviours live in Radio; this file only runs one complete command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "radio_state.h"

namespace radiosim {

struct Outcome {
  bool accepted = false;  // false: the radio answers "?;"
  std::string answer;     // the answer with its ";", empty after a set
};

// Full-scale readings of a model's meters: the S-meter, and the SWR and ALC
// meters while transmitting.
struct MeterScale {
  int s_meter;
  int swr;
  int alc;
};

// Runs one command, given without its ";", on a switched-on radio, by the
// table of the state's model. A model number of none of the five tables
// runs the TS-590S table.
Outcome execute(std::string_view command, RadioState& state);

// Pulls every level of the state into the range of its model's table, as
// a radio's own settings always are (a TS-480 never holds RF gain 255).
void fit_to_model(RadioState& state);

// The model's name ("TS-590S"), its meters' full scales, whether it tunes
// a frequency, and its lowest and highest frequency.
const char* model_name(int model_id);
MeterScale meter_scale(int model_id);
bool tunes(int model_id, std::int64_t hz);
std::int64_t min_hz(int model_id);
std::int64_t max_hz(int model_id);

// The two letters of every command the model's table knows, in table order,
// each once.
std::vector<std::string> command_letters(int model_id);

}  // namespace radiosim
