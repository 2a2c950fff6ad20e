// The polling cycle: each 50 ms tick either sends the next query (the
// frequency, then a meter, in turn) or reads and handles the answer to the
// previous one.
#pragma once

#include <string_view>

#include "shell/panel.h"

namespace pelora {

void handle_timer_tick(Panel& p);
// True for a frequency answer: "FA" or "FB", eleven digits, ";" at 14.
bool frequency_answer(std::string_view reply);
// A reply that starts with "FA" or "FB": first contact, or the frequency
// shown, stored in the band memory and taken as the working frequency.
void handle_frequency_reply(Panel& p);

}  // namespace pelora
