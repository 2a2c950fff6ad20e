// The radio's command language: one table row per command (letters, argument
// form, what a set changes, what a query answers). Framing, power and the line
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

// Runs one command, given without its ";", on a switched-on radio.
Outcome execute(std::string_view command, RadioState& state);

// The two letters of every command the table knows, in table order.
std::vector<std::string> command_letters();

}  // namespace radiosim
